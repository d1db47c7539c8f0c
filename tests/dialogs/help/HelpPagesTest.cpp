// The program's help pages opened from its windows as the user opens them: F1 in the print
// dialogs, the help button of the label sheet dialog and of a field property dialog, each on the
// page of its window (the pages themselves are checked by the help check). With
// TAFELWERK_HELP_SHOTS set to a folder, one more test photographs the windows the help pages
// show (scripts/help_screenshots.sh runs it on a private X server).
#include "DialogFixture.h"
#include "HelpTestSupport.h"

#include "BuildPaths.h"
#include "base/QlxCtrl.h"
#include "base/ExtDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "document/FeldTypes.h"
#include "document/LayoutBlatt.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/sheets/TWK_LayoutBlattDlg.h"
#include "controls/DataComboBox.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "dialogs/tables/DlgFeldSInhalte.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTableWidget>
#include <QTextBrowser>

#include <vector>

using namespace DialogTest;
using namespace HelpTest;

namespace {

class HelpPages : public DialogEditor {
protected:
    void SetUp() override
    {
        StartControls();
        StartHelp();
    }
    void TearDown() override { EndHelp(); }
};

} // namespace

TEST_F(HelpPages, F1InThePrintDialogsShowsTheirPages)
{
    TDlgDrucken print(T.Doc.Sheet(), false, false, false);
    print.show();
    PressF1(print.LabelsInput()->Edit());
    EXPECT_EQ(Shown(), QStringLiteral("html/Drucken.htm"));
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Anzahl der gewünschten Etiketten")));
    // The search of the viewer has the build's index.
    EXPECT_TRUE(viewer->findChild<QLineEdit*>("HelpSearch")->isEnabled());
    EXPECT_GT(viewer->Search(QStringLiteral("Startetikett")), 0);
    print.close();

    TDlgDruckStart start(T.Doc.Sheet().Format(), 1);
    start.show();
    PressF1(&start);
    EXPECT_EQ(Shown(), QStringLiteral("html/Druckstart.htm"));
}

TEST_F(HelpPages, SheetDialogHelpButtonShowsItsPage)
{
    QTemporaryDir folder;
    TEtikettenPool catalogue;
    TFavoritenPool favourites{catalogue};
    catalogue.SetFolder(folder.path());
    favourites.SetFolder(folder.path());
    TDlgLayoutBlatt dialog(T.Doc, true, catalogue, favourites, false);
    dialog.show();
    auto* help = dialog.findChild<QAbstractButton*>("BtnHilfe");
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringLiteral("html/Etikettenbogen.htm"));
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_TRUE(Viewer()->Browser()->toPlainText().contains(QStringLiteral("Favoriten")));
}

// The help button shows the page of the page in front; F1 does the same from any input.
TEST_F(HelpPages, PropertyDialogShowsThePageInFront)
{
    AddExisting(ftLinie);
    QStringList shown;
    TModalAnswers answers([&](TFieldDialog& dialog) {
        ClickBar(dialog, TFraDlgButtons::acHilfe);
        shown += Shown();
        dialog.Pages()->SetActivePage(dialog.Pages()->Page(dialog.Pages()->PageCount() - 1));
        PressF1(dialog.findChild<TFloatInput*>("FIPosX")->Edit());
        shown += Shown();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    Dispatch.EditCurrentField(0);
    EXPECT_EQ(shown, (QStringList{"html/Linienfeld.htm", "html/LageGroesse.htm"}));
}

// The collection contents share their context number with the text field dialog's first page but
// have their own page: its help button and F1 in its grid open that page, while the number
// still opens the text field's page.
TEST_F(HelpPages, CollectionContentsShowTheirOwnPage)
{
    auto* field = static_cast<TFeldSammel*>(AddExisting(ftSammel));
    QStringList shown;
    SetModalHook([&](QDialog& window) {
        auto* help = window.findChild<QAbstractButton*>("BtnHilfe");
        ASSERT_NE(help, nullptr);
        QTest::mouseClick(help, Qt::LeftButton);
        shown += Shown();
        // The shared number still opens the text field's page.
        ApplicationHelpContext(161);
        shown += Shown();
        auto* grid = window.findChild<QTableWidget*>("SGInfos");
        ASSERT_NE(grid, nullptr);
        PressF1(grid);
        shown += Shown();
        window.done(mrVerwerfen);
    });
    TDlgFeldSInhalte::Execute(*field, nullptr);
    SetModalHook(nullptr);
    EXPECT_EQ(shown, (QStringList{"html/Sammelfeld-Inhalte.htm", "html/Textfeld.htm", "html/Sammelfeld-Inhalte.htm"}));
}

namespace {

// Shows a page (of the dialog or of a page control inside it) as a click on its tab does.
void ShowTab(TFieldDialog& dialog, const char* name)
{
    auto* sheet = dialog.findChild<TCheckTabSheet*>(QLatin1String(name));
    ASSERT_NE(sheet, nullptr) << name;
    QWidget* parent = sheet->parentWidget();
    while (parent && !qobject_cast<TCheckPageControl*>(parent))
        parent = parent->parentWidget();
    ASSERT_NE(parent, nullptr) << name;
    // An inner page control shows its page only while its own page is in front.
    for (QWidget* outer = parent->parentWidget(); outer && outer != &dialog; outer = outer->parentWidget())
        if (auto* outerSheet = qobject_cast<TCheckTabSheet*>(outer)) {
            ShowTab(dialog, outerSheet->objectName().toLatin1().constData());
            break;
        }
    static_cast<TCheckPageControl*>(parent)->SetTabIndex(sheet->TabIndex());
    QCoreApplication::processEvents();
    ASSERT_EQ(static_cast<TCheckPageControl*>(parent)->ActivePage(), sheet) << name;
}

struct THelpStep {
    const char* Tab; // the tab shown before the help button is pressed
    const char* Shown;
};
struct TDialogHelpRow {
    int Type;
    std::vector<THelpStep> Steps;
};

} // namespace

// The help button of each page of the text, form, shape, barcode, GHS/CLP and rich text dialogs
// opens the page (and the section) of that page; inner pages (the text sources, the kinds of
// font effects of the form) open their own section, and pages that leave their help to a shared
// frame (font effects of the shape, shadow, font, the pictogram list) open the frame's page.
TEST_F(HelpPages, EveryPageOfTheTextAndShapeDialogsShowsItsOwnPage)
{
    const TDialogHelpRow rows[] = {
        {ftText,
         {{"TSTextInfos", "html/Textfeld.htm"},
          {"TSAufnInfos", "html/Textfeld.htm#aufnahme-infos"},
          {"TSKassInfos", "html/Textfeld.htm#kassetten-infos"},
          {"TSSerText", "html/Textfeld-Seriendruck.htm"},
          {"TSFixText", "html/Textfeld.htm"},
          {"TSText", "html/Textformatierung.htm"},
          {"TSEffekte", "html/Schrifteffekte.htm"},
          {"TSSchrift", "html/Schrift.htm"},
          {"TSRahmenFuellung", "html/RahmenFuellung.htm"},
          {"TSSchatten", "html/Feldschatten.htm"},
          {"TSLageGroesse", "html/LageGroesse.htm"}}},
        {ftForm,
         {{"TSFormInfos", "html/Formfeld.htm"},
          {"TSTextFormat", "html/Textformatierung.htm"},
          {"TSEffekte", "html/Schrifteffekte.htm"},
          {"TSUmriss", "html/Schrifteffekte.htm#umrisslinien"},
          {"TSHintergrunrd", "html/Schrifteffekte.htm#texthintergrund"},
          {"TSSchatten", "html/Feldschatten.htm"}}},
        {ftShape,
         {{"TSOuterForm", "html/Umrissformfeld.htm"},
          {"TSTextSchrift", "html/Umrissformfeld.htm#text"},
          {"TSTextFormat", "html/Textformatierung.htm"},
          {"TSSchriftEffekte", "html/Schrifteffekte.htm"},
          {"TSRahmenFuellung", "html/RahmenFuellung.htm"}}},
        {ftStrichcode,
         {{"TSStrichcodeInfos", "html/Strichcodefeld.htm"},
          {"TSZusatz", "html/Strichcode-Zusatz.htm"},
          {"TSSchrift", "html/Schrift.htm"}}},
        {ftCLP_GHS,
         {{"TSGrundeinstellungen", "html/GHS-Grundeinstellungen.htm"},
          {"TSPiktogramme", "html/GHS-Piktogramme.htm"},
          {"TSPiktogrammgroesse", "html/GHS-Piktogrammgroesse.htm"}}},
        {ftMengenText, {{"TSTextInfos", "html/Mengentextfeld.htm"}}},
    };
    for (const TDialogHelpRow& row : rows) {
        ClearFields();
        AddExisting(row.Type);
        QStringList shown, expected;
        TModalAnswers answers([&](TFieldDialog& dialog) {
            for (const THelpStep& step : row.Steps) {
                ShowTab(dialog, step.Tab);
                ClickBar(dialog, TFraDlgButtons::acHilfe);
                shown += Shown();
                expected += QLatin1String(step.Shown);
            }
            ClickBar(dialog, TFraDlgButtons::acVerwerfen);
        });
        Dispatch.EditCurrentField(0);
        EXPECT_EQ(answers.FieldDialogs, 1) << row.Type;
        EXPECT_EQ(shown.join(QLatin1Char(' ')), expected.join(QLatin1Char(' '))) << row.Type;
    }
}

// The page "Eigenschaften der Form" names the kind shown: its help opens the section of that kind.
TEST_F(HelpPages, FormKindsOpenTheirSections)
{
    const struct {
        int Kind;
        const char* Shown;
    } rows[] = {
        {0, "html/Formfeld.htm"},
        {1, "html/Formfeld.htm#abgerundet"},
        {2, "html/Formfeld.htm#abgeflacht"},
        {9, "html/Formfeld.htm#sterne"},
        {10, "html/Formfeld.htm#sternpolygon"},
        {12, "html/Formfeld.htm#kreuz-konkav"},
        {14, "html/Formfeld.htm#parallelogramm"},
        {17, "html/Formfeld.htm#tafel-vertieft"},
        {18, "html/Formfeld.htm#trapez"},
    };
    AddExisting(ftForm);
    QStringList shown, expected;
    TModalAnswers answers([&](TFieldDialog& dialog) {
        auto* list = dialog.findChild<TDataComboBox*>("CBFormType");
        ASSERT_NE(list, nullptr);
        for (const auto& row : rows) {
            // Chosen with the keyboard, as the user does.
            list->setFocus();
            list->setCurrentIndex(row.Kind == 0 ? 1 : row.Kind - 1);
            QTest::keyClick(list, row.Kind == 0 ? Qt::Key_Up : Qt::Key_Down);
            ClickBar(dialog, TFraDlgButtons::acHilfe);
            shown += Shown();
            expected += QLatin1String(row.Shown);
        }
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    Dispatch.EditCurrentField(0);
    EXPECT_EQ(shown.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

// The windows opened from the texts: the special characters (both modes) and the statement
// choice of the GHS/CLP block show their pages with their help buttons.
TEST_F(HelpPages, CharacterAndStatementWindowsShowTheirPages)
{
    QStringList shown;
    SetModalHook([&](QDialog& window) {
        const char* button = window.findChild<QAbstractButton*>("BtnHelp") ? "BtnHelp" : "BtnHilfe";
        auto* help = window.findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(help, nullptr) << window.objectName().toStdString();
        QTest::mouseClick(help, Qt::LeftButton);
        shown += Shown();
        window.done(mrCancel);
    });
    QString face = QStringLiteral("Liberation Sans");
    unsigned code = 0;
    TDlgSonderzeichen::Execute(face, code, false, true);
    TDlgSonderzeichen::Execute(face, code, true, true);
    QString reference = QStringLiteral("[P413|1000|25]");
    EXPECT_FALSE(TDlgCLP_GHS_Saetze::Execute(reference, false));
    SetModalHook(nullptr);
    // Both windows are kept for the run; they go before the application.
    TDlgSonderzeichen::FreeInstance();
    TDlgCLP_GHS_Saetze::FreeInstance();
    EXPECT_EQ(reference, QStringLiteral("[P413|1000|25]"));
    EXPECT_EQ(shown,
              (QStringList{"html/Sonderzeichen.htm", "html/Sonderzeichen.htm#symbole", "html/GHS-Satzauswahl.htm"}));
}

// The pictures of the help pages, made again after a window changed: scripts/help_screenshots.sh
// runs this on a private X server with TAFELWERK_HELP_SHOTS naming the folder of the pictures
// (a tool, not a test: disabled in the test runs).
TEST_F(HelpPages, DISABLED_Screenshots)
{
    const QString folder = qEnvironmentVariable("TAFELWERK_HELP_SHOTS");
    ASSERT_FALSE(folder.isEmpty()) << "TAFELWERK_HELP_SHOTS names no folder for the help pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto save = [&](QWidget& window, const char* name) {
        window.show();
        window.raise();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB888);
        ASSERT_TRUE(image.save(QDir(folder).filePath(QLatin1String(name)), "PNG", 9)) << name;
    };

    TDlgDrucken print(T.Doc.Sheet(), false, false, false);
    save(print, "drucken.png");
    print.close();

    QTemporaryDir sheets;
    TEtikettenPool catalogue;
    TFavoritenPool favourites{catalogue};
    catalogue.SetFolder(sheets.path());
    favourites.SetFolder(sheets.path());
    catalogue.LoadAll();
    TDlgLayoutBlatt sheetDialog(T.Doc, true, catalogue, favourites, false);
    save(sheetDialog, "etikettenblatt.png");
    sheetDialog.close();

    const auto saveFieldDialog = [&](int type, const char* name) {
        ClearFields();
        AddExisting(type);
        TModalAnswers answers([&](TFieldDialog& dialog) {
            save(dialog, name);
            ClickBar(dialog, TFraDlgButtons::acVerwerfen);
        });
        Dispatch.EditCurrentField(0);
    };
    saveFieldDialog(ftLinie, "linienfeld.png");
    saveFieldDialog(ftStrichcode, "strichcode.png");

    SetModalHook([&](QDialog& window) {
        save(window, "ghs-satzauswahl.png");
        window.done(mrCancel);
    });
    QString reference = QStringLiteral("[P413|1000|25]");
    TDlgCLP_GHS_Saetze::Execute(reference, false);
    SetModalHook(nullptr);
    TDlgCLP_GHS_Saetze::FreeInstance();

    ASSERT_TRUE(ApplicationHelpJump(QStringLiteral("Erste-Schritte")));
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    viewer->resize(760, 480);
    viewer->findChild<QLineEdit*>("HelpSearch")->setText(QStringLiteral("Seriendruck"));
    viewer->Search(QStringLiteral("Seriendruck"));
    save(*viewer, "hilfe-suche.png");
}
