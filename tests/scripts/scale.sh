#!/usr/bin/env bash
# The desktop's scale on a real X server (Xvfb 2560 x 1600, no window
# manager): the X resource Xft.dpi sets it, GDK_SCALE wins over it, and a
# scale at which the dialog would not fit the screen is lowered.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_desktop_program "$build"
need_tools xrdb xwininfo
start_work
title="tobaxil Ver. 0.2"
fresh_user
# The dialog's client width at scale 1, from the headless host.
"$build/tobaxil-batch" --output-dir="$HOME" --screenshot="$work/s.png" >/dev/null
read -r w1 h1 < <(od -An -tu1 -j16 -N8 "$work/s.png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
echo "the dialog at scale 1: ${w1}x${h1}"

start_xvfb 2560x1600x24

# Runs the program with the environment given; its client width goes to
# w ("none" when no window showed).
app_log="$work/log"
width_with() {
  env "$@" "$work/bin/tobaxil" >"$app_log" 2>&1 &
  app_pid=$!
  w=
  wait_until shown || w=none
  stop_app
  wait_until eval '! xwininfo -name "$title" >/dev/null 2>&1' || fail "the window stayed"
}
shown() { w=$(xwininfo -name "$title" 2>/dev/null | sed -n 's/^ *Width: //p') && [ -n "$w" ]; }

check() {  # name, expected scale, environment...
  local name=$1 scale=$2; shift 2
  width_with "$@"
  echo "$name: width $w"
  [ "$w" = $((w1 * scale)) ] || fail "$name: expected scale $scale ($((w1 * scale)) wide), got $w"
}

xrdb -query | grep -q . && xrdb -remove || true
check "no setting" 1 X=1
echo 'Xft.dpi: 192' | xrdb -merge
check "Xft.dpi 192" 2 X=1
check "GDK_SCALE=1 over Xft.dpi 192" 1 GDK_SCALE=1
echo 'Xft.dpi: 288' | xrdb -merge
check "Xft.dpi 288, lowered to fit 1600 rows" 2 X=1
echo "PASS"
