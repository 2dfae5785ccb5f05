#!/usr/bin/env bash
# The desktop program on Wayland (sway, headless): the window shows the very
# pixels the headless host renders, has a size the compositor cannot change
# (sway floats it), asks for no idle inhibitor, and keeps the position of
# the settings file (Wayland tells a window none); the message box that
# CONVERT asks is a dialog of the main window (its parent set, floating);
# Escape closes the box; Shift+F10 opens the system menu and its About box,
# also a dialog of it; Escape ends the program; and 20 starts and ends in a row
# end with status 0; at an output scale of 2 it is drawn 2 x 2 in the
# output's pixels. sway refuses to run as root: run as root, the test
# starts it as an ordinary user (made once, "tobaxil-wayland") and talks to
# it from here.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_desktop_program "$build"
need_tools sway wtype grim swaymsg jq compare setpriv
sway_pid=
start_work sway_pid
title="tobaxil Ver. 0.2"
batch="$build/tobaxil-batch"
fresh_user
export TOBAXIL_SCALE=1
dir=(--output-dir="$HOME")
"$batch" "${dir[@]}" --screenshot="$work/start.png"

# The compositor's runtime directory belongs to the user who runs it.
runtime=$(mktemp -d /tmp/tobaxil-wayland.XXXXXX)
cleanup_more() { rm -rf "$runtime"; }
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  id tobaxil-wayland >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin tobaxil-wayland
  chown tobaxil-wayland: "$runtime"
  as_user=(setpriv --reuid=tobaxil-wayland --regid=tobaxil-wayland --init-groups)
fi
chmod 700 "$runtime"
printf 'output HEADLESS-1 resolution 1280x1024\n' >"$runtime/config"
chmod 644 "$runtime/config"
"${as_user[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$runtime/config" >"$work/sway.log" 2>&1 &
sway_pid=$!
socket() { ls "$runtime" | grep -E '^wayland-[0-9]+$' | head -1; }
wait_until eval '[ -n "$(socket)" ] && ls "$runtime"/sway-ipc.*.sock >/dev/null 2>&1' || {
  cat "$work/sway.log"; fail "sway did not start"; }
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$(socket) SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock)
export SDL_VIDEODRIVER=wayland
unset DISPLAY

# The program's windows as sway has them: one line each, "floating x y w h"
# (the client area on the output), oldest first.
windows() {
  swaymsg -t get_tree 2>/dev/null | jq -r '.. | objects | select(.app_id? == "tobaxil") |
    "\(.type) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}
count_windows() { windows | grep -c . || true; }
# A key as a user types it. wtype brings a keyboard of its own each time;
# the pause lets the keyboard reach the window before its first key (SDL
# 2.26 ends with a segmentation fault when a new virtual keyboard enters
# with a key already held).
key() { wtype -s 150 "$@"; }

printf '[MAIN]\r\nxWinPos=40\r\nyWinPos=30\r\n' >"$work/bin/TOBAXIL.INI"
app_log="$work/tobaxil.log"
WAYLAND_DEBUG=client "$work/bin/tobaxil" >"$app_log" 2>&1 &
app_pid=$!
wait_until eval '[ "$(count_windows)" = 1 ]' || fail "no window on Wayland"
read -r kind x y w h < <(windows)
echo "main window: $kind ${w}x${h} at $x,$y"
[ "$kind" = floating_con ] || fail "sway tiles the main window ($kind): its size is not fixed"
[ "$w $h" = "$(identify -format '%w %h' "$work/start.png")" ] || fail "the window is ${w}x${h}"
# sway may still move the window after it first reports it: the client
# area is looked up again for every screenshot.
shown() {
  read -r kind x y w h < <(windows)
  grim -g "$x,$y ${w}x${h}" "$work/shown.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/shown.png" "$work/start.png" null: 2>&1)" = 0 ]
}
wait_until shown || { cp "$work/shown.png" "$build/tests/wayland-actual.png" 2>/dev/null || true;
  fail "the window does not show the dialog's pixels (tests/wayland-actual.png)"; }
if grep -q 'create_inhibitor' "$app_log"; then fail "the dialog keeps the screen awake (an idle inhibitor)"; fi

# Alt+U (CONVERT START/STOP) asks "Begin conversion ?" in a box: a
# dialog of the main window, floating above it.
key -M alt -k u -m alt
wait_until eval '[ "$(count_windows)" = 2 ]' || fail "Alt+U did not ask"
read -r kind x2 y2 w2 h2 < <(windows | tail -1)
echo "box: $kind ${w2}x${h2} at $x2,$y2"
[ "$kind" = floating_con ] || fail "the box is $kind"
grep -Eq 'xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@[0-9]+\)' "$app_log" ||
  fail "the box was not made a dialog of the main window (no xdg_toplevel.set_parent)"
key -k Escape
wait_until eval '[ "$(count_windows)" = 1 ]' || fail "Escape did not close the box"
ls "$HOME" | grep -q '^noname' && fail "Escape in the box started the conversion"
# The system menu by Shift+F10, its About... entry by its mnemonic: the
# About box, a floating dialog of the main window; Enter closes it.
key -M shift -k F10 -m shift
# The menu's mnemonic only once the menu is drawn: a key typed before it
# opens is the focused control's, as on any desktop.
menu_drawn() {
  read -r kind x y w h < <(windows | head -1)
  grim -g "$x,$y ${w}x${h}" "$work/menu.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/menu.png" "$work/start.png" null: 2>&1)" != 0 ]
}
wait_until menu_drawn || fail "Shift+F10 did not open the system menu"
key -k a
about() { swaymsg -t get_tree 2>/dev/null | jq -r '.. | objects | select(.app_id? == "tobaxil") | "\(.type) \(.name)"' |
  grep -x "floating_con About 'tobaxil'"; }
wait_until about >/dev/null || fail "Shift+F10 and A did not open the About box: $(windows | tr '\n' ';')"
[ "$(grep -Ec 'xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@[0-9]+\)' "$app_log")" -ge 2 ] ||
  fail "the About box was not made a dialog of the main window"
key -k Return
wait_until eval '[ "$(count_windows)" = 1 ]' || fail "Enter did not close the About box"
key -k Escape
wait_exit "Escape did not end the program"
[ "$app_status" -eq 0 ] || fail "the program exited with $app_status"
tr -d '\r' <"$work/bin/TOBAXIL.INI" | grep -qx 'xWinPos=40' && tr -d '\r' <"$work/bin/TOBAXIL.INI" | grep -qx 'yWinPos=30' ||
  fail "the saved position changed: $(tr -d '\r' <"$work/bin/TOBAXIL.INI" | grep WinPos | tr '\n' ' ')"

# Starts and ends in a row: each shows its window and ends with status 0.
app_log="$work/again.log"
for run in $(seq 2 20); do
  "$work/bin/tobaxil" >"$app_log" 2>&1 &
  app_pid=$!
  wait_until eval '[ "$(count_windows)" = 1 ]' || fail "run $run: no window"
  key -k Escape
  wait_exit "run $run: Escape did not end the program"
  [ "$app_status" -eq 0 ] || fail "run $run: the program exited with $app_status"
  wait_until eval '[ "$(count_windows)" = 0 ]' || fail "run $run: the window stayed"
done

# At an output scale of 2 the desktop's scale is 2: the window keeps its
# size in the compositor's units and is drawn in the output's own pixels,
# each of the dialog's pixels 2 x 2.
unset TOBAXIL_SCALE
swaymsg output HEADLESS-1 mode 2560x1600 scale 2 >/dev/null || fail "sway did not take the output scale"
convert "$work/start.png" -scale 200% "$work/start2.png"
app_log="$work/scale2.log"
WAYLAND_DEBUG=client "$work/bin/tobaxil" >"$app_log" 2>&1 &
app_pid=$!
wait_until eval '[ "$(count_windows)" = 1 ]' || fail "no window at output scale 2"
shown2() {
  read -r kind x y w h < <(windows)
  grim -g "$x,$y ${w}x${h}" "$work/shown2.png" 2>/dev/null &&
    [ "$(compare -metric AE "$work/shown2.png" "$work/start2.png" null: 2>&1)" = 0 ]
}
wait_until shown2 || { cp "$work/shown2.png" "$build/tests/wayland-scale2-actual.png" 2>/dev/null || true;
  fail "at output scale 2 the window does not show the dialog 2 x 2 (${w}x${h}; tests/wayland-scale2-actual.png)"; }
# Drawn by the program in the output's pixels, not enlarged by the compositor.
grep -Eq 'wl_surface@[0-9]+\.set_buffer_scale\(2\)' "$app_log" ||
  fail "at output scale 2 the window's buffer is not of the output's pixels (no wl_surface.set_buffer_scale(2))"
key -k Escape
wait_exit "Escape did not end the program at output scale 2"
[ "$app_status" -eq 0 ] || fail "the program exited with $app_status at output scale 2"
echo "PASS"
