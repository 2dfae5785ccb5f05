#!/usr/bin/python3
"""otbcheck: an OTB as fontTools reads it against the BDF files it was made
from, a strike each: the number of strikes, and for each file the glyph
count, every glyph at its code point with the BDF's bitmap, box and advance
(in the strike and in hmtx, a whole number of pixels), the line (hhea and
OS/2: ascent and descent, no line gap), the family and the copyright.

    otbcheck.py FILE.bdf [FILE.bdf...] FILE.otb

Exit 0 when everything matches, 1 naming the first difference."""
import sys

from fontTools.ttLib import TTFont


def read_bdf(path):
    props, glyphs, glyph, rows = {}, [], None, None
    in_props = False
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            key = words[0]
            if key == "STARTPROPERTIES":
                in_props = True
            elif key == "ENDPROPERTIES":
                in_props = False
            elif in_props:
                value = line[len(key):].strip()
                if len(value) >= 2 and value[0] == value[-1] == '"':
                    value = value[1:-1].replace('""', '"')
                props[key] = value
            elif key == "STARTCHAR":
                glyph = {}
            elif key == "ENCODING":
                glyph["code"] = int(words[1])
            elif key == "DWIDTH":
                glyph["advance"] = int(words[1])
            elif key == "BBX":
                glyph["w"], glyph["h"], glyph["x"], glyph["y"] = map(int, words[1:5])
            elif key == "BITMAP":
                rows = []
            elif key == "ENDCHAR":
                glyph["rows"] = rows
                glyphs.append(glyph)
                rows = None
            elif rows is not None:
                rows.append(bytes.fromhex(words[0]))
    return props, glyphs


def masked(row, width):
    """The row's bytes with the bits past the glyph's width cleared."""
    out = bytearray(row[: (width + 7) // 8])
    if width % 8:
        out[-1] &= (0xFF << (8 - width % 8)) & 0xFF
    return bytes(out)


def bit_aligned_row(data, width, y):
    """Row y of a bit-aligned image (EBDT formats 5 and 7), as BDF rows are:
    MSB leftmost, padded to a byte. (fontTools 4.38's own getRow fails on
    bit-aligned images.)"""
    out = bytearray((width + 7) // 8)
    for x in range(width):
        bit = y * width + x
        if data[bit // 8] >> (7 - bit % 8) & 1:
            out[x // 8] |= 0x80 >> (x % 8)
    return bytes(out)


def main(bdf_paths, otb_path):
    font = TTFont(otb_path)
    if len(font["EBLC"].strikes) != len(bdf_paths):
        return "%d strikes for %d BDF files" % (len(font["EBLC"].strikes), len(bdf_paths))
    for bdf_path in bdf_paths:
        failure = check_strike(bdf_path, font, otb_path)
        if failure:
            return failure
    return None


def check_strike(bdf_path, font, otb_path):
    props, glyphs = read_bdf(bdf_path)
    upem = font["head"].unitsPerEm
    strikes = font["EBLC"].strikes
    ppem = int(props["PIXEL_SIZE"])
    index = [i for i, s in enumerate(strikes) if s.bitmapSizeTable.ppemY == ppem]
    if not index:
        return "no strike of %d pixels" % ppem
    data = font["EBDT"].strikeData[index[0]]
    if len(font.getGlyphOrder()) != len(glyphs) + 1:
        return "%d glyphs, the BDF file has %d (and .notdef)" % (len(font.getGlyphOrder()), len(glyphs))

    def pixels(units, what):
        if units * ppem % upem:
            return "%s: %d units at %d units per em is no whole number of pixels" % (what, units, upem)
        return units * ppem // upem

    ascent, descent = int(props["FONT_ASCENT"]), int(props["FONT_DESCENT"])
    hhea, os2 = font["hhea"], font["OS/2"]
    line = {"hhea ascent": (pixels(hhea.ascent, "ascent"), ascent),
            "hhea descent": (pixels(-hhea.descent, "descent"), descent),
            "hhea line gap": (hhea.lineGap, 0),
            "OS/2 typo ascent": (pixels(os2.sTypoAscender, "ascent"), ascent),
            "OS/2 typo descent": (pixels(-os2.sTypoDescender, "descent"), descent),
            "OS/2 typo line gap": (os2.sTypoLineGap, 0),
            "OS/2 use typo metrics": (os2.fsSelection >> 7 & 1, 1)}
    for what, (got, want) in line.items():
        if got != want:
            return "%s: %s, the BDF file says %s" % (what, got, want)
    names = font["name"]
    for name_id, prop in ((0, "COPYRIGHT"), (1, "FAMILY_NAME"), (13, "NOTICE"), (14, "LICENSE_URL")):
        got = names.getDebugName(name_id)
        if got != props.get(prop):
            return "name %d is %r, %s %r" % (name_id, got, prop, props.get(prop))
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    for g in glyphs:
        name = cmap.get(g["code"])
        where = "U+%04X" % g["code"]
        if name is None:
            return where + " is not in the cmap"
        advance = pixels(hmtx[name][0], where + " advance")
        if advance != g["advance"]:
            return "%s: hmtx advance %s pixels, DWIDTH %d" % (where, advance, g["advance"])
        image = data.get(name)
        if image is None:
            return where + " has no bitmap"
        image.decompile()
        m = image.metrics
        got = (m.width, m.height, m.horiBearingX, m.horiBearingY - m.height, m.horiAdvance)
        want = (g["w"], g["h"], g["x"], g["y"], g["advance"])
        if got != want:
            return "%s: box and advance %s, the BDF's %s" % (where, got, want)
        if image.getFormat() not in (5, 7):
            return "%s: image format %d, not bit-aligned" % (where, image.getFormat())
        for y in range(g["h"]):
            row = bit_aligned_row(image.imageData, g["w"], y)
            if row != masked(g["rows"][y], g["w"]):
                return "%s: row %d is %s, the BDF's %s" % (where, y, row.hex(), g["rows"][y].hex())
    print("%s: all %d glyphs match %s" % (otb_path, len(glyphs), bdf_path))
    return None


if __name__ == "__main__":
    failure = main(sys.argv[1:-1], sys.argv[-1])
    if failure:
        print("FAIL: %s: %s" % (sys.argv[-1], failure))
        sys.exit(1)
