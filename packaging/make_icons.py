#!/usr/bin/env python3
"""Makes the installed icons, one PNG per size of the hicolor theme, from the
program's icon resource.

Usage: make_icons.py resources/mainicon.ico packaging/icons

Writes DIR/NxN/tobaxil.png for N in 16, 32, 48, 64, 128 and 256. The icon is
pixel art: whole multiples of its size repeat each pixel, other sizes
average the covered pixels (with their transparency), so that 16 and 48
stay legible. Only the standard library is used.
"""
import os
import sys

from ico_to_png import read_ico, write_png

SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 8  # sample points per output pixel and axis


def scale(pixels, size):
    src = len(pixels)
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                py = pixels[(y * SAMPLES + sy) * src // (size * SAMPLES)]
                for sx in range(SAMPLES):
                    pr, pg, pb, pa = py[(x * SAMPLES + sx) * src // (size * SAMPLES)]
                    r += pr * pa
                    g += pg * pa
                    b += pb * pa
                    a += pa
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                n = SAMPLES * SAMPLES
                row.append((round(r / a), round(g / a), round(b / a), round(a / n)))
        out.append(row)
    return out


def main():
    with open(sys.argv[1], 'rb') as f:
        pixels, png = read_ico(f.read())
    if pixels is None:
        raise SystemExit('the icon holds a PNG image: scale it with an image tool')
    for size in SIZES:
        folder = os.path.join(sys.argv[2], '%dx%d' % (size, size))
        os.makedirs(folder, exist_ok=True)
        write_png(scale(pixels, size), os.path.join(folder, 'tobaxil.png'))


if __name__ == '__main__':
    main()
