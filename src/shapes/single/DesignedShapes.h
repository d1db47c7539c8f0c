#pragma once
// The drawn rows of the single-outline shapes that are designed rather than given: written by
// tools/shapes/design_*.py (run `python3 tools/shapes/design_<range>.py --write`), which draws
// each figure from half or quarter figures, rounds it to three decimals and checks its part
// counts, sense and extents before it writes the rows. Edit the scripts, not the rows.
#include "shapes/ShapeRows.h"

#include <vector>

std::vector<ShapeRows::TShapeRow> DesignedShapes159To235();
std::vector<ShapeRows::TShapeRow> DesignedShapes236To303();
std::vector<ShapeRows::TShapeRow> DesignedShapes304To411();
