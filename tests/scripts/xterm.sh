#!/usr/bin/env bash
# xterm in UTF-8 mode with the Unicode files of a run: tobaxil-batch
# --install in a private HOME, the printed xset command, then xterm -u8 with
# the normal (-fn) and wide (-fw) fonts draws one line of ASCII with a
# back-slash, Latin-1, half-width kana, kana, kanji and JIS symbols, and
# every cell of its window equals the glyph of the files. Then a line of
# box drawing, blocks, Greek, arrows, ※ and ①, kana and kanji, which
# UTF-8 programs count one cell wide (the ambiguous ones) or two: without
# -cjk_width from the normal font, with it from the wide one.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_tools xterm xset bdftopcf mkfontdir fc-cache ots-sanitize
need_cc X11/Xlib.h png.h
term_pid=
start_work term_pid
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$work/out"
cc -O1 -o "$work/glyphcells" "$here/glyphcells.c" -lX11 -lpng

"$build/tobaxil-batch" --font='IPA Gothic' -x 9 -y 18 --name=ipag --output-dir="$work/out" \
  --install >"$work/install.txt"
cat "$work/install.txt"
fp=$(sed -n 's/^  xset +fp \(.*\) && xset fp rehash$/\1/p' "$work/install.txt")
[ -n "$fp" ] || { echo "FAIL: --install printed no xset command"; exit 1; }
for otb in "$fp"/otb/*.otb; do
  ots-sanitize "$otb" >/dev/null 2>&1 || { echo "FAIL: ots-sanitize refuses $otb"; exit 1; }
done
u="$work/out/ipag.u18.bdf" w="$work/out/ipag.w18.bdf"
normal=$(sed -n 's/^FONT //p' "$u")
wide=$(sed -n 's/^FONT //p' "$w")

start_xvfb
xset +fp "$fp"
xset fp rehash
# A\z Àéÿ ｱｲｳ あア 日本語 「」〒
printf 'A\\z\xc3\x80\xc3\xa9\xc3\xbf\xef\xbd\xb1\xef\xbd\xb2\xef\xbd\xb3\xe3\x81\x82\xe3\x82\xa2\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x80\x8c\xe3\x80\x8d\xe3\x80\x92\n' >"$work/line.txt"
# show_line TEXT-FILE [XTERM-OPTION...] -- GLYPH...: xterm shows the text,
# and its cells are the glyphs.
show_line() {
  local text=$1 opts=() glyphs
  shift
  while [ "$1" != -- ]; do opts+=("$1"); shift; done
  shift
  glyphs=("$@")
  rm -f "$text.id"
  LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -u8 "${opts[@]}" -b 0 +sb -fg black -bg white -geometry 48x3+0+0 \
    -fn "$normal" -fw "$wide" -e sh -c 'echo "$WINDOWID" >"$1.id"; cat "$1"; exec sleep 120' sh "$text" \
    2>"$work/xterm.err" &
  term_pid=$!
  wait_until [ -s "$text.id" ] || { cat "$work/xterm.err"; fail "xterm did not start (above)"; }
  # Once xterm has drawn the line, its cells are the glyphs.
  drawn() { "$work/glyphcells" -w "$(cat "$text.id")" "$build/tests/xterm-unicode.ppm" "${glyphs[@]}" 2>"$work/cells.err"; }
  wait_until drawn || { cat "$work/cells.err"; fail "the xterm window ${opts[*]} differs from the glyphs (above)"; }
  kill "$term_pid" 2>/dev/null || true
  wait "$term_pid" 2>/dev/null || true
  term_pid=
}
codes=()
for c in 41 5C 7A; do codes+=("$u:$c"); done
for c in C0 E9 FF FF71 FF72 FF73; do codes+=("$u:$c"); done
for c in 3042 30A2 65E5 672C 8A9E 300C 300D 3012; do codes+=("$w:$c"); done
show_line "$work/line.txt" -- "${codes[@]}"

# ─│┌┐└┘├┼█▀▄▒αβΩ→↑※①あ日 and Ā (beyond Latin-1) and 〜 (JIS X 0208's wave dash)
ambiguous=(2500 2502 250C 2510 2514 2518 251C 253C 2588 2580 2584 2592 03B1 03B2 03A9 2192 2191 203B 2460)
env LC_ALL=C.UTF-8 printf '\u2500\u2502\u250c\u2510\u2514\u2518\u251c\u253c\u2588\u2580\u2584\u2592\u03b1\u03b2\u03a9\u2192\u2191\u203b\u2460\u0100\u3042\u65e5\u301c\n' \
  >"$work/ambiguous.txt"
for cjk in no yes; do
  font=$u opts=()
  if [ $cjk = yes ]; then font=$w opts=(-cjk_width); fi
  codes=()
  for c in "${ambiguous[@]}"; do codes+=("$font:$c"); done
  codes+=("$u:100" "$w:3042" "$w:65E5" "$w:301C")
  show_line "$work/ambiguous.txt" "${opts[@]}" -- "${codes[@]}"
done
echo "PASS"
