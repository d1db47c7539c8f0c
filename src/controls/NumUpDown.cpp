/*
 * Steps and range-checks a whole number shown in a one-line edit, with two arrow buttons beside
 * it. The text of the associated edit is the shared state: Position() reads it back into FPosition
 * before a step or a comparison, so a typed number counts as the current one. Buttons and arrow
 * keys go through Step, program changes through SetPosition, and both ask CanChange before
 * writing. The numeric pair owns one edit and one up-down, passes their signals on as its own, and
 * judges the range in ExitCheck when an editing phase ends.
 */
#include "controls/NumUpDown.h"
#include "base/GermanNumbers.h"

#include "base/Basics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QTreeView>

#include <climits>

namespace {

int ClampToInt(long long value)
{
    // Sums and differences are formed as long long and cut here: 2000000000 minus -2000000000 is
    // 4000000000 and comes out as 2147483647 instead of overflowing.
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Plain decimal text with an optional sign, blanks around it allowed; false otherwise.
bool ReadPlainInteger(const QString& text, int& value)
{
    // The value is left untouched on failure, which lets Position() pass FPosition directly and
    // keep the last good number. Texts such as "1.234", "" or "3000000000" all fail.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

} // namespace

// --- up-down control ----------------------------------------------------------------------------

TMyUpDown::TMyUpDown(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    FNextButton = new TSpinBtn(TSpinBtn::skUp, this);
    FPrevButton = new TSpinBtn(TSpinBtn::skDown, this);
    // The press starts the clock that StepSize reads, so the acceleration counts from the moment
    // the button went down.
    for (TSpinBtn* button : {FNextButton, FPrevButton})
        connect(button, &TSpinBtn::OnPress, this, [this] { FHeldFor.start(); });
    connect(FNextButton, &TSpinBtn::OnClick, this, [this] { Step(+1); });
    connect(FPrevButton, &TSpinBtn::OnClick, this, [this] { Step(-1); });
    // The scroll-bar arrow size of the desktop: 17 wide, one and a half times that high.
    resize(17, 17 + 17 / 2);
}

TMyUpDown::~TMyUpDown()
{
    if (FAssociate)
        FAssociate->removeEventFilter(this);
}

void TMyUpDown::resizeEvent(QResizeEvent*)
{
    if (FOrientation == udVertical) {
        // The second button takes the odd pixel: a height of 25 gives 12 above and 13 below.
        const int half = height() / 2;
        FNextButton->setGeometry(0, 0, width(), half);
        FPrevButton->setGeometry(0, half, width(), height() - half);
    } else {
        const int half = width() / 2;
        FPrevButton->setGeometry(0, 0, half, height());
        FNextButton->setGeometry(half, 0, width() - half, height());
    }
}

void TMyUpDown::SetOrientation(TUDOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    // The buttons show arrows of the new direction.
    const QRect next = FNextButton->geometry(), prev = FPrevButton->geometry();
    // The connections die with the old buttons, so both signals have to be connected again for the
    // new ones.
    delete FNextButton;
    delete FPrevButton;
    FNextButton = new TSpinBtn(value == udVertical ? TSpinBtn::skUp : TSpinBtn::skRight, this);
    FPrevButton = new TSpinBtn(value == udVertical ? TSpinBtn::skDown : TSpinBtn::skLeft, this);
    FNextButton->setGeometry(next);
    FPrevButton->setGeometry(prev);
    for (TSpinBtn* button : {FNextButton, FPrevButton}) {
        connect(button, &TSpinBtn::OnPress, this, [this] { FHeldFor.start(); });
        // A child created under a parent that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
    }
    connect(FNextButton, &TSpinBtn::OnClick, this, [this] { Step(+1); });
    connect(FPrevButton, &TSpinBtn::OnClick, this, [this] { Step(-1); });
    resize(height(), width());
    // Laid out by hand because resize() sends no event when the size stays the same (a square
    // control) and delays it while the widget is hidden.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
}

void TMyUpDown::SetAlignButton(TUDAlignButton value)
{
    if (value == FAlignButton)
        return;
    FAlignButton = value;
    MoveBesideAssociate();
}

void TMyUpDown::MoveBesideAssociate()
{
    if (!FAssociate)
        return;
    // Both positions are in the coordinates of the common parent, which is why SetAssociate
    // insists on a sibling. The vertical position is kept.
    move(FAlignButton == udRight ? FAssociate->x() + FAssociate->width() : FAssociate->x() - width(), y());
}

void TMyUpDown::SetAssociate(QWidget* control)
{
    // The old associate is released before the new one is checked, so null or a refused control
    // leaves the up-down without any.
    if (FAssociate) {
        FAssociate->removeEventFilter(this);
        FAssociate = nullptr;
    }
    if (!control || control->parentWidget() != parentWidget() || qobject_cast<QTreeView*>(control)
        || qobject_cast<QListView*>(control))
        return;
    FAssociate = control;
    control->installEventFilter(this);
    // The text the edit had is replaced by the position; it is not read as a new position.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(QString::number(FPosition));
}

int TMyUpDown::Position()
{
    // Not a plain getter: the number in the edit becomes FPosition. Unreadable text leaves the
    // last position standing, as does an associate that is not a line edit.
    if (auto* edit = qobject_cast<QLineEdit*>(FAssociate.data())) {
        if (FThousands)
            FPosition = StrToIntThousandsDef(edit->text().trimmed(), FPosition);
        else
            ReadPlainInteger(edit->text(), FPosition);
    }
    return FPosition;
}

void TMyUpDown::WriteBuddyText()
{
    if (auto* edit = qobject_cast<QLineEdit*>(FAssociate.data()))
        edit->setText(FThousands ? IntToStrThousands(FPosition) : QString::number(FPosition));
}

bool TMyUpDown::SetPosition(int value)
{
    // Compared with what the buddy shows, so that a typed text is replaced as well.
    const int current = Position();
    // An equal value counts as success without asking the handlers or rewriting the text. The
    // bounds are not applied here; that is left to the caller.
    if (value == current)
        return true;
    if (!CanChange(value, ClampToInt((long long)value - current)))
        return false;
    FPosition = value;
    WriteBuddyText();
    return true;
}

bool TMyUpDown::CanChange(int newValue, int delta)
{
    bool allow = true;
    TUpDownDirection direction = updNone;
    // A move is reported as updNone when it ends beyond the bound it heads for: with Max 100, a
    // step from 100 to 101 gives updNone. Coming back from outside keeps its direction, so 120 to
    // 110 is still updDown.
    if ((newValue >= FMin || delta >= 0) && (newValue <= FMax || delta <= 0))
        direction = delta < 0 ? updDown : delta > 0 ? updUp : updNone;
    if (OnChanging)
        OnChanging(this, allow);
    // Asked second with the same flag, so this handler sees the first answer and has the last
    // word.
    if (OnChangingEx)
        OnChangingEx(this, allow, newValue, direction);
    return allow;
}

int TMyUpDown::StepSize() const
{
    // The acceleration of the desktop's up-down control: Increment, after 2 s 5, after 5 s 20.
    if (FHeldFor.isValid() && (FNextButton->Pressed() || FPrevButton->Pressed())) {
        // The clock alone is not enough, since it runs on after the release; the button must still
        // be down. The fixed steps of 5 and 20 replace Increment, even a larger one.
        const qint64 held = FHeldFor.elapsed();
        if (held >= 5000)
            return 20;
        if (held >= 2000)
            return 5;
    }
    return FIncrement;
}

void TMyUpDown::Step(int direction)
{
    const int current = Position();
    // With the bounds the wrong way round, the increasing button goes towards Max all the same.
    const int sign = FMax >= FMin ? direction : -direction;
    const long long delta = (long long)sign * StepSize();
    // The handlers are given the target before wrapping or stopping at a bound, so they can see
    // 101 where Max is 100.
    if (!CanChange(ClampToInt(current + delta), ClampToInt(delta)))
        return;
    const long long low = std::min(FMin, FMax), high = std::max(FMin, FMax);
    long long n = current + delta;
    // A wrap lands on the opposite bound and drops the excess: from 98 in steps of 5 with bounds 0
    // and 100, the result is 0 with FWrap and 100 without.
    if (n > high)
        n = FWrap ? low : high;
    else if (n < low)
        n = FWrap ? high : low;
    // At a bound without wrapping nothing moves, so neither signal is sent, although the handlers
    // were asked.
    if (n == current)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(FAssociate.data()))
        edit->setText(FThousands ? IntToStrThousands(int(n)) : QString::number(n));
    Reached(int(n));
}

void TMyUpDown::Reached(int position)
{
    // Reported by the way the position moved: a wrap past Max counts as a step back.
    if (position > FPosition)
        emit OnClick(btNext);
    else if (position < FPosition)
        emit OnClick(btPrev);
    FPosition = position;
    emit OnChange();
}

bool TMyUpDown::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FAssociate && FArrowKeys && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Stopping the clock makes StepSize return the plain Increment, so a held arrow key
            // does not accelerate.
            FHeldFor.invalidate();
            Step(key == Qt::Key_Up ? +1 : -1);
            return true; // the control takes the arrows
        }
    }
    return false;
}

// --- numeric up-down pair -----------------------------------------------------------------------

TNumUpDown::TNumUpDown(QWidget* parent) : QWidget(parent)
{
    resize(62, 22);
    setFocusPolicy(Qt::NoFocus);
    FEdit = new TNumEdit(this);
    FEdit->SetAlignment(TLeftRight::taRightJustify);
    FEdit->setGeometry(0, 0, 49, 22);
    FEdit->SetThousands(true);
    setFocusProxy(FEdit);
    FUpDown = new TMyUpDown(this);
    FUpDown->setGeometry(62 - 13, 0, 13, 22);
    FUpDown->SetThousands(true);
    FUpDown->SetAssociate(FEdit);

    // The up-down feeds OnChange as well, so one button step can raise it more than once.
    connect(FEdit, &TCustomNumEdit::OnChange, this, &TNumUpDown::OnChange);
    connect(FEdit, &TCustomNumEdit::OnClick, this, &TNumUpDown::OnClick);
    connect(FEdit, &TCustomNumEdit::OnDblClick, this, &TNumUpDown::OnDblClick);
    connect(FEdit, &TCustomNumEdit::OnEnter, this, [this] { EditEnter(); });
    connect(FEdit, &TCustomNumEdit::OnExit, this, [this] { ExitCheck(); });
    // The pair's own OnEnter and OnExit follow the focus, while EditEnter and ExitCheck above
    // follow the editing phases, which can also start and end without a focus change.
    connect(FEdit, &TCustomNumEdit::FocusEntered, this, &TNumUpDown::OnEnter);
    connect(FEdit, &TCustomNumEdit::FocusLeft, this, &TNumUpDown::OnExit);
    FEdit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { EditKeyDown(key, shift); };
    FEdit->OnKeyPress = [this](QObject*, QChar& key) {
        if (OnKeyPress)
            OnKeyPress(this, key);
    };
    FEdit->OnKeyUp = [this](QObject*, int& key, TShiftState shift) {
        if (OnKeyUp)
            OnKeyUp(this, key, shift);
        // Tested after the handler, which can set the key to 0 and so prevent the check.
        if (FAcceptReturn && (key == Qt::Key_Return || key == Qt::Key_Enter))
            ExitCheck();
    };
    connect(FUpDown, &TMyUpDown::OnChange, this, &TNumUpDown::OnChange);
    connect(FUpDown, &TMyUpDown::OnClick, this, [this](TUDBtnType button) { ButtonClick(button); });
    FUpDown->OnChanging = [this](QObject* sender, bool& allow) {
        if (OnChanging)
            OnChanging(sender, allow);
    };
    FUpDown->OnChangingEx = [this](QObject* sender, bool& allow, int value, TUpDownDirection direction) {
        if (OnChangingEx)
            OnChangingEx(sender, allow, value, direction);
    };
    LayOut();
}

bool TNumUpDown::CancelPending() const
{
    // By the time the edit is left, the focus is already on its new owner, so this tells whether
    // the user is leaving through the cancel button.
    return FCancelButton && QApplication::focusWidget() == FCancelButton;
}

void TNumUpDown::LayOut()
{
    const QRect r = rect();
    int buttonWidth = 0;
    if (FShowButtons) {
        if (FUpDown->width() == 0)
            FUpDown->resize(17, FUpDown->height());
        buttonWidth = FUpDown->width();
    }
    FEdit->setGeometry(r.left(), r.top(), std::max(r.width() - buttonWidth, 0), r.height());
    if (FShowButtons) {
        // Above 33 pixels the buttons stop growing and are centred: a height of 43 puts them at 5.
        // The + 1 is needed because QRect::right() and bottom() name the last pixel inside, not
        // the edge.
        if (height() > 33)
            FUpDown->setGeometry(r.right() + 1 - buttonWidth, (r.top() + r.bottom() + 1 - 33) / 2, buttonWidth, 33);
        else
            FUpDown->setGeometry(r.right() + 1 - buttonWidth, r.top(), buttonWidth, r.height());
    }
}

void TNumUpDown::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void TNumUpDown::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        LayOut();
    QWidget::changeEvent(e);
}

void TNumUpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

void TNumUpDown::SetBorderStyle(TPanelBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    FEdit->setFrame(value == bsSingle);
    LayOut();
    update();
}

void TNumUpDown::SetMin(int value)
{
    FUpDown->SetMin(value);
    // Goes through SetPosition, so the change handlers can refuse the correction.
    if (FAutoRange && FUpDown->Position() < value)
        FUpDown->SetPosition(value);
    FEdit->SetMinValue(value);
}

void TNumUpDown::SetMax(int value)
{
    FUpDown->SetMax(value);
    if (FAutoRange && FUpDown->Position() > value)
        FUpDown->SetPosition(value);
    FEdit->SetMaxValue(value);
}

void TNumUpDown::SetNoEditing(bool value)
{
    if (value == FNoEditing)
        return;
    FNoEditing = value;
    FEdit->setReadOnly(value);
}

void TNumUpDown::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    // Lifting the read-only state must not reopen the edit for typing while FNoEditing is set.
    FEdit->setReadOnly(value || FNoEditing);
    FUpDown->setEnabled(!value);
}

void TNumUpDown::SetShowButtons(bool value)
{
    if (value == FShowButtons)
        return;
    FShowButtons = value;
    FUpDown->setVisible(value);
    LayOut();
}

void TNumUpDown::SetThousands(bool value)
{
    // Both halves need the same setting, because the up-down reads the text the edit writes, and
    // its plain reading rejects "1.234".
    FUpDown->SetThousands(value);
    FEdit->SetThousands(value);
    LayOut();
}

void TNumUpDown::SetValue(int value)
{
    // The bounds are sorted first because std::clamp requires the lower one not to exceed the
    // upper.
    if (FAutoRange)
        value = std::clamp(value, std::min(Min(), Max()), std::max(Min(), Max()));
    // A refused value is not kept: Escape brings back the value that was taken.
    if (FUpDown->SetPosition(value))
        FCommitted = value;
}

void TNumUpDown::EditEnter()
{
    // Runs before the edit selects its text, so the number filled in here is part of the
    // selection.
    if (FEdit->text().trimmed().isEmpty())
        FEdit->setText(QString::number(Min()));
}

void TNumUpDown::EditKeyDown(int& key, TShiftState shift)
{
    if (key == Qt::Key_Escape) {
        FUpDown->SetPosition(FCommitted);
        // Escape ends here: the key is swallowed and OnKeyDown is not told. The page keys below
        // still reach it.
        key = 0;
        return;
    }
    if (key == Qt::Key_PageUp) {
        FUpDown->SetPosition(Max());
    } else if (key == Qt::Key_PageDown) {
        FUpDown->SetPosition(Min());
    } else {
        const bool editingKey = key == Qt::Key_Backspace || key == Qt::Key_End || key == Qt::Key_Home
            || key == Qt::Key_Left || key == Qt::Key_Right || (key >= Qt::Key_0 && key <= Qt::Key_9);
        if (FClicked && Thousands() && editingKey) {
            // The separators go before the user edits the number; the caret keeps its digit.
            const QString old = FEdit->text();
            const bool all = FEdit->selectedText() == old && !old.isEmpty();
            const int cursor = FEdit->cursorPosition();
            // Example: in "12.345" with the caret after the 3, four characters precede it, three
            // of them not separators, so it lands at 3 in "12345".
            int digitsBefore = 0;
            for (int i = 0; i < cursor && i < old.size(); ++i)
                digitsBefore += old[i] != GermanNumbers::GroupPoint;
            FEdit->setText(QString::number(Value()));
            // Setting the text drops the selection; without restoring it, a typed digit would be
            // added to the number instead of replacing it.
            if (all)
                FEdit->selectAll();
            else
                FEdit->setCursorPosition(std::min<int>(digitsBefore, int(FEdit->text().size())));
        }
        // Only the first key after a button click can strip the separators; the page keys and
        // Escape leave the flag set.
        FClicked = false;
    }
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TNumUpDown::ButtonClick(TUDBtnType button)
{
    FClicked = true;
    if (!FEdit->hasFocus()) {
        FEdit->setFocus(Qt::OtherFocusReason);
        // Written without clamping, so a number outside the bounds stays visible and is left for
        // ExitCheck to judge.
        FEdit->SetValueText(FEdit->Value(), false);
    }
    emit OnBtnClick(button);
}

void TNumUpDown::ExitCheck()
{
    if (FEdit->text().isEmpty())
        FEdit->SetValue(Min());
    // Someone cancelling is not held back by a number out of range, but an empty text has already
    // been replaced by Min.
    if (CancelPending())
        return;
    int v = FEdit->Value();
    if (Min() <= v && v <= Max())
        return;
    bool accept = false;
    if (OnRangeError) {
        OnRangeError(this, v, accept);
        // The handler's number is written back even when it does not accept, and it is not checked
        // against the bounds again here.
        FEdit->SetValue(v);
    } else {
        PlayMessageSound(FSoundOnError);
        if (FAutoRange) {
            // The nearer bound is taken: with 0 to 100, 150 becomes 100 and -5 becomes 0. Without
            // FAutoRange the number stays as typed and the focus returns to the edit.
            FEdit->SetValue(v < Min() ? Min() : Max());
            accept = true;
        }
    }
    if (!accept)
        FEdit->setFocus();
}
