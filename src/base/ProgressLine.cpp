#include "base/ProgressLine.h"

#include "base/ControlServices.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include <cmath>
#include <memory>

IProgressBar* StatusProgressBar = nullptr;

// The 2-pixel strip along the top of the target on which the line is drawn. It lies over the
// target's own painting and disappears when the reporting has been idle for a while, as a
// line drawn straight onto the window would vanish with its next repaint.
class TProgressOverlay : public QWidget {
public:
    explicit TProgressOverlay(QWidget* target)
        : QWidget(target)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        fIdle.setSingleShot(true);
        fIdle.setInterval(1500);
        QObject::connect(&fIdle, &QTimer::timeout, this, &QWidget::hide);
    }

    void Show(int width, const QColor& back, const QColor& line, int length)
    {
        fBack = back;
        fLine = line;
        fLength = length;
        setGeometry(0, 0, width, 2);
        raise();
        show();
        repaint();
        fIdle.start();
    }
    int Length() const { return isVisible() ? fLength : 0; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width(), 2, fBack);
        if (fLength >= 1)
            painter.fillRect(0, 0, std::min(fLength, width()), 2, fLine);
    }

private:
    QTimer fIdle;
    QColor fBack;
    QColor fLine;
    int fLength = 0;
};

TProgressLine::TProgressLine() = default;

TProgressLine::~TProgressLine() = default;

int TProgressLine::Percentage() const
{
    if (fPosition >= fMaximum)
        return 100;
    if (fPosition <= 0)
        return 0;
    return int(std::nearbyint(double(fPosition) / double(fMaximum) * 100.0));
}

int TProgressLine::DrawnLength() const
{
    return fOverlay && fTarget ? fOverlay->Length() : 0;
}

TProgressOverlay* TProgressLine::Overlay()
{
    if (!fTarget)
        return nullptr;
    if (!fOverlay || fOverlay->parentWidget() != fTarget)
        fOverlay = new TProgressOverlay(fTarget);
    return fOverlay;
}

void TProgressLine::Start(int maximum, bool onForm, bool messages)
{
    fPosition = 0;
    fMaximum = maximum <= 0 ? 1 : maximum;
    fShownPercent = 0;
    fRedraws = 0;
    if (StatusProgressBar) {
        StatusProgressBar->SetPosition(0);
        StatusProgressBar->SetMax(100);
        StatusProgressBar->SetMarquee(false);
        StatusProgressBar->Widget()->setVisible(true);
        QCoreApplication::processEvents();
        return;
    }

    if (fOverlay)
        fOverlay->hide();
    QWidget* form = QApplication::activeWindow();
    QWidget* target = form;
    if (form && !onForm)
        target = form->focusWidget();
    fTarget = target;
    if (fTarget) {
        fTarget->repaint();
        const QImage pixel = fTarget->grab(QRect(2, 1, 1, 1)).toImage();
        fBackColor = pixel.isNull() ? fTarget->palette().color(QPalette::Button) : pixel.pixelColor(0, 0);
    } else {
        fBackColor = QApplication::palette().color(QPalette::Button);
    }
    EraseLine();
    if (messages)
        QCoreApplication::processEvents();
}

void TProgressLine::SetPosition(int value)
{
    fPosition = value;
    const int percent = Percentage();
    if (percent == fShownPercent)
        return;
    const bool down = percent < fShownPercent;
    fShownPercent = percent;
    if (StatusProgressBar) {
        StatusProgressBar->SetPosition(percent);
    } else {
        if (down)
            EraseLine();
        DrawLine();
    }
    QCoreApplication::processEvents();
}

void TProgressLine::Step()
{
    if ((StatusProgressBar || fTarget) && fPosition < fMaximum)
        SetPosition(fPosition + 1);
}

void TProgressLine::EraseLine()
{
    if (TProgressOverlay* overlay = Overlay()) {
        fWidth = fTarget->width();
        overlay->Show(fWidth, fBackColor, fLineColor, 0);
    }
}

void TProgressLine::DrawLine()
{
    TProgressOverlay* overlay = Overlay();
    if (!overlay)
        return;
    fWidth = fTarget->width();
    const int length = fShownPercent * fWidth / 100;
    ++fRedraws;
    overlay->Show(fWidth, fBackColor, fLineColor, length);
}

TProgressLine& ProgressLine()
{
    static TProgressLine line;
    return line;
}

void StartProgressLineUnit()
{
    ProgressLine();
}

void EndProgressLineUnit()
{
    StatusProgressBar = nullptr;
}
