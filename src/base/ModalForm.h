#pragma once
// The base of the program's modal windows. A button whose "Cancel" property is set is clicked
// by Escape; the default push button is clicked by Enter; closing the window otherwise gives
// the modal result mrCancel. Modal results are the values passed to done().
//
// ShowModalForm shows such a window modally and returns its result. Tests install a modal hook
// that answers the window instead of a person: the window is then shown without a modal loop,
// the hook drives it (keys, clicks) and its result is returned.
#include <QDialog>

#include <functional>

class QAbstractButton;

class TModalForm : public QDialog {
    Q_OBJECT
public:
    explicit TModalForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The visible, enabled child button that Escape clicks, or nullptr.
    QAbstractButton* CancelButton() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

public Q_SLOTS:
    // Closing the window without a button (window manager, Alt+F4) answers mrCancel.
    void reject() override;
};

// Shows the window modally and returns its result (the value passed to done()).
int ShowModalForm(QDialog& form);

// Called with every window that ShowModalForm shows while it is set; the hook must answer the
// window (close it with a result). A window left open by the hook is closed with mrNone.
using TModalHook = std::function<void(QDialog&)>;
void SetModalHook(TModalHook hook);
bool HasModalHook();
