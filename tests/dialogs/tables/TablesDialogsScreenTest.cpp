// The table and collection dialogs on a real X server: this test program runs itself as a child
// on a private Xvfb; the child opens the main window with a table field and a collection field
// and photographs every page of both dialogs and the collection contents dialog with the film
// preset.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/tables/DlgFeldSInhalte.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FieldKinds.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One environment variable splits the program into two roles. EveryPage hands its name and a
// temporary folder to RunScreenChild; Child finds the folder there, opens the dialogs and saves
// their pictures into it. EveryPage then loads the pictures and compares them with the references.
// Each test skips in the other's role, so the child does not start a child of its own. The two
// share only the file names, which Child forms from page positions and EveryPage from fixed
// ranges, so a change of pages has to be made good in EveryPage too.
const char* const ShotFolderVariable = "TAFELWERK_TABLE_DIALOG_SHOTS";

// Reads the pixels from the screen instead of rendering the widget, so the window frame is in the
// picture, and so is whatever covers the area. The rectangle is in screen coordinates.
QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// Puts the field into the document without the mouse. The list takes ownership with the move, so
// the pointer returned is only borrowed and must not outlive the window's document.
TFeldBasis* Place(TFrmMain& window, int type, float left, float top, float width, float height)
{
    auto made = CreateFieldOfType(type, &window.LayoutWindow());
    made->SetArea(window.State().CurrentArea());
    made->SetLeft(left);
    made->SetTop(top);
    made->SetWidth(width);
    made->SetHeight(height);
    made->ClearNewField();
    TFeldBasis* field = window.Document().Felder().Add(std::move(made));
    window.Document().Felder().AddFieldTreeNode(field);
    return field;
}

// Photographs every page with a visible tab of the dialog as <prefix><n>.png.
void ShootPages(TFieldDialog& dialog, const QString& folder, const QString& prefix)
{
    dialog.move(60, 30);
    for (int page = 0; page < dialog.Pages()->PageCount(); ++page) {
        // The number in the file name is the page index plus one, hidden pages included: index 4
        // gives table5.png even if an earlier tab is hidden. EveryPage expects numbers without
        // gaps.
        if (!dialog.Page(page)->TabVisible())
            continue;
        dialog.Pages()->SetActivePage(dialog.Page(page));
        QTest::qWait(400);
        // A failed assertion leaves only this function. The hook goes on and still closes the
        // dialog, so the modal loop ends.
        ASSERT_TRUE(Grab(dialog.frameGeometry()).save(folder + QString("/%1%2.png").arg(prefix).arg(page + 1), "PNG"));
    }
}

} // namespace

TEST(TablesDialogScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPage";
    // Fixed German formats keep the numbers in the pictures independent of the machine's locale.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    ClearMediumData();
    MediumData.Count = 3;
    for (int i = 0; i < 3; ++i)
        MediumData.Aufn[size_t(i)].Titel = QStringLiteral("Film %1").arg(i + 1);
    BuildDataIDCatalogue();
    {
        // The window lives in a block of its own, so it and its fields are gone before the dialogs
        // are unregistered and the catalogue is cleared.
        TFrmMain window{{}};
        window.NewLayout();
        auto* table = static_cast<TTWK_FeldTabelle*>(Place(window, ftTabelle, 100, 100, 700, 300));
        // Two calls, yet columns 0 to 2 are filled below: the code counts on a new table having
        // one column already.
        table->AddColumn();
        table->AddColumn();
        const char* titles[3] = {"Titel", "Land", "Jahr"};
        table->SetContentRowCount(3);
        for (int c = 0; c < 3; ++c) {
            table->GetColumn(c).Title = QString::fromUtf8(titles[c]);
            for (int r = 0; r < 3; ++r)
                table->SetContent(c, r, QStringLiteral("%1 %2").arg(QString::fromUtf8(titles[c])).arg(r + 1));
        }
        table->FixedContents = true;
        auto* collection = static_cast<TFeldSammel*>(Place(window, ftSammel, 100, 450, 500, 300));
        // The lookup needs the catalogue built above.
        collection->AddItem(FindDataIDByCode(0xF201), 0, QString(), 0, QStringLiteral(" "), 0);
        window.Document().Felder().RebuildTree();
        window.move(0, 0);
        window.resize(1200, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // The hook is entered again while it is still running: its click on BtnInhalte opens the
        // contents dialog inside the collection dialog's own run.
        SetModalHook([&](QDialog& shown) {
            if (auto* contents = qobject_cast<TDlgFeldSInhalte*>(&shown)) {
                contents->move(60, 30);
                contents->AddPreset(false);
                contents->SelectCell(1, 4);
                QTest::qWait(500);
                EXPECT_TRUE(Grab(contents->frameGeometry()).save(folder + "/contents.png", "PNG"));
                contents->done(mrVerwerfen);
                return;
            }
            auto* dialog = qobject_cast<TFieldDialog*>(&shown);
            if (!dialog) {
                // An unexpected window is closed at once, since nobody is there to answer it.
                shown.done(mrOk);
                return;
            }
            const bool isTable = dialog->objectName() == "DlgFeldTabelle";
            ShootPages(*dialog, folder, isTable ? "table" : "collection");
            if (!isTable) {
                // ShootPages leaves the last visible page active, so the first has to come back
                // before its button can be clicked.
                dialog->Pages()->SetActivePage(dialog->Page(0));
                QTest::mouseClick(dialog->findChild<QPushButton*>("BtnInhalte"), Qt::LeftButton);
            }
            QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
        });
        for (TFeldBasis* field : {static_cast<TFeldBasis*>(table), static_cast<TFeldBasis*>(collection)}) {
            // EditCurrentField takes no field, so the selection decides which dialog opens.
            window.MouseEditor().SelectFromTree(field, true, true);
            QTest::qWait(300);
            window.Dialogs().EditCurrentField(0);
        }
        SetModalHook(nullptr);
    }
    UnregisterFieldDialogs();
    ClearDataIDCatalogue();
    ClearMediumData();
    EndControls();
}

TEST(TablesDialogScreen, EveryPage)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "TablesDialogScreen.Child", out, 240000))
        << out.toStdString();
    QStringList names;
    for (int page = 1; page <= 11; ++page)
        names << QString("table%1").arg(page);
    for (int page = 1; page <= 5; ++page)
        names << QString("collection%1").arg(page);
    names << "contents";
    for (const QString& name : names) {
        QImage image(dir.path() + "/" + name + ".png");
        // A missing picture ends the test, while one that differs lets the remaining ones be
        // compared.
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(TestSupport::MatchesReference(image, "dialogs/tables-" + name, 8, 0.02)) << name.toStdString();
    }
}
