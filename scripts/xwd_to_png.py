#!/usr/bin/env python3
"""Converts an X window dump (xwd, 24 or 32 bits per pixel, TrueColor) to PNG, with the standard
library only.

    xwd -root -silent | xwd_to_png.py out.png [x y width height]

The optional rectangle crops the picture (clipped to it).
"""
import struct
import sys
import zlib


def read_xwd(data):
    if len(data) < 100:
        raise ValueError('not an X window dump')
    fields = struct.unpack('>25I', data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError(f'unsupported dump: version {version}, format {pixmap_format}, {bits_per_pixel} bpp')
    offset = header_size + 12 * ncolors
    if offset + bytes_per_line * height > len(data):
        raise ValueError('dump is shorter than its header says')
    step = bits_per_pixel // 8
    order = 'little' if byte_order == 0 else 'big'

    def shift(mask):
        s = 0
        while mask and not mask & 1:
            mask >>= 1
            s += 1
        return s

    shifts = [(m, shift(m)) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        out = bytearray(width * 3)
        if step == 4 and order == 'little' and (red_mask, green_mask, blue_mask) == (0xff0000, 0xff00, 0xff):
            out[0::3], out[1::3], out[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(out))
            continue
        for x in range(width):
            p = int.from_bytes(line[x * step: x * step + step], order)
            out[x * 3] = (p & shifts[0][0]) >> shifts[0][1]
            out[x * 3 + 1] = (p & shifts[1][0]) >> shifts[1][1]
            out[x * 3 + 2] = (p & shifts[2][0]) >> shifts[2][1]
        rows.append(bytes(out))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    raw = b''.join(b'\0' + row for row in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def main(argv):
    if len(argv) not in (2, 6):
        print(__doc__)
        return 2
    width, height, rows = read_xwd(sys.stdin.buffer.read())
    if len(argv) == 6:
        x, y, w, h = (int(v) for v in argv[2:6])
        x, y = max(0, min(x, width)), max(0, min(y, height))
        w, h = max(0, min(w, width - x)), max(0, min(h, height - y))
        rows = [row[x * 3:(x + w) * 3] for row in rows[y:y + h]]
        width, height = w, h
    write_png(argv[1], width, height, rows)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
