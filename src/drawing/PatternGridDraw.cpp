// The drawing of an element grid (flowers, stars, circles) without a second fill: the elements
// that reach what the device shows, stamped where they are small on a raster device, and on a
// printer or PDF page painted as pixels where their vectors would outweigh them.
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternShown.h"
#include "drawing/PatternStamps.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cmath>

void TPatternRepeat::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    const std::vector<TGPPointF> centres = GridPoints(rect);
    if (!PaintsAsPixels(graphics, centres)) {
        DrawElements(graphics, centres);
        return;
    }
    // Band by band: each band walks the colours from where the drawing starts.
    std::vector<TColourTake> takes;
    ElementColours(takes);
    std::vector<TPatternFill::TWalkState> walks;
    for (const TColourTake& take : takes)
        walks.push_back(take.Fill->WalkState());
    const QRandomGenerator random = SharedRandom();
    bool first = true;
    graphics.DrawAsPixels(
        [&](TGPGraphics& band) {
            if (!first) {
                for (std::size_t i = 0; i < takes.size(); ++i)
                    takes[i].Fill->SetWalkState(walks[i]);
                SharedRandom() = random;
            }
            first = false;
            DrawElements(band, centres);
        },
        MaxBandPixels);
    if (first)
        SkipElements(std::int64_t(centres.size()));
}

namespace {
std::atomic<bool> PixelsOnVectorPages{true};
}

void TPatternRepeat::SetPixelsOnVectorPages(bool enabled)
{
    PixelsOnVectorPages = enabled;
}

bool TPatternRepeat::PaintsAsPixels(const TGPGraphics& graphics, const std::vector<TGPPointF>& centres)
{
    if (!PixelsOnVectorPages || !graphics.IsVectorDevice() || centres.empty())
        return false;
    const TShownWorld shown(graphics);
    if (!shown.Known())
        return false;
    const TGPRectF reach = ElementReach();
    const auto count =
        std::count_if(centres.begin(), centres.end(), [&](const TGPPointF& c) { return shown.MeetsAt(reach, c); });
    const QTransform m = graphics.WorldToPixels();
    const double pixels =
        std::abs(m.m11() * m.m22() - m.m12() * m.m21()) * double(shown.Area().Width) * double(shown.Area().Height);
    return double(count) * ElementVectorBytes() > pixels * VectorBytesPerPixel;
}

void TPatternRepeat::DrawElements(TGPGraphics& graphics, const std::vector<TGPPointF>& centres)
{
    // A fine grid on a large field has a hundred thousand elements and more, of which the device
    // may show a few: those that cannot reach what it shows are left out, their colours taken as
    // drawing them would have taken them. On a raster device small elements are stamped.
    // So are those wholly outside a clip of one convex outline (the corners of the grid round an
    // elliptic or turned field): the clip leaves their pixels out, however they are drawn.
    constexpr double ClipMargin = 4; // pixels: what a smooth edge reaches, and more
    const TShownWorld shown(graphics);
    const TGPRectF reach = ElementReach();
    std::vector<TColourTake> takes;
    ElementColours(takes);
    const auto skip = [&](std::int64_t count) {
        for (const TColourTake& take : takes)
            take.Fill->SkipIndices(count * take.Count);
    };
    const auto shows = [&](const TGPPointF& p) {
        return shown.MeetsAt(reach, p)
            && !graphics.ClipLeavesOut(TGPRectF{reach.X + p.X, reach.Y + p.Y, reach.Width, reach.Height}, ClipMargin);
    };
    TElementStamps stamps(graphics, *this, reach, takes);
    stamps.Plan(centres, shows);
    TGPGraphicsPath path;
    std::int64_t skipped = 0;
    for (const TGPPointF& p : centres) {
        if (!shows(p)) {
            ++skipped;
            continue;
        }
        if (skipped > 0) {
            skip(skipped);
            skipped = 0;
        }
        if (stamps.Lay(p))
            continue;
        stamps.Flush();
        DrawElement(graphics, path, p);
    }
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

TGPRectF TPatternRepeat::ElementReach()
{
    // The elements are drawn turned about their centres (the petals and circles of a ring): the
    // farthest point of the outline from the centre, at any turn.
    TGPGraphicsPath outline;
    AddElementPath(TGPPointF{0, 0}, outline);
    double radius = 0;
    for (const TGPPointF& p : outline.Points())
        radius = std::max(radius, std::hypot(double(p.X), double(p.Y)));
    const float r = float(radius) + ElementPenReach();
    return TGPRectF{-r, -r, 2 * r, 2 * r};
}
