/*
 * Draws the small arrow button and turns mouse events into its state and signals. Mouse handlers
 * set FPressed and FMouseInside, derive FState from them, and SetState repaints on a change. One
 * timer, kept in TSpinRepeat, serves whichever button was pressed last and calls back into
 * RepeatTick, which clicks only while that button still looks pressed. A press must emit OnPress
 * before its first click, and a release stops the timer before anything else.
 */
#include "controls/SpinBtn.h"

#include "controls/ClassicPaint.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

// The auto-repeat timer all spin buttons share, made on first need and owned by the application,
// and the button it repeats for.
struct TSpinRepeat {
    QTimer* Timer = nullptr;
    // The QPointer turns null when the button is destroyed, and the timeout handler then stops the
    // timer instead of calling into a dead object.
    QPointer<TSpinBtn> Button;

    static TSpinRepeat& Get()
    {
        static TSpinRepeat repeat;
        return repeat;
    }
    void Start(TSpinBtn* button)
    {
        if (!Timer) {
            Timer = new QTimer(QCoreApplication::instance());
            QObject::connect(Timer, &QTimer::timeout, [] {
                if (TSpinRepeat::Get().Button)
                    TSpinRepeat::Get().Button->RepeatTick();
                else
                    TSpinRepeat::Get().Timer->stop();
            });
            // The application deletes the timer with itself; clearing the pointer keeps Stop and
            // RepeatInterval from using it afterwards, since this static struct lives longer.
            QObject::connect(Timer, &QObject::destroyed, [] { TSpinRepeat::Get().Timer = nullptr; });
        }
        Button = button;
        // Restarting sets the interval back to 400 ms, which an earlier hold has lowered to 100.
        Timer->start(400);
    }
    void Stop(const TSpinBtn* button)
    {
        // Only the button being served may stop the timer, so a button destroyed or released
        // elsewhere does not end another one's repeat.
        if (Timer && Button == button)
            Timer->stop();
    }
};

void DrawSpinGlyph(QPainter& painter, const QRect& rect, TSpinBtn::TSpinKind kind, const QColor& color)
{
    const bool vertical = kind == TSpinBtn::skUp || kind == TSpinBtn::skDown;
    const int across = vertical ? rect.width() : rect.height();
    const int along = vertical ? rect.height() : rect.width();
    // n rows of 1, 3, 5, ... pixels.
    const int n = std::clamp(std::min(across / 3, along / 2), 1, 4);
    // For a 10 x 7 rect and an up arrow, n is min(10 / 3, 7 / 2) = 3 and base is 5, so rows of 1,
    // 3 and 5 pixels start 2 pixels from the left and 2 from the top.
    const int base = 2 * n - 1;
    const int x0 = rect.left() + (rect.width() - (vertical ? base : n)) / 2;
    const int y0 = rect.top() + (rect.height() - (vertical ? n : base)) / 2;
    for (int i = 0; i < n; ++i) {
        // Row i counts from the tip.
        const int length = 2 * i + 1;
        const int offset = n - 1 - i;
        switch (kind) {
        case TSpinBtn::skUp: painter.fillRect(QRect(x0 + offset, y0 + i, length, 1), color); break;
        case TSpinBtn::skDown: painter.fillRect(QRect(x0 + offset, y0 + n - 1 - i, length, 1), color); break;
        case TSpinBtn::skRight: painter.fillRect(QRect(x0 + n - 1 - i, y0 + offset, 1, length), color); break;
        case TSpinBtn::skLeft: painter.fillRect(QRect(x0 + i, y0 + offset, 1, length), color); break;
        }
    }
}

TSpinBtn::TSpinBtn(TSpinKind kind, QWidget* parent) : QWidget(parent), FKind(kind)
{
    const bool vertical = kind == skUp || kind == skDown;
    resize(vertical ? 14 : 11, vertical ? 11 : 22);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMouseTracking(true);
}

TSpinBtn::~TSpinBtn()
{
    TSpinRepeat::Get().Stop(this);
}

int TSpinBtn::RepeatInterval()
{
    const TSpinRepeat& r = TSpinRepeat::Get();
    return r.Timer && r.Timer->isActive() ? r.Timer->interval() : 0;
}

void TSpinBtn::SetState(TSpinState value)
{
    if (value == FState)
        return;
    FState = value;
    update();
}

void TSpinBtn::Click()
{
    emit OnClick();
}

// The first tick shortens the wait from 400 to 100 ms. With the pointer off the button the tick
// does nothing but the timer runs on, so clicking resumes when the pointer returns.
void TSpinBtn::RepeatTick()
{
    TSpinRepeat& r = TSpinRepeat::Get();
    r.Timer->setInterval(100);
    if (FState != stPressed || !FPressed)
        return;
    try {
        Click();
    } catch (...) {
        // A click handler that throws would otherwise be called again every 100 ms.
        r.Timer->stop();
        throw;
    }
}

void TSpinBtn::mousePressEvent(QMouseEvent* e)
{
    if (!isEnabled())
        return;
    if (e->button() == Qt::LeftButton && !FPressed) {
        FPressed = true;
        FMouseInside = true;
        SetState(stPressed);
        emit OnPress(1);
        Click();
    }
    if (FAutoRepeat)
        TSpinRepeat::Get().Start(this);
}

// Qt keeps sending moves to the pressed widget even outside its area, so the position decides
// whether it still looks pressed.
void TSpinBtn::mouseMoveEvent(QMouseEvent* e)
{
    if (FPressed)
        PointerInside(rect().contains(e->position().toPoint()));
}

void TSpinBtn::mouseReleaseEvent(QMouseEvent* e)
{
    TSpinRepeat::Get().Stop(this);
    if (e->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    // A button disabled during the hold keeps its disabled state, yet still reports the release
    // below.
    if (isEnabled()) {
        FMouseInside = rect().contains(e->position().toPoint());
        SetState(FMouseInside ? stHot : stNormal);
    }
    // Every press ends with a release, so that no hold outlives the mouse button.
    emit OnRelease(1);
}

void TSpinBtn::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A quick second press is another press.
    mousePressEvent(e);
}

void TSpinBtn::PointerInside(bool inside)
{
    if (inside == FMouseInside)
        return;
    FMouseInside = inside;
    if (isEnabled())
        SetState(inside ? (FPressed ? stPressed : stHot) : stNormal);
}

void TSpinBtn::enterEvent(QEnterEvent* e)
{
    PointerInside(true);
    QWidget::enterEvent(e);
}

void TSpinBtn::leaveEvent(QEvent* e)
{
    PointerInside(false);
    QWidget::leaveEvent(e);
}

void TSpinBtn::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        // Leaving stPressed here also silences the repeat ticks of a hold in progress.
        FState = isEnabled() ? stNormal : stDisabled;
        update();
    }
    QWidget::changeEvent(e);
}

void TSpinBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent means Qt erases nothing beforehand, so the whole area must be filled
    // here.
    painter.fillRect(rect(), QColorOf(clBtnFace));
    QRect r = rect();
    const bool pressed = FState == stPressed;
    if (pressed) {
        r.translate(1, 1);
        FrameLine(painter, r, QColorOf(clBtnShadow), QColorOf(clBtnShadow));
        r.adjust(1, 1, -1, -1);
    } else {
        FrameLine(painter, r, QColorOf(clBtnHighlight), QColorOf(cl3DDkShadow));
        FrameLine(painter, r, QColorOf(cl3DLight), QColorOf(clBtnShadow));
    }
    if (FState == stDisabled) {
        // The highlight copy goes first, one pixel down and right, so that the shadow copy covers
        // it except along the edge.
        DrawSpinGlyph(painter, r.translated(1, 1), FKind, QColorOf(clBtnHighlight));
        DrawSpinGlyph(painter, r, FKind, QColorOf(clBtnShadow));
    } else {
        DrawSpinGlyph(painter, r, FKind, QColorOf(clBtnText));
    }
}
