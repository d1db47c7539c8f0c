#pragma once
// The user's input held away from the program while a long operation works. Printing, reading and
// writing layouts, backups, downloads and the first start's copy let the message loop run so that
// the windows stay painted and the progress moves; a command the user gave meanwhile (a new layout,
// the end of the program, an undo) would change what the operation works on. A TInputGuard lives
// for such an operation; ProcessMessages is the message loop run once by its progress reports.
//
// Contract:
//   - While any guard lives, keys, mouse buttons, the wheel, context menus, touch and tablet input,
//     drag and drop, shortcuts and requests to close a window (the window manager's, and the
//     program's own close() of such a window) reach no window of the program. They are dropped,
//     not kept: when the last guard ends, what the user sent meanwhile, also what the window system
//     has not handed over yet, is dropped as well and never delivered afterwards. Painting, timers,
//     pointer moves and every other event go on as usual.
//   - A window the operation itself runs modally after a guard began (a question, a message, the
//     disk prompt with its cancel button, a file dialog: a modal event loop or ShowModalForm
//     started since) takes input as usual, and so do its children, its pop-ups and the help opened
//     from it. So does every widget a guard admits, with what lies in it (a progress window's
//     cancel button), for as long as that guard lives.
//   - Guards nest and may end in any order. Only the GUI thread uses them; without an application
//     they do nothing.
#include <QList>
#include <QPointer>
#include <QWidget>

class TInputGuard {
public:
    TInputGuard();
    // The guard, admitting input to these widgets and whatever lies in them.
    explicit TInputGuard(const QList<QWidget*>& admitted);
    ~TInputGuard();
    TInputGuard(const TInputGuard&) = delete;
    TInputGuard& operator=(const TInputGuard&) = delete;

    // Whether a guard lives now.
    static bool Active();
    // Input events turned away since the program started (for tests and traces).
    static int Dropped();

    // A window the program runs modally without an event loop of its own (ShowModalForm's test
    // answers): counted as a modal run while the scope lives.
    class TModalRun {
    public:
        TModalRun();
        ~TModalRun();
        TModalRun(const TModalRun&) = delete;
        TModalRun& operator=(const TModalRun&) = delete;
    };

private:
    friend class TInputGuardFilter;
    void Begin();
    // Whether this guard lets the event through to the widget in window.
    bool AdmitsModal(const QWidget* window) const;
    bool AdmitsExplicitly(const QWidget* widget) const;

    QList<QPointer<QWidget>> FAdmitted;
    QPointer<QWidget> FModal; // the modal window that ran when the guard began
    QPointer<QWidget> FPopup; // the pop-up open when the guard began
    int FLoopLevel = 0;
    int FModalRuns = 0;
};

// Lets the message loop run once: the windows repaint, timers and other events are handled; input
// the user sent to the program's windows is dropped (as under a guard), unless a guard admits it.
void ProcessMessages();
