// The graphics itself: its settings, the transforms from world to device, saved states, and
// stroking lines and shapes with a pen. Clip, fills and pictures have files of their own.
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpPictureMemory.h"
#include "platform/gdiplus/GpShownCut.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <new>

using GpInternal::AllFinite;
using GpInternal::FiniteRect;

namespace {

// Rows of device pixels an opaque pen fills at once, summed over the heights of the pieces
// it groups (see StrokePath).
constexpr double RowsPerFill = 40;

// The pieces of a stroke gathered into the paths it is filled with. Pieces of an opaque colour
// come in groups: few enough paths to keep the cost per path low, each small enough for the
// rasteriser to take in one go (Qt hands the spans of a larger fill to worker threads in
// batches, which for areas of this size costs more than it saves). Anything that blends is one
// path, filled at once.
class TStrokeGroups : public GpInternal::TStrokeSink {
public:
    explicit TStrokeGroups(bool inGroups) : FInGroups(inGroups)
    {
        if (!inGroups) {
            FPaths.emplace_back();
            FPaths.back().setFillRule(Qt::WindingFill);
        }
    }

    void Quad(const QPointF (&corners)[4]) override
    {
        double top = corners[0].y(), bottom = top;
        for (const QPointF& c : corners) {
            top = std::min(top, c.y());
            bottom = std::max(bottom, c.y());
        }
        if (StartsGroup(bottom - top)) {
            FPaths.emplace_back();
            FPaths.back().setFillRule(Qt::WindingFill);
        }
        GpInternal::AppendQuad(FPaths.back(), corners);
    }
    void Piece(const QPainterPath& piece) override
    {
        if (StartsGroup(piece.controlPointRect().height()))
            FPaths.push_back(piece);
        else
            FPaths.back().addPath(piece);
    }
    const std::vector<QPainterPath>& Paths() const { return FPaths; }
    std::vector<QPainterPath> TakePaths() { return std::move(FPaths); }
    size_t PieceCount() const { return FPieces; }

private:
    // Whether a piece of the height starts a new path.
    bool StartsGroup(double height)
    {
        ++FPieces;
        if (!FInGroups)
            return false;
        if (FPaths.empty() || FRows + height > RowsPerFill) {
            FRows = height;
            return true;
        }
        FRows += height;
        return false;
    }

    bool FInGroups;
    double FRows = 0;
    size_t FPieces = 0;
    std::vector<QPainterPath> FPaths;
};

// The finished pieces of recent strokes. A window paints the same lines at every repaint, and a
// long dashed line is hundreds of pieces: the device paths of a stroke are kept by everything
// they are made from (the path's points and types, the transform, the stroke style, whether the
// pen is one device pixel wide and whether the pieces go in groups) and used again for the very
// same stroke. Only strokes of many pieces are kept, at most StrokeCacheSize of them, the least
// recently used dropped first; one cache per thread.
constexpr size_t StrokeCacheSize = 48;
constexpr size_t StrokeCacheMinPieces = 32;

struct TStrokeKey {
    std::vector<TGPPointF> Points;
    std::vector<std::uint8_t> Types;
    std::array<qreal, 9> Map{};
    // What showed, for a stroke made of what shows alone (compound bands, inset pens).
    std::array<qreal, 4> Shown{};
    GpInternal::TStrokeStyle Style;
    bool DevicePixelWide = false;
    bool InGroups = false;
};

bool SameBits(const void* a, const void* b, size_t bytes)
{
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && SameBits(a.data(), b.data(), a.size() * sizeof(T));
}

// Every field of the key and of the style.
bool SameStroke(const TStrokeKey& a, const TStrokeKey& b)
{
    const GpInternal::TStrokeStyle& s = a.Style;
    const GpInternal::TStrokeStyle& t = b.Style;
    return a.DevicePixelWide == b.DevicePixelWide && a.InGroups == b.InGroups && SameBits(a.Points, b.Points)
        && SameBits(a.Types, b.Types) && SameBits(a.Map.data(), b.Map.data(), sizeof(a.Map))
        && SameBits(a.Shown.data(), b.Shown.data(), sizeof(a.Shown)) && SameBits(&s.Width, &t.Width, sizeof(double))
        && SameBits(s.Dashes, t.Dashes) && SameBits(&s.DashOffset, &t.DashOffset, sizeof(double))
        && s.StartCap == t.StartCap && s.EndCap == t.EndCap && s.DashCap == t.DashCap && s.Join == t.Join
        && SameBits(&s.MiterLimit, &t.MiterLimit, sizeof(double)) && s.Alignment == t.Alignment
        && SameBits(s.Compound, t.Compound);
}

struct TStrokeEntry {
    TStrokeKey Key;
    std::vector<QPainterPath> Paths;
};

std::list<TStrokeEntry>& StrokeCache()
{
    thread_local std::list<TStrokeEntry> cache;
    return cache;
}

// The kept paths of the stroke, now the most recently used; nullptr when not kept.
const std::vector<QPainterPath>* FindStroke(const TStrokeKey& key)
{
    std::list<TStrokeEntry>& cache = StrokeCache();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (SameStroke(it->Key, key)) {
            cache.splice(cache.begin(), cache, it);
            return &cache.front().Paths;
        }
    return nullptr;
}

const std::vector<QPainterPath>& KeepStroke(TStrokeKey key, std::vector<QPainterPath> paths)
{
    std::list<TStrokeEntry>& cache = StrokeCache();
    cache.push_front(TStrokeEntry{std::move(key), std::move(paths)});
    if (cache.size() > StrokeCacheSize)
        cache.pop_back();
    return cache.front().Paths;
}

} // namespace

void GpInternal::DropKeptStrokes()
{
    StrokeCache().clear();
}

TGPGraphics::TGPGraphics(TGPImage* image)
{
    GpPictureMemory::KeepFillThreads();
    if (!image || image->Image().isNull()) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    QImage& target = image->ImageRef();
    if (target.format() == QImage::Format_Indexed8 || target.depth() < 8
        || target.format() == QImage::Format_Grayscale16)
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
    FDeviceToPixels = FPainter->deviceTransform();
}

TGPGraphics::TGPGraphics(QPainter* painter, bool devicePixels) : FPainter(painter), FExternal(true)
{
    GpPictureMemory::KeepFillThreads();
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
    // A destructor throws nothing: a layer that cannot be laid for want of memory is noted, for
    // whoever delivers the paint to report.
    if (FLayer) {
        try {
            EndClipLayer();
        } catch (const std::bad_alloc&) {
            GpPictureMemory::NoteShortage();
        }
    }
    if (FExternal && FPainter)
        FPainter->restore();
    else if (FOwnPainter)
        FOwnPainter->end();
}

void TGPGraphics::InitPainter()
{
    FDeviceToPixels = FPainter->deviceTransform();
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
    case TUnit::Pixel: break;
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

QTransform TGPGraphics::WorldToDevice() const
{
    return FState.World * PageTransform();
}

QTransform TGPGraphics::WorldToPixels() const
{
    return WorldToDevice() * FDeviceToPixels;
}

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

TStatus TGPGraphics::TransformPoints(TCoordinateSpace destSpace, TCoordinateSpace srcSpace, TGPPointF* points,
                                     int count)
{
    if (!points || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    auto toDevice = [&](TCoordinateSpace s) {
        switch (s) {
        case TCoordinateSpace::World: return WorldToDevice();
        case TCoordinateSpace::Page: return PageTransform();
        case TCoordinateSpace::Device: break;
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
    if (FLayer)
        EndClipLayer();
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

// --- painting -------------------------------------------------------------------------------

QPainter* TGPGraphics::PrepareDevicePainter(bool withClip, const QRectF* bounds, bool insideClip)
{
    if (!PreparePainter(withClip, bounds, insideClip))
        return nullptr;
    if (FPainter->transform() != FBaseTransform)
        FPainter->setTransform(FBaseTransform);
    if (FPainter->pen().style() != Qt::NoPen)
        FPainter->setPen(Qt::NoPen);
    if (FPainter->brush().style() != Qt::NoBrush)
        FPainter->setBrush(Qt::NoBrush);
    if (!FPainter->brushOrigin().isNull())
        FPainter->setBrushOrigin(0, 0);
    return FPainter;
}

bool TGPGraphics::ClipCovers(const QRectF& bounds, bool insideClip) const
{
    // A vector device keeps a clip for every change of it, so a drawing that lies wholly
    // inside both the clip it needs and the clip the painter has goes without a change.
    if (!FPrinterLike || FHasBaseClip || !bounds.isValid())
        return false;
    const QPainterPath box = GpInternal::RectPath(bounds);
    if (!insideClip && !FState.Clip.Infinite && !GpInternal::ConvexPolygonHolds(FState.Clip.Area, box))
        return false;
    if (!FPainter->hasClipping())
        return true;
    return FPainterClipKnown && GpInternal::ConvexPolygonHolds(FPainterClip, box);
}

void TGPGraphics::ApplyClip()
{
    // A raster painter lays a clip out over every row its edges span: one far larger than the
    // device goes to it as what the device shows of it.
    const auto shownClipArea = [this] {
        return FPrinterLike
            ? FState.Clip.Area
            : GpInternal::ShownClip(FState.Clip.Area, DeviceBoundsNear(), GpInternal::DevicePixel(FBaseTransform));
    };
    if (ClipInMask()) {
        // The mask laid on the band afterwards holds the clip.
        if (FPainter->hasClipping())
            FPainter->setClipping(false);
        FPainterClipKnown = false;
        FClipApplied = true;
        return;
    }
    if (FLayer && !WantsClipLayer())
        EndClipLayer();
    if (WantsClipLayer()) {
        if (!FLayer)
            BeginClipLayer();
        FClipApplied = true;
        return;
    }
    // Clip areas are in device coordinates: the painter takes them through its transform, which
    // text, strokes and pictures on printers leave set to their own.
    if ((FHasBaseClip || !FState.Clip.Infinite) && FPainter->transform() != FBaseTransform)
        FPainter->setTransform(FBaseTransform);
    if (FHasBaseClip) {
        FPainter->setClipPath(FBaseClip, Qt::ReplaceClip);
        if (!FState.Clip.Infinite)
            FPainter->setClipPath(shownClipArea(), Qt::IntersectClip);
        FPainterClipKnown = false;
    } else if (FState.Clip.Infinite) {
        if (FPainter->hasClipping())
            FPainter->setClipping(false);
        FPainterClipKnown = false;
    } else if (!(FPainterClipKnown && FPainter->hasClipping() && FPainterClip == FState.Clip.Area)) {
        // The same clip again (the state put back after a drawing) is not set twice: a printer
        // or PDF page gets each new clip as a path of its own, and a raster painter lays each
        // out anew over the device's rows (for every element of a pattern in an elliptic field).
        FPainter->setClipPath(shownClipArea(), Qt::ReplaceClip);
        FPainterClipKnown = true;
        FPainterClip = FState.Clip.Area;
    }
    FClipApplied = true;
}

bool TGPGraphics::PreparePainter(bool withClip, const QRectF* bounds, bool insideClip)
{
    if (!FPainter)
        return false;
    // The layer of a clip takes drawings made under that clip alone, in the usual blending.
    if (FLayer && (!withClip || FState.Compositing != TCompositingMode::SourceOver))
        EndClipLayer();
    if (!withClip) {
        // The clip stays to be set by the next drawing that needs it.
        if (!FClipApplied && FPainter->hasClipping()) {
            FPainter->setClipping(false);
            FPainterClipKnown = false;
        }
    } else if (!FClipApplied && !(bounds && ClipCovers(*bounds, insideClip))) {
        ApplyClip();
    }
    if (FLayer)
        FLayer->Drawn = true;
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
    return true;
}

bool TGPGraphics::StrokeAsVector(const TGPPen& pen, const TGPGraphicsPath& path, double scale, bool devicePixelWide)
{
    // Printers and PDF files stroke a plain pen themselves: a few bytes instead of the outline
    // of the stroke. Their line joins, miter limit and dash patterns (in widths, from the
    // offset, each figure starting anew) mean what ours mean; compound lines, inset pens,
    // differing or special caps, dash caps unlike the line's and dashes too many to draw are
    // widened here as on the screen. A pen one device pixel wide (width 0, or a hairline
    // without anti-aliasing) goes as a stroke of that width along the path in device
    // coordinates, so that its dashes keep their length in device pixels whatever the transform.
    const TGPBrush* brush = pen.GetBrush();
    const TLineCap cap = pen.GetStartCap();
    const TLineJoin join = pen.GetLineJoin();
    const bool plain = brush->GetType() == TBrushType::SolidColor && pen.GetCompoundArrayCount() == 0
        && pen.GetAlignment() == TPenAlignment::Center && cap == pen.GetEndCap() && cap != TLineCap::Triangle
        && join != TLineJoin::MiterClipped && (devicePixelWide || pen.GetWidth() > 0) && scale > 0
        && std::isfinite(scale) && std::isfinite(pen.GetWidth());
    if (!plain)
        return false;
    const QTransform w2d = WorldToDevice();
    const double width = devicePixelWide ? 1.0 : double(pen.GetWidth());
    const QPainterPath shape = devicePixelWide ? w2d.map(path.ToQPainterPath()) : path.ToQPainterPath();
    const GpInternal::TStrokeStyle style = pen.StrokeStyle(1.0);
    QList<qreal> dashes;
    if (pen.GetDashStyle() != TDashStyle::Solid) {
        const bool sameCaps = (pen.GetDashCap() == TDashCap::Flat && cap == TLineCap::Flat)
            || (pen.GetDashCap() == TDashCap::Round && cap == TLineCap::Round);
        double period = 0;
        for (double d : style.Dashes)
            period += d;
        if (!sameCaps || style.Dashes.size() < 2 || !(period > 1e-9) || !std::isfinite(style.DashOffset))
            return false;
        const double length = shape.length() / width;
        if (!std::isfinite(length) || length / period * double(style.Dashes.size()) > GpInternal::MaxDashPieces)
            return false;
        for (double d : style.Dashes)
            dashes.append(d);
    }
    const Qt::PenCapStyle capStyle = cap == TLineCap::Round ? Qt::RoundCap
        : cap == TLineCap::Square                           ? Qt::SquareCap
                                                            : Qt::FlatCap;
    const Qt::PenJoinStyle joinStyle = join == TLineJoin::Round ? Qt::RoundJoin
        : join == TLineJoin::Bevel                              ? Qt::BevelJoin
                                                                : Qt::MiterJoin;
    QPen qpen(QColor::fromRgba(static_cast<const TGPSolidBrush*>(brush)->GetColor()), width, Qt::SolidLine, capStyle,
              joinStyle);
    qpen.setMiterLimit(pen.GetMiterLimit());
    if (!dashes.isEmpty()) {
        qpen.setDashPattern(dashes);
        qpen.setDashOffset(style.DashOffset);
    }
    // What the stroke can cover: the path grown by half the width, by the miters of its
    // corners (at most the miter limit) and by the diagonal of square caps. A frame drawn inside
    // its label then needs no clip.
    const double factor = GpInternal::StrokeReachFactor(shape, joinStyle == Qt::MiterJoin, capStyle == Qt::SquareCap,
                                                        std::max(double(pen.GetMiterLimit()), M_SQRT2));
    const double reach = width / 2.0 * factor * (devicePixelWide ? 1.0 : scale) + 1;
    const QRectF deviceBounds = devicePixelWide ? shape.controlPointRect() : w2d.mapRect(shape.controlPointRect());
    const QRectF bounds = deviceBounds.adjusted(-reach, -reach, reach, reach);
    if (!PreparePainter(true, &bounds))
        return true;
    // The pen and the transform stay for the strokes that follow; the next fill puts back its own.
    const QTransform toPage = devicePixelWide ? FBaseTransform : w2d * FBaseTransform;
    if (FPainter->transform() != toPage)
        FPainter->setTransform(toPage);
    if (FPainter->pen() != qpen)
        FPainter->setPen(qpen);
    if (FPainter->brush().style() != Qt::NoBrush)
        FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPath(shape);
    return true;
}

std::optional<QRectF> TGPGraphics::ShownDeviceArea() const
{
    QRectF area = DeviceBounds();
    if (area.isEmpty())
        return std::nullopt;
    if (!FState.Clip.Infinite)
        area = area.intersected(FState.Clip.Area.boundingRect());
    // Two pixels of the device in device coordinates: the painter's own transform may make a
    // pixel larger or smaller than a unit of them.
    const double pixel = std::min(std::hypot(FBaseTransform.m11(), FBaseTransform.m12()),
                                  std::hypot(FBaseTransform.m21(), FBaseTransform.m22()));
    const double margin = 2 / pixel;
    if (!std::isfinite(margin))
        return std::nullopt;
    return area.adjusted(-margin, -margin, margin, margin);
}

namespace {

// The shown device area in the coordinates of a stroke's figures: device coordinates for a pen
// one device pixel wide, world coordinates otherwise (the bounds of the area mapped back).
std::optional<QRectF> ShownOfFigures(const std::optional<QRectF>& device, const QTransform& worldToDevice,
                                     bool devicePixelWide)
{
    if (!device || devicePixelWide)
        return device;
    bool invertible = false;
    const QTransform back = worldToDevice.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QRectF world = back.mapRect(*device);
    if (!std::isfinite(world.x()) || !std::isfinite(world.y()) || !std::isfinite(world.width())
        || !std::isfinite(world.height()))
        return std::nullopt;
    return world;
}

// Whether the path's points reach more than twice as far as what the device shows, across or
// along (none of which can be told without what shows).
bool ReachesFarBeyond(const TGPGraphicsPath& path, const QTransform& worldToDevice, const std::optional<QRectF>& shown)
{
    if (!shown || path.GetPointCount() < 2)
        return false;
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const TGPPointF& p : path.Points()) {
        const QPointF q = worldToDevice.map(ToQPointF(p));
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        top = std::min(top, q.y());
        bottom = std::max(bottom, q.y());
    }
    return right - left > 2 * shown->width() || bottom - top > 2 * shown->height();
}

} // namespace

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
    // Without anti-aliasing a stroke narrower than a pixel would touch few pixel centres or none:
    // such a pen draws one device pixel wide, as a pen of width 0 does.
    const bool aliased =
        FState.Smoothing != TSmoothingMode::AntiAlias && FState.Smoothing != TSmoothingMode::HighQuality;
    const bool hairline = aliased && pen->GetWidth() * scale < 1;
    const bool devicePixelWide = !(pen->GetWidth() > 0) || !(scale > 0) || !std::isfinite(scale) || hairline;
    if (FPrinterLike && StrokeAsVector(*pen, path, scale, devicePixelWide))
        return SetStatus(TStatus::Ok);
    const int last = path.GetPointCount() - 1;
    // An opaque colour may paint piece by piece (small paths rasterise much faster); anything
    // that blends must paint the whole area at once.
    const TGPBrush* brush = pen->GetBrush();
    const bool opaque = brush->GetType() == TBrushType::SolidColor
        && (static_cast<const TGPSolidBrush*>(brush)->GetColor() >> 24) == 0xFF
        && FState.Compositing == TCompositingMode::SourceOver && !FPrinterLike;
    TStrokeKey key;
    key.DevicePixelWide = devicePixelWide;
    key.InGroups = opaque;
    key.Style = pen->StrokeStyle(key.DevicePixelWide ? 1.0 : pen->GetWidth());
    key.Points = path.Points();
    key.Types = path.Types();
    key.Map = {w2d.m11(), w2d.m12(), w2d.m13(), w2d.m21(), w2d.m22(), w2d.m23(), w2d.m31(), w2d.m32(), w2d.m33()};
    // Compound bands and inset pens cost path operations that grow faster than the dashes they
    // are made of, and the dashes of a path that reaches far beyond what the device shows cost
    // their pixels' rasterising there: only what can show is made (in the coordinates of the
    // figures).
    std::optional<QRectF> shown;
    if (GpInternal::StrokeHasBands(key.Style) || ReachesFarBeyond(path, w2d, ShownDeviceArea()))
        shown = ShownOfFigures(ShownDeviceArea(), w2d, key.DevicePixelWide);
    if (shown)
        key.Shown = {shown->x(), shown->y(), shown->width(), shown->height()};
    if (const std::vector<QPainterPath>* kept = FindStroke(key)) {
        const std::vector<QPainterPath> paths = *kept; // (shared, not copied)
        return FillDevicePaths(brush, paths.data(), paths.size());
    }
    const QRectF* near = shown ? &*shown : nullptr;
    TStrokeGroups groups(opaque);
    if (key.DevicePixelWide) {
        // A pen of width 0 is one device pixel wide whatever the transform.
        const auto figures =
            GpInternal::FlattenFigures(path.Points(), path.Types(), 0, last, w2d, StrokeFlatnessPixels);
        GpInternal::StrokePiecesTo(figures, key.Style, QTransform(), groups, near);
    } else {
        const auto figures = GpInternal::FlattenFigures(path.Points(), path.Types(), 0, last, QTransform(),
                                                        StrokeFlatnessPixels / scale);
        GpInternal::StrokePiecesTo(figures, key.Style, w2d, groups, near);
    }
    if (groups.PieceCount() < StrokeCacheMinPieces)
        return FillDevicePaths(brush, groups.Paths().data(), groups.Paths().size());
    const std::vector<QPainterPath> paths = KeepStroke(std::move(key), groups.TakePaths());
    return FillDevicePaths(brush, paths.data(), paths.size());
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
    if (!FiniteRect(rect))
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

TStatus TGPGraphics::Flush()
{
    if (FLayer)
        EndClipLayer();
    return SetStatus(TStatus::Ok);
}
