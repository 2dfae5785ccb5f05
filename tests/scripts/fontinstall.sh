#!/usr/bin/env bash
# The outputs beyond the three files, as a user meets them:
# - the three files of a run are byte for byte the same with and without
#   --unicode --pcf --otb;
# - --install then --uninstall leaves a private HOME as it was (whether
#   or not the folders existed), installing twice leaves one set of files,
#   a second name stays when the first is removed;
# - two fonts installed at one size keep names of their own (XLFD and
#   fontconfig family); a run whose OTB fontconfig would take for another
#   name's (the same family, style and size) stops with status 1, naming
#   both, and installs nothing;
# - --install --cells installs every size at once (each PCF in fonts.dir,
#   the OTB files of several strikes), replacing the name's earlier set,
#   and --uninstall removes all of it;
# - without bdftopcf on PATH the run says which Debian package to install
#   and keeps its BDF files; the OTB files need no tool;
# - the OpenType sanitizer accepts the OTB files.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_tools bdftopcf mkfontdir fc-cache fc-query gzip ots-sanitize
start_work
batch=("$build/tobaxil-batch" --font='IPA Gothic' -x 9 -y 18)

# The three files with and without the new outputs.
mkdir -p "$work/plain" "$work/extra"
"${batch[@]}" --name=ipag --output-dir="$work/plain" 2>/dev/null
"${batch[@]}" --name=ipag --output-dir="$work/extra" --unicode --pcf --otb >"$work/extra.txt" 2>/dev/null
for f in ipag.a18 ipag.r18 ipag.k18; do
  cmp "$work/plain/$f" "$work/extra/$f" || fail "$f differs with --unicode --pcf --otb"
done
for f in ipag.u18.bdf ipag.w18.bdf ipag.a18.pcf.gz ipag.r18.pcf.gz ipag.k18.pcf.gz ipag.u18.pcf.gz \
         ipag.w18.pcf.gz ipag.u18.otb ipag.w18.otb; do
  [ -s "$work/extra/$f" ] || fail "$f was not written"
done
! grep -q $'\r' "$work/extra/ipag.u18.bdf" || fail "ipag.u18.bdf has CR LF line ends"
gzip -t "$work/extra/ipag.k18.pcf.gz" || fail "ipag.k18.pcf.gz is no gzip file"
for f in ipag.u18.otb ipag.w18.otb; do
  ots-sanitize "$work/extra/$f" >"$work/ots.txt" 2>&1 || { cat "$work/ots.txt"; fail "ots-sanitize refuses $f"; }
done
[ "$(ls "$work/plain")" = "$(printf 'ipag.a18\nipag.k18\nipag.r18')" ] || fail "a plain run wrote more than its three files"

# The state of a HOME: every entry with its type, size and content.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%p %y %s %m\n' | sort && find . -type f -exec md5sum {} + | sort -k2)
}
install_run() { # HOME NAME extra-options...
  local home=$1 name=$2
  shift 2
  HOME="$home" "${batch[@]}" --name="$name" --output-dir="$work/run-$name" --install "$@" >"$work/out.txt" 2>"$work/err.txt" ||
    { cat "$work/err.txt"; fail "--install of $name failed"; }
}
uninstall_run() { # HOME NAME
  HOME="$1" "$build/tobaxil-batch" --uninstall "$2" >"$work/out.txt" 2>"$work/err.txt" ||
    { cat "$work/err.txt"; fail "--uninstall $2 failed"; }
}
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
mkdir -p "$work/run-ipag" "$work/run-other"

# A fresh HOME, and one whose folders exist and hold files of their own.
for kind in fresh used; do
  home="$work/home-$kind"
  mkdir -p "$home"
  if [ "$kind" = used ]; then
    mkdir -p "$home/.config/fontconfig/conf.d" "$home/.local/share/fonts" "$home/.cache"
    echo '<fontconfig/>' >"$home/.config/fontconfig/conf.d/50-mine.conf"
    echo mine >"$home/.local/share/fonts/readme.txt"
  fi
  # A conversion of its own first: what the program itself keeps in HOME
  # (its caches) is there before, so that the snapshot sees the install alone.
  mkdir -p "$work/warm-$kind"
  HOME="$home" "${batch[@]}" --name=warm --output-dir="$work/warm-$kind" >/dev/null 2>&1
  before=$(snapshot "$home")
  install_run "$home" ipag
  grep -q "xset +fp $home/.local/share/fonts/tobaxil" "$work/out.txt" || fail "no xset command in: $(cat "$work/out.txt")"
  install_run "$home" ipag
  dir="$home/.local/share/fonts/tobaxil"
  n=$(find "$dir/" -name 'ipag.*' | wc -l)
  [ "$n" -eq 7 ] || fail "installing twice left $n files of ipag (5 PCF and 2 OTB expected): $(find "$dir")"
  [ "$(head -1 "$dir/fonts.dir")" -eq 5 ] || fail "fonts.dir does not list the 5 PCF files: $(cat "$dir/fonts.dir")"
  grep -q "<string>$dir/otb/ipag.w18.otb</string>" "$home/.config/fontconfig/conf.d/99-tobaxil.conf" ||
    fail "the fontconfig rule does not accept the OTB"
  install_run "$home" other --xlfd-alpha=-misc-other-medium-r-normal--18-180-75-75-c-90-iso8859-1
  uninstall_run "$home" ipag
  [ -z "$(find "$dir/" -name 'ipag.*')" ] || fail "--uninstall ipag left files"
  [ "$(find "$dir/" -name 'other.*' | wc -l)" -eq 7 ] || fail "--uninstall ipag removed files of other"
  [ "$(head -1 "$dir/fonts.dir")" -eq 5 ] || fail "fonts.dir after --uninstall ipag: $(cat "$dir/fonts.dir")"
  ! grep -q ipag "$home/.config/fontconfig/conf.d/99-tobaxil.conf" || fail "the rule still accepts ipag"
  uninstall_run "$home" other
  after=$(snapshot "$home")
  [ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") || true; fail "HOME ($kind) is not as it was"; }
done
# IPA Gothic as ipag and IPA PGothic as ipap, at one size.
home="$work/home-two"
mkdir -p "$home" "$work/run-ipap" "$work/run-dup"
install_run "$home" ipag
batch=("$build/tobaxil-batch" --quiet --font='IPA PGothic' -x 9 -y 18)
install_run "$home" ipap
dir="$home/.local/share/fonts/tobaxil"
families=$(fc-query -f '%{family}\n' "$dir"/otb/*.otb | sort)
[ "$families" = "$(printf 'IPAGothic ipag\nIPAGothic ipag\nIPAPGothic ipap\nIPAPGothic ipap')" ] ||
  fail "the OTB families are: $families"
unicode=$(grep -c -- '-iso10646-1$' "$dir/fonts.dir")
[ "$unicode" -eq 4 ] && [ "$(grep -- '-iso10646-1$' "$dir/fonts.dir" | cut -d' ' -f2- | sort -u | wc -l)" -eq 4 ] ||
  fail "the Unicode files do not have four names of their own: $(cat "$dir/fonts.dir")"
# A family typed for two names: the second stops.
typed=--xlfd-alpha=-misc-same-medium-r-normal--18-180-75-75-c-90-iso8859-1
install_run "$home" ipap "$typed"
before=$(snapshot "$home")
if HOME="$home" "${batch[@]}" --name=dup --output-dir="$work/run-dup" --install "$typed" >/dev/null 2>"$work/err.txt"; then
  fail "an install that fontconfig would take for ipap's succeeded"
fi
grep -q "dup.u18.otb (same Medium, 18 pixels) would be taken for ipap.u18.otb, installed as ipap" "$work/err.txt" ||
  fail "message: $(cat "$work/err.txt")"
[ "$(snapshot "$home")" = "$before" ] || fail "the refused install changed HOME"
batch=("$build/tobaxil-batch" --quiet --font='IPA Gothic' -x 9 -y 18)

# Several sizes under one name, over an install of one of them.
home="$work/home-cells"
mkdir -p "$home" "$work/run-cells"
HOME="$home" "${batch[@]}" --name=cells --output-dir="$work/run-cells" --install >/dev/null 2>&1
HOME="$home" "$build/tobaxil-batch" --font='IPA Gothic' --cells=8x16,9x18,12x24 --name=cells --output-dir="$work/run-cells" \
  --install >"$work/out.txt" 2>"$work/err.txt" || { cat "$work/err.txt"; fail "--install --cells failed"; }
grep -qF "cells.u18-24.otb (18, 24 px), cells.u18.pcf.gz" "$work/out.txt" || fail "the summary: $(cat "$work/out.txt")"
dir="$home/.local/share/fonts/tobaxil"
[ "$(cd "$dir/otb" && echo *)" = "cells.u16.otb cells.u18-24.otb cells.w16.otb cells.w18-24.otb" ] ||
  fail "the installed OTB files: $(ls "$dir/otb")"
[ "$(head -1 "$dir/fonts.dir")" -eq 15 ] || fail "fonts.dir does not list the 15 PCF files: $(cat "$dir/fonts.dir")"
for h in 16 18 24; do
  grep -q -- "-$h-${h}0-75-75-c-[0-9]*-iso10646-1\$" "$dir/fonts.dir" || fail "fonts.dir has no Unicode font of $h pixels"
done
[ "$(fc-query -f '%{pixelsize}\n' "$dir/otb/cells.w18-24.otb")" = "18,24" ] ||
  fail "fontconfig reads cells.w18-24.otb as: $(fc-query -f '%{pixelsize}\n' "$dir/otb/cells.w18-24.otb")"
for otb in "$dir"/otb/cells.*.otb; do
  grep -q "<string>$dir/otb/${otb##*/}</string>" "$home/.config/fontconfig/conf.d/99-tobaxil.conf" ||
    fail "the fontconfig rule does not accept ${otb##*/}"
done
uninstall_run "$home" cells
grep -qx "removed 19 files of cells from $dir" "$work/out.txt" || fail "--uninstall cells: $(cat "$work/out.txt")"
HOME="$home" "$build/tobaxil-batch" --uninstall cells >/dev/null 2>&1 && fail "cells is still installed"

# Nothing of that name: a message, status 1.
if HOME="$work/home-fresh" "$build/tobaxil-batch" --uninstall ipag 2>"$work/err.txt"; then fail "--uninstall of nothing succeeded"; fi
grep -q "no fonts of ipag are installed" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"

# Bad command lines: status 2 and a message.
for args in "--uninstall" "--uninstall=" "--uninstall ipag --pcf" "--uninstall ipag --name=x"; do
  set +e
  # shellcheck disable=SC2086
  "$build/tobaxil-batch" $args >/dev/null 2>"$work/err.txt"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] && grep -q "uninstall" "$work/err.txt" || fail "'$args' gave status $rc: $(cat "$work/err.txt")"
done
# grep reads the whole text: -q would end the pipe before the help does.
"$build/tobaxil-batch" --help | grep -- "--uninstall NAME" >/dev/null || fail "--help does not list --uninstall"

# Missing tools: PATH holds every tool but one.
for missing in bdftopcf; do
  bin="$work/bin-$missing" out="$work/out-$missing"
  mkdir -p "$bin" "$out"
  for tool in bdftopcf gzip mkfontdir fc-cache; do
    [ "$tool" = "$missing" ] || ln -s "$(command -v "$tool")" "$bin/$tool"
  done
  if PATH="$bin" "${batch[@]}" --name=ipag --output-dir="$out" --pcf --otb >/dev/null 2>"$work/err.txt"; then
    fail "a run without $missing succeeded"
  fi
  grep -qF "$missing was not found: install the Debian package xfonts-utils" "$work/err.txt" ||
    fail "no message naming $missing and xfonts-utils: $(cat "$work/err.txt")"
  grep -qF "The BDF files are kept." "$work/err.txt" || fail "the message does not say the BDF files stay"
  for f in ipag.a18 ipag.r18 ipag.k18 ipag.u18.bdf ipag.w18.bdf; do
    tail -c 9 "$out/$f" | tr -d '\r' | grep -qx ENDFONT || fail "$f is not kept whole without $missing"
  done
  if ls "$out" | grep -q '^\.'; then fail "temporary files were left: $(ls -a "$out")"; fi
done
# No tool at all: the OTB files are the program's own.
mkdir -p "$work/bin-none" "$work/out-none"
PATH="$work/bin-none" "${batch[@]}" --name=ipag --output-dir="$work/out-none" --otb >/dev/null 2>"$work/err.txt" ||
  fail "--otb without any tool on PATH failed: $(cat "$work/err.txt")"
cmp "$work/extra/ipag.w18.otb" "$work/out-none/ipag.w18.otb" || fail "ipag.w18.otb differs from one run to the next"
echo "PASS"
