// The data-source commands of the main window: serial-print enabling, navigation and the record
// edit, choosing an existing source (Word by its extension in any case, text through the import
// wizard), the output without records, disconnecting; the cassette source: connecting the
// databases, the fallback of a missing database, the medium navigation and its enabling, the
// number edit's keys, the file source buttons and what is remembered.
#include "editor/data/DataSourceCommands.h"

#include "DocumentFakes.h"
#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "controls/NumEdit.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "editor/view/LayoutWindow.h"
#include "drawing/TWK_Bilder.h"
#include "fields/FieldKinds.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// The window's services, scripted and recorded.
class TScriptedUi : public TDataSourceUi {
public:
    struct TShown {
        QString Title;
        QStringList Lines;
        QVariantList Args;
    };
    std::vector<TShown> Messages;
    int Answer = mrYes;
    QString ChosenFile;
    QString ImportedFile;
    bool ImportSucceeds = true;
    int Repaints = 0;
    int Prints = 0;
    bool PrintedCutMarks = false, PrintedCutLines = false;
    int VideoListClears = 0;
    int StatusHidden = 0;
    QString CassetteToOpen;
    std::function<bool(bool)> EntryDialog;
    // What the source dialogs answer (whether they changed the layout's settings), and which ran.
    bool SourceDialogAnswer = false;
    QStringList SourceDialogs;

    int Message(const QString& title, TMsgDlgType, const QStringList& lines, TBtnSystemSet,
                const QVariantList& args) override
    {
        Messages.push_back({title, lines, args});
        return Answer;
    }
    QString AskDataSourceFile(const QString&, const QString&) override { return ChosenFile; }
    bool ImportTextWizard(const QString& fileName) override
    {
        ImportedFile = fileName;
        return ImportSucceeds;
    }
    QString AskCassetteFile(const QString&) override { return CassetteToOpen; }
    bool NewSourceDialog() override
    {
        SourceDialogs << "structure";
        return SourceDialogAnswer;
    }
    bool RecordEditor() override
    {
        SourceDialogs << "records";
        return SourceDialogAnswer;
    }
    bool QueryOptionsDialog() override
    {
        SourceDialogs << "options";
        return SourceDialogAnswer;
    }
    bool MediumEntryDialog(bool newMedium) override { return EntryDialog && EntryDialog(newMedium); }
    void PrintSerialOutput(bool cutMarks, bool cutLines) override
    {
        ++Prints;
        PrintedCutMarks = cutMarks;
        PrintedCutLines = cutLines;
    }
    void HideStatus() override { ++StatusHidden; }
    void Repaint() override { ++Repaints; }
    void ClearVideoLabelList() override { ++VideoListClears; }
};

// A database over a fixed medium list, as a reader would offer it.
class TListDatabase : public TCassetteDatabase {
public:
    TListDatabase(int version, std::vector<TCassetteEntry> media, bool prefixes = true)
        : FVersion(version), FMedia(std::move(media)), FPrefixes(prefixes)
    {
    }
    int Version() const override { return FVersion; }
    std::vector<TCassetteEntry> Media() const override { return FMedia; }
    int MediumId(int index) const override { return 100 + index; }
    int IndexOfId(int id) const override { return id >= 100 && id - 100 < int(FMedia.size()) ? id - 100 : -1; }
    QStringList Prefixes() const override
    {
        QStringList list;
        for (const TCassetteEntry& m : FMedia)
            if (!list.contains(m.Prefix))
                list << m.Prefix;
        return list;
    }
    QString Separator() const override { return QStringLiteral("-"); }
    QString PictureFolder() const override { return QStringLiteral("/bilder/"); }
    bool UsesPrefixes() const override { return FPrefixes; }
    bool IgnorePrefixesForNavigation() const override { return false; }
    void OpenGroupTables(const QString& tablePrefix, bool reload) override
    {
        TablePrefix = tablePrefix;
        Reloaded = reload;
    }
    std::unique_ptr<TGPBitmap> MediumPicture(int index, int recordingNo, int pictureNo) override
    {
        PictureAsked = {index, recordingNo, pictureNo};
        return nullptr;
    }
    void LoadMedium(int index) override
    {
        MediumData.Medium.Titel = QStringLiteral("Medium %1").arg(MediumId(index));
        ++Loads;
    }

    QString TablePrefix;
    bool Reloaded = false;
    int Loads = 0;
    std::array<int, 3> PictureAsked{-1, -1, -1};

private:
    int FVersion;
    std::vector<TCassetteEntry> FMedia;
    bool FPrefixes;
};

class DataSourceCommands : public ::testing::Test {
protected:
    DataSourceCommands()
    {
        RegisterFieldKinds();
        TWK_SeriendruckStart();
        Window.SetUnitsPerMM(10);
        T.Doc.SetView(&Window);
        State.PrintersExist = [] { return true; };
        FOldCassetteFolder = CassetteFolder;
        CassetteFolder = FDir.path() + QStringLiteral("/");
        OptDatKassNr.clear();
        CurDatenQuelle = 0;
        CurKassNrZFR = CurKassNrZBA = -1;
        Panel().show();
    }
    ~DataSourceCommands() override
    {
        ConnectCassetteDatabase = nullptr;
        CassetteFolder = FOldCassetteFolder;
        T.Doc.SetView(nullptr);
        TWK_SeriendruckEnd();
    }

    TDataPanel& Panel() { return *Commands.Panel(); }

    // An own text source of the names given, loaded from a file.
    void LoadNames(const QByteArray& lines, std::uint8_t kind = skOwnText)
    {
        TSeriendruckInfo& source = *SeriendruckInfo;
        source.SourceFile = FDir.path() + QStringLiteral("/namen.txt");
        QFile f(source.SourceFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
        f.close();
        const QString file = source.SourceFile;
        source.InitTextSource({QStringLiteral("Name")});
        source.SetDefaultTextFormat();
        source.SourceKind = kind;
        source.SourceFile = file;
        ASSERT_TRUE(source.LoadData());
        Commands.UpdateSerialPrintActions();
    }

    // Connects the databases the map offers (product * 10 + version).
    void Offer(std::map<int, std::function<std::unique_ptr<TCassetteDatabase>()>> offers)
    {
        ConnectCassetteDatabase = [offers](int product, int version) -> std::unique_ptr<TCassetteDatabase> {
            const auto it = offers.find(product * 10 + version);
            return it == offers.end() ? nullptr : it->second();
        };
    }

    QTemporaryDir FDir;
    QString FOldCassetteFolder;
    TestDocument T{500, 300};
    TLayoutWindow Window;
    TMainActions Actions;
    TMainState State{T.Doc, Window, Actions};
    TScriptedUi Ui;
    TDataSourceCommands Commands{T.Doc, State, Actions, Ui};
};

std::vector<TCassetteEntry> ThreeMedia()
{
    return {{"A", 1, 0}, {"A", 5, 2}, {"B", 7, 0}};
}

} // namespace

// --- serial print ---------------------------------------------------------------------------------------

TEST_F(DataSourceCommands, CaptionsAndMenus)
{
    const struct {
        QAction* action;
        const char* caption;
    } cases[] = {
        {Commands.AcSDQuelleNeu, "&Neue Datenquelle anlegen"},
        {Commands.AcSDQuelleVorhanden, "&Vorhandene Datenquelle verwenden"},
        {Commands.AcSDBearbeiten, "&Datenquelle bearbeiten"},
        {Commands.AcSDOptionen, "&Abfrage-Optionen"},
        {Commands.AcSDEditModus, "&Seriendruck-Vorschau"},
        {Commands.ACSDTrennen, "&Von Datenquelle trennen"},
        {Commands.MIDQNeu, "&Neue Datei ..."},
        {Commands.MIDQOeffnen, "&Öffnen ..."},
        {Commands.MIDQ_ZFR, "Zandt's &Filmregal"},
        {Commands.MIDQ_ZBA, "Zandt's &Bandarchiv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
    QMenu serial, source;
    Commands.FillSerialPrintMenu(serial);
    Commands.FillDataSourceMenu(source);
    QStringList texts;
    for (QAction* a : serial.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts.join(u'|'),
              QStringLiteral("&Neue Datenquelle anlegen|&Vorhandene Datenquelle verwenden|"
                             "&Datenquelle bearbeiten|&Abfrage-Optionen|&Druckausgabe|-|"
                             "&Seriendruck-Vorschau|&Erster Datensatz|&Vorheriger Datensatz|"
                             "&Nächster Datensatz|&Letzter Datensatz|-|&Von Datenquelle trennen"));
    ASSERT_EQ(source.actions().size(), 3);
    EXPECT_EQ(source.actions()[0]->text(), "&Datei");
    EXPECT_TRUE(source.actions()[0]->isChecked());
    EXPECT_FALSE(Actions.CassetteEdit->isEnabled()) << "\"&Bearbeiten ...\" is disabled at start";
    EXPECT_EQ(Panel().tabText(0), "Seriendruck");
    EXPECT_EQ(Panel().tabText(1), "Datenquelle");
    EXPECT_EQ(Panel().BtnDQLoeschen->property("hintKey").toString(), "#KassLoechen");
}

TEST_F(DataSourceCommands, EnablingFollowsTheSource)
{
    const struct {
        const char* what;
        QByteArray data;
        std::uint8_t kind;
        bool filterAll;
        bool edit, options, print, navigation;
    } cases[] = {
        {"own file with records", "Name\r\nAnna\r\nBert\r\n", skOwnText, false, true, true, true, true},
        {"other text file", "Name\r\nAnna\r\nBert\r\n", skOtherText, false, false, true, true, true},
        {"fields without records", "Name\r\n", skOwnText, false, true, true, false, false},
        {"all records filtered out", "Name\r\nAnna\r\n", skOwnText, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SeriendruckInfo->ClearQuery();
        LoadNames(c.data, c.kind);
        if (c.filterAll) {
            SeriendruckInfo->FilterConditions[0] = {0, cmpEmpty, QString(), jnUnd};
            SeriendruckInfo->BuildRecordList();
            Commands.UpdateSerialPrintActions();
        }
        EXPECT_EQ(Commands.AcSDBearbeiten->isEnabled(), c.edit) << c.what;
        EXPECT_EQ(Commands.AcSDOptionen->isEnabled(), c.options) << c.what;
        EXPECT_TRUE(Commands.AcSDEditModus->isEnabled()) << c.what;
        EXPECT_TRUE(Commands.ACSDTrennen->isEnabled()) << c.what;
        EXPECT_EQ(Actions.PrintOutput->isEnabled(), c.print) << c.what;
        EXPECT_EQ(Panel().TBSDNavigation->isEnabled(), c.navigation) << c.what;
        EXPECT_EQ(Actions.NextRecord->isEnabled(), c.navigation && c.print) << c.what;
    }
    SeriendruckInfo->Clear();
    Commands.UpdateSerialPrintActions();
    for (QAction* a : {Commands.AcSDBearbeiten, Commands.AcSDOptionen, Commands.AcSDEditModus, Commands.ACSDTrennen,
                       Actions.PrintOutput})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(Commands.AcSDQuelleNeu->isEnabled());
    EXPECT_TRUE(Commands.AcSDQuelleVorhanden->isEnabled());
}

TEST_F(DataSourceCommands, NavigationAndTheRecordEdit)
{
    LoadNames("Name\r\nAnna\r\nBert\r\nCarla\r\n");
    EXPECT_EQ(Panel().NESDRecNo->Value(), 1) << "positions are shown from 1";
    EXPECT_FALSE(Actions.FirstRecord->isEnabled());
    Actions.LastRecord->trigger();
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 2);
    EXPECT_EQ(Panel().NESDRecNo->Value(), 3);
    EXPECT_FALSE(Actions.NextRecord->isEnabled()) << "at the last record";
    EXPECT_FALSE(Actions.LastRecord->isEnabled());
    Actions.PrevRecord->trigger();
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 1);
    EXPECT_TRUE(Actions.NextRecord->isEnabled());
    EXPECT_TRUE(Actions.FirstRecord->isEnabled());
    const int repaints = Ui.Repaints;
    Actions.FirstRecord->trigger();
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 0);
    EXPECT_EQ(Ui.Repaints, repaints + 1);

    // Typed numbers: Enter goes there; numbers outside reach the nearest record.
    const struct {
        const char* typed;
        int position;
    } typedCases[] = {{"2", 1}, {"3", 2}, {"99", 2}, {"0", 0}};
    for (const auto& c : typedCases) {
        Panel().NESDRecNo->setFocus();
        Panel().NESDRecNo->selectAll();
        QTest::keyClicks(Panel().NESDRecNo, c.typed);
        QTest::keyClick(Panel().NESDRecNo, Qt::Key_Return);
        EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), c.position) << c.typed;
        EXPECT_EQ(Panel().NESDRecNo->Value(), c.position + 1) << c.typed;
    }
}

TEST_F(DataSourceCommands, EditModeShowsValuesOrPlaceholders)
{
    LoadNames("Name\r\nAnna\r\n");
    SeriendruckInfo->ShowFieldNames = true;
    Commands.UpdateSerialPrintActions();
    EXPECT_FALSE(Commands.AcSDEditModus->isChecked());
    Commands.AcSDEditModus->trigger();
    EXPECT_TRUE(Commands.AcSDEditModus->isChecked());
    EXPECT_FALSE(SeriendruckInfo->ShowFieldNames) << "ticked shows the record values";
    EXPECT_EQ(SeriendruckInfo->ExpandText(QStringLiteral("»Name«"), TCellLineBreaks::AsLineBreak), "Anna");
    Commands.AcSDEditModus->trigger();
    EXPECT_TRUE(SeriendruckInfo->ShowFieldNames);
    EXPECT_EQ(SeriendruckInfo->ExpandText(QStringLiteral("»Name«"), TCellLineBreaks::AsLineBreak), "»Name«");
}

TEST_F(DataSourceCommands, ChoosingAWordDocumentByItsExtensionInAnyCase)
{
    // Not a Word document at all: the message names the file and nothing is modified or repainted;
    // the source in use keeps its file, so that writing it back cannot overwrite the chosen one.
    LoadNames("Name\r\nAnna\r\n");
    const QString ownFile = SeriendruckInfo->SourceFile;
    Ui.ChosenFile = FDir.path() + QStringLiteral("/Adressen.DOC");
    {
        QFile f(Ui.ChosenFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Word-Dokument");
    }
    Commands.AcSDQuelleVorhanden->trigger();
    EXPECT_TRUE(Ui.ImportedFile.isEmpty()) << "a .DOC never goes through the text import";
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "Keine Word-Datenquelle!");
    EXPECT_EQ(Ui.Messages[0].Lines,
              QStringList({"Das angegebene Word-Dokument", "\"" + Ui.ChosenFile + "\"",
                           "ist vermutlich keine Seriendruck-Datenquelle.", "", "Das Word-Dokument besitzt keine",
                           "oder mehr als eine Tabelle und kann", "daher nicht verwendet werden."}));
    EXPECT_EQ(Ui.Repaints, 0);
    EXPECT_FALSE(T.Doc.Modified());
    EXPECT_EQ(SeriendruckInfo->SourceFile, ownFile);
    EXPECT_EQ(SeriendruckInfo->GetRecordCount(), 1);

    // A text file goes through the import wizard; its success modifies the document.
    Ui.ChosenFile = FDir.path() + QStringLiteral("/Adressen.txt");
    Commands.AcSDQuelleVorhanden->trigger();
    EXPECT_EQ(Ui.ImportedFile, Ui.ChosenFile);
    EXPECT_EQ(SeriendruckInfo->SourceFile, Ui.ChosenFile);
    EXPECT_TRUE(T.Doc.Modified());
    EXPECT_EQ(Ui.Repaints, 1);

    // The wizard gives up: the source keeps the file it has.
    Ui.ImportSucceeds = false;
    Ui.ChosenFile = FDir.path() + QStringLiteral("/Andere.csv");
    Commands.AcSDQuelleVorhanden->trigger();
    EXPECT_EQ(Ui.ImportedFile, Ui.ChosenFile);
    EXPECT_EQ(SeriendruckInfo->SourceFile, FDir.path() + QStringLiteral("/Adressen.txt"));

    // Cancelled: nothing happens.
    Ui.ChosenFile.clear();
    Ui.ImportedFile.clear();
    Commands.AcSDQuelleVorhanden->trigger();
    EXPECT_TRUE(Ui.ImportedFile.isEmpty());
    EXPECT_EQ(Ui.Repaints, 2);
}

TEST_F(DataSourceCommands, OutputPrintsAllFilteredRecordsOrSaysThereAreNone)
{
    LoadNames("Name\r\nAnna\r\nBert\r\n");
    OptMarkSchnittM = true;
    OptMarkSchnittL = false;
    Actions.PrintOutput->trigger();
    EXPECT_EQ(Ui.Prints, 1);
    EXPECT_TRUE(Ui.PrintedCutMarks);
    EXPECT_FALSE(Ui.PrintedCutLines);
    EXPECT_TRUE(Ui.Messages.empty());

    // The list is rebuilt first: a filter that lets no record pass prints nothing.
    SeriendruckInfo->FilterConditions[0] = {0, cmpEmpty, QString(), jnUnd};
    Commands.PrintOutput();
    EXPECT_EQ(Ui.Prints, 1);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "Hinweis!");
    EXPECT_EQ(Ui.Messages[0].Lines,
              QStringList({"Es gibt entweder keine Datensätze oder", "es wurden alle Datensätze ausgefiltert."}));
    EXPECT_FALSE(Actions.PrintOutput->isEnabled());
}

TEST_F(DataSourceCommands, DisconnectingAsksAndKeepsTheFile)
{
    LoadNames("Name\r\nAnna\r\n");
    const QString file = SeriendruckInfo->SourceFile;
    Ui.Answer = mrNo;
    Commands.ACSDTrennen->trigger();
    EXPECT_EQ(SeriendruckInfo->GetFieldCount(), 1);
    EXPECT_FALSE(T.Doc.Modified());
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "Bestätigung ...");
    EXPECT_EQ(Ui.Messages[0].Lines,
              QStringList({"Soll die Seriendruck-Quelldatei", "\"" + file + "\"",
                           "von der aktuellen Etiketten-Layout-Datei getrennt werden?", "",
                           "(Die Seriendruck-Quelldatei wird dabei nicht gelöscht!)"}));
    Ui.Answer = mrYes;
    Commands.ACSDTrennen->trigger();
    EXPECT_EQ(SeriendruckInfo->GetFieldCount(), 0);
    EXPECT_EQ(SeriendruckInfo->SourceKind, skNone);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(T.Doc.Modified());
    EXPECT_FALSE(Commands.ACSDTrennen->isEnabled());
}

// --- cassette source --------------------------------------------------------------------------------------

TEST_F(DataSourceCommands, WithoutDatabaseReadersNothingConnects)
{
    OptDatenQuelleStart = cdFilmregal;
    OptDatenArt = 1;
    Commands.ConnectDatabases();
    EXPECT_EQ(Commands.SourceKind(), 0);
    EXPECT_EQ(Panel().currentIndex(), 0) << "the \"Seriendruck\" page";
    EXPECT_FALSE(Panel().RBDQ_ZFR->isEnabled());
    EXPECT_FALSE(Commands.MIDQ_ZBA->isEnabled());
    EXPECT_FALSE(Commands.HasCassetteSource());
    // Chosen anyway, a database says that it cannot be read and the file source stays.
    Commands.UseDatabase(cdBandarchiv);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Args, QVariantList({QStringLiteral("Bandarchiv")}));
    EXPECT_EQ(Commands.SourceKind(), 0);
    EXPECT_TRUE(Panel().RBDQDatei->isChecked());
}

TEST_F(DataSourceCommands, AMissingDatabaseFallsBackToTheCassetteFile)
{
    TListDatabase* made = nullptr;
    Offer({{14, [&] {
                auto db = std::make_unique<TListDatabase>(4, ThreeMedia());
                made = db.get();
                return db;
            }}});
    OptDatenQuelleStart = cdBandarchiv; // saved as 2 while only "Filmregal" exists
    OptDatenArt = 1;
    Commands.ConnectDatabases();
    EXPECT_EQ(Ui.StatusHidden, 2);
    EXPECT_TRUE(Panel().RBDQ_ZFR->isEnabled());
    EXPECT_TRUE(Commands.MIDQ_ZFR->isEnabled());
    EXPECT_FALSE(Panel().RBDQ_ZBA->isEnabled());
    EXPECT_TRUE(DataSourceFlags.ZFR4Connected);
    EXPECT_FALSE(DataSourceFlags.ZFR5Connected);
    EXPECT_EQ(Commands.SourceKind(), 0);
    EXPECT_TRUE(Panel().RBDQDatei->isChecked());
    EXPECT_TRUE(Commands.MIDQDatei->isChecked());
    EXPECT_EQ(Panel().currentIndex(), 1);
    EXPECT_TRUE(Panel().PnlDatei->isEnabled());
    EXPECT_FALSE(Panel().PnlDatenbank->isEnabled());

    // Choosing the database: its list, prefixes and separator, its group tables of version 4.
    CurKassNrZFR = 101;
    QTest::mouseClick(Panel().RBDQ_ZFR, Qt::LeftButton);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Commands.SourceKind(), cdFilmregal);
    EXPECT_EQ(made->TablePrefix, "ZFR_");
    EXPECT_FALSE(made->Reloaded);
    EXPECT_EQ(Commands.CurrentMedium(), 1) << "the remembered medium";
    EXPECT_EQ(Panel().EdtKassNr->text(), "5.2");
    EXPECT_EQ(Panel().CBKassPraefix->currentText(), "A");
    EXPECT_EQ(Panel().LbKassTrenner->text(), "-");
    EXPECT_EQ(MediumData.Medium.Titel, "Medium 101");
    EXPECT_TRUE(Commands.MIDQ_ZFR->isChecked());
    EXPECT_FALSE(Commands.MIDQDatei->isChecked());
    EXPECT_TRUE(Commands.HasCassetteSource());
    EXPECT_EQ(Commands.DatabasePictureFolder(), "/bilder/");
    // Pictures of database fields read the current medium of the database.
    ASSERT_NE(CurrentMediumProc, nullptr);
    EXPECT_TRUE(CurrentMediumProc());
    EXPECT_EQ(MediumPictureProc(3, 2), nullptr);
    EXPECT_EQ(made->PictureAsked, (std::array<int, 3>{1, 3, 2}));

    // Back to the file: the medium shown is remembered; again to the database: tables reloaded.
    Commands.NextMedium();
    QTest::mouseClick(Panel().RBDQDatei, Qt::LeftButton);
    EXPECT_EQ(CurKassNrZFR, 102);
    EXPECT_FALSE(Commands.HasCassetteSource());
    EXPECT_FALSE(CurrentMediumProc()) << "no database medium with the file source";
    Commands.UseDatabase(cdFilmregal);
    EXPECT_TRUE(made->Reloaded);
    EXPECT_EQ(Commands.CurrentMedium(), 2);
    EXPECT_EQ(GroupTablePrefix(cdFilmregal, 5), "ZFR5-");
    EXPECT_EQ(GroupTablePrefix(cdBandarchiv, 2), "ZBA2-");
    EXPECT_EQ(GroupTablePrefix(cdBandarchiv, 1), "ZBA_");
}

TEST_F(DataSourceCommands, TheNewerVersionConnectsFirst)
{
    Offer({{15, [] { return std::make_unique<TListDatabase>(5, ThreeMedia()); }},
           {14, [] { return std::make_unique<TListDatabase>(4, ThreeMedia()); }},
           {21, [] { return std::make_unique<TListDatabase>(1, ThreeMedia()); }}});
    OptDatenQuelleStart = cdBandarchiv;
    CurKassNrZBA = 100;
    OptDatenArt = 0;
    Commands.ConnectDatabases();
    EXPECT_EQ(Commands.Database(cdFilmregal)->Version(), 5);
    EXPECT_EQ(Commands.Database(cdBandarchiv)->Version(), 1);
    EXPECT_EQ(Commands.SourceKind(), cdBandarchiv);
    EXPECT_TRUE(Panel().RBDQ_ZBA->isChecked());
    EXPECT_EQ(static_cast<TListDatabase*>(Commands.Database(cdBandarchiv))->TablePrefix, "ZBA_");
    EXPECT_EQ(Commands.CurrentMedium(), 0);
    EXPECT_EQ(Panel().currentIndex(), 0);
    Commands.LastMedium();
    Commands.RememberState();
    EXPECT_EQ(CurKassNrZBA, 102);
    EXPECT_EQ(OptDatenArt, 0);
}

TEST_F(DataSourceCommands, NavigationButtonsByPositionAndPrefix)
{
    Offer({{15, [] { return std::make_unique<TListDatabase>(5, ThreeMedia()); }}});
    Commands.ConnectDatabases();
    Commands.UseDatabase(cdFilmregal);
    // first, prefix-first, prior, next, prefix-last, last
    const struct {
        int index;
        std::array<bool, 6> enabled;
    } cases[] = {
        {0, {false, false, false, true, true, true}},
        {1, {true, true, true, true, false, true}},
        {2, {true, false, true, false, false, false}},
        {-1, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        Commands.ShowMedium(c.index, true);
        const auto buttons = Panel().NavButtons();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->isEnabled(), c.enabled[i]) << "index " << c.index << " button " << i;
    }
    EXPECT_TRUE(Panel().EdtKassNr->text().isEmpty()) << "no medium empties the number";
    EXPECT_EQ(Panel().CBKassPraefix->currentIndex(), -1);

    // One medium: all six off.
    State.CassetteList = {{"A", 1, 0}};
    Commands.ShowMedium(0, true);
    for (QPushButton* b : Panel().NavButtons())
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(DataSourceCommands, TheNumberEditTakesDigitsAndSearches)
{
    Offer({{15, [] { return std::make_unique<TListDatabase>(5, ThreeMedia()); }}});
    Commands.ConnectDatabases();
    Commands.UseDatabase(cdFilmregal);
    Commands.ShowMedium(0, true);
    TKassNrEdit* edit = Panel().EdtKassNr;
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, "x7-/.a");
    EXPECT_EQ(edit->text(), "7.") << "letters and other signs are discarded";
    Panel().CBKassPraefix->setCurrentIndex(Panel().CBKassPraefix->findText("B"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Commands.CurrentMedium(), 2) << "Enter searches with the typed number";
    EXPECT_EQ(edit->text(), "7");

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int from, to;
    } keys[] = {
        {Qt::Key_Down, Qt::NoModifier, 2, 1},    {Qt::Key_PageUp, Qt::NoModifier, 1, 2},
        {Qt::Key_Down, Qt::ShiftModifier, 2, 0}, {Qt::Key_Up, Qt::ShiftModifier, 0, 2},
        {Qt::Key_Up, Qt::ControlModifier, 0, 1}, {Qt::Key_Down, Qt::ControlModifier, 1, 0},
    };
    for (const auto& k : keys) {
        Commands.ShowMedium(k.from, true);
        QTest::keyRelease(edit, k.key, k.mods);
        EXPECT_EQ(Commands.CurrentMedium(), k.to) << int(k.key) << " from " << k.from;
    }
}

TEST_F(DataSourceCommands, FileSourceButtons)
{
    MediumData = TMediumData{};
    MediumData.Medium.Praefix = QStringLiteral("VHS");
    MediumData.Medium.Trenner = QStringLiteral("-");
    MediumData.Medium.Nummer = QStringLiteral("0042");
    WriteCassetteFile();
    const QString name = CassetteFileNameOf(QStringLiteral("VHS"), QStringLiteral("0042"));

    // Open.
    Ui.CassetteToOpen = name;
    QTest::mouseClick(Panel().BtnDQOeffnen, Qt::LeftButton);
    EXPECT_EQ(Panel().TxtKassette->text(), "VHS-0042");
    EXPECT_EQ(OptDatKassNr, name);
    EXPECT_TRUE(Panel().BtnDQBearbeiten->isEnabled());
    EXPECT_TRUE(Panel().BtnDQLoeschen->isEnabled());
    EXPECT_TRUE(Commands.HasCassetteSource());

    // New: the dialog stores another medium, which the caption then shows.
    Ui.EntryDialog = [](bool newMedium) {
        EXPECT_TRUE(newMedium);
        MediumData.Medium.Nummer = QStringLiteral("0043");
        WriteCassetteFile();
        return true;
    };
    Commands.MIDQNeu->trigger();
    EXPECT_EQ(Panel().TxtKassette->text(), "VHS-0043");

    // Delete: No keeps, Yes deletes and disables.
    Ui.Answer = mrNo;
    QTest::mouseClick(Panel().BtnDQLoeschen, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(CassetteFolder + CassetteFileNameOf("VHS", "0043")));
    ASSERT_FALSE(Ui.Messages.empty());
    EXPECT_EQ(Ui.Messages.back().Title, "Bestätigung?");
    EXPECT_EQ(Ui.Messages.back().Lines.front(), "Soll die Datei der angezeigten Kassette (%s)");
    EXPECT_EQ(Ui.Messages.back().Args, QVariantList({QStringLiteral("VHS-0043")}));
    Ui.Answer = mrYes;
    QTest::mouseClick(Panel().BtnDQLoeschen, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(CassetteFolder + CassetteFileNameOf("VHS", "0043")));
    EXPECT_TRUE(Panel().TxtKassette->text().isEmpty());
    EXPECT_FALSE(Panel().BtnDQBearbeiten->isEnabled());
    EXPECT_FALSE(Panel().BtnDQLoeschen->isEnabled());
    EXPECT_FALSE(Actions.CassetteEdit->isEnabled());
    EXPECT_FALSE(Actions.CassetteDelete->isEnabled());
    EXPECT_FALSE(Commands.HasCassetteSource());
    EXPECT_TRUE(OptDatKassNr.isEmpty());
}

TEST_F(DataSourceCommands, SheetViewLabelsTakeFurtherRecordsAndMedia)
{
    LoadNames("Name\r\nAnna\r\nBert\r\nCarla\r\n");
    SeriendruckInfo->ShowFieldNames = false;
    const struct {
        int start, label;
        const char* shown;
    } cases[] = {{0, 0, "Anna"}, {1, 1, "Carla"}, {2, 1, "»Name«"}, {1, 5, "»Name«"}};
    for (const auto& c : cases) {
        Commands.PrepareSerialLabel(c.start, c.label);
        EXPECT_EQ(SeriendruckInfo->ExpandText(QStringLiteral("»Name«"), TCellLineBreaks::AsLineBreak),
                  QString::fromUtf8(c.shown))
            << c.start << "+" << c.label;
    }

    EXPECT_FALSE(Commands.NextMediumLabel()) << "no database source";
    Offer({{15, [] { return std::make_unique<TListDatabase>(5, ThreeMedia()); }}});
    Commands.ConnectDatabases();
    Commands.UseDatabase(cdFilmregal);
    Commands.ShowMedium(1, true);
    Commands.BeginMediumLabels();
    QStringList titles;
    while (Commands.NextMediumLabel())
        titles << MediumData.Medium.Titel;
    EXPECT_EQ(titles, QStringList({"Medium 101", "Medium 102"}));
}

TEST(DataSourceUi, TheOpenDialogOfAnExistingSource)
{
    QTemporaryDir dir;
    TDataSourceUi ui;
    QString title;
    QStringList filters;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                dialog->reject();
            }
    });
    EXPECT_TRUE(ui.AskDataSourceFile(dir.path(), dir.path() + "/Adressen.txt").isEmpty()) << "cancelled";
    EXPECT_EQ(title, "Vorhande Datenquelle auswählen ...");
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.front().contains("*.txt")) << filters.front().toStdString();
}

TEST_F(DataSourceCommands, SourceDialogsThatChangeTheSettingsModifyTheLayout)
{
    LoadNames("Name\r\nMeier\r\n");
    const struct {
        void (TDataSourceCommands::*command)();
        const char* dialog;
    } cases[] = {
        {&TDataSourceCommands::NewSource, "structure"},
        {&TDataSourceCommands::EditSource, "records"},
        {&TDataSourceCommands::QueryOptions, "options"},
    };
    for (const auto& c : cases) {
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(std::string(c.dialog) + (answer ? " changed" : " unchanged"));
            T.Doc.MarkSaved();
            Ui.SourceDialogs.clear();
            Ui.SourceDialogAnswer = answer;
            const int repaints = Ui.Repaints;
            (Commands.*c.command)();
            EXPECT_EQ(Ui.SourceDialogs, QStringList{c.dialog});
            EXPECT_EQ(T.Doc.Modified(), answer);
            EXPECT_GT(Ui.Repaints, repaints);
        }
    }
}
