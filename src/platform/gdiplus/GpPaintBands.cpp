// Painting a picture of a device path's area band by band, each band made only where the path
// covers it (the pictures of path gradients and of textures on vector pages).
#include "platform/gdiplus/GpInternal.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace GpInternal {

namespace {

// The columns first..last of the coverage's rows top..bottom that hold a covered pixel, and the
// rows of those among them; false when none does.
bool CoveredPart(const QImage& coverage, int top, int bottom, QRect& part)
{
    const int width = coverage.width();
    int left = width, right = -1, first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
        const uchar* row = coverage.constScanLine(y);
        const uchar* end = row + width;
        const uchar* lit = std::find_if(row, end, [](uchar c) { return c != 0; });
        if (lit == end)
            continue;
        const uchar* lastLit = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(lit),
                                            [](uchar c) { return c != 0; })
                                   .base()
            - 1;
        left = std::min(left, int(lit - row));
        right = std::max(right, int(lastLit - row));
        if (first < 0)
            first = y;
        last = y;
    }
    if (first < 0)
        return false;
    part = QRect(QPoint(left, first), QPoint(right, last));
    return true;
}

} // namespace

void PaintInBands(QPainter* target, const QRect& area, const QPainterPath& devicePath, bool antialias,
                  const TBandOptions& options, const std::function<QImage(const QRect& part)>& render)
{
    if (area.isEmpty())
        return;
    // Patterns must stay exact: no lossy compression on vector devices.
    const bool lossless = target->testRenderHint(QPainter::LosslessImageRendering);
    target->setRenderHint(QPainter::LosslessImageRendering, true);
    if (options.ClipToPath) {
        target->save();
        target->setClipPath(options.PathToArea.isIdentity() ? devicePath : options.PathToArea.map(devicePath),
                            Qt::IntersectClip);
    }
    // The path's coverage is found for a stretch of rows at once (one pass of the path over at
    // most sixteen million pixels); the bands are painted from it.
    const int width = area.width();
    const int longRows = std::max(1, std::min(area.height(), int(4'000'000 / std::max(1, width))));
    const int bandRows = options.ShortBands ? std::min(longRows, 64) : longRows;
    const int stretchRows = std::max(longRows, std::min(area.height(), int(16'000'000 / std::max(1, width))));
    for (int top = area.top(); top <= area.bottom(); top += stretchRows) {
        const int rows = std::min(stretchRows, area.bottom() + 1 - top);
        QImage coverage(width, rows, QImage::Format_Alpha8);
        if (coverage.isNull())
            break;
        coverage.fill(0);
        {
            // Clipped, every pixel the path touches is drawn (the clip's own edge decides).
            QPainter cp(&coverage);
            cp.setRenderHint(QPainter::Antialiasing, antialias || options.ClipToPath);
            cp.translate(-area.left(), -top);
            cp.setTransform(options.PathToArea, true);
            cp.fillPath(devicePath, Qt::black);
        }
        for (int bandTop = 0; bandTop < rows; bandTop += bandRows) {
            QRect part;
            if (!CoveredPart(coverage, bandTop, std::min(bandTop + bandRows, rows) - 1, part))
                continue;
            QImage img = render(part.translated(area.left(), top));
            if (img.isNull())
                continue;
            if (!options.ClipToPath) {
                // The path's coverage multiplies every pixel, those outside it included.
                QPainter mask(&img);
                mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                mask.drawImage(QPoint(0, 0), coverage, part);
            }
            target->drawImage(part.topLeft() + QPoint(area.left(), top), img);
        }
    }
    if (options.ClipToPath)
        target->restore();
    target->setRenderHint(QPainter::LosslessImageRendering, lossless);
}

} // namespace GpInternal
