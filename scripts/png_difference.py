#!/usr/bin/env python3
"""Prints how two PNG pictures of the same size differ: "same", or how many pixels are off and by
how many levels at most. For the 8-bit RGB and RGBA pictures, not interlaced, that Qt writes.
   scripts/png_difference.py a.png b.png"""
import struct
import sys
import zlib


def pixels(path):
    data = open(path, "rb").read()
    pos, chunks, head = 8, [], None
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + size
    width, height, depth, colour = head[:4]
    if depth != 8 or colour not in (2, 6) or head[6] != 0:
        raise SystemExit(f"{path}: not an 8-bit RGB or RGBA picture")
    step = 3 if colour == 2 else 4
    stride = width * step
    raw, rows, prev = zlib.decompress(b"".join(chunks)), [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return (width, height, step), rows


def main():
    (size_a, rows_a), (size_b, rows_b) = pixels(sys.argv[1]), pixels(sys.argv[2])
    if size_a != size_b:
        print("size differs")
        return
    step = size_a[2]
    off, most = 0, 0
    for la, lb in zip(rows_a, rows_b):
        if la == lb:
            continue
        for x in range(0, len(la), step):
            d = max(abs(la[x + k] - lb[x + k]) for k in range(step))
            off += d > 0
            most = max(most, d)
    print("same" if off == 0 else f"{off} px off by up to {most} levels")


if __name__ == "__main__":
    main()
