#!/usr/bin/env bash
# The dialog under a real window manager (openbox on Xvfb): the main window
# offers no maximise; message boxes and the About box are dialogs transient
# for it, wide enough for their caption, and stay above it when it is
# clicked; Shift+F10 opens the dialog's own system menu and reaches About;
# a scale that the screen cannot hold is lowered with a message; the window
# manager's close button ends the program as END does.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_desktop_program "$build"
need_tools openbox xprop xdotool xwininfo import xclip
need_cc X11/Xlib.h
wm_pid=
start_work wm_pid
cc -O1 -o "$work/xink" "$here/xink.c" -lX11
title="tobaxil Ver. 0.2"
batch="$build/tobaxil-batch"
fresh_user
dir=(--output-dir="$HOME")
read -r cx cy cw ch < <("$batch" "${dir[@]}" --control-rect=223)   # CONVERT START/STOP
read -r ix iy iw ih < <("$batch" "${dir[@]}" --control-rect=212)   # the font information

fail_shot="$build/tests/openbox-fail.png"

# Waits (wait_ms at the most) for the shell command $1 to succeed.
wait_for() { wait_until eval "$1"; }

# The windows titled $title: the main window (not transient) and the box.
# Client area: x y w h on the screen; the frame's extents: left right top bottom.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width:/{w=$NF} /^ *Height:/{h=$NF} END{print x, y, w, h}'
}
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','; }
actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
wtype() { xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/.*= *//p'; }
# The title bar right of the icon: x y w h of the screen (with the buttons
# when $2 is "all", else without room for them).
title_region() {
  local x y w h l r t b
  read -r x y w h < <(geometry "$1")
  read -r l r t b < <(extents "$1")
  if [ "$2" = all ]; then echo $((x - l + t + 2)) $((y - t + 3)) $((w + l + r - t - 4)) $((t - 6))
  else echo $((x - l + t + 2)) $((y - t + 3)) $((w + l + r - 4 * t - 4)) $((t - 6)); fi
}

start_xvfb 1280x1024x24
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || fail "openbox did not start"

# TOBAXIL_SCALE=2 would make the dialog larger than 1280 x 1024: it is
# lowered to 1 with a message; a scale out of range is refused with one.
TOBAXIL_SCALE=0 "$work/bin/tobaxil" >"$work/scale0.log" 2>&1 &
app_pid=$!
wait_for '[ -n "$(main_window)" ]' || fail "no window with the bad scale"
stop_app
grep -q 'TOBAXIL_SCALE=0 is not a whole number from 1 to 8' "$work/scale0.log" || {
  cat "$work/scale0.log"; fail "no message for TOBAXIL_SCALE=0"; }
wait_for '[ -z "$(windows)" ]' || fail "the window stayed"

app_log="$work/tobaxil.log"
TOBAXIL_SCALE=2 "$work/bin/tobaxil" >"$app_log" 2>&1 &
app_pid=$!
wait_for '[ -n "$(main_window)" ] && xprop -id "$(main_window)" _NET_FRAME_EXTENTS | grep -q =' ||
  fail "the dialog did not appear"
main=$(main_window)
grep -q 'TOBAXIL_SCALE=2 does not fit' "$app_log" || fail "no message for a scale too large"
read -r mx my mw mh < <(geometry "$main")
[ "$mw" -le 1280 ] && [ "$mh" -le 1024 ] || fail "the dialog is ${mw}x${mh}, larger than the screen"
echo "main window: ${mw}x${mh} at $mx,$my; $(wtype "$main")"
[ "$(wtype "$main")" = _NET_WM_WINDOW_TYPE_NORMAL ] || fail "the main window is $(wtype "$main")"
actions "$main" | grep -q _NET_WM_ACTION_MINIMIZE || fail "the main window cannot be minimised: $(actions "$main")"
actions "$main" | grep -q _NET_WM_ACTION_CLOSE || fail "the main window cannot be closed"
if actions "$main" | grep -q _NET_WM_ACTION_MAXIMIZE; then fail "the main window offers maximise: $(actions "$main")"; fi
# openbox draws a maximise button all the same (left of the close button):
# a click on it changes nothing (half a second lets a wrong change show; a
# slow machine can only hide one, never fail the test).
read -r ml mr mt mb < <(extents "$main")
xdotool mousemove $((mx + mw + mr - mt / 2 - 1 - (mt - 4))) $((my - mt / 2)) click 1
sleep 0.5
read -r x2 y2 w2 h2 < <(geometry "$main")
[ "$w2 $h2" = "$mw $mh" ] || fail "the maximise button resized the dialog to ${w2}x${h2}"
if xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED; then fail "the dialog is maximised"; fi
xprop -id "$main" WM_STATE | grep -q 'window state: Normal' || fail "the click missed the maximise button"

# The caption as the active title bar shows it (once drawn): the box must
# show it whole.
xdotool windowactivate --sync "$main" 2>/dev/null || true
caption() {
  read -r first last caption_sum < <("$work/xink" measure $(title_region "$main" label))
  [ "$first" != none ] && [ $((last - first)) -gt 20 ]
}
wait_until caption || fail "no caption found in the main window's title bar"
caption_w=$((last - first + 1))

# Shift+F10 opens the system menu (Alt+Space is openbox's), its "About..."
# entry the About box: a dialog transient for the main window. The keys go
# to the window with the focus, in order, and the menu takes those after it.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers shift+F10
xdotool key a
wait_for 'xdotool search --name "^About .tobaxil.\$" >/dev/null 2>&1' || fail "Shift+F10, A did not open About"
about=$(xdotool search --name "^About .tobaxil.\$" | head -1)
[ "$(wtype "$about")" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "the About box is $(wtype "$about")"
[ "$(printf '%d' "$(transient_for "$about")")" = "$main" ] || fail "the About box is not transient for the dialog"
if actions "$about" | grep -q _NET_WM_ACTION_MAXIMIZE; then fail "the About box offers maximise"; fi
xdotool key Return
wait_for '! xdotool search --name "^About .tobaxil.\$" >/dev/null 2>&1' || fail "Enter did not close About"

# The font information takes the focus by a click; Ctrl+A selects all of
# it and Ctrl+C puts it on the desktop's clipboard; Shift+End from the
# start selects the first line, and Ctrl+Insert copies that.
xdotool mousemove $((mx + ix + 10)) $((my + iy + 6)) click 1
xdotool key ctrl+a ctrl+c
wait_for 'xclip -selection clipboard -o 2>/dev/null | grep -q "^Ascent"' ||
  fail "Ctrl+C did not copy the information: '$(xclip -selection clipboard -o 2>&1 | head -3)'"
xclip -selection clipboard -o | head -2
xdotool key ctrl+Home shift+End ctrl+Insert
wait_for '[ "$(xclip -selection clipboard -o 2>/dev/null | wc -l)" = 0 ]' ||
  fail "Ctrl+Insert did not copy the first line alone: '$(xclip -selection clipboard -o 2>&1 | head -3)'"
xclip -selection clipboard -o | grep -q '^FaceName' || fail "the first line is not the face name"

# CONVERT START/STOP asks "Begin conversion ?" in a box titled as the dialog.
xdotool mousemove $((mx + cx + cw / 2)) $((my + cy + ch / 2)) click 1
wait_for '[ -n "$(box_window)" ] && xprop -id "$(box_window)" _NET_FRAME_EXTENTS | grep -q =' ||
  fail "CONVERT did not ask"
box=$(box_window)
[ "$(wtype "$box")" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "the box is $(wtype "$box")"
[ "$(printf '%d' "$(transient_for "$box")")" = "$main" ] || fail "the box is not transient for the dialog"
if actions "$box" | grep -q _NET_WM_ACTION_MAXIMIZE; then fail "the box offers maximise: $(actions "$box")"; fi
read -r bx by bw bh < <(geometry "$box")
echo "box: ${bw}x${bh} at $bx,$by; $(wtype "$box")"
# The whole caption shows: the box's title bar holds the very ink of the
# main window's caption (both measured active), once it is drawn.
caption_in_box() {
  at=$("$work/xink" find $(title_region "$box" all) "$caption_w" "$caption_sum")
  [ "$at" != none ]
}
wait_until caption_in_box || fail "the box's caption is cut"
echo "caption: $caption_w pixels wide; in the box's title bar at ${at}"
import -window root "$build/tests/openbox-box.png"

# A click on the dialog (disabled meanwhile) leaves the box above it (as
# above, the pause lets a wrong raise show).
xdotool mousemove $((mx + 20)) $((my + mh - 20)) click 1
sleep 0.5
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
pos_main=-1; pos_box=-1; i=0
for w in $stacking; do
  [ "$(printf '%d' "$w")" = "$main" ] && pos_main=$i
  [ "$(printf '%d' "$w")" = "$box" ] && pos_box=$i
  i=$((i + 1))
done
echo "stacking (bottom to top): $stacking; dialog $pos_main, box $pos_box"
[ "$pos_box" -gt "$pos_main" ] || fail "the box fell behind the dialog"

# The box's close button answers No: no conversion starts.
read -r bl br bt bb < <(extents "$box")
xdotool mousemove $((bx + bw + br - bt / 2 - 1)) $((by - bt / 2)) click 1
wait_for '[ -z "$(box_window)" ]' || fail "the box's close button did not close it"
sleep 0.5
[ -z "$(box_window)" ] || fail "a second box followed (a conversion started?)"
ls "$HOME" | grep -q '^noname' && fail "closing the box started the conversion"

# The window manager's close button ends the program as END does: the
# settings are written and the exit status is 0.
xdotool mousemove $((mx + mw + mr - mt / 2 - 1)) $((my - mt / 2)) click 1
wait_exit "the close button did not end the program"
[ "$app_status" -eq 0 ] || fail "the program exited with $app_status"
ls "$work/bin" | grep -qi '^tobaxil\.ini$' || fail "no settings file was written"
echo "PASS"
