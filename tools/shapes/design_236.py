#!/usr/bin/env python3
"""The designed outlines of the shapes 236 to 303 (cross pattee, marks, concave stars, zigzag
arrow, plaques, shields, flags and banners, the decorative label frames).

python3 tools/shapes/design_236.py           checks every row
python3 tools/shapes/design_236.py --write   and writes src/shapes/single/DesignedShapes236.cpp

Symmetric figures are drawn from a half (mirror, mirror_v) or a quarter (both), then fitted to
the box, split to the catalogue's part counts and checked by Row.
"""
import math
import os

from shapedesign import (Part, Row, arc_parts, bulge, angle_of, cw_sweep, fill, fit, join_lines, main, mirror,
                         mirror_x, mirror_y, path, polyline, reverse, rotate_about, start_at, turn)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'shapes', 'single', 'DesignedShapes236.cpp')


def arc(c, r, a0, a1, ry=None, pieces=None):
    return arc_parts(c[0], c[1], r, ry if ry is not None else r, a0, a0 + cw_sweep(a0, a1), pieces)


def ccw_arc(c, r, a0, a1, ry=None, pieces=None):
    """Counter-clockwise arc (falling angle): a bite into a clockwise outline."""
    sweep = (a0 - a1) % 360
    return arc_parts(c[0], c[1], r, ry if ry is not None else r, a0, a0 - sweep, pieces)


def quarter_to_full(quarter):
    """A figure symmetric about both axes from its quarter that runs clockwise from a point on the
    vertical axis (top) to a point on the horizontal axis (right)."""
    half = quarter + reverse(mirror_y(quarter))
    return mirror(half)


def m(parts):
    return reverse(mirror_x(parts))


# --- cross, marks ---------------------------------------------------------------------------------

def shape236():
    piece = [bulge((0.42, 0.42), (0.27, 0.05), -0.12)] + polyline([(0.27, 0.05), (0.27, 0), (0.73, 0), (0.73, 0.05)])
    piece += [bulge((0.73, 0.05), (0.58, 0.42), -0.12)]
    # each arm ends at the inner corner where the next begins: (0.58, 0.42) turned is (0.58, 0.58)
    return Row(236, fit(turn(piece, 4)), 12, 8)


def shape253():
    # two brush strokes crossing: the outline from the end of the upper-left arm, clockwise
    parts = path((0.02, 0.06), ('s', [(0.08, 0.0), (0.16, 0.02)], -30, 10), (0.5, 0.38),
                 ('s', [(0.82, 0.04), (0.92, 0.0)], -50, -10), ('s', [(1.0, 0.05), (0.97, 0.13)], 30, 130),
                 (0.62, 0.5),
                 ('s', [(0.96, 0.84), (1.0, 0.95)], 50, 100), ('s', [(0.96, 1.0), (0.86, 0.97)], 180, 200),
                 (0.5, 0.62),
                 ('s', [(0.16, 0.98), (0.05, 1.0)], 140, 180), ('s', [(0.0, 0.92), (0.05, 0.86)], 260, -50),
                 (0.39, 0.5), ('t', 225, 250, 0.02, 0.06, 0.4, 0.4))
    parts = fill(parts, 15, 8)
    return Row(253, fit(parts), 8, 15)


def shape254():
    parts = path((0.0, 0.55), ('s', [(0.07, 0.5), (0.14, 0.53)], -40, 20), (0.38, 0.75),
                 ('s', [(0.6, 0.4), (0.88, 0.05)], -50, -45), ('s', [(0.95, 0.0), (1.0, 0.04)], -20, 60),
                 ('t', 120, 120, 0.45, 0.95, 0.5, 0.5), ('s', [(0.38, 1.0), (0.33, 0.96)], 180, 220),
                 (0.1, 0.68), ('t', 220, 250, 0.0, 0.55, 0.5, 0.5))
    parts = fill(parts, 10, 4)
    return Row(254, fit(parts), 4, 10)


def shape255():
    a = 0.17
    pts = [(a, 0), (0.5, 0.5 - a), (1 - a, 0), (1, a), (0.5 + a, 0.5), (1, 1 - a), (1 - a, 1), (0.5, 0.5 + a),
           (a, 1), (0, 1 - a), (0.5 - a, 0.5), (0, a)]
    return Row(255, polyline(pts, closed=True), 12, 0, rect=(0.25, 0.25, 0.5, 0.5))


def shape256():
    t = 0.035
    # the arc from the bottom tip to the left tip, about a centre beyond the lower left corner;
    # the four quarters: bottom tip, arc, left tip (the next quarter's bottom tip), arc, ...
    c = (-0.1, 1.1)
    r = math.dist(c, (0.5 - t, 1))
    side = ccw_arc(c, r, angle_of(c, (0.5 - t, 1)), angle_of(c, (0, 0.5 + t)), pieces=2)
    quarter = [Part('L', [(0.5 + t, 1), (0.5 - t, 1)])] + side
    full = []
    for k in range(4):
        full += rotate_about(quarter, 90 * k)
    borders = [[4, 5, 6, 7, 8], [7, 8, 9, 10, 11], [10, 11, 0, 1, 2], [1, 2, 3, 4, 5]]
    return Row(256, full, 4, 8, rect=(0.3, 0.3, 0.4, 0.4), envelope=3, borders=borders)


def shape257():
    k = 0.1
    # the left arc upwards through (0.195, 0.5): a circle about (cx, 0.5) through (0, 1 - k)
    cx = (0.195 ** 2 - (0.5 - k) ** 2) / (2 * 0.195)
    r = 0.195 - cx
    a0, a1 = angle_of((cx, 0.5), (0, 1 - k)), angle_of((cx, 0.5), (0, k))
    left = ccw_arc((cx, 0.5), r, a0, a1, pieces=2)
    quarter = [Part('L', [(k, 1), (0, 1 - k)])] + left
    full = []
    for q in range(4):
        full += rotate_about(quarter, 90 * q)
    borders = [[4, 5], [7, 8], [10, 11], [1, 2]]
    return Row(257, full, 4, 8, rect=(0.195, 0.195, 0.61, 0.61), envelope=3, borders=borders)


def shape258():
    pts = [(0.72, 0), (1, 0.1), (0.64, 0.42), (0.82, 0.47), (0.36, 0.8), (0.45, 0.88), (0, 1), (0.1, 0.55),
           (0.2, 0.65), (0.5, 0.42), (0.34, 0.37)]
    return Row(258, polyline(pts, closed=True), 11, 0)


# --- plaques ---------------------------------------------------------------------------------------

def scalloped_side(a, b, bites):
    """The straight side from a to b with round bites taken out of it, lines between them."""
    parts = []
    n = len(bites)
    at = a
    for centre in bites:
        p0 = (a[0] + (b[0] - a[0]) * (centre - 0.08), a[1] + (b[1] - a[1]) * (centre - 0.08))
        p1 = (a[0] + (b[0] - a[0]) * (centre + 0.08), a[1] + (b[1] - a[1]) * (centre + 0.08))
        parts.append(Part('L', [at, p0]))
        parts.append(bulge(p0, p1, -0.3))
        at = p1
    parts.append(Part('L', [at, b]))
    return parts


def shape260():
    corners = [(0, 0), (1, 0), (1, 1), (0, 1)]
    parts = []
    for k in range(4):
        parts += scalloped_side(corners[k], corners[(k + 1) % 4], [0.3, 0.7])
    return Row(260, fit(fill(parts, 23)), 12, 23, rect=(0.049, 0.04, 0.901, 0.92))


def shape261():
    parts = [Part('L', [(0.9, 1), (0.1, 1)])]
    parts += path((0.1, 1), ('s', [(0.0, 0.8), (0.06, 0.58)], 200, -60), ('s', [(0.12, 0.36), (0.28, 0.3)], 200, -30),
                  ('s', [(0.36, 0.06), (0.55, 0.02)], 250, 10), ('s', [(0.72, 0.08), (0.76, 0.3)], 40, 90),
                  ('s', [(0.94, 0.35), (0.95, 0.58)], -20, 100), ('s', [(1.0, 0.8), (0.9, 1)], 20, 150))
    return Row(261, fit(fill(parts, 13)), 1, 13, rect=(0.17, 0.359, 0.64, 0.641))


# --- shields ---------------------------------------------------------------------------------------

def shape262():
    half = path((0.5, 0), (1, 0), ('t', 90, 95, 0.97, 0.5, 0.4, 0.4), ('t', 95, 140, 0.8, 0.84, 0.4, 0.4),
                ('t', 140, 155, 0.5, 1, 0.4, 0.4))
    return Row(262, fit(join_lines(mirror(half), (0.5, 0))), 1, 6, rect=(0.18, 0, 0.64, 0.688))


def shape263():
    half = path((0.5, 0.08), ('t', -5, -20, 1, 0, 0.4, 0.4), ('t', 95, 110, 0.93, 0.62, 0.45, 0.4),
                ('t', 110, 155, 0.5, 1, 0.4, 0.4))
    return Row(263, fit(mirror(half)), 0, 6, rect=(0.18, 0.074, 0.64, 0.613))


def shape264():
    half = path((0.5, 0.13), ('t', -5, -30, 0.8, 0.05, 0.4, 0.4), ('t', -30, 60, 0.97, 0.0, 0.6, 0.6),
                ('t', 60, 90, 1, 0.2, 0.4, 0.4), ('t', 90, 110, 0.94, 0.6, 0.4, 0.4),
                ('t', 110, 155, 0.5, 1, 0.4, 0.4))
    return Row(264, fit(fill(mirror(half), 12)), 0, 12, rect=(0.18, 0.12, 0.64, 0.67))


def ornate_shield(peak, shoulder, waist, hip, base_point=True):
    half = path((0.5, 0), (0.6, peak), ('s', [(0.78, peak + 0.03), shoulder], 10, -40),
                ('t', -40, 90, 1, shoulder[1] + 0.12, 0.5, 0.5), ('s', [waist], 120, 90),
                ('s', [hip], 80, 100))
    if base_point:
        half += path(half[-1].end, ('s', [(0.75, 0.86)], 120, 145), ('t', 145, 160, 0.5, 1, 0.4, 0.4))
    else:
        half += path(half[-1].end, ('s', [(0.8, 0.9)], 120, 160), ('t', 160, 180, 0.5, 1, 0.4, 0.4))
    return half


def peaked(half):
    """The full outline of a shield whose half starts with the line from the peak: begins at the
    left end of the peak."""
    full = mirror(half)
    return start_at(full, len(full) - 1)


def shape265():
    half = ornate_shield(0.06, (0.93, 0.02), (0.84, 0.42), (0.92, 0.66))
    return Row(265, fit(fill(peaked(half), 24)), 2, 24, rect=(0.18, 0.102, 0.64, 0.739))


def shape266():
    half = ornate_shield(0.08, (0.96, 0.04), (0.92, 0.42), (0.97, 0.62))
    return Row(266, fit(fill(peaked(half), 24)), 2, 24, rect=(0.132, 0.14, 0.736, 0.721))


def shape267():
    half = path((0.5, 0), (1, 0.14), ('t', 90, 100, 0.93, 0.62, 0.45, 0.4), ('t', 100, 150, 0.5, 1, 0.45, 0.45))
    return Row(267, fit(peaked(half)), 2, 4, rect=(0.18, 0.087, 0.64, 0.719))


def shape268():
    half = ornate_shield(0.07, (0.9, 0.03), (0.84, 0.4), (0.92, 0.62), base_point=False)
    return Row(268, fit(fill(peaked(half), 14)), 2, 14, rect=(0.204, 0.102, 0.592, 0.706))


def shape303():
    half = path((0.5, 0), ('t', 0, 0, 0.8, 0, 0.4, 0.4), ('t', 0, 90, 0.87, 0.06, 0.55, 0.55),
                ('t', 180, 90, 1, 0.18, 0.55, 0.55), ('t', 90, 100, 0.95, 0.6, 0.4, 0.4),
                ('t', 100, 150, 0.5, 1, 0.4, 0.45))
    return Row(303, fit(fill(mirror(half), 12)), 0, 12, rect=(0.11, 0, 0.779, 0.688))


# --- flags and banners -------------------------------------------------------------------------------

def wave(p0, p1, amp, waves=2):
    """A wavy edge from p0 to p1 of Beziers, each a half wave."""
    parts = []
    n = waves * 2
    for k in range(n):
        a = (p0[0] + (p1[0] - p0[0]) * k / n, p0[1] + (p1[1] - p0[1]) * k / n)
        b = (p0[0] + (p1[0] - p0[0]) * (k + 1) / n, p0[1] + (p1[1] - p0[1]) * (k + 1) / n)
        parts.append(bulge(a, b, amp if k % 2 == 0 else -amp))
    return parts


def shape269():
    top = wave((0, 0.14), (0.8, 0.14), 0.08)
    curl = path((0.8, 0.14), ('s', [(0.9, 0.02), (1.0, 0.02)], -60, 0), ('t', 0, 180, 0.97, 0.12, 1.0, 1.0),
                ('t', 180, 90, 0.9, 0.16, 0.5, 0.5), (1, 0.2))
    right = [Part('L', [(1, 0.2), (1, 0.84)])]
    bottom = wave((1, 0.84), (0, 0.84), 0.08)
    left = [Part('L', [(0, 0.84), (0, 0.14)])]
    parts = top + curl + right + bottom + left
    parts = fill(parts, 20)
    return Row(269, fit(parts), 3, 20, rect=(0, 0.26, 1, 0.394))


def shape270():
    top = path((0, 0.12), ('s', [(0.08, 0.02), (0.18, 0.02)], -60, 0), ('t', 0, 180, 0.2, 0.1, 1.0, 1.0),
               ('t', 180, 10, 0.22, 0.16, 0.8, 0.8))
    top += wave((0.22, 0.16), (1, 0.16), 0.07)
    right = [bulge((1, 0.16), (1, 0.86), 0.04)]
    bottom = wave((1, 0.86), (0, 0.86), 0.07)
    left = [Part('L', [(0, 0.86), (0, 0.12)])]
    parts = fill(top + right + bottom + left, 20)
    return Row(270, fit(parts), 1, 20, rect=(0, 0.26, 1, 0.394))


def shape271():
    pts = [(0, 0), (0.3, 0), (0.3, 0.17), (0.91, 0.17), (0.91, 0.83), (1, 0.83), (0.94, 0.915), (1, 1), (0.7, 1),
           (0.7, 0.83), (0.09, 0.83), (0.09, 0.17), (0, 0.17), (0.06, 0.085)]
    return Row(271, polyline(pts, closed=True), 14, 0, rect=(0.089, 0.182, 0.823, 0.635))


# --- shaped plaques ----------------------------------------------------------------------------------

def shape272():
    half = path((0.5, 0), ('t', 0, 90, 0.75, 0.38, 0.55, 0.55), ('t', 0, -20, 0.9, 0.42, 0.5, 0.5),
                ('t', -20, 90, 1, 0.52, 0.5, 0.5), (1, 0.9), ('t', 90, 180, 0.93, 1, 0.55, 0.55), (0.5, 1))
    full = join_lines(mirror(half))
    full = fill(full, 12)
    full = fit(full, (0.038, 0.075, 0.962, 0.916))
    return Row(272, reverse(full), 3, 12, rect=(0.089, 0.47, 0.823, 0.456), ccw=True,
               extents=(0.038, 0.075, 0.962, 0.916))


def shape273():
    quarter = path((0.5, 0), ('t', 0, 90, 0.7, 0.16, 0.55, 0.55), ('t', 90, 0, 0.78, 0.3, 0.5, 0.5), (0.9, 0.3),
                   ('t', 0, 90, 1, 0.5, 0.55, 0.55))
    full = fill(quarter_to_full(quarter), 16)
    return Row(273, reverse(fit(full)), 4, 16, rect=(0.089, 0.325, 0.823, 0.316), ccw=True)


def shape274():
    half = path((0.08, 0), (0.92, 0), (0.92, 0.3), ('t', 0, 90, 1, 0.5, 0.55, 0.55),
                ('t', 90, 180, 0.92, 0.7, 0.55, 0.55), (0.92, 1), (0.08, 1), (0.08, 0.7),
                ('t', 180, 270, 0, 0.5, 0.55, 0.55), ('t', 270, 0, 0.08, 0.3, 0.55, 0.55), (0.08, 0))
    return Row(274, fit(half), 6, 4, rect=(0.08, 0, 0.846, 1))


def shape275():
    quarter = path((0.5, 0), (0.62, 0), ('t', 0, 20, 0.82, 0.03, 0.4, 0.4), ('t', 20, 70, 0.97, 0.18, 0.5, 0.5),
                   ('t', 70, 90, 1, 0.5, 0.4, 0.4))
    full = join_lines(quarter_to_full(quarter), (0.5, 0))
    full = join_lines(full, (0.5, 1))
    return Row(275, fit(full), 2, 12, rect=(0.095, 0.056, 0.81, 0.889))


def shape276():
    quarter = path((0.5, 0.0), ('t', 0, 90, 0.64, 0.1, 0.55, 0.55), ('b', 0.97, 0.1, -0.03),
                   ('b', 0.95, 0.38, -0.04), ('t', 0, 90, 1, 0.5, 0.55, 0.55))
    full = quarter_to_full(quarter)
    return Row(276, fit(fill(full, 16)), 0, 16, rect=(0.047, 0.213, 0.906, 0.578))


def corner_plaque(number, corner, lines, beziers, rect, ccw=False):
    """A rectangle whose four corners are the corner figure (drawn for the top right corner, from
    the end of the top side to the start of the right side)."""
    c = corner
    a, b = c[0].start, c[-1].end
    quarter = [Part('L', [(0.5, a[1]), a])] + c + [Part('L', [b, (b[0], 0.5)])]
    full = quarter_to_full(quarter)
    full = join_lines(full, (0.5, a[1]))
    full = join_lines(full, (0.5, 1 - a[1]))
    full = join_lines(full, (b[0], 0.5))
    full = join_lines(full, (1 - b[0], 0.5))
    full = fit(fill(full, beziers))
    if ccw:
        full = reverse(full)
    return Row(number, full, lines, beziers, rect=rect, ccw=ccw)


def shape277():
    corner = path((0.76, 0.1), ('t', 0, -35, 1, 0, 0.5, 0.5), ('t', 125, 90, 0.9, 0.24, 0.5, 0.5))
    return corner_plaque(277, corner, 4, 8, (0, 0.096, 1, 0.763), ccw=True)


def shape278():
    corner = [bulge((0.78, 0), (0.84, 0.16), -0.18), bulge((0.84, 0.16), (1, 0.22), -0.18)]
    return corner_plaque(278, corner, 4, 8, (0, 0.194, 1, 0.632))


def shape279():
    corner = path((0.86, 0), ('t', 0, 90, 0.92, 0.04, 0.55, 0.55), ('t', 180, 90, 0.96, 0.08, 0.55, 0.55),
                  ('t', 0, 90, 1, 0.14, 0.55, 0.55))
    return corner_plaque(279, corner, 4, 12, (0, 0.106, 1, 0.778))


def shape280():
    c = (1, 0)
    corner = ccw_arc(c, 0.16, 180, 90, pieces=2)
    return corner_plaque(280, corner, 4, 8, (0, 0.155, 1, 0.683), ccw=True)


def shape281():
    quarter = path((0.5, 0), ('t', 0, 60, 0.72, 0.2, 0.55, 0.45), ('t', 60, 0, 0.8, 0.25, 0.5, 0.5), (1, 0.25),
                   (1, 0.5))
    return Row(281, fit(quarter_to_full(quarter)), 8, 8, rect=(0, 0.258, 1, 0.463))


def shape282():
    b = 0.03
    quarter = [(0.5, -b), (0.82, 0.0), (1.0, 0.18), (1 + b, 0.5)]
    half = quarter + [(x, 1 - y) for x, y in reversed(quarter[:-1])]
    pts = half + [(1 - x, y) for x, y in reversed(half[1:-1])]
    return Row(282, reverse(fit(polyline(pts, closed=True))), 12, 0, ccw=True)


def shape283():
    quarter = [(0.5, 0), (0.82, 0.06), (0.82, 0.12), (0.88, 0.18), (0.94, 0.18), (1, 0.5)]
    half = quarter + [(x, 1 - y) for x, y in reversed(quarter[:-1])]
    pts = half + [(1 - x, y) for x, y in reversed(half[1:-1])]
    return Row(283, fit(polyline(pts, closed=True)), 20, 0, rect=(0.188, 0.178, 0.64, 0.638))


def shape284():
    quarter = [(0.5, 0), (0.56, 0.1), (0.95, 0.1), (0.95, 0.44), (1, 0.5)]
    half = quarter + [(x, 1 - y) for x, y in reversed(quarter[:-1])]
    pts = half + [(1 - x, y) for x, y in reversed(half[1:-1])]
    pts = pts[1:] + pts[:1]
    return Row(284, reverse(fit(polyline(pts, closed=True))), 16, 0, rect=(0.049, 0.1, 0.905, 0.8), ccw=True)


def shape285():
    quarter = [(0.5, 0.14), (0.84, 0.14), (0.88, 0.0), (0.91, 0.09), (1.0, 0.12), (0.86, 0.16), (0.86, 0.5)]
    half = quarter + [(x, 1 - y) for x, y in reversed(quarter[:-1])]
    pts = half + [(1 - x, y) for x, y in reversed(half[1:-1])]
    # the sides are one line each except the top, which keeps its middle point (the start)
    keep = []
    for i, p in enumerate(pts):
        if i > 0 and (abs(p[1] - 0.5) < 1e-9 or abs(p[0] - 0.5) < 1e-9):
            continue
        keep.append(p)
    return Row(285, fit(polyline(keep, closed=True)), 21, 0, rect=(0.126, 0.155, 0.757, 0.679))


def shape286():
    quarter = [(0.5, 0), (0.8, 0), (0.8, 0.06), (0.9, 0.06), (0.9, 0.14), (1, 0.14), (1, 0.5)]
    half = quarter + [(x, 1 - y) for x, y in reversed(quarter[:-1])]
    pts = half + [(1 - x, y) for x, y in reversed(half[1:-1])]
    keep = [p for i, p in enumerate(pts) if not (abs(p[1] - 0.5) < 1e-9 or abs(p[0] - 0.5) < 1e-9)]
    return Row(286, fit(polyline(keep, closed=True)), 20, 0, rect=(0.043, 0.088, 0.915, 0.823))


def shape287():
    quarter = [(0.5, 0), (0.62, 0), (0.74, 0.05), (0.8, 0.18), (0.92, 0.23), (1, 0.38), (1, 0.5)]
    half = quarter + [(x, 1 - y) for x, y in reversed(quarter[:-1])]
    pts = half + [(1 - x, y) for x, y in reversed(half[1:-1])]
    keep = [p for p in pts if not (abs(p[1] - 0.5) < 1e-9 or abs(p[0] - 0.5) < 1e-9)]
    return Row(287, fit(polyline(keep, closed=True)), 20, 0, rect=(0.168, 0.157, 0.664, 0.685))


def shape288():
    quarter = path((0.5, 0), ('t', 0, 8, 0.9, 0.03, 0.4, 0.4), ('t', 8, 82, 0.97, 0.1, 0.5, 0.5),
                   ('t', 82, 90, 1, 0.5, 0.4, 0.4))
    return Row(288, fit(fill(quarter_to_full(quarter), 28)), 0, 28, rect=(0.028, 0.101, 0.945, 0.798))


def scallops(p0, p1, n, amount=0.35):
    parts = []
    for k in range(n):
        a = (p0[0] + (p1[0] - p0[0]) * k / n, p0[1] + (p1[1] - p0[1]) * k / n)
        b = (p0[0] + (p1[0] - p0[0]) * (k + 1) / n, p0[1] + (p1[1] - p0[1]) * (k + 1) / n)
        parts.append(bulge(a, b, amount))
    return parts


def shape289():
    quarter = scallops((0.5, 0.06), (0.9, 0.06), 2, 0.3)
    quarter += path((0.9, 0.06), ('t', -60, 90, 0.94, 0.2, 0.6, 0.6), ('t', 90, 45, 0.94, 0.36, 0.3, 0.3),
                    ('t', -30, 90, 1, 0.5, 0.6, 0.6))
    return Row(289, fit(fill(quarter_to_full(quarter), 48)), 0, 48, rect=(0.075, 0.068, 0.85, 0.864))


def shape290():
    quarter = path((0.5, 0), ('t', 0, 30, 0.82, 0.08, 0.45, 0.45), ('t', -30, 60, 0.94, 0.08, 0.5, 0.5),
                   (0.94, 0.38), ('t', 0, 90, 1, 0.44, 0.6, 0.6), ('t', 90, 180, 0.94, 0.5, 0.6, 0.6))
    full = quarter_to_full(quarter)
    return Row(290, fit(fill(full, 32)), 4, 32, rect=(0.06, 0.068, 0.88, 0.864))


def curled_corner_quarter(spiky):
    """A quarter of a baroque frame: from the middle of the top to the middle of the right side,
    with a curled corner (and a spike in the middle of each side when asked)."""
    if spiky:
        parts = path((0.5, 0.0), ('t', 60, 10, 0.6, 0.13, 0.6, 0.6))
    else:
        parts = path((0.5, 0.08), ('t', 0, 0, 0.6, 0.1, 0.4, 0.4))
    parts += path(parts[-1].end, ('t', 0, -30, 0.8, 0.08, 0.4, 0.4), ('t', -30, -90, 0.9, 0.0, 0.5, 0.5),
                  ('t', 0, 90, 1, 0.08, 0.8, 0.8), ('t', 90, 180, 0.94, 0.12, 0.6, 0.6),
                  ('t', 100, 60, 0.92, 0.2, 0.5, 0.5), ('t', 120, 90, 0.9, 0.4, 0.4, 0.4))
    if spiky:
        parts += path(parts[-1].end, ('t', 80, 30, 1, 0.5, 0.6, 0.6))
    else:
        parts += path(parts[-1].end, ('t', 90, 90, 0.92, 0.5, 0.4, 0.4))
    return parts


def shape291():
    full = quarter_to_full(curled_corner_quarter(False))
    return Row(291, fit(fill(full, 48)), 0, 48, rect=(0.124, 0.12, 0.753, 0.759))


def shape292():
    full = quarter_to_full(curled_corner_quarter(True))
    full = fit(fill(full, 48), (0.036, 0.037, 0.964, 0.964))
    return Row(292, reverse(full), 0, 48, rect=(0.155, 0.152, 0.69, 0.695), ccw=True,
               extents=(0.036, 0.037, 0.964, 0.964))


def shape293():
    quarter = path((0.5, 0), ('t', 0, 60, 0.86, 0.16, 0.5, 0.5), ('t', 60, 0, 0.94, 0.22, 0.5, 0.5),
                   ('t', 90, 90, 0.94, 0.38, 0.3, 0.3), ('t', 0, 90, 1, 0.5, 0.6, 0.6))
    return Row(293, fit(fill(quarter_to_full(quarter), 24)), 0, 24, rect=(0.078, 0.231, 0.844, 0.537))


def shape294():
    quarter = path((0.5, 0), ('t', 0, 90, 0.6, 0.06, 0.55, 0.55), ('t', 0, 0, 0.68, 0.06, 0.4, 0.4),
                   ('t', -90, 0, 0.74, 0.0, 0.55, 0.55), (1, 0), (1, 0.5))
    full = quarter_to_full(quarter)
    full = join_lines(full, (1, 0.5))
    full = join_lines(full, (0, 0.5))
    return Row(294, fit(fill(full, 16)), 6, 16, rect=(0, 0.095, 1, 0.811))


def shape295():
    quarter = path((0.5, 0.02), ('t', 0, 90, 0.58, 0.06, 0.55, 0.55), ('t', 0, 0, 0.7, 0.1, 0.4, 0.4),
                   (0.7, 0.0), (1, 0), (1, 0.5))
    full = quarter_to_full(quarter)
    full = join_lines(full, (1, 0.5))
    full = join_lines(full, (0, 0.5))
    full = fit(fill(full, 12))
    return Row(295, reverse(full), 10, 12, rect=(0, 0.059, 1, 0.885), ccw=True)


# --- bracket frames ------------------------------------------------------------------------------

def shape296():
    d = 0.12
    parts = [Part('C', [(0, d), (0, -d), (0.5, d), (0.5, 0)]), Part('C', [(0.5, 0), (0.5, d), (1, -d), (1, d)]),
             Part('C', [(1, 1 - d), (1, 1 + d), (0.5, 1 - d), (0.5, 1)]),
             Part('C', [(0.5, 1), (0.5, 1 - d), (0, 1 + d), (0, 1 - d)])]
    return Row(296, parts, 0, 4, rect=(0.016, 0.059, 0.963, 0.885), envelope=1,
               borders=[[0, 1], [], [2, 3], []], joins=[0, 2], tolerance=0.02)


def brace_frame(a, d, e):
    """Braces on all four sides: the top and bottom from x = a to 1 - a with their point d deep,
    the sides from y = d to 1 - d with their point e deep."""
    b = 1 - a
    return [Part('C', [(a, d), (a, -d), (0.5, d), (0.5, 0)]), Part('C', [(0.5, 0), (0.5, d), (b, -d), (b, d)]),
            Part('C', [(b, d), (b + e, d), (1 - e, 0.5), (1, 0.5)]),
            Part('C', [(1, 0.5), (1 - e, 0.5), (b + e, 1 - d), (b, 1 - d)]),
            Part('C', [(b, 1 - d), (b, 1 + d), (0.5, 1 - d), (0.5, 1)]),
            Part('C', [(0.5, 1), (0.5, 1 - d), (a, 1 + d), (a, 1 - d)]),
            Part('C', [(a, 1 - d), (a - e, 1 - d), (e, 0.5), (0, 0.5)]),
            Part('C', [(0, 0.5), (e, 0.5), (a - e, d), (a, d)])]


def shape300():
    parts = brace_frame(0.04, 0.1, 0.04)
    return Row(300, parts, 0, 8, rect=(0.042, 0.106, 0.917, 0.788), envelope=3,
               borders=[[0, 1], [2, 3], [4, 5], [6, 7]], tolerance=0.02)


def shape302():
    a, d = 0.12, 0.12
    b = 1 - a
    parts = [Part('C', [(a, d), (0.3, d), (0.5, 0.1), (0.5, 0)]), Part('C', [(0.5, 0), (0.5, 0.1), (0.7, d), (b, d)]),
             Part('C', [(b, d), (b, -0.05), (b - 0.1, 0.5), (1, 0.5)]),
             Part('C', [(1, 0.5), (b - 0.1, 0.5), (b, 1.05), (b, 1 - d)]),
             Part('C', [(b, 1 - d), (0.7, 1 - d), (0.5, 0.9), (0.5, 1)]),
             Part('C', [(0.5, 1), (0.5, 0.9), (0.3, 1 - d), (a, 1 - d)]),
             Part('C', [(a, 1 - d), (a, 1.05), (a + 0.1, 0.5), (0, 0.5)]),
             Part('C', [(0, 0.5), (a + 0.1, 0.5), (a, -0.05), (a, d)])]
    return Row(302, parts, 0, 8, rect=(0.055, 0.124, 0.889, 0.751), envelope=3,
               borders=[[0, 1], [2, 3], [4, 5], [6, 7]], tolerance=0.02)


def rows():
    return [f for name, f in sorted(globals().items()) if name.startswith('shape') and callable(f)]


if __name__ == '__main__':
    main(rows, 'DesignedShapes236To303', 'tools/shapes/design_236.py', OUT)
