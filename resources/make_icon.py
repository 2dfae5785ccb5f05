#!/usr/bin/env python3
"""Writes mainicon.ico: the program's icon, one 32 x 32 image in 16 colours.

The picture: a letter A and a letter X in square pixels on a navy tile, with
an arrow from the one to the other (a font turned into a bitmap font).
Run it from any directory; it writes next to itself.
"""
import os
import struct

# The 16-colour palette of the standard VGA order, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# One character per pixel, top row first: '.' transparent, others index the
# palette through COLOURS.
COLOURS = {'n': 4, 'w': 15, 'y': 11, 'g': 7, 'k': 0, 'c': 14}
PICTURE = [
    "..nnnnnnnnnnnnnnnnnnnnnnnnnnnn..",
    ".nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnwwwwnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnwwwwnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnwwwnnwwwnnnnnnnnnnnnnnnnnnnn",
    "nnnnwwwnnwwwnnnnnnnnnnnnnnnnnnnn",
    "nnnwwwnnnnwwwnnnnnnnnnnnnnnnnnnn",
    "nnnwwwnnnnwwwnnnnnnnnnnnnnnnnnnn",
    "nnnwwwwwwwwwwnnnnnnnnnnnnnnnnnnn",
    "nnnwwwwwwwwwwnnnnnnnnnnnnnnnnnnn",
    "nnnwwwnnnnwwwnnnnnnnnnnnnnnnnnnn",
    "nnnwwwnnnnwwwnnnnnnnnnnnnnnnnnnn",
    "nnnwwwnnnnwwwnnnnyyyynnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnyyyynnnnnnnnnn",
    "nnnnnnnnnnnnnyyyyyyyyyynnnnnnnnn",
    "nnnnnnnnnnnnnyyyyyyyyyynnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnyyyynnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnyyyynnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnnnnnnnnnnnnnnccnnnnnnccnnnn",
    "nnnnnnnnnnnnnnnnnnccnnnnnnccnnnn",
    "nnnnnnnnnnnnnnnnnnnccnnnnccnnnnn",
    "nnnnnnnnnnnnnnnnnnnnccnnccnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnccccnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnnccccnnnnnnn",
    "nnnnnnnnnnnnnnnnnnnnccnnccnnnnnn",
    "nnnnnnnnnnnnnnnnnnnccnnnnccnnnnn",
    "nnnnnnnnnnnnnnnnnnccnnnnnnccnnnn",
    "nnnnnnnnnnnnnnnnnnccnnnnnnccnnnn",
    ".nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn.",
    "..nnnnnnnnnnnnnnnnnnnnnnnnnnnn..",
]


def icon_bytes():
    assert len(PICTURE) == 32 and all(len(r) == 32 for r in PICTURE)
    # Pixel rows are stored bottom-up, two pixels per byte, high nibble left.
    xor = bytearray()
    mask = bytearray()
    for row in reversed(PICTURE):
        for i in range(0, 32, 2):
            a = COLOURS.get(row[i], 0)
            b = COLOURS.get(row[i + 1], 0)
            xor.append((a << 4) | b)
        bits = 0
        for ch in row:
            bits = (bits << 1) | (1 if ch == '.' else 0)
        mask += struct.pack('>I', bits)
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    image = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == '__main__':
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'mainicon.ico')
    with open(path, 'wb') as f:
        f.write(icon_bytes())
