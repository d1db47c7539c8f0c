#!/usr/bin/env python3
"""Makes the texture and structure pictures that the program ships in
resources/Gemeinsame Dateien/Füllmuster/ (opaque tiling textures) and
resources/Gemeinsame Dateien/Strukturen/ (semi-transparent surface reliefs laid over a fill).

Every picture tiles seamlessly: its noise and waves are periodic over the picture's size.
The pictures are made from fixed seeds, so running the script again gives the same files.
Only the Python standard library is used.

    scripts/make_paint_pictures.py [resources folder]
"""
import math
import os
import random
import struct
import sys
import zlib

SIZE = 128


# --- PNG and BMP writing ------------------------------------------------------------------------

def write_png(path, width, height, rows, alpha):
    """rows: list of rows, each a list of (r, g, b) or (r, g, b, a) tuples."""
    colour_type = 6 if alpha else 2
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for px in row:
            raw.extend(px if alpha else px[:3])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_bmp(path, width, height, rows):
    """24-bit bottom-up BMP."""
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in (px[:3] for px in row):
            line.extend((b, g, r))
        line.extend(b"\0" * (stride - len(line)))
        pixels.extend(line)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


# --- periodic noise -------------------------------------------------------------------------------

class PeriodicNoise:
    """Value noise on a lattice that wraps around the picture, summed over octaves."""

    def __init__(self, seed, cells=8, octaves=4):
        rnd = random.Random(seed)
        self.layers = []
        for o in range(octaves):
            n = cells << o
            if n > SIZE:
                break
            self.layers.append((n, [[rnd.random() for _ in range(n)] for _ in range(n)], 0.5 ** o))
        self.total = sum(w for _, _, w in self.layers)

    def __call__(self, x, y):
        value = 0.0
        for n, grid, weight in self.layers:
            fx, fy = x * n / SIZE, y * n / SIZE
            ix, iy = int(math.floor(fx)), int(math.floor(fy))
            tx, ty = fx - ix, fy - iy
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            x0, x1, y0, y1 = ix % n, (ix + 1) % n, iy % n, (iy + 1) % n
            top = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
            bottom = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
            value += (top + (bottom - top) * ty) * weight
        return value / self.total  # 0 .. 1


class PeriodicCells:
    """Distance to the nearest of a set of points, the picture wrapping around (Worley noise)."""

    def __init__(self, seed, count):
        rnd = random.Random(seed)
        self.points = [(rnd.random() * SIZE, rnd.random() * SIZE) for _ in range(count)]
        self.scale = SIZE / math.sqrt(count)

    def __call__(self, x, y):
        best, second = 1e9, 1e9
        for px, py in self.points:
            dx = abs(x - px)
            dy = abs(y - py)
            dx, dy = min(dx, SIZE - dx), min(dy, SIZE - dy)
            d = math.hypot(dx, dy)
            if d < best:
                best, second = d, best
            elif d < second:
                second = d
        return best / self.scale, second / self.scale


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(clamp(a + (b - a) * t) for a, b in zip(c1, c2))


def picture(shade):
    return [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]


# --- textures -------------------------------------------------------------------------------------

def paper():
    fine = PeriodicNoise(11, cells=32, octaves=2)
    cloud = PeriodicNoise(12, cells=4, octaves=3)
    return picture(lambda x, y: mix((236, 230, 214), (250, 247, 238), 0.6 * cloud(x, y) + 0.5 * fine(x, y) - 0.05))


def linen():
    noise = PeriodicNoise(21, cells=16, octaves=3)
    def shade(x, y):
        warp = 0.5 + 0.5 * math.cos(2 * math.pi * x * 32 / SIZE)
        weft = 0.5 + 0.5 * math.cos(2 * math.pi * y * 32 / SIZE)
        over = warp if (x // 4 + y // 4) % 2 == 0 else weft
        return mix((196, 182, 152), (238, 228, 204), 0.55 * over + 0.45 * noise(x, y))
    return picture(shade)


def wood():
    grain = PeriodicNoise(31, cells=4, octaves=4)
    fine = PeriodicNoise(32, cells=64, octaves=1)
    def shade(x, y):
        ring = 0.5 + 0.5 * math.sin(2 * math.pi * (6 * y / SIZE + 1.6 * grain(x, y)))
        return mix((120, 72, 36), (196, 140, 86), 0.8 * ring ** 1.5 + 0.2 * fine(x, y))
    return picture(shade)


def marble():
    turbulence = PeriodicNoise(41, cells=4, octaves=5)
    def shade(x, y):
        vein = abs(math.sin(2 * math.pi * (2 * x / SIZE + y / SIZE + 2.2 * turbulence(x, y))))
        return mix((118, 122, 130), (242, 241, 236), vein ** 0.35)
    return picture(shade)


def stone():
    cells = PeriodicCells(51, 24)
    noise = PeriodicNoise(52, cells=16, octaves=3)
    def shade(x, y):
        near, second = cells(x, y)
        edge = min(1.0, (second - near) * 3)
        return mix((84, 82, 78), (168, 164, 156), 0.7 * edge + 0.3 * noise(x, y))
    return picture(shade)


def cork():
    rnd = random.Random(61)
    noise = PeriodicNoise(62, cells=32, octaves=3)
    speckle = [[rnd.random() for _ in range(SIZE)] for _ in range(SIZE)]
    def shade(x, y):
        dark = 0.35 if speckle[y][x] > 0.93 else 0.0
        return mix((142, 96, 52), (214, 168, 112), noise(x, y) - dark)
    return picture(shade)


def sand():
    rnd = random.Random(71)
    ripple = PeriodicNoise(72, cells=4, octaves=2)
    grains = [[rnd.random() for _ in range(SIZE)] for _ in range(SIZE)]
    def shade(x, y):
        wave = 0.5 + 0.5 * math.sin(2 * math.pi * (3 * x / SIZE + 0.8 * ripple(x, y)))
        return mix((206, 178, 128), (240, 222, 176), 0.45 * wave + 0.55 * grains[y][x])
    return picture(shade)


def granite():
    rnd = random.Random(81)
    noise = PeriodicNoise(82, cells=32, octaves=2)
    dots = [[rnd.random() for _ in range(SIZE)] for _ in range(SIZE)]
    def shade(x, y):
        d = dots[y][x] * 0.6 + noise(x, y) * 0.4
        if d > 0.72:
            return (28, 26, 28)
        if d < 0.22:
            return (206, 150, 140)
        return mix((120, 118, 122), (196, 194, 198), d)
    return picture(shade)


def denim():
    noise = PeriodicNoise(91, cells=64, octaves=1)
    def shade(x, y):
        twill = 0.5 + 0.5 * math.cos(2 * math.pi * (x + y) * 16 / SIZE)
        return mix((34, 56, 102), (92, 120, 168), 0.6 * twill + 0.4 * noise(x, y))
    return picture(shade)


def parchment():
    blotch = PeriodicNoise(101, cells=4, octaves=4)
    return picture(lambda x, y: mix((214, 190, 140), (246, 234, 204), 1.4 * blotch(x, y) - 0.2))


TEXTURES = [
    ("Papier.png", paper), ("Leinen.png", linen), ("Holz.png", wood), ("Marmor.png", marble),
    ("Stein.png", stone), ("Kork.png", cork), ("Sand.bmp", sand), ("Granit.png", granite),
    ("Jeans.png", denim), ("Pergament.png", parchment),
]


# --- structures -----------------------------------------------------------------------------------

def relief(height, strength):
    """Light from the top left on a height field: white where a slope faces the light, black
    where it turns away, the alpha growing with the slope."""
    h = [[height(x, y) for x in range(SIZE)] for y in range(SIZE)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            slope = (h[y][x] - h[(y + 1) % SIZE][(x + 1) % SIZE]) * strength
            a = clamp(min(abs(slope), 1.0) * 160)
            row.append((255, 255, 255, a) if slope > 0 else (0, 0, 0, a))
        rows.append(row)
    return rows


def linen_relief():
    noise = PeriodicNoise(111, cells=16, octaves=2)
    def height(x, y):
        warp = math.cos(2 * math.pi * x * 32 / SIZE)
        weft = math.cos(2 * math.pi * y * 32 / SIZE)
        return (warp if (x // 4 + y // 4) % 2 == 0 else weft) + 0.4 * noise(x, y)
    return relief(height, 0.45)


def paper_relief():
    noise = PeriodicNoise(121, cells=32, octaves=3)
    return relief(noise, 6)


def leather_relief():
    cells = PeriodicCells(131, 40)
    def height(x, y):
        near, second = cells(x, y)
        return min(1.0, (second - near) * 2.5)
    return relief(height, 1.8)


def plaster_relief():
    noise = PeriodicNoise(141, cells=8, octaves=5)
    return relief(noise, 9)


def woodchip_relief():
    rnd = random.Random(151)
    chips = [(rnd.random() * SIZE, rnd.random() * SIZE, 1.5 + rnd.random() * 2.5) for _ in range(90)]
    def height(x, y):
        v = 0.0
        for cx, cy, r in chips:
            dx = abs(x - cx)
            dy = abs(y - cy)
            dx, dy = min(dx, SIZE - dx), min(dy, SIZE - dy)
            d = math.hypot(dx, dy)
            if d < r:
                v = max(v, 1 - d / r)
        return v
    return relief(height, 1.2)


def wave_relief():
    return relief(lambda x, y: math.sin(2 * math.pi * (4 * y / SIZE + 0.15 * math.sin(2 * math.pi * x / SIZE))), 1.2)


STRUCTURES = [
    ("Leinen.png", linen_relief), ("Papier.png", paper_relief), ("Leder.png", leather_relief),
    ("Putz.png", plaster_relief), ("Raufaser.png", woodchip_relief), ("Wellen.png", wave_relief),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    shared = os.path.join(resources, "Gemeinsame Dateien")
    textures = os.path.join(shared, "Füllmuster")
    structures = os.path.join(shared, "Strukturen")
    os.makedirs(textures, exist_ok=True)
    os.makedirs(structures, exist_ok=True)
    for name, make in TEXTURES:
        rows = make()
        path = os.path.join(textures, name)
        if name.endswith(".bmp"):
            write_bmp(path, SIZE, SIZE, rows)
        else:
            write_png(path, SIZE, SIZE, rows, alpha=False)
        print(path)
    for name, make in STRUCTURES:
        path = os.path.join(structures, name)
        write_png(path, SIZE, SIZE, make(), alpha=True)
        print(path)


if __name__ == "__main__":
    main()
