#pragma once
// A table of text cells, rows by columns, in which every row holds exactly ColumnCount cells.
//
// Cell access takes (column, row), both 0-based; an index outside the table is the caller's
// fault and raises the list index error (the serial-print data source checks before it asks).
#include <QString>
#include <QStringList>

#include <vector>

class TDynStringTabs {
public:
    int ColumnCount() const { return FColumnCount; }
    int GetRowCount() const { return int(FRowList.size()); }

    const QString& GetCell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // The cells of a row.
    const QStringList& Row(int row) const;

    // Growing appends empty cells at the end of every row, shrinking deletes the last cells.
    void SetColCount(int count);
    // Deletes cell c of every row; ColumnCount decreases by 1.
    void DeleteColumn(int column);

    // A row of ColumnCount empty cells.
    QStringList NewRow() const;
    // Appends an empty row; its index.
    int AddRow();
    // Appends the cells as a row, cut or filled up to ColumnCount.
    int AddRow(QStringList cells);
    // Inserts an empty row before row i (0..GetRowCount()).
    void InsertRow(int row);
    void DeleteRow(int row);
    // Frees all rows; ColumnCount stays.
    void Clear() { FRowList.clear(); }
    void FreeRows() { Clear(); }
    // Room for that many rows.
    void Reserve(int rows) { FRowList.reserve(size_t(rows)); }

private:
    void CheckRow(int row) const;
    void CheckColumn(int column) const;

    int FColumnCount = 0;
    std::vector<QStringList> FRowList;
};
