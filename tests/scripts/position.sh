#!/usr/bin/env bash
# The window comes back where it was left, under openbox and fluxbox: start,
# move, end, start, end, start: each start shows the window where the last
# run left it, and the settings file holds the same position each time (a
# window placed by its frame instead of its client area moves by the
# frame's size at every start).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_desktop_program "$build"
need_tools openbox fluxbox xprop xdotool xwininfo
wm_pid=
start_work wm_pid
fresh_user
export TOBAXIL_SCALE=1
ini="$work/bin/TOBAXIL.INI"
start_xvfb 1280x1024x24

main_window() { xdotool search --name '^tobaxil Ver\. 0\.2$' 2>/dev/null | head -1 || true; }
# The client area's place on the screen.
client_at() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}'; }
saved() { tr -d '\r' <"$ini" | sed -n 's/^\([xy]WinPos\)=/\1 /p' | awk '{printf "%s ", $2}'; }

# start: the program runs and its window is framed and mapped; $win is it.
start() {
  "$work/bin/tobaxil" >"$app_log" 2>&1 &
  app_pid=$!
  wait_until eval '[ -n "$(main_window)" ] && xprop -id "$(main_window)" _NET_FRAME_EXTENTS | grep -q = &&
    xwininfo -id "$(main_window)" | grep -q IsViewable' || fail "$wm: the dialog did not appear"
  win=$(main_window)
}
# end: Escape ends the program; it must exit with status 0.
end() {
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool key Escape
  wait_exit "$wm: Escape did not end the program"
  [ "$app_status" -eq 0 ] || fail "$wm: the program exited with $app_status"
}
# settled: the client area stays at one place (the window manager may move
# it once more after mapping it); prints that place.
settled() {
  local last="" now
  for _ in $(seq 1 50); do
    now=$(client_at "$win")
    [ "$now" = "$last" ] && { echo "$now"; return; }
    last=$now
    sleep 0.2
  done
  echo "$now"
}

for wm in openbox fluxbox; do
  app_log="$work/$wm.log"
  printf '[MAIN]\r\nxWinPos=100\r\nyWinPos=80\r\n' >"$ini"
  case $wm in
    openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    fluxbox) fluxbox -rc /dev/null >"$work/wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
  wait_until eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || fail "$wm did not start"

  start
  first=$(settled)
  xdotool windowmove --sync "$win" 300 200 2>/dev/null || xdotool windowmove "$win" 300 200
  moved=$(settled)
  end
  pos1=$(saved)
  start
  again=$(settled)
  end
  pos2=$(saved)
  start
  third=$(settled)
  end
  pos3=$(saved)
  echo "$wm: first at $first, moved to $moved; then at $again and $third; saved $pos1/ $pos2/ $pos3"
  [ "$again" = "$moved" ] || fail "$wm: the window left at $moved came back at $again"
  [ "$third" = "$moved" ] || fail "$wm: the window left at $moved came back at $third the second time"
  [ "$pos1" = "$pos2" ] && [ "$pos2" = "$pos3" ] || fail "$wm: the saved position creeps: $pos1/ $pos2/ $pos3"
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=
  wait_until eval '! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    ! xwininfo -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n "s/.*# //p")" >/dev/null 2>&1' ||
    fail "$wm did not end"
done
echo "PASS"
