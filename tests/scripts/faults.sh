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

# signal_when SIG PID FIND-ARGS...: once find FIND-ARGS finds a file, sends
# SIG to the run PID; checks that the signal ended it.
signal_when() {
  local sig=$1 pid=$2 found=; shift 2
  for _ in $(seq 600); do
    found=$(find "$@" | head -1)
    [ -n "$found" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$case: the run ended before the signal: $(cat "$work/err.txt")"
    sleep 0.05
  done
  [ -n "$found" ] || { kill -9 "$pid"; fail "$case: no file to wait for: $*"; }
  kill -s "$sig" "$pid"
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "$case: the signal did not end the run"; }
  status=0
  wait "$pid" || status=$?
  [ "$status" -gt 128 ] && [ "$(kill -l $((status - 128)))" = "$sig" ] || fail "$case: exit status $status"
}

# --- Signals in the middle of a run: the run stops writing at a chosen
# byte (the pause hook) and the signal is sent once the temporary file has
# that much in it.
for sig in TERM INT HUP QUIT PIPE KILL; do
  case="SIG$sig mid-run"
  fresh "$d"
  # (A shell starts background programs with SIGINT ignored: undone here.)
  TOBAXIL_WRITE_PAUSE_AT=500000 env --default-signal=INT,QUIT "$batch" "${font[@]}" --output-dir="$d" \
    2>"$work/err.txt" &
  signal_when "$sig" $! "$d" -maxdepth 1 -name ".$name.tmp*" -size +400k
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

# --- Every other kind of output against the same faults: links (to a file,
# dangling, of another case, to a device), a FIFO, a device, an existing
# file, a full disk and each handled signal. Each kind: the directory its
# file goes to, the file's name and the arguments that make it, from a run
# writing the alphabet file only (fast). The face-table cache goes to
# $XDG_CACHE_HOME/tobaxil; the other kinds' runs share one cache that is
# already whole, so that they do not write it.
export TMPDIR="$work/tmp"   # the tools' private folders and the batch's settings
mkdir -p "$TMPDIR" "$work/cache"
kfont=(--font='IPA Gothic' --hankaku-charset=NONE --zenkaku-charset=NONE --name=ipag --quiet)
# krun ARGS...: the kind's run (60 s at most); sets status.
krun() {
  status=0
  XDG_CACHE_HOME=$kcache timeout 60 "$batch" "${kfont[@]}" --output-dir="$d" "${kargs[@]}" "$@" \
    >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -ne 124 ] || fail "$case: the run hung"
}
# kind KIND: sets kdir, kname, kargs, kcache, kfails (the exit status
# when the file cannot be written: the cache is only a cache) and kfolds
# (1: the name is matched without regard to case, as DOS names are).
kind() {
  kcache="$work/cache" kdir=$d kfails=1 kfolds=0
  case "$1" in
    unicode) kname=ipag.u18.bdf kfolds=1 kargs=(--unicode) ;;
    pcf) kname=ipag.a18.pcf.gz kfolds=1 kargs=(--pcf) ;;
    otb) kname=ipag.u18.otb kfolds=1 kargs=(--otb) ;;
    preview) kname=p.png kargs=(--preview="$d/p.png") ;;
    screenshot) kname=s.png kargs=(--screenshot="$d/s.png") ;;
    cache) kcache=$d kdir=$d/tobaxil kname=face-tables kfails=0 kargs=(--list-fonts) ;;
  esac
}
kinds=(unicode pcf otb preview screenshot cache)
# kfresh: an empty output directory (and cache folder).
kfresh() { rm -rf "$d" "$work/outside" && mkdir -p "$d" "$kdir" "$work/outside"; }
# kclean: no temporary file in the kind's directory, nothing in TMPDIR.
kclean() {
  local left; left=$(find "$kdir" -maxdepth 1 -name '.*.tmp*' | head -1)
  [ -z "$left" ] || fail "$case: left $left"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$case: left in TMPDIR: $(ls -A "$TMPDIR")"
}
# pages FILE...: the tmpfs pages the files take.
page=$(getconf PAGESIZE)
pages() {
  local n=0 f
  for f; do n=$((n + ($(stat -c %s "$f") + page - 1) / page)); done
  echo "$n"
}
# Each kind's file as a run makes it ("new"), as an italic run made it
# ("earlier"; for the cache, a file that is no cache), and the bytes the
# run writes before it (the pause and full-disk hooks count from there).
XDG_CACHE_HOME="$work/cache" "$batch" "${kfont[@]}" --list-fonts >/dev/null
for k in "${kinds[@]}"; do
  kind "$k"; case="$k reference"
  for style in earlier new; do
    kfresh
    extra=(); [ "$style" = earlier ] && extra=(--italic)
    krun "${extra[@]}"
    [ "$status" -eq 0 ] || fail "$case: exit status $status: $(cat "$work/err.txt")"
    cp "$kdir/$kname" "$work/$k.$style"
  done
  [ "$k" = cache ] && echo "no cache" >"$work/$k.earlier"
  cmp -s "$work/$k.earlier" "$work/$k.new" && fail "$case: the two reference files are equal"
  written=()
  case "$k" in
    unicode|pcf) written=("$d/ipag.a18") ;;
    otb) written=("$d/ipag.a18" "$d/ipag.u18.bdf") ;;
  esac
  before=0
  for f in ${written[@]+"${written[@]}"}; do before=$((before + $(stat -c %s "$f"))); done
  declare "before_$k=$before"
  # A file system full once the files written before are there beside the
  # earlier file (the cache may be written more than once a run, each time
  # whole: none of them fits).
  declare "room_$k=$(pages ${written[@]+"${written[@]}"} "$work/$k.earlier")"
done

for k in "${kinds[@]}"; do
  kind "$k"
  b=before_$k; before=${!b}
  r=room_$k; room=${!r}
  for fault in existing link dangling case-variant device-link FIFO device full-disk; do
    case="$k: $fault"
    kfresh
    target="$work/outside/target" entry=$kname
    cp "$work/$k.earlier" "$target"
    case "$fault" in
      existing) cp "$work/$k.earlier" "$kdir/$kname" && chmod 0640 "$kdir/$kname" ;;
      link) ln -s "$target" "$kdir/$kname" ;;
      dangling) ln -s "$work/outside/none" "$kdir/$kname" ;;
      case-variant)
        entry=$(echo "$kname" | tr a-z A-Z)
        ln -s "$target" "$kdir/$entry"
        [ "$kfolds" -eq 1 ] || entry=$kname ;;
      device-link)
        # A device of the test's own: a writer going through the link would replace it.
        mknod "$work/outside/null" c 1 3 2>/dev/null || { echo "skipped: $case (mknod needs root)"; continue; }
        ln -s "$work/outside/null" "$kdir/$kname" ;;
      FIFO) mkfifo "$kdir/$kname" ;;
      device) mknod "$kdir/$kname" c 1 3 2>/dev/null || { echo "skipped: $case (mknod needs root)"; continue; } ;;
      full-disk)
        how="the write-failure hook (no tmpfs here)"
        if [ -z "${TOBAXIL_FAULTS_NO_TMPFS:-}" ] && mount -t tmpfs -o size=$((room * page)) tmpfs "$d" 2>/dev/null; then
          mounted=$d how="a small tmpfs"
          mkdir -p "$kdir"
        fi
        cp "$work/$k.earlier" "$kdir/$kname"
        case="$case ($how)" ;;
    esac
    if [ "$fault" = full-disk ] && [ -z "$mounted" ]; then TOBAXIL_WRITE_FAIL_AT=$((before + 10)) krun; else krun; fi
    case "$fault" in
      FIFO|device|full-disk)
        [ "$status" -eq "$kfails" ] || fail "$case: exit status $status: $(cat "$work/err.txt")"
        case "$fault" in
          FIFO) [ -p "$kdir/$kname" ] || fail "$case: the FIFO was replaced" ;;
          device) [ -c "$kdir/$kname" ] || fail "$case: the device was replaced" ;;
          full-disk) cmp -s "$kdir/$kname" "$work/$k.earlier" || fail "$case: the earlier file changed" ;;
        esac
        if [ "$kfails" -ne 0 ]; then
          grep -qE "can.t write|cannot write" "$work/err.txt" || fail "$case: no message: $(cat "$work/err.txt")"
        fi ;;
      *)
        [ "$status" -eq 0 ] || fail "$case: exit status $status: $(cat "$work/err.txt")"
        [ -f "$kdir/$entry" ] && [ ! -L "$kdir/$entry" ] || fail "$case: $entry is not a file of its own"
        cmp -s "$kdir/$entry" "$work/$k.new" || fail "$case: the new file is not whole"
        cmp -s "$target" "$work/$k.earlier" || fail "$case: the link's target changed"
        if [ "$fault" = device-link ]; then
          [ -c "$work/outside/null" ] || fail "$case: the device was replaced"
          rm "$work/outside/null"
        fi
        [ "$(ls -A "$work/outside")" = target ] || fail "$case: a file was made outside: $(ls -A "$work/outside")"
        if [ "$fault" = existing ]; then
          [ "$(stat -c %a "$kdir/$kname")" = 640 ] || fail "$case: the file's permissions were not kept"
        fi ;;
    esac
    kclean
    if [ -n "$mounted" ]; then umount "$mounted"; mounted=; fi
    echo "ok: $case"
  done

  # A signal while the file is written: the run stops at its first byte
  # (the pause hook), once its temporary file is there.
  for sig in TERM INT HUP QUIT PIPE; do
    case="$k: SIG$sig"
    kfresh
    cp "$work/$k.earlier" "$kdir/$kname"
    XDG_CACHE_HOME=$kcache TOBAXIL_WRITE_PAUSE_AT=$before env --default-signal=INT,QUIT \
      "$batch" "${kfont[@]}" --output-dir="$d" "${kargs[@]}" >/dev/null 2>"$work/err.txt" &
    signal_when "$sig" $! "$kdir" -maxdepth 1 -name ".$kname.tmp??????"
    cmp -s "$kdir/$kname" "$work/$k.earlier" || fail "$case: the earlier file changed"
    kclean
    echo "ok: $case"
  done
done

# --- The field's tools work in a private folder: a link planted at a name
# beside the output is never written through. (The shell's pid is the
# batch's once it execs it.)
kind pcf
case="links planted for the tools"
kfresh
cp "$work/pcf.earlier" "$work/outside/target"
sh -c 'for n in ipag.u18.pcf.gz ipag.a18.pcf.gz; do ln -s "$1" "$2/.$n.$$.tmp"; done; shift 2; exec "$@"' \
  planter "$work/outside/target" "$d" "$batch" "${kfont[@]}" --output-dir="$d" --pcf >/dev/null 2>"$work/err.txt" ||
  fail "$case: the run failed: $(cat "$work/err.txt")"
cmp -s "$work/outside/target" "$work/pcf.earlier" || fail "$case: the link's target was overwritten"
cmp -s "$d/ipag.a18.pcf.gz" "$work/pcf.new" || fail "$case: the PCF file is not whole"
echo "ok: $case"

# --- A signal while the tools run ends them with the run (a bdftopcf that
# only waits, in a folder of its own on PATH); a failing tool is named with
# the file it worked on and how it ended.
tools="$work/bin"
mkdir -p "$tools"
printf '#!/bin/sh\necho $$ >>"%s"\nexec sleep 300\n' "$work/tool.pids" >"$tools/bdftopcf"
chmod +x "$tools/bdftopcf"
for sig in TERM INT HUP QUIT PIPE; do
  case="SIG$sig while the tools run"
  kind pcf; kfresh; rm -f "$work/tool.pids"
  PATH="$tools:$PATH" XDG_CACHE_HOME=$kcache env --default-signal=INT,QUIT \
    "$batch" "${kfont[@]}" --output-dir="$d" --pcf >/dev/null 2>"$work/err.txt" &
  signal_when "$sig" $! "$work" -maxdepth 1 -name tool.pids -size +0
  tool=$(head -1 "$work/tool.pids")
  if kill -0 "$tool" 2>/dev/null; then kill -9 "$tool"; fail "$case: the tool kept running"; fi
  kclean
  echo "ok: $case"
done
# SIGKILL can end neither the tools nor remove their folder: the next run
# removes it (its lock is free).
case="SIGKILL while the tools run"
kind pcf; kfresh; rm -f "$work/tool.pids"
PATH="$tools:$PATH" XDG_CACHE_HOME=$kcache "$batch" "${kfont[@]}" --output-dir="$d" --pcf >/dev/null 2>&1 &
signal_when KILL $! "$work" -maxdepth 1 -name tool.pids -size +0
kill -9 "$(head -1 "$work/tool.pids")"
[ -n "$(find "$TMPDIR" -maxdepth 1 -name 'tobaxil-tools.*')" ] || fail "$case: no folder was left to remove"
rm -rf "$TMPDIR"/tobaxil-batch.*   # the batch's own settings folder, which SIGKILL leaves too
krun
[ "$status" -eq 0 ] || fail "$case: the next run failed: $(cat "$work/err.txt")"
cmp -s "$d/$kname" "$work/pcf.new" || fail "$case: the next run's file is not whole"
kclean
echo "ok: $case"

case="a tool that fails"
kind pcf; kfresh
printf '#!/bin/sh\nexit 3\n' >"$tools/bdftopcf"
chmod +x "$tools/bdftopcf"
PATH="$tools:$PATH" krun
[ "$status" -eq 1 ] || fail "$case: exit status $status"
expect_message "bdftopcf failed"
expect_message "(exit status 3)"
[ ! -e "$d/$kname" ] || fail "$case: $kname was made"
kclean
echo "ok: $case"
echo "PASS"
