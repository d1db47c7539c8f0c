#include "drawing/PatternAverage.h"

#include "drawing/GdiPStuff.h"
#include "drawing/PatternFills.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The side of the picture a fill's mean is taken from.
constexpr int MeanSide = 32;

// The mean of the premultiplied pixels of the picture where the mask covers them, by the mask's
// coverage.
TMeanColour MaskedMean(const QImage& picture, const QImage& mask)
{
    double a = 0, r = 0, g = 0, b = 0, covered = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            a += qAlpha(p[x]);
            r += qRed(p[x]);
            g += qGreen(p[x]);
            b += qBlue(p[x]);
            covered += qAlpha(m[x]);
        }
    }
    TMeanColour mean;
    if (!(covered > 0))
        return mean;
    // (Both sums are in levels of 255: the picture's colours where the mask covers them.)
    mean.A = a * 255 / covered;
    mean.R = r * 255 / covered;
    mean.G = g * 255 / covered;
    mean.B = b * 255 / covered;
    return mean;
}

// The fill painted into the figure by paint, on a small picture onto which the world maps the
// figure's bounds (gradients) or at the world's own scale (textures and hatches, which keep to it).
template <class Paint>
TMeanColour PaintedMean(const TPatternFill& fill, const TGPGraphicsPath& figure, Paint&& paint)
{
    TGPRectF bounds;
    FlattenedPathBounds(figure, bounds);
    if (!(bounds.Width > 0) || !(bounds.Height > 0) || !std::isfinite(bounds.Width) || !std::isfinite(bounds.Height))
        return {};
    const bool worldScale = fill.Kind == pfkTexture || fill.Kind == pfkHatch;
    int w = MeanSide, h = MeanSide;
    if (worldScale) {
        // A hatch repeats every 8 units, a texture every picture; a few repeats, or the figure.
        w = int(std::clamp(std::ceil(bounds.Width), 8.0f, 256.0f));
        h = int(std::clamp(std::ceil(bounds.Height), 8.0f, 256.0f));
    }
    const auto render = [&](bool asMask) {
        TGPBitmap bitmap(w, h, TPixelFormat::Format32bppPARGB);
        {
            auto graphics = TMyGraphics::CreateBitmap(&bitmap);
            graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
            graphics->Clear(0);
            if (worldScale)
                graphics->TranslateTransform(-bounds.X, -bounds.Y);
            else {
                graphics->ScaleTransform(float(w) / bounds.Width, float(h) / bounds.Height);
                graphics->TranslateTransform(-bounds.X, -bounds.Y);
            }
            if (asMask) {
                TGPSolidBrush black(0xFF000000);
                graphics->FillPath(&black, &figure);
            } else {
                paint(*graphics, bounds);
            }
        }
        return bitmap.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    return MaskedMean(render(false), render(true));
}

} // namespace

TMeanColour TMeanColour::Of(ARGB colour)
{
    const double a = colour >> 24;
    TMeanColour c;
    c.A = a;
    c.R = ((colour >> 16) & 0xFF) * a / 255;
    c.G = ((colour >> 8) & 0xFF) * a / 255;
    c.B = (colour & 0xFF) * a / 255;
    return c;
}

void TMeanColour::Add(const TMeanColour& colour, double share)
{
    A += colour.A * share;
    R += colour.R * share;
    G += colour.G * share;
    B += colour.B * share;
}

TMeanColour TMeanColour::Under(const TMeanColour& colour) const
{
    const double rest = 1 - colour.A / 255;
    TMeanColour c;
    c.A = colour.A + A * rest;
    c.R = colour.R + R * rest;
    c.G = colour.G + G * rest;
    c.B = colour.B + B * rest;
    return c;
}

ARGB TMeanColour::ToArgb() const
{
    const double a = std::clamp(A, 0.0, 255.0);
    if (a < 0.5)
        return 0x00FFFFFF;
    const auto level = [&](double v) { return ARGB(std::lround(std::clamp(v * 255 / a, 0.0, 255.0))); };
    return (ARGB(std::lround(a)) << 24) | (level(R) << 16) | (level(G) << 8) | level(B);
}

TMeanColour MeanColourOf(const TPatternFill& fill, const TGPGraphicsPath& figure)
{
    switch (fill.Kind) {
    case pfkColorList: {
        // A walk in order, at random or row by row hands out every colour of the list alike.
        TMeanColour mean;
        const int n = fill.ColorCount();
        for (int i = 0; i < n; ++i)
            mean.Add(TMeanColour::Of(fill.GetColor(i)), 1.0 / n);
        return mean;
    }
    case pfkGradient:
    case pfkTexture:
    case pfkHatch: {
        // (A copy paints: its walk and the original's do not move.)
        const auto copy = TPatternFill::CreateCopy(fill);
        return PaintedMean(fill, figure, [&](TGPGraphics& graphics, const TGPRectF& bounds) {
            copy->FillPath(graphics, bounds, figure, true, nullptr);
        });
    }
    default: return {};
    }
}

TMeanColour MeanColourOfRect(const TPatternFill& fill, const TGPRectF& rect)
{
    TGPGraphicsPath figure;
    figure.AddRectangle(rect);
    if (fill.Kind != pfkGradient)
        return MeanColourOf(fill, figure);
    const auto copy = TPatternFill::CreateCopy(fill);
    return PaintedMean(fill, figure,
                       [&](TGPGraphics& graphics, const TGPRectF&) { copy->FillRect(graphics, rect, true, nullptr); });
}

double FigureArea(const TGPGraphicsPath& figure)
{
    TGPGraphicsPath flat(figure);
    flat.Flatten(nullptr, 0.25f);
    const std::vector<TGPPointF>& points = flat.Points();
    const std::vector<std::uint8_t>& types = flat.Types();
    double total = 0, figureArea = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool last = i + 1 == points.size() || (types[i + 1] & 0x07) == 0;
        const TGPPointF& a = points[i];
        const TGPPointF& b = last ? points[start] : points[i + 1];
        figureArea += double(a.X) * b.Y - double(b.X) * a.Y;
        if (last) {
            total += std::abs(figureArea) / 2;
            figureArea = 0;
            start = i + 1;
        }
    }
    return total;
}

void PixelsPerUnit(const TGPGraphics& graphics, double& least, double& most)
{
    const QTransform m = graphics.WorldToPixels();
    // The stretches of the 2 x 2 part: the square roots of the eigenvalues of its product with
    // its transpose.
    const double a = m.m11(), b = m.m12(), c = m.m21(), d = m.m22();
    const double p = a * a + b * b, q = c * c + d * d, r = a * c + b * d;
    const double mean = (p + q) / 2, spread = std::sqrt(std::max(0.0, (p - q) * (p - q) / 4 + r * r));
    least = std::sqrt(std::max(0.0, mean - spread));
    most = std::sqrt(std::max(0.0, mean + spread));
    if (!std::isfinite(least) || !std::isfinite(most))
        least = most = 0;
}

void AddShareStrips(const TGPGraphics& graphics, double from, double to, TGPGraphicsPath& path, const TGPRectF* within)
{
    TGPRectF shown;
    if (!(to > from) || !VisibleWorld(graphics, shown))
        return;
    const QTransform toPixels = graphics.WorldToPixels();
    bool invertible = false;
    const QTransform back = toPixels.inverted(&invertible);
    if (!invertible)
        return;
    QRectF pixels = toPixels.mapRect(QRectF(shown.X, shown.Y, shown.Width, shown.Height));
    if (within)
        pixels = pixels.intersected(toPixels.mapRect(QRectF(within->X, within->Y, within->Width, within->Height)));
    if (pixels.isEmpty())
        return;
    if (!std::isfinite(pixels.left()) || !std::isfinite(pixels.right()) || !std::isfinite(pixels.top())
        || !std::isfinite(pixels.bottom()) || pixels.height() > 1e6)
        return;
    const double left = std::floor(pixels.left()) - 1, right = std::ceil(pixels.right()) + 1;
    const int top = int(std::floor(pixels.top())) - 1, bottom = int(std::ceil(pixels.bottom())) + 1;
    const bool smooth = graphics.GetSmoothingMode() == TSmoothingMode::AntiAlias
        || graphics.GetSmoothingMode() == TSmoothingMode::HighQuality;
    const auto add = [&](double y0, double y1) {
        const QPointF corners[4] = {back.map(QPointF(left, y0)), back.map(QPointF(right, y0)),
                                    back.map(QPointF(right, y1)), back.map(QPointF(left, y1))};
        TGPPointF points[4];
        for (int k = 0; k < 4; ++k)
            points[k] = TGPPointF{float(corners[k].x()), float(corners[k].y())};
        path.AddPolygon(points, 4);
    };
    for (int row = top; row <= bottom; ++row) {
        if (smooth) {
            add(row + from, row + to);
            continue;
        }
        // A row's place in a sequence spread evenly over 0..1: rows whose place falls within the
        // share are the share's.
        const double place = std::fmod(std::abs(double(row)) * 0.6180339887498949, 1.0);
        if (place >= from && place < to)
            add(row, row + 1);
    }
}
