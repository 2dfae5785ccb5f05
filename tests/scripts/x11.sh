#!/usr/bin/env bash
# The three files of a batch run on IPA Gothic become an X server font path:
# bdftopcf and mkfontdir make it, xlsfonts lists the three XLFD names, and an
# X client draws Japanese text with the JIS X 0208 font exactly as the BDF
# file holds it.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_tools bdftopcf mkfontdir xset xlsfonts
need_cc X11/Xlib.h
start_work

mkdir -p "$work/bdf" "$work/fonts"
"$build/tobaxil-batch" --quiet --font='IPA Gothic' -x 9 -y 18 --name=ipag --output-dir="$work/bdf"
ls "$work/bdf"
for f in ipag.a18 ipag.r18 ipag.k18; do
  [ -s "$work/bdf/$f" ] || { echo "FAIL: $f was not written"; exit 1; }
  bdftopcf -o "$work/fonts/$f.pcf" "$work/bdf/$f"
done
mkfontdir "$work/fonts"
cat "$work/fonts/fonts.dir"

start_xvfb
xset +fp "$work/fonts"
xset fp rehash
for f in ipag.a18 ipag.r18 ipag.k18; do
  name=$(sed -n 's/^FONT \(.*\)\r\{0,1\}$/\1/p' "$work/bdf/$f" | tr -d '\r')
  listed=$(xlsfonts -fn "$name" 2>/dev/null || true)
  if ! printf '%s\n' "$listed" | grep -Fxiq -- "$name"; then
    echo "FAIL: xlsfonts does not list $name (it said: '$listed')"
    exit 1
  fi
  echo "listed: $name"
done

zenkaku=$(sed -n 's/^FONT \(.*\)\r\{0,1\}$/\1/p' "$work/bdf/ipag.k18" | tr -d '\r')
cc -O1 -o "$work/xdraw" "$here/xdraw.c" -lX11
# 日本語 and かな: JIS X 0208 codes 467C 4B5C 386C 242B 244A.
"$work/xdraw" "$zenkaku" "$work/bdf/ipag.k18" "$build/tests/x11-zenkaku.ppm" 467C 4B5C 386C 242B 244A
echo "PASS"
