#!/usr/bin/env python3
"""Writes the tiny fixture fonts of the font list tests.

Each font has two box glyphs and exactly the table fields that decide its family class:
the OS/2 family class and PANOSE bytes, the fixed-pitch flag of the 'post' table, a Unicode
or a symbol character map, and the family names. Run it in this folder to regenerate them.
"""
import os
import struct

UNITS = 1000


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def box_glyph(width):
    xmin, ymin, xmax, ymax = 50, 0, width - 50, 700
    pts = [(xmin, ymin), (xmin, ymax), (xmax, ymax), (xmax, ymin)]
    data = struct.pack(">hhhhh", 1, xmin, ymin, xmax, ymax)
    data += struct.pack(">H", 3) + struct.pack(">H", 0) + bytes([0x01] * 4)
    x = y = 0
    xs = ys = b""
    for px, py in pts:
        xs += struct.pack(">h", px - x)
        ys += struct.pack(">h", py - y)
        x, y = px, py
    data += xs + ys
    return data + b"\0" * (len(data) % 2)


def cmap_table(first_char, count, symbol):
    last = first_char + count - 1
    seg_count = 2
    search_range = 2 * 2 ** (seg_count.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 4, 0, 0, seg_count * 2, search_range,
                      (search_range // 2).bit_length() - 1, seg_count * 2 - search_range)
    sub += struct.pack(">HH", last, 0xFFFF) + struct.pack(">H", 0)
    sub += struct.pack(">HH", first_char, 0xFFFF)
    sub += struct.pack(">HH", (1 - first_char) & 0xFFFF, 1)  # idDelta: first_char -> glyph 1
    sub += struct.pack(">HH", 0, 0)
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    encoding = 0 if symbol else 1
    return struct.pack(">HHHHI", 0, 1, 3, encoding, 12) + sub


def name_table(names):
    records = b""
    strings = b""
    for name_id, text in sorted(names.items()):
        encoded = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    header = struct.pack(">HHH", 0, len(names), 6 + len(records))
    return header + records + strings


def make_font(path, family, style="Regular", weight=400, italic=False, family_class=0,
              panose=(0,) * 10, fixed=False, symbol=False, typographic_family=None,
              code_pages=(1, 0)):
    widths = [600, 600, 600] if fixed else [500, 600, 400]
    glyphs = [b"", box_glyph(widths[1]), box_glyph(widths[2])]
    glyf = b"".join(glyphs)
    loca = b""
    offset = 0
    for g in glyphs:
        loca += struct.pack(">H", offset // 2)
        offset += len(g)
    loca += struct.pack(">H", offset // 2)
    mac_style = (1 if weight >= 700 else 0) | (2 if italic else 0)
    fs_selection = (1 if italic else 0) | (32 if weight >= 700 else 0)
    if not fs_selection:
        fs_selection = 64
    first_char = 0xF041 if symbol else 0x41

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS,
                       0, 0, 0, 0, max(widths), 700, mac_style, 8, 2, 0, 0)
    hhea = struct.pack(">Ihhh H hhh hhh hhhh h H", 0x00010000, 800, -200, 0, max(widths), 50, 50,
                       max(widths) - 50, 1, 0, 0, 0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = b"".join(struct.pack(">Hh", w, 50) for w in widths)
    os2 = struct.pack(">HhHHH hhhhhhhhhh h", 4, sum(widths) // len(widths), weight, 5, 0,
                      650, 600, 0, 75, 650, 600, 0, 350, 50, 250, family_class)
    os2 += bytes(panose)
    os2 += struct.pack(">IIII", 0 if symbol else 1, 0, 0, 0) + b"TWFX"
    os2 += struct.pack(">HHHhhhHHII hhHHH", fs_selection, first_char, first_char + 1, 800, -200, 0,
                       800, 200, code_pages[0], code_pages[1], 500, 700, 0, 32, 1)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0 if not italic else (-12 << 16) & 0xFFFFFFFF, -100, 50,
                       1 if fixed else 0, 0, 0, 0, 0)
    names = {1: family, 2: style, 3: family + " " + style + " fixture", 4: family + " " + style,
             6: (family + "-" + style).replace(" ", "").replace("@", "")}
    if typographic_family:
        names[16] = typographic_family
        names[17] = style
    tables = {
        b"OS/2": os2, b"cmap": cmap_table(first_char, 2, symbol), b"glyf": glyf, b"head": head,
        b"hhea": hhea, b"hmtx": hmtx, b"loca": loca, b"maxp": maxp, b"name": name_table(names),
        b"post": post,
    }
    tags = sorted(tables)
    count = len(tags)
    search_range = 16 * 2 ** (count.bit_length() - 1)
    directory = struct.pack(">IHHHH", 0x00010000, count, search_range, (search_range // 16).bit_length() - 1,
                            count * 16 - search_range)
    offset = 12 + 16 * count
    body = b""
    records = b""
    for tag in tags:
        data = tables[tag]
        records += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(directory + records + body)
    head_offset = 12 + 16 * count + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b"head")])
    adjustment = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[head_offset + 8:head_offset + 12] = struct.pack(">I", adjustment)
    with open(path, "wb") as f:
        f.write(font)


SERIF_PANOSE = (2, 2, 6, 3, 5, 4, 5, 2, 3, 4)
SANS_PANOSE = (2, 11, 6, 4, 2, 2, 2, 2, 2, 4)

# Serif by the OS/2 family class alone (PANOSE says nothing).
make_font("FixtureSerif.ttf", "Fixture Serif", family_class=0x0105)
# Sans-serif by PANOSE alone (no OS/2 family class); a bold face of the same family.
make_font("FixtureSans.ttf", "Fixture Sans", panose=SANS_PANOSE)
make_font("FixtureSans-Bold.ttf", "Fixture Sans", "Bold", weight=700, panose=SANS_PANOSE)
# A narrow face whose typographic family is the family above.
make_font("FixtureSansNarrow.ttf", "Fixture Sans Narrow", panose=SANS_PANOSE, typographic_family="Fixture Sans")
# Fixed pitch wins over the sans-serif family class.
make_font("FixtureMono.ttf", "Fixture Mono", family_class=0x0800, panose=(2, 11, 6, 9, 2, 2, 2, 2, 2, 4),
          fixed=True)
make_font("FixtureScript.ttf", "Fixture Script", family_class=0x0A00, panose=(3, 1, 1, 1, 1, 1, 1, 1, 1, 1))
make_font("FixtureOrnament.ttf", "Fixture Ornament", family_class=0x0900, panose=(4, 0, 0, 0, 0, 0, 0, 0, 0, 0))
# A symbol font whose family bits say decorative.
make_font("FixtureSymbol.ttf", "Fixture Symbol", family_class=0x0900, panose=(5, 0, 0, 0, 0, 0, 0, 0, 0, 0),
          symbol=True, code_pages=(0x80000000, 0))
# No classification at all.
make_font("FixturePlain.ttf", "Fixture Plain")
# A vertical writing face: never listed.
make_font("FixtureVertical.ttf", "@Fixture Vertical", family_class=0x0800)

# Families that lack styles, for the style rules of font descriptions: bold only, and italic
# only. They live in their own folder so that the font list tests above do not see them.
os.makedirs("../fontstyles", exist_ok=True)
make_font("../fontstyles/FixtureHeavy-Bold.ttf", "Fixture Heavy", "Bold", weight=700, panose=SANS_PANOSE)
make_font("../fontstyles/FixtureSlanted-Italic.ttf", "Fixture Slanted", "Italic", italic=True, family_class=0x0105)

# A bitmap-only face: not an outline font, so never listed.
with open("FixtureBitmap.bdf", "w") as f:
    f.write("""STARTFONT 2.1
FONT -fixture-Fixture Bitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 6
FAMILY_NAME "Fixture Bitmap"
WEIGHT_NAME "Medium"
SLANT "R"
SPACING "C"
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 1000 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
FF
81
81
81
81
81
81
FF
ENDCHAR
ENDFONT
""")
