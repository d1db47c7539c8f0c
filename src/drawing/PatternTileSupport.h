#pragma once
// Helpers shared by the tile kinds of drawing/PatternTiles.cpp and PatternTilesBonds.cpp: the line
// walk of a row or column, the colour-list fill of new tiles, rectangles moved to a cell, the size read
// from a record, and the walker that paints joints and tiles cell by cell. Private to those files.

#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "platform/gdiplus/Gdiplus.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace PatternTileSupport {


// Whether the steps of a walk advance.
inline bool StepsAdvance(double colStep, double rowStep)
{
    return colStep > 0 && rowStep > 0 && std::isfinite(colStep) && std::isfinite(rowStep);
}

// How many cells a line lays from x while within end, by repeated addition as the walk adds: one by
// one for a short line, else reckoned (a cell more or less at the far end of a line passed over).
inline std::int64_t CellsUpTo(float x, float end, float step)
{
    constexpr std::int64_t Counted = 64;
    std::int64_t n = 0;
    for (; x <= end && n < Counted; ++n) {
        const float next = x + step;
        if (next == x)
            return n + 1;
        x = next;
    }
    if (!(x <= end))
        return n;
    return n + std::int64_t(std::floor((double(end) - double(x)) / double(step))) + 1;
}

// One line of cells: from start in steps while within end, each position by repeated addition
// from the last, as the walk lays them. The walker gets the cells it wants and the count of those
// it does not; the positions before the first it wants are added up without a cell made, those
// after its last are counted. False when a step does not move the position on.
inline bool WalkLine(TPatternTileBasic::TWalker& walker, bool alongX, float fixed, float start, float end, float step)
{
    float from = 0, to = 0;
    if (!walker.LineReach(alongX, fixed, from, to)) {
        walker.Skipped(CellsUpTo(start, end, step));
        return true;
    }
    float x = start;
    std::int64_t before = 0;
    for (; x <= end && x < from; ++before) {
        const float next = x + step;
        if (next == x)
            return false;
        x = next;
    }
    walker.Skipped(before);
    for (; x <= end && x <= to;) {
        walker.Cell(alongX ? TGPPointF{x, fixed} : TGPPointF{fixed, x});
        const float next = x + step;
        if (next == x)
            return false;
        x = next;
    }
    walker.Skipped(CellsUpTo(x, end, step));
    return true;
}

inline std::unique_ptr<TPatternFill> ListFill(ARGB c1, ARGB c2, bool fixed)
{
    auto f = TPatternFill::Create();
    f->Kind = pfkColorList;
    while (f->ColorCount() > 0)
        f->DeleteColor(0);
    f->AddColor(c1);
    f->AddColor(c2);
    f->FixedColor = fixed;
    return f;
}

inline void AddRect(TGPGraphicsPath& path, const TGPRectF& r)
{
    path.AddRectangle(r);
}

inline TGPRectF Moved(const TGPRectF& r, const TGPPointF& p)
{
    return TGPRectF{r.X + p.X, r.Y + p.Y, r.Width, r.Height};
}

inline void FillRectAt(TGPGraphics& graphics, TPatternFill& fill, const TGPRectF& r, const TGPPointF& p)
{
    TGPGraphicsPath path;
    path.AddRectangle(Moved(r, p));
    fill.FillPathOnly(graphics, path, true, nullptr);
}

inline void StepFixed(TPatternFill& fill, int step)
{
    if (fill.FixedColor)
        fill.StepStart(1);
    else if (step == 0)
        fill.Restart();
    else
        fill.StepStart(step);
}

inline float ReadSize(TReader& reader, float fallback)
{
    return ReadSingle(reader, 50, 1000, fallback);
}

// The painter of the common frame: joints, then the tiles of each cell; the colour steps
// between rows.
struct TFillWalker : TPatternTileBasic::TWalker {
    TGPGraphics& Graphics;
    const TGPGraphicsPath* Joint;
    const TGPBrush* JointBrush;
    std::function<void(const TGPPointF&)> Tiles;
    std::function<void()> Step;
    TFillWalker(TGPGraphics& g, const TGPGraphicsPath* joint, const TGPBrush* brush)
        : Graphics(g), Joint(joint), JointBrush(brush)
    {
    }
    void Cell(const TGPPointF& p) override
    {
        if (Joint && JointBrush)
            FillPathAt(Graphics, *JointBrush, *Joint, p);
        if (Tiles)
            Tiles(p);
    }
    void RowDone() override
    {
        if (Step)
            Step();
    }
};

} // namespace PatternTileSupport
