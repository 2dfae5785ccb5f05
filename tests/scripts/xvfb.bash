# Helpers for the script tests that run real programs, most of them on an
# X server (sourced, not run). Every wait is for the condition itself and
# bounded by wait_ms: a loaded machine may be slow, and a wait that is met
# returns at once, so the bound is generous.
xvfb_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wait_ms=60000

# need_desktop_program BUILD: skips (77) when the desktop program was not built.
need_desktop_program() {
  [ -x "$1/tobaxil" ] || { echo "SKIP: the desktop program was not built (TOBAXIL_BUILD_SDL=OFF)"; exit 77; }
}

# need_tools TOOL...: fails when a tool is missing; want_tools TOOL...
# skips instead, for a test that a machine without the tool cannot run.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/setup installs it)"; exit 1; }
  done
}
want_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (bash scripts/setup installs it)"; exit 77; }
  done
}

# need_cc LIB...: a C compiler and the development files of the X libraries.
need_cc() {
  command -v cc >/dev/null || { echo "FAIL: no C compiler"; exit 1; }
  local h
  for h in "$@"; do
    [ -e "/usr/include/$h" ] || { echo "FAIL: /usr/include/$h is missing (bash scripts/setup installs it)"; exit 1; }
  done
}

# start_work [VAR...]: $work, a fresh directory. At exit the programs whose
# pids app_pid and the variables VAR... hold are stopped (in that order),
# cleanup_more runs, the X server stops and $work is removed. A test keeps
# a started program's pid in app_pid (empty once it has ended) and its
# output in app_log, which fail shows.
start_work() {
  work=$(mktemp -d)
  app_pid=
  app_log=
  stop_at_exit=(app_pid "$@")
  trap on_exit EXIT
}
cleanup_more() { :; }
on_exit() {
  local var
  for var in "${stop_at_exit[@]}"; do
    [ -n "${!var:-}" ] && kill "${!var}" 2>/dev/null || true
  done
  cleanup_more
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  [ -n "${work:-}" ] && rm -rf "$work"
  return 0
}

# fail MESSAGE: the test fails, showing the output of the program it runs
# and whether that has ended (and the screen in the file fail_shot, if set).
fail() {
  echo "FAIL: $*"
  [ -n "${fail_shot:-}" ] && [ -n "${DISPLAY:-}" ] && { import -window root "$fail_shot" 2>/dev/null || true; }
  if [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null; then echo "the program has ended"; fi
  if [ -n "${app_log:-}" ] && [ -s "$app_log" ]; then echo "its output:"; cat "$app_log"; fi
  exit 1
}

# fresh_user: a user who never ran the program: it is copied to $work/bin
# (where it keeps its settings file), HOME and XDG_CONFIG_HOME are empty
# directories, and no scale comes from the environment.
fresh_user() {
  mkdir -p "$work/bin" "$work/cfg" "$work/home"
  cp "$build/tobaxil" "$work/bin/tobaxil"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/cfg"
  unset TOBAXIL_SCALE GDK_SCALE
}

# build_xsdl: compiles xsdl (xsdl.c) into $work; "$xsdl" ... runs it and
# fails the test as fail does when it fails.
build_xsdl() {
  need_cc X11/Xlib.h X11/extensions/XTest.h png.h
  cc -O1 -o "$work/xsdl" "$xvfb_here/xsdl.c" -lXtst -lX11 -lpng
  xsdl=run_xsdl
}
run_xsdl() { "$work/xsdl" "$@" || fail "xsdl $1 '$2' did not succeed"; }

# wait_until COMMAND...: runs the command until it succeeds, for wait_ms at
# the most; fails (status 1) when it never did.
wait_until() {
  local end=$((SECONDS + wait_ms / 1000))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# wait_exit MESSAGE: waits for the program in app_pid to end (wait_ms at
# the most; else the test fails with MESSAGE), puts its exit status in
# app_status and empties app_pid.
wait_exit() {
  wait_until ended "$app_pid" || fail "$1"
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=
}
ended() { ! kill -0 "$1" 2>/dev/null; }

# stop_app: ends the program in app_pid.
stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# start_xvfb [WxHxD]: starts Xvfb on a free display (a screen large enough
# for the dialog at scale 2 unless told), exports DISPLAY, and stops the
# server at exit (see start_work). Exits 77 (skip) when Xvfb is not installed.
start_xvfb() {
  local screen=${1:-2560x1600x24}
  want_tools Xvfb
  [ -n "${stop_at_exit+set}" ] || start_work
  local fifo="$work/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n
  read -r -t 60 n <"$fifo" || { echo "FAIL: Xvfb did not start"; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$n"
}

# The dialog's windows on X: all of them, the main one, and a box (a
# window transient for another); a script may define its own instead.
windows() { xdotool search --name '^tobaxil Ver\. 0\.2$' 2>/dev/null || true; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }
main_window() {
  local w
  for w in $(windows); do [ -z "$(transient_for "$w")" ] && { echo "$w"; return; }; done
}
box_window() {
  local w
  for w in $(windows); do [ -n "$(transient_for "$w")" ] && { echo "$w"; return; }; done
}
