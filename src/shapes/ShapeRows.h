#pragma once
// The shape tables: every catalogue outline as one row of data, and the one interpreter that
// builds an outline from its row. The geometric shapes, the single-outline catalogue and the
// pieces of composite shapes all write their outlines in this notation.
//
// Contract:
// - A drawn row (TShapeRow) gives the start point and then each part up to its end point, in
//   the notation of OutlinePen.h: L a line, S a three-point arc created straight, A a
//   three-point arc with its control point, C a cubic Bézier, Qh and Qv a quarter ellipse. The
//   parts run in drawing order, each from where the previous one ended, unless an M step moves
//   the pen first: then the path's straight join is the side between them. After the parts the
//   row sets the envelope mode, the four border lists (part indices) and the text rectangle. Every coordinate is stored
//   as Single.
// - A polygon row (TPolygonRow) sets the star depth, runs TGPExtPolygon::MakeRegularPolygon and
//   then sets the same text data.
// - A derived row (TDerivedRow) copies the outline of another number (its base, any number a
//   catalogue builds) turned clockwise on screen by one, two or three quarters, (x, y) becoming
//   (1 - y, x), (1 - x, 1 - y) or (y, 1 - x), mirrored left to right, (1 - x, y), mirrored top to
//   bottom, (x, 1 - y), reflected in the diagonal, (y, x), or in the other diagonal, (1 - y,
//   1 - x). Each transformed point is computed from the base's Single coordinates and stored as
//   Single. Only
//   the outline is copied: the row may reverse the part order (each part then runs from its end
//   to its start, so a mirrored copy still runs clockwise), may begin at another part (the
//   member's part i is the copy's part (i + FirstPart) mod n), and sets its own envelope mode,
//   border lists and text rectangle; kinds of parts stay.
// - A turned row (TurnedRow) is a drawn row made of copies of one sector: copy k is the sector
//   turned clockwise on screen about (0.5, 0.5) by k steps, every point rounded to the row's
//   decimals (a quarter turn maps (x, y) to (1 - y, x) exactly). Each copy begins where the
//   previous one ended and the last ends at the start, so copies that do not quite meet are
//   joined at the previous end. With a snap distance, end points within it of an edge of the
//   unit box (or beyond it) are put on the edge and control points are kept inside the box, so
//   that rounded copies neither leave the box nor miss the edges they reach.
// - Text rectangles: Whole leaves what the outline has (CreateShape starts with the whole box);
//   FromBorders runs TGPExtPolygon::TextRectFromBorders; Rect gives X, Y, Width, Height;
//   Corners gives the left, top, right and bottom edges, each a constant or a coordinate of the
//   midpoint of a part's start and end point (Mid(k)), and sets the rectangle between the two
//   corners as TGPExtPolygon::SetTextRect does; FromParts(a, b) is the rectangle between the
//   midpoints of parts a and b.
// - Handle arithmetic: Plus(b, h) and Minus(b, h) are the Single sum and difference of a base
//   coordinate and a handle length kept as a Single constant, as the rounded catalogue figures
//   are computed (the pins, eggs and rounded corners).
// - A row table (TRowTable) indexes rows by number; a number occurs in one row of one table.
//   TableEntry<Table>(n) answers the builder of n when the table has a row for it (for a derived
//   row: and a catalogue builds its base), otherwise an empty entry, so a table serves as a catalogue lookup
//   (ShapeCatalogue.h).
#include "shapes/ShapeCatalogue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class TGPExtPolygon;

namespace ShapeRows {

// --- the parts ----------------------------------------------------------------------------------

enum class TStepKind : std::uint8_t { Line, Straight, Arc, Bezier, QuarterH, QuarterV, Move };

struct TStep {
    TStepKind Kind;
    double X, Y;             // the end point
    double C1x = 0, C1y = 0; // control point of an arc, first control point of a Bézier
    double C2x = 0, C2y = 0; // second control point of a Bézier
};

inline TStep L(double x, double y)
{
    return {TStepKind::Line, x, y};
}
inline TStep S(double x, double y)
{
    return {TStepKind::Straight, x, y};
}
inline TStep A(double cx, double cy, double x, double y)
{
    return {TStepKind::Arc, x, y, cx, cy};
}
inline TStep C(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    return {TStepKind::Bezier, x, y, c1x, c1y, c2x, c2y};
}
inline TStep Qh(double x, double y)
{
    return {TStepKind::QuarterH, x, y};
}
inline TStep Qv(double x, double y)
{
    return {TStepKind::QuarterV, x, y};
}
// No part: the next part starts at (x, y), and the outline's path joins it to the previous end
// with a straight segment.
inline TStep M(double x, double y)
{
    return {TStepKind::Move, x, y};
}

// The Single sum and difference of a coordinate and a handle length.
inline double Plus(double base, float handle)
{
    return double(float(base) + handle);
}
inline double Minus(double base, float handle)
{
    return double(float(base) - handle);
}

struct TUnitPoint {
    double X, Y;
};

// --- the text data --------------------------------------------------------------------------------

struct TBorders {
    std::vector<std::int32_t> Top, Right, Bottom, Left;
};

enum class TRectRule : std::uint8_t { Whole, Borders, Given, Corners };

// One edge of a text rectangle made from corners: a constant, or the x (left and right edges)
// or y (top and bottom edges) of the midpoint of a part.
struct TRectEdge {
    double Value = 0;
    int Part = -1; // >= 0: the midpoint of this part
};

inline TRectEdge Mid(int part)
{
    return {0, part};
}
inline TRectEdge At(double value)
{
    return {value, -1};
}

struct TTextRectRule {
    TRectRule Rule = TRectRule::Whole;
    double X = 0, Y = 0, W = 0, H = 0;  // Given
    TRectEdge Left, Top, Right, Bottom; // Corners
};

inline const TTextRectRule Whole{TRectRule::Whole, 0, 0, 0, 0, {}, {}, {}, {}};
inline const TTextRectRule FromBorders{TRectRule::Borders, 0, 0, 0, 0, {}, {}, {}, {}};
inline TTextRectRule Rect(double x, double y, double w, double h)
{
    return {TRectRule::Given, x, y, w, h, {}, {}, {}, {}};
}
inline TTextRectRule Corners(TRectEdge left, TRectEdge top, TRectEdge right, TRectEdge bottom)
{
    return {TRectRule::Corners, 0, 0, 0, 0, left, top, right, bottom};
}
inline TTextRectRule FromParts(int a, int b)
{
    return Corners(Mid(a), Mid(a), Mid(b), Mid(b));
}

// --- the rows -------------------------------------------------------------------------------------

struct TShapeRow {
    int Number;
    TUnitPoint Start;
    std::vector<TStep> Steps;
    std::uint8_t Envelope = 0;
    TBorders Borders;
    TTextRectRule TextRect;
};

struct TPolygonRow {
    int Number;
    int Corners;
    float StartAngle;
    std::uint8_t Envelope = 0;
    TBorders Borders;
    TTextRectRule TextRect;
    float StarDepth = 0;
};

// Mirror is left to right; MirrorY top to bottom; Exchange reflects in the diagonal y = x and
// AntiDiagonal in the diagonal x + y = 1.
enum class TTransform : std::uint8_t { Quarter, Half, ThreeQuarters, Mirror, MirrorY, Exchange, AntiDiagonal };
enum class TPartOrder : std::uint8_t { Kept, Reversed };

struct TDerivedRow {
    int Number;
    int Base;
    TTransform Transform;
    TPartOrder Order = TPartOrder::Kept;
    int FirstPart = 0;
    std::uint8_t Envelope = 0;
    TBorders Borders;
    TTextRectRule TextRect;
};

// The point (x, y) of the base transformed, as Single.
TUnitPoint TransformPoint(TTransform transform, double x, double y);

// A drawn row of copies of the sector from start (see the contract): copies in all, each turned
// by stepDegrees from the one before, rounded to decimals, end points within snap of the box's
// edges put on them (no snapping when snap is 0).
TShapeRow TurnedRow(int number, TUnitPoint start, const std::vector<TStep>& sector, int copies, double stepDegrees,
                    const TTextRectRule& rect, int decimals = 3, double snap = 0);

// --- the interpreter ------------------------------------------------------------------------------

void SetBorders(TGPExtPolygon& o, const TBorders& borders);
void SetTextRect(TGPExtPolygon& o, const TTextRectRule& rule);
void BuildRow(const TShapeRow& row, TGPExtPolygon& o);
void BuildRow(const TPolygonRow& row, TGPExtPolygon& o);
// Builds the base through the catalogues into a scratch outline and copies it.
void BuildRow(const TDerivedRow& row, TGPExtPolygon& o);

// Rows indexed by number.
class TRowTable {
public:
    TRowTable(std::vector<TShapeRow> drawn, std::vector<TPolygonRow> polygons, std::vector<TDerivedRow> derived);

    bool Has(int number) const { return FIndex.count(number) != 0; }
    // Has a row whose outline can be built: a derived row needs a builder of its base.
    bool Builds(int number) const;
    // Builds the row of the number; nothing for a number without one.
    void Build(int number, TGPExtPolygon& o) const;
    // The drawn row of the number, or nullptr.
    const TShapeRow* Drawn(int number) const;
    const TDerivedRow* Derived(int number) const;
    // Every number with a row, ascending.
    std::vector<int> Numbers() const;

private:
    enum class TKind : std::uint8_t { Drawn, Polygon, Derived };
    std::vector<TShapeRow> FDrawn;
    std::vector<TPolygonRow> FPolygons;
    std::vector<TDerivedRow> FDerived;
    std::map<int, std::pair<TKind, std::size_t>> FIndex;
};

using TRowTableFunction = const TRowTable& (*)();

// The builder of number N from the table: a plain function, as the catalogue wants.
template <TRowTableFunction Table, int N>
void BuildTableRow(TGPExtPolygon& o)
{
    Table().Build(N, o);
}

template <TRowTableFunction Table, int First, std::size_t... I>
constexpr std::array<TOutlineBuilder, sizeof...(I)> TableBuilders(std::index_sequence<I...>)
{
    return {&BuildTableRow<Table, First + int(I)>...};
}

// The catalogue entry of n from a table whose numbers lie in First .. Last: its builder when the
// table has a row for n, else empty.
template <TRowTableFunction Table, int First, int Last>
TShapeEntry TableEntry(int n)
{
    static constexpr std::array<TOutlineBuilder, std::size_t(Last - First + 1)> builders =
        TableBuilders<Table, First>(std::make_index_sequence<std::size_t(Last - First + 1)>());
    if (n < First || n > Last || !Table().Builds(n))
        return {};
    return {builders[std::size_t(n - First)], nullptr, nullptr};
}

} // namespace ShapeRows
