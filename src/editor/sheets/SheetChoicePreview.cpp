#include "editor/sheets/SheetChoicePreview.h"

#include "document/EtikettenInfos.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace {

const QColor Grey(128, 128, 128);
const QColor LightBlue(173, 216, 230);

void DrawSheetLabel(QPainter& painter, int shape, const TEtikettenInfo& kind, double x, double y)
{
    const QRectF r(x, y, kind.Breite, kind.Hoehe);
    switch (shape) {
    case efAbgerundet:
    case efAbgerundet2: painter.drawRoundedRect(r, RoundedCornerRadius, RoundedCornerRadius); break;
    case efRund:
    case efOval: painter.drawEllipse(r); break;
    case efCD: {
        painter.drawEllipse(r);
        const double d = kind.InnenKreis;
        painter.drawEllipse(QRectF(x + (r.width() - d) / 2, y + (r.height() - d) / 2, d, d));
        break;
    }
    case efOrdnerruecken:
        painter.drawRect(r);
        painter.drawEllipse(QRectF(x + (kind.Breite - FingerHoleDiameter) / 2,
                                   y + kind.Hoehe - kind.GriffLoch - FingerHoleDiameter, FingerHoleDiameter,
                                   FingerHoleDiameter));
        break;
    default: painter.drawRect(r); break;
    }
}

void DrawNoSheet(QPainter& painter)
{
    const double side = 2970;
    painter.setPen(QPen(Qt::red, 50));
    painter.setBrush(Qt::NoBrush);
    const QRectF frame(100, 100, side - 200, side - 200);
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    // A question mark of 200 points, on white of alpha 200.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(200 * 254 / 72));
    painter.setFont(font);
    const QString mark = QStringLiteral("?");
    const QFontMetricsF metrics(font);
    QRectF box(0, 0, metrics.horizontalAdvance(mark), metrics.height());
    box.moveCenter(QPointF(side / 2, side / 2));
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(Qt::red);
    painter.drawText(box, Qt::AlignCenter, mark);
}

} // namespace

QSize SheetPreviewPage(const TEtikettenBlatt* sheet)
{
    if (!sheet)
        return {297, 297};
    if (sheet->PapierArt == paEndlos)
        return {int(std::lround(sheet->BlattBreite / 10.0)), 297};
    return sheet->Querformat ? QSize(297, 210) : QSize(210, 297);
}

void DrawSheetPreview(QPainter& painter, const TEtikettenBlatt* sheet)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!sheet) {
        DrawNoSheet(painter);
        painter.restore();
        return;
    }
    const QPen grey(Grey, 1);
    painter.setPen(grey);
    painter.setBrush(Qt::NoBrush);
    const TEtikettenInfo& k = *sheet->Etikett1;
    if (sheet->PapierArt == paEndlos) {
        if (k.RandLinks > 80) {
            const double right = sheet->BlattBreite - 60;
            painter.setBrush(LightBlue);
            for (double y = 20; y < 3000; y += 80) {
                painter.drawEllipse(QRectF(20, y, 40, 40));
                painter.drawEllipse(QRectF(right, y, 40, 40));
            }
            painter.setBrush(Qt::NoBrush);
        }
        const double pitch = double(k.Hoehe) + k.ReiAbst;
        const int columns = std::clamp(k.Spalten, 0, MaxLabelColumns);
        for (double y = k.RandOben; y < 2900 && pitch > 0; y += pitch)
            for (int c = 0; c < columns; ++c)
                DrawSheetLabel(painter, sheet->Form, k, k.RandLinks + c * (double(k.Breite) + k.SpAbst), y);
    } else {
        for (const TLabelPos& p : k.LabelPositions(sheet->Form))
            DrawSheetLabel(painter, sheet->Form, k, p.X, p.Y);
    }
    if (sheet->Etikett2)
        for (const TLabelPos& p : sheet->Etikett2->LabelPositions(efRechteck))
            DrawSheetLabel(painter, sheet->Form, *sheet->Etikett2, p.X, p.Y);
    painter.restore();
}
