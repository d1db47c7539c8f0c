#pragma once
// Surfaces that drawing tests paint on: an image, or a PDF page of a given size in device pixels
// turned back into a picture with pdftoppm, so that drawing can be probed as a printer or PDF
// file receives it.
#include "platform/gdiplus/GpGraphics.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace PaintTargets {

// The page is width x height device pixels at the resolution; the painter's coordinates are
// those pixels. A null image when the PDF could not be written or read back.
inline QImage RenderPdf(int width, int height, const std::function<void(QPainter&)>& paint, int dpi = 144)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString pdf = dir.filePath("page.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(dpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(width * 72.0 / dpi, height * 72.0 / dpi), QPageSize::Point));
        QPainter painter(&writer);
        if (!painter.isActive())
            return {};
        paint(painter);
    }
    QProcess process;
    process.start(
        "pdftoppm",
        {"-r", QString::number(dpi), "-png", "-singlefile", "-aa", "no", "-aaVector", "no", pdf, dir.filePath("page")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // The page size in points may round up to one more pixel.
    const QImage page(dir.filePath("page.png"));
    if (page.width() < width || page.height() < height)
        return {};
    return page.copy(0, 0, width, height).convertToFormat(QImage::Format_ARGB32);
}

// An image of the size and format filled with the colour, painted on by paint.
inline QImage RenderImage(int width, int height, const std::function<void(QPainter&)>& paint, QRgb fill = 0xFFFFFFFF,
                          QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(width, height, format);
    image.fill(fill);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Drawing through the drawing layer on a white image, or on a white PDF page.
inline QImage RenderGraphics(int width, int height, const std::function<void(TGPGraphics&)>& draw, bool pdf)
{
    auto paint = [&](QPainter& painter) {
        painter.fillRect(0, 0, width, height, Qt::white);
        TGPGraphics graphics(&painter);
        graphics.SetPageUnit(TUnit::Pixel);
        draw(graphics);
    };
    return pdf ? RenderPdf(width, height, paint) : RenderImage(width, height, paint);
}

} // namespace PaintTargets
