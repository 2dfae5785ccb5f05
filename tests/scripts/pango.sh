#!/usr/bin/env bash
# GTK/Pango programs with the OTB of a run: tobaxil-batch --install in a
# private HOME (the user's own fontconfig configuration, which on Debian
# rejects bitmap fonts unless the installed rule accepts them), then
# pango-view renders Japanese text from the installed OTB: two colours
# only, and every glyph as the Unicode BDF file holds it.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in pango-view fonttosfnt bdftopcf mkfontdir fc-cache fc-list; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/setup installs it)"; exit 1; }
done
command -v cc >/dev/null || { echo "FAIL: no C compiler"; exit 1; }
[ -e /usr/include/png.h ] && [ -e /usr/include/X11/Xlib.h ] || { echo "FAIL: libpng-dev or libx11-dev is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$work/out"
cc -O1 -o "$work/glyphcells" "$here/glyphcells.c" -lX11 -lpng

# A family name of its own, so that no installed font answers instead.
"$build/tobaxil-batch" --quiet --font='IPA Gothic' -x 9 -y 18 --name=tbxpango --output-dir="$work/out" \
  --xlfd-alpha=-tobaxil-tbxpango-medium-r-normal--18-180-75-75-c-90-iso8859-1 \
  --xlfd-zenkaku=-tobaxil-tbxpango-medium-r-normal--18-180-75-75-c-180-jisx0208.1983-0 \
  --install >/dev/null
# From here on the user's configuration, not the tests' private one.
unset FONTCONFIG_FILE
fc-list : file family | grep -F "otb/tbxpango.w18.otb" ||
  { echo "FAIL: fontconfig does not list the installed OTB:"; fc-list | grep -i tbx; exit 1; }
# 日本語かな
text=$(printf '\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\x8b\xe3\x81\xaa')
pango-view --no-display --pixels --font="tbxpango 18px" --antialias=none --hinting=full --margin=4 \
  --text="$text" -o "$work/pango.png"
w="$work/out/tbxpango.w18.bdf"
"$work/glyphcells" -p "$work/pango.png" "$build/tests/pango-otb.ppm" "$w:65E5" "$w:672C" "$w:8A9E" "$w:304B" "$w:306A" ||
  { echo "FAIL: pango-view's picture differs from the glyphs"; exit 1; }
echo "PASS"
