#include "platform/vcl/InputGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QPointerEvent>
#include <QWindow>

#include <algorithm>
#include <vector>

// Turns away the input of the program's windows while guards live; installed with the first
// guard, so that it sees every event before the program's own filters (the F1 key's).
class TInputGuardFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets through what the guards admit; with no widget to judge, nothing.
    static bool Admitted(QObject* receiver, const QEvent* event);
};

namespace {

std::vector<TInputGuard*>& Guards()
{
    static std::vector<TInputGuard*> guards;
    return guards;
}

QPointer<TInputGuardFilter>& Filter()
{
    static QPointer<TInputGuardFilter> filter;
    return filter;
}

int ModalRuns = 0;
int DroppedEvents = 0;

int LoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Input of the user; a close request only where it asks to close a window.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::FileOpen:
    case QEvent::Close: return true;
    default: return false;
    }
}

// The widget an event goes to: the widget itself; for a top-level window of the window system, the
// widget under the pointer (pointer events) or the focused widget (keys) of its widget; for a
// receiver of another kind (an action, a short-cut), the nearest widget that holds it.
QWidget* WidgetOf(QObject* receiver, const QEvent* event)
{
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver);
    if (receiver->isWindowType()) {
        const auto* window = static_cast<QWindow*>(receiver);
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget* widget : widgets) {
            if (widget->windowHandle() != window)
                continue;
            QWidget* inside = nullptr;
            if (event->isPointerEvent()) {
                const auto* pointer = static_cast<const QPointerEvent*>(event);
                if (pointer->pointCount() > 0)
                    inside = widget->childAt(pointer->points().front().position().toPoint());
            } else if (event->isInputEvent()) {
                inside = widget->focusWidget();
            }
            return inside ? inside : widget;
        }
        return nullptr;
    }
    for (QObject* up = receiver->parent(); up; up = up->parent())
        if (up->isWidgetType())
            return static_cast<QWidget*>(up);
    return nullptr;
}

// Whether the widget is the ancestor or lies in it, across windows.
bool Within(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

bool TInputGuardFilter::Admitted(QObject* receiver, const QEvent* event)
{
    const QWidget* widget = WidgetOf(receiver, event);
    if (!widget)
        return false;
    const auto& guards = Guards();
    if (std::any_of(guards.begin(), guards.end(),
                    [widget](const TInputGuard* g) { return g->AdmitsExplicitly(widget); }))
        return true;
    const QWidget* window = widget->window();
    return std::all_of(guards.begin(), guards.end(), [window](const TInputGuard* g) { return g->AdmitsModal(window); });
}

bool TInputGuardFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!IsInput(type) || Guards().empty())
        return false;
    if (type == QEvent::Close && !watched->isWindowType()
        && !(watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()))
        return false;
    if (Admitted(watched, event))
        return false;
    ++DroppedEvents;
    // A refused close leaves the window open; a refused drag shows that nothing can be dropped.
    event->ignore();
    return true;
}

TInputGuard::TInputGuard()
{
    Begin();
}

TInputGuard::TInputGuard(const QList<QWidget*>& admitted)
{
    for (QWidget* widget : admitted)
        if (widget)
            FAdmitted += widget;
    Begin();
}

void TInputGuard::Begin()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    FModal = QApplication::activeModalWidget();
    FPopup = QApplication::activePopupWidget();
    FLoopLevel = LoopLevel();
    FModalRuns = ModalRuns;
    Guards().push_back(this);
    if (!Filter()) {
        Filter() = new TInputGuardFilter;
        QCoreApplication::instance()->installEventFilter(Filter());
    }
}

TInputGuard::~TInputGuard()
{
    auto& guards = Guards();
    const auto it = std::find(guards.begin(), guards.end(), this);
    if (it == guards.end())
        return;
    if (guards.size() == 1) {
        // The last one: what the user sent meanwhile is dropped now, also what the window system
        // still holds (a round trip to it hands over everything it has made so far).
        try {
            QCoreApplication::processEvents();
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QGuiApplication::sync();
            QCoreApplication::processEvents();
        } catch (...) {
            // The window of an event may fail; the guard ends all the same.
        }
    }
    guards.erase(std::find(guards.begin(), guards.end(), this));
    if (guards.empty() && Filter())
        delete Filter().data();
}

bool TInputGuard::Active()
{
    return !Guards().empty();
}

int TInputGuard::Dropped()
{
    return DroppedEvents;
}

bool TInputGuard::AdmitsExplicitly(const QWidget* widget) const
{
    return std::any_of(FAdmitted.begin(), FAdmitted.end(),
                       [widget](const QPointer<QWidget>& admitted) { return admitted && Within(widget, admitted); });
}

bool TInputGuard::AdmitsModal(const QWidget* window) const
{
    if (LoopLevel() <= FLoopLevel && ModalRuns <= FModalRuns)
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == FModal)
        return false;
    if (Within(window, modal))
        return true;
    // A pop-up without a parent (a completer's list) of that window.
    const QWidget* popup = QApplication::activePopupWidget();
    return popup && popup != FPopup && popup == window;
}

TInputGuard::TModalRun::TModalRun()
{
    ++ModalRuns;
}

TInputGuard::TModalRun::~TModalRun()
{
    --ModalRuns;
}

void ProcessMessages()
{
    if (!QCoreApplication::instance())
        return;
    // Under the guards of an operation they decide alone (a question it asks takes its answer).
    if (TInputGuard::Active()) {
        QCoreApplication::processEvents();
        return;
    }
    const TInputGuard guard;
    QCoreApplication::processEvents();
}
