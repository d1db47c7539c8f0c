#!/usr/bin/env python3
"""Writes the 31 pictures of the GHS pictogram catalogue (resources/ghs/*.svg) and their
resource list (resources/ghs.qrc): the nine GHS hazard pictograms (a square on its point with a
red border, white ground and a black symbol) and the 22 dangerous-goods transport labels (the
square on its point with its inner line, the class colours, the symbol in the upper half and
the class number in the bottom corner).

The symbols are our own drawings, written by hand below as path data in a box of 100 x 100
units; this script only places them on their grounds. Every picture is 720 x 720 units of
paths with solid colours: no text, no embedded picture, no gradient. The output is committed;
run the script again after changing a drawing.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT_DIR = os.path.join(ROOT, "resources", "ghs")
QRC = os.path.join(ROOT, "resources", "ghs.qrc")

SIZE = 720
C = SIZE / 2
BLACK, WHITE = "#000000", "#FFFFFF"
GHS_RED = "#E30613"
ORANGE = "#F47B20"
RED = "#E2231A"
GREEN = "#00A651"
BLUE = "#0072BC"
YELLOW = "#FFDD00"

# --- symbols: hand-drawn path data in a 100 x 100 box (y down) ---------------------------------

FLAME = ("M50,2 C56,14 70,24 76,40 C82,56 78,72 66,84 C70,74 70,64 64,56 C62,66 56,72 50,76 "
         "C54,66 50,54 42,46 C42,58 34,64 33,74 C32,80 34,84 38,88 C26,84 20,72 22,58 "
         "C24,44 36,36 42,24 C46,16 48,8 50,2 Z M14,90 H86 V98 H14 Z")

FLAME_OVER_CIRCLE = ("M50,0 C55,10 66,18 70,30 C74,42 70,50 64,54 C64,46 60,40 56,36 C56,44 52,48 48,50 "
                     "C50,42 46,34 40,30 C40,38 34,44 34,52 C28,48 26,40 28,32 C30,22 40,16 44,10 "
                     "C46,6 48,4 50,0 Z "
                     "M50,50 A22,22 0 1 1 49.9,50 Z M50,62 A12,12 0 1 0 50.1,62 Z "
                     "M14,92 H86 V99 H14 Z")

BOMB = ("M40,44 A24,24 0 1 1 39.9,44 Z "
        # the burst: a ragged star above and right of the bomb
        "M54,46 L58,24 L64,38 L72,10 L74,34 L90,18 L82,42 L98,40 L84,52 L96,62 L78,60 L70,56 Z "
        # fragments flying off
        "M38,26 L44,12 L48,28 Z M22,34 L10,22 L26,28 Z M80,72 L94,80 L78,80 Z M10,52 L0,48 L12,46 Z "
        "M56,8 L60,0 L62,10 Z")

# Lying on its side, the valve raised to the upper left (drawn level, turned when placed).
GAS_CYLINDER_LYING = ("M28,34 H92 C95.3,34 98,36.7 98,40 V64 C98,67.3 95.3,70 92,70 H28 "
                      "C20,70 14,64 14,58 V46 C14,40 20,34 28,34 Z "
                      "M7,46.5 H15 V57.5 H7 Z M1,42 H9 V62 H1 Z")
# Standing upright, as on the labels of class 2.2.
GAS_CYLINDER = ("M34,30 C34,21 41,16 50,16 C59,16 66,21 66,30 L66,93 C66,96.3 63.3,99 60,99 L40,99 "
                "C36.7,99 34,96.3 34,93 Z M44,6 H56 V17 H44 Z M38,1 H62 V8 H38 Z")

SKULL = ("M50,2 C73,2 86,17 86,36 C86,48 80,56 74,60 L74,68 C74,73 70,76 65,76 L35,76 C30,76 26,73 26,68 "
         "L26,60 C20,56 14,48 14,36 C14,17 27,2 50,2 Z "
         "M37,30 A10,10 0 1 0 37.1,30 Z M63,30 A10,10 0 1 0 63.1,30 Z "
         "M50,44 L44,56 L56,56 Z "
         "M37,64 H41.5 V76 H37 Z M47.75,64 H52.25 V76 H47.75 Z M58.5,64 H63 V76 H58.5 Z")
# The bones cross below the jaw: two bars, each end a pair of knobs.
BONES = ("M13,69 L19,63 L87,93 L81,99 Z M87,69 L81,63 L13,93 L19,99 Z "
         "M10,64 A6,6 0 1 0 10.1,64 Z M17,58 A6,6 0 1 0 17.1,58 Z "
         "M90,64 A6,6 0 1 0 90.1,64 Z M83,58 A6,6 0 1 0 83.1,58 Z "
         "M10,98 A6,6 0 1 0 10.1,98 Z M17,104 A6,6 0 1 0 17.1,104 Z "
         "M90,98 A6,6 0 1 0 90.1,98 Z M83,104 A6,6 0 1 0 83.1,104 Z")

EXCLAMATION = "M39,2 H61 L56.5,66 H43.5 Z M50,74 A11,11 0 1 1 49.9,74 Z"

HEALTH = ("M50,0 A15,15 0 1 1 49.9,0 Z "
          "M30,34 C36,30 44,32 50,36 C56,32 64,30 70,34 C84,41 92,58 93,99 L7,99 C8,58 16,41 30,34 Z")
# The star on the chest, drawn in the ground colour.
HEALTH_STAR = ("M50,44 L54.5,59 L69,52 L61,65.5 L76,72 L61,76.5 L67,92 L54.5,83 L50,99 L45.5,83 L33,92 L39,76.5 "
               "L24,72 L39,65.5 L31,52 L45.5,59 Z")

# A bare tree on the left, its branches as strokes; a dead fish on its back on the right.
DEAD_TREE_TRUNK = "M19,90 L24.5,24 L31,24 L35,90 Z"
DEAD_TREE_BRANCHES = ("M26,62 L10,46 L7,32 M25,52 L14,40 M10,46 L3,43 "
                      "M29,48 L43,34 L45,20 M43,34 L54,28 M27.5,30 L19,12 M28,36 L37,20 L41,8")
GROUND = "M4,88 H96 V94 H4 Z"
DEAD_FISH = ("M44,77 C48,66 62,58 76,63 C81,65 84,68 87,72 L98,61 L95,77 L98,88 L87,83 "
             "C83,86 77,88 70,88 H54 C48,86 44,82 44,77 Z "
             "M57,62.5 L64,54 L69,61.5 Z M71,62 L79,54.5 L81,65 Z")
DEAD_FISH_EYE = "M50.5,70.5 L52.5,68.5 L59.5,75.5 L57.5,77.5 Z M57.5,68.5 L59.5,70.5 L52.5,77.5 L50.5,75.5 Z"

# Two test tubes at the top pour drops onto a metal plate (left) and a hand (right), both eaten
# where the liquid lands; a base below both.
TEST_TUBE = "M0,-6 H38 V-8 H43 V8 H38 V6 H0 A6,6 0 0 1 0,-6 Z"
CORROSION_DROPS = ("M41,42 C43,46 44,48 41,50 C38,48 39,46 41,42 Z "
                   "M41,53 C43,57 44,59 41,61 C38,59 39,57 41,53 Z "
                   "M60,42 C62,46 63,48 60,50 C57,48 58,46 60,42 Z "
                   "M60,53 C62,57 63,59 60,61 C57,59 58,57 60,53 Z")
CORROSION_PLATE = "M6,62 H34 L36,69 L38.5,64 L41,71 L43.5,64.5 L45,62 H46 V84 H6 Z"
CORROSION_HAND = ("M72,62 C76,58.5 84,58 90,60.5 L95,62.5 V84 H72 Z "
                  "M74,62.5 H59 A3,3 0 0 0 59,68.5 H74 Z "
                  "M74,70 H55 A3,3 0 0 0 55,76 H74 Z "
                  "M74,77.5 H57 A3,3 0 0 0 57,83.5 H74 Z")
# Where the drops have eaten into the hand, in the ground colour.
CORROSION_BITE = "M56,61.5 L58.5,66 L60.5,63.5 L62.5,67.5 L65,61.5 Z"
CORROSION_BASE = "M6,86 H94 V92 H6 Z"


def path(d, fill, evenodd=False):
    rule = ' fill-rule="evenodd"' if evenodd else ""
    return '<path d="%s" fill="%s"%s/>' % (d, fill, rule)


def parts(d, fill):
    """Each closed part of the path data filled on its own, so that overlapping parts drawn in
    opposite directions never cancel out."""
    return "".join(path(part.strip() + " Z", fill) for part in d.split("Z") if part.strip())


def stroke(d, colour, width):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, colour, width))


def placed(content, x, y, scale):
    return '<g transform="translate(%g,%g) scale(%g)">%s</g>' % (x, y, scale, content)


def symbol(name, colour, ground):
    """The symbol's elements in the 100 x 100 box."""
    if name == "flame":
        return path(FLAME, colour)
    if name == "flame_circle":
        return path(FLAME_OVER_CIRCLE, colour, True)
    if name == "bomb":
        return path(BOMB, colour)
    if name == "cylinder":
        return path(GAS_CYLINDER, colour)
    if name == "cylinder_lying":
        return '<g transform="rotate(24 50 52)">%s</g>' % path(GAS_CYLINDER_LYING, colour)
    if name == "skull":
        return placed(parts(BONES, colour) + path(SKULL, colour, True), 7, 0, 0.86)
    if name == "exclamation":
        return path(EXCLAMATION, colour)
    if name == "health":
        return path(HEALTH, colour) + path(HEALTH_STAR, ground)
    if name == "environment":
        return (path(DEAD_TREE_TRUNK, colour) + stroke(DEAD_TREE_BRANCHES, colour, 5.5)
                + path(GROUND, colour) + path(DEAD_FISH, colour) + path(DEAD_FISH_EYE, ground))
    if name == "corrosion":
        tubes = ('<g transform="translate(13,9) rotate(45)">%s</g>'
                 '<g transform="translate(87,9) rotate(135)">%s</g>') % (
                     path(TEST_TUBE, colour), path(TEST_TUBE, colour))
        return (tubes + path(CORROSION_DROPS, colour) + path(CORROSION_PLATE, colour)
                + parts(CORROSION_HAND, colour)
                + path(CORROSION_BITE, ground) + path(CORROSION_BASE, colour))
    raise ValueError(name)


# --- digits: strokes on a 10 x 16 grid ----------------------------------------------------------

DIGITS = {
    "1": "M2.5,3.5 L6,0 L6,16",
    "2": "M0.8,4 C0.8,1.4 2.8,0 5,0 C7.6,0 9.3,1.6 9.3,4 C9.3,7 6.5,8.8 0.6,16 L9.6,16",
    "3": "M0.8,2.6 C2,0.6 3.6,0 5,0 C7.6,0 9,1.6 9,4 C9,6.2 7.2,7.6 4.2,7.6 C7.8,7.6 9.6,9.4 9.6,11.8 "
         "C9.6,14.6 7.6,16 5,16 C3,16 1.2,15.2 0.4,13.4",
    "4": "M7.2,16 L7.2,0 L0.2,11.2 L9.8,11.2",
    "5": "M9,0 L1.8,0 L1,7.6 C2.2,6.6 3.6,6.2 5,6.2 C7.9,6.2 9.6,8.2 9.6,11 C9.6,14 7.6,16 5,16 "
         "C3,16 1.2,15.2 0.4,13.4",
    "6": "M9,2.6 C8.4,1 7,0 5.2,0 C1.8,0 0.5,3.8 0.5,9 C0.5,13.6 2.3,16 5.1,16 C7.8,16 9.6,14 9.6,11.2 "
         "C9.6,8.2 7.7,6.4 5.1,6.4 C2.8,6.4 0.8,8 0.6,10.4",
    "8": "M5,7.6 C2.4,7.6 1,6 1,3.8 C1,1.5 2.7,0 5,0 C7.3,0 9,1.5 9,3.8 C9,6 7.6,7.6 5,7.6 "
         "C2,7.6 0.4,9.4 0.4,11.8 C0.4,14.4 2.4,16 5,16 C7.6,16 9.6,14.4 9.6,11.8 C9.6,9.4 8,7.6 5,7.6 Z",
}
DIGIT_WIDTH = 10
DIGIT_GAP = 3.5
DOT_WIDTH = 4


def number(text, centre_x, top, height, colour):
    """The text of digits and points as strokes, centred at centre_x, height units tall."""
    scale = height / 16.0
    widths = [DOT_WIDTH if ch == "." else DIGIT_WIDTH for ch in text]
    total = sum(widths) + DIGIT_GAP * (len(text) - 1)
    x = centre_x - total * scale / 2
    parts = []
    for ch, w in zip(text, widths):
        if ch == ".":
            r = 1.4
            dot = "M%g,%g A%g,%g 0 1 1 %g,%g Z" % (w / 2, 16 - r, r, r, w / 2 - 0.01, 16 - r)
            parts.append(placed(path(dot, colour), x, top, scale))
        else:
            g = '<g transform="translate(%g,%g) scale(%g)">%s</g>' % (
                x, top, scale, stroke(DIGITS[ch], colour, 2.0))
            parts.append(g)
        x += (w + DIGIT_GAP) * scale
    return "".join(parts)


# --- grounds -------------------------------------------------------------------------------------------


def diamond(half, cx=C, cy=C):
    return "M%g,%g L%g,%g L%g,%g L%g,%g Z" % (cx, cy - half, cx + half, cy, cx, cy + half, cx - half, cy)


def half_ring(outer, inner, upper):
    s = -1 if upper else 1
    return "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (
        C - outer, C, C, C + s * outer, C + outer, C, C + inner, C, C, C + s * inner, C - inner, C)


def half_diamond(half, upper):
    s = -1 if upper else 1
    return "M%g,%g L%g,%g L%g,%g Z" % (C - half, C, C, C + s * half, C + half, C)


def svg(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '%s\n</svg>\n' % (SIZE, SIZE, SIZE, SIZE, body))


def ghs_pictogram(name):
    outer = C - 6
    border = 44  # across the border, measured square to the edge
    inner = outer - border * 2 ** 0.5
    body = [path(diamond(outer), GHS_RED), path(diamond(inner), WHITE)]
    body.append(placed(symbol(name, BLACK, WHITE), C - 165, C - 170, 3.3))
    return svg("\n".join(body))


# Each symbol's scale and top edge on the transport labels: as large as the upper half holds,
# clear of the inner line and above the middle, where two-coloured labels change their ground.
TRANSPORT_PLACE = {
    "bomb": (2.5, 96),
    "flame": (2.8, 72),
    "flame_circle": (2.8, 72),
    "cylinder": (2.45, 104),
    "skull": (2.65, 92),
    "corrosion": (2.2, 140),
}


def transport_label(ground, symbol_name, symbol_colour, number_text, line_colour, division=None):
    """ground: one colour, "stripes" (4.1), or a pair (upper, lower)."""
    outer = C - 6
    line_out = outer - 25 * 2 ** 0.5  # 5 mm inside the edge of a 100 mm label
    line_in = line_out - 6 * 2 ** 0.5
    body = []
    if isinstance(ground, tuple):
        upper, lower = ground
        body.append(path(half_diamond(outer, True), upper))
        body.append(path(half_diamond(outer, False), lower))
    elif ground == "stripes":
        body.append(path(diamond(outer), WHITE))
        # Seven red stripes, cut to the diamond by their own outlines.
        stripe = 2 * outer / 14
        for i in range(7):
            x0 = C - outer + (2 * i + 0.5) * stripe
            x1 = x0 + stripe
            pts = []
            for x in (x0, x1):
                h = outer - abs(x - C)
                pts.append((x, C - h, C + h))
            (xa, ta, ba), (xb, tb, bb) = pts
            # Include the corner when a stripe straddles the centre line.
            if xa < C < xb:
                d = "M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" % (
                    xa, ta, C, C - outer, xb, tb, xb, bb, C, C + outer, xa, ba)
            else:
                d = "M%g,%g L%g,%g L%g,%g L%g,%g Z" % (xa, ta, xb, tb, xb, bb, xa, ba)
            body.append(path(d, RED))
    else:
        body.append(path(diamond(outer), ground))
    if isinstance(line_colour, tuple):
        body.append(path(half_ring(line_out, line_in, True), line_colour[0]))
        body.append(path(half_ring(line_out, line_in, False), line_colour[1]))
    else:
        body.append(path(diamond(line_out) + " " + diamond(line_in), line_colour, True))
    upper_ground = ground[0] if isinstance(ground, tuple) else (WHITE if ground == "stripes" else ground)
    if division:
        body.append(number(division, C, 170, 130, symbol_colour))
    else:
        scale, top = TRANSPORT_PLACE[symbol_name]
        body.append(placed(symbol(symbol_name, symbol_colour, upper_ground), C - 50 * scale, top, scale))
    digit_colour = line_colour[1] if isinstance(line_colour, tuple) else line_colour
    height = 80 if len(number_text) > 1 else 95
    body.append(number(number_text, C, 590 - height, height, digit_colour))
    return svg("\n".join(body))


def pictures():
    out = {}
    ghs = ["bomb", "flame", "flame_circle", "cylinder_lying", "corrosion", "skull", "exclamation", "health",
           "environment"]
    for i, name in enumerate(ghs, 1):
        out["GHS%02d" % i] = ghs_pictogram(name)
    out["DIV11b"] = transport_label(ORANGE, "bomb", BLACK, "1", BLACK)
    out["DIV12b"] = transport_label(ORANGE, "bomb", BLACK, "1", BLACK)
    out["DIV13b"] = transport_label(ORANGE, "bomb", BLACK, "1", BLACK)
    out["DIV14b"] = transport_label(ORANGE, None, BLACK, "1", BLACK, "1.4")
    out["DIV15b"] = transport_label(ORANGE, None, BLACK, "1", BLACK, "1.5")
    out["DIV16b"] = transport_label(ORANGE, None, BLACK, "1", BLACK, "1.6")
    out["DIV21b"] = transport_label(RED, "flame", BLACK, "2", BLACK)
    out["DIV21w"] = transport_label(RED, "flame", WHITE, "2", WHITE)
    out["DIV22b"] = transport_label(GREEN, "cylinder", BLACK, "2", BLACK)
    out["DIV22w"] = transport_label(GREEN, "cylinder", WHITE, "2", WHITE)
    out["DIV23b"] = transport_label(WHITE, "skull", BLACK, "2", BLACK)
    out["DIV30b"] = transport_label(RED, "flame", BLACK, "3", BLACK)
    out["DIV30w"] = transport_label(RED, "flame", WHITE, "3", WHITE)
    out["DIV41b"] = transport_label("stripes", "flame", BLACK, "4", BLACK)
    out["DIV42b"] = transport_label((WHITE, RED), "flame", BLACK, "4", BLACK)
    out["DIV43b"] = transport_label(BLUE, "flame", BLACK, "4", BLACK)
    out["DIV43w"] = transport_label(BLUE, "flame", WHITE, "4", WHITE)
    out["DIV51b"] = transport_label(YELLOW, "flame_circle", BLACK, "5.1", BLACK)
    out["DIV52b"] = transport_label((RED, YELLOW), "flame", BLACK, "5.2", BLACK)
    out["DIV52w"] = transport_label((RED, YELLOW), "flame", WHITE, "5.2", BLACK)
    out["DIV61b"] = transport_label(WHITE, "skull", BLACK, "6", BLACK)
    out["DIV80b"] = transport_label((WHITE, BLACK), "corrosion", BLACK, "8", (BLACK, WHITE))
    return out


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    pics = pictures()
    for name, text in pics.items():
        with open(os.path.join(OUT_DIR, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    lines = ["<RCC>", '  <qresource prefix="/res">']
    for name in pics:
        lines.append('    <file alias="%s.svg">ghs/%s.svg</file>' % (name.upper(), name))
    lines += ["  </qresource>", "</RCC>"]
    with open(QRC, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
