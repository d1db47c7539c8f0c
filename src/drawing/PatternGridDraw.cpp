// The drawing of an element grid (flowers, stars, circles) without a second fill: the elements
// that reach what the device shows, stamped where they are small on a raster device (a row at a
// time where the grid is upright on it, PatternRowStamps.h), and on a printer or PDF page painted as pixels where their
// vectors would outweigh them; where they are finer than the device's pixels, the grid's colour as the eye sees it
// (PatternGridDense.cpp).
#include "drawing/PaintValues.h"
#include "drawing/PatternColourMark.h"
#include "drawing/PatternCover.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternRowStamps.h"
#include "drawing/PatternShown.h"
#include "drawing/PatternStamps.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

void TPatternRepeat::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    const TGridWalk walk = Walk(rect);
    if (walk.Empty())
        return;
    if (DenseOn(graphics, walk)) {
        DrawDense(graphics, walk);
        return;
    }
    if (!PaintsAsPixels(graphics, walk)) {
        DrawElements(graphics, walk);
        return;
    }
    // Band by band: each band walks the colours from where the drawing starts.
    const TColourMark start(*this);
    bool first = true;
    graphics.DrawAsPixels(
        [&](TGPGraphics& band) {
            if (!first)
                start.Restore();
            first = false;
            DrawElements(band, walk);
        },
        MaxBandPixels);
    if (first)
        SkipElements(walk.Elements());
}

namespace {
std::atomic<bool> PixelsOnVectorPages{true};
std::atomic<std::int64_t> OneByOne{0};
} // namespace

std::atomic<std::int64_t> TPatternRepeat::FPainted{0};

std::int64_t TPatternRepeat::ElementsPainted()
{
    return FPainted;
}

std::int64_t TPatternRepeat::ElementsDrawnOneByOne()
{
    return OneByOne;
}

void TPatternRepeat::SetPixelsOnVectorPages(bool enabled)
{
    PixelsOnVectorPages = enabled;
}

bool TPatternRepeat::PaintsAsPixels(const TGPGraphics& graphics, const TGridWalk& walk)
{
    if (!PixelsOnVectorPages || !graphics.IsVectorDevice() || walk.Empty())
        return false;
    const TShownWorld shown(graphics);
    TGridArea area;
    if (!shown.Known() || !ShownGridArea(graphics, ElementReach(graphics).Width / 2, area))
        return false;
    const std::int64_t count = walk.CountIn(area);
    const QTransform m = graphics.WorldToPixels();
    const double pixels =
        std::abs(m.m11() * m.m22() - m.m12() * m.m21()) * double(shown.Area().Width) * double(shown.Area().Height);
    return double(count) * ElementVectorBytes() > pixels * VectorBytesPerPixel;
}

void TPatternRepeat::DrawElements(TGPGraphics& graphics, const TGridWalk& walk)
{
    // A fine grid on a large field has a hundred thousand elements and more, of which the device
    // may show a few: those that cannot reach what it shows are left out, their colours taken as
    // drawing them would have taken them. On a raster device small elements are stamped.
    // So are those wholly outside a clip of one convex outline (the corners of the grid round an
    // elliptic or turned field): the clip leaves their pixels out, however they are drawn.
    constexpr double ClipMargin = 4; // pixels: what a smooth edge reaches, and more
    const TGPRectF reach = ElementReach(graphics);
    const TDrawReach drawing(FDrawReach, reach.Width / 2);
    TGridArea area;
    if (!ShownGridArea(graphics, reach.Width / 2, area)) {
        area.Left = area.Top = -std::numeric_limits<double>::infinity();
        area.Right = area.Bottom = std::numeric_limits<double>::infinity();
    }
    std::vector<TColourTake> takes;
    ElementColours(takes);
    const auto skip = [&](std::int64_t count) {
        for (const TColourTake& take : takes)
            take.Fill->SkipIndices(count * take.Count);
    };
    // Elements that later ones cover wherever they show are left out too (called once an
    // element, in the walk's order).
    const std::unique_ptr<TGridCover> cover = HiddenElements(graphics, walk, area, reach.Width / 2);
    std::size_t visit = 0;
    const auto shows = [&](const TGPPointF& p) {
        if (cover && cover->Hidden(visit++))
            return false;
        return !graphics.ClipLeavesOut(TGPRectF{reach.X + p.X, reach.Y + p.Y, reach.Width, reach.Height}, ClipMargin);
    };
    // Where an element's fills cannot reach what shows, its outlines alone are drawn.
    TGridArea filled;
    const bool fillsKnown = HiddenLeftOut() && ShownGridArea(graphics, OutlineReach().Width / 2, filled);
    const auto onlyOutlines = [&](const TGPPointF& p) {
        double x0 = 0, x1 = 0;
        return fillsKnown && !(filled.Span(p.Y, x0, x1) && p.X >= x0 && p.X <= x1);
    };
    TElementStamps stamps(graphics, *this, reach, takes);
    stamps.Plan(walk, area, shows);
    visit = 0;
    TGPGraphicsPath path;
    std::int64_t skipped = 0;
    const auto one = [&](const TGPPointF& p, bool hidden) {
        if (hidden
            || graphics.ClipLeavesOut(TGPRectF{reach.X + p.X, reach.Y + p.Y, reach.Width, reach.Height}, ClipMargin)) {
            ++skipped;
            return;
        }
        if (skipped > 0) {
            skip(skipped);
            skipped = 0;
        }
        ++FPainted;
        if (onlyOutlines(p)) {
            stamps.Flush();
            skip(1);
            ++OneByOne;
            DrawElementStrokes(graphics, path, p);
            return;
        }
        if (stamps.Lay(p))
            return;
        stamps.Flush();
        ++OneByOne;
        DrawElement(graphics, path, p);
    };
    // Where elements are stamped on a device upright to the grid, whole rows are (the elements a
    // later one hides drawn with them: it covers them there as it does on the device).
    TRowStamps rows(graphics, *this, stamps, reach, takes);
    std::vector<TGPPointF> row;
    std::vector<char> hidden;
    const auto endRow = [&] {
        // The elements across the device's or the clip's edge one by one, those between them as a
        // row picture where one serves.
        std::size_t first = 0, end = 0;
        rows.InnerRun(row, first, end);
        if (first < end && (onlyOutlines(row[first]) || onlyOutlines(row[end - 1])))
            end = first;
        for (std::size_t i = 0; i < first; ++i)
            one(row[i], hidden[i] != 0);
        if (first < end) {
            if (skipped > 0) {
                skip(skipped);
                skipped = 0;
            }
            if (rows.Lay(row.data() + first, end - first))
                FPainted += std::int64_t(end - first);
            else
                for (std::size_t i = first; i < end; ++i)
                    one(row[i], hidden[i] != 0);
        }
        for (std::size_t i = std::max(first, end); i < row.size(); ++i)
            one(row[i], hidden[i] != 0);
        row.clear();
        hidden.clear();
    };
    walk.Walk(
        area,
        [&](std::int64_t count) {
            endRow();
            skip(count);
        },
        [&](float x, float y) {
            const TGPPointF p{x, y};
            const bool leftOut = cover && cover->Hidden(visit++);
            if (!rows.Enabled()) {
                endRow();
                one(p, leftOut);
                return;
            }
            if (!row.empty() && row.back().Y != y)
                endRow();
            row.push_back(p);
            hidden.push_back(leftOut);
        });
    endRow();
    stamps.Flush();
    if (skipped > 0)
        skip(skipped);
}

void TPatternRepeat::SkipElements(std::int64_t count)
{
    std::vector<TColourTake> takes;
    ElementColours(takes);
    for (const TColourTake& take : takes)
        take.Fill->SkipIndices(count * take.Count);
}

namespace {

// The farthest point of the path from the origin.
double Farthest(const TGPGraphicsPath& path)
{
    double radius = 0;
    for (const TGPPointF& p : path.Points())
        radius = std::max(radius, std::hypot(double(p.X), double(p.Y)));
    return radius;
}

} // namespace

TGPRectF TPatternRepeat::OutlineReach()
{
    // The elements are drawn turned about their centres (the petals and circles of a ring): the
    // farthest point of the outline from the centre, at any turn (the control points of its
    // curves hold them).
    TGPGraphicsPath outline;
    AddElementPath(TGPPointF{0, 0}, outline);
    const auto r = float(Farthest(outline));
    return TGPRectF{-r, -r, 2 * r, 2 * r};
}

TGPRectF TPatternRepeat::ElementReach()
{
    // Any device: the curves' own corners and a fine flattening of them.
    return ElementReachAt(-1, true, 0);
}

TGPRectF TPatternRepeat::ElementReach(const TGPGraphics& graphics)
{
    const QTransform w2d = graphics.WorldToDevice();
    const double scale = std::sqrt(std::abs(w2d.determinant()));
    if (!(scale > 0) || !std::isfinite(scale))
        return ElementReach();
    return ElementReachAt(TGPGraphics::StrokeFlatnessPixels / scale, graphics.IsVectorDevice(), 1 / scale);
}

TGPRectF TPatternRepeat::ElementReachAt(double flatness, bool tangents, double pixel)
{
    double radius = OutlineReach().Width / 2;
    // Each pen reaches as far as its stroke does: its corners, as the device flattens them (and
    // where it keeps curves, along their tangents), grown by the joins they make.
    std::vector<TStrokedPart> parts;
    ElementStrokes(parts);
    for (const TStrokedPart& part : parts) {
        if (!part.Path)
            continue;
        const double along = Farthest(*part.Path);
        radius = std::max(radius, along);
        if (!part.Pen)
            continue;
        const double width = std::max(double(part.Pen->GetWidth()), 1.0);
        const double flat = flatness > 0 ? flatness : std::max((along + width) * 1e-3, 1e-3);
        radius = std::max(radius, StrokeReach(*part.Path, *part.Pen, flat, tangents, pixel));
    }
    const auto r = float(radius);
    return TGPRectF{-r, -r, 2 * r, 2 * r};
}
