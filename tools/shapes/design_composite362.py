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

from compositedesign import Composite, Outline, draw, ellipse, line, main, snap
from design_composite338 import arc_stops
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


def rows():
    return [shape378]


if __name__ == '__main__':
    main(rows(), 'DesignedComposites362To378', 'tools/shapes/design_composite362.py', OUT)
