// Text and bitmap output of the metafile players' device context.
#include "platform/gdi/GdiPlayer.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace GdiPlayer {

namespace {

// Fonts are laid out at this pixel size and scaled to the size asked for.
constexpr double FontBase = 100;
// A font of height 0 is the desktop's default: an em of 12 device pixels.
constexpr double DefaultEm = 12;

double Determinant(const QTransform& t)
{
    return t.m11() * t.m22() - t.m12() * t.m21();
}

QTransform Linear(const QTransform& t)
{
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
}

} // namespace

// The font at FontBase pixels; unitsPerPixel turns its pixels into logical units, stretch
// widens them for a font of a given average width.
QFont TPlayer::TextFont(double& unitsPerPixel, double& stretch) const
{
    const TFontDesc& desc = FState.Font;
    QFont font(desc.Face.isEmpty() ? QStringLiteral("Arial") : desc.Face);
    font.setPixelSize(int(FontBase));
    font.setWeight(QFont::Weight(std::clamp(desc.Weight, 1, 1000)));
    font.setItalic(desc.Italic);
    font.setUnderline(desc.Underline);
    font.setStrikeOut(desc.StrikeOut);
    font.setKerning(false);
    const QFontMetricsF metrics(font);
    double em;
    if (desc.Height < 0) {
        em = -double(desc.Height);
    } else if (desc.Height > 0) {
        // The cell height: ascent and descent together.
        em = desc.Height * FontBase / std::max(1.0, metrics.ascent() + metrics.descent());
    } else {
        const double deviceScale = std::sqrt(std::abs(Determinant(FToDevice)));
        em = deviceScale > 0 ? DefaultEm / deviceScale : DefaultEm;
    }
    unitsPerPixel = em / FontBase;
    stretch = 1;
    if (desc.Width != 0 && metrics.averageCharWidth() > 0)
        stretch = std::abs(desc.Width) / (metrics.averageCharWidth() * unitsPerPixel);
    if (!std::isfinite(stretch) || stretch <= 0)
        stretch = 1;
    return font;
}

void TPlayer::TextOut(QPointF reference, const QString& text, const std::vector<double>& advances, unsigned options,
                      const std::optional<QRectF>& rect)
{
    QPainterPath rectArea;
    if (rect)
        rectArea.addRect(rect->normalized());
    if (rect && (options & TextOpaque) && !FPathOpen) {
        TBrushDesc background;
        background.Color = FState.BkColor;
        FillArea(ToPicture(rectArea), background, Qt::OddEvenFill);
    }
    // Glyph numbers of a font we do not have draw nothing.
    if (text.isEmpty() || (options & TextGlyphIndex))
        return;
    double unitsPerPixel = 1, stretch = 1;
    const QFont font = TextFont(unitsPerPixel, stretch);
    if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel))
        return;
    const QFontMetricsF metrics(font);
    const double xUnit = unitsPerPixel * stretch; // logical units of one font pixel along the line

    // Where each character starts along the base line, in font pixels.
    const bool spaced = advances.size() >= std::size_t(text.size());
    std::vector<double> starts;
    double width = 0;
    if (spaced) {
        starts.reserve(std::size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            starts.push_back(width / xUnit);
            width += advances[std::size_t(i)];
        }
        width /= xUnit;
    } else {
        width = metrics.horizontalAdvance(text);
    }
    if (!std::isfinite(width))
        return;

    const unsigned align = FState.TextAlign;
    const bool updateCp = align & AlignUpdateCp;
    const QPointF origin = updateCp ? FState.Position : reference;
    double dx = 0, dy = 0;
    switch (align & AlignHorizontalMask) {
    case AlignCenter: dx = -width / 2; break;
    case AlignRight: dx = -width; break;
    default: break;
    }
    switch (align & AlignVerticalMask) {
    case AlignBaseline: break;
    case AlignBottom: dy = -metrics.descent(); break;
    default: dy = metrics.ascent(); break;
    }
    // Text stands upright whichever way the mapping turns the y axis.
    QTransform linear = Linear(FToPicture);
    if (Determinant(linear) < 0)
        linear = QTransform::fromScale(1, -1) * linear;
    const QPointF at = FToPicture.map(origin);
    const QTransform toPicture = QTransform::fromTranslate(dx, dy) * QTransform::fromScale(xUnit, unitsPerPixel)
        * QTransform().rotate(-FState.Font.Escapement / 10.0) * linear * QTransform::fromTranslate(at.x(), at.y());

    if (FPathOpen) {
        QPainterPath glyphs;
        if (spaced)
            for (qsizetype i = 0; i < text.size(); ++i)
                glyphs.addText(QPointF(starts[std::size_t(i)], 0), font, text.mid(i, 1));
        else
            glyphs.addText(QPointF(0, 0), font, text);
        FPath.addPath(toPicture.map(glyphs));
    } else {
        FPainter.save();
        if (rect && (options & TextClipped))
            FPainter.setClipPath(ToPicture(rectArea), Qt::IntersectClip);
        FPainter.setTransform(toPicture);
        if (FState.BkOpaque && !(rect && (options & TextOpaque)))
            FPainter.fillRect(QRectF(0, -metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                              FState.BkColor);
        FPainter.setFont(font);
        FPainter.setPen(FState.TextColor);
        if (spaced) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A pair of surrogates is one character, drawn at the first one's place.
                const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                FPainter.drawText(QPointF(starts[std::size_t(i)], 0), text.mid(i, length));
                i += length - 1;
            }
        } else {
            FPainter.drawText(QPointF(0, 0), text);
        }
        FPainter.restore();
        if (!text.isEmpty())
            ++FDrawings;
    }
    if (updateCp) {
        const double move = (align & AlignHorizontalMask) == AlignCenter ? 0
            : (align & AlignHorizontalMask) == AlignRight                ? -width
                                                                         : width;
        const QPointF end = toPicture.map(QPointF(move - dx, -dy));
        bool invertible = false;
        const QTransform back = FToPicture.inverted(&invertible);
        if (invertible)
            FState.Position = back.map(end);
    }
}

void TPlayer::PatternBlt(const QRectF& dest, std::uint32_t rop)
{
    if (FPathOpen)
        return;
    QPainterPath area;
    area.addRect(dest.normalized());
    TBrushDesc brush;
    switch (rop) {
    case RopBlackness: brush.Color = Qt::black; break;
    case RopWhiteness: brush.Color = Qt::white; break;
    case RopPatternCopy: brush = FState.Brush; break;
    default: return;
    }
    FillArea(ToPicture(area), brush, Qt::OddEvenFill);
}

void TPlayer::DrawBitmap(const QImage& image, const QRectF& source, const QRectF& dest, std::uint32_t rop,
                         double opacity)
{
    if (rop == RopBlackness || rop == RopWhiteness || rop == RopPatternCopy) {
        PatternBlt(dest, rop);
        return;
    }
    if (FPathOpen || image.isNull() || rop == RopDestination || dest.width() == 0 || dest.height() == 0
        || !(opacity > 0))
        return;
    QRectF from = source.normalized().intersected(QRectF(image.rect()));
    if (from.isEmpty())
        from = QRectF(image.rect());
    // The source rectangle onto the destination, mirrored where the destination runs backwards.
    const QTransform place = QTransform::fromTranslate(-from.x(), -from.y())
        * QTransform::fromScale(dest.width() / from.width(), dest.height() / from.height())
        * QTransform::fromTranslate(dest.x(), dest.y()) * FToPicture;
    FPainter.save();
    FPainter.setTransform(place);
    // Masks drawn with AND and OR keep only their dark (AND) or light (OR) parts.
    if (rop == RopSourceAnd)
        FPainter.setCompositionMode(QPainter::CompositionMode_Multiply);
    else if (rop == RopSourcePaint)
        FPainter.setCompositionMode(QPainter::CompositionMode_Lighten);
    FPainter.setOpacity(std::min(opacity, 1.0));
    FPainter.drawImage(from, image, from);
    FPainter.restore();
    ++FDrawings;
}

} // namespace GdiPlayer
