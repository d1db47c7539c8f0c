#pragma once
// Paints on a PDF page of a given size in device pixels and turns the page back into a picture
// with pdftoppm, so that drawing can be probed as a printer or PDF file receives it.
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace PdfRaster {

// The page is width x height device pixels at the resolution; the painter's coordinates are
// those pixels. A null image when the PDF could not be written or read back.
inline QImage Render(int width, int height, const std::function<void(QPainter&)>& paint, int dpi = 144)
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
    process.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", "-aa", "no", "-aaVector", "no", pdf,
                               dir.filePath("page")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // The page size in points may round up to one more pixel.
    const QImage page(dir.filePath("page.png"));
    if (page.width() < width || page.height() < height)
        return {};
    return page.copy(0, 0, width, height).convertToFormat(QImage::Format_ARGB32);
}

} // namespace PdfRaster
