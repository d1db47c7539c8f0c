/*
 * Turns step counts into whole percentages and shows them on the registered bar or, without one,
 * on an overlay widget. Start comes first: it resets the counters and, when no bar is registered,
 * picks the target; SetPosition and Step then report against that run. The overlay is a child of
 * its target, so Qt destroys it with the target and the QPointers become null.
 */
#include "base/ProgressLine.h"

#include "base/ControlServices.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/InputGuard.h"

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
    explicit TProgressOverlay(QWidget* target) : QWidget(target)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        FIdle.setSingleShot(true);
        FIdle.setInterval(1500);
        QObject::connect(&FIdle, &QTimer::timeout, this, &QWidget::hide);
    }

    // Paints at once through repaint, because a busy loop may not return to the event loop soon.
    // Each call restarts the idle timer, so the strip hides 1.5 seconds after the last one.
    void Show(int width, const QColor& back, const QColor& line, int length)
    {
        FBack = back;
        FLine = line;
        FLength = length;
        setGeometry(0, 0, width, 2);
        raise();
        show();
        repaint();
        FIdle.start();
    }
    int Length() const { return isVisible() ? FLength : 0; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width(), 2, FBack);
        if (FLength >= 1)
            painter.fillRect(0, 0, std::min(FLength, width()), 2, FLine);
    }

private:
    QTimer FIdle;
    QColor FBack;
    QColor FLine;
    int FLength = 0;
};

TProgressLine::TProgressLine() = default;

TProgressLine::~TProgressLine() = default;

int TProgressLine::Percentage() const
{
    // Start keeps FMaximum at 1 or more, so the division is never by zero. Example: 5 of 8 is
    // 62.5, which rounds to the even 62.
    if (FPosition >= FMaximum)
        return 100;
    if (FPosition <= 0)
        return 0;
    return int(std::nearbyint(double(FPosition) / double(FMaximum) * 100.0));
}

int TProgressLine::DrawnLength() const
{
    return FOverlay && FTarget ? FOverlay->Length() : 0;
}

TProgressOverlay* TProgressLine::Overlay()
{
    if (!FTarget)
        return nullptr;
    // A target other than the overlay's parent needs an overlay of its own.
    if (!FOverlay || FOverlay->parentWidget() != FTarget)
        FOverlay = new TProgressOverlay(FTarget);
    return FOverlay;
}

void TProgressLine::Start(int maximum, bool onForm, bool messages)
{
    FPosition = 0;
    FMaximum = maximum <= 0 ? 1 : maximum;
    FShownPercent = 0;
    FRedraws = 0;
    if (StatusProgressBar) {
        StatusProgressBar->SetPosition(0);
        StatusProgressBar->SetMax(100);
        StatusProgressBar->SetMarquee(false);
        StatusProgressBar->Widget()->setVisible(true);
        ProcessMessages();
        return;
    }

    // The old strip must be hidden before the grab below: the sampled pixel (2, 1) lies in its two
    // rows, and its colour would be taken for the background.
    if (FOverlay)
        FOverlay->hide();
    QWidget* form = ActiveForm();
    QWidget* target = form;
    if (form && !onForm)
        target = form->focusWidget();
    FTarget = target;
    if (FTarget) {
        FTarget->repaint();
        const QImage pixel = FTarget->grab(QRect(2, 1, 1, 1)).toImage();
        FBackColor = pixel.isNull() ? FTarget->palette().color(QPalette::Button) : pixel.pixelColor(0, 0);
    } else {
        FBackColor = QApplication::palette().color(QPalette::Button);
    }
    EraseLine();
    if (messages)
        ProcessMessages();
}

void TProgressLine::SetPosition(int value)
{
    FPosition = value;
    const int percent = Percentage();
    // Keeps long loops cheap: with a maximum of 1000, positions 6 to 14 all give 1 percent and
    // cost one redraw and one message pass.
    if (percent == FShownPercent)
        return;
    const bool down = percent < FShownPercent;
    FShownPercent = percent;
    if (StatusProgressBar) {
        StatusProgressBar->SetPosition(percent);
    } else {
        if (down)
            EraseLine();
        DrawLine();
    }
    // Handling messages may destroy the target; the next Overlay call then returns null and
    // nothing is drawn.
    ProcessMessages();
}

void TProgressLine::Step()
{
    if ((StatusProgressBar || FTarget) && FPosition < FMaximum)
        SetPosition(FPosition + 1);
}

void TProgressLine::EraseLine()
{
    if (TProgressOverlay* overlay = Overlay()) {
        FWidth = FTarget->width();
        overlay->Show(FWidth, FBackColor, FLineColor, 0);
    }
}

void TProgressLine::DrawLine()
{
    TProgressOverlay* overlay = Overlay();
    if (!overlay)
        return;
    FWidth = FTarget->width();
    // Multiplies before dividing, as 33 / 100 alone would be 0; 33 percent of 250 pixels gives 82.
    const int length = FShownPercent * FWidth / 100;
    ++FRedraws;
    overlay->Show(FWidth, FBackColor, FLineColor, length);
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
