#pragma once
// The string grid in which the table dialog edits a table's fixed contents, as the table field
// fills it and takes it back (fields/tables/FeldTabelle.h): column 0 and row 0 are fixed (row
// numbers, column titles); table column c is grid column c + 1, content row r grid row r + 1.
// The dialog implements it on its grid widget, so that the field knows no widgets.
#include <QString>

class TContentsGrid {
public:
    virtual ~TContentsGrid() = default;
    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    // Sets both counts; cells that stay keep their texts, new ones are empty.
    virtual void SetSize(int colCount, int rowCount) = 0;
    // Empty outside the grid.
    virtual QString Cell(int col, int row) const = 0;
    // Nothing outside the grid.
    virtual void SetCell(int col, int row, const QString& text) = 0;
    // Column widths in screen pixels; 0 outside the grid.
    virtual int ColWidth(int col) const = 0;
    virtual void SetColWidth(int col, int width) = 0;
};
