#!/usr/bin/env bash
# The desktop's scale on a real X server (Xvfb 2560 x 1600, no window
# manager): the X resource Xft.dpi sets it, GDK_SCALE wins over it, and a
# scale at which the dialog would not fit the screen is lowered.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
[ -x "$build/tobaxil" ] || { echo "SKIP: the desktop program was not built (TOBAXIL_BUILD_SDL=OFF)"; exit 77; }
for tool in xrdb xwininfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/setup installs it)"; exit 1; }
done
work=$(mktemp -d)
app_pid=
cleanup_extra() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap 'cleanup_extra' EXIT
title="tobaxil Ver. 0.2"
mkdir -p "$work/bin" "$work/home"
cp "$build/tobaxil" "$work/bin/tobaxil"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset TOBAXIL_SCALE GDK_SCALE
# The dialog's client width at scale 1, from the headless host.
"$build/tobaxil-batch" --output-dir="$HOME" --screenshot="$work/s.png" >/dev/null
read -r w1 h1 < <(od -An -tu1 -j16 -N8 "$work/s.png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
echo "the dialog at scale 1: ${w1}x${h1}"

start_xvfb 2560x1600x24

# Runs the program with the environment given, prints its client width.
width_with() {
  env "$@" "$work/bin/tobaxil" >"$work/log" 2>&1 &
  app_pid=$!
  local i w=
  for i in $(seq 100); do
    w=$(xwininfo -name "$title" 2>/dev/null | sed -n 's/^ *Width: //p') && [ -n "$w" ] && break
    sleep 0.1
  done
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=
  for i in $(seq 50); do xwininfo -name "$title" >/dev/null 2>&1 || break; sleep 0.1; done
  echo "${w:-none}"
}

check() {  # name, expected scale, environment...
  local name=$1 scale=$2; shift 2
  local w; w=$(width_with "$@")
  echo "$name: width $w"
  [ "$w" = $((w1 * scale)) ] || { echo "FAIL: $name: expected scale $scale ($((w1 * scale)) wide), got $w"; cat "$work/log"; exit 1; }
}

xrdb -query | grep -q . && xrdb -remove || true
check "no setting" 1 X=1
echo 'Xft.dpi: 192' | xrdb -merge
check "Xft.dpi 192" 2 X=1
check "GDK_SCALE=1 over Xft.dpi 192" 1 GDK_SCALE=1
echo 'Xft.dpi: 288' | xrdb -merge
check "Xft.dpi 288, lowered to fit 1600 rows" 2 X=1
echo "PASS"
