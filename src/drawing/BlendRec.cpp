/*
 * Paints two-colour blends through QPainter as rows or nests of flat bands, and reads the three
 * stored forms of the blend record. A clip rectangle is first turned into a device region;
 * GdiFillBlendRgn then drops what cannot show and picks a band painter from a table indexed by
 * kind. When exactly one colour is transparent, the blend is first painted in black and white as a
 * mask through the same entry points, and the other colour is mixed in by that mask. The band
 * painters take their colours from MakeGdiColorTable and draw inside a TBandPainter, which clips
 * to the region and restores the painter. The colour-list ramps bypass the region and keep their
 * position in the caller's cursor.
 */
#include "drawing/BlendRec.h"

#include "base/TypedStream.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Indexed by the kind number a version 1 record stores, so the order is part of the stored format:
// a stored 5 means bfRectM.
constexpr TBlendFillType Version1Kinds[8] = {bfColor1,  bfColor2, bfVert,     bfHorz,
                                             bfSquareM, bfRectM,  bfCircular, bfElliptic};

// Which band painter draws a blend kind, with its shape, mode or angle, and whether the two
// colours are exchanged.
enum class TBandKind { Solid1, Solid2, Linear, Rect, Ellipse, RoundRect, Conic, Angle, None };
// Shape holds the mode for Linear and the angle in degrees for Angle; the solid painters and Conic
// do not use it.
struct TBandDispatch {
    TBandKind Painter;
    int Shape;
    bool Swapped;
};
// Read as BandDispatch[kind], so the rows must stay in the order of the enum's values. A new kind
// needs its row at the same position.
constexpr TBandDispatch BandDispatch[BlendFillTypeCount] = {
    {TBandKind::Solid1, 0, false},    {TBandKind::Solid2, 0, false},    {TBandKind::Linear, 0, false},
    {TBandKind::Linear, 1, false},    {TBandKind::Linear, 2, false},    {TBandKind::Linear, 3, false},
    {TBandKind::Rect, 0, false},      {TBandKind::Rect, 1, false},      {TBandKind::Rect, 2, false},
    {TBandKind::Rect, 3, false},      {TBandKind::Rect, 4, false},      {TBandKind::Rect, 5, false},
    {TBandKind::Rect, 6, false},      {TBandKind::Rect, 7, false},      {TBandKind::Rect, 8, false},
    {TBandKind::Rect, 9, false},      {TBandKind::Ellipse, 0, false},   {TBandKind::Ellipse, 1, false},
    {TBandKind::RoundRect, 0, false}, {TBandKind::RoundRect, 1, false}, {TBandKind::Conic, 0, false},
    {TBandKind::Angle, -45, false},   {TBandKind::Angle, -135, false},  {TBandKind::Angle, 45, false},
    {TBandKind::Angle, 135, false},   {TBandKind::Linear, 0, true},     {TBandKind::Linear, 2, true},
    {TBandKind::Rect, 0, true},       {TBandKind::Rect, 0, false},      {TBandKind::None, 0, false},
    {TBandKind::None, 0, false},
};

// A TColor keeps red in the low byte and blue in the third, the reverse of QRgb: 0x00FF8000 has
// red 0, green 128, blue 255. The top byte is ignored by all three helpers.
int RedOfColor(TColor c)
{
    return c & 0xFF;
}
int GreenOfColor(TColor c)
{
    return (c >> 8) & 0xFF;
}
int BlueOfColor(TColor c)
{
    return (c >> 16) & 0xFF;
}


// Right and Bottom are exclusive, unlike the edges QRect reports: Left 0 and Right 10 make a width
// of 10.
int Width(const TRect& r)
{
    return r.Right - r.Left;
}
int Height(const TRect& r)
{
    return r.Bottom - r.Top;
}
// An inverted rectangle counts as empty too. The shrinking loop depends on this, because its last
// step may carry the edges past each other.
bool IsEmpty(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// The result can be inverted: a width of 5 shrunk by 3 gives Left 3 and Right 2. Callers that go
// on with it have to test IsEmpty.
TRect Shrunk(const TRect& r, int d)
{
    return TRect{r.Left + d, r.Top + d, r.Right - d, r.Bottom - d};
}

// Saves the painter, clips it to a device region (intersected with its clip) and sets it up for
// solid filling without anti-aliasing; restores everything on leaving.
class TBandPainter {
public:
    // The region must be in device coordinates. QPainter takes clips in logical ones, hence the
    // inverse transform. The save has to come first, so that the destructor's restore also undoes
    // the hint, pen, brush and clip.
    TBandPainter(QPainter* dc, const QRegion& region) : FDc(dc)
    {
        dc->save();
        dc->setRenderHint(QPainter::Antialiasing, false);
        dc->setPen(Qt::NoPen);
        dc->setBrush(Qt::NoBrush);
        dc->setClipRegion(dc->deviceTransform().inverted().map(region), Qt::IntersectClip);
    }
    ~TBandPainter() { FDc->restore(); }
    TBandPainter(const TBandPainter&) = delete;
    TBandPainter& operator=(const TBandPainter&) = delete;

    // Sizes of zero or less draw nothing, so callers may pass band sizes without testing them.
    void Fill(int x, int y, int w, int h, TColor c) const
    {
        if (w > 0 && h > 0)
            FDc->fillRect(QRect(x, y, w, h), OpaqueQColor(c));
    }
    void Fill(const TRect& r, TColor c) const { Fill(r.Left, r.Top, Width(r), Height(r), c); }
    void Ellipse(const TRect& r, TColor c) const
    {
        if (IsEmpty(r))
            return;
        FDc->setBrush(OpaqueQColor(c));
        FDc->drawEllipse(QRectF(r.Left, r.Top, Width(r), Height(r)));
    }
    // The corner value is the diameter of the rounding, as in GDI, while Qt wants radii; hence the
    // halves.
    void RoundRect(const TRect& r, int corner, TColor c) const
    {
        if (IsEmpty(r))
            return;
        FDc->setBrush(OpaqueQColor(c));
        FDc->drawRoundedRect(QRectF(r.Left, r.Top, Width(r), Height(r)), corner / 2.0, corner / 2.0);
    }
    void Polygon(const QPolygon& polygon, TColor c) const
    {
        FDc->setBrush(OpaqueQColor(c));
        FDc->drawPolygon(polygon, Qt::OddEvenFill);
    }

private:
    // Not owned; the painter must stay active until this object is destroyed, since the destructor
    // restores it.
    QPainter* FDc;
};

// The square of side max(W, H) around the rectangle's centre, shrunk on every side by
// |W - H| div 4.
TRect CentredSquare(const TRect& r)
{
    // Traced for 100 x 60 at the origin: d is 40, the square runs from -20 to 80 vertically, and
    // shrinking by 10 leaves (10, -10, 90, 70). The square can thus reach beyond the rectangle,
    // and the clip region cuts it.
    TRect sq = r;
    const int d = Width(r) - Height(r);
    if (d > 0) {
        sq.Top -= d / 2;
        sq.Bottom = sq.Top + Width(r);
    } else if (d < 0) {
        sq.Left -= -d / 2;
        sq.Right = sq.Left + Height(r);
    }
    return Shrunk(sq, std::abs(d) / 4);
}

// Step of the shrinking shapes; a step that rounds to nothing becomes 2.
int BandStep(double extent, int n, int divisor)
{
    // The divisor is kept at 1 or more to avoid dividing by zero. An extent of 100 over 64 bands
    // with divisor 1 gives 1.56 and so 2; with divisor 5 it gives 0.31, which rounds to 0 and also
    // becomes 2. The result is never below 1, so the shapes do shrink.
    const int g = GpRound(extent / n / std::max(divisor, 1));
    return g <= 0 ? 2 : g;
}

// How far the colour index moves per band: 1, or n div (m + 1) when the shape's smaller side m
// is below the band count.
int IndexStep(int m, int n)
{
    // Small shapes run out of room before the table runs out of colours, so entries are skipped: m
    // = 20 with 255 bands gives 255 / 21 = 12, and entries 0, 12, 24 and so on are used. The + 1
    // keeps m = 0 from dividing by zero.
    return m < n ? std::max(n / (std::max(m, 0) + 1), 1) : 1;
}

// Device pixels of the painter that can be read back: those of an image without alpha channel,
// reached through a plain translation.
QImage* ReadableImage(QPainter* dc)
{
    // The device type is checked before the cast, which would be invalid for another device.
    // Scaling and rotation are ruled out because the mask has one pixel per logical unit and must
    // match the device pixels one to one. The image stays the property of its owner.
    QPaintDevice* device = dc->device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->hasAlphaChannel() || dc->deviceTransform().type() > QTransform::TxTranslate)
        return nullptr;
    return image;
}

// Built from left + width because QRect::right() is the last column inside, one less than the
// exclusive Right needed here.
TRect FromQRect(const QRect& r)
{
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// pixels := colour + (pixels - colour) * mask / 256 per channel, in place on an RGB32 image.
void BlendThroughMaskInPlace(QImage& pixels, const QImage& mask, TColor color)
{
    // Both images are read as rows of QRgb, so the mask is converted here, while the caller must
    // pass pixels that are already RGB32. Only the area common to both is changed.
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(m.width(), pixels.width()), h = std::min(m.height(), pixels.height());
    const int cr = RedOfColor(color), cg = GreenOfColor(color), cb = BlueOfColor(color);
    // Weight 0 gives the colour itself. With colour 200, background 100 and weight 128 the sum is
    // 200 + (-12800 >> 8) = 150.
    auto mix = [](int c, int back, int weight) { return c + (((back - c) * weight) >> 8); };
    for (int y = 0; y < h; ++y) {
        const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(mix(cr, qRed(line[x]), qRed(ml[x])), mix(cg, qGreen(line[x]), qGreen(ml[x])),
                           mix(cb, qBlue(line[x]), qBlue(ml[x])));
    }
}

// One colour of a blend laid over what the painter shows, weighted by a grey mask painted with
// the blend's shape (black shows the colour, white the background).
void FillTransparentBlend(QPainter* dc, const QRegion& region, const TRect& paintRect, TColor color1, TColor color2,
                          TBlendFillType kind, int bands)
{
    // Called only when exactly one of the colours is clTransparent. The mask is black at the end
    // of the opaque colour and white at the other, so the blend's direction is kept whichever
    // colour is missing.
    const bool firstOpaque = color1 != clTransparent;
    const TColor colour = firstOpaque ? color1 : color2;
    const TColor mask1 = firstOpaque ? clBlack : clWhite;
    const TColor mask2 = firstOpaque ? clWhite : clBlack;

    // Only the part of the paint rectangle that can show is worked on.
    const QTransform toLogical = dc->deviceTransform().inverted();
    // The region and the device size are in device pixels and the paint rectangle is in logical
    // units, so both are mapped back before intersecting. This also bounds the size of the images
    // allocated below.
    QRect visible = ToQRect(paintRect).intersected(toLogical.mapRect(region.boundingRect()));
    if (const QPaintDevice* device = dc->device())
        visible = visible.intersected(toLogical.mapRect(QRect(0, 0, device->width(), device->height())));
    if (visible.isEmpty())
        return;

    QImage mask(visible.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter mp(&mask);
        // Shifts the origin so that the mask can be painted with the full paint rectangle. The
        // bands keep the geometry of the whole blend even when only a part of it is visible.
        mp.translate(-visible.left(), -visible.top());
        // Black and white are both opaque, so this call cannot come back into
        // FillTransparentBlend. The step divisor is fixed at 5 here, whatever the caller of the
        // blend gave.
        GdiFillBlendRect(&mp, paintRect, paintRect, mask1, mask2, kind, bands, 5);
    }

    QImage result;
    if (QImage* target = ReadableImage(dc)) {
        const QRect deviceRect = dc->deviceTransform().mapRect(visible);
        // The mixing is done on a copy and not on the target, so that the result goes through
        // drawImage below and pixels outside a region that is not a rectangle stay as they are.
        result = target->copy(deviceRect);
        if (result.format() != QImage::Format_RGB32)
            result = result.convertToFormat(QImage::Format_RGB32);
        BlendThroughMaskInPlace(result, mask, colour);
    } else {
        // Printers, PDF and surfaces with alpha cannot be read back: the colour goes on with the
        // alpha (256 - mask) / 256, which gives the same mix.
        result = QImage(visible.size(), QImage::Format_ARGB32);
        const int r = RedOfColor(colour), g = GreenOfColor(colour), b = BlueOfColor(colour);
        for (int y = 0; y < mask.height(); ++y) {
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < mask.width(); ++x) {
                // The mask is grey, so any channel would do; green is read. Mask 0 gives alpha
                // 255, 128 gives 128 and 255 gives 1. The image format is not premultiplied, so
                // the colour is stored unscaled.
                const int alpha = (255 * (256 - qGreen(m[x])) + 128) / 256;
                out[x] = qRgba(r, g, b, alpha);
            }
        }
    }
    TBandPainter painter(dc, region);
    dc->drawImage(visible.topLeft(), result);
}

} // namespace

// --- records --------------------------------------------------------------------------------

void ReadBlendV1(TReader& reader, TBlendRec& blendRec)
{
    // The order of the reads is the stored layout: two colours, then the kind. This version has no
    // alpha, so both become 255. A kind outside 0 to 7 becomes bfColor1 instead of indexing past
    // the table.
    blendRec.Color1 = reader.ReadInteger();
    blendRec.Color2 = reader.ReadInteger();
    const qint32 oldKind = reader.ReadInteger();
    blendRec.Alpha1 = 255;
    blendRec.Alpha2 = 255;
    blendRec.Kind = oldKind >= 0 && oldKind < 8 ? Version1Kinds[oldKind] : bfColor1;
    blendRec.Enabled = true;
}

void ReadBlendV2(TReader& reader, TBlendRec& blendRec)
{
    // Version 2 marks a transparent colour by the value clTransparent alone. It is turned into
    // white with alpha 0, the form with a separate alpha that version 3 stores directly.
    auto take = [&](TColor& colour, std::uint8_t& alpha) {
        const TColor stored = reader.ReadInteger();
        if (stored == clTransparent) {
            colour = 0x00FFFFFF;
            alpha = 0;
        } else {
            colour = stored;
            alpha = 255;
        }
    };
    take(blendRec.Color1, blendRec.Alpha1);
    take(blendRec.Color2, blendRec.Alpha2);
    // Only the low byte is kept and no range is checked, so the record can carry a value beyond
    // the known kinds. The painting code has to cope with that.
    blendRec.Kind = TBlendFillType(std::uint8_t(reader.ReadInteger()));
    blendRec.Enabled = true;
}

void ReadBlendV3(TReader& reader, TBlendRec& blendRec)
{
    // Both colours come before both alphas in the stream, so the reads cannot be regrouped by
    // colour.
    blendRec.Color1 = reader.ReadInteger();
    blendRec.Color2 = reader.ReadInteger();
    blendRec.Alpha1 = std::uint8_t(reader.ReadInteger());
    blendRec.Alpha2 = std::uint8_t(reader.ReadInteger());
    blendRec.Kind = TBlendFillType(std::uint8_t(reader.ReadInteger()));
    blendRec.Enabled = true;
}

bool BlendRecVisible(TBlendFillType kind, TColor color1, TColor color2)
{
    // A solid kind depends on its own colour only; a blend of two shows as soon as one of them is
    // not transparent.
    switch (kind) {
    case bfColor1: return color1 != clTransparent;
    case bfColor2: return color2 != clTransparent;
    default: return color1 != clTransparent || color2 != clTransparent;
    }
}

// --- painters -------------------------------------------------------------------------------

std::vector<TColor> MakeGdiColorTable(TColor a, TColor b, int n)
{
    // The table has n + 1 entries, so that entry 0 is exactly a and entry n exactly b. Black to
    // white with n = 4 gives the greys 0, 64, 128, 191 and 255. An n below 1 is taken as 1, which
    // avoids the division by zero.
    n = std::max(n, 1);
    std::vector<TColor> table(size_t(n) + 1);
    const double dr = double(RedOfColor(b) - RedOfColor(a)) / n;
    const double dg = double(GreenOfColor(b) - GreenOfColor(a)) / n;
    const double db = double(BlueOfColor(b) - BlueOfColor(a)) / n;
    for (int i = 0; i <= n; ++i) {
        const int r = std::clamp(GpRound(RedOfColor(a) + dr * i), 0, 255);
        const int g = std::clamp(GpRound(GreenOfColor(a) + dg * i), 0, 255);
        const int bl = std::clamp(GpRound(BlueOfColor(a) + db * i), 0, 255);
        table[size_t(i)] = RGBToColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(bl));
    }
    return table;
}

int GdiBandCount(int bands)
{
    // Only the low byte counts, so the result lies between 3 and 255: 300 becomes 44, and 256
    // becomes 0 and then 3.
    return std::max(bands & 0xFF, 3);
}

void GdiFillRgnSolid(QPainter* dc, const QRegion& region, const TRect& rect, TColor color)
{
    if (color == clTransparent)
        return;
    TRect r = rect;
    // An empty rectangle means the whole region. Its bounds are mapped back to logical units, in
    // which TBandPainter fills.
    if (IsEmpty(r))
        r = FromQRect(dc->deviceTransform().inverted().mapRect(region.boundingRect()));
    TBandPainter painter(dc, region);
    painter.Fill(r, color);
}

void GdiLinearBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int mode, int bands)
{
    if (mode < 0 || mode > 3)
        return;
    const int n = GdiBandCount(bands);
    const std::vector<TColor> table = MakeGdiColorTable(a, b, n);
    const int w = Width(rect), h = Height(rect);
    // Modes 0 and 1 stack the bands from top to bottom, 2 and 3 set them side by side. Modes 1 and
    // 3 run from both edges to the middle, so a lies at the edges and b in the centre.
    const bool across = mode >= 2; // bands side by side from left to right
    const bool toMiddle = mode == 1 || mode == 3;
    const int low = across ? rect.Left : rect.Top;
    const int high = across ? rect.Right : rect.Bottom;
    const double pitch = double(across ? w : h) / (toMiddle ? 2.0 * n : n);
    // One unit more than the pitch, so that rounded positions leave no gaps; the next band covers
    // the overlap. The bands may therefore run past the rectangle, and it is the region that cuts
    // them.
    const int size = GpRound(pitch) + 1;
    TBandPainter painter(dc, region);
    auto band = [&](double at, TColor colour) {
        if (across)
            painter.Fill(GpRound(at), rect.Top, size, h, colour);
        else
            painter.Fill(rect.Left, GpRound(at), w, size, colour);
    };
    // With height 100 and n = 4, mode 0 has pitch 25 and bands at 0, 25, 50, 75 and 100, the last
    // one starting on the bottom edge. Mode 1 has pitch 12.5, and both halves reach 50 at i = 4.
    for (int i = 0; i <= n; ++i) {
        band(low + i * pitch, table[size_t(i)]);
        if (toMiddle)
            band(high - i * pitch, table[size_t(i)]);
    }
}

namespace {

// Fills the rectangle with a, then draws one shape per band from start on, shrinking it by the
// step on every side after each band, until it is empty or the table is used up. m is the
// shape's smaller side; the step is round(m / n / divisor).
template <class TDraw>
void ShrinkingBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int bands,
                    TRect current, int m, int divisor, TDraw draw)
{
    const int n = GdiBandCount(bands);
    const std::vector<TColor> table = MakeGdiColorTable(a, b, n);
    TBandPainter painter(dc, region);
    // The ground must go down first: it is what stays visible where the first shape does not
    // reach, such as the corners around an ellipse.
    painter.Fill(rect, a);
    const int g = BandStep(m, n, divisor);
    const int indexStep = IndexStep(m, n);
    // Larger shapes are drawn first and smaller ones over them, which leaves a ring of each. For m
    // = 100, 64 bands and a step of 2, the shape loses 4 per turn and is used up after 25 shapes,
    // at entry 24.
    for (int index = 0; index <= n && !IsEmpty(current); index += indexStep) {
        draw(painter, current, table[size_t(index)]);
        current = Shrunk(current, g);
    }
}

} // namespace

void GdiRectBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int shape, int bands,
                  int stepDivisor)
{
    if (IsEmpty(rect) || shape < 0 || shape > 9)
        return;
    const int minSide = std::min(Width(rect), Height(rect));
    TRect start = rect;
    int m = minSide;
    int divisor = stepDivisor;
    int anchor = 0; // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    // Shape 0 is a centred square, 1 to 4 are squares in a corner, 5 is the whole rectangle
    // shrinking to its centre, and 6 to 9 are the whole rectangle shrinking into a corner. The
    // cornered shapes ignore stepDivisor and use 1.
    if (shape == 0) {
        start = CentredSquare(rect);
        // The step follows the side of the enlarged square here, not the smaller side of the
        // rectangle.
        m = Width(start);
    } else if (shape <= 4) {
        anchor = shape;
        divisor = 1;
        start.Left = shape == 2 || shape == 4 ? rect.Right - minSide : rect.Left;
        start.Top = shape == 3 || shape == 4 ? rect.Bottom - minSide : rect.Top;
        start.Right = start.Left + minSide;
        start.Bottom = start.Top + minSide;
    } else if (shape >= 6) {
        // Shapes 6 to 9 map to anchors 1 to 4, the same corners in the same order as shapes 1 to
        // 4.
        anchor = shape - 5;
        divisor = 1;
    }
    // The anchored shapes place a rectangle of the current size on their corner.
    auto draw = [&](const TBandPainter& painter, const TRect& current, TColor colour) {
        // ShrinkingBands shrinks around the centre; for an anchored shape only the size is taken
        // from it. In a 100 x 100 rectangle the size after one step of 2 is 96, so anchor 4 places
        // it at (4, 4, 100, 100).
        const int cw = Width(current), ch = Height(current);
        const int left = anchor == 2 || anchor == 4 ? rect.Right - cw : rect.Left;
        const int top = anchor == 3 || anchor == 4 ? rect.Bottom - ch : rect.Top;
        painter.Fill(anchor == 0 ? current : TRect{left, top, left + cw, top + ch}, colour);
    };
    ShrinkingBands(dc, region, rect, a, b, bands, start, m, divisor, draw);
}

void GdiEllipseBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int shape, int bands,
                     int stepDivisor)
{
    if (IsEmpty(rect))
        return;
    // Shape 0 draws circles, which may extend beyond the rectangle; any other value draws ellipses
    // inscribed in it.
    const TRect start = shape == 0 ? CentredSquare(rect) : rect;
    ShrinkingBands(
        dc, region, rect, a, b, bands, start, std::min(Width(start), Height(start)), stepDivisor,
        [](const TBandPainter& painter, const TRect& current, TColor colour) { painter.Ellipse(current, colour); });
}

void GdiRoundRectBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int shape, int bands,
                       int stepDivisor)
{
    if (IsEmpty(rect))
        return;
    const int m = std::min(Width(rect), Height(rect));
    // The corner is computed once and stays the same for every band while the shapes shrink. For m
    // = 100 it is 10 or 50, a radius of 5 or 25; in shape 0, an m below 10 gives square corners.
    const int corner = shape == 0 ? m / 10 : m / 2;
    ShrinkingBands(dc, region, rect, a, b, bands, rect, m, stepDivisor,
                   [corner](const TBandPainter& painter, const TRect& current, TColor colour) {
                       painter.RoundRect(current, corner, colour);
                   });
}

void GdiConicBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor color1, TColor color2, int bands)
{
    const int n = GdiBandCount(bands);
    // The colours go in reversed, because the fan starts on the ray to the right, where color2
    // belongs, and ends on the left with color1.
    const std::vector<TColor> table = MakeGdiColorTable(color2, color1, n);
    const double d = std::max(Width(rect), Height(rect));
    // Twice the half diagonal of a square with the longer side. The straight outer edges of the
    // wedges thus stay outside the rectangle even with only 3 bands.
    const int radius = GpRound(std::sqrt(2 * d * d));
    const QPoint centre(GpRound((double(rect.Left) + rect.Right) / 2), GpRound((double(rect.Top) + rect.Bottom) / 2));
    TBandPainter painter(dc, region);
    QPoint previous(centre.x() + radius, centre.y());
    for (int i = 0; i <= n; ++i) {
        // Device y grows downwards, so negative angles sweep the upper half from right to left;
        // the mirrored wedge fills the lower half in the same colour. At i = 0 both rim points
        // coincide and the wedge has no area.
        const double angle = -i * std::numbers::pi / n;
        const QPoint offset(GpRound(radius * std::cos(angle)), GpRound(radius * std::sin(angle)));
        const QPoint next = centre + offset;
        const QPoint previousMirror(previous.x(), 2 * centre.y() - previous.y());
        const QPoint nextMirror(next.x(), centre.y() - offset.y());
        painter.Polygon(QPolygon({centre, previous, next}), table[size_t(i)]);
        painter.Polygon(QPolygon({centre, previousMirror, nextMirror}), table[size_t(i)]);
        // Moved on only after both wedges are drawn, since the mirrored one also starts from the
        // previous point. Sharing the rounded point keeps neighbouring wedges joined.
        previous = next;
    }
}

void GdiAngleBands(QPainter* dc, const QRegion& region, const TRect& rect, TColor a, TColor b, int angle, int bands)
{
    angle = std::clamp(angle, -180, 180);
    switch (angle) {
    case 0: GdiLinearBands(dc, region, rect, a, b, 0, bands); return;
    case 180:
    case -180: GdiLinearBands(dc, region, rect, b, a, 0, bands); return;
    case -90: GdiLinearBands(dc, region, rect, a, b, 2, bands); return;
    case 90: GdiLinearBands(dc, region, rect, b, a, 2, bands); return;
    default: break;
    }
    const int n = GdiBandCount(bands);
    const std::vector<TColor> table = MakeGdiColorTable(a, b, n);
    const double w = Width(rect), h = Height(rect);
    QPoint anchor;
    double phi = 0; // degrees
    // The anchor is the corner where the bands begin, and phi lies between 0 and 90. For -45 they
    // start at the top left and move down to the right, for 45 at the bottom left and move up.
    if (angle > 0 && angle < 90) {
        anchor = QPoint(rect.Left, rect.Bottom);
        phi = 90 - angle;
    } else if (angle > 90) {
        anchor = QPoint(rect.Right, rect.Bottom);
        phi = angle - 90;
    } else if (angle > -90) {
        anchor = QPoint(rect.Left, rect.Top);
        phi = angle + 90;
    } else {
        anchor = QPoint(rect.Right, rect.Top);
        phi = -angle - 90;
    }
    const double phiRad = phi * std::numbers::pi / 180;
    // The length of the rectangle measured along the direction of travel, so that n steps end at
    // the opposite corner. For 100 x 100 at -45 this is 141.4, the diagonal.
    const double extent = w * std::sin(phiRad) + h * std::cos(phiRad);
    const double diag = GpRound(std::sqrt(w * w + h * h)) + 1;
    const double theta = angle * std::numbers::pi / 180;
    // p1 and p2 lie on the line through the anchor at right angles to the travel. Each is a little
    // more than a diagonal away, so a band spans the rectangle at every step.
    const QPoint p1 = anchor
        + QPoint(GpRound(diag * std::cos(-theta - std::numbers::pi / 2)),
                 GpRound(diag * std::sin(-theta - std::numbers::pi / 2)));
    const QPoint p2 = anchor
        + QPoint(GpRound(diag * std::cos(std::numbers::pi / 2 - theta)),
                 GpRound(diag * std::sin(std::numbers::pi / 2 - theta)));
    const double stepX = std::cos(-theta) * extent / n;
    const double stepY = std::sin(-theta) * extent / n;
    auto offset = [&](int k) { return QPoint(GpRound(stepX * k), GpRound(stepY * k)); };
    TBandPainter painter(dc, region);
    // Each band starts at the rounded offset where the one before it ended, which leaves no seams.
    // Counting from 1 means that entry 0 is not used and the last band has the full colour b.
    for (int k = 1; k <= n; ++k) {
        const QPoint before = offset(k - 1), after = offset(k);
        painter.Polygon(QPolygon({p2 + before, p1 + before, p1 + after, p2 + after}), table[size_t(k)]);
    }
}


void BlendBitmapThroughMask(const QImage& mask, const QImage& background, TColor color, QImage& result)
{
    // The conversion may share its pixels with the background, but copy gives the result its own,
    // so the background stays unchanged. The result has the smaller width and the smaller height
    // of the two images.
    result = background.convertToFormat(QImage::Format_RGB32)
                 .copy(0, 0, std::min(mask.width(), background.width()), std::min(mask.height(), background.height()));
    BlendThroughMaskInPlace(result, mask, color);
}

void GdiFillBlendRgn(QPainter* dc, const QRegion& region, TRect paintRect, TColor color1, TColor color2,
                     TBlendFillType kind, int bands, int stepDivisor)
{
    if (!dc || !dc->isActive() || !BlendRecVisible(kind, color1, color2))
        return;
    // Kinds that draw nothing draw nothing with a transparent colour either.
    if (kind >= bfDiagForew)
        return;
    if (IsEmpty(paintRect))
        paintRect = FromQRect(dc->deviceTransform().inverted().mapRect(region.boundingRect()));
    // Still empty when the region itself is empty; then there is nothing to paint.
    if (IsEmpty(paintRect))
        return;
    // Both transparent was already turned away by BlendRecVisible, so beyond this branch neither
    // colour is clTransparent and the band painters can treat them as plain colours.
    if ((color1 == clTransparent) != (color2 == clTransparent)) {
        FillTransparentBlend(dc, region, paintRect, color1, color2, kind, bands);
        return;
    }
    // Kinds from bfDiagForew on have returned above. This keeps the index inside the table even
    // for an unknown kind byte read from a stream.
    const TBandDispatch& d = BandDispatch[kind];
    const TColor a = d.Swapped ? color2 : color1;
    const TColor b = d.Swapped ? color1 : color2;
    switch (d.Painter) {
    case TBandKind::Solid1: GdiFillRgnSolid(dc, region, paintRect, color1); break;
    case TBandKind::Solid2: GdiFillRgnSolid(dc, region, paintRect, color2); break;
    case TBandKind::Linear: GdiLinearBands(dc, region, paintRect, a, b, d.Shape, bands); break;
    case TBandKind::Rect: GdiRectBands(dc, region, paintRect, a, b, d.Shape, bands, stepDivisor); break;
    case TBandKind::Ellipse: GdiEllipseBands(dc, region, paintRect, a, b, d.Shape, bands, stepDivisor); break;
    case TBandKind::RoundRect: GdiRoundRectBands(dc, region, paintRect, a, b, d.Shape, bands, stepDivisor); break;
    case TBandKind::Conic: GdiConicBands(dc, region, paintRect, a, b, bands); break;
    case TBandKind::Angle: GdiAngleBands(dc, region, paintRect, a, b, d.Shape, bands); break;
    case TBandKind::None: break;
    }
}

void GdiFillBlendRect(QPainter* dc, const TRect& clipRect, const TRect& paintRect, TColor color1, TColor color2,
                      TBlendFillType kind, int bands, int stepDivisor)
{
    if (!dc || !dc->isActive() || !BlendRecVisible(kind, color1, color2))
        return;
    // The clip rectangle is in logical units and the region has to be in device pixels. Under a
    // rotation, mapRect gives the bounding rectangle of the turned one.
    const QRegion region(dc->deviceTransform().mapRect(ToQRect(clipRect)));
    GdiFillBlendRgn(dc, region, paintRect, color1, color2, kind, bands, stepDivisor);
}

void GdiHorzRamp(QPainter* dc, const TRect& rect, TColor a, TColor b)
{
    const int w = Width(rect), h = Height(rect);
    if (w <= 0 || h <= 0)
        return;
    // Up to 128 steps, or one per unit of width for narrower rectangles: width 40 gives n = 40 and
    // pitch 1, width 300 gives n = 128 and pitch 2.34 with bands 3 wide.
    const int n = w < 128 ? std::max(w, 3) : 128;
    const std::vector<TColor> table = MakeGdiColorTable(a, b, n);
    const double pitch = double(w) / n;
    int bandWidth = GpRound(pitch) + 1;
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i <= n; ++i) {
        const int x = GpRound(rect.Left + i * pitch);
        // No clip region is set here, so the bands are trimmed by hand. At i = n the band starts
        // on the right edge, its width becomes 0 and it is skipped.
        if (x + bandWidth > rect.Right)
            bandWidth = rect.Right - x;
        if (bandWidth > 0)
            dc->fillRect(QRect(x, rect.Top, bandWidth, h), OpaqueQColor(table[size_t(i)]));
    }
    dc->restore();
}

void GdiDrawColorListBands(QPainter* dc, const TRect& rect, const std::vector<TColor>& colorList, double segmentLength,
                           int count, int& cursor)
{
    if (!dc || count <= 0 || colorList.empty())
        return;
    const int w = Width(rect);
    // A length that does not fill the width exactly is replaced, so the segments always span the
    // rectangle: width 100 with 4 segments of 30 becomes 25 each.
    if (count * segmentLength != w)
        segmentLength = double(w) / count;
    const int segmentWidth = GpRound(segmentLength) + 1;
    const int listSize = int(colorList.size());
    // The cursor comes from the caller and may belong to a longer list, so a value out of range
    // starts again at 0.
    if (cursor < 0 || cursor >= listSize)
        cursor = 0;
    for (int k = 0; k < count; ++k) {
        // Computed from k each time, so rounding does not add up. For width 100 and 4 segments the
        // ramps cover 0 to 26, 25 to 51, 50 to 76 and 75 to 100, each one painting over the extra
        // unit of the one before.
        const int x = GpRound(rect.Left + double(k) * w / count);
        const int right = std::min(x + segmentWidth, rect.Right);
        const TColor from = colorList[size_t(cursor)];
        // With 3 colours and the cursor at 2, the ramp runs from entry 2 to entry 0 and the cursor
        // is left at 0, where the next segment or call goes on. A list of one colour gives plain
        // fills.
        cursor = cursor + 1 >= listSize ? 0 : cursor + 1;
        const TColor to = colorList[size_t(cursor)];
        GdiHorzRamp(dc, TRect{x, rect.Top, right, rect.Bottom}, from, to);
    }
}
