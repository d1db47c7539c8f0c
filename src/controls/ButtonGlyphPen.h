#pragma once
// The drawing helpers of the button pictures (controls/ButtonGlyphs.cpp and ButtonGlyphKinds.cpp):
// the colours of the set and Glyph, a painter on the 24 x 24 design grid with the strokes, fills and
// small figures the pictures are made of. Private to those two files.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace ButtonGlyphDraw {

const QColor GlyphGreen(0x2e, 0x9a, 0x2e);
const QColor GlyphRed(0xd0, 0x28, 0x28);
const QColor GlyphBlue(0x2a, 0x62, 0xc8);
const QColor GlyphYellow(0xf0, 0xc0, 0x20);
const QColor GlyphOrange(0xe8, 0x80, 0x10);
const QColor GlyphGrey(0x60, 0x60, 0x60);
const QColor GlyphDark(0x30, 0x30, 0x30);
const QColor GlyphPaper(0xfa, 0xfa, 0xf6);
const QColor GlyphFolder(0xe8, 0xb8, 0x40);

enum Dir { Up, Down, Left, Right };

class Glyph {
public:
    explicit Glyph(QPainter& p) : p(p) {}

    void Pen(const QColor& c, double w)
    {
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    }
    void Fill(const QColor& c, const QColor& outline = QColor(), double w = 1.0)
    {
        p.setPen(outline.isValid() ? QPen(outline, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        p.setBrush(c);
    }

    void Check(const QColor& c, double dx = 0, double dy = 0, double w = 3.2)
    {
        Pen(c, w);
        p.drawPolyline(QPolygonF({QPointF(4 + dx, 12.5 + dy), QPointF(9.5 + dx, 18 + dy), QPointF(20 + dx, 6 + dy)}));
    }
    void Cross(const QColor& c, double w = 3.2, QRectF r = QRectF(6, 6, 12, 12))
    {
        Pen(c, w);
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    }
    void Letter(const QString& text, const QColor& c, QRectF r, double pixel, bool bold = true)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(int(pixel));
        font.setBold(bold);
        p.setFont(font);
        p.setPen(c);
        p.drawText(r, Qt::AlignCenter, text);
    }
    void Disc(const QColor& c, const QString& text, QRectF r = QRectF(2, 2, 20, 20))
    {
        Fill(c, c.darker(130), 1.0);
        p.drawEllipse(r);
        Letter(text, Qt::white, r, r.height() * 0.75);
    }
    // A filled arrow pointing in dir, centred in the rectangle.
    void Arrow(Dir dir, const QColor& c, QRectF r = QRectF(3, 3, 18, 18))
    {
        QPolygonF poly;
        const double l = r.left(), t = r.top(), w = r.width(), h = r.height();
        // Pointing right; turned afterwards.
        const QPolygonF right({QPointF(0, 0.35), QPointF(0.5, 0.35), QPointF(0.5, 0.05), QPointF(1, 0.5),
                               QPointF(0.5, 0.95), QPointF(0.5, 0.65), QPointF(0, 0.65)});
        for (const QPointF& q : right) {
            QPointF v;
            switch (dir) {
            case Right: v = q; break;
            case Left: v = QPointF(1 - q.x(), q.y()); break;
            case Down: v = QPointF(q.y(), q.x()); break;
            case Up: v = QPointF(q.y(), 1 - q.x()); break;
            }
            poly << QPointF(l + v.x() * w, t + v.y() * h);
        }
        Fill(c, c.darker(140), 1.0);
        p.drawPolygon(poly);
    }
    // A head-only arrow (chevron-like triangle).
    void Triangle(Dir dir, const QColor& c, QRectF r)
    {
        QPolygonF poly;
        switch (dir) {
        case Right: poly << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft(); break;
        case Left: poly << r.topRight() << QPointF(r.left(), r.center().y()) << r.bottomRight(); break;
        case Down: poly << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom()); break;
        case Up: poly << r.bottomLeft() << r.bottomRight() << QPointF(r.center().x(), r.top()); break;
        }
        Fill(c, c.darker(140), 1.0);
        p.drawPolygon(poly);
    }
    void Page(QRectF r = QRectF(5, 2, 14, 20))
    {
        const double fold = 5;
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.right() - fold, r.top());
        path.lineTo(r.right(), r.top() + fold);
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
        Fill(GlyphPaper, GlyphGrey, 1.0);
        p.drawPath(path);
        Pen(GlyphGrey, 1.0);
        p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                                  QPointF(r.right(), r.top() + fold)}));
    }
    void TextLines(QRectF r, int lines)
    {
        Pen(QColor(0x90, 0x90, 0x90), 1.0);
        for (int i = 0; i < lines; ++i) {
            const double y = r.top() + i * 3;
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
    }
    void Folder(bool open, QRectF r = QRectF(2, 5, 20, 15))
    {
        Fill(GlyphFolder.darker(115), GlyphFolder.darker(160), 1.0);
        QPainterPath back;
        back.moveTo(r.left(), r.bottom());
        back.lineTo(r.left(), r.top());
        back.lineTo(r.left() + r.width() * 0.4, r.top());
        back.lineTo(r.left() + r.width() * 0.5, r.top() + 3);
        back.lineTo(r.right(), r.top() + 3);
        back.lineTo(r.right(), r.bottom());
        back.closeSubpath();
        p.drawPath(back);
        Fill(GlyphFolder, GlyphFolder.darker(160), 1.0);
        if (open) {
            p.drawPolygon(QPolygonF({QPointF(r.left() + 3, r.top() + 6), QPointF(r.right() + 1, r.top() + 6),
                                     QPointF(r.right() - 2, r.bottom()), QPointF(r.left(), r.bottom())}));
        } else {
            p.drawRect(QRectF(r.left(), r.top() + 5, r.width(), r.height() - 5));
        }
    }
    void Badge(const QColor& c, const QString& sign, QRectF r = QRectF(12, 12, 11, 11))
    {
        Fill(c, c.darker(140), 1.0);
        p.drawEllipse(r);
        Pen(Qt::white, 2.0);
        const QPointF m = r.center();
        const double s = r.width() * 0.28;
        if (sign == QLatin1String("+") || sign == QLatin1String("-"))
            p.drawLine(QPointF(m.x() - s, m.y()), QPointF(m.x() + s, m.y()));
        if (sign == QLatin1String("+"))
            p.drawLine(QPointF(m.x(), m.y() - s), QPointF(m.x(), m.y() + s));
        if (sign == QLatin1String("x")) {
            p.drawLine(QPointF(m.x() - s, m.y() - s), QPointF(m.x() + s, m.y() + s));
            p.drawLine(QPointF(m.x() + s, m.y() - s), QPointF(m.x() - s, m.y() + s));
        }
    }
    void Star(const QColor& c, QPointF centre = QPointF(12, 12.5), double radius = 10)
    {
        QPolygonF poly;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = (i % 2) ? radius * 0.42 : radius;
            poly << QPointF(centre.x() + rr * std::cos(a), centre.y() + rr * std::sin(a));
        }
        Fill(c, c.darker(150), 1.0);
        p.drawPolygon(poly);
    }
    // A circular arrow (refresh, retry, undo, redo).
    void CircleArrow(const QColor& c, double startDeg, double spanDeg, QRectF r = QRectF(4, 4, 16, 16))
    {
        Pen(c, 2.6);
        p.drawArc(r, int(startDeg * 16), int(spanDeg * 16));
        const double end = (startDeg + spanDeg) * M_PI / 180.0;
        const QPointF centre = r.center();
        const double radius = r.width() / 2;
        const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
        // The head points along the direction of travel.
        const double dir = spanDeg >= 0 ? 1 : -1;
        const QPointF tangent(-std::sin(end) * dir, -std::cos(end) * dir);
        const QPointF normal(tangent.y(), -tangent.x());
        Fill(c);
        p.drawPolygon(QPolygonF({tip + tangent * 4.5, tip + normal * 4.0, tip - normal * 4.0}));
    }
    void Printer()
    {
        Page(QRectF(7, 2, 10, 8));
        Fill(QColor(0xb0, 0xb0, 0xb8), GlyphDark, 1.0);
        p.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2);
        Fill(GlyphPaper, GlyphGrey, 1.0);
        p.drawRect(QRectF(6.5, 15, 11, 6.5));
        Fill(GlyphGreen);
        p.drawEllipse(QRectF(17, 11, 2.5, 2.5));
    }
    void Gear(const QColor& c, QPointF centre = QPointF(12, 12), double radius = 9.5)
    {
        QPolygonF poly;
        for (int i = 0; i < 32; ++i) {
            const double a = i * 2 * M_PI / 32;
            const double rr = (i / 2) % 2 ? radius * 0.72 : radius;
            poly << QPointF(centre.x() + rr * std::cos(a), centre.y() + rr * std::sin(a));
        }
        Fill(c, c.darker(150), 1.0);
        p.drawPolygon(poly);
        Fill(Qt::white, c.darker(150), 1.0);
        p.drawEllipse(centre, radius * 0.3, radius * 0.3);
    }
    void Picture(QRectF r = QRectF(2, 4, 20, 16))
    {
        Fill(QColor(0xbf, 0xe0, 0xff), GlyphGrey, 1.0);
        p.drawRect(r);
        Fill(QColor(0x4c, 0xa0, 0x40));
        p.drawPolygon(QPolygonF({QPointF(r.left() + 1, r.bottom() - 1),
                                 QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45),
                                 QPointF(r.left() + r.width() * 0.6, r.bottom() - 1)}));
        Fill(QColor(0x2f, 0x80, 0x30));
        p.drawPolygon(QPolygonF({QPointF(r.left() + r.width() * 0.4, r.bottom() - 1),
                                 QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.35),
                                 QPointF(r.right() - 1, r.bottom() - 1)}));
        Fill(GlyphYellow);
        p.drawEllipse(QRectF(r.right() - 6, r.top() + 2, 4, 4));
    }
    void Pencil(QPointF from = QPointF(5, 19), QPointF to = QPointF(19, 5))
    {
        Pen(GlyphOrange.darker(130), 4.0);
        p.drawLine(from + (to - from) * 0.18, to);
        Pen(GlyphDark, 1.5);
        p.drawLine(from, from + (to - from) * 0.18);
    }
    void Magnifier(const QColor& glass, const QString& sign)
    {
        Pen(GlyphDark, 3.2);
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        Fill(glass, GlyphDark, 2.0);
        p.drawEllipse(QRectF(2.5, 2.5, 14, 14));
        Pen(GlyphDark, 2.0);
        if (!sign.isEmpty())
            p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
        if (sign == QLatin1String("+"))
            p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
    }
    void Door(bool arrow)
    {
        Fill(QColor(0xa0, 0x6a, 0x30), GlyphDark, 1.0);
        p.drawRect(QRectF(4, 2, 11, 20));
        Fill(GlyphYellow);
        p.drawEllipse(QRectF(11.5, 11, 2, 2));
        if (arrow)
            Arrow(Right, GlyphGreen, QRectF(12, 7, 11, 10));
    }
    void Hand(bool up)
    {
        p.save();
        if (!up) {
            p.translate(0, 24);
            p.scale(1, -1);
        }
        Fill(QColor(0xf2, 0xc0, 0x90), QColor(0x90, 0x60, 0x30), 1.0);
        p.drawRoundedRect(QRectF(9, 10, 11, 11), 2.5, 2.5);
        p.drawRoundedRect(QRectF(10, 2.5, 4.5, 10), 2.2, 2.2);
        Fill(up ? GlyphBlue : GlyphRed, GlyphDark, 1.0);
        p.drawRect(QRectF(3, 10, 5, 11));
        p.restore();
    }
    void Sliders()
    {
        Pen(GlyphGrey, 2.0);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(3, 6 + i * 6), QPointF(21, 6 + i * 6));
        Fill(GlyphBlue, GlyphDark, 1.0);
        p.drawRect(QRectF(6, 3.5, 4, 5));
        p.drawRect(QRectF(14, 9.5, 4, 5));
        p.drawRect(QRectF(9, 15.5, 4, 5));
    }

    QPainter& p;
};

// Paints the picture of button kind index (0 to ButtonGlyphCount - 1) on the design grid.
void PaintKind(int index, Glyph& g);

} // namespace ButtonGlyphDraw
