/*
 * Turns SVG bytes into an image that keeps the drawing as a recorded QPicture and paints pixels
 * from it on request. FromData parses, scales and records; PaintPixels replays the recording into
 * a bitmap of the size fixed there.
 */
#include "drawing/SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <utility>

std::unique_ptr<TGPSvgImage> TGPSvgImage::FromData(QByteArrayView data, int rasterSide)
{
    std::unique_ptr<TGPSvgImage> image(new TGPSvgImage);
    QSvgRenderer renderer(QByteArray(data.data(), data.size()));
    const QSizeF size = renderer.viewBoxF().size();
    // The negated comparisons also catch NaN sizes. The caller still gets an object and has to
    // look at its status.
    if (!renderer.isValid() || !(size.width() > 0) || !(size.height() > 0) || rasterSide <= 0) {
        image->SetStatus(TStatus::UnknownImageFormat);
        return image;
    }
    const double factor = rasterSide / std::max(size.width(), size.height());
    // A 200 x 100 view box with side 720 gives factor 3.6 and 720 x 360; the lower bound of 1
    // keeps a very thin drawing from rounding to nothing.
    const int width = std::max(1, int(std::lround(size.width() * factor)));
    const int height = std::max(1, int(std::lround(size.height() * factor)));
    {
        // The painter's scope ends the recording before the picture is used.
        QPainter painter(&image->FPicture);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    image->DeferPixels(QSize(width, height));
    // Kept premultiplied as painted: converting all of it costs more than painting it.
    image->FPixelFormat = TPixelFormat::Format32bppPARGB;
    image->SetStatus(TStatus::Ok);
    return image;
}

QImage TGPSvgImage::PaintPixels() const
{
    QImage pixels(int(GetWidth()), int(GetHeight()), QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull())
        return pixels;
    // A new QImage holds undefined pixels, so it is cleared before the drawing is laid over it.
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPicture(0, 0, FPicture);
    return pixels;
}

std::unique_ptr<TGPImage> TGPSvgImage::Clone() const
{
    return std::unique_ptr<TGPImage>(new TGPSvgImage(*this));
}
