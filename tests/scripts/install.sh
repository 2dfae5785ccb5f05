#!/usr/bin/env bash
# cmake --install puts both programs, their manual pages, the desktop entry,
# the icons and the AppStream metainfo in their usual places under the
# prefix; they validate; the installed batch front end runs; the uninstall
# target removes what was installed; and the
# installed dialog keeps its settings in $XDG_CONFIG_HOME/tobaxil/, not next
# to itself, whoever runs it.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
want_tools desktop-file-validate appstreamcli man
start_work
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
expect=(bin/tobaxil-batch share/applications/tobaxil.desktop
  share/man/man1/tobaxil.1 share/man/man1/tobaxil-batch.1
  share/metainfo/io.github.tobaxil.metainfo.xml share/tobaxil/installed
  share/bash-completion/completions/tobaxil-batch)
[ -x "$build/tobaxil" ] && expect+=(bin/tobaxil)
for f in "${expect[@]}"; do
  [ -f "$prefix/$f" ] || { echo "FAIL: $f was not installed"; exit 1; }
done

desktop="$prefix/share/applications/tobaxil.desktop"
grep -qx 'Exec=tobaxil' "$desktop" && grep -qx 'Icon=tobaxil' "$desktop" && grep -qx 'Type=Application' "$desktop" || {
  echo "FAIL: the desktop entry does not start tobaxil with its icon"; exit 1; }
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.tobaxil.metainfo.xml" >"$work/appstream.txt" 2>&1 || {
  echo "FAIL: the metainfo does not validate:"; cat "$work/appstream.txt"; exit 1; }

# Every hicolor size, each a PNG of that size (the width and height of IHDR).
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tobaxil.png"
  [ -f "$icon" ] || { echo "FAIL: no ${size}x${size} icon"; exit 1; }
  header=$(head -c 24 "$icon" | od -An -tx1 | tr -d ' \n')
  want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
  [ "$header" = "$want" ] || { echo "FAIL: the ${size}x${size} icon is not a PNG of that size"; exit 1; }
done

# The manual pages format without a warning, and the batch page names every
# long option of --help.
for page in tobaxil tobaxil-batch; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: $page.1 gives warnings:"; echo "$warnings"; exit 1; }
done
MANWIDTH=200 man -l "$prefix/share/man/man1/tobaxil-batch.1" 2>/dev/null >"$work/page.txt"
for option in $("$prefix/bin/tobaxil-batch" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" "$work/page.txt" || { echo "FAIL: tobaxil-batch(1) lacks $option"; exit 1; }
done

"$prefix/bin/tobaxil-batch" --version | grep -q '^tobaxil-batch (tobaxil) 0.2$'
"$prefix/bin/tobaxil-batch" --list-fonts | grep -q 'IPAゴシック (TrueType)'

# The uninstall target removes every file of the last install, in another
# prefix or below a DESTDIR (as a package build stages it), and nothing of
# this one.
for staged in "prefix $work/again" "destdir $work/staged"; do
  read -r how dir <<<"$staged"
  env=()
  [ "$how" = destdir ] && env=(DESTDIR="$dir")
  target=$dir
  [ "$how" = destdir ] && target=/opt/tobaxil
  env "${env[@]}" cmake --install "$build" --prefix "$target" >/dev/null
  env "${env[@]}" cmake --build "$build" --target uninstall >"$work/uninstall.txt" 2>&1 || {
    echo "FAIL: the uninstall target fails ($how):"; cat "$work/uninstall.txt"; exit 1; }
  left=$(find "$dir" -type f)
  [ -z "$left" ] || { echo "FAIL: the uninstall target left ($how): $left"; exit 1; }
done
[ -x "$prefix/bin/tobaxil-batch" ] || { echo "FAIL: the uninstall target removed an earlier install"; exit 1; }

# The settings of the installed dialog. Its window is closed with END, which
# writes the settings file.
if [ ! -x "$prefix/bin/tobaxil" ]; then
  echo "PASS (the desktop program was not built: its settings file is not checked)"
  exit 0
fi
build_xsdl
title="tobaxil Ver. 0.2"
read -r ex ey ew eh < <(HOME="$work" "$prefix/bin/tobaxil-batch" --control-rect=224)   # END
start_xvfb

# run_dialog USER HOME [XDG_CONFIG_HOME]: starts the installed dialog as USER
# (the current one when USER is "-"), waits for its window and presses END.
run_dialog() {
  local user=$1 home=$2 config=${3:-}
  local env=(env -u XDG_CONFIG_HOME HOME="$home" DISPLAY="$DISPLAY" TOBAXIL_SCALE=1
    FONTCONFIG_FILE="${FONTCONFIG_FILE:-}")
  [ -n "$config" ] && env+=(XDG_CONFIG_HOME="$config")
  app_log="$work/tobaxil.log"
  if [ "$user" = - ]; then
    "${env[@]}" "$prefix/bin/tobaxil" >"$app_log" 2>&1 &
  else
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
      "${env[@]}" "$prefix/bin/tobaxil" >"$app_log" 2>&1 &
  fi
  app_pid=$!
  "$xsdl" wait "$title" "$wait_ms"
  "$xsdl" click "$title" $((ex + ew / 2)) $((ey + eh / 2))
  wait_exit "END did not end the installed dialog"
  [ "$app_status" -eq 0 ] || fail "the installed dialog exited with $app_status"
}

# check_settings FILE: the settings file is there, in Shift-JIS with CR LF
# lines, and none lies next to the program.
check_settings() {
  [ -f "$1" ] || { echo "FAIL: the settings are not in $1"; find "$work" -iname 'tobaxil.ini'; exit 1; }
  if ls "$prefix/bin" | grep -qi '^tobaxil\.ini$'; then
    echo "FAIL: the installed program wrote its settings next to itself"; exit 1
  fi
  iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | grep -qx 'FontName=noname' || {
    echo "FAIL: $1 does not read as the dialog's settings:"; cat "$1"; exit 1; }
}

# The current user, with a chosen configuration directory: the program's
# directory is writable for it (as root, or as the prefix's owner).
mkdir -p "$work/home" "$work/config"
run_dialog - "$work/home" "$work/config"
check_settings "$work/config/tobaxil/TOBAXIL.INI"

# An ordinary user with the default configuration directory, ~/.config.
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "SKIP: running as root without setpriv or the user nobody, the installed program was not run by an ordinary user"
    exit 77
  fi
  chmod 755 "$work"
  mkdir -p "$work/user"
  chown nobody "$work/user"
  run_dialog nobody "$work/user"
else
  mkdir -p "$work/user"
  run_dialog - "$work/user"
fi
check_settings "$work/user/.config/tobaxil/TOBAXIL.INI"
echo "PASS"
