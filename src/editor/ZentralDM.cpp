#include "editor/ZentralDM.h"

#include "document/LayoutDokument.h"

#include <QEvent>
#include <QKeyEvent>

bool TKeyNudge::Applies(const TLayoutDokument& document, const TNudgeKey& key)
{
    const bool arrow = key.Key == Qt::Key_Left || key.Key == Qt::Key_Right || key.Key == Qt::Key_Up
                       || key.Key == Qt::Key_Down;
    return key.Press && arrow && (key.Shift || key.Ctrl) && !document.Selection().IsEmpty();
}

bool TKeyNudge::HandleKey(TLayoutDokument& document, const TNudgeKey& key)
{
    if (!key.Press) {
        // A repeated key sends release and press in pairs; only a real release ends the run.
        if (!key.AutoRepeat)
            document.EndSequence();
        return false;
    }
    if (!Applies(document, key))
        return false;
    float dx = 0;
    float dy = 0;
    if (key.Key == Qt::Key_Left)
        dx = -NudgeStep;
    else if (key.Key == Qt::Key_Right)
        dx = NudgeStep;
    else if (key.Key == Qt::Key_Up)
        dy = -NudgeStep;
    else
        dy = NudgeStep;
    if (key.Shift) {
        document.EndMoveSequence();
        document.ResizeSelection(dx, dy, true);
    } else {
        document.EndResizeSequence();
        document.MoveSelection(dx, dy, true);
    }
    return true;
}

TKeyNudgeFilter::TKeyNudgeFilter(QObject* parent) : QObject(parent) {}

bool TKeyNudgeFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // An unconsumed key travels on to the parents of its receiver and comes through here again:
    // harmless, since a press that is not consumed changes nothing and a release only ends the
    // sequences.
    if (!MainWindowActive || !MainWindowActive())
        return false;
    TLayoutDokument* document = Document ? Document() : nullptr;
    if (!document)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    TNudgeKey key;
    key.Press = type != QEvent::KeyRelease;
    key.Key = keyEvent->key();
    key.Shift = keyEvent->modifiers().testFlag(Qt::ShiftModifier);
    key.Ctrl = keyEvent->modifiers().testFlag(Qt::ControlModifier);
    key.AutoRepeat = keyEvent->isAutoRepeat();
    if (type == QEvent::ShortcutOverride) {
        // The nudge keys are no short-cuts of the menus while they would move something.
        if (TKeyNudge::Applies(*document, key)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (!TKeyNudge::HandleKey(*document, key))
        return false;
    if (AfterNudge)
        AfterNudge();
    return true;
}
