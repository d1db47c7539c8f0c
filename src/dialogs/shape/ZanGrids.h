#pragma once
// TBitmapGrid: a grid of picture cells, each carrying one integer (the shape dialog shows the
// shape thumbnails in it and reads the chosen shape number back). The owner draws the cells.
//
// Contract:
//   - Cells are 40 x 40 pixels, without fixed rows or columns; the data list holds one integer per
//     cell in reading order. SetData replaces it and sets RowCount to count / ColCount, plus one for
//     a remainder. ColCount is set by the owner (it stays as set when the data change).
//   - GetCellData(col, row) is -1 for a column or row outside the grid or a cell past the list.
//   - Drawing: without OnDrawCell nothing but the background. While a cell is selected, every cell
//     is filled white and shrinks by 2 pixels, the selected one gets a red frame of width 1 there,
//     and all shrink by 2 more; with no selection a cell only shrinks by 4. OnDrawCell gets the
//     shrunken rectangle and the cell's value.
//   - SetSelectedIndex selects without any event (an index < 0 clears); SelectData selects the
//     first cell carrying the value, clears for NoSelectionValue, and leaves the selection as it
//     is for a value no cell carries. Both scroll the selection into view.
//   - A mouse press selects the cell under it: a cell past the list is refused (nothing changes,
//     nothing fires), any other fires OnSelectCell with its value. Moving with the button held
//     neither drags, extends nor scrolls.
//   - Keys: Left selects the previous cell, the last one from the first or from none; Right the
//     next, the first one after the last; Up and Down a row, Page Up and Page Down a page of rows,
//     Home and End the first and last cell (each refused past the list). Each fires OnSelectCell.
//   - OnTopLeftChanged fires when the first visible row changes.
#include <QAbstractScrollArea>

#include <functional>
#include <vector>

class QPainter;

class TBitmapGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int DefaultColWidth = 40;
    static constexpr int DefaultRowHeight = 40;
    explicit TBitmapGrid(QWidget* parent = nullptr);

    int ColCount() const { return FColCount; }
    void SetColCount(int count);
    int RowCount() const { return FRowCount; }
    int TopRow() const;
    // The width inside the frame less an always shown vertical scroll bar (known before the grid
    // is first shown).
    int ClientWidth() const;

    void SetData(const std::vector<int>& data);
    const std::vector<int>& Data() const { return FData; }
    int GetCellData(int col, int row) const;
    int SelectedIndex() const { return FSelected; }
    void SetSelectedIndex(int index);
    void SelectData(int value);
    int NoSelectionValue = -1;
    // The cell rectangle of a list index in viewport coordinates (an empty one outside).
    QRect CellRect(int index) const;

    std::function<void(TBitmapGrid* sender, int col, int row, int value, const QRect& rect, QPainter& canvas)>
        OnDrawCell;
    std::function<void(TBitmapGrid* sender, int col, int row, int value)> OnSelectCell;
    std::function<void(TBitmapGrid* sender)> OnTopLeftChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Selects the cell by the user: false when it lies past the list.
    bool SelectCell(int col, int row);
    bool SelectIndexByUser(int index);
    void UpdateScrollRange();
    void ScrollIntoView(int index);

    std::vector<int> FData;
    int FColCount = 5;
    int FRowCount = 0;
    int FSelected = -1;
    int FTopRow = 0;
};
