#!/usr/bin/env bash
# The one-file font (BASE.mHH.bdf) in a reader that draws a string with a
# single font: Pillow (through FreeType) lays "温度 25℃" from it alone, each
# character at its own width (kanji two cells, the rest one; ℃, an
# ambiguous character, narrow) and pixel for pixel the glyph the file holds.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
/usr/bin/python3 -c 'import PIL.ImageFont' 2>/dev/null ||
  { echo "FAIL: python3-pil is missing (bash scripts/setup installs it)"; exit 1; }
start_work
for cell in 9x18 12x24; do
  x=${cell%x*} y=${cell#*x}
  "$build/tobaxil-batch" --quiet --font='IPA Gothic' -x "$x" -y "$y" --name=ipag \
    --output-dir="$work" --unicode >/dev/null 2>"$work/err.txt" || { cat "$work/err.txt"; fail "--unicode at $cell failed"; }
  /usr/bin/python3 - "$work/ipag.m$y.bdf" "$x" "$y" <<'PY' || fail "Pillow draws ipag.m$y.bdf otherwise than the file holds"
import sys
from PIL import Image, ImageDraw, ImageFont

path, cell_w, cell_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
text = "\u6e29\u5ea6 25\u2103"
wide = {"\u6e29", "\u5ea6"}

# The file's own glyphs: code -> (advance, (w, h, x, y), rows of bits).
glyphs, ascent = {}, None
with open(path, encoding="ascii") as f:
    lines = iter(f.read().split("\n"))
for line in lines:
    if line.startswith("FONT_ASCENT "):
        ascent = int(line.split()[1])
    elif line.startswith("STARTCHAR"):
        code = adv = box = None
        for line in lines:
            k, _, v = line.partition(" ")
            if k == "ENCODING": code = int(v)
            elif k == "DWIDTH": adv = int(v.split()[0])
            elif k == "BBX": box = tuple(int(n) for n in v.split())
            elif k == "BITMAP":
                rows = [int(next(lines), 16) for _ in range(box[1])]
                glyphs[code] = (adv, box, rows)
                break

font = ImageFont.truetype(path, cell_h)
pen, bad = 0, []
picture = Image.new("1", (cell_w * 2 * len(text), cell_h), 0)
ImageDraw.Draw(picture).text((0, 0), text, font=font, fill=1)
for ch in text:
    adv, (w, h, bx, by), rows = glyphs[ord(ch)]
    want = cell_w * (2 if ch in wide else 1)
    if adv != want or font.getlength(ch) != want:
        bad.append(f"U+{ord(ch):04X}: advance {font.getlength(ch)} (file {adv}), cell {want}")
    # Pillow puts the font's ascent at the top of the line.
    top = ascent - (by + h)
    for yy in range(cell_h):
        for xx in range(want):
            gx, gy = xx - bx, yy - top
            bit = 0 <= gx < w and 0 <= gy < h and (rows[gy] >> (((w + 7) // 8) * 8 - 1 - gx)) & 1
            if bool(picture.getpixel((pen + xx, yy))) != bool(bit):
                bad.append(f"U+{ord(ch):04X}: pixel {xx},{yy}")
                break
        else:
            continue
        break
    pen += want
if font.getlength(text) != pen:
    bad.append(f"the string is {font.getlength(text)} px, cells {pen}")
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
done
echo "PASS"
