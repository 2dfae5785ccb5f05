#!/usr/bin/env bash
# The desktop program on a real X server (Xvfb): its SDL window shows the
# very pixels the headless host renders, a click on a check box and typing
# into an edit reach the dialog, and END saves what was typed.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_desktop_program "$build"
start_work
build_xsdl
title="tobaxil Ver. 0.2"
batch="$build/tobaxil-batch"

# A fresh user: no settings file next to the program, none in the configuration.
fresh_user
export TOBAXIL_SCALE=1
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
app_log="$work/tobaxil.log"
"$work/bin/tobaxil" >"$app_log" 2>&1 &
app_pid=$!

"$xsdl" match "$title" "$work/start.png" "$wait_ms" "$build/tests/sdl-start-actual.png"
# The window carries the program's icon.
if command -v xprop >/dev/null; then
  xprop -name "$title" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32 x 32 icon"
fi
"$xsdl" click "$title" $((ix + iw / 2)) $((iy + ih / 2))
"$xsdl" match "$title" "$work/italic.png" "$wait_ms" "$build/tests/sdl-italic-actual.png"

# The About box, through the dialog's own system menu: Alt+Space (the menu
# shows), then its entry's mnemonic; Enter presses its OK button.
"$xsdl" keys "$title" Alt_L+space
"$xsdl" changes "$title" "$work/italic.png" "$wait_ms"
"$xsdl" keys "$title" a
"$xsdl" wait "About 'tobaxil'" "$wait_ms"
"$xsdl" keys "About 'tobaxil'" Return
"$xsdl" gone "About 'tobaxil'" "$wait_ms"

"$xsdl" click "$title" $((xx + xw / 2)) $((xy + xh / 2))
# Keys reach the dialog also when SDL names no window for them (the focus
# follows the pointer, no window manager gives it to the window).
# The click on END comes after the keys on the same X server, and the
# program takes its input in order: END sees what was typed.
XSDL_POINTER_FOCUS=1 "$xsdl" keys "$title" End BackSpace BackSpace BackSpace BackSpace 1 2
"$xsdl" click "$title" $((ex + ew / 2)) $((ey + eh / 2))
wait_exit "END did not end the program"
[ "$app_status" -eq 0 ] || fail "the program exited with $app_status"
ini=$(ls "$work/bin" | grep -i '^tobaxil\.ini$' || true)
[ -n "$ini" ] || { ls -la "$work/bin"; fail "no settings file was written next to the program"; }
tr -d '\r' <"$work/bin/$ini" | grep -qx 'X(dots)=12' || {
  cat "$work/bin/$ini"; fail "the typed width did not reach the settings file (above)"; }

# At scale 2 every pixel is shown 2 x 2, and clicks land on the same controls.
rm -f "$work/bin/$ini"
app_log="$work/tobaxil2.log"
TOBAXIL_SCALE=2 "$work/bin/tobaxil" >"$app_log" 2>&1 &
app_pid=$!
"$xsdl" match "$title" "$work/start.png" "$wait_ms" "$build/tests/sdl-scale2-actual.png" 2
"$xsdl" click "$title" $(((ix + iw / 2) * 2)) $(((iy + ih / 2) * 2))
"$xsdl" match "$title" "$work/italic.png" "$wait_ms" "$build/tests/sdl-scale2-italic-actual.png" 2
stop_app
echo "PASS"
