#!/usr/bin/env bash
# Japanese typed through a real input method: fcitx5 with Mozc on Xvfb.
# Romaji typed into the Directory edit shows as the input method's
# composition at the caret (drawn by the edit, underlined), Enter commits
# it, and the settings file keeps it as code page 932 text. Every wait is
# bounded; a machine that cannot run an input method session skips.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
skip() { echo "SKIP: $*"; exit 77; }
[ -x "$build/tobaxil" ] || skip "the desktop program was not built (TOBAXIL_BUILD_SDL=OFF)"
for tool in fcitx5 dbus-daemon dbus-send import compare convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (bash scripts/setup installs it)"
done
[ -e /usr/share/fcitx5/addon/mozc.conf ] && [ -x /usr/lib/mozc/mozc_server ] ||
  skip "fcitx5-mozc is not installed (bash scripts/setup installs it)"
need_cc X11/Xlib.h X11/extensions/XTest.h png.h
# Mozc's server refuses to run as root: a root session runs as nobody.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || skip "running as root, and setpriv is missing to run the session as nobody"
  id -u nobody >/dev/null 2>&1 || skip "running as root, and there is no user nobody to run the session as"
  run_as=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi

work=$(mktemp -d)
chmod 755 "$work"
s="$work/session"
mkdir -p "$s/home/.config/fcitx5" "$s/run" "$s/cache" "$s/bin"
dbus_pid= fcitx_pid= app_pid=
cleanup_extra() {
  local p
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$fcitx_pid" ] && kill "$fcitx_pid" 2>/dev/null || true
  # The Mozc server that this session's fcitx5 started, found by its home.
  for p in $(pgrep -x mozc_server 2>/dev/null || true); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "HOME=$s/home" && kill "$p" 2>/dev/null || true
  done
  [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap 'cleanup_extra' EXIT
cc -O1 -o "$work/xsdl" "$here/xsdl.c" -lXtst -lX11 -lpng
xsdl="$work/xsdl"
title="tobaxil Ver. 0.2"
read -r dx dy dw dh < <("$build/tobaxil-batch" --output-dir="$HOME" --control-rect=226)   # Directory
read -r ex ey ew eh < <("$build/tobaxil-batch" --output-dir="$HOME" --control-rect=224)   # END

# fcitx5 with Mozc as its only Japanese input method, on from the start.
cat >"$s/home/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
printf '[Behavior]\nActiveByDefault=True\nShareInputState=All\n' >"$s/home/.config/fcitx5/config"
cp "$build/tobaxil" "$s/bin/tobaxil"
session_fonts="${FONTCONFIG_FILE:-}"
if [ ${#run_as[@]} -gt 0 ] && [ -n "$session_fonts" ]; then
  # The tests' fonts, copied where the session's user can read them (the
  # build may lie in a directory that only root can enter).
  fontdir=$(sed -n 's:.*<dir>\(.*\)</dir>.*:\1:p' "$session_fonts" | head -1)
  mkdir -p "$s/fonts"
  [ -n "$fontdir" ] && cp -L "$fontdir"/* "$s/fonts/"
  sed -e "s:<dir>.*</dir>:<dir>$s/fonts</dir>:" -e "s:<cachedir>.*</cachedir>:<cachedir>$s/cache/fc</cachedir>:" \
    "$session_fonts" >"$s/fonts.conf"
  session_fonts="$s/fonts.conf"
fi
[ ${#run_as[@]} -gt 0 ] && chown -R "$(id -u nobody):$(id -g nobody)" "$s"
chmod 700 "$s/run"

start_xvfb
session_env=(env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$s/home" XDG_CONFIG_HOME="$s/home/.config"
  XDG_RUNTIME_DIR="$s/run" XDG_CACHE_HOME="$s/cache" FONTCONFIG_FILE="$session_fonts" LANG=C.UTF-8)
"${run_as[@]}" "${session_env[@]}" dbus-daemon --session --fork --print-address=3 --print-pid=4 \
  3>"$work/bus" 4>"$work/bus.pid" || skip "no D-Bus session bus could be started"
dbus_pid=$(cat "$work/bus.pid")
session_env+=(DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")")
"${run_as[@]}" "${session_env[@]}" fcitx5 --disable=wayland,waylandim >"$work/fcitx5.log" 2>&1 &
fcitx_pid=$!
owned=
for _ in $(seq 150); do
  if "${run_as[@]}" "${session_env[@]}" dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Fcitx 2>/dev/null | grep -q 'boolean true'; then
    owned=1; break
  fi
  sleep 0.1
done
[ -n "$owned" ] || { tail -5 "$work/fcitx5.log"; skip "fcitx5 did not start its input method service within 15 s"; }

"${run_as[@]}" "${session_env[@]}" SDL_IM_MODULE=fcitx XMODIFIERS=@im=fcitx \
  bash -c 'cd "$1" && exec ./tobaxil' _ "$s/bin" >"$work/tobaxil.log" 2>&1 &
app_pid=$!
"$xsdl" wait "$title" 20000
win=$(xwininfo -name "$title" | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
field() { import -window "$win" -crop "${dw}x${dh}+${dx}+${dy}" +repage "$1"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }
"$xsdl" click "$title" $((dx + dw - 4)) $((dy + dh / 2))
"$xsdl" keys "$title" End
sleep 0.5
field "$work/before.png"

# "nihon": the composition にほn shows at the caret, nothing is committed yet.
"$xsdl" keys "$title" n i h o n
shown=
for _ in $(seq 50); do
  field "$work/composing.png"
  [ "$(differing "$work/before.png" "$work/composing.png")" -gt 40 ] && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || { cat "$work/fcitx5.log" | tail -5; echo "FAIL: no composition appeared in the field"; exit 1; }
sleep 0.5
field "$work/composing.png"
cp "$work/composing.png" "$build/tests/ime-composing.png"
import -window root "$build/tests/ime-screen.png"
# It begins at the caret, after "c:\", not at the field's start.
left=$(convert "$work/before.png" "$work/composing.png" -compose difference -composite -threshold 1% \
  -trim -format '%X' info: | tr -d '+')
echo "composition drawn from x=$left of the field (width $dw)"
[ "$left" -gt 12 ] || { echo "FAIL: the composition is not at the caret (from x=$left)"; exit 1; }

# "n" completes ん, Enter commits にほん; END writes the directory.
"$xsdl" keys "$title" n Return
sleep 1
"$xsdl" click "$title" $((ex + ew / 2)) $((ey + eh / 2))
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && { echo "FAIL: END did not end the program"; exit 1; }
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { cat "$work/tobaxil.log"; echo "FAIL: the program exited with $status"; exit 1; }
ini=$(ls "$s/bin" | grep -i '^tobaxil\.ini$' || true)
[ -n "$ini" ] || { echo "FAIL: no settings file"; exit 1; }
# c:\ then にほん in code page 932: 82 C9 82 D9 82 F1.
value=$(tr -d '\r' <"$s/bin/$ini" | sed -n 's/^OutDir=//p' | tr -d '\n' | od -An -tx1 | tr -d ' \n')
echo "OutDir bytes: $value"
[ "$value" = "633a5c82c982d982f1" ] || { echo "FAIL: the directory is not c:\\にほん in code page 932"; exit 1; }
echo "PASS"
