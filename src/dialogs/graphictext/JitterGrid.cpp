#include "dialogs/graphictext/JitterGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

TJitterGrid::TJitterGrid(int rows, QWidget* parent) : QAbstractScrollArea(parent), FRows(std::max(1, rows))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(ColumnWidth);
    SetRowHeight(FRowHeight);
}

void TJitterGrid::SetRowHeight(int height)
{
    FRowHeight = std::max(1, height);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setFixedHeight(FRows * FRowHeight + bar + 2 * frameWidth());
    viewport()->update();
}

void TJitterGrid::SetColumnCount(int count)
{
    FColumns = std::max(0, count);
    FCurrent = std::clamp(FCurrent, 0, std::max(0, FColumns - 1));
    UpdateScrollRange();
    viewport()->update();
}

void TJitterGrid::SetCurrent(int column)
{
    FCurrent = std::clamp(column, 0, std::max(0, FColumns - 1));
    QScrollBar* bar = horizontalScrollBar();
    const int left = FCurrent * ColumnWidth;
    if (left < bar->value())
        bar->setValue(left);
    else if (left + ColumnWidth > bar->value() + viewport()->width())
        bar->setValue(left + ColumnWidth - viewport()->width());
    viewport()->update();
}

void TJitterGrid::UpdateScrollRange()
{
    QScrollBar* bar = horizontalScrollBar();
    bar->setPageStep(std::max(1, viewport()->width()));
    bar->setRange(0, std::max(0, FColumns * ColumnWidth - viewport()->width()));
}

int TJitterGrid::ColumnAt(const QPoint& viewportPos) const
{
    if (viewportPos.x() < 0 || viewportPos.y() < 0 || viewportPos.y() >= FRows * FRowHeight)
        return -1;
    const int column = (viewportPos.x() + horizontalScrollBar()->value()) / ColumnWidth;
    return column < FColumns ? column : -1;
}

QRect TJitterGrid::CellRect(int row, int column) const
{
    return {column * ColumnWidth - horizontalScrollBar()->value(), row * FRowHeight, ColumnWidth, FRowHeight};
}

void TJitterGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(viewport()->rect(), pal.color(QPalette::Window));
    const bool enabled = isEnabled();
    for (int column = 0; column < FColumns; ++column) {
        for (int row = 0; row < FRows; ++row) {
            const QRect cell = CellRect(row, column);
            if (cell.right() < 0 || cell.left() > viewport()->width())
                continue;
            QColor back = pal.color(QPalette::Active, QPalette::Base);
            QColor fore = pal.color(QPalette::Active, QPalette::Text);
            if (!enabled) {
                fore = pal.color(QPalette::Disabled, QPalette::Text);
            } else if (column == FCurrent) {
                back = pal.color(QPalette::Active, QPalette::Highlight);
                fore = pal.color(QPalette::Active, QPalette::HighlightedText);
            }
            const QRect inner = cell.adjusted(0, 0, -1, -1);
            painter.fillRect(inner, back);
            painter.setPen(pal.color(QPalette::Active, QPalette::Mid));
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.setPen(fore);
            if (CellText)
                painter.drawText(inner.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                                 CellText(row, column));
        }
    }
}

void TJitterGrid::Select(int column)
{
    if (column < 0 || column >= FColumns)
        return;
    SetCurrent(column);
    if (OnSelectCell)
        OnSelectCell(column);
}

void TJitterGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const int column = ColumnAt(event->position().toPoint());
    Select(column);
    FPressed = column >= 0;
    FDragging = false;
    FPressPos = event->position().toPoint();
}

void TJitterGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!FPressed || !(event->buttons() & Qt::LeftButton))
        return;
    if (!FDragging
        && (event->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        FDragging = true;
        viewport()->setCursor(Qt::DragMoveCursor);
    }
}

void TJitterGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool dragged = FDragging;
    FPressed = false;
    FDragging = false;
    viewport()->unsetCursor();
    if (!dragged)
        return;
    // Only over a column of this grid does the drop take.
    const int target = ColumnAt(event->position().toPoint());
    if (target < 0 || target == FCurrent)
        return;
    const int from = FCurrent;
    SetCurrent(target);
    if (OnMove)
        OnMove(from, target);
}

void TJitterGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left && FCurrent > 0)
        Select(FCurrent - 1);
    else if (event->key() == Qt::Key_Right && FCurrent + 1 < FColumns)
        Select(FCurrent + 1);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void TJitterGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void TJitterGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        viewport()->update();
}
