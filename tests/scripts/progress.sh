#!/usr/bin/env bash
# tobaxil-batch shows the progress of each file on a terminal (a pseudo
# terminal made by script(1)), and nothing of it when standard error is not one.
set -euo pipefail
build=$(cd "$1" && pwd)
command -v script >/dev/null || { echo "SKIP: script(1) is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args="--font='IPA Gothic' -x 9 -y 18 --name=p --output-dir='$work'"
script -qec "'$build/tobaxil-batch' $args" /dev/null | tr '\r' '\n' >"$work/tty.txt"
for line in "$work/p.a18: 256/256 glyphs" "$work/p.r18: 256/256 glyphs" "$work/p.k18: 8836/8836 glyphs" \
            "wrote p.a18, p.r18, p.k18 in $work"; do
  grep -qxF -- "$line" "$work/tty.txt" || { echo "FAIL: no line '$line' in:"; cat "$work/tty.txt"; exit 1; }
done
eval "'$build/tobaxil-batch' $args" 2>"$work/plain.txt" >/dev/null
[ ! -s "$work/plain.txt" ] || { echo "FAIL: progress without a terminal:"; cat "$work/plain.txt"; exit 1; }
# --quiet: no progress on a terminal either, and no summary.
script -qec "'$build/tobaxil-batch' $args --quiet" /dev/null >"$work/quiet.txt"
[ ! -s "$work/quiet.txt" ] || { echo "FAIL: --quiet printed:"; cat "$work/quiet.txt"; exit 1; }
echo "PASS"
