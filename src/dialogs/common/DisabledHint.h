#pragma once
// TDisabledHintWatch: the hint over the disabled controls of a group (the direction buttons of
// the text formatting, for one). Disabled controls get no mouse events, so the watch follows the
// mouse over the group and looks the control up itself: over a disabled direct child of the
// group the hint window shows the text answered for it, in the colour given; over an enabled
// control, over no control and when the mouse leaves the group it hides.
#include "controls/MyHint.h"
#include "drawing/ColorStuff.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

class TDisabledHintWatch : public QObject {
public:
    using TText = std::function<QString(QWidget* control)>;
    // Owned by the group.
    TDisabledHintWatch(QWidget* group, TMyHintWindow& hint, TText text, TColor colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MouseMove(const QPoint& pos);

    QWidget* FGroup;
    QPointer<TMyHintWindow> FHint; // gone first when its owner goes
    TText FText;
    TColor FColour;
};
