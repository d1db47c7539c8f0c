#!/usr/bin/env python3
"""The designed outlines of the shapes 304 to 411 (airliner, concave star, curly braces, heart,
flowers, the pinwheel's blades, speech bubbles with curved corners, light bulb).

python3 tools/shapes/design_304.py           checks every row
python3 tools/shapes/design_304.py --write   and writes src/shapes/single/DesignedShapes304.cpp

Each figure keeps the catalogue's part counts, kind sequence, first point, sense, extents and the
points its description names (landmarks, checked within 0.002). Symmetric figures are drawn from
a half or a quarter and completed by mirror images or turns.
"""
import math
import os

import shapedesign
from shapedesign import (Part, arc_parts, cut_at_extreme, fill, fit, kinds, main, mirror_v, mirror_x, mirror_y,
                         nudge, path, polyline, reverse, rotate_about, start_at, transform)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'shapes', 'single', 'DesignedShapes304.cpp')


def Row(*args, **kwargs):
    """A row whose points, control points included, all lie in the unit box, as the catalogue's
    coordinates do from 304 on."""
    return shapedesign.Row(*args, inside=True, **kwargs)


def quarter_turn(parts, k=1):
    """Turned clockwise on screen by k quarters about the centre, exactly: (x, y) -> (1 - y, x)."""
    for _ in range(k % 4):
        parts = transform(parts, lambda q: (1 - q[1], q[0]))
    return parts


def anti_diagonal(parts):
    """Reflected in the diagonal through the upper right and lower left corners."""
    return transform(parts, lambda q: (1 - q[1], 1 - q[0]))


# --- airliner ----------------------------------------------------------------------------------------

def engine_pod(le_from, le_to, front_x, front_top, front_bottom, half_gap=0.006, corner=0.008):
    """An engine pod standing forwards out of the wing's leading edge (running from le_from
    towards le_to): a fillet out of the edge, the pod's upper side, a rounded corner, the short
    straight front at front_x, a rounded corner, the lower side and a fillet back into the edge."""
    def le_at(y):
        t = (y - le_from[1]) / (le_to[1] - le_from[1])
        return (le_from[0] + (le_to[0] - le_from[0]) * t, y)

    top, bottom = front_top - half_gap, front_bottom + half_gap
    a, b = le_at(top - 0.012), le_at(bottom + 0.012)
    a1, b1 = (le_at(top)[0] + 0.012, top), (le_at(bottom)[0] + 0.012, bottom)
    return path(a, ('t', angle(le_from, le_to), 0, a1[0], a1[1], 0.4, 0.4), (front_x - corner, top),
                ('t', 0, 90, front_x, front_top, 0.55, 0.55), (front_x, front_bottom),
                ('t', 90, 180, front_x - corner, bottom, 0.55, 0.55), b1,
                ('t', 180, angle(le_from, le_to), b[0], b[1], 0.4, 0.4)), a, b


def angle(p, q):
    return math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))


def shape304():
    # The upper half from the tail cone to the nose: fin, rear fuselage, the wing's trailing edge
    # to the rounded tip, its leading edge with two engine pods back to the nose flank, the nose;
    # the lower half its mirror image; the tail cone one curve across the axis.
    tip_le, flank = (0.425, 0.039), (0.717, 0.447)
    half = polyline([(0.055, 0.488), (0, 0.319), (0.078, 0.333), (0.171, 0.471)])
    half += fill(path((0.171, 0.471), ('t', -5, -10, 0.467, 0.406, 0.35, 0.35)), 3)
    half += polyline([(0.467, 0.406), (0.451, 0.317), (0.325, 0)])
    half += fill(path((0.325, 0), ('t', 0, angle(tip_le, flank), tip_le[0], tip_le[1], 0.55, 0.45)), 3)
    outer, a1, b1 = engine_pod(tip_le, flank, 0.578, 0.139, 0.153)
    inner, a2, b2 = engine_pod(tip_le, flank, 0.679, 0.278, 0.292)
    half += [Part('L', [tip_le, a1])] + outer + [Part('L', [b1, a2])] + inner + [Part('L', [b2, flank])]
    half += fill(path(flank, ('t', -2, 18, 0.92, 0.463, 0.4, 0.4), ('t', 18, 38, 1, 0.5, 0.4, 0.3)), 3)
    cone = Part('C', [(0.055, 0.512), (0.006, 0.512), (0.006, 0.488), (0.055, 0.488)])
    full = [cone] + mirror_v(half)
    first = next(i for i, p in enumerate(full) if math.dist(p.start, (0.451, 0.683)) < 1e-9)
    full = start_at(full, first)
    return Row(304, full, 28, 35, first=(0.451, 0.683),
               landmarks=[(1, 0.5), (0.717, 0.447), (0.717, 0.552, 0.003), (0.425, 0.039), (0.325, 0), (0.451, 0.317),
                          (0.467, 0.406), (0.679, 0.285), (0.578, 0.146), (0.171, 0.471), (0.171, 0.529),
                          (0, 0.319), (0.078, 0.333), (0, 0.68, 0.003), (0.078, 0.667, 0.003), (0.018, 0.5),
                          (0.055, 0.488), (0.055, 0.512), (0.425, 0.961), (0.325, 1)])


# --- concave star, heart ---------------------------------------------------------------------------

def shape306():
    # One side from the flat of the top point to that of the right point: two curves bending in
    # to (0.688, 0.312), the second the first reflected in the diagonal through the corner.
    first = path((0.515, 0), ('t', 92, 45, 0.688, 0.312, 0.3, 0.3))[0]
    side = [first] + reverse(anti_diagonal([first]))
    quarter = [Part('L', [(0.485, 0), (0.515, 0)])] + side
    full = []
    for k in range(4):
        full += quarter_turn(quarter, k)
    return Row(306, full, 4, 8, rect=(0.193, 0.377, 0.613, 0.245), first=(0.485, 0), kinds=kinds('(L C C)x4'),
               landmarks=[(0.688, 0.312), (0.688, 0.688), (0.312, 0.688), (0.312, 0.312)])


def shape317():
    # The right half from the notch over the lobe to the point, the left half its mirror image;
    # the left lobe's top lies 0.002 lower than the right one's.
    half = path((0.499, 0.193), ('t', -62, -20, 0.62, 0.03, 0.4, 0.35), ('t', -20, 0, 0.78, 0, 0.4, 0.4),
                ('t', 0, 90, 1, 0.208, 0.5, 0.5), ('t', 90, 118, 0.9, 0.55, 0.4, 0.4),
                ('t', 118, 132, 0.68, 0.81, 0.35, 0.35), ('t', 132, 140, 0.499, 1, 0.35, 0.35))
    left = reverse(mirror_x(half))
    left = nudge(left, left[-3].end, (0.221, 0.002), 1e-6)
    left = nudge(nudge(left, left[0].start, (0.499, 1), 1e-6), left[-1].end, (0.499, 0.193), 1e-6)
    return Row(317, half + left, 0, 12, rect=(0.061, 0.172, 0.878, 0.441), first=(0.499, 0.193),
               landmarks=[(0.78, 0), (0.221, 0.002), (1, 0.208), (0, 0.208), (0.499, 1)])


# --- curly braces ---------------------------------------------------------------------------------

def brace(outer, inner, notch, top_tail, bottom_tail, point_top=0.49, point_bottom=0.509, point_x=(0, 0.001)):
    """An opening brace as a solid band: the point on the left edge, the outer side straight at x
    = outer between its curves, the inner side straight at x = inner with a short notch at x = notch,
    the top and bottom along the edges of the box from x 0.51 to the tails (top_tail: x and the
    tail's lower end; bottom_tail: x of its upper end, its upper end and x at the corner). Runs
    clockwise from the lower end of the point."""
    tx, ty = top_tail
    bx, by, bx1 = bottom_tail
    parts = path((point_x[1], point_bottom), (point_x[0], point_top),
                 ('t', -20, -75, outer - 0.03, 0.4, 0.45, 0.4), ('t', -75, -90, outer, 0.33, 0.4, 0.4),
                 (outer, 0.2),
                 ('t', -90, -70, outer + 0.03, 0.09, 0.4, 0.4), ('t', -70, -20, 0.38, 0.02, 0.4, 0.35),
                 ('t', -20, 0, 0.51, 0, 0.3, 0.4),
                 (tx, 0), (tx, ty),
                 ('t', 180, 120, inner + 0.04, 0.1, 0.45, 0.35), ('t', 120, 90, inner, 0.25, 0.4, 0.45),
                 (inner, 0.33),
                 ('t', 90, 140, inner - 0.06, 0.45, 0.45, 0.4), ('t', 140, 175, notch, 0.495, 0.45, 0.45),
                 (notch, 0.505),
                 ('t', 5, 40, inner - 0.06, 0.55, 0.45, 0.4), ('t', 40, 90, inner, 0.67, 0.4, 0.45),
                 (inner, 0.75),
                 ('t', 90, 60, inner + 0.04, 0.9, 0.45, 0.4), ('t', 60, 0, bx, by, 0.35, 0.45),
                 (bx1, 1), (0.51, 1),
                 ('t', 180, 200, 0.38, 0.98, 0.4, 0.3), ('t', 200, 250, outer + 0.03, 0.91, 0.35, 0.4),
                 ('t', 250, 270, outer, 0.8, 0.4, 0.4),
                 (outer, 0.67),
                 ('t', 270, 255, outer - 0.03, 0.6, 0.4, 0.45), ('t', 255, 200, point_x[1], point_bottom, 0.4, 0.45))
    return parts


def shape307():
    parts = brace(0.259, 0.76, 0.504, (0.999, 0.029), (0.999, 0.97, 1))
    return Row(307, parts, 10, 18, rect=(0.257, 0, 0.308, 1), first=(0.001, 0.509),
               landmarks=[(0.001, 0.509), (0, 0.49), (0.504, 0.5), (0.259, 0.25), (0.76, 0.29), (0.51, 0),
                          (0.999, 0), (0.999, 0.029), (0.999, 0.97), (1, 1)])


def shape308():
    # Drawn as the opening brace in the closing brace's measures, mirrored; runs clockwise from
    # the lower end of the point, four curves split.
    opening = brace(1 - 0.742, 1 - 0.239, 1 - 0.496, (1, 0.029), (1, 0.97, 1), point_x=(0, 0))
    parts = reverse(mirror_x(opening))
    parts = start_at(parts, len(parts) - 1)
    parts = start_at(parts, 1)
    parts = fill(parts, 22)
    return Row(308, parts, 10, 22, rect=(0.458, 0, 0.284, 1), first=(1, 0.509),
               landmarks=[(1, 0.49), (1, 0.509), (0.496, 0.5), (0.742, 0.3), (0.239, 0.3), (0, 0.029), (0, 0),
                          (0, 1), (0, 0.97)])


# --- pinwheel --------------------------------------------------------------------------------------

def circle_through(a, b, c):
    """Centre and radius of the circle through three points."""
    ax, ay = a
    bx, by = b
    cx, cy = c
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    return (ux, uy), math.dist((ux, uy), a)


def arc_between(centre, r, p0, p1):
    """One Bezier along the circle from p0 to p1 (the shorter way), ending exactly at the points."""
    a0 = math.atan2(p0[1] - centre[1], p0[0] - centre[0])
    a1 = math.atan2(p1[1] - centre[1], p1[0] - centre[0])
    sweep = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
    h = 4 / 3 * math.tan(sweep / 4) * r
    c1 = (p0[0] - h * math.sin(a0), p0[1] + h * math.cos(a0))
    c2 = (p1[0] + h * math.sin(a1), p1[1] - h * math.cos(a1))
    return Part('C', [p0, c1, c2, p1])


def shape323():
    # A pentagon with a blade on each side: a line from the corner out to the tip, then one
    # circular arc through the blade's middle point back to the next corner, in two curves.
    corners = [(0.793, 0.581), (0.549, 0.751), (0.303, 0.581), (0.394, 0.303), (0.699, 0.303)]
    tips = [(0.979, 0.829), (0.359, 1.000), (0.000, 0.477), (0.394, 0.000), (1.000, 0.218)]
    middles = [(0.780, 0.835), (0.292, 0.821), (0.156, 0.364), (0.560, 0.106), (0.947, 0.399)]
    parts = []
    for k in range(5):
        tip, mid, nxt = tips[k], middles[k], corners[(k + 1) % 5]
        centre, r = circle_through(tip, mid, nxt)
        parts += [Part('L', [corners[k], tip]), arc_between(centre, r, tip, mid), arc_between(centre, r, mid, nxt)]
    return Row(323, parts, 5, 10, rect=(0.3, 0.307, 0.496, 0.452), first=(0.793, 0.581), kinds=kinds('(L C C)x5'),
               landmarks=corners + tips + middles)


# --- flowers ----------------------------------------------------------------------------------------

def shape335():
    # A regular five-petal figure about (0, 0), one petal up, the notches flat lines 0.205 from
    # the centre; then stretched to 1.03 times its height and set about (0.5, 0.53). A petal's
    # blunt end is a half circle of radius 0.185 about the point 0.33 out on its axis (so that
    # the petals touch the edges where the catalogue says); its sides flare from the notch to it.
    rn, half_notch = 0.205, 3.5
    d, a, b = 0.33, 0.185, 0.185

    def petal(touch):
        # Along the axis +x: from the end of the notch before it at -36 degrees to the start of
        # the notch after it at +36 degrees. The end has a joint at the angle touch, where the
        # petal meets an edge of the box, so that its control points stay on the edge.
        s = math.radians(36 - half_notch)
        start = (rn * math.cos(s), -rn * math.sin(s))
        side = path(start, ('t', -55, -15, 0.25, -0.165, 0.45, 0.4), ('t', -15, 0, d, -a, 0.4, 0.4))
        first = min(3, max(1, round(4 * (touch + 90) / 180)))
        end = arc_parts(d, 0, b, a, -90, touch, first) + arc_parts(d, 0, b, a, touch, 90, 4 - first)
        end[0] = Part('C', [side[-1].end] + end[0].pts[1:])
        back = reverse(mirror_y(side, 0))
        back[0] = Part('C', [end[-1].end] + back[0].pts[1:])
        return side + end + back

    def notch(angle):
        s0, s1 = math.radians(angle - half_notch), math.radians(angle + half_notch)
        return Part('L', [(rn * math.cos(s0), rn * math.sin(s0)), (rn * math.cos(s1), rn * math.sin(s1))])

    # Each petal after the notch before it, beginning with the left petal (axis at 198 degrees).
    parts = []
    for k in range(5):
        axis = 198 + 72 * k
        edge = round(axis / 90) * 90  # the edge the petal meets: left, top, right, bottom
        parts += [notch(axis - 36)] + rotate_about(petal(edge - axis), axis, 0, 0)
    parts = transform(parts, lambda q: (0.5 + q[0], 0.53 + 1.03 * q[1]))
    parts = fit(parts)
    # The first notch begins and the last one lies where the catalogue has them.
    parts = nudge(parts, parts[0].start, (0.311, 0.610), 1e-9)
    a0, a1 = parts[0].start, parts[0].end
    k = 0.025 / math.dist(a0, a1)
    parts = nudge(parts, a1, (a0[0] + (a1[0] - a0[0]) * k, a0[1] + (a1[1] - a0[1]) * k), 1e-9)
    parts = nudge(nudge(parts, parts[36].start, (0.513, 0.741), 1e-9), parts[36].end, (0.488, 0.741), 1e-9)
    return Row(335, parts, 5, 40, rect=(0.307, 0.372, 0.386, 0.374), first=(0.311, 0.610),
               kinds=kinds('(L 8C)x5'),
               landmarks=[(0.5, 0), (1, 0.427, 0.008), (0.693, 1, 0.008), (0.307, 1, 0.008), (0, 0.421, 0.008)])


def club_petal(a_point, b_point, axis, reach, half_width, depth, stalk, centre=(0.5, 0.5), through=None):
    """A club-shaped petal from the hub point a_point out along the axis (degrees) and back to
    b_point: a thin stalk widening to a blunt end, half an ellipse half_width across and depth
    deep whose far point lies reach from the centre. stalk: (distance, half-width) points of the
    side between the hub and the end, each side a smooth run through them. through: a direction
    (degrees) in which the end meets an edge; a joint of the end lies where its outline faces that
    way, so that the control points beside it stay on the edge."""
    u = (math.cos(math.radians(axis)), math.sin(math.radians(axis)))
    n = (-u[1], u[0])

    def glob(q):  # local (along, across) to the box; across is negative on the outgoing side
        return (centre[0] + q[0] * u[0] + q[1] * n[0], centre[1] + q[0] * u[1] + q[1] * n[1])

    def loc(p):
        d = (p[0] - centre[0], p[1] - centre[1])
        return (d[0] * u[0] + d[1] * u[1], d[0] * n[0] + d[1] * n[1])

    base = reach - depth
    out = path(loc(a_point), ('s', [(r, -h) for r, h in stalk] + [(base, -half_width)], None, 0))
    if through is None:
        cap = arc_parts(base, 0, depth, half_width, -90, 90, 4)
    else:
        facing = math.radians(through - axis)
        theta = math.degrees(math.atan2(half_width * math.sin(facing), depth * math.cos(facing)))
        first = min(3, max(1, round(4 * (theta + 90) / 180)))
        cap = arc_parts(base, 0, depth, half_width, -90, theta, first)
        cap += arc_parts(base, 0, depth, half_width, theta, 90, 4 - first)
    cap[0] = Part('C', [out[-1].end] + cap[0].pts[1:])
    back = path(cap[-1].end, ('s', [(r, h) for r, h in reversed(stalk)] + [loc(b_point)], 180, None))
    return transform(out + cap + back, glob)


def reach_to_edge(make, which, edge, lo=0.4, hi=0.7):
    """The reach for which the petal make(reach) touches the edge with its extreme ('xmin', ...)."""
    axis, sign = (0 if which[0] == 'x' else 1), (1 if which.endswith('max') else -1)
    for _ in range(50):
        m = (lo + hi) / 2
        parts, k = cut_at_extreme(make(m), which)
        if (parts[k].start[axis] - edge) * sign > 0:
            hi = m
        else:
            lo = m
    return (lo + hi) / 2


def shape321():
    # Six club petals about a small hub through the catalogue's seven hub points: the side
    # petals 27.5 degrees above and below the horizontal, as long as makes them touch the side
    # edges (about 0.55), the top and bottom ones 0.5 long to the edges.
    hub = [(0.487, 0.520), (0.472, 0.498), (0.487, 0.475), (0.487, 0.466), (0.514, 0.475), (0.529, 0.498),
           (0.514, 0.520)]
    side_stalk = [(0.16, 0.015), (0.33, 0.045)]
    end_stalk = [(0.25, 0.022)]

    def side(a, b, axis, which, edge):
        make = lambda reach: club_petal(a, b, axis, reach, 0.0875, 0.0875, side_stalk,
                                        through=180 if which == 'xmin' else 0)
        return make(reach_to_edge(make, which, edge))

    parts = side(hub[0], hub[1], 152.5, 'xmin', 0)
    parts += side(hub[1], hub[2], 207.5, 'xmin', 0)
    parts += [Part('L', [hub[2], hub[3]])]
    parts += club_petal(hub[3], hub[4], 270, 0.5, 0.095, 0.08, end_stalk, centre=(0.499, 0.5))
    parts += side(hub[4], hub[5], 332.5, 'xmax', 1)
    parts += side(hub[5], hub[6], 27.5, 'xmax', 1)
    parts += club_petal(hub[6], hub[0], 90, 0.5, 0.095, 0.08, end_stalk, centre=(0.501, 0.5))
    return Row(321, parts, 1, 56, first=(0.487, 0.520), kinds=kinds('20C L 36C'),
               landmarks=[(0.499, 0), (0.501, 1), (0, 0.274, 0.006), (0, 0.719, 0.006), (1, 0.284, 0.006),
                          (1, 0.721, 0.006)] + [(x, y, 0.0005) for x, y in hub])


def ball_petal(a, b, ball, radius, neck_half, neck, flare=35, through=None):
    """A petal from the crotch a to the crotch b: a neck neck_half wide on each side of the line
    from the middle of a and b to the ball (its narrowest place neck along that line), then a
    round end of the radius about ball, meeting the neck smoothly. Twelve curves: three out, six
    round the ball, three back. through: an angle about the ball (degrees) at which a joint lies,
    the place where the ball touches an edge, so that its control points stay on that edge."""
    m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    length = math.dist(m, ball)
    u = ((ball[0] - m[0]) / length, (ball[1] - m[1]) / length)
    n = (-u[1], u[0])
    axis = math.degrees(math.atan2(u[1], u[0]))

    def at(along, across):
        return (m[0] + along * u[0] + across * n[0], m[1] + along * u[1] + across * n[1])

    # Where the neck meets the ball: flare degrees behind the ball's side.
    ja, jb = axis - 90 - flare, axis + 90 + flare
    j0 = (ball[0] + radius * math.cos(math.radians(ja)), ball[1] + radius * math.sin(math.radians(ja)))
    j1 = (ball[0] + radius * math.cos(math.radians(jb)), ball[1] + radius * math.sin(math.radians(jb)))
    out = path(a, ('s', [at(neck * 0.6, -neck_half * 1.35), at(neck, -neck_half), j0], None, ja + 90))
    end = jb + 360 if jb < ja else jb
    if through is None:
        cap = arc_parts(ball[0], ball[1], radius, radius, ja, end, 6)
    else:
        mid = ja + (through - ja) % 360
        first = min(5, max(1, round(6 * (mid - ja) / (end - ja))))
        cap = arc_parts(ball[0], ball[1], radius, radius, ja, mid, first)
        cap += arc_parts(ball[0], ball[1], radius, radius, mid, end, 6 - first)
    cap[0] = Part('C', [j0] + cap[0].pts[1:])
    back = path(j1, ('s', [at(neck, neck_half), at(neck * 0.6, neck_half * 1.35), b], jb + 90, None))
    cap[-1] = Part('C', cap[-1].pts[:3] + [j1])
    return out + cap + back


def shape320():
    # The upper left and the top petal drawn, the others their mirror images; the crotches between
    # the petals form the central body, the only line on its left side.
    ul = ball_petal((0.323, 0.503), (0.461, 0.312), (0.115, 0.298), 0.115, 0.024, 0.2, through=180)
    top = ball_petal((0.461, 0.312), (0.539, 0.312), (0.5, 0.112), 0.112, 0.022, 0.1)
    ll = reverse(mirror_y(ul))
    ll = nudge(ll, ll[-1].end, (0.323, 0.506), 1e-9)
    ur = reverse(mirror_x(ul))
    lr = transform(ul, lambda q: (1 - q[0], 1 - q[1]))
    ur = nudge(ur, ur[-1].end, (0.677, 0.5), 1e-9)
    lr = nudge(lr, lr[0].start, (0.677, 0.5), 1e-9)
    bottom = reverse(mirror_y(top))
    parts = ll + [Part('L', [(0.323, 0.506), (0.323, 0.503)])] + ul + top + ur + lr + bottom
    return Row(320, parts, 1, 72, rect=(0.327, 0.385, 0.35, 0.229), first=(0.461, 0.688),
               landmarks=[(0.501, 0), (0.501, 1), (0, 0.298), (0, 0.7), (1, 0.3), (1, 0.699)])


def bar_petal(p, q, direction, tip):
    """A bar-shaped petal from the inner corner p out along the direction (degrees), round its
    end (a half circle in four curves whose far point is tip) and back to the inner corner q; the
    sides are the lines through p and q along the direction."""
    u = (math.cos(math.radians(direction)), math.sin(math.radians(direction)))
    n = (-u[1], u[0])
    dot = lambda a, b: a[0] * b[0] + a[1] * b[1]
    # Across the bar: p's side at ap, q's side at aq; the far point's place along the bar.
    ap, aq = dot(p, n), dot(q, n)
    r = abs(aq - ap) / 2
    mid_across = (ap + aq) / 2
    far = dot(tip, u)
    centre_along = far - r
    pt = lambda along, across: (along * u[0] + across * n[0], along * u[1] + across * n[1])
    p1, q1 = pt(centre_along, ap), pt(centre_along, aq)
    centre = pt(centre_along, mid_across)
    a0 = math.degrees(math.atan2(p1[1] - centre[1], p1[0] - centre[0]))
    cap = arc_parts(centre[0], centre[1], r, r, a0, a0 + 180, 4)
    cap[0] = Part('C', [p1] + cap[0].pts[1:])
    cap[-1] = Part('C', cap[-1].pts[:3] + [q1])
    return [Part('L', [p, p1])] + cap + [Part('L', [q1, q])]


def shape318():
    # Eight bars between the catalogue's inner corners, the axis bars reaching the middles of the
    # edges, the diagonal ones about 0.504 from the centre; the outline begins at the top bar's tip.
    corners = [(0.409, 0.282), (0.587, 0.282), (0.722, 0.415), (0.722, 0.592), (0.587, 0.721), (0.409, 0.721),
               (0.278, 0.592), (0.278, 0.415)]
    tips = [(0.498, 0), (0.856, 0.144), (1, 0.5035), (0.856, 0.856), (0.498, 1), (0.144, 0.856), (0, 0.5035),
            (0.144, 0.144)]
    parts = []
    for k in range(8):
        parts += bar_petal(corners[k], corners[(k + 1) % 8], -90 + 45 * k, tips[k])
    parts = start_at(parts, 3)
    parts = nudge(parts, parts[0].start, (0.499, 0), 1e-9)
    return Row(318, parts, 16, 32, rect=(0.282, 0.282, 0.439, 0.439), first=(0.499, 0),
               kinds=kinds('2C L (L 4C L)x7 L 2C'),
               landmarks=corners + [(0.499, 0), (1, 0.502), (0.499, 1), (0, 0.502), (0.856, 0.144, 0.01)])


def shape319():
    # The top leaf, a circle 0.36 across on a waist from the central square's upper corners,
    # turned about the square's centre for the other three; the outline begins with the left leaf.
    c = 0.4995
    top = ball_petal((0.475, 0.475), (0.524, 0.475), (c, 0.18), 0.18, 0.014, 0.06, flare=30)
    parts = []
    for k in (-1, 0, 1, 2):
        parts += rotate_about(top, 90 * k, c, c)
    # Turned about 0.4995, the right and bottom petals stop at 0.999: their tips and the control
    # points beside them go onto the edges, so that all four petals touch the box.
    parts = [p.map(lambda q: tuple(1.0 if v > 0.998 else v for v in q)) for p in parts]
    return Row(319, parts, 0, 48, first=(0.475, 0.524), tolerance=0.0005,
               landmarks=[(0.475, 0.475), (0.524, 0.475), (0.524, 0.524), (0.475, 0.524), (0.499, 0), (0.319, 0.18),
                          (0.681, 0.18)])


# --- speech bubbles ---------------------------------------------------------------------------------

def corner(p0, p1, clockwise_from):
    """A rounded corner from p0 to p1 as a quarter ellipse in two curves; clockwise_from is 'h'
    when the corner leaves p0 horizontally, 'v' when vertically."""
    if clockwise_from == 'h':
        centre = (p0[0], p1[1])
    else:
        centre = (p1[0], p0[1])
    rx, ry = abs(p1[0] - p0[0]), abs(p1[1] - p0[1])
    a0 = math.degrees(math.atan2((p0[1] - centre[1]) / ry, (p0[0] - centre[0]) / rx))
    parts = arc_parts(centre[0], centre[1], rx, ry, a0, a0 + 90, 2)
    parts[0] = Part('C', [p0] + parts[0].pts[1:])
    parts[-1] = Part('C', parts[-1].pts[:3] + [p1])
    return parts


def shape384():
    # Corners 0.232 (left), 0.231 (top right) and 0.214 (bottom right) wide, 0.173 and 0.174 high.
    b = 0.709
    parts = polyline([(0.786, b), (0.511, 1), (0.621, b), (0.232, b)])
    parts += corner((0.232, b), (0, b - 0.174), 'h') + [Part('L', [(0, b - 0.174), (0, 0.173)])]
    parts += corner((0, 0.173), (0.232, 0), 'v') + [Part('L', [(0.232, 0), (0.769, 0)])]
    parts += corner((0.769, 0), (1, 0.173), 'h') + [Part('L', [(1, 0.173), (1, b - 0.174)])]
    parts += corner((1, b - 0.174), (0.786, b), 'v')
    return Row(384, parts, 6, 8, rect=(0, 0, 1, 0.709), first=(0.786, 0.709),
               kinds=kinds('3L 2C L 2C L 2C L 2C'))


def shape386():
    # Corners 0.162 wide and 0.12 high; the tail's two edges, each two curves, through the
    # catalogue's points from the end of the lower right corner to the tip and back.
    b = 0.738
    parts = [Part('L', [(0.618, b), (0.163, b)])] + corner((0.163, b), (0, 0.618), 'h')
    parts += [Part('L', [(0, 0.618), (0, 0.12)])] + corner((0, 0.12), (0.162, 0), 'v')
    parts += [Part('L', [(0.162, 0), (0.838, 0)])] + corner((0.838, 0), (1, 0.121), 'h')
    parts += [Part('L', [(1, 0.121), (1, 0.618)])] + corner((1, 0.618), (0.836, 0.74), 'v')
    parts += path((0.836, 0.74), ('s', [(0.769, 0.899), (0.561, 1)], 100, 165),
                  ('s', [(0.663, 0.855), (0.618, b)], -40, -115))
    return Row(386, parts, 4, 12, rect=(0, 0, 1, 0.738), first=(0.618, 0.738), kinds=kinds('(L 2C)x4 4C'),
               landmarks=[(0.769, 0.899), (0.663, 0.855)])


def shape388():
    # The tail, then the left side bulging out to (0, 0.327) in two curves below and two above,
    # the straight top, the right side alike down to (0.782, 0.635), the lower edge back.
    b = 0.635
    parts = polyline([(0.408, b), (0.314, 1), (0.218, b)])
    parts += path((0.218, b), ('t', 180, 235, 0.045, 0.52, 0.5, 0.35), ('t', 235, 270, 0, 0.327, 0.4, 0.45),
                  ('t', 270, 310, 0.05, 0.1, 0.45, 0.32), ('t', 310, 360, 0.24, 0, 0.35, 0.5))
    parts += [Part('L', [(0.24, 0), (0.76, 0)])]
    parts += path((0.76, 0), ('t', 0, 50, 0.95, 0.1, 0.5, 0.35), ('t', 50, 90, 1, 0.327, 0.32, 0.45),
                  ('t', 90, 125, 0.955, 0.52, 0.45, 0.4), ('t', 125, 180, 0.782, b, 0.35, 0.5))
    parts += [Part('L', [(0.782, b), (0.408, b)])]
    return Row(388, parts, 4, 8, rect=(0, 0, 1, 0.635), first=(0.408, 0.635), kinds=kinds('2L 4C L 4C L'),
               landmarks=[(0, 0.327), (1, 0.327), (0.24, 0), (0.76, 0)])


# --- light bulb -------------------------------------------------------------------------------------

def bulb_half(widest, neck, out_x, in_x, upper, lower, edge_line=None):
    """The right half of a light bulb from its top (0.5 - a little) to the bottom of its cap, in
    its own x: the globe a quarter ellipse down to the widest point (widest y), then (when asked)
    the short vertical edge there, the lower globe narrowing to the neck, three screw ridges out to
    out_x and in to in_x, the cap. upper and lower: the curves of the two parts of the globe."""
    top_x, (neck_x, neck_y) = 1 - 0.501, neck
    globe = arc_parts(top_x, widest, 1 - top_x, widest, -90, 0, 1)
    parts = fill(globe, upper)
    low_start = (1, widest)
    if edge_line:
        parts += [Part('L', [(1, widest), (1, edge_line)])]
        low_start = (1, edge_line)
    lower_globe = path(low_start, ('s', [(0.955, 0.55), (0.82, 0.675), (neck_x + 0.012, neck_y - 0.035),
                                         (neck_x, neck_y)], 90, 105))
    parts += fill(lower_globe, lower)
    ridges = [(out_x, 0.8), (in_x, 0.834), (out_x, 0.868), (in_x, 0.898), (out_x, 0.928), (in_x, 0.955)]
    parts += path((neck_x, neck_y), *[('t', 90, 90, x, y, 0.45, 0.45) for x, y in ridges])
    parts += path((in_x, 0.955), ('t', 95, 160, in_x - 0.035, 0.99, 0.45, 0.4), ('t', 160, 180, 0.5, 1, 0.2, 0.4))
    return parts


def shape404():
    right = bulb_half(0.344, (0.653, 0.762), 0.684, 0.653, 4, 6, edge_line=0.36)
    right = nudge(nudge(right, right[0].start, (0.499, 0), 1e-6), right[-1].end, (0.492, 1), 1e-6)
    left = bulb_half(0.352, (1 - 0.339, 0.766), 1 - 0.3, 1 - 0.339, 4, 5)
    left = reverse(mirror_x(left))
    left = nudge(nudge(left, left[0].start, (0.492, 1), 1e-6), left[-1].end, (0.499, 0), 1e-6)
    parts = start_at(left + right, 2)
    return Row(404, parts, 1, 35, rect=(0.179, 0.058, 0.642, 0.555), first=(0.339, 0.955),
               kinds=kinds('19C L 16C'),
               landmarks=[(0.499, 0), (0, 0.352), (1, 0.344), (1, 0.36), (0.339, 0.766), (0.653, 0.762),
                          (0.3, 0.8), (0.3, 0.868), (0.3, 0.928), (0.684, 0.8), (0.684, 0.868), (0.684, 0.928),
                          (0.492, 1)])


def rows():
    return [f for name, f in sorted(globals().items()) if name.startswith('shape') and callable(f)]


if __name__ == '__main__':
    main(rows, 'DesignedShapes304To411', 'tools/shapes/design_304.py', OUT)
