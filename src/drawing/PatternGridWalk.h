#pragma once
// The walk of an element grid (flowers, stars, circles): rows from the top of the field down, each
// a run of columns from the left, every position accumulated from its start by repeated addition
// of its step in single precision while it lies below the end (one step beyond the field's right
// and bottom edges). With a staggered grid the odd rows start one column step to the left and the
// columns of every row are two steps apart.
//
// A grid may hold any number of elements (a fine grid on a field of 100 m, a spacing that nearly
// takes back the element's size): the walk never lists them all. A line of positions is entered
// at any index by jumps that give the very floats the additions give (within a range of one float
// spacing every addition adds the same amount), so that the rows and columns that can reach an
// area (what a device shows) are found in time of the order of the number of float exponents
// crossed, and handed out in drawing order with the count of the elements passed over between
// them (colour walks move on as drawing every element would move them).
//
// A step that no longer moves a position (the position has grown so large that half its float
// spacing exceeds the step) ends that line with the position it stands at.
#include "platform/gdiplus/GpTypes.h"

#include <QPointF>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// A position on a line of the grid: its index from the start and its value.
struct TGridCursor {
    std::int64_t Index = 0;
    float Value = 0;
    // The step no longer moves the value: the line ends at this index.
    bool Stuck = false;
};

// Moves the cursor on as repeated addition of step moves it (one index per addition) while its
// value lies below target and its index below last; a value that step no longer moves is marked
// stuck and stays.
void SeekGridLine(TGridCursor& cursor, float step, double target, std::int64_t last);

// One line of positions: start, start + step, ... (in floats), those below end.
class TGridLine {
public:
    TGridLine() = default;
    TGridLine(float start, float step, float end);
    float Step() const { return FStep; }
    // How many positions the line has (a stuck one included).
    std::int64_t Count() const { return FCount; }
    // The cursor at index 0.
    TGridCursor First() const { return TGridCursor{0, FStart, false}; }
    // The first position at or above target (its index is Count() when there is none).
    TGridCursor AtLeast(double target) const;
    // The position at index (0 <= index < Count()).
    TGridCursor At(std::int64_t index) const;
    // The next position after the cursor's, as the addition gives it (at a stuck position: the
    // index Count(), past the end).
    static void Next(TGridCursor& cursor, float step);
    void Next(TGridCursor& cursor) const { Next(cursor, FStep); }

private:
    float FStart = 0, FStep = 0, FEnd = 0;
    std::int64_t FCount = 0;
};

// Where the centres of the elements to visit lie (world coordinates): a box and, where the device
// is turned against the world, a convex polygon within it.
struct TGridArea {
    double Left = 0, Top = 0, Right = -1, Bottom = -1;
    std::vector<QPointF> Polygon; // convex; empty: the box alone
    bool Empty() const { return !(Right >= Left) || !(Bottom >= Top); }
    // The part of the row at y within the area, from x0 to x1; false when there is none.
    bool Span(double y, double& x0, double& x1) const;
};

class TGridWalk {
public:
    // The grid of elements w x h with the pattern's offsets, spacings and staggering over rect.
    TGridWalk(float w, float h, float offsetX, float offsetY, float deltaX, float deltaY, bool stagger,
              const TGPRectF& rect);
    // No element (a step that is not positive, an unusable rectangle).
    bool Empty() const { return FEmpty; }
    float StepX() const { return FStepX; }
    float StepY() const { return FStepY; }
    bool Stagger() const { return FStagger; }
    const TGridLine& Rows() const { return FRows; }
    // The columns of row (the odd rows' own when staggered).
    const TGridLine& Columns(std::int64_t row) const { return (FStagger && (row & 1)) ? FOddColumns : FColumns; }
    // The elements of the rows before row.
    std::int64_t ElementsBefore(std::int64_t row) const;
    // All elements of the grid.
    std::int64_t Elements() const { return ElementsBefore(FRows.Count()); }
    // The box of all centres (empty grid: an empty box).
    TGPRectF CentreBounds() const;

    // Visits in drawing order the elements whose centres lie in area: visit(x, y) for each, and
    // pass(count) for each run of elements passed over before, between and after them (pass is
    // called with positive counts only; the counts add up to Elements() less those visited).
    template <class Pass, class Visit>
    void Walk(const TGridArea& area, Pass&& pass, Visit&& visit) const;
    // How many elements Walk would visit.
    std::int64_t CountIn(const TGridArea& area) const;

private:
    // The run of columns of the row at y that lie in area: [first, end) with the first's cursor.
    bool ColumnRun(const TGridArea& area, double y, std::int64_t row, TGridCursor& first, std::int64_t& end) const;

    bool FEmpty = true;
    bool FStagger = false;
    float FStepX = 0, FStepY = 0;
    TGridLine FRows, FColumns, FOddColumns;
};

template <class Pass, class Visit>
void TGridWalk::Walk(const TGridArea& area, Pass&& pass, Visit&& visit) const
{
    if (FEmpty)
        return;
    std::int64_t pending = 0;
    const auto passOver = [&](std::int64_t count) { pending += count; };
    const auto flush = [&] {
        if (pending > 0)
            pass(pending);
        pending = 0;
    };
    const std::int64_t rows = FRows.Count();
    TGridCursor row = area.Empty() ? TGridCursor{rows, 0, false} : FRows.AtLeast(area.Top);
    passOver(ElementsBefore(std::min(row.Index, rows)));
    // Without a polygon every row of a parity has the same run of columns.
    const bool sameRuns = area.Polygon.empty();
    bool known[2] = {false, false}, runs[2] = {false, false};
    TGridCursor firsts[2];
    std::int64_t ends[2] = {0, 0};
    for (; row.Index < rows && double(row.Value) <= area.Bottom; FRows.Next(row)) {
        const TGridLine& columns = Columns(row.Index);
        TGridCursor column;
        std::int64_t end = 0;
        bool run = false;
        if (sameRuns) {
            const int parity = FStagger ? int(row.Index & 1) : 0;
            if (!known[parity]) {
                runs[parity] = ColumnRun(area, row.Value, row.Index, firsts[parity], ends[parity]);
                known[parity] = true;
            }
            run = runs[parity];
            column = firsts[parity];
            end = ends[parity];
        } else {
            run = ColumnRun(area, row.Value, row.Index, column, end);
        }
        if (!run) {
            passOver(columns.Count());
        } else {
            passOver(column.Index);
            for (; column.Index < end; columns.Next(column)) {
                flush();
                visit(column.Value, row.Value);
            }
            passOver(columns.Count() - end);
        }
    }
    if (row.Index < rows)
        passOver(Elements() - ElementsBefore(row.Index));
    flush();
}
