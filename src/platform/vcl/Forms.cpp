#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

QPointer<QWidget>& MainFormPointer()
{
    static QPointer<QWidget> form;
    return form;
}

TApplicationExceptionHandler ExceptionHandler = nullptr;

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

QWidget* ActiveForm()
{
    return QApplication::activeWindow();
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
