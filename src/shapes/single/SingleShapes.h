#pragma once
// The single-outline shape catalogue: the free-form shapes from 159 on that are made of one
// outline (card suits, hearts, pins, pentagons, bubbles, bursts, shields, eggs, plants, arrows,
// marks, stars, plaques, flags, decorative label frames, airliners, braces, flowers, crosses,
// crescents, a light bulb, lenses and sickles).
//
// Contract:
// - SingleShapeEntry(n) answers the builder of n for every number of the catalogue and an empty
//   entry for any other number. No shape of the catalogue has an applier: its outline never
//   reads the adjustment values, so values 0 and 100 build the same outline and a later change
//   of a value changes nothing.
// - Every builder is one row of ShapeRows.h: drawn rows for the shapes given part by part
//   (GivenShapes.h from 304 on) and for the designed ones (DesignedShapes.h), turned rows for the
//   shapes given by one sector, a polygon row for the diamond 162, derived rows for the members
//   that are turned, mirrored or reflected copies of another member.
// - Every outline lies in the unit box and reaches all four edges, except where the catalogue
//   gives a smaller extent (the pins 177 to 180, the crosses 395 to 399, the crescents 400 to 403,
//   the lenses and sickles 405 to 411) and the X mark 393, whose curves stay 0.009 inside the box
//   while their control points reach 0.0052 beyond it. Outlines with border lists run clockwise on
//   screen, and their lists follow the envelope's rule: top from the leftmost point over the top
//   to the rightmost, right downwards, bottom back from the rightmost point, left upwards.
#include "shapes/ShapeCatalogue.h"
#include "shapes/ShapeRows.h"

// The catalogue lookup (see ShapeCatalogue.h).
TShapeEntry SingleShapeEntry(int number);
// The rows of the catalogue.
const ShapeRows::TRowTable& SingleShapeRows();
