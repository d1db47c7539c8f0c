#pragma once
// Small widget pieces of the frame dialogs: a borderless panel whose own enabled flag switches its
// contents, a named push button with its handler, a scroll area around a row grid, the colour
// dialog without opacity as a colour box's answer, and moving one element of a list.
#include "controls/ZanColorBox.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

class QPushButton;
class QScrollArea;
class QWidget;
class TZanPanel;

TZanPanel* NewFramePanel(QWidget* parent, const char* name);
QPushButton* NewButton(const char* name, const QString& caption, QWidget* parent, std::function<void()> click);
// The grid in a scroll area of the grid's width that shows up to `rows` data rows.
QScrollArea* GridScroller(QWidget* grid, QWidget* parent, int visibleHeight = 130);
// The colour dialog without transparency.
TZCBBtnClick OpaqueColorChooser();

// Takes the element out at from and puts it in again at to; the others keep their order.
template <class T>
void MoveElement(std::vector<T>& list, int from, int to)
{
    T moved = std::move(list[std::size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moved));
}

class QDialog;
class QHBoxLayout;
// The button row of the frame editors: "&Übernehmen" (result 6), "&Verwerfen" (7), "&Hilfe" (the
// help context).
QHBoxLayout* NewEditorButtons(QDialog* dialog, int helpContext);

// The row operations of the row grids on a list of rows; each answers the row to select.
// Appends the row.
template <class T>
int AppendRow(std::vector<T>& rows, const T& row)
{
    rows.push_back(row);
    return int(rows.size()) - 1;
}
// Puts the row in at the selected place (the rows from there on move one place down).
template <class T>
int InsertRowAt(std::vector<T>& rows, int selected, const T& row)
{
    const int at = std::clamp(selected, 0, int(rows.size()));
    rows.insert(rows.begin() + at, row);
    return at;
}
// Takes the selected row out while two or more remain; the selection moves up only when it was
// the last row.
template <class T>
int RemoveRowAt(std::vector<T>& rows, int selected)
{
    if (rows.size() < 2 || selected < 0 || selected >= int(rows.size()))
        return selected;
    rows.erase(rows.begin() + selected);
    return std::min(selected, int(rows.size()) - 1);
}
// A row dragged from one grid row to another (grid row = row + 1): the moved row's index, or -1
// when nothing moves.
template <class T>
int MoveGridRow(std::vector<T>& rows, int fromGridRow, int toGridRow)
{
    const int from = fromGridRow - 1, to = toGridRow - 1, count = int(rows.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return -1;
    MoveElement(rows, from, to);
    return to;
}
