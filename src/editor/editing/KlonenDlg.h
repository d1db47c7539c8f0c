#pragma once
// TDlgKlonen, the clone dialog ("Klonen ..."): how many copies (1 to 9) of the selected fields
// the clone command makes, across or down, with which gap (0 to 50 mm, one decimal; 3 mm when
// the dialog is first made). The dialog is made on first use and kept for the run, so that it
// shows the values of its last use.
//
// A value outside its range shows "Fehlerhafter Wert!" with the limits and keeps the dialog
// open; OK is taken only when both values lie in their ranges. After OK the results are kept:
// the count, the direction, and the gap in tenths of a millimetre (mm x 10, rounded half to
// even).
#include "base/ModalForm.h"

#include <memory>

class QRadioButton;
class TExtDialog;
class TFloatInput;
class TImgButton;
class TIntInput;

class TDlgKlonen : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgKlonen(QWidget* parent = nullptr);
    ~TDlgKlonen() override;

    static TDlgKlonen& Instance();
    static void FreeInstance();
    // Shows the kept dialog modally; true after OK (the results are then stored).
    static bool Execute();

    int Count() const { return FCount; }
    bool Across() const { return FAcross; }
    // The gap in tenths of a millimetre.
    int Gap() const { return FGap; }

    TIntInput* CopiesInput() const { return FCopies; }
    TFloatInput* GapInput() const { return FGapInput; }
    QRadioButton* HorizontalRadio() const { return FHorizontal; }
    QRadioButton* VerticalRadio() const { return FVertical; }
    TImgButton* OkButton() const { return FBtnOK; }
    TImgButton* CancelButtonWidget() const { return FBtnCancel; }

private:
    void TakeValues();

    TIntInput* FCopies;
    TFloatInput* FGapInput;
    QRadioButton* FHorizontal;
    QRadioButton* FVertical;
    TImgButton* FBtnOK;
    TImgButton* FBtnCancel;
    std::unique_ptr<TExtDialog> FMsgRangeError;
    int FCount = 1;
    bool FAcross = true;
    int FGap = 30;
};
