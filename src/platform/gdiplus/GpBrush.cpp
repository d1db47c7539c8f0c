// Solid, hatch, texture and linear gradient brushes.
#include "platform/gdiplus/GpBrush.h"

#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpInternal.h"

#include <QLinearGradient>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// fromRgba keeps the alpha byte. QColor's constructor from a QRgb would ignore it and paint
// translucent colours opaque.
QColor ToQColor(ARGB c)
{
    return QColor::fromRgba(c);
}

// Accepts two or more pairs whose positions run from 0 to 1 without decreasing; equal neighbours
// pass. Factors only have to be finite, so values outside 0 to 1 get through, and LerpARGB clamps
// the colours they lead to.
bool ValidBlend(const float* factors, const float* positions, int count)
{
    if (!factors || !positions || count < 2)
        return false;
    // The count test has to come first, because this reads the last position. A NaN slips through
    // these comparisons and is turned away by the isfinite test in the loop.
    if (std::abs(positions[0]) > 1e-6f || std::abs(positions[count - 1] - 1.0f) > 1e-6f)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(factors[i]) || !std::isfinite(positions[i]) || positions[i] < 0 || positions[i] > 1)
            return false;
        if (i > 0 && positions[i] < positions[i - 1])
            return false;
    }
    return true;
}

} // namespace

ARGB LerpARGB(ARGB a, ARGB b, double t)
{
    auto ch = [&](int shift) {
        // The channels are signed here because cb - ca is negative wherever the second colour is
        // the darker one; in unsigned arithmetic it would wrap.
        const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        return ARGB(std::clamp<long>(std::lround(ca + (cb - ca) * t), 0, 255)) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

TGPBrush::~TGPBrush() = default;

// --- solid ----------------------------------------------------------------------------------

TGPSolidBrush::TGPSolidBrush(ARGB color) : TGPBrush(TBrushType::SolidColor), FColor(color)
{
}

std::unique_ptr<TGPBrush> TGPSolidBrush::Clone() const
{
    return std::make_unique<TGPSolidBrush>(FColor);
}

TStatus TGPSolidBrush::GetColor(ARGB& color) const
{
    color = FColor;
    return SetStatus(TStatus::Ok);
}

TStatus TGPSolidBrush::SetColor(ARGB color)
{
    FColor = color;
    return SetStatus(TStatus::Ok);
}

void TGPSolidBrush::FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const
{
    // A PDF page writes a rectangle as its corner and size, a path as every point in full.
    // Its numbers are rounded to a thousandth of a device unit: the digits that single-precision
    // world coordinates leave beyond that would only make the page larger.
    QRectF rect;
    if (context.Vector && GpInternal::IsAxisRect(devicePath, rect)) {
        auto round = [](double v) { return std::round(v * 1000) / 1000; };
        // The corners are rounded, not the width and height, so two rectangles that share an edge
        // still share it afterwards. 12.34567 becomes 12.346 in both.
        const QPointF topLeft(round(rect.left()), round(rect.top()));
        const QPointF bottomRight(round(rect.right()), round(rect.bottom()));
        context.Painter->fillRect(QRectF(topLeft, bottomRight), ToQColor(FColor));
    } else
        context.Painter->fillPath(devicePath, ToQColor(FColor));
}

// --- hatch ----------------------------------------------------------------------------------

TGPHatchBrush::TGPHatchBrush(THatchStyle hatchStyle, ARGB foreColor, ARGB backColor)
    : TGPBrush(TBrushType::HatchFill), FStyle(hatchStyle), FFore(foreColor), FBack(backColor)
{
    // HatchPattern returns nullptr for a style outside its table. Falling back to a real style
    // keeps the brush usable: Tile reads the rows without a null test, and a Clone is built from
    // the replaced style.
    if (!HatchPattern(hatchStyle)) {
        FStyle = THatchStyle::Horizontal;
        SetStatus(TStatus::InvalidParameter);
    }
}

std::unique_ptr<TGPBrush> TGPHatchBrush::Clone() const
{
    return std::make_unique<TGPHatchBrush>(FStyle, FFore, FBack);
}

TStatus TGPHatchBrush::GetForegroundColor(ARGB& color) const
{
    color = FFore;
    return SetStatus(TStatus::Ok);
}

TStatus TGPHatchBrush::GetBackgroundColor(ARGB& color) const
{
    color = FBack;
    return SetStatus(TStatus::Ok);
}

QImage TGPHatchBrush::Tile() const
{
    QImage tile(8, 8, QImage::Format_ARGB32);
    // Not null, since the constructor leaves only styles that have a pattern.
    const std::uint8_t* rows = HatchPattern(FStyle);
    for (int y = 0; y < 8; ++y) {
        // The mask 0x80 >> x walks from the leftmost pixel to the rightmost: a row byte of 0x81
        // sets pixels 0 and 7 to the foreground and the six between to the background.
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < 8; ++x)
            line[x] = (rows[y] & (0x80 >> x)) ? FFore : FBack;
    }
    return tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

// The pattern repeated to 64 x 64 pixels, which fills faster than the 8 x 8 tile. Brushes of
// the same style and colours share one picture: a PDF page then keeps it once however many
// brushes fill with it.
QImage WideTile(const TGPHatchBrush& brush, THatchStyle style, ARGB fore, ARGB back)
{
    using TKey = std::tuple<int, ARGB, ARGB>;
    // Lives until the program ends and is shared by the hatch brushes. The key holds all that
    // decides the pixels, so an entry cannot go stale.
    static std::map<TKey, QImage> tiles;
    const TKey key(int(style), fore, back);
    if (const auto it = tiles.find(key); it != tiles.end())
        return it->second;
    const QImage tile = brush.Tile();
    QImage wide(64, 64, QImage::Format_ARGB32_Premultiplied);
    // Copies whole rows of the tile: 8 pixels of 4 bytes are the 32 bytes, laid 8 times across,
    // and y % 8 starts the tile again every 8 rows. Both images must have the same 4-byte
    // premultiplied format for this to hold.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; x += 8)
            std::memcpy(wide.scanLine(y) + x * 4, tile.constScanLine(y % 8), 32);
    // Bounds the memory the table holds. Clearing it does not disturb brushes that already took a
    // picture, because QImage shares its pixels by reference count.
    if (tiles.size() >= 256)
        tiles.clear();
    tiles.emplace(key, wide);
    return wide;
}

} // namespace

// Borrows the painter and changes its brush origin and two render hints for one fill. Whatever is
// added here must put them back before returning, or the next fill inherits them.
void TGPHatchBrush::FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const
{
    QPainter* p = context.Painter;
    p->setBrushOrigin(context.RenderingOrigin);
    // Smoothing would blend neighbouring pattern pixels into each other, so it is off during the
    // fill and its former state is restored below.
    const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Made at the first fill and kept. The style and colours have no setters, so the cached
    // picture stays right for the brush's life; a setter added later would have to reset it.
    if (FWideTile.isNull())
        FWideTile = WideTile(*this, FStyle, FFore, FBack);
    // A PDF page gets the tile as a pattern anchored at the rendering origin, like the screen;
    // its picture without loss (a JPEG tile would blur the pattern's edges and colours).
    const bool lossless = p->testRenderHint(QPainter::LosslessImageRendering);
    // The hint is touched only if the caller had not set it, so a caller's own request for
    // lossless pictures survives the fill.
    if (context.Vector && !lossless)
        p->setRenderHint(QPainter::LosslessImageRendering, true);
    p->fillPath(devicePath, QBrush(FWideTile));
    if (context.Vector && !lossless)
        p->setRenderHint(QPainter::LosslessImageRendering, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p->setBrushOrigin(0, 0);
}

// --- transform brushes ----------------------------------------------------------------------

TStatus TGPTransformBrush::SetTransform(const TGPMatrix* matrix)
{
    if (!matrix)
        return SetStatus(TStatus::InvalidParameter);
    FTransform = matrix->ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPTransformBrush::GetTransform(TGPMatrix* matrix) const
{
    if (!matrix)
        return SetStatus(TStatus::InvalidParameter);
    matrix->SetQTransform(FTransform);
    return SetStatus(TStatus::Ok);
}

TStatus TGPTransformBrush::ResetTransform()
{
    FTransform.reset();
    return SetStatus(TStatus::Ok);
}

// Works on a TGPMatrix made from FTransform and writes the result back, which leaves the meaning
// of the order to TGPMatrix. Translate, scale and rotate below go the same way.
TStatus TGPTransformBrush::MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order)
{
    if (!matrix)
        return SetStatus(TStatus::InvalidParameter);
    TGPMatrix m(FTransform);
    m.Multiply(*matrix, order);
    FTransform = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPTransformBrush::TranslateTransform(float dx, float dy, TMatrixOrder order)
{
    TGPMatrix m(FTransform);
    m.Translate(dx, dy, order);
    FTransform = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPTransformBrush::ScaleTransform(float sx, float sy, TMatrixOrder order)
{
    TGPMatrix m(FTransform);
    m.Scale(sx, sy, order);
    FTransform = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPTransformBrush::RotateTransform(float angle, TMatrixOrder order)
{
    TGPMatrix m(FTransform);
    m.Rotate(angle, order);
    FTransform = m.ToQTransform();
    return SetStatus(TStatus::Ok);
}

TStatus TGPTransformBrush::SetWrapMode(TWrapMode wrapMode)
{
    // The range test relies on Clamp being the highest value of the enumeration; a mode added
    // after it would be refused here.
    if (int(wrapMode) < 0 || int(wrapMode) > int(TWrapMode::Clamp))
        return SetStatus(TStatus::InvalidParameter);
    FWrapMode = wrapMode;
    return SetStatus(TStatus::Ok);
}

// --- texture --------------------------------------------------------------------------------

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode)
    : TGPTransformBrush(TBrushType::TextureFill, wrapMode)
{
    if (!image || image->Image().isNull()) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    FImage = image->Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // convertToFormat returns a picture sharing the source's pixels when the format already
    // matches. Detaching gives the brush its own, so writes through a pointer already held into
    // the source cannot reach it.
    FImage.detach();
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* image, TWrapMode wrapMode, const TGPRectF& dstRect)
    : TGPTransformBrush(TBrushType::TextureFill, wrapMode)
{
    if (!image || image->Image().isNull()) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    // The rectangle grows outwards to whole pixels, then is cut to the image: X = 1.5 with Width =
    // 2 covers 1.5 to 3.5 and takes pixels 1, 2 and 3. Without the cut, copy would add transparent
    // pixels for the part beyond the image.
    const QRect part =
        QRectF(dstRect.X, dstRect.Y, dstRect.Width, dstRect.Height).toAlignedRect().intersected(image->Image().rect());
    if (part.isEmpty()) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    // The chosen part becomes the whole texture, so its top left pixel sits at the brush's origin,
    // not at the place it had in the image.
    FImage = image->Image().copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TGPTextureBrush::TGPTextureBrush(QImage pixels, TWrapMode wrapMode)
    : TGPTransformBrush(TBrushType::TextureFill, wrapMode)
{
    if (pixels.isNull()) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    // Moving avoids a second reference to the pixels, which would force a copy at the first write.
    FImage = pixels.format() == QImage::Format_ARGB32_Premultiplied
        ? std::move(pixels)
        : pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::unique_ptr<TGPBrush> TGPTextureBrush::Clone() const
{
    // Copies transform, wrap mode and picture. The pixels are shared by QImage, so a clone costs
    // little even for a large texture.
    return std::make_unique<TGPTextureBrush>(*this);
}

void TGPTextureBrush::FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const
{
    if (FImage.isNull())
        return;
    QPainter* p = context.Painter;
    // Qt applies the left factor first: image pixels go through the brush's transform into the
    // world, then to the device.
    const QTransform toDevice = FTransform * context.WorldToDevice;
    if (FWrapMode == TWrapMode::Clamp) {
        // One copy of the image, nothing around it.
        p->save();
        // The clip goes in before the transform changes, because devicePath is in device
        // coordinates. Intersecting keeps the clip already set, and restore drops both clip and
        // transform.
        p->setClipPath(devicePath, Qt::IntersectClip);
        p->setTransform(toDevice * p->transform());
        p->drawImage(QPointF(0, 0), FImage);
        p->restore();
        return;
    }
    QImage tile = FImage;
    const bool flipX = FWrapMode == TWrapMode::TileFlipX || FWrapMode == TWrapMode::TileFlipXY;
    const bool flipY = FWrapMode == TWrapMode::TileFlipY || FWrapMode == TWrapMode::TileFlipXY;
    // Mirroring is built into a larger tile that then simply repeats. An image 4 pixels wide with
    // TileFlipX gives a tile of 8 columns, showing the image's columns 0 to 3 and then 3 to 0.
    if (flipX || flipY) {
        const int w = FImage.width(), h = FImage.height();
        tile = QImage(flipX ? 2 * w : w, flipY ? 2 * h : h, QImage::Format_ARGB32_Premultiplied);
        QPainter tp(&tile);
        // The new tile's memory is uninitialised. Source mode overwrites it, whereas the default
        // mode would blend translucent pixels with whatever was there. The draws below cover the
        // full tile for each flip combination.
        tp.setCompositionMode(QPainter::CompositionMode_Source);
        tp.drawImage(0, 0, FImage);
        if (flipX)
            tp.drawImage(w, 0, FImage.mirrored(true, false));
        if (flipY)
            tp.drawImage(0, h, FImage.mirrored(false, true));
        if (flipX && flipY)
            tp.drawImage(w, h, FImage.mirrored(true, true));
    }
    QBrush brush(tile);
    // The path is already in device coordinates, so the transform belongs to the brush and not to
    // the painter.
    brush.setTransform(toDevice);
    p->fillPath(devicePath, brush);
}

// --- gradient blends -----------------------------------------------------------------------

double TGPGradientBrush::BlendFactorAt(double p) const
{
    const auto& pos = FBlend.Positions;
    const auto& fac = FBlend.Factors;
    if (pos.empty())
        return p;
    if (p <= pos.front())
        return fac.front();
    for (size_t i = 1; i < pos.size(); ++i)
        if (p <= pos[i]) {
            // The test on span keeps an interval of no width from dividing by zero.
            const double span = pos[i] - pos[i - 1];
            return fac[i - 1] + (fac[i] - fac[i - 1]) * (span > 0 ? (p - pos[i - 1]) / span : 1);
        }
    return fac.back();
}

// Searches like BlendFactorAt but mixes colours. It reads front() at once, so the preset colours
// must not be empty; ColorAt checks that before calling.
ARGB TGPGradientBrush::PresetColorAt(double p) const
{
    if (p <= FPresetPositions.front())
        return FPresetColors.front();
    for (size_t i = 1; i < FPresetPositions.size(); ++i)
        if (p <= FPresetPositions[i]) {
            const double span = FPresetPositions[i] - FPresetPositions[i - 1];
            return LerpARGB(FPresetColors[i - 1], FPresetColors[i],
                            span > 0 ? (p - FPresetPositions[i - 1]) / span : 1);
        }
    return FPresetColors.back();
}

TStatus TGPGradientBrush::SetBlend(const float* blendFactors, const float* blendPositions, int count)
{
    if (!ValidBlend(blendFactors, blendPositions, count))
        return SetStatus(TStatus::InvalidParameter);
    FBlend.Factors.assign(blendFactors, blendFactors + count);
    FBlend.Positions.assign(blendPositions, blendPositions + count);
    // Blend factors and preset colours exclude each other. Presets win wherever both are looked
    // at, so leftover ones would hide the new blend.
    FPresetColors.clear();
    FPresetPositions.clear();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGradientBrush::GetBlend(float* blendFactors, float* blendPositions, int count) const
{
    // The arrays may be larger than needed; only the first GetBlendCount() entries are written,
    // none if no blend is set.
    if (!blendFactors || !blendPositions || count < GetBlendCount())
        return SetStatus(TStatus::InvalidParameter);
    std::copy(FBlend.Factors.begin(), FBlend.Factors.end(), blendFactors);
    std::copy(FBlend.Positions.begin(), FBlend.Positions.end(), blendPositions);
    return SetStatus(TStatus::Ok);
}

// The factor rises from 0 at the start to scale at focus and falls back to 0 at the end. With
// focus 0.25 and scale 1, position 0.625 is halfway down and gets 0.5.
TStatus TGPGradientBrush::SetBlendTriangularShape(float focus, float scale)
{
    if (!std::isfinite(focus) || !std::isfinite(scale) || focus < 0 || focus > 1 || scale < 0 || scale > 1)
        return SetStatus(TStatus::InvalidParameter);
    // A focus at either end leaves one slope, so two points are stored and no position occurs
    // twice.
    if (focus <= 0)
        FBlend = TGPBlend{{scale, 0}, {0, 1}};
    else if (focus >= 1)
        FBlend = TGPBlend{{0, scale}, {0, 1}};
    else
        FBlend = TGPBlend{{0, scale, 0}, {0, focus, 1}};
    FPresetColors.clear();
    FPresetPositions.clear();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGradientBrush::SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count)
{
    // The positions are passed as factors too: presets have no factors, and this way only the
    // rules for positions count.
    if (!presetColors || !ValidBlend(blendPositions, blendPositions, count))
        return SetStatus(TStatus::InvalidParameter);
    FPresetColors.assign(presetColors, presetColors + count);
    FPresetPositions.assign(blendPositions, blendPositions + count);
    FBlend = TGPBlend();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGradientBrush::GetInterpolationColors(ARGB* presetColors, float* blendPositions, int count) const
{
    if (!presetColors || !blendPositions || count < GetInterpolationColorCount())
        return SetStatus(TStatus::InvalidParameter);
    std::copy(FPresetColors.begin(), FPresetColors.end(), presetColors);
    std::copy(FPresetPositions.begin(), FPresetPositions.end(), blendPositions);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGradientBrush::SetGammaCorrection(bool useGammaCorrection)
{
    FGamma = useGammaCorrection;
    return SetStatus(TStatus::Ok);
}

// --- linear gradient ------------------------------------------------------------------------

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1,
                                               ARGB color2)
    : TGPGradientBrush(TBrushType::LinearGradient, TWrapMode::Tile), FColor1(color1), FColor2(color2)
{
    // Points (10, 20) and (40, 60) give dx = 30 and dy = 40. The matrix below then sends (1, 0) to
    // the second point, and (0, 1) to (-30, 50), which is 50 units from the first at a right
    // angle.
    const double dx = double(point2.X) - point1.X, dy = double(point2.Y) - point1.Y;
    const double len = std::hypot(dx, dy);
    FRect =
        TGPRectF{std::min(point1.X, point2.X), std::min(point1.Y, point2.Y), float(std::abs(dx)), float(std::abs(dy))};
    // Written as a negation so that a NaN length is refused together with a zero one.
    if (!(len > 0) || !std::isfinite(len)) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    // u along point1 -> point2, v across it at the same scale.
    FGradientToWorld = QTransform(dx, dy, -dy, dx, point1.X, point1.Y);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, TLinearGradientMode mode)
    : TGPGradientBrush(TBrushType::LinearGradient, TWrapMode::Tile), FColor1(color1), FColor2(color2), FRect(rect)
{
    // Indexed by the value of the mode; a value outside the table takes 0 degrees. The angles are
    // scalable, so in the diagonal modes the middle colour runs through the two corners between
    // start and end, whatever the rectangle's proportions.
    static const double angles[] = {0, 90, 45, 135};
    const int m = int(mode);
    SetAngleGeometry(rect, (m >= 0 && m < 4) ? angles[m] : 0, true);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle,
                                               bool isAngleScalable)
    : TGPGradientBrush(TBrushType::LinearGradient, TWrapMode::Tile), FColor1(color1), FColor2(color2), FRect(rect)
{
    SetAngleGeometry(rect, std::isfinite(angle) ? angle : 0, isAngleScalable);
}

// Projects the corners on the gradient's direction: the lowest becomes u = 0, the highest u = 1.
// For a 100 x 50 rectangle at the origin and 45 degrees unscaled, the projections run from 0 to
// 106.07, so one period is the vector (75, 75).
void TGPLinearGradientBrush::SetAngleGeometry(const TGPRectF& rect, double angle, bool scalable)
{
    if (!(rect.Width > 0) || !(rect.Height > 0) || !std::isfinite(rect.X) || !std::isfinite(rect.Y)
        || !std::isfinite(rect.Width) || !std::isfinite(rect.Height)) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    const double a = angle * M_PI / 180.0;
    double dx = std::cos(a), dy = std::sin(a);
    // cos and sin of right angles come out as tiny non-zero values. Rounding makes the axis
    // directions exact, so corners on one edge project equally.
    if (std::fmod(angle, 90.0) == 0) {
        dx = std::round(dx);
        dy = std::round(dy);
    }
    const double w = scalable ? 1.0 : rect.Width, h = scalable ? 1.0 : rect.Height;
    const double x0 = scalable ? 0.0 : rect.X, y0 = scalable ? 0.0 : rect.Y;
    const QPointF corners[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    double lo = 1e300, hi = -1e300;
    QPointF start;
    for (const QPointF& c : corners) {
        const double proj = c.x() * dx + c.y() * dy;
        // On a tie the first corner stays the start. At 135 degrees the lowest is the top right
        // corner.
        if (proj < lo) {
            lo = proj;
            start = c;
        }
        hi = std::max(hi, proj);
    }
    const double span = hi - lo;
    QTransform g(span * dx, span * dy, -span * dy, span * dx, start.x(), start.y());
    // The geometry so far lies in the unit square; this stretches it over the rectangle. At 45
    // degrees the period (1, 1) becomes (100, 50) for a 100 x 50 rectangle, so it ends in the
    // opposite corner.
    if (scalable)
        g = g * QTransform(rect.Width, 0, 0, rect.Height, rect.X, rect.Y);
    FGradientToWorld = g;
}

std::unique_ptr<TGPBrush> TGPLinearGradientBrush::Clone() const
{
    return std::make_unique<TGPLinearGradientBrush>(*this);
}

TStatus TGPLinearGradientBrush::SetLinearColors(ARGB color1, ARGB color2)
{
    FColor1 = color1;
    FColor2 = color2;
    return SetStatus(TStatus::Ok);
}

TStatus TGPLinearGradientBrush::GetLinearColors(ARGB* colors) const
{
    if (!colors)
        return SetStatus(TStatus::InvalidParameter);
    colors[0] = FColor1;
    colors[1] = FColor2;
    return SetStatus(TStatus::Ok);
}

TStatus TGPLinearGradientBrush::GetRectangle(TGPRectF& rect) const
{
    rect = FRect;
    return SetStatus(TStatus::Ok);
}

TStatus TGPLinearGradientBrush::SetWrapMode(TWrapMode wrapMode)
{
    // Clamp is refused for this brush; the base class checks the remaining values.
    if (wrapMode == TWrapMode::Clamp)
        return SetStatus(TStatus::InvalidParameter);
    return TGPTransformBrush::SetWrapMode(wrapMode);
}

ARGB TGPLinearGradientBrush::ColorAt(double u) const
{
    if (!std::isfinite(u))
        u = 0;
    const bool reflect = FWrapMode == TWrapMode::TileFlipX || FWrapMode == TWrapMode::TileFlipXY;
    double t = u - std::floor(u);
    if (reflect && (long long)std::floor(u) % 2 != 0)
        t = 1 - t;
    // floor would take the exact end to t = 0, the start colour; this keeps the end colour there.
    if (u == 1.0)
        t = 1;
    if (!FPresetColors.empty())
        return PresetColorAt(t);
    return LerpARGB(FColor1, FColor2, BlendFactorAt(t));
}

namespace {

// The span of the bounds' corners along the gradient (toDevice maps its space to the device).
void CornersAlong(const QTransform& toGradient, const QRectF& bounds, double& low, double& high)
{
    // u changes linearly over the area, so its extremes lie at the corners; x of a mapped corner
    // is its u.
    const QPolygonF corners = toGradient.map(QPolygonF(bounds));
    low = high = corners[0].x();
    for (const QPointF& c : corners) {
        low = std::min(low, c.x());
        high = std::max(high, c.x());
    }
}

// Areas within one period of the gradient, to this tolerance (periods), take it padded.
constexpr double PeriodTolerance = 1e-4;

} // namespace

QBrush TGPLinearGradientBrush::DeviceBrush(const QTransform& toDevice, bool onePeriod) const
{
    // The gradient is one unit long along u, and toDevice alone gives it place, direction and
    // length.
    QLinearGradient g(0, 0, 1, 0);
    QGradientStops stops;
    // Same precedence as ColorAt: presets, then the blend, then the plain pair. Blend factors
    // become colours at their positions, and Qt interpolates between them.
    if (!FPresetColors.empty()) {
        for (size_t i = 0; i < FPresetColors.size(); ++i)
            stops.push_back({FPresetPositions[i], ToQColor(FPresetColors[i])});
    } else if (!FBlend.Factors.empty()) {
        for (size_t i = 0; i < FBlend.Factors.size(); ++i)
            stops.push_back({FBlend.Positions[i], ToQColor(LerpARGB(FColor1, FColor2, FBlend.Factors[i]))});
    } else
        stops = {{0.0, ToQColor(FColor1)}, {1.0, ToQColor(FColor2)}};
    g.setStops(stops);
    // Padding holds the end colours over the small overshoot the tolerance admits. Repeating at u
    // = 1.00005 would show the start colour instead.
    if (onePeriod)
        g.setSpread(QGradient::PadSpread);
    else if (FWrapMode == TWrapMode::TileFlipX || FWrapMode == TWrapMode::TileFlipXY)
        g.setSpread(QGradient::ReflectSpread);
    else
        g.setSpread(QGradient::RepeatSpread);
    QBrush brush(g);
    brush.setTransform(toDevice);
    return brush;
}

QBrush TGPLinearGradientBrush::RasterBrush(const QTransform& worldToDevice, const QRectF& bounds, double* margin) const
{
    // Applied from left to right: gradient space, world, the brush's own transform, device.
    // FillDevicePath composes its PDF case alike, and the two must stay in step.
    const QTransform toDevice = FGradientToWorld * FTransform * worldToDevice;
    bool onePeriod = false;
    double low = 0, high = 0;
    const bool known = toDevice.isInvertible();
    // Without an inverse the bounds have no position along the gradient; the brush then repeats
    // and the margin is 0.
    if (known) {
        CornersAlong(toDevice.inverted(), bounds, low, high);
        onePeriod = low >= -PeriodTolerance && high <= 1 + PeriodTolerance;
    }
    if (margin)
        *margin = known ? std::min(std::abs(low + PeriodTolerance), std::abs(high - 1 - PeriodTolerance)) : 0;
    return DeviceBrush(toDevice, onePeriod);
}

void TGPLinearGradientBrush::FillDevicePath(const GpInternal::TFillContext& context,
                                            const QPainterPath& devicePath) const
{
    // A matrix with no usable inverse gives no direction to spread colours along, so the area
    // takes the start colour alone.
    if (FGradientToWorld.determinant() == 0 || !FGradientToWorld.isInvertible()) {
        context.Painter->fillPath(devicePath, ToQColor(FColor1));
        return;
    }
    // Where the whole area lies within one period, the repetition is not needed: vector devices
    // (PDF) draw repeated gradients as stitched copies whose seams their viewers smear over the
    // last pixels of the period, and as many copies as periods fit the page (a small element's
    // gradient turned with its page: thousands of copies, each element a shading of its own). On a
    // PDF page the area is the path's own outline, which a turn does not widen as it widens its
    // bounding box (on pixels the bounding box, whose corners cover what smoothing adds round it).
    const QPaintEngine* engine = context.Painter->paintEngine();
    // The engine may be null, so it is tested before its type is read. A WholeBounds that is set
    // decides the period instead of the path at hand, on PDF as well.
    if (!(engine && engine->type() == QPaintEngine::Pdf && context.WholeBounds.isEmpty())) {
        const QRectF bounds = context.WholeBounds.isEmpty() ? devicePath.boundingRect() : context.WholeBounds;
        context.Painter->fillPath(devicePath, RasterBrush(context.WorldToDevice, bounds));
        return;
    }
    const QTransform toDevice = FGradientToWorld * FTransform * context.WorldToDevice;
    bool onePeriod = false;
    if (toDevice.isInvertible()) {
        // The path is mapped first and measured afterwards. A shape that is a unit square in
        // gradient space, turned 45 degrees on the page, spans 0 to 1 this way; its device box
        // mapped back would span -0.5 to 1.5 and bring in the repetition.
        const QRectF span = toDevice.inverted().map(devicePath).boundingRect();
        onePeriod = span.left() >= -PeriodTolerance && span.right() <= 1 + PeriodTolerance;
    }
    context.Painter->fillPath(devicePath, DeviceBrush(toDevice, onePeriod));
}
