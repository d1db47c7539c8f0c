#include "editor/sheets/EtikettenLayoutDraw.h"

#include "controls/DrawArrows.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

const QColor Blue(0, 0, 255);
const QColor Green(0, 128, 0);
const QColor Silver(192, 192, 192);
const QColor Red(255, 0, 0);

// A font of the face whose cell (ascent and descent) is that many units high.
QFont CellFont(const QString& face, double cellHeight)
{
    QFont probe(face);
    probe.setPixelSize(1000);
    const double cell = QFontMetricsF(probe).height();
    QFont font(face);
    font.setPixelSize(std::max(1, int(std::nearbyint(cellHeight * 1000 / (cell > 0 ? cell : 1000)))));
    return font;
}

QRectF WholeUnits(double x, double y, double w, double h)
{
    const double l = std::nearbyint(x);
    const double t = std::nearbyint(y);
    return QRectF(QPointF(l, t), QPointF(std::nearbyint(x + w), std::nearbyint(y + h)));
}

// One label with its caption in the painter's pen; the caption in textColour.
void DrawPreviewLabel(QPainter& painter, const TEditorGeometry& g, const TEtikettenInfo& kind, double x, double y,
                      bool secondKind, int number, bool printing, const QColor& textColour)
{
    const double w = kind.Breite;
    const double h = g.EffectiveHeight(kind);
    const QRectF r = WholeUnits(x, y, w, h);
    painter.setBrush(Qt::NoBrush);
    switch (g.Shape) {
    case efAbgerundet:
    case efAbgerundet2: painter.drawRoundedRect(r, 15, 15); break;
    case efRund:
    case efOval: painter.drawEllipse(r); break;
    case efCD: {
        painter.drawEllipse(r);
        const double d = kind.InnenKreis;
        painter.drawEllipse(QRectF(r.x() + (r.width() - d) / 2, r.y() + (r.height() - d) / 2, d, d));
        break;
    }
    case efOrdnerruecken:
        painter.drawRect(r);
        painter.drawEllipse(QRectF(r.x() + (w - FingerHoleDiameter) / 2,
                                   r.y() + h - kind.GriffLoch - FingerHoleDiameter, FingerHoleDiameter,
                                   FingerHoleDiameter));
        break;
    default: painter.drawRect(r); break;
    }

    const QString caption = (printing ? QStringLiteral("Etikett") : QStringLiteral("E"))
        + (secondKind ? QStringLiteral("2 [#%1]") : QStringLiteral(" [#%1]")).arg(number);
    painter.save();
    painter.setPen(textColour);
    switch (g.Shape) {
    case efRund:
    case efOval: painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption); break;
    case efCD: {
        const double line = QFontMetricsF(painter.font()).height();
        painter.drawText(QRectF(r.x(), r.y() + h / 8, r.width(), line),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
        break;
    }
    default:
        painter.setClipRect(r, Qt::IntersectClip);
        painter.drawText(QRectF(r.x() + 15, r.y() + 15, std::max(0.0, r.width() - 15), std::max(0.0, r.height() - 15)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
        break;
    }
    painter.restore();
}

QPen LinePen(const QColor& colour, bool printing)
{
    // On screen one pixel; on paper the tenth of a millimetre of the drawing unit.
    QPen pen(colour, printing ? 1.0 : 0.0);
    pen.setCosmetic(!printing);
    return pen;
}

} // namespace

QSize EditorPreviewPage(const TEditorGeometry& g)
{
    const double w = g.LayoutWidth() / 10;
    double h = g.LayoutHeight() / 10;
    if (g.Continuous)
        h *= 2;
    return QSize(int(std::nearbyint(w)), int(std::nearbyint(h)));
}

void DrawEditorLabels(QPainter& painter, const TEditorGeometry& g, bool printing)
{
    painter.save();
    painter.setFont(CellFont(QStringLiteral("Arial"), printing ? 40 : 90));
    painter.setPen(LinePen(Blue, printing));
    const std::vector<TLabelPos> positions = g.Kind1.LabelPositions(g.Shape);
    int number = 0;
    for (const TLabelPos& p : positions)
        DrawPreviewLabel(painter, g, g.Kind1, p.X, p.Y, false, ++number, printing, Qt::black);
    if (g.Continuous && !printing) {
        // The next page's row, numbered from 1 again.
        const double pageHeight = g.LayoutHeight();
        painter.setPen(LinePen(Silver, printing));
        number = 0;
        for (const TLabelPos& p : positions)
            DrawPreviewLabel(painter, g, g.Kind1, p.X, p.Y + pageHeight, false, ++number, printing, Silver);
    }
    if (g.ShowKind2) {
        painter.setPen(LinePen(Green, printing));
        number = 0;
        for (const TLabelPos& p : g.Kind2.LabelPositions(efRechteck))
            DrawPreviewLabel(painter, g, g.Kind2, p.X, p.Y, true, ++number, printing, Qt::black);
    }
    painter.restore();
}

void DrawDimensionArrow(QPainter& painter, QPointF a, QPointF b, bool gap)
{
    const bool horizontal = std::abs(b.y() - a.y()) < std::abs(b.x() - a.x());
    const double from = horizontal ? a.x() : a.y();
    const double to = horizontal ? b.x() : b.y();
    const double across = horizontal ? a.y() : a.x();
    if (std::nearbyint(from) == std::nearbyint(to))
        return;
    auto line = [&](double s, double e) {
        if (horizontal)
            DrawHorzLineF(painter, s, e, across);
        else
            DrawVertLineF(painter, across, s, e);
    };
    auto crossLine = [&](double at) {
        if (horizontal)
            DrawVertLineF(painter, at, across - 50, across + 50);
        else
            DrawHorzLineF(painter, across - 50, across + 50, at);
    };
    // Direction of a head pointing toward lower or higher coordinates.
    const int toLow = horizontal ? ArrowLeft : ArrowUp;
    const int toHigh = horizontal ? ArrowRight : ArrowDown;
    auto head = [&](double at, int direction) {
        const QPoint tip = horizontal ? QPoint(int(std::nearbyint(at)), int(std::nearbyint(across)))
                                      : QPoint(int(std::nearbyint(across)), int(std::nearbyint(at)));
        DrawArrowHead(painter, tip, direction);
    };

    const double low = std::min(from, to);
    const double high = std::max(from, to);
    if (gap) {
        crossLine(low);
        crossLine(high);
    }
    if (high - low >= 120) {
        line(low, high);
        head(low, toLow);
        head(high, toHigh);
    } else {
        line(low - 100, low);
        line(high + 100, high);
        head(low, toHigh);
        head(high, toLow);
    }
}

void DrawEditorDimension(QPainter& painter, const TEditorGeometry& g, int tag)
{
    const bool second = tag >= 9 && tag <= 14;
    const TEtikettenInfo& k = second ? g.Kind2 : g.Kind1;
    if (second)
        tag -= 6; // 9..14 draw as 3..8 on the second kind
    const double left = k.RandLinks;
    const double top = k.RandOben;
    const double w = k.Breite;
    const double h = second ? k.Hoehe : g.EffectiveHeight(k);
    const double midX = left + w / 2;
    const double midY = top + h / 2;

    painter.save();
    painter.setPen(LinePen(Red, false));
    painter.setBrush(Red);
    auto horz = [&](double x1, double x2, double y, bool gap = false) {
        DrawDimensionArrow(painter, QPointF(x1, y), QPointF(x2, y), gap);
    };
    auto vert = [&](double x, double y1, double y2, bool gap = false) {
        DrawDimensionArrow(painter, QPointF(x, y1), QPointF(x, y2), gap);
    };
    switch (tag) {
    case 1:
        if (g.Turned)
            horz(0, g.PageHeight * 10, 50);
        else
            vert(50, 0, g.PageHeight * 10);
        break;
    case 2:
        if (g.Turned)
            vert(50, 0, g.PageWidth * 10);
        else
            horz(0, g.PageWidth * 10, 50);
        break;
    case 3: vert(midX, top, top + h); break;
    case 4:
    case 15: horz(left, left + w, midY); break;
    case 5: horz(0, left, midY); break;
    case 6: vert(midX, 0, top); break;
    case 7: horz(left + w, left + w + k.SpAbst, midY, true); break;
    case 8: vert(midX, top + h, top + h + k.ReiAbst, true); break;
    case 16: horz(left + (w - k.InnenKreis) / 2, left + (w + k.InnenKreis) / 2, top + w / 2); break;
    case 17: horz(0, k.VersRandL, k.VersRandO + h / 2); break;
    case 18: vert(k.VersRandL + w / 2, 0, k.VersRandO); break;
    case 19: vert(midX, top + h, top + h - k.GriffLoch, true); break;
    default: break;
    }
    painter.restore();
}
