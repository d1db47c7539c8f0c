// The text field dialog, the rich-text font dialog and the text tool windows on a real X server, the
// way a user reaches them: this test program runs itself as a child on a private Xvfb; the child
// places a text field with the mouse in the main window (the dialog opens and is left with
// "Übernehmen": the field shows "<???>"), double-clicks the field, photographs every page of the
// dialog (the first one with each text source), types a text and takes it over, photographs the
// window, and undoes the typing with Ctrl+Z. Then it photographs the font dialog on a mixed
// selection, and both tool windows with the main window while they edit a field.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/PromptEdit.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/text/DlgFeldText.h"
#include "dialogs/text/EditTextPathFrm.h"
#include "dialogs/text/EditTextRectFrm.h"
#include "dialogs/text/RichEditFontDlg.h"
#include "editor/editing/MainCommands.h"
#include "fields/FeldShape.h"
#include "text/MyRichEdit.h"
#include "text/TextInfo.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const char* const ShotFolderVariable = "TAFELWERK_TEXT_DIALOG_SHOTS";

// The pictures: the first page once per text source, then the other six pages.
const char* const ShotNames[] = {"source-fix", "source-ser", "source-aufn", "source-kass", "formatting",
                                 "effects",    "font",       "frame-fill",  "shadow",      "position"};
// The font dialog and the tool windows, each also with the main window behind.
const char* const ToolShotNames[] = {"rich-font", "path-tool", "path-window", "rect-tool", "rect-window"};

QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

QAction* ActionOf(QWidget& window, const QString& text)
{
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A field of the kind in the current area, current and alone selected.
TFeldBasis* AddSelected(TFrmMain& window, int type, float left, float top)
{
    auto made = CreateFieldOfType(type, &window.LayoutWindow());
    made->SetArea(window.State().CurrentArea());
    made->SetLeft(left);
    made->SetTop(top);
    made->SetWidth(420);
    made->SetHeight(220);
    made->ClearNewField();
    TFeldBasis* field = window.Document().Felder().Add(std::move(made));
    window.Document().Felder().AddFieldTreeNode(field);
    window.MouseEditor().SelectFromTree(field, true, true);
    window.Commands().UpdateEditActions();
    return field;
}

// Opens the tool window of the action for the current field, photographs it and the main window,
// and leaves it with "Verwerfen".
void PhotographTool(TFrmMain& window, const QString& action, QWidget& tool, const QString& folder, const char* toolShot,
                    const char* windowShot)
{
    QAction* a = ActionOf(window, action);
    ASSERT_TRUE(a && a->isEnabled()) << action.toStdString();
    a->trigger();
    QTest::qWait(600);
    ASSERT_TRUE(tool.isVisible());
    ASSERT_TRUE(Grab(tool.frameGeometry()).save(folder + "/" + toolShot + ".png", "PNG"));
    ASSERT_TRUE(Grab(window.frameGeometry()).save(folder + "/" + windowShot + ".png", "PNG"));
    QTest::mouseClick(tool.findChild<QPushButton*>("BtnVerwerfen"), Qt::LeftButton);
    QTest::qWait(200);
    ASSERT_FALSE(tool.isVisible());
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
        TMouseEditor& mouse = window.MouseEditor();
        mouse.MouseMove(0, from.x(), from.y());
        mouse.MouseDown(Qt::LeftButton, ssLeft, from.x(), from.y());
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = from + (to - from) * i / 4;
            mouse.MouseMove(ssLeft, p.x(), p.y());
        }
        mouse.MouseUp(Qt::LeftButton, 0, to.x(), to.y());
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
        const QPoint middle = (from + to) / 2;
        mouse.MouseDown(Qt::LeftButton, ssLeft, middle.x(), middle.y());
        mouse.MouseUp(Qt::LeftButton, 0, middle.x(), middle.y());
        mouse.DoubleClick();
        QTest::qWait(500);
        SetModalHook(nullptr);
        ASSERT_EQ(dialogs, 2) << "the double click opens the dialog";
        field = static_cast<TFeldText*>(window.Document().Felder().GetItem(0));
        EXPECT_EQ(field->GetText(0), "Tafelwerk\r\nEtikett");
        std::cout << "typed " << field->GetText(0).toStdString() << std::endl;
        ASSERT_TRUE(Grab(window.frameGeometry()).save(folder + "/window.png", "PNG"));
        ASSERT_EQ(window.Document().UndoCount(), undoBefore + 1);
        // The command behind Ctrl+Z (a window without a window manager gets no shortcut keys).
        QAction* undo = nullptr;
        for (QAction* a : window.findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+Z")))
                undo = a;
        ASSERT_TRUE(undo && undo->isEnabled());
        undo->trigger();
        QTest::qWait(200);
        field = static_cast<TFeldText*>(window.Document().Felder().GetItem(0));
        std::cout << "undone " << field->GetText(0).toStdString() << std::endl;
        EXPECT_EQ(field->GetText(0), EmptyConstantText);

        // The font dialog on a selection of two typefaces, partly underlined.
        TMyRichEdit editor;
        editor.SetRTFText(
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 Liberation Serif;}}\\pard\\f0\\fs24\\ul "
                           "Schrift \\ulnone\\f1 Zeichen\\par}"));
        editor.selectAll();
        SetModalHook([&](QDialog& shown) {
            shown.move(120, 40);
            QTest::qWait(500);
            EXPECT_TRUE(Grab(shown.frameGeometry()).save(folder + "/rich-font.png", "PNG"));
            shown.done(mrNo);
        });
        EXPECT_FALSE(TDlgRichEditFont::ExecuteRichEdit(editor));
        SetModalHook(nullptr);

        // The tool windows while they edit a curved text and a shape.
        window.Document().Selection().ClearSelection();
        auto* curved = static_cast<TFeldTextBasis*>(AddSelected(window, ftText, 150, 420));
        curved->SetText(QStringLiteral("Geschwungener Text"));
        curved->Layout().Mode = tmCurved;
        curved->Layout().PathType = tpFreeCurve;
        curved->ResetTextCache();
        window.Commands().UpdateEditActions();
        PhotographTool(window, "Textpfad bearbeiten", TFrmEditTextPath::Instance(), folder, "path-tool", "path-window");
        auto* shape = static_cast<TFeldShape*>(AddSelected(window, ftShape, 650, 420));
        shape->SetText(QStringLiteral("Form"));
        shape->ResetTextCache();
        window.Commands().UpdateEditActions();
        PhotographTool(window, "Text-Rechteck bearbeiten", TFrmEditTextRect::Instance(), folder, "rect-tool",
                       "rect-window");
        window.Document().MarkSaved();
    }
    UnregisterFieldDialogs();
    EndControls();
}

TEST(TextDialogScreen, EveryPageAndTheTypedField)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "TextDialogScreen.Child", out));
    EXPECT_TRUE(out.contains("typed Tafelwerk")) << out.toStdString();
    EXPECT_TRUE(out.contains("undone <???>")) << out.toStdString();
    QStringList names;
    for (const char* name : ShotNames)
        names << QString("text-dialog-") + name;
    QStringList tools;
    for (const char* name : ToolShotNames)
        tools << QString("text-tools-") + name;
    const QString folder = dir.path();
    for (const char* name : ShotNames)
        QFile::rename(folder + "/" + name + ".png", folder + "/text-dialog-" + name + ".png");
    for (const char* name : ToolShotNames)
        QFile::rename(folder + "/" + name + ".png", folder + "/text-tools-" + name + ".png");
    QFile::rename(folder + "/window.png", folder + "/text-dialog-window.png");
    TestSupport::ExpectScreensMatch(folder, names + tools + QStringList{"text-dialog-window"});
}
