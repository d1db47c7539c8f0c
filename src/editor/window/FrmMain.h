#pragma once
// TFrmMain, the program's main window: it owns the one layout document (sheet and field list),
// the layout window in its centre with the tabs of the sheet's areas above it, the zoom bar in
// the status line, the main actions and the view actions with the menus built from them, and
// the state they share (TMainState). It is created hidden; Start runs the start sequence, whose
// second step shows it (or ends the program). Closing asks to save a modified document, and is
// refused while a text is being edited; the end stores the view options.
//
// The data sources: the "&Seriendruck" and "&Datenquelle" menus and the data panel (a bar at the
// bottom) belong to TDataSourceCommands, which the window creates with itself. The start sets
// them up once, in the second step (the sibling databases, the source and page of the last run);
// an opened layout's serial-print source decides the enabling of the serial-print commands; the
// end remembers the medium shown and the page before the options are stored.
//
// F1 where no control of the window has help of its own shows the layout window's help page.
//
// The window belongs to the editor layer; the dialogs above it (the label sheet dialog) are
// reached through SheetDialogHook, which the program sets at its start. Without the hook the
// command does nothing.
#include "document/LayoutDokument.h"
#include "editor/file/LayoutFile.h"
#include "editor/view/MainPaint.h"
#include "editor/view/PaintedFields.h"
#include "editor/start/MainStart.h"

#include <QImage>
#include <QPoint>
#include <QMainWindow>
#include <QRegion>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TDataSourceCommands;
class TDataSourceUi;
class TFieldDialogDispatch;
class TFrmFeldInspektor;
class TGPGraphics;
class TKeyNudgeFilter;
class TLayoutWindow;
class TMainActions;
class TMainCommands;
class TMouseEditor;
class TMainState;
class TMainZoom;
class TSheetMediaSource;
class TPrintCassettes;
class TWindowPrintJobHost;
struct TFrmMainFileParts;
class TViewActions;
class TZoomTrackBar;

// (document, isNew, formatChanged, owner): the label sheet dialog; true when it applied.
using TSheetDialogHook =
    std::function<bool(TLayoutDokument& document, bool isNew, bool& formatChanged, QWidget* owner)>;
extern TSheetDialogHook SheetDialogHook;
// (area, owner): the dialog of the current label area ("&Einzelnes Etikett"); true when it
// applied. Set by the dialogs' registration; without it the command does nothing.
using TLabelDialogHook = std::function<bool(TLayoutBereich& area, QWidget* owner)>;
extern TLabelDialogHook LabelDialogHook;
// (owner): the management of graphic fonts ("Verwaltung", "Grafik-Schriften ..."). Set by the
// dialogs' registration; without it the command does nothing.
using TGraphicFontsDialogHook = std::function<void(QWidget* owner)>;
extern TGraphicFontsDialogHook GraphicFontsDialogHook;

class TFrmMain : public QMainWindow, public TProgramStartHost, private TMainPainter {
public:
    explicit TFrmMain(QStringList params, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Installs the first step of the start; the event loop runs the rest.
    void Start();

    TLayoutDokument& Document() { return *FDocument; }
    TLayoutWindow& LayoutWindow() { return *FLayout; }
    TMainState& State() { return *FState; }
    TLayoutFile& File() { return *FFile; }
    TViewActions& ViewActions() { return *FView; }
    TMainZoom& Zoom() { return *FZoom; }
    QTabBar& Tabs() { return *FTabs; }
    bool Shown() const { return FShown; }

    // --- TStartHost: the window's part of the start
    void PrepareStart() override;
    void SetStarting(bool on) override;
    void StartShapeAuthoring() override;
    bool OpenLayout(const QString& fileName) override;
    void NewLayout() override;
    void RefreshFieldInfo() override {}
    void ShowMainWindow() override;
    // In an unattended run the questions of the start take their defaults: the welcome starts a
    // new layout, the notices stay unticked, no backup reminder.
    bool ShowWelcome(const QString& proposedFile, int& startChoice) override;
    bool ShowNotice(int notice) override;
    void RemindBackup() override;

    // The commands of the file menu and pasting pictures (editor/window/FrmMainFile.cpp).
    void CommandNew();
    void CommandOpen();
    bool CommandSave(bool saveAs);
    // The recent-files item of that tag (1 to 4).
    void CommandOpenRecent(int tag);
    void CommandPrint();
    // Prints once on the printer of that index; the previous printer is selected again after it.
    void CommandPrintOn(int index);
    void CommandPrinterSetup();
    // "&Drucker-Info": the device data of the printers; a printer chosen there stays current.
    void CommandPrinterInfo();
    // The "Drucken auf" entries of the print button for the printers but the current one.
    void RebuildPrinterMenu();
    // A picture or picture files of the clipboard become picture fields: from the sheet menu at
    // its click point (sheet units), otherwise at the margins of the area.
    void CommandPastePicture(bool fromSheetMenu = false, const QPoint& clickPoint = QPoint());
    TFrmMainFileParts& FileParts();
    // True when the sheet dialog applied a change.
    bool CommandSheet();

    // --- the data sources (FrmMainData.cpp): serial print and the cassette source
    TDataSourceCommands& DataCommands() { return *FDataCommands; }
    // Whether video labels have a cassette source (a database, or a cassette file shown).
    bool HasCassetteSource() const;
    // The data-source set-up of the start: the sibling databases, the source and page of the
    // last run, the data-field catalogue.
    void SetUpDataSources() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    // --- file part (editor/window/FrmMainFile.cpp)
    void BuildFileMenu();
    void UpdateHistoryMenu();
    void EmptyDocumentForNewSheet();
    void AskSerialSourceOfNewLayout();
    void ApplySheetOrientation();
    // The window's part of a print job: cut flags, the document's name and save, repaints.
    void PreparePrintHost(TWindowPrintJobHost& host);
    void WireDocumentEvents();
    void RebuildTabs();
    void ResetView(bool resetZoom);

    // --- painting of the layout window (FrmMainPaint.cpp)
    void WirePainting();
    void PaintLayoutWindow();
    TMainPaintState PaintState() const;
    // The data sources (FrmMainData.cpp).
    void BuildDataSources();
    void DataSourcesOpenFinished();
    void ClearSerialSource();
    bool PrintAllRecords(bool cutMarks, bool cutLines);
    TSheetMediaSource* SheetMedia();

    // The zoom bar's end of a scroll: the layout window takes the zoom, a current field on the
    // printable area stays in view above 100 %.
    void ApplyZoom(int zoom);
    // The layout window changed its size: the greyed page is dropped and the zoom applied again.
    void WindowResized();
    void DropGreyPage() { FGreyPage = QImage(); }
    // What changed in the layout window's picture since it was last asked (pixels), noting
    // what it shows now (FrmMainPaint.cpp).
    QRegion PaintedChanges();
    // The state of the view that every pixel of the picture depends on.
    QByteArray PaintViewKey() const;
    // Whether the picture moves with the page when it scrolls.
    bool PictureMovesWithPage() const;
    // The fields of the area that reach the device of the graphics (what shows of it).
    void PaintShownFields(TGPGraphics& graphics, const TLayoutBereich* area);

    // --- TMainPainter
    QRect VisiblePage() const override;
    void PaintPageContent(QPainter& painter) override;
    void PaintPageContentInto(QImage& picture) override;
    void PaintInnerMarks(QPainter& painter) override;
    void PaintSelectionMarks(QPainter& painter) override;
    void PaintUnprintableMargin(QPainter& painter) override;
    void PaintTextEditor(QPainter& painter, bool pathMode, bool showControlPoints) override;
    void ReloadSerialPictures() override;
    void ReloadCassetteData() override;
    void EndEditSequence() override;

    QStringList FParams;
    int FStartChoice = 0;
    bool FStarting = false;
    bool FShown = false;
    bool FPrintersExist = false;
    bool FFillingTabs = false;
    bool FUnattended = false;
    TLayoutWindow* FLayout = nullptr;
    QTabBar* FTabs = nullptr;
    TZoomTrackBar* FZoomBar = nullptr;
    QLabel* FZoomLabel = nullptr;
    QAction* FAcNew = nullptr;
    QAction* FAcOpen = nullptr;
    QAction* FAcSheet = nullptr;
    QAction* FAcExit = nullptr;
    QAction* FAcAbout = nullptr;
    std::unique_ptr<TLayoutDokument> FDocument;
    TMainActions* FActions = nullptr;
    TViewActions* FView = nullptr;
    std::unique_ptr<TMainState> FState;
    std::unique_ptr<TMainZoom> FZoom;
    std::unique_ptr<TLayoutFileUi> FFileUi;
    std::unique_ptr<TLayoutFile> FFile;
    TKeyNudgeFilter* FNudge = nullptr;
    std::unique_ptr<TStartSequence> FStart;
    std::unique_ptr<TFrmMainFileParts> FFileParts;
    QImage FGreyPage;
    TPaintedFields FPainted;
    // The data sources; destroyed before the state and the document they work on.
    std::unique_ptr<TDataSourceUi> FDataUi;
    std::unique_ptr<TDataSourceCommands> FDataCommands;
    std::unique_ptr<TSheetMediaSource> FSheetMedia;
    // The chosen cassettes of video labels from cassette files, made when a print asks.
    std::unique_ptr<TPrintCassettes> FPrintCassettes;
    std::unique_ptr<TPrintCassettes> FPrintDatabaseCassettes;

    // --- editing (FrmMainCommands.cpp): the editing commands with their menus, tool bars and
    // context menus, the mouse editing of the layout window, the property dialogs, the field
    // inspector, the selection display and the pointer position in the status line.
public:
    TMainCommands& Commands();
    TMouseEditor& MouseEditor();
    TFieldDialogDispatch& Dialogs();
    TFrmFeldInspektor& Inspector();
    // The context menus of the layout window: the field menu and the sheet menu.
    QMenu* FieldMenu() const;
    QMenu* SheetMenu() const;
    // The printer drop-down of the print button.
    QMenu* PrintMenu() const;
    // The tool button of the less used field kinds.
    QToolButton* MoreFieldsButton() const;
    // The selection display below the field tools (a stack of two pages).
    QStackedWidget* SelectionPanel() const;
    // The cursor number the layout window shows in a text editing mode (the program's cursors
    // 202 to 205 of a text path, Qt's split cursors of a text rectangle's edges; 0 the arrow).
    int TextEditCursor() const;

private:
    struct TEditing;
    struct TEditingDeleter {
        void operator()(TEditing* editing) const;
    };
    void BuildEditing();
    std::unique_ptr<TEditing, TEditingDeleter> FEditing;
};
