#!/usr/bin/env python3
"""The designed outlines of the shapes 159 to 235 (card suits, hearts, flower, sign, drop, bubble,
burst, shields, plants, butterfly, eggs, moon, shell, cactus, clover, fleur-de-lis, goblet, hand,
mushroom, lightning, glass, trees, leaf, aeroplane, snowflakes).

python3 tools/shapes/design_159.py           checks every row
python3 tools/shapes/design_159.py --write   and writes src/shapes/single/DesignedShapes159.cpp

Each figure is drawn in the unit box (y down), symmetric ones from their right half with
mirror(), then fitted to the box, split to the catalogue's part counts and checked by Row.
"""
import math
import os
import random

from shapedesign import (Part, join_lines, Row, arc_parts, bulge, circle_meet, circle_point, angle_of, cw_sweep,
                         fill, fit, main, mirror, mirror_v, path, polyline, reverse, mirror_x, rotate_about,
                         sections, start_at, turn)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'shapes', 'single', 'DesignedShapes159.cpp')


def arc(c, r, a0, a1, ry=None, pieces=None):
    """Clockwise arc (growing angle) of the circle (or ellipse) from a0 to a1."""
    return arc_parts(c[0], c[1], r, ry if ry is not None else r, a0, a0 + cw_sweep(a0, a1), pieces)


# --- card suits ----------------------------------------------------------------------------------

def club():
    """159: three round leaves on a flared stem."""
    r = 0.27
    top, right = (0.5, 0.27), (0.73, 0.6)
    notch = circle_meet(top, r, right, r, (1, 0))
    neck_x = 0.54
    dy = math.sqrt(r * r - (neck_x - right[0]) ** 2)
    junction = (neck_x, right[1] + dy)
    half = arc(top, r, -90, angle_of(top, notch))
    half += arc(right, r, angle_of(right, notch), angle_of(right, junction))
    half += path(junction, (neck_x, 0.8), ('t', 95, 20, 0.69, 0.97, 0.5, 0.4), (0.69, 1), (0.5, 1))
    full = start_at(mirror(half), len(half) - 1)
    return fit(full)


def shape159():
    parts = fill(club(), 32)
    return Row(159, parts, 6, 32, rect=(0.08, 0.37, 0.84, 0.22))


def spade():
    """The spade's right half from its tip: side, lower lobe, stem."""
    side = path((0.5, 0), ('t', 55, 90, 1, 0.56, 0.55, 0.45))
    lobe = path((1, 0.56), ('t', 90, 180, 0.76, 0.82, 0.5, 0.55), ('t', 180, 250, 0.545, 0.72, 0.5, 0.4))
    stem = path((0.545, 0.72), ('t', 95, 15, 0.7, 0.965, 0.55, 0.45), (0.7, 1))
    return side, lobe, stem


def shape160():
    side, lobe, stem = spade()
    m = lambda parts: reverse(mirror_x(parts))
    top = fill(m(side) + side, 11)
    right_lobe = fill(lobe, 3)
    stem_all = stem + [Part('L', [(0.7, 1), (0.3, 1)])] + m(stem)
    stem_all = fill(stem_all, 9)
    left_lobe = fill(m(lobe), 3)
    parts = fit(top + right_lobe + stem_all + left_lobe)
    borders = [list(range(0, 11)), [], [11, 12, 13, 26, 27, 28], []]
    return Row(160, parts, 3, 26, rect=(0.08, 0.43, 0.84, 0.24), envelope=1, borders=borders)


def heart_half(notch_y=0.2, tip=(0.5, 1), waist=(0.6, 0.8), line_tip=True):
    """Right half of a heart from its notch: lobe to the rightmost point, then down to the tip."""
    lobe = path((0.5, notch_y), ('t', -70, 0, 0.76, 0.0, 0.45, 0.55), ('t', 0, 90, 1, 0.3, 0.55, 0.55))
    if line_tip:
        down = path((1, 0.3), ('t', 90, 125, waist[0], waist[1], 0.5, 0.35), tip)
    else:
        down = path((1, 0.3), ('t', 90, 125, tip[0], tip[1], 0.5, 0.3))
    return lobe, down


def shape161():
    lobe, down = heart_half(0.22, (0.5, 1), (0.585, 0.8))
    m = lambda parts: reverse(mirror_x(parts))
    top = fill(m(lobe) + lobe, 8)
    bottom = down + m(down)
    bottom = fill(bottom, 11)
    parts = fit(top + bottom)
    return Row(161, parts, 2, 19, rect=(0.24, 0.2, 0.52, 0.4), envelope=1,
               borders=[list(range(8)), [], list(range(8, 21)), []])


def shape166():
    lobe = path((0.5, 0.17), ('t', -60, 0, 0.76, 0.0, 0.45, 0.55), ('t', 0, 90, 1, 0.3, 0.55, 0.55))
    down = path((1, 0.3), ('t', 90, 135, 0.86, 0.66, 0.5, 0.3), ('t', 135, 120, 0.53, 1, 0.45, 0.6))
    m = lambda parts: reverse(mirror_x(parts))
    top = fill(m(lobe) + lobe, 11)
    bottom = down + [Part('L', [(0.53, 1), (0.47, 1)])] + m(down)
    bottom = fill(bottom, 9)
    parts = fit(top + bottom)
    return Row(166, parts, 1, 20, rect=(0.08, 0.27, 0.84, 0.33), envelope=1,
               borders=[list(range(11)), [], list(range(11, 21)), []])


def heart_arcs(r=0.25, cx=0.73, cy=0.27, leave=25, tip=(0.5, 1.0)):
    """Right half of a heart built from a round lobe: from the notch over the lobe and down to the
    tip."""
    notch = (0.5, cy - math.sqrt(max(0.0, r * r - (cx - 0.5) ** 2)))
    half = arc((cx, cy), r, angle_of((cx, cy), notch), leave)
    d0 = leave + 90
    half += path(half[-1].end, ('t', d0, 118, tip[0], tip[1], 0.45, 0.3))
    return half


def leaning_heart():
    heart = mirror(heart_arcs())
    return fit(rotate_about(heart, 32))


def shape167():
    heart = leaning_heart()
    top, bottom = sections(heart, 'xmin', 'xmax')
    top, bottom = fill(top, 7), fill(bottom, 6)
    parts = top + bottom
    return Row(167, parts, 0, 13, rect=(0.08, 0.15, 0.84, 0.36), envelope=1,
               borders=[list(range(7)), [], list(range(7, 13)), []])


# --- flower, sign, drop ----------------------------------------------------------------------------

def shape170():
    c, d, r = (0.5, 0.46), 0.27, 0.2
    centres = [circle_point(c[0], c[1], d, -90 + 72 * k) for k in range(5)]
    meets = []  # meets[k]: petal k with petal k + 1 (clockwise)
    for k in range(5):
        far = circle_point(c[0], c[1], 2, -90 + 72 * k + 36)
        meets.append(circle_meet(centres[k], r, centres[(k + 1) % 5], r, far))
    stem_x = 0.535
    p2 = centres[2]
    j_right = (stem_x, p2[1] + math.sqrt(r * r - (stem_x - p2[0]) ** 2))
    j_left = (1 - j_right[0], j_right[1])
    parts = path((0.5, 1), (0.4, 1), (0.465, 0.94), j_left)
    entry = j_left
    for k in (3, 4, 0, 1, 2):
        exit_point = meets[k] if k != 2 else j_right
        ck = centres[k]
        parts += arc(ck, r, angle_of(ck, entry), angle_of(ck, exit_point))
        entry = exit_point
    parts += path(j_right, (0.535, 0.94), (0.6, 1), (0.5, 1))
    parts = fit(fill(parts, 47))
    return Row(170, parts, 6, 47, rect=(0.07, 0.35, 0.86, 0.23))


def shape171():
    half = path((0.5, 0), ('t', 0, 40, 0.56, 0.02, 0.5, 0.5), (0.97, 0.36), ('t', 40, 180, 0.93, 0.42, 0.6, 0.6),
                (0.74, 0.42), ('t', 180, 90, 0.72, 0.44, 0.55, 0.55), (0.72, 0.49),
                ('t', 90, 0, 0.74, 0.51, 0.55, 0.55), (0.93, 0.51),
                ('t', 0, 90, 1, 0.58, 0.55, 0.55), (1, 0.93), ('t', 90, 180, 0.93, 1, 0.55, 0.55), (0.5, 1))
    full = fill(mirror(half), 34)
    return Row(171, fit(full), 12, 34, rect=(0.03, 0.55, 0.94, 0.4))


def shape176():
    tip = (0.5, 0)
    side = path((0.535, 0.07), ('t', 80, 30, 0.7, 0.3, 0.5, 0.4), ('t', 30, 90, 1, 0.66, 0.5, 0.5))
    bottom = path((1, 0.66), ('t', 90, 180, 0.5, 1, 0.55, 0.55))
    m = lambda parts: reverse(mirror_x(parts))
    top = m(side) + [Part('L', [(0.465, 0.07), tip]), Part('L', [tip, (0.535, 0.07)])] + side
    top = fill(top, 6)
    bot = fill(bottom + m(bottom), 4)
    parts = fit(top + bot)
    return Row(176, parts, 2, 10, rect=(0.14, 0.44, 0.72, 0.47), envelope=1,
               borders=[list(range(8)), [], list(range(8, 12)), []])


# --- speech bubble, burst --------------------------------------------------------------------------

def shape185():
    c, rx, ry = (0.48, 0.41), 0.48, 0.41
    top = arc_parts(c[0], c[1], rx, ry, 180, 360, 4)
    a_tail0, a_tail1 = 40, 62
    before = arc_parts(c[0], c[1], rx, ry, 0, a_tail0, 2)
    p0 = circle_point(0, 0, 1, a_tail0)
    base0 = (c[0] + rx * p0[0], c[1] + ry * p0[1])
    p1 = circle_point(0, 0, 1, a_tail1)
    base1 = (c[0] + rx * p1[0], c[1] + ry * p1[1])
    tail = path(base0, ('t', 60, 45, 1, 1, 0.4, 0.4), ('t', 200, 150, base1[0], base1[1], 0.35, 0.4))
    tail = fill(tail, 6)
    after = arc_parts(c[0], c[1], rx, ry, a_tail1, 180, 2)
    parts = fit(top + before + tail + after)
    return Row(185, parts, 0, 14, rect=(0.11, 0.13, 0.75, 0.55), envelope=1,
               borders=[[0, 1, 2, 3], [], [4, 5, 12, 13], []])


def shape189():
    rnd = random.Random(189)
    pts = []
    n = 15
    for k in range(n):
        a = -90 + 360 * k / n + rnd.uniform(-6, 6)
        ro = rnd.uniform(0.4, 0.5)
        pts.append(circle_point(0.5, 0.5, ro, a))
        ai = -90 + 360 * (k + 0.5) / n + rnd.uniform(-5, 5)
        pts.append(circle_point(0.5, 0.5, rnd.uniform(0.24, 0.3), ai))
    parts = fit(polyline(pts, closed=True))
    return Row(189, parts, 30, 0, rect=(0.13, 0.26, 0.72, 0.54))


# --- shields -------------------------------------------------------------------------------------

def shape191():
    # right half from the middle of the wavy top
    wave = path((0.5, 0.06), ('t', -30, 0, 0.66, 0.0, 0.4, 0.4), ('t', 0, 30, 0.8, 0.07, 0.4, 0.4),
                ('t', 30, -20, 0.93, 0.04, 0.4, 0.4))
    side = path((0.93, 0.04), ('t', 60, 90, 1, 0.36, 0.4, 0.4))
    down = path((1, 0.36), ('t', 90, 135, 0.8, 0.8, 0.4, 0.4), ('t', 135, 110, 0.5, 1, 0.4, 0.4))
    m = lambda parts: reverse(mirror_x(parts))
    top = m(side) + m(wave) + wave + side
    bottom = down + m(down)
    parts = fit(top + bottom)
    return Row(191, parts, 0, 12, rect=(0.12, 0.07, 0.76, 0.67), envelope=1,
               borders=[list(range(8)), [], list(range(8, 12)), []])


def shape192():
    top_r = path((0.5, 0.1), ('t', -70, 0, 0.66, 0.02, 0.4, 0.4), ('t', 0, -10, 0.88, 0.0, 0.4, 0.4))
    cut = [Part('L', [(0.88, 0.0), (1, 0.1)])]
    side = path((1, 0.1), ('t', 110, 90, 0.9, 0.35, 0.4, 0.4), ('t', 90, 70, 0.93, 0.58, 0.4, 0.4),
                ('t', 70, 100, 0.98, 0.75, 0.4, 0.4))
    bottom = path((0.98, 0.75), ('t', 100, 150, 0.75, 0.95, 0.45, 0.45), ('t', 160, 175, 0.55, 0.965, 0.4, 0.4),
                  (0.5, 1))
    m = lambda parts: reverse(mirror_x(parts))
    top = m(cut) + m(top_r) + top_r + cut
    bot = fill(bottom + m(bottom), 6)
    parts = fit(top + side + bot + m(side))
    return Row(192, parts, 4, 16, rect=(0.12, 0.09, 0.76, 0.83), envelope=1,
               borders=[list(range(6)), [], list(range(9, 17)), []])


# --- plants --------------------------------------------------------------------------------------

def shape193():
    # maple leaf, right half from the top tip: points of the outline and whether each edge is
    # straight ('l') or a toothed curve (a bulge)
    pts = [((0.5, 0.0), None),
           ((0.56, 0.12), -0.05), ((0.6, 0.1), 'l'), ((0.63, 0.27), -0.06),  # top lobe right edge, tooth
           ((0.66, 0.36), -0.1),                                             # sinus
           ((0.8, 0.22), -0.05), ((0.84, 0.26), 'l'), ((0.95, 0.15), -0.05),   # upper lobe
           ((0.9, 0.36), 'l'), ((0.98, 0.4), -0.05), ((0.84, 0.5), -0.06),
           ((0.9, 0.6), -0.08),                                              # lower lobe
           ((0.77, 0.62), -0.08), ((0.75, 0.68), -0.05), ((0.6, 0.66), -0.06),
           ((0.53, 0.72), -0.1)]
    half = []
    for (p0, _), (p1, kind) in zip(pts, pts[1:]):
        half.append(Part('L', [p0, p1]) if kind == 'l' else bulge(p0, p1, kind))
    stalk = path((0.53, 0.72), ('t', 100, 80, 0.525, 1, 0.4, 0.4), (0.5, 1))
    half += stalk
    full = fill(mirror(half), 53)
    return Row(193, fit(full), 8, 53, rect=(0.24, 0.46, 0.52, 0.23))


def shape194():
    pts = [(0.5, 0), (1, 0.77), (0.58, 0.77), (0.58, 0.9), (0.75, 0.9), (0.75, 1), (0.25, 1), (0.25, 0.9),
           (0.42, 0.9), (0.42, 0.77), (0, 0.77)]
    return Row(194, polyline(pts, closed=True), 11, 0, rect=(0.24, 0.4, 0.52, 0.37))


def shape197():
    half = path((0.5, 0.0), ('c', 0.515, 0.0, 0.53, 0.0, 0.535, 0.0), (0.545, 0.1),
                ('s', [(0.8, 0.13), (0.97, 0.3)], 0, 75), ('t', 75, 180, 0.93, 0.44, 0.5, 0.5),
                ('t', 110, 100, 0.87, 0.7, 0.4, 0.4), ('t', 100, 150, 0.5, 1, 0.5, 0.45))
    parts = fill(mirror(half), 17)
    return Row(197, fit(parts), 2, 17, rect=(0.161, 0.245, 0.678, 0.57))

def shape198():
    half = path((0.52, 0.17), ('s', [(0.58, 0.07), (0.68, 0.01)], -70, -20), ('t', -20, 100, 0.7, 0.05, 1.0, 1.0),
                ('s', [(0.6, 0.11), (0.54, 0.2)], 200, 100),
                ('s', [(0.7, 0.08), (0.97, 0.0)], -60, -10), ('s', [(1.0, 0.2), (0.93, 0.4)], 80, 130),
                ('s', [(0.7, 0.47), (0.55, 0.5)], 170, 180),
                ('s', [(0.8, 0.54), (0.95, 0.64)], 0, 60), ('s', [(0.88, 0.86), (0.72, 0.95)], 110, 170),
                ('s', [(0.6, 0.87), (0.54, 0.76)], 220, 260), ('t', 100, 95, 0.52, 0.9, 0.4, 0.4))
    m = lambda parts: reverse(mirror_x(parts))
    parts = [Part('L', [(0.48, 0.17), (0.52, 0.17)])] + half + [Part('L', [(0.52, 0.9), (0.48, 0.9)])] + m(half)
    parts = fill(parts, 38)
    return Row(198, fit(parts), 2, 38, rect=(0.161, 0.448, 0.678, 0.289))

def shape200():
    r = 0.26
    top, right = (0.5, 0.26), (0.74, 0.58)
    notch = circle_meet(top, r, right, r, (1, 0))
    ledge_y = 0.78
    dx = math.sqrt(r * r - (ledge_y - right[1]) ** 2)
    ledge = (right[0] - dx, ledge_y)
    half = arc(top, r, -90, angle_of(top, notch))
    half += arc(right, r, angle_of(right, notch), angle_of(right, ledge))
    half += path(ledge, (0.56, ledge_y), (0.66, 1), (0.5, 1))
    full = join_lines(mirror(half))
    return Row(200, fit(fill(full, 24)), 5, 24, rect=(0.054, 0.462, 0.891, 0.2))


def shape201():
    side = path((0.5, 0), ('t', 50, 90, 1, 0.55, 0.55, 0.45), ('t', 90, 180, 0.76, 0.8, 0.5, 0.55),
                ('t', 180, 240, 0.56, 0.7, 0.5, 0.4), (0.68, 1), (0.5, 1))
    full = join_lines(mirror(side))
    return Row(201, fit(fill(full, 20)), 3, 20, rect=(0.054, 0.462, 0.891, 0.2))


def shape202():
    half = path((0.5, 0.24), ('t', -60, 0, 0.76, 0.0, 0.45, 0.55), ('t', 0, 90, 1, 0.3, 0.55, 0.55),
                ('t', 110, 128, 0.5, 1, 0.2, 0.2))
    return Row(202, fit(fill(mirror(half), 14)), 0, 14, rect=(0.056, 0.25, 0.888, 0.229))


def shape203():
    side = [bulge((0.5, 0), (1, 0.5), -0.12)]
    quarter = side[0].split()
    parts = []
    for k in range(4):
        parts += rotate_about(list(quarter), 90 * k)
    return Row(203, fit(parts), 0, 8, rect=(0.159, 0.342, 0.682, 0.316))


def shape212():
    top = arc_parts(0.5, 0.6, 0.5, 0.6, 180, 360, 5)
    bottom = arc_parts(0.5, 0.6, 0.5, 0.4, 0, 180, 5)
    parts = start_at(top + bottom, 0)
    return Row(212, fit(parts), 0, 10, rect=(0.136, 0.203, 0.728, 0.665))


def shape216():
    outer_c, outer_r = (0.5, 0.5), 0.5
    inner_c, inner_r = (0.69, 0.31), 0.42
    t_top = circle_meet(outer_c, outer_r, inner_c, inner_r, (0.2, 0))
    t_right = circle_meet(outer_c, outer_r, inner_c, inner_r, (1, 0.8))
    a0 = angle_of(outer_c, t_right)
    a1 = angle_of(outer_c, t_top)
    outer = arc_parts(outer_c[0], outer_c[1], outer_r, outer_r, a0, a0 + cw_sweep(a0, a1), 6)
    b0 = angle_of(inner_c, t_top)
    b1 = angle_of(inner_c, t_right)
    sweep = (b0 - b1) % 360
    inner = arc_parts(inner_c[0], inner_c[1], inner_r, inner_r, b0, b0 - sweep, 4)
    return Row(216, fit(outer + inner), 0, 10)


def shape218():
    ribs = 11
    cx, cy, rr = 0.5, 0.62, 0.5
    edge = []
    a_start, a_end = 200, 340
    pts = [circle_point(cx, cy, rr, a_start + (a_end - a_start) * k / ribs) for k in range(ribs + 1)]
    for p0, p1 in zip(pts, pts[1:]):
        edge.append(bulge(p0, p1, 0.22))
        edge[-1:] = list(edge[-1].split())
    right = path(pts[-1], (0.57, 0.8), (0.72, 0.8), (0.72, 0.88), (0.56, 0.88), (0.56, 1), (0.5, 1))
    left = reverse(mirror_x(path(pts[-1], (0.57, 0.8), (0.72, 0.8), (0.72, 0.88), (0.56, 0.88), (0.56, 1),
                                 (0.5, 1))))
    parts = edge + right + left
    parts = fill(parts, 46)
    return Row(218, fit(parts), 12, 46, rect=(0.162, 0.156, 0.676, 0.494))


def shape219():
    right_arm = path((0.63, 0.62), ('t', 0, -90, 0.78, 0.5, 0.5, 0.5), (0.78, 0.22),
                     ('t', -90, 0, 0.865, 0.13, 0.55, 0.55), ('t', 0, 90, 0.95, 0.22, 0.55, 0.55), (0.95, 0.52),
                     ('t', 90, 180, 0.8, 0.72, 0.55, 0.55), (0.68, 0.72), ('t', 180, 90, 0.63, 0.77, 0.55, 0.55))
    left_arm = path((0.37, 0.86), ('t', 270, 180, 0.32, 0.8, 0.55, 0.55), (0.2, 0.8),
                    ('t', 180, 270, 0.05, 0.62, 0.55, 0.55), (0.05, 0.42), ('t', 270, 0, 0.135, 0.33, 0.55, 0.55),
                    ('t', 0, 90, 0.22, 0.42, 0.55, 0.55), (0.22, 0.6), ('t', 90, 0, 0.37, 0.72, 0.5, 0.5))
    top = path((0.37, 0.12), ('t', -90, 0, 0.5, 0.0, 0.55, 0.55), ('t', 0, 90, 0.63, 0.12, 0.55, 0.55))
    parts = top + [Part('L', [(0.63, 0.12), (0.63, 0.62)])] + right_arm + path((0.63, 0.77), (0.63, 1), (0.5, 1),
                                                                                  (0.37, 1), (0.37, 0.86))
    parts += left_arm + [Part('L', [(0.37, 0.72), (0.37, 0.12)])]
    parts = fill(parts, 18)
    return Row(219, fit(parts), 12, 18, rect=(0.37, 0.034, 0.261, 0.966))


def clover_leaf(a, b):
    """A heart-shaped leaf pointing up from the centre, from the point a beside the centre on its
    left to the point b on its right, over two round lobes."""
    r = 0.105
    lc, rc = (0.4, 0.15), (0.6, 0.15)
    notch = circle_meet(lc, r, rc, r, (0.5, 0.5))
    left_in = circle_point(lc[0], lc[1], r, 135)
    right_out = circle_point(rc[0], rc[1], r, 45)
    parts = path(a, ('t', 240, 225, left_in[0], left_in[1], 0.4, 0.4))
    parts += arc(lc, r, 135, angle_of(lc, notch))
    parts += arc(rc, r, angle_of(rc, notch), 45)
    parts += path(right_out, ('t', 135, 120, b[0], b[1], 0.4, 0.4))
    return parts


def shape220():
    c = 0.045
    pinch = [(0.5 - c, 0.5 - c), (0.5 + c, 0.5 - c), (0.5 + c, 0.5 + c), (0.5 - c, 0.5 + c)]
    stalk_a, stalk_b = (0.5 - c + 0.012, 0.5 + c + 0.012), (0.5 - c - 0.012, 0.5 + c - 0.012)
    parts = []
    for k in range(4):
        a, b = pinch[k], pinch[(k + 1) % 4]
        # the leaf drawn pointing up, from the pinch before it to the pinch after it, then turned
        unturned = rotate_about([Part('L', [a, b])], -90 * k)[0]
        a0, b0 = unturned.start, unturned.end
        if k == 3:
            a0 = rotate_about([Part('L', [stalk_b, stalk_b])], -90 * k)[0].start
        if k == 2:
            b0 = rotate_about([Part('L', [stalk_a, stalk_a])], -90 * k)[0].start
        parts += rotate_about(clover_leaf(a0, b0), 90 * k)
        if k == 2:
            parts += path(stalk_a, ('s', [(0.36, 0.66), (0.22, 0.76), (0.12, 0.8)], 135, 170),
                          ('t', 250, -10, 0.11, 0.78, 0.8, 0.8), ('s', [(0.22, 0.735), (0.36, 0.63)], -10, -40),
                          ('t', -40, -45, stalk_b[0], stalk_b[1], 0.3, 0.3))
    parts = fill(parts, 48)
    return Row(220, fit(parts), 0, 48)


def shape221():
    c, r = (0.5, 0.62), 0.38
    p = circle_point(c[0], c[1], r, -30)
    half = path((0.5, 0), ('t', 52, 60, p[0], p[1], 0.45, 0.35)) + arc(c, r, -30, 90)
    return Row(221, fit(fill(mirror(half), 8)), 0, 8, rect=(0.099, 0.434, 0.803, 0.479))


def shape222():
    half = path((0.5, 0), ('s', [(0.61, 0.2), (0.6, 0.38), (0.555, 0.52)], 50, 110),
                ('s', [(0.62, 0.33), (0.76, 0.2), (0.9, 0.17), (0.99, 0.27), (0.97, 0.42)], -70, 110),
                ('s', [(0.9, 0.36), (0.8, 0.4), (0.72, 0.5)], 220, 120),
                (0.78, 0.5), (0.78, 0.6), (0.6, 0.6),
                ('s', [(0.72, 0.7), (0.78, 0.82), (0.7, 0.88)], 30, 180), ('s', [(0.62, 0.8)], 200, 190),
                (0.56, 0.8), (0.5, 1))
    full = fill(mirror(half), 40)
    return Row(222, fit(full), 10, 40, rect=(0.287, 0.552, 0.427, 0.205))

def shape223():
    bowl = path((1, 0.308), ('t', 90, 150, 0.75, 0.58, 0.4, 0.4), ('t', 150, 100, 0.53, 0.68, 0.4, 0.4))
    foot = path((0.53, 0.68), (0.53, 0.86), ('t', 90, 10, 0.9, 0.965, 0.5, 0.4), (0.9, 1))
    right = bowl + foot
    left = reverse(mirror_x(right))
    parts = right + [Part('L', [(0.9, 1), (0.1, 1)])] + left + [Part('L', [(0, 0.308), (0, 0)]),
                                                                 Part('L', [(0, 0), (1, 0)])]
    parts = fill(parts, 8)
    return Row(223, parts, 7, 8, rect=(0.099, 0, 0.802, 0.512), joins=[0])


def shape224():
    parts = path((0.75, 1), (0.35, 1), (0.3, 0.78),
                 # thumb
                 ('t', 210, 230, 0.05, 0.45, 0.4, 0.4), ('t', 230, 330, 0.1, 0.38, 0.5, 0.5),
                 ('t', 40, 20, 0.3, 0.56, 0.4, 0.4),
                 # index finger
                 ('t', -90, -95, 0.31, 0.12, 0.3, 0.3), ('t', -95, 0, 0.39, 0.06, 0.55, 0.55),
                 ('t', 0, 90, 0.47, 0.13, 0.55, 0.55), ('t', 90, 90, 0.47, 0.4, 0.3, 0.3),
                 # middle finger
                 ('t', -90, -92, 0.49, 0.07, 0.3, 0.3), ('t', -92, 0, 0.575, 0.0, 0.55, 0.55),
                 ('t', 0, 90, 0.66, 0.07, 0.55, 0.55), ('t', 90, 90, 0.66, 0.4, 0.3, 0.3),
                 # ring finger
                 ('t', -90, -88, 0.68, 0.1, 0.3, 0.3), ('t', -88, 0, 0.765, 0.04, 0.55, 0.55),
                 ('t', 0, 90, 0.85, 0.11, 0.55, 0.55), ('t', 90, 90, 0.85, 0.44, 0.3, 0.3),
                 # little finger
                 ('t', -90, -85, 0.87, 0.26, 0.3, 0.3), ('t', -85, 0, 0.935, 0.2, 0.55, 0.55),
                 ('t', 0, 90, 1, 0.27, 0.55, 0.55), ('t', 90, 100, 0.98, 0.66, 0.3, 0.3),
                 ('t', 100, 110, 0.75, 1, 0.4, 0.4))
    parts = fill(parts, 47)
    return Row(224, fit(parts), 2, 47, rect=(0.33, 0.483, 0.473, 0.434))


def shape225():
    cap = path((0.64, 0.46), (1, 0.46), ('t', -90, 180, 0.5, 0.0, 0.55, 0.55))
    cap2 = path((0.5, 0.0), ('t', 180, 90, 0, 0.46, 0.55, 0.55), (0.36, 0.46))
    stem_l = path((0.36, 0.46), ('t', 100, 95, 0.3, 0.85, 0.4, 0.4), ('t', 95, 60, 0.26, 1, 0.4, 0.4))
    parts = cap + cap2 + stem_l + [Part('L', [(0.26, 1), (0.74, 1)])] + reverse(mirror_x(stem_l))
    # start at the right rim
    parts = reverse(fill(parts, 8))
    return Row(225, fit(parts), 3, 8, rect=(0.299, 0.018, 0.402, 0.982))


def shape226():
    pts = [(0.62, 0), (1, 0), (0.68, 0.33), (0.84, 0.33), (0.44, 0.66), (0.58, 0.66), (0, 1), (0.27, 0.58),
           (0.12, 0.58), (0.4, 0.28), (0.27, 0.28)]
    return Row(226, polyline(pts, closed=True), 11, 0)


def shape228():
    pts = [(0, 0), (1, 0), (1, 0.04), (0.535, 0.52), (0.535, 0.9), (0.76, 0.96), (0.76, 1), (0.24, 1), (0.24, 0.96),
           (0.465, 0.9), (0.465, 0.52), (0, 0.04)]
    return Row(228, polyline(pts, closed=True), 12, 0, rect=(0.099, 0, 0.802, 0.2))


def shape229():
    tiers = [(0.14, 0.09, 0.0), (0.31, 0.24, 0.03), (0.5, 0.38, 0.07), (0.69, 0.5, 0.1), (0.86, 0.62, 0.12)]
    half = [(0.5, 0)]
    for y, w, inset in [(0.17, 0.2, 0.12), (0.34, 0.28, 0.18), (0.51, 0.36, 0.24), (0.68, 0.44, 0.3),
                        (0.86, 0.5, 0.34)]:
        half += [(0.5 + w, y), (0.5 + w - inset + 0.0, y)]
    half[-1] = (0.58, 0.86)
    half += [(0.58, 1)]
    left = [(1 - x, y) for x, y in reversed(half[1:])]
    pts = half + left
    return Row(229, polyline(pts, closed=True), 23, 0, rect=(0.33, 0.232, 0.34, 0.608))


def shape230():
    n = 17
    profile = []
    for k in range(n + 1):
        t = k / n
        profile.append((0.5 + 0.48 * math.sin(math.pi * t ** 1.3), 0.82 * t))
    teeth = [profile[0]]
    for k in range(1, n + 1):
        p = profile[k]
        if k % 2 == 1 and k < n:
            # a tooth: the point stands out along the edge's outward normal, a little forward
            q0, q1 = profile[k - 1], profile[k + 1]
            dx, dy = q1[0] - q0[0], q1[1] - q0[1]
            d = math.hypot(dx, dy)
            p = (p[0] + dy / d * 0.04 - dx / d * 0.025, p[1] - dx / d * 0.04 - dy / d * 0.025)
        teeth.append(p)
    edge = polyline(teeth)
    base = path(teeth[-1], ('t', 125, 95, 0.53, 0.88, 0.4, 0.4), ('t', 95, 90, 0.52, 1, 0.4, 0.4))
    half = edge + fill(base, 3)
    full = half + [Part('L', [(0.52, 1), (0.48, 1)])] + reverse(mirror_x(half))
    return Row(230, fit(full), 35, 6, rect=(0.161, 0.236, 0.678, 0.573))


def shape231():
    top = path((0.03, 0.5), ('t', -90, 0, 0.08, 0.46, 0.5, 0.5), (0.12, 0.46), (0.02, 0.27), (0.1, 0.27),
               (0.24, 0.46), (0.44, 0.46), (0.33, 0), (0.44, 0), (0.66, 0.455), (0.86, 0.455),
               ('t', 0, 90, 1, 0.5, 0.6, 0.6))
    full = mirror_v(top)
    return Row(231, fit(full), 18, 4)


def shape233():
    w, b = 0.022, 0.04
    # one arm pointing up, from the notch on its left to the notch on its right
    notch_l = circle_point(0.5, 0.5, w / math.sin(math.radians(30)), -120)
    notch_r = circle_point(0.5, 0.5, w / math.sin(math.radians(30)), -60)
    pts = [notch_l, (0.5 - w, 0.28), (0.5 - w - 0.12, 0.16), (0.5 - w - 0.12 + 0.03, 0.16 - 0.03),
           (0.5 - w, 0.22), (0.5 - w, 0.0), (0.5 + w, 0.0), (0.5 + w, 0.22), (0.5 + w + 0.12 - 0.03, 0.16 - 0.03),
           (0.5 + w + 0.12, 0.16), (0.5 + w, 0.28)]
    piece = polyline(pts + [notch_r])
    parts = turn(piece, 6)
    return Row(233, fit(parts), 66, 0)


def shape234():
    w = 0.1
    notch_a = circle_point(0.5, 0.5, w / math.sin(math.radians(30)), -30)
    notch_b = circle_point(0.5, 0.5, w / math.sin(math.radians(30)), 30)
    pts = [notch_a, (0.86, 0.5 - w), (0.98, 0.5 - w - 0.08), (1.0, 0.5 - w - 0.06), (0.92, 0.5),
           (1.0, 0.5 + w + 0.06), (0.98, 0.5 + w + 0.08), (0.86, 0.5 + w)]
    piece = polyline(pts + [notch_b])
    parts = turn(piece, 6)
    return Row(234, fit(parts), 48, 0)


def rows():
    return [f for name, f in sorted(globals().items()) if name.startswith('shape') and callable(f)]


if __name__ == '__main__':
    main(rows, 'DesignedShapes159To235', 'tools/shapes/design_159.py', OUT)
