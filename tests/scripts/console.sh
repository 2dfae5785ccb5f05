#!/usr/bin/env bash
# A Linux console font of the normal Unicode file: bdf2psf makes one of an
# IPA Gothic 8 x 16 run (the standard equivalents, the ascii, linux and
# useful sets, 512 glyphs), warns of no box drawing or block element the
# sets ask for (U+2500 to U+259F), and each of those in the console font
# is the file's glyph, row for row in the 8 x 16 cell (where the
# equivalents make several characters one, the glyph of one of them). With
# DejaVu Sans Mono as the narrow font, the same holds, and characters IPA
# Gothic lacks (™ ≤ ≥ „) are there too.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.bash"
need_tools bdf2psf
sets=/usr/share/bdf2psf
start_work

# console_font DIR [OPTION...]: the run's normal file in DIR and its
# console font DIR/ipag.psf, bdf2psf's warnings in DIR/log.txt.
console_font() {
  local dir=$1
  shift
  "$build/tobaxil-batch" --quiet --font='IPA Gothic' -x 8 -y 16 --name=ipag --output-dir="$dir" --unicode "$@" \
    2>"$work/err.txt" || { cat "$work/err.txt"; fail "tobaxil-batch --unicode $* failed"; }
  bdf2psf --log "$dir/log.txt" "$dir/ipag.u16.bdf" "$sets/standard.equivalents" \
    "$sets/ascii.set+$sets/linux.set+$sets/useful.set" 512 "$dir/ipag.psf" >/dev/null 2>"$work/psf.err" ||
    { cat "$work/psf.err"; fail "bdf2psf failed"; }
  local missing
  missing=$(grep -E 'U\+25([0-8][0-9A-F]|9[0-9A-F])\b' "$dir/log.txt" || true)
  [ -z "$missing" ] || { echo "$missing"; fail "bdf2psf lacks box drawing or block elements (above)"; }
  /usr/bin/python3 - "$dir/ipag.u16.bdf" "$dir/ipag.psf" <<'PY' || fail "the console font's box characters differ from the BDF file's (above)"
import struct, sys

def bdf_cells(path):
    """Each glyph as the rows of its cell (one int a row, 8 columns)."""
    ascent = descent = 0
    cells, code, rows, box = {}, None, None, None
    for line in open(path, encoding="latin-1"):
        w = line.split()
        if not w:
            continue
        if w[0] == "FONT_ASCENT": ascent = int(w[1])
        elif w[0] == "FONT_DESCENT": descent = int(w[1])
        elif w[0] == "ENCODING": code = int(w[1])
        elif w[0] == "BBX": box = [int(v) for v in w[1:]]
        elif w[0] == "BITMAP": rows = []
        elif w[0] == "ENDCHAR":
            bw, bh, bx, by = box
            cell = [0] * (ascent + descent)
            top = ascent - (bh + by)
            for i, r in enumerate(rows):
                if 0 <= top + i < len(cell):
                    cell[top + i] = (r >> (8 * ((bw + 7) // 8) - 8)) >> bx & 0xFF
            cells[code] = cell
            rows = None
        elif rows is not None:
            rows.append(int(w[0], 16))
    return cells, ascent + descent

def psf_glyphs(path):
    """The glyph of each code point of a PSF 1 or 2 font with its table."""
    data = open(path, "rb").read()
    if data[:2] == b"\x36\x04":
        mode, size = data[2], data[3]
        count, height, width, start = (512 if mode & 1 else 256), size, 8, 4
        if not mode & 2: sys.exit("the PSF 1 font has no Unicode table")
        def entries(pos):
            for i in range(count):
                codes = []
                while True:
                    u, = struct.unpack_from("<H", data, pos); pos += 2
                    if u == 0xFFFF: break
                    codes.append(u)
                yield i, [u for u in codes if u != 0xFFFE]
        table = 4 + count * size
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, start, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        if not flags & 1: sys.exit("the PSF 2 font has no Unicode table")
        table = start + count * size
        def entries(pos):
            for i in range(count):
                end = data.index(b"\xff", pos)
                yield i, [ord(c) for c in data[pos:end].decode("utf-8", "replace").split("\ufffe")[0]]
                pos = end + 1
    else:
        sys.exit("not a PSF font")
    if width != 8: sys.exit("the console font is %d columns wide, not 8" % width)
    glyphs = {}
    for i, codes in entries(table):
        rows = list(data[start + i * size:start + i * size + height])
        for u in codes:
            glyphs.setdefault(u, (rows, codes))
    return glyphs, height

cells, height = bdf_cells(sys.argv[1])
glyphs, psf_height = psf_glyphs(sys.argv[2])
if psf_height != height: sys.exit("the console font is %d rows high, the cell %d" % (psf_height, height))
# Characters that the equivalents put in one place share the glyph of one
# of them (light and heavy lines become one line).
boxes = [u for u in glyphs if 0x2500 <= u <= 0x259F]
bad = [u for u in boxes if not any(glyphs[u][0] == cells.get(v) for v in glyphs[u][1])]
for u in bad[:5]:
    print("U+%04X: console %s, file %s" % (u, ["%02x" % r for r in glyphs[u][0]], ["%02x" % r for r in cells.get(u, [])]))
# The light lines, the corners, tees and cross, the blocks and shades:
# each their own glyph, whatever else shares it.
own = [0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C,
       0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593]
for u in own:
    if u not in glyphs or glyphs[u][0] != cells.get(u):
        sys.exit("U+%04X: the console font has %s, the file %s" % (u, glyphs.get(u, ([], []))[0], cells.get(u)))
if len(boxes) < 100: sys.exit("only %d box drawing or block characters in the console font" % len(boxes))
if bad: sys.exit("%d of %d box drawing and block characters differ" % (len(bad), len(boxes)))
print("%d box drawing and block characters (%d with a glyph of their own), each the file's glyph" % (len(boxes), len(own)))
PY
}

console_font "$work/plain"
console_font "$work/narrow" --narrow-font='DejaVu Sans Mono'
for u in 2122 2264 2265 201E; do
  grep -q "U+$u:" "$work/plain/log.txt" || fail "IPA Gothic's console font has U+$u: the test needs another character"
  ! grep -q "U+$u:" "$work/narrow/log.txt" || fail "the console font lacks U+$u with DejaVu Sans Mono as the narrow font"
done
echo "PASS: bdf2psf makes a console font with every box drawing and block character of its sets"
