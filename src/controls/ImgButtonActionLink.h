#pragma once
// Binds an image button to an action: the button follows the action's enabled state, hint (its
// tool tip) and visibility, a speed button also its checked state (as Down); the action's image
// index (the action's property "ImageIndex", an int) becomes the button's enabled and disabled
// index; an image push button also takes the action's caption (a speed button keeps its own).
// Clicking the button triggers the action. The link follows every later change of the action
// and ends with the button or the action.
#include <QObject>
#include <QPointer>

class QAction;
class TImgButton;
class TImgSpeedBtn;

class TImgButtonActionLink : public QObject {
    Q_OBJECT
public:
    // The link belongs to the button (its Qt parent).
    TImgButtonActionLink(TImgSpeedBtn* button, QAction* action);
    TImgButtonActionLink(TImgButton* button, QAction* action);

    QAction* Action() const { return FAction; }
    // Takes the action's state over into the button (done on every change of the action).
    void ActionChanged();

    // The name of the action property that holds its image index.
    static const char* const ImageIndexProperty;

private:
    void Connect(QObject* button);

    QPointer<QAction> FAction;
    QPointer<TImgSpeedBtn> FSpeedButton;
    QPointer<TImgButton> FPushButton;
};
