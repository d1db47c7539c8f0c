#include "editor/start/ZentralDM.h"

#include "document/LayoutDokument.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

bool TKeyNudge::Applies(const TLayoutDokument& document, const TNudgeKey& key)
{
    const bool arrow =
        key.Key == Qt::Key_Left || key.Key == Qt::Key_Right || key.Key == Qt::Key_Up || key.Key == Qt::Key_Down;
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

namespace {

// How long an unmarked release waits for the press of its repeat pair.
constexpr int ReleaseGraceMs = 60;

} // namespace

TKeyNudgeFilter::TKeyNudgeFilter(QObject* parent) : QObject(parent)
{
}

void TKeyNudgeFilter::FlushRelease()
{
    if (!FReleasePending)
        return;
    FReleasePending = false;
    TLayoutDokument* document = Document ? Document() : nullptr;
    if (!document)
        return;
    FLateRelease = true;
    FLateKey = FReleaseKey;
    FLateTime = FReleaseTime;
    FLateUndoCount = document->UndoCount();
    FLateMove = document->MoveSequenceRuns();
    FLateResize = document->ResizeSequenceRuns();
    document->EndSequence();
}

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
    // Events without a time stamp (made by the program itself) are taken as marked.
    const quint64 time = keyEvent->timestamp();
    if (type == QEvent::KeyRelease && !keyEvent->isAutoRepeat() && time != 0) {
        // Held back: the press of a repeat pair may still follow. The same release passing here
        // again on its way to the parents changes nothing.
        if (FReleasePending && FReleaseKey == keyEvent->key() && FReleaseTime == time)
            return false;
        FlushRelease();
        FReleasePending = true;
        FReleaseKey = keyEvent->key();
        FReleaseTime = time;
        QTimer::singleShot(ReleaseGraceMs, this, [this] { FlushRelease(); });
        // The arrow of a running nudge goes no further: the window would take its release for
        // the end of the run; the run ends here when no press pairs with it.
        const int k = keyEvent->key();
        const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
        return arrow && (document->MoveSequenceRuns() || document->ResizeSequenceRuns());
    }
    if (FLateRelease && type != QEvent::ShortcutOverride) {
        // The late press of a repeat pair continues the sequence its release ended.
        FLateRelease = false;
        if (type == QEvent::KeyPress && !FReleasePending && keyEvent->key() == FLateKey && time == FLateTime
            && document->UndoCount() == FLateUndoCount)
            document->ResumeSequences(FLateMove, FLateResize);
    }
    if (FReleasePending && type != QEvent::KeyRelease) {
        if (keyEvent->key() == FReleaseKey && time == FReleaseTime)
            FReleasePending = false; // the release was half of a repeat pair
        else
            FlushRelease();
    }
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
