/*
 * Steps a number up and down with two spin buttons, the arrow keys or program calls, and keeps it
 * in step with an associated edit. TCustomUpDown handles the buttons, the edit's events and the
 * signals; the integer and float classes supply the reading, writing and stepping. A step starts
 * from the text in the edit rather than from FPosition, asks the changing handlers, then stores
 * and writes the result. A hold brackets steps: BeginHold notes the starting value, and EndHold
 * reports OnAfterChanging once if the value differs.
 */
#include "controls/UpDownSpin.h"
#include "base/GermanNumbers.h"

#include "base/Basics.h"
#include "controls/NumEdit.h"
#include "platform/vcl/SysUtils.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>

#include <climits>
#include <cmath>

namespace {

// Callers compute in long long first, so that a sum past the 32-bit limits ends at the limit
// instead of overflowing.
int ClampToInt(long long value)
{
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A double taken to the nearest integer (halves to even), kept within the integer range.
int RoundToInt(double value)
{
    // NaN and the infinities have no nearest integer and give 0.
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::nearbyint(value), double(INT_MIN), double(INT_MAX)));
}

// A decimal integer with an optional sign; false for anything else or a value beyond 32 bits.
bool ReadInteger(QStringView text, int& value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        v = v * 10 + (text[i].unicode() - u'0');
        // The bound is the magnitude of INT_MIN, so \"-2147483648\" still passes while a long run
        // of digits stops before v can overflow. The check after the loop rejects the same digits
        // without the minus sign.
        if (v > 2147483648LL)
            return false;
    }
    v = negative ? -v : v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    value = int(v);
    return true;
}

// OnChanging, then, while the change is allowed, OnBeforeChanging with the value.
template <class T, class BeforeChanging>
bool AskChange(QObject* sender, const TUDChangingEvent& changing, const BeforeChanging& before, T value)
{
    // A handler that is not set counts as consent, and a refusal by the first one keeps the second
    // from being asked.
    bool allow = true;
    if (changing)
        changing(sender, allow);
    if (allow && before)
        before(sender, allow, value);
    return allow;
}

// Compares class names up the inheritance chain, so classes derived from the two are recognised as
// well, without needing their declarations here.
bool IsDataAwareEdit(const QObject* control)
{
    for (const QMetaObject* m = control->metaObject(); m; m = m->superClass()) {
        const QLatin1StringView name(m->className());
        if (name == QLatin1StringView("TDBEdit") || name == QLatin1StringView("TDBMemo"))
            return true;
    }
    return false;
}

} // namespace

// --- common part --------------------------------------------------------------------------------

TCustomUpDown::TCustomUpDown(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    FDownButton = new TSpinBtn(TSpinBtn::skDown, this);
    FUpButton = new TSpinBtn(TSpinBtn::skUp, this);
    FDownButton->move(0, 0);
    FUpButton->move(0, 0);
    for (TSpinBtn* button : {FUpButton, FDownButton}) {
        // The button emits OnPress before its first OnClick, so the hold notes the value before
        // the first step changes it.
        connect(button, &TSpinBtn::OnPress, this, [this] { BeginHold(); });
        connect(button, &TSpinBtn::OnRelease, this, [this] { EndHold(true); });
    }
    connect(FUpButton, &TSpinBtn::OnClick, this, [this] { Step(true); });
    connect(FDownButton, &TSpinBtn::OnClick, this, [this] { Step(false); });
    resize(13, 20);
}

TCustomUpDown::~TCustomUpDown()
{
    if (FAssociate)
        FAssociate->removeEventFilter(this);
}

void TCustomUpDown::resizeEvent(QResizeEvent*)
{
    // The classic look leaves two pixels between the buttons when the height is even.
    int half = height() / 2;
    if (height() % 2 == 0)
        --half;
    // At a height of 20 each button gets 9 rows and the lower one starts at 11; at 21 each gets
    // 10, with one row left between.
    FUpButton->setGeometry(0, 0, width(), half);
    FDownButton->setGeometry(0, height() - half, width(), half);
}

void TCustomUpDown::SetAlignButton(TUDAlignButton value)
{
    if (value == FAlignButton)
        return;
    FAlignButton = value;
    MoveBesideAssociate();
}

// Only the horizontal place follows the control. Beside a control at x 50 that is 80 wide, a 13
// pixel wide spin goes to x 130 on the right or 37 on the left.
void TCustomUpDown::MoveBesideAssociate()
{
    if (!FAssociate)
        return;
    if (FAlignButton == udRight)
        move(FAssociate->x() + FAssociate->width(), y());
    else
        move(FAssociate->x() - width(), y());
}

void TCustomUpDown::SetAssociate(QWidget* control)
{
    // The check runs before anything is changed, so the exception leaves the previous association
    // intact. An integer and a float control do not block each other, since only siblings of the
    // same kind are compared.
    if (control && parentWidget()) {
        for (QObject* sibling : parentWidget()->children()) {
            auto* other = qobject_cast<TCustomUpDown*>(sibling);
            if (other && other != this && IsSameKind(other) && other->FAssociate == control)
                throw Exception(
                    QStringLiteral("%1 ist bereits mit %2 verknüpft").arg(control->objectName(), other->objectName()));
        }
    }
    if (FAssociate) {
        FAssociate->removeEventFilter(this);
        disconnect(FAssociate, nullptr, this, nullptr);
        FAssociate = nullptr;
    }
    FEditing = false;
    FTyped = false;
    // An unsuitable control is refused without an error and leaves no associate at all, because
    // the old one has already been released.
    if (!control || control->parentWidget() != parentWidget() || IsSameKind(control)
        || qobject_cast<QTreeView*>(control) || qobject_cast<QListView*>(control) || IsDataAwareEdit(control))
        return;
    FAssociate = control;
    // A control that is no line edit is still accepted, but serves for placement and focus only:
    // it gets neither text nor event filter.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        {
            TSelfWriting writing(*this);
            // The stored position as plain text (an integer control) or in the display format.
            WriteAssociateText();
        }
        control->installEventFilter(this);
        // Number edits announce changes through their own Changed message, which eventFilter
        // passes to TextNotice; connecting them here too would report each change twice.
        if (!qobject_cast<TCustomNumEdit*>(edit))
            connect(edit, &QLineEdit::textChanged, this, [this] { TextNotice(); });
    }
    MoveBesideAssociate();
}

// A change counts as typing only while the edit is being edited and the control is not writing the
// text itself. FTyped then lets CommitDone know that there is something to report.
void TCustomUpDown::TextNotice()
{
    if (FEditing && !FSelfWriting) {
        FTyped = true;
        emit OnChangeText();
    }
}

// Inside a hold already running, the step joins it and leaves the final report to that hold's end;
// otherwise it makes a hold of its own around the single step.
void TCustomUpDown::ProgramStep(bool up)
{
    const bool ownHold = !FHeld;
    BeginHold();
    Step(up);
    if (ownHold)
        EndHold(true);
}

void TCustomUpDown::ClearAssociateText()
{
    if (auto* edit = qobject_cast<QLineEdit*>(FAssociate.data())) {
        TSelfWriting writing(*this);
        edit->clear();
    }
}

void TCustomUpDown::BeginHold()
{
    // Repeated key presses come here again during one hold; the first starting value must stay.
    if (FHeld)
        return;
    FStartValue = TextPosition();
    FHeld = true;
}

void TCustomUpDown::EndHold(bool report)
{
    if (!FHeld)
        return;
    // Cleared before the signal, so that a handler that starts a step begins a new hold.
    FHeld = false;
    if (report && TextPosition() != FStartValue)
        emit OnAfterChanging();
}

// Focus goes back to the associate after each step, as the spin and its buttons take none.
void TCustomUpDown::Click(TUDBtnType button)
{
    emit OnClick(button);
    if (FAssociate)
        FAssociate->setFocus();
}

// OnClick comes even when the step was refused or stopped at a limit. The position is read again
// only after it, so a change made by its handlers counts too. OnAfterChanging waits for EndHold
// while a hold is on.
void TCustomUpDown::StepDone(bool up, double old)
{
    Click(up ? btNext : btPrev);
    const double now = TextPosition();
    if (now != old)
        emit OnChangeValue();
    if (!FHeld && now != FStartValue)
        emit OnAfterChanging();
}

void TCustomUpDown::CommitDone(bool allowed, bool changed)
{
    // A refused value brings the user back to the edit.
    if (!allowed && FAssociate)
        FAssociate->setFocus();
    if (FTyped) {
        // Reset before the signals, so that a commit set off by their handlers does not report the
        // same typing again.
        FTyped = false;
        if (changed) {
            emit OnChangeValue();
            emit OnAfterChanging();
        }
    }
}

// The result tells eventFilter whether to swallow the exit message. It is true when the edit is
// blank, or when the edit checks its range and has its own handling called from here.
bool TCustomUpDown::WatchExit()
{
    FEditing = false;
    if (ExitEndsBlank())
        return true; // nothing else runs
    if (AssociateChecksRange()) {
        // The edit's own exit handling first, then the commit; the message is used up.
        if (auto* edit = qobject_cast<TCustomNumEdit*>(FAssociate))
            edit->HandleEditMessage(TEditMsg::Exit);
        CommitText(false);
        return true;
    }
    CommitText(true);
    return false;
}

bool TCustomUpDown::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != FAssociate)
        return false;
    if (const auto msg = EditMessageOf(e)) {
        switch (*msg) {
        case TEditMsg::Enter: FEditing = true; return false;
        case TEditMsg::Exit: return WatchExit();
        case TEditMsg::Changed: TextNotice(); return false;
        }
    }
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A plain edit has no editing messages: the focus stands for them.
        if (!qobject_cast<TCustomNumEdit*>(watched)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (e->type() == QEvent::FocusIn) {
                // A popup such as the context menu takes the focus only for a while, so it neither
                // starts nor ends the editing. Switching to another window does not end it either.
                if (reason != Qt::PopupFocusReason)
                    FEditing = true;
            } else if (FEditing && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                // The result is dropped here: a plain edit must still receive its own focus event.
                WatchExit();
            }
        }
        return false;
    case QEvent::KeyPress:
        if (FArrowKeys) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // The start is noted before the step, and for keys other than the arrows too. Holding
            // Up through five changing steps gives five OnChangeValue but a single
            // OnAfterChanging, on release.
            BeginHold();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                TSpinBtn* button = key == Qt::Key_Up ? FUpButton : FDownButton;
                if (button->isEnabled())
                    button->SetState(TSpinBtn::stPressed);
                Step(key == Qt::Key_Up);
            }
        }
        // The key is not consumed, so the edit handles it as well.
        return false;
    case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(e);
        // The keyboard's own repetition comes as releases and presses marked as repeats.
        if (FArrowKeys && !k->isAutoRepeat()) {
            // Any key ends the hold; the arrows report the change.
            const bool arrow = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down;
            if (arrow) {
                TSpinBtn* button = k->key() == Qt::Key_Up ? FUpButton : FDownButton;
                if (button->isEnabled())
                    button->SetState(TSpinBtn::stNormal);
            }
            // Releasing another key closes the hold without a report.
            EndHold(arrow);
        }
        return false;
    }
    default: return false;
    }
}

// --- integer control ----------------------------------------------------------------------------

TCustomUpDownInt::TCustomUpDownInt(QWidget* parent) : TCustomUpDown(parent)
{
}

bool TCustomUpDownInt::IsSameKind(const QObject* other) const
{
    return qobject_cast<const TCustomUpDownInt*>(other) != nullptr;
}

void TCustomUpDownInt::SetMin(int value)
{
    if (value == FMin)
        return;
    // A minimum above the maximum is not taken but placed one below it: with a maximum of 100,
    // SetMin(150) gives 99. To move a range from 0..100 to 200..300, set the maximum first. The
    // position is not adjusted here.
    FMin = value > FMax ? ClampToInt(FMax - 1LL) : value;
}

void TCustomUpDownInt::SetMax(int value)
{
    if (value == FMax)
        return;
    // The mirror case: with a minimum of 0, SetMax(-5) gives 1.
    FMax = value < FMin ? ClampToInt(FMin + 1LL) : value;
}

void TCustomUpDownInt::SetPosition(int value)
{
    // std::clamp needs an upper bound not below the lower one, which the inner max guarantees.
    if (value != FPosition)
        FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
    // Written even when the position is unchanged, which replaces whatever was typed in the
    // meantime.
    WriteAssociateText();
}

// Blank text counts as 0, even if 0 lies outside the range, while unreadable text falls back to
// the last stored position. StepBy brings the result into the range.
int TCustomUpDownInt::PositionFromText() const
{
    const auto* edit = qobject_cast<const QLineEdit*>(FAssociate.data());
    if (!edit)
        return FPosition;
    QString text = edit->text().trimmed();
    text.remove(GermanNumbers::GroupPoint);
    if (text.isEmpty())
        return 0;
    int value = 0;
    return ReadInteger(text, value) ? value : FPosition;
}

void TCustomUpDownInt::WriteAssociateText()
{
    auto* edit = qobject_cast<QLineEdit*>(FAssociate.data());
    if (!edit)
        return;
    TSelfWriting writing(*this);
    if (auto* num = qobject_cast<TNumEdit*>(edit))
        num->SetValue(FPosition);
    else
        edit->setText(QString::number(FPosition));
}

bool TCustomUpDownInt::CanChange(int newValue)
{
    return AskChange(this, OnChanging, OnBeforeChanging, newValue);
}

void TCustomUpDownInt::StepBy(long long delta)
{
    // The sum is taken in long long, so a step from near INT_MAX cannot overflow before the range
    // check.
    long long n = PositionFromText() + delta;
    if (n < FMin || n > FMax) {
        // With a range of 0..100, a step of 10 from 95 gives 105. Wrapping passes 105 to OnWrap
        // and continues at 0, dropping the excess; without wrapping the value stops at 100 and
        // OnWrap stays quiet.
        if (FWrap && OnWrap)
            OnWrap(this, ClampToInt(n));
        if (n < FMin)
            n = FWrap ? FMax : FMin;
        else
            n = FWrap ? FMin : FMax;
    }
    // The handlers are asked about the final value, after wrapping or limiting. A refusal leaves
    // both position and text as they were.
    if (CanChange(int(n))) {
        FPosition = int(n);
        WriteAssociateText();
    }
}

void TCustomUpDownInt::Step(bool up)
{
    const int old = PositionFromText();
    const TShiftState shift = GetShiftState();
    // Shift wins over Ctrl. An increment of 25 becomes 250 with Shift and 2 with Ctrl; an
    // increment of 5 ignores Ctrl, since a tenth of it would be 0.
    long long delta = FIncrement;
    if (shift & ssShift)
        delta = 10LL * FIncrement;
    else if ((shift & ssCtrl) && FIncrement >= 10)
        delta = FIncrement / 10;
    StepBy(up ? delta : -delta);
    StepDone(up, old);
}

bool TCustomUpDownInt::AssociateChecksRange() const
{
    const auto* edit = qobject_cast<const TNumEdit*>(FAssociate.data());
    return edit && edit->CheckRange();
}

bool TCustomUpDownInt::ExitEndsBlank() const
{
    const auto* edit = qobject_cast<const TNumEdit*>(FAssociate.data());
    return edit && edit->IsBlank();
}


// --- float control ------------------------------------------------------------------------------

TCustomUpDownFloat::TCustomUpDownFloat(QWidget* parent) : TCustomUpDown(parent)
{
}

bool TCustomUpDownFloat::IsSameKind(const QObject* other) const
{
    return qobject_cast<const TCustomUpDownFloat*>(other) != nullptr;
}

void TCustomUpDownFloat::SetMin(double value)
{
    // NaN and infinite limits are ignored, as they would upset the comparisons and the clamping.
    if (!std::isfinite(value) || value == FMin)
        return;
    FMin = value > FMax ? FMax - 1 : value;
}

void TCustomUpDownFloat::SetMax(double value)
{
    if (!std::isfinite(value) || value == FMax)
        return;
    FMax = value < FMin ? FMin + 1 : value;
}

void TCustomUpDownFloat::SetIncrement(double value)
{
    if (std::isfinite(value))
        FIncrement = value;
}

void TCustomUpDownFloat::SetPosition(double value)
{
    // A value that is not finite leaves the position alone, but the text is still rewritten from
    // it.
    if (std::isfinite(value) && value != FPosition)
        FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
    WriteAssociateText();
}

void TCustomUpDownFloat::SetPrecision(int value)
{
    value = std::clamp(value, 0, 7);
    if (value == FPrecision)
        return;
    FPrecision = value;
    // The text comes from the stored position, so typing not yet committed is replaced.
    WriteAssociateText();
}

QString TCustomUpDownFloat::DisplayFormat() const
{
    return FloatPicture(FPrecision, false);
}

double TCustomUpDownFloat::PositionFromText() const
{
    // A float edit supplies its value directly, without a detour through its displayed text; other
    // line edits, integer ones included, are parsed in German notation.
    if (const auto* floatEdit = qobject_cast<const TFloatEdit*>(FAssociate.data()))
        return floatEdit->Value();
    const auto* edit = qobject_cast<const QLineEdit*>(FAssociate.data());
    if (!edit)
        return FPosition;
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return 0;
    double value = 0;
    return GermanNumbers::Parse(text, value) ? value : FPosition;
}

void TCustomUpDownFloat::WriteAssociateText()
{
    auto* edit = qobject_cast<QLineEdit*>(FAssociate.data());
    if (!edit)
        return;
    TSelfWriting writing(*this);
    if (auto* floatEdit = qobject_cast<TFloatEdit*>(edit))
        floatEdit->SetValue(FPosition);
    else if (auto* num = qobject_cast<TNumEdit*>(edit))
        num->SetValue(RoundToInt(FPosition));
    else
        edit->setText(FormatFloatDisplay(FPosition, FPrecision, false));
}

bool TCustomUpDownFloat::CanChange(double newValue)
{
    return AskChange(this, OnChanging, OnBeforeChanging, newValue);
}

void TCustomUpDownFloat::StepBy(double delta)
{
    double n = PositionFromText() + delta;
    // Wrapping goes to the opposite limit as in the integer control, but raises no OnWrap.
    if (n < FMin)
        n = FWrap ? FMax : FMin;
    else if (n > FMax)
        n = FWrap ? FMin : FMax;
    if (CanChange(n)) {
        FPosition = n;
        WriteAssociateText();
    }
}

void TCustomUpDownFloat::Step(bool up)
{
    const double old = PositionFromText();
    const TShiftState shift = GetShiftState();
    double delta = FIncrement;
    if (shift & ssShift) {
        delta = 10 * FIncrement;
    } else if (shift & ssCtrl) {
        // A tenth only where it still shows at the precision.
        static constexpr double Least[4] = {10, 1, 0.1, 0.01};
        // At precision 1 an increment of 1 becomes 0.1, while 0.5 stays as it is because 0.05
        // would not show. From precision 4 on Ctrl has no effect, and the first test also keeps
        // the index inside the table.
        if (FPrecision < 4 && FIncrement >= Least[FPrecision])
            delta = FIncrement / 10;
    }
    StepBy(up ? delta : -delta);
    StepDone(up, old);
}

// Only a float edit counts here; an integer edit beside this control is treated as one that checks
// no range, so WatchExit lets its exit message through.
bool TCustomUpDownFloat::AssociateChecksRange() const
{
    const auto* edit = qobject_cast<const TFloatEdit*>(FAssociate.data());
    return edit && edit->CheckRange();
}
