// The composite catalogue: operations on composite rows, the builder steps, the table and the
// lookup. The rows themselves are in GivenComposites.cpp, DerivedComposites.cpp and the
// generated DesignedComposites*.cpp.
#include "shapes/composite/CompositeShapes.h"

#include "drawing/GdiPStuff.h"
#include "shapes/GdiPExtPolygon.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/composite/CompositeRowSets.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace CompositeRows {

namespace {

using ShapeRows::TStepKind;
using ShapeRows::TUnitPoint;

// The end point of part k (k = -1: the start).
TUnitPoint EndOf(const TShapeRow& row, int k)
{
    // Part k starts where part k - 1 ends, so callers ask for EndOf(row, k - 1) to get a start,
    // and -1 has to mean the row's start point.
    if (k < 0)
        return row.Start;
    const TStep& s = row.Steps.at(size_t(k));
    return {s.X, s.Y};
}

// The operations below handle just these two kinds and rely on each part starting where the
// previous one ended, which a Move step would break. Refusing an empty row lets them take the last
// part without a further test.
void CheckParts(const TShapeRow& row)
{
    for (const TStep& s : row.Steps)
        if (s.Kind != TStepKind::Line && s.Kind != TStepKind::Bezier)
            throw std::logic_error("composite table: an outline of lines and Béziers only");
    if (row.Steps.empty())
        throw std::logic_error("composite table: an outline without parts");
}

// MirrorX takes (0.2, 0.7) to (1 - 0.2, 0 + 0.7), which is (0.8, 0.7).
TUnitPoint Map(const TUnitMap& map, double x, double y)
{
    return {Round3(map.X0 + map.XScale * x), Round3(map.Y0 + map.YScale * y)};
}

} // namespace

double Round3(double v)
{
    // In the default rounding mode an exact half goes to the even neighbour: 0.0625 becomes 62.5,
    // then 62, then 0.062.
    const double r = std::nearbyint(v * 1000) / 1000;
    // A small negative value such as -0.0002 rounds to -0, which compares equal to 0 and is
    // replaced by plain 0.
    return r == 0 ? 0 : r; // no negative zero
}

TCompositeRow WithTextRect(TCompositeRow row, float x, float y, float w, float h)
{
    // BuildComposite tests this flag, not the numbers, so a rectangle written into the fields
    // without it has no effect.
    row.HasTextRect = true;
    row.X = x;
    row.Y = y;
    row.Width = w;
    row.Height = h;
    return row;
}

TShapeRow Mapped(const TShapeRow& row, const TUnitMap& map)
{
    CheckParts(row);
    // Copying the whole row carries over the number and the text data; only the points are then
    // overwritten.
    TShapeRow result = row;
    result.Start = Map(map, row.Start.X, row.Start.Y);
    for (TStep& s : result.Steps) {
        const TUnitPoint end = Map(map, s.X, s.Y);
        s.X = end.X;
        s.Y = end.Y;
        if (s.Kind == TStepKind::Bezier) {
            const TUnitPoint c1 = Map(map, s.C1x, s.C1y), c2 = Map(map, s.C2x, s.C2y);
            s.C1x = c1.X;
            s.C1y = c1.Y;
            s.C2x = c2.X;
            s.C2y = c2.Y;
        }
    }
    return result;
}

TShapeRow Reversed(const TShapeRow& row)
{
    CheckParts(row);
    const int n = int(row.Steps.size());
    TShapeRow result = row;
    result.Steps.clear();
    // The reversed outline starts where the last part ended. With start P0 and parts ending at P1,
    // P2, P3, it starts at P3 and its parts end at P2, P1, P0.
    result.Start = EndOf(row, n - 1);
    for (int k = n - 1; k >= 0; --k) {
        const TStep& s = row.Steps[size_t(k)];
        const TUnitPoint to = EndOf(row, k - 1);
        if (s.Kind == TStepKind::Line)
            result.Steps.push_back(ShapeRows::L(to.X, to.Y));
        else
            result.Steps.push_back(ShapeRows::C(s.C2x, s.C2y, s.C1x, s.C1y, to.X, to.Y));
    }
    return result;
}

TShapeRow StartingAt(const TShapeRow& row, int k)
{
    CheckParts(row);
    const int n = int(row.Steps.size());
    if (k < 0 || k >= n)
        throw std::logic_error("composite table: no such part");
    TShapeRow result = row;
    // With four parts and k = 2 the order becomes 2, 3, 0, 1, starting at the end of part 1. The
    // outline must close by its own parts, because part 0 now starts where part 3 ends instead of
    // at the old start.
    result.Start = EndOf(row, k - 1);
    result.Steps.clear();
    for (int i = 0; i < n; ++i)
        result.Steps.push_back(row.Steps[size_t((k + i) % n)]);
    return result;
}

TShapeRow WithPartSplit(const TShapeRow& row, int k)
{
    CheckParts(row);
    // The checked access throws for an index outside the row, a negative one included, since that
    // turns into a huge unsigned value.
    const TStep& s = row.Steps.at(size_t(k));
    if (s.Kind != TStepKind::Bezier)
        throw std::logic_error("composite table: only a Bézier splits");
    const TUnitPoint p0 = EndOf(row, k - 1);
    const auto mid = [](double a, double b) { return (a + b) / 2; };
    // de Casteljau at t = 1/2.
    const double ax = mid(p0.X, s.C1x), ay = mid(p0.Y, s.C1y);
    // For a curve from (0, 0) through (0, 1) and (1, 1) to (1, 0), a is (0, 0.5), b (0.5, 1), c
    // (1, 0.5), d (0.25, 0.75), e (0.75, 0.75), and the split point m is (0.5, 0.75).
    const double bx = mid(s.C1x, s.C2x), by = mid(s.C1y, s.C2y);
    const double cx = mid(s.C2x, s.X), cy = mid(s.C2y, s.Y);
    const double dx = mid(ax, bx), dy = mid(ay, by), ex = mid(bx, cx), ey = mid(by, cy);
    const double mx = mid(dx, ex), my = mid(dy, ey);
    const TStep first = ShapeRows::C(Round3(ax), Round3(ay), Round3(dx), Round3(dy), Round3(mx), Round3(my));
    // The second half starts at the rounded split point, where the first ends. The old end point
    // is kept unrounded, so the next part does not shift. Parts after k move up by one index.
    const TStep second = ShapeRows::C(Round3(ex), Round3(ey), Round3(cx), Round3(cy), s.X, s.Y);
    return WithPartsReplaced(row, k, 1, {first, second});
}

TShapeRow WithPartsReplaced(const TShapeRow& row, int first, int count, const std::vector<TStep>& steps)
{
    CheckParts(row);
    // A count of 0 is allowed and inserts before part first, or appends when first equals the
    // number of parts.
    if (first < 0 || count < 0 || size_t(first + count) > row.Steps.size())
        throw std::logic_error("composite table: no such parts");
    TShapeRow result = row;
    result.Steps.erase(result.Steps.begin() + first, result.Steps.begin() + first + count);
    // Steps store only their ends, so the part that follows starts wherever the last new step
    // ends; that must be the old end if the part is to keep its shape. The kinds of the new steps
    // are checked later, when a table takes the row.
    result.Steps.insert(result.Steps.begin() + first, steps.begin(), steps.end());
    return result;
}

TShapeRow MirroredOutline(const TShapeRow& base, const TUnitMap& mirror, int k)
{
    // A mirror turns clockwise into counter-clockwise and the reversal turns it back. The start is
    // chosen last, so k counts reversed parts: with four parts, k = 0 begins at base part 3 and k
    // = 1 at part 2.
    return StartingAt(Reversed(Mapped(base, mirror)), k);
}

void BuildComposite(const TCompositeRow& row, TGPExtPolygons& shape)
{
    bool first = true;
    for (const TShapeRow& outlineRow : row.Outlines) {
        auto outline = std::make_unique<TGPExtPolygon>(&shape);
        // The shape gets a plain pointer here while this function still owns the outline. Moving
        // the unique_ptr into the shape below does not move the outline itself, so the pointer
        // stays good.
        shape.SetCurrentOutline(outline.get());
        ShapeRows::BuildRow(outlineRow, *outline);
        outline->UpdatePath(shape.Scale());
        // The rectangle is set after BuildRow, which applies the row's own text rule, and after
        // the path is built.
        if (first && row.HasTextRect)
            outline->SetInnerRect(MakeRectF(row.X, row.Y, row.Width, row.Height));
        first = false;
        shape.AddOutline(std::move(outline));
    }
}

TCompositeTable::TCompositeTable(std::vector<TCompositeRow> rows) : FRows(std::move(rows))
{
    for (size_t i = 0; i < FRows.size(); ++i) {
        // Every outline is checked on entry, so rows taken from a table meet the conditions of the
        // operations above.
        for (const TShapeRow& o : FRows[i].Outlines)
            CheckParts(o);
        if (!FIndex.emplace(FRows[i].Number, i).second)
            throw std::logic_error("composite table: a number with two rows");
    }
}

const TCompositeRow* TCompositeTable::Row(int number) const
{
    const auto it = FIndex.find(number);
    return it == FIndex.end() ? nullptr : &FRows[it->second];
}

std::vector<int> TCompositeTable::Numbers() const
{
    std::vector<int> numbers;
    for (const auto& [number, index] : FIndex)
        numbers.push_back(number);
    return numbers;
}

const TCompositeTable& CompositeShapeRows()
{
    // A local static is initialised once, on the first call, even when several threads call at the
    // same time; later calls return the same table.
    static const TCompositeTable table = [] {
        std::vector<TCompositeRow> rows = GivenComposites();
        for (auto part : {DesignedComposites126To196(), DesignedComposites338To351(), DesignedComposites352To361(),
                          DesignedComposites362To378()})
            rows.insert(rows.end(), part.begin(), part.end());
        // The derived rows take their bases from the rows so far.
        const TCompositeTable bases(rows);
        for (TCompositeRow& derived : DerivedComposites(bases))
            rows.push_back(std::move(derived));
        // The final table indexes everything again, so a derived row that repeats an earlier
        // number throws here.
        return TCompositeTable(std::move(rows));
    }();
    return table;
}

} // namespace CompositeRows

namespace {

// The range has gaps: some numbers between these two are not composite shapes, and
// CompositeShapeEntry answers an empty entry for them.
constexpr int FirstComposite = 126, LastComposite = 381;

// A builder receives only the shape, so the number is fixed as a template argument and each number
// gets its own plain function. The row is looked up when the builder runs.
template <int N>
void BuildNumber(TGPExtPolygons& shape)
{
    if (const CompositeRows::TCompositeRow* row = CompositeRows::CompositeShapeRows().Row(N))
        CompositeRows::BuildComposite(*row, shape);
}

template <std::size_t... I>
constexpr std::array<TCompositeBuilder, sizeof...(I)> Builders(std::index_sequence<I...>)
{
    // Element i holds the builder of number 126 + i, which the lookup below relies on.
    return {&BuildNumber<FirstComposite + int(I)>...};
}

} // namespace

TShapeEntry CompositeShapeEntry(int number)
{
    static constexpr std::array<TCompositeBuilder, LastComposite - FirstComposite + 1> builders =
        Builders(std::make_index_sequence<LastComposite - FirstComposite + 1>());
    // Both tests come before the subscript, which needs a number within the range; 163, for
    // example, uses element 37.
    if (!IsCompositeShape(number) || !CompositeRows::CompositeShapeRows().Row(number))
        return {};
    return {nullptr, nullptr, builders[size_t(number - FirstComposite)]};
}
