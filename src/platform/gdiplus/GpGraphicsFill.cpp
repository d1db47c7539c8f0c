// Filling areas of the graphics with a brush: the device paths, and the shapes in world
// coordinates.
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPictureMemory.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpRegion.h"
#include "platform/gdiplus/GpShownCut.h"
#include "platform/gdiplus/GpTextMasks.h"

#include <QImage>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using GpInternal::AllFinite;
using GpInternal::ConvexPolygonHolds;
using GpInternal::FiniteRect;
using GpInternal::RectPath;

namespace {

// Splits a large area into parts lying apart by more than a pixel: no pixel is touched by two
// parts, and the figures of one part add nothing to the winding of another's pixels, so that the
// parts filled one by one give the pixels of the whole. Qt fills large paths much more slowly
// than the sum of their parts (it hands the spans of one fill to worker threads in batches,
// and its rasteriser starts again with more memory on complex paths). Empty when the area does
// not part.
std::vector<QPainterPath> SeparateParts(const QPainterPath& area)
{
    constexpr int MinElements = 256, MaxFigures = 4000;
    std::vector<QPainterPath> parts;
    const int n = area.elementCount();
    if (n < MinElements)
        return parts;
    // Figures as element ranges, with their bounds grown by the reach of a pixel's coverage.
    std::vector<std::pair<int, int>> figures;
    for (int i = 0; i < n; ++i) {
        if (area.elementAt(i).isMoveTo() || figures.empty())
            figures.emplace_back(i, i);
        figures.back().second = i;
        if (figures.size() > size_t(MaxFigures))
            return parts;
    }
    if (figures.size() < 2)
        return parts;
    std::vector<QRectF> bounds;
    for (const auto& [first, last] : figures) {
        double x0 = area.elementAt(first).x, x1 = x0, y0 = area.elementAt(first).y, y1 = y0;
        for (int i = first; i <= last; ++i) {
            const QPainterPath::Element e = area.elementAt(i);
            x0 = std::min(x0, e.x);
            x1 = std::max(x1, e.x);
            y0 = std::min(y0, e.y);
            y1 = std::max(y1, e.y);
        }
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
            return parts;
        bounds.emplace_back(QPointF(x0 - 2, y0 - 2), QPointF(x1 + 2, y1 + 2));
    }
    // Figures whose grown bounds meet belong to one part.
    const size_t m = figures.size();
    std::vector<size_t> parent(m);
    for (size_t i = 0; i < m; ++i)
        parent[i] = i;
    auto root = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<size_t> byLeft(m);
    for (size_t i = 0; i < m; ++i)
        byLeft[i] = i;
    std::sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) { return bounds[a].left() < bounds[b].left(); });
    for (size_t a = 0; a < m; ++a) {
        const QRectF& ra = bounds[byLeft[a]];
        for (size_t b = a + 1; b < m && bounds[byLeft[b]].left() <= ra.right(); ++b) {
            const QRectF& rb = bounds[byLeft[b]];
            if (rb.top() <= ra.bottom() && ra.top() <= rb.bottom())
                parent[root(byLeft[a])] = root(byLeft[b]);
        }
    }
    std::vector<int> partOf(m, -1);
    std::vector<int> partIndex(m, -1);
    for (size_t i = 0; i < m; ++i) {
        const size_t r = root(i);
        if (partIndex[r] < 0) {
            partIndex[r] = int(parts.size());
            parts.emplace_back();
            parts.back().setFillRule(area.fillRule());
        }
        partOf[i] = partIndex[r];
    }
    if (parts.size() < 2) {
        parts.clear();
        return parts;
    }
    for (size_t f = 0; f < m; ++f) {
        QPainterPath& part = parts[size_t(partOf[f])];
        for (int i = figures[f].first; i <= figures[f].second; ++i) {
            const QPainterPath::Element e = area.elementAt(i);
            if (e.isMoveTo())
                part.moveTo(e.x, e.y);
            else if (e.isLineTo())
                part.lineTo(e.x, e.y);
            else if (e.isCurveTo() && i + 2 <= figures[f].second) {
                const QPainterPath::Element c2 = area.elementAt(i + 1), end = area.elementAt(i + 2);
                part.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                i += 2;
            }
        }
    }
    return parts;
}

// A clip area of curves that is one convex outline once flattened (an ellipse, turned or not), kept in
// pixels as the half-planes of its edges: inward normals and their offsets. The last one looked
// at is kept per thread, by the exact elements of the area and the transform to pixels (pattern
// elements fill a hundred thousand times under the same field's clip).
struct TConvexOutline {
    std::vector<QPainterPath::Element> Elements;
    QTransform ToPixels;
    bool Convex = false;
    bool Curved = false;
    std::vector<QPointF> Normals;
    std::vector<double> Offsets;
};

bool SameArea(const TConvexOutline& kept, const QPainterPath& area, const QTransform& toPixels)
{
    const int n = area.elementCount();
    if (int(kept.Elements.size()) != n || kept.ToPixels != toPixels)
        return false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = area.elementAt(i);
        const QPainterPath::Element& k = kept.Elements[size_t(i)];
        if (e.x != k.x || e.y != k.y || e.type != k.type)
            return false;
    }
    return true;
}

void MakeOutline(TConvexOutline& outline, const QPainterPath& area, const QTransform& toPixels)
{
    outline.Elements.clear();
    for (int i = 0; i < area.elementCount(); ++i)
        outline.Elements.push_back(area.elementAt(i));
    outline.ToPixels = toPixels;
    outline.Convex = false;
    outline.Normals.clear();
    outline.Offsets.clear();
    outline.Curved = false;
    for (const QPainterPath::Element& e : outline.Elements)
        outline.Curved = outline.Curved || e.isCurveTo();
    const QList<QPolygonF> polygons = area.toSubpathPolygons(toPixels);
    if (polygons.size() != 1)
        return;
    std::vector<QPointF> corners;
    for (const QPointF& p : polygons.front()) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return;
        if (corners.empty() || std::hypot(p.x() - corners.back().x(), p.y() - corners.back().y()) > 1e-9)
            corners.push_back(p);
    }
    while (corners.size() > 1
           && std::hypot(corners.front().x() - corners.back().x(), corners.front().y() - corners.back().y()) <= 1e-9)
        corners.pop_back();
    const size_t m = corners.size();
    if (m < 3)
        return;
    // Convex: every turn the same way, once round in all.
    double turning = 0, area2 = 0;
    for (size_t i = 0; i < m; ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % m], c = corners[(i + 2) % m];
        const QPointF u = b - a, v = c - b;
        turning += std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
        area2 += a.x() * b.y() - b.x() * a.y();
    }
    const double sign = area2 > 0 ? 1 : -1;
    if (std::abs(std::abs(turning) - 2 * M_PI) > 1e-6)
        return;
    for (size_t i = 0; i < m; ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % m], c = corners[(i + 2) % m];
        const QPointF u = b - a, v = c - b;
        if (sign * (u.x() * v.y() - u.y() * v.x()) < 0)
            return;
        const double length = std::hypot(u.x(), u.y());
        const QPointF inward = QPointF(-u.y(), u.x()) * (sign / length);
        outline.Normals.push_back(inward);
        outline.Offsets.push_back(QPointF::dotProduct(inward, a));
    }
    outline.Convex = true;
}

const TConvexOutline& KeptOutline(const QPainterPath& area, const QTransform& toPixels)
{
    thread_local TConvexOutline kept;
    if (!SameArea(kept, area, toPixels))
        MakeOutline(kept, area, toPixels);
    return kept;
}

// Whether the device paths lie inside the clip area by InsideMargin pixels and more all round,
// where the area is one convex outline once flattened: the clip then covers every pixel the
// paths touch wholly, and they fill the same pixels without it. (The flattened outline lies
// within half a pixel of the area's curves.)
bool DeepInsideConvexOutline(const QPainterPath& area, const QTransform& toPixels, const QPainterPath* paths,
                             size_t count)
{
    constexpr double InsideMargin = 4;
    const QRectF areaBounds = toPixels.mapRect(area.controlPointRect());
    std::vector<QRectF> boxes;
    for (size_t i = 0; i < count; ++i) {
        const QRectF box = toPixels.mapRect(paths[i].controlPointRect());
        if (!(box.left() - InsideMargin > areaBounds.left() && box.right() + InsideMargin < areaBounds.right()
              && box.top() - InsideMargin > areaBounds.top() && box.bottom() + InsideMargin < areaBounds.bottom()))
            return false;
        boxes.push_back(box);
    }
    const TConvexOutline& kept = KeptOutline(area, toPixels);
    // (An area of straight edges alone goes the ways of a convex polygon.)
    if (!kept.Convex || !kept.Curved)
        return false;
    for (const QRectF& box : boxes) {
        const QPointF corners[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
        for (size_t i = 0; i < kept.Normals.size(); ++i)
            for (const QPointF& q : corners)
                if (!(QPointF::dotProduct(kept.Normals[i], q) - kept.Offsets[i] >= InsideMargin))
                    return false;
    }
    return true;
}

// Whether the path's points are still its glyphs' outlines one by one (not flattened or
// outlined, which moves them off the curves).
bool PointsFollowGlyphs(const TGPGraphicsPath& path)
{
    return std::all_of(path.Glyphs().begin(), path.Glyphs().end(), [](const TGPPathGlyph& g) { return g.First >= 0; });
}

} // namespace

TStatus TGPGraphics::FillDevicePath(const TGPBrush* brush, const QPainterPath& devicePath)
{
    return FillDevicePaths(brush, &devicePath, 1);
}

TStatus TGPGraphics::FillDevicePaths(const TGPBrush* brush, const QPainterPath* devicePaths, size_t count)
{
    if (!brush)
        return SetStatus(TStatus::InvalidParameter);
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    if (ClipInMask())
        return SetStatus(FillMasked(brush, devicePaths, count));
    const TBrushType kind = brush->GetType();
    // Hatches go to printers and PDF pages as patterns; textures as pictures of the area.
    const bool asPixels = FPrinterLike && kind == TBrushType::TextureFill;
    // A polygon that holds the whole clip area paints exactly that area: the area is filled
    // without setting it up as the painter's clip, which for a complex area (text) costs as much
    // as a fill. Only while the clip is not in the painter yet (taking it out again would cost
    // as much), and not for brushes that paint a picture masked by the path's own coverage.
    // Without anti-aliasing, gradients could step differently along the shorter spans.
    const QPainterPath* paths = devicePaths;
    const bool antialias =
        FState.Smoothing == TSmoothingMode::AntiAlias || FState.Smoothing == TSmoothingMode::HighQuality;
    // A point outside the clip by no more than rounding (a thousandth of a device unit) counts
    // as inside on a raster device: where an edge of the clip runs along one of the path (a
    // turned rectangle cut from another), the two smooth edges would otherwise thin each other.
    constexpr double Rounding = 1e-3;
    // A path gradient masks its picture with the area's coverage on a raster device, which then
    // is the clip area's; a printer or PDF page needs its own path.
    const bool holdsClip = count == 1 && !FState.Clip.Infinite && (kind != TBrushType::PathGradient || !FPrinterLike)
        && ConvexPolygonHolds(devicePaths[0], FState.Clip.Area, FPrinterLike ? 0 : Rounding);
    // Under the layer of a clip of many figures such a polygon fills the whole layer: the
    // layer's coverage of the clip makes that the clip area, its edges smoothed once (a path
    // gradient masked by the polygon's own coverage as well would thin the clip's edges where
    // they run along the polygon's).
    const bool layered = holdsClip && WantsClipLayer();
    // On a printer or PDF page the clip area then needs no clip of its own either, as long as
    // it lies within the clip the page has already.
    const bool fillClipArea = holdsClip && !layered && (antialias || FPrinterLike) && !FClipApplied && !FHasBaseClip;
    if (fillClipArea)
        paths = &FState.Clip.Area;
    // The other way round: on a raster device, paths that lie wholly inside a convex clip are
    // filled without it. Where an edge of the clip runs along an edge of a path (a shape in the
    // rectangle of its bounds), the clip's smooth edge would thin the path's once more.
    // So are paths deep inside a clip that is one convex outline of curves (an elliptic field):
    // the clip covers their pixels wholly.
    const bool clipNeedless = !fillClipArea && !FPrinterLike && !FState.Clip.Infinite && !FClipApplied && !FHasBaseClip
        && (std::all_of(devicePaths, devicePaths + count,
                        [&](const QPainterPath& path) { return ConvexPolygonHolds(FState.Clip.Area, path, Rounding); })
            || DeepInsideConvexOutline(FState.Clip.Area, FBaseTransform, devicePaths, count));
    // Else a path that crosses a convex clip (pattern elements at a field's edge) is cut to it here
    // and filled without it, its cut edge as smooth as its others: a raster painter takes a clip
    // that is a rectangle along its pixels as whole pixels, and thins a path's smooth edge that
    // runs along the smooth edge of any other clip. (A rectangle of whole pixels is exact as it
    // is.)
    QPainterPath cut;
    std::vector<QPointF> clipCorners;
    const bool cutToClip = !fillClipArea && !clipNeedless && count == 1 && antialias && !FPrinterLike
        && !FState.Clip.Infinite && !FClipApplied && !FHasBaseClip && !ClipOnWholePixels()
        && GpInternal::ConvexCorners(FState.Clip.Area, clipCorners);
    if (cutToClip) {
        cut = GpInternal::IntersectedAreas(devicePaths[0], FState.Clip.Area);
        if (cut.isEmpty())
            return SetStatus(TStatus::Ok);
        paths = &cut;
    }
    // Areas far larger than what the device shows are filled as what it shows of them; nothing is
    // set up for what shows nothing.
    std::vector<QPainterPath> shownParts;
    const QRectF shownNear = DeviceBoundsNear();
    const double pixel = GpInternal::DevicePixel(FBaseTransform);
    // (A printer or PDF page keeps the areas as they are: a viewer smooths their edges its own
    // way, and the cut edges of neighbouring areas would no longer be the same.)
    // (Nor does a clip's layer: its picture holds what the clip reaches alone.)
    const bool cutToShown = !FPrinterLike && !FLayer;
    if (cutToShown && !FState.Clip.Infinite && GpInternal::ClipShowsNothing(FState.Clip.Area, shownNear, pixel))
        return SetStatus(TStatus::Ok);
    if (cutToShown && GpInternal::ShownParts(paths, count, shownNear, pixel, shownParts)) {
        if (shownParts.empty())
            return SetStatus(TStatus::Ok);
        paths = shownParts.data();
        count = shownParts.size();
    }
    QRectF bounds;
    for (size_t i = 0; i < count; ++i)
        bounds |= paths[i].controlPointRect();
    QPainter* p = FPrinterLike ? PrepareDevicePainter(true, &bounds, fillClipArea)
                               : PrepareDevicePainter(!fillClipArea && !clipNeedless && !cutToClip);
    if (!p)
        return SetStatus(TStatus::WrongState);
    std::vector<QPainterPath> layerParts;
    if (layered && FLayer) {
        // (A path gradient renders its picture by pixels, not along spans.)
        layerParts = LayerParts(kind != TBrushType::SolidColor && kind != TBrushType::PathGradient);
        paths = layerParts.data();
        count = layerParts.size();
    }
    GpInternal::TFillContext ctx = FillContext(p);
    const QRectF area = ctx.PaintableArea;
    // The layer's columns are the clip area filled in parts.
    if (!layerParts.empty())
        ctx.WholeBounds = FState.Clip.Area.boundingRect();
    // Brushes that paint each pixel by its position alone may fill a large area part by part
    // (gradients are worked out along the spans, and shorter spans may round differently).
    const bool inParts = !FPrinterLike && (kind == TBrushType::SolidColor || kind == TBrushType::HatchFill);
    // A convex polygon far larger than the device (a huge field turned) is filled as what the
    // device shows of it: the rasterizer's work grows with the polygon's size in pixels.
    const QRectF near = DeviceBoundsNear();
    for (size_t i = 0; i < count; ++i) {
        QPainterPath cut;
        const QPainterPath& devicePath = GpInternal::ConvexCutTo(paths[i], near, cut) ? cut : paths[i];
        if (!asPixels && GpInternal::FillInStrips(*brush, ctx, devicePath))
            continue;
        if (!asPixels) {
            const std::vector<QPainterPath> parts = inParts ? SeparateParts(devicePath) : std::vector<QPainterPath>();
            if (parts.empty()) {
                brush->FillDevicePath(ctx, devicePath);
                continue;
            }
            for (const QPainterPath& part : parts)
                brush->FillDevicePath(ctx, part);
            continue;
        }
        // Vector devices smooth enlarged pictures their own way; the texture goes to them as
        // pixels at the device's resolution instead.
        GpInternal::PaintInBands(p, devicePath.boundingRect().intersected(area).toAlignedRect(), devicePath,
                                 ctx.Antialias, GpInternal::TBandOptions(), [&](const QRect& band) {
                                     QImage img = GpPictureMemory::NewPicture(band.width(), band.height());
                                     if (img.isNull())
                                         return img;
                                     QPainter ip(&img);
                                     ip.translate(-band.left(), -band.top());
                                     ip.setRenderHint(QPainter::SmoothPixmapTransform, ctx.SmoothImages);
                                     GpInternal::TFillContext bandContext = ctx;
                                     bandContext.Painter = &ip;
                                     bandContext.DeviceToPixels = ip.deviceTransform();
                                     bandContext.PaintableArea = QRectF(band);
                                     QPainterPath all;
                                     all.addRect(QRectF(band));
                                     brush->FillDevicePath(bandContext, all);
                                     return img;
                                 });
    }
    return SetStatus(TStatus::Ok);
}

bool TGPGraphics::ClipLeavesOut(const TGPRectF& rect, double margin) const
{
    // The flattened outline lies within half a pixel of the area's curves.
    constexpr double Flattening = 1;
    if (FPrinterLike || FState.Clip.Infinite || !FPainter || !(margin >= 0))
        return false;
    const QTransform toPixels = WorldToDevice() * FBaseTransform;
    const QPointF corners[4] = {toPixels.map(QPointF(rect.X, rect.Y)),
                                toPixels.map(QPointF(rect.X + rect.Width, rect.Y)),
                                toPixels.map(QPointF(rect.X + rect.Width, rect.Y + rect.Height)),
                                toPixels.map(QPointF(rect.X, rect.Y + rect.Height))};
    for (const QPointF& q : corners)
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return false;
    const TConvexOutline& kept = KeptOutline(FState.Clip.Area, FBaseTransform);
    if (!kept.Convex)
        return false;
    for (size_t i = 0; i < kept.Normals.size(); ++i) {
        const bool beyond = std::all_of(std::begin(corners), std::end(corners), [&](const QPointF& q) {
            return QPointF::dotProduct(kept.Normals[i], q) - kept.Offsets[i] <= -(margin + Flattening);
        });
        if (beyond)
            return true;
    }
    return false;
}

GpInternal::TFillContext TGPGraphics::FillContext(QPainter* p) const
{
    GpInternal::TFillContext ctx;
    ctx.Painter = p;
    ctx.WorldToDevice = WorldToDevice();
    ctx.DeviceToPixels = p->deviceTransform();
    if (const QPaintDevice* device = p->device(); device && device->logicalDpiX() > 0)
        ctx.PixelsPerInch = device->logicalDpiX();
    ctx.RenderingOrigin = FState.RenderingOrigin;
    ctx.Antialias = p->testRenderHint(QPainter::Antialiasing);
    ctx.SmoothImages = FState.Interpolation != TInterpolationMode::NearestNeighbor;
    ctx.Vector = FPrinterLike;
    QRectF area = DeviceBounds();
    if (!FState.Clip.Infinite)
        area = area.intersected(FState.Clip.Area.boundingRect());
    if (FHasBaseClip)
        area = area.intersected(FBaseClip.boundingRect());
    ctx.PaintableArea = area;
    return ctx;
}

std::vector<QPainterPath> TGPGraphics::LayerParts(bool narrow) const
{
    // (The layer's own pixels, which the base transform reaches.)
    return PixelParts(QRect(QPoint(0, 0), FLayer->Pixels.size()), narrow);
}

std::vector<QPainterPath> TGPGraphics::PixelParts(const QRect& pixels, bool narrow) const
{
    // Brushes of a pattern or a gradient step along each span of pixels in fixed precision:
    // through a clip of small figures the spans are short, and along a whole row the pattern
    // would drift by a pixel here and there, a gradient by a few levels (over a thousand pixels
    // and more). Columns of 64 pixels step as those spans do.
    constexpr int Column = 64;
    std::vector<QPainterPath> parts;
    const QTransform toDevice = FBaseTransform.inverted();
    const int step = narrow ? Column : pixels.width();
    for (int x = pixels.left(); x <= pixels.right(); x += step)
        parts.push_back(
            toDevice.map(RectPath(QRectF(x, pixels.top(), std::min(step, pixels.right() + 1 - x), pixels.height()))));
    return parts;
}

TStatus TGPGraphics::Clear(ARGB color)
{
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    QPainter* p = PrepareDevicePainter();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(DeviceBounds(), QColor::fromRgba(color));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::FillWorldPath(const TGPBrush* brush, const TGPGraphicsPath& path)
{
    if (!brush)
        return SetStatus(TStatus::InvalidParameter);
    return FillDevicePath(brush, path.ToQPainterPath(WorldToDevice()));
}

TStatus TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRectF& rect)
{
    if (!FiniteRect(rect))
        return SetStatus(TStatus::InvalidParameter);
    if (!brush)
        return SetStatus(TStatus::InvalidParameter);
    return FillDevicePath(brush, WorldToDevice().map(RectPath(ToQRectF(rect))));
}

TStatus TGPGraphics::FillRectangle(const TGPBrush* brush, float x, float y, float width, float height)
{
    return FillRectangle(brush, TGPRectF{x, y, width, height});
}

TStatus TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRect& rect)
{
    return FillRectangle(brush, GpToRectF(rect));
}

TStatus TGPGraphics::FillRectangles(const TGPBrush* brush, const TGPRectF* rects, int count)
{
    if (!rects || count < 0 || !brush)
        return SetStatus(TStatus::InvalidParameter);
    for (int i = 0; i < count; ++i)
        if (!FiniteRect(rects[i]))
            return SetStatus(TStatus::InvalidParameter);
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    // Each rectangle is filled by itself, in order: a raster engine fills many rectangles of one
    // path far more slowly than each of them, and a PDF page writes each as its corner and size.
    // Solid rectangles that stay rectangles on a raster device are filled as rectangles.
    const QTransform device = WorldToDevice();
    if (!FPrinterLike && brush->GetType() == TBrushType::SolidColor && AxisAlignedOnDevice(device)) {
        QPainter* p = PrepareDevicePainter();
        if (!p)
            return SetStatus(TStatus::WrongState);
        const QColor colour = QColor::fromRgba(static_cast<const TGPSolidBrush*>(brush)->GetColor());
        for (int i = 0; i < count; ++i)
            if (const QRectF r = device.mapRect(ToQRectF(rects[i]).normalized()); !r.isEmpty())
                p->fillRect(r, colour);
        return SetStatus(TStatus::Ok);
    }
    std::vector<QPainterPath> paths;
    paths.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        if (rects[i].Width != 0 && rects[i].Height != 0)
            paths.push_back(device.map(RectPath(ToQRectF(rects[i]))));
    return paths.empty() ? SetStatus(TStatus::Ok) : FillDevicePaths(brush, paths.data(), paths.size());
}

bool TGPGraphics::ClipOnWholePixels() const
{
    QRectF rect;
    if (FState.Clip.Infinite || FDeviceToPixels.type() > QTransform::TxScale
        || !GpInternal::IsAxisRect(FState.Clip.Area, rect))
        return false;
    const QRectF pixels = FDeviceToPixels.mapRect(rect);
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(pixels.left()) && whole(pixels.top()) && whole(pixels.right()) && whole(pixels.bottom());
}

bool TGPGraphics::AxisAlignedOnDevice(const QTransform& t)
{
    if (t.type() > QTransform::TxShear)
        return false;
    const double scale = std::abs(t.m11()) + std::abs(t.m12()) + std::abs(t.m21()) + std::abs(t.m22());
    const double eps = scale * 1e-12;
    return (std::abs(t.m12()) <= eps && std::abs(t.m21()) <= eps)
        || (std::abs(t.m11()) <= eps && std::abs(t.m22()) <= eps);
}

TStatus TGPGraphics::FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count, TFillMode fillMode)
{
    if (!points || !AllFinite(points, count))
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path(fillMode);
    if (path.AddPolygon(points, count) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return FillWorldPath(brush, path);
}

TStatus TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRectF& rect)
{
    TGPGraphicsPath path;
    if (path.AddEllipse(rect) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return FillWorldPath(brush, path);
}

TStatus TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float width, float height)
{
    return FillEllipse(brush, TGPRectF{x, y, width, height});
}

TStatus TGPGraphics::FillPie(const TGPBrush* brush, const TGPRectF& rect, float startAngle, float sweepAngle)
{
    TGPGraphicsPath path;
    if (path.AddPie(rect, startAngle, sweepAngle) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return FillWorldPath(brush, path);
}

TStatus TGPGraphics::FillClosedCurve(const TGPBrush* brush, const TGPPointF* points, int count, TFillMode fillMode,
                                     float tension)
{
    if (!points || !AllFinite(points, count))
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path(fillMode);
    if (path.AddClosedCurve(points, count, tension) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return FillWorldPath(brush, path);
}

TStatus TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path)
{
    if (!path)
        return SetStatus(TStatus::InvalidParameter);
    if (FPrinterLike && brush && path->GlyphAreasApart() && FillGlyphText(*brush, *path))
        return SetStatus(TStatus::Ok);
    if (!FPrinterLike && brush && path->FillsLikeGlyphs() && PointsFollowGlyphs(*path)
        && GpInternal::FillGlyphMasks(*this, *brush, path->Glyphs(),
                                      path->GetFillMode() == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill))
        return SetStatus(TStatus::Ok);
    return FillWorldPath(brush, *path);
}

bool TGPGraphics::FillGlyphText(const TGPBrush& brush, const TGPGraphicsPath& path)
{
    if (brush.GetType() != TBrushType::SolidColor || !Ready() || !GpInternal::GlyphsPrintable(path.Glyphs()))
        return false;
    const QTransform w2d = WorldToDevice();
    const QRectF bounds = w2d.mapRect(GpInternal::GlyphBounds(path.Glyphs()));
    if (!PreparePainter(true, &bounds))
        return false;
    return GpInternal::DrawGlyphRuns(*FPainter, w2d * FBaseTransform, path.Glyphs(),
                                     QColor::fromRgba(static_cast<const TGPSolidBrush&>(brush).GetColor()));
}

TStatus TGPGraphics::FillRegion(const TGPBrush* brush, const TGPRegion* region)
{
    if (!region || !brush)
        return SetStatus(TStatus::InvalidParameter);
    if (region->Infinite())
        return FillDevicePath(brush, RectPath(DeviceBounds()));
    return FillDevicePath(brush, WorldToDevice().map(region->Path()));
}
