#!/usr/bin/env bash
# The desktop program outlives X errors about windows it has destroyed: a
# message box opened and closed again and again, under CPU load (a busy
# loop on the program's core), used to end the program with "BadWindow"
# after a few boxes, since SDL's wake-up event could reach a box just
# destroyed. The dialog must end only through its own paths, and save.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_desktop_program "$build"
want_tools xdotool
busy_pid=
start_work busy_pid
title="tobaxil Ver. 0.2"   # the dialog's title, and every message box's caption
boxes=${TOBAXIL_XERROR_BOXES:-200}   # about half the runs of 200 failed before

fresh_user
export TOBAXIL_SCALE=1
# X(dots)=0: every CONVERT shows "Font parameters are not valid".
printf '[FONT]\r\nX(dots)=0\r\n' >"$work/bin/TOBAXIL.INI"

start_xvfb
# The program and a busy loop share one core.
taskset -c 0 bash -c 'while :; do :; done' &
busy_pid=$!
taskset -c 0 "$work/bin/tobaxil" >"$work/tobaxil.log" 2>&1 &
app_pid=$!

# Waits (bounded) until N windows carry the title; fails if the program ended.
windows() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l; }
wait_windows() {
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program ended ($2):"; cat "$work/tobaxil.log"; exit 1; }
    [ "$(windows)" -eq "$1" ] && return 0
    sleep 0.05
  done
  echo "FAIL: $2: $(windows) windows instead of $1"; cat "$work/tobaxil.log"; exit 1
}
wait_windows 1 "start-up"
win=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
for i in $(seq "$boxes"); do
  xdotool windowfocus "$win" key alt+u
  wait_windows 2 "box $i shown"
  xdotool key Return
  wait_windows 1 "box $i closed"
done

# END (Escape) still ends the dialog its own way, saving the settings.
xdotool windowfocus "$win" key Escape
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "FAIL: the program exited with $status:"; cat "$work/tobaxil.log"; exit 1; }
grep -qi 'X Error' "$work/tobaxil.log" && { echo "FAIL: an X error was reported:"; cat "$work/tobaxil.log"; exit 1; }
tr -d '\r' <"$work/bin/TOBAXIL.INI" | grep -q '^xWinPos=' || {
  echo "FAIL: the settings were not saved:"; cat "$work/bin/TOBAXIL.INI"; exit 1; }
echo "PASS: $boxes boxes under load"
