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

#include <cmath>

TFrmStatus* FrmStatus = nullptr;

TFrmStatus::TFrmStatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmStatus"));
    setWindowTitle(QStringLiteral("Status ..."));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(441, 92);

    fPnStatus = new QFrame(this);
    fPnStatus->setObjectName(QStringLiteral("PnStatus"));
    fPnStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fPnStatus->setGeometry(4, 4, 433, 84);

    fTxtMsg = new QLabel(fPnStatus);
    fTxtMsg->setObjectName(QStringLiteral("TxtMsg"));
    fTxtMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fTxtMsg->setGeometry(8 - 4, 16 - 4, 417, fTxtMsg->sizeHint().height());

    if (CreateProgressBar) {
        fBar = CreateProgressBar(fPnStatus);
        fBar->Widget()->setObjectName(QStringLiteral("MyProgressBar"));
        fBar->Widget()->setGeometry(72 - 4, 48 - 4, 289, 17);
        fBar->SetMax(100);
    }

    CenterFormOn(this, ckScreen);
}

TFrmStatus::~TFrmStatus()
{
    if (fBar && StatusProgressBar == fBar)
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

void TFrmStatus::ShowStatus(const QString& message, bool marquee)
{
    fTxtMsg->setText(message);
    QCoreApplication::processEvents();
    ShowWindow();
    StatusProgressBar = fBar;
    ResetProgress(0);
    if (marquee && fBar) {
        fBar->SetMarquee(true);
        fBar->SetAnimateMarquee(true);
    }
}

void TFrmStatus::ShowProgress(const QString& message, double maximum)
{
    fTxtMsg->setText(message);
    QCoreApplication::processEvents();
    StatusProgressBar = fBar;
    ResetProgress(maximum);
    ShowWindow();
}

void TFrmStatus::ResetProgress(double maximum)
{
    fMaximum = maximum;
    fPosition = 0;
    fLastPercent = 0;
    fShownPercent = 0;
    if (fBar) {
        fBar->SetPosition(0);
        fBar->SetMarquee(false);
        fBar->SetAnimateMarquee(false);
    }
}

void TFrmStatus::StepProgress()
{
    fPosition += 1;
    UpdateBar();
}

void TFrmStatus::SetProgress(double value)
{
    fPosition = value < 0 ? 0 : value;
    UpdateBar();
}

void TFrmStatus::UpdateBar()
{
    if (!isVisible())
        return;
    if (fPosition > 0 && fMaximum > 0) {
        const int percent = int(std::nearbyint(fPosition / fMaximum * 100.0));
        if (percent == fLastPercent)
            return;
        fLastPercent = percent;
        fShownPercent = percent;
    } else {
        fShownPercent = 0;
    }
    if (fBar)
        fBar->SetPosition(fShownPercent);
}

void TFrmStatus::HideStatus(bool noAnimation)
{
    if (noAnimation)
        fAnimate = false;
    if (isVisible() && fAnimate)
        Animate(false);
    hide();
    setWindowOpacity(1.0);
}

void TFrmStatus::ShowWindow()
{
    if (isVisible())
        return;
    // The desktop's setting for animated tooltips decides, each time, whether the window fades.
    fAnimate = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    if (fAnimate)
        setWindowOpacity(0.0);
    show();
    raise();
    if (fAnimate)
        Animate(true);
}

void TFrmStatus::Animate(bool in)
{
    // 200 ms, with the message loop running, as the window would slide or fade in.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const double t = std::min(1.0, clock.elapsed() / 200.0);
        setWindowOpacity(in ? t : 1.0 - t);
        QCoreApplication::processEvents();
        if (t >= 1.0)
            break;
        QThread::msleep(10);
    }
}

void TFrmStatus::hideEvent(QHideEvent* event)
{
    if (fBar) {
        fBar->SetMarquee(false);
        fBar->SetAnimateMarquee(false);
        fBar->SetPosition(0);
    }
    if (StatusProgressBar == fBar)
        StatusProgressBar = nullptr;
    QWidget::hideEvent(event);
}

void StartStatusWindowUnit()
{
    if (!FrmStatus)
        FrmStatus = new TFrmStatus();
}

void EndStatusWindowUnit()
{
    delete FrmStatus;
    FrmStatus = nullptr;
}
