/*
 * Formats and paints what the frame dialogs have in common, from length texts and grid cells to
 * colour bands and pattern samples. The functions keep no state between calls. DrawColourBands
 * takes the order of the colours from BandList and the pixel rectangle from BandRect before it
 * paints; DrawPatternSample draws on a canvas of its own, with the backdrop from SampleBackground,
 * and then stretches that into the target.
 */
#include "dialogs/frame/FrameDialogTools.h"

#include "base/GermanNumbers.h"
#include "drawing/BlendRec.h"
#include "drawing/ZanCanvas.h"
#include "fields/frame/FramePatterns.h"
#include "fields/frame/FrameSketches.h"

#include <QPainter>

QString MmText(std::int32_t tenths)
{
    return GermanNumbers::Format(tenths / 10.0, 1) + QStringLiteral(" mm");
}

void DrawGridText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment horizontal,
                  const QColor& colour)
{
    painter.save();
    painter.setPen(colour);
    const QRect area = rect.adjusted(5, 0, -5, 0);
    painter.drawText(area, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
    painter.restore();
}

void DrawLineColourCell(QPainter& painter, const QRect& cell, TColor colour, std::uint8_t alpha)
{
    const QRect inner = cell.adjusted(2, 2, -2, -2);
    painter.fillRect(inner, ColorLuminance(colour) >= 224 ? QColor(Qt::gray) : QColor(Qt::white));
    const int middle = inner.top() + inner.height() / 2;
    painter.fillRect(QRect(QPoint(inner.left() + 3, middle - 2), QPoint(inner.right() - 4, middle + 2)),
                     OpaqueQColor(colour));
    if (alpha != 255) {
        painter.save();
        painter.setPen(Qt::black);
        // The integer division cuts off: 128 shows as 50%, and 254 as 99%, so a colour that is not
        // fully opaque never reads 100%.
        painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("%1%").arg(alpha * 100 / 255));
        painter.restore();
    }
}

TColors BandList(const TColors& colours, bool oscillating)
{
    TRMusterInfo row;
    row.Colours = colours;
    row.Oscillating = oscillating;
    return ColourSequence(row);
}

QRect BandRect(const QRect& area, int entries, int repeats)
{
    if (entries <= 0 || repeats <= 0)
        return {};
    int w = 40;
    // Five entries repeated three times in 300 pixels need 600 at width 40 and shrink to 20. The
    // width stops at 1, so with more bands than pixels the rectangle reaches past both sides of
    // the area.
    while (w > 1 && entries * repeats * w > area.width())
        --w;
    const int width = entries * repeats * w;
    return {area.left() + (area.width() - width) / 2, area.top(), width, area.height()};
}

void DrawColourBands(QPainter& painter, const QRect& area, const TColors& colours, bool oscillating, int repeats)
{
    const TColors list = BandList(colours, oscillating);
    const QRect bands = BandRect(area, int(list.size()), repeats);
    if (bands.isEmpty())
        return;
    const int count = int(list.size()) * repeats;
    int cursor = 0;
    // QRect's right() and bottom() are the last pixels inside, hence the + 1 for the TRect. The
    // width is a multiple of count, so each band gets whole pixels.
    GdiDrawColorListBands(&painter, TRect{bands.left(), bands.top(), bands.right() + 1, bands.bottom() + 1}, list,
                          double(bands.width()) / count, count, cursor);
}

TColor SampleBackground(TColor colour)
{
    return ColorLuminance(colour) >= 224 ? TColor(0x808080) : clWhite;
}

void DrawPatternSample(QPainter& painter, const QRect& target, const TRMusterInfo& row, double canvasWidth,
                       double canvasHeight, const TGPRectF& band)
{
    if (canvasWidth <= 0 || canvasHeight <= 0 || target.isEmpty())
        return;
    TZanCanvas canvas(1);
    canvas.BeginDraw(canvasWidth, canvasHeight, 150, SampleBackground(row.Colour));
    DrawMusterPreview(canvas, band, row);
    canvas.DrawTo(painter, TRect{target.left(), target.top(), target.right() + 1, target.bottom() + 1});
}
