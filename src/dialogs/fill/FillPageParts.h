#pragma once
// The parts the pattern pages of the fill designer are made of: element fill boxes that open the
// element fill pop-up, line style boxes, rows of choice buttons, the five rotation buttons beside
// a rotation input, numeric inputs whose owner can show them anew, and the row list that shows a
// list of stripes (or bands' stripes) as rows with move and delete buttons.
//
// Contract:
//   - Every part writes through a TControlBinder: nothing is written while the binder loads, and
//     every user change is written once and then reported (OnChange).
//   - A choice button writes only when the user presses it; loading presses the button of the
//     stored value, or none when no button stands for it, without writing.
//   - A rotation button sets its input to its value and runs the input's change handler, which
//     writes only when the value differs from the one shown before.
//   - TRowList keeps one row per list entry, in list order. Rows are bound to their entries by
//     index (Refresh); a row removed from the list is released later (deleteLater), never inside
//     the click of one of its own buttons.
#include "base/ControlServices.h"
#include "dialogs/common/PageBuilder.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;
class TCustomSpeedBtn;
class TExpandBox;
class TFloatInput;
class TFrmPatternFill;
class TImgButton;
class TImgSpeedBtn;
class TLineStyle;
class TLineStyleBox;
class TPatternFill;
class TZanCheckPanel;

// --- element fill boxes and line style boxes -----------------------------------------------------

struct TFillBoxOptions {
    // The pop-up offers the colour list.
    bool ColourList = true;
    // The caption of the extra colour row of the colour list; a null string hides the row.
    QString ExtColour;
    // After the pop-up was shown, with its updating flag set: the options of the box.
    std::function<void(TFrmPatternFill& popup)> Opened;
    // Every change in the pop-up, before the box repaints and the change is reported.
    std::function<void(TFrmPatternFill& popup)> Changed;
};

// A box that paints the fill and opens the element fill pop-up on it (when the pop-up is not
// shown already); every change in the pop-up runs options.Changed, repaints the box and calls
// changed.
TExpandBox* MakeFillBox(QWidget* parent, const char* name, std::function<TPatternFill*()> fill,
                        std::function<void()> changed, TFillBoxOptions options = {});

// A line style box bound to a line style: loading shows it, the box's change event copies
// colour, dash style, on/off and width back; its colour button opens the colour dialog with
// opacity.
TLineStyleBox* MakeLineBox(TControlBinder& binder, QWidget* parent, const char* name,
                           std::function<TLineStyle*()> line);

// --- numeric inputs that can be shown anew -------------------------------------------------------

// Binds an input as the page builder does and returns what shows it anew from the model (with the
// binder's loading flag set, so that nothing is written).
std::function<void()> BindShownFloat(TControlBinder& binder, TFloatInput* input, std::function<double()> load,
                                     std::function<void(double)> write);

// --- choice buttons and rotation buttons ---------------------------------------------------------

// How a choice button draws its picture (into rect, in colour).
using TButtonPicture = std::function<void(QPainter& painter, const QRectF& rect, const QColor& colour)>;

struct TChoiceButton {
    QString Name;
    QString Hint;
    int Value;
    TButtonPicture Picture;
};

// A row of choice buttons in one group.
QWidget* MakeChoiceButtons(TControlBinder& binder, QWidget* parent, const std::vector<TChoiceButton>& buttons,
                           std::function<int()> load, std::function<void(int)> write);
// The button of a choice row by its value, or nullptr.
TCustomSpeedBtn* ChoiceButtonOf(QWidget* row, int value);

// Buttons captioned "-90°", "-45°", "0°", "45°", "90°" (or those of values) that set the input to
// their value and run its change handler. Their names: "Btn" + the input's name + "M90", "M45",
// "0", "P45", "P90".
QWidget* MakeRotationButtons(QWidget* parent, TFloatInput* input,
                             const std::vector<int>& values = {-90, -45, 0, 45, 90});

// The stripe styles of the fabric pages: prefix + "Solid" (53, solid), "Hatch50" (12),
// "Downward" (20), "Upward" (21), "Vert" (26), "Horz" (27).
std::vector<TChoiceButton> HatchStyleButtons(const QString& prefix);

// Pictures of the choice buttons.
TButtonPicture AnglePicture(double degrees);
TButtonPicture HatchPicture(int hatchStyle);

// A check panel "Alle Streifen mit ..." holding one input of the page builder; the panel's check
// state is bound to a flag.
TZanCheckPanel* MakeSamePanel(TControlBinder& binder, QWidget* parent, const char* name, std::function<bool()> load,
                              std::function<void(bool)> write);

// A button with a caption, as wide as its caption needs.
TImgButton* MakeTextButton(QWidget* parent, const char* name, TImgButtonKind kind, const QString& caption);

// --- the row list --------------------------------------------------------------------------------

// One row: its own fields (built by the row) before the move and delete buttons.
class TListRow : public QWidget {
    Q_OBJECT
public:
    // hideMoves: the move buttons are hidden where they cannot move, else disabled;
    // lastDeletable: the delete button stays enabled for the only row.
    TListRow(QWidget* parent, bool hideMoves, bool lastDeletable);

    int Index() const { return FIndex; }
    // The row's place in a list of count rows: index and buttons.
    void SetPlace(int index, int count);
    QHBoxLayout* Fields() const { return FFields; }
    TControlBinder& Binder() { return FBinder; }
    TImgSpeedBtn* MoveUpButton() const { return FBtnMoveUp; }
    TImgSpeedBtn* MoveDownButton() const { return FBtnMoveDown; }
    TImgSpeedBtn* DeleteButton() const { return FBtnDelete; }

    std::function<void()> OnChange;
    std::function<void(int index)> OnDelete, OnMoveUp, OnMoveDown;

private:
    TControlBinder FBinder;
    QHBoxLayout* FFields;
    TImgSpeedBtn* FBtnMoveUp;
    TImgSpeedBtn* FBtnMoveDown;
    TImgSpeedBtn* FBtnDelete;
    bool FHideMoves;
    bool FLastDeletable;
    int FIndex = -1;
};

class TRowList : public QScrollArea {
    Q_OBJECT
public:
    explicit TRowList(QWidget* parent = nullptr);

    // The number of entries in the list.
    std::function<int()> Count;
    // Makes the row of entry index (named and wired by the owner); the list binds it.
    std::function<TListRow*(QWidget* parent, int index)> MakeRow;
    // Binds a row to entry index of count.
    std::function<void(TListRow* row, int index, int count)> BindRow;

    int RowCount() const { return int(FRows.size()); }
    TListRow* Row(int index) const { return FRows.at(std::size_t(index)); }
    // Frees every row and makes one per entry (not from a row's own click); the scroll step is
    // the first row's height.
    void Rebuild();
    // A row for the entry at index (the new last one), then every row bound anew.
    void AddRow();
    // Binds row k to entry k for every k.
    void Refresh();
    // The list is as wide as a row (the prototype, which it frees) with the scroll bar beside it.
    void FitRowWidth(TListRow* prototype);
    // Drops the last row (released later) and binds the others anew.
    void RemoveLastRow();

private:
    QWidget* FBody;
    QVBoxLayout* FColumn;
    std::vector<TListRow*> FRows;
};
