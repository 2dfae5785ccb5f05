#!/usr/bin/python3
"""pangogrid: a Pango layout (pango-view --serialize-to) against a font's
cell: every glyph of the family named steps the cell width (narrow) or
twice it (wide), and the lines step the cell height.

    pangogrid.py LAYOUT.json FAMILY WIDTH HEIGHT LINES

Exit 0 when the layout is on the grid, 1 naming the first step off it."""
import json
import sys
import unicodedata

PANGO_SCALE = 1024


def main(path, family, width, height, lines):
    output = json.load(open(path))["output"]
    if output["unknown-glyphs"]:
        return "%d glyphs were not found" % output["unknown-glyphs"]
    if len(output["lines"]) != lines:
        return "%d lines, not %d" % (len(output["lines"]), lines)
    steps = 0
    for line in output["lines"]:
        for run in line["runs"]:
            font = run["font"]["description"]
            if not font.startswith(family + " "):
                return "%r is drawn with %s" % (run["text"], font)
            chars = run["text"]
            if len(chars) != len(run["glyphs"]):
                return "%r: %d glyphs for %d characters" % (chars, len(run["glyphs"]), len(chars))
            for char, glyph in zip(chars, run["glyphs"]):
                cells = 2 if unicodedata.east_asian_width(char) in "WF" else 1
                if glyph["width"] != cells * width * PANGO_SCALE:
                    return "%s steps %.3f pixels, not %d" % (char, glyph["width"] / PANGO_SCALE, cells * width)
                steps += 1
    if output["height"] != lines * height * PANGO_SCALE:
        return "%d lines take %.3f pixels, not %d" % (lines, output["height"] / PANGO_SCALE, lines * height)
    print("%s %dx%d: %d glyphs and %d lines on the grid" % (family, width, height, steps, lines))
    return None


if __name__ == "__main__":
    failure = main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    if failure:
        print("FAIL: Pango: " + failure)
        sys.exit(1)
