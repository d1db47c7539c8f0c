// The keyboard nudge with real keys: the main window on an X server (Xvfb), a field selected, and
// Ctrl+Right held down through the server's XTEST extension, so that the server's own key repeat
// sends the presses (and Qt sees the repeats as X delivers them). Each press moves the field by
// 1 mm, and the whole held run is one undo snapshot; Shift+Down pressed on top, without letting
// go, resizes with a second snapshot.
//
// The window runs in a child of this test program started on the private X server; the parent
// only starts the server and the child and reads the child's verdict.
#include "TestSupport.h"
#include "XTestInput.h"
#include "XvfbDisplay.h"
#include "document/EtikettenPool.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/window/FrmMain.h"
#include "editor/view/LayoutWindow.h"
#include "fields/FieldKinds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the presses of one key that reach the application, and how many of them are repeats.
class TKeyCounter : public QObject {
public:
    explicit TKeyCounter(int key) : FKey(key) { qApp->installEventFilter(this); }
    ~TKeyCounter() override { qApp->removeEventFilter(this); }
    int Presses = 0;
    int Repeats = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each key event of the X server arrives first at the window (a QWindow), from where it
        // goes on to the widgets: count it there, once.
        if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == FKey) {
                ++Presses;
                Repeats += key->isAutoRepeat() ? 1 : 0;
            }
        }
        return false;
    }

private:
    int FKey;
};

} // namespace

TEST(KeyNudgeOnX, HeldKeysMoveAndResizeWithOneSnapshotEach)
{
    TestSupport::XvfbDisplay x(1280, 1024);
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    // The X keyboard library reads its strings with strndup beyond their end as that function
    // allows; the sanitizer's strict string checks would take that for an overflow.
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The X server's repeat runs on its own clock: when the machine is starved (a parallel test
    // run), a run's events can reach the program so late that a pair is split past recognition.
    // Such a run is tried again, up to three times in all; every failed run's output is shown.
    QString outputs;
    bool passed = false;
    for (int attempt = 1; attempt <= 3 && !passed; ++attempt) {
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=KeyNudgeOnX.DISABLED_OnTheXServer"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
            && output.contains("[  PASSED  ] 1 test");
        if (!passed)
            outputs += QStringLiteral("--- attempt %1\n").arg(attempt) + output;
    }
    EXPECT_TRUE(passed) << outputs.toStdString();
}

// Run by the test above in its child, on the X server.
TEST(KeyNudgeOnX, DISABLED_OnTheXServer)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TestSupport::XTestInput keys(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(keys.Ok()) << "no XTEST on the display";
    // A short delay before the repeat starts, then 25 presses a second.
    ASSERT_TRUE(keys.SetAutoRepeat(150, 40));

    // The label sheet catalogue the new layout writes goes to a private folder.
    QTemporaryDir catalogue;
    const QString oldFolder = EtikettenPool().Folder();
    EtikettenPool().SetFolder(catalogue.path());
    struct TRestore {
        QString Folder;
        ~TRestore() { EtikettenPool().SetFolder(Folder); }
    } restore{oldFolder};

    RegisterFieldKinds();
    TFrmMain window({});
    window.NewLayout();
    TLayoutDokument& doc = window.Document();
    auto made = CreateFieldOfType(ftFlaeche, doc.View());
    TFeldBasis* field = made.get();
    field->SetArea(doc.Sheet().GetBereich(0));
    field->SetLeft(100);
    field->SetTop(100);
    field->SetWidth(300);
    field->SetHeight(200);
    doc.Felder().Add(std::move(made));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000)) << "the window did not get the keyboard";
    window.LayoutWindow().setFocus();
    doc.Selection().Select(field, true);
    doc.Selection().SetCurrent(field);
    const int snapshots = doc.UndoCount();
    const float left = field->GetLeft();
    const float height = field->GetHeight();

    // Ctrl+Right held: the server repeats Right.
    TKeyCounter right(Qt::Key_Right);
    ASSERT_TRUE(keys.Key("Control_L", true));
    ASSERT_TRUE(keys.Key("Right", true));
    QTest::qWait(900);
    // Shift and Down on top, nothing released: Shift wins over Ctrl, the server repeats Down.
    TKeyCounter down(Qt::Key_Down);
    ASSERT_TRUE(keys.Key("Shift_L", true));
    ASSERT_TRUE(keys.Key("Down", true));
    QTest::qWait(600);
    for (const char* key : {"Down", "Shift_L", "Right", "Control_L"})
        ASSERT_TRUE(keys.Key(key, false));
    QTest::qWait(300);

    // The repeat is the server's: one press was made, more came. Qt marks them as repeats only
    // as far as it saw both events of a pair at once, which a busy machine does not always give.
    ASSERT_GE(right.Presses, 4) << "the X server did not repeat the held key";
    EXPECT_GE(right.Repeats, 1);
    ASSERT_GE(down.Presses, 3);
    EXPECT_GE(down.Repeats, 1);

    // Every press moved (resized) by 1 mm; each held run is one snapshot.
    EXPECT_FLOAT_EQ(field->GetLeft(), left + 10.0f * right.Presses);
    EXPECT_FLOAT_EQ(field->GetHeight(), height + 10.0f * down.Presses);
    ASSERT_EQ(doc.UndoCount(), snapshots + 2);
    EXPECT_EQ(doc.UndoActionName(), QStringLiteral("Änderung der Größe"));

    // Undoing the two snapshots takes back the whole resize, then the whole move.
    doc.PopUndo();
    TFeldBasis* restored = doc.Felder().GetCount() > 0 ? doc.Felder().GetItem(0) : nullptr;
    ASSERT_NE(restored, nullptr);
    EXPECT_FLOAT_EQ(restored->GetHeight(), height);
    EXPECT_FLOAT_EQ(restored->GetLeft(), left + 10.0f * right.Presses);
    EXPECT_EQ(doc.UndoActionName(), QStringLiteral("Änderung der Position"));
    doc.PopUndo();
    restored = doc.Felder().GetItem(0);
    EXPECT_FLOAT_EQ(restored->GetLeft(), left);
    EXPECT_EQ(doc.UndoCount(), snapshots);
}
