/*
 * Holds the main window and the exception handler in file-level state and picks the owner for new
 * dialogs. ActiveForm starts from Qt's active window and, when StandsAside finds it or a parent
 * marked, tries the modal dialog and then MainForm. The mark is a dynamic property of the widget,
 * so no separate list needs upkeep.
 */
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// The QPointer turns null when the window is destroyed, so MainForm then falls back to its search
// instead of returning a dangling pointer.
QPointer<QWidget>& MainFormPointer()
{
    static QPointer<QWidget> form;
    return form;
}

TApplicationExceptionHandler ExceptionHandler = nullptr;

const char* const StandsAsideProperty = "StandsAside";

} // namespace

QWidget* MainForm()
{
    if (QWidget* form = MainFormPointer().data())
        return form;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

void SetMainForm(QWidget* form)
{
    MainFormPointer() = form;
}

void MarkStandsAside(QWidget* window)
{
    if (window)
        window->setProperty(StandsAsideProperty, true);
}

bool StandsAside(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(StandsAsideProperty).toBool())
            return true;
    return false;
}

QWidget* ActiveForm()
{
    QWidget* active = QApplication::activeWindow();
    if (!active || !StandsAside(active))
        return active;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !StandsAside(modal))
        return modal;
    // The main window can be marked too; then the dialog gets no owner.
    QWidget* main = MainForm();
    return main && !StandsAside(main) ? main : nullptr;
}

TRect ScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->geometry()) : TRect{};
}

void SetApplicationExceptionHandler(TApplicationExceptionHandler handler)
{
    ExceptionHandler = handler;
}

void HandleApplicationException(const std::exception& error)
{
    if (ExceptionHandler)
        ExceptionHandler(error);
    else
        qWarning("%s", error.what());
}
