#pragma once
// TFrmMain, the program's main window: it owns the one layout document (sheet and field list),
// the layout window in its centre with the tabs of the sheet's areas above it, the zoom bar in
// the status line, the main actions and the view actions with the menus built from them, and
// the state they share (TMainState). It is created hidden; Start runs the start sequence, whose
// second step shows it (or ends the program). Closing asks to save a modified document, and is
// refused while a text is being edited; the end stores the view options.
//
// The window belongs to the editor layer; the dialogs above it (the label sheet dialog) are
// reached through SheetDialogHook, which the program sets at its start. Without the hook the
// command does nothing.
#include "document/LayoutDokument.h"
#include "editor/LayoutFile.h"
#include "editor/MainPaint.h"
#include "editor/MainStart.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTabBar;
class TKeyNudgeFilter;
class TLayoutWindow;
class TMainActions;
class TMainState;
class TMainZoom;
class TViewActions;
class TZoomTrackBar;

// (document, isNew, formatChanged, owner): the label sheet dialog; true when it applied.
using TSheetDialogHook = std::function<bool(TLayoutDokument& document, bool isNew, bool& formatChanged, QWidget* owner)>;
extern TSheetDialogHook SheetDialogHook;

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

    // The commands of the file menu.
    void CommandNew();
    void CommandOpen();
    bool CommandSave(bool saveAs);
    void CommandSheet();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    void WireDocumentEvents();
    void RebuildTabs();
    void ResetView(bool resetZoom);

    // --- painting of the layout window (FrmMainPaint.cpp)
    void WirePainting();
    void PaintLayoutWindow();
    TMainPaintState PaintState() const;
    // The zoom bar's end of a scroll: the layout window takes the zoom, a current field on the
    // printable area stays in view above 100 %.
    void ApplyZoom(int zoom);
    // The layout window changed its size: the greyed page is dropped and the zoom applied again.
    void WindowResized();
    void DropGreyPage() { FGreyPage = QImage(); }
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
    QImage FGreyPage;
};
