#pragma once
// The drawn spin controls: TCustomUpDownInt steps an integer and TCustomUpDownFloat a
// floating-point position within Min..Max by Increment (ten times with Shift; a tenth with Ctrl
// where that still shows), optionally wrapping at the ends. Each has an up and a down TSpinBtn.
//
// A spin control is bound to an associate edit on the same parent. It writes its position into
// the edit's text and watches the edit through an event filter: the arrow keys step, the start
// and end of an editing phase (the edit's TEditMessage, or the focus for a plain QLineEdit) open
// and close editing, and every change of the text the control did not write itself marks the
// phase as typed. At the end of the phase the typed text is committed as the new position; a
// number edit with CheckRange does its own exit handling first.
//
// Holds. A press of a spin button and a key going down each start a hold, taking the position as
// the start value; the steps during a hold fire OnChangeValue when they move the value, and the
// end of the hold (the button, or an arrow key, coming up) fires OnAfterChanging when the value
// differs from the start value. So a click, too, reports OnAfterChanging once, at its release.
//
// Position reads the associate's text (the stored position when the text is no number).
// Assigning Position, Min, Max or Increment fires no event. Min and Max keep Min <= Max: a Min
// above Max becomes Max - 1, a Max below Min becomes Min + 1.
#include "controls/SpinBtn.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>

enum TUDAlignButton : int { udLeft, udRight };
// The button of a step: btNext the up button, btPrev the down button.
enum TUDBtnType : int { btNext, btPrev };

// Sender; whether the change may happen.
using TUDChangingEvent = std::function<void(QObject* sender, bool& allowChange)>;
using TUDIBeforeChanging = std::function<void(QObject* sender, bool& allowChange, int newValue)>;
using TUDFBeforeChanging = std::function<void(QObject* sender, bool& allowChange, double newValue)>;
using TUDIWrapEvent = std::function<void(QObject* sender, int newValue)>;

class TCustomUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TCustomUpDown(QWidget* parent = nullptr);
    ~TCustomUpDown() override;

    TUDAlignButton AlignButton() const { return FAlignButton; }
    // With an associate, the control moves beside it.
    void SetAlignButton(TUDAlignButton value);
    // The Up and Down keys in the associate step.
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool value) { FArrowKeys = value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value) { FWrap = value; }

    QWidget* Associate() const { return FAssociate; }
    // Binds an edit of the same parent. Another spin control of the same kind on that parent
    // already bound to it raises Exception "%s ist bereits mit %s verknüpft". A control of
    // another parent, a spin control of the same kind, a tree or list view ends the binding
    // without a new one.
    void SetAssociate(QWidget* control);

    TSpinBtn* UpButton() const { return FUpButton; }
    TSpinBtn* DownButton() const { return FDownButton; }
    // Between the start and the end of an editing phase of the associate.
    bool Editing() const { return FEditing; }

    // One step as a click of the button does (Shift and Ctrl taken from the keyboard state),
    // as a hold of its own unless one runs.
    void StepUp() { ProgramStep(true); }
    void StepDown() { ProgramStep(false); }
    // Empties the associate's text as the control's own writing (no typing is noted).
    void ClearAssociateText();
    // The associate's text lies within Min..Max and CanChange allows it.
    virtual bool IsTextValid() = 0;

    TUDChangingEvent OnChanging;

Q_SIGNALS:
    void OnAfterChanging();
    // The text changed by typing during an editing phase.
    void OnChangeText();
    void OnChangeValue();
    void OnClick(TUDBtnType button);

protected:
    // Whether another control is a spin control of the same kind.
    virtual bool IsSameKind(const QObject* other) const = 0;
    // The associate's text as a number, as the start value of a hold.
    virtual double TextPosition() const = 0;
    // One step up or down: the delta from the keyboard state, StepBy, Click, then the events.
    virtual void Step(bool up) = 0;
    // The end of an editing phase, after the watcher cleared the editing flag.
    virtual void CommitText(bool clamp) = 0;
    // The associate number edit handles the exit itself (its range check) before the commit.
    virtual bool AssociateChecksRange() const = 0;
    // An exit that ends with nothing at all (an empty text standing for a blank value).
    virtual bool ExitEndsBlank() const { return false; }
    // Writes the position into the associate's text.
    virtual void WriteAssociateText() = 0;
    // Fires OnClick, then focuses the associate.
    virtual void Click(TUDBtnType button);
    // The end of a step from the value old: Click, then OnChangeValue when the value moved and
    // OnAfterChanging when no hold runs and the value differs from the start value.
    void StepDone(bool up, double old);
    // The end of a commit: a refused value takes the focus back to the associate; after typing,
    // a changed value fires OnChangeValue and OnAfterChanging.
    void CommitDone(bool allowed, bool changed);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // While the control writes the associate's text.
    class TSelfWriting {
    public:
        explicit TSelfWriting(TCustomUpDown& owner) : FOwner(owner), FWas(owner.FSelfWriting)
        {
            owner.FSelfWriting = true;
        }
        ~TSelfWriting() { FOwner.FSelfWriting = FWas; }

    private:
        TCustomUpDown& FOwner;
        bool FWas;
    };

    bool FWrap = false;
    bool FHeld = false;
    bool FTyped = false;
    double FStartValue = 0;
    QPointer<QWidget> FAssociate;

private:
    void ProgramStep(bool up);
    void BeginHold();
    // report: fire OnAfterChanging when the value moved since the hold began.
    void EndHold(bool report);
    bool WatchExit();
    void TextNotice();
    void MoveBesideAssociate();

    TUDAlignButton FAlignButton = udRight;
    bool FArrowKeys = true;
    bool FEditing = false;
    bool FSelfWriting = false;
    TSpinBtn* FDownButton;
    TSpinBtn* FUpButton;
};

// The bounds, the step and the stored position of a spin control of one number type, with the
// commit and the check of the associate's text that both kinds share.
template <class Spin, class T>
class TSpinRange {
public:
    T Min() const { return FMin; }
    T Max() const { return FMax; }
    T Increment() const { return FIncrement; }
    // The stored position (what the control last wrote or committed).
    T StoredPosition() const { return FPosition; }

protected:
    T Clamped(T value) const { return std::clamp(value, FMin, std::max(FMin, FMax)); }
    // With CanChange the value is stored as it is and written into the associate (a change when
    // it differs and lies within the range); a refusal takes the focus back.
    void Commit(T value)
    {
        Spin& spin = static_cast<Spin&>(*this);
        const bool allowed = spin.CanChange(value);
        const bool changed = allowed && value != FPosition && FMin <= value && value <= FMax;
        if (allowed) {
            FPosition = value;
            spin.WriteAssociateText();
        }
        spin.CommitDone(allowed, changed);
    }
    void CommitFromText(bool clamp)
    {
        const T value = static_cast<Spin&>(*this).PositionFromText();
        Commit(clamp ? Clamped(value) : value);
    }
    bool TextInRangeAndAllowed()
    {
        const T value = static_cast<Spin&>(*this).PositionFromText();
        return FMin <= value && value <= FMax && static_cast<Spin&>(*this).CanChange(value);
    }

    T FMin = 0;
    T FMax = 100;
    T FIncrement = 1;
    T FPosition = 0;
};

class TCustomUpDownInt : public TCustomUpDown, public TSpinRange<TCustomUpDownInt, int> {
    Q_OBJECT
    friend class TSpinRange<TCustomUpDownInt, int>;

public:
    explicit TCustomUpDownInt(QWidget* parent = nullptr);

    void SetMin(int value);
    void SetMax(int value);
    void SetIncrement(int value) { FIncrement = value; }
    // The position as the associate's text shows it.
    int Position() const { return PositionFromText(); }
    // Stores the value clamped to Min..Max and rewrites the associate's text; asks nothing.
    void SetPosition(int value);
    int PositionFromText() const;
    bool IsTextValid() override { return TextInRangeAndAllowed(); }
    // OnChanging, then (while allowed) OnBeforeChanging.
    virtual bool CanChange(int newValue);

    TUDIBeforeChanging OnBeforeChanging;
    // A step passed Min or Max with Wrap on: the value beyond the end.
    TUDIWrapEvent OnWrap;

protected:
    bool IsSameKind(const QObject* other) const override;
    double TextPosition() const override { return PositionFromText(); }
    void Step(bool up) override;
    void CommitText(bool clamp) override { CommitFromText(clamp); }
    bool AssociateChecksRange() const override;
    bool ExitEndsBlank() const override;
    void WriteAssociateText() override;

private:
    void StepBy(long long delta);
};

class TCustomUpDownFloat : public TCustomUpDown, public TSpinRange<TCustomUpDownFloat, double> {
    Q_OBJECT
    friend class TSpinRange<TCustomUpDownFloat, double>;

public:
    explicit TCustomUpDownFloat(QWidget* parent = nullptr);

    void SetMin(double value);
    void SetMax(double value);
    void SetIncrement(double value);
    double Position() const { return PositionFromText(); }
    void SetPosition(double value);
    double PositionFromText() const;
    // Decimals of the display format, 0 to 7; rewrites the associate's text.
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);
    // "#0" followed, with decimals, by "." and one "0" per decimal.
    QString DisplayFormat() const;
    bool IsTextValid() override { return TextInRangeAndAllowed(); }
    virtual bool CanChange(double newValue);

    TUDFBeforeChanging OnBeforeChanging;

protected:
    bool IsSameKind(const QObject* other) const override;
    double TextPosition() const override { return PositionFromText(); }
    void Step(bool up) override;
    void CommitText(bool clamp) override { CommitFromText(clamp); }
    bool AssociateChecksRange() const override;
    void WriteAssociateText() override;

private:
    void StepBy(double delta);

    int FPrecision = 2;
};

// The published forms.
class TUpDownInt : public TCustomUpDownInt {
    Q_OBJECT
public:
    using TCustomUpDownInt::TCustomUpDownInt;
};

class TUpDownFloat : public TCustomUpDownFloat {
    Q_OBJECT
public:
    using TCustomUpDownFloat::TCustomUpDownFloat;
};
