#pragma once
// The status window: a small borderless window with a message and a progress bar, shown during
// long operations. While it is visible its bar is the registered StatusProgressBar, so the
// progress line moves the bar instead of drawing its line.
//
// The window manager puts a shown window on the screen in its own time. A window hidden before it
// got there would be put there all the same, then dropped by the manager and left standing on the
// screen, unpainted, over the windows below. So showing waits (a second at most) until the window
// is on the screen, and hiding waits for that too when the showing did not see it.
//
// The window shows that the program is busy with a long operation: from ShowStatus or ShowProgress
// until it is hidden, an input guard (platform/vcl/InputGuard.h) keeps the user's input away from
// the program's windows, so that no command changes what the operation works on; what the user
// sent meanwhile is dropped.
#include "platform/vcl/InputGuard.h"

#include <QWidget>

#include <memory>

class IProgressBar;
class QFrame;
class QLabel;

class TFrmStatus : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStatus(QWidget* parent = nullptr);
    ~TFrmStatus() override;

    // Shows the message; with marquee the bar runs its marquee instead of showing progress.
    void ShowStatus(const QString& message, bool marquee);
    // Shows the message and a bar from 0 to maximum steps.
    void ShowProgress(const QString& message, double maximum);
    void ResetProgress(double maximum);
    void StepProgress();
    // Negative values count as 0.
    void SetProgress(double value);
    // Hides the window; noAnimation skips the closing animation.
    void HideStatus(bool noAnimation);

    QLabel* TxtMsg() const { return FTxtMsg; }
    IProgressBar* MyProgressBar() const { return FBar; }
    double Maximum() const { return FMaximum; }
    double Position() const { return FPosition; }
    // The percentage the bar shows now.
    int ShownPercent() const { return FShownPercent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateBar();
    void ShowWindow();
    void Animate(bool in);
    // Runs the message loop without user input until the window is on the screen (or a second
    // has passed).
    void WaitUntilOnScreen();
    // The input guard of the operation, from the first showing until the window is hidden.
    void GuardInput();

    std::unique_ptr<TInputGuard> FGuard;
    bool FHiding = false;

    QFrame* FPnStatus = nullptr;
    QLabel* FTxtMsg = nullptr;
    IProgressBar* FBar = nullptr;
    double FMaximum = 0;
    double FPosition = 0;
    int FLastPercent = 0;
    int FShownPercent = 0;
    bool FAnimate = false;
    // Set when the window system reports the window shown since the last show().
    bool FOnScreen = false;
};

// The one status window, created by the program's start once the controls library has started.
extern TFrmStatus* FrmStatus;

// Start and end of the status window's unit: create and free FrmStatus.
void StartStatusWindowUnit();
void EndStatusWindowUnit();
