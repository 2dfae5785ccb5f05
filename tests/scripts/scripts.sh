#!/usr/bin/env bash
# README's two set-up commands, `bash scripts/run` on a machine without a
# display and `bash scripts/test`, in a fresh clone and in either order: both
# pass, and each ctest run of scripts/test is asked to fail when it finds no
# test and finds the whole suite (every test program and script test), also
# after scripts/run has configured the same build directory. scripts/run
# leaves the suite out of a new build (its set-up installs nothing of it);
# configuring again leaves the generated files untouched, so nothing is
# rebuilt. scripts/setup installs for running only or for the suite, and
# waits for the package manager's lock, saying so.
#
# The configure steps are real; the builds and the test runs are not (that
# would build the project four times): `cmake --build` is recorded and
# skipped, and ctest lists the tests it would run (-N) instead of running
# them. The package set-up, the fuzz runs and the Debian package are
# skipped too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
real_cmake=$(command -v cmake)
real_ctest=$(command -v ctest)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The whole suite: one program per test folder with sources, and the scripts.
suite=$(ls "$src"/tests/scripts/*.sh | wc -l)
for dir in "$src"/tests/*/; do
  case $(basename "$dir") in support|scripts) continue ;; esac
  ls "$dir"*.cpp >/dev/null 2>&1 && suite=$((suite + 1))
done
# and the tests of the build itself (tests/CMakeLists.txt).
suite=$((suite + $(grep -c '^add_test(NAME' "$src/tests/CMakeLists.txt")))

mkdir "$work/shims"
cat >"$work/shims/cmake" <<EOF
#!/usr/bin/env bash
if [ "\${1:-}" = --build ]; then echo "build \$*" >>"$work/log"; exit 0; fi
exec "$real_cmake" "\$@"
EOF
# ctest: the options the script gave, then the number of tests they select.
cat >"$work/shims/ctest" <<EOF
#!/usr/bin/env bash
echo "ctest \$*" >>"$work/log"
args=()
while [ \$# -gt 0 ]; do
  case \$1 in
    --test-dir|-LE|-L|-R|-E) args+=("\$1" "\$2"); shift 2 ;;
    --no-tests=*) args+=("\$1"); shift ;;
    *) shift ;;
  esac
done
n=\$("$real_ctest" "\${args[@]}" -N 2>/dev/null | sed -n 's/^Total Tests: //p')
echo "found \${n:-0}" >>"$work/log"
EOF
chmod +x "$work/shims/cmake" "$work/shims/ctest"

# fresh_clone DIR: the source tree without build directories or history,
# its package set-up (which records what it was asked for), fuzz runs and
# Debian package replaced by no-ops.
fresh_clone() {
  mkdir "$1"
  tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$1" -xf -
  printf '#!/usr/bin/env bash\necho "setup $*" >>"%s/log"\n' "$work" >"$1/scripts/setup"
  printf '#!/usr/bin/env bash\nexit 0\n' >"$1/scripts/fuzz"
  printf '#!/usr/bin/env bash\nexit 0\n' >"$1/scripts/package"
}

# setup_command DIR NAME: runs README's command; it must pass.
setup_command() {
  local status=0
  echo "== $2" >>"$work/log"
  (cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/shims:$PATH" bash "scripts/$2") \
    >"$work/out.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: bash scripts/$2 exits with $status:"; cat "$work/out.txt"; exit 1; }
}

# check_test_runs: every ctest run since the last scripts/test asked for
# --no-tests=error and found the whole suite.
check_test_runs() {
  local runs last
  last=$(awk '/^== test$/ { text = "" } { text = text $0 "\n" } END { printf "%s", text }' "$work/log")
  runs=$(echo "$last" | grep -c '^ctest ' || true)
  [ "$runs" -eq 2 ] || { echo "FAIL: scripts/test ran ctest $runs times, not twice (normal and sanitizer build)"; cat "$work/log"; exit 1; }
  echo "$last" | grep '^ctest ' | grep -qv -- '--no-tests=error' && {
    echo "FAIL: scripts/test runs ctest without --no-tests=error"; cat "$work/log"; exit 1; }
  local found
  for found in $(echo "$last" | sed -n 's/^found //p'); do
    [ "$found" -eq "$suite" ] || { echo "FAIL: a ctest run of scripts/test finds $found tests, not all $suite"; cat "$work/log"; exit 1; }
  done
}

# The files that configuring makes for the build (not CMake's own), with
# their times.
generated() {
  find "$1/build" -type f -not -path '*/CMakeFiles/*' -not -path '*/Testing/*' -not -name 'CMakeCache.txt' \
    -not -name '*.ninja' -not -name '.ninja_*' -not -name '*.cmake' -not -name compile_commands.json -printf '%p %T@\n' | sort
}

# scripts/run first, then scripts/test.
fresh_clone "$work/a"
setup_command "$work/a" run
grep -q 'No display' "$work/out.txt" || { echo "FAIL: scripts/run without a display does not say so"; cat "$work/out.txt"; exit 1; }
grep -q '^build .*tobaxil-batch' "$work/log" || { echo "FAIL: scripts/run does not build the programs"; exit 1; }
grep -qx 'setup run' "$work/log" || { echo "FAIL: scripts/run does not set up for running only (scripts/setup run)"; cat "$work/log"; exit 1; }
grep -q 'TOBAXIL_BUILD_TESTS:BOOL=OFF' "$work/a/build/CMakeCache.txt" || {
  echo "FAIL: scripts/run on a fresh clone configures the test suite, which scripts/setup run does not install"; exit 1; }
before=$(generated "$work/a")
sleep 1
setup_command "$work/a" test
check_test_runs
grep -qx 'setup test' "$work/log" || { echo "FAIL: scripts/test does not set up the test suite (scripts/setup test)"; exit 1; }
# The suite adds files of its own; those of the programs stay as they were.
rewritten=$(comm -23 <(echo "$before") <(generated "$work/a"))
[ -z "$rewritten" ] || { echo "FAIL: configuring again rewrote generated files:"; echo "$rewritten"; exit 1; }

# scripts/test first, then scripts/run, then scripts/test again.
: >"$work/log"
fresh_clone "$work/b"
setup_command "$work/b" test
check_test_runs
setup_command "$work/b" run
setup_command "$work/b" test
check_test_runs
# A build directory whose cache turned the suite off (as scripts/run once
# did) and the sanitizers on: scripts/test still builds and finds it all.
: >"$work/log"
fresh_clone "$work/c"
"$real_cmake" -S "$work/c" -B "$work/c/build" -G Ninja -DTOBAXIL_BUILD_TESTS=OFF -DTOBAXIL_SANITIZE=ON >/dev/null
setup_command "$work/c" test
check_test_runs
grep -q 'TOBAXIL_SANITIZE:BOOL=OFF' "$work/c/build/CMakeCache.txt" || { echo "FAIL: scripts/test keeps the sanitizers of an old cache in build/"; exit 1; }
# scripts/setup itself, with apt and dpkg replaced: "run" asks for the
# compiler but none of the test tools, "test" for both; with the package
# manager's lock held by another program, it says so and lets apt wait.
mkdir "$work/apt"
cat >"$work/apt/dpkg-query" <<'EOF2'
#!/usr/bin/env bash
exit 1
EOF2
cat >"$work/apt/lslocks" <<'EOF2'
#!/usr/bin/env bash
echo "4242 unattended-upgr /var/lib/dpkg/lock-frontend"
EOF2
printf '#!/usr/bin/env bash\necho "apt-get $*" >>"%s/apt.log"\n' "$work" >"$work/apt/apt-get"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/apt/sudo"
chmod +x "$work/apt"/*
for what in run test; do
  : >"$work/apt.log"
  PATH="$work/apt:$PATH" bash "$src/scripts/setup" "$what" >"$work/setup.txt" 2>&1 || {
    echo "FAIL: scripts/setup $what fails:"; cat "$work/setup.txt"; exit 1; }
  install=$(grep ' install ' "$work/apt.log" || true)
  [ -n "$install" ] || { echo "FAIL: scripts/setup $what installs nothing"; cat "$work/apt.log"; exit 1; }
  grep -q 'busy (unattended-upgr (pid 4242))' "$work/setup.txt" || {
    echo "FAIL: scripts/setup $what does not say that it waits for the lock:"; cat "$work/setup.txt"; exit 1; }
  grep -q -- '-o DPkg::Lock::Timeout=' <<<"$install" || { echo "FAIL: scripts/setup $what does not wait for the lock: $install"; exit 1; }
  grep -qw 'g++' <<<"$install" || { echo "FAIL: scripts/setup $what does not install the compiler"; exit 1; }
  if [ "$what" = run ]; then
    grep -qwE 'clang|googletest|xvfb|fcitx5' <<<"$install" && { echo "FAIL: scripts/setup run installs test tools: $install"; exit 1; }
  else
    grep -qw 'googletest' <<<"$install" && grep -qw 'lintian' <<<"$install" || {
      echo "FAIL: scripts/setup test does not install the suite's tools: $install"; exit 1; }
  fi
done
echo "PASS (the whole suite: $suite test programs and scripts)"
