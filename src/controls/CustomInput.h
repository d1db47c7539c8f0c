#pragma once
// The numeric input controls of the dialogs: TIntInput takes an integer, TFloatInput a
// floating-point value. Each is one widget (62 x 22 pixels after construction) holding a
// borderless number edit, a drawn spin control at its right edge whose associate is that edit,
// and an optional value bar, a strip 4 pixels high below the edit that shows where the value lies
// between Min and Max and can be dragged.
//
// Contract:
//   - Value reads the edit's text (a text that is no number reads as the edit's fallback).
//     Assigning Value, Min, Max or Text fires no OnChangeValue and no OnChangeText (except that
//     Min or Max moving the value under AutoRange runs the change-value step). Assigning Value
//     also sets the committed value, which Escape and NumInputRevert restore.
//   - The end of an editing phase validates: a value outside Min..Max goes to OnRangeError (the
//     dialog typically says "Fehlerhafter Wert!"), or to the error sound and, with AutoRange, to
//     clamping; a refused value keeps the focus in the edit with all its text selected. Leaving
//     through the dialog's CancelButton validates nothing, sounds nothing and asks neither
//     OnChanging nor OnBeforeChanging.
//   - Event order at the end of an editing phase: OnChangeValue (the exit's change-value step,
//     also when nothing changed), then, when the user typed a different value within the range,
//     OnChangeValue once more and OnAfterChanging from the spin control's commit.
//   - No exception ever leaves these controls.
//
// Dialogs pass their active control to NumInputCommit before they apply or preview values (and
// abandon the action when it answers false), to NumInputBeginEdit after applying, and to
// NumInputRevert on cancel. These send or post the edit's Exit and Enter messages; the focus does
// not move.
#include "controls/NumEdit.h"
#include "controls/UpDownSpin.h"
#include "drawing/ColorStuff.h"

#include <QPointer>
#include <QWidget>

#include <QAbstractButton>

// Sender; Min, Max and the refused value as texts.
using TInputRangeError =
    std::function<void(QObject* sender, const QString& minValue, const QString& maxValue, const QString& newValue)>;

class TCustomInput : public QWidget {
    Q_OBJECT
public:
    explicit TCustomInput(QWidget* parent = nullptr);
    ~TCustomInput() override;

    // Releasing Enter in the edit ends editing as if the focus had left.
    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool value) { FAcceptReturn = value; }
    // Out-of-range values are clamped instead of refused.
    bool AutoRange() const { return FAutoRange; }
    void SetAutoRange(bool value) { FAutoRange = value; }
    bool ArrowKeys() const;
    void SetArrowKeys(bool value);
    bool AutoSelect() const;
    void SetAutoSelect(bool value);
    bool BlankAllowed() const;
    void SetBlankAllowed(bool value);
    // The dialog's cancel button: while it is taking the focus, nothing is validated.
    QAbstractButton* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QAbstractButton* button) { FCancelButton = button; }
    // The colour of the control and of the edit (read from the edit); setting it ends ParentColor.
    // The edit of a NoEditing control is grey whatever the colour.
    TColor Color() const { return FEditColor; }
    void SetColor(TColor value);
    // The control and the edit take the colour of the parent's background.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    // Kept for the forms: a Qt edit shows its selection only while it has the focus.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value) { FHideSelection = value; }
    // Only the spin buttons, keys and value bar change the value: the edit is read-only and grey.
    bool NoEditing() const { return FNoEditing; }
    void SetNoEditing(bool value);
    // No change at all: the edit is read-only and the spin buttons are disabled.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    TColor SBColorMin() const { return FSBColorMin; }
    void SetSBColorMin(TColor value);
    TColor SBColorMax() const { return FSBColorMax; }
    void SetSBColorMax(TColor value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    bool ShowScrollbar() const { return FShowScrollbar; }
    void SetShowScrollbar(bool value);
    // The sound of a refused value when no OnRangeError handler is assigned.
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType value) { FSoundOnError = value; }
    QString Text() const;
    virtual void SetText(const QString& value) = 0;
    bool Thousands() const;
    void SetThousands(bool value);
    bool Wrap() const;
    void SetWrap(bool value);

    TCustomNumEdit* Edit() const { return FEdit; }
    TCustomUpDown* Spin() const { return FSpin; }
    // The value bar in the control's coordinates; empty while hidden.
    QRect ValueBarRect() const { return FBarRect; }
    // Where the value lies between Min and Max, 0 to 100.
    virtual int GetPercent() const = 0;
    // The dialog's CancelButton is taking the focus.
    bool CancelPending() const;

    // Checks the value at the end of editing or after Enter (see the contract); true when valid.
    virtual bool ValidateValue() = 0;
    virtual bool ChangedSinceEnter() const = 0;
    virtual bool ChangedSinceCommit() const = 0;
    // The spin control's check of the edit's text.
    bool IsInputValid();
    // Fires OnRangeError when the value lies above Max or (unless aboveOnly) below Min.
    virtual void CheckRangeError(bool aboveOnly) = 0;
    // Puts the committed value back into the edit.
    virtual void RevertInput() = 0;

    // The edit's key events; a handler sets the key to 0 to swallow it.
    TEditKeyEvent OnKeyDown;
    TEditKeyPressEvent OnKeyPress;
    TEditKeyEvent OnKeyUp;
    TUDChangingEvent OnChanging;
    TInputRangeError OnRangeError;

Q_SIGNALS:
    void OnAfterChanging();
    void OnChangeText();
    void OnChangeValue();
    void OnBtnClick(TUDBtnType button);
    void OnClick();
    void OnDblClick();
    // The focus came into the control or left it.
    void OnEnter();
    void OnExit();
    // Points in the control's coordinates.
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, QPoint at);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);

protected:
    // Binds the parts the kind created and routes their events.
    void InitParts(TCustomNumEdit* edit, TCustomUpDown* spin);

    virtual void DoBtnClick(TUDBtnType button);
    virtual void EditEnter();
    virtual void EditExit();
    virtual void EditKeyDown(int& key, TShiftState shift);
    virtual void EditKeyPress(QChar& key);
    virtual void EditKeyUp(int& key, TShiftState shift);
    virtual void SaveEnterValue() = 0;
    virtual void SaveCommittedValue() = 0;
    virtual void SetFromScrollPos(int x) = 0;
    // Escape: the committed value back into the edit, no event.
    virtual void RestoreCommitted() = 0;
    // Page Up (toMax) and Page Down: true when the value moved.
    virtual bool ProposeBound(bool toMax) = 0;

    // Repaints (the value bar follows the value).
    void Change();
    // Change, then OnChangeValue.
    void ChangeValueStep();
    void LayOut();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The value bar's fraction at x, 0 to 1, held as a single-precision float as the bar computes
    // it; nullopt while the bar has no width.
    std::optional<float> BarFraction(int x) const;

private:
    void ApplyColors();
    QPoint FromPart(QWidget* part, QPoint at) const;

    TCustomNumEdit* FEdit = nullptr;
    TCustomUpDown* FSpin = nullptr;
    bool FAcceptReturn = false;
    bool FAutoRange = false;
    QPointer<QAbstractButton> FCancelButton;
    TColor FColor = clWindow;
    TColor FEditColor = clWindow;
    bool FParentColor = true;
    bool FEditParentColor = true;
    bool FHideSelection = true;
    bool FNoEditing = false;
    bool FReadOnly = false;
    TColor FSBColorMin = 0x808000;
    TColor FSBColorMax = 0x0000FF;
    bool FShowButtons = true;
    bool FShowScrollbar = true;
    TSoundType FSoundOnError = sndNone;
    QRect FBarRect;
    bool FTracking = false;
};

class TIntInput : public TCustomInput {
    Q_OBJECT
public:
    explicit TIntInput(QWidget* parent = nullptr);

    // With BlankAllowed, an empty text means 2147483647.
    bool BlankIsMaxInt() const;
    void SetBlankIsMaxInt(bool value);
    bool LeadingZeros() const;
    void SetLeadingZeros(bool value);
    int Min() const { return FSpinInt->Min(); }
    void SetMin(int value);
    int Max() const { return FSpinInt->Max(); }
    void SetMax(int value);
    int Increment() const { return FSpinInt->Increment(); }
    void SetIncrement(int value) { FSpinInt->SetIncrement(value); }
    int Value() const { return FNumEdit->Value(); }
    // Sets the value (clamped by the spin control, and first to Min..Max with AutoRange) and the
    // committed value as passed; fires nothing.
    void SetValue(int value);
    int CommittedValue() const { return FCommitted; }
    int EnterValue() const { return FEnterValue; }
    // A decimal integer: the edit is cleared when the text is empty or does not begin with a
    // number; a number followed by other characters gives its digits without the sign.
    void SetText(const QString& value) override;

    TNumEdit* NumEdit() const { return FNumEdit; }
    TUpDownInt* SpinInt() const { return FSpinInt; }

    int GetPercent() const override;
    bool ValidateValue() override;
    bool ChangedSinceEnter() const override { return Value() != FEnterValue; }
    bool ChangedSinceCommit() const override { return Value() != FCommitted; }
    void CheckRangeError(bool aboveOnly) override;
    void RevertInput() override { RestoreCommitted(); }

    TUDIBeforeChanging OnBeforeChanging;
    // A step passed Min or Max with Wrap on (the sender is the spin control).
    TUDIWrapEvent OnWrap;

protected:
    void DoBtnClick(TUDBtnType button) override;
    void EditEnter() override;
    void SaveEnterValue() override { FEnterValue = Value(); }
    void SaveCommittedValue() override { FCommitted = Value(); }
    void SetFromScrollPos(int x) override;
    void RestoreCommitted() override;
    bool ProposeBound(bool toMax) override;

private:
    bool AllowNewValue(int value);
    void SetValueClamped(int value);
    bool BlankMeansMaxInt() const;

    TNumEdit* FNumEdit;
    TUpDownInt* FSpinInt;
    int FCommitted = 0;
    int FEnterValue = 0;
};

class TFloatInput : public TCustomInput {
    Q_OBJECT
public:
    explicit TFloatInput(QWidget* parent = nullptr);

    double Min() const { return FSpinFloat->Min(); }
    void SetMin(double value);
    double Max() const { return FSpinFloat->Max(); }
    void SetMax(double value);
    double Increment() const { return FSpinFloat->Increment(); }
    void SetIncrement(double value) { FSpinFloat->SetIncrement(value); }
    int Precision() const { return FSpinFloat->Precision(); }
    void SetPrecision(int value);
    double Value() const { return FFloatEdit->Value(); }
    void SetValue(double value);
    double CommittedValue() const { return FCommitted; }
    double EnterValue() const { return FEnterValue; }
    // A number with "." as the decimal point; the edit is cleared unless the whole text reads.
    void SetText(const QString& value) override;

    TFloatEdit* FloatEdit() const { return FFloatEdit; }
    TUpDownFloat* SpinFloat() const { return FSpinFloat; }

    int GetPercent() const override;
    bool ValidateValue() override;
    bool ChangedSinceEnter() const override { return Value() != FEnterValue; }
    bool ChangedSinceCommit() const override { return Value() != FCommitted; }
    void CheckRangeError(bool aboveOnly) override;
    void RevertInput() override { RestoreCommitted(); }

    TUDFBeforeChanging OnBeforeChanging;

protected:
    void DoBtnClick(TUDBtnType button) override;
    void EditEnter() override;
    void SaveEnterValue() override { FEnterValue = Value(); }
    void SaveCommittedValue() override { FCommitted = Value(); }
    void SetFromScrollPos(int x) override;
    void RestoreCommitted() override;
    bool ProposeBound(bool toMax) override;

private:
    bool AllowNewValue(double value);
    void SetValueClamped(double value);

    TFloatEdit* FFloatEdit;
    TUpDownFloat* FSpinFloat;
    double FCommitted = 0;
    double FEnterValue = 0;
};

// For the inner edit of a numeric input: when the input is valid, ends its editing phase at once
// and answers true; otherwise posts the end (its range error comes after the caller returned)
// and answers false. Any other control, or none: true.
bool NumInputCommit(QWidget* control);
// For the inner edit of a numeric input: puts the committed value back and posts the end of the
// editing phase.
void NumInputRevert(QWidget* control);
// For the inner edit of a numeric input: posts the start of a new editing phase.
void NumInputBeginEdit(QWidget* control);
