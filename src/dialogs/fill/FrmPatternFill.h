#pragma once
// The element fill pop-up of the pattern fill designer: TFraPatternFill edits one element fill
// (TPatternFill) in place, TFrmPatternFill shows it as a pop-up window under the expand box it
// was opened from.
//
// Contract:
//   - Element fill kinds: 0 none, 1 gradient, 2 texture, 3 hatch, 4 colour list.
//   - SetPatternFill shows a fill with the updating flag set: nothing is written and no change is
//     reported. Every user change is written into the fill at once and reported (there is no OK
//     or cancel in the pop-up); while the updating flag is set the handlers change nothing.
//   - The colour list: one grid column per colour under a header "1.", "2.", …; dragging a
//     column moves its colour to the drop position; "insert" puts the new colour before the
//     current one and shows it as current; "delete" is enabled only while the list holds more
//     than two colours. The colour row is 32 pixels high, less the height of the horizontal
//     scroll bar while not all columns fit.
//   - ShowFor places the pop-up with its top-left corner at the box's bottom-left corner, or, when
//     it would stick out beyond the right edge of the screen, with its right edge at the box's
//     right edge. Client height 306 with the colour list and the extra colour row, 275 with the
//     colour list only, 136 without it; width 449.
//   - The pop-up hides at a click outside it (Qt::Popup); hiding closes its expand box unless the
//     mouse is over the box.
//   - The box it is shown for is its parent, its opener: F1 in the pop-up shows the help of the
//     box's page. It goes with the window of the box it was last shown for; Instance() makes
//     another when it is gone.
#include "dialogs/common/DialogTools.h"
#include "controls/ExpandBox.h"
#include "dialogs/fill/ColourGrid.h"
#include "dialogs/common/FillKindControls.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QTableWidget;

class TImgButton;
class TImgSpeedBtn;
class TMyRadioButton;
class TPatternFill;
class TZanColorBox;
class TZanGroupBox;
class TZanPanel;

class TFraPatternFill : public QWidget {
    Q_OBJECT
public:
    using TChange = std::function<void(TFraPatternFill* sender)>;

    explicit TFraPatternFill(QWidget* parent = nullptr);
    ~TFraPatternFill() override;

    void SetPatternFill(TPatternFill* fill);
    TPatternFill* PatternFill() const { return FFill; }
    void UpdateControls(bool enabled);
    void DoChange();
    void UpdateDeleteButton();
    void AdjustGridRows();
    TLoadingFlag& UpdatingFlag() { return FUpdating; }
    bool Updating() const { return FUpdating.IsSet(); }

    TChange OnPatternFillChange;

    // The handlers a user reaches (also called by tests).
    void SetKindClick(int kind);
    void ColumnMoved(int from, int to);
    void SelectColumn(int column);
    void BtnColorAppendClick();
    void BtnColorInsertClick();
    void BtnColorDeleteClick();
    void CBCurrentColorBtnClick();
    // The colour dialog with opacity (tests replace it): true when a colour was chosen.
    static std::function<bool(TColor& colour, std::uint8_t& alpha)> ChooseColour;

    int CurrentColumn() const;
    TMyRadioButton* KindButton(int kind) const;
    TZanGroupBox* GroupBox() const { return FGBFuellung; }
    const TFillKindControls& Rows() const { return FRows; }
    TZanPanel* ColourPanel() const { return FPnMehrfarbig; }
    TZanColorBox* CurrentColour() const { return FCBCurrentColor; }
    TImgSpeedBtn* AppendButton() const { return FBtnColorAppend; }
    TImgSpeedBtn* InsertButton() const { return FBtnColorInsert; }
    TImgSpeedBtn* DeleteButton() const { return FBtnColorDelete; }
    QTableWidget* Colours() const { return FDGColors; }
    QCheckBox* RandomBox() const { return FCBRandom; }
    QCheckBox* ExtInfo1() const { return FCBExtInfo1; }
    QCheckBox* ExtInfo2() const { return FCBExtInfo2; }
    TZanPanel* ExtColorPanel() const { return FPnExtColor; }
    QLabel* ExtColorLabel() const { return FLbExtColor; }
    TZanColorBox* ExtColor() const { return FCBExtColor; }

private:
    void BuildControls();
    void BuildColourList();
    void FillGrid(int current);
    // The colour dialog from black; the chosen colour appended or inserted at the cursor.
    void AddChosenColour(bool insert);
    void Write(const std::function<void()>& write);

    TPatternFill* FFill = nullptr;
    TLoadingFlag FUpdating;

    TZanGroupBox* FGBFuellung;
    TMyRadioButton* FRBKeine;
    TFillKindControls FRows;
    TMyRadioButton* FRBMehrfarbig;
    TZanPanel* FPnMehrfarbig;
    TZanColorBox* FCBCurrentColor;
    TImgSpeedBtn* FBtnColorAppend;
    TImgSpeedBtn* FBtnColorInsert;
    TImgSpeedBtn* FBtnColorDelete;
    TColourGrid* FDGColors;
    QCheckBox* FCBRandom;
    QCheckBox* FCBExtInfo1;
    QCheckBox* FCBExtInfo2;
    TZanPanel* FPnExtColor;
    QLabel* FLbExtColor;
    TZanColorBox* FCBExtColor;
    TMyRadioButton* FRBBild;
    TImgButton* FBtnBild;
};

class TFrmPatternFill : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 449;

    explicit TFrmPatternFill(QWidget* parent = nullptr);
    ~TFrmPatternFill() override;

    // The pop-up of the program run (made on first use, and again when it went with its box's
    // window).
    static TFrmPatternFill* Instance();
    static bool Exists();
    static void FreeInstance();

    // Shows the pop-up under box for fill; callback gets every change. A null extColorCaption
    // hides the extra colour row.
    void ShowFor(TExpandBox* box, TPatternFill* fill, TFraPatternFill::TChange callback, bool withColourList,
                 const QString& extColorCaption = QString());
    QCheckBox* ExtInfo1() const { return FFrame->ExtInfo1(); }
    QCheckBox* ExtInfo2() const { return FFrame->ExtInfo2(); }
    TZanColorBox* ExtColor() const { return FFrame->ExtColor(); }
    void SetUpdating(bool value);
    // Hides the pop-up and closes its expand box.
    void FormDeactivate();

    TFraPatternFill* Frame() const { return FFrame; }
    TExpandBox* Box() const { return FBox; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TFraPatternFill* FFrame;
    QPointer<TExpandBox> FBox;
    std::unique_ptr<TLoadingScope> FUpdatingScope;
};
