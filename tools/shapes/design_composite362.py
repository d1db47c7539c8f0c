#!/usr/bin/env python3
"""The designed composite shapes 362 to 378: the three ornament drawings the catalogue describes
by landmarks (362 the scroll, 370 the bold scroll, 374 the slender swirl; the swirl 366 is
given, the other twelve members are derived from the four drawings in
src/shapes/composite/DerivedComposites.cpp) and the question mark (378).

python3 tools/shapes/design_composite362.py           checks every shape
python3 tools/shapes/design_composite362.py 378       checks those
python3 tools/shapes/design_composite362.py --write   and writes DesignedComposites362.cpp
"""
import math
import os

from compositedesign import Composite, Outline, arc_stops, draw, ellipse, line, main, snap
from shapedesign import Part, signed_area

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'src', 'shapes', 'composite', 'DesignedComposites362.cpp')


# --- 378 the question mark ----------------------------------------------------------------------------

def shape378():
    hook = draw((1, 0.222), ('s', [(0.905, 0.42), (0.667, 0.546)], 90, 90),
                (0.667, 0.667), (0.333, 0.667), (0.333, 0.556),
                ('s', [(0.387, 0.433), (0.526, 0.348), (0.667, 0.222), (0.618, 0.143), (0.5, 0.111),
                       (0.382, 0.143), (0.333, 0.222)], -80, 90),
                (0.333, 0.288), (0, 0.288), (0, 0.222),
                ('s', [(0.179, 0.053), (0.5, 0), (0.822, 0.053), (1, 0.222)], -90, 90))
    dot = ellipse(0.5, 0.889, 0.167, 0.111, 0, 8)
    return Composite(378, [Outline('hook', hook, 6, 13, first=(1, 0.222), kinds='CCLLLCCCCCCCLLLCCCC',
                                   extents=(0, 0, 1, 0.667),
                                   landmarks=[(0.387, 0.433), (0.526, 0.348), (0.5, 0.111), (0.179, 0.053)]),
                           Outline('dot', dot, 0, 8, first=(0.667, 0.889), extents=(0.333, 0.778, 0.667, 1),
                                   landmarks=[(0.618, 0.968), (0.382, 0.81)])],
                     filled=[(0.5, 0.889), (0.5, 0.05), (0.5, 0.6), (0.9, 0.25)], empty=[(0.5, 0.3), (0.5, 0.72)])


# --- the ornament drawings -------------------------------------------------------------------------------

def filled_area(outlines):
    """Body less hole, as a fraction of the unit square."""
    return sum(signed_area(o) for o in outlines)


def ornament(number, body, hole, body_counts, hole_counts, body_first, hole_first, area, landmarks,
             hole_extents, probes_filled, probes_empty, straight_body, straight_hole):
    got = filled_area([body, hole])
    if abs(got - area) > 0.01:
        if os.environ.get('SHAPES_LOOSE'):  # drawing in progress: report and go on
            print(f'shape {number}: filled area {got:.3f}, not {area}')
        else:
            raise SystemExit(f'shape {number}: filled area {got:.3f}, not {area}')
    kinds_body = ''.join('L' if k + 1 in straight_body else 'C' for k in range(sum(body_counts)))
    kinds_hole = ''.join('L' if k + 1 in straight_hole else 'C' for k in range(sum(hole_counts)))
    return Composite(number, [Outline('body', body, *body_counts, first=body_first, kinds=kinds_body,
                                      extents=(0, 0, 1, 1), landmarks=landmarks),
                              Outline('hole', hole, *hole_counts, hole=True, first=hole_first, kinds=kinds_hole,
                                      extents=hole_extents)],
                     filled=probes_filled, empty=probes_empty)


def angle(p, q):
    return math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))


def scroll(number, p, area, filled, empty):
    """The scroll drawn through the points p of its landmarks and waypoints (see shape362)."""
    body = draw((1, 0), p['tip'],
                ('s', p['leaf_outer'] + [p['l_leaf'][0]], 100, angle(*p['l_leaf'])), p['l_leaf'][1],
                ('s', p['leaf_down'] + [p['corner']], angle(*p['l_leaf']), 150),
                ('s', p['hook_outer'] + [p['hook_end'][0]], 10, p['hook_angle']), p['hook_end'][1],
                ('s', p['hook_inner'] + [p['l_meet'][0]], p['hook_angle'] + 180, 200), p['l_meet'][1],
                *p.get('spiral_bottom', []),
                ('s', p['spiral_outer'] + [(0.305, 0)], p.get('spiral_angle', angle(*p['l_meet'])), 0),
                (p['end_x'], 0), (p['end_x'], p['tip'][1]),
                ('s', p['spiral_inner'] + [p['curl_tip'][0]], 160, p['curl_angle']), p['curl_tip'][1],
                ('s', p['curl_outer'] + [p['curl_top']] + p['curl_down'] + [p['curl_corner']], p['curl_angle'] - 200, 60),
                ('s', p['leaf_inner'] + [(p['leaf_top'], 0)], -60, -30), (1, 0))
    hole = draw(p['hole'][0], *p['hole'][1:])
    return body, hole


def _spiral_bottom():
    """364's single curve turned back a half turn and split in two."""
    single = Part('C', [(1 - x, 1 - y) for x, y in ((0.405, 0.317), (0.506, 0.163), (0.612, 0.086), (0.722, 0.086))])
    return [('c', *q.pts[1], *q.pts[2], *q.pts[3]) for q in single.split()]


SPIRAL_BOTTOM = _spiral_bottom()


def shape362():
    p = {'tip': (1, 0.057), 'leaf_outer': [], 'l_leaf': ((0.924, 0.22), (0.914, 0.265)),
         'leaf_down': [(0.895, 0.385)], 'corner': (0.811, 0.459),
         'hook_outer': [(0.935, 0.56), (0.985, 0.73), (0.93, 0.915), (0.781, 1)], 'hook_end': ((0.595, 0.824), (0.623, 0.785)),
         'hook_angle': -144, 'hook_inner': [(0.7, 0.895), (0.8, 0.9), (0.87, 0.83), (0.875, 0.72), (0.8, 0.645)],
         'l_meet': ((0.616, 0.651), (0.595, 0.683)),
         # the lower edge from the merged part to the bottom of the loop: the one curve that the
         # half-turned member (364) draws there, in two halves
         'spiral_bottom': SPIRAL_BOTTOM,
         'spiral_angle': 180,
         'spiral_outer': [(0.075, 0.79), (0, 0.475), (0.1, 0.16)], 'end_x': 0.315,
         'spiral_inner': [(0.2, 0.12), (0.1, 0.27), (0.08, 0.45), (0.115, 0.67), (0.27, 0.81), (0.44, 0.78),
                          (0.55, 0.61), (0.59, 0.45), (0.57, 0.3), (0.5, 0.245)],
         'curl_tip': ((0.424, 0.504), (0.392, 0.521)), 'curl_angle': 105,
         'curl_outer': [(0.36, 0.4), (0.39, 0.23)], 'curl_top': (0.506, 0.152), 'curl_down': [(0.58, 0.19)],
         'curl_corner': (0.623, 0.285), 'leaf_inner': [], 'leaf_top': 0.922,
         'hole': [(0.642, 0.531), ('s', [(0.72, 0.42), (0.815, 0.241)], -60, angle((0.815, 0.241), (0.822, 0.212))),
                  (0.822, 0.212), ('s', [(0.883, 0.058)], angle((0.815, 0.241), (0.822, 0.212)), -70),
                  ('s', [(0.642, 0.478)], 165, 95), (0.642, 0.531)]}
    body, hole = scroll(362, p, 0.34, [], [])
    return ornament(362, body, hole, (8, 37), (2, 4), (1, 0), (0.642, 0.531), 0.34,
                    [(0.811, 0.459), (0.781, 1), (0, 0.475), (0.506, 0.152), (0.623, 0.285)],
                    (0.642, 0.058, 0.883, 0.531), [(0.9, 0.3)], [(0.76, 0.3), (0.3, 0.5)], (1, 3, 11, 18, 25, 26, 38, 45),
                    (3, 6))


def shape370():
    line2 = ((0.774, 0.224), (0.783, 0.197))
    p = {'tip': (1, 0.091), 'leaf_outer': [(0.955, 0.16)], 'l_leaf': ((0.928, 0.22), (0.92, 0.266)),
         'leaf_down': [], 'corner': (0.832, 0.467),
         'hook_outer': [(0.945, 0.56), (0.99, 0.73), (0.935, 0.92), (0.774, 1)], 'hook_end': ((0.589, 0.81), (0.627, 0.75)),
         'hook_angle': -148, 'hook_inner': [(0.69, 0.87), (0.78, 0.89), (0.85, 0.83), (0.86, 0.72), (0.79, 0.655)],
         'l_meet': ((0.594, 0.688), (0.563, 0.732)),
         'spiral_outer': [(0.45, 0.83), (0.15, 0.78), (0, 0.46), (0.08, 0.14)], 'end_x': 0.321,
         'spiral_inner': [(0.225, 0.16), (0.145, 0.3), (0.13, 0.45), (0.175, 0.6), (0.29, 0.685), (0.42, 0.675),
                          (0.5, 0.58), (0.54, 0.45), (0.53, 0.33), (0.495, 0.27)],
         'curl_tip': ((0.444, 0.56), (0.399, 0.598)), 'curl_angle': 112,
         'curl_outer': [(0.345, 0.42), (0.38, 0.2)], 'curl_top': (0.5, 0.114), 'curl_down': [(0.575, 0.15)],
         'curl_corner': (0.614, 0.24), 'leaf_inner': [(0.74, 0.085)], 'leaf_top': 0.896,
         'hole': [(0.64, 0.449), ('s', [line2[0]], -60, angle(*line2)), line2[1],
                  ('s', [(0.847, 0.084)], angle(*line2), -70), ('s', [(0.64, 0.449)], 165, 95)]}
    body, hole = scroll(370, p, 0.49, [], [])
    return ornament(370, body, hole, (8, 37), (1, 3), (1, 0), (0.64, 0.449), 0.49,
                    [(0.832, 0.467), (0.774, 1), (0, 0.46), (0.5, 0.114), (0.614, 0.24)],
                    (0.64, 0.084, 0.847, 0.449), [(0.88, 0.25)], [(0.74, 0.25)], (1, 4, 11, 18, 24, 25, 37, 45), (2,))


def shape374():
    start, l1 = (0.763, 0.659), (0.711, 0.744)
    l15a, l15b = (0.622, 0.642), (0.665, 0.565)
    l25a, l25b = (0.565, 0.414), (0.526, 0.35)
    l35a, l35b = (0.565, 0.333), (0.602, 0.397)
    body = draw(start, l1,
                ('s', [(0.6, 0.935), (0.48, 1), (0.365, 0.945), (0.305, 0.8), (0.31, 0.67), (0.375, 0.585),
                       (0.485, 0.652)], angle(start, l1), 75),
                ('s', [(0.45, 0.642), (0.395, 0.67), (0.365, 0.76), (0.38, 0.85), (0.435, 0.89), l15a], -165,
                 angle(l15a, l15b)),
                l15b,
                ('s', [(0.46, 0.425), (0.29, 0.445), (0.165, 0.56), (0.115, 0.74), (0.112, 0.921)], -150, 90),
                ('s', [(0, 0.75), (0.085, 0.48), (0.3, 0.36), l25a], -130, 30),
                l25b,
                ('s', [(0.42, 0.2), (0.3, 0.125), (0.255, 0.14), (0.235, 0.2), (0.236, 0.25)], angle(l25a, l25b), 85),
                ('s', [(0.15, 0.12), (0.18, 0.03), (0.267, 0), l35a], -150, angle(l35a, l35b)),
                l35b,
                ('s', [(0.691, 0.526)], angle(l35a, l35b), 52),
                ('s', [(0.86, 0.33), (0.955, 0.39), (1, 0.542), (0.965, 0.69), (0.875, 0.745), start], -60, -140))
    hole = draw((0.79, 0.616), ('s', [(0.87, 0.646), (0.925, 0.625), (0.943, 0.57), (0.932, 0.525), (0.9, 0.512),
                                      (0.79, 0.616)], 20, 140))
    return ornament(374, body, hole, (4, 38), (0, 6), start, (0.79, 0.616), 0.30,
                    [(0.48, 1), (0.485, 0.652), (0.112, 0.921), (0, 0.75), (0.236, 0.25), (0.267, 0), (0.691, 0.526),
                     (1, 0.542)],
                    (0.79, 0.512, 0.943, 0.646), [(0.97, 0.45)], [(0.87, 0.58), (0.5, 0.5)], (1, 15, 25, 35), ())


def rows():
    return [shape362, shape370, shape374, shape378]


if __name__ == '__main__':
    main(rows(), 'DesignedComposites362To378', 'tools/shapes/design_composite362.py', OUT)
