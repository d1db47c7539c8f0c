/*
 * Plays drawing calls onto a QPainter: logical shapes go through the world and page transforms
 * into picture coordinates, where they are filled, stroked, or gathered in a path. The current
 * state (mapping, clip, pen, brush, position) sits in FState, which SaveDC copies and RestoreDC
 * brings back whole, while the object table and the open path lie outside it. Setters that touch
 * the mapping rebuild the combined transforms at once, so shapes drawn earlier, the clip and the
 * path keep the mapping they were made with. Closed shapes pass through Shape, and lines that go
 * on from the current position through Continue. Clip changes end in ApplyClip, which relies on
 * the painter's save level that the constructor opened.
 */
#include "platform/gdi/GdiPlayer.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GdiPlayer {

namespace {

// Raster operations of pens and brushes.
constexpr int Rop2Black = 1;
// Pens and area fills stop before drawing under this operation. Black and white replace the
// colour, and other operation codes draw with the pen's or brush's own colour.
constexpr int Rop2Nop = 11;
constexpr int Rop2White = 16;

// Bounds of an area without clip: far beyond any picture.
constexpr double Everywhere = 4194304;
// Widest pen in picture pixels without a frame (with one: as wide as the frame's longer side).
constexpr double WidestPen = 8192;
// Most dashes of one stroke: a pattern that would cut a path in more draws it solid.
constexpr double MostDashes = 5000;

// The factor by which the transform scales areas. Its square root serves as the mean length scale
// for pen widths, which a rotation leaves alone: scales of 4 and 1 give a determinant of 4 and a
// width factor of 2.
double Determinant(const QTransform& t)
{
    return t.m11() * t.m22() - t.m12() * t.m21();
}

// The pen drawn solid where its dashes along the path would be too many to draw.
QPen BoundDashes(QPen pen, const QPainterPath& path)
{
    if (pen.style() != Qt::CustomDashLine)
        return pen;
    // Qt counts dash lengths in pen widths, and a pen of width 0 counts them in pixels, hence the
    // factor of at least 1. Dashes {3, 1} at width 2 have a period of 8, so a path longer than
    // 40000 is drawn solid.
    double period = 0;
    for (const qreal d : pen.dashPattern())
        period += d;
    period *= std::max(pen.widthF(), 1.0);
    // Written as a negation so that a NaN period also ends in a solid line.
    if (!(period > 0) || path.length() / period > MostDashes)
        pen.setStyle(Qt::SolidLine);
    return pen;
}

// Rejects NaN and infinity, and also huge finite values, so that products with the page transform
// stay well inside the range of a double.
bool Finite(const QTransform& t)
{
    for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1.0e12)
            return false;
    return true;
}

QPainterPath RectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// Repeats the first point at the end unless it is there already; an empty polygon stays empty.
QPolygonF Closed(QPolygonF polygon)
{
    if (!polygon.isEmpty() && polygon.first() != polygon.last())
        polygon << polygon.first();
    return polygon;
}

} // namespace

// The first save keeps the caller's painter state. The hints and the frame clip are set on top of
// it, so they hold for the player's whole life and ApplyClip cannot lose them.
TPlayer::TPlayer(QPainter& painter, const TSetup& setup) : FPainter(painter), FSetup(setup)
{
    FState.MapMode = setup.MapMode;
    FState.WindowOrg = setup.WindowOrg;
    FState.WindowExt = setup.WindowExt;
    FState.ViewportOrg = setup.ViewportOrg;
    FState.ViewportExt = setup.ViewportExt;
    UpdateTransform();
    FPainter.save();
    FPainter.setRenderHint(QPainter::Antialiasing);
    FPainter.setRenderHint(QPainter::TextAntialiasing);
    if (!FSetup.Frame.isEmpty())
        FPainter.setClipRect(FSetup.Frame, Qt::IntersectClip);
    // The level that the clip of the records is set on, and replaced by restoring it.
    FPainter.save();
}

// Two restores answer the two saves of the constructor: the level of the records' clip, then the
// level of the hints and the frame. ApplyClip keeps this depth by pairing its own restore with a
// save.
TPlayer::~TPlayer()
{
    FPainter.restore();
    FPainter.restore();
}

// --- objects ------------------------------------------------------------------------------

void TPlayer::AddObject(TObject object)
{
    // No slot below FFirstFree is free, so a table full of objects is not searched again and again.
    while (FFirstFree < FObjects.size() && FObjects[FFirstFree].Kind != TObject::TKind::Free)
        ++FFirstFree;
    // Reuses the lowest free slot before the table grows. When the table has MaxObjects entries
    // and none is free, the object is dropped.
    if (FFirstFree < FObjects.size())
        FObjects[FFirstFree++] = std::move(object);
    else if (FObjects.size() < MaxObjects)
        FObjects.push_back(std::move(object));
}

// Stores an object under an index chosen by the caller. Growing the table can leave free slots in
// between; they lie at or above FFirstFree, so AddObject still finds them.
void TPlayer::PutObject(std::uint32_t index, TObject object)
{
    if (index >= MaxObjects)
        return;
    if (index >= FObjects.size())
        FObjects.resize(std::size_t(index) + 1);
    // Storing a free entry opens a slot, so the search start has to move down to it, or AddObject
    // would pass it by.
    if (object.Kind == TObject::TKind::Free)
        FFirstFree = std::min<std::size_t>(FFirstFree, index);
    FObjects[index] = std::move(object);
}

// Empties the slot without moving the others, so their indexes stay valid. The current pen, brush
// and font are copies in FState and outlive the deletion.
void TPlayer::DeleteObject(std::uint32_t index)
{
    if (index >= FObjects.size())
        return;
    FObjects[index] = TObject();
    FFirstFree = std::min<std::size_t>(FFirstFree, index);
}

const TObject* TPlayer::Object(std::uint32_t index) const
{
    return index < FObjects.size() && FObjects[index].Kind != TObject::TKind::Free ? &FObjects[index] : nullptr;
}

// Copies the object's description into the state. A region is not kept as a current object:
// selecting it replaces the clip. An unknown or free index changes nothing.
void TPlayer::SelectObject(std::uint32_t index)
{
    const TObject* object = Object(index);
    if (!object)
        return;
    switch (object->Kind) {
    case TObject::TKind::Pen: FState.Pen = object->Pen; break;
    case TObject::TKind::Brush: FState.Brush = object->Brush; break;
    case TObject::TKind::Font: FState.Font = object->Font; break;
    case TObject::TKind::Region: SelectClipRegion(object->Region, TClipMode::Copy); break;
    default: break;
    }
}

// An empty result means that the number names no stock brush, which lets SelectStockObject go on
// to pens and fonts. Numbers 0 to 4 index the greys, so 1 gives 192.
std::optional<TBrushDesc> TPlayer::StockBrush(std::uint32_t which)
{
    static constexpr int greys[] = {255, 192, 128, 64, 0};
    TBrushDesc brush;
    if (which <= 4)
        brush.Color = QColor(greys[which], greys[which], greys[which]);
    else if (which == 5)
        brush.Style = TBrushDesc::TStyle::Null;
    else if (which != 18) // the brush of the device context's colour: white
        return std::nullopt;
    return brush;
}

void TPlayer::SelectStockObject(std::uint32_t which)
{
    if (const std::optional<TBrushDesc> brush = StockBrush(which)) {
        FState.Brush = *brush;
        return;
    }
    switch (which) {
    case 6:  // white pen
    case 7:  // black pen
    case 19: // the pen of the device context's colour: black
        FState.Pen = TPenDesc();
        FState.Pen.Color = which == 6 ? Qt::white : Qt::black;
        break;
    case 8: FState.Pen = TPenDesc{PenNull, 0, true, Qt::black, {}}; break;
    case 10: // fixed-pitch fonts
    case 11:
    case 16:
        FState.Font = TFontDesc();
        FState.Font.Face = QStringLiteral("Courier New");
        break;
    case 12: // proportional fonts
    case 13:
    case 14:
    case 17: FState.Font = TFontDesc(); break;
    default: break;
    }
}

// --- state ----------------------------------------------------------------------------------

void TPlayer::SetMiterLimit(double limit)
{
    // The comparisons fail for NaN as well, and a refused limit leaves the previous one in force.
    if (std::isfinite(limit) && limit >= 1 && limit <= 1000)
        FState.MiterLimit = limit;
}

void TPlayer::SaveDC()
{
    if (FSaved.size() < MaxSavedStates)
        FSaved.push_back(FState);
}

// A negative number counts back from the latest save, a positive one counts from the first,
// starting at 1. With three saved states, -1 and 3 both restore the third, and -3 and 1 both the
// first. Zero or a number out of range changes nothing.
void TPlayer::RestoreDC(int which)
{
    std::size_t keep;
    if (which < 0) {
        const std::size_t back = std::size_t(-std::int64_t(which));
        if (back > FSaved.size())
            return;
        keep = FSaved.size() - back;
    } else {
        if (which == 0 || std::size_t(which) > FSaved.size())
            return;
        keep = std::size_t(which) - 1;
    }
    // The restored state and those saved after it leave the stack. The transforms and the
    // painter's clip are derived from FState, so both have to be rebuilt here.
    FState = FSaved[keep];
    FSaved.resize(keep);
    UpdateTransform();
    ApplyClip();
}

// --- mapping --------------------------------------------------------------------------------

void TPlayer::UpdateTransform()
{
    double sx = 1, sy = 1;
    // The fixed-unit modes are tested as a range, so their enumerators must stay contiguous from
    // LoMetric to Twips. Modes outside the test keep a scale of 1 and use just the origins.
    if (FState.MapMode == TMapMode::Isotropic || FState.MapMode == TMapMode::Anisotropic
        || (FState.MapMode >= TMapMode::LoMetric && FState.MapMode <= TMapMode::Twips)) {
        sx = FState.ViewportExt.width() / FState.WindowExt.width();
        sy = FState.ViewportExt.height() / FState.WindowExt.height();
    }
    if (FState.MapMode == TMapMode::Isotropic) {
        // The same scale both ways: the smaller, each keeping its direction.
        const double scale = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(scale, sx);
        sy = std::copysign(scale, sy);
    }
    // Puts the window origin on the viewport origin. With a scale of 0.5, window origin 100 and
    // viewport origin 20, the offset is 20 - 50 = -30, and x = 300 lands on 120, which is (300 -
    // 100) * 0.5 + 20.
    const QTransform page(sx, 0, 0, sy, FState.ViewportOrg.x() - FState.WindowOrg.x() * sx,
                          FState.ViewportOrg.y() - FState.WindowOrg.y() * sy);
    // Qt applies the left factor first: world, then page, then device to picture. FToDevice is
    // kept apart because PicturePen measures pens in device pixels.
    FToDevice = FState.World * page;
    FToPicture = FToDevice * FSetup.DeviceToPicture;
}

// Makes the window as many units as the device measures, over the device's size in pixels. A
// device 320 mm and 1280 pixels wide at 10 units per millimetre gives 3200 units, or 0.4 pixels
// each. The negative height makes y grow upwards.
void TPlayer::MetricExtents(double unitsPerMillimetre)
{
    FState.WindowExt = FSetup.DeviceMillimetres * unitsPerMillimetre;
    FState.ViewportExt = QSizeF(FSetup.DevicePixels.width(), -FSetup.DevicePixels.height());
}

void TPlayer::SetMapMode(TMapMode mode)
{
    // Setting the current mode again must not reset the extents, which matters for Isotropic after
    // SetWindowExt or SetViewportExt.
    if (mode == FState.MapMode)
        return;
    switch (mode) {
    case TMapMode::Text: FState.WindowExt = FState.ViewportExt = QSizeF(1, 1); break;
    case TMapMode::LoMetric:
    case TMapMode::Isotropic: MetricExtents(10); break;
    case TMapMode::HiMetric: MetricExtents(100); break;
    case TMapMode::LoEnglish: MetricExtents(100 / 25.4); break;
    case TMapMode::HiEnglish: MetricExtents(1000 / 25.4); break;
    case TMapMode::Twips: MetricExtents(1440 / 25.4); break;
    case TMapMode::Anisotropic: break; // keeps the extents of the mode before
    default: return;
    }
    // Without a device size the metric extents would be zero and UpdateTransform would divide by
    // zero, so one unit becomes one pixel.
    if (FSetup.DeviceMillimetres.isEmpty() || FSetup.DevicePixels.isEmpty())
        FState.WindowExt = FState.ViewportExt = QSizeF(1, 1);
    FState.MapMode = mode;
    UpdateTransform();
}

void TPlayer::SetWindowOrg(QPointF origin)
{
    FState.WindowOrg = origin;
    UpdateTransform();
}

void TPlayer::SetViewportOrg(QPointF origin)
{
    FState.ViewportOrg = origin;
    UpdateTransform();
}

// Extents can be changed in the two free modes alone. Zero is refused because UpdateTransform
// divides by the window extent; negative values are allowed and flip the axis.
bool TPlayer::ExtentAllowed(QSizeF extent) const
{
    return (FState.MapMode == TMapMode::Isotropic || FState.MapMode == TMapMode::Anisotropic) && extent.width() != 0
        && extent.height() != 0 && std::isfinite(extent.width()) && std::isfinite(extent.height());
}

void TPlayer::SetWindowExt(QSizeF extent)
{
    if (ExtentAllowed(extent)) {
        FState.WindowExt = extent;
        UpdateTransform();
    }
}

void TPlayer::SetViewportExt(QSizeF extent)
{
    if (ExtentAllowed(extent)) {
        FState.ViewportExt = extent;
        UpdateTransform();
    }
}

// Goes through SetWindowExt, so the result meets the same conditions: a numerator of 0 gives a
// zero extent, which is refused.
void TPlayer::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        SetWindowExt(QSizeF(FState.WindowExt.width() * xNum / xDenom, FState.WindowExt.height() * yNum / yDenom));
}

void TPlayer::ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        SetViewportExt(QSizeF(FState.ViewportExt.width() * xNum / xDenom, FState.ViewportExt.height() * yNum / yDenom));
}

void TPlayer::ModifyWorldTransform(const QTransform& transform, int mode)
{
    QTransform world;
    // Mode 1 resets to identity, 2 applies the new transform before the current one, 3 applies it
    // after, and 4 replaces it. With a current scale of 2 and a new shift of 10, x = 5 becomes 30
    // in mode 2 and 20 in mode 3.
    switch (mode) {
    case 1: break;
    case 2: world = transform * FState.World; break;
    case 3: world = FState.World * transform; break;
    case 4: world = transform; break;
    default: return;
    }
    if (!Finite(world))
        return;
    FState.World = world;
    UpdateTransform();
}

// --- clipping -------------------------------------------------------------------------------

QPainterPath TPlayer::Everything() const
{
    return RectPath(QRectF(-Everywhere, -Everywhere, 2 * Everywhere, 2 * Everywhere));
}

// Intersecting can only narrow a painter's clip, so the old one is dropped by going back to the
// saved level, and the meta region and the clip are set afresh. Other painter saves must be closed
// before this is called.
void TPlayer::ApplyClip()
{
    FPainter.restore();
    FPainter.save();
    if (FState.Meta)
        FPainter.setClipPath(*FState.Meta, Qt::IntersectClip);
    if (FState.Clip)
        FPainter.setClipPath(*FState.Clip, Qt::IntersectClip);
}

// Takes an area in picture coordinates. The result is built in a copy, so a combination that fails
// leaves the clip as it was. A clip without a value means no limit, which differs from an empty
// path, where nothing shows.
void TPlayer::CombineClip(const QPainterPath& area, TClipMode mode)
{
    std::optional<QPainterPath> clip = FState.Clip;
    switch (mode) {
    case TClipMode::Copy: clip = area; break;
    case TClipMode::And:
        if (!clip) {
            // Two rectangles are intersected directly, without the general path combination.
            clip = area;
        } else if (const auto a = GdiRegion::AsRect(*clip), b = GdiRegion::AsRect(area); a && b) {
            clip = RectPath(a->intersected(*b));
        } else if (auto combined = GdiRegion::Combine(*clip, area, mode, FCrossings)) {
            clip = std::move(*combined);
        } else {
            return;
        }
        break;
    case TClipMode::Or:
        if (!clip)
            return; // everything already
        [[fallthrough]];
    case TClipMode::Xor:
    case TClipMode::Diff:
        // With no clip set, Xor and Diff start from the large square of Everything, since cutting
        // a hole needs an outline to cut it from.
        if (auto combined = GdiRegion::Combine(clip ? *clip : Everything(), area, mode, FCrossings))
            clip = std::move(*combined);
        else
            return;
        break;
    }
    FState.Clip = std::move(clip);
    ApplyClip();
}

std::optional<QPainterPath> TPlayer::RegionFromRects(const std::vector<QRectF>& rects)
{
    return GdiRegion::FromRects(rects, FCrossings);
}

void TPlayer::IntersectClipRect(const QRectF& rect)
{
    CombineClip(ToPicture(RectPath(rect.normalized())), TClipMode::And);
}

void TPlayer::ExcludeClipRect(const QRectF& rect)
{
    CombineClip(ToPicture(RectPath(rect.normalized())), TClipMode::Diff);
}

void TPlayer::OffsetClip(QPointF delta)
{
    if (!FState.Clip)
        return;
    // The delta is a distance, so the mapped origin is subtracted to cancel the translation. With
    // a scale of 2 and an offset of 100, a delta of 5 maps to 110 and the origin to 100, which
    // leaves a shift of 10.
    const QPointF shift = FToPicture.map(delta) - FToPicture.map(QPointF(0, 0));
    FState.Clip->translate(shift);
    ApplyClip();
}

void TPlayer::SelectClipRegion(const QPainterPath& logicalRegion, TClipMode mode)
{
    CombineClip(ToPicture(logicalRegion), mode);
}

// The region is in device coordinates, so it skips the world and page transforms and goes through
// DeviceToPicture alone.
void TPlayer::SelectDeviceClipRegion(const std::optional<QPainterPath>& deviceRegion, TClipMode mode)
{
    if (!deviceRegion) {
        // Without a region only a copy means something: no clip any more.
        if (mode == TClipMode::Copy) {
            FState.Clip.reset();
            ApplyClip();
        }
        return;
    }
    CombineClip(FSetup.DeviceToPicture.map(*deviceRegion), mode);
}

// FPath already holds picture coordinates and is not mapped again. Selecting it uses it up, even
// when the combination then leaves the clip unchanged.
void TPlayer::SelectClipPath(TClipMode mode)
{
    FPathOpen = false;
    QPainterPath area = FPath;
    area.setFillRule(FState.FillRule);
    FPath = QPainterPath();
    CombineClip(area, mode);
}

// Moves the current clip into the meta region, which ApplyClip intersects with later clips. A
// later Copy in CombineClip therefore replaces the clip but cannot widen the view beyond the meta
// region.
void TPlayer::SetMetaRegion()
{
    if (!FState.Clip)
        return;
    if (!FState.Meta) {
        FState.Meta = FState.Clip;
    } else if (auto combined = GdiRegion::Combine(*FState.Meta, *FState.Clip, TClipMode::And, FCrossings)) {
        FState.Meta = std::move(*combined);
    }
    FState.Clip.reset();
    ApplyClip();
}

// --- pens and brushes -------------------------------------------------------------------------

double TPlayer::WidestPicturePen() const
{
    return FSetup.Frame.isEmpty() ? WidestPen : std::max({FSetup.Frame.width(), FSetup.Frame.height(), 1.0});
}

// Builds the Qt pen in picture coordinates, or none when nothing is to be drawn. With background
// set it gives the pen for the gaps between dashes: solid, in the background colour, and absent
// for a line without dashes.
std::optional<QPen> TPlayer::PicturePen(bool background) const
{
    const TPenDesc& desc = FState.Pen;
    const std::uint32_t style = desc.Style & PenStyleMask;
    if (style == PenNull || FState.Rop2 == Rop2Nop)
        return std::nullopt;
    QColor color = background ? FState.BkColor : desc.Color;
    if (FState.Rop2 == Rop2Black)
        color = Qt::black;
    else if (FState.Rop2 == Rop2White)
        color = Qt::white;
    // A width is at least one pixel of the recording device; thinner pens draw one pixel of the
    // device the picture is drawn on.
    double width = 0;
    // A pen 3 units wide at a device scale of 0.2 covers 0.6 pixels and keeps width 0, which Qt
    // draws one pixel wide at any scale. At a scale of 0.5 it covers 1.5 pixels and is scaled to
    // the picture.
    if (!desc.Cosmetic && desc.Width > 0) {
        const double device = desc.Width * std::sqrt(std::abs(Determinant(FToDevice)));
        if (device >= 1)
            width = std::min(desc.Width * std::sqrt(std::abs(Determinant(FToPicture))), WidestPicturePen());
    }
    QPen pen(color, width);
    const bool geometric = desc.Style & PenGeometric;
    if (width > 0) {
        switch (desc.Style & PenEndCapMask) {
        case PenEndCapSquare: pen.setCapStyle(Qt::SquareCap); break;
        case PenEndCapFlat: pen.setCapStyle(Qt::FlatCap); break;
        default: pen.setCapStyle(Qt::RoundCap); break;
        }
        switch (desc.Style & PenJoinMask) {
        case PenJoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
        case PenJoinMiter:
            pen.setJoinStyle(Qt::MiterJoin);
            // Qt measures the miter from the join point, the desktop across the whole corner,
            // about twice as far: a limit of 10 becomes 5.
            pen.setMiterLimit(FState.MiterLimit / 2);
            break;
        default: pen.setJoinStyle(Qt::RoundJoin); break;
        }
    } else {
        // Qt's default square cap would lengthen each dash at both ends and eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    // Dashes: in pixels for pens of one pixel, in widths for geometric pens; plain pens wider
    // than one unit draw solid whatever their style.
    static const std::vector<double> pixelDashes[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    static const std::vector<double> widthDashes[] = {{}, {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
    std::vector<double> dashes;
    const bool onePixel = width == 0 || (!geometric && desc.Width <= 1);
    if (style >= PenDash && style <= PenDashDotDot) {
        if (onePixel)
            dashes = pixelDashes[style];
        else if (geometric)
            dashes = widthDashes[style];
    } else if (style == PenAlternate) {
        dashes = {1, 1};
    } else if (style == PenUserStyle && !desc.Dashes.empty()) {
        // User dashes of a wide pen are lengths in the pen's own units, while Qt wants widths: a
        // dash of 20 with a width of 5 becomes 4. The lower bound of 0.01 keeps zero-length
        // entries from making an empty period.
        const double unit = onePixel ? 1 : std::max(desc.Width, 1e-6);
        for (const double d : desc.Dashes)
            dashes.push_back(std::max(d / unit, 0.01));
        if (dashes.size() % 2)
            dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    }
    if (background && dashes.empty())
        return std::nullopt;
    if (!background && !dashes.empty()) {
        QList<qreal> pattern(dashes.begin(), dashes.end());
        pen.setDashPattern(pattern);
    }
    return pen;
}

void TPlayer::StrokeArea(const QPainterPath& outline)
{
    const std::optional<QPen> pen = PicturePen(false);
    if (!pen || outline.isEmpty())
        return;
    // Lines run through the middle of the device's pixels that their points name.
    const QPainterPath centred =
        outline.translated(std::abs(FSetup.DeviceToPicture.m11()) / 2, std::abs(FSetup.DeviceToPicture.m22()) / 2);
    // In opaque mode a dashed line is first drawn solid in the background colour and the dashes go
    // on top; in the other order the gaps would cover them.
    if (FState.BkOpaque)
        if (const std::optional<QPen> gaps = PicturePen(true))
            FPainter.strokePath(centred, *gaps);
    FPainter.strokePath(centred, BoundDashes(*pen, centred));
    ++FDrawings;
}

// Takes an area in picture coordinates and paints it with the given brush. The rule passed in
// replaces the path's own fill rule. FDrawings counts only calls that get past the checks.
void TPlayer::FillArea(const QPainterPath& area, const TBrushDesc& brush, Qt::FillRule rule)
{
    if (FState.Rop2 == Rop2Nop || brush.Style == TBrushDesc::TStyle::Null
        || (brush.Style == TBrushDesc::TStyle::Pattern && brush.Pattern.isNull()) || area.isEmpty())
        return;
    ++FDrawings;
    QPainterPath filled = area;
    filled.setFillRule(rule);
    if (FState.Rop2 == Rop2Black || FState.Rop2 == Rop2White) {
        FPainter.fillPath(filled, FState.Rop2 == Rop2Black ? Qt::black : Qt::white);
        return;
    }
    // The brush origin is kept in device coordinates, so it needs just this one mapping.
    const QPointF origin = FSetup.DeviceToPicture.map(FState.BrushOrg);
    switch (brush.Style) {
    case TBrushDesc::TStyle::Solid: FPainter.fillPath(filled, brush.Color); break;
    case TBrushDesc::TStyle::Hatched: {
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        if (FState.BkOpaque)
            FPainter.fillPath(filled, FState.BkColor);
        FPainter.setBrushOrigin(origin);
        FPainter.fillPath(filled, QBrush(brush.Color, hatches[std::clamp(brush.Hatch, 0, 5)]));
        // Put back to zero because the texture branch carries the origin in its own transform; an
        // origin left on the painter would shift a later pattern twice.
        FPainter.setBrushOrigin(0, 0);
        break;
    }
    case TBrushDesc::TStyle::Pattern: {
        QImage pattern = brush.Pattern;
        if (brush.Monochrome) {
            // The loop writes whole QRgb values, so the image needs 32 bits a pixel. It works on a
            // copy that detaches, which leaves the brush's image intact for other colours.
            pattern = pattern.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < pattern.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(pattern.scanLine(y));
                // Pixels with any red take the background colour and the others the text colour,
                // both as they are at the time of the fill.
                for (int x = 0; x < pattern.width(); ++x)
                    line[x] = qRed(line[x]) ? FState.BkColor.rgba() : FState.TextColor.rgba();
            }
        }
        QBrush texture(pattern);
        texture.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
        FPainter.fillPath(filled, texture);
        break;
    }
    case TBrushDesc::TStyle::Null: break;
    }
}

// --- lines and shapes -----------------------------------------------------------------------

void TPlayer::Shape(const QPainterPath& logical, bool fill, bool outline)
{
    const QPainterPath picture = ToPicture(logical);
    if (FPathOpen) {
        FPath.addPath(picture);
        FFigureOpen = false;
        return;
    }
    if (fill)
        FillArea(picture, FState.Brush, FState.FillRule);
    if (outline)
        StrokeArea(picture);
}

// The given path has to start at FState.Position, and callers move the position only after this
// call, since the start point is read from it here.
void TPlayer::Continue(const QPainterPath& logicalFromPosition)
{
    const QPainterPath picture = ToPicture(logicalFromPosition);
    if (!FPathOpen) {
        StrokeArea(picture);
        return;
    }
    const QPointF start = FToPicture.map(FState.Position);
    // Starts a new figure after a MoveTo, a closed figure or another shape, or when a changed
    // mapping puts the position elsewhere. Otherwise connectPath joins on without a break, so the
    // corner gets a join, not two caps.
    if (!FFigureOpen || FPath.elementCount() == 0 || FPath.currentPosition() != start)
        FPath.moveTo(start);
    FPath.connectPath(picture);
    FFigureOpen = true;
}

void TPlayer::MoveTo(QPointF point)
{
    FState.Position = point;
    FFigureOpen = false;
}

void TPlayer::LineTo(QPointF point)
{
    QPainterPath path(FState.Position);
    path.lineTo(point);
    Continue(path);
    FState.Position = point;
}

void TPlayer::Polyline(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    Shape(path, false, true);
}

void TPlayer::PolylineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    QPainterPath path(FState.Position);
    for (const QPointF& p : points)
        path.lineTo(p);
    Continue(path);
    FState.Position = points.last();
}

void TPlayer::PolyBezier(const QPolygonF& points)
{
    // One start point and three points per curve: 4, 7, 10 and so on. Any other count draws
    // nothing.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return;
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    Shape(path, false, true);
}

void TPlayer::PolyBezierTo(const QPolygonF& points)
{
    if (points.size() < 3 || points.size() % 3 != 0)
        return;
    QPainterPath path(FState.Position);
    for (qsizetype i = 0; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    Continue(path);
    FState.Position = points.last();
}

void TPlayer::Polygon(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.setFillRule(FState.FillRule);
    path.addPolygon(Closed(points));
    path.closeSubpath();
    Shape(path, true, true);
}

// The polygons share one path, so the fill rule works across them: under the alternate rule a
// polygon inside another leaves a hole.
void TPlayer::PolyPolygon(const std::vector<QPolygonF>& polygons)
{
    QPainterPath path;
    path.setFillRule(FState.FillRule);
    for (const QPolygonF& polygon : polygons) {
        if (polygon.size() < 2)
            continue;
        path.addPolygon(Closed(polygon));
        path.closeSubpath();
    }
    Shape(path, true, true);
}

void TPlayer::PolyPolyline(const std::vector<QPolygonF>& polylines)
{
    QPainterPath path;
    for (const QPolygonF& line : polylines)
        if (line.size() >= 2)
            path.addPolygon(line);
    Shape(path, false, true);
}

void TPlayer::PolyDraw(const QPolygonF& points, const std::vector<std::uint8_t>& types)
{
    if (points.isEmpty() || std::size_t(points.size()) != types.size())
        return;
    QPainterPath path(FState.Position);
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The close flag can be set on top of any type, so it is masked off before comparing and
        // looked at separately afterwards.
        const std::uint8_t type = types[std::size_t(i)] & ~PointCloseFigure;
        if (type == PointMoveTo) {
            path.moveTo(points[i]);
        } else if (type == PointLineTo) {
            path.lineTo(points[i]);
        } else if (type == PointBezierTo && i + 2 < points.size()
                   && (types[std::size_t(i + 1)] & ~PointCloseFigure) == PointBezierTo
                   && (types[std::size_t(i + 2)] & ~PointCloseFigure) == PointBezierTo) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
            // Skips the two points just used, so the close flag tested below is that of the
            // curve's end point.
            i += 2;
        } else {
            return; // the desktop draws nothing of a list with a wrong type
        }
        if (types[std::size_t(i)] & PointCloseFigure)
            path.closeSubpath();
    }
    Continue(path);
    FState.Position = points.last();
}

QRectF TPlayer::InsideFrame(const QRectF& box) const
{
    const QRectF r = box.normalized();
    if ((FState.Pen.Style & PenStyleMask) != PenInsideFrame || FState.Pen.Cosmetic || FState.Pen.Width <= 1)
        return r;
    // Insets the box by half the pen so that the stroke stays within it: a 100 by 50 box with a
    // pen of 6 becomes 94 by 44. The limit of half a side keeps a very wide pen from turning the
    // box inside out.
    const double half = std::min({FState.Pen.Width / 2, r.width() / 2, r.height() / 2});
    return r.adjusted(half, half, -half, -half);
}

void TPlayer::Rectangle(const QRectF& box)
{
    Shape(RectPath(InsideFrame(box)), true, true);
}

void TPlayer::RoundRect(const QRectF& box, QSizeF corner)
{
    const QRectF r = InsideFrame(box);
    QPainterPath path;
    // The corner is the size of the whole ellipse, so 20 by 10 gives radii of 10 and 5, each
    // limited to half the side.
    path.addRoundedRect(r, std::min(std::abs(corner.width()) / 2, r.width() / 2),
                        std::min(std::abs(corner.height()) / 2, r.height() / 2));
    Shape(path, true, true);
}

void TPlayer::Ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(InsideFrame(box));
    Shape(path, true, true);
}

// The ellipse's part from the ray through start to the ray through end, counter-clockwise
// as the logical coordinates run (clockwise when the arc direction says so).
QPainterPath TPlayer::ArcPath(TArcKind kind, const QRectF& box, QPointF start, QPointF end) const
{
    const QRectF r = kind == TArcKind::Arc || kind == TArcKind::ArcTo ? box.normalized() : InsideFrame(box);
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    const QPointF c = r.center();
    // Dividing by the box's sides gives the angle on the ellipse stretched to a circle, which is
    // what Qt's arcs expect, and the minus turns y upwards. In a box of 200 by 100 at the origin,
    // the point (200, 50) gives 0 and (100, 0) gives 90.
    const auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / r.height(), (p.x() - c.x()) / r.width()) * 180 / std::numbers::pi;
    };
    const double from = angle(start);
    // The difference of two angles lies between -360 and 360, so adding 720 keeps the operand of
    // fmod positive: from 90 to 0 gives 630 and a span of 270.
    double span = std::fmod(angle(end) - from + 720, 360);
    if (span <= 0)
        span = 360;
    if (FState.Clockwise)
        span -= 360;
    if (kind == TArcKind::Pie)
        path.moveTo(c);
    else if (kind == TArcKind::ArcTo)
        path.moveTo(FState.Position);
    else
        path.arcMoveTo(r, from);
    // arcTo first draws a line from the path's position to the arc's start: the first radius of a
    // pie, or the joining line of ArcTo.
    path.arcTo(r, from, span);
    if (kind == TArcKind::Pie || kind == TArcKind::Chord)
        path.closeSubpath();
    return path;
}

void TPlayer::Arc(TArcKind kind, const QRectF& box, QPointF start, QPointF end)
{
    const QPainterPath path = ArcPath(kind, box, start, end);
    if (path.isEmpty())
        return;
    if (kind == TArcKind::ArcTo) {
        Continue(path);
        FState.Position = path.currentPosition();
    } else {
        Shape(path, kind != TArcKind::Arc, true);
    }
}

// Draws a line from the current position to the start of the arc, then the arc, and leaves the
// position at its end. The separate path serves to find the start point. Sweeps are limited to ten
// turns either way.
void TPlayer::AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    if (!(radius >= 0) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return;
    const QRectF r(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(FState.Position);
    QPainterPath arc;
    arc.arcMoveTo(r, startDegrees);
    path.lineTo(arc.currentPosition());
    path.arcTo(r, startDegrees, std::clamp(sweepDegrees, -3600.0, 3600.0));
    Continue(path);
    FState.Position = path.currentPosition();
}

// Fills one device pixel's worth of the picture. Pixels have no outline, so they are ignored while
// a path is open.
void TPlayer::SetPixel(QPointF point, QColor color)
{
    if (FPathOpen)
        return;
    const QPointF at = FToPicture.map(point);
    const QSizeF pixel(std::abs(FSetup.DeviceToPicture.m11()), std::abs(FSetup.DeviceToPicture.m22()));
    FPainter.fillRect(QRectF(at, pixel), color);
    ++FDrawings;
}

void TPlayer::FillRegion(const QPainterPath& logicalRegion, const TBrushDesc& brush)
{
    if (!FPathOpen)
        FillArea(ToPicture(logicalRegion), brush, Qt::OddEvenFill);
}

void TPlayer::FrameRegion(const QPainterPath& logicalRegion, const TBrushDesc& brush, QSizeF stroke)
{
    if (FPathOpen)
        return;
    // The frame is the region less the region shrunk by the stroke on every side.
    const double w = std::abs(stroke.width()), h = std::abs(stroke.height());
    std::optional<QPainterPath> inner = logicalRegion;
    // Intersecting with copies shifted each way shrinks the region: 0 to 100 with a stroke of 10
    // meets 10 to 110 and -10 to 90, which leaves 10 to 90. A combination that fails gives up the
    // whole frame.
    for (const QPointF shift : {QPointF(w, 0), QPointF(-w, 0), QPointF(0, h), QPointF(0, -h)}) {
        if (!inner)
            return;
        inner = GdiRegion::Combine(*inner, logicalRegion.translated(shift), TClipMode::And, FCrossings);
    }
    if (!inner)
        return;
    if (const std::optional<QPainterPath> frame =
            GdiRegion::Combine(logicalRegion, *inner, TClipMode::Diff, FCrossings))
        FillArea(ToPicture(*frame), brush, Qt::OddEvenFill);
}

// --- paths ------------------------------------------------------------------------------------

void TPlayer::BeginPath()
{
    FPath = QPainterPath();
    FPathOpen = true;
    FFigureOpen = false;
}

void TPlayer::AbortPath()
{
    FPath = QPainterPath();
    FPathOpen = false;
}

// The current position is left alone, so a line that follows starts a new figure from there.
void TPlayer::CloseFigure()
{
    if (FPathOpen && FPath.elementCount() > 0) {
        FPath.closeSubpath();
        FFigureOpen = false;
    }
}

// Ends the path and uses it up. Its points were mapped when they were added, so later mapping
// changes do not move them, while the brush and fill rule are those in force now.
void TPlayer::FillPath()
{
    FPathOpen = false;
    FillArea(FPath, FState.Brush, FState.FillRule);
    FPath = QPainterPath();
}

void TPlayer::StrokePath()
{
    FPathOpen = false;
    StrokeArea(FPath);
    FPath = QPainterPath();
}

void TPlayer::StrokeAndFillPath()
{
    FPathOpen = false;
    // The fill comes first, so the inner half of the outline stays visible on top of it.
    FillArea(FPath, FState.Brush, FState.FillRule);
    StrokeArea(FPath);
    FPath = QPainterPath();
}

// Replaces the path by the outline of its stroke, dashes included, for a later fill or clip. A pen
// of width 0 is widened to 1 because its outline needs an area. Without a pen the path stays as it
// is.
void TPlayer::WidenPath()
{
    const std::optional<QPen> pen = PicturePen(false);
    if (!pen || FPath.isEmpty())
        return;
    QPainterPathStroker stroker(BoundDashes(*pen, FPath));
    stroker.setWidth(std::max(pen->widthF(), 1.0));
    FPath = stroker.createStroke(FPath);
}

} // namespace GdiPlayer
