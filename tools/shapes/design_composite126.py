#!/usr/bin/env python3
"""The designed composite shapes among 126 to 196: the smiley (163), the bulb and the heart over
an oval (164, 165), the ornament (169), the alien face (175), the thought bubble (187), the tree
(195) and the radiation sign (196). 188 is 187 mirrored (src/shapes/composite/DerivedComposites.cpp).

python3 tools/shapes/design_composite126.py           checks every shape
python3 tools/shapes/design_composite126.py 163 175   checks those
python3 tools/shapes/design_composite126.py --write   and writes DesignedComposites126.cpp
"""
import os

from compositedesign import (Composite, Outline, arc_through, begin_at, circle_ring, draw, ellipse, line, m, main,
                             snap)
from shapedesign import Part, arc_parts, fill, fit, mirror, mirror_x, path, reverse, start_at

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'shapes', 'composite', 'DesignedComposites126.cpp')


# --- 163 the smiley --------------------------------------------------------------------------------

def shape163():
    face = Outline('face', ellipse(0.5, 0.5, 0.5, 0.5, -90, 12), 0, 12, first=(0.5, 0))
    eyes = [Outline(name, ellipse(cx, 0.3965, 0.0635, 0.0635, -90, 8, ccw=True), 0, 8, hole=True,
                    extents=(cx - 0.0635, 0.333, cx + 0.0635, 0.460))
            for name, cx in (('left eye', 0.3085), ('right eye', 0.6915))]
    a, b, c, d = (0.270, 0.661), (0.730, 0.661), (0.681, 0.633), (0.318, 0.633)
    mouth = arc_through(a, (0.5, 0.814), b, 4) + [line(b, c)] + arc_through(c, (0.5, 0.746), d, 2) + [line(d, a)]
    return Composite(163, [face] + eyes + [Outline('mouth', mouth, 2, 6, hole=True, first=a, kinds='CCCCLCCL',
                                                   landmarks=[(0.5, 0.814), (0.5, 0.746)])],
                     filled=[(0.5, 0.5), (0.5, 0.85)], empty=[(0.308, 0.397), (0.691, 0.397), (0.5, 0.78)])


# --- 164 and 165: the bulb and the heart over an oval ------------------------------------------------

def oval_below(top, x0):
    """The oval from its top point clockwise, between x0 and 1 - x0 and down to y 1."""
    ry = (1 - top) / 2
    return Outline('oval', ellipse(0.5, top + ry, 0.5 - x0, ry, -90, 8), 0, 8, first=(0.5, top),
                   extents=(x0, top, 1 - x0, 1))


def shape164():
    tip = (0.5, 0.568)
    left = path(tip, ('t', 215, 200, 0.27, 0.43, 0.4, 0.4), ('t', 200, 215, 0.1, 0.345, 0.4, 0.4),
                ('t', 215, 250, 0.02, 0.27, 0.4, 0.4), ('t', 250, 270, 0, 0.208, 0.4, 0.4),
                ('t', 270, 290, 0.025, 0.08, 0.45, 0.4), ('t', 290, 350, 0.13, 0.018, 0.4, 0.4),
                ('t', 350, 358, 0.324, 0.006, 0.4, 0.4))
    top = [line((0.324, 0.006), (0.461, 0))]
    right = path((0.461, 0), ('t', 0, 6, 0.8, 0.022, 0.4, 0.4), ('t', 6, 60, 0.975, 0.085, 0.4, 0.4),
                 ('t', 60, 90, 1, 0.208, 0.4, 0.4), ('t', 90, 130, 0.975, 0.3, 0.4, 0.4),
                 ('t', 130, 160, 0.873, 0.359, 0.4, 0.4), (0.711, 0.415),
                 ('t', 160, 140, 0.59, 0.47, 0.4, 0.4), ('t', 140, 125, 0.5, 0.568, 0.4, 0.4))
    bulb = Outline('bulb', left + top + right, 2, 14, first=tip, extents=(0, 0, 1, 0.568),
                   landmarks=[(0.324, 0.006), (0.461, 0), (0.873, 0.359), (0.711, 0.415)])
    return Composite(164, [bulb, oval_below(0.606, 0.171)], rect=(0.16, 0.01, 0.68, 0.36),
                     filled=[(0.5, 0.2), (0.5, 0.8)], empty=[(0.5, 0.59), (0.1, 0.5)])


def shape165():
    notch = (0.5, 0.109)
    half = [line(notch, (0.52, 0.07))]
    half += path((0.52, 0.07), ('t', -60, -8, 0.62, 0.012, 0.4, 0.4), ('t', -8, 0, 0.74, 0, 0.4, 0.4),
                 ('t', 0, 30, 0.93, 0.06, 0.4, 0.4), ('t', 30, 90, 1, 0.19, 0.4, 0.4),
                 ('t', 90, 130, 0.93, 0.37, 0.4, 0.4), (0.5, 0.569))
    heart = mirror(half)
    heart = start_at(heart, 0)
    heart = fill(heart, 15)
    body = Outline('heart', heart, 4, 15, first=notch, extents=(0, 0, 1, 0.569),
                   landmarks=[(0.26, 0, 0.003), (0.74, 0, 0.003)])
    return Composite(165, [body, oval_below(0.605, 0.2)], rect=(0.16, 0.11, 0.68, 0.27),
                     filled=[(0.5, 0.3), (0.26, 0.05), (0.5, 0.8)], empty=[(0.5, 0.05), (0.5, 0.587)])


# --- 169 the ornament ------------------------------------------------------------------------------

def shape169():
    scroll = draw((0.42, 0.099), (0.42, 0.054),
                  # the loop over the top and down its right side
                  ('s', [(0.517, 0), (0.638, 0.04), (0.672, 0.125), (0.655, 0.205)], -90, 115),
                  (0.684, 0.214),
                  # the band to the drop in the top right corner, round the drop and back
                  ('s', [(0.79, 0.165), (0.875, 0.062)], -25, -45),
                  ('s', [(0.93, 0.022), (1, 0.089), (0.935, 0.158), (0.876, 0.14)], -20, 165),
                  ('s', [(0.8, 0.215), (0.705, 0.262)], 145, 165),
                  # the stem down to its point and back up
                  (0.562, 0.28), (0.55, 0.32), (0.541, 0.36), (0.533, 0.405), (0.525, 0.447), (0.517, 0.405),
                  (0.509, 0.36), (0.5, 0.32), (0.488, 0.28),
                  # the band's lower edge to the curl, into the curl to its tip
                  ('s', [(0.36, 0.255), (0.24, 0.235), (0.16, 0.23), (0.1, 0.245), (0.085, 0.272)], 190, 100),
                  ('s', [(0.11, 0.285), (0.16, 0.283)], 30, 0),
                  (0.158, 0.312),
                  # the curl's outside round the left end and the band's upper edge up to the loop
                  ('s', [(0.09, 0.322), (0.045, 0.322), (0.012, 0.29), (0, 0.245), (0.018, 0.195),
                         (0.08, 0.16), (0.18, 0.148), (0.3, 0.132)], 180, -25),
                  ('t', -25, -40, 0.42, 0.099, 0.4, 0.4))
    eye = draw((0.598, 0.209), ('s', [(0.611, 0.13), (0.582, 0.058), (0.545, 0.046), (0.479, 0.11), (0.484, 0.172)], -80, 95),
               (0.54, 0.196), (0.598, 0.209))
    leaf = draw((0.498, 0.478), (0.565, 0.425),
                ('s', [(0.63, 0.345), (0.73, 0.322), (0.83, 0.36), (0.877, 0.46), (0.865, 0.57), (0.81, 0.67),
                       (0.73, 0.765), (0.67, 0.84), (0.705, 0.878)], -55, 0),
                (0.765, 0.842),
                ('s', [(0.8, 0.82), (0.834, 0.86), (0.828, 0.935), (0.78, 0.968), (0.7, 0.99), (0.6, 1)], -20, 180),
                ('s', [(0.41, 0.935), (0.27, 0.8), (0.159, 0.6), (0.18, 0.43), (0.23, 0.36),
                       (0.32, 0.327), (0.41, 0.355)], 180, -55),
                (0.498, 0.478))
    scroll = fill(scroll, 33)
    return Composite(169, [Outline('scroll', scroll, 12, 33, first=(0.42, 0.099), extents=(0, 0, 1, 0.447),
                                   landmarks=[(0.517, 0), (1, 0.089), (0.525, 0.447)]),
                           Outline('eye of the loop', eye, 2, 5, hole=True, first=(0.598, 0.209),
                                   extents=(0.479, 0.046, 0.611, 0.209)),
                           Outline('leaf', leaf, 3, 22, first=(0.498, 0.478), extents=(0.159, 0.322, 0.877, 1))],
                     rect=(0.17, 0.49, 0.62, 0.22), filled=[(0.5, 0.6), (0.45, 0.1), (0.95, 0.09)],
                     empty=[(0.545, 0.12), (0.3, 0.3), (0.9, 0.95)])


# --- 175 the alien face ----------------------------------------------------------------------------

def almond(outer, inner, bulge_up, bulge_down, upper_pieces, lower_pieces):
    """A pointed oval from outer to inner end: the upper edge bowing up to the left of the way
    from outer to inner, then the lower edge back; counter-clockwise when outer lies right of
    inner."""
    import math
    ax, ay = inner[0] - outer[0], inner[1] - outer[1]
    n = math.hypot(ax, ay)
    ux, uy = ax / n, ay / n
    nx, ny = uy, -ux  # to the right of the way on screen: up and to the right for a way down-left
    mid = ((outer[0] + inner[0]) / 2, (outer[1] + inner[1]) / 2)
    up = (mid[0] - nx * bulge_up, mid[1] - ny * bulge_up)
    down = (mid[0] + nx * bulge_down, mid[1] + ny * bulge_down)
    return arc_through(outer, up, inner, upper_pieces) + arc_through(inner, down, outer, lower_pieces)


def shape175():
    half = path((0.5, 0), ('t', 0, 35, 0.85, 0.09, 0.45, 0.4), ('t', 35, 90, 1, 0.356, 0.4, 0.45),
                ('t', 90, 115, 0.93, 0.64, 0.4, 0.4), ('t', 115, 145, 0.72, 0.9, 0.4, 0.4),
                ('t', 145, 180, 0.5, 1, 0.4, 0.45))
    head = mirror(half)
    head = start_at(head, 2)
    right = almond((0.846, 0.473), (0.593, 0.674), 0.065, 0.045, 3, 3)
    left = m(almond((0.846, 0.473), (0.593, 0.674), 0.065, 0.045, 3, 2))
    left = start_at(left, 2)
    return Composite(175, [Outline('head', head, 0, 10, first=(1, 0.356), landmarks=[(0.5, 0), (0.5, 1)]),
                           Outline('right eye', right, 0, 6, hole=True, first=(0.846, 0.473),
                                   extents=(0.593, None, 0.846, None)),
                           Outline('left eye', left, 0, 5, hole=True, first=(0.407, 0.674),
                                   extents=(0.154, None, 0.407, None))],
                     filled=[(0.5, 0.3), (0.5, 0.9), (0.5, 0.6)], empty=[(0.72, 0.57), (0.28, 0.57), (0.02, 0.9)])


# --- 187 the thought bubble -----------------------------------------------------------------------------

def shape187():
    bubble = ellipse(0.924, 0.937, 0.076, 0.063, 0, 8)
    circles = [((0.864, 0.303), 0.13), ((0.87, 0.5), 0.11), ((0.8, 0.66), 0.12), ((0.65, 0.76), 0.13),
               ((0.47, 0.77), 0.129), ((0.3, 0.72), 0.12), ((0.16, 0.6), 0.11), ((0.13, 0.411), 0.13),
               ((0.16, 0.24), 0.11), ((0.29, 0.13), 0.11), ((0.45, 0.13), 0.13), ((0.62, 0.12), 0.11),
               ((0.76, 0.17), 0.1)]
    cloud = circle_ring(circles, 40, cuts=[(0, 0), (7, 180)])
    cloud = fill(begin_at(cloud, (0.994, 0.303)), 61)
    return Composite(187, [Outline('small bubble', bubble, 0, 8, first=(1, 0.937), extents=(0.848, 0.874, 1, 1)),
                           Outline('cloud', cloud, 0, 61, first=(0.994, 0.303), extents=(0, 0, 0.994, 0.899),
                                   landmarks=[(0, 0.411, 1e-6)])],
                     rect=(0.1, 0.13, 0.8, 0.57), filled=[(0.5, 0.4), (0.924, 0.937)], empty=[(0.9, 0.85)])


# --- 195 the tree -----------------------------------------------------------------------------------

def shape195():
    left_gap = arc_through((0.456, 0.562), (0.415, 0.575), (0.37, 0.546), 1)
    left_gap += arc_through((0.37, 0.546), (0.325, 0.572), (0.285, 0.557), 1)
    left_gap += path((0.285, 0.557), (0.315, 0.6), (0.355, 0.635), (0.405, 0.668), (0.456, 0.694),
                     (0.452, 0.65), (0.453, 0.6), (0.456, 0.562))
    right_gap = arc_through((0.729, 0.578), (0.7, 0.53), (0.65, 0.486), 1)
    right_gap += arc_through((0.65, 0.486), (0.61, 0.508), (0.571, 0.49), 1)
    right_gap += path((0.571, 0.49), (0.575, 0.54), (0.573, 0.6), (0.571, 0.647), (0.61, 0.637), (0.65, 0.626),
                      (0.69, 0.607), (0.71, 0.594), (0.729, 0.578))
    crown = [((0.18, 0.52), 0.1), ((0.1, 0.4), 0.1), ((0.125, 0.245), 0.11), ((0.22, 0.13), 0.1),
             ((0.36, 0.1), 0.097), ((0.5, 0.11), 0.11), ((0.64, 0.1), 0.097), ((0.78, 0.13), 0.11),
             ((0.83, 0.235), 0.11), ((0.9, 0.43), 0.1), ((0.8, 0.55), 0.1)]
    branch_left, branch_right = (0.23, 0.607), (0.766, 0.644)
    tree = circle_ring(crown, 40, ends=(branch_left, branch_right), cuts=[(1, 180), (5, 270), (9, 0)])
    tree += path(branch_right, (0.73, 0.655), (0.68, 0.672), (0.62, 0.688), (0.571, 0.7), (0.575, 0.8), (0.585, 0.88),
                 ('t', 90, 30, 0.72, 0.95, 0.4, 0.4), ('t', 30, 0, 0.91, 0.975, 0.4, 0.4), (0.91, 1), (0.113, 1),
                 (0.113, 0.975), ('t', 0, -30, 0.3, 0.95, 0.4, 0.4), ('t', -30, -90, 0.445, 0.88, 0.4, 0.4),
                 (0.45, 0.8), (0.456, 0.75), (0.41, 0.72), (0.36, 0.685), (0.3, 0.648), branch_left)
    tree = begin_at(tree, (0.884, 0.34))
    tree = fill(tree, 68)
    return Composite(195, [Outline('left gap', left_gap, 7, 2, hole=True, first=(0.456, 0.562),
                                   extents=(0.285, 0.546, 0.456, 0.694)),
                           Outline('right gap', right_gap, 8, 2, hole=True, first=(0.729, 0.578),
                                   extents=(0.571, 0.486, 0.729, 0.647)),
                           Outline('tree', tree, 15, 68, first=(0.884, 0.34), landmarks=[(0.113, 1), (0.91, 1)])],
                     rect=(0.18, 0.26, 0.69, 0.21),
                     filled=[(0.5, 0.3), (0.5, 0.85)], empty=[(0.4, 0.62), (0.65, 0.57)])


# --- 196 the radiation sign --------------------------------------------------------------------------

def shape196():
    lower_left = [line((0, 0.545), (0.335, 0.545)), line((0.335, 0.545), (0.335, 0.561))]
    lower_left += arc_through((0.335, 0.561), (0.357, 0.634), (0.409, 0.691), 2)
    lower_left += path((0.409, 0.691), (0.230, 1), ('t', 180, 250, 0.055, 0.86, 0.4, 0.4),
                       ('t', 250, 270, 0, 0.545, 0.4, 0.4))
    lower_right = [line((0.765, 1), (0.589, 0.694))]
    lower_right += arc_through((0.589, 0.694), (0.647, 0.627), (0.666, 0.545), 2)
    lower_right += path((0.666, 0.545), (1, 0.545), ('t', 90, 110, 0.945, 0.86, 0.4, 0.4),
                        ('t', 110, 180, 0.765, 1, 0.4, 0.4))
    disc = ellipse(0.5, 0.538, 0.083, 0.09, 180, 8)
    disc = snap(disc, disc[0].start, (0.417, 0.539))
    top = [line((0.736, 0.063), (0.578, 0.384))]
    top += arc_through((0.578, 0.384), (0.501, 0.361), (0.422, 0.384), 4)
    top += [line((0.422, 0.384), (0.257, 0.070))]
    # over the top: two arcs with a level tangent at the highest point
    top += arc_through((0.257, 0.070), (0.375, 0.0165), (0.493, 0), 2)
    top += arc_through((0.493, 0), (0.6145, 0.015), (0.736, 0.063), 2)
    return Composite(196, [Outline('lower left blade', lower_left, 3, 4, first=(0, 0.545),
                                   extents=(0, 0.545, 0.409, 1)),
                           Outline('lower right blade', lower_right, 2, 4, first=(0.765, 1),
                                   extents=(0.589, 0.545, 1, 1)),
                           Outline('disc', disc, 0, 8, first=(0.417, 0.539), extents=(0.417, 0.448, 0.583, 0.628)),
                           Outline('top blade', top, 2, 8, first=(0.736, 0.063), extents=(0.257, 0, 0.736, 0.384),
                                   landmarks=[(0.501, 0.361), (0.493, 0)])],
                     rect=(0.37, 0.02, 0.26, 0.24),
                     filled=[(0.5, 0.538), (0.5, 0.2), (0.2, 0.75), (0.8, 0.75)], empty=[(0.5, 0.42), (0.5, 0.9)])


def rows():
    return [shape163, shape164, shape165, shape169, shape175, shape187, shape195, shape196]


if __name__ == '__main__':
    main(rows(), 'DesignedComposites126To196', 'tools/shapes/design_composite126.py', OUT)
