// Element grids finer than the device's pixels: where several elements fall on one pixel, the
// device cannot tell them apart, and drawing each of them (there may be billions: a fine grid on
// a field of 100 m seen whole) would only give each pixel the share of the grid's colours that
// falls on it. The grid is painted as the eye sees it: its average over one period (a block of
// elements drawn as they are drawn, in their order, on a small picture at a scale where each is
// a few pixels, averaged) over the area its elements cover; under a second fill, the fill at the
// share of the period that the elements' area takes.
#include "drawing/FillTypes.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternColourMark.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The scale of the picture of a period: an element at most about this many pixels from its
// centre to its edge, a step at most MaxStepPixels and at least one pixel.
constexpr double ElementPixels = 16;
constexpr int MaxStepPixels = 16;
// The picture at least this many pixels a side.
constexpr int MinSidePixels = 32;
// Where an element spans many steps, the rows and columns beyond the picture that are drawn on
// it: the latest ones (drawn last, they cover what the earlier ones left).
constexpr std::int64_t MaxBeside = 16;

// The area of the grid's elements: the box of its centres grown by reach, within what the
// graphics shows.
TGPRectF CoveredArea(const TGPGraphics& graphics, const TGridWalk& walk, float reach)
{
    const TGPRectF centres = walk.CentreBounds();
    TGPRectF area{centres.X - reach, centres.Y - reach, centres.Width + 2 * reach, centres.Height + 2 * reach};
    TGPRectF shown;
    if (VisibleWorld(graphics, shown)) {
        const float left = std::max(area.X, shown.X), top = std::max(area.Y, shown.Y);
        const float right = std::min(area.X + area.Width, shown.X + shown.Width);
        const float bottom = std::min(area.Y + area.Height, shown.Y + shown.Height);
        area = TGPRectF{left, top, right - left, bottom - top};
    }
    return area;
}

} // namespace

void TPatternRepeat::CountPainted(const TGridWalk& walk, const TGPRectF& area)
{
    TGridArea centres;
    centres.Left = area.X;
    centres.Top = area.Y;
    centres.Right = double(area.X) + double(area.Width);
    centres.Bottom = double(area.Y) + double(area.Height);
    FPainted += walk.CountIn(centres);
}

bool TPatternRepeat::DenseOn(const TGPGraphics& graphics, const TGridWalk& walk) const
{
    if (walk.Empty())
        return false;
    const QTransform m = graphics.WorldToPixels();
    const double across = std::hypot(m.m11(), m.m12()) * double(walk.StepX());
    const double down = std::hypot(m.m21(), m.m22()) * double(walk.StepY());
    return across <= MaxDenseStep && down <= MaxDenseStep;
}

void TPatternRepeat::PeriodAverage(const TGridWalk& walk, bool outlines, double (&rgba)[4])
{
    std::fill(std::begin(rgba), std::end(rgba), 0.0);
    if (walk.Empty())
        return;
    const double sx = walk.StepX(), sy = walk.StepY();
    const double r = double((outlines ? OutlineReach() : ElementReach()).Width) / 2;
    if (!std::isfinite(r))
        return;
    // Pixels a step: the element about ElementPixels from its centre to its edge.
    const double steps = r / std::min(sx, sy);
    const int n = int(std::clamp(std::floor(ElementPixels / std::max(steps, 1e-9)), 1.0, double(MaxStepPixels)));
    // A whole number of periods (two steps each way for a staggered grid).
    const int period = walk.Stagger() ? 2 : 1;
    int p = std::max(4, int(std::ceil(double(MinSidePixels) / n)));
    p += p % period;
    const int side = p * n;
    const double columnStep = walk.Stagger() ? 2 * sx : sx;
    // The rows and columns whose elements reach the picture.
    std::int64_t kLo = -std::int64_t(std::ceil(r / sy)) - 1, kHi = p + std::int64_t(std::ceil(r / sy)) + 1;
    std::int64_t jLo = std::int64_t(std::floor((-r - sx) / columnStep)) - 1;
    std::int64_t jHi = std::int64_t(std::ceil((p * sx + r + sx) / columnStep)) + 1;
    kLo = std::max(kLo, kHi - (p + 2 * MaxBeside));
    jLo = std::max(jLo, jHi - (p / period + 2 * MaxBeside));

    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    picture.fill(0);
    const TColourMark start(*this);
    {
        QPainter painter(&picture);
        TGPGraphics g(&painter);
        g.SetPageUnit(TUnit::Pixel);
        g.SetPageScale(1);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        g.ScaleTransform(float(n / sx), float(n / sy));
        const std::int64_t even = walk.Columns(0).Count(), odd = walk.Columns(1).Count();
        TGPGraphicsPath path(TFillMode::Alternate), scratch;
        for (std::int64_t k = kLo; k <= kHi; ++k) {
            const bool shifted = walk.Stagger() && (k % 2 != 0);
            if (!outlines) {
                // Each row's colours start where the grid's rows before it leave them.
                const std::int64_t rows = k - kLo;
                const std::int64_t before = rows / 2 * (even + odd) + (rows % 2 != 0 ? even : 0);
                start.Restore();
                for (const TColourTake& take : start.Takes)
                    take.Fill->SkipIndices(before * take.Count);
            }
            for (std::int64_t j = jLo; j <= jHi; ++j) {
                const TGPPointF c{float(double(j) * columnStep - (shifted ? sx : 0)), float(double(k) * sy)};
                if (outlines)
                    AddElementPath(c, path);
                else
                    DrawElement(g, scratch, c);
            }
        }
        if (outlines) {
            const TGPSolidBrush white(0xFFFFFFFF);
            g.FillPath(&white, &path);
        }
    }
    start.Restore();
    double sum[4] = {0, 0, 0, 0};
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            sum[0] += qRed(row[x]);
            sum[1] += qGreen(row[x]);
            sum[2] += qBlue(row[x]);
            sum[3] += qAlpha(row[x]);
        }
    }
    for (int i = 0; i < 4; ++i)
        rgba[i] = sum[i] / (255.0 * side * side);
}

void TPatternRepeat::DrawDense(TGPGraphics& graphics, const TGridWalk& walk)
{
    const TGPRectF reach = ElementReach();
    const TDrawReach drawing(FDrawReach, reach.Width / 2);
    double rgba[4];
    PeriodAverage(walk, false, rgba);
    SkipElements(walk.Elements());
    const double alpha = rgba[3];
    if (!(alpha * 255 >= 0.5))
        return;
    const auto channel = [&](double premultiplied) {
        return ARGB(std::clamp(std::lround(premultiplied / alpha * 255), 0L, 255L));
    };
    const ARGB colour = ARGB(std::clamp(std::lround(alpha * 255), 0L, 255L)) << 24 | channel(rgba[0]) << 16
        | channel(rgba[1]) << 8 | channel(rgba[2]);
    const TGPRectF area = CoveredArea(graphics, walk, reach.Width / 2);
    if (!(area.Width > 0) || !(area.Height > 0))
        return;
    CountPainted(walk, area);
    const TGPSolidBrush brush(colour);
    graphics.FillRectangle(&brush, area);
}

void TPatternRepeat::PaintDenseWithFill(TGPGraphics& graphics, const TGridWalk& walk, const TGPRectF& rect,
                                        const TFillBasic& fill)
{
    double rgba[4];
    PeriodAverage(walk, true, rgba);
    const int alpha = int(std::clamp(std::lround(rgba[3] * 255), 0L, 255L));
    if (alpha == 0)
        return;
    const TGPRectF area = CoveredArea(graphics, walk, OutlineReach().Width / 2);
    if (!(area.Width > 0) || !(area.Height > 0))
        return;
    CountPainted(walk, area);
    TSavedState state(graphics);
    graphics.IntersectClip(area);
    if (alpha == 255) {
        fill.Paint(graphics, rect);
        return;
    }
    // The fill at the share the area takes: painted as pixels, each band multiplied by it.
    graphics.DrawAsPixels(
        [&](TGPGraphics& band) {
            fill.Paint(band, rect);
            QPainter* p = band.PrepareDevicePainter(false);
            if (!p)
                return;
            p->save();
            p->setClipping(false);
            p->setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p->fillRect(band.DeviceBounds(), QColor(0, 0, 0, alpha));
            p->restore();
        },
        MaxBandPixels);
}
