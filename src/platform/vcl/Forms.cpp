#include "platform/vcl/Forms.h"

#include <QApplication>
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
    return MainFormPointer().data();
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
