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

    int Min() const { return fMin; }
    int Max() const { return fMax; }
    // Raises EInvalidOperation when the high end would lie below the low end; nothing changes then.
    void SetMin(int value);
    void SetMax(int value) override;
    void SetRange(int low, int high);
    // The position, kept within Min to Max.
    int Position() const { return fPosition; }
    void SetPosition(int value) override;
    int Step() const { return fStep; }
    void SetStep(int value);
    TProgressBarOrientation Orientation() const { return fOrientation; }
    void SetOrientation(TProgressBarOrientation value);
    bool Smooth() const { return fSmooth; }
    void SetSmooth(bool value);
    bool SmoothReverse() const { return fSmoothReverse; }
    void SetSmoothReverse(bool value);
    bool Marquee() const { return fMarquee; }
    void SetMarquee(bool value) override;
    bool AnimateMarquee() const { return fAnimateMarquee; }
    void SetAnimateMarquee(bool value) override;
    // Milliseconds per pixel of the marquee block; 0 means 10.
    unsigned MarqueeInterval() const { return fMarqueeInterval; }
    void SetMarqueeInterval(unsigned value);
    TProgressBarState State() const { return fState; }
    void SetState(TProgressBarState value);
    QString Text() const { return fText; }
    void SetText(const QString& value);

    // The marquee: whether its timer runs, the block's left edge inside the bar's inner area,
    // and one step of it (what every timer tick does).
    bool MarqueeRunning() const { return fMarqueeTimer.isActive(); }
    int MarqueeBlockPos() const { return fBlockPos; }
    int MarqueeInnerWidth() const { return std::max(width() - 2, 0); }
    void MarqueeTick();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMarquee();
    void StartMarquee();

    int fMin = 0;
    int fMax = 100;
    int fPosition = 0;
    int fStep = 10;
    TProgressBarOrientation fOrientation = pbHorizontal;
    bool fSmooth = false;
    bool fSmoothReverse = false;
    bool fMarquee = false;
    bool fAnimateMarquee = false;
    unsigned fMarqueeInterval = 0;
    TProgressBarState fState = pbsNormal;
    QString fText;
    QTimer fMarqueeTimer;
    int fBlockPos = 0;
};
