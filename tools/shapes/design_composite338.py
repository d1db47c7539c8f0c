#!/usr/bin/env python3
"""The designed composite shapes 338 to 350: the flower (338), the desk globe (339), the male and
female signs (340, 341), the padlock (342), the bell (343), the horn (345), the spoked wheel
(346, laid out by its rule and gap table), the ringed planet (347), the apple (348), the eye (349)
and the horseshoe (350). The pear (344) and the hourglass (351) are given in full
(src/shapes/composite/GivenComposites.cpp).

python3 tools/shapes/design_composite338.py           checks every shape
python3 tools/shapes/design_composite338.py 346 349   checks those
python3 tools/shapes/design_composite338.py --write   and writes DesignedComposites338.cpp
"""
import math
import os

from compositedesign import (Composite, Outline, arc_from_to, arc_stops, arc_through, circle_through, draw, ellipse,
                             line, m, main, snap)
from shapedesign import Part, arc_parts, mirror_x, reverse, start_at

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'shapes', 'composite', 'DesignedComposites338.cpp')


# --- 338 the flower --------------------------------------------------------------------------------

def petal(n0, tip, n1, normal, pieces, split=False):
    """A petal from notch n0 over its tip to notch n1: a circular arc tangent to the square's edge
    at the tip (its centre on the normal through the tip), through the notches within a little."""
    # the radius that puts the notches, on average, on the circle
    def miss(r):
        c = (tip[0] - normal[0] * r, tip[1] - normal[1] * r)
        return (math.dist(c, n0) + math.dist(c, n1)) / 2 - r
    lo, hi = 0.1, 0.4
    for _ in range(60):
        mid = (lo + hi) / 2
        if miss(mid) > 0:
            lo = mid
        else:
            hi = mid
    r = (lo + hi) / 2
    c = (tip[0] - normal[0] * r, tip[1] - normal[1] * r)
    first, second = arc_from_to(c, r, r, n0, tip, pieces[0]), arc_from_to(c, r, r, tip, n1, pieces[1])
    return (first, second) if split else first + second


def shape338():
    notches = [(0.717, 0.221), (0.852, 0.647), (0.5, 0.910), (0.147, 0.647), (0.282, 0.221)]
    right_top, right_bottom = petal(notches[0], (1, 0.435), notches[1], (1, 0), (2, 2), split=True)
    lower_right = petal(notches[1], (0.674, 1), notches[2], (0, 1), (3, 2))
    lower_left = m(lower_right)
    left = m(right_top + right_bottom)
    top = petal(notches[4], (0.5, 0), notches[0], (0, -1), (2, 2))
    flower = right_bottom + lower_right + lower_left + left + top + right_top
    for notch in notches:  # the mirrored notches onto the listed ones
        for p in list(flower):
            if 0 < math.dist(p.end, notch) < 0.0015:
                flower = snap(flower, p.end, notch)
    centre = arc_from_to((0.5005, 0.5075), 0.1455, 0.1495, (0.646, 0.508), (0.646, 0.508), 8, ccw=True)
    return Composite(338, [Outline('flower', flower, 0, 22, first=(1, 0.435),
                                   landmarks=[(0.5, 0), (0, 0.435), (0.325, 1, 0.003), (0.674, 1, 0.003)] + notches),
                           Outline('centre', centre, 0, 8, hole=True, first=(0.646, 0.508),
                                   extents=(0.355, 0.358, 0.646, 0.657))],
                     filled=[(0.5, 0.2), (0.85, 0.45), (0.3, 0.8)], empty=[(0.5, 0.5), (0.5, 0.95), (0.05, 0.05)])


# --- 339 the desk globe -----------------------------------------------------------------------------

def shape339():
    c = (0.4355, 0.372)
    ball, arm_out, arm_in = (0.4355, 0.372), (0.5645, 0.475), (0.4975, 0.425)

    def plate_end(x, top_to_bottom):
        """The curved end of the base plate about (x, 0.9685), four curves."""
        if top_to_bottom:
            return arc_stops((x, 0.9685), 0.0315, 0.0315, (x, 0.937), (x, 1), [-45, 0, 45], (1, 1, 1, 1))
        return arc_stops((x, 0.9685), 0.0315, 0.0315, (x, 1), (x, 0.937), [135, 180, 225], (1, 1, 1, 1))
    ca = (0.4355, 0.376)  # the arm's centre: its rightmost point is the start
    globe = arc_from_to(ca, *arm_out, (1, 0.376), (0.492, 0.853), 2)
    globe += [line((0.492, 0.853), (0.492, 0.937)), line((0.492, 0.937), (0.8245, 0.937))]
    globe += plate_end(0.8245, True) + [line((0.8245, 1), (0.0855, 1))] + plate_end(0.0855, False)
    globe += [line((0.0855, 0.937), (0.418, 0.937)), line((0.418, 0.937), (0.418, 0.853))]
    globe += arc_from_to(ca, *arm_out, (0.418, 0.853), (0.018, 0.691), 1) + [line((0.018, 0.691), (0.104, 0.618))]
    globe += arc_stops(c, *ball, (0.104, 0.618), (0.724, 0.089), [180, 270], (1, 2, 1))
    globe += [line((0.724, 0.089), (0.811, 0.016))] + arc_from_to(ca, *arm_out, (0.811, 0.016), (1, 0.376), 1)
    slot = [line((0.809, 0.097), (0.766, 0.133))]
    slot += arc_stops(c, *ball, (0.766, 0.133), (0.156, 0.654), [0, 90], (1, 2, 1))
    slot += [line((0.156, 0.654), (0.112, 0.691))]
    slot += arc_stops(c, *arm_in, (0.112, 0.691), (0.809, 0.097), [90, 0], (1, 2, 1), ccw=True)
    return Composite(339, [Outline('globe', globe, 7, 16, first=(1, 0.376), landmarks=[(0, 0.375), (0.44, 0)]),
                           Outline('slot between ball and arm', slot, 2, 8, hole=True, first=(0.809, 0.097),
                                   extents=(0.112, 0.097, 0.933, 0.797))],
                     rect=(0.089, 0.14, 0.688, 0.474),
                     filled=[(0.4, 0.35), (0.97, 0.38), (0.455, 0.9), (0.2, 0.97)], empty=[(0.9, 0.38), (0.3, 0.9)])


# --- 345 the horn ------------------------------------------------------------------------------------------

def shape345():
    horn = draw((1, 0.816), ('c', 0.96, 0.68, 0.87, 0.58, 0.795, 0.549),
                ('s', [(0.808, 0.68), (0.76, 0.92), (0.615, 1), (0.47, 0.92), (0.421, 0.68), (0.463, 0.463)], 80, -70),
                (0.438, 0.463), (0.418, 0.463), (0.418, 0.481), (0.38, 0.481), (0.38, 0.501), (0.316, 0.501),
                ('s', [(0.29, 0.585), (0.2, 0.632), (0.09, 0.6), (0.02, 0.5), (0, 0.408), (0.02, 0.31), (0.08, 0.22),
                       (0.17, 0.183), (0.26, 0.21), (0.316, 0.315)], 110, 70),
                (0.38, 0.315), (0.38, 0.335), (0.418, 0.335), (0.418, 0.352), (0.438, 0.352),
                ('s', [(0.754, 0.29), (1, 0)], -5, -50), (1, 0.816))
    loop = ellipse(0.615, 0.6685, 0.11, 0.1875, 0, 8, ccw=True)
    loop = snap(loop, loop[0].start, (0.725, 0.668))
    return Composite(345, [Outline('horn', horn, 12, 19, first=(1, 0.816),
                                   kinds='C' + 'C' * 6 + 'L' * 6 + 'C' * 10 + 'L' * 5 + 'CC' + 'L',
                                   landmarks=[(0.615, 1), (0, 0.408), (0.754, 0.29)]),
                           Outline('inside of the loop', loop, 0, 8, hole=True, first=(0.725, 0.668),
                                   extents=(0.505, 0.481, 0.725, 0.856))],
                     rect=(0.011, 0.338, 0.989, 0.134),
                     filled=[(0.13, 0.4), (0.7, 0.4), (0.95, 0.5)], empty=[(0.615, 0.668), (0.95, 0.75)])


# --- 340 and 341: the male and female signs --------------------------------------------------------

def shape340():
    c = (0.383, 0.617)
    ring = arc_stops(c, 0.383, 0.383, (0.704, 0.406), (0.593, 0.296), [90, 180], (3, 2, 3))
    body = [line((1, 0.346), (0.882, 0.228)), line((0.882, 0.228), (0.704, 0.406))] + ring + \
        [line((0.593, 0.296), (0.772, 0.117)), line((0.772, 0.117), (0.653, 0)), line((0.653, 0), (1, 0)),
         line((1, 0), (1, 0.346))]
    hole = arc_from_to(c, 0.227, 0.227, (0.61, 0.617), (0.61, 0.617), 8, ccw=True)
    return Composite(340, [Outline('ring with arrow', body, 6, 8, first=(1, 0.346), kinds='LL' + 'C' * 8 + 'LLLL',
                                   landmarks=[(0, 0.617), (0.383, 1)]),
                           Outline('inside of the ring', hole, 0, 8, hole=True, first=(0.61, 0.617),
                                   extents=(0.156, 0.39, 0.61, 0.843))],
                     filled=[(0.05, 0.617), (0.9, 0.1), (0.8, 0.2)], empty=[(0.383, 0.617), (0.9, 0.9), (0.05, 0.05)])


def shape341():
    c = (0.5, 0.334)
    right = arc_from_to(c, 0.5, 0.334, (1, 0.334), (0.602, 0.662), 2)
    left = arc_stops(c, 0.5, 0.334, (0.397, 0.662), (1, 0.334), [180, 270], (2, 2, 2))
    pts = [(0.602, 0.662), (0.602, 0.754), (0.764, 0.754), (0.764, 0.892), (0.602, 0.892), (0.602, 1),
           (0.397, 1), (0.397, 0.892), (0.235, 0.892), (0.235, 0.754), (0.397, 0.754), (0.397, 0.662)]
    cross = [line(a, b) for a, b in zip(pts, pts[1:])]
    hole = arc_from_to((0.4995, 0.3345), 0.2955, 0.1975, (0.795, 0.334), (0.795, 0.334), 8, ccw=True)
    return Composite(341, [Outline('ring with cross', right + cross + left, 11, 8, first=(1, 0.334),
                                   kinds='CC' + 'L' * 11 + 'C' * 6, landmarks=[(0.5, 0), (0, 0.334)]),
                           Outline('inside of the ring', hole, 0, 8, hole=True, first=(0.795, 0.334),
                                   extents=(0.204, 0.137, 0.795, 0.532))],
                     filled=[(0.5, 0.6), (0.5, 0.95), (0.25, 0.8), (0.5, 0.05)], empty=[(0.5, 0.334), (0.2, 0.95)])


# --- 346 the wheel ----------------------------------------------------------------------------------

WHEEL_GAPS = [  # outline, gap k, parts (R rim, S side, X short, Z short of no length), first point
    (2, 1, 'RSS', (0.863, 0.323)), (3, 2, 'RSXS', (0.769, 0.198)), (4, 0, 'RSXS', (0.903, 0.476)),
    (5, 3, 'RSXS', (0.632, 0.118)), (6, 15, 'SXSR', (0.903, 0.524)), (7, 4, 'SRSX', (0.473, 0.377)),
    (8, 14, 'SXSR', (0.863, 0.678)), (9, 5, 'SRS', (0.427, 0.396)), (10, 6, 'SRSX', (0.394, 0.430)),
    (11, 13, 'SXSR', (0.766, 0.804)), (12, 7, 'SRS', (0.375, 0.476)), (13, 12, 'SXSR', (0.629, 0.883)),
    (14, 8, 'XSRS', (0.376, 0.525)), (15, 11, 'SSR', (0.473, 0.903)), (16, 9, 'XSRS', (0.396, 0.571)),
    (17, 10, 'ZSRS', (0.430, 0.605))]
RIM, HALF_SPOKE, CUT_RADIUS, TIP_RADIUS = 0.404, 0.024, 0.129, 0.127


def polar(r, direction):
    """The point r from the centre in the direction (degrees, turning upwards)."""
    a = math.radians(direction)
    return (0.5 + r * math.cos(a), 0.5 - r * math.sin(a))


def spoke_side(direction, towards, radius):
    """The point at that distance from the centre on the side of the spoke in the direction that
    faces the gap (towards +1: the side of higher directions)."""
    a = math.radians(direction)
    along = math.sqrt(radius * radius - HALF_SPOKE * HALF_SPOKE)
    ux, uy = math.cos(a), -math.sin(a)
    nx, ny = -math.sin(a) * towards, -math.cos(a) * towards
    return (0.5 + along * ux + HALF_SPOKE * nx, 0.5 + along * uy + HALF_SPOKE * ny)


def wheel_gap(k, parts, first):
    """Gap k between spokes k and k + 1, counter-clockwise: the rim from spoke k's side to spoke
    k + 1's, in along spoke k + 1, across the tip (when it is cut), out along spoke k."""
    d0, d1 = 22.5 * k, 22.5 * (k + 1)
    rim0, rim1 = spoke_side(d0, 1, RIM), spoke_side(d1, -1, RIM)
    cut = 'X' in parts
    if cut:
        in1, in0 = spoke_side(d1, -1, CUT_RADIUS), spoke_side(d0, 1, CUT_RADIUS)
    else:
        in1 = in0 = polar(TIP_RADIUS, (d0 + d1) / 2)
    kinds = parts.replace('Z', 'X')
    # where the first point lies in the cycle rim, side in, [short], side out
    cycle = ['R', 'S1', 'X', 'S0'] if cut or 'Z' in parts else ['R', 'S1', 'S0']
    starts = {'R': 'rim0', 'S1': 'rim1', 'X': 'in1', 'S0': 'in0'}
    seq = [c[0] for c in cycle]
    shift = next(i for i in range(len(cycle)) if ''.join(seq[i:] + seq[:i]) == kinds
                 and (kinds[0] != 'S' or True))
    # two sides begin the gap only in the one order the table gives: the first point decides
    candidates = [i for i in range(len(cycle)) if ''.join(seq[i:] + seq[:i]) == kinds]
    pts = {'rim0': rim0, 'rim1': rim1, 'in1': in1, 'in0': in0}
    shift = min(candidates, key=lambda i: math.dist(pts[starts[cycle[i]]], first))
    at = starts[cycle[shift]]
    # the table's first point: a rim point is moved there, the inner points move together
    delta = (first[0] - pts[at][0], first[1] - pts[at][1])
    if at.startswith('rim'):
        pts[at] = first
    else:
        pts['in0'] = (pts['in0'][0] + delta[0], pts['in0'][1] + delta[1])
        pts['in1'] = (pts['in1'][0] + delta[0], pts['in1'][1] + delta[1])
    rim = arc_from_to((0.5, 0.5), RIM, RIM, pts['rim0'], pts['rim1'], 1, ccw=True)
    made = {'R': rim[0], 'S1': line(pts['rim1'], pts['in1']), 'X': line(pts['in1'], pts['in0']),
            'S0': line(pts['in0'], pts['rim0'])}
    return [made[c] for c in cycle[shift:] + cycle[:shift]]


def shape346():
    disc = ellipse(0.5, 0.5, 0.5, 0.5, 0, 8)
    outlines = [Outline('wheel disc', disc, 0, 8, first=(1, 0.5))]
    for number, k, parts, first in WHEEL_GAPS:
        gap = wheel_gap(k, parts, first)
        for p in gap:  # the wheel's tolerances, on the rounded points
            for q in (p.start, p.end):
                r = math.dist((round(q[0], 3), round(q[1], 3)), (0.5, 0.5))
                if not (0.403 <= r <= 0.405 or 0.1255 <= r <= 0.132):
                    raise SystemExit(f'shape 346: gap {k} has a point {r:.4f} from the centre')
            if p.kind == 'L' and math.dist(p.start, p.end) < 0.2:
                n = math.dist(*[(round(q[0], 3), round(q[1], 3)) for q in (p.start, p.end)])
                if not (n == 0) == ('Z' in parts) or n > 0.005 or 0 < n < 0.001:
                    raise SystemExit(f'shape 346: gap {k} has a short line {n:.4f} long')
        lines = parts.count('S') + parts.count('X') + parts.count('Z')
        zero = [parts.index('Z')] if 'Z' in parts else []
        outlines.append(Outline(f'gap {k}', gap, lines, 1, hole=True, first=first, kinds=parts.replace('R', 'C')
                                .replace('S', 'L').replace('X', 'L').replace('Z', 'L'), zero_lines=zero))
    axle = ellipse(0.5, 0.5, 0.0515, 0.051, -90, 8, ccw=True)
    axle = snap(axle, axle[0].start, (0.5, 0.449))
    outlines.append(Outline('axle', axle, 0, 8, hole=True, first=(0.5, 0.449), extents=(0.448, 0.449, 0.551, 0.551)))
    return Composite(346, outlines, filled=[(0.75, 0.5), (0.58, 0.47), (0.95, 0.5)],
                     empty=[(0.5, 0.5), (0.75, 0.33)])


# --- 349 the eye -------------------------------------------------------------------------------------

def along(f, df, xs):
    """Curves along y = f(x) through the x values, each with the slope df at its ends."""
    parts = []
    for xa, xb in zip(xs, xs[1:]):
        d = (xb - xa) / 3
        parts.append(Part('C', [(xa, f(xa)), (xa + d, f(xa) + df(xa) * d), (xb - d, f(xb) - df(xb) * d), (xb, f(xb))]))
    return parts


def almond(left, right, top, bottom, power=2.5):
    """The edges of an almond with sharp corners on y = 0.501 between x left and right, reaching y
    top and bottom: y = 0.501 -+ height·(1 − |u|^power)."""
    mid, half = (left + right) / 2, (right - left) / 2

    def edge(height):
        def f(x):
            u = abs(x - mid) / half
            return 0.501 - height * (1 - min(1.0, u) ** power)

        def df(x):
            u = (x - mid) / half
            return height * power * abs(u) ** (power - 1) * (1 if u > 0 else -1) / half
        return f, df
    return edge(0.501 - top), edge(0.501 - bottom)


def shape349():
    (up, dup), (low, dlow) = almond(0, 1, 0, 1)
    eye = along(low, dlow, [1, 0.8, 0.5, 0.2, 0]) + along(up, dup, [0, 0.2, 0.5, 0.8, 1])
    # the inner edge of the rim, an almond from (0.084, 0.501) to (0.915, 0.501) through the tips
    tip_top, tip_bottom, outer = (0.599, 0.148), (0.599, 0.852), (0.915, 0.501)
    u = (0.599 - 0.4995) / 0.4155
    height = (0.501 - 0.148) / (1 - u ** 2.5)
    (iup, diup), (ilow, dilow) = almond(0.084, 0.915, 0.501 - height, 0.501 + height)
    along_top = along(iup, diup, [0.915, 0.76, 0.599])
    along_bottom = along(ilow, dilow, [0.599, 0.76, 0.915])
    along_top = snap(snap(along_top, along_top[0].start, outer), along_top[-1].end, tip_top)
    along_bottom = snap(snap(along_bottom, along_bottom[0].start, tip_bottom), along_bottom[-1].end, outer)
    # the side of the iris, an ellipse about (0.5, 0.501) through the tips and (0.736, 0.501)
    rx = 0.236
    ry = (0.501 - 0.148) / math.sqrt(1 - ((0.599 - 0.5) / rx) ** 2)
    iris = arc_stops((0.5, 0.501), rx, ry, tip_top, tip_bottom, [0], (2, 2))
    # the white runs counter-clockwise: along the almond, down the iris (the iris side, run from
    # the top tip to the bottom one, is clockwise about the iris and so counter-clockwise about
    # the white), back along the almond
    right = along_top + iris + along_bottom
    left = m(right)
    left = start_at(left, 2)
    left = snap(snap(left, left[0].start, (0.4, 0.852)), left[3].end, (0.4, 0.148))
    return Composite(349, [Outline('eye', eye, 0, 8, first=(1, 0.501), landmarks=[(0.5, 0), (0.5, 1), (0, 0.501)]),
                           Outline('right white', right, 0, 8, hole=True, first=(0.915, 0.501),
                                   extents=(0.599, 0.148, 0.915, 0.852), landmarks=[(0.736, 0.501)]),
                           Outline('left white', left, 0, 8, hole=True, first=(0.4, 0.852),
                                   extents=(0.084, 0.148, 0.4, 0.852), landmarks=[(0.263, 0.501)])],
                     rect=(0.257, 0.272, 0.484, 0.461),
                     filled=[(0.5, 0.5), (0.04, 0.5)], empty=[(0.8, 0.5), (0.2, 0.5), (0.1, 0.1)])


# --- 342 the padlock and 343 the bell -------------------------------------------------------------

def quarter(a, b, corner):
    """A quarter ellipse from a to b that bows out towards the corner point."""
    k = 0.552284
    return Part('C', [a, (a[0] + (corner[0] - a[0]) * k, a[1] + (corner[1] - a[1]) * k),
                      (b[0] + (corner[0] - b[0]) * k, b[1] + (corner[1] - b[1]) * k), b])


def halves(part):
    return list(part.split())


def shape342():
    body = halves(quarter((1, 0.957), (0.934, 1), (1, 1))) + [line((0.934, 1), (0.066, 1))]
    body += halves(quarter((0.066, 1), (0, 0.957), (0, 1))) + [line((0, 0.957), (0, 0.511))]
    body += [quarter((0, 0.511), (0.092, 0.468), (0, 0.468)), line((0.092, 0.468), (0.092, 0.26))]
    body += draw((0.092, 0.26), ('s', [(0.17, 0.075), (0.496, 0), (0.82, 0.08), (0.905, 0.318)], -90, 90),
                 ('s', [(0.906, 0.39), (0.899, 0.468)], 90, 95))
    body += [quarter((0.899, 0.468), (1, 0.511), (1, 0.468)), line((1, 0.511), (1, 0.957))]
    opening = draw((0.743, 0.259), ('s', [(0.69, 0.145), (0.496, 0.101), (0.305, 0.145), (0.249, 0.259)], -90, 90),
                   (0.249, 0.468), (0.743, 0.468), (0.743, 0.259))
    return Composite(342, [Outline('padlock', body, 4, 12, first=(1, 0.957), landmarks=[(0.496, 0)]),
                           Outline('opening under the shackle', opening, 3, 4, hole=True, first=(0.743, 0.259),
                                   extents=(0.249, 0.101, 0.743, 0.468))],
                     rect=(0, 0.479, 1, 0.521), filled=[(0.5, 0.75), (0.15, 0.3), (0.5, 0.05)],
                     empty=[(0.5, 0.3), (0.02, 0.2)])


def shape343():
    left_flank = draw((0, 0.788), ('s', [(0.1, 0.69), (0.18, 0.5), (0.235, 0.33), (0.362, 0.215)], -55, -25))
    loop = draw((0.362, 0.215), ('s', [(0.339, 0.12), (0.39, 0.03), (0.5, 0), (0.61, 0.03), (0.66, 0.12),
                                       (0.638, 0.215)], -110, 110))
    right_flank = m(left_flank)
    clapper = draw((0.601, 0.909), ('s', [(0.585, 0.968), (0.5, 1), (0.415, 0.968), (0.396, 0.921)], 90, -90),
                   ('c', 0.396, 0.917, 0.396, 0.913, 0.396, 0.909))
    bell = [line((1, 0.909), (0.601, 0.909))] + clapper + [line((0.396, 0.909), (0, 0.909)),
                                                           line((0, 0.909), (0, 0.788))]
    bell += left_flank + loop + right_flank + [line((1, 0.788), (1, 0.909))]
    eye = ellipse(0.4995, 0.142, 0.0485, 0.044, -90, 8, ccw=True)
    eye = snap(eye, eye[0].start, (0.5, 0.098))
    return Composite(343, [Outline('bell', bell, 4, 19, first=(1, 0.909), landmarks=[(0.5, 1), (0.5, 0)]),
                           Outline('eye of the loop', eye, 0, 8, hole=True, first=(0.5, 0.098),
                                   extents=(0.451, 0.098, 0.548, 0.186))],
                     rect=(0.191, 0.377, 0.616, 0.539), filled=[(0.5, 0.5), (0.5, 0.95), (0.5, 0.05)],
                     empty=[(0.5, 0.142), (0.1, 0.4), (0.2, 0.95)])


# --- 347 the ringed planet and 348 the apple --------------------------------------------------------------

def shape347():
    ring = (0.5, 0.5)
    planet_bottom = draw((0.785, 0.782), ('s', [(0.73, 0.915), (0.5, 1), (0.27, 0.915), (0.215, 0.782)], 110, -110))
    planet_top = draw((0.216, 0.216), ('s', [(0.27, 0.085), (0.5, 0), (0.73, 0.085), (0.785, 0.218)], -70, 70))
    body = arc_from_to(ring, 0.5, 0.3432, (1, 0.5), (0.785, 0.782), 1) + planet_bottom
    body += arc_stops(ring, 0.5, 0.3432, (0.215, 0.782), (0.216, 0.216), [180], (1, 1)) + planet_top
    body += arc_from_to(ring, 0.5, 0.3432, (0.785, 0.218), (1, 0.5), 1)
    inner_band = arc_stops((0.4995, 0.5), 0.3825, 0.165, (0.839, 0.423), (0.161, 0.423), [0, 90, 180], (1, 2, 2, 1))
    outer_band = arc_stops(ring, 0.464, 0.284, (0.192, 0.283), (0.808, 0.282), [180, 90, 0], (1, 2, 2, 1), ccw=True)
    gap = draw((0.808, 0.282), ('t', 95, 85, 0.839, 0.423, 0.35, 0.35)) + inner_band + \
        draw((0.161, 0.423), ('t', -85, -95, 0.192, 0.283, 0.35, 0.35)) + outer_band
    return Composite(347, [Outline('planet with ring', body, 0, 12, first=(1, 0.5),
                                   landmarks=[(0, 0.5), (0.5, 0), (0.5, 1)]),
                           Outline('gap in the ring', gap, 0, 14, hole=True, first=(0.808, 0.282),
                                   extents=(0.036, 0.282, 0.964, 0.784),
                                   landmarks=[(0.117, 0.5), (0.5, 0.665), (0.882, 0.5), (0.5, 0.784)])],
                     rect=(0.213, 0.131, 0.58, 0.483), filled=[(0.5, 0.4), (0.5, 0.9), (0.02, 0.5)],
                     empty=[(0.5, 0.72), (0.08, 0.5)])


def shape348():
    leaf = draw((0.733, 0.03), ('s', [(0.66, 0.14), (0.55, 0.235), (0.443, 0.283)], 120, 170),
                ('c', 0.44, 0.12, 0.56, 0.02, 0.727, 0), ('c', 0.733, 0.008, 0.736, 0.02, 0.733, 0.03))
    half = draw((0.5, 0.318), ('s', [(0.565, 0.311), (0.725, 0.285), (0.87, 0.312), (0.962, 0.42), (1, 0.574),
                                     (0.962, 0.8), (0.86, 0.945), (0.69, 1), (0.5, 0.962)], -3, 160))
    from shapedesign import mirror
    apple = start_at(mirror(half), 5)
    apple = snap(apple, apple[0].start, (1, 0.574))
    gap = min(math.dist(p, q) for a in leaf for b in apple for p in a.flat(48) for q in b.flat(48))
    if gap < 0.0285:
        raise SystemExit(f'shape 348: leaf and apple {gap:.4f} apart')
    return Composite(348, [Outline('leaf', leaf, 0, 5, first=(0.733, 0.03), extents=(0.443, 0, 0.733, 0.283)),
                           Outline('apple', apple, 0, 18, first=(1, 0.574), extents=(0, 0.285, 1, 1),
                                   landmarks=[(0.5, 0.962), (0.309, 1, 0.003), (0.274, 0.285, 0.003)])],
                     rect=(0.202, 0.316, 0.596, 0.684), filled=[(0.5, 0.6), (0.6, 0.1)], empty=[(0.5, 0.3)])


# --- 350 the horseshoe --------------------------------------------------------------------------------------

def slot(t, half, with_straight):
    """A nail hole about the parameter t (degrees) of the band's middle, counter-clockwise: out
    along the outer side backwards, across the upper end, along the inner side, across the lower
    end; the outer side two curves and a short straight piece when asked."""
    def at(rx, ry, a):
        r = math.radians(a)
        return (0.5 + rx * math.cos(r), 0.46 + ry * math.sin(r))
    outer, inner = (0.43, 0.48), (0.38, 0.43)
    o0, o1 = at(*outer, t + half), at(*outer, t - half)
    i0, i1 = at(*inner, t - half), at(*inner, t + half)
    if with_straight:
        a, b = at(*outer, t + 0.7), at(*outer, t - 0.7)
        side = arc_from_to((0.5, 0.46), *outer, o0, a, 1, ccw=True) + [line(a, b)] + \
            arc_from_to((0.5, 0.46), *outer, b, o1, 1, ccw=True)
    else:
        side = arc_from_to((0.5, 0.46), *outer, o0, o1, 1, ccw=True)
    return side + [line(o1, i0)] + arc_from_to((0.5, 0.46), *inner, i0, i1, 1) + [line(i1, o0)]


def shape350():
    from shapedesign import mirror
    half = draw((0.5, 0.834), ('s', [(0.71, 0.73), (0.812, 0.46), (0.686, 0.136)], 0, -110),
                ('s', [(0.664, 0.07), (0.758, 0), (0.8, 0.02), (0.831, 0.09)], -80, 60),
                ('s', [(0.94, 0.23), (1, 0.46)], 60, 90))
    half += arc_from_to((0.5, 0.46), 0.5, 0.54, (1, 0.46), (0.5, 1), 2)
    shoe = start_at(mirror(half), 9)
    shoe = snap(snap(shoe, (0.5, 1), (0.499, 1)), (0.5, 0.834), (0.499, 0.834))
    right = [slot(0, 5.6, True)] + [slot(t, 5.6, False) for t in (17.6, 33.9, 50.4)]
    left = [m(o) for o in right]
    holes = [Outline(f'nail hole {k + 2}', o, 3 if k % 4 == 0 else 2, 3 if k % 4 == 0 else 2, hole=True)
             for k, o in enumerate(right + left)]
    return Composite(350, [Outline('shoe', shoe, 0, 22, first=(1, 0.46),
                                   landmarks=[(0.188, 0.46), (0.812, 0.46), (0.242, 0), (0.758, 0)])] + holes,
                     filled=[(0.96, 0.46), (0.5, 0.9), (0.24, 0.05)], empty=[(0.5, 0.5), (0.5, 0.05), (0.905, 0.46)])


def rows():
    return [shape338, shape339, shape340, shape341, shape342, shape343, shape345, shape346, shape347, shape348, shape349, shape350]


if __name__ == '__main__':
    main(rows(), 'DesignedComposites338To351', 'tools/shapes/design_composite338.py', OUT)
