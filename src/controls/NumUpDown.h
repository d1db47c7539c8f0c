#pragma once
// TMyUpDown: the up-down control of the desktop (a pair of arrow buttons stepping a 32-bit
// position, writing it into a buddy edit with or without thousands separators), with a second
// changing event that carries the new value and the direction. Two stand alone in the picture
// dialog as zoom steppers.
//
// TNumUpDown: a compact integer input of 62 x 22 pixels, a TNumEdit with a TMyUpDown at its right
// whose buddy it is. It checks the range when the edit is left, restores its committed value on
// Escape and jumps to Max or Min with Page Up and Page Down. It is a plainer sibling of the numeric
// inputs (no value bar, no commit routines), used for colour channels, picture and backup values.
//
// Contract:
//   - A step asks OnChanging, then OnChangingEx (also after a refusal), and a refusal blocks it.
//     Steps go by Increment for the first 2 seconds of a hold, then by 5, after 5 seconds by 20;
//     past an end the position stops there, or continues at the other end with Wrap. Every step
//     that moved the position fires OnClick (btNext when the position grew, else btPrev) and
//     OnChange.
//   - Position reads the buddy's text (the stored position when the text is no number). Assigning
//     it asks the changing events as a step does and fires nothing else.
//   - Leaving the pair's edit with a value outside Min..Max goes to OnRangeError, or to the error
//     sound and, with AutoRange, to clamping; without both the edit keeps the focus. Leaving
//     through the CancelButton checks nothing.
#include "controls/NumEdit.h"
#include "controls/UpDownSpin.h"
#include "controls/ZanPanel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

enum TUDOrientation : int { udHorizontal, udVertical };
enum TUpDownDirection : int { updNone, updUp, updDown };

// Sender; whether the change may happen; the new value; its direction.
using TMyUDChangingEventEx =
    std::function<void(QObject* sender, bool& allowChange, int newValue, TUpDownDirection direction)>;

class TMyUpDown : public QWidget {
    Q_OBJECT
public:
    // 17 x 25 pixels.
    explicit TMyUpDown(QWidget* parent = nullptr);
    ~TMyUpDown() override;

    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton value);
    // The Up and Down keys in the buddy step.
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool value) { FArrowKeys = value; }
    QWidget* Associate() const { return FAssociate; }
    // Binds a control of the same parent (no tree or list view); an edit gets the position as its
    // text. Another control, or none, ends the binding.
    void SetAssociate(QWidget* control);
    int Min() const { return FMin; }
    void SetMin(int value) { FMin = value; }
    int Max() const { return FMax; }
    void SetMax(int value) { FMax = value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    TUDOrientation Orientation() const { return FOrientation; }
    // Swaps width and height.
    void SetOrientation(TUDOrientation value);
    bool Thousands() const { return FThousands; }
    void SetThousands(bool value) { FThousands = value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value) { FWrap = value; }

    // Reads the buddy edit's text into the stored position and answers it.
    int Position();
    // Asks the changing events unless the value is the position already; true when the position
    // now is the value.
    bool SetPosition(int value);
    // The buttons: increasing (up or right) and decreasing (down or left).
    TSpinBtn* NextButton() const { return FNextButton; }
    TSpinBtn* PrevButton() const { return FPrevButton; }

    // OnChanging, then OnChangingEx with the value and its direction.
    virtual bool CanChange(int newValue, int delta);

    TUDChangingEvent OnChanging;
    TMyUDChangingEventEx OnChangingEx;

Q_SIGNALS:
    void OnChange();
    void OnClick(TUDBtnType button);

protected:
    // A step of a button or arrow key: +1 towards Max, -1 towards Min.
    void Step(int direction);
    // The position reached: OnClick by the direction of the move, then OnChange.
    void Reached(int position);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WriteBuddyText();
    void MoveBesideAssociate();
    int StepSize() const;

    TUDAlignButton FAlignButton = udRight;
    bool FArrowKeys = true;
    QPointer<QWidget> FAssociate;
    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    TUDOrientation FOrientation = udVertical;
    int FPosition = 0;
    bool FThousands = true;
    bool FWrap = false;
    TSpinBtn* FNextButton;
    TSpinBtn* FPrevButton;
    QElapsedTimer FHeldFor;
};

class TNumUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TNumUpDown(QWidget* parent = nullptr);

    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool value) { FAcceptReturn = value; }
    bool AutoRange() const { return FAutoRange; }
    void SetAutoRange(bool value) { FAutoRange = value; }
    bool ArrowKeys() const { return FUpDown->ArrowKeys(); }
    void SetArrowKeys(bool value) { FUpDown->SetArrowKeys(value); }
    int Increment() const { return FUpDown->Increment(); }
    void SetIncrement(int value) { FUpDown->SetIncrement(value); }
    bool Wrap() const { return FUpDown->Wrap(); }
    void SetWrap(bool value) { FUpDown->SetWrap(value); }
    bool AutoSelect() const { return FEdit->AutoSelect(); }
    void SetAutoSelect(bool value) { FEdit->SetAutoSelect(value); }
    bool LeadingZeros() const { return FEdit->LeadingZeros(); }
    void SetLeadingZeros(bool value) { FEdit->SetLeadingZeros(value); }
    bool WantTabs() const { return FEdit->WantTabs(); }
    void SetWantTabs(bool value) { FEdit->SetWantTabs(value); }
    TPanelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle value);
    QAbstractButton* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QAbstractButton* button) { FCancelButton = button; }
    int Min() const { return FUpDown->Min(); }
    void SetMin(int value);
    int Max() const { return FUpDown->Max(); }
    void SetMax(int value);
    bool NoEditing() const { return FNoEditing; }
    void SetNoEditing(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType value) { FSoundOnError = value; }
    bool Thousands() const { return FUpDown->Thousands(); }
    void SetThousands(bool value);

    int Value() const { return FEdit->Value(); }
    // Clamped to Min..Max with AutoRange, set through the up-down control (which asks the
    // changing events) and, when taken, kept as the committed value.
    void SetValue(int value);
    int CommittedValue() const { return FCommitted; }

    TNumEdit* Edit() const { return FEdit; }
    TMyUpDown* UpDown() const { return FUpDown; }
    bool CancelPending() const;

    TUDChangingEvent OnChanging;
    TMyUDChangingEventEx OnChangingEx;
    TIntRangeError OnRangeError;
    TEditKeyEvent OnKeyDown;
    TEditKeyPressEvent OnKeyPress;
    TEditKeyEvent OnKeyUp;

Q_SIGNALS:
    void OnBtnClick(TUDBtnType button);
    void OnChange();
    void OnClick();
    void OnDblClick();
    void OnEnter();
    void OnExit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOut();
    void EditEnter();
    void ExitCheck();
    void EditKeyDown(int& key, TShiftState shift);
    void ButtonClick(TUDBtnType button);

    TNumEdit* FEdit;
    TMyUpDown* FUpDown;
    bool FAcceptReturn = false;
    bool FAutoRange = false;
    TPanelBorderStyle FBorderStyle = bsSingle;
    QPointer<QAbstractButton> FCancelButton;
    bool FNoEditing = false;
    bool FReadOnly = false;
    bool FShowButtons = true;
    TSoundType FSoundOnError = sndNone;
    int FCommitted = 0;
    bool FClicked = false;
};
