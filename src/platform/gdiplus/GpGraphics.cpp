#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpImageAttributes.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpRegion.h"

#include <QPaintDevice>
#include <QPicture>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Rows of device pixels an opaque pen fills at once, summed over the heights of the pieces
// it groups (see StrokePath).
constexpr double RowsPerFill = 40;

QPainterPath RectPath(const QRectF& r)
{
    QPainterPath p;
    p.addRect(r.normalized());
    return p;
}

bool AllFinite(const TGPPointF* points, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].X) || !std::isfinite(points[i].Y))
            return false;
    return true;
}

bool Finite(const TGPRectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// Whether the path is one closed convex polygon holding every point of the area's elements
// (curve control points included, so the area lies wholly inside it).
bool ConvexPolygonHolds(const QPainterPath& polygon, const QPainterPath& area)
{
    const int n = polygon.elementCount();
    if (n < 4 || n > 16 || area.isEmpty())
        return false;
    std::vector<QPointF> pts;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = polygon.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()))
            return false;
        pts.emplace_back(e.x, e.y);
    }
    if (pts.back() != pts.front())
        return false; // an open figure is not the filled polygon
    pts.pop_back();
    const size_t m = pts.size();
    auto cross = [](const QPointF& a, const QPointF& b, const QPointF& c) {
        return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    };
    // Convex: every corner turns the same way, once around in all (a star drawn in one line
    // turns the same way at every corner too, but twice around); the sign of the turns gives
    // the inner side.
    double sign = 0, turned = 0;
    for (size_t i = 0; i < m; ++i) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[(i + 1) % m];
        const QPointF& d = pts[(i + 2) % m];
        const double c = cross(a, b, d);
        if (!std::isfinite(c))
            return false;
        turned += std::atan2(c, (b.x() - a.x()) * (d.x() - b.x()) + (b.y() - a.y()) * (d.y() - b.y()));
        if (c == 0)
            continue;
        if (sign == 0)
            sign = c > 0 ? 1 : -1;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    if (sign == 0 || std::abs(turned) > 3 * std::numbers::pi)
        return false;
    for (int k = 0; k < area.elementCount(); ++k) {
        const QPainterPath::Element e = area.elementAt(k);
        const QPointF q(e.x, e.y);
        for (size_t i = 0; i < m; ++i)
            if (sign * cross(pts[i], pts[(i + 1) % m], q) < 0)
                return false;
    }
    return true;
}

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

} // namespace

TGPGraphics::TGPGraphics(TGPImage* image)
{
    if (!image || image->Image().isNull()) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    QImage& target = image->ImageRef();
    if (target.format() == QImage::Format_Indexed8 || target.depth() < 8 || target.format() == QImage::Format_Grayscale16)
        target = target.convertToFormat(QImage::Format_ARGB32);
    target.detach();
    FOwnPainter = std::make_unique<QPainter>();
    if (!FOwnPainter->begin(&target)) {
        FOwnPainter.reset();
        SetStatus(TStatus::GenericError);
        return;
    }
    FPainter = FOwnPainter.get();
    FDpiX = image->GetHorizontalResolution();
    FDpiY = image->GetVerticalResolution();
    InitPainter();
}

TGPGraphics::TGPGraphics(QPainter* painter, const QTransform& pageTransform) : TGPGraphics(painter, true)
{
    if (!FPainter || pageTransform.isIdentity())
        return;
    FPainter->setTransform(pageTransform);
    FBaseTransform = pageTransform;
}

TGPGraphics::TGPGraphics(QPainter* painter, bool devicePixels) : FPainter(painter), FExternal(true)
{
    if (!painter || !painter->isActive()) {
        FPainter = nullptr;
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    painter->save();
    QPaintDevice* device = painter->device();
    FDpiX = device ? float(device->logicalDpiX()) : 96;
    FDpiY = device ? float(device->logicalDpiY()) : 96;
    const QPaintEngine* engine = painter->paintEngine();
    FPrinterLike = engine && engine->type() != QPaintEngine::Raster && engine->type() != QPaintEngine::OpenGL2;
    if (devicePixels) {
        painter->setViewTransformEnabled(false);
        painter->resetTransform();
    }
    FBaseTransform = painter->transform();
    if (painter->hasClipping()) {
        FHasBaseClip = true;
        FBaseClip = painter->clipPath();
    }
    InitPainter();
}

TGPGraphics::~TGPGraphics()
{
    if (FExternal && FPainter)
        FPainter->restore();
    else if (FOwnPainter)
        FOwnPainter->end();
}

void TGPGraphics::InitPainter()
{
    FPainter->setPen(Qt::NoPen);
    FPainter->setBrush(Qt::NoBrush);
    FClipApplied = false;
}

void TGPGraphics::SetResolution(float dpiX, float dpiY)
{
    if (dpiX > 0 && dpiY > 0 && std::isfinite(dpiX) && std::isfinite(dpiY)) {
        FDpiX = dpiX;
        FDpiY = dpiY;
    }
}

// --- settings -------------------------------------------------------------------------------

TStatus TGPGraphics::SetPageUnit(TUnit unit)
{
    if (int(unit) < int(TUnit::Display) || int(unit) > int(TUnit::Millimeter))
        return SetStatus(TStatus::InvalidParameter);
    FState.PageUnit = unit;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetPageScale(float scale)
{
    if (!std::isfinite(scale) || !(scale > 0) || scale > 1e9f)
        return SetStatus(TStatus::InvalidParameter);
    FState.PageScale = scale;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetSmoothingMode(TSmoothingMode mode)
{
    if (mode == TSmoothingMode::Invalid)
        return SetStatus(TStatus::InvalidParameter);
    FState.Smoothing = mode;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetTextRenderingHint(TTextRenderingHint hint)
{
    FState.TextHint = hint;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetTextContrast(unsigned contrast)
{
    if (contrast > 12)
        return SetStatus(TStatus::InvalidParameter);
    FState.TextContrast = contrast;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetInterpolationMode(TInterpolationMode mode)
{
    if (mode == TInterpolationMode::Invalid)
        return SetStatus(TStatus::InvalidParameter);
    FState.Interpolation = mode;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetCompositingMode(TCompositingMode mode)
{
    FState.Compositing = mode;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetCompositingQuality(TCompositingQuality quality)
{
    FState.CompositingQuality = quality;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetPixelOffsetMode(TPixelOffsetMode mode)
{
    if (mode == TPixelOffsetMode::Invalid)
        return SetStatus(TStatus::InvalidParameter);
    FState.PixelOffset = mode;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetRenderingOrigin(int x, int y)
{
    FState.RenderingOrigin = QPoint(x, y);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetRenderingOrigin(int& x, int& y) const
{
    x = FState.RenderingOrigin.x();
    y = FState.RenderingOrigin.y();
    return SetStatus(TStatus::Ok);
}

// --- transforms -----------------------------------------------------------------------------

QTransform TGPGraphics::PageTransform() const
{
    double perUnitX = 1, perUnitY = 1; // device pixels per page unit
    switch (FState.PageUnit) {
    case TUnit::World:
    case TUnit::Pixel:
        break;
    case TUnit::Display:
        if (FPrinterLike) {
            perUnitX = FDpiX / 100.0;
            perUnitY = FDpiY / 100.0;
        }
        break;
    case TUnit::Point:
        perUnitX = FDpiX / 72.0;
        perUnitY = FDpiY / 72.0;
        break;
    case TUnit::Inch:
        perUnitX = FDpiX;
        perUnitY = FDpiY;
        break;
    case TUnit::Document:
        perUnitX = FDpiX / 300.0;
        perUnitY = FDpiY / 300.0;
        break;
    case TUnit::Millimeter:
        perUnitX = FDpiX / 25.4;
        perUnitY = FDpiY / 25.4;
        break;
    }
    return QTransform::fromScale(perUnitX * FState.PageScale, perUnitY * FState.PageScale);
}

QTransform TGPGraphics::WorldToDevice() const { return FState.World * PageTransform(); }

TStatus TGPGraphics::SetTransform(const TGPMatrix* matrix)
{
    if (!matrix)
        return SetStatus(TStatus::InvalidParameter);
    FState.World = matrix->ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetTransform(TGPMatrix* matrix) const
{
    if (!matrix)
        return SetStatus(TStatus::InvalidParameter);
    matrix->SetQTransform(FState.World);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::ResetTransform()
{
    FState.World.reset();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order)
{
    if (!matrix)
        return SetStatus(TStatus::InvalidParameter);
    TGPMatrix m(FState.World);
    m.Multiply(*matrix, order);
    FState.World = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::TranslateTransform(float dx, float dy, TMatrixOrder order)
{
    TGPMatrix m(FState.World);
    m.Translate(dx, dy, order);
    FState.World = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::ScaleTransform(float sx, float sy, TMatrixOrder order)
{
    TGPMatrix m(FState.World);
    m.Scale(sx, sy, order);
    FState.World = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::RotateTransform(float angle, TMatrixOrder order)
{
    TGPMatrix m(FState.World);
    m.Rotate(angle, order);
    FState.World = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::TransformPoints(TCoordinateSpace destSpace, TCoordinateSpace srcSpace, TGPPointF* points, int count)
{
    if (!points || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    auto toDevice = [&](TCoordinateSpace s) {
        switch (s) {
        case TCoordinateSpace::World:
            return WorldToDevice();
        case TCoordinateSpace::Page:
            return PageTransform();
        case TCoordinateSpace::Device:
            break;
        }
        return QTransform();
    };
    bool ok = false;
    const QTransform t = toDevice(srcSpace) * toDevice(destSpace).inverted(&ok);
    if (!ok)
        return SetStatus(TStatus::InvalidParameter);
    for (int i = 0; i < count; ++i)
        points[i] = FromQPointF(t.map(ToQPointF(points[i])));
    return SetStatus(TStatus::Ok);
}

// --- state ----------------------------------------------------------------------------------

TGraphicsState TGPGraphics::Save()
{
    const TGraphicsState token = FNextToken++;
    FSaved.emplace_back(token, FState);
    SetStatus(TStatus::Ok);
    return token;
}

TStatus TGPGraphics::Restore(TGraphicsState state)
{
    for (size_t i = FSaved.size(); i-- > 0;) {
        if (FSaved[i].first == state) {
            FState = FSaved[i].second;
            FSaved.resize(i);
            FClipApplied = false;
            return SetStatus(TStatus::Ok);
        }
    }
    return SetStatus(TStatus::Ok);
}

// --- clip -----------------------------------------------------------------------------------

QRectF TGPGraphics::DeviceBounds() const
{
    if (!FPainter || !FPainter->device())
        return QRectF();
    const QPaintDevice* d = FPainter->device();
    bool ok = false;
    const QTransform inv = FBaseTransform.inverted(&ok);
    const QRectF all(0, 0, d->width(), d->height());
    return ok ? inv.mapRect(all) : all;
}

TStatus TGPGraphics::CombineClip(const QPainterPath& deviceArea, bool infinite, TCombineMode mode)
{
    TClip& c = FState.Clip;
    // A finite stand-in for the unclipped area: the device surface with a margin.
    const QRectF dev = DeviceBounds().adjusted(-16, -16, 16, 16);
    const QPainterPath mine = c.Infinite ? RectPath(dev) : c.Area;
    const QPainterPath theirs = infinite ? RectPath(dev) : deviceArea;
    switch (mode) {
    case TCombineMode::Replace:
        c.Infinite = infinite;
        c.Area = infinite ? QPainterPath() : deviceArea;
        break;
    case TCombineMode::Intersect:
        if (c.Infinite) {
            c.Infinite = infinite;
            c.Area = infinite ? QPainterPath() : deviceArea;
        } else if (!infinite)
            c.Area = mine.intersected(theirs);
        break;
    case TCombineMode::Union:
        if (c.Infinite || infinite) {
            c.Infinite = true;
            c.Area = QPainterPath();
        } else
            c.Area = mine.united(theirs);
        break;
    case TCombineMode::Xor:
        c.Area = mine.united(theirs).subtracted(mine.intersected(theirs));
        c.Infinite = false;
        break;
    case TCombineMode::Exclude: {
        // An area under the alternate rule wholly inside a convex polygon: the polygon with the
        // area's figures added is the polygon without the area, by the same rule.
        if (theirs.fillRule() == Qt::OddEvenFill && ConvexPolygonHolds(mine, theirs)) {
            c.Area = mine;
            c.Area.setFillRule(Qt::OddEvenFill);
            c.Area.addPath(theirs);
        } else
            c.Area = mine.subtracted(theirs);
        c.Infinite = false;
        break;
    }
    case TCombineMode::Complement:
        c.Area = theirs.subtracted(mine);
        c.Infinite = false;
        break;
    default:
        return SetStatus(TStatus::InvalidParameter);
    }
    FClipApplied = false;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetClip(const TGPGraphics* graphics, TCombineMode mode)
{
    if (!graphics)
        return SetStatus(TStatus::InvalidParameter);
    return CombineClip(graphics->FState.Clip.Area, graphics->FState.Clip.Infinite, mode);
}

TStatus TGPGraphics::SetClip(const TGPRectF& rect, TCombineMode mode)
{
    if (!Finite(rect))
        return SetStatus(TStatus::InvalidParameter);
    QPainterPath p;
    if (rect.Width != 0 && rect.Height != 0)
        p = WorldToDevice().map(RectPath(ToQRectF(rect)));
    return CombineClip(p, false, mode);
}

TStatus TGPGraphics::SetClip(const TGPRect& rect, TCombineMode mode) { return SetClip(GpToRectF(rect), mode); }

TStatus TGPGraphics::SetClip(const TGPGraphicsPath* path, TCombineMode mode)
{
    if (!path)
        return SetStatus(TStatus::InvalidParameter);
    return CombineClip(path->ToQPainterPath(WorldToDevice()), false, mode);
}

TStatus TGPGraphics::SetClip(const TGPRegion* region, TCombineMode mode)
{
    if (!region)
        return SetStatus(TStatus::InvalidParameter);
    if (region->Infinite())
        return CombineClip(QPainterPath(), true, mode);
    return CombineClip(WorldToDevice().map(region->Path()), false, mode);
}

TStatus TGPGraphics::IntersectClip(const TGPRectF& rect) { return SetClip(rect, TCombineMode::Intersect); }
TStatus TGPGraphics::IntersectClip(const TGPRegion* region) { return SetClip(region, TCombineMode::Intersect); }
TStatus TGPGraphics::ExcludeClip(const TGPRectF& rect) { return SetClip(rect, TCombineMode::Exclude); }
TStatus TGPGraphics::ExcludeClip(const TGPRegion* region) { return SetClip(region, TCombineMode::Exclude); }

TStatus TGPGraphics::ResetClip()
{
    FState.Clip = TClip();
    FClipApplied = false;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::TranslateClip(float dx, float dy)
{
    if (!FState.Clip.Infinite) {
        const QTransform w2d = WorldToDevice();
        const QPointF v = w2d.map(QPointF(dx, dy)) - w2d.map(QPointF(0, 0));
        FState.Clip.Area.translate(v);
        FClipApplied = false;
    }
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetClip(TGPRegion* region) const
{
    if (!region)
        return SetStatus(TStatus::InvalidParameter);
    if (FState.Clip.Infinite) {
        region->MakeInfinite();
        return SetStatus(TStatus::Ok);
    }
    bool ok = false;
    const QTransform inv = WorldToDevice().inverted(&ok);
    if (!ok)
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    path.AddQPainterPath(inv.map(FState.Clip.Area));
    path.SetFillMode(FState.Clip.Area.fillRule() == Qt::WindingFill ? TFillMode::Winding : TFillMode::Alternate);
    *region = TGPRegion(&path);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetClipBounds(TGPRectF& rect) const
{
    bool ok = false;
    const QTransform inv = WorldToDevice().inverted(&ok);
    if (!ok)
        return SetStatus(TStatus::InvalidParameter);
    if (FState.Clip.Infinite)
        rect = FromQRectF(inv.mapRect(QRectF(InfiniteRegionOrigin, InfiniteRegionOrigin, InfiniteRegionSize,
                                             InfiniteRegionSize)));
    else
        rect = FromQRectF(inv.mapRect(FState.Clip.Area.boundingRect()));
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetVisibleClipBounds(TGPRectF& rect) const
{
    bool ok = false;
    const QTransform inv = WorldToDevice().inverted(&ok);
    if (!ok)
        return SetStatus(TStatus::InvalidParameter);
    QRectF r = DeviceBounds();
    if (!FState.Clip.Infinite)
        r = r.intersected(FState.Clip.Area.boundingRect());
    rect = FromQRectF(inv.mapRect(r));
    return SetStatus(TStatus::Ok);
}

bool TGPGraphics::IsClipEmpty() const
{
    return !FState.Clip.Infinite && GpInternal::ScanConvert(FState.Clip.Area).empty();
}

bool TGPGraphics::IsVisibleClipEmpty() const
{
    QPainterPath visible = RectPath(DeviceBounds());
    if (!FState.Clip.Infinite)
        visible = visible.intersected(FState.Clip.Area);
    return GpInternal::ScanConvert(visible).empty();
}

bool TGPGraphics::IsVisible(const TGPPointF& point) const
{
    const QPointF d = WorldToDevice().map(ToQPointF(point));
    const QPointF centre(std::floor(d.x()) + 0.5, std::floor(d.y()) + 0.5);
    if (!DeviceBounds().contains(centre))
        return false;
    return FState.Clip.Infinite || FState.Clip.Area.contains(centre);
}

bool TGPGraphics::IsVisible(const TGPRectF& rect) const
{
    QPainterPath visible = RectPath(DeviceBounds()).intersected(WorldToDevice().map(RectPath(ToQRectF(rect))));
    if (!FState.Clip.Infinite)
        visible = visible.intersected(FState.Clip.Area);
    return !GpInternal::ScanConvert(visible).empty();
}

// --- painting -------------------------------------------------------------------------------

QPainter* TGPGraphics::PrepareDevicePainter(bool withClip)
{
    if (!FPainter)
        return nullptr;
    if (FPainter->transform() != FBaseTransform)
        FPainter->setTransform(FBaseTransform);
    if (!withClip) {
        // The clip stays to be set by the next drawing that needs it.
        if (!FClipApplied && FPainter->hasClipping()) {
            FPainter->setClipping(false);
            FPainterClipKnown = false;
        }
    } else if (!FClipApplied) {
        if (FHasBaseClip) {
            FPainter->setClipPath(FBaseClip, Qt::ReplaceClip);
            if (!FState.Clip.Infinite)
                FPainter->setClipPath(FState.Clip.Area, Qt::IntersectClip);
            FPainterClipKnown = false;
        } else if (FState.Clip.Infinite) {
            FPainter->setClipping(false);
            FPainterClipKnown = false;
        } else if (!(FPainterClipKnown && FPainter->hasClipping() && FPainterClip == FState.Clip.Area)) {
            // A printer or PDF page gets each new clip as a path of its own: the same clip
            // again (the state put back after a drawing) is not sent twice.
            FPainter->setClipPath(FState.Clip.Area, Qt::ReplaceClip);
            FPainterClipKnown = FPrinterLike;
            FPainterClip = FPainterClipKnown ? FState.Clip.Area : QPainterPath();
        }
        FClipApplied = true;
    }
    const bool aa = FState.Smoothing == TSmoothingMode::AntiAlias || FState.Smoothing == TSmoothingMode::HighQuality;
    const bool smooth = FState.Interpolation != TInterpolationMode::NearestNeighbor;
    if (FPainter->testRenderHint(QPainter::Antialiasing) != aa)
        FPainter->setRenderHint(QPainter::Antialiasing, aa);
    if (FPainter->testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
        FPainter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const QPainter::CompositionMode mode = FState.Compositing == TCompositingMode::SourceCopy
        ? QPainter::CompositionMode_Source
        : QPainter::CompositionMode_SourceOver;
    if (FPainter->compositionMode() != mode)
        FPainter->setCompositionMode(mode);
    if (FPainter->pen().style() != Qt::NoPen)
        FPainter->setPen(Qt::NoPen);
    if (!FPainter->brushOrigin().isNull())
        FPainter->setBrushOrigin(0, 0);
    return FPainter;
}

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
    const TBrushType kind = brush->GetType();
    const bool asPixels = FPrinterLike && (kind == TBrushType::HatchFill || kind == TBrushType::TextureFill);
    // A polygon that holds the whole clip area paints exactly that area: the area is filled
    // without setting it up as the painter's clip, which for a complex area (text) costs as much
    // as a fill. Only while the clip is not in the painter yet (taking it out again would cost
    // as much), and not for brushes that paint a picture masked by the path's own coverage.
    // Without anti-aliasing, gradients could step differently along the shorter spans.
    const QPainterPath* paths = devicePaths;
    const bool antialias = FState.Smoothing == TSmoothingMode::AntiAlias || FState.Smoothing == TSmoothingMode::HighQuality;
    const bool fillClipArea = count == 1 && antialias && !FState.Clip.Infinite && !FClipApplied && !FHasBaseClip && !FPrinterLike
        && kind != TBrushType::PathGradient && ConvexPolygonHolds(devicePaths[0], FState.Clip.Area);
    if (fillClipArea)
        paths = &FState.Clip.Area;
    QPainter* p = PrepareDevicePainter(!fillClipArea);
    GpInternal::TFillContext ctx;
    ctx.Painter = p;
    ctx.WorldToDevice = WorldToDevice();
    ctx.RenderingOrigin = FState.RenderingOrigin;
    ctx.Antialias = p->testRenderHint(QPainter::Antialiasing);
    ctx.SmoothImages = FState.Interpolation != TInterpolationMode::NearestNeighbor;
    QRectF area = DeviceBounds();
    if (!FState.Clip.Infinite)
        area = area.intersected(FState.Clip.Area.boundingRect());
    if (FHasBaseClip)
        area = area.intersected(FBaseClip.boundingRect());
    ctx.PaintableArea = area;
    // Brushes that paint each pixel by its position alone may fill a large area part by part
    // (gradients are worked out along the spans, and shorter spans may round differently).
    const bool inParts = !FPrinterLike && (kind == TBrushType::SolidColor || kind == TBrushType::HatchFill);
    for (size_t i = 0; i < count; ++i) {
        const QPainterPath& devicePath = paths[i];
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
        // Vector devices place and smooth patterns their own way; the pattern goes to them as
        // pixels at the device's resolution instead.
        GpInternal::PaintInBands(p, devicePath.boundingRect().intersected(area).toAlignedRect(), devicePath,
                                 ctx.Antialias, [&](const QRect& band) {
                                     QImage img(band.size(), QImage::Format_ARGB32_Premultiplied);
                                     img.fill(0);
                                     QPainter ip(&img);
                                     ip.translate(-band.left(), -band.top());
                                     ip.setRenderHint(QPainter::SmoothPixmapTransform, ctx.SmoothImages);
                                     GpInternal::TFillContext bandContext = ctx;
                                     bandContext.Painter = &ip;
                                     bandContext.PaintableArea = QRectF(band);
                                     QPainterPath all;
                                     all.addRect(QRectF(band));
                                     brush->FillDevicePath(bandContext, all);
                                     return img;
                                 });
    }
    return SetStatus(TStatus::Ok);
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

bool TGPGraphics::StrokeAsVector(const TGPPen& pen, const TGPGraphicsPath& path, double scale)
{
    // Printers and PDF files stroke a plain pen themselves: a few bytes instead of the outline
    // of the stroke. Their line joins and miter limit mean what ours mean; dashes, compound
    // lines, inset pens, differing or special caps are widened here as on the screen.
    const TGPBrush* brush = pen.GetBrush();
    const TLineCap cap = pen.GetStartCap();
    const TLineJoin join = pen.GetLineJoin();
    const bool plain = brush->GetType() == TBrushType::SolidColor && pen.GetDashStyle() == TDashStyle::Solid
        && pen.GetCompoundArrayCount() == 0 && pen.GetAlignment() == TPenAlignment::Center && cap == pen.GetEndCap()
        && cap != TLineCap::Triangle && join != TLineJoin::MiterClipped && pen.GetWidth() > 0 && scale > 0
        && std::isfinite(scale) && std::isfinite(pen.GetWidth());
    if (!plain)
        return false;
    const Qt::PenCapStyle capStyle = cap == TLineCap::Round ? Qt::RoundCap
        : cap == TLineCap::Square                          ? Qt::SquareCap
                                                           : Qt::FlatCap;
    const Qt::PenJoinStyle joinStyle = join == TLineJoin::Round ? Qt::RoundJoin
        : join == TLineJoin::Bevel                              ? Qt::BevelJoin
                                                                : Qt::MiterJoin;
    QPen qpen(QColor::fromRgba(static_cast<const TGPSolidBrush*>(brush)->GetColor()), pen.GetWidth(), Qt::SolidLine,
              capStyle, joinStyle);
    qpen.setMiterLimit(pen.GetMiterLimit());
    QPainter* p = PrepareDevicePainter(true);
    p->setTransform(WorldToDevice() * FBaseTransform);
    p->strokePath(path.ToQPainterPath(), qpen);
    p->setTransform(FBaseTransform);
    return true;
}

TStatus TGPGraphics::StrokePath(const TGPPen* pen, const TGPGraphicsPath& path)
{
    if (!pen)
        return SetStatus(TStatus::InvalidParameter);
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    if (path.GetPointCount() == 0)
        return SetStatus(TStatus::Ok);
    const QTransform w2d = WorldToDevice();
    const double scale = std::sqrt(std::abs(w2d.determinant()));
    if (FPrinterLike && StrokeAsVector(*pen, path, scale))
        return SetStatus(TStatus::Ok);
    const int last = path.GetPointCount() - 1;
    std::vector<QPainterPath> pieces;
    // Without anti-aliasing a stroke narrower than a pixel would touch few pixel centres or none:
    // such a pen draws one device pixel wide, as a pen of width 0 does.
    const bool aliased = FState.Smoothing != TSmoothingMode::AntiAlias && FState.Smoothing != TSmoothingMode::HighQuality;
    const bool hairline = aliased && pen->GetWidth() * scale < 1;
    if (!(pen->GetWidth() > 0) || !(scale > 0) || !std::isfinite(scale) || hairline) {
        // A pen of width 0 is one device pixel wide whatever the transform.
        const auto figures = GpInternal::FlattenFigures(path.Points(), path.Types(), 0, last, w2d, 0.2);
        pieces = GpInternal::StrokePieces(figures, pen->StrokeStyle(1.0), 1);
    } else {
        const auto figures = GpInternal::FlattenFigures(path.Points(), path.Types(), 0, last, QTransform(), 0.2 / scale);
        pieces = GpInternal::StrokePieces(figures, pen->StrokeStyle(pen->GetWidth()), 1);
        for (QPainterPath& piece : pieces)
            piece = w2d.map(piece);
    }
    // An opaque colour may paint piece by piece (small paths rasterise much faster); anything
    // that blends must paint the whole area at once.
    const TGPBrush* brush = pen->GetBrush();
    const bool opaque = brush->GetType() == TBrushType::SolidColor
        && (static_cast<const TGPSolidBrush*>(brush)->GetColor() >> 24) == 0xFF
        && FState.Compositing == TCompositingMode::SourceOver && !FPrinterLike;
    // Pieces come in groups: few enough paths to keep the cost per path low, each small enough
    // for the rasteriser to take in one go. Qt hands the spans of a larger fill to worker
    // threads in batches, which for areas of this size costs more than it saves.
    if (opaque) {
        std::vector<QPainterPath> groups;
        double rows = 0;
        for (QPainterPath& piece : pieces) {
            const double h = piece.controlPointRect().height();
            if (groups.empty() || rows + h > RowsPerFill) {
                groups.push_back(std::move(piece));
                rows = h;
            } else {
                groups.back().addPath(piece);
                rows += h;
            }
        }
        return FillDevicePaths(brush, groups.data(), groups.size());
    }
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (const QPainterPath& piece : pieces)
        area.addPath(piece);
    return FillDevicePath(brush, area);
}

TStatus TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2)
{
    return DrawLine(pen, TGPPointF{x1, y1}, TGPPointF{x2, y2});
}

TStatus TGPGraphics::DrawLine(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2)
{
    TGPGraphicsPath path;
    path.AddLine(pt1, pt2);
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawLines(const TGPPen* pen, const TGPPointF* points, int count)
{
    if (!points || count < 2 || !AllFinite(points, count))
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    path.AddLines(points, count);
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle)
{
    TGPGraphicsPath path;
    if (path.AddArc(rect, startAngle, sweepAngle) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawBezier(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                const TGPPointF& pt4)
{
    TGPGraphicsPath path;
    path.AddBezier(pt1, pt2, pt3, pt4);
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawBeziers(const TGPPen* pen, const TGPPointF* points, int count)
{
    TGPGraphicsPath path;
    if (path.AddBeziers(points, count) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawRectangle(const TGPPen* pen, const TGPRectF& rect)
{
    if (!Finite(rect))
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    path.AddRectangle(rect);
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float width, float height)
{
    return DrawRectangle(pen, TGPRectF{x, y, width, height});
}

TStatus TGPGraphics::DrawRectangles(const TGPPen* pen, const TGPRectF* rects, int count)
{
    if (!rects || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    path.AddRectangles(rects, count);
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRectF& rect)
{
    TGPGraphicsPath path;
    if (path.AddEllipse(rect) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float width, float height)
{
    return DrawEllipse(pen, TGPRectF{x, y, width, height});
}

TStatus TGPGraphics::DrawPie(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle)
{
    TGPGraphicsPath path;
    if (path.AddPie(rect, startAngle, sweepAngle) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawPolygon(const TGPPen* pen, const TGPPointF* points, int count)
{
    if (!points || !AllFinite(points, count))
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    if (path.AddPolygon(points, count) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension)
{
    if (!points || !AllFinite(points, count))
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    if (path.AddCurve(points, count, tension) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawClosedCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension)
{
    if (!points || !AllFinite(points, count))
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    if (path.AddClosedCurve(points, count, tension) != TStatus::Ok)
        return SetStatus(path.GetLastStatus());
    return StrokePath(pen, path);
}

TStatus TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path)
{
    if (!path)
        return SetStatus(TStatus::InvalidParameter);
    return StrokePath(pen, *path);
}

TStatus TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRectF& rect)
{
    if (!Finite(rect))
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
    if (!rects || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path(TFillMode::Winding);
    path.AddRectangles(rects, count);
    return FillWorldPath(brush, path);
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
    return FillWorldPath(brush, *path);
}

TStatus TGPGraphics::FillRegion(const TGPBrush* brush, const TGPRegion* region)
{
    if (!region || !brush)
        return SetStatus(TStatus::InvalidParameter);
    if (region->Infinite())
        return FillDevicePath(brush, RectPath(DeviceBounds()));
    return FillDevicePath(brush, WorldToDevice().map(region->Path()));
}

// --- images ---------------------------------------------------------------------------------

TStatus TGPGraphics::DrawImageMapped(const TGPImage* image, const QTransform& imageToWorld, const QRectF& srcPixels,
                                     const TGPImageAttributes* attributes)
{
    if (!image || image->Image().isNull())
        return SetStatus(TStatus::InvalidParameter);
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    // Metafiles draw as vectors unless colours are adjusted, clipped to the source rectangle.
    if (const QPicture* vector = image->Vector(); vector && !(attributes && attributes->HasBitmapAdjustments())) {
        QPainter* p = PrepareDevicePainter();
        p->save();
        p->setTransform(QTransform::fromTranslate(-srcPixels.x(), -srcPixels.y()) * imageToWorld * WorldToDevice()
                        * FBaseTransform);
        p->setClipRect(srcPixels.intersected(QRectF(image->Image().rect())), Qt::IntersectClip);
        p->drawPicture(0, 0, *vector);
        p->restore();
        p->setTransform(FBaseTransform);
        return SetStatus(TStatus::Ok);
    }
    const QRect whole = image->Image().rect();
    const QRect src = srcPixels.toAlignedRect().intersected(whole);
    if (src.isEmpty())
        return SetStatus(TStatus::Ok);
    QImage part = src == whole ? image->Image() : image->Image().copy(src);
    if (attributes && attributes->HasBitmapAdjustments())
        part = attributes->Apply(part);
    // The part's pixel (0, 0) stands where the source rectangle's corner maps to.
    QTransform toDevice = QTransform::fromTranslate(src.x() - srcPixels.x(), src.y() - srcPixels.y()) * imageToWorld
        * WorldToDevice();
    QPainter* p = PrepareDevicePainter();
    const bool smooth = FState.Interpolation != TInterpolationMode::NearestNeighbor;
    // Strong reductions are prefiltered so that thin detail averages instead of aliasing.
    if (smooth && !toDevice.isRotating()) {
        const double sx = std::abs(toDevice.m11()), sy = std::abs(toDevice.m22());
        if ((sx < 0.5 || sy < 0.5) && part.width() > 1 && part.height() > 1) {
            const int w = std::max(1, int(std::ceil(part.width() * sx)));
            const int h = std::max(1, int(std::ceil(part.height() * sy)));
            const QImage reduced = part.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            toDevice = QTransform::fromScale(double(part.width()) / w, double(part.height()) / h) * toDevice;
            part = reduced;
        }
    }
    p->setTransform(toDevice * FBaseTransform);
    p->drawImage(QPointF(0, 0), part);
    p->setTransform(FBaseTransform);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, float x, float y)
{
    if (!image)
        return SetStatus(TStatus::InvalidParameter);
    // The image's physical size, in world units of this graphics.
    const double wInch = image->GetWidth() / double(image->GetHorizontalResolution());
    const double hInch = image->GetHeight() / double(image->GetVerticalResolution());
    const QTransform page = PageTransform();
    const double w = wInch * FDpiX / page.m11(), h = hInch * FDpiY / page.m22();
    return DrawImage(image, TGPRectF{x, y, float(w), float(h)});
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPRectF& destRect)
{
    if (!image)
        return SetStatus(TStatus::InvalidParameter);
    return DrawImage(image, destRect, 0, 0, float(image->GetWidth()), float(image->GetHeight()), TUnit::Pixel, nullptr);
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, float x, float y, float width, float height)
{
    return DrawImage(image, TGPRectF{x, y, width, height});
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPRect& destRect)
{
    return DrawImage(image, GpToRectF(destRect));
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPPointF* destPoints, int count)
{
    if (!image)
        return SetStatus(TStatus::InvalidParameter);
    return DrawImage(image, destPoints, count, 0, 0, float(image->GetWidth()), float(image->GetHeight()), TUnit::Pixel,
                     nullptr);
}

namespace {

// Source size in pixels from a source unit.
double SourceFactor(const TGPImage* image, TUnit unit, bool horizontal)
{
    const double dpi = horizontal ? image->GetHorizontalResolution() : image->GetVerticalResolution();
    switch (unit) {
    case TUnit::Point:
        return dpi / 72.0;
    case TUnit::Inch:
        return dpi;
    case TUnit::Document:
        return dpi / 300.0;
    case TUnit::Millimeter:
        return dpi / 25.4;
    default:
        return 1.0;
    }
}

} // namespace

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPRectF& destRect, float srcX, float srcY, float srcWidth,
                               float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes)
{
    const TGPPointF pts[3] = {{destRect.X, destRect.Y},
                              {destRect.X + destRect.Width, destRect.Y},
                              {destRect.X, destRect.Y + destRect.Height}};
    return DrawImage(image, pts, 3, srcX, srcY, srcWidth, srcHeight, srcUnit, attributes);
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPPointF* destPoints, int count, float srcX, float srcY,
                               float srcWidth, float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes)
{
    if (!image || !destPoints || count != 3 || !AllFinite(destPoints, 3) || !std::isfinite(srcX)
        || !std::isfinite(srcY) || !std::isfinite(srcWidth) || !std::isfinite(srcHeight))
        return SetStatus(TStatus::InvalidParameter);
    const double fx = SourceFactor(image, srcUnit, true), fy = SourceFactor(image, srcUnit, false);
    const QRectF src(srcX * fx, srcY * fy, srcWidth * fx, srcHeight * fy);
    if (!(src.width() > 0) || !(src.height() > 0))
        return SetStatus(TStatus::InvalidParameter);
    // Source pixel space onto the parallelogram.
    const QPointF p0 = ToQPointF(destPoints[0]), p1 = ToQPointF(destPoints[1]), p2 = ToQPointF(destPoints[2]);
    const QPointF ax = (p1 - p0) / src.width(), ay = (p2 - p0) / src.height();
    const QTransform imageToWorld(ax.x(), ax.y(), ay.x(), ay.y(), p0.x(), p0.y());
    return DrawImageMapped(image, imageToWorld, QRectF(0, 0, src.width(), src.height()).translated(src.topLeft()),
                           attributes);
}

TStatus TGPGraphics::Flush() { return SetStatus(TStatus::Ok); }
