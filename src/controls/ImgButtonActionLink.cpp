/*
 * Mirrors an action's state into one of two button types and sends clicks back to the action. Each
 * constructor fills one button pointer, and ActionChanged uses it to tell the types apart. The
 * pointers clear themselves when their object dies, after which the calls do nothing.
 */
#include "controls/ImgButtonActionLink.h"

#include "controls/ImgButton.h"
#include "controls/SpeedBtn.h"

#include <QAction>

const char* const TImgButtonActionLink::ImageIndexProperty = "ImageIndex";

TImgButtonActionLink::TImgButtonActionLink(TImgSpeedBtn* button, QAction* action)
    : QObject(button), FAction(action), FSpeedButton(button)
{
    Connect(button);
    if (button)
        connect(button, &TCustomSpeedBtn::OnClick, this, [this] {
            if (FAction && FAction->isEnabled())
                FAction->trigger();
        });
}

TImgButtonActionLink::TImgButtonActionLink(TImgButton* button, QAction* action)
    : QObject(button), FAction(action), FPushButton(button)
{
    Connect(button);
    if (button)
        connect(button, &QPushButton::clicked, this, [this] {
            if (FAction && FAction->isEnabled())
                FAction->trigger();
        });
}

void TImgButtonActionLink::Connect(QObject* button)
{
    if (!button || !FAction)
        return;
    connect(FAction, &QAction::changed, this, &TImgButtonActionLink::ActionChanged);
    // The signal reports only later changes, so the present state is copied once here.
    ActionChanged();
}

void TImgButtonActionLink::ActionChanged()
{
    if (!FAction)
        return;
    QWidget* button = FSpeedButton ? static_cast<QWidget*>(FSpeedButton.data()) : FPushButton.data();
    if (!button)
        return;
    button->setEnabled(FAction->isEnabled());
    button->setToolTip(FAction->toolTip());
    // show() on a widget without a parent would open it as a window of its own.
    if (!FAction->isVisible())
        button->hide();
    else if (button->parentWidget())
        button->show();
    bool ok = false;
    // Without a numeric property ok is false and the button keeps its indices.
    const int index = FAction->property(ImageIndexProperty).toInt(&ok);
    if (FSpeedButton) {
        if (FAction->isCheckable())
            FSpeedButton->SetDown(FAction->isChecked());
        if (ok) {
            FSpeedButton->SetEnabledIndex(index);
            FSpeedButton->SetDisabledIndex(index);
        }
    } else {
        FPushButton->setText(FAction->text());
        if (ok) {
            // Also resets the button's kind to bkCustom, so the action's picture replaces the
            // kind's.
            FPushButton->SetEnabledIndex(index);
            FPushButton->SetDisabledIndex(index);
        }
    }
    button->update();
}
