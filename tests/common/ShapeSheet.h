#pragma once
// Contact sheets of catalogue shapes, for reviewing outlines by eye against their descriptions
// and as reference pictures: one cell per number, in rows of a fixed number of columns.
//
// Each cell shows the number in the top left corner (drawn with stroke digits, so that the
// picture does not depend on the installed fonts), the shape stretched over the cell's square
// (filled light, outlined dark), its text rectangle in red and, when asked, the start point
// (a green dot) with the first part in green, so that start and sense can be read off, and the
// border lists (top blue, right orange, bottom violet, left brown). Numbers without a builder
// show only their number; 0 leaves the cell empty.
//
// The tool shape_sheet (tools/ShapeSheet.cpp) writes such a sheet for any range of numbers.
#include <QImage>

#include <vector>

struct TShapeSheetOptions {
    int Cell = 72;    // pixels per cell
    int Columns = 13; // cells per row
    bool StartPoints = true;
    bool Borders = false;
};

QImage DrawShapeSheet(const std::vector<int>& numbers, const TShapeSheetOptions& options = {});
