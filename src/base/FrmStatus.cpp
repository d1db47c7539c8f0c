/*
 * Shows a message and a bar during a long operation and keeps user input out until it ends.
 * ShowStatus and ShowProgress take the input guard, register the bar as StatusProgressBar and
 * bring the window up; steps then pass through UpdateBar, and HideStatus undoes it all. Showing,
 * hiding and fading run the message loop, so other code of the program can run inside these calls.
 */
#include "base/FrmStatus.h"

#include "base/Basics.h"
#include "base/ControlServices.h"
#include "base/ProgressLine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QThread>
#include <QWindow>

#include <cmath>

TFrmStatus* FrmStatus = nullptr;

TFrmStatus::TFrmStatus(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmStatus"));
    setWindowTitle(QStringLiteral("Status ..."));
    // The window must not take the focus from the one the user was working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(441, 92);

    FPnStatus = new QFrame(this);
    FPnStatus->setObjectName(QStringLiteral("PnStatus"));
    FPnStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FPnStatus->setGeometry(4, 4, 433, 84);

    FTxtMsg = new QLabel(FPnStatus);
    FTxtMsg->setObjectName(QStringLiteral("TxtMsg"));
    FTxtMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Positions count from the panel, which itself sits at 4, 4; taking 4 off puts the label at 8,
    // 16 of the window.
    FTxtMsg->setGeometry(8 - 4, 16 - 4, 417, FTxtMsg->sizeHint().height());

    if (CreateProgressBar) {
        FBar = CreateProgressBar(FPnStatus);
        FBar->Widget()->setObjectName(QStringLiteral("MyProgressBar"));
        FBar->Widget()->setGeometry(72 - 4, 48 - 4, 289, 17);
        FBar->SetMax(100);
    }

    CenterFormOn(this, ckScreen);
}

TFrmStatus::~TFrmStatus()
{
    FGuard.reset();
    // The registered pointer must not outlive the bar, which goes with this window.
    if (FBar && StatusProgressBar == FBar)
        StatusProgressBar = nullptr;
}

void TFrmStatus::paintEvent(QPaintEvent*)
{
    // The thin border of the popup.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFrmStatus::GuardInput()
{
    // An operation may show several messages in turn; they all share the guard taken by the first.
    if (!FGuard)
        FGuard = std::make_unique<TInputGuard>();
}

void TFrmStatus::ShowStatus(const QString& message, bool marquee)
{
    GuardInput();
    FTxtMsg->setText(message);
    ProcessMessages();
    ShowWindow();
    StatusProgressBar = FBar;
    // Resetting also switches the marquee off, so it has to come before the marquee is started
    // below.
    ResetProgress(0);
    if (marquee && FBar) {
        FBar->SetMarquee(true);
        FBar->SetAnimateMarquee(true);
    }
}

void TFrmStatus::ShowProgress(const QString& message, double maximum)
{
    GuardInput();
    FTxtMsg->setText(message);
    ProcessMessages();
    StatusProgressBar = FBar;
    ResetProgress(maximum);
    ShowWindow();
}

void TFrmStatus::ResetProgress(double maximum)
{
    FMaximum = maximum;
    FPosition = 0;
    FLastPercent = 0;
    FShownPercent = 0;
    if (FBar) {
        FBar->SetPosition(0);
        FBar->SetMarquee(false);
        FBar->SetAnimateMarquee(false);
    }
}

void TFrmStatus::StepProgress()
{
    FPosition += 1;
    UpdateBar();
}

void TFrmStatus::SetProgress(double value)
{
    FPosition = value < 0 ? 0 : value;
    UpdateBar();
}

void TFrmStatus::UpdateBar()
{
    // While hidden, the position is still counted but the bar is left alone.
    if (!isVisible())
        return;
    if (FPosition > 0 && FMaximum > 0) {
        // The bar is touched only when the whole percentage changes: with a maximum of 300, step 1
        // is 0.33 and rounds to the 0 already shown, step 2 is 0.67 and moves the bar to 1.
        const int percent = int(std::nearbyint(FPosition / FMaximum * 100.0));
        if (percent == FLastPercent)
            return;
        FLastPercent = percent;
        FShownPercent = percent;
    } else {
        FShownPercent = 0;
    }
    if (FBar)
        FBar->SetPosition(FShownPercent);
}

void TFrmStatus::HideStatus(bool noAnimation)
{
    if (noAnimation)
        FAnimate = false;
    if (isVisible())
        WaitUntilOnScreen();
    if (isVisible() && FAnimate)
        Animate(false);
    // Tells hideEvent that this hiding is ours, so it leaves the guard in place; the guard is then
    // released here, as the last step.
    FHiding = true;
    hide();
    FHiding = false;
    // Fading out leaves the opacity at 0; without this a later showing without animation would be
    // invisible.
    setWindowOpacity(1.0);
    // The operation is over: what the user sent meanwhile is dropped, then input flows again.
    FGuard.reset();
}

void TFrmStatus::ShowWindow()
{
    if (isVisible())
        return;
    // The desktop's setting for animated tooltips decides, each time, whether the window fades.
    FAnimate = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    if (FAnimate)
        setWindowOpacity(0.0);
    // The window system's window is made now, so that its first word is heard.
    if (!windowHandle())
        winId();
    // Installing the same filter again at a later showing does not double it, as Qt keeps one
    // entry per filter object.
    windowHandle()->installEventFilter(this);
    // Cleared before show(), so that only an expose event of this showing can end the wait.
    FOnScreen = false;
    show();
    raise();
    WaitUntilOnScreen();
    if (FAnimate)
        Animate(true);
}

void TFrmStatus::WaitUntilOnScreen()
{
    QElapsedTimer clock;
    clock.start();
    // Visibility is tested on every turn because the events handled here may hide the window, and
    // then no expose would come. The time limit keeps a silent window system from blocking the
    // operation.
    while (!FOnScreen && isVisible() && clock.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!FOnScreen)
            QThread::msleep(1);
    }
}

bool TFrmStatus::eventFilter(QObject* watched, QEvent* event)
{
    // The window system's word that the window is on the screen (or off it again).
    if (event->type() == QEvent::Expose && watched == windowHandle())
        FOnScreen = windowHandle()->isExposed();
    return QWidget::eventFilter(watched, event);
}

void TFrmStatus::Animate(bool in)
{
    // 200 ms, with the message loop running, as the window would slide or fade in.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Opacity follows the clock, not a count of steps: after 50 ms t is 0.25, and slow message
        // handling makes the fade coarser but hardly longer. The cap makes the last step land
        // exactly on 1.
        const double t = std::min(1.0, clock.elapsed() / 200.0);
        setWindowOpacity(in ? t : 1.0 - t);
        ProcessMessages();
        if (t >= 1.0)
            break;
        QThread::msleep(10);
    }
}

void TFrmStatus::hideEvent(QHideEvent* event)
{
    if (FBar) {
        FBar->SetMarquee(false);
        FBar->SetAnimateMarquee(false);
        FBar->SetPosition(0);
    }
    // Another bar may have been registered meanwhile; only our own is taken out.
    if (StatusProgressBar == FBar)
        StatusProgressBar = nullptr;
    QWidget::hideEvent(event);
    // Hidden otherwise than by HideStatus (with its owner): the operation's guard ends too.
    if (!FHiding)
        FGuard.reset();
}

void StartStatusWindowUnit()
{
    if (!FrmStatus)
        FrmStatus = new TFrmStatus();
}

void EndStatusWindowUnit()
{
    delete FrmStatus;
    // Cleared so that StartStatusWindowUnit can create the window again.
    FrmStatus = nullptr;
}
