/*
 * Paints parts of the classic look from filled rectangles and one-pixel lines, and hands combo box
 * frames and check box marks to the widget's style. No state is kept between calls; what links
 * them is the rectangle that FrameLine shrinks in place, so nested frames are drawn from the
 * outside in. LineToExcl holds the rule for the end point, and LineExcl and PolyLineExcl build on
 * it. The last functions paint nothing: they shorten strings measured in a font, or unify line
 * breaks.
 */
#include "controls/ClassicPaint.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>

void FrameLine(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    // The top and left lines stop one pixel short, so the top right and bottom left corners take
    // the bottomRight colour. On a 10 x 10 rectangle at (0, 0) the top line covers x 0 to 8, the
    // bottom line x 0 to 9.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    r.adjust(1, 1, -1, -1);
}

QRect DrawComboBoxFrame(QComboBox& box, QPainter& painter)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.subControls = QStyle::SC_All;
    if (box.view() && box.view()->isVisible())
        option.state |= QStyle::State_On;
    // CC_ComboBox covers frame and arrow only; Qt draws the item's text as a separate element, so
    // the field stays free for the caller.
    box.style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &box);
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

void LineToExcl(QPainter& painter, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    // QPainter draws both ends of a one-pixel line, so the end moves one step back towards the
    // start: (2, 5) to (6, 5) fills x 2 to 5, and (0, 0) to (3, 3) stops at (2, 2).
    const int dx = x2 > x1 ? -1 : x2 < x1 ? 1 : 0;
    const int dy = y2 > y1 ? -1 : y2 < y1 ? 1 : 0;
    painter.drawLine(x1, y1, x2 + dx, y2 + dy);
}

void LineExcl(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    LineToExcl(painter, x1, y1, x2, y2);
    painter.restore();
}

void PolyLineExcl(QPainter& painter, std::initializer_list<QPoint> points, const QColor& color)
{
    const QPoint* previous = nullptr;
    for (const QPoint& p : points) {
        if (previous)
            LineExcl(painter, previous->x(), previous->y(), p.x(), p.y(), color);
        previous = &p;
    }
}


void DrawPushButtonFrame(QPainter& painter, QRect& rect, bool pushed)
{
    // Both branches draw two lines, so the face left in rect has the same size raised or pushed: 4
    // pixels less in width and height.
    if (pushed) {
        FrameLine(painter, rect, QColorOf(clWindowFrame), QColorOf(clWindowFrame));
        FrameLine(painter, rect, QColorOf(clBtnShadow), QColorOf(clBtnShadow));
    } else {
        FrameLine(painter, rect, QColorOf(clBtnHighlight), QColorOf(cl3DDkShadow));
        FrameLine(painter, rect, QColorOf(cl3DLight), QColorOf(clBtnShadow));
    }
}

void DrawButtonGlyph(QPainter& painter, const QRect& rect, TButtonGlyph glyph, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPoint c = rect.center();
    if (glyph == TButtonGlyph::Cross) {
        // Two crossing strokes two pixels wide, 7 pixels across.
        painter.setPen(Qt::NoPen);
        for (int i = -3; i <= 3; ++i) {
            painter.fillRect(QRect(c.x() + i, c.y() + i, 2, 1), color);
            painter.fillRect(QRect(c.x() + i, c.y() - i, 2, 1), color);
        }
        painter.restore();
        return;
    }
    // A solid triangle: 4 pixels from base to point, 7 pixels wide at its base.
    painter.setPen(Qt::NoPen);
    // half runs 3, 2, 1, 0, giving bars of 7, 5, 3 and 1 pixels. Opposite arrows fill the same
    // four rows or columns, from one before the centre to two after it.
    for (int i = 0; i < 4; ++i) {
        const int half = 3 - i;
        switch (glyph) {
        case TButtonGlyph::ArrowDown:
            painter.fillRect(QRect(c.x() - half, c.y() - 1 + i, 2 * half + 1, 1), color);
            break;
        case TButtonGlyph::ArrowUp: painter.fillRect(QRect(c.x() - half, c.y() + 2 - i, 2 * half + 1, 1), color); break;
        case TButtonGlyph::ArrowRight:
            painter.fillRect(QRect(c.x() - 1 + i, c.y() - half, 1, 2 * half + 1), color);
            break;
        case TButtonGlyph::ArrowLeft:
            painter.fillRect(QRect(c.x() + 2 - i, c.y() - half, 1, 2 * half + 1), color);
            break;
        case TButtonGlyph::Cross: break;
        }
    }
    painter.restore();
}

QSize CheckBoxGlyphSize(const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : nullptr;
    if (!style)
        return QSize(13, 13);
    return QSize(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
                 style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
}

void DrawCheckBoxGlyph(QPainter& painter, const QWidget* widget, const QRect& rect, TCheckBoxState state, bool enabled,
                       bool hot)
{
    QStyleOptionButton option;
    if (widget)
        option.initFrom(widget);
    option.rect = QRect(rect.topLeft(), CheckBoxGlyphSize(widget));
    // initFrom copied the widget's own enabled, hover and focus state; those go, because the
    // arguments decide for this one glyph. Otherwise the mouse anywhere over the widget could
    // light up the box.
    option.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_On | QStyle::State_Off
                      | QStyle::State_NoChange | QStyle::State_HasFocus);
    option.state |= state == cbChecked ? QStyle::State_On
        : state == cbGrayed            ? QStyle::State_NoChange
                                       : QStyle::State_Off;
    if (enabled)
        option.state |= QStyle::State_Enabled;
    if (hot && enabled)
        option.state |= QStyle::State_MouseOver;
    const QStyle* style = widget ? widget->style() : nullptr;
    if (style)
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
}

void DrawEmbossedText(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    painter.save();
    painter.setPen(QColorOf(clBtnHighlight));
    painter.drawText(rect.translated(1, 1), flags, text);
    painter.setPen(QColorOf(clBtnShadow));
    painter.drawText(rect, flags, text);
    painter.restore();
}

QString EndEllipsis(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest start that fits with the dots (binary search over the length).
    qsizetype lo = 0, hi = text.size();
    // mid is rounded up so that lo = mid makes progress: with lo 3 and hi 4 it is 4, where
    // rounding down would give 3 for ever. If no character fits, lo stays 0 and the dots come back
    // alone, even when wider than width.
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo) + dots;
}

QString PathEllipsis(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype separator = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    if (separator < 0)
        return EndEllipsis(metrics, text, width);
    const QString dots = QStringLiteral("...");
    const QString tail = text.mid(separator);
    // A tail that is too long without any start is cut as well, so the result can carry dots at
    // both ends.
    if (metrics.horizontalAdvance(dots + tail) > width)
        return EndEllipsis(metrics, dots + tail, width);
    qsizetype lo = 0, hi = separator;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid) + dots + tail) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo) + dots + tail;
}

QString ScreenLines(QString text)
{
    // Pairs first: replacing single carriage returns before them would turn one break into two
    // line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
