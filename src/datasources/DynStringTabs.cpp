/*
 * Keeps a table of text cells as a vector of string lists. Cell access relies on each row being
 * exactly FColumnCount long, so the methods that add rows or change columns keep the two in step.
 * Indexes are checked before anything is changed.
 */
#include "datasources/DynStringTabs.h"

#include "platform/vcl/Classes.h"

void TDynStringTabs::CheckRow(int row) const
{
    CheckListIndex(row, GetRowCount());
}

void TDynStringTabs::CheckColumn(int column) const
{
    CheckListIndex(column, FColumnCount);
}

const QString& TDynStringTabs::GetCell(int column, int row) const
{
    CheckRow(row);
    CheckColumn(column);
    return FRowList[size_t(row)].at(column);
}

void TDynStringTabs::SetCell(int column, int row, const QString& text)
{
    CheckRow(row);
    CheckColumn(column);
    FRowList[size_t(row)][column] = text;
}

const QStringList& TDynStringTabs::Row(int row) const
{
    CheckRow(row);
    return FRowList[size_t(row)];
}

void TDynStringTabs::SetColCount(int count)
{
    // A negative count is treated as 0, which empties the rows but keeps them.
    if (count < 0)
        count = 0;
    for (QStringList& row : FRowList) {
        if (row.size() > count)
            row.erase(row.begin() + count, row.end());
        else
            while (row.size() < count)
                row.append(QString());
    }
    FColumnCount = count;
}

void TDynStringTabs::DeleteColumn(int column)
{
    CheckColumn(column);
    for (QStringList& row : FRowList)
        row.removeAt(column);
    --FColumnCount;
}

QStringList TDynStringTabs::NewRow() const
{
    QStringList row;
    row.reserve(FColumnCount);
    for (int i = 0; i < FColumnCount; ++i)
        row.append(QString());
    return row;
}

int TDynStringTabs::AddRow()
{
    FRowList.push_back(NewRow());
    return GetRowCount() - 1;
}

int TDynStringTabs::AddRow(QStringList cells)
{
    // With 3 columns, five cells lose their last two, and one cell gets two empty ones after it.
    if (cells.size() > FColumnCount)
        cells.erase(cells.begin() + FColumnCount, cells.end());
    while (cells.size() < FColumnCount)
        cells.append(QString());
    FRowList.push_back(std::move(cells));
    return GetRowCount() - 1;
}

void TDynStringTabs::InsertRow(int row)
{
    // The row count itself is allowed and appends: a table of 3 rows accepts 0 to 3.
    if (row != GetRowCount())
        CheckRow(row);
    FRowList.insert(FRowList.begin() + row, NewRow());
}

void TDynStringTabs::DeleteRow(int row)
{
    CheckRow(row);
    FRowList.erase(FRowList.begin() + row);
}
