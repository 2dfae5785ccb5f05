#!/usr/bin/env bash
# Faults against an output directory that holds an earlier good file of the
# name: a full disk, signals in the middle of a run, links, a FIFO, names
# that no file can carry. After each, the earlier file is byte for byte as it
# was (or, where the name was a link, its target is), nothing was written
# outside the directory, no temporary file is left (but after SIGKILL, one
# that no font tool takes for a font, which the next run removes), and the
# exit status and messages say what happened. Then twenty runs of one name
# into one directory at once: the file left is whole, the output of one run.
set -euo pipefail
build=$(cd "$1" && pwd)
batch="$build/tests/hooked/tobaxil-batch"   # the copy with the write hooks
[ -x "$batch" ] || { echo "FAIL: $batch was not built"; exit 1; }
work=$(mktemp -d)
mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/cfg"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

font=(--font='IPA Gothic' --alpha-charset=NONE --hankaku-charset=NONE --name=ipag --quiet)
name=ipag.k18
fail() { echo "FAIL: $*"; exit 1; }

# The earlier good file (italic) and the file a run now writes (upright).
"$batch" "${font[@]}" --italic --output-dir="$work" 2>/dev/null
mv "$work/$name" "$work/earlier"
"$batch" "${font[@]}" --output-dir="$work" 2>/dev/null
mv "$work/$name" "$work/new"
cmp -s "$work/earlier" "$work/new" && fail "the two reference files are equal"
tail -c 9 "$work/new" | grep -q ENDFONT || fail "the reference file is not complete"

# The programs that are installed carry no test hook: they ignore it.
for program in "$build/tobaxil-batch" "$build/tobaxil"; do
  [ -x "$program" ] || continue
  grep -qa 'TOBAXIL_WRITE_' "$program" && fail "$program holds a test hook"
done
TOBAXIL_WRITE_FAIL_AT=0 TOBAXIL_WRITE_PAUSE_AT=0 "$build/tobaxil-batch" "${font[@]}" --output-dir="$work" 2>/dev/null ||
  fail "the installed batch program obeyed a test hook"
cmp -s "$work/$name" "$work/new" || fail "the installed batch program obeyed a test hook"
rm "$work/$name"

# run DIR ARGS...: runs the batch into DIR (60 s at most); sets status.
run() {
  local dir=$1; shift
  status=0
  timeout 60 "$batch" "${font[@]}" --output-dir="$dir" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -ne 124 ] || fail "the run hung: $*"
}
# fresh DIR: a directory holding the earlier file of the name.
fresh() {
  rm -rf "$1" && mkdir -p "$1" && cp "$work/earlier" "$1/$name"
}
# expect_only DIR ENTRY...: the directory holds these entries and no other.
expect_only() {
  local dir=$1; shift
  local listing; listing=$(ls -A "$dir" | tr '\n' ' ')
  [ "$listing" = "$* " ] || fail "$case: the directory holds '$listing', expected '$* '"
}
expect_message() {
  grep -qiF -- "$1" "$work/err.txt" || { echo "FAIL: $case: no message '$1':"; cat "$work/err.txt"; exit 1; }
}
d="$work/out"

# --- A full disk: a small file system, else the write-failure hook.
case="disk full"
mkdir -p "$d"
if [ -z "${TOBAXIL_FAULTS_NO_TMPFS:-}" ] &&
   mount -t tmpfs -o size=$(( $(stat -c %s "$work/earlier") + 300000 )) tmpfs "$d" 2>/dev/null; then
  mounted=$d
  cp "$work/earlier" "$d/$name"
  run "$d"
  how="a small tmpfs"
else
  fresh "$d"
  TOBAXIL_WRITE_FAIL_AT=300000 run "$d"
  how="the write-failure hook (no tmpfs here)"
fi
[ "$status" -eq 1 ] || fail "$case: exit status $status"
expect_message "Write error on FILE '$d/$name'"
cmp -s "$d/$name" "$work/earlier" || fail "$case: the earlier file changed"
expect_only "$d" "$name"
if [ -n "$mounted" ]; then umount "$mounted"; mounted=; fi
echo "ok: $case ($how)"

# --- Signals in the middle of a run: the run stops writing at a chosen
# byte (the pause hook) and the signal is sent once the temporary file has
# that much in it.
for sig in TERM INT HUP KILL; do
  case="SIG$sig mid-run"
  fresh "$d"
  # (A shell starts background programs with SIGINT ignored: undone here.)
  TOBAXIL_WRITE_PAUSE_AT=500000 env --default-signal=INT,QUIT "$batch" "${font[@]}" --output-dir="$d" \
    2>"$work/err.txt" &
  pid=$!
  for _ in $(seq 600); do
    temp=$(find "$d" -maxdepth 1 -name ".$name.tmp*" -size +400k | head -1)
    [ -n "$temp" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$case: the run ended before the signal"
    sleep 0.05
  done
  [ -n "$temp" ] || fail "$case: no temporary file grew"
  kill -s "$sig" "$pid"
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "$case: the signal did not end the run"; }
  status=0
  wait "$pid" || status=$?
  [ "$status" -gt 128 ] && [ "$(kill -l $((status - 128)))" = "$sig" ] || fail "$case: exit status $status"
  cmp -s "$d/$name" "$work/earlier" || fail "$case: the earlier file changed"
  if [ "$sig" = KILL ]; then
    # Nothing can remove it now; it is hidden and has no font extension.
    left=$(ls -A "$d" | grep -v "^$name\$" || true)
    case "$left" in
      ".$name.tmp"??????) ;;
      *) fail "$case: left '$left'" ;;
    esac
    # The next run of the name removes it.
    run "$d"
    [ "$status" -eq 0 ] || fail "$case: the next run failed ($status)"
    cmp -s "$d/$name" "$work/new" || fail "$case: the next run's file is not whole"
  fi
  expect_only "$d" "$name"
  echo "ok: $case"
done

# --- Links named as the output: replaced by the new file, never followed.
for kind in link case-variant dangling; do
  case="$kind"
  rm -rf "$d" "$work/outside" && mkdir -p "$d" "$work/outside"
  cp "$work/earlier" "$work/outside/target"
  entry=$name target="$work/outside/target"
  [ "$kind" = case-variant ] && entry=IPAG.K18
  [ "$kind" = dangling ] && target="$work/outside/none"
  ln -s "$target" "$d/$entry"
  run "$d"
  [ "$status" -eq 0 ] || fail "$case: exit status $status: $(cat "$work/err.txt")"
  [ -f "$d/$entry" ] && [ ! -L "$d/$entry" ] || fail "$case: $entry is not a file of its own"
  cmp -s "$d/$entry" "$work/new" || fail "$case: the new file is not whole"
  cmp -s "$work/outside/target" "$work/earlier" || fail "$case: the link's target changed"
  [ "$(ls -A "$work/outside")" = target ] || fail "$case: a file was made outside: $(ls -A "$work/outside")"
  expect_only "$d" "$entry"
  echo "ok: $case"
done

# --- A FIFO named as the output: refused at once.
case="FIFO"
rm -rf "$d" && mkdir -p "$d" && mkfifo "$d/$name"
run "$d"
[ "$status" -eq 1 ] || fail "$case: exit status $status"
expect_message "can't open '$d/$name'"
[ -p "$d/$name" ] || fail "$case: the FIFO was replaced"
expect_only "$d" "$name"
echo "ok: $case"

# --- Names and numbers that no file can carry: refused before the run
# (by the dialog, 1, or by the command line's checks, 2).
while IFS='|' read -r label arg expected message; do
  case="$label"
  fresh "$d"
  run "$d" "$arg"
  [ "$status" -eq "$expected" ] || fail "$case: exit status $status"
  expect_message "$message"
  cmp -s "$d/$name" "$work/earlier" || fail "$case: the earlier file changed"
  expect_only "$d" "$name"
  echo "ok: $case"
done <<'CASES'
SIZE 0|--xlfd-zenkaku=-ms-gothic-medium-r-normal--18-5-75-75-c-180-jisx0208.1983-0|1|XLFD for ZENKAKU font is not valid
pixel size 0|--xlfd-zenkaku=-ms-gothic-medium-r-normal--0-180-75-75-c-180-jisx0208.1983-0|1|XLFD for ZENKAKU font is not valid
twenty hyphens|--xlfd-zenkaku=--------------------|1|XLFD for ZENKAKU font is not valid
zero resolution|--resolution-y=0|2|--resolution-y
CASES

# --- A control character in a text option is refused before anything is
# written, naming the option: a line end would end the FONT line, a
# Backspace or Ctrl+A would act as a key.
while IFS='|' read -r case option; do
  fresh "$d"
  run "$d" "$(printf -- "$option")"
  [ "$status" -eq 2 ] || fail "$case: exit status $status, expected 2: $(cat "$work/err.txt")"
  expect_message "${option%%=*}: "
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "$case: more than one line: $(cat "$work/err.txt")"
  cmp -s "$d/$name" "$work/earlier" || fail "$case: the earlier file changed"
  expect_only "$d" "$name"
  echo "ok: $case"
done <<'CASES'
line end in the XLFD|--xlfd-zenkaku=-ms-gothic-medium-r-normal--18-180-75-75-c-180-jisx0208.1983-0\nSTARTCHAR evil
Backspace in the XLFD|--xlfd-alpha=-ms-gothic-medium-r-normal--18-180-75-75-c-90-iso8859-1\b\b\b\b\b
Ctrl+A in the XLFD|--xlfd-hankaku=\001-x-y-medium-r-normal--18-180-75-75-c-90-jisx0201.1976-0
escape in the name|--name=ipa\033g
CASES

# --- Twenty runs of one name into one directory at once, upright and
# italic in turn: whole files, each the output of one of the runs.
case="twenty at once"
rm -rf "$d" && mkdir -p "$d"
afont=(--font='IPA Gothic' --hankaku-charset=NONE --zenkaku-charset=NONE --name=ipag --quiet --output-dir="$d")
"$batch" "${afont[@]}" 2>/dev/null && mv "$d/ipag.a18" "$work/a-upright"
"$batch" "${afont[@]}" --italic 2>/dev/null && mv "$d/ipag.a18" "$work/a-italic"
pids=()
for i in $(seq 20); do
  extra=(); [ $((i % 2)) -eq 0 ] && extra=(--italic)
  "$batch" "${afont[@]}" "${extra[@]}" 2>"$work/err-$i.txt" &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || fail "$case: run $((i + 1)) failed: $(cat "$work/err-$((i + 1)).txt")"
done
cmp -s "$d/ipag.a18" "$work/a-upright" || cmp -s "$d/ipag.a18" "$work/a-italic" ||
  fail "$case: the file is the output of no run"
expect_only "$d" ipag.a18
echo "ok: $case"

# --- A drives file that is a FIFO is read as absent, at once.
case="drives.ini FIFO"
rm -rf "$d" && mkdir -p "$d" "$XDG_CONFIG_HOME/tobaxil" && mkfifo "$XDG_CONFIG_HOME/tobaxil/drives.ini"
run "$d"
[ "$status" -eq 0 ] || fail "$case: exit status $status: $(cat "$work/err.txt")"
cmp -s "$d/$name" "$work/new" || fail "$case: the file is not whole"
rm "$XDG_CONFIG_HOME/tobaxil/drives.ini"
echo "ok: $case"
echo "PASS"
