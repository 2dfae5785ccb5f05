#!/usr/bin/env bash
# The dialog during a long run (IPA Gothic at 120 x 240, Verbose, the three
# files) under openbox: the controls that a run disables show so on the
# screen while it runs (a screenshot taken before "End of font conversion"
# shows the X(dots) edit and the DEFAULT VALUE button other than at the
# start), not only once it has ended.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_desktop_program "$build"
need_tools openbox xprop xdotool xwininfo import compare iconv
wm_pid=
start_work wm_pid
fresh_user
export TOBAXIL_SCALE=1
batch="$build/tobaxil-batch"
dir=(--output-dir="$HOME")
font=$("$batch" "${dir[@]}" --font='IPA Gothic' --settings | sed -n 's/^200 font=//p')
[ -n "$font" ] || fail "IPA Gothic is not in the font box"
read -r xx xy xw xh < <("$batch" "${dir[@]}" --control-rect=201)   # X(dots)
read -r dx dy dw dh < <("$batch" "${dir[@]}" --control-rect=203)   # Weight
{ printf '[MAIN]\r\nxWinPos=0\r\nyWinPos=0\r\n'
  printf '[FONT]\r\nFontName=%s\r\nX(dots)=120\r\nY(dots)=240\r\n' "$font"; } | iconv -f UTF-8 -t CP932 >"$work/bin/TOBAXIL.INI"

start_xvfb 1280x1024x24
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_until eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || fail "openbox did not start"

# crop NAME X Y W H: that part of the main window's client area.
shot() { import -window "$main" "$work/window.png" 2>/dev/null; }
crop() { convert "$work/window.png" -crop "$4x$5+$2+$3" +repage "$work/$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }

app_log="$work/tobaxil.log"
"$work/bin/tobaxil" >"$app_log" 2>&1 &
app_pid=$!
wait_until eval '[ -n "$(main_window)" ] && xwininfo -id "$(main_window)" | grep -q IsViewable' ||
  fail "the dialog did not appear"
main=$(main_window)
# The controls as they look enabled, once the dialog has painted them.
painted() { shot && crop edit0 $xx $xy $xw $xh && crop list0 $dx $dy $dw $dh &&
  [ "$(convert "$work/edit0.png" -format '%k' info:)" -gt 1 ]; }
wait_until painted || { cp "$work/window.png" "$build/tests/running-actual.png"; fail "the dialog was not painted"; }

xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers alt+u
wait_until eval '[ -n "$(box_window)" ]' || fail "CONVERT did not ask"
xdotool key Return
# During the run: a screenshot, then no end box yet, so that it shows the run.
result=
locked() {
  shot || return 1
  [ -z "$(box_window)" ] || { result=ended; return 0; }
  crop edit1 $xx $xy $xw $xh && crop list1 $dx $dy $dw $dh
  if ! same edit0 edit1 && ! same list0 list1; then result=grey; fi
  [ -n "$result" ]
}
wait_until locked || result=timeout
if [ "$result" != grey ]; then
  cp "$work/window.png" "$build/tests/running-actual.png" 2>/dev/null || true
  fail "the disabled controls looked enabled during the run ($result; tests/running-actual.png)"
fi
echo "the locked controls show grey during the run"
cp "$work/window.png" "$build/tests/running.png"
# Stop ends the run; END then ends the program.
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "PASS"
