#!/usr/bin/env bash
# GTK/Pango programs with the OTB files of runs: tobaxil-batch --install in
# a private HOME (the user's own fontconfig configuration, which on Debian
# rejects bitmap fonts unless the installed rule accepts them) of one family
# at 8 x 16, 9 x 18 and 12 x 24, medium, and 9 x 18 bold, and of one run of
# --cells=9x18,12x24,15x30, whose OTB files hold a strike for each size;
# then pango-view (at 72 dpi, so that a pixel size is the strike's) lays
# text with each font and each strike:
# - every glyph steps the cell width or twice it, every line the cell
#   height (the layout pango-view serializes);
# - the picture (medium) holds two colours only, and every glyph exactly
#   as the Unicode BDF file holds it, at its advance;
# - the OpenType sanitizer accepts every OTB installed.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_tools pango-view bdftopcf mkfontdir fc-cache fc-list ots-sanitize
need_cc X11/Xlib.h png.h
start_work
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$work/out"
cc -O1 -o "$work/glyphcells" "$here/glyphcells.c" -lX11 -lpng

# A family name of its own, so that no installed font answers instead.
cells=(8x16 9x18 12x24 9x18b)
for cell in "${cells[@]}"; do
  w=${cell%x*} h=${cell#*x} weight=medium
  [ "${h%b}" = "$h" ] || { h=${h%b}; weight=bold; }
  "$build/tobaxil-batch" --quiet --font='IPA Gothic' -x "$w" -y "$h" --weight="$weight" --name="tp$cell" \
    --output-dir="$work/out" \
    --xlfd-alpha="-tobaxil-tbxpango-$weight-r-normal--$h-${h}0-75-75-c-${w}0-iso8859-1" \
    --xlfd-zenkaku="-tobaxil-tbxpango-$weight-r-normal--$h-${h}0-75-75-c-$((2 * w))0-jisx0208.1983-0" \
    --install >/dev/null
done
"$build/tobaxil-batch" --quiet --font='IPA Gothic' --cells=9x18,12x24,15x30 --name=tpcells --output-dir="$work/out" \
  --install 2>/dev/null
for otb in "$HOME"/.local/share/fonts/tobaxil/otb/*.otb; do
  ots-sanitize "$otb" >"$work/ots.txt" 2>&1 || { cat "$work/ots.txt"; fail "ots-sanitize refuses $otb"; }
done
# From here on the user's configuration, not the tests' private one.
unset FONTCONFIG_FILE
fc-list : file family | grep -F "otb/tp9x18.w18.otb" ||
  { echo "FAIL: fontconfig does not list the installed OTB:"; fc-list | grep -i tbx; exit 1; }
fc-list : file family | grep -F "otb/tpcells.w18-30.otb" ||
  { echo "FAIL: fontconfig does not list the OTB of three sizes:"; fc-list | grep -i tpcells; exit 1; }

# AB日本語かな, and ab本 on a second line
line1=$(printf 'AB\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\x8b\xe3\x81\xaa')
line2=$(printf 'ab\xe6\x9c\xac')
# on_grid FAMILY STYLE W H: pango-view lays the two lines on the W x H grid.
on_grid() {
  pango-view --no-display --dpi=72 --font="$1$2 ${4}px" --antialias=none --hinting=full --margin=4 \
    --text="$line1"$'\n'"$line2" --serialize-to="$work/layout.json" -o "$work/grid.png"
  /usr/bin/python3 "$here/pangogrid.py" "$work/layout.json" "$1" "$3" "$4" 2
}
# as_drawn FAMILY H NAME PICTURE: pango-view draws the first line with the
# glyphs of NAME.uH.bdf and NAME.wH.bdf (PICTURE: where the picture goes).
as_drawn() {
  pango-view --no-display --dpi=72 --font="$1 ${2}px" --antialias=none --hinting=full --margin=4 \
    --text="$line1" -o "$work/pango.png"
  local u="$work/out/$3.u$2.bdf" k="$work/out/$3.w$2.bdf"
  "$work/glyphcells" -p "$work/pango.png" "$build/tests/$4" "$u:41" "$u:42" \
    "$k:65E5" "$k:672C" "$k:8A9E" "$k:304B" "$k:306A"
}
for cell in "${cells[@]}"; do
  w=${cell%x*} h=${cell#*x} style=
  [ "${h%b}" = "$h" ] || { h=${h%b}; style=" Bold"; }
  on_grid tbxpango "$style" "$w" "$h" || fail "tbxpango$style ${h}px is off the grid"
  # The picture: the bold glyphs reach a pixel into the next cell, which
  # glyphcells cannot tell apart.
  [ -z "$style" ] || continue
  as_drawn tbxpango "$h" "tp$cell" "pango-otb-$cell.ppm" || fail "pango-view's picture at ${h}px differs from the glyphs"
done
# Each strike of the file of three sizes.
for cell in 9x18 12x24 15x30; do
  w=${cell%x*} h=${cell#*x}
  on_grid "IPAGothic tpcells" "" "$w" "$h" || fail "the ${h}px strike of tpcells is off the grid"
  as_drawn "IPAGothic tpcells" "$h" tpcells "pango-otb-cells-$cell.ppm" ||
    fail "pango-view's picture of the ${h}px strike of tpcells differs from the glyphs"
done
echo "PASS"
