/*
 * Joins a number edit and an up-down into one input with a frame and, on request, a bar under the
 * text that shows the value as a share of its range and can be dragged. TCustomInput lays out,
 * paints, handles mouse and keys and passes the parts' signals on; TIntInput and TFloatInput
 * create the parts, hand them to InitParts and supply value, range check and percentage. An
 * editing phase starts in EditEnter and ends in EditExit, which validates and reports; FCommitted
 * keeps the value that Escape brings back. The free functions at the end commit, revert or begin
 * editing for a caller that knows only the inner edit.
 */
#include "controls/CustomInput.h"

#include "controls/ClassicPaint.h"
#include "controls/ZanPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <climits>
#include <cmath>

namespace {

int ClampToInt(long long value)
{
    // Saturates where a plain cast would wrap: 3000000000 becomes 2147483647.
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A double taken to the nearest integer (halves to even) within the integer range.
long long RoundToLong(double value)
{
    // Converting NaN, an infinity or a value beyond the integer range is undefined, hence the 0
    // here and the bounds below, which lie just inside the range of long long.
    if (!std::isfinite(value))
        return 0;
    return (long long)std::clamp(std::nearbyint(value), -9.2e18, 9.2e18);
}

} // namespace

// --- common part --------------------------------------------------------------------------------

TCustomInput::TCustomInput(QWidget* parent) : QWidget(parent)
{
    resize(62, 22);
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::NoFocus);
}

TCustomInput::~TCustomInput()
{
    // QWidget's destructor would take the focus from the edit once this part of the input is
    // gone, and the edit's end of phase would reach the handlers of a destroyed input: the focus
    // goes now, with the parts' reports blocked.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus))) {
        // The parts are child widgets and still exist here, as QWidget's destructor deletes them
        // later. The blockers last until the end of this block, beyond the loss of focus.
        const QSignalBlocker edit(FEdit);
        const QSignalBlocker spin(FSpin);
        focus->clearFocus();
    }
}

// Called by the derived constructors once both parts exist and are associated. The lambdas call
// the input's own methods, so a derived EditEnter or DoBtnClick takes part.
void TCustomInput::InitParts(TCustomNumEdit* edit, TCustomUpDown* spin)
{
    FEdit = edit;
    FSpin = spin;
    setFocusProxy(edit);

    connect(edit, &TCustomNumEdit::OnClick, this, &TCustomInput::OnClick);
    connect(edit, &TCustomNumEdit::OnDblClick, this, &TCustomInput::OnDblClick);
    // The edit's OnEnter and OnExit drive the editing phase, while the input's own signals of the
    // same names come from FocusEntered and FocusLeft.
    connect(edit, &TCustomNumEdit::OnEnter, this, [this] { EditEnter(); });
    connect(edit, &TCustomNumEdit::OnExit, this, [this] { EditExit(); });
    connect(edit, &TCustomNumEdit::FocusEntered, this, &TCustomInput::OnEnter);
    connect(edit, &TCustomNumEdit::FocusLeft, this, &TCustomInput::OnExit);
    // These handlers get the key by reference, so a change made to it, such as the 0 that
    // EditKeyDown sets for Escape, goes back to the edit.
    edit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { EditKeyDown(key, shift); };
    edit->OnKeyPress = [this](QObject*, QChar& key) { EditKeyPress(key); };
    edit->OnKeyUp = [this](QObject*, int& key, TShiftState shift) { EditKeyUp(key, shift); };
    connect(edit, &TCustomNumEdit::OnMouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) {
        emit OnMouseDown(b, m, FromPart(FEdit, at));
    });
    connect(edit, &TCustomNumEdit::OnMouseMove, this,
            [this](Qt::KeyboardModifiers m, QPoint at) { emit OnMouseMove(m, FromPart(FEdit, at)); });
    connect(edit, &TCustomNumEdit::OnMouseUp, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) {
        emit OnMouseUp(b, m, FromPart(FEdit, at));
    });

    connect(spin, &TCustomUpDown::OnAfterChanging, this, &TCustomInput::OnAfterChanging);
    connect(spin, &TCustomUpDown::OnChangeText, this, [this] {
        Change();
        emit OnChangeText();
    });
    connect(spin, &TCustomUpDown::OnChangeValue, this, [this] { ChangeValueStep(); });
    connect(spin, &TCustomUpDown::OnClick, this, [this](TUDBtnType button) { DoBtnClick(button); });
    // While a cancel is pending the handler is not asked, and allow stays as the up-down set it.
    spin->OnChanging = [this](QObject*, bool& allow) {
        if (!CancelPending() && OnChanging)
            OnChanging(this, allow);
    };
    ApplyColors();
}

QPoint TCustomInput::FromPart(QWidget* part, QPoint at) const
{
    return part->mapTo(this, at);
}

// True while the focus is on the cancel button. EditExit then skips validation, so leaving the
// edit for that button cannot pull the focus back, and the changing handlers are not asked.
bool TCustomInput::CancelPending() const
{
    return FCancelButton && QApplication::focusWidget() == FCancelButton;
}

bool TCustomInput::IsInputValid()
{
    return FSpin->IsTextValid();
}

QString TCustomInput::Text() const
{
    return FEdit->text();
}

bool TCustomInput::ArrowKeys() const
{
    return FSpin->ArrowKeys();
}
void TCustomInput::SetArrowKeys(bool value)
{
    FSpin->SetArrowKeys(value);
}
bool TCustomInput::AutoSelect() const
{
    return FEdit->AutoSelect();
}
void TCustomInput::SetAutoSelect(bool value)
{
    FEdit->SetAutoSelect(value);
}
bool TCustomInput::BlankAllowed() const
{
    return FEdit->BlankAllowed();
}
void TCustomInput::SetBlankAllowed(bool value)
{
    FEdit->SetBlankAllowed(value);
}
bool TCustomInput::Thousands() const
{
    return FEdit->Thousands();
}
void TCustomInput::SetThousands(bool value)
{
    FEdit->SetThousands(value);
}
bool TCustomInput::Wrap() const
{
    return FSpin->Wrap();
}
void TCustomInput::SetWrap(bool value)
{
    FSpin->SetWrap(value);
}

// FColor fills the surface of the input, FEditColor the base of the edit. SetNoEditing later
// replaces only the second.
void TCustomInput::SetColor(TColor value)
{
    FColor = value;
    FEditColor = value;
    FParentColor = false;
    FEditParentColor = false;
    ApplyColors();
}

void TCustomInput::SetParentColor(bool value)
{
    FParentColor = value;
    FEditParentColor = value;
    ApplyColors();
}

void TCustomInput::ApplyColors()
{
    // Change events can arrive before InitParts has set the parts.
    if (!FEdit)
        return;
    const QColor parentColour =
        parentWidget() ? parentWidget()->palette().color(QPalette::Window) : QColorOf(clBtnFace);
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Base, FEditParentColor ? parentColour : QColorOf(FEditColor));
    FEdit->setPalette(palette);
    update();
}

void TCustomInput::SetNoEditing(bool value)
{
    if (value == FNoEditing)
        return;
    FNoEditing = value;
    FEdit->setReadOnly(value);
    // Overwrites the edit colour that SetColor gave, in both directions. A caller who wants its
    // own colour sets it after this call.
    FEditColor = value ? clBtnFace : clWindow;
    FEditParentColor = false;
    ApplyColors();
}

void TCustomInput::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    // A no-editing input stays closed to typing when read-only is switched off.
    FEdit->setReadOnly(value || FNoEditing);
    FSpin->setEnabled(!value);
    update();
}

void TCustomInput::SetSBColorMin(TColor value)
{
    if (value != FSBColorMin) {
        FSBColorMin = value;
        update();
    }
}

void TCustomInput::SetSBColorMax(TColor value)
{
    if (value != FSBColorMax) {
        FSBColorMax = value;
        update();
    }
}

void TCustomInput::SetShowButtons(bool value)
{
    if (value == FShowButtons)
        return;
    FShowButtons = value;
    // The edit and the bar take over or give up the room of the up-down, so LayOut must follow.
    FSpin->setVisible(value);
    LayOut();
}

void TCustomInput::SetShowScrollbar(bool value)
{
    if (value == FShowScrollbar)
        return;
    FShowScrollbar = value;
    LayOut();
}

void TCustomInput::Change()
{
    update();
}

// The one way to OnChangeValue: the up-down, the setters, the bar and the keys all come through
// here, with the repaint asked for before handlers run.
void TCustomInput::ChangeValueStep()
{
    Change();
    emit OnChangeValue();
}

void TCustomInput::LayOut()
{
    if (!FEdit)
        return;
    // Edges as the window system counts them: right and bottom exclusive.
    int left = 2, top = 2, right = width() - 2, bottom = height() - 2;
    // With 62 x 22 pixels, the bar shown and an up-down 13 wide, the edit gets 43 x 14 at (2, 2).
    // The bar lies below it at y 16 to 19, x 2 to 46, two pixels wider than the edit.
    const int editHeight = bottom - top - (FShowScrollbar ? 4 : 0);
    const int spinWidth = FSpin->width();
    const int editWidth = right - left - (FShowButtons ? spinWidth + 2 : 0);
    FEdit->setGeometry(left, top, std::max(editWidth, 0), std::max(editHeight, 0));
    // The text keeps 5 pixels from the left and about 3 from the right edge (the edit itself
    // keeps 2 on either side).
    FEdit->setTextMargins(left + 3, 0, 1, 0);
    FBarRect =
        FShowScrollbar ? QRect(QPoint(left, top + editHeight), QPoint(left + editWidth + 2 - 1, bottom - 1)) : QRect();
    if (FShowButtons) {
        // The up-down takes the full height without the 2 pixel margin, but at most 33 pixels, and
        // is centred beyond that: in an input 50 high it starts at y = 8.
        top -= 2;
        bottom += 2;
        const int h = bottom - top;
        if (h <= 33)
            FSpin->setGeometry(right - spinWidth, top, spinWidth, h);
        else
            FSpin->setGeometry(right - spinWidth, (top + bottom - 33) / 2, spinWidth, 33);
    }
    update();
}

void TCustomInput::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void TCustomInput::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::FontChange: LayOut(); break;
    case QEvent::EnabledChange: update(); break;
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
        // The parent's background may be the control's colour.
        ApplyColors();
        break;
    default: break;
    }
    QWidget::changeEvent(e);
}

void TCustomInput::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background =
        FParentColor && parentWidget() ? parentWidget()->palette().color(QPalette::Window) : QColorOf(FColor);
    painter.fillRect(rect(), background);
    QRect frame = rect();
    if (FShowButtons)
        frame.setWidth(frame.width() - FSpin->width());
    if (FNoEditing) {
        Frame3D(painter, frame, clBtnShadow, clBtnShadow, 1);
        Frame3D(painter, frame, clBtnFace, clBtnFace, 1);
    } else {
        Frame3D(painter, frame, clBtnShadow, clBtnHighlight, 1);
        Frame3D(painter, frame, cl3DDkShadow, cl3DLight, 1);
    }
    if (!FShowScrollbar || FBarRect.isEmpty())
        return;
    const QColor barBackground = QColorOf(FNoEditing ? clWindow : clBtnFace);
    // A blank edit has no value to show, so GetPercent is not asked and the bar stays empty.
    if (FEdit->IsBlank()) {
        painter.fillRect(FBarRect, barBackground);
        return;
    }
    const int p = GetPercent();
    // The filled and the empty part add up to the bar width: 50 percent of 45 pixels fills 22 and
    // leaves 23. The same percentage mixes the colour between FSBColorMin and FSBColorMax.
    const int w = p * FBarRect.width() / 100;
    painter.fillRect(QRect(FBarRect.left() + w, FBarRect.top(), FBarRect.width() - w, FBarRect.height()),
                     barBackground);
    if (p > 0)
        painter.fillRect(QRect(FBarRect.left(), FBarRect.top(), w, FBarRect.height()),
                         QColorOf(isEnabled() ? MixColors(FSBColorMin, FSBColorMax, p) : clGrayText));
}

std::optional<float> TCustomInput::BarFraction(int x) const
{
    if (FBarRect.width() <= 0)
        return std::nullopt;
    // Positions beside the bar are clamped, so a drag past either end holds the limit. With the
    // bar at x 2 and 45 wide, x = 2 gives 0 and x = 47 gives 1.
    const float f = float(x - FBarRect.left()) / float(FBarRect.width());
    return std::clamp(f, 0.0f, 1.0f);
}

void TCustomInput::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton && FShowScrollbar && FBarRect.contains(at) && isEnabled()) {
        // The start value must be saved before the click moves it, or ChangedSinceEnter could not
        // tell on release that this drag changed anything.
        SaveEnterValue();
        SetFromScrollPos(at.x());
        FTracking = true;
    }
    emit OnMouseDown(e->button(), e->modifiers(), at);
}

void TCustomInput::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // No test for the bar here: once begun, a drag goes on when the mouse leaves it.
    if (FTracking && (e->buttons() & Qt::LeftButton))
        SetFromScrollPos(at.x());
    emit OnMouseMove(e->modifiers(), at);
}

void TCustomInput::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton && FTracking) {
        // Whether the drag moved the value is decided before the edit takes the focus, whose new
        // editing phase takes the value as its start.
        const bool changed = ChangedSinceEnter();
        FTracking = false;
        FEdit->setFocus(Qt::MouseFocusReason);
        // Each step of the drag has reported OnChangeValue; this signal comes once, at its end,
        // and only when the value differs from the start.
        if (changed)
            emit OnAfterChanging();
    }
    emit OnMouseUp(e->button(), e->modifiers(), at);
    if (e->button() == Qt::LeftButton && rect().contains(at))
        emit OnClick();
}

void TCustomInput::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends the second press of a double click as this event instead of a press, so it is
    // passed on to keep the bar and OnMouseDown working.
    mousePressEvent(e);
    emit OnDblClick();
}

void TCustomInput::DoBtnClick(TUDBtnType button)
{
    emit OnBtnClick(button);
}

void TCustomInput::EditEnter()
{
    SaveEnterValue();
}

void TCustomInput::EditExit()
{
    if (CancelPending())
        return;
    // A valid end of phase reports OnChangeValue even if the value is the same as before. An
    // invalid one returns the focus and selects the text, ready to be typed over.
    if (ValidateValue()) {
        ChangeValueStep();
    } else {
        FEdit->setFocus();
        FEdit->selectAll();
    }
}

void TCustomInput::EditKeyDown(int& key, TShiftState shift)
{
    // Escape is used up here: the committed value returns, and OnKeyDown of the input does not see
    // the key.
    if (key == Qt::Key_Escape) {
        RestoreCommitted();
        key = 0;
        return;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // Page Up goes to the maximum, Page Down to the minimum. Nothing is reported when the
        // handler refuses or the value is already there; the key still reaches OnKeyDown below.
        if (ProposeBound(key == Qt::Key_PageUp)) {
            ChangeValueStep();
            emit OnAfterChanging();
        }
    }
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TCustomInput::EditKeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
    // The handler ran first and may have changed the key. ValidateValue must precede the
    // comparison because it can correct the value; after a commit, Escape returns to this new
    // value.
    if (key == QChar(13) && ValidateValue() && ChangedSinceEnter()) {
        ChangeValueStep();
        SaveCommittedValue();
    }
}

void TCustomInput::EditKeyUp(int& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
    // Return ends the phase like leaving the edit does, with the same validation, though the focus
    // stays.
    if (FAcceptReturn && (key == Qt::Key_Return || key == Qt::Key_Enter))
        EditExit();
}

// --- integer input ------------------------------------------------------------------------------

TIntInput::TIntInput(QWidget* parent) : TCustomInput(parent)
{
    FNumEdit = new TNumEdit(this);
    FNumEdit->SetAlignment(TLeftRight::taRightJustify);
    FNumEdit->setFrame(false);
    FNumEdit->SetCheckRange(true);
    FNumEdit->setGeometry(0, 0, 49, 14);
    FNumEdit->SetThousands(false);
    FSpinInt = new TUpDownInt(this);
    FSpinInt->move(62 - FSpinInt->width(), 0);
    FSpinInt->resize(FSpinInt->width(), 22);
    // The up-down is tied to the edit before InitParts connects the signals. The sizes given here
    // are provisional; LayOut at the end sets the real ones.
    FSpinInt->SetAssociate(FNumEdit);
    InitParts(FNumEdit, FSpinInt);
    FSpinInt->OnBeforeChanging = [this](QObject*, bool& allow, int value) {
        if (!CancelPending() && OnBeforeChanging)
            OnBeforeChanging(this, allow, value);
    };
    // Passes on the sender it receives, unlike OnBeforeChanging above, which names the input
    // itself.
    FSpinInt->OnWrap = [this](QObject* sender, int value) {
        if (OnWrap)
            OnWrap(sender, value);
    };
    LayOut();
}

bool TIntInput::BlankIsMaxInt() const
{
    return FNumEdit->BlankIsMaxInt();
}
void TIntInput::SetBlankIsMaxInt(bool value)
{
    FNumEdit->SetBlankIsMaxInt(value);
}
bool TIntInput::LeadingZeros() const
{
    return FNumEdit->LeadingZeros();
}
void TIntInput::SetLeadingZeros(bool value)
{
    FNumEdit->SetLeadingZeros(value);
}

// With both settings on, 2147483647 stands for a blank edit and is no longer an ordinary value.
bool TIntInput::BlankMeansMaxInt() const
{
    return FNumEdit->BlankAllowed() && FNumEdit->BlankIsMaxInt();
}

void TIntInput::SetMin(int value)
{
    FSpinInt->SetMin(value);
    // With AutoRange a value below the new bound follows it and is reported: 3 becomes 5 on
    // SetMin(5). Without AutoRange it stays outside the range until it is validated.
    if (AutoRange() && FSpinInt->Position() < FSpinInt->Min()) {
        FSpinInt->SetPosition(FSpinInt->Min());
        ChangeValueStep();
    }
    FNumEdit->SetMinValue(value);
    if (ShowScrollbar())
        update();
}

void TIntInput::SetMax(int value)
{
    FSpinInt->SetMax(value);
    if (AutoRange() && FSpinInt->Position() > FSpinInt->Max()) {
        FSpinInt->SetPosition(FSpinInt->Max());
        ChangeValueStep();
    }
    FNumEdit->SetMaxValue(value);
    if (ShowScrollbar())
        update();
}

void TIntInput::SetValueClamped(int value)
{
    // The marker for blank must not be clamped to Max and shown as a number; 0 takes its place,
    // and SetValue clears the text afterwards.
    if (BlankMeansMaxInt() && value == 2147483647)
        value = 0;
    // std::clamp needs low <= high. If Min lies above Max, for instance between two setter calls,
    // the inner max makes Min win: Min 10 and Max 0 give 10.
    if (AutoRange())
        value = std::clamp(value, FSpinInt->Min(), std::max(FSpinInt->Min(), FSpinInt->Max()));
    FSpinInt->SetPosition(value);
    update();
}

void TIntInput::SetValue(int value)
{
    SetValueClamped(value);
    // Keeps the value as passed in, not the clamped one, so that 2147483647 survives and
    // RestoreCommitted can show the blank again.
    FCommitted = value;
    if (BlankMeansMaxInt() && value == 2147483647)
        FSpinInt->ClearAssociateText();
}

void TIntInput::RestoreCommitted()
{
    FSpinInt->SetPosition(FCommitted);
    // A committed blank shows blank again.
    if (BlankMeansMaxInt() && FCommitted == 2147483647)
        FSpinInt->ClearAssociateText();
    update();
}

void TIntInput::SetText(const QString& value)
{
    const QString s = value.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    long long number = 0;
    bool overflow = false;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        number = number * 10 + (s[i].unicode() - u'0');
        // Capped at 2147483648, the size of the smallest integer: "-2147483648" is still accepted,
        // "2147483648" clears the edit, and long digit strings cannot overflow number.
        if (number > 2147483648LL) {
            overflow = true;
            number = 2147483648LL;
        }
    }
    const bool whole = i == s.size() && i > digitsStart;
    // Empty text, a sign alone and numbers out of range leave the edit blank. FCommitted is not
    // touched, so Escape still returns to the earlier value.
    if (s.isEmpty() || i == digitsStart || (whole && overflow)) {
        FNumEdit->clear();
    } else if (whole) {
        const long long signedNumber = s[0] == u'-' ? -number : number;
        if (signedNumber > INT_MAX)
            FNumEdit->clear();
        else
            FSpinInt->SetPosition(int(signedNumber));
    } else {
        // Read up to the first wrong character: its digits, without the sign.
        if (overflow || number > INT_MAX)
            FNumEdit->clear();
        else
            FSpinInt->SetPosition(int(number));
    }
    if (ShowScrollbar())
        update();
}

int TIntInput::GetPercent() const
{
    // Calculated in long long because the full integer range, 4294967295, does not fit an int. The
    // division truncates: 2 in a range of 0 to 3 gives 66. The clamp covers values outside the
    // range.
    const long long range = (long long)Max() - Min();
    if (range == 0)
        return 0;
    const long long p = ((long long)Value() - Min()) * 100 / range;
    return int(std::clamp<long long>(p, 0, 100));
}

bool TIntInput::ValidateValue()
{
    // An allowed blank passes without a range check; one that is not allowed becomes Min and is
    // then checked.
    if (FNumEdit->BlankAllowed() && FNumEdit->text().isEmpty())
        return true;
    if (FNumEdit->text().isEmpty())
        FNumEdit->SetValue(Min());
    const int v = FNumEdit->Value();
    if (Min() <= v && v <= Max())
        return true;
    // A handler takes over the whole reaction: no sound and no correction, and the input counts as
    // invalid. Without one, AutoRange decides: in a range of 0 to 10, 15 becomes 10, or stays and
    // is refused.
    if (OnRangeError) {
        OnRangeError(this, QString::number(Min()), QString::number(Max()), QString::number(v));
        return false;
    }
    PlayMessageSound(SoundOnError());
    if (!AutoRange())
        return false;
    FNumEdit->SetValue(v < Min() ? Min() : Max());
    return true;
}

void TIntInput::CheckRangeError(bool aboveOnly)
{
    const int v = Value();
    // Only reports and leaves the value alone. With aboveOnly and Min 10, a 1 goes unreported, as
    // it may be the start of 15.
    if (OnRangeError && (v > Max() || (!aboveOnly && v < Min())))
        OnRangeError(this, QString::number(Min()), QString::number(Max()), QString::number(v));
}

void TIntInput::DoBtnClick(TUDBtnType button)
{
    // The edit gets the focus before OnBtnClick goes out, and its text is written anew from the
    // value.
    if (!FNumEdit->hasFocus()) {
        FNumEdit->setFocus(Qt::OtherFocusReason);
        FNumEdit->SetValueText(FNumEdit->Value(), false);
    }
    TCustomInput::DoBtnClick(button);
}

void TIntInput::EditEnter()
{
    // The base saves the start value first. The 0 set for a blank edit also becomes the committed
    // value, so Escape returns to 0.
    TCustomInput::EditEnter();
    if (FNumEdit->text().trimmed().isEmpty() && !FNumEdit->BlankAllowed())
        SetValue(0);
}

bool TIntInput::AllowNewValue(int value)
{
    // Without a handler, or while a cancel is pending, the value counts as allowed.
    bool allow = true;
    if (!CancelPending() && OnBeforeChanging)
        OnBeforeChanging(this, allow, value);
    return allow;
}

void TIntInput::SetFromScrollPos(int x)
{
    const auto f = BarFraction(x);
    if (!f)
        return;
    // The width of the range is taken as a double, since Max - Min could overflow an int. A
    // quarter of the way from -10 to 10 is 20 * 0.25 - 10 = -5.
    const int v = ClampToInt(RoundToLong((double(Max()) - Min()) * double(*f)) + Min());
    if (!AllowNewValue(v))
        return;
    // Several pixels can stand for the same integer, so only a real change is reported.
    const int before = Value();
    SetValueClamped(v);
    if (Value() != before)
        ChangeValueStep();
}

// Answers whether the value really moved, which decides in EditKeyDown about the two change
// signals.
bool TIntInput::ProposeBound(bool toMax)
{
    const int target = toMax ? Max() : Min();
    if (!AllowNewValue(target))
        return false;
    const int before = Value();
    FSpinInt->SetPosition(target);
    return Value() != before;
}

// --- float input --------------------------------------------------------------------------------

TFloatInput::TFloatInput(QWidget* parent) : TCustomInput(parent)
{
    FFloatEdit = new TFloatEdit(this);
    FFloatEdit->SetAlignment(TLeftRight::taRightJustify);
    FFloatEdit->setFrame(false);
    FFloatEdit->SetCheckRange(true);
    FFloatEdit->setGeometry(0, 0, 49, 14);
    FFloatEdit->SetPrecision(2);
    FSpinFloat = new TUpDownFloat(this);
    FSpinFloat->move(62 - FSpinFloat->width(), 0);
    FSpinFloat->resize(FSpinFloat->width(), 22);
    FSpinFloat->SetAssociate(FFloatEdit);
    FSpinFloat->SetPrecision(2);
    InitParts(FFloatEdit, FSpinFloat);
    FSpinFloat->OnBeforeChanging = [this](QObject*, bool& allow, double value) {
        if (!CancelPending() && OnBeforeChanging)
            OnBeforeChanging(this, allow, value);
    };
    LayOut();
    // An empty edit shows 0 (clamped to the range).
    if (FFloatEdit->text().trimmed().isEmpty())
        FFloatEdit->SetValue(0);
}

void TFloatInput::SetMin(double value)
{
    FSpinFloat->SetMin(value);
    if (AutoRange() && FSpinFloat->Position() < FSpinFloat->Min()) {
        FSpinFloat->SetPosition(FSpinFloat->Min());
        ChangeValueStep();
    }
    FFloatEdit->SetMinValue(value);
    update();
}

void TFloatInput::SetMax(double value)
{
    FSpinFloat->SetMax(value);
    if (AutoRange() && FSpinFloat->Position() > FSpinFloat->Max()) {
        FSpinFloat->SetPosition(FSpinFloat->Max());
        ChangeValueStep();
    }
    FFloatEdit->SetMaxValue(value);
    update();
}

void TFloatInput::SetPrecision(int value)
{
    // Both parts hold the precision, so they have to be changed together.
    FFloatEdit->SetPrecision(value);
    FSpinFloat->SetPrecision(value);
}

void TFloatInput::SetValueClamped(double value)
{
    // NaN would pass std::clamp unchanged, so it is replaced before the range is applied.
    if (!std::isfinite(value))
        value = 0;
    if (AutoRange())
        value = std::clamp(value, FSpinFloat->Min(), std::max(FSpinFloat->Min(), FSpinFloat->Max()));
    FSpinFloat->SetPosition(value);
    update();
}

void TFloatInput::SetValue(double value)
{
    SetValueClamped(value);
    FCommitted = std::isfinite(value) ? value : 0;
}

void TFloatInput::RestoreCommitted()
{
    FSpinFloat->SetPosition(FCommitted);
    update();
}

void TFloatInput::SetText(const QString& value)
{
    const QString s = value.trimmed();
    bool ok = false;
    const double number = s.toDouble(&ok);
    if (s.isEmpty() || !ok || !std::isfinite(number))
        FFloatEdit->clear();
    else
        FSpinFloat->SetPosition(number);
    if (ShowScrollbar())
        update();
}

int TFloatInput::GetPercent() const
{
    const double range = Max() - Min();
    if (range == 0)
        return 0;
    // Rounded, not truncated as in TIntInput: 2 in a range of 0 to 3 gives 67. A range too wide
    // for a double can make p non-finite, which counts as 0.
    const double p = (Value() - Min()) * 100 / range;
    if (!std::isfinite(p))
        return 0;
    return int(std::clamp<long long>(RoundToLong(p), 0, 100));
}

bool TFloatInput::ValidateValue()
{
    // There is no allowed blank here: an empty edit becomes Min, even with BlankAllowed on.
    if (FFloatEdit->text().isEmpty())
        FFloatEdit->SetValue(Min());
    const double v = FFloatEdit->Value();
    if (Min() <= v && v <= Max())
        return true;
    if (OnRangeError) {
        OnRangeError(this, FFloatEdit->DisplayText(Min()), FFloatEdit->DisplayText(Max()), FFloatEdit->DisplayText(v));
        return false;
    }
    PlayMessageSound(SoundOnError());
    if (!AutoRange())
        return false;
    FFloatEdit->SetValue(v < Min() ? Min() : Max());
    return true;
}

void TFloatInput::CheckRangeError(bool aboveOnly)
{
    const double v = Value();
    if (OnRangeError && (v > Max() || (!aboveOnly && v < Min())))
        OnRangeError(this, FFloatEdit->DisplayText(Min()), FFloatEdit->DisplayText(Max()), FFloatEdit->DisplayText(v));
}

void TFloatInput::DoBtnClick(TUDBtnType button)
{
    if (!FFloatEdit->hasFocus())
        FFloatEdit->setFocus(Qt::OtherFocusReason);
    TCustomInput::DoBtnClick(button);
}

void TFloatInput::EditEnter()
{
    TCustomInput::EditEnter();
    // A blank edit starts at Min, where the integer input starts at 0.
    if (FFloatEdit->text().trimmed().isEmpty())
        SetValue(Min());
}

bool TFloatInput::AllowNewValue(double value)
{
    bool allow = true;
    if (!CancelPending() && OnBeforeChanging)
        OnBeforeChanging(this, allow, value);
    return allow;
}

void TFloatInput::SetFromScrollPos(int x)
{
    const auto f = BarFraction(x);
    if (!f)
        return;
    // Not rounded to the precision here: 10 pixels into a bar 45 wide, a range of 0 to 1 proposes
    // 0.2222.
    const double v = (Max() - Min()) * double(*f) + Min();
    if (!AllowNewValue(v))
        return;
    const double before = Value();
    SetValueClamped(v);
    if (Value() != before)
        ChangeValueStep();
}

bool TFloatInput::ProposeBound(bool toMax)
{
    const double target = toMax ? Max() : Min();
    if (!AllowNewValue(target))
        return false;
    const double before = Value();
    FSpinFloat->SetPosition(target);
    return Value() != before;
}

// --- commit routines ----------------------------------------------------------------------------

namespace {

// The input whose inner edit the control is.
TCustomInput* InputOfEdit(QWidget* control, TCustomNumEdit*& edit)
{
    edit = qobject_cast<TCustomNumEdit*>(control);
    if (!edit)
        return nullptr;
    auto* input = qobject_cast<TCustomInput*>(edit->parentWidget());
    // The parent must also name this edit as its own, so another number edit placed inside an
    // input is not taken for it. A null control ends at the cast above.
    return input && input->Edit() == edit ? input : nullptr;
}

} // namespace

bool NumInputCommit(QWidget* control)
{
    TCustomNumEdit* edit = nullptr;
    TCustomInput* input = InputOfEdit(control, edit);
    // A control that is not the edit of such an input has nothing to commit and must not hold the
    // caller up, hence true.
    if (!input)
        return true;
    if (input->IsInputValid()) {
        SendEditMessage(edit, TEditMsg::Exit);
        return true;
    }
    // The invalid case answers false, and Exit is posted instead of sent.
    PostEditMessage(edit, TEditMsg::Exit);
    return false;
}

void NumInputRevert(QWidget* control)
{
    TCustomNumEdit* edit = nullptr;
    if (TCustomInput* input = InputOfEdit(control, edit)) {
        // The value goes back first, so the Exit posted next finds the reverted one.
        input->RevertInput();
        PostEditMessage(edit, TEditMsg::Exit);
    }
}

void NumInputBeginEdit(QWidget* control)
{
    TCustomNumEdit* edit = nullptr;
    if (InputOfEdit(control, edit))
        PostEditMessage(edit, TEditMsg::Enter);
}
