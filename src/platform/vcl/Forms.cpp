#include "platform/vcl/Forms.h"

#include <QApplication>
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
