#include "drawing/BlendInfo.h"

#include "base/Basics.h"
#include "base/TypedStream.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr const char16_t* Captions[BlendFillTypeCount] = {
    u"einfarbig 1",
    u"einfarbig 2",
    u"vertikal",
    u"vert. zur Mitte",
    u"horizontal",
    u"horz. zur Mitte",
    u"Quadrat mittig",
    u"Q obenlinks",
    u"Q obenrechts",
    u"Q untenlinks",
    u"Q untenrechts",
    u"Rechteck mittig",
    u"R obenlinks",
    u"R obenrechts",
    u"R untenlinks",
    u"R untenrechts",
    u"Kreis",
    u"Ellipse",
    u"Abgr. Rechteck",
    u"Oval",
    u"konisch",
    u"diag. von obenlinks",
    u"diag. von obenrechts",
    u"diag. von untenlinks",
    u"diag. von untenrechts",
    u"vertikal (umgekehrt)",
    u"horizontal (umgekehrt)",
    u"nach außen",
    u"nach innen",
    u"diag. / nach innen",
    u" diag. \\ nach innen",
};

bool IsPathGradientKind(TBlendFillType kind)
{
    return kind >= bfSquareM && kind <= bfOval;
}

// The brush of the solid and linear kinds over R; nullptr for the other kinds.
std::unique_ptr<TGPBrush> StraightBrush(const TGPRectF& r, ARGB c1, ARGB c2, TBlendFillType kind)
{
    static const float threeFactors[3] = {0, 1, 0};
    static const float threePositions[3] = {0, 0.5f, 1};
    std::unique_ptr<TGPLinearGradientBrush> linear;
    switch (kind) {
    case bfColor1: return std::make_unique<TGPSolidBrush>(c1);
    case bfColor2: return std::make_unique<TGPSolidBrush>(c2);
    case bfVert:
    case bfVertM: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, TLinearGradientMode::Vertical); break;
    case bfHorz:
    case bfHorzM: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, TLinearGradientMode::Horizontal); break;
    case bfVertR: linear = std::make_unique<TGPLinearGradientBrush>(r, c2, c1, TLinearGradientMode::Vertical); break;
    case bfHorzR: linear = std::make_unique<TGPLinearGradientBrush>(r, c2, c1, TLinearGradientMode::Horizontal); break;
    case bfDiagTL: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, 45.0f, false); break;
    case bfDiagTR: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, 135.0f, false); break;
    case bfDiagBL: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, -45.0f, false); break;
    case bfDiagBR: linear = std::make_unique<TGPLinearGradientBrush>(r, c1, c2, 225.0f, false); break;
    case bfDiagForew: return CreateDiagInwardBrush(r, c1, c2, TLinearGradientMode::ForwardDiagonal);
    case bfDiagBackw: return CreateDiagInwardBrush(r, c1, c2, TLinearGradientMode::BackwardDiagonal);
    default: return nullptr;
    }
    if (kind == bfVertM || kind == bfHorzM)
        linear->SetBlend(threeFactors, threePositions, 3);
    return linear;
}

TGPRectF Rounded(const TGPRectF& r)
{
    return TGPRectF{float(GpRound(r.X)), float(GpRound(r.Y)), float(GpRound(r.Width)), float(GpRound(r.Height))};
}

// The square of a square kind in the rounded rectangle: horizontal 0 left, 1 right, 2 centre;
// vertical 0 top, 1 middle, 2 bottom.
TGPRectF SquareIn(const TGPRectF& rounded, TBlendFillType kind)
{
    static const int horizontal[5] = {2, 0, 1, 0, 1};
    static const int vertical[5] = {1, 0, 0, 2, 2};
    const int k = kind == bfCircular ? 0 : kind - bfSquareM;
    return RectToRectF(AlignSquareInRect(RectFToRect(rounded), horizontal[k], vertical[k]));
}

// The shape of a path gradient kind over R, its outline moved inwards by inset (less than half
// the shape's smaller side).
void BuildShapePath(TGPGraphicsPath& shape, const TGPRectF& r, TBlendFillType kind, float inset = 0)
{
    const TGPRectF rounded = Rounded(r);
    const float minSide = std::min(r.Width, r.Height);
    const auto in = [inset](const TGPRectF& box) { return DeflateRectF(box, inset, inset); };
    const float rounding = kind == bfRounded ? minSide / 10 : minSide / 2;
    switch (kind) {
    case bfSquareM:
    case bfSquareTL:
    case bfSquareTR:
    case bfSquareBL:
    case bfSquareBR: shape.AddRectangle(in(SquareIn(rounded, kind))); break;
    case bfRectM:
    case bfRectTL:
    case bfRectTR:
    case bfRectBL:
    case bfRectBR: shape.AddRectangle(in(rounded)); break;
    case bfCircular: shape.AddEllipse(in(SquareIn(rounded, kind))); break;
    case bfElliptic: shape.AddEllipse(in(r)); break;
    case bfRounded:
    case bfOval: {
        const float radius = std::max(0.0f, rounding - inset);
        shape.AddRoundRect(in(r), radius, radius);
        break;
    }
    default: break;
    }
}

// The smaller side of the shape of a path gradient kind over R.
float ShapeSide(const TGPRectF& r, TBlendFillType kind)
{
    const TGPRectF rounded = Rounded(r);
    if ((kind >= bfSquareM && kind <= bfSquareBR) || kind == bfCircular) {
        const TGPRectF square = SquareIn(rounded, kind);
        return std::min(square.Width, square.Height);
    }
    return kind >= bfRectM && kind <= bfRectBR ? std::min(rounded.Width, rounded.Height) : std::min(r.Width, r.Height);
}

// A pixel and a half of the device in world units: how far colour 1 reaches into the shape of
// an opaque blend; 0 when the shape is too small for it or the transform cannot tell.
float OverlapIntoShape(const TGPGraphics& graphics, const TGPRectF& r, TBlendFillType kind)
{
    const QTransform m = graphics.WorldToPixels();
    const double perUnit = std::min(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
    const double inset = 1.5 / perUnit;
    return std::isfinite(inset) && inset > 0 && 4 * inset < ShapeSide(r, kind) ? float(inset) : 0.0f;
}

// The corner of the rounded rectangle where a corner kind's gradient is centred.
bool CornerCentre(const TGPRectF& r, TBlendFillType kind, TGPPointF& centre)
{
    const TGPRectF rounded = Rounded(r);
    int corner = -1; // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    if (kind >= bfSquareTL && kind <= bfSquareBR)
        corner = kind - bfSquareTL;
    else if (kind >= bfRectTL && kind <= bfRectBR)
        corner = kind - bfRectTL;
    if (corner < 0)
        return false;
    centre.X = corner == 1 || corner == 3 ? rounded.X + rounded.Width : rounded.X;
    centre.Y = corner >= 2 ? rounded.Y + rounded.Height : rounded.Y;
    return true;
}

// The two-colour path gradient of kinds bfToOuter and bfToInner on the path.
std::unique_ptr<TGPPathGradientBrush> PresetBlendBrush(const TGPGraphicsPath& path, ARGB outlineColour,
                                                       ARGB centreColour)
{
    auto brush = std::make_unique<TGPPathGradientBrush>(&path);
    const ARGB colours[2] = {outlineColour, centreColour};
    const float positions[2] = {0, 1};
    brush->SetInterpolationColors(colours, positions, 2);
    return brush;
}

// The path gradient of a shape kind on the shape: colour 2 at the centre (or the corner of a
// corner kind), colour 1 along the outline.
void SetShapeBrush(TGPPathGradientBrush& brush, const TGPRectF& r, ARGB c1, ARGB c2, TBlendFillType kind,
                   bool useFocusScales, float focusScaleX, float focusScaleY)
{
    brush.SetCenterColor(c2);
    int one = 1;
    brush.SetSurroundColors(&c1, one);
    TGPPointF centre;
    if (CornerCentre(r, kind, centre))
        brush.SetCenterPoint(centre);
    if (useFocusScales)
        brush.SetFocusScales(focusScaleX, focusScaleY);
}

// Kinds bfSquareM to bfOval: colour 1 around the shape (except bfRectM), the path gradient in it;
// in R, or in the area where one is given (the blend laid over R all the same).
void PaintShapeBlend(TGPGraphics& graphics, const TGPRectF& r, ARGB c1, ARGB c2, TBlendFillType kind,
                     bool useFocusScales, float focusScaleX, float focusScaleY, const TGPGraphicsPath* area = nullptr)
{
    const auto fill = [&](const TGPBrush& brush) {
        if (area)
            graphics.FillPath(&brush, area);
        else
            graphics.FillRectangle(&brush, r);
    };
    // An area is painted where R is.
    TSavedState withinR(graphics);
    if (area)
        graphics.SetClip(r, TCombineMode::Intersect);
    TGPGraphicsPath shape(TFillMode::Alternate);
    BuildShapePath(shape, r, kind);
    const bool clipToShape = kind != bfRectM;
    TGPPathGradientBrush brush(&shape);
    SetShapeBrush(brush, r, c1, c2, kind, useFocusScales, focusScaleX, focusScaleY);
    if (!graphics.IsVectorDevice()) {
        // On a raster device the brush paints colour 1 round the shape itself: one fill, whose
        // only edge is that of the area, as smooth as a solid fill's, whatever the colours' alpha.
        // The blend reaches colour 1 at the shape's outline, so the two meet without a seam.
        if (clipToShape)
            brush.SetColorBeyondBoundary(c1);
        fill(brush);
        return;
    }
    // A printer or PDF page keeps colour 1 as a fill of its own and the blend as a picture
    // clipped to the shape.
    if (clipToShape) {
        // Colour 1 round the shape. Where both colours are opaque it reaches a pixel and a half
        // under the blend, which covers it: the blend's edge along the outline then lies over
        // colour 1, not beside it, and two smoothed edges meeting there leave no lighter seam.
        // Translucent colours meet exactly at the outline (they would show twice).
        const bool opaque = (c1 >> 24) == 0xFF && (c2 >> 24) == 0xFF;
        const float overlap = opaque ? OverlapIntoShape(graphics, r, kind) : 0.0f;
        TGPGraphicsPath inner(TFillMode::Alternate);
        if (overlap > 0)
            BuildShapePath(inner, r, kind, overlap);
        TSavedState saved(graphics);
        graphics.SetClip(overlap > 0 ? &inner : &shape, TCombineMode::Exclude);
        fill(TGPSolidBrush(c1));
    }
    TSavedState saved(graphics);
    if (clipToShape)
        graphics.SetClip(&shape, TCombineMode::Intersect);
    fill(brush);
}

} // namespace

// --- TBlendInfo -------------------------------------------------------------------------------

bool TBlendInfo::IsOpaque() const
{
    return (Color1 >> 24) == 0xFF && (Color2 >> 24) == 0xFF;
}

void TBlendInfo::ReadFromReader(TReader& reader)
{
    Color1 = ARGB(reader.ReadInt64());
    Color2 = ARGB(reader.ReadInt64());
    Kind = TBlendFillType(std::uint8_t(reader.ReadInteger()));
}

void TBlendInfo::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(qint64(Color1));
    writer.WriteInteger(qint64(Color2));
    writer.WriteInteger(Kind);
}

void TBlendInfo::TakeLegacyRecord(const TBlendRec& blendRec)
{
    Color1 = MakeARGB(blendRec.Alpha1, blendRec.Color1);
    Color2 = MakeARGB(blendRec.Alpha2, blendRec.Color2);
    Kind = blendRec.Kind;
}

void TBlendInfo::ReadV1(TReader& reader)
{
    TBlendRec rec;
    ReadBlendV1(reader, rec);
    TakeLegacyRecord(rec);
}

void TBlendInfo::ReadV2(TReader& reader)
{
    TBlendRec rec;
    ReadBlendV2(reader, rec);
    TakeLegacyRecord(rec);
}

void TBlendInfo::ReadV3(TReader& reader)
{
    TBlendRec rec;
    ReadBlendV3(reader, rec);
    TakeLegacyRecord(rec);
}

QString BlendFillTypeCaption(TBlendFillType kind)
{
    return kind < BlendFillTypeCount ? QString::fromUtf16(Captions[kind]) : QString();
}

const std::array<TBlendFillType, BlendFillTypeCount> BlendPickerOrder = {
    bfColor1,   bfColor2,  bfVert,      bfVertR,     bfVertM,   bfHorz,     bfHorzR,    bfHorzM,
    bfToOuter,  bfToInner, bfDiagForew, bfDiagBackw, bfSquareM, bfSquareTL, bfSquareTR, bfSquareBL,
    bfSquareBR, bfRectM,   bfRectTL,    bfRectTR,    bfRectBL,  bfRectBR,   bfCircular, bfElliptic,
    bfRounded,  bfOval,    bfConic,     bfDiagTL,    bfDiagTR,  bfDiagBL,   bfDiagBR,
};

// --- painters ---------------------------------------------------------------------------------

std::unique_ptr<TGPLinearGradientBrush> CreateDiagInwardBrush(const TGPRectF& rect, ARGB color1, ARGB color2,
                                                              TLinearGradientMode mode)
{
    static const float factors[5] = {0, 0.5f, 0.8f, 0.5f, 0};
    static const float positions[5] = {0, 0.2f, 0.5f, 0.8f, 1};
    auto brush = std::make_unique<TGPLinearGradientBrush>(rect, color1, color2, mode);
    brush->SetBlend(factors, positions, 5);
    return brush;
}

std::array<ARGB, 129> MakeConicColorTable(ARGB first, ARGB last)
{
    std::array<ARGB, 129> table{};
    for (int i = 0; i <= 128; ++i) {
        ARGB c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = int((first >> shift) & 0xFF), b = int((last >> shift) & 0xFF);
            c |= ARGB(std::clamp(GpRound(a + i * double(b - a) / 128), 0, 255)) << shift;
        }
        table[size_t(i)] = c;
    }
    return table;
}

namespace {

// The two fans of the conic blend over rect, 129 wedges each, in the colours of the table;
// wedges that miss reach (world coordinates) are passed over (a thin clip meets few of them).
// With overlap, a wedge reaches on over neighbours drawn after it, which cover that part again:
// where every fill is smoothed (a PDF page in its viewer) two wedges then meet without the seam
// that the smoothed edges of both would leave, even near the centre, where wedges are thinner
// than a pixel (opaque colours only).
void PaintConicWedges(TGPGraphics& graphics, const TGPRectF& rect, const std::array<ARGB, 129>& table,
                      const TGPRectF* reach, bool overlap)
{
    const double n = GpRound(std::max(rect.Width, rect.Height));
    const double radius = GpRound(std::sqrt(2 * n * n));
    const double cx = rect.X + rect.Width / 2.0, cy = rect.Y + rect.Height / 2.0;
    const TGPPointF centre{float(cx), float(cy)};
    // The point of the upper fan at the angle (negative: above the centre), or its mirror image
    // in the lower fan.
    const auto point = [&](double angle, bool lower) {
        const double dx = radius * std::cos(angle), dy = radius * std::sin(angle);
        return TGPPointF{float(cx + dx), float(lower ? cy - dy : cy + dy)};
    };
    TGPSolidBrush brush(0);
    const auto meets = [&](const TGPPointF(&t)[3]) {
        if (!reach)
            return true;
        const float left = std::min({t[0].X, t[1].X, t[2].X}), right = std::max({t[0].X, t[1].X, t[2].X});
        const float top = std::min({t[0].Y, t[1].Y, t[2].Y}), bottom = std::max({t[0].Y, t[1].Y, t[2].Y});
        return !(right < reach->X || left > reach->X + reach->Width || bottom < reach->Y
                 || top > reach->Y + reach->Height);
    };
    const double step = std::numbers::pi / 128;
    // Wedges are drawn in the order upper 0, lower 0, upper 1, lower 1 ...: each reaches on by up
    // to 32 wedges (whose chord still lies beyond the rectangle) into its own fan, and across the
    // ray to the left only into wedges of the other fan that come later; the first upper wedge
    // reaches back across the ray to the right into the lower fan.
    const double most = overlap ? 32 * step : 0;
    for (int i = 0; i <= 128; ++i) {
        const double from = i == 0 ? 0 : -(i - 1) * step, to = -i * step;
        const double upperOn = i == 0 ? 0 : std::min(most, (2 * (128 - i) + 0.5) * step);
        const double lowerOn = i == 0 ? 0 : std::min(most, std::max(0.0, (2 * (128 - i) - 0.5) * step));
        brush.SetColor(table[size_t(i)]);
        const TGPPointF top[3] = {centre, point(i == 1 ? from + most : from, false), point(to - upperOn, false)};
        if (meets(top))
            graphics.FillPolygon(&brush, top, 3);
        const TGPPointF bottom[3] = {centre, point(from, true), point(to - lowerOn, true)};
        if (meets(bottom))
            graphics.FillPolygon(&brush, bottom, 3);
    }
}

// The wedges without smoothing on pictures of the device pixels that the clip lets through, each
// then laid pixel on pixel onto the device under the clip with the graphics' own smoothing: the
// clip's edge is as smooth as that of any other fill, where wedges filled on the device itself
// would cut it into whole pixels. The pictures are bands of rows of bounded size whose edges lie
// between device pixels, so that they meet without a seam; a band whose memory cannot be had is
// answered by smaller ones, and where not even a small band has memory the paint ends for want
// of it (GpPictureMemory.h), the bands laid before as they are. False when the device's pixels
// cannot be told: the plain wedges then.
bool PaintConicWedgesOnBitmap(TGPGraphics& graphics, const TGPRectF& rect, const std::array<ARGB, 129>& table,
                              const TGPRectF& reach)
{
    constexpr int LeastRows = 16;
    // A vector page gets its pictures at no more than this resolution: the steps between wedges
    // are not seen finer, and the page's own clip keeps the area's edges sharp.
    constexpr double MostVectorDpi = 300;
    QTransform toPixels = graphics.WorldToPixels();
    if (graphics.IsVectorDevice() && graphics.GetDpiX() > MostVectorDpi) {
        const double k = MostVectorDpi / graphics.GetDpiX();
        toPixels *= QTransform::fromScale(k, k);
    }
    bool invertible = false;
    const QTransform fromPixels = toPixels.inverted(&invertible);
    if (!invertible)
        return false;
    // Within the device's own pixels (the bounds of a turned clip reach far beyond them).
    const QRectF devicePixels = (graphics.WorldToDevice().inverted() * toPixels).mapRect(graphics.DeviceBounds());
    const QRectF shown = toPixels.mapRect(ToQRectF(reach))
                             .intersected(toPixels.mapRect(ToQRectF(rect)))
                             .intersected(devicePixels.adjusted(-1, -1, 1, 1));
    if (!shown.isValid() || !std::isfinite(shown.width()) || !std::isfinite(shown.height())
        || std::max(shown.width(), shown.height()) > double(1 << 20))
        return shown.isEmpty();
    const QRect box = shown.toAlignedRect().adjusted(-1, -1, 1, 1);
    const auto worldPoints = [&](const QRect& pixels, TGPPointF(&points)[4]) {
        const QPolygonF corners = fromPixels.map(QPolygonF(QRectF(pixels)));
        for (int i = 0; i < 4; ++i)
            points[i] = FromQPointF(corners[i]);
    };
    // Half the band bound: on a raster device the wedges are painted while a clip layer's band of
    // up to the whole bound may be held (a second fill under a clip of many figures).
    int rows = std::max(1, GpPictureMemory::BandRows(box.width()) / 2);
    for (int top = box.top(); top <= box.bottom();) {
        const QRect band(box.left(), top, box.width(), std::min(rows, box.bottom() + 1 - top));
        TGPBitmap bitmap(GpPictureMemory::NewPicture(band.width(), band.height()));
        // The wedges on the band; a band whose memory cannot be had (its picture, or what painting
        // the wedges takes) is made smaller.
        bool made = bitmap.GetLastStatus() == TStatus::Ok;
        if (made) {
            try {
                TGPGraphics onBitmap(&bitmap);
                onBitmap.SetPageUnit(TUnit::Pixel);
                const TGPMatrix place(toPixels * QTransform::fromTranslate(-band.left(), -band.top()));
                onBitmap.SetTransform(&place);
                // Only the wedges that reach the band.
                const QRectF bandReach = fromPixels.mapRect(QRectF(band)).intersected(ToQRectF(reach));
                const TGPRectF wedgeReach{float(bandReach.x()), float(bandReach.y()), float(bandReach.width()),
                                          float(bandReach.height())};
                PaintConicWedges(onBitmap, rect, table, &wedgeReach, false);
                onBitmap.Flush();
            } catch (const std::bad_alloc&) {
                made = false;
            }
        }
        if (!made) {
            if (band.height() <= LeastRows)
                GpPictureMemory::OutOfMemory();
            rows = std::max(LeastRows, band.height() / 2);
            continue;
        }
        TGPPointF points[4];
        worldPoints(band, points);
        TSavedState saved(graphics);
        graphics.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
        top += band.height();
        if (graphics.IsVectorDevice()) {
            // A vector page takes the band as an image under the clip as its own path (a clip of
            // many figures stays one path there, where a fill of it would be worked out in pixels).
            const TGPPointF corners[3] = {points[0], points[1], points[3]};
            graphics.DrawImage(&bitmap, corners, 3);
            continue;
        }
        // The band's pixels onto the device's (handed to the brush, not copied): nearest
        // neighbours, whatever rounding leaves in the transform. The polygon filled is the band
        // (no copy of it repeats within).
        TGPTextureBrush brush(std::move(bitmap.ImageRef()), TWrapMode::Tile);
        const TGPMatrix back(QTransform::fromTranslate(band.left(), band.top()) * fromPixels);
        brush.SetTransform(&back);
        graphics.FillPolygon(&brush, points, 4);
    }
    return true;
}

} // namespace

void PaintConicBlend(TGPGraphics& graphics, const TGPRectF& rect, ARGB color1, ARGB color2, const TGPGraphicsPath* path)
{
    const std::array<ARGB, 129> table = MakeConicColorTable(color2, color1);
    TSavedState saved(graphics);
    if (path)
        graphics.SetClip(path, TCombineMode::Intersect);
    else
        graphics.SetClip(rect, TCombineMode::Intersect);
    TGPRectF reach;
    const bool bounded = graphics.GetVisibleClipBounds(reach) == TStatus::Ok;
    // The wedges have no smoothing, so that neighbours show no seams; on a raster device whose
    // smoothing is on, the edge of the area they fill keeps it. A vector page smooths every fill
    // in its viewer: opaque wedges overlap there, translucent ones (which would darken where they
    // overlap) go to it as pictures of its pixels.
    const TSmoothingMode smoothing = graphics.GetSmoothingMode();
    const bool smooth = smoothing == TSmoothingMode::AntiAlias || smoothing == TSmoothingMode::HighQuality;
    const bool opaque = (color1 >> 24) == 0xFF && (color2 >> 24) == 0xFF;
    // Under the layer of a clip of many figures the clip's coverage smooths the edge: the wedges
    // go onto the layer as they are (the same pixels as through pictures, which a layer in bands
    // would have to keep until it is laid).
    const bool asPictures = graphics.IsVectorDevice() ? !opaque : smooth && !graphics.BeginClipCoverage();
    if (asPictures && bounded && PaintConicWedgesOnBitmap(graphics, rect, table, reach))
        return;
    graphics.SetSmoothingMode(TSmoothingMode::HighSpeed);
    PaintConicWedges(graphics, rect, table, bounded ? &reach : nullptr, opaque && graphics.IsVectorDevice());
}

void FillPathPresetBlend(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB outlineColour, ARGB centreColour)
{
    graphics.FillPath(PresetBlendBrush(path, outlineColour, centreColour).get(), &path);
}

void PaintBlend(TGPGraphics& graphics, const TGPRectF& rect, ARGB color1, ARGB color2, TBlendFillType kind,
                bool useFocusScales, float focusScaleX, float focusScaleY)
{
    if (kind >= BlendFillTypeCount)
        return;
    TSavedState saved(graphics);
    graphics.SetClip(rect, TCombineMode::Intersect);
    const TGPRectF r = InflatedRectFInt(rect, 1, 1);
    if (const auto brush = StraightBrush(r, color1, color2, kind)) {
        graphics.FillRectangle(brush.get(), r);
    } else if (kind == bfConic) {
        PaintConicBlend(graphics, r, color1, color2, nullptr);
    } else if (kind == bfToOuter || kind == bfToInner) {
        TGPGraphicsPath outline;
        outline.AddRectangle(r);
        if (kind == bfToOuter)
            FillPathPresetBlend(graphics, outline, color2, color1);
        else
            FillPathPresetBlend(graphics, outline, color1, color2);
    } else if (IsPathGradientKind(kind)) {
        PaintShapeBlend(graphics, r, color1, color2, kind, useFocusScales, focusScaleX, focusScaleY);
    }
}

void PaintBlendInfo(TGPGraphics& graphics, const TGPRectF& rect, const TBlendInfo& blendInfo)
{
    PaintBlend(graphics, rect, blendInfo.Color1, blendInfo.Color2, blendInfo.Kind);
}

void PaintBlendInfoPath(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPRectF& rect,
                        const TBlendInfo& blendInfo)
{
    const ARGB c1 = blendInfo.Color1, c2 = blendInfo.Color2;
    const TBlendFillType kind = blendInfo.Kind;
    if (kind >= BlendFillTypeCount)
        return;
    if (const auto brush = StraightBrush(rect, c1, c2, kind)) {
        graphics.FillPath(brush.get(), &path);
    } else if (kind == bfConic) {
        PaintConicBlend(graphics, rect, c1, c2, &path);
    } else if (kind == bfToOuter) {
        FillPathPresetBlend(graphics, path, c2, c1);
    } else if (kind == bfToInner) {
        FillPathPresetBlend(graphics, path, c1, c2);
    } else if (IsPathGradientKind(kind)) {
        // The path filled rather than clipped to: the same pixels (see PaintBlendRecPath).
        PaintShapeBlend(graphics, rect, c1, c2, kind, false, 0, 0, &path);
    }
}

std::unique_ptr<TGPBrush> BlendInfoStraightBrush(const TGPRectF& rect, const TBlendInfo& blendInfo)
{
    if (blendInfo.Kind >= BlendFillTypeCount)
        return nullptr;
    return StraightBrush(rect, blendInfo.Color1, blendInfo.Color2, blendInfo.Kind);
}

void PaintBlendRecPath(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPRectF& rect,
                       const TBlendRec& blendRec)
{
    // What PaintBlend paints into rect, clipped to the path. The path (the many elements of a
    // patterned line, say) is filled with the blend's brushes rather than made part of the clip:
    // the same pixels, without combining a path of many figures with the shapes of the blend
    // (taking a shape out of it costs far more than filling it). Only the conic blend's wedges
    // are clipped to the path.
    const ARGB c1 = MakeARGB(blendRec.Alpha1, blendRec.Color1), c2 = MakeARGB(blendRec.Alpha2, blendRec.Color2);
    const TBlendFillType kind = blendRec.Kind;
    if (kind >= BlendFillTypeCount)
        return;
    TSavedState saved(graphics);
    graphics.SetClip(rect, TCombineMode::Intersect);
    const TGPRectF r = InflatedRectFInt(rect, 1, 1);
    if (const auto brush = StraightBrush(r, c1, c2, kind)) {
        graphics.FillPath(brush.get(), &path);
    } else if (kind == bfConic) {
        PaintConicBlend(graphics, r, c1, c2, &path);
    } else if (kind == bfToOuter || kind == bfToInner) {
        TGPGraphicsPath outline;
        outline.AddRectangle(r);
        graphics.FillPath(PresetBlendBrush(outline, kind == bfToOuter ? c2 : c1, kind == bfToOuter ? c1 : c2).get(),
                          &path);
    } else if (IsPathGradientKind(kind)) {
        PaintShapeBlend(graphics, r, c1, c2, kind, false, 0, 0, &path);
    }
}

void PaintBlendRecClipped(TGPGraphics& graphics, const TGPRectF& clipRect, const TGPRectF& rect,
                          const TBlendRec& blendRec)
{
    TSavedState saved(graphics);
    graphics.SetClip(clipRect, TCombineMode::Intersect);
    PaintBlend(graphics, rect, MakeARGB(blendRec.Alpha1, blendRec.Color1), MakeARGB(blendRec.Alpha2, blendRec.Color2),
               blendRec.Kind);
}

// --- colour-list ramps -------------------------------------------------------------------------

namespace {

// The ramps: along x (or y), in reverse order when reversed.
void PaintColorListRamps(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                         float segmentLength, int count, int& cursor, bool vertical, bool reversed)
{
    if (count <= 0 || colorList.empty())
        return;
    const int listSize = int(colorList.size());
    if (cursor < 0 || cursor >= listSize)
        cursor = 0;
    const double extent = vertical ? rect.Height : rect.Width;
    double s = segmentLength;
    if (count * s != extent)
        s += (extent - count * s) / count;
    const double length = std::min(s + 1, extent);
    // Segments that lie wholly off the bitmap paint nothing: only their colours are passed.
    const double pixels = vertical ? bitmap.GetHeight() : bitmap.GetWidth();
    TGPGraphics graphics(&bitmap);
    for (int k = 0; k < count; ++k) {
        const int slot = reversed ? count - 1 - k : k;
        const double start = (vertical ? rect.Y : rect.X) + slot * extent / count;
        const ARGB current = ColorToARGB(colorList[size_t(cursor)]);
        cursor = cursor + 1 >= listSize ? 0 : cursor + 1;
        if (start + length < -1 || start > pixels + 1)
            continue;
        const ARGB next = ColorToARGB(colorList[size_t(cursor)]);
        const TGPRectF segment = vertical ? TGPRectF{rect.X, float(start), rect.Width, float(length)}
                                          : TGPRectF{float(start), rect.Y, float(length), rect.Height};
        const TLinearGradientMode mode = vertical ? TLinearGradientMode::Vertical : TLinearGradientMode::Horizontal;
        const TGPLinearGradientBrush brush(segment, reversed ? next : current, reversed ? current : next, mode);
        graphics.FillRectangle(&brush, segment);
    }
}

} // namespace

void PaintColorListBitmapH(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                           float segmentLength, int count, int& cursor)
{
    PaintColorListRamps(bitmap, rect, colorList, segmentLength, count, cursor, false, false);
}

void PaintColorListBitmapV(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                           float segmentLength, int count, int& cursor)
{
    PaintColorListRamps(bitmap, rect, colorList, segmentLength, count, cursor, true, false);
}

void PaintColorListBitmapHRev(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                              float segmentLength, int count, int& cursor)
{
    PaintColorListRamps(bitmap, rect, colorList, segmentLength, count, cursor, false, true);
}

void PaintColorListBitmapVRev(TGPBitmap& bitmap, const TGPRectF& rect, const std::vector<TColor>& colorList,
                              float segmentLength, int count, int& cursor)
{
    PaintColorListRamps(bitmap, rect, colorList, segmentLength, count, cursor, true, true);
}
