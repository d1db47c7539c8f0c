// The data sources in the real main window: the start runs each of its data calls once, an
// opened layout's serial-print source decides the serial-print commands, the data panel shows
// the current record's summary, closing reminds of the backup after the save question, the
// serial-print output prints every record without the print dialog, and the end remembers the
// medium and the page.
#include "editor/window/FrmMain.h"

#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "base/ProgUpdate.h"
#include "controls/MyHint.h"
#include "controls/NumEdit.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/window/FrmMainFile.h"
#include "editor/view/Preview.h"
#include "fields/FieldKinds.h"
#include "platform/gdiplus/GpImage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers the modal dialogs that come up while it lives: records each one's title, ends the one
// of a title it has an answer for with that modal result, and closes any other.
class DialogWatch : public QObject {
public:
    DialogWatch()
    {
        connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start(10);
    }
    std::map<QString, int> Answers;
    QStringList Titles;
    QStringList Classes;

private:
    void Poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == FLast)
            return;
        FLast = dialog;
        Titles << dialog->windowTitle();
        Classes << dialog->metaObject()->className();
        const auto answer = Answers.find(dialog->windowTitle());
        auto* modal = qobject_cast<QDialog*>(dialog);
        if (answer != Answers.end() && modal)
            modal->done(answer->second);
        else
            dialog->close();
    }
    QTimer FTimer;
    QPointer<QWidget> FLast;
};

struct SerialUnit {
    SerialUnit() { TWK_SeriendruckStart(); }
    ~SerialUnit() { TWK_SeriendruckEnd(); }
};

struct NoPrinterPage {
    NoPrinterPage() : FOld(PreviewPrinterPageProc) { PreviewPrinterPageProc = nullptr; }
    ~NoPrinterPage() { PreviewPrinterPageProc = FOld; }
    bool (*FOld)(TPrinterPageInfo&);
};

// The options of the start and the end that the tests change, put back afterwards.
struct SavedOptions {
    QString Root = OptRootPath;
    std::uint8_t BackupWhen = AutoBackupWhen;
    int BackupInterval = AutoBackupInterval;
    double BackupDate = AutoBackupDate;
    bool WarnPrinter = OptWarnKeinDrucker;
    int SourceStart = OptDatenQuelleStart;
    int Page = OptDatenArt;
    int Source = CurDatenQuelle;
    int MediumZFR = CurKassNrZFR;
    int MediumZBA = CurKassNrZBA;
    bool CutMarks = OptMarkSchnittM;
    bool CutLines = OptMarkSchnittL;
    QString Cassettes = CassetteFolder;
    QString CassetteFile = OptDatKassNr;
    ~SavedOptions()
    {
        CassetteFolder = Cassettes;
        OptDatKassNr = CassetteFile;
        OptRootPath = Root;
        AutoBackupWhen = BackupWhen;
        AutoBackupInterval = BackupInterval;
        AutoBackupDate = BackupDate;
        OptWarnKeinDrucker = WarnPrinter;
        OptDatenQuelleStart = SourceStart;
        OptDatenArt = Page;
        CurDatenQuelle = Source;
        CurKassNrZFR = MediumZFR;
        CurKassNrZBA = MediumZBA;
        OptMarkSchnittM = CutMarks;
        OptMarkSchnittL = CutLines;
        ConnectCassetteDatabase = nullptr;
    }
};

// The fixture's delimited file as a source of another program: names in the first line,
// ";" between the cells, quoted cells.
void UseAddressFile(const QString& path)
{
    TSeriendruckInfo& source = *SeriendruckInfo;
    source.InitTextSource({"Name", "Vorname", "Ort"});
    source.SourceKind = skOtherText;
    source.SourceFile = path;
    source.Delimited = true;
    source.NamesInFirstLine = true;
    source.Separator = u';';
    source.QuoteChar = u'"';
    ASSERT_TRUE(source.LoadData());
    ASSERT_EQ(source.GetFilteredCount(), 3);
}

// A database of the sibling video collection over a fixed list of media.
class ListDatabase : public TCassetteDatabase {
public:
    explicit ListDatabase(int version, std::vector<int>* loads = nullptr) : FVersion(version), FLoads(loads) {}
    int Version() const override { return FVersion; }
    std::vector<TCassetteEntry> Media() const override { return {{"A", 1, 0}, {"A", 2, 0}, {"B", 7, 0}}; }
    int MediumId(int index) const override { return 100 + index; }
    int IndexOfId(int id) const override { return id >= 100 && id < 103 ? id - 100 : -1; }
    QStringList Prefixes() const override { return {"A", "B"}; }
    QString Separator() const override { return "-"; }
    QString PictureFolder() const override { return "/bilder/"; }
    bool UsesPrefixes() const override { return true; }
    bool IgnorePrefixesForNavigation() const override { return false; }
    void OpenGroupTables(const QString&, bool) override {}
    void LoadMedium(int index) override
    {
        if (FLoads)
            FLoads->push_back(index);
    }
    std::unique_ptr<TGPBitmap> MediumPicture(int, int, int) override { return nullptr; }

private:
    int FVersion;
    std::vector<int>* FLoads;
};

class DataWindow : public ::testing::Test {
protected:
    DataWindow()
    {
        RegisterFieldKinds();
        Window.NewLayout();
        Window.show();
        QApplication::processEvents();
    }
    TDataSourceCommands& Commands() { return Window.DataCommands(); }
    TDataPanel& Panel() { return *Commands().Panel(); }
    // An entry of the "&Seriendruck" menu by its caption.
    QAction* Entry(const QString& caption)
    {
        for (QAction* item : Window.menuBar()->actions())
            if (item->text() == "&Seriendruck" && item->menu())
                for (QAction* a : item->menu()->actions())
                    if (a->text() == caption)
                        return a;
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return Commands().AcSDQuelleNeu;
    }
    QAction* PrintOutput() { return Entry("&Druckausgabe"); }
    QAction* FirstRecord() { return Entry("&Erster Datensatz"); }
    QAction* PrevRecord() { return Entry("&Vorheriger Datensatz"); }
    QAction* NextRecord() { return Entry("&Nächster Datensatz"); }
    QAction* LastRecord() { return Entry("&Letzter Datensatz"); }

    SavedOptions Saved;
    NoPrinterPage NoPrinter;
    SerialUnit Serial;
    QTemporaryDir Dir;
    TFrmMain Window{{}};
};

// The window whose steps of the start are counted; the welcome starts a new layout and the
// notices are not shown.
class CountingWindow : public TFrmMain {
public:
    CountingWindow() : TFrmMain({}) {}
    int Updates = 0, Prepares = 0, DataSetUps = 0, Reminders = 0, Shows = 0;
    bool UpdateOnStart() override
    {
        ++Updates;
        return TFrmMain::UpdateOnStart();
    }
    void PrepareStart() override
    {
        ++Prepares;
        TFrmMain::PrepareStart();
    }
    void SetUpDataSources() override
    {
        ++DataSetUps;
        TFrmMain::SetUpDataSources();
    }
    void RemindBackup() override
    {
        ++Reminders;
        TFrmMain::RemindBackup();
    }
    bool ShowWelcome(const QString&, int& startChoice) override
    {
        startChoice = 2;
        return true;
    }
    bool ShowNotice(int) override { return false; }
    void ShowMainWindow() override
    {
        ++Shows;
        TFrmMain::ShowMainWindow();
    }
};

} // namespace

TEST(MainWindowData, EachStepOfTheStartRunsItsDataCallOnce)
{
    ASSERT_TRUE(UpdateFolderAddress().isEmpty()) << "the update check would go to the network";
    RegisterFieldKinds();
    SavedOptions saved;
    NoPrinterPage noPrinter;
    SerialUnit serial;
    QTemporaryDir dir;
    // A data root below a plain file can never be created: every check of the data folders
    // would ask for another one.
    QFile blocker(dir.path() + "/datei");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OptRootPath = dir.path() + "/datei/Tafelwerk/";
    OptWarnKeinDrucker = false;
    AutoBackupWhen = 1; // the reminder at the start
    AutoBackupInterval = 0;
    AutoBackupDate = 0;
    OptDatenQuelleStart = 0;
    std::vector<std::pair<int, int>> connects;
    ConnectCassetteDatabase = [&connects](int product, int version) -> std::unique_ptr<TCassetteDatabase> {
        connects.emplace_back(product, version);
        return nullptr;
    };

    DialogWatch watch;
    CountingWindow window;
    window.Start();
    for (int i = 0; i < 500 && window.Shows == 0; ++i) {
        QApplication::processEvents();
        QTest::qWait(2);
    }
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();

    EXPECT_EQ(window.Shows, 1);
    EXPECT_EQ(window.Updates, 1);
    EXPECT_EQ(window.Prepares, 1);
    EXPECT_EQ(window.DataSetUps, 1);
    EXPECT_EQ(window.Reminders, 1);
    // The data folders asked once for a root, the backup reminder of the start came once.
    EXPECT_EQ(watch.Titles, QStringList({"Verzeichnis auswählen", "Automatische Datensicherung"}));
    // The databases: each product's newer version first, then the older one, once.
    const std::vector<std::pair<int, int>> expected{
        {cdFilmregal, 5}, {cdFilmregal, 4}, {cdBandarchiv, 2}, {cdBandarchiv, 1}};
    EXPECT_EQ(connects, expected);
    TDataPanel& panel = *window.DataCommands().Panel();
    EXPECT_FALSE(panel.RBDQ_ZFR->isEnabled());
    EXPECT_FALSE(panel.RBDQ_ZBA->isEnabled());
    EXPECT_EQ(panel.currentIndex(), 0) << "without databases the serial-print page";
    EXPECT_FALSE(window.HasCassetteSource());
}

TEST_F(DataWindow, MenusFollowTheViewMenuAndHoldTheDataCommands)
{
    QStringList titles;
    for (QAction* item : Window.menuBar()->actions())
        titles << item->text();
    const int view = titles.indexOf("&Ansicht");
    ASSERT_GE(view, 0);
    ASSERT_LT(view + 2, titles.size());
    EXPECT_EQ(titles[view + 1], "&Seriendruck");
    EXPECT_EQ(titles[view + 2], "&Datenquelle");

    const QMenu* serialMenu = Window.menuBar()->actions()[view + 1]->menu();
    ASSERT_NE(serialMenu, nullptr);
    QStringList entries;
    for (QAction* a : serialMenu->actions())
        if (!a->isSeparator())
            entries << a->text();
    EXPECT_EQ(entries,
              QStringList({"&Neue Datenquelle anlegen", "&Vorhandene Datenquelle verwenden", "&Datenquelle bearbeiten",
                           "&Abfrage-Optionen", "&Druckausgabe", "&Seriendruck-Vorschau", "&Erster Datensatz",
                           "&Vorheriger Datensatz", "&Nächster Datensatz", "&Letzter Datensatz",
                           "&Von Datenquelle trennen"}));
    // Without a source only the two ways to one are open. (The output follows the file actions
    // after a new layout and answers without records with its message.)
    for (QAction* a : serialMenu->actions()) {
        if (a->isSeparator() || a->text() == "&Druckausgabe")
            continue;
        const bool open = a == Commands().AcSDQuelleNeu || a == Commands().AcSDQuelleVorhanden;
        EXPECT_EQ(a->isEnabled(), open) << a->text().toStdString();
    }
    // Before the databases are set up (and in a start from the command line, which never sets
    // them up) neither database can be chosen.
    EXPECT_FALSE(Panel().RBDQ_ZFR->isEnabled());
    EXPECT_FALSE(Panel().RBDQ_ZBA->isEnabled());
    EXPECT_FALSE(Commands().MIDQ_ZFR->isEnabled());
    EXPECT_FALSE(Commands().MIDQ_ZBA->isEnabled());
    EXPECT_TRUE(Panel().RBDQDatei->isChecked());
    // The data panel lies in the window, and a text being edited locks both menus and the panel.
    EXPECT_TRUE(Panel().isVisible());
    Window.State().LockForTextEditing(true);
    EXPECT_FALSE(Window.menuBar()->actions()[view + 1]->isEnabled());
    EXPECT_FALSE(Window.menuBar()->actions()[view + 2]->isEnabled());
    EXPECT_FALSE(Panel().isEnabled());
    Window.State().LockForTextEditing(false);
    EXPECT_TRUE(Window.menuBar()->actions()[view + 2]->isEnabled());
    EXPECT_TRUE(Panel().isEnabled());
}

TEST_F(DataWindow, AnOpenedLayoutsSerialPrintSourceDecidesTheSerialPrintCommands)
{
    const QString data = Dir.path() + "/adressen.csv";
    ASSERT_TRUE(QFile::copy(TestSupport::DataPath("datasources/adressen.csv"), data));
    UseAddressFile(data);
    WriteLayoutFile(
        Dir.path() + "/MitDaten", Window.Document(), [](TMyGraphics&) {}, false);
    SeriendruckInfo->Clear();
    WriteLayoutFile(
        Dir.path() + "/OhneDaten", Window.Document(), [](TMyGraphics&) {}, false);

    DialogWatch watch;
    struct Case {
        const char* layout;
        bool source;
    };
    for (const Case& c : {Case{"MitDaten", true}, Case{"OhneDaten", false}, Case{"MitDaten", true}}) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(Window.OpenLayout(Dir.path() + "/" + c.layout + ".twl"));
        EXPECT_EQ(SeriendruckInfo->GetFilteredCount(), c.source ? 3 : 0);
        EXPECT_EQ(PrintOutput()->isEnabled(), c.source);
        EXPECT_EQ(Commands().AcSDEditModus->isEnabled(), c.source);
        EXPECT_EQ(Commands().AcSDOptionen->isEnabled(), c.source);
        EXPECT_EQ(Commands().ACSDTrennen->isEnabled(), c.source);
        EXPECT_FALSE(Commands().AcSDBearbeiten->isEnabled()) << "another program's file is not edited here";
        EXPECT_EQ(Panel().TBSDNavigation->isEnabled(), c.source);
        EXPECT_EQ(NextRecord()->isEnabled(), c.source);
        EXPECT_EQ(LastRecord()->isEnabled(), c.source);
        EXPECT_FALSE(FirstRecord()->isEnabled());
        EXPECT_FALSE(PrevRecord()->isEnabled());
        EXPECT_EQ(Panel().NESDRecNo->Value(), c.source ? 1 : 0);
    }
    EXPECT_TRUE(watch.Titles.isEmpty()) << watch.Titles.join(", ").toStdString();

    // The shape authoring start begins without a serial-print source.
    ASSERT_GT(SeriendruckInfo->GetFieldCount(), 0);
    Window.StartShapeAuthoring();
    EXPECT_EQ(SeriendruckInfo->GetFieldCount(), 0);
    EXPECT_FALSE(Commands().ACSDTrennen->isEnabled());
    EXPECT_FALSE(NextRecord()->isEnabled());
    EXPECT_FALSE(Panel().TBSDNavigation->isEnabled());
}

TEST_F(DataWindow, TheRecordEditShowsTheSummaryOfTheCurrentRecord)
{
    StartHintTexts();
    UseAddressFile(TestSupport::DataPath("datasources/adressen.csv"));
    Commands().UpdateSerialPrintActions();
    TNumEdit& recordNo = *Panel().NESDRecNo;
    EXPECT_EQ(recordNo.toolTip(), "Name : Berg\rVorname : Anna\rOrt : Köln; Altstadt");

    // The next record by its action, the third by typing its number.
    NextRecord()->trigger();
    EXPECT_EQ(recordNo.Value(), 2);
    EXPECT_EQ(recordNo.toolTip(), "Name : Zandt\rVorname : Karl\rOrt : München");
    EXPECT_EQ(ControlHintText(&recordNo), recordNo.toolTip()) << "a summary passes the hint lookup unchanged";
    recordNo.setFocus();
    recordNo.selectAll();
    QTest::keyClicks(&recordNo, "3");
    QTest::keyClick(&recordNo, Qt::Key_Return);
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 2);
    EXPECT_EQ(recordNo.toolTip(), "Name : Huber\rVorname : Eva\rOrt : Graz");
    EXPECT_FALSE(NextRecord()->isEnabled());

    // Disconnected: no record, no summary.
    SeriendruckInfo->Clear();
    Commands().UpdateSerialPrintActions();
    EXPECT_EQ(recordNo.toolTip(), "");

    // The hint keys of the panel's buttons are looked up in the program's hint texts.
    EXPECT_EQ(ControlHintText(Panel().BtnDQOeffnen), "Öffnen einer vorhandenen Datei mit Medium-Informationen");
    EndHintTexts();
}

TEST_F(DataWindow, ClosingRemindsOfTheBackupAfterTheSaveQuestion)
{
    AutoBackupWhen = 2; // the reminder at the end
    AutoBackupInterval = 0;
    AutoBackupDate = 0;
    struct Case {
        int answer;
        QStringList shown;
        bool closes;
    };
    const Case cases[] = {
        {mrCancel, {"Änderungen speichern?"}, false},
        {mrNo, {"Änderungen speichern?", "Automatische Datensicherung"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Window.Document().SetModified();
        DialogWatch watch;
        watch.Answers["Änderungen speichern?"] = c.answer;
        QCloseEvent event;
        QApplication::sendEvent(&Window, &event);
        EXPECT_EQ(event.isAccepted(), c.closes);
        EXPECT_EQ(watch.Titles, c.shown);
    }
}

TEST_F(DataWindow, SerialOutputPrintsEveryRecordWithoutThePrintDialog)
{
    UseAddressFile(TestSupport::DataPath("datasources/adressen.csv"));
    Commands().UpdateSerialPrintActions();
    PrintSettings = TPrintSettings{};
    Window.ViewActions().AcAnzeigeSchnittM->setChecked(true);
    Window.ViewActions().AcAnzeigeSchnittL->setChecked(false);
    OptMarkSchnittM = false; // the view decides, not the options of the last run
    OptMarkSchnittL = true;
    DialogWatch watch; // the start label dialog is cancelled: nothing is printed
    ASSERT_TRUE(PrintOutput()->isEnabled());
    PrintOutput()->trigger();
    EXPECT_EQ(PrintSettings.Mode, 1);
    EXPECT_EQ(PrintSettings.FirstRecord, 0);
    EXPECT_EQ(PrintSettings.LastRecord, 2);
    EXPECT_TRUE(PrintSettings.CutMarks);
    EXPECT_FALSE(PrintSettings.CutLines);
    EXPECT_EQ(watch.Classes, QStringList{"TDlgDruckStart"}) << "only the start label dialog, no print dialog";
    PrintSettings = TPrintSettings{};
}

TEST_F(DataWindow, TheEndRemembersTheMediumShownAndThePage)
{
    ConnectCassetteDatabase = [](int product, int version) -> std::unique_ptr<TCassetteDatabase> {
        if (product == cdFilmregal && version == 4)
            return std::make_unique<ListDatabase>(4);
        return nullptr;
    };
    OptDatenQuelleStart = cdFilmregal;
    OptDatenArt = 1;
    CurKassNrZFR = 101; // the second medium
    auto window = std::make_unique<TFrmMain>(QStringList{});
    window->SetUpDataSources();
    TDataPanel& panel = *window->DataCommands().Panel();
    EXPECT_TRUE(panel.RBDQ_ZFR->isChecked());
    EXPECT_TRUE(window->HasCassetteSource());
    EXPECT_EQ(panel.currentIndex(), 1);
    EXPECT_EQ(window->DataCommands().CurrentMedium(), 1);
    panel.BtnKassNrNext->click();
    EXPECT_EQ(window->DataCommands().CurrentMedium(), 2);
    panel.setCurrentIndex(0);
    window.reset();
    EXPECT_EQ(CurKassNrZFR, 102);
    EXPECT_EQ(OptDatenArt, 0);
    EXPECT_EQ(CurDatenQuelle, cdFilmregal);
}

TEST_F(DataWindow, TheSheetViewWithFurtherContentsShowsTheFollowingMediaAndPutsTheShownOneBack)
{
    std::vector<int> loads;
    ConnectCassetteDatabase = [&loads](int product, int version) -> std::unique_ptr<TCassetteDatabase> {
        if (product == cdBandarchiv && version == 2)
            return std::make_unique<ListDatabase>(2, &loads);
        return nullptr;
    };
    OptDatenQuelleStart = cdBandarchiv;
    CurKassNrZBA = 101; // the second of three media
    Window.SetUpDataSources();
    ASSERT_EQ(Commands().CurrentMedium(), 1);
    Window.Tabs().setCurrentIndex(Window.Tabs().count() - 1);
    ASSERT_TRUE(Window.State().SheetView());
    Window.ViewActions().AcAnzeigeKassVariabel->setChecked(true);

    struct Case {
        bool further;
        std::vector<int> loads;
    };
    // With further contents: the shown medium on the first label, the next one on the second,
    // then no more; afterwards the shown medium again (the walk's own restore, then the reload
    // after painting). Without: the cassette data stay as they are.
    for (const Case& c : {Case{true, {1, 2, 1, 1}}, Case{false, {}}}) {
        SCOPED_TRACE(c.further);
        Window.ViewActions().AcAnzeigeKassVariabel->setChecked(c.further);
        loads.clear();
        Window.LayoutWindow().PageView()->PaintNow();
        EXPECT_EQ(loads, c.loads);
    }
}

TEST_F(DataWindow, TheCassetteFileSourceShowsTheRememberedFileAndForgetsTheCassettesChosenForPrinting)
{
    CassetteFolder = Dir.path() + "/";
    MediumData = TMediumData{};
    MediumData.Medium.Praefix = "VHS";
    MediumData.Medium.Trenner = "-";
    MediumData.Medium.Nummer = "0042";
    WriteCassetteFile();
    MediumData = TMediumData{};
    struct Case {
        QString remembered;
        bool source;
        QString caption;
    };
    const Case cases[] = {
        {"", false, ""},
        {CassetteFileNameOf("VHS", "0043"), false, ""}, // no such file
        {CassetteFileNameOf("VHS", "0042"), true, "VHS-0042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered.toStdString());
        OptDatKassNr = c.remembered;
        PrintSettings.Cassettes = {"A-1", "A-2"};
        Panel().RBDQDatei->click();
        EXPECT_TRUE(PrintSettings.Cassettes.isEmpty());
        EXPECT_TRUE(Commands().MIDQDatei->isChecked());
        EXPECT_EQ(Window.HasCassetteSource(), c.source);
        EXPECT_EQ(Panel().TxtKassette->text(), c.caption);
    }
    MediumData = TMediumData{};
}

TEST_F(DataWindow, PrintDialogButtonsAreWiredAndDatabaseMediaPrintByTheirRecord)
{
    EXPECT_TRUE(TDlgDrucken::ChooseCassettes);
    EXPECT_TRUE(TDlgDrucken::SerialOptions);
    std::vector<int> loads;
    ConnectCassetteDatabase = [&loads](int product, int version) -> std::unique_ptr<TCassetteDatabase> {
        if (product == cdBandarchiv && version == 2)
            return std::make_unique<ListDatabase>(2, &loads);
        return nullptr;
    };
    OptDatenQuelleStart = cdBandarchiv;
    CurKassNrZBA = 100;
    Window.SetUpDataSources();
    TPrintCassettes* cassettes = Window.FileParts().Cassettes();
    ASSERT_NE(cassettes, nullptr);
    loads.clear();
    cassettes->Remember();
    // The caption is only shown: two media may share it, the record decides.
    cassettes->Select(DatabaseCassetteIdentifier("A-1", 102));
    cassettes->Select(DatabaseCassetteIdentifier("A-1", 101));
    MediumData.Medium.Titel = "vorher";
    cassettes->Select(DatabaseCassetteIdentifier("A-1", 555));
    EXPECT_TRUE(MediumData.Medium.Titel.isEmpty()) << "a medium no longer there prints empty";
    cassettes->Restore();
    EXPECT_EQ(loads, (std::vector<int>{2, 1, 0}));
    ConnectCassetteDatabase = nullptr;
}
