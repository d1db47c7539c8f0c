#pragma once
// The geometric shapes 1 to 158 (all but the composite 126): rectangles with adjustable corners
// and sides, regular polygons, ellipses and capsules, wave-sided, trapezoid, chevron, zigzag,
// notched and bent bands, pointed and cut rectangles, curved edges, half ellipses, crosses,
// stars, gears, saw blades, bursts, triangles and block arrows.
//
// Contract:
// - GeometricShapeEntry(n) answers, for every such n, the builder of its single outline and,
//   for the adjustable ones, the applier of the adjustment values: the rebuilt corners of 2 to
//   5, the moved sides of 6 to 11, the bent sides of the polygons 12 to 18 and 143 to 146, the
//   star depth of 113 to 125. Any other number gets an empty entry.
// - Each builder makes exactly the parts of its shape in their order (the part kind is part of
//   the shape: a side drawn straight by a three-point arc stays an arc, so that the polygon
//   applier can bend it), from its start point round to it again, clockwise on screen; it sets
//   the envelope mode, the four border lists in the order the text envelope joins them, and the
//   text rectangle: left as the whole box, from the borders (TGPExtPolygon::TextRectFromBorders),
//   given, or made by the generator of the star forms.
// - Only the builders of 2 to 11 read the fractions. The builders of 2 to 5 run the applier of
//   their shape (without updating the path), so that a changed value rebuilds the very same
//   outline. The text rectangles of 6 to 11 are computed when the shape is built and stay when
//   the values change later.
#include "shapes/ShapeCatalogue.h"

// The catalogue of the geometric shapes (see ShapeCatalogue.h).
TShapeEntry GeometricShapeEntry(int number);
