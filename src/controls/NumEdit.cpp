/*
 * Implements edits for whole and floating-point numbers on a common line edit that handles keys,
 * pasting, mouse and focus. A typed character runs through keyPressEvent into TypeChar, which
 * filters it, offers it to the handler and checks the length. Gaining and losing the focus become
 * Enter and Exit messages; on Exit the range is checked, OnExit fires and the text is rewritten in
 * display form. The number is kept in the text alone: Value() parses it anew on each call, and
 * setters that change the format read it before they rewrite the text.
 */
#include "controls/NumEdit.h"

#include "base/Basics.h"
#include "base/GermanNumbers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

// --- editing messages -------------------------------------------------------------------------

QEvent::Type TEditMessage::EventType()
{
    // Registered with Qt at the first call; the static keeps the number the same for each later
    // one.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

std::optional<TEditMsg> EditMessageOf(const QEvent* event)
{
    // The type is compared first, which makes the cast below valid. Other events and null give no
    // message.
    if (event && event->type() == TEditMessage::EventType())
        return static_cast<const TEditMessage*>(event)->Msg();
    return std::nullopt;
}

void SendEditMessage(QWidget* edit, TEditMsg msg)
{
    if (!edit)
        return;
    // Handled before this function returns, so the message can live on the stack.
    TEditMessage message(msg);
    QCoreApplication::sendEvent(edit, &message);
}

void PostEditMessage(QWidget* edit, TEditMsg msg)
{
    // The event queue takes ownership and deletes the message after delivery, hence the new.
    if (edit)
        QCoreApplication::postEvent(edit, new TEditMessage(msg));
}

// --- number texts -------------------------------------------------------------------------------

namespace {

// Clamped to min..max; with bounds the wrong way round, the lower bound wins.
template <class T>
T ClampToBounds(T value, T min, T max)
{
    // The upper bound is applied first. With min 10 and max 5 a value of 7 becomes 5 and then 10;
    // std::clamp does not allow such bounds.
    if (value > max)
        value = max;
    if (value < min)
        value = min;
    return value;
}

// The range check of an edit with CheckRange when it is left: a value outside the bounds goes to
// the handler, which decides and may change it, or gives the error sound and stays as typed.
// A refusal takes the focus back.
template <class Edit, class T>
void CheckRangeOnExit(Edit& edit, T min, T max, const std::function<void(QObject*, T&, bool&)>& handler)
{
    if (!edit.CheckRange() || edit.IsBlank())
        return;
    T v = edit.Value();
    if (min <= v && v <= max)
        return;
    // A handler has to set accept itself, or the focus comes back. Without a handler the value is
    // accepted after the sound.
    bool accept = false;
    if (handler) {
        handler(&edit, v, accept);
    } else {
        PlayMessageSound(edit.SoundOnError());
        accept = true;
    }
    // An unchanged v equals Value(), so SetValue returns early and the typed text stays. A value
    // changed by the handler is written, but still clamped to the bounds because CheckRange is on.
    edit.SetValue(v);
    if (!accept)
        edit.setFocus();
}

} // namespace

QString FloatPicture(int precision, bool thousands)
{
    // Precision 2 with thousands gives ",#0.00", precision 0 without them "#0". Values outside 0
    // to 7 are pulled to the nearer end.
    precision = std::clamp(precision, 0, 7);
    QString picture = QStringLiteral("#0");
    if (precision > 0)
        picture += u'.' + QString(precision, u'0');
    return thousands ? u',' + picture : picture;
}


QString FormatFloatDisplay(double value, int precision, bool thousands)
{
    return GermanNumbers::Format(value, std::clamp(precision, 0, 7), thousands);
}

// --- common edit --------------------------------------------------------------------------------

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : QLineEdit(parent)
{
    // Text comes in by typing and pasting only, both filtered.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // textChanged also fires for texts set by the program, so OnChange reports those as well as
    // typing.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

TCustomNumEdit::~TCustomNumEdit() = default;

void TCustomNumEdit::SetAlignment(TLeftRight value)
{
    FAlignment = value;
    setAlignment((value == TLeftRight::taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TCustomNumEdit::SetTextIfChanged(const QString& value)
{
    // setText moves the cursor to the end and drops selection and undo history, so an equal text
    // is left alone.
    if (value != text())
        setText(value);
}

void TCustomNumEdit::HandleEditMessage(TEditMsg msg)
{
    switch (msg) {
    case TEditMsg::Enter:
        emit OnEnter();
        if (FAutoSelect)
            selectAll();
        break;
    case TEditMsg::Exit:
        // The range check and OnExit come before the rewriting, so a value set by a handler is
        // also shown in display form. A blank edit stays blank.
        DoExit();
        if (!IsBlank())
            WriteDisplayText();
        break;
    case TEditMsg::Changed: break;
    }
}

void TCustomNumEdit::Change()
{
    SendEditMessage(this, TEditMsg::Changed);
    emit OnChange();
}

bool TCustomNumEdit::IsAcceptedChar(QChar c) const
{
    return c == QChar(8) || c == QChar(13) || c == u'-' || (c >= u'0' && c <= u'9');
}

void TCustomNumEdit::KeyDown(int& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TCustomNumEdit::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TCustomNumEdit::KeyUp(int& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

bool TCustomNumEdit::event(QEvent* e)
{
    // The edit's own messages end here and do not reach QLineEdit.
    if (const auto msg = EditMessageOf(e)) {
        HandleEditMessage(*msg);
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Qt uses Tab and Backtab to move the focus before keyPressEvent would see them, so
        // OnKeyDown has to be served here.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int key = k->key();
            KeyDown(key, ShiftStateOf(k->modifiers()));
            if (key == 0 || FWantTabs)
                return true; // kept (a tab character never passes the filter)
            // If the focus does not move, Qt passes the key on to keyPressEvent; the flag keeps
            // OnKeyDown from being called a second time.
            FKeyDownDone = true;
            const bool result = QLineEdit::event(e);
            FKeyDownDone = false;
            return result;
        }
    }
    return QLineEdit::event(e);
}

void TCustomNumEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Coming back from a menu or another window continues the running phase, so OnEnter does not
    // fire again and the selection is kept.
    if (e->reason() == Qt::PopupFocusReason || FFocusPhase)
        return;
    FFocusPhase = true;
    emit FocusEntered();
    SendEditMessage(this, TEditMsg::Enter);
}

void TCustomNumEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A menu or another window taking the focus does not end the phase, and neither does a
    // focus change that never reached this edit.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason || !FFocusPhase)
        return;
    // Cleared before the message: a refused value sets the focus back while the message is
    // handled, and focusInEvent must then be able to start a new phase.
    FFocusPhase = false;
    SendEditMessage(this, TEditMsg::Exit);
    emit FocusLeft();
}

void TCustomNumEdit::hideEvent(QHideEvent* e)
{
    // A closed window ends the phase without any message; showing it again starts a new one.
    FFocusPhase = false;
    QLineEdit::hideEvent(e);
}

bool TCustomNumEdit::DefaultButtonTakesEnter() const
{
    auto* dialog = qobject_cast<QDialog*>(window());
    if (!dialog)
        return false;
    // A default button that is hidden or disabled does not count, and neither does one outside a
    // QDialog; Enter then stays with the edit.
    const auto buttons = dialog->findChildren<QPushButton*>();
    return std::any_of(buttons.cbegin(), buttons.cend(),
                       [](const QPushButton* b) { return b->isDefault() && b->isVisible() && b->isEnabled(); });
}

void TCustomNumEdit::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    if (!FKeyDownDone)
        KeyDown(key, ShiftStateOf(e->modifiers()));
    // A handler swallows the key by setting it to 0. Replacing it affects the tests for Enter and
    // Backspace below, while a printable character still comes from the event.
    if (key == 0) {
        e->accept();
        return;
    }
    // Caught before QLineEdit sees it, whose own paste would skip the length limit and AfterPaste.
    if (e->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        e->accept();
        return;
    }
    QChar c;
    // With Ctrl or Alt held, no character is typed; such keys fall through to the shortcuts of
    // QLineEdit.
    const bool ctrl = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        c = QChar(13);
    else if (key == Qt::Key_Backspace && !ctrl)
        c = QChar(8);
    else if (!ctrl && !e->text().isEmpty() && e->text().at(0).isPrint())
        c = e->text().at(0);
    if (c.isNull()) {
        // Keys without a character: caret movement, deletion, the shortcuts of the edit. The
        // arrows stay here; Escape and Tab go on to the dialog.
        QLineEdit::keyPressEvent(e);
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            e->accept();
        return;
    }
    // With a default button in the dialog, Enter is the dialog's key.
    if (c == QChar(13) && DefaultButtonTakesEnter()) {
        e->ignore();
        return;
    }
    TypeChar(c);
    // Accepted even when TypeChar dropped the character, so that a refused letter does not travel
    // on to the parent.
    e->accept();
}

void TCustomNumEdit::TypeChar(QChar c)
{
    if (!IsAcceptedChar(c))
        return;
    // A minus is taken only where it would become the first character. With "12" fully selected it
    // replaces the text; with the caret behind the 2 it is dropped.
    if (c == u'-' && (hasSelectedText() ? selectionStart() : cursorPosition()) != 0)
        return;
    // The handler may put in another character, or null to swallow it. The filter is not run
    // again, so it must supply one that the edit can use.
    KeyPress(c);
    if (c.isNull())
        return;
    // Handled before the read-only test, since Enter works in such an edit too.
    if (c == QChar(13)) {
        EnterKeyRewrite();
        selectAll();
        return;
    }
    if (isReadOnly())
        return;
    Change();
    if (c == QChar(8)) {
        backspace();
        return;
    }
    // Counts the length after the insertion, which replaces the selection. With a limit of 3,
    // "123" takes a digit while one is selected (3 - 1 + 1 = 3) and refuses it otherwise (4). A
    // limit of 0 means none.
    if (FMaxLength > 0 && text().size() - selectedText().size() + 1 > FMaxLength)
        return;
    insert(QString(c));
}

void TCustomNumEdit::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    // Unlike in KeyDown, a key changed by the handler has no effect: QLineEdit gets the original
    // event.
    KeyUp(key, ShiftStateOf(e->modifiers()));
    QLineEdit::keyReleaseEvent(e);
}

void TCustomNumEdit::PasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    QString piece = clipboard->text(mode);
    // A one-line edit takes the first line.
    const auto lineEnd = std::find_if(piece.cbegin(), piece.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    piece.truncate(lineEnd - piece.cbegin());
    const int limit = PasteLimit(FMaxLength);
    if (limit > 0) {
        // Room left once the selection is replaced: limit 5 and "1234" with "34" selected leave 5
        // - (4 - 2) = 3 characters. A text already over the limit gives a negative room, taken as
        // 0.
        const qsizetype room = limit - (text().size() - selectedText().size());
        piece.truncate(std::max<qsizetype>(room, 0));
    }
    // An empty piece must not delete the selection.
    if (!piece.isEmpty())
        insert(piece);
    AfterPaste();
    if (FAutoSelect)
        selectAll();
}

void TCustomNumEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    emit OnMouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void TCustomNumEdit::mouseMoveEvent(QMouseEvent* e)
{
    QLineEdit::mouseMoveEvent(e);
    emit OnMouseMove(e->modifiers(), e->position().toPoint());
}

void TCustomNumEdit::mouseReleaseEvent(QMouseEvent* e)
{
    // QLineEdit would paste the selection itself on this release, so it does not get the event.
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The selection paste of the desktop, read as a number like every paste.
        deselect();
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
        PasteFrom(QClipboard::Selection);
        e->accept();
    } else {
        QLineEdit::mouseReleaseEvent(e);
    }
    emit OnMouseUp(e->button(), e->modifiers(), e->position().toPoint());
    // A release outside the edit, after dragging, is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit OnClick();
}

void TCustomNumEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    emit OnDblClick();
}

void TCustomNumEdit::contextMenuEvent(QContextMenuEvent* e)
{
    // The edit's own menu, so that its paste is the filtered one.
    QMenu menu(this);
    const bool writable = !isReadOnly();
    menu.addAction(QStringLiteral("&Rückgängig"), this, &QLineEdit::undo)->setEnabled(writable && isUndoAvailable());
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Ausschneiden"), this, &QLineEdit::cut)->setEnabled(writable && hasSelectedText());
    menu.addAction(QStringLiteral("&Kopieren"), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    menu.addAction(QStringLiteral("&Einfügen"), this, [this] { PasteFrom(QClipboard::Clipboard); })
        ->setEnabled(writable && !QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("&Löschen"), this, [this] { del(); })->setEnabled(writable && hasSelectedText());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Alles &markieren"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    // Runs until the menu is closed. The focus lost to it has the popup reason, so focusOutEvent
    // does not end the phase.
    menu.exec(e->globalPos());
}

// --- integer edit -------------------------------------------------------------------------------

TNumEdit::TNumEdit(QWidget* parent) : TCustomNumEdit(parent)
{
    setText(QStringLiteral("0"));
}

int TNumEdit::Value() const
{
    // A blank edit stands for 2147483647 if FBlankIsMaxInt is set, otherwise for 0, or for the
    // lower bound when 0 lies outside: bounds of 10 to 99 give 10.
    if (IsBlank()) {
        if (FBlankIsMaxInt)
            return 2147483647;
        return FMinValue <= 0 && 0 <= FMaxValue ? 0 : FMinValue;
    }
    return StrToIntThousandsDef(text(), FMinValue);
}

QString TNumEdit::DisplayText(int value) const
{
    // SetThousands and SetLeadingZeros each switch the other format off, so the order of these
    // tests does not decide between them.
    if (FThousands)
        return IntToStrThousands(value);
    if (FLeadingZeros)
        return IntToStrZero(value, ZeroDigits());
    return QString::number(value);
}

void TNumEdit::SetValueText(int value, bool clamp)
{
    // Tested before the clamping, which would turn the mark for blank into the upper bound.
    if (BlankAllowed() && FBlankIsMaxInt && value == 2147483647) {
        SetTextIfChanged(QString());
        return;
    }
    if (clamp && FCheckRange)
        value = ClampToBounds(value, FMinValue, FMaxValue);
    SetTextIfChanged(DisplayText(value));
}

void TNumEdit::SetValue(int value)
{
    // Compares numbers, not texts: a typed form of the same value is left as it is. An empty text
    // is written in any case, even though Value() also gives a number for it.
    if (value == Value() && !text().isEmpty())
        return;
    SetValueText(value, true);
}

void TNumEdit::SetCheckRange(bool value)
{
    if (value == FCheckRange)
        return;
    FCheckRange = value;
    SetValue(Value());
}

void TNumEdit::SetLeadingZeros(bool value)
{
    if (value == FLeadingZeros)
        return;
    // Read before the format changes, then written in the new one.
    const int v = Value();
    FLeadingZeros = value;
    if (value)
        FThousands = false;
    SetTextIfChanged(value ? IntToStrZero(v, ZeroDigits()) : QString::number(v));
}

void TNumEdit::SetThousands(bool value)
{
    if (value == FThousands)
        return;
    const int v = Value();
    FThousands = value;
    if (value)
        FLeadingZeros = false;
    SetTextIfChanged(value ? IntToStrThousands(v) : QString::number(v));
}

int TNumEdit::ZeroDigits() const
{
    // The digits of the upper bound: 999 gives 3. It is 0 as long as no length has been derived
    // from the bounds.
    return FLengthFromBounds ? int(QString::number(FMaxValue).size()) : 0;
}

void TNumEdit::UpdateMaxLength()
{
    // The wider bound fits, so that a negative lower bound can be typed in full.
    if (FLengthFromBounds)
        SetMaxLengthLimit(int(std::max(QString::number(FMaxValue).size(), QString::number(FMinValue).size())));
}

void TNumEdit::SetMaxValue(int value)
{
    if (value == FMaxValue)
        return;
    FMaxValue = value;
    if (FCheckRange)
        SetValue(Value());
    // From here on the bounds set the length limit and the number of leading zeros; SetMinValue
    // alone does not start this.
    FLengthFromBounds = true;
    UpdateMaxLength();
}

void TNumEdit::SetMinValue(int value)
{
    if (value == FMinValue)
        return;
    FMinValue = value;
    if (FCheckRange)
        SetValue(Value());
    UpdateMaxLength();
}

void TNumEdit::EnterKeyRewrite()
{
    // Other formats stay as typed until the edit is left.
    if (FLeadingZeros)
        SetTextIfChanged(IntToStrZero(Value(), ZeroDigits()));
}

void TNumEdit::DoExit()
{
    CheckRangeOnExit(*this, FMinValue, FMaxValue, OnRangeError);
    // Fires after a refused value too, when the focus has already been asked back.
    emit OnExit();
}

void TNumEdit::WriteDisplayText()
{
    // Not clamped: a value outside the bounds that passed the check on exit must stay.
    SetValueText(Value(), false);
}

void TNumEdit::AfterPaste()
{
    // Plain digits for further typing; group points or leading zeros return when the edit is left.
    SetTextIfChanged(QString::number(Value()));
}

int TNumEdit::PasteLimit(int m) const
{
    // Makes room for the group points: 7 digits allow 7 + 6 / 3 = 9 characters, as in "1.234.567",
    // and 6 digits allow 7.
    return m > 0 && FThousands ? m + (m - 1) / 3 : m;
}

// --- float edit ---------------------------------------------------------------------------------

TFloatEdit::TFloatEdit(QWidget* parent) : TCustomNumEdit(parent)
{
    setText(FormatFloatDisplay(0, FPrecision, false));
}

bool TFloatEdit::IsAcceptedChar(QChar c) const
{
    // A character is accepted here wherever it is typed; whether the whole text is a number shows
    // only in Value().
    return TCustomNumEdit::IsAcceptedChar(c) || c == GermanNumbers::DecimalComma || c == GermanNumbers::GroupPoint;
}

double TFloatEdit::Value() const
{
    if (IsBlank())
        return FMinValue <= 0 && 0 <= FMaxValue ? 0 : FMinValue;
    const QString rest = text().trimmed();
    double value = 0;
    // Text that does not parse counts as 0, whereas a blank edit follows the bounds.
    return GermanNumbers::Parse(rest, value) ? value : 0;
}

void TFloatEdit::SetValue(double value)
{
    // Infinity and NaN have no display form. NaN would also slip through the clamping, since its
    // comparisons are false.
    if (!std::isfinite(value))
        value = 0;
    if (!text().trimmed().isEmpty() && Value() == value)
        return;
    if (FCheckRange)
        value = ClampToBounds(value, FMinValue, FMaxValue);
    SetTextIfChanged(DisplayText(value));
}

void TFloatEdit::SetCheckRange(bool value)
{
    if (value == FCheckRange)
        return;
    FCheckRange = value;
    SetValue(Value());
}

void TFloatEdit::SetThousands(bool value)
{
    if (value == FThousands)
        return;
    const double v = Value();
    FThousands = value;
    SetTextIfChanged(DisplayText(v));
}

void TFloatEdit::SetPrecision(int value)
{
    value = std::clamp(value, 0, 7);
    if (value == FPrecision)
        return;
    // Read before the precision changes. Decimals cut off by a smaller precision are gone from the
    // text and do not return when it is raised again.
    const double v = Value();
    FPrecision = value;
    SetTextIfChanged(DisplayText(v));
}

void TFloatEdit::SetMaxValue(double value)
{
    // A NaN bound would make the comparisons in ClampToBounds false and so switch the limit off.
    if (!std::isfinite(value) || value == FMaxValue)
        return;
    FMaxValue = value;
    if (FCheckRange)
        SetValue(Value());
}

void TFloatEdit::SetMinValue(double value)
{
    if (!std::isfinite(value) || value == FMinValue)
        return;
    FMinValue = value;
    if (FCheckRange)
        SetValue(Value());
}

void TFloatEdit::DoExit()
{
    CheckRangeOnExit(*this, FMinValue, FMaxValue, OnRangeError);
    emit OnExit();
}

void TFloatEdit::WriteDisplayText()
{
    // As in TNumEdit, the value is not clamped here, so one accepted on exit stays.
    SetTextIfChanged(DisplayText(Value()));
}

void TFloatEdit::AfterPaste()
{
    SetValue(Value());
}

int TFloatEdit::PasteLimit(int) const
{
    // Pasting is not cut to a length; FMaxLength still limits typing in TypeChar.
    return 0;
}
