#pragma once
// The program's progress bar: range, position, step, orientation, a bar state (normal, error,
// paused), a text drawn centred over the bar, and a marquee mode in which a green block a
// quarter of the inner width wide runs through the bar, one pixel per interval. The marquee
// runs on a timer of the GUI thread.
#include "base/ControlServices.h"
#include "platform/vcl/SysUtils.h"

#include <QTimer>
#include <QWidget>

// A property set to a value it cannot take ("Eigenschaft %s außerhalb des gültigen Bereichs").
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

enum TProgressBarOrientation { pbHorizontal, pbVertical };
enum TProgressBarState { pbsNormal, pbsError, pbsPaused };

class TExtProgressBar : public QWidget, public IProgressBar {
    Q_OBJECT
public:
    explicit TExtProgressBar(QWidget* parent = nullptr);
    ~TExtProgressBar() override;

    QWidget* Widget() override { return this; }

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // Raises EInvalidOperation when the high end would lie below the low end; nothing changes then.
    void SetMin(int value);
    void SetMax(int value) override;
    void SetRange(int low, int high);
    // The position, kept within Min to Max.
    int Position() const { return FPosition; }
    void SetPosition(int value) override;
    int Step() const { return FStep; }
    void SetStep(int value);
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TProgressBarOrientation value);
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool value);
    bool SmoothReverse() const { return FSmoothReverse; }
    void SetSmoothReverse(bool value);
    bool Marquee() const { return FMarquee; }
    void SetMarquee(bool value) override;
    bool AnimateMarquee() const { return FAnimateMarquee; }
    void SetAnimateMarquee(bool value) override;
    // Milliseconds per pixel of the marquee block; 0 means 10.
    unsigned MarqueeInterval() const { return FMarqueeInterval; }
    void SetMarqueeInterval(unsigned value);
    TProgressBarState State() const { return FState; }
    void SetState(TProgressBarState value);
    QString Text() const { return FText; }
    void SetText(const QString& value);

    // The marquee: whether its timer runs, the block's left edge inside the bar's inner area,
    // and one step of it (what every timer tick does).
    bool MarqueeRunning() const { return FMarqueeTimer.isActive(); }
    int MarqueeBlockPos() const { return FBlockPos; }
    int MarqueeInnerWidth() const { return std::max(width() - 2, 0); }
    void MarqueeTick();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMarquee();
    void StartMarquee();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    TProgressBarOrientation FOrientation = pbHorizontal;
    bool FSmooth = false;
    bool FSmoothReverse = false;
    bool FMarquee = false;
    bool FAnimateMarquee = false;
    unsigned FMarqueeInterval = 0;
    TProgressBarState FState = pbsNormal;
    QString FText;
    QTimer FMarqueeTimer;
    int FBlockPos = 0;
};
