// The glyphs of the main window's tools, drawn with QPainter.
#include "editor/window/CommandIcons.h"

#include "controls/ButtonGlyphs.h"
#include "document/FeldTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace {

const QColor Ink(40, 40, 40);
const QColor Blue(70, 120, 200);
const QColor LightBlue(170, 200, 240);
const QColor Paper(255, 255, 255);
const QColor Red(200, 50, 40);
const QColor Green(60, 150, 70);

QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        p.setPen(QPen(Ink, 1));
        paint(p);
    }
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

void Sheet(QPainter& p, const QRectF& r)
{
    p.setBrush(Paper);
    p.drawRect(r);
}

void Letter(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.setPen(Ink);
}

void TwoPages(QPainter& p, const QColor& front)
{
    Sheet(p, QRectF(1.5, 1.5, 8, 10));
    p.setBrush(front);
    p.drawRect(QRectF(6.5, 4.5, 8, 10));
}

void Picture(QPainter& p, const QRectF& r)
{
    p.setBrush(LightBlue);
    p.drawRect(r);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.75);
    hills.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.55);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setBrush(Green);
    p.drawPath(hills);
    p.setBrush(QColor(240, 200, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.28), 1.5, 1.5);
    p.setPen(Ink);
}

void FieldGlyph(QPainter& p, int type)
{
    switch (type) {
    case ftText: Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("T"), Ink, 14); break;
    case ftSammel:
        Letter(p, QRectF(0, 0, 11, 12), QStringLiteral("T"), Ink, 11);
        Letter(p, QRectF(5, 4, 11, 12), QStringLiteral("T"), Blue, 11);
        break;
    case ftBild: Picture(p, QRectF(1.5, 2.5, 13, 11)); break;
    case ftFlaeche:
        p.setBrush(Blue);
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        break;
    case ftForm:
        p.setBrush(Blue);
        p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        break;
    case ftLinie:
        p.setPen(QPen(Ink, 1.6));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
        break;
    case ftGrafik: {
        p.setBrush(LightBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Red);
        p.drawEllipse(QRectF(3, 3, 6, 6));
        p.setBrush(Blue);
        QPolygonF tri{QPointF(7, 13), QPointF(13.5, 13), QPointF(10.5, 6.5)};
        p.drawPolygon(tri);
        break;
    }
    case ftObjekt:
        Sheet(p, QRectF(1.5, 1.5, 13, 13));
        Letter(p, QRectF(1.5, 1.5, 13, 13), QStringLiteral("O"), Blue, 10);
        break;
    case ftRahmen:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Blue, 2));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    case ftTabelle:
        Sheet(p, QRectF(1.5, 2.5, 13, 11));
        for (double x : {5.833, 10.166})
            p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
        for (double y : {6.166, 9.833})
            p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
        break;
    case ftStrichcode: {
        double x = 2;
        for (double w : {1.0, 0.6, 1.6, 0.6, 1.0, 2.0, 0.6, 1.0}) {
            p.fillRect(QRectF(x, 2, w, 12), Ink);
            x += w + 0.9;
        }
        break;
    }
    case ftMengenText:
        Letter(p, QRectF(0, 0, 16, 9), QStringLiteral("123"), Blue, 7);
        Letter(p, QRectF(0, 6, 16, 10), QStringLiteral("T"), Ink, 10);
        break;
    case ftShape: {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 3.0 : 7.0;
            const double a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setBrush(QColor(240, 150, 60));
        p.drawPath(star);
        break;
    }
    case ftGrafikText: {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(15);
        font.setBold(true);
        QPainterPath text;
        text.addText(QPointF(2.5, 14), font, QStringLiteral("A"));
        p.setBrush(LightBlue);
        p.drawPath(text);
        break;
    }
    case ftCLP_GHS: {
        QPolygonF diamond{QPointF(8, 1), QPointF(15, 8), QPointF(8, 15), QPointF(1, 8)};
        p.setPen(QPen(Red, 1.6));
        p.setBrush(Paper);
        p.drawPolygon(diamond);
        Letter(p, QRectF(1, 1, 14, 14), QStringLiteral("!"), Ink, 9);
        break;
    }
    default: break;
    }
}

} // namespace

QIcon FieldKindGlyph(int type)
{
    return Draw([type](QPainter& p) { FieldGlyph(p, type); });
}

QIcon CommandGlyph(TCommandGlyph glyph)
{
    // The commands that have a button picture of the program take it.
    struct TButtonPicture {
        TCommandGlyph Glyph;
        int Index;
    };
    static constexpr TButtonPicture ButtonPictures[] = {
        {TCommandGlyph::New, 34},   {TCommandGlyph::Open, 35},  {TCommandGlyph::Save, 36},
        {TCommandGlyph::Print, 26}, {TCommandGlyph::Undo, 38},  {TCommandGlyph::Cut, 39},
        {TCommandGlyph::Copy, 40},  {TCommandGlyph::Paste, 41}, {TCommandGlyph::Delete, 44},
    };
    for (const TButtonPicture& picture : ButtonPictures)
        if (picture.Glyph == glyph) {
            QImage image = ButtonGlyph(picture.Index, 32);
            image.setDevicePixelRatio(2);
            return QIcon(QPixmap::fromImage(image));
        }
    return Draw([glyph](QPainter& p) {
        switch (glyph) {
        case TCommandGlyph::Duplicate: TwoPages(p, LightBlue); break;
        case TCommandGlyph::Clone:
            p.setBrush(LightBlue);
            for (int i = 0; i < 3; ++i)
                p.drawRect(QRectF(1.5 + i * 5, 5.5, 3.5, 5));
            break;
        case TCommandGlyph::Group:
            p.setPen(QPen(Ink, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setPen(Ink);
            p.setBrush(Blue);
            p.drawRect(QRectF(3.5, 3.5, 5, 5));
            p.setBrush(LightBlue);
            p.drawEllipse(QRectF(7.5, 7.5, 5, 5));
            break;
        case TCommandGlyph::PastePicture:
            p.setBrush(QColor(200, 160, 90));
            p.drawRect(QRectF(1.5, 1.5, 9, 11));
            Picture(p, QRectF(5.5, 6.5, 9.5, 8));
            break;
        case TCommandGlyph::Sheet:
            Sheet(p, QRectF(2.5, 0.5, 11, 15));
            p.setBrush(LightBlue);
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 2; ++col)
                    p.drawRoundedRect(QRectF(4 + col * 4.5, 2 + row * 4.5, 3.5, 3.5), 0.8, 0.8);
            break;
        case TCommandGlyph::Label:
            p.setBrush(LightBlue);
            p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
            p.drawLine(QPointF(4, 6.5), QPointF(12, 6.5));
            p.drawLine(QPointF(4, 9.5), QPointF(10, 9.5));
            break;
        case TCommandGlyph::SelectMode: {
            QPolygonF arrow{QPointF(4, 1.5),     QPointF(4, 13),    QPointF(6.8, 10.3), QPointF(9, 14.5),
                            QPointF(10.8, 13.6), QPointF(8.7, 9.5), QPointF(12.5, 9.5)};
            p.setBrush(Paper);
            p.drawPolygon(arrow);
            break;
        }
        case TCommandGlyph::Properties:
            Sheet(p, QRectF(1.5, 1.5, 13, 13));
            for (int i = 0; i < 3; ++i) {
                p.setBrush(Blue);
                p.drawRect(QRectF(3.5, 3.5 + i * 3.5, 2, 2));
                p.drawLine(QPointF(7, 4.5 + i * 3.5), QPointF(12.5, 4.5 + i * 3.5));
            }
            break;
        case TCommandGlyph::ToLabel1:
        case TCommandGlyph::ToLabel2:
            p.setBrush(LightBlue);
            p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
            Letter(p, QRectF(1.5, 2.5, 13, 11),
                   glyph == TCommandGlyph::ToLabel1 ? QStringLiteral("1") : QStringLiteral("2"), Ink, 10);
            break;
        case TCommandGlyph::TextPath: {
            QPainterPath curve;
            curve.moveTo(1.5, 12);
            curve.cubicTo(4, 2, 12, 2, 14.5, 12);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Red, 1.4));
            p.drawPath(curve);
            p.setPen(Ink);
            p.setBrush(Paper);
            for (QPointF c : {QPointF(1.5, 12), QPointF(8, 4.5), QPointF(14.5, 12)})
                p.drawRect(QRectF(c.x() - 1.3, c.y() - 1.3, 2.6, 2.6));
            break;
        }
        case TCommandGlyph::TextRect:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Red, 1, Qt::DashLine));
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
            Letter(p, QRectF(2.5, 2.5, 11, 11), QStringLiteral("T"), Ink, 9);
            break;
        case TCommandGlyph::CurrentField:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(Red);
            p.drawEllipse(QRectF(6, 6, 4, 4));
            break;
        default: break;
        }
    });
}
