// The keyboard nudge: Ctrl and Shift with the arrow keys move and resize the selected fields by
// 1 mm, one undo snapshot per run of presses, X11's repeated release/press pairs included.
#include "editor/start/ZentralDM.h"

#include "DocumentFakes.h"
#include "fields/FieldKinds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

TNudgeKey Press(int key, bool ctrl, bool shift, bool repeat = false)
{
    return {true, key, shift, ctrl, repeat};
}
TNudgeKey Release(int key, bool ctrl, bool shift, bool repeat = false)
{
    return {false, key, shift, ctrl, repeat};
}

class KeyNudge : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFieldKinds();
        Field = D.Add(ftFlaeche, 100, 100, 200, 150);
        D.Doc.Selection().Select(Field, true);
        D.Doc.Selection().SetCurrent(Field);
    }
    TestDocument D{1200, 800};
    TFeldBasis* Field = nullptr;
};

} // namespace

TEST_F(KeyNudge, HeldCtrlRightIsOneSnapshotAndShiftDownASecond)
{
    // The first press, then nine repeats, each preceded by the repeated release X11 sends.
    EXPECT_TRUE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Right, true, false)));
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(TKeyNudge::HandleKey(D.Doc, Release(Qt::Key_Right, true, false, true)));
        EXPECT_TRUE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Right, true, false, true)));
    }
    EXPECT_EQ(Field->GetLeft(), 200) << "ten steps of 10 units";
    EXPECT_EQ(Field->GetTop(), 100);
    EXPECT_EQ(D.Doc.UndoCount(), 1);
    EXPECT_EQ(D.Doc.UndoActionName(), QString::fromUtf8("Änderung der Position"));

    // Shift joins without a release: resizing starts its own snapshot.
    EXPECT_TRUE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Down, true, true)));
    EXPECT_EQ(D.Doc.UndoCount(), 2);
    EXPECT_EQ(D.Doc.UndoActionName(), QString::fromUtf8("Änderung der Größe"));
    EXPECT_EQ(Field->GetHeight(), 160) << "Shift wins over Ctrl: resized, not moved";
    EXPECT_EQ(Field->GetTop(), 100);
    EXPECT_TRUE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Down, true, true, true)));
    EXPECT_EQ(D.Doc.UndoCount(), 2);

    // Back to moving within the same press: a third snapshot.
    EXPECT_TRUE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Left, true, false)));
    EXPECT_EQ(D.Doc.UndoCount(), 3);
    // A real release ends the run; the next press is a new one.
    EXPECT_FALSE(TKeyNudge::HandleKey(D.Doc, Release(Qt::Key_Left, true, false)));
    EXPECT_TRUE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Left, true, false)));
    EXPECT_EQ(D.Doc.UndoCount(), 4);
    EXPECT_EQ(Field->GetLeft(), 180);

    // Undoing the last snapshot puts the field back where that run began.
    D.Doc.PopUndo();
    EXPECT_EQ(D.Doc.Felder().GetItem(0)->GetLeft(), 190);
}

TEST_F(KeyNudge, DirectionsOfMovingAndResizing)
{
    struct Case {
        int key;
        bool shift;
        float left, top, width, height;
    };
    const Case cases[] = {
        {Qt::Key_Left, false, 90, 100, 200, 150}, {Qt::Key_Right, false, 110, 100, 200, 150},
        {Qt::Key_Up, false, 100, 90, 200, 150},   {Qt::Key_Down, false, 100, 110, 200, 150},
        {Qt::Key_Left, true, 100, 100, 190, 150}, {Qt::Key_Right, true, 100, 100, 210, 150},
        {Qt::Key_Up, true, 100, 100, 200, 140},   {Qt::Key_Down, true, 100, 100, 200, 160},
    };
    for (const Case& c : cases) {
        TestDocument d{1200, 800};
        TFeldBasis* f = d.Add(ftFlaeche, 100, 100, 200, 150);
        d.Doc.Selection().Select(f, true);
        EXPECT_TRUE(TKeyNudge::HandleKey(d.Doc, Press(c.key, !c.shift, c.shift)));
        EXPECT_EQ(f->GetLeft(), c.left) << c.key << " shift " << c.shift;
        EXPECT_EQ(f->GetTop(), c.top) << c.key << " shift " << c.shift;
        EXPECT_EQ(f->GetWidth(), c.width) << c.key << " shift " << c.shift;
        EXPECT_EQ(f->GetHeight(), c.height) << c.key << " shift " << c.shift;
        EXPECT_TRUE(d.Doc.Modified());
    }
}

TEST_F(KeyNudge, KeysThatPassUnchanged)
{
    const QByteArray before = D.Data();
    // Arrows without Ctrl or Shift, other keys with them.
    EXPECT_FALSE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Right, false, false)));
    EXPECT_FALSE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_A, true, false)));
    EXPECT_FALSE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_PageUp, false, true)));
    // No selected field.
    D.Doc.Selection().ClearSelection();
    EXPECT_FALSE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Right, true, false)));
    EXPECT_FALSE(TKeyNudge::HandleKey(D.Doc, Press(Qt::Key_Down, false, true)));
    EXPECT_EQ(D.Data(), before);
    EXPECT_EQ(D.Doc.UndoCount(), 0);
    EXPECT_FALSE(D.Doc.Modified());
}

TEST_F(KeyNudge, ApplicationFilterActsOnlyWhileTheMainWindowIsActive)
{
    QWidget window;
    bool active = false;
    int afterCalls = 0;
    TKeyNudgeFilter filter;
    filter.Document = [&] { return &D.Doc; };
    filter.MainWindowActive = [&] { return active; };
    filter.AfterNudge = [&] { ++afterCalls; };
    qApp->installEventFilter(&filter);

    auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers mods, bool repeat) {
        QKeyEvent event(type, key, mods, QString(), repeat);
        event.setAccepted(false);
        const bool consumed = QApplication::sendEvent(&window, &event);
        return std::make_pair(consumed, event.isAccepted());
    };
    // Another window is active: nothing happens.
    send(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier, false);
    EXPECT_EQ(Field->GetLeft(), 100);

    active = true;
    // The menus' short-cuts leave the nudge keys alone while they would move something.
    EXPECT_TRUE(send(QEvent::ShortcutOverride, Qt::Key_Right, Qt::ControlModifier, false).second);
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            send(QEvent::KeyRelease, Qt::Key_Right, Qt::ControlModifier, true);
        EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier, i > 0).first);
    }
    EXPECT_EQ(Field->GetLeft(), 130);
    EXPECT_EQ(afterCalls, 3);
    EXPECT_EQ(D.Doc.UndoCount(), 1);
    send(QEvent::KeyRelease, Qt::Key_Right, Qt::ControlModifier, false);
    send(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier, false);
    EXPECT_EQ(D.Doc.UndoCount(), 2);

    // Without a selection the short-cut check and the key pass.
    D.Doc.Selection().ClearSelection();
    EXPECT_FALSE(send(QEvent::ShortcutOverride, Qt::Key_Right, Qt::ControlModifier, false).second);
    send(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier, false);
    EXPECT_EQ(afterCalls, 4);
    qApp->removeEventFilter(&filter);
}

// On a busy machine Qt can miss the press of a repeat pair when it marks the release, so a held
// key shows an unmarked release. Paired by the X time stamp, such a release still continues the
// run, also when its press is handled only after the release was taken as the end; a release
// whose press has another time, or one with a change of the document in between, ends it.
TEST_F(KeyNudge, UnmarkedReleaseOfARepeatPairKeepsTheRun)
{
    QWidget window;
    TKeyNudgeFilter filter;
    filter.Document = [&] { return &D.Doc; };
    filter.MainWindowActive = [] { return true; };
    qApp->installEventFilter(&filter);
    auto send = [&](QEvent::Type type, quint64 time) {
        QKeyEvent event(type, Qt::Key_Right, Qt::ControlModifier, QString(), false);
        event.setTimestamp(time);
        QApplication::sendEvent(&window, &event);
    };
    struct Case {
        quint64 ReleaseTime;
        quint64 PressTime;
        int WaitMs;
        bool ChangeBetween;
        int Snapshots; // after press, release, press (the change between not counted)
    };
    const Case cases[] = {
        {1040, 1040, 0, false, 1},   // the pair of one repeat
        {1040, 1300, 0, false, 2},   // released and pressed again
        {1040, 1040, 150, false, 1}, // the pair, its press handled late
        {1040, 1040, 150, true, 2},  // handled late, and something was done in between
        {1040, 1300, 150, false, 2}, // released, and pressed again later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ReleaseTime << " " << c.PressTime << " " << c.WaitMs << " "
                                        << c.ChangeBetween);
        const int before = D.Doc.UndoCount();
        send(QEvent::KeyPress, 1000);
        send(QEvent::KeyRelease, c.ReleaseTime);
        if (c.WaitMs > 0)
            QTest::qWait(c.WaitMs);
        if (c.ChangeBetween)
            D.Doc.PushUndo(QStringLiteral("Zwischendurch"));
        send(QEvent::KeyPress, c.PressTime);
        EXPECT_EQ(D.Doc.UndoCount() - before - (c.ChangeBetween ? 1 : 0), c.Snapshots);
        send(QEvent::KeyRelease, c.PressTime + 500);
        QTest::qWait(100);
    }
    qApp->removeEventFilter(&filter);
}

// The window ends a run at a key's release; the unmarked release of a running nudge's arrow is
// kept from it (the nudge ends the run itself when no press pairs with it), other releases pass.
TEST_F(KeyNudge, UnmarkedArrowReleaseOfARunDoesNotReachTheWindow)
{
    class TReleaseCounter : public QWidget {
    public:
        int Releases = 0;

    protected:
        void keyReleaseEvent(QKeyEvent*) override { ++Releases; }
    } window;
    TKeyNudgeFilter filter;
    filter.Document = [&] { return &D.Doc; };
    filter.MainWindowActive = [] { return true; };
    qApp->installEventFilter(&filter);
    auto send = [&](QEvent::Type type, int key, quint64 time) {
        QKeyEvent event(type, key, Qt::ControlModifier, QString(), false);
        event.setTimestamp(time);
        QApplication::sendEvent(&window, &event);
    };
    send(QEvent::KeyRelease, Qt::Key_Right, 900); // no run yet: the window sees it
    QTest::qWait(100);
    EXPECT_EQ(window.Releases, 1);
    send(QEvent::KeyPress, Qt::Key_Right, 1000);
    send(QEvent::KeyRelease, Qt::Key_Right, 1040); // in the run: held back
    EXPECT_EQ(window.Releases, 1);
    send(QEvent::KeyPress, Qt::Key_Right, 1040);
    send(QEvent::KeyRelease, Qt::Key_Delete, 1100); // another key passes
    EXPECT_EQ(window.Releases, 2);
    QTest::qWait(100);
    EXPECT_EQ(D.Doc.UndoCount(), 1) << "one run, one snapshot";
    qApp->removeEventFilter(&filter);
}
