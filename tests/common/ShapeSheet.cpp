// Contact sheets of catalogue shapes.
#include "ShapeSheet.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpPen.h"
#include "shapes/GdiPExtDraw.h"

#include <QPainter>

#include <array>

namespace {

// The segments of the stroke digits, a to g (top, top right, bottom right, bottom, bottom left,
// top left, middle), as bits of each digit.
constexpr std::array<unsigned, 10> DigitSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The digits of the number with their top left corner at (x, y), w wide and h high each.
void DrawNumber(QPainter& p, int number, double x, double y, double w, double h)
{
    const QString text = QString::number(number);
    const double gap = w * 0.6;
    for (int i = 0; i < text.size(); ++i) {
        // The number must not be negative: a minus sign has the digitValue -1, which is no index
        // into the table.
        const unsigned s = DigitSegments[size_t(text[i].digitValue())];
        const double l = x + i * (w + gap), r = l + w, t = y, m = y + h / 2, b = y + h;
        // The order of the strokes has to match the bits of DigitSegments. A 1 is 0x06, so k = 1
        // and k = 2 draw the two right strokes and nothing else.
        const QLineF segments[7] = {{l, t, r, t}, {r, t, r, m}, {r, m, r, b}, {l, b, r, b},
                                    {l, m, l, b}, {l, t, l, m}, {l, m, r, m}};
        for (int k = 0; k < 7; ++k)
            if (s & (1u << k))
                p.drawLine(segments[k]);
    }
}

} // namespace

QImage DrawShapeSheet(const std::vector<int>& numbers, const TShapeSheetOptions& options)
{
    const int cell = options.Cell, columns = options.Columns;
    // Rounds up so that a last row that is not full still gets its space: 14 numbers in 13 columns
    // give 26 / 13 = 2 rows, 13 numbers give one.
    const int rows = (int(numbers.size()) + columns - 1) / columns;
    const float inset = float(cell) / 6;
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    auto g = TMyGraphics::CreateCanvas(&painter, true, true);
    TGPSolidBrush fill(0xFFBFE8E4);
    TGPPen line(0xFF103040, 1);
    // Round joins: a mitre would draw a spike where an outline turns back on itself.
    line.SetLineJoin(TLineJoin::Round);
    TGPPen text(0xFFE02020, 1);
    TGPPen first(0xFF00A020, 2.5f);
    first.SetLineJoin(TLineJoin::Round);
    TGPSolidBrush dot(0xFF00A020);
    const std::array<ARGB, 4> borderColors = {0xFF2040E0, 0xFFFF8C00, 0xFF9020C0, 0xFF8B4513};
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (n == 0)
            continue;
        const float x = float(int(i) % columns * cell), y = float(int(i) / columns * cell);
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
        DrawNumber(painter, n, x + 2, y + 2, cell / 24.0, cell / 12.0);
        if (!HasShapeBuilder(n))
            continue;
        // The margin is wider at the left and top, where the number stands. With a cell of 72 the
        // inset is 12 and the side 54, so the shape ends at 66 and leaves 6 pixels at the right
        // and bottom.
        const TGPRectF rect{x + inset, y + inset, cell - 1.5f * inset, cell - 1.5f * inset};
        TGPExtPolygons shape(n);
        TGPGraphicsPath path;
        shape.BuildPath(path, rect);
        g->FillPath(&fill, &path);
        g->DrawPath(&line, &path);
        g->DrawRectangle(&text, shape.GetTextRect(rect));
        const TGPExtPolygon* o = shape.Outlines(0);
        if (options.Borders) {
            // The index serves both as the border and as the place of its colour, so the two
            // orders must agree.
            for (int b = 0; b < 4; ++b) {
                TGPPen pen(borderColors[size_t(b)], 3);
                auto border = o->BorderPathInRect(TShapeBorder(b), rect);
                if (border->GetPointCount() > 0)
                    g->DrawPath(&pen, border.get());
            }
        }
        // With several outlines no single start could be shown, and without parts Parts(0) would
        // have nothing to return.
        if (options.StartPoints && shape.OutlineCount() == 1 && o->PartCount() > 0) {
            TGPGraphicsPath part;
            const TGPPolyBasisPart* p0 = o->Parts(0);
            p0->AddToPathInRect(part, rect);
            g->DrawPath(&first, &part);
            // The start point is a fraction of the rectangle: 0.5 with X = 12 and Width = 54 lies
            // at 39. The ellipse below takes a corner, hence the 3 subtracted to centre the dot.
            const TGPPointF s{rect.X + p0->StartPoint().X * rect.Width, rect.Y + p0->StartPoint().Y * rect.Height};
            g->FillEllipse(&dot, s.X - 3, s.Y - 3, 6, 6);
        }
    }
    return sheet;
}
