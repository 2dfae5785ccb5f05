# Helpers for the script tests that need an X server (sourced, not run).
# start_xvfb [WxHxD]: starts Xvfb on a free display (a screen large enough
# for the dialog at scale 2 unless told), exports DISPLAY, and stops the
# server when the script exits. Exits 77 (skip) when Xvfb is not installed.
start_xvfb() {
  local screen=${1:-2560x1600x24}
  if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (bash scripts/setup installs it)"
    exit 77
  fi
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -f "'"$fifo"'"; cleanup_extra' EXIT
  local n
  read -r -t 20 n <"$fifo" || { echo "FAIL: Xvfb did not start"; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$n"
}
cleanup_extra() { :; }

# need_cc LIB...: a C compiler and the development files of the X libraries.
need_cc() {
  command -v cc >/dev/null || { echo "FAIL: no C compiler"; exit 1; }
  local h
  for h in "$@"; do
    [ -e "/usr/include/$h" ] || { echo "FAIL: /usr/include/$h is missing (bash scripts/setup installs it)"; exit 1; }
  done
}
