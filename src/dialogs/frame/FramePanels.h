#pragma once
// Small widget pieces of the frame dialogs: a borderless panel whose own enabled flag switches its
// contents, a named push button with its handler, a scroll area around a row grid, the colour
// dialog without opacity as a colour box's answer, and moving one element of a list.
#include "controls/ZanColorBox.h"

#include <QString>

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
