#pragma once
// TFrameGrid: the drawn grids of the frame dialogs (line rows, pattern rows, colour sequences).
// One fixed header row and, for row grids, one fixed first column; every cell is drawn by the
// owner. The user selects a data row (or, in a column grid, a data column) with the mouse or the
// arrow keys and drags it to a new place.
//
// Contract:
//   - Cells are numbered as shown: row 0 and (row grids) column 0 are fixed; data rows are 1 ..
//     RowCount - 1, data columns of a column grid 0 .. ColCount - 1.
//   - Selecting by the user calls OnSelect with the grid index; SetCurrent from code calls nothing.
//   - A press on a data line and a release on another data line calls OnMoved(from, to) with both
//     grid indexes (the owner moves its data and selects the moved line); a release on the same
//     line or outside the data does nothing more.
//   - The grid sizes itself to its cells (sizeHint); put it into a scroll area for long lists.
//   - DrawFixedCell and CellTextRect are the shared looks: a raised button-face cell, and the text
//     area of a cell.
#include <QWidget>

#include <functional>
#include <vector>

class TFrameGrid : public QWidget {
    Q_OBJECT
public:
    // Row grid: the data are rows; column grid: the data are columns.
    enum TMode { RowGrid, ColumnGrid };
    TFrameGrid(const char* name, TMode mode, QWidget* parent = nullptr);

    TMode Mode() const { return FMode; }
    int ColCount() const { return int(FColWidths.size()); }
    // The widths of the columns; the column count follows.
    void SetColWidths(const std::vector<int>& widths);
    int ColWidth(int col) const { return FColWidths[std::size_t(col)]; }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int rows);
    // Column grids: the number of data columns, each of the default width.
    void SetDataColumns(int count, int width);
    void SetRowHeights(int header, int data);

    // The selected grid row (row grid) or column (column grid); -1 for none.
    int Current() const { return FCurrent; }
    void SetCurrent(int index);
    // Row grids: the selected cells span these columns of the current row.
    void SetSelectedColumns(int first, int last);
    bool IsSelected(int col, int row) const;

    QRect CellRect(int col, int row) const;
    // The grid line index under a point (row or column by mode); -1 outside the data.
    int DataIndexAt(const QPoint& at) const;

    std::function<void(QPainter& painter, int col, int row, const QRect& rect, bool selected)> OnDrawCell;
    std::function<void(int index)> OnSelect;
    std::function<void(int from, int to)> OnMoved;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static void DrawFixedCell(QPainter& painter, const QRect& rect, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FirstData() const { return FMode == RowGrid ? 1 : 0; }
    int DataCount() const { return FMode == RowGrid ? FRowCount : ColCount(); }
    void UserSelect(int index);

    TMode FMode;
    std::vector<int> FColWidths;
    int FRowCount = 1;
    int FHeaderHeight = 21;
    int FRowHeight = 24;
    int FCurrent = -1;
    int FSelFirst = 0;
    int FSelLast = 0;
    int FPressed = -1;
};
