#include "base/ModalForm.h"

#include "base/ControlServices.h"
#include "platform/vcl/InputGuard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {
TModalHook& ModalHook()
{
    static TModalHook hook;
    return hook;
}
} // namespace

TModalForm::TModalForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
}

QAbstractButton* TModalForm::CancelButton() const
{
    const auto buttons = findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->property("Cancel").toBool() && button->isVisibleTo(this) && button->isEnabled())
            return button;
    }
    return nullptr;
}

void TModalForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is the cancel button's short-cut; without one it does nothing.
        if (QAbstractButton* button = CancelButton())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TModalForm::reject()
{
    done(mrCancel);
}

int ShowModalForm(QDialog& form)
{
    form.setResult(mrNone);
    if (!ModalHook())
        return form.exec();

    // Answered by the test hook: shown like a modal window, driven by the hook. A long operation
    // that asks lets the window's input through, as it does in a modal window's own event loop.
    const TInputGuard::TModalRun run;
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    QCoreApplication::processEvents();
    const TModalHook hook = ModalHook(); // the hook may replace itself
    hook(form);
    QCoreApplication::processEvents();
    if (form.isVisible())
        form.done(mrNone);
    return form.result();
}

void SetModalHook(TModalHook hook)
{
    ModalHook() = std::move(hook);
}

bool HasModalHook()
{
    return bool(ModalHook());
}
