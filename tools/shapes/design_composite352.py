#!/usr/bin/env python3
"""The designed composite shapes 352 to 361: the cherries (352), the fish hook (353), the anchor
(354), the bomb's body and fuse (355; its sparks are given), the skull and crossbones (356), the
seventeen-ray sun (358, the regular star the catalogue allows), the Celtic cross (359), the
ship's wheel (360) and the looped square (361), the last two by their layout rules. The nine-ray
sun (357) is given in full (src/shapes/composite/GivenComposites.cpp).

python3 tools/shapes/design_composite352.py           checks every shape
python3 tools/shapes/design_composite352.py 360 361   checks those
python3 tools/shapes/design_composite352.py --write   and writes DesignedComposites352.cpp
"""
import math
import os

from compositedesign import Composite, Outline, arc_from_to, arc_stops, draw, ellipse, line, m, main, snap
from shapedesign import Part, fit, mirror_x, mirror_y, reverse, rotate_about, start_at

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'shapes', 'composite', 'DesignedComposites352.cpp')


def clamp(parts):
    return [p.map(lambda q: (min(1.0, max(0.0, q[0])), min(1.0, max(0.0, q[1])))) for p in parts]


def polygon(points):
    return [line(a, b) for a, b in zip(points, points[1:] + points[:1])]


# --- 352 the cherries --------------------------------------------------------------------------------------

def shape352():
    leaf = draw((0.903, 0.41), ('s', [(0.79, 0.355), (0.67, 0.25), (0.6, 0.13), (0.591, 0.02)], 200, -80),
                ('c', 0.75, -0.0 + 0.01, 0.9, 0.17, 0.903, 0.41))
    # The smooth run bulges to x 0.5878 before its tip; the leaf spans x 0.586 to 0.903 and y 0.020
    # to 0.410, its first point (0.903, 0.41) the lower right corner of that box.
    leaf = fit(leaf, (0.586, 0.02, 0.903, 0.41))
    right_c, right_r = (0.782, 0.779), (0.218, 0.221)
    left_c, left_r = (0.218, 0.791), (0.218, 0.209)
    cherries = arc_stops(right_c, *right_r, (1, 0.779), (0.634, 0.71), [90, 180], (2, 3, 1))
    cherries += draw((0.634, 0.71), ('s', [(0.48, 0.59), (0.42, 0.38), (0.413, 0.13)], 200, -95),
                     ('s', [(0.3, 0.26), (0.195, 0.44), (0.207, 0.624)], 150, 80))
    def at(c, r, angle):
        t = math.radians(angle)
        return (c[0] + r[0] * math.cos(t), c[1] + r[1] * math.sin(t))
    # the left cherry: a dimple where the stem joins, then its round body
    body0, body1 = (0.293, 0.582), at(left_c, left_r, 235)
    cherries += draw((0.207, 0.624), ('t', -40, -10, *body0, 0.4, 0.4))
    cherries += arc_stops(left_c, *left_r, body0, body1, [0, 90, 180], (2, 2, 2, 2))
    cherries += draw(body1, ('t', -55, 60, 0.141, 0.649, 0.4, 0.4))
    cherries += draw((0.141, 0.649), ('s', [(0.122, 0.514), (0.22, 0.24), (0.465, 0.028)], -110, -30), (0.545, 0),
                     ('s', [(0.5, 0.13), (0.505, 0.3), (0.535, 0.5), (0.691, 0.66)], 110, 20),
                     ('t', -60, -10, *at(right_c, right_r, -110), 0.4, 0.4))
    cherries += arc_stops(right_c, *right_r, at(right_c, right_r, -110), (1, 0.779), [-90, -45], (1, 1, 1))
    cherries = clamp(cherries)
    return Composite(352, [Outline('leaf', leaf, 0, 5, first=(0.903, 0.41), extents=(0.586, 0.02, 0.903, 0.41),
                                   tolerance=0.0005),
                           Outline('cherries with their stems', cherries, 1, 33, first=(1, 0.779),
                                   landmarks=[(0.293, 0.582, 0.003), (0.122, 0.514, 0.003), (0.413, 0.13)])],
                     filled=[(0.75, 0.2), (0.2, 0.8), (0.8, 0.8)], empty=[(0.3, 0.4), (0.6, 0.45)])


# --- 353 the fish hook and 354 the anchor -------------------------------------------------------------

def shape353():
    eye_c, eye_rx, eye_ry = (0.7635, 0.138), 0.2365, 0.138
    hook = arc_stops(eye_c, eye_rx, eye_ry, (1, 0.138), (0.847, 0.268), [35], (1, 1))
    hook += [line((0.847, 0.268), (0.847, 0.752))]
    hook += arc_stops((0.4235, 0.752), 0.4235, 0.248, (0.847, 0.752), (0, 0.752), [45, 90, 135], (1, 1, 1, 1))
    hook += polygon([(0, 0.752), (0, 0.63), (0, 0.444), (0.248, 0.695), (0.162, 0.694), (0.162, 0.752)])[:-1]
    hook += arc_stops((0.421, 0.752), 0.259, 0.08, (0.162, 0.752), (0.68, 0.752), [135, 90, 45], (1, 1, 1, 1),
                      ccw=True)
    hook += [line((0.68, 0.752), (0.681, 0.268))]
    hook += arc_stops(eye_c, eye_rx, eye_ry, (0.681, 0.268), (1, 0.138), [145, 180, 225, 270, 315],
                      (1, 1, 1, 1, 1, 1))
    eye = ellipse(0.7625, 0.1385, 0.0825, 0.0485, -90, 8, ccw=True)
    eye = snap(eye, eye[0].start, (0.763, 0.09))
    return Composite(353, [Outline('hook', hook, 7, 16, first=(1, 0.138), kinds='CCL' + 'CCCC' + 'LLLLL' + 'CCCC' + 'L' +
                                   'C' * 6, landmarks=[(0.763, 0), (0.423, 1, 0.002), (0.527, 0.138)]),
                           Outline('eye', eye, 0, 8, hole=True, first=(0.763, 0.09), extents=(0.68, 0.09, 0.845, 0.187))],
                     filled=[(0.76, 0.5), (0.42, 0.95), (0.08, 0.6)], empty=[(0.763, 0.138), (0.4, 0.5)])


def shape354():
    fluke = [(0.799, 0.769), (0.756, 0.727), (1, 0.663), (0.935, 0.901), (0.889, 0.857)]
    left_fluke = [(round(1 - x, 3), y) for x, y in fluke]
    left_fluke[-1] = (0.11, 0.857)
    anchor = [line(fluke[2], fluke[3]), line(fluke[3], fluke[4])]
    anchor += draw(fluke[4], ('t', 125, 180, 0.5, 1, 0.4, 0.4), ('t', 180, 235, 0.11, 0.857, 0.4, 0.4))
    anchor += [line(left_fluke[4], left_fluke[3]), line(left_fluke[3], left_fluke[2]),
               line(left_fluke[2], left_fluke[1]), line(left_fluke[1], left_fluke[0])]
    anchor += draw(left_fluke[0], ('t', 60, 0, 0.437, 0.873, 0.4, 0.4))
    anchor += polygon([(0.437, 0.873), (0.437, 0.443), (0.316, 0.443), (0.316, 0.32), (0.437, 0.32),
                       (0.437, 0.253)])[:-1]
    anchor += arc_stops((0.5005, 0.134), 0.1375, 0.134, (0.437, 0.253), (0.564, 0.253), [180, 270, 360], (1, 2, 2, 1))
    anchor += polygon([(0.564, 0.253), (0.564, 0.32), (0.701, 0.32), (0.701, 0.443), (0.564, 0.443),
                       (0.564, 0.873)])[:-1]
    anchor += draw((0.564, 0.873), ('t', 0, -60, fluke[0][0], fluke[0][1], 0.4, 0.4))
    anchor += [line(fluke[0], fluke[1]), line(fluke[1], fluke[2])]
    ring = ellipse(0.5, 0.134, 0.041, 0.041, -90, 8, ccw=True)
    return Composite(354, [Outline('anchor', anchor, 18, 10, first=(1, 0.663), landmarks=[(0.5, 0), (0.5, 1)],
                                   extents=(0, 0, 1, 1)),
                           Outline('hole of the ring', ring, 0, 8, hole=True, first=(0.5, 0.093),
                                   extents=(0.459, 0.093, 0.541, 0.175))],
                     filled=[(0.5, 0.6), (0.35, 0.38), (0.67, 0.38), (0.05, 0.7)], empty=[(0.5, 0.134), (0.2, 0.5)])


# --- 359 the Celtic cross ---------------------------------------------------------------------------------

def shape359():
    c = (0.5, 0.3835)
    orx, ory, irx, iry = 0.3699, 0.2839, 0.2392, 0.1834
    cross = polygon([(0.136, 0.434), (0, 0.434), (0, 0.333), (0.136, 0.333)])[:-1]
    cross += arc_from_to(c, orx, ory, (0.136, 0.333), (0.435, 0.104), 1)
    cross += polygon([(0.435, 0.104), (0.435, 0), (0.565, 0), (0.565, 0.104)])[:-1]
    cross += arc_from_to(c, orx, ory, (0.565, 0.104), (0.864, 0.333), 1)
    cross += polygon([(0.864, 0.333), (1, 0.333), (1, 0.434), (0.864, 0.434)])[:-1]
    cross += arc_from_to(c, orx, ory, (0.864, 0.434), (0.565, 0.663), 1)
    cross += polygon([(0.565, 0.663), (0.565, 1), (0.435, 1), (0.435, 0.663)])[:-1]
    cross += arc_from_to(c, orx, ory, (0.435, 0.663), (0.136, 0.434), 1)
    lower_right = arc_from_to(c, irx, iry, (0.565, 0.561), (0.73, 0.434), 1, ccw=True)
    lower_right += [line((0.73, 0.434), (0.652, 0.434)), line((0.652, 0.434), (0.58, 0.409))]
    lower_right += [Part('C', [(0.58, 0.409), (0.58, 0.432), (0.556, 0.445), (0.533, 0.445)])]
    lower_right += [line((0.533, 0.445), (0.565, 0.49)), line((0.565, 0.49), (0.565, 0.561))]
    lower_left = start_at(m(lower_right), 4)
    upper_left = [Part('C', [(0.419, 0.358), (0.419, 0.335), (0.444, 0.322), (0.467, 0.322)]),
                  line((0.467, 0.322), (0.435, 0.277)), line((0.435, 0.277), (0.435, 0.207))]
    upper_left += arc_from_to(c, irx, iry, (0.435, 0.207), (0.27, 0.333), 1, ccw=True)
    upper_left += [line((0.27, 0.333), (0.348, 0.333)), line((0.348, 0.333), (0.419, 0.358))]
    upper_right = [Part('C', [(0.533, 0.322), (0.556, 0.322), (0.58, 0.335), (0.58, 0.358)]),
                   line((0.58, 0.358), (0.652, 0.333)), line((0.652, 0.333), (0.73, 0.333))]
    upper_right += arc_from_to(c, irx, iry, (0.73, 0.333), (0.592, 0.214), 1, ccw=True)
    upper_right += [line((0.592, 0.214), (0.565, 0.207)), line((0.565, 0.207), (0.565, 0.277)),
                    line((0.565, 0.277), (0.533, 0.322))]
    return Composite(359, [Outline('lower right opening', lower_right, 4, 2, hole=True, first=(0.565, 0.561)),
                           Outline('cross with ring', cross, 12, 4, first=(0.136, 0.434)),
                           Outline('lower left opening', lower_left, 4, 2, hole=True, first=(0.348, 0.434)),
                           Outline('upper left opening', upper_left, 4, 2, hole=True, first=(0.419, 0.358)),
                           Outline('upper right opening', upper_right, 5, 2, hole=True, first=(0.533, 0.322))],
                     filled=[(0.5, 0.3835), (0.5, 0.8), (0.07, 0.38), (0.25, 0.22)],
                     empty=[(0.35, 0.27), (0.65, 0.27), (0.35, 0.5), (0.65, 0.5), (0.2, 0.6), (0.1, 0.1)])


# --- 355 the bomb ----------------------------------------------------------------------------------

SPARKS = [((0.580, 0.021), (0.600, 0.000), (0.721, 0.208)), ((0.751, 0.000), (0.776, 0.000), (0.764, 0.189)),
          ((0.926, 0.000), (0.946, 0.020), (0.808, 0.209)), ((0.971, 0.213), (0.975, 0.243), (0.830, 0.261)),
          ((1.000, 0.437), (0.988, 0.463), (0.822, 0.319)), ((0.847, 0.528), (0.823, 0.539), (0.787, 0.356)),
          ((0.680, 0.606), (0.657, 0.595), (0.740, 0.355))]


def shape355():
    c, rx, ry = (0.2615, 0.66), 0.2615, 0.34
    body = arc_stops(c, rx, ry, (0.347, 0.338), (0.177, 0.338), [0, 90, 180], (1, 2, 2, 1))
    slope = math.degrees(math.atan2(0.06, 0.07))
    bomb = [line((0.347, 0.25), (0.347, 0.338))] + body + [line((0.177, 0.338), (0.177, 0.25))]
    bomb += draw((0.177, 0.25), ('t', -80, 0, 0.238, 0.226, 0.45, 0.3), (0.238, 0.212),
                 ('s', [(0.262, 0.11), (0.352, 0.055), (0.43, 0.08)], -80, slope), (0.5, 0.14),
                 ('s', [(0.58, 0.205), (0.65, 0.24), (0.72, 0.248)], slope, 5),
                 ('s', [(0.758, 0.26), (0.773, 0.293), (0.745, 0.312)], 5, 160),
                 ('c', 0.66, 0.31, 0.51, 0.221, 0.464, 0.182), (0.394, 0.122),
                 ('s', [(0.345, 0.105), (0.286, 0.226)], 180 + slope, 100),
                 ('t', 0, 80, 0.347, 0.25, 0.3, 0.45))
    sparks = [Outline(f'spark {k + 2}', polygon(list(s)), 3, 0, first=s[0]) for k, s in enumerate(SPARKS)]
    return Composite(355, [Outline('bomb with neck and fuse', bomb, 5, 20, first=(0.347, 0.25),
                                   kinds='L' + 'C' * 6 + 'LCL' + 'CCCLCCC' + 'CCC' + 'CLCC' + 'C',
                                   extents=(0, 0.055, 0.773, 1), landmarks=[(0.261, 1)])] + sparks,
                     rect=(0.075, 0.403, 0.359, 0.514),
                     filled=[(0.26, 0.66), (0.49, 0.18), (0.634, 0.076)], empty=[(0.79, 0.27), (0.9, 0.8)])


# --- 356 the skull and crossbones ------------------------------------------------------------------------

BONE_R, BONE_D = 0.05, 0.04  # knob radius, knob centre off the bone's axis


def unit(v):
    n = math.hypot(*v)
    return (v[0] / n, v[1] / n)


def bone_end(crossing, end):
    """The two knob centres of a bone end: the end point on the axis from the crossing, the
    knobs BONE_D to either side; first the knob to the left of the way out (on screen)."""
    u = unit((end[0] - crossing[0], end[1] - crossing[1]))
    n = (u[1], -u[0])  # left of the way out, on screen
    return (end[0] + BONE_D * n[0], end[1] + BONE_D * n[1]), (end[0] - BONE_D * n[0], end[1] - BONE_D * n[1]), u


def solve_end(crossing, guess, condition):
    """The end point (near guess) whose knobs meet the two conditions (functions of the knobs
    that should be zero), by Newton steps with numeric slopes."""
    e = list(guess)
    for _ in range(40):
        f = condition(*bone_end(crossing, e)[:2])
        jac = []
        for k in range(2):
            d = list(e)
            d[k] += 1e-6
            g = condition(*bone_end(crossing, d)[:2])
            jac.append(((g[0] - f[0]) / 1e-6, (g[1] - f[1]) / 1e-6))
        (a, c), (b, d2) = jac  # columns
        det = a * d2 - b * c
        e[0] -= (f[0] * d2 - b * f[1]) / det
        e[1] -= (a * f[1] - c * f[0]) / det
    return tuple(e)


def circle_meet_pt(c0, c1, r, away):
    """Where two circles of radius r meet, on the side of the point away."""
    from shapedesign import circle_meet
    return circle_meet(c0, r, c1, r, away)


def arm(crossing, end, notch_out, notch_back, split_edge=False):
    """One arm of the crossed bones, clockwise: along its edge from notch_out to the first
    knob, round both knobs (four curves each), back along the other edge to notch_back."""
    left, right, u = bone_end(crossing, end)
    # the knob met first runs clockwise: it is the one to the right of the way out... the
    # outline runs out along the edge on the left-hand side of the arm? decide by distance
    first, second = (left, right) if math.dist(left, notch_out) < math.dist(right, notch_out) else (right, left)
    tip = circle_meet_pt(first, second, BONE_R, (end[0] + u[0], end[1] + u[1]))

    def touch(knob, notch):
        """The point of the knob where the edge from the notch meets it: the knob point nearest
        the notch's side of the axis, BONE_R behind the knob's centre along the arm."""
        a = math.degrees(math.atan2(notch[1] - knob[1], notch[0] - knob[0]))
        return (knob[0] + BONE_R * math.cos(math.radians(a)), knob[1] + BONE_R * math.sin(math.radians(a)))
    p_out, p_back = touch(first, notch_out), touch(second, notch_back)
    out_dir = math.degrees(math.atan2(p_out[1] - notch_out[1], p_out[0] - notch_out[0]))
    if split_edge:
        mid = ((notch_out[0] + p_out[0]) / 2, (notch_out[1] + p_out[1]) / 2)
        edge = draw(notch_out, ('s', [mid, p_out], out_dir, out_dir))
    else:
        edge = draw(notch_out, ('s', [p_out], out_dir, out_dir))
    knobs = arc_from_to(first, BONE_R, BONE_R, p_out, tip, 4) + arc_from_to(second, BONE_R, BONE_R, tip, p_back, 4)
    back_dir = math.degrees(math.atan2(notch_back[1] - p_back[1], notch_back[0] - p_back[0]))
    edge_back = draw(p_back, ('s', [notch_back], back_dir, back_dir))
    return edge + knobs + edge_back


def shape356():
    cranium = [line((0.623, 0.458), (0.603, 0.491))]
    cranium += draw((0.603, 0.491), ('b', 0.535, 0.491, 0.118), ('b', 0.467, 0.491, 0.118), ('b', 0.399, 0.491, 0.118))
    cranium += polygon([(0.399, 0.491), (0.379, 0.458), (0.239, 0.415), (0.226, 0.361)])[:-1]
    cranium += draw((0.226, 0.361), ('s', [(0.153, 0.19), (0.22, 0.06), (0.36, 0.008), (0.501, 0), (0.64, 0.008),
                                           (0.78, 0.06), (0.848, 0.19), (0.775, 0.361)], -120, 120))
    cranium += polygon([(0.775, 0.361), (0.762, 0.415), (0.623, 0.458)])[:-1]
    cranium = clamp(cranium)
    jaw = polygon([(0.688, 0.473), (0.664, 0.537), (0.603, 0.571)])[:-1]
    jaw += draw((0.603, 0.571), ('t', 150, 165, 0.56, 0.6, 0.4, 0.4), ('c', 0.53, 0.613, 0.47, 0.613, 0.44, 0.6),
                ('t', 195, 210, 0.395, 0.571, 0.4, 0.4))
    jaw += polygon([(0.395, 0.571), (0.334, 0.537), (0.309, 0.473), (0.345, 0.467)])[:-1]
    jaw += draw((0.345, 0.467), ('s', [(0.38, 0.5), (0.43, 0.527), (0.495, 0.538), (0.56, 0.527), (0.615, 0.5),
                                       (0.652, 0.467)], 50, -50))
    jaw += [line((0.652, 0.467), (0.688, 0.473))]
    crossing = (0.5, 0.774)
    top, right, bottom, left = (0.504, 0.739), (0.591, 0.775), (0.497, 0.809), (0.412, 0.775)
    ul = solve_end(crossing, (0.07, 0.66), lambda a, b: (min(a[1], b[1]) - BONE_R - 0.582, min(a[0], b[0]) - BONE_R))
    ur = solve_end(crossing, (0.93, 0.66), lambda a, b: (min(a[1], b[1]) - BONE_R - 0.584, max(a[0], b[0]) + BONE_R - 1))
    lr = solve_end(crossing, (0.8, 0.92), lambda a, b: (max(a[1], b[1]) + BONE_R - 1, a[0] + b[0] - 2 * 0.8))
    ll = solve_end(crossing, (0.2, 0.92), lambda a, b: (max(a[1], b[1]) + BONE_R - 1, a[0] + b[0] - 2 * 0.2))
    bones = arm(crossing, ur, top, right) + arm(crossing, lr, right, bottom) + arm(crossing, ll, bottom, left) + \
        arm(crossing, ul, left, top, split_edge=True)
    bones = clamp(bones)
    eye_l = draw((0.273, 0.298), ('s', [(0.34, 0.36), (0.44, 0.3)], 90, -90),
                 ('s', [(0.37, 0.239), (0.295, 0.254)], -110, 160), ('t', 130, 90, 0.273, 0.298))
    eye_r = draw((0.567, 0.298), ('s', [(0.634, 0.36), (0.734, 0.3)], 90, -90),
                 ('t', -90, 230, 0.714, 0.252), ('s', [(0.64, 0.239)], 200, 180), ('t', 180, 90, 0.567, 0.298))
    nose = draw((0.501, 0.35), ('s', [(0.465, 0.372), (0.441, 0.402), (0.452, 0.428), (0.48, 0.432), (0.501, 0.427),
                                      (0.522, 0.432), (0.55, 0.428), (0.562, 0.402), (0.501, 0.35)], 150, 210))
    return Composite(356, [Outline('cranium', cranium, 6, 11, first=(0.623, 0.458), extents=(0.153, 0, 0.848, 0.499)),
                           Outline('lower jaw', jaw, 6, 9, first=(0.688, 0.473), extents=(0.309, 0.467, 0.688, 0.611)),
                           Outline('crossed bones', bones, 0, 41, first=top, extents=(0, 0.582, 1, 1)),
                           Outline('left eye', eye_l, 0, 5, hole=True, first=(0.273, 0.298),
                                   extents=(0.273, 0.239, 0.44, 0.36)),
                           Outline('right eye', eye_r, 0, 5, hole=True, first=(0.567, 0.298),
                                   extents=(0.567, 0.239, 0.734, 0.36)),
                           Outline('nose', nose, 0, 9, hole=True, first=(0.501, 0.35), extents=(0.441, 0.35, 0.562, 0.432))],
                     filled=[(0.5, 0.15), (0.5, 0.57), (0.5, 0.775)],
                     empty=[(0.356, 0.3), (0.65, 0.3), (0.5, 0.4), (0.5, 0.52), (0.5, 0.9)])


# --- 358 the seventeen-ray sun -----------------------------------------------------------------------

def shape358():
    c, tip, inner, first = (0.497, 0.499), 0.503, 0.406, 1.3
    corners = []
    for j in range(17):
        for r, a in ((tip, first + j * 360 / 17), (inner, first + (j + 0.5) * 360 / 17)):
            t = math.radians(a)
            corners.append((c[0] + r * math.cos(t), c[1] + r * math.sin(t)))
    star = clamp(polygon(corners))
    star = snap(star, star[0].start, (1, 0.51))
    disc = ellipse(c[0], c[1], 0.357, 0.357, 0, 8, ccw=True)
    disc = snap(disc, disc[0].start, (0.854, 0.498))
    return Composite(358, [Outline('star', star, 34, 0, first=(1, 0.51)),
                           Outline('disc', disc, 0, 8, hole=True, first=(0.854, 0.498),
                                   extents=(0.141, 0.141, 0.854, 0.857))],
                     filled=[(0.5, 0.1), (0.9, 0.5), (0.12, 0.5)], empty=[(0.5, 0.5), (0.05, 0.05)])


# --- 360 the ship's wheel ------------------------------------------------------------------------------

RIM_OUT, RIM_IN, KNOB_AT, KNOB_R, KNOB_HANDLE, NECK = 0.4035, 0.303, 0.45, 0.05, 0.033, 2.7


def on_circle(r, screen_angle):
    t = math.radians(screen_angle)
    return (0.5 + r * math.cos(t), 0.5 + r * math.sin(t))


def knob_quarter(centre, a0, a1):
    """A quarter of a knob from the angle a0 to a1 (multiples of 90, screen), fuller than a circle."""
    p0, p1 = on_circle(0, 0), None
    t0, t1 = math.radians(a0), math.radians(a1)
    p0 = (centre[0] + KNOB_R * math.cos(t0), centre[1] + KNOB_R * math.sin(t0))
    p1 = (centre[0] + KNOB_R * math.cos(t1), centre[1] + KNOB_R * math.sin(t1))
    s = 1 if a1 > a0 else -1
    c1 = (p0[0] - s * KNOB_HANDLE * math.sin(t0), p0[1] + s * KNOB_HANDLE * math.cos(t0))
    c2 = (p1[0] + s * KNOB_HANDLE * math.sin(t1), p1[1] - s * KNOB_HANDLE * math.cos(t1))
    return Part('C', [p0, c1, c2, p1])


def neck(rim_point, knob_point, out_direction, knob_direction):
    """A neck from the rim out to the knob (or back, with the directions turned)."""
    a, b = math.radians(out_direction), math.radians(knob_direction)
    c1 = (rim_point[0] + 0.021 * math.cos(a), rim_point[1] + 0.021 * math.sin(a))
    c2 = (knob_point[0] - 0.021 * math.cos(b), knob_point[1] - 0.021 * math.sin(b))
    return Part('C', [rim_point, c1, c2, knob_point])


def handle(direction):
    """The handle in the screen direction, from the rim NECK degrees before it to the rim NECK
    degrees after it, clockwise."""
    centre = on_circle(KNOB_AT, direction)
    rim0, rim1 = on_circle(RIM_OUT, direction - NECK), on_circle(RIM_OUT, direction + NECK)

    def knob(a):
        t = math.radians(a)
        return (centre[0] + KNOB_R * math.cos(t), centre[1] + KNOB_R * math.sin(t))
    if direction % 90 == 0:
        # on an axis: to the knob's side before the direction, two quarters, back from the other side
        return [neck(rim0, knob(direction - 90), direction, direction),
                knob_quarter(centre, direction - 90, direction), knob_quarter(centre, direction, direction + 90),
                neck(knob(direction + 90), rim1, direction + 180, direction + 180)]
    # diagonal: the three quarters that face away from the centre
    a = direction - 45 - 90  # the knob's axis point before the outer quarters
    parts = [neck(rim0, knob(a + 90 - 90), direction, a + 180)]
    parts[0] = neck(rim0, knob(a), direction, a + 90)
    for k in range(3):
        parts.append(knob_quarter(centre, a + 90 * k, a + 90 * (k + 1)))
    parts.append(neck(knob(a + 270), rim1, a + 270 + 90, direction + 180))
    return parts


def spoke_edge(direction, side, stations, outward=True):
    """The edge of the spoke in the screen direction on one side (+1: the side of larger angles)
    through the stations (distance from the centre, distance off the axis), each a part end, with
    the edge running parallel to the axis at every station."""
    t = math.radians(direction)
    u, n = (math.cos(t), math.sin(t)), (-math.sin(t) * side, math.cos(t) * side)

    def at(s, o):
        return (0.5 + s * u[0] + o * n[0], 0.5 + s * u[1] + o * n[1])
    parts = []
    for (s0, o0), (s1, o1) in zip(stations, stations[1:]):
        h = (s1 - s0) / 3
        parts.append(Part('C', [at(s0, o0), at(s0 + h, o0), at(s1 - h, o1), at(s1, o1)]))
    return parts if outward else reverse(parts)


AXIS_STATIONS = [(0.120, 0.047), (0.142, 0.050), (0.174, 0.036), (0.209, 0.050), (0.245, 0.036), (0.278, 0.050),
                 (0.299, 0.047)]
# the diagonal spokes run through the beads without a part end there
DIAGONAL_STATIONS = [(0.120, 0.047), (0.174, 0.036), (0.245, 0.036), (0.299, 0.047)]


def diagonal_edge(direction, side, outward):
    t = math.radians(direction)
    u, n = (math.cos(t), math.sin(t)), (-math.sin(t) * side, math.cos(t) * side)

    def at(s, o):
        return (0.5 + s * u[0] + o * n[0], 0.5 + s * u[1] + o * n[1])
    parts = []
    bulge = 0.018  # lifts the middle of each curve to the bead's width
    for (s0, o0), (s1, o1) in zip(DIAGONAL_STATIONS, DIAGONAL_STATIONS[1:]):
        h = (s1 - s0) / 3
        parts.append(Part('C', [at(s0, o0), at(s0 + h, o0 + bulge), at(s1 - h, o1 + bulge), at(s1, o1)]))
    return parts if outward else reverse(parts)


def opening(first_spoke, second_spoke, first):
    """The opening between two spokes, counter-clockwise: out along the first spoke's edge, the
    rim's inner edge, in along the second spoke's edge, the short line at the hub."""
    side0 = -1 if second_spoke < first_spoke else 1
    def edge(direction, side, outward):
        if direction % 90 == 0:
            return spoke_edge(direction, side, AXIS_STATIONS, outward)
        return diagonal_edge(direction, side, outward)
    out = edge(first_spoke, side0, True)
    back = edge(second_spoke, -side0, False)
    rim = arc_from_to((0.5, 0.5), RIM_IN, RIM_IN, out[-1].end, back[0].start, 1, ccw=True)
    parts = out + rim + back + [line(back[-1].end, out[0].start)]
    return snap(parts, parts[0].start, first)


def shape360():
    rim = []
    for k in range(8):
        direction = 90 + 45 * (k + 1)
        a0, a1 = direction - 45 + NECK, direction - NECK
        rim += arc_from_to((0.5, 0.5), RIM_OUT, RIM_OUT, on_circle(RIM_OUT, a0), on_circle(RIM_OUT, a1), 1)
        rim += handle(direction % 360)
    rim = snap(rim, rim[0].start, (0.481, 0.903))
    left = [opening(225, 180, (0.382, 0.448)), opening(180, 135, (0.380, 0.546)), opening(135, 90, (0.448, 0.618)),
            opening(270, 225, (0.454, 0.380))]
    firsts = [(0.617, 0.448), (0.620, 0.546), (0.552, 0.618), (0.546, 0.380)]
    right = []
    for o, f in zip(left, firsts):
        mirrored = m(o)
        right.append(snap(mirrored, mirrored[0].start, f))
    hub = ellipse(0.5, 0.5, 0.067, 0.067, 90, 8, ccw=True)
    kinds_left, kinds_right = 'C' * 10 + 'L', 'L' + 'C' * 10
    outlines = [Outline('rim with handles', rim, 0, 44, first=(0.481, 0.903),
                        landmarks=[(1, 0.5), (0.5, 0), (0.868, 0.818), (0.818, 0.868)])]
    outlines += [Outline(f'opening {k + 2}', o, 1, 10, hole=True, first=o[0].start, kinds=kinds_left)
                 for k, o in enumerate(left)]
    outlines.append(Outline('hub', hub, 0, 8, hole=True, first=(0.5, 0.567)))
    outlines += [Outline(f'opening {k + 7}', o, 1, 10, hole=True, first=firsts[k], kinds=kinds_right)
                 for k, o in enumerate(right)]
    return Composite(360, outlines, filled=[(0.5, 0.4), (0.5, 0.25), (0.5, 0.15), (0.5, 0.05), (0.182, 0.182)],
                     empty=[(0.5, 0.5), (0.3, 0.4), (0.05, 0.05)])


# --- 361 the looped square -----------------------------------------------------------------------------

def shape361():
    def loop(centre, a0):
        """Three quarters of the loop's outer edge, clockwise from the angle a0."""
        return arc_stops(centre, 0.2, 0.2, on_circle(0, 0) if False else
                         (centre[0] + 0.2 * math.cos(math.radians(a0)), centre[1] + 0.2 * math.sin(math.radians(a0))),
                         (centre[0] + 0.2 * math.cos(math.radians(a0 + 270)),
                          centre[1] + 0.2 * math.sin(math.radians(a0 + 270))),
                         [a0 + 90, a0 + 180], (2, 2, 2))
    frame = [line((0.7, 0.599), (0.8, 0.599))]
    frame += snap(loop((0.8, 0.8), -90), (0.8, 0.6), (0.8, 0.599))
    frame += [line((0.6, 0.8), (0.6, 0.7)), line((0.6, 0.7), (0.4, 0.7)), line((0.4, 0.7), (0.4, 0.8))]
    frame += snap(loop((0.2, 0.8), 0), (0.2, 0.6), (0.2, 0.599))
    frame += [line((0.2, 0.599), (0.3, 0.599)), line((0.3, 0.599), (0.3, 0.401)), line((0.3, 0.401), (0.2, 0.401))]
    frame += snap(loop((0.2, 0.2), 90), (0.2, 0.4), (0.2, 0.401))
    frame += [line((0.4, 0.2), (0.4, 0.3)), line((0.4, 0.3), (0.6, 0.3)), line((0.6, 0.3), (0.6, 0.2))]
    frame += snap(loop((0.8, 0.2), 180), (0.8, 0.4), (0.8, 0.401))
    frame += [line((0.8, 0.401), (0.7, 0.401)), line((0.7, 0.401), (0.7, 0.599))]
    eye = [line((0.7, 0.3), (0.8, 0.3))] + arc_stops((0.8, 0.2), 0.1, 0.1, (0.8, 0.3), (0.7, 0.2), [0, -90],
                                                     (2, 2, 2), ccw=True) + [line((0.7, 0.2), (0.7, 0.3))]
    half_turn = [p.map(lambda q: (1 - q[0], 1 - q[1])) for p in eye]
    upper_left, lower_right = reverse(mirror_x(eye)), reverse(mirror_y(eye))
    square = polygon([(0.6, 0.599), (0.6, 0.401), (0.4, 0.401), (0.4, 0.599)])
    eyes = [Outline(name, o, 2, 6, hole=True, first=f, kinds='L' + 'C' * 6 + 'L')
            for name, o, f in (('upper right eye', eye, (0.7, 0.3)), ('lower left eye', half_turn, (0.3, 0.7)),
                               ('upper left eye', upper_left, (0.3, 0.3)), ('lower right eye', lower_right, (0.7, 0.7)))]
    return Composite(361, [Outline('frame with loops', frame, 12, 24, first=(0.7, 0.599))] + eyes +
                     [Outline('centre square', square, 4, 0, hole=True, first=(0.6, 0.599))],
                     filled=[(0.35, 0.5), (0.5, 0.35), (0.05, 0.2)],
                     empty=[(0.5, 0.5), (0.2, 0.2), (0.8, 0.8), (0.5, 0.2)])


def rows():
    return [shape352, shape353, shape354, shape355, shape356, shape358, shape359, shape360, shape361]


if __name__ == '__main__':
    main(rows(), 'DesignedComposites352To361', 'tools/shapes/design_composite352.py', OUT)
