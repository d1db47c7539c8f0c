#pragma once
// The rows of the single-outline shapes from 304 on that the catalogue gives point for point, by
// a rule (sectors turned about the centre, quarter arcs of circles and ellipses), or as turned,
// mirrored and reflected copies of other members: arrows, stars, bursts, crosses, X marks,
// speech bubbles, crescents and the lens shapes with their text envelopes.
//
// Contract:
// - The drawn rows hold the catalogue's coordinates as they stand; the arcs are the quarter
//   ellipses of the shape tables (Qh, Qv), whose handles are 0.552284 times the semi-axes.
// - Stars given by one sector are turned rows (ShapeRows.h): copies turned about the centre and
//   rounded to three decimals, each joined at the previous copy's end and snapped to the box's
//   edges, so that the outline closes and stays in the unit box although the rounded copies do
//   not quite meet.
// - The derived rows name their base and transform; the mirror images that keep their part
//   order run the other way, those that reverse it (the halves of the lenses) keep their sense
//   and begin at the part the catalogue lists first.
#include "shapes/ShapeRows.h"

#include <vector>

std::vector<ShapeRows::TShapeRow> GivenShapes304To411();
std::vector<ShapeRows::TDerivedRow> DerivedShapes304To411();
