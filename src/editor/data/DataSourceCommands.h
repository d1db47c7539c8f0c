#pragma once
// The main window's controls for the data that data-bound fields show: the serial-print source
// (a text file or a Word table) with its record navigation and output, and the source of the
// cassette data of video labels (a cassette file, or one of the two sibling video databases
// "Filmregal" and "Bandarchiv") with its cassette navigation.
//
// The window owns one TDataSourceCommands. It holds the actions of the "&Seriendruck" and
// "&Datenquelle" menus that the shared state (TMainActions) does not already hold, and the data
// panel TDataPanel (a page control with the pages "Seriendruck" and "Datenquelle") as a widget
// the window places. The commands are member functions over the main window state and the
// program's serial-print source (SeriendruckInfo); whatever opens a dialog, prints or repaints
// goes through TDataSourceUi, which the window (or a test) supplies.
//
// Serial print. Enabling follows the source: its field count (edit mode, options, disconnect),
// its kind (only the program's own text file is edited here) and its filtered record count
// (output and navigation). Positions are 0-based; the record edit shows position + 1 and a typed
// number outside 1..count is taken to the nearest record. The record edit's hint is the summary
// of the current record (its first fields and values), empty without one.
//
// Cassette source. Kind 0 is the current cassette file, kind 1 and 2 one of the two databases.
// A database is reached through TCassetteDatabase, which the database readers implement; until
// a reader is registered (ConnectCassetteDatabase), no database connects, its radio button and
// menu entry stay disabled, and choosing it anyway says that it cannot be read yet. With a
// database source the medium list is the main state's cassette list; the current medium is an
// index into it (-1 none), and each database remembers its medium by the database's own id in
// the options ("ZFR-Kass-Nr", "ZBA-Kass-Nr").
#include "base/ExtDlg.h"
#include "editor/view/MainState.h"

#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTabWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolBar;
class TNumEdit;
class TLayoutDokument;
class TGPBitmap;

// The two sibling databases (the cassette source kinds 1 and 2).
enum : int { cdFilmregal = 1, cdBandarchiv = 2 };

// One opened sibling video database, as the commands use it. The readers implement it.
class TCassetteDatabase {
public:
    virtual ~TCassetteDatabase() = default;
    // The version that connected: 4 or 5 for "Filmregal", 1 or 2 for "Bandarchiv".
    virtual int Version() const = 0;
    // The media, sorted by prefix, number and sub-number.
    virtual std::vector<TCassetteEntry> Media() const = 0;
    // The database's own id of a medium of that list, and the list index of an id (-1 none).
    virtual int MediumId(int index) const = 0;
    virtual int IndexOfId(int id) const = 0;
    // The cassette number text of a medium of that list ("A-7.2"); by default the prefix and
    // separator (when prefixes are used and there is one), the number and "." with the
    // sub-number above 0. Empty outside the list.
    virtual QString MediumCaption(int index) const;
    // The prefix list, the text between prefix and number, the folder of its pictures.
    virtual QStringList Prefixes() const = 0;
    virtual QString Separator() const = 0;
    virtual QString PictureFolder() const = 0;
    virtual bool UsesPrefixes() const = 0;
    virtual bool IgnorePrefixesForNavigation() const = 0;
    // Opens (reload: reloads) the keyword-group and person-group tables with that table prefix.
    virtual void OpenGroupTables(const QString& tablePrefix, bool reload) = 0;
    // The fixed lookup entries of "Filmregal".
    virtual void ResolveLookups() {}
    // Loads the medium of the list index into the current cassette data.
    virtual void LoadMedium(int index) = 0;
    // Picture pictureNo of recording recordingNo of the medium of the list index, from the
    // database's picture folder; nullptr when it has none.
    virtual std::unique_ptr<TGPBitmap> MediumPicture(int index, int recordingNo, int pictureNo) = 0;
};

// Connects the database of a product (cdFilmregal, cdBandarchiv) in a version; nullptr when it
// cannot be connected. Set by the database readers; unset, nothing connects.
extern std::function<std::unique_ptr<TCassetteDatabase>(int product, int version)> ConnectCassetteDatabase;

// The table prefix of the group tables: "ZFR5-" / "ZFR_" (Filmregal 5 / 4), "ZBA2-" / "ZBA_"
// (Bandarchiv 2 / 1).
QString GroupTablePrefix(int product, int version);

// What the commands need of the window: messages, dialogs, the print job and the repaint.
class TDataSourceUi {
public:
    virtual ~TDataSourceUi() = default;
    virtual int Message(const QString& title, TMsgDlgType type, const QStringList& lines, TBtnSystemSet buttons,
                        const QVariantList& args = {});
    // The open dialog for an existing serial-print source; empty when cancelled.
    virtual QString AskDataSourceFile(const QString& folder, const QString& fileName);
    // The dialogs of the data sources. Each answers whether it changed the layout's data-source
    // settings, which the commands then mark as modified: the structure dialog for a new source
    // and the query options after OK, the record editor when its structure dialog changed the
    // field names (its records live in their own file); the import wizard when it completed.
    virtual bool NewSourceDialog();
    virtual bool RecordEditor();
    virtual bool QueryOptionsDialog();
    virtual bool ImportTextWizard(const QString& fileName);
    // The cassette open dialog in that folder: the chosen cassette file name, empty when cancelled.
    virtual QString AskCassetteFile(const QString& folder);
    // The data entry dialog for a new medium or the current one; true when it stored the medium.
    virtual bool MediumEntryDialog(bool newMedium);
    // The view's cut marks and cut lines ("Schnittmarken", "Schnittlinien"); by default those
    // of the options.
    virtual void ViewCutFlags(bool& cutMarks, bool& cutLines) const;
    // Prints all filtered records in mode 1 without the print dialog (start label dialog and
    // sheets), with the cut marks and cut lines of the view options.
    virtual void PrintSerialOutput(bool cutMarks, bool cutLines);
    // The status window of the database connection is hidden.
    virtual void HideStatus() {}
    virtual void Repaint() {}
    // The cassettes chosen for printing video labels are forgotten.
    virtual void ClearVideoLabelList() {}

protected:
    QWidget* Owner() const;
};

// The number edit of the cassette number: digits, "." and Backspace only; Enter searches.
class TKassNrEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Key-up steps: next, previous, last, first, last of the prefix, first of the prefix.
    enum TStep { stNext, stPrev, stLast, stFirst, stPrefixLast, stPrefixFirst };

Q_SIGNALS:
    void Search();
    void Step(int step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The data panel "PCDaten" and its controls, named as the window's form names them.
class TDataPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit TDataPanel(QWidget* parent = nullptr);

    // Page "Seriendruck".
    QToolBar* TBSDNavigation = nullptr;
    QToolBar* TBSDQuelle = nullptr;
    TNumEdit* NESDRecNo = nullptr;
    // Page "Datenquelle".
    QRadioButton* RBDQDatei = nullptr;
    QRadioButton* RBDQ_ZFR = nullptr;
    QRadioButton* RBDQ_ZBA = nullptr;
    QWidget* PnlDatei = nullptr;
    QLabel* TxtKassette = nullptr;
    QPushButton* BtnDQOeffnen = nullptr;
    QPushButton* BtnDQNeu = nullptr;
    QPushButton* BtnDQBearbeiten = nullptr;
    QPushButton* BtnDQLoeschen = nullptr;
    QWidget* PnlDatenbank = nullptr;
    QPushButton* BtnKassNrFirst = nullptr;
    QPushButton* BtnKassPraeFirst = nullptr;
    QPushButton* BtnKassNrPrior = nullptr;
    QPushButton* BtnKassNrNext = nullptr;
    QPushButton* BtnKassPraeLast = nullptr;
    QPushButton* BtnKassNrLast = nullptr;
    QComboBox* CBKassPraefix = nullptr;
    QLabel* LbKassTrenner = nullptr;
    TKassNrEdit* EdtKassNr = nullptr;

    // The six navigation buttons in the order above.
    std::array<QPushButton*, 6> NavButtons() const;
};

class TDataSourceCommands : public QObject {
    Q_OBJECT
public:
    TDataSourceCommands(TLayoutDokument& document, TMainState& state, TMainActions& actions, TDataSourceUi& ui,
                        QObject* parent = nullptr);
    ~TDataSourceCommands() override;

    TDataPanel* Panel() const { return FPanel; }

    // Serial-print actions (the output and the navigation are TMainActions' PrintOutput and
    // FirstRecord .. LastRecord).
    QAction* AcSDQuelleNeu;
    QAction* AcSDQuelleVorhanden;
    QAction* AcSDBearbeiten;
    QAction* AcSDOptionen;
    QAction* AcSDEditModus;
    QAction* ACSDTrennen;
    // The "&Datenquelle" menu: the "&Datei" submenu's entries (edit and delete are TMainActions'
    // CassetteEdit and CassetteDelete) and the two databases.
    QAction* MIDQDatei;
    QAction* MIDQNeu;
    QAction* MIDQOeffnen;
    QAction* MIDQ_ZFR;
    QAction* MIDQ_ZBA;

    // The menus "&Seriendruck" and "&Datenquelle", filled with the actions above.
    void FillSerialPrintMenu(QMenu& menu) const;
    void FillDataSourceMenu(QMenu& menu) const;

    // --- serial print ---------------------------------------------------------------------------
    void UpdateSerialPrintActions();
    bool NavigationEnabled() const;
    void NewSource();
    void UseExistingSource();
    void EditSource();
    void QueryOptions();
    void PrintOutput();
    void ToggleEditMode();
    void Disconnect();
    // Sets the position (taken into the filtered list) and follows it.
    void GoToPosition(int position);
    // The record edit was left or Enter was pressed in it.
    void RecordNumberEntered();

    // --- cassette source ------------------------------------------------------------------------
    int SourceKind() const { return CurDatenQuelleValue(); }
    void UseCassetteFile();
    // kind cdFilmregal or cdBandarchiv.
    void UseDatabase(int kind);
    void ShowMedium(int index, bool updateEdits);
    // Loads the data of the medium at that list index from the database in use (for "Filmregal"
    // with its pictures); nothing with the file source.
    void LoadMediumData(int index);
    // The current medium's data again from its database (after a painting that showed others).
    void ReloadCurrentMedium();
    int CurrentMedium() const { return FCurrentMedium; }
    // The picture folder of the database in use (empty with the file source).
    const QString& DatabasePictureFolder() const { return FDatabasePictureFolder; }
    // The commands whose database source the pictures of database fields read; none before a
    // database was chosen.
    static const TDataSourceCommands* PictureSource() { return FPictureSource; }
    bool HasCassetteSource() const;
    TCassetteDatabase* Database(int kind) const;
    // Connects the databases, loads the remembered cassette file and restores the source and page.
    void ConnectDatabases();
    // The medium in use is remembered as its database's medium (before the options are written)
    // and the page shown as "Daten-Art".
    void RememberState();

    // Cassette navigation and search of a database source.
    void FirstMedium();
    void LastMedium();
    void PriorMedium();
    void NextMedium();
    void PrefixFirst();
    void PrefixLast();
    void SearchMedium(const QString& prefix, const QString& numberText);
    void SearchTyped();
    void StepMedium(int step);

    // Painting the sheet view with further data, before each label. Serial print ("Seriendruck:
    // weitere Daten"): the position becomes start + the label's index, none past the end, and the
    // data-field pictures are reloaded. Cassettes ("Datenquelle: weitere Inhalte"): BeginMediumLabels
    // prepares the current medium; NextMediumLabel loads the prepared medium of a database source
    // and prepares the next one, false when none is at hand.
    void PrepareSerialLabel(int start, int labelIndex);
    void BeginMediumLabels();
    bool NextMediumLabel();

    // File source buttons.
    void OpenCassette();
    void NewCassette();
    void EditCassette();
    void DeleteCassette();

private:
    static int CurDatenQuelleValue();
    void CreateActions();
    void Connect();
    void ConnectCassetteControls();
    void AfterPosition();
    void ShowRecordSummary();
    void RememberMedium(int kind);
    void SyncCassetteControls();
    void LoadStoredMedium();
    void SetSourceTicks(int kind);

    TLayoutDokument& FDocument;
    TMainState& FState;
    TMainActions& FActions;
    TDataSourceUi& FUi;
    TDataPanel* FPanel;
    std::array<std::unique_ptr<TCassetteDatabase>, 2> FDatabases;
    std::array<bool, 2> FGroupTablesOpened{};
    int FCurrentMedium = -1;
    int FPreparedMedium = -1;
    QString FDatabasePictureFolder;
    // The commands whose database source the pictures of database fields read.
    static TDataSourceCommands* FPictureSource;
};
