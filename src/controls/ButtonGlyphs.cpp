#include "controls/ButtonGlyphs.h"

#include "controls/MyImgList.h"
#include "platform/resources/Resources.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <iterator>

// Every picture is designed on a 24 x 24 grid and scaled to the size asked for.
namespace {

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

// --- one painter per button kind --------------------------------------------------------------

void DrawOk(Glyph& g)
{
    g.Check(GlyphGreen);
}
void DrawCancel(Glyph& g)
{
    g.Cross(GlyphRed);
}
void DrawHelp(Glyph& g)
{
    g.Disc(GlyphBlue, QStringLiteral("?"));
}
void DrawYes(Glyph& g)
{
    g.Check(GlyphGreen, 0, 0, 3.6);
}

void DrawNo(Glyph& g)
{
    g.Disc(GlyphRed, QString());
    g.Cross(Qt::white, 2.6, QRectF(8, 8, 8, 8));
}

void DrawClose(Glyph& g)
{
    g.Door(false);
    g.Cross(GlyphRed, 2.4, QRectF(14, 14, 7, 7));
}

// A stop sign.
void DrawAbort(Glyph& g)
{
    QPainter& p = g.p;
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 8 + i * M_PI / 4;
        octagon << QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a));
    }
    g.Fill(GlyphRed, GlyphRed.darker(150), 1.0);
    p.drawPolygon(octagon);
    g.Pen(Qt::white, 2.5);
    p.drawLine(QPointF(7, 12), QPointF(17, 12));
}

void DrawRetry(Glyph& g)
{
    g.CircleArrow(GlyphGreen, 90, -300);
}

// An arrow jumping over a bar.
void DrawIgnore(Glyph& g)
{
    QPainter& p = g.p;
    g.Pen(GlyphGrey, 2.0);
    p.drawLine(QPointF(12, 12), QPointF(12, 21));
    g.Pen(GlyphBlue, 2.6);
    p.drawArc(QRectF(3, 5, 18, 14), 0, 180 * 16);
    g.Triangle(Down, GlyphBlue, QRectF(17, 11, 8, 6));
}

void DrawAll(Glyph& g)
{
    g.Check(GlyphGreen, -2, 2, 2.6);
    g.Check(GlyphGreen, 2, -2, 2.6);
}

// A return arrow.
void DrawBack(Glyph& g)
{
    g.Pen(GlyphBlue, 3.0);
    g.p.drawPolyline(QPolygonF({QPointF(19, 4), QPointF(19, 14), QPointF(9, 14)}));
    g.Triangle(Left, GlyphBlue, QRectF(3, 8.5, 8, 11));
}

void DrawExit(Glyph& g)
{
    g.Door(true);
}

// A waste bin.
void DrawDelete(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(QColor(0xc8, 0xc8, 0xd0), GlyphDark, 1.0);
    p.drawRect(QRectF(6, 7, 12, 14));
    p.drawRect(QRectF(4, 4.5, 16, 2.5));
    g.Pen(GlyphGrey, 1.2);
    for (double x : {9.0, 12.0, 15.0})
        p.drawLine(QPointF(x, 9.5), QPointF(x, 18.5));
}

// An eraser.
void DrawErase(Glyph& g)
{
    QPainter& p = g.p;
    p.save();
    p.translate(12, 12);
    p.rotate(-35);
    g.Fill(QColor(0xf0, 0x90, 0xa0), GlyphDark, 1.0);
    p.drawRect(QRectF(-9, -4.5, 11, 9));
    g.Fill(QColor(0x70, 0x90, 0xe0), GlyphDark, 1.0);
    p.drawRect(QRectF(2, -4.5, 7, 9));
    p.restore();
}

void DrawNew(Glyph& g)
{
    g.Page();
    g.Star(GlyphYellow, QPointF(17, 17), 6);
}

void DrawEdit(Glyph& g)
{
    g.Page();
    g.TextLines(QRectF(7, 9, 7, 10), 4);
    g.Pencil(QPointF(8, 22), QPointF(22, 8));
}

void DrawInfo(Glyph& g)
{
    g.Disc(GlyphBlue, QStringLiteral("i"));
}
void DrawHelpNew(Glyph& g)
{
    g.Disc(GlyphGreen, QStringLiteral("?"));
}

// Three paint spots.
void DrawColour(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphRed, GlyphDark, 1.0);
    p.drawEllipse(QRectF(3, 3, 10, 10));
    g.Fill(GlyphGreen, GlyphDark, 1.0);
    p.drawEllipse(QRectF(11, 3, 10, 10));
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawEllipse(QRectF(7, 11, 10, 10));
}

// A speech bubble with "?".
void DrawQuestion(Glyph& g)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 2, 20, 15), 4, 4);
    bubble.moveTo(6, 16);
    bubble.lineTo(5, 22);
    bubble.lineTo(11, 16);
    g.Fill(QColor(0xff, 0xf8, 0xd0), GlyphGrey, 1.0);
    g.p.drawPath(bubble.simplified());
    g.Letter(QStringLiteral("?"), GlyphBlue, QRectF(2, 2, 20, 15), 13);
}

void DrawChkMarkGreen(Glyph& g)
{
    g.Check(GlyphGreen, 0, 0, 4.0);
}
void DrawChkMarkYellow(Glyph& g)
{
    g.Check(GlyphYellow.darker(110), 0, 0, 4.0);
}
void DrawArrowUp(Glyph& g)
{
    g.Arrow(Up, GlyphBlue);
}
void DrawArrowDown(Glyph& g)
{
    g.Arrow(Down, GlyphBlue);
}
void DrawArrowLeft(Glyph& g)
{
    g.Arrow(Left, GlyphBlue);
}
void DrawArrowRight(Glyph& g)
{
    g.Arrow(Right, GlyphBlue);
}
void DrawPrinter(Glyph& g)
{
    g.Printer();
}

// A printer and a list.
void DrawPrntChoise(Glyph& g)
{
    g.Printer();
    g.Triangle(Down, GlyphBlue, QRectF(15, 1, 8, 6));
}

// A printer and a gear.
void DrawPrntProp(Glyph& g)
{
    g.Printer();
    g.Gear(GlyphGrey, QPointF(18, 6), 5.5);
}

// A printer and a green start arrow.
void DrawStartPrint(Glyph& g)
{
    g.Printer();
    g.Triangle(Right, GlyphGreen, QRectF(15, 1, 8, 9));
}

void DrawOptions(Glyph& g)
{
    g.Gear(GlyphGrey);
}

void DrawFont(Glyph& g)
{
    g.Letter(QStringLiteral("A"), GlyphDark, QRectF(0, 0, 18, 22), 20);
    g.Letter(QStringLiteral("a"), GlyphBlue, QRectF(12, 8, 12, 16), 13);
}

void DrawArrowTop(Glyph& g)
{
    g.Arrow(Up, GlyphBlue, QRectF(3, 6, 18, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(4, 2, 16, 2.5));
}

void DrawArrowBottom(Glyph& g)
{
    g.Arrow(Down, GlyphBlue, QRectF(3, 2, 18, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(4, 19.5, 16, 2.5));
}

// A written page and a star.
void DrawFileNew(Glyph& g)
{
    g.Page();
    g.TextLines(QRectF(7, 9, 8, 6), 3);
    g.Star(GlyphYellow, QPointF(17, 17), 6);
}

void DrawFileOpen(Glyph& g)
{
    g.Folder(true);
}

// A disk.
void DrawFileSave(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 1.5, 1.5);
    g.Fill(GlyphPaper, GlyphGrey, 0.8);
    p.drawRect(QRectF(6, 3, 12, 7));
    g.Fill(QColor(0xd0, 0xd0, 0xd0), GlyphDark, 0.8);
    p.drawRect(QRectF(7, 14, 10, 7));
}

// A disk and a pencil.
void DrawFileAs(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(2, 3, 16, 16), 1.5, 1.5);
    g.Fill(GlyphPaper, GlyphGrey, 0.8);
    p.drawRect(QRectF(5, 3, 10, 6));
    g.Pencil(QPointF(11, 22), QPointF(22, 11));
}

void DrawUndo(Glyph& g)
{
    g.CircleArrow(GlyphBlue, 0, 200, QRectF(3, 5, 18, 16));
}

// Scissors.
void DrawCut(Glyph& g)
{
    QPainter& p = g.p;
    g.Pen(GlyphDark, 1.8);
    p.drawLine(QPointF(6, 2), QPointF(15, 15));
    p.drawLine(QPointF(18, 2), QPointF(9, 15));
    g.Fill(Qt::transparent, GlyphRed, 2.0);
    p.drawEllipse(QRectF(3.5, 14, 7, 7));
    p.drawEllipse(QRectF(13.5, 14, 7, 7));
}

// Two pages.
void DrawCopy(Glyph& g)
{
    g.Page(QRectF(3, 2, 12, 15));
    g.Page(QRectF(9, 7, 12, 15));
}

// A clipboard with a page.
void DrawPaste(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(QColor(0xb0, 0x80, 0x50), GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(3, 4, 15, 18), 1.5, 1.5);
    g.Fill(QColor(0xc0, 0xc0, 0xc0), GlyphDark, 1.0);
    p.drawRect(QRectF(7, 2, 7, 4));
    g.Page(QRectF(10, 8, 12, 15));
}

void DrawArrowStart(Glyph& g)
{
    g.Triangle(Left, GlyphBlue, QRectF(7, 4, 14, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(3, 4, 2.5, 16));
}

void DrawArrowEnd(Glyph& g)
{
    g.Triangle(Right, GlyphBlue, QRectF(3, 4, 14, 16));
    g.Fill(GlyphDark);
    g.p.drawRect(QRectF(18.5, 4, 2.5, 16));
}

// The waste bin with a red cross.
void DrawEditDelete(Glyph& g)
{
    DrawDelete(g);
    g.Cross(GlyphRed, 2.2, QRectF(14, 14, 7, 7));
}

void DrawRedo(Glyph& g)
{
    g.CircleArrow(GlyphBlue, 180, -200, QRectF(3, 5, 18, 16));
}
void DrawRefresh(Glyph& g)
{
    g.CircleArrow(GlyphGreen, 60, 300);
}

void DrawAlphaSort(Glyph& g)
{
    g.Letter(QStringLiteral("A"), GlyphDark, QRectF(1, 0, 12, 12), 10);
    g.Letter(QStringLiteral("Z"), GlyphDark, QRectF(1, 12, 12, 12), 10);
    g.Arrow(Down, GlyphBlue, QRectF(12, 2, 10, 20));
}

void DrawFolderNew(Glyph& g)
{
    g.Folder(false);
    g.Star(GlyphYellow, QPointF(17, 16), 6);
}

void DrawFolderFind(Glyph& g)
{
    QPainter& p = g.p;
    g.Folder(false);
    p.save();
    p.translate(9, 9);
    p.scale(0.6, 0.6);
    g.Magnifier(QColor(0xe0, 0xf0, 0xff), QString());
    p.restore();
}

// A book and "?".
void DrawHelpContext(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphBlue, GlyphDark, 1.0);
    p.drawRect(QRectF(3, 3, 14, 18));
    g.Fill(GlyphPaper, GlyphGrey, 0.8);
    p.drawRect(QRectF(15, 4, 2, 16));
    g.Disc(GlyphGreen, QStringLiteral("?"), QRectF(11, 11, 12, 12));
}

void DrawOptions2(Glyph& g)
{
    g.Sliders();
}

// A check list.
void DrawOptions3(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(GlyphPaper, GlyphGrey, 1.0);
    p.drawRect(QRectF(3, 2, 18, 20));
    for (int i = 0; i < 3; ++i) {
        g.Pen(GlyphGreen, 1.8);
        p.drawPolyline(QPolygonF({QPointF(5, 6.5 + i * 6), QPointF(6.5, 8 + i * 6), QPointF(9, 5 + i * 6)}));
        g.Pen(GlyphGrey, 1.5);
        p.drawLine(QPointF(11, 6.5 + i * 6), QPointF(19, 6.5 + i * 6));
    }
}

void DrawGoBack(Glyph& g)
{
    g.Arrow(Left, GlyphGreen);
}
void DrawImage(Glyph& g)
{
    g.Picture();
}

void DrawImageAdd(Glyph& g)
{
    g.Picture(QRectF(1, 2, 18, 14));
    g.Badge(GlyphGreen, QStringLiteral("+"));
}

void DrawImageDel(Glyph& g)
{
    g.Picture(QRectF(1, 2, 18, 14));
    g.Badge(GlyphRed, QStringLiteral("x"));
}

void DrawImageEdit(Glyph& g)
{
    g.Picture(QRectF(1, 2, 18, 14));
    g.Pencil(QPointF(10, 23), QPointF(23, 10));
}

void DrawScanner(Glyph& g)
{
    QPainter& p = g.p;
    g.Fill(QColor(0xd0, 0xd0, 0xd8), GlyphDark, 1.0);
    p.drawRoundedRect(QRectF(2, 10, 20, 10), 2, 2);
    g.Fill(QColor(0x80, 0xb0, 0xff), GlyphDark, 1.0);
    p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(5, 4), QPointF(22, 4), QPointF(22, 10)}));
    g.Fill(GlyphGreen);
    p.drawRect(QRectF(5, 14, 14, 1.8));
}

void DrawDblArrowLeft(Glyph& g)
{
    g.Triangle(Left, GlyphBlue, QRectF(2, 5, 10, 14));
    g.Triangle(Left, GlyphBlue, QRectF(11, 5, 10, 14));
}

void DrawDblArrowRight(Glyph& g)
{
    g.Triangle(Right, GlyphBlue, QRectF(3, 5, 10, 14));
    g.Triangle(Right, GlyphBlue, QRectF(12, 5, 10, 14));
}

void DrawDblArrowUp(Glyph& g)
{
    g.Triangle(Up, GlyphBlue, QRectF(5, 2, 14, 10));
    g.Triangle(Up, GlyphBlue, QRectF(5, 11, 14, 10));
}

void DrawDblArrowDown(Glyph& g)
{
    g.Triangle(Down, GlyphBlue, QRectF(5, 3, 14, 10));
    g.Triangle(Down, GlyphBlue, QRectF(5, 12, 14, 10));
}

void DrawZoomIn(Glyph& g)
{
    g.Magnifier(QColor(0xe0, 0xf0, 0xff), QStringLiteral("+"));
}
void DrawZoomOut(Glyph& g)
{
    g.Magnifier(QColor(0xe0, 0xf0, 0xff), QStringLiteral("-"));
}
void DrawYellowStar(Glyph& g)
{
    g.Star(GlyphYellow);
}
void DrawBlueChkMark(Glyph& g)
{
    g.Check(GlyphBlue, 0, 0, 4.0);
}
void DrawRefresh2(Glyph& g)
{
    g.CircleArrow(GlyphBlue, 60, 300);
}

// Two half circles.
void DrawRefresh3(Glyph& g)
{
    g.CircleArrow(GlyphGreen, 20, 140);
    g.CircleArrow(GlyphGreen, 200, 140);
}

// Two pages and an arrow.
void DrawReplace(Glyph& g)
{
    g.Page(QRectF(2, 2, 10, 13));
    g.Page(QRectF(12, 9, 10, 13));
    g.Arrow(Right, GlyphGreen, QRectF(4, 16, 8, 7));
}

void DrawYellowRefresh(Glyph& g)
{
    g.CircleArrow(GlyphOrange, 60, 300);
}

// An arrow onto a tray.
void DrawDownload(Glyph& g, const QColor& arrow)
{
    g.Arrow(Down, arrow, QRectF(5, 1, 14, 15));
    g.Pen(GlyphDark, 2.2);
    g.p.drawPolyline(QPolygonF({QPointF(3, 16), QPointF(3, 21), QPointF(21, 21), QPointF(21, 16)}));
}

void DrawDownload1(Glyph& g)
{
    DrawDownload(g, GlyphGreen);
}
void DrawDownload2(Glyph& g)
{
    DrawDownload(g, GlyphBlue);
}
void DrawThumbUp(Glyph& g)
{
    g.Hand(true);
}
void DrawThumbDown(Glyph& g)
{
    g.Hand(false);
}

// A wrench.
void DrawTools(Glyph& g)
{
    QPainter& p = g.p;
    p.save();
    p.translate(12, 12);
    p.rotate(45);
    g.Fill(QColor(0x90, 0x98, 0xa8), GlyphDark, 1.0);
    p.drawRect(QRectF(-2, -4, 4, 13));
    p.drawEllipse(QRectF(-5.5, -11, 11, 9));
    g.Fill(Qt::white, GlyphDark, 1.0);
    p.drawRect(QRectF(-1.8, -11.5, 3.6, 4.5));
    p.restore();
}

// A green start triangle.
void DrawAction(Glyph& g)
{
    g.Triangle(Right, GlyphGreen, QRectF(6, 3, 14, 18));
}

// The painters by button kind, in the order of the kinds (OK first).
using GlyphPainter = void (*)(Glyph&);
constexpr GlyphPainter GlyphPainters[] = {
    DrawOk,
    DrawCancel,
    DrawHelp,
    DrawYes,
    DrawNo,
    DrawClose,
    DrawAbort,
    DrawRetry,
    DrawIgnore,
    DrawAll,
    DrawBack,
    DrawExit,
    DrawDelete,
    DrawErase,
    DrawNew,
    DrawEdit,
    DrawInfo,
    DrawHelpNew,
    DrawColour,
    DrawQuestion,
    DrawChkMarkGreen,
    DrawChkMarkYellow,
    DrawArrowUp,
    DrawArrowDown,
    DrawArrowLeft,
    DrawArrowRight,
    DrawPrinter,
    DrawPrntChoise,
    DrawPrntProp,
    DrawStartPrint,
    DrawOptions,
    DrawFont,
    DrawArrowTop,
    DrawArrowBottom,
    DrawFileNew,
    DrawFileOpen,
    DrawFileSave,
    DrawFileAs,
    DrawUndo,
    DrawCut,
    DrawCopy,
    DrawPaste,
    DrawArrowStart,
    DrawArrowEnd,
    DrawEditDelete,
    DrawRedo,
    DrawRefresh,
    DrawAlphaSort,
    DrawFolderNew,
    DrawFolderFind,
    DrawHelpContext,
    DrawOptions2,
    DrawOptions3,
    DrawGoBack,
    DrawImage,
    DrawImageAdd,
    DrawImageDel,
    DrawImageEdit,
    DrawScanner,
    DrawDblArrowLeft,
    DrawDblArrowRight,
    DrawDblArrowUp,
    DrawDblArrowDown,
    DrawZoomIn,
    DrawZoomOut,
    DrawYellowStar,
    DrawBlueChkMark,
    DrawRefresh2,
    DrawRefresh3,
    DrawReplace,
    DrawYellowRefresh,
    DrawDownload1,
    DrawDownload2,
    DrawThumbUp,
    DrawThumbDown,
    DrawTools,
    DrawAction,
};
static_assert(std::size(GlyphPainters) == ButtonGlyphCount, "one painter per button kind");

QImage NewCanvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The shapes and signs of the message symbols.
enum SymbolShape { Circle, Triangle, Square, Octagon, Bubble, Diamond };
struct SymbolDef {
    SymbolShape shape;
    QRgb colour;
    const char* sign; // UTF-8
};
constexpr SymbolDef SymbolTable[DialogSymbolCount] = {
    {Triangle, 0xfff0c020, "!"},     {Octagon, 0xffd02828, "x"},      {Circle, 0xff2a62c8, "i"},
    {Circle, 0xff2a62c8, "?"},       {Circle, 0xffd02828, "!"},       {Circle, 0xff2e9a2e, "\u2713"},
    {Triangle, 0xffe88010, "!"},     {Square, 0xff2a62c8, "i"},       {Square, 0xff2e9a2e, "?"},
    {Bubble, 0xfff6f0c0, "?"},       {Bubble, 0xfff6f0c0, "!"},       {Bubble, 0xfff6f0c0, "i"},
    {Diamond, 0xfff0c020, "!"},      {Diamond, 0xffd02828, "!"},      {Circle, 0xff606060, "i"},
    {Circle, 0xff2e9a2e, "i"},       {Circle, 0xffe88010, "?"},       {Octagon, 0xffd02828, "!"},
    {Square, 0xffd02828, "x"},       {Square, 0xff2e9a2e, "\u2713"},  {Circle, 0xff8040c0, "?"},
    {Circle, 0xff8040c0, "i"},       {Triangle, 0xffd02828, "!"},     {Diamond, 0xff2a62c8, "i"},
    {Diamond, 0xff2e9a2e, "\u2713"}, {Square, 0xffe88010, "!"},       {Octagon, 0xff606060, "x"},
    {Bubble, 0xffdff0ff, "?"},       {Bubble, 0xffdff0ff, "i"},       {Circle, 0xff20a0a0, "i"},
    {Circle, 0xff20a0a0, "?"},       {Square, 0xff606060, "?"},       {Triangle, 0xff2a62c8, "!"},
    {Circle, 0xffd02828, "x"},       {Circle, 0xff2a62c8, "\u2713"},  {Square, 0xff8040c0, "!"},
    {Diamond, 0xffe88010, "?"},      {Octagon, 0xff2e9a2e, "\u2713"}, {Circle, 0xff606060, "?"},
    {Triangle, 0xff606060, "!"},     {Square, 0xff20a0a0, "i"},       {Bubble, 0xffffe0e0, "!"},
    {Circle, 0xfff0c020, "\u2605"},
};

} // namespace

QImage ButtonGlyph(int index, int size)
{
    if (index < 0 || index >= ButtonGlyphCount || size <= 0)
        return {};
    QImage image = NewCanvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 24.0, size / 24.0);
    Glyph glyph(painter);
    GlyphPainters[index](glyph);
    painter.end();
    return image;
}

QImage DialogSymbol(int index)
{
    if (index < 0 || index >= DialogSymbolCount)
        return {};
    const SymbolDef& def = SymbolTable[index];
    QImage image = NewCanvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor fill = QColor::fromRgba(def.colour);
    const bool light = fill.lightness() > 200;
    p.setPen(QPen(fill.darker(light ? 200 : 140), 1.2));
    p.setBrush(fill);
    QRectF signBox(2, 2, 28, 28);
    switch (def.shape) {
    case Circle: p.drawEllipse(QRectF(1.5, 1.5, 29, 29)); break;
    case Triangle:
        p.drawPolygon(QPolygonF({QPointF(16, 1.5), QPointF(30.5, 29), QPointF(1.5, 29)}));
        signBox = QRectF(2, 9, 28, 20);
        break;
    case Square: p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4); break;
    case Octagon: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            const double a = M_PI / 8 + i * M_PI / 4;
            octagon << QPointF(16 + 14.5 * std::cos(a), 16 + 14.5 * std::sin(a));
        }
        p.drawPolygon(octagon);
        break;
    }
    case Bubble: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 1.5, 29, 22), 6, 6);
        bubble.moveTo(7, 22);
        bubble.lineTo(6, 30.5);
        bubble.lineTo(15, 22);
        p.drawPath(bubble.simplified());
        signBox = QRectF(1.5, 1.5, 29, 22);
        break;
    }
    case Diamond: p.drawPolygon(QPolygonF({QPointF(16, 1), QPointF(31, 16), QPointF(16, 31), QPointF(1, 16)})); break;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(signBox.height() * 0.7));
    p.setFont(font);
    p.setPen(light ? QColor(0x2a, 0x62, 0xc8)
                   : (fill.lightness() > 150 ? QColor(0x30, 0x30, 0x30) : QColor(Qt::white)));
    p.drawText(signBox, Qt::AlignCenter, QString::fromUtf8(def.sign));
    p.end();
    return image;
}

namespace {

int TrailingIndex(const QString& name, int prefixLength)
{
    bool ok = false;
    const QString digits = name.mid(prefixLength);
    const int index = digits.size() >= 2 ? digits.toInt(&ok) : -1;
    return ok ? index : -1;
}

QImage Strip18(bool disabled)
{
    constexpr int count = 44;
    QImage strip(18 * count, 18, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
        const QImage glyph = ButtonGlyph(i, 18);
        painter.drawImage(i * 18, 0, disabled ? GreyedImage(glyph) : glyph);
    }
    painter.end();
    if (disabled) {
        // The ready-made disabled look: grey and faded.
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * 5 / 8);
        }
    }
    return strip;
}

QImage PaintStdImage(const QString& name)
{
    // "STDIMAGE22Enn" or "STDIMAGE32Enn"
    const int size = name.mid(8, 2).toInt();
    if (size != 22 && size != 32)
        return {};
    return ButtonGlyph(TrailingIndex(name, 11), size);
}

QImage PaintDialogSymbol(const QString& name)
{
    return DialogSymbol(TrailingIndex(name, 10));
}

QImage PaintButtonStrip(const QString& name)
{
    if (name == QLatin1String("BM_DEFBUTTONS_E"))
        return Strip18(false);
    if (name == QLatin1String("BM_DEFBUTTONS_D"))
        return Strip18(true);
    return {};
}

} // namespace

void RegisterButtonGlyphResources()
{
    RegisterResourcePainter(QStringLiteral("STDIMAGE22E"), PaintStdImage);
    RegisterResourcePainter(QStringLiteral("STDIMAGE32E"), PaintStdImage);
    RegisterResourcePainter(QStringLiteral("EXTDLGICON"), PaintDialogSymbol);
    RegisterResourcePainter(QStringLiteral("BM_DEFBUTTONS_"), PaintButtonStrip);
}
