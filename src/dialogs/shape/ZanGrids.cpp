/*
 * Shows a list of integers as a grid of fixed-size cells and turns mouse and key input into a
 * selected list index. The selection is kept as an index into FData, and column and row are worked
 * out from it with FColCount. The scroll bar counts whole rows, so its value is the first visible
 * row and drawing, hit testing and CellRect all start from it. Selecting from code stays silent,
 * while user input goes through SelectCell, which reports the choice to the owner.
 */
#include "dialogs/shape/ZanGrids.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

TBitmapGrid::TBitmapGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setTracking(true);
}

// Rounds the row count up: 12 values in 5 columns give (12 + 4) / 5 = 3 rows. At least one column
// is kept, because the other methods divide by FColCount.
void TBitmapGrid::SetColCount(int count)
{
    FColCount = std::max(1, count);
    FRowCount = int((FData.size() + std::size_t(FColCount) - 1) / std::size_t(FColCount));
    UpdateScrollRange();
    viewport()->update();
}

int TBitmapGrid::ClientWidth() const
{
    int width = contentsRect().width();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= verticalScrollBar()->sizeHint().width();
    return std::max(0, width);
}

int TBitmapGrid::TopRow() const
{
    return verticalScrollBar()->value();
}

// The selection survives by index, not by value, and is dropped when the new list is too short for
// it. Going through SetColCount with the unchanged count refreshes the row count, scroll range and
// picture.
void TBitmapGrid::SetData(const std::vector<int>& data)
{
    FData = data;
    if (FSelected >= int(FData.size()))
        FSelected = -1;
    SetColCount(FColCount);
}

int TBitmapGrid::GetCellData(int col, int row) const
{
    if (col < 0 || col >= FColCount || row < 0 || row >= FRowCount)
        return -1;
    // The product is formed in 64 bits so that it cannot overflow int. The last row may be
    // incomplete, hence the second check against the list size.
    const long long index = (long long)row * FColCount + col;
    return index < (long long)FData.size() ? FData[std::size_t(index)] : -1;
}

void TBitmapGrid::SetSelectedIndex(int index)
{
    // Selecting the same index again ends here, so it does not scroll back to a cell the user has
    // scrolled away from.
    if (index == FSelected)
        return;
    if (index < 0 || index >= int(FData.size())) {
        FSelected = -1;
        viewport()->update();
        return;
    }
    FSelected = index;
    ScrollIntoView(index);
    viewport()->update();
}

void TBitmapGrid::SelectData(int value)
{
    if (value == NoSelectionValue) {
        SetSelectedIndex(-1);
        return;
    }
    for (std::size_t i = 0; i < FData.size(); ++i)
        if (FData[i] == value) {
            SetSelectedIndex(int(i));
            return;
        }
}

// The rectangle is relative to the first visible row, so a cell scrolled out above gets a negative
// y.
QRect TBitmapGrid::CellRect(int index) const
{
    if (index < 0 || index >= int(FData.size()))
        return {};
    const int col = index % FColCount;
    const int row = index / FColCount;
    return QRect(col * DefaultColWidth, (row - TopRow()) * DefaultRowHeight, DefaultColWidth, DefaultRowHeight);
}

void TBitmapGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (!OnDrawCell)
        return;
    const int top = TopRow();
    // Only rows touched by the damaged area are visited; the pixel offset divided by the row
    // height is added to the first visible row.
    const int firstRow = top + event->rect().top() / DefaultRowHeight;
    const int lastRow = std::min(FRowCount - 1, top + event->rect().bottom() / DefaultRowHeight);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = 0; col < FColCount; ++col) {
            const int index = row * FColCount + col;
            if (index >= int(FData.size()))
                break;
            QRect rect(col * DefaultColWidth, (row - top) * DefaultRowHeight, DefaultColWidth, DefaultRowHeight);
            if (!rect.intersects(event->rect()))
                continue;
            // Both branches leave the owner 32 x 32 pixels of the 40 x 40 cell (2 + 2 or 4 on each
            // side), so pictures keep their size when a selection appears.
            if (FSelected >= 0) {
                painter.fillRect(rect, Qt::white);
                rect.adjust(2, 2, -2, -2);
                if (index == FSelected) {
                    painter.setPen(QPen(Qt::red, 1, Qt::SolidLine));
                    painter.setBrush(Qt::NoBrush);
                    // drawRect with a 1 pixel pen covers one pixel more than the width and height
                    // given, so the rectangle is reduced by one to stay inside.
                    painter.drawRect(rect.adjusted(0, 0, -1, -1));
                }
                rect.adjust(2, 2, -2, -2);
            } else {
                rect.adjust(4, 4, -4, -4);
            }
            painter.save();
            OnDrawCell(this, col, row, FData[std::size_t(index)], rect, painter);
            painter.restore();
        }
}

// Works without comparing to the old selection, so choosing the selected cell again fires
// OnSelectCell again. The state is updated before the callback runs.
bool TBitmapGrid::SelectCell(int col, int row)
{
    if (col < 0 || col >= FColCount || row < 0)
        return false;
    const long long index = (long long)row * FColCount + col;
    if (index >= (long long)FData.size())
        return false;
    FSelected = int(index);
    ScrollIntoView(FSelected);
    viewport()->update();
    if (OnSelectCell)
        OnSelectCell(this, col, row, FData[std::size_t(index)]);
    return true;
}

bool TBitmapGrid::SelectIndexByUser(int index)
{
    // Moving up from the first row gives a negative index, which must be stopped before the
    // division and remainder below.
    if (index < 0)
        return false;
    return SelectCell(index % FColCount, index / FColCount);
}

void TBitmapGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (at.x() < 0 || at.y() < 0)
        return;
    SelectCell(at.x() / DefaultColWidth, TopRow() + at.y() / DefaultRowHeight);
}

void TBitmapGrid::mouseMoveEvent(QMouseEvent* event)
{
    event->accept(); // no dragging, no selecting by moving, no scrolling
}

void TBitmapGrid::keyPressEvent(QKeyEvent* event)
{
    const int count = int(FData.size());
    if (count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int visibleRows = std::max(1, viewport()->height() / DefaultRowHeight);
    switch (event->key()) {
    case Qt::Key_Left:
        if (ctrl)
            break;
        SelectIndexByUser(FSelected <= 0 ? count - 1 : FSelected - 1);
        return;
    case Qt::Key_Right:
        if (ctrl)
            break;
        SelectIndexByUser(FSelected < 0 || FSelected >= count - 1 ? 0 : FSelected + 1);
        return;
    case Qt::Key_Up: SelectIndexByUser(FSelected < 0 ? 0 : FSelected - FColCount); return;
    case Qt::Key_Down: SelectIndexByUser(FSelected < 0 ? 0 : FSelected + FColCount); return;
    case Qt::Key_PageUp:
        // Stops at the first row of the same column: with 5 columns, 3 visible rows and cell 7
        // selected, 7 - 15 is negative and 7 % 5 = 2 is taken.
        SelectIndexByUser(FSelected < 0 ? 0 : std::max(FSelected % FColCount, FSelected - visibleRows * FColCount));
        return;
    case Qt::Key_PageDown: {
        if (FSelected < 0) {
            SelectIndexByUser(0);
            return;
        }
        int target = FSelected + visibleRows * FColCount;
        // Steps back row by row while the target is past the list, keeping the column. With 12
        // cells, 5 columns, 3 visible rows and cell 4 selected, 19 becomes 14 and then 9.
        while (target >= count && target - FColCount > FSelected)
            target -= FColCount;
        SelectIndexByUser(target);
        return;
    }
    case Qt::Key_Home: SelectIndexByUser(0); return;
    case Qt::Key_End: SelectIndexByUser(count - 1); return;
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TBitmapGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

// Repaints the whole viewport instead of shifting its pixels. FTopRow holds the row last reported,
// so the event is fired once per actual change.
void TBitmapGrid::scrollContentsBy(int, int)
{
    if (TopRow() != FTopRow) {
        FTopRow = TopRow();
        if (OnTopLeftChanged)
            OnTopLeftChanged(this);
    }
    viewport()->update();
}

// A partly visible row is not counted: 10 rows in a viewport 170 pixels high give 4 visible rows
// and a range of 0 to 6.
void TBitmapGrid::UpdateScrollRange()
{
    const int visibleRows = std::max(1, viewport()->height() / DefaultRowHeight);
    verticalScrollBar()->setPageStep(visibleRows);
    verticalScrollBar()->setRange(0, std::max(0, FRowCount - visibleRows));
}

void TBitmapGrid::ScrollIntoView(int index)
{
    if (index < 0)
        return;
    const int row = index / FColCount;
    const int visibleRows = std::max(1, viewport()->height() / DefaultRowHeight);
    QScrollBar* bar = verticalScrollBar();
    // Scrolls no further than needed: upwards the row becomes the first visible one, downwards the
    // last. With 4 visible rows starting at 2, row 6 sets the bar to 3.
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + visibleRows)
        bar->setValue(row - visibleRows + 1);
}
