#pragma once
// Number edits: TNumEdit holds an integer and TFloatEdit a floating-point number as the text of
// a one-line edit. They are the inner edits of the numeric inputs and of the up-down pair, and
// stand alone on some forms.
//
// Contract:
//   - Typing is filtered: digits, "-" (only while the selection starts at the very beginning),
//     backspace and Enter; the float edit also takes the decimal comma and the grouping point of
//     the program's German number format (base/GermanNumbers.h), whatever the desktop's locale. Every other character
//     is swallowed. Each accepted key raises the change notice before it is applied, and the text change raises it once
//     more.
//   - No text ever fails: the integer edit reads the leading digits (thousands separators
//     dropped) and falls back to MinValue, the float edit falls back to 0. Numbers are written in
//     the German form (base/GermanNumbers.h): grouping points, leading zeros up to the digits of
//     MaxValue, a fixed number of decimals.
//   - MaxLength limits typed and pasted text only, never text set by the program. The integer
//     edit takes it from its bounds once MaxValue has been assigned: the number of characters of
//     the wider bound (MaxValue 100000 gives 6, MinValue -100000 then 7).
//   - Pasting (shortcut, context menu, middle click) goes through PasteFrom: the pasted text is
//     read as a number at once. Drops and input methods cannot put text in.
//   - Leaving the edit with CheckRange checks the range: OnRangeError decides, or the error sound
//     plays and the text stays; a refusal takes the focus back.
//
// Editing phases. The start and the end of an editing phase and the change notice reach the edit
// as messages (TEditMessage events). Focus entering the edit from elsewhere sends Enter, focus
// leaving it for another control sends Exit (opening a menu or switching windows does neither);
// the commit routines of the numeric inputs send or post them without moving the focus. A watcher
// that has to see them before the edit (the spin control bound to the edit) installs an event
// filter; HandleEditMessage is the edit's own handling, which such a filter may call itself to
// pass a message on at the point it chooses.
#include "base/Basics.h"
#include "controls/SoundHook.h"

#include <QClipboard>
#include <QEvent>
#include <QLineEdit>

#include <functional>
#include <optional>

enum class TEditMsg { Enter, Exit, Changed };

class TEditMessage : public QEvent {
public:
    explicit TEditMessage(TEditMsg msg) : QEvent(EventType()), FMsg(msg) {}
    TEditMsg Msg() const { return FMsg; }
    static QEvent::Type EventType();

private:
    TEditMsg FMsg;
};

// The editing message an event carries, if it is one.
std::optional<TEditMsg> EditMessageOf(const QEvent* event);
// Delivered at once, through the edit's event filters.
void SendEditMessage(QWidget* edit, TEditMsg msg);
// Delivered by the event loop after the caller has returned.
void PostEditMessage(QWidget* edit, TEditMsg msg);

enum class TLeftRight { taLeftJustify, taRightJustify };

// Key events: key is a Qt key code, a handler sets it to 0 to swallow the key.
using TEditKeyEvent = std::function<void(QObject* sender, int& key, TShiftState shift)>;
// A typed character (8 backspace, 13 Enter); a handler sets it to 0 to swallow it.
using TEditKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

// The display text of a floating-point number: taken to the nearest value with precision
// decimals (halves to even), at least one digit before the decimal separator, exactly precision
// digits after it, "-" for negative numbers, the locale's separators, and with thousands the
// thousands separator between groups of three integer digits. Not a number counts as 0.
QString FormatFloatDisplay(double value, int precision, bool thousands);
// The picture text of that form: "#0.00" for precision 2, with thousands ",#0.00".
QString FloatPicture(int precision, bool thousands);

class TCustomNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomNumEdit(QWidget* parent = nullptr);
    ~TCustomNumEdit() override;

    // Kept for the forms; the edit itself does nothing with it.
    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool value) { FAcceptReturn = value; }
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight value);
    // Select all text when an editing phase starts.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    // An empty text is allowed and stands for the blank value.
    bool BlankAllowed() const { return FBlankAllowed; }
    void SetBlankAllowed(bool value) { FBlankAllowed = value; }
    bool CheckRange() const { return FCheckRange; }
    virtual void SetCheckRange(bool value) = 0;
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType value) { FSoundOnError = value; }
    bool Thousands() const { return FThousands; }
    virtual void SetThousands(bool value) = 0;
    // The edit keeps the Tab key.
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    // Limit of typed and pasted text in characters; 0 is none.
    int MaxLength() const { return FMaxLength; }

    // The text is empty while an empty text is allowed.
    bool IsBlank() const { return FBlankAllowed && text().isEmpty(); }

    // The edit's own handling of an editing message.
    void HandleEditMessage(TEditMsg msg);
    // Pastes the text of the clipboard or of the selection and reads it as a number at once.
    void PasteFrom(QClipboard::Mode mode);

    TEditKeyEvent OnKeyDown;
    TEditKeyPressEvent OnKeyPress;
    TEditKeyEvent OnKeyUp;

Q_SIGNALS:
    // The change notice: before each accepted key and after each change of the text.
    void OnChange();
    // Start of an editing phase, before the text is selected.
    void OnEnter();
    // End of an editing phase, after the range check and before the text is rewritten.
    void OnExit();
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, QPoint at);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    // The focus came from another control (before the Enter message) or went to another control
    // (after the Exit message).
    void FocusEntered();
    void FocusLeft();

protected:
    void SetMaxLengthLimit(int value) { FMaxLength = value < 0 ? 0 : value; }
    // Writes the text unless it is the same (an unchanged text keeps caret and selection).
    void SetTextIfChanged(const QString& value);
    // Whether a typed character passes the filter (before the "-" rule).
    virtual bool IsAcceptedChar(QChar c) const;
    // The Enter key, after OnKeyPress: a chance to rewrite the text before all is selected.
    virtual void EnterKeyRewrite() {}
    // The range check on leaving; ends by firing OnExit.
    virtual void DoExit() = 0;
    // The text in its display form without clamping (at the end of an editing phase).
    virtual void WriteDisplayText() = 0;
    // Reading the pasted text as a number.
    virtual void AfterPaste() = 0;
    // The limit while pasting, m being MaxLength; 0 is none.
    virtual int PasteLimit(int m) const = 0;
    // The change notice: the Changed message, then OnChange.
    virtual void Change();
    // Key handling before the character: fires OnKeyDown.
    virtual void KeyDown(int& key, TShiftState shift);
    // A character that passed the filter: fires OnKeyPress.
    virtual void KeyPress(QChar& key);
    virtual void KeyUp(int& key, TShiftState shift);

    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    bool FThousands = false;
    bool FCheckRange = false;

private:
    void TypeChar(QChar c);
    bool DefaultButtonTakesEnter() const;

    bool FAcceptReturn = false;
    TLeftRight FAlignment = TLeftRight::taLeftJustify;
    bool FAutoSelect = true;
    bool FBlankAllowed = false;
    TSoundType FSoundOnError = sndNone;
    bool FWantTabs = false;
    int FMaxLength = 0;
    bool FFocusPhase = false;
    bool FKeyDownDone = false;
};

// Sender; the value out of range, which the handler may change; whether it is accepted.
using TIntRangeError = std::function<void(QObject* sender, int& newValue, bool& accept)>;
using TFloatRangeError = std::function<void(QObject* sender, double& newValue, bool& accept)>;

class TNumEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // With BlankAllowed, the blank value is 2147483647.
    bool BlankIsMaxInt() const { return FBlankIsMaxInt; }
    void SetBlankIsMaxInt(bool value) { FBlankIsMaxInt = value; }
    void SetCheckRange(bool value) override;
    // Zero-padded to the digits of MaxValue; switches Thousands off.
    bool LeadingZeros() const { return FLeadingZeros; }
    void SetLeadingZeros(bool value);
    // Switches LeadingZeros off.
    void SetThousands(bool value) override;
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value);

    // The number the text stands for.
    int Value() const;
    // Rewrites the text unless it already shows the value (an empty text is always rewritten);
    // clamped to the bounds with CheckRange.
    void SetValue(int value);
    // Writes the value in the display form, clamped only when clamp and CheckRange are on.
    void SetValueText(int value, bool clamp);
    // The display form of a value.
    QString DisplayText(int value) const;

    TIntRangeError OnRangeError;

protected:
    void EnterKeyRewrite() override;
    void DoExit() override;
    void WriteDisplayText() override;
    void AfterPaste() override;
    int PasteLimit(int m) const override;

private:
    void UpdateMaxLength();
    // Digits of the zero-padded form: those of MaxValue once it was assigned.
    int ZeroDigits() const;

    bool FBlankIsMaxInt = false;
    bool FLeadingZeros = false;
    int FMaxValue = 100;
    int FMinValue = 0;
    bool FLengthFromBounds = false;
};

class TFloatEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget* parent = nullptr);

    void SetCheckRange(bool value) override;
    void SetThousands(bool value) override;
    void SetMaxLength(int value) { SetMaxLengthLimit(value); }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value);
    // Decimals shown, 0 to 7.
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);
    // The picture text of the display form.
    QString DisplayFormat() const { return FloatPicture(FPrecision, FThousands); }

    double Value() const;
    // Rewrites the text unless it is not empty and already reads as the value; clamped with
    // CheckRange.
    void SetValue(double value);
    // The display form of a value.
    QString DisplayText(double value) const { return FormatFloatDisplay(value, FPrecision, FThousands); }

    TFloatRangeError OnRangeError;

protected:
    bool IsAcceptedChar(QChar c) const override;
    void DoExit() override;
    void WriteDisplayText() override;
    void AfterPaste() override;
    int PasteLimit(int m) const override;

private:
    double FMaxValue = 100;
    double FMinValue = 0;
    int FPrecision = 2;
};
