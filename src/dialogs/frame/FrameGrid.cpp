/*
 * Draws a grid with a fixed header and turns mouse and keys into a selected line and into moves.
 * FMode decides whether a line is a row or a column, and with it what FCurrent, FPressed and the
 * callback indexes mean. CellRect defines the geometry for painting, and DataIndexAt reverses it
 * for the mouse. A press selects through UserSelect and remembers the line; the release compares
 * it with the line under the pointer. The grid holds no cell contents: the owner draws them in
 * OnDrawCell and reorders its own data in OnMoved.
 */
#include "dialogs/frame/FrameGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

TFrameGrid::TFrameGrid(const char* name, TMode mode, QWidget* parent) : QWidget(parent), FMode(mode)
{
    setObjectName(QLatin1String(name));
    setFocusPolicy(Qt::StrongFocus);
    FColWidths = {64};
}

void TFrameGrid::SetColWidths(const std::vector<int>& widths)
{
    FColWidths = widths;
    updateGeometry();
    update();
}

void TFrameGrid::SetRowCount(int rows)
{
    FRowCount = std::max(1, rows);
    // When the grid shrinks, the selection moves to the last remaining row: with row 5 current, a
    // new count of 3 selects row 2. OnSelect is not called, so the owner has to read Current
    // itself.
    if (FMode == RowGrid && FCurrent >= FRowCount)
        FCurrent = FRowCount - 1;
    updateGeometry();
    resize(sizeHint());
    update();
}

void TFrameGrid::SetDataColumns(int count, int width)
{
    FColWidths.assign(std::size_t(std::max(0, count)), width);
    // With a count of 0 this gives -1, which means no selection.
    if (FCurrent >= count)
        FCurrent = count - 1;
    updateGeometry();
    resize(sizeHint());
    update();
}

void TFrameGrid::SetRowHeights(int header, int data)
{
    FHeaderHeight = header;
    FRowHeight = data;
    updateGeometry();
    update();
}

void TFrameGrid::SetCurrent(int index)
{
    FCurrent = index;
    update();
}

void TFrameGrid::SetSelectedColumns(int first, int last)
{
    FSelFirst = first;
    FSelLast = last;
    update();
}

bool TFrameGrid::IsSelected(int col, int row) const
{
    if (FCurrent < 0)
        return false;
    if (FMode == RowGrid)
        return row == FCurrent && col >= FSelFirst && col <= FSelLast;
    return col == FCurrent && row >= 1;
}

QRect TFrameGrid::CellRect(int col, int row) const
{
    int x = 0;
    for (int c = 0; c < col && c < ColCount(); ++c)
        x += FColWidths[std::size_t(c)] + 1;
    // Each cell is followed by one pixel of background, which shows as the grid line. With a
    // header of 21 and rows of 24, row 1 starts at 22 and row 2 at 47.
    const int y = row == 0 ? 0 : FHeaderHeight + 1 + (row - 1) * (FRowHeight + 1);
    return QRect(x, y, col < ColCount() ? FColWidths[std::size_t(col)] : 0, row == 0 ? FHeaderHeight : FRowHeight);
}

int TFrameGrid::DataIndexAt(const QPoint& at) const
{
    if (FMode == RowGrid) {
        // The header must be ruled out first, since the division below rounds towards zero and
        // would turn points in it into row 1.
        if (at.y() <= FHeaderHeight)
            return -1;
        // The line below a row belongs to that row: with heights 21 and 24, y = 46 gives 1 + 24 /
        // 25 = 1, and y = 47 gives 2.
        const int row = 1 + (at.y() - FHeaderHeight - 1) / (FRowHeight + 1);
        return row < FRowCount ? row : -1;
    }
    // Only x is tested, so in a column grid a press on the header or below the cells hits the
    // column too. The extra pixel takes in the line to its right.
    for (int c = 0; c < ColCount(); ++c)
        if (CellRect(c, 0).adjusted(0, 0, 1, 0).contains(at.x(), 0))
            return c;
    return -1;
}

QSize TFrameGrid::sizeHint() const
{
    int width = 0;
    for (int w : FColWidths)
        width += w + 1;
    return {std::max(width, 1), FHeaderHeight + 1 + (FRowCount - 1) * (FRowHeight + 1)};
}

void TFrameGrid::DrawFixedCell(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.fillRect(rect, palette.color(QPalette::Button));
    qDrawShadePanel(&painter, rect, palette, false, 1);
}

void TFrameGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    for (int row = 0; row < FRowCount; ++row)
        for (int col = 0; col < ColCount(); ++col) {
            const QRect cell = CellRect(col, row);
            const bool fixed = row == 0 || (FMode == RowGrid && col == 0);
            painter.save();
            // The clip keeps the owner's drawing off the grid lines and neighbouring cells;
            // restore then drops it along with any pen or font the owner has set.
            painter.setClipRect(cell);
            if (fixed)
                DrawFixedCell(painter, cell, palette());
            if (OnDrawCell)
                OnDrawCell(painter, col, row, cell, !fixed && IsSelected(col, row));
            painter.restore();
        }
}

void TFrameGrid::UserSelect(int index)
{
    if (index < FirstData() || index >= (FMode == RowGrid ? FRowCount : ColCount()))
        return;
    FCurrent = index;
    update();
    if (OnSelect)
        OnSelect(index);
}

void TFrameGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    FPressed = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const int index = DataIndexAt(event->position().toPoint());
    if (index < 0)
        return;
    FPressed = index;
    UserSelect(index);
}

void TFrameGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed line is cleared before OnMoved runs, so one press leads to at most one move. The
    // press has already selected the line, so the owner gets OnSelect(from) before OnMoved(from,
    // to).
    const int from = FPressed;
    FPressed = -1;
    if (from < 0 || event->button() != Qt::LeftButton)
        return;
    const int to = DataIndexAt(event->position().toPoint());
    if (to >= 0 && to != from && OnMoved)
        OnMoved(from, to);
}

void TFrameGrid::keyPressEvent(QKeyEvent* event)
{
    const bool rows = FMode == RowGrid;
    const int back = rows ? Qt::Key_Up : Qt::Key_Left;
    const int forth = rows ? Qt::Key_Down : Qt::Key_Right;
    if (event->key() == back && FCurrent > FirstData())
        UserSelect(FCurrent - 1);
    else if (event->key() == forth && FCurrent + 1 < (rows ? FRowCount : ColCount()))
        UserSelect(FCurrent + 1);
    else
        QWidget::keyPressEvent(event);
}
