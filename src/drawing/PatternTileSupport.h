#pragma once
// Helpers shared by the tile kinds of drawing/PatternTiles.cpp and PatternTilesBonds.cpp: the cell
// limit of a walk, the colour-list fill of new tiles, rectangles moved to a cell, the size read
// from a record, and the walker that paints joints and tiles cell by cell. Private to those files.

#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "platform/gdiplus/Gdiplus.h"

#include <cmath>
#include <functional>
#include <memory>

namespace PatternTileSupport {


// Whether a walk of the given steps over b stays within the cell limit.
inline bool WalkFits(const TGPRectF& b, double colStep, double rowStep)
{
    if (!(colStep > 0) || !(rowStep > 0) || !std::isfinite(colStep) || !std::isfinite(rowStep))
        return false;
    const double cells = (double(b.Width) / colStep + 4) * (double(b.Height) / rowStep + 4);
    return cells <= double(TPatternTileBasic::MaxCells);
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
