#!/usr/bin/env bash
# README's examples work as written on a fresh machine: every command block
# that README marks with "<!-- readme-test: run -->" runs, in order, in a
# fresh home directory (nothing of the output directories exists yet) with
# the build's programs first on PATH and the tests' fonts. A "# FILE XLFD"
# line under a command names a file the command must write with that XLFD
# name, and no other file appears; the command exits 0 and says one line,
# which names the files. Blocks marked "run under X" run after them on an X
# server (Xvfb), in the same home; a terminal they start ends at once.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
readme="$here/../../README.md"
. "$here/xvfb.bash"
for tool in bdftopcf mkfontdir xset xlsfonts urxvt; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/setup installs it)"; exit 1; }
done
work=$(mktemp -d)
cleanup_extra() { rm -rf "$work"; }
trap 'cleanup_extra' EXIT
mkdir -p "$work/home" "$work/bin" "$work/blocks"
ln -s "$build/tobaxil-batch" "$work/bin/tobaxil-batch"

# The marked blocks: block N of kind K goes to blocks/N.K, without the
# indentation of the Markdown code block.
awk -v dir="$work/blocks" '
  /^<!-- readme-test: run under X -->$/ { n++; kind = "x"; want = 1; next }
  /^<!-- readme-test: run -->$/ { n++; kind = "run"; want = 1; next }
  want && /^    / { sub(/^    /, ""); print > (dir "/" n "." kind); inblock = 1; next }
  want && /^$/ { if (inblock) { want = 0; inblock = 0 } next }
  want { want = 0; inblock = 0 }
' "$readme"
nrun=$(ls "$work/blocks" | grep -c '\.run$' || true)
nx=$(ls "$work/blocks" | grep -c '\.x$' || true)
[ "$nrun" -ge 2 ] && [ "$nx" -ge 1 ] || { echo "FAIL: README marks $nrun batch and $nx X blocks"; exit 1; }

export HOME="$work/home" PATH="$work/bin:$PATH"
unset XDG_CONFIG_HOME
for block in $(ls "$work/blocks" | grep '\.run$' | sort -n); do
  text="$work/blocks/$block"
  echo "--- README block $block:"; cat "$text"
  before=$(cd "$HOME" && find . -type f | sort)
  status=0
  (cd "$HOME" && bash -e "$text") >"$work/out.txt" 2>&1 || status=$?
  cat "$work/out.txt"
  [ "$status" -eq 0 ] || { echo "FAIL: README block $block exits with $status"; exit 1; }
  made=$(comm -13 <(echo "$before") <(cd "$HOME" && find . -type f | sort))
  expected=()
  while read -r hash file xlfd; do
    [ "$hash" = "#" ] && [ -n "$xlfd" ] || continue
    expected+=("$file")
    path=$(echo "$made" | grep -F -- "/$file" | grep -- "/$file\$" | head -n 1 || true)
    [ -n "$path" ] || { echo "FAIL: README block $block writes no $file"; exit 1; }
    name=$(sed -n 's/^FONT \(.*\)\r\{0,1\}$/\1/p' "$HOME/$path" | tr -d '\r')
    [ "$name" = "$xlfd" ] || { echo "FAIL: $file is named '$name', README says '$xlfd'"; exit 1; }
  done <"$text"
  [ ${#expected[@]} -gt 0 ] || { echo "FAIL: README block $block names no file it writes"; exit 1; }
  # Nothing but the files README names.
  new=$(echo "$made" | sed 's|.*/||' | sort)
  named=$(printf '%s\n' "${expected[@]}" | sort)
  [ "$new" = "$named" ] || { echo "FAIL: README block $block writes:"; echo "$new"; echo "README names:"; echo "$named"; exit 1; }
  # One line, a summary of what was written, not a message per step.
  lines=$(wc -l <"$work/out.txt")
  [ "$lines" -eq 1 ] || { echo "FAIL: README block $block says $lines lines, not one summary"; exit 1; }
  for file in "${expected[@]}"; do
    grep -q -- "$file" "$work/out.txt" || { echo "FAIL: the summary of block $block does not name $file"; exit 1; }
  done
done

start_xvfb
# Terminals started by a block show their window and end at once, with the
# status they would have had (a font they cannot load makes them fail).
cat >"$work/prelude.bash" <<'EOF'
urxvt() { command urxvt "$@" -e true; }
xterm() { command xterm "$@" -e true; }
EOF
for block in $(ls "$work/blocks" | grep '\.x$' | sort -n); do
  text="$work/blocks/$block"
  echo "--- README block $block (X):"; cat "$text"
  status=0
  (cd "$HOME" && . "$work/prelude.bash" && set -e && . "$text") >"$work/out.txt" 2>"$work/err.txt" || status=$?
  cat "$work/out.txt" "$work/err.txt"
  [ "$status" -eq 0 ] || { echo "FAIL: README block $block exits with $status"; exit 1; }
  [ ! -s "$work/err.txt" ] || { echo "FAIL: README block $block gives errors"; exit 1; }
done
# The font path that README's X block set holds the three fonts.
for xlfd in -ms-gothic-medium-r-normal--18-180-75-75-c-90-iso8859-1 \
    -ms-gothic-medium-r-normal--18-180-75-75-c-90-jisx0201.1976-0 \
    -ms-gothic-medium-r-normal--18-180-75-75-c-180-jisx0208.1983-0; do
  xlsfonts -fn "$xlfd" 2>/dev/null | grep -Fxq -- "$xlfd" || { echo "FAIL: the X server does not list $xlfd"; exit 1; }
done
echo "PASS"
