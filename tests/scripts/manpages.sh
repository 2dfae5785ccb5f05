#!/usr/bin/env bash
# The manual pages as a reader sees them: both format without a warning and
# have the sections a user looks for; every option `tobaxil-batch --help`
# lists is described under OPTIONS of tobaxil-batch(1) (not merely named
# somewhere in the page); and the examples render as examples, each command
# on a line of its own as typed, not filled into a paragraph.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
pages="$here/../../packaging"
. "$here/xvfb.bash"
need_tools man
start_work

render() { LC_ALL=C.UTF-8 MANWIDTH=100 man -E UTF-8 -l -Tutf8 "$1" 2>/dev/null | col -bx; }
# section TEXT NAME: the lines of the rendered section NAME, up to the next.
section() { awk -v name="$2" '/^[A-Z]/ { on = ($0 == name); next } on' "$1"; }

for page in tobaxil tobaxil-batch; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$pages/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1 gives warnings: $warnings"
  render "$pages/$page.1" >"$work/$page.txt"
  for name in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
    [ -n "$(section "$work/$page.txt" "$name")" ] || fail "$page(1) has no section $name"
  done
done

# Every option of --help, long and short, begins an entry or a list of
# options under OPTIONS.
section "$work/tobaxil-batch.txt" OPTIONS >"$work/options.txt"
"$build/tobaxil-batch" --help >"$work/help.txt"
options=$(grep -oE -- '--[a-z][a-z-]*|(^| )-[a-zA-Z],' "$work/help.txt" | sed 's/^ //; s/,$//' | sort -u)
[ -n "$options" ] || fail "--help lists no option"
missing=""
for option in $options; do
  grep -qE -- "^ {7}(.*, )?$option([ =,[]|$)" "$work/options.txt" || missing+=" $option"
done
[ -z "$missing" ] || fail "tobaxil-batch(1) does not describe under OPTIONS:$missing"

# The examples: a command and its continuation lines stay as typed.
section "$work/tobaxil-batch.txt" EXAMPLES >"$work/examples.txt"
grep -qx " *tobaxil-batch --font='IPA Gothic' -x 9 -y 18 --name=ipag \\\\" "$work/examples.txt" ||
  fail "the first example of tobaxil-batch(1) is not kept as typed: $(head -5 "$work/examples.txt")"
grep -qx " *tobaxil-batch --uninstall ipag" "$work/examples.txt" ||
  fail "the last example of tobaxil-batch(1) is not a line of its own"
grep -qx " *TOBAXIL_SCALE=2 SDL_IM_MODULE=fcitx tobaxil" <(section "$work/tobaxil.txt" EXAMPLES) ||
  fail "the first example of tobaxil(1) is not kept as typed"
echo "PASS (both pages; $(echo "$options" | wc -w) options of --help under OPTIONS)"
