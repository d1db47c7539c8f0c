/*
 * Keeps a bitmap as a QImage whose format follows the chosen pixel format. SetSize and Paint draw
 * on an ARGB32 surface, since QPainter cannot draw on Format_Indexed8, and store the result
 * through Converted. With few colours, drawn shades therefore end up as palette entries.
 */
#include "platform/vcl/Graphics.h"

#include <QPainter>

namespace {

QList<QRgb> StandardColors16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

} // namespace

void TBitmap::Reset()
{
    FImage = QImage();
    FPixelFormat = pfDevice;
    Transparent = false;
    FTransparentColor = 0x20000000;
}

QImage::Format TBitmap::StorageFormat() const
{
    switch (FPixelFormat) {
    case pf1bit: return QImage::Format_Mono;
    case pf4bit:
    case pf8bit: return QImage::Format_Indexed8;
    case pf15bit: return QImage::Format_RGB555;
    case pf16bit: return QImage::Format_RGB16;
    case pf24bit: return QImage::Format_BGR888;
    case pf32bit: return QImage::Format_ARGB32;
    case pfDevice:
    case pfCustom: break;
    }
    return QImage::Format_RGB32;
}

QImage TBitmap::Converted(const QImage& image) const
{
    // An empty bitmap stays empty, so SetPixelFormat on it only records the format for later
    // pixels.
    if (image.isNull())
        return image;
    switch (FPixelFormat) {
    case pf1bit: return image.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
    case pf4bit: return image.convertToFormat(QImage::Format_Indexed8, StandardColors16());
    // For pf8bit no colour table is passed, so Qt chooses the palette and it can change with each
    // conversion.
    default: return image.convertToFormat(StorageFormat());
    }
}

void TBitmap::SetPixelFormat(TVclPixelFormat format)
{
    if (format == FPixelFormat)
        return;
    FPixelFormat = format;
    FImage = Converted(FImage);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FImage.width() && height == FImage.height())
        return;
    // A zero side gives a null image: after SetSize(5, 0) Width() is 0 too.
    QImage sized(width, height, QImage::Format_ARGB32);
    sized.fill(qRgb(0, 0, 0));
    if (!FImage.isNull() && !sized.isNull()) {
        QPainter painter(&sized);
        painter.drawImage(0, 0, FImage);
    }
    FImage = Converted(sized);
}

TColor TBitmap::TransparentColor() const
{
    if (FTransparentColor != 0x20000000 || FImage.isNull())
        return FTransparentColor;
    const QRgb pixel = FImage.pixel(0, FImage.height() - 1);
    // QRgb has red in bits 16-23, TColor in bits 0-7: red 255, green 128, blue 0 becomes 0x0080FF.
    return TColor(qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16));
}

void TBitmap::Paint(const std::function<void(QPainter&)>& paint)
{
    if (FImage.isNull())
        return;
    QImage surface = FImage.convertToFormat(QImage::Format_ARGB32);
    {
        // The block ends the painter before the surface is converted. If paint throws, FImage
        // keeps its old pixels.
        QPainter painter(&surface);
        paint(painter);
    }
    FImage = Converted(surface);
}
