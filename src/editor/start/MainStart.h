#pragma once
// The start and the end of the program around its main window: the two one-shot steps that
// finish the start once the event loop runs, the command line, the welcome flow, the notices
// of the first starts, the printer warning, the data folders, and the one application-wide
// handler of errors that reach the event loop.
//
// Start. The main window is created hidden and calls TStartSequence::Start. The first step runs
// as a zero-time timer once the event loop is running, the second as a zero-time timer that the
// first one starts at its end; each runs exactly once. The first step ends the program when
// the update check says so (it never does: a downloaded setup is stored, never run), then lets
// the main window prepare itself (printers, data folders, catalogues, tabs, view options). The
// second step reads the command line: with the shape authoring switch a new empty layout in
// that mode; otherwise the layout named there is opened (the main window's open shows what went
// wrong). When that gave no layout, the welcome dialog asks how to start (leaving it ends the
// program), the data sources are set up and the choice is carried out. Then the backup
// reminder, the notices of the first starts and the main window shown.
//
// Command line. Parameters beginning with "-" and the program's other switches (the backup
// folder "/SAVE=", the label-sheet authoring switch) are switches; the layout to open is the
// first parameter that is no switch. "-Shp" starts the shape authoring mode; "-Ln" is accepted
// for old calls that put the layout name second.
//
// Errors. Every exception that reaches the event loop is caught where the application hands
// the event to its receiver, shown with the title of its kind ("Fehler bei Zugriff auf
// Drucker!" for the printer, "Im Programm ist ein Fehler aufgetreten!" for the data-source
// tables, "Schwerer Programm-Fehler" for all others), and the program goes on.
#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class TEtikettenPool;
class TFavoritenPool;

// --- command line ----------------------------------------------------------------------------------

inline const QString ShapeAuthorSwitch = QStringLiteral("-Shp");
inline const QString LayoutSecondSwitch = QStringLiteral("-Ln");

struct TStartCommandLine {
    bool ShapeAuthoring = false;
    QString LayoutName; // empty: none
};
// Whether a parameter is a switch of the program (compared without regard to case).
bool IsProgramSwitch(const QString& param);
TStartCommandLine ParseStartCommandLine(const QStringList& params);

// --- notices of the first starts ---------------------------------------------------------------------

// The option "NewFunc" after the notices: the first notice shows at values of 0 or less, the
// second below 2; show(n) shows notice n (1 or 2) and answers whether its check box
// "Diese Meldung nicht mehr anzeigen." was ticked (the first sets 1, the second 2).
int RunStartNotices(int newFunc, const std::function<bool(int notice)>& show);
// The title and lines of notice 1 or 2.
QString StartNoticeTitle();
QStringList StartNoticeLines(int notice);
// Shows notice 1 or 2 with "OK", "Hilfe-Thema anzeigen" and the check box; answers whether the
// box was ticked.
bool ShowStartNotice(QWidget* owner, int notice);

// --- printers and data folders ---------------------------------------------------------------------------

// The printer check of the first step: with printers the warning option is switched on again;
// without printers and with the option on, warn(ticked) shows "Kein Drucker gefunden!" with its
// check box ticked at first and answers the box; a ticked box switches the option off.
void CheckPrintersAtStart(bool hasPrinters, bool& warnOption, const std::function<bool()>& warn);
// The warning "Kein Drucker gefunden!"; answers whether "Diese Warnung nicht mehr anzeigen."
// stayed ticked.
bool ShowNoPrinterWarning(QWidget* owner);

// The printer object at the creation of the main window: with at least one printer, the unit
// tenths of a millimetre and portrait orientation; errors here are ignored. Answers whether
// printers exist.
bool PreparePrinterAtStart();

// The catalogues at start: the label sheet catalogue and the favourites; a failure is reported
// (what: "Etiketten-Definitionen" or "Etiketten-Favoriten", reason: the pool's error text) and the
// program goes on with what was read. The default report shows "Fehler!".
void LoadCataloguesAtStart(TEtikettenPool& sheets, TFavoritenPool& favourites,
                           const std::function<void(const QString& what, const QString& reason)>& report = {});
QStringList CatalogueErrorLines();

// --- closing and the end ----------------------------------------------------------------------------------

// The main window may close when the save question agrees; then the backup reminder of the
// program's end.
bool MainCloseQuery(QWidget* mainWindow, const std::function<bool()>& confirmSaveChanges);
// The end of the main window: the view options into the options and, when the window had been
// shown, its placement; the options file is written when the options unit ends.
void MainWindowEnd(QWidget& mainWindow, bool shown, const std::function<void()>& storeViewOptions);

// --- errors ------------------------------------------------------------------------------------------------

struct TErrorMessage {
    QString Title;
    QStringList Lines; // with "%s" placeholders, filled by the error's values (base/Zentral.h)
};
// The title and lines of the message for an error, by its kind.
TErrorMessage ApplicationErrorMessage(const std::exception& error);
// Shows the error with the message of its kind.
void ReportApplicationError(const std::exception& error);
// Makes ReportApplicationError the application's handler of errors that reach the event loop
// and the program's error report of the windows' actions (base/Zentral.h).
void InstallApplicationErrorHandler();
// Runs the delivery of an event; an exception ends it, goes to the application's handler of
// errors, and the result is false. A shortage of memory a paint noted without throwing
// (GpPictureMemory::NoteShortage) goes to the handler after the delivery.
bool DeliverGuarded(const std::function<bool()>& deliver);

// The application: hands every event on through DeliverGuarded.
class TTafelwerkApplication : public QApplication {
    Q_OBJECT
public:
    TTafelwerkApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// --- checks of the shown window ---------------------------------------------------------------------------

// For the tests and the start-up measurement, steered by the environment: with
// TAFELWERK_SCREENSHOT=<file.png> the shown main window is photographed into the file (from
// inside the program, once it has painted) and the program ends; with TAFELWERK_QUIT_WHEN_SHOWN=1
// it writes the line "shown" to its standard output once the shown window has painted, and ends.
// Without either nothing happens.
void AfterMainWindowShown(QWidget& window);
// Whether this is such a checked run (either variable set). Nobody sits in front of it: the
// questions of the start (data folder, printer warning, welcome, notices, backup reminder) are
// not shown but take their default answer, so that the run cannot wait for ever; its messages
// (a damaged catalogue, an options file that cannot be written) go to the standard error output
// through ReportUnattended, and the run goes on as after OK.
bool UnattendedRun();
// Writes a message of an unattended run to the standard error output, on one line.
void ReportUnattended(const QString& message);

// --- the start sequence ----------------------------------------------------------------------------------

// What the main window does for the steps of the start.
class TStartHost {
public:
    virtual ~TStartHost() = default;
    // The update check; true when the program should end.
    virtual bool UpdateOnStart() = 0;
    // The rest of the first step: printers, data folders, recent files, the empty document,
    // catalogues, tabs, view options and view.
    virtual void PrepareStart() = 0;
    // The starting flag (and the file actions updated).
    virtual void SetStarting(bool on) = 0;
    // A new empty layout in shape authoring mode, at zoom 100.
    virtual void StartShapeAuthoring() = 0;
    // Opens a layout (an empty name: through the open dialog); true when it was read.
    virtual bool OpenLayout(const QString& fileName) = 0;
    // The top entry of the recent-files list; empty for none.
    virtual QString RecentTopEntry() = 0;
    // The welcome dialog with the proposed file; false for "&Beenden".
    virtual bool ShowWelcome(const QString& proposedFile, int& startChoice) = 0;
    // The data sources at start: the sibling databases, the data-field catalogue.
    virtual void SetUpDataSources() = 0;
    virtual void NewLayout() = 0;
    // The field information panel, the backup reminder at start.
    virtual void RefreshFieldInfo() = 0;
    virtual void RemindBackup() = 0;
    // Notice 1 or 2; answers whether its check box was ticked.
    virtual bool ShowNotice(int notice) = 0;
    // The option "NewFunc".
    virtual int ReadNewFunc() = 0;
    virtual void WriteNewFunc(int value) = 0;
    virtual void ShowMainWindow() = 0;
    // Ends the program (the main window is not shown).
    virtual void Terminate() = 0;
};

// The parts of the start that belong to the program rather than to its window: the update
// check, the recent-files list, the welcome dialog, the sibling databases (none without the
// window's database access),
// the backup reminder, the notices and their option, and the end of the program. The main
// window derives from it and adds the rest.
class TProgramStartHost : public TStartHost {
public:
    explicit TProgramStartHost(QWidget* mainWindow) : FMainWindow(mainWindow) {}

    bool UpdateOnStart() override;
    QString RecentTopEntry() override;
    bool ShowWelcome(const QString& proposedFile, int& startChoice) override;
    void SetUpDataSources() override;
    void RemindBackup() override;
    bool ShowNotice(int notice) override;
    int ReadNewFunc() override;
    void WriteNewFunc(int value) override;
    void Terminate() override;

protected:
    QWidget* FMainWindow;
};

class TStartSequence {
public:
    // startChoice: the option "Programm-Start" (0 the last layout, 1 choose, 2 new).
    TStartSequence(TStartHost& host, int& startChoice, QStringList params);

    // Installs the first step as a zero-time timer.
    void Start();
    // The two steps; a second call does nothing.
    void Step1();
    void Step2();
    int Step1Runs() const { return FStep1Runs; }
    int Step2Runs() const { return FStep2Runs; }

private:
    TStartHost& FHost;
    int& FStartChoice;
    QStringList FParams;
    int FStep1Runs = 0;
    int FStep2Runs = 0;
};
