// The fixed-width view of the text import wizard: ruler, lines and column breaks.
#include "editor/data/FixedWidthView.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Draws text on a grid of equal character cells and lets the mouse edit a sorted list of column
// breaks over it. BoundaryAt turns pixels into character offsets and XOfOffset turns offsets into
// pixels, both relative to the first visible column, so painting and mouse handling agree. A press
// on a break opens a drag that lives in FDragIndex and FDragPos; the list takes the new place on
// release. The setters only store and repaint, while mouse edits emit BreaksChanged.
TFixedWidthView::TFixedWidthView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PBFesteBreite"));
    FTextFont = QFont(QStringLiteral("Courier New"), 10);
    FTextFont.setStyleHint(QFont::Monospace);
    // QFontInfo reports the font actually resolved, so a proportional substitute for Courier New
    // is replaced by the system's own fixed font.
    if (!QFontInfo(FTextFont).fixedPitch())
        FTextFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    FRulerFont = QFont(QStringLiteral("Arial"), 8);
    const QFontMetrics metrics(FTextFont);
    // The lower limit of 1 keeps the divisions by the cell size valid.
    FCell = QSize(std::max(1, metrics.horizontalAdvance(QLatin1Char('X'))), std::max(1, metrics.height()));
    setMinimumSize(300, 160);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFixedWidthView::SetLines(const QStringList* lines)
{
    // Only the pointer is kept, so the list must stay alive while it is set here; null leaves the
    // text area empty.
    FLines = lines;
    update();
}

void TFixedWidthView::SetBreaks(std::vector<int> breaks)
{
    // Sorting comes first because unique removes only adjacent duplicates: {12, 0, 5, 12} ends as
    // {5, 12}.
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    breaks.erase(std::remove_if(breaks.begin(), breaks.end(), [](int b) { return b <= 0; }), breaks.end());
    FBreaks = std::move(breaks);
    // A running drag is dropped, since its index refers to the old list.
    FDragIndex = -1;
    update();
}

void TFixedWidthView::SetFirstColumn(int column)
{
    FFirstColumn = std::max(0, column);
    update();
}

void TFixedWidthView::SetFirstLine(int line)
{
    FFirstLine = std::max(0, line);
    update();
}

int TFixedWidthView::BoundaryAt(int x) const
{
    // With a cell 8 wide and first column 0, x = 11 gives (11 + 4) / 8 = 1 and x = 12 gives 2.
    return FFirstColumn + (x + FCell.width() / 2) / FCell.width();
}

int TFixedWidthView::XOfOffset(int offset) const
{
    return (offset - FFirstColumn) * FCell.width();
}

void TFixedWidthView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), TextTop), palette().color(QPalette::Button));
    const QRect text(0, TextTop, width(), height() - TextTop);
    p.fillRect(text, Qt::white);

    // The ruler: a shadow and a highlight line, ticks per column, numbers over every tenth.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 18, width(), 18);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 19, width(), 19);
    p.setFont(FRulerFont);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics rulerMetrics(FRulerFont);
    const int columns = width() / FCell.width() + 1;
    for (int i = 0; i < columns; ++i) {
        const int column = FFirstColumn + i;
        const int x = i * FCell.width();
        p.drawLine(x, 17, x, column % 5 == 0 ? 13 : 15);
        if (column > 0 && column % 10 == 0) {
            const QString number = QString::number(column);
            p.drawText(x - rulerMetrics.horizontalAdvance(number) / 2, rulerMetrics.ascent(), number);
        }
    }

    // The lines, clipped to the text area.
    if (FLines) {
        p.save();
        p.setClipRect(text);
        p.setFont(FTextFont);
        p.setPen(Qt::black);
        const QFontMetrics metrics(FTextFont);
        const int rows = text.height() / FCell.height() + 1;
        for (int i = 0; i < rows && FFirstLine + i < FLines->size(); ++i) {
            const QString& line = FLines->at(FFirstLine + i);
            if (FFirstColumn >= line.size())
                continue;
            QString shown = line.mid(FFirstColumn, columns);
            shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
            // One cell per character, whatever the font's own advances.
            for (int c = 0; c < shown.size(); ++c)
                p.drawText(c * FCell.width(), TextTop + i * FCell.height() + metrics.ascent(), QString(shown[c]));
        }
        p.restore();
    }

    // The breaks, the dragged one at its place now.
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::red);
    for (size_t i = 0; i < FBreaks.size(); ++i) {
        const bool dragged = int(i) == FDragIndex;
        const int x = XOfOffset(dragged ? FDragPos : FBreaks[i]);
        // The margin of 4 keeps a triangle at the edge visible, as it reaches 3 pixels to either
        // side.
        if (x < -4 || x > width() + 4)
            continue;
        if (dragged)
            p.fillRect(QRect(x - 1, 24, 3, height() - 24), Qt::red);
        else
            p.drawLine(x, 24, x, height());
        const QPoint triangle[3] = {QPoint(x, 20), QPoint(x - 3, 23), QPoint(x + 3, 23)};
        p.drawPolygon(triangle, 3);
    }
}

void TFixedWidthView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int at = BoundaryAt(int(event->position().x()));
    const auto hit = std::find(FBreaks.begin(), FBreaks.end(), at);
    FPressedBreak = hit == FBreaks.end() ? -1 : int(hit - FBreaks.begin());
    if (FPressedBreak >= 0) {
        FDragIndex = FPressedBreak;
        FDragPos = at;
        // With breaks {5, 8, 12}, dragging the 8 gets the bounds 5 and 12, so it may land on 6 to
        // 11.
        FDragLow = FDragIndex > 0 ? FBreaks[size_t(FDragIndex - 1)] : 0;
        FDragHigh = FDragIndex + 1 < int(FBreaks.size()) ? FBreaks[size_t(FDragIndex + 1)] : -1;
    } else if (at > 0) {
        // The search above found no equal entry, so inserting here keeps the list sorted and
        // unique.
        FBreaks.insert(std::upper_bound(FBreaks.begin(), FBreaks.end(), at), at);
        Q_EMIT BreaksChanged();
    }
    update();
}

void TFixedWidthView::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragIndex < 0)
        return;
    const int at = BoundaryAt(int(event->position().x()));
    // A position out of bounds is ignored, not clamped, so the break waits at the last accepted
    // offset.
    if (at != FDragPos && at > FDragLow && (FDragHigh < 0 || at < FDragHigh)) {
        FDragPos = at;
        update();
    }
}

void TFixedWidthView::mouseReleaseEvent(QMouseEvent*)
{
    if (FDragIndex < 0)
        return;
    // Compared before the write, so a plain click on a break emits nothing.
    const bool moved = FBreaks[size_t(FDragIndex)] != FDragPos;
    FBreaks[size_t(FDragIndex)] = FDragPos;
    FDragIndex = -1;
    if (moved)
        Q_EMIT BreaksChanged();
    update();
}

// Qt sends press and release before the double click, so FPressedBreak has to outlive the release,
// which already ends the drag.
void TFixedWidthView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only the break that the press before hit is deleted.
    if (FPressedBreak >= 0 && FPressedBreak < int(FBreaks.size())) {
        FBreaks.erase(FBreaks.begin() + FPressedBreak);
        FPressedBreak = -1;
        FDragIndex = -1;
        Q_EMIT BreaksChanged();
        update();
    }
}
