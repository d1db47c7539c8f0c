#pragma once
// Hints: the program-wide hint texts, the application's hint settings and hint routing, and the
// one hint window through which a dialog shows a hint for a control of its choosing.
//
// Hint texts (TTextPool): a hint that begins with "#" is a key, replaced by the text stored
// under it ("<???>" when there is none; keys are compared without regard to case); then every
// "~" becomes a line break (a lone carriage return, shown as a line break).
//
// Hint routing: the hint about to be shown for a control passes the control's own handler
// (controls that are THintSource), then the application's hint filter (the main window installs
// the text lookup there), and shows as a tooltip in the application's hint colour for its hide
// pause.
//
// The hint window (TMyHintWindow): ShowHintFor shows a text for a control after the hint pause
// (at once when a hint is showing already and the short pause is 0) below the mouse cursor; it
// hides after the hide time. A mouse watch every 100 ms hides it as soon as the cursor is over no
// window of the program. States: idle (no control), pending (show timer running), shown (hide
// timer running), expired (hidden by the hide timer, the control still current, so a further
// ShowHintFor for it does nothing).
#include "drawing/ColorStuff.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

class QTimer;

// --- hint texts --------------------------------------------------------------------------------

class TTextPool {
public:
    // Adds a pair; a second text under a key already present is ignored.
    void AddText(const QString& key, const QString& text);
    // The text stored under key, or "<???>".
    QString GetText(const QString& key) const;
    // Looks a "#" hint up and turns every "~" into a carriage return; an empty hint stays empty.
    void ExpandHint(QString& hint) const;
    int Count() const { return int(FTexts.size()); }

private:
    struct TKeyLess {
        bool operator()(const QString& a, const QString& b) const
        {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        }
    };
    std::map<QString, QString, TKeyLess> FTexts;
};

// The program-wide hint texts; nullptr before StartHintTexts and after EndHintTexts.
TTextPool* TextPool();
// Creates the pool with the program's 15 texts, sets the application's hint colour to $E0FFFF
// and multiplies its hide pause by 5. Nothing when the pool exists already.
void StartHintTexts();
// Frees the pool and gives the two hint settings their former values.
void EndHintTexts();

// --- application hint settings and routing ------------------------------------------------------

// (sender, hint): the hint text about to be shown for the control; the handler may change it.
using TOnGetHintStr = std::function<void(QWidget* sender, QString& hint)>;

// A control that lets its form supply or change its hint text.
class THintSource {
public:
    virtual ~THintSource() = default;
    TOnGetHintStr OnGetHintStr;
};

struct THintSettings {
    TColor HintColor = clInfoBk;
    int HintPause = 500;      // ms before a hint shows
    int HintShortPause = 0;   // ms before the next hint shows while one is showing
    int HintHidePause = 2500; // ms a hint stays
    // The application's hint filter: every hint of a control passes it before it shows.
    std::function<void(QString& hint)> OnShowHint;
};
THintSettings& ApplicationHintSettings();

// The hint a control shows now: its tooltip, changed by its own handler and then the
// application's filter.
QString ControlHintText(QWidget* control);
// Shows the control's hint at a screen point; an empty hint hides the tooltip.
void ShowControlHint(QWidget* control, const QPoint& globalPos);
// Routes the tooltip of every widget of the program through ShowControlHint (the main window
// installs it once); nothing when it is installed already.
void InstallHintRouting();

// --- hint window ---------------------------------------------------------------------------------

class TMyHintWindow : public QWidget {
    Q_OBJECT
public:
    // The timer modes: show the hint, or hide it.
    enum TTimerMode { tmShow = 0, tmHide = 1 };

    // Takes the application's hint settings and starts the mouse watch.
    explicit TMyHintWindow(QWidget* parent = nullptr);
    ~TMyHintWindow() override;

    // Shows text as the hint of control, in color (clNone: the default colour), after the
    // appropriate pause. Nothing when control is current already.
    void ShowHintFor(QWidget* control, const QString& text, TColor color);
    // Forgets the control, hides the window and stops the pending timer.
    void HideHint();

    TColor DefaultColor() const { return FDefaultColor; }
    int HintPause() const { return FHintPause; }
    void SetHintPause(int ms) { FHintPause = ms; }
    int ShortPause() const { return FShortPause; }
    void SetShortPause(int ms) { FShortPause = ms; }
    int HideTime() const { return FHideTime; }
    void SetHideTime(int ms) { FHideTime = ms; }
    // The mouse watch's period (100 ms).
    int WatchInterval() const;
    void SetWatchInterval(int ms);

    QWidget* CurrentControl() const { return FControl; }
    const QString& CurrentText() const { return FText; }
    TColor HintColor() const { return FColor; }
    bool Shown() const { return FShown; }
    bool TimerActive() const;
    TTimerMode TimerMode() const { return FTimerMode; }
    // The hint's distance below the cursor's hot spot.
    static int CursorOffset(const QCursor& cursor);

    // Whether a window of the program is active (a hint shows only then); replaceable by tests.
    std::function<bool()> ProgramInForeground;
    // Whether a window of the program lies under a screen point; replaceable by tests.
    std::function<bool(const QPoint& globalPos)> ProgramWindowAt;
    // The cursor's screen position; replaceable by tests.
    std::function<QPoint()> CursorPos;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void StartTimer(int delay, TTimerMode mode);
    void TimerStep();
    void ShowAt(const QPoint& pos);
    void WatchStep();
    QString DisplayText() const;

    TColor FDefaultColor;
    int FHintPause;
    int FShortPause;
    int FHideTime;
    QPointer<QWidget> FControl;
    QMetaObject::Connection FControlGone;
    QString FText;
    TColor FColor;
    bool FShown = false;
    TTimerMode FTimerMode = tmShow;
    QTimer* FTimer;
    QTimer* FWatch;
};

// The program-wide hint window; nullptr before StartHintWindow and after EndHintWindow.
TMyHintWindow* HintWindow();
void StartHintWindow();
void EndHintWindow();
