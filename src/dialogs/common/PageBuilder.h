#pragma once
// The page builder of the property dialogs: one call per row of a dialog's control table makes the
// control under the table's component name (its object name, by which tests find it), with its
// caption, unit and range, places it in a three-column grid (caption, control, unit) and binds it
// to the model with a load function and a write function.
//
// Contract:
//   - TControlBinder holds the bindings of one dialog or frame and its loading flag. Load() runs
//     every load function in the order the rows were made, with the flag set; while it is set no
//     write function runs and no change is reported.
//   - A user change writes once and then calls OnChange (the owner's change report). A numeric
//     input writes only when its value differs from the value last loaded or written (an input
//     reports the end of every editing phase, also when nothing changed), so that leaving an input
//     untouched never rounds the model's value.
//   - Editing the text of a numeric input calls OnEditing (not while loading).
//   - A row without load and write functions is made and placed, but not bound: its owner wires it.
//   - The builder keeps nothing the rows need later: it may be a temporary.
//   - Radio rows and choice rows store the value of the chosen button or item; a load of a value
//     that none stands for leaves every button unchecked, or selects no item.
#include "dialogs/common/DialogTools.h"
#include "drawing/BlendRec.h"

#include <QString>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QWidget;
class TCustomInput;
class TDataComboBox;
class TFloatInput;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;

class TControlBinder {
public:
    // The owner's change report after every write the user caused.
    std::function<void()> OnChange;
    // The user edits the text of a numeric input (before it is taken over).
    std::function<void()> OnEditing;

    bool Loading() const { return FLoading.IsSet(); }
    TLoadingFlag& LoadingFlag() { return FLoading; }
    // Every load function in row order, with the loading flag set.
    void Load();
    void AddLoad(std::function<void()> load) { FLoads.push_back(std::move(load)); }
    // For a handler: OnEditing unless the flag is set.
    void Editing();
    // For a handler: runs write and then OnChange, unless the flag is set.
    void Write(const std::function<void()>& write);

private:
    TLoadingFlag FLoading;
    std::vector<std::function<void()>> FLoads;
};

// One row of a control table: the component name, the caption before the control, the unit after
// it, and for numeric inputs the range, the step and the decimals.
struct TInputRow {
    const char* Name;
    QString Caption;
    QString Unit;
    double Min = 0;
    double Max = 0;
    double Step = 1;
    int Precision = 0;
};

class TPageBuilder {
public:
    // Rows go into a grid on the container (one is made when it has no layout yet); range
    // messages use the first line given.
    TPageBuilder(TControlBinder& binder, QWidget* container, const QString& rangeLine = RangeLineEingegeben);

    QWidget* Container() const { return FContainer; }
    QGridLayout* Grid() const { return FGrid; }
    int Row() const { return FRow; }
    // The caption label of the last row that had one.
    QLabel* LastCaption() const { return FLastCaption; }

    TFloatInput* Float(const TInputRow& row, std::function<double()> load = {}, std::function<void(double)> write = {});
    TIntInput* Int(const TInputRow& row, std::function<int()> load = {}, std::function<void(int)> write = {});
    // The caption stands beside the box.
    TMyCheckBox* Check(const char* name, const QString& caption, std::function<bool()> load = {},
                       std::function<void(bool)> write = {});
    // One radio button per (name, caption, value), side by side in one row after the caption.
    std::vector<TMyRadioButton*> Radios(const QString& caption,
                                        const std::vector<std::tuple<const char*, QString, int>>& buttons,
                                        std::function<int()> load = {}, std::function<void(int)> write = {});
    // A drop-down list of (text, value) items.
    TDataComboBox* Choice(const char* name, const QString& caption, const std::vector<std::pair<QString, int>>& items,
                          std::function<int()> load = {}, std::function<void(int)> write = {});
    // A colour box with the colour dialog behind its button; ARGB values.
    TZanColorBox* Color(const char* name, const QString& caption, std::function<ARGB()> load = {},
                        std::function<void(ARGB)> write = {});
    // A blend picker of the legacy blend record; its enabled state is the page's, not the record's.
    TColorBlend* Blend(const char* name, const QString& caption, std::function<TBlendRec()> load = {},
                       std::function<void(const TBlendRec&)> write = {});
    // Any widget over the control and unit columns (or all three without a caption).
    void Widget(QWidget* widget, const QString& caption = QString());
    // An empty row that takes the rest of the height.
    void Stretch();

private:
    QLabel* Caption(const QString& caption, QWidget* buddy);
    // Name, size, range message, editing report, caption, place and unit of a numeric input.
    void PlaceInput(TCustomInput* input, const TInputRow& row);
    void Unit(const QString& unit);

    TControlBinder& FBinder;
    QWidget* FContainer;
    QGridLayout* FGrid;
    QString FRangeLine;
    int FRow = 0;
    QLabel* FLastCaption = nullptr;
};

// Loads a blend picker without changing its enabled state, and reads it back keeping the record's
// own enabled flag.
void LoadBlendRec(TColorBlend& picker, const TBlendRec& rec);
TBlendRec ReadBlendRec(const TColorBlend& picker, const TBlendRec& current);
