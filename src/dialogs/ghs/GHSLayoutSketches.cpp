/*
 * Draws miniature label layouts from simple painter shapes. DrawGHSLayoutSketch cuts the framed
 * area into rectangles by fixed shares of its width and height and passes each to a helper that
 * fits its shapes to the space it gets. The helpers set the pen or brush they need and leave them
 * changed, so none may count on the state before it; the caller's painter is restored at the end.
 * GHSLayoutSketch runs the same drawing on a transparent pixmap.
 */
#include "dialogs/ghs/GHSLayoutSketches.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A pictogram: a red diamond with a black mark, in the square of side s at (x, y).
void Diamond(QPainter& p, double x, double y, double s)
{
    QPainterPath path;
    path.moveTo(x + s / 2, y);
    path.lineTo(x + s, y + s / 2);
    path.lineTo(x + s / 2, y + s);
    path.lineTo(x, y + s / 2);
    path.closeSubpath();
    // The frame grows with the diamond, 3.7 wide for a side of 37, but never drops below 1, so
    // small ones stay visible.
    p.setPen(QPen(QColor(220, 0, 0), std::max(1.0, s / 10)));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(x + s / 2, y + s / 2), s / 7, s / 7);
}

// The signal word: a bold black bar.
void Word(QPainter& p, const QRectF& r)
{
    // The bar is at most 7 high and is centred in its area; a strip 54 wide and 14 high gets a bar
    // of 37.8 by 7.
    const double h = std::min(r.height(), 7.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(r.left() + r.width() * 0.15, r.center().y() - h / 2, r.width() * 0.7, h));
}

// Lines of text: grey bars, the first one longer and darker when it is a heading.
void Lines(QPainter& p, const QRectF& r, bool heading)
{
    p.setPen(Qt::NoPen);
    const double step = 7;
    int n = 0;
    // A bar is drawn only if 3 units of height still fit. An area from 2 to 33.75 gets bars at 5,
    // 12, 19 and 26; one less than 6 high stays empty.
    for (double y = r.top() + 3; y + 3 <= r.bottom(); y += step, ++n) {
        const bool first = heading && n == 0;
        p.setBrush(first ? QColor(60, 60, 60) : QColor(160, 160, 160));
        // Every third bar is shortened by 30 percent of the area's width, like the end of a
        // paragraph: at width 126 the bars are 120, 120 and 82.2 long.
        const double w = r.width() - 6 - (n % 3 == 2 ? r.width() * 0.3 : 0);
        p.drawRect(QRectF(r.left() + 3, y, first ? w * 0.8 : w, first ? 4 : 3));
    }
}

void Divider(QPainter& p, const QPointF& a, const QPointF& b)
{
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(a, b);
}

void Column(QPainter& p, const QRectF& r)
{
    // Of the height, 2 are kept above the diamonds and 14 below for the signal word. For 54 by 127
    // the side is min(48, 37) = 37, so the third diamond ends at 113, just where the word strip
    // begins. The area must be wider than 6 and higher than 16.
    const double s = std::min(r.width() - 6, (r.height() - 16) / 3);
    for (int i = 0; i < 3; ++i)
        Diamond(p, r.center().x() - s / 2, r.top() + 2 + i * s, s);
    Word(p, QRectF(r.left(), r.bottom() - 14, r.width(), 14));
}

void Row(QPainter& p, const QRectF& r, int count)
{
    // The diamonds share the width unless the height is the tighter limit. They are placed from
    // the right edge, so spare width stays at the left. The count must not be 0.
    const double s = std::min(r.height() - 4, (r.width() - 4) / count);
    for (int i = 0; i < count; ++i)
        Diamond(p, r.right() - 2 - (count - i) * s, r.center().y() - s / 2, s);
}

} // namespace

void DrawGHSLayoutSketch(QPainter& p, int kind, const QRectF& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the 1.5 wide frame line, which is centred on its path, inside the given
    // rectangle.
    const QRectF r = rect.adjusted(2, 2, -2, -2);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
    const double w = r.width(), h = r.height();
    switch (kind) {
    case 1: { // A
        const QRectF column(r.left(), r.top(), w * 0.3, h);
        Column(p, column);
        Divider(p, column.topRight(), column.bottomRight());
        const QRectF head(column.right(), r.top(), r.right() - column.right(), h * 0.25);
        Lines(p, head, true);
        Divider(p, head.bottomLeft(), head.bottomRight());
        // The last area takes whatever the earlier shares left over, so changing the head's share
        // needs no second adjustment here.
        Lines(p, QRectF(head.left(), head.bottom(), head.width(), r.bottom() - head.bottom()), false);
        break;
    }
    case 2: { // B
        const QRectF head(r.left(), r.top(), w, h * 0.22);
        Lines(p, head, true);
        Divider(p, head.bottomLeft(), head.bottomRight());
        const QRectF column(r.left(), head.bottom(), w * 0.3, r.bottom() - head.bottom());
        Column(p, column);
        Divider(p, column.topRight(), column.bottomRight());
        Lines(p, QRectF(column.right(), column.top(), r.right() - column.right(), column.height()), false);
        break;
    }
    case 3: { // C
        const QRectF band(r.left(), r.top(), w, h * 0.38);
        const QRectF name(band.left(), band.top(), w * 0.42, band.height() * 0.6);
        Lines(p, name, true);
        Word(p, QRectF(band.left(), name.bottom(), name.width(), band.bottom() - name.bottom()));
        Row(p, QRectF(name.right(), band.top(), band.right() - name.right(), band.height()), 3);
        Divider(p, band.bottomLeft(), band.bottomRight());
        Lines(p, QRectF(r.left(), band.bottom(), w, r.bottom() - band.bottom()), false);
        break;
    }
    case 4: { // D
        const QRectF head(r.left(), r.top(), w, h * 0.2);
        Lines(p, head, true);
        Divider(p, head.bottomLeft(), head.bottomRight());
        const QRectF band(r.left(), head.bottom(), w, h * 0.32);
        Word(p, QRectF(band.left(), band.top(), w * 0.3, band.height()));
        Row(p, QRectF(band.left() + w * 0.3, band.top(), w * 0.7, band.height()), 3);
        Divider(p, band.bottomLeft(), band.bottomRight());
        Lines(p, QRectF(r.left(), band.bottom(), w, r.bottom() - band.bottom()), false);
        break;
    }
    // Also catches unknown kinds. The row takes half the height, the word 15 percent and the text
    // the remaining 35.
    default: { // simple
        const QRectF row(r.left(), r.top(), w, h * 0.5);
        Row(p, row.adjusted(w * 0.1, 2, -w * 0.1, 0), 3);
        Word(p, QRectF(r.left(), row.bottom(), w, h * 0.15));
        Lines(p, QRectF(r.left() + w * 0.1, row.bottom() + h * 0.15, w * 0.8, r.bottom() - row.bottom() - h * 0.15),
              false);
        break;
    }
    }
    p.restore();
}

QPixmap GHSLayoutSketch(int kind)
{
    QPixmap picture(GHSSketchWidth, GHSSketchHeight);
    // A new pixmap has undefined contents, and the sketch leaves a margin around its frame, so it
    // must be cleared first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawGHSLayoutSketch(painter, kind, QRectF(0, 0, GHSSketchWidth, GHSSketchHeight));
    return picture;
}
