#pragma once
// The program's progress reporting for long loops. While the status window is visible its bar
// is registered as StatusProgressBar and the progress line drives it; otherwise the progress
// line draws a 2-pixel red line along the top edge of the active form or of its focused
// control. Every visible change lets the message loop run once, so the windows stay painted; the
// user's input that arrives meanwhile is dropped (ProcessMessages, platform/vcl/InputGuard.h), so
// that no command changes what the reporting operation works on.
#include <QColor>
#include <QPointer>
#include <QWidget>

class IProgressBar;
class TProgressOverlay;

// The registered progress bar (the status window's while it is visible); nullptr when none.
extern IProgressBar* StatusProgressBar;

class TProgressLine {
public:
    TProgressLine();
    ~TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // Starts a new run of maximum steps (at least 1). Without a registered bar the target is
    // the active form (onForm) or its focused control; messages lets the loop run once.
    void Start(int maximum, bool onForm, bool messages);
    // Stores the position; the bar or the line changes only when the whole percentage does.
    void SetPosition(int value);
    // One step further, while there is a bar or a target and the end is not reached.
    void Step();

    int Position() const { return FPosition; }
    int Maximum() const { return FMaximum; }
    // 0 to 100: 100 from the maximum on, 0 up to 0, else rounded (ties to even).
    int Percentage() const;
    QWidget* Target() const { return FTarget; }
    QColor BackgroundColor() const { return FBackColor; }
    QColor LineColor() const { return FLineColor; }
    // Length in pixels of the line now drawn on the target (0 when erased or no target).
    int DrawnLength() const;
    // How often the line was drawn since the last Start (a measure of the cost of reporting).
    int RedrawCount() const { return FRedraws; }

private:
    void EraseLine();
    void DrawLine();
    TProgressOverlay* Overlay();

    int FPosition = 0;
    int FMaximum = 1;
    int FShownPercent = 0;
    int FRedraws = 0;
    int FWidth = 0;
    QColor FLineColor = QColor(255, 0, 0);
    QColor FBackColor;
    QPointer<QWidget> FTarget;
    QPointer<TProgressOverlay> FOverlay;
};

// The one progress line of the program.
TProgressLine& ProgressLine();

// Start and end of the progress line's unit (first and last of the base units).
void StartProgressLineUnit();
void EndProgressLineUnit();
