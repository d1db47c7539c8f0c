/*
 * Filters the group's own events and traces each mouse move from the widget under the cursor up to
 * a direct child of the group, whose enabled state decides whether the hint shows or hides.
 */
#include "dialogs/common/DisabledHint.h"

#include "controls/MyHint.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

TDisabledHintWatch::TDisabledHintWatch(QWidget* group, TMyHintWindow& hint, TText text, TColor colour)
    : QObject(group), FGroup(group), FHint(&hint), FText(std::move(text)), FColour(colour)
{
    // Without tracking, Qt sends move events only while a button is held, so plain hovering would
    // show nothing.
    FGroup->setMouseTracking(true);
    FGroup->installEventFilter(this);
}

bool TDisabledHintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!FHint)
        return QObject::eventFilter(watched, event);
    if (watched == FGroup && event->type() == QEvent::MouseMove)
        MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (watched == FGroup && event->type() == QEvent::Leave)
        FHint->HideHint();
    return QObject::eventFilter(watched, event);
}

void TDisabledHintWatch::MouseMove(const QPoint& pos)
{
    QWidget* control = FGroup->childAt(pos);
    // childAt can answer a nested widget, so climb until the group is the parent.
    while (control && control->parentWidget() != FGroup)
        control = control->parentWidget();
    if (!control || control->isEnabled()) {
        FHint->HideHint();
        return;
    }
    FHint->ShowHintFor(control, FText ? FText(control) : QString(), FColour);
}
