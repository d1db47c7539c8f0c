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

BOMB = ("M38,44 A26,26 0 1 1 37.9,44 Z "
        "M58,40 L64,22 L68,38 L80,12 L78,36 L96,24 L84,44 L100,46 L82,54 L94,66 L74,60 Z "
        "M44,14 L52,4 L54,18 Z M24,22 L16,8 L30,16 Z M70,74 L86,82 L72,84 Z M8,40 L0,32 L12,34 Z")

GAS_CYLINDER = ("M36,28 C36,20 42,16 50,16 C58,16 64,20 64,28 L64,92 C64,96 62,98 58,98 L42,98 "
                "C38,98 36,96 36,92 Z M44,6 H56 V16 H44 Z M40,2 H60 V8 H40 Z")

SKULL = ("M50,6 C72,6 84,20 84,38 C84,50 78,56 72,60 L72,70 C72,74 68,76 64,76 L36,76 C32,76 28,74 28,70 "
         "L28,60 C22,56 16,50 16,38 C16,20 28,6 50,6 Z "
         "M38,34 A9,9 0 1 0 38.1,34 Z M62,34 A9,9 0 1 0 62.1,34 Z "
         "M50,46 L45,56 L55,56 Z "
         "M36,66 H40 V76 H36 Z M48,66 H52 V76 H48 Z M60,66 H64 V76 H60 Z")
# The bones cross below the skull: two bars with round knobs.
BONES = ("M10,74 L16,68 L90,94 L84,100 Z M90,74 L84,68 L10,94 L16,100 Z "
         "M8,66 A6,6 0 1 0 8.1,66 Z M16,62 A6,6 0 1 0 16.1,62 Z "
         "M92,66 A6,6 0 1 0 92.1,66 Z M84,62 A6,6 0 1 0 84.1,62 Z "
         "M8,100 A6,6 0 1 0 8.1,100 Z M14,106 A6,6 0 1 0 14.1,106 Z "
         "M92,100 A6,6 0 1 0 92.1,100 Z M86,106 A6,6 0 1 0 86.1,106 Z")

EXCLAMATION = "M42,4 H58 L55,68 H45 Z M50,78 A9,9 0 1 1 49.9,78 Z"

HEALTH = ("M50,4 A14,14 0 1 1 49.9,4 Z "
          "M30,36 C36,32 44,34 50,38 C56,34 64,32 70,36 C82,42 90,56 92,98 L8,98 C10,56 18,42 30,36 Z")
# The star on the chest, drawn in the ground colour.
HEALTH_STAR = ("M50,46 L54,60 L68,54 L60,66 L74,72 L60,76 L66,90 L54,82 L50,96 L46,82 L34,90 L40,76 "
               "L26,72 L40,66 L32,54 L46,60 Z")

DEAD_TREE = ("M22,96 L24,54 L8,38 L11,35 L24,47 L24,26 L16,12 L20,10 L27,22 L30,6 L34,7 L31,30 "
             "L40,20 L43,23 L31,40 L30,96 Z "
             "M2,96 H48 V100 H2 Z")
DEAD_FISH = ("M54,78 C60,68 74,64 86,70 L98,62 L96,80 L98,96 L86,88 C74,94 60,90 54,80 Z "
             "M60,76 L66,82 M66,76 L60,82")
DEAD_FISH_EYE = "M59,75 L61,73 L67,79 L65,81 Z M65,73 L67,75 L61,81 L59,79 Z"

CORROSION_TOP = ("M18,4 L40,22 L34,28 L12,10 Z "           # left test tube
                 "M82,4 L60,22 L66,28 L88,10 Z "           # right test tube
                 "M36,30 C38,34 38,38 36,40 C34,38 34,34 36,30 Z M38,44 C40,48 40,52 38,54 C36,52 36,48 38,44 Z "
                 "M64,30 C66,34 66,38 64,40 C62,38 62,34 64,30 Z M62,44 C64,48 64,52 62,54 C60,52 60,48 62,44 Z")
CORROSION_HAND = ("M8,82 L8,68 C8,64 12,62 14,66 L14,60 C14,56 19,56 19,60 L19,58 C19,54 24,54 24,58 L24,60 "
                  "C24,56 29,56 29,60 L29,68 L34,64 C37,62 40,66 37,69 L30,80 L32,82 Z "
                  "M4,84 H44 V90 H4 Z")
CORROSION_BAR = ("M54,62 H96 V82 H54 L58,76 L54,72 Z M50,84 H98 V90 H50 Z")


def path(d, fill, evenodd=False):
    rule = ' fill-rule="evenodd"' if evenodd else ""
    return '<path d="%s" fill="%s"%s/>' % (d, fill, rule)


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
    if name == "skull":
        return placed(placed(path(BONES, colour), 0, -6, 1.0) + path(SKULL, colour, True), 8, 2, 0.84)
    if name == "exclamation":
        return path(EXCLAMATION, colour)
    if name == "health":
        return path(HEALTH, colour) + path(HEALTH_STAR, ground)
    if name == "environment":
        return (path(DEAD_TREE, colour) + path(DEAD_FISH, colour) + path(DEAD_FISH_EYE, ground)
                + path("M50,96 H98 V100 H50 Z", colour))
    if name == "corrosion":
        return path(CORROSION_TOP, colour) + path(CORROSION_HAND, colour) + path(CORROSION_BAR, colour)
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


def transport_label(ground, symbol_name, symbol_colour, number_text, line_colour, division=None):
    """ground: one colour, "stripes" (4.1), or a pair (upper, lower)."""
    outer = C - 6
    line_out = outer - 16 * 2 ** 0.5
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
        body.append(placed(symbol(symbol_name, symbol_colour, upper_ground), C - 115, 105, 2.3))
    digit_colour = line_colour[1] if isinstance(line_colour, tuple) else line_colour
    height = 80 if len(number_text) > 1 else 95
    body.append(number(number_text, C, 590 - height, height, digit_colour))
    return svg("\n".join(body))


def pictures():
    out = {}
    ghs = ["bomb", "flame", "flame_circle", "cylinder", "corrosion", "skull", "exclamation", "health",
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
