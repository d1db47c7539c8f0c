#pragma once
// The composite shape catalogue: the 54 shapes made of several outlines that are filled
// together with the alternate rule, so that an outline lying inside another cuts a hole (126,
// 163 to 165, 169, 175, 187, 188, 195, 196 and 338 to 381).
//
// Contract:
// - CompositeShapeEntry(n) answers the composite builder of n for the 54 numbers and an empty
//   entry for any other number. A builder runs on the shape object and, outline by outline in
//   the catalogue's order: makes an outline of the shape (text rectangle (0, 0, 0, 0)), makes it
//   the shape's current outline by plain assignment (TGPExtPolygons::SetCurrentOutline: the
//   engine marks the selected outline after the builder), appends its parts, builds its path
//   with the shape's scale and appends it to the shape. Only the first outline gets a text
//   rectangle, right after its path is built. The last outline stays current; no outline gets
//   an envelope mode, a border list or adjustment fractions, and the builder reads nothing but
//   the shape's scale, so building twice gives the same outlines.
// - Every shape is one composite row: its outlines as drawn rows of ShapeRows.h (start point,
//   lines and cubic Béziers; the rows' own text data stays unused) and the first outline's text
//   rectangle. Pieces run clockwise on screen and holes counter-clockwise; each outline closes by
//   its own parts.
// - Rows are given (typed from the catalogue), designed (written by
//   tools/shapes/design_composite*.py, DesignedComposites.h) or derived from other rows when the
//   table is made: mapped by a mirror, a half turn, a move or a stretch of y (every coordinate
//   rounded to three decimals), with the part order reversed where the sense must stay, begun
//   at another part, with a part split in two or parts replaced.
#include "shapes/ShapeCatalogue.h"
#include "shapes/ShapeRows.h"

#include <map>
#include <vector>

class TGPExtPolygons;

namespace CompositeRows {

using ShapeRows::TShapeRow;
using ShapeRows::TStep;

struct TCompositeRow {
    int Number = 0;
    std::vector<TShapeRow> Outlines;
    // The first outline's text rectangle: X, Y, Width, Height, or none (all zero).
    bool HasTextRect = false;
    float X = 0, Y = 0, Width = 0, Height = 0;
};

// A composite row with the first outline's text rectangle.
TCompositeRow WithTextRect(TCompositeRow row, float x, float y, float w, float h);

// (x, y) becomes (X0 + XScale·x, Y0 + YScale·y), rounded to three decimals.
struct TUnitMap {
    double X0 = 0, XScale = 1, Y0 = 0, YScale = 1;
};
inline constexpr TUnitMap MirrorX{1, -1, 0, 1};   // left to right
inline constexpr TUnitMap MirrorY{0, 1, 1, -1};   // top to bottom
inline constexpr TUnitMap HalfTurn{1, -1, 1, -1}; // about the centre of the box
inline TUnitMap Moved(double dx, double dy)
{
    return {dx, 1, dy, 1};
}
inline TUnitMap StretchedY(double factor)
{
    return {0, 1, 0, factor};
}

// v rounded to three decimals (half to even).
double Round3(double v);

// The row with every point mapped; the parts keep their order.
TShapeRow Mapped(const TShapeRow& row, const TUnitMap& map);
// The parts in reverse order, each running from its end to its start (a Bézier through its
// second, then its first control point).
TShapeRow Reversed(const TShapeRow& row);
// The same closed outline beginning with part k.
TShapeRow StartingAt(const TShapeRow& row, int k);
// Part k (a Bézier) split in two at its middle, the new points rounded to three decimals.
TShapeRow WithPartSplit(const TShapeRow& row, int k);
// Parts first .. first + count - 1 replaced by the steps (which start where part first - 1 ends).
TShapeRow WithPartsReplaced(const TShapeRow& row, int first, int count, const std::vector<TStep>& steps);
// A mirror image that keeps the sense: mapped, then reversed, beginning with part k of the
// reversed copy (0: the mirrored last part of the base comes first).
TShapeRow MirroredOutline(const TShapeRow& base, const TUnitMap& mirror, int k = 0);

// Runs the builder steps of the contract for the row on the shape.
void BuildComposite(const TCompositeRow& row, TGPExtPolygons& shape);

// Composite rows indexed by number; a number occurs once.
class TCompositeTable {
public:
    explicit TCompositeTable(std::vector<TCompositeRow> rows);
    const TCompositeRow* Row(int number) const;
    std::vector<int> Numbers() const;

private:
    std::vector<TCompositeRow> FRows;
    std::map<int, std::size_t> FIndex;
};

// Every composite row of the catalogue.
const TCompositeTable& CompositeShapeRows();

} // namespace CompositeRows

// The catalogue lookup (see ShapeCatalogue.h).
TShapeEntry CompositeShapeEntry(int number);
