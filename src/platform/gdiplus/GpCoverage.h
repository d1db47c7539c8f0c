#pragma once
// Coverage of areas worked out pixel by pixel: the signed areas of the edges of closed figures
// accumulated over a block of pixels, then summed along each row. What Qt's rasteriser gives for
// a path, without its cost on a path of many figures side by side (it sets up every fill anew
// and slows down far beyond the figures' pixels when one path holds thousands of them).
// Not for use outside src/platform/gdiplus.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace GpInternal {

// Signed areas of closed figures' edges accumulated over a block of pixels; coverage of a pixel
// is the sum of its row up to it. Edges are in the block's own pixel coordinates.
class TCoverage {
public:
    TCoverage(int width, int height)
        : FWidth(width), FHeight(height), FStride(width + 2), FCells(std::size_t(FStride) * std::size_t(height), 0.0f)
    {
    }

    // An edge of a figure. A part of it beyond the block's left or right side counts as along
    // that side: the pixels inside get the whole row's share to its right, or none, as from the
    // edge itself.
    void Line(QPointF p0, QPointF p1)
    {
        const double width = FWidth;
        double cuts[2];
        int n = 0;
        const double dx = p1.x() - p0.x();
        if ((p0.x() < 0) != (p1.x() < 0))
            cuts[n++] = -p0.x() / dx;
        if ((p0.x() > width) != (p1.x() > width))
            cuts[n++] = (width - p0.x()) / dx;
        if (n == 2 && cuts[0] > cuts[1])
            std::swap(cuts[0], cuts[1]);
        const auto at = [&](double t) {
            const QPointF p = t <= 0 ? p0 : t >= 1 ? p1 : p0 + (p1 - p0) * t;
            return QPointF(std::clamp(p.x(), 0.0, width), p.y());
        };
        double from = 0;
        for (int i = 0; i < n; ++i) {
            LineWithin(at(from), at(cuts[i]));
            from = cuts[i];
        }
        LineWithin(at(from), at(1));
    }

    // The coverage, 0 to 1, of the pixels of row y: by the non-zero winding rule, or by the
    // alternate rule (the covered area taken modulo two, folded, as Qt's rasteriser does).
    void Row(int y, float* coverage, bool alternate = false) const
    {
        const float* row = FCells.data() + std::size_t(y) * std::size_t(FStride);
        float sum = 0;
        for (int x = 0; x < FWidth; ++x) {
            sum += row[x];
            if (!alternate) {
                coverage[x] = std::min(1.0f, std::abs(sum));
                continue;
            }
            const float twice = std::fmod(std::abs(sum), 2.0f);
            coverage[x] = twice > 1 ? 2 - twice : twice;
        }
    }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    void LineWithin(QPointF p0, QPointF p1)
    {
        if (p0.y() == p1.y())
            return;
        float dir = 1;
        if (p0.y() > p1.y()) {
            std::swap(p0, p1);
            dir = -1;
        }
        const double dxdy = (p1.x() - p0.x()) / (p1.y() - p0.y());
        const int yFirst = std::max(0, int(std::max(p0.y(), 0.0)));
        const int yEnd = std::min(FHeight, int(p1.y()) + (p1.y() > int(p1.y()) ? 1 : 0));
        for (int y = yFirst; y < yEnd; ++y) {
            const double top = std::max(double(y), p0.y()), bottom = std::min(double(y + 1), p1.y());
            if (!(bottom > top))
                continue;
            const double xTop = p0.x() + (top - p0.y()) * dxdy;
            const double xBottom = p0.x() + (bottom - p0.y()) * dxdy;
            Span(FCells.data() + std::size_t(y) * std::size_t(FStride), xTop, xBottom, float(bottom - top) * dir);
        }
    }

    // One piece of an edge within a row: from x0 at its top to x1 at its bottom, d its height
    // signed by direction. Adds to each cell the part of d its pixel and the pixels after it
    // do not get from the next cell on.
    void Span(float* row, double x0, double x1, float d) const
    {
        // The block holds every edge; only rounding may reach past its border.
        const double limit = FWidth;
        x0 = std::clamp(x0, 0.0, limit);
        x1 = std::clamp(x1, 0.0, limit);
        const double lo = std::min(x0, x1), hi = std::max(x0, x1);
        // (Neither is negative: casts round down.)
        const int loCell = int(lo);
        const double loFloor = loCell;
        const int hiCell = int(hi) + (hi > int(hi) ? 1 : 0);
        if (hiCell <= loCell + 1) {
            // Within one pixel: that pixel gets the part right of the edge's middle.
            const double mid = 0.5 * (x0 + x1) - loFloor;
            row[loCell] += float(d * (1 - mid));
            row[loCell + 1] += float(d * mid);
            return;
        }
        // Across pixels: the area right of the edge grows linearly, quadratically in the
        // pixels where it starts and ends.
        const double s = 1 / (hi - lo);
        const double loFrac = lo - loFloor;
        const double first = 0.5 * s * (1 - loFrac) * (1 - loFrac);
        const double hiFrac = hi - (hiCell - 1);
        const double last = 0.5 * s * hiFrac * hiFrac;
        row[loCell] += float(d * first);
        if (hiCell == loCell + 2) {
            row[loCell + 1] += float(d * (1 - first - last));
        } else {
            const double second = s * (1.5 - loFrac);
            row[loCell + 1] += float(d * (second - first));
            for (int x = loCell + 2; x < hiCell - 1; ++x)
                row[x] += float(d * s);
            const double before = second + (hiCell - loCell - 3) * s;
            row[hiCell - 1] += float(d * (1 - before - last));
        }
        row[hiCell] += float(d * last);
    }

    int FWidth, FHeight, FStride;
    std::vector<float> FCells;
};

// Multiplies the pixels of the part of the premultiplied picture by the coverage of the area (by
// its own fill rule), the transform mapping the area onto the picture's pixels: anti-aliased, the
// share of each pixel the area covers, in the levels Qt's rasteriser gives a path (its curves
// flattened as it flattens them, its points on its grid of 64ths of a pixel); otherwise whether
// the area holds the pixel's centre. The work grows with the area's edges and the part's pixels;
// the part is worked through in strips of rows, each with the figures that reach it.
void MultiplyByCoverage(QImage& picture, const QRect& part, const QPainterPath& area, const QTransform& toPicture,
                        bool antialias);

} // namespace GpInternal
