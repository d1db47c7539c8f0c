#include "platform/gdiplus/GpShownCut.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpCoverage.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpInternal.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QRectF PointsBounds(const QPointF* points, int count)
{
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x());
        x1 = std::max(x1, points[i].x());
        y0 = std::min(y0, points[i].y());
        y1 = std::max(y1, points[i].y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Closed rectangles that share a point.
bool Touch(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

double DistanceToLine(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0))
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs((p.x() - a.x()) * d.y() - (p.y() - a.y()) * d.x()) / length;
}

// The points of a cubic (after its start) as the cut needs them: within tolerance where its
// control points reach into keep, its end alone where they do not.
void CurvePoints(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, const QRectF& keep,
                 double tolerance, int depth, std::vector<QPointF>& out)
{
    const QPointF control[4] = {p0, p1, p2, p3};
    if (depth >= 24 || !Touch(PointsBounds(control, 4), keep)
        || std::max(DistanceToLine(p1, p0, p3), DistanceToLine(p2, p0, p3)) <= tolerance) {
        out.push_back(p3);
        return;
    }
    const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
    CurvePoints(p0, a, d, m, keep, tolerance, depth + 1, out);
    CurvePoints(m, e, c, p3, keep, tolerance, depth + 1, out);
}

// The polygon cut by one side of keep: the part where inside (a point) holds.
template <class Inside, class Cross>
void CutBySide(std::vector<QPointF>& polygon, Inside&& inside, Cross&& cross)
{
    if (polygon.empty())
        return;
    std::vector<QPointF> kept;
    kept.reserve(polygon.size() + 4);
    QPointF previous = polygon.back();
    bool previousIn = inside(previous);
    for (const QPointF& p : polygon) {
        const bool in = inside(p);
        if (in != previousIn)
            kept.push_back(cross(previous, p));
        if (in)
            kept.push_back(p);
        previous = p;
        previousIn = in;
    }
    polygon.swap(kept);
}

// Where the edge a-b crosses the line at value v of one coordinate.
QPointF CrossX(const QPointF& a, const QPointF& b, double x)
{
    const double t = (x - a.x()) / (b.x() - a.x());
    return QPointF(x, a.y() + t * (b.y() - a.y()));
}

QPointF CrossY(const QPointF& a, const QPointF& b, double y)
{
    const double t = (y - a.y()) / (b.y() - a.y());
    return QPointF(a.x() + t * (b.x() - a.x()), y);
}

void CutToKeep(std::vector<QPointF>& polygon, const QRectF& keep)
{
    const double left = keep.left(), right = keep.right(), top = keep.top(), bottom = keep.bottom();
    CutBySide(
        polygon, [&](const QPointF& p) { return p.x() >= left; },
        [&](const QPointF& a, const QPointF& b) { return CrossX(a, b, left); });
    CutBySide(
        polygon, [&](const QPointF& p) { return p.x() <= right; },
        [&](const QPointF& a, const QPointF& b) { return CrossX(a, b, right); });
    CutBySide(
        polygon, [&](const QPointF& p) { return p.y() >= top; },
        [&](const QPointF& a, const QPointF& b) { return CrossY(a, b, top); });
    CutBySide(
        polygon, [&](const QPointF& p) { return p.y() <= bottom; },
        [&](const QPointF& a, const QPointF& b) { return CrossY(a, b, bottom); });
}

} // namespace

bool GpInternal::ReachesBeyond(const QPainterPath& path, const QRectF& keep, double reach)
{
    if (!keep.isValid() || path.isEmpty())
        return false;
    const double side = std::max(keep.width(), keep.height()) * reach;
    return !keep.adjusted(-side, -side, side, side).contains(path.controlPointRect());
}

QPainterPath GpInternal::CutToRect(const QPainterPath& path, const QRectF& keep, double tolerance)
{
    QPainterPath cut;
    cut.setFillRule(path.fillRule());
    const int n = path.elementCount();
    std::vector<QPointF> polygon;
    for (int first = 0; first < n;) {
        int last = first + 1;
        while (last < n && !path.elementAt(last).isMoveTo())
            ++last;
        // The figure's elements are first..last-1.
        std::vector<QPointF> controls;
        controls.reserve(std::size_t(last - first));
        for (int i = first; i < last; ++i)
            controls.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
        const QRectF bounds = PointsBounds(controls.data(), int(controls.size()));
        if (!Touch(bounds, keep)) {
            // Wholly beyond: it cannot wind round a point of keep either.
        } else if (keep.contains(bounds)) {
            for (int i = first; i < last; ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.isMoveTo())
                    cut.moveTo(e.x, e.y);
                else if (e.isLineTo())
                    cut.lineTo(e.x, e.y);
                else if (e.isCurveTo() && i + 2 < last) {
                    cut.cubicTo(QPointF(e.x, e.y), controls[std::size_t(i + 1 - first)],
                                controls[std::size_t(i + 2 - first)]);
                    i += 2;
                }
            }
        } else {
            polygon.clear();
            polygon.push_back(controls[0]);
            for (int i = first + 1; i < last; ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.isCurveTo() && i + 2 < last) {
                    CurvePoints(polygon.back(), controls[std::size_t(i - first)], controls[std::size_t(i + 1 - first)],
                                controls[std::size_t(i + 2 - first)], keep, tolerance, 0, polygon);
                    i += 2;
                } else {
                    polygon.push_back(controls[std::size_t(i - first)]);
                }
            }
            CutToKeep(polygon, keep);
            if (polygon.size() >= 3) {
                cut.moveTo(polygon[0]);
                for (std::size_t k = 1; k < polygon.size(); ++k)
                    cut.lineTo(polygon[k]);
                cut.closeSubpath();
            }
        }
        first = last;
    }
    return cut;
}

std::vector<QPainterPath> GpInternal::RowStrips(const QPainterPath& path, const QTransform& toPixels, double tolerance)
{
    // Areas of more elements than this are left whole (grids of small figures, text).
    constexpr int MostElements = 256;
    std::vector<QPainterPath> strips;
    if (path.elementCount() > MostElements || toPixels.type() > QTransform::TxScale || !(toPixels.m22() != 0)
        || !(tolerance > 0))
        return strips;
    bool curved = false;
    for (int i = 0; i < path.elementCount() && !curved; ++i)
        curved = path.elementAt(i).isCurveTo();
    // A figure of at most four corners (a turned stripe, a piece of a stroke) goes in strips from two
    // strips on: the rasteriser's work on it grows with its rows times its bands of rows.
    const bool quadrilateral = !curved && path.elementCount() <= 5;
    const QRectF pixels = toPixels.mapRect(path.controlPointRect());
    if (!(pixels.height() > (quadrilateral ? 2 * StripRows : TallRows)) || !std::isfinite(pixels.height())
        || !std::isfinite(pixels.width()) || pixels.height() > 1e7)
        return strips;
    bool invertible = false;
    const QTransform back = toPixels.inverted(&invertible);
    if (!invertible)
        return strips;
    const double deviceTolerance = tolerance / std::max(std::abs(toPixels.m11()), std::abs(toPixels.m22()));
    // Curves are flattened first as the rasteriser flattens them (a cut flattens them finer, and the
    // pixels their edges cross would move by dozens of levels).
    const QPainterPath flat = curved ? FlattenedAsRasteriser(path, toPixels) : path;
    const double top = std::floor(pixels.top()), bottom = std::ceil(pixels.bottom());
    for (double row = top; row < bottom; row += StripRows) {
        const QRectF strip = back.mapRect(QRectF(pixels.left() - 2, row, pixels.width() + 4, StripRows));
        QPainterPath part = CutToRect(flat, strip, deviceTolerance);
        if (!part.isEmpty())
            strips.push_back(std::move(part));
    }
    return strips;
}

namespace {

// How far the flattened curves of a cut may lie from the curves, in device pixels.
constexpr double CutTolerance = 0.02;
// Paths whose points reach beyond what the device shows (with the margin of DeviceBoundsNear) by
// more than 16 times its size are cut to it: the rasteriser's work on them grows far beyond their
// pixels. Nearer ones keep their pixels exactly (as ConvexCutTo leaves convex polygons).
constexpr double CutReach = 16;

} // namespace

bool GpInternal::ShownParts(const QPainterPath* devicePaths, size_t count, const QRectF& near, double pixel,
                            std::vector<QPainterPath>& parts)
{
    if (near.isEmpty() || !(pixel > 0) || !std::isfinite(pixel)
        || !std::any_of(devicePaths, devicePaths + count,
                        [&](const QPainterPath& path) { return ReachesBeyond(path, near, CutReach); }))
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!ReachesBeyond(devicePaths[i], near, CutReach)) {
            parts.push_back(devicePaths[i]);
            continue;
        }
        QPainterPath cut = CutToRect(devicePaths[i], near, CutTolerance * pixel);
        if (!cut.isEmpty())
            parts.push_back(std::move(cut));
    }
    return true;
}

bool GpInternal::FillInStrips(const TGPBrush& brush, const TFillContext& context, const QPainterPath& devicePath)
{
    // Brushes whose pixels follow from their place alone, smoothed on a raster device (without
    // smoothing the rasteriser walks each edge once).
    const TBrushType kind = brush.GetType();
    if (context.Vector || !context.Antialias || (kind != TBrushType::SolidColor && kind != TBrushType::LinearGradient))
        return false;
    const std::vector<QPainterPath> strips = RowStrips(devicePath, context.DeviceToPixels, CutTolerance);
    if (strips.empty())
        return false;
    // (A gradient's period is that of the whole area, as one fill of it has it.)
    TFillContext whole = context;
    if (whole.WholeBounds.isEmpty())
        whole.WholeBounds = devicePath.boundingRect();
    for (const QPainterPath& strip : strips)
        brush.FillDevicePath(whole, strip);
    return true;
}

QPainterPath GpInternal::ShownClip(const QPainterPath& area, const QRectF& near, double pixel)
{
    if (near.isEmpty() || !(pixel > 0) || !std::isfinite(pixel) || !ReachesBeyond(area, near, CutReach))
        return area;
    struct TKept {
        QPainterPath Area, Cut;
        QRectF Near;
        double Pixel = 0;
    };
    thread_local TKept kept;
    if (kept.Near != near || kept.Pixel != pixel || kept.Area != area) {
        kept.Area = area;
        kept.Near = near;
        kept.Pixel = pixel;
        kept.Cut = CutToRect(area, near, CutTolerance * pixel);
    }
    return kept.Cut;
}

bool GpInternal::ClipShowsNothing(const QPainterPath& area, const QRectF& near, double pixel)
{
    return ReachesBeyond(area, near, CutReach) && ShownClip(area, near, pixel).isEmpty();
}

double GpInternal::DevicePixel(const QTransform& toPixels)
{
    return 1 / std::sqrt(std::abs(toPixels.determinant()));
}
