#!/usr/bin/env bash
# The desktop program on a real X server (Xvfb): its SDL window shows the
# very pixels the headless host renders, a click on a check box and typing
# into an edit reach the dialog, and END saves what was typed.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
if [ ! -x "$build/tobaxil" ]; then
  echo "SKIP: the desktop program was not built (TOBAXIL_BUILD_SDL=OFF)"
  exit 77
fi
need_cc X11/Xlib.h X11/extensions/XTest.h png.h
work=$(mktemp -d)
app_pid=
cleanup_extra() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap 'cleanup_extra' EXIT
cc -O1 -o "$work/xsdl" "$here/xsdl.c" -lXtst -lX11 -lpng
xsdl="$work/xsdl"
title="tobaxil Ver. 0.2"
batch="$build/tobaxil-batch"

# A fresh user: no settings file next to the program, none in the configuration.
mkdir -p "$work/bin" "$work/cfg" "$work/home"
cp "$build/tobaxil" "$work/bin/tobaxil"
export HOME="$work/home" XDG_CONFIG_HOME="$work/cfg" TOBAXIL_SCALE=1
# The dialog starts with the directory c:\, the home directory.
dir=(--output-dir="$HOME")
[ "$("$batch" "${dir[@]}" --settings | sed -n 's/^226 output-dir=//p')" = 'c:\' ] || {
  echo "FAIL: the home directory is not c:\\"; exit 1; }
"$batch" "${dir[@]}" --screenshot="$work/start.png"
"$batch" "${dir[@]}" --italic --screenshot="$work/italic.png"
read -r ix iy iw ih < <("$batch" --control-rect=205)   # Italic
read -r xx xy xw xh < <("$batch" --control-rect=201)   # X(dots)
read -r ex ey ew eh < <("$batch" --control-rect=224)   # END

# Without a display the program says so and fails.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$work/bin/tobaxil" 2>"$work/nodisplay.txt" || status=$?
[ "$status" -ne 0 ] && grep -q 'no display' "$work/nodisplay.txt" && grep -q 'tobaxil-batch' "$work/nodisplay.txt" || {
  echo "FAIL: without a display (status $status):"; cat "$work/nodisplay.txt"; exit 1; }

start_xvfb
"$work/bin/tobaxil" >"$work/tobaxil.log" 2>&1 &
app_pid=$!

"$xsdl" match "$title" "$work/start.png" 20000 "$build/tests/sdl-start-actual.png"
# The window carries the program's icon.
if command -v xprop >/dev/null; then
  xprop -name "$title" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || { echo "FAIL: the window has no 32 x 32 icon"; exit 1; }
fi
"$xsdl" click "$title" $((ix + iw / 2)) $((iy + ih / 2))
"$xsdl" match "$title" "$work/italic.png" 10000 "$build/tests/sdl-italic-actual.png"

# The About box, through the dialog's own system menu: Alt+Space, then its
# entry's mnemonic; Enter presses its OK button.
"$xsdl" keys "$title" Alt_L+space
sleep 0.5
"$xsdl" keys "$title" a
"$xsdl" wait "About 'tobaxil'" 5000
"$xsdl" keys "About 'tobaxil'" Return
"$xsdl" gone "About 'tobaxil'" 5000

"$xsdl" click "$title" $((xx + xw / 2)) $((xy + xh / 2))
# Keys reach the dialog also when SDL names no window for them (the focus
# follows the pointer, no window manager gives it to the window).
XSDL_POINTER_FOCUS=1 "$xsdl" keys "$title" End BackSpace BackSpace BackSpace BackSpace 1 2
sleep 1.5
"$xsdl" click "$title" $((ex + ew / 2)) $((ey + eh / 2))
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL: END did not end the program"; exit 1
fi
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "FAIL: the program exited with $status"; cat "$work/tobaxil.log"; exit 1; }
ini=$(ls "$work/bin" | grep -i '^tobaxil\.ini$' || true)
[ -n "$ini" ] || { echo "FAIL: no settings file was written next to the program"; ls -la "$work/bin"; exit 1; }
tr -d '\r' <"$work/bin/$ini" | grep -qx 'X(dots)=12' || {
  echo "FAIL: the typed width did not reach the settings file:"; cat "$work/bin/$ini"; exit 1; }

# At scale 2 every pixel is shown 2 x 2, and clicks land on the same controls.
rm -f "$work/bin/$ini"
TOBAXIL_SCALE=2 "$work/bin/tobaxil" >"$work/tobaxil2.log" 2>&1 &
app_pid=$!
"$xsdl" match "$title" "$work/start.png" 20000 "$build/tests/sdl-scale2-actual.png" 2
"$xsdl" click "$title" $(((ix + iw / 2) * 2)) $(((iy + ih / 2) * 2))
"$xsdl" match "$title" "$work/italic.png" 10000 "$build/tests/sdl-scale2-italic-actual.png" 2
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "PASS"
