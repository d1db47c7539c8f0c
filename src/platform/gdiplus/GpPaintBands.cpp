// Painting a picture of a device path's area band by band, each band made only where the path
// covers it (the pictures of path gradients and of textures on vector pages).
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <new>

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

// Renders the part of the area (its pixels in the coverage's, at corner on the device) and lays
// it; a part whose picture cannot be had is rendered in halves, down to single rows.
void PaintPart(QPainter* target, const QRect& part, const QPoint& corner, const QImage& coverage,
               const TBandOptions& options, const std::function<QImage(const QRect& part)>& render)
{
    QImage img;
    try {
        img = render(part.translated(corner));
    } catch (const std::bad_alloc&) {
        img = QImage();
    }
    if (img.isNull()) {
        if (part.height() == 1)
            GpPictureMemory::OutOfMemory();
        const int half = part.height() / 2;
        PaintPart(target, QRect(part.left(), part.top(), part.width(), half), corner, coverage, options, render);
        PaintPart(target, QRect(part.left(), part.top() + half, part.width(), part.height() - half), corner, coverage,
                  options, render);
        return;
    }
    if (!options.ClipToPath) {
        // The path's coverage multiplies every pixel, those outside it included.
        QPainter mask(&img);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(QPoint(0, 0), coverage, part);
    }
    target->drawImage(part.topLeft() + corner, img);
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
    // The painter as it was, however this ends.
    struct TBack {
        QPainter* Target;
        bool Lossless, Clipped;
        ~TBack()
        {
            if (Clipped)
                Target->restore();
            Target->setRenderHint(QPainter::LosslessImageRendering, Lossless);
        }
    } back{target, lossless, options.ClipToPath};
    // The path's coverage is found for a stretch of rows at once (one pass of the path over at
    // most sixteen million pixels); the bands are painted from it. A stretch whose coverage cannot
    // have its memory is made smaller, down to a row.
    const int width = area.width();
    const int longRows = std::max(1, std::min(area.height(), int(4'000'000 / std::max(1, width))));
    const int bandRows = options.ShortBands ? std::min(longRows, 64) : longRows;
    int stretchRows = std::max(longRows, std::min(area.height(), int(16'000'000 / std::max(1, width))));
    for (int top = area.top(); top <= area.bottom();) {
        const int rows = std::min(stretchRows, area.bottom() + 1 - top);
        QImage coverage = GpPictureMemory::NewPicture(width, rows, QImage::Format_Alpha8);
        if (coverage.isNull()) {
            if (rows == 1)
                GpPictureMemory::OutOfMemory();
            stretchRows = std::max(1, rows / 2);
            continue;
        }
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
            if (CoveredPart(coverage, bandTop, std::min(bandTop + bandRows, rows) - 1, part))
                PaintPart(target, part, QPoint(area.left(), top), coverage, options, render);
        }
        top += rows;
    }
}

} // namespace GpInternal
