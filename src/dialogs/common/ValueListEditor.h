#pragma once
// The value list editors of the font effects frame: a one-row (two for offsets) grid of a list of
// colours, rotations or offsets, one column of 36 pixels per entry, with insert, append, delete,
// "count = characters", random values and reordering by drag and drop.
//
// Contract:
//   - TValueGrid is the grid: it paints its cells through PaintCell, keeps the selected column,
//     starts a drag when the left button is pressed and the mouse moves, accepts a drop only from
//     itself over a cell, and then reports the move (MoveTo). Its row heights follow the editor
//     (colour and rotation grids 40 pixels, offsets two rows of 32, less the scroll bar while one
//     shows).
//   - TValueListEditor binds a grid and its buttons to one list through the list operations the
//     owner gives (TListOps). Selecting a column shows its entry (ShowCurrent); Insert and Append
//     ask the owner for a new entry (NewEntry, which may decline: a cancelled colour dialog) and
//     put it at the selected column or at the end; Delete removes the selected entry; Count sets
//     the list to the owner's character count, new entries random; Random renews every entry;
//     dropping moves the selected entry to the drop column and selects it. Every change of the list
//     repaints, shows the entry now selected and fires OnChange.
//   - Delete is enabled only while the editor is enabled and the list holds more than one entry.
//     An empty list (read from a file) shows no entry: no column is selected and Delete is
//     disabled, while Insert, Append and Count work.
#include <QTableWidget>

#include <functional>

class QAbstractButton;

class TValueGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 36;
    TValueGrid(const char* name, int rows, QWidget* parent = nullptr);

    // (painter, cell rectangle, row, column, selected)
    std::function<void(QPainter&, const QRect&, int, int, bool)> PaintCell;
    std::function<void(int from, int to)> MoveTo;
    std::function<void(int column)> OnDblClickCell;

    int Columns() const { return columnCount(); }
    // Sets the number of columns, keeps the selection inside and fits the row heights.
    void SetColumns(int count);
    // The selected column, -1 for none.
    int Selected() const { return currentColumn(); }
    void Select(int column);
    // The heights of the rows: the row area less the horizontal scroll bar while it shows.
    void FitRows();
    // The drop of a drag from this grid at a point of the viewport: the move it makes (false when
    // the point lies on no cell).
    bool DropAt(const QPoint& viewportPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TValueGridDelegate;
    int FRowArea;
    QPoint FPressPos;
    bool FPressed = false;
};

// The list operations of one list of the text effects record.
struct TListOps {
    std::function<int()> Count;
    std::function<void(int index)> Insert; // the new entry from NewEntry, at the index
    std::function<void()> Append;
    std::function<void(int index)> Delete;
    std::function<void(int count)> SetCount; // new entries random
    std::function<void()> Randomize;
    std::function<void(int from, int to)> Move;
    // Prepares the entry Insert and Append put in; false declines (nothing changes).
    std::function<bool()> NewEntry;
    // Shows the entry of the index in the current-value controls (-1: none).
    std::function<void(int index)> ShowCurrent;
};

class TValueListEditor : public QObject {
    Q_OBJECT
public:
    TValueListEditor(TValueGrid* grid, QAbstractButton* insert, QAbstractButton* append, QAbstractButton* remove,
                     QAbstractButton* count, QAbstractButton* random, TListOps ops, QObject* parent);

    // After a load of the record: columns from the list, column 0 selected and shown.
    void Load();
    // The enabled state of the editor's panel changed (or the list did): the delete rule again.
    void UpdateButtons();
    // Applies a count of characters (the "count = characters" button).
    void SetCharCount(int count);
    TValueGrid* Grid() const { return FGrid; }

    std::function<bool()> Loading;
    std::function<int()> CharCount; // 4 when not given
    std::function<void()> OnChange;

private:
    void Changed(int select);

    TValueGrid* FGrid;
    QAbstractButton* FDelete;
    TListOps FOps;
};
