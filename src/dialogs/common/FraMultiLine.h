#pragma once
// TFraMultiLine: one row of the overlaid lines (compound stripes) of the frame line frame: the
// stripe's start ("Pos.:", per cent of the line width, 0 to 100 in steps of 5), its width
// ("Dicke:", 10 to 90), its colour, and buttons to move it up or down and to delete it.
//
// Contract:
//   - LoadRow shows a stripe with its index and the stripe count, without reporting a change:
//     move up is enabled from the second row, move down up to the last but one, delete from two
//     stripes on; while the row's panel is disabled all three are.
//   - Edits write into the stripe (start and width / 100, the colour as ARGB) and report OnChange;
//     the buttons report OnMoveUp, OnMoveDown and OnDelete with the row's index and change
//     nothing themselves.
#include "dialogs/common/DialogTools.h"

#include <QWidget>

#include <functional>

class TCustomSpeedBtn;
class TIntInput;
class TMultiLineInfo;
class TZanColorBox;
class TZanPanel;

class TFraMultiLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int RowHeight = 34;

    explicit TFraMultiLine(QWidget* parent = nullptr);

    void LoadRow(TMultiLineInfo* stripe, int index, int count);
    // The row and its panel enabled or disabled.
    void SetEnabled(bool value);
    int Index() const { return FIndex; }

    std::function<void()> OnChange;
    std::function<void(int index)> OnDelete;
    std::function<void(int index)> OnMoveDown;
    std::function<void(int index)> OnMoveUp;

    TZanPanel* Panel() const { return FPnMultiLine; }
    TIntInput* PosInput() const { return FIILinePos; }
    TIntInput* WidthInput() const { return FIILineWidth; }
    TZanColorBox* ColorBox() const { return FCBLineColor; }
    TCustomSpeedBtn* MoveUpButton() const { return FBtnMoveUp; }
    TCustomSpeedBtn* MoveDownButton() const { return FBtnMoveDown; }
    TCustomSpeedBtn* DeleteButton() const { return FBtnDelete; }

private:
    void UpdateButtons();
    void Edited(const std::function<void()>& write);

    TMultiLineInfo* FStripe = nullptr;
    int FIndex = 0;
    int FCount = 0;
    TLoadingFlag FLoading;
    TZanPanel* FPnMultiLine;
    TIntInput* FIILinePos;
    TIntInput* FIILineWidth;
    TZanColorBox* FCBLineColor;
    TCustomSpeedBtn* FBtnMoveUp;
    TCustomSpeedBtn* FBtnMoveDown;
    TCustomSpeedBtn* FBtnDelete;
};
