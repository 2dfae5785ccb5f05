#!/usr/bin/env python3
"""Makes the installed icon (a PNG) from the program's icon resource.

Usage: ico_to_png.py resources/mainicon.ico packaging/tobaxil.png

Reads the first image of a Windows .ico file (BMP form: 1, 4, 8, 24 or 32
bits per pixel with its AND mask, or an embedded PNG) and writes it as an
RGBA PNG. Only the standard library is used.
"""
import struct
import sys
import zlib


def read_ico(data):
    _, kind, count = struct.unpack_from('<HHH', data, 0)
    if kind != 1 or count < 1:
        raise ValueError('not an icon file')
    w, h, _, _, _, _, size, offset = struct.unpack_from('<BBBBHHII', data, 6)
    image = data[offset:offset + size]
    if image[:8] == b'\x89PNG\r\n\x1a\n':
        return None, image
    hdr_size, bw, bh, _, bpp = struct.unpack_from('<IiiHH', image, 0)
    n_colors = struct.unpack_from('<I', image, 32)[0]
    height = bh // 2
    width = bw
    pos = hdr_size
    palette = []
    if bpp <= 8:
        n = n_colors or (1 << bpp)
        for i in range(n):
            b, g, r, _ = image[pos + 4 * i:pos + 4 * i + 4]
            palette.append((r, g, b))
        pos += 4 * n
    xor_stride = ((width * bpp + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    xor = image[pos:pos + xor_stride * height]
    mask = image[pos + xor_stride * height:pos + xor_stride * height + and_stride * height]
    pixels = []
    for y in range(height):
        row_y = height - 1 - y  # bottom-up rows
        row = xor[row_y * xor_stride:(row_y + 1) * xor_stride]
        mrow = mask[row_y * and_stride:(row_y + 1) * and_stride]
        out = []
        for x in range(width):
            if bpp == 32:
                b, g, r, a = row[4 * x:4 * x + 4]
            elif bpp == 24:
                b, g, r = row[3 * x:3 * x + 3]
                a = 255
            else:
                bit = x * bpp
                byte = row[bit // 8]
                idx = (byte >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1)
                r, g, b = palette[idx]
                a = 255
            if mrow and (mrow[x // 8] >> (7 - x % 8)) & 1:
                a = 0
            out.append((r, g, b, a))
        pixels.append(out)
    return pixels, None


def write_png(pixels, path):
    height = len(pixels)
    width = len(pixels[0])
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, body):
        return struct.pack('>I', len(body)) + tag + body + struct.pack('>I', zlib.crc32(tag + body))

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    with open(sys.argv[1], 'rb') as f:
        pixels, png = read_ico(f.read())
    if png is not None:
        with open(sys.argv[2], 'wb') as f:
            f.write(png)
    else:
        write_png(pixels, sys.argv[2])


if __name__ == '__main__':
    main()
