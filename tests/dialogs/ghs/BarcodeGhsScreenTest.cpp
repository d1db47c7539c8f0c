// The barcode dialog, the GHS/CLP dialog and its statement dialog on a real X server: this test
// program runs itself as a child on a private Xvfb; the child opens the main window with a
// barcode field and a GHS/CLP block, photographs every page of both dialogs, the statement
// dialog opened by "P-Satz ändern ..." and the five layout sketches of the kind list.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/PromptEdit.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "dialogs/ghs/GHSLayoutSketches.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Both the switch and the argument: when set, it names the folder for the photographs and marks
// the process as the child; when empty, the process is the parent.
const char* const ShotFolderVariable = "TAFELWERK_BARCODE_GHS_SHOTS";

// One dialog to photograph. The child builds its file names from this table and the parent the
// names it expects, so a change of prefix or page count reaches both.
struct TShotDialog {
    int Type;
    const char* Prefix;
    // Has to match the pages of the dialog, as the child asks for the pages 0 to Pages - 1.
    int Pages;
};

const TShotDialog Dialogs[] = {{ftStrichcode, "barcode-dialog", 4}, {ftCLP_GHS, "ghs-dialog", 7}};

// Takes the rectangle from the screen (window id 0) and not from the widget, so the window frame
// is in the picture, and so is anything that covers the dialog at that moment.
QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// Puts a filled field of the type into the document. The field list takes ownership; the returned
// pointer lasts as long as the list keeps the field.
TFeldBasis* AddField(TFrmMain& window, int type)
{
    auto made = CreateFieldOfType(type, &window.LayoutWindow());
    // Kept because made is empty once it has been moved into the list below.
    TFeldBasis* field = made.get();
    field->SetArea(window.State().CurrentArea());
    field->SetLeft(100);
    field->SetTop(100);
    field->SetWidth(600);
    field->SetHeight(400);
    field->ClearNewField();
    if (auto* barcode = dynamic_cast<TFeldStrichcode*>(field)) {
        barcode->CodeText = QStringLiteral("400638133393»Prüfziffer«");
        barcode->AddOnText = QStringLiteral("52495");
    }
    if (auto* block = dynamic_cast<TFeldCLP_GHS*>(field)) {
        block->LayoutKind = 1;
        block->SignalWord = 2;
        block->AddSymbol(GHSCatalogue().GetItem(0));
        block->AddSymbol(GHSCatalogue().GetItem(2));
        block->ProductName = QStringLiteral("Reiniger X");
        block->HStatements = QStringLiteral("[H350]");
        // A reference with two additions; ShootStatementDialog places the caret inside it.
        block->PStatements = QStringLiteral("[P413|1000|25]");
    }
    window.Document().Felder().Add(std::move(made));
    window.Document().Felder().AddFieldTreeNode(field);
    window.Document().Felder().RebuildTree();
    return field;
}

// On the statement page: "P-Satz ändern ..." opens the statement dialog, which is photographed.
void ShootStatementDialog(TFieldDialog& dialog, const QString& folder)
{
    // Runs inside the hook of the field dialog and puts its own hook in that one's place, so the
    // next window to open is the statement dialog.
    auto* memo = dialog.findChild<TPromptMemo*>(QStringLiteral("PMPSaetze"));
    ASSERT_NE(memo, nullptr);
    QTextCursor cursor = memo->textCursor();
    // Position 3 lies within "[P413|1000|25]", so the button changes this reference instead of
    // inserting a new one; the parent checks the title for "ändern".
    cursor.setPosition(3);
    memo->setTextCursor(cursor);
    SetModalHook([&](QDialog& shown) {
        shown.move(160, 120);
        // Gives the X server time to show the moved window before the screen is read.
        QTest::qWait(500);
        // The parent finds this line in the child's output; std::endl flushes it at once.
        std::cout << "statement title " << shown.windowTitle().toStdString() << std::endl;
        ASSERT_TRUE(Grab(shown.frameGeometry()).save(folder + "/statement-dialog.png", "PNG"));
        shown.done(7);
    });
    // Comes back only when the hook has photographed and closed the statement dialog.
    dialog.findChild<QPushButton*>(QStringLiteral("BtnPSatz"))->click();
}

} // namespace

// Does its work just in the process started by EveryPageAndTheSketches; in an ordinary run the
// variable is empty and the test is skipped.
TEST(BarcodeGhsScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageAndTheSketches";
    // A fixed German format keeps the numbers in the pictures independent of the machine's locale.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    {
        // Lives in its own block so that the window and its fields are gone before the dialogs are
        // unregistered and the controls ended.
        TFrmMain window{{}};
        window.NewLayout();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const TShotDialog& shot : Dialogs) {
            TFeldBasis* field = AddField(window, shot.Type);
            // EditCurrentField below takes no field, so the new one has to be selected first.
            window.MouseEditor().SelectFromTree(field, true, true);
            QTest::qWait(300);
            SetModalHook([&](QDialog& shown) {
                // Other windows are confirmed, so that none of them keeps the child waiting.
                auto* dialog = qobject_cast<TFieldDialog*>(&shown);
                if (!dialog) {
                    shown.done(mrOk);
                    return;
                }
                dialog->move(120, 60);
                std::cout << shot.Prefix << " title " << dialog->windowTitle().toStdString() << std::endl;
                for (int page = 0; page < shot.Pages; ++page) {
                    dialog->Pages()->SetActivePage(dialog->Page(page));
                    QTest::qWait(500);
                    // File names count from 1: page 0 becomes "barcode-dialog-page1.png", as the
                    // parent lists it.
                    ASSERT_TRUE(Grab(dialog->frameGeometry())
                                    .save(folder + QString("/%1-page%2.png").arg(shot.Prefix).arg(page + 1), "PNG"));
                    // Page 4 is the statement page, the one with the "PMPSaetze" memo. It is
                    // photographed first, before the second dialog opens over it.
                    if (shot.Type == ftCLP_GHS && page == 4)
                        ShootStatementDialog(*dialog, folder);
                }
                // Ends the dialog and with it the EditCurrentField call that is waiting below.
                QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
            });
            window.Dialogs().EditCurrentField(0);
            // The hook refers to shot and window of this block, so it must not stay installed
            // beyond them.
            SetModalHook(nullptr);
            QTest::qWait(200);
        }
    }
    UnregisterFieldDialogs();
    EndControls();
}

// The parent: starts the child, checks the titles it printed and compares its pictures with the
// references.
TEST(BarcodeGhsScreen, EveryPageAndTheSketches)
{
    // Keeps the child from starting a child of its own.
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "BarcodeGhsScreen.Child", out));
    // Looks for the beginning of the title up to the colon, so whatever follows it is left open.
    EXPECT_TRUE(out.contains("barcode-dialog title Eigenschaften des Strichcodefeldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("ghs-dialog title Eigenschaften des GHS-CLP-Feldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("statement title P-Satz ändern ...")) << out.toStdString();
    // One statement picture, 4 barcode pages and 7 GHS pages: 12 names.
    QStringList names{"statement-dialog"};
    for (const TShotDialog& shot : Dialogs)
        for (int page = 1; page <= shot.Pages; ++page)
            names << QString("%1-page%2").arg(shot.Prefix).arg(page);
    TestSupport::ExpectScreensMatch(dir.path(), names);
}

// The five sketches side by side, as the kind list draws them.
TEST(BarcodeGhsScreen, TheFiveLayoutSketches)
{
    QImage strip(5 * GHSSketchWidth, GHSSketchHeight, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    {
        QPainter painter(&strip);
        for (int kind = 0; kind < 5; ++kind)
            painter.drawPixmap(kind * GHSSketchWidth, 0, GHSLayoutSketch(kind));
    }
    EXPECT_TRUE(TestSupport::MatchesReference(strip, "dialogs/ghs-layout-sketches", 8, 0.01));
    // Kinds 1 and 2 have a pictogram column at the left, 3 and 4 a row: red pixels low in the
    // left third only for the column.
    auto redIn = [&](int kind, const QRect& r) {
        // Counts the clearly red pixels of one sketch; r is relative to that sketch and is shifted
        // by its place in the strip.
        int red = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = strip.pixelColor(kind * GHSSketchWidth + x, y);
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    // Covers x 4 to 53 and y 75 to 104, 1500 pixels in all.
    const QRect lowLeft(4, 75, 50, 30);
    EXPECT_GT(redIn(1, lowLeft), 10);
    EXPECT_GT(redIn(2, lowLeft), 10);
    EXPECT_EQ(redIn(3, lowLeft), 0);
    EXPECT_EQ(redIn(4, lowLeft), 0);
}
