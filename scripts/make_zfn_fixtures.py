#!/usr/bin/env python3
"""Writes the byte fixtures of graphic font files (".zfn") for the tests and the fuzz seeds.

Every value is written by hand as the typed value stream stores it (a tag byte, then the
little-endian payload), so that the fixtures do not depend on the program's own writer:

  Probe.zfn       a whole font: a PNG glyph for "A", an EMF glyph for "0", an empty glyph
                  (picture size 0) for "?"
  Version2.zfn    version 2 (newer than the program knows)
  Signature.zfn   a wrong signature
  NoEnd.zfn       a whole font whose end mark is not "@@EOF@@"
  NegativeSize.zfn  a picture size of -1
  PastEnd.zfn     a picture size beyond the end of the file

Usage: make_zfn_fixtures.py <folder> [<folder> ...]  (the files are written into each folder)
"""
import os
import struct
import sys
import zlib


def int_value(v):
    if -128 <= v <= 127:
        return b'\x02' + struct.pack('<b', v)
    if -32768 <= v <= 32767:
        return b'\x03' + struct.pack('<h', v)
    if -2**31 <= v < 2**31:
        return b'\x04' + struct.pack('<i', v)
    return b'\x13' + struct.pack('<q', v)


def float_value(v):
    """An 80-bit extended float (explicit integer bit, exponent bias 16383)."""
    if v == 0:
        return b'\x05' + bytes(10)
    sign = 0x8000 if v < 0 else 0
    m, e = abs(v), 0
    while m >= 2:
        m /= 2
        e += 1
    while m < 1:
        m *= 2
        e -= 1
    mantissa = int(m * (1 << 63))
    return b'\x05' + struct.pack('<QH', mantissa, sign | (e + 16383))


def bool_value(v):
    return b'\x09' if v else b'\x08'


def string_value(text):
    raw = text.encode('cp1252')
    return b'\x06' + bytes([len(raw)]) + raw


def png(width, height, rgba):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b''.join(b'\x00' + bytes(rgba) * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def emf(width, height):
    """An enhanced metafile of width x height pixels at 96 per inch: a black rectangle."""
    def record(kind, params):
        return struct.pack('<II', kind, 8 + 4 * len(params)) + b''.join(struct.pack('<I', p & 0xFFFFFFFF) for p in params)
    hundredths = lambda px: (px * 2540 + 48) // 96
    # SELECTOBJECT of the stock black brush, then RECTANGLE.
    body = record(37, [0x80000004]) + record(43, [1, 1, width - 1, height - 1])
    end = record(14, [0, 16, 20])
    records = 1 + 2 + 1
    header = struct.pack('<II', 1, 88) + struct.pack('<4i', 0, 0, width - 1, height - 1)
    header += struct.pack('<4i', 0, 0, hundredths(width), hundredths(height))
    header += struct.pack('<IIIIHHIII', 0x464D4520, 0x10000, 88 + len(body) + len(end), records, 4, 0, 0, 0, 0)
    header += struct.pack('<4i', 960, 960, 254, 254)
    return header + body + end


def font_head(version=1, signature='@@ZFN@@'):
    return (string_value(signature) + int_value(version) + float_value(12.5) + float_value(20)
            + float_value(100) + float_value(10))


def glyph(name, descent, left, right, picture, size=None):
    n = len(picture) if size is None else size
    return (bool_value(True) + string_value(name) + float_value(descent) + float_value(left) + float_value(right)
            + int_value(n) + picture)


def empty_slots(count):
    return bool_value(False) * count


def probe(end='@@EOF@@'):
    out = font_head()
    out += glyph('A.png', 25, 10, 12.5, png(4, 6, (200, 30, 30, 255)))   # slot 0: "A"
    out += empty_slots(29)                                                 # slots 1 to 29
    out += glyph('Null.emf', 0, 0, 0, emf(10, 15))                         # slot 30: "0"
    out += empty_slots(58)                                                 # slots 31 to 88
    out += glyph('', 0, 0, 0, b'')                                         # slot 89: "?", no picture
    return out + string_value(end)


def fixtures():
    return {
        'Probe.zfn': probe(),
        'Version2.zfn': font_head(version=2) + empty_slots(90) + string_value('@@EOF@@'),
        'Signature.zfn': font_head(signature='@@ZFX@@') + empty_slots(90) + string_value('@@EOF@@'),
        'NoEnd.zfn': probe(end='@@EOD@@'),
        'NegativeSize.zfn': font_head() + glyph('A.png', 0, 0, 0, b'', size=-1) + empty_slots(89)
        + string_value('@@EOF@@'),
        'PastEnd.zfn': font_head() + glyph('A.png', 0, 0, 0, png(2, 2, (0, 0, 0, 255)), size=100000)
        + empty_slots(89) + string_value('@@EOF@@'),
    }


def main():
    for folder in sys.argv[1:]:
        os.makedirs(folder, exist_ok=True)
        for name, data in fixtures().items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main())
