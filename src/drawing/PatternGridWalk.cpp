#include "drawing/PatternGridWalk.h"

#include "drawing/PaintValues.h"

#include <cmath>

namespace {

// Values of one float spacing as a line moves up from v: for a positive v, those below the next
// power of two; for a negative one, those below minus the power of two at the bottom of its
// magnitude. False for values without such a range here (zero, subnormal, not finite).
bool SpacingBound(float v, double& bound)
{
    if (!std::isnormal(v))
        return false;
    const int e = std::ilogb(v); // |v| in [2^e, 2^(e+1))
    bound = v > 0 ? std::ldexp(1.0, e + 1) : -std::ldexp(1.0, e);
    return true;
}

} // namespace

void SeekGridLine(TGridCursor& cursor, float step, double target, std::int64_t last)
{
    while (!cursor.Stuck && cursor.Index < last && double(cursor.Value) < target) {
        const float v1 = cursor.Value + step;
        if (!(v1 != cursor.Value)) {
            cursor.Stuck = true;
            break;
        }
        cursor.Value = v1;
        ++cursor.Index;
        if (cursor.Index >= last || !(double(v1) < target))
            break;
        // From a value an addition gave, every addition adds the same amount d while the values
        // keep one float spacing u (v1 is a multiple of u, and so is the rounded sum; a sum halfway
        // between two multiples went to the even one, after which the parity stays): the values
        // there are v1 + n d, exactly, also in doubles.
        const float v2 = v1 + step, v3 = v2 + step;
        const double d = double(v2) - double(v1);
        double bound = 0;
        if (!(d > 0) || double(v3) - double(v2) != d || !SpacingBound(v1, bound))
            continue;
        // Three additions to spare before the bound: every sum stays where the spacing is u.
        const double room = std::floor((bound - double(v1)) / d) - 3;
        const double toTarget = std::ceil((target - double(v1)) / d);
        double n = std::min({room, toTarget, double(last - cursor.Index)});
        if (!(n >= 1))
            continue;
        auto k = std::int64_t(n);
        // The first value at or above target is not passed.
        while (k > 0 && double(v1) + double(k - 1) * d >= target)
            --k;
        if (k <= 0)
            continue;
        cursor.Value = float(double(v1) + double(k) * d);
        cursor.Index += k;
    }
}

// --- a line ----------------------------------------------------------------------------------------

TGridLine::TGridLine(float start, float step, float end) : FStart(start), FStep(step), FEnd(end)
{
    if (!std::isfinite(start) || !(step > 0) || !std::isfinite(step) || !(start < end))
        return;
    TGridCursor c = First();
    SeekGridLine(c, step, double(end), std::numeric_limits<std::int64_t>::max() - 1);
    FCount = c.Stuck ? c.Index + 1 : c.Index;
}

TGridCursor TGridLine::AtLeast(double target) const
{
    if (FCount <= 0)
        return TGridCursor{0, FStart, false};
    TGridCursor c = First();
    SeekGridLine(c, FStep, target, FCount - 1);
    if (!(double(c.Value) >= target))
        return TGridCursor{FCount, c.Value, false};
    return c;
}

TGridCursor TGridLine::At(std::int64_t index) const
{
    TGridCursor c = First();
    SeekGridLine(c, FStep, std::numeric_limits<double>::infinity(), std::min(index, FCount - 1));
    return c;
}

void TGridLine::Next(TGridCursor& cursor, float step)
{
    const float v = cursor.Value + step;
    // A value the step no longer moves was the line's last.
    cursor.Stuck = cursor.Stuck || !(v != cursor.Value);
    cursor.Value = v;
    ++cursor.Index;
}

// --- the area --------------------------------------------------------------------------------------

bool TGridArea::Span(double y, double& x0, double& x1) const
{
    if (Empty() || y < Top || y > Bottom)
        return false;
    x0 = Left;
    x1 = Right;
    if (Polygon.size() < 3)
        return true;
    double from = std::numeric_limits<double>::infinity(), to = -from;
    const std::size_t n = Polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = Polygon[i], b = Polygon[(i + 1) % n];
        const double lo = std::min(a.y(), b.y()), hi = std::max(a.y(), b.y());
        if (y < lo || y > hi)
            continue;
        if (hi == lo) {
            from = std::min({from, a.x(), b.x()});
            to = std::max({to, a.x(), b.x()});
            continue;
        }
        const double x = a.x() + (b.x() - a.x()) * ((y - a.y()) / (b.y() - a.y()));
        from = std::min(from, x);
        to = std::max(to, x);
    }
    x0 = std::max(x0, from);
    x1 = std::min(x1, to);
    return x0 <= x1;
}

// --- the grid --------------------------------------------------------------------------------------

TGridWalk::TGridWalk(float w, float h, float offsetX, float offsetY, float deltaX, float deltaY, bool stagger,
                     const TGPRectF& rect)
{
    const float sx = deltaX + w, sy = deltaY + h;
    if (!UsableArea(rect) || !(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy))
        return;
    const float x0 = rect.X + w / 2, x1 = x0 - sx, y0 = rect.Y + h / 2;
    const float xEnd = rect.X + rect.Width + sx, yEnd = rect.Y + rect.Height + sy;
    const float columnStep = stagger ? 2 * sx : sx;
    FStagger = stagger;
    FStepX = sx;
    FStepY = sy;
    FRows = TGridLine(y0 + offsetY, sy, yEnd);
    FColumns = TGridLine(x0 + offsetX, columnStep, xEnd);
    FOddColumns = stagger ? TGridLine(x1 + offsetX, columnStep, xEnd) : FColumns;
    FEmpty = FRows.Count() == 0 || (FColumns.Count() == 0 && FOddColumns.Count() == 0);
}

std::int64_t TGridWalk::ElementsBefore(std::int64_t row) const
{
    row = std::clamp<std::int64_t>(row, 0, FRows.Count());
    return (row + 1) / 2 * FColumns.Count() + row / 2 * FOddColumns.Count();
}

TGPRectF TGridWalk::CentreBounds() const
{
    if (FEmpty)
        return TGPRectF{};
    const float top = FRows.First().Value, bottom = FRows.At(FRows.Count() - 1).Value;
    float left = std::numeric_limits<float>::infinity(), right = -left;
    for (const TGridLine* line : {&FColumns, &FOddColumns})
        if (line->Count() > 0) {
            left = std::min(left, line->First().Value);
            right = std::max(right, line->At(line->Count() - 1).Value);
        }
    return TGPRectF{left, top, right - left, bottom - top};
}

bool TGridWalk::ColumnRun(const TGridArea& area, double y, std::int64_t row, TGridCursor& first,
                          std::int64_t& end) const
{
    double x0 = 0, x1 = 0;
    if (!area.Span(y, x0, x1))
        return false;
    const TGridLine& columns = Columns(row);
    first = columns.AtLeast(x0);
    if (first.Index >= columns.Count() || double(first.Value) > x1)
        return false;
    TGridCursor last = first;
    SeekGridLine(last, columns.Step(), x1, columns.Count() - 1);
    end = double(last.Value) <= x1 ? last.Index + 1 : last.Index;
    return end > first.Index;
}

std::int64_t TGridWalk::CountIn(const TGridArea& area) const
{
    std::int64_t count = 0;
    if (FEmpty || area.Empty())
        return 0;
    const std::int64_t rows = FRows.Count();
    TGridCursor row = FRows.AtLeast(area.Top);
    if (area.Polygon.empty()) {
        // Every row of a parity has the same run: the rows in the area by parity.
        TGridCursor last = row;
        if (row.Index >= rows)
            return 0;
        SeekGridLine(last, FRows.Step(), area.Bottom, rows - 1);
        const std::int64_t end = double(last.Value) <= area.Bottom ? last.Index + 1 : last.Index;
        for (int parity = 0; parity < 2; ++parity) {
            // Rows of this parity in [row.Index, end).
            const std::int64_t from = row.Index + ((row.Index & 1) != parity ? 1 : 0);
            if (from >= end)
                continue;
            const std::int64_t n = (end - 1 - from) / 2 + 1;
            TGridCursor first;
            std::int64_t runEnd = 0;
            if (ColumnRun(area, area.Top, from, first, runEnd))
                count += n * (runEnd - first.Index);
        }
        return count;
    }
    for (; row.Index < rows && double(row.Value) <= area.Bottom; FRows.Next(row)) {
        TGridCursor first;
        std::int64_t end = 0;
        if (ColumnRun(area, row.Value, row.Index, first, end))
            count += end - first.Index;
    }
    return count;
}
