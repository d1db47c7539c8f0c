// The text field dialog on a real X server, the way a user reaches it: this test program runs itself
// as a child on a private Xvfb; the child places a text field with the mouse in the main window (the
// dialog opens and is left with "Übernehmen": the field shows "<???>"), double-clicks the field,
// photographs every page of the dialog (the first one with each text source), types a text and
// takes it over, photographs the window, and undoes the typing.
#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/PromptEdit.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/text/DlgFeldText.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const ShotFolderVariable = "TAFELWERK_TEXT_DIALOG_SHOTS";

// The pictures: the first page once per text source, then the other six pages.
const char* const ShotNames[] = {"source-fix", "source-ser", "source-aufn", "source-kass", "formatting", "effects",
                                 "font",       "frame-fill", "shadow",      "position"};

QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

void Drag(QWidget* w, const QPoint& from, const QPoint& to)
{
    QTest::mouseMove(w, from);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QTest::qWait(20);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

} // namespace

TEST(TextDialogScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageAndTheTypedField";
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    {
        TFrmMain window{{}};
        window.NewLayout();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        QWidget* layout = &window.LayoutWindow();
        const QPoint from(260, 220);
        const QPoint to(560, 320);

        // Placing: the dialog of the new field is left as it opens.
        int dialogs = 0;
        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TDlgFeldText*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            ++dialogs;
            QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acUebernehmen), Qt::LeftButton);
        });
        window.State().ArmFieldType(ftText);
        Drag(layout, from, to);
        QTest::qWait(300);
        ASSERT_EQ(dialogs, 1) << "placing opens the dialog";
        ASSERT_EQ(window.Document().Felder().GetCount(), 1);
        auto* field = static_cast<TFeldText*>(window.Document().Felder().GetItem(0));
        EXPECT_EQ(field->GetText(0), EmptyConstantText);
        const int undoBefore = window.Document().UndoCount();

        // A double click on the field: every page, then the typed text.
        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TDlgFeldText*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            ++dialogs;
            dialog->move(120, 40);
            int shot = 0;
            auto photograph = [&] {
                QTest::qWait(400);
                ASSERT_TRUE(Grab(dialog->frameGeometry()).save(folder + "/" + ShotNames[shot] + ".png", "PNG"));
                ++shot;
            };
            dialog->Pages()->SetActivePage(dialog->Page(0));
            for (int source = 0; source < 4; ++source) {
                dialog->SourcePages()->SetTabIndex(source);
                photograph();
            }
            dialog->SourcePages()->SetTabIndex(0);
            for (int page = 1; page < 7; ++page) {
                dialog->Pages()->SetActivePage(dialog->Page(page));
                photograph();
            }
            dialog->Pages()->SetActivePage(dialog->Page(0));
            QTest::qWait(100);
            dialog->FixTextMemo()->setFocus();
            QTest::keyClicks(dialog->FixTextMemo(), "Tafelwerk");
            QTest::keyClick(dialog->FixTextMemo(), Qt::Key_Return);
            QTest::keyClicks(dialog->FixTextMemo(), "Etikett");
            QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acUebernehmen), Qt::LeftButton);
        });
        QTest::mouseDClick(layout, Qt::LeftButton, {}, (from + to) / 2);
        QTest::qWait(500);
        SetModalHook(nullptr);
        ASSERT_EQ(dialogs, 2) << "the double click opens the dialog";
        field = static_cast<TFeldText*>(window.Document().Felder().GetItem(0));
        EXPECT_EQ(field->GetText(0), "Tafelwerk\r\nEtikett");
        std::cout << "typed " << field->GetText(0).toStdString() << std::endl;
        ASSERT_TRUE(Grab(window.frameGeometry()).save(folder + "/window.png", "PNG"));
        ASSERT_EQ(window.Document().UndoCount(), undoBefore + 1);
        window.Document().PopUndo();
        QTest::qWait(200);
        field = static_cast<TFeldText*>(window.Document().Felder().GetItem(0));
        std::cout << "undone " << field->GetText(0).toStdString() << std::endl;
        EXPECT_EQ(field->GetText(0), EmptyConstantText);
        window.Document().MarkSaved();
    }
    UnregisterFieldDialogs();
    EndControls();
}

TEST(TextDialogScreen, EveryPageAndTheTypedField)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    TestSupport::XvfbDisplay x(1280, 1024);
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ShotFolderVariable, dir.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TextDialogScreen.Child"});
    ASSERT_TRUE(child.waitForFinished(180000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("typed Tafelwerk")) << out.toStdString();
    EXPECT_TRUE(out.contains("undone <???>")) << out.toStdString();
    for (const char* name : ShotNames) {
        QImage image(dir.path() + "/" + name + ".png");
        ASSERT_FALSE(image.isNull()) << name;
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(TestSupport::MatchesReference(image, QString("dialogs/text-dialog-") + name, 8, 0.02)) << name;
    }
    QImage window(dir.path() + "/window.png");
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(TestSupport::MatchesReference(window.convertToFormat(QImage::Format_ARGB32), "dialogs/text-dialog-window",
                                              8, 0.02));
}
