// The program's help pages opened from its windows as the user opens them: F1 in the print
// dialogs, the help button of the label sheet dialog and of a field property dialog, each on the
// page of its window (the pages themselves are checked by the help check); the help window used
// beside dialogs that run modally, with input as the window system delivers it. With
// TAFELWERK_HELP_SHOTS set to a folder, one more test photographs the windows the help pages
// show (scripts/help_screenshots.sh runs it on a private X server).
#include "DialogFixture.h"
#include "HelpTestSupport.h"
#include "fill/FillPagesSupport.h"

#include "BuildPaths.h"
#include "base/QlxCtrl.h"
#include "base/ExtDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/CustomInput.h"
#include "controls/ExpandBox.h"
#include "controls/ImgButton.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "document/FeldTypes.h"
#include "document/LayoutBlatt.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/sheets/TWK_LayoutBlattDlg.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/window/FeldInspektorFrm.h"
#include "editor/window/FrmMain.h"
#include "controls/DataComboBox.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "dialogs/picture/DlgBilder.h"
#include "dialogs/tables/DlgFeldSInhalte.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using namespace DialogTest;
using namespace HelpTest;

namespace {

// A sheet dialog over a document, shown, with a catalogue and favourites of an empty folder.
struct TSheetDialog {
    explicit TSheetDialog(TLayoutDokument& document)
    {
        Catalogue.SetFolder(Folder.path());
        Favourites.SetFolder(Folder.path());
        Dialog = std::make_unique<TDlgLayoutBlatt>(document, true, Catalogue, Favourites, false);
        Dialog->show();
    }
    QTemporaryDir Folder;
    TEtikettenPool Catalogue;
    TFavoritenPool Favourites{Catalogue};
    std::unique_ptr<TDlgLayoutBlatt> Dialog;
};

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
    TSheetDialog sheet(T.Doc);
    auto* help = sheet.Dialog->findChild<QAbstractButton*>("BtnHilfe");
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

namespace {

// What F1 shows in a pop-up's opener, then in the pop-up once open: each from a page other than
// the one expected (the settings), so that a pop-up that showed nothing would be seen.
struct TPopupHelpRow {
    const char* Popup;
    QString Closed, Open;
};

// The help on a page other than the ones expected, before F1 is pressed.
bool ShowOtherPage()
{
    return ApplicationHelpJump(QStringLiteral("Einstellungen"));
}

// The page F1 shows in a widget, pressed there as the user presses it (in the opener, whose window
// becomes active; in a pop-up, which has the keyboard while it is open and was opened after the
// other page was shown).
QString HelpIn(QWidget* widget, bool popup)
{
    if (!widget || !widget->isVisible() || (!popup && !ShowOtherPage()))
        return {};
    if (popup)
        QTest::keyClick(widget, Qt::Key_F1);
    else
        PressF1(widget);
    return Shown();
}

TPopupHelpRow HelpWithAndWithout(const char* name, QWidget* opener, const std::function<QWidget*()>& open)
{
    TPopupHelpRow row{name, HelpIn(opener, false), {}};
    if (ShowOtherPage())
        row.Open = HelpIn(open(), true);
    return row;
}

// What the keys do after F1 in a pop-up, typed as the window system delivers them (to the window
// that has the focus): the pop-up has closed, the help window is the active window, Page Down
// scrolls its page, and Escape closes the help but not the dialog beneath.
struct TKeysAfterF1 {
    bool PopUpClosed = false, HelpActive = false, Scrolled = false, HelpClosed = false, DialogOpen = false;
    bool operator==(const TKeysAfterF1&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TKeysAfterF1& k)
{
    return out << "{pop-up closed " << k.PopUpClosed << ", help active " << k.HelpActive << ", scrolled " << k.Scrolled
               << ", help closed " << k.HelpClosed << ", dialog open " << k.DialogOpen << "}";
}

TKeysAfterF1 KeysAfterF1(const QWidget& popup, const QWidget& dialog)
{
    TKeysAfterF1 keys;
    QCoreApplication::processEvents();
    keys.PopUpClosed = !popup.isVisible();
    THelpViewer* viewer = Viewer();
    if (!viewer)
        return keys;
    keys.HelpActive = QApplication::activeWindow() == viewer;
    QScrollBar* bar = viewer->Browser()->verticalScrollBar();
    bar->setValue(0);
    if (QWindow* focus = QGuiApplication::focusWindow())
        QTest::keyClick(focus, Qt::Key_PageDown);
    keys.Scrolled = bar->value() > 0;
    if (QWindow* focus = QGuiApplication::focusWindow())
        QTest::keyClick(focus, Qt::Key_Escape);
    keys.HelpClosed = !viewer->isVisible();
    keys.DialogOpen = dialog.isVisible();
    return keys;
}

} // namespace

// An open list, a completer's list, a context menu or a pop-up of a dialog is a window of its own:
// F1 there asks the control that opened it, so the dialog's page is shown as with the list
// closed, never the contents. The element fill pop-up of the pattern designer, one for the whole
// program run, and the month pop-up of the sheet dialog know their openers as well. The pop-up
// closes as the help comes up (as a pop-up closes when another window takes the focus), and the
// help window takes the keys: Escape there closes the help, never the dialog beneath.
TEST_F(HelpPages, F1InAnOpenListShowsTheDialogsPage)
{
    const QString lines = QStringLiteral("html/Linienfeld.htm");
    struct TExpected {
        TPopupHelpRow Row;
        QString Page;
    };
    std::vector<TExpected> rows;
    AddExisting(ftLinie);
    TModalAnswers answers([&](TFieldDialog& dialog) {
        dialog.Pages()->SetActivePage(dialog.Pages()->Page(0));
        auto* colours = dialog.findChild<QWidget*>("CBFarbe");
        ASSERT_NE(colours, nullptr);
        auto* kinds = colours->findChild<QComboBox*>();
        ASSERT_NE(kinds, nullptr);
        auto* thickness = dialog.findChild<TFloatInput*>("FIDicke")->Edit();

        rows.push_back({HelpWithAndWithout("combo box list", kinds,
                                           [&] {
                                               kinds->showPopup();
                                               return kinds->view();
                                           }),
                        lines});
        kinds->view()->window()->hide();

        std::unique_ptr<QMenu> menu(thickness->createStandardContextMenu());
        rows.push_back({HelpWithAndWithout("context menu", thickness,
                                           [&] {
                                               menu->popup(thickness->mapToGlobal(QPoint(2, 2)));
                                               return menu.get();
                                           }),
                        lines});
        menu->hide();

        auto* named = new QLineEdit(thickness->parentWidget());
        auto* completer = new QCompleter(QStringList{"Rahmen", "Rand"}, named);
        named->setCompleter(completer);
        named->show();
        rows.push_back({HelpWithAndWithout("completer's list", named,
                                           [&] {
                                               completer->complete();
                                               return completer->popup();
                                           }),
                        lines});
        completer->popup()->hide();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    Dispatch.EditCurrentField(0);

    // The element fill pop-up under a box of the star pattern's page.
    TKeysAfterF1 fillKeys, monthKeys;
    TFillInfo fill(true, 1);
    fill.SetPattern(FillTest::DefaultPattern(pkStar).get());
    SetModalHook([&](QDialog& window) {
        auto* designer = qobject_cast<TDlgFuellung*>(&window);
        if (!designer) {
            window.done(mrCancel);
            return;
        }
        QApplication::setActiveWindow(designer);
        auto* box = designer->findChild<TExpandBox*>("EBStarFill");
        ASSERT_NE(box, nullptr);
        rows.push_back({HelpWithAndWithout("element fill pop-up", box,
                                           [&] {
                                               box->Click();
                                               return TFrmPatternFill::Instance();
                                           }),
                        QStringLiteral("html/Fuellung-Sterne.htm")});
        fillKeys = KeysAfterF1(*TFrmPatternFill::Instance(), *designer);
        TFrmPatternFill::Instance()->FormDeactivate();
        QTest::mouseClick(designer->DiscardButton(), Qt::LeftButton);
    });
    TDlgFuellung::Execute(&fill);
    SetModalHook(nullptr);
    TDlgFuellung::FreeInstance();

    // The month pop-up of the sheet dialog's print settings, beside its date input.
    TSheetDialog sheet(T.Doc);
    auto* date = sheet.Dialog->findChild<QWidget*>("DEDatum");
    auto* options = sheet.Dialog->findChild<QTabWidget*>("PCOptionen");
    auto* fixedDate = sheet.Dialog->findChild<QRadioButton*>("RBDatumFest");
    ASSERT_TRUE(date && options && fixedDate);
    // As the user opens it: on the page of the print date, with a fixed date chosen.
    options->setCurrentIndex(1);
    fixedDate->click();
    ASSERT_TRUE(date->isVisible() && date->isEnabled());
    TPopupHelpRow month{"month pop-up", HelpIn(date, false), {}};
    ASSERT_TRUE(ShowOtherPage());
    SetModalHook([&](QDialog& window) {
        month.Open = HelpIn(&window, true);
        monthKeys = KeysAfterF1(window, *sheet.Dialog);
        window.done(mrCancel);
    });
    sheet.Dialog->ShowMonthPopup();
    rows.push_back({month, QStringLiteral("html/Etikettenbogen.htm")});
    SetModalHook(nullptr);

    ASSERT_EQ(rows.size(), 5u);
    for (const TExpected& expected : rows)
        EXPECT_EQ(QStringList({expected.Row.Closed, expected.Row.Open}), QStringList({expected.Page, expected.Page}))
            << expected.Row.Popup;
    const TKeysAfterF1 taken{true, true, true, true, true};
    EXPECT_EQ(fillKeys, taken) << "element fill pop-up";
    EXPECT_EQ(monthKeys, taken) << "month pop-up";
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

// F1 in the main window, where no control has help of its own, shows the layout window's page,
// in each of its parts; a dialog opened from it still shows its own page, and a window without
// any help of its own shows the contents: F1 never does nothing.
TEST_F(HelpPages, F1InTheMainWindowShowsTheLayoutWindowsPage)
{
    TFrmMain window{{}};
    window.NewLayout();
    window.show();
    QApplication::processEvents();
    const struct {
        const char* Part;
        QWidget* Focus;
    } rows[] = {
        {"layout view", window.LayoutWindow().PageView()},
        {"area tabs", &window.Tabs()},
        {"field inspector", window.Inspector().Tree()},
        {"data panel", window.DataCommands().Panel()->currentWidget()},
        {"main window", &window},
    };
    for (const auto& row : rows) {
        ASSERT_NE(row.Focus, nullptr) << row.Part;
        ASSERT_TRUE(ApplicationHelpJump(QStringLiteral("Einstellungen")));
        PressF1(row.Focus);
        EXPECT_EQ(Shown(), QStringLiteral("html/Layoutfenster.htm")) << row.Part;
    }

    TDlgDrucken print(window.Document().Sheet(), false, false, false, &window);
    print.show();
    PressF1(print.LabelsInput()->Edit());
    EXPECT_EQ(Shown(), QStringLiteral("html/Drucken.htm"));
    print.close();

    QDialog plain;
    auto* input = new QLineEdit(&plain);
    plain.show();
    PressF1(input);
    EXPECT_EQ(Shown(), QStringLiteral("index.htm"));
    plain.close();

    // A dialog owned by the main window (the data folder dialog of the first start is one) has no
    // help of its own: the contents, not the page of the main window behind it.
    QDialog owned(&window);
    auto* ownedInput = new QLineEdit(&owned);
    owned.show();
    ASSERT_TRUE(ApplicationHelpJump(QStringLiteral("Einstellungen")));
    PressF1(ownedInput);
    EXPECT_EQ(Shown(), QStringLiteral("index.htm"));
}

namespace {

// Clicks the link of the page to href, brought into view first.
void ClickLink(THelpViewer& viewer, const QString& href)
{
    QTextBrowser* browser = viewer.Browser();
    int position = -1;
    for (QTextBlock block = browser->document()->begin(); block.isValid() && position < 0; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href) {
                position = it.fragment().position() + it.fragment().length() / 2;
                break;
            }
    ASSERT_GE(position, 0) << href.toStdString();
    QTextCursor cursor(browser->document());
    cursor.setPosition(position);
    browser->setTextCursor(cursor);
    browser->ensureCursorVisible();
    ClickOnScreen(browser->viewport(), browser->cursorRect(cursor).center());
}

QPushButton* CloseButton(THelpViewer& viewer)
{
    for (QPushButton* button : viewer.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Schließen"))
            return button;
    return nullptr;
}

// The steps in the picture dialog, opened from the picture field's dialog: a preview page chosen,
// help asked for, the help window used in every way, the dialog's choice still there and the
// dialog still taking clicks; it ends with the help window open.
void UseHelpBesidePictureDialog(THelpViewer& viewer, int& steps)
{
    auto* dialog = qobject_cast<TDlgBilder*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    const auto end = qScopeGuard([&] { dialog->findChild<QPushButton*>("BtnVerwerfen")->click(); });
    auto* pages = dialog->findChild<QTabWidget*>("PCBild");
    ClickOnScreen(pages->tabBar(), pages->tabBar()->tabRect(2).center());
    ASSERT_EQ(pages->currentIndex(), 2);
    auto* help = dialog->findChild<QPushButton*>("BtnHilfe");
    ClickOnScreen(help);
    EXPECT_EQ(Shown(), QStringLiteral("html/Bilder.htm"));
    ASSERT_EQ(Viewer(), &viewer);
    EXPECT_TRUE(TakesKeys(viewer));
    ClickLink(viewer, QStringLiteral("Bildfeld.htm"));
    EXPECT_EQ(QDir(HelpFolder).relativeFilePath(viewer.CurrentPage().toLocalFile()),
              QStringLiteral("html/Bildfeld.htm"));
    // The search: words typed, Enter, a click on the first page found.
    auto* search = viewer.findChild<QLineEdit*>("HelpSearch");
    auto* hits = viewer.findChild<QListWidget*>("HelpHits");
    ClickOnScreen(search);
    TypeOnScreen(&viewer, "seriendruck");
    KeyOnScreen(&viewer, Qt::Key_Return);
    ASSERT_TRUE(hits->isVisible());
    ASSERT_GT(hits->count(), 1);
    const QString first = hits->item(0)->data(Qt::UserRole).toString();
    ClickOnScreen(hits->viewport(), hits->visualItemRect(hits->item(0)).center());
    EXPECT_EQ(viewer.CurrentPage().toLocalFile(), first);
    // Escape in the search box closes the help window; the dialog runs on.
    ClickOnScreen(search);
    KeyOnScreen(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(dialog->isVisible());
    // "Schließen" closes it too.
    ClickOnScreen(help);
    ASSERT_TRUE(viewer.isVisible());
    ClickOnScreen(CloseButton(viewer));
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(dialog->isVisible());
    // The dialog kept its page and takes clicks.
    EXPECT_EQ(pages->currentIndex(), 2);
    ClickOnScreen(pages->tabBar(), pages->tabBar()->tabRect(0).center());
    EXPECT_EQ(pages->currentIndex(), 0);
    ClickOnScreen(help);
    EXPECT_TRUE(viewer.isVisible());
    ++steps;
}

} // namespace

// Help asked for while the picture field's dialog runs, and again in the picture dialog opened
// from it ("Informationen zum Bild"), both run modally as in the program: the help window takes
// the window system's input beside each (scrolling, links, search, "Schließen", Escape), and
// Escape closes the help, not the dialog. When the picture dialog ends the help window goes on
// beside the field's dialog, where it stood; after that one's end it stays open on its own, and
// goes on beside a dialog started later.
TEST_F(HelpPages, HelpWindowTakesInputWhileDialogsRun)
{
    AddExisting(ftBild);
    int steps = 0;
    QRect place;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFieldDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto end = qScopeGuard([&] { ClickBar(*dialog, TFraDlgButtons::acVerwerfen); });
        auto* coverage = dialog->findChild<TIntInput*>("IIDeckung");
        ASSERT_NE(coverage, nullptr);
        coverage->Edit()->setFocus();
        KeyOnScreen(dialog, Qt::Key_F1);
        EXPECT_EQ(Shown(), QStringLiteral("html/Bildfeld.htm"));
        THelpViewer* viewer = Viewer();
        ASSERT_NE(viewer, nullptr);
        viewer->setGeometry(60, 40, 520, 300);
        QApplication::processEvents();
        place = viewer->geometry();
        EXPECT_TRUE(TakesKeys(*viewer));

        QTimer::singleShot(0, [&] { UseHelpBesidePictureDialog(*viewer, steps); });
        ClickOnScreen(dialog->findChild<QPushButton*>("BtnBild"));
        ASSERT_EQ(Viewer(), viewer);
        EXPECT_EQ(viewer->parentWidget(), dialog);
        EXPECT_EQ(viewer->geometry(), place);
        EXPECT_TRUE(TakesKeys(*viewer));
        ++steps;
    });
    Dispatch.EditCurrentField(0);
    TDlgBilder::FreeInstance();
    EXPECT_EQ(steps, 2);
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_EQ(viewer->geometry(), place);
    EXPECT_TRUE(TakesKeys(*viewer));

    // The help window left open takes input beside a dialog started later, without help asked
    // (once the dialog's start is through).
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<TFieldDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto end = qScopeGuard([&] { ClickBar(*dialog, TFraDlgButtons::acVerwerfen); });
        EXPECT_EQ(viewer->parentWidget(), dialog);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->geometry(), place);
        EXPECT_TRUE(TakesKeys(*viewer));
        ++steps;
    });
    Dispatch.EditCurrentField(0);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->parentWidget(), nullptr);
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
