#pragma once
// TJitterGrid: the value strip of the "Tanzende Zeichen" page of the graphic text dialog. One
// column per value of a list, 36 pixels wide, in one row (rotations) or two rows (offsets: x
// above, y below), scrolled sideways by its own scroll bar; the column being edited is current.
//
// Contract:
//   - SetColumnCount keeps the current column in range (the last one when it fell off the end).
//   - Drawing: a disabled grid draws every cell in the window colour with the disabled text
//     colour; an enabled one draws the cells of the current column in the highlight colours and
//     the others in the window colours. Each cell shows CellText(row, column) on one line,
//     right-aligned, vertically centred, 2 pixels in from its sides.
//   - A left press on a column makes it current (OnSelectCell). Moving the mouse with the button
//     held beyond the drag distance starts a drag of that column; releasing it over another
//     column reports OnMove(current, target) (the owner moves the value and makes the target
//     current); released elsewhere, the drag ends without a move. The arrow keys move the current
//     column.
//   - The row height is given by the owner (SetRowHeight); the grid's height is its rows plus its
//     scroll bar.
#include <QAbstractScrollArea>

#include <functional>

class TJitterGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 36;

    TJitterGrid(int rows, QWidget* parent = nullptr);

    int Rows() const { return FRows; }
    int ColumnCount() const { return FColumns; }
    void SetColumnCount(int count);
    int Current() const { return FCurrent; }
    // Makes the column current (clamped) and scrolls it into view; no report.
    void SetCurrent(int column);
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int height);
    // The column under a point of the viewport, or -1.
    int ColumnAt(const QPoint& viewportPos) const;
    // The rectangle of a cell in viewport coordinates.
    QRect CellRect(int row, int column) const;
    bool Dragging() const { return FDragging; }

    std::function<QString(int row, int column)> CellText;
    std::function<void(int column)> OnSelectCell;
    std::function<void(int from, int to)> OnMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateScrollRange();
    void Select(int column);

    int FRows;
    int FColumns = 0;
    int FCurrent = 0;
    int FRowHeight = 20;
    bool FPressed = false;
    bool FDragging = false;
    QPoint FPressPos;
};
