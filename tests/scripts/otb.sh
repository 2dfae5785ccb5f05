#!/usr/bin/env bash
# The OTB files of a run as OpenType readers take them (IPA Gothic 9 x 18,
# medium and bold, made with no tool on PATH):
# - the OpenType sanitizer (ots-sanitize) accepts each;
# - fontTools reads back every glyph of the Unicode BDF file it was made
#   from: bitmap, box and advance (a whole number of pixels), and the line;
# - hb-view draws text with the medium ones, each glyph pixel for pixel at
#   its advance;
# - with --cells, the OTB of the sizes of one shape holds a strike for each,
#   every strike read back as that size's BDF file holds it; a size of
#   another baseline has its own;
# - a cell too large for the format fails with a message and no OTB.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_tools ots-sanitize hb-view
need_cc X11/Xlib.h png.h
/usr/bin/python3 -c 'import fontTools' 2>/dev/null ||
  { echo "FAIL: python3-fonttools is missing (bash scripts/setup installs it)"; exit 1; }
start_work
cc -O1 -o "$work/glyphcells" "$here/glyphcells.c" -lX11 -lpng
mkdir -p "$work/nobin"

# 日本語かな
text=$(printf '\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\x8b\xe3\x81\xaa')
for weight in MEDIUM BOLD; do
  out="$work/$weight"
  PATH="$work/nobin" "$build/tobaxil-batch" --quiet --font='IPA Gothic' -x 9 -y 18 --weight=$weight --name=ipag \
    --output-dir="$out" --otb >/dev/null 2>"$work/err.txt" || { cat "$work/err.txt"; fail "--otb ($weight) failed"; }
  for kind in u w; do
    bdf="$out/ipag.${kind}18.bdf" otb="$out/ipag.${kind}18.otb"
    ots-sanitize "$otb" >"$work/ots.txt" 2>&1 || { cat "$work/ots.txt"; fail "ots-sanitize refuses $otb"; }
    /usr/bin/python3 "$here/otbcheck.py" "$bdf" "$otb" || fail "fontTools reads $otb otherwise than $bdf"
  done
  # hb-view draws through cairo and FreeType (HB_DRAW=0): its own drawing
  # takes outlines only. (The bold glyphs reach a pixel into the next cell,
  # which glyphcells cannot tell apart.)
  [ "$weight" = MEDIUM ] || continue
  u="$out/ipag.u18.bdf" w="$out/ipag.w18.bdf"
  HB_DRAW=0 hb-view --font-size=18 --margin=4 -o "$work/hb-u.png" "$out/ipag.u18.otb" 'tbx[A]'
  "$work/glyphcells" -p "$work/hb-u.png" "$build/tests/hb-otb-u.ppm" "$u:74" "$u:62" "$u:78" "$u:5B" "$u:41" "$u:5D" ||
    fail "hb-view's picture of ipag.u18.otb ($weight) differs from the glyphs"
  HB_DRAW=0 hb-view --font-size=18 --margin=4 -o "$work/hb-w.png" "$out/ipag.w18.otb" "$text"
  "$work/glyphcells" -p "$work/hb-w.png" "$build/tests/hb-otb-w.ppm" "$w:65E5" "$w:672C" "$w:8A9E" "$w:304B" "$w:306A" ||
    fail "hb-view's picture of ipag.w18.otb ($weight) differs from the glyphs"
done
cmp -s "$work/MEDIUM/ipag.w18.otb" "$work/BOLD/ipag.w18.otb" && fail "the bold OTB is the medium one"

# Several sizes: IPA Gothic's baseline lies 15 of 18 and 20 of 24 rows down
# at 9 x 18 and 12 x 24, but 13 of 16 at 8 x 16.
out="$work/cells"
PATH="$work/nobin" "$build/tobaxil-batch" --quiet --font='IPA Gothic' --cells=12x24,8x16,9x18 --name=ipag \
  --output-dir="$out" --otb 2>/dev/null || fail "--cells --otb failed"
[ "$(cd "$out" && echo *.otb)" = "ipag.u16.otb ipag.u18-24.otb ipag.w16.otb ipag.w18-24.otb" ] ||
  fail "--cells wrote the OTB files $(cd "$out" && echo *.otb)"
for kind in u w; do
  for otb in "$out/ipag.${kind}16.otb" "$out/ipag.${kind}18-24.otb"; do
    ots-sanitize "$otb" >"$work/ots.txt" 2>&1 || { cat "$work/ots.txt"; fail "ots-sanitize refuses $otb"; }
  done
  /usr/bin/python3 "$here/otbcheck.py" "$out/ipag.${kind}16.bdf" "$out/ipag.${kind}16.otb" ||
    fail "fontTools reads ipag.${kind}16.otb otherwise than its BDF file"
  /usr/bin/python3 "$here/otbcheck.py" "$out/ipag.${kind}18.bdf" "$out/ipag.${kind}24.bdf" "$out/ipag.${kind}18-24.otb" ||
    fail "fontTools reads ipag.${kind}18-24.otb otherwise than its BDF files"
done

# A cell whose wide glyphs the format cannot hold (256 pixels wide): the
# run fails naming the file and the glyph, writes no OTB and keeps its BDF.
out="$work/wide"
if "$build/tobaxil-batch" --quiet --font='IPA Gothic' -x 128 -y 16 --alpha-charset=NONE --hankaku-charset=NONE \
  --name=ipag --output-dir="$out" --otb >/dev/null 2>"$work/err.txt"; then
  fail "an OTB of 256-pixel glyphs was reported as made"
fi
grep -q "ipag.w16.otb: U+[0-9A-F]* at 16 pixels: a glyph of 256 x 16 pixels.*does not fit an OTB strike" "$work/err.txt" ||
  fail "no message naming the glyph: $(cat "$work/err.txt")"
[ "$(ls -A "$out")" = "$(printf 'ipag.k16\nipag.w16.bdf')" ] || fail "the failed run left: $(ls -A "$out")"
tail -c 8 "$out/ipag.w16.bdf" | grep -qx ENDFONT || fail "ipag.w16.bdf is not kept whole"

# The same cell with the alphabet file too: the normal OTB is made while
# the wide one fails, the PCF tools run meanwhile; the run tells and
# leaves what it does on one processor, where nothing overlaps.
for cpus in all one; do
  out="$work/mixed-$cpus"
  pin=()
  [ "$cpus" = one ] && pin=(taskset -c "$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')")
  if "${pin[@]}" "$build/tobaxil-batch" --quiet --font='IPA Gothic' -x 128 -y 16 --hankaku-charset=NONE \
    --name=ipag --output-dir="$out" --otb --pcf >"$work/mixed-$cpus.txt" 2>&1; then
    fail "an OTB of 256-pixel glyphs was reported as made ($cpus processors)"
  fi
  (cd "$out" && ls -A && cksum ./*) >>"$work/mixed-$cpus.txt"
done
grep -q "ipag.w16.otb: U+[0-9A-F]* at 16 pixels" "$work/mixed-all.txt" || fail "no message: $(cat "$work/mixed-all.txt")"
grep -qx "ipag.u16.otb" "$work/mixed-all.txt" || fail "the normal OTB was not written: $(cat "$work/mixed-all.txt")"
cmp -s "$work/mixed-all.txt" "$work/mixed-one.txt" ||
  fail "a run on every processor differs from one on one: $(diff "$work/mixed-one.txt" "$work/mixed-all.txt")"
echo "PASS"
