#include "editor/window/FrmMain.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/print/PrintEngine.h"

#include "base/ControlServices.h"
#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "base/QlxCtrl.h"
#include "controls/ZoomTrackBar.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "document/LayoutBasis.h"
#include "drawing/GdiPStuff.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/start/DatenVerzeichnisDlg.h"
#include "editor/window/FrmMainFile.h"
#include "editor/print/LabelPainting.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/view/Preview.h"
#include "editor/start/TWK_Infobox.h"
#include "editor/start/ZentralDM.h"
#include "editor/print/ZanPrinters.h"
#include "platform/gdiplus/GpGraphics.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstdio>

TSheetDialogHook SheetDialogHook;
TLabelDialogHook LabelDialogHook;
TGraphicFontsDialogHook GraphicFontsDialogHook;

namespace {

// The file commands of an unattended run: messages go to the error output and answer Cancel; the
// sheet's printer is not looked for (its warning would wait for an answer).
class TUnattendedFileUi : public TLayoutFileUi {
public:
    int Message(const QString& title, TMsgDlgType, const QStringList& lines, TBtnSystemSet,
                const QVariantList&) override
    {
        std::fprintf(stderr, "%s %s\n", qPrintable(title), qPrintable(lines.join(QLatin1Char(' '))));
        return mrCancel;
    }
    void SelectSheetPrinter(const TLayoutBlatt&) override {}
};

} // namespace

TFrmMain::TFrmMain(QStringList params, QWidget* parent)
    : QMainWindow(parent), TProgramStartHost(this), FParams(std::move(params))
{
    setWindowTitle(ApplicationTitle);
    // F1 anywhere in the window (the layout view, the field inspector, the data panel, the bars)
    // where no control has help of its own shows the layout window's page.
    SetHelpKeyword(this, QStringLiteral("Layoutfenster"));
    FStartChoice = OptProgrammStart;
    FUnattended = UnattendedRun();
    BuildWindow();
    FDocument = std::make_unique<TLayoutDokument>(FLayout);
    FActions = new TMainActions(this);
    FView = new TViewActions(this);
    FState = std::make_unique<TMainState>(*FDocument, *FLayout, *FActions);
    FZoom = std::make_unique<TMainZoom>(*FZoomBar, *FZoomLabel);
    FFileUi = FUnattended ? std::make_unique<TUnattendedFileUi>() : std::make_unique<TLayoutFileUi>();
    FFile = std::make_unique<TLayoutFile>(*FDocument, *FFileUi);
    BuildMenus();
    BuildDataSources();
    WireDocumentEvents();
    WirePainting();
    BuildEditing();

    // The keyboard nudge of the selection: for the whole application, while this window is active.
    FNudge = new TKeyNudgeFilter(this);
    FNudge->Document = [this] { return FState->LockedForTextEditing() ? nullptr : FDocument.get(); };
    FNudge->MainWindowActive = [this] { return isActiveWindow(); };
    FNudge->AfterNudge = [this] {
        // An edit sequence runs until the next full paint of the layout window.
        FDocument->SetDragOutline(true);
        FState->UpdateUndoAndLabelActions();
    };
    qApp->installEventFilter(FNudge);

    FPrintersExist = PreparePrinterAtStart();
    RebuildPrinterMenu();
    resize(1000, 720);
}

TFrmMain::~TFrmMain()
{
    qApp->removeEventFilter(FNudge);
    TDlgDrucken::ChooseCassettes = nullptr;
    TDlgDrucken::SerialOptions = nullptr;
    FDataCommands->RememberState();
    MainWindowEnd(*this, FShown, [this] { FView->StoreToOptions(); });
    OptProgrammStart = FStartChoice;
    FLayout->PageView()->OnPaint = nullptr;
    FDocument->SetView(nullptr);
}

void TFrmMain::BuildWindow()
{
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FTabs = new QTabBar(centre);
    FTabs->setExpanding(false);
    FTabs->setDocumentMode(true);
    column->addWidget(FTabs);
    FLayout = new TLayoutWindow(centre);
    // The layout window always shows a user page (the views' page sizes), never the printer's.
    FLayout->SetPrinterPage(false);
    FLayout->SetUnitsPerMM(10);
    FLayout->SetUserPage(140, 220, 0, 0);
    column->addWidget(FLayout, 1);
    setCentralWidget(centre);

    FZoomBar = new TZoomTrackBar(this);
    FZoomBar->setFixedWidth(220);
    FZoomLabel = new QLabel(this);
    FZoomLabel->setMinimumWidth(48);
    statusBar()->addPermanentWidget(FZoomBar);
    statusBar()->addPermanentWidget(FZoomLabel);
}

void TFrmMain::BuildMenus()
{
    BuildFileMenu();

    QMenu* label = menuBar()->addMenu(QStringLiteral("&Etikett"));
    FAcSheet = label->addAction(QStringLiteral("&Etikettenblatt ..."), this, [this] { CommandSheet(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    view->addAction(FView->AcAnzeigeVorschau);
    view->addAction(FView->AcAnzeigeEntwurf);
    view->addSeparator();
    for (QAction* a : {FView->AcAnzeigeMarkI, FView->AcAnzeigeLineal, FView->AcAnzeigeMarkB, FView->AcAnzeigeSchnittM,
                       FView->AcAnzeigeSchnittL, FView->AcAnzeigeSerVariabel, FView->AcAnzeigeKassVariabel})
        view->addAction(a);
    view->addSeparator();
    for (QAction* a : FView->MIZoom)
        view->addAction(a);
    view->addAction(FView->AcAnzeigeZoomOpt);
    view->addAction(FView->AcAnzeigeAktualisieren);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    FAcAbout = help->addAction(QStringLiteral("&Info ..."), this, [] { ShowInfobox(); });

    FState->TextEditLockActions = {FAcNew, FAcOpen, FAcSheet, FAcExit};
}

void TFrmMain::WireDocumentEvents()
{
    FState->DocumentName = [this] { return FFile->DocumentName(); };
    FState->OnCaption = [this](const QString& caption) { setWindowTitle(caption); };
    FState->PrintersExist = [this] { return FPrintersExist; };
    FFile->PreviewPainter = [this](TMyGraphics& graphics) {
        TLabelPainter(FDocument->Sheet(), [this](TGPGraphics& g, const TLayoutBereich* area) {
            FDocument->Felder().Paint(g, area);
        }).PaintPreviewLabel(graphics);
    };
    FFile->OnDocumentRead = [this](bool) {
        FState->DocumentRead();
        RebuildTabs();
    };
    FFile->OnOpenFinished = [this](bool) {
        FState->DocumentOpenFinished();
        DataSourcesOpenFinished();
        FZoom->SetZoom(FLayout->Zoom());
        FLayout->InvalidatePage();
    };
    FFile->OnNameChanged = [this] { FState->UpdateCaption(); };
    FState->OnTabsReplaced = [this] { RebuildTabs(); };

    connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!FFillingTabs)
            ChangeMainTab(*FState, index, FZoom.get(), [this] { FState->UpdateUndoAndLabelActions(); });
    });

    FView->OnRepaint = [this] { FLayout->InvalidatePage(); };
    FView->OnRuler = [this](bool shown) { FLayout->SetShowRuler(shown); };
    FView->OnZoomItem = [this](int zoom) { FZoom->SetZoom(zoom); };
    FView->OnZoomOptimal = [this] {
        const TViewState& state = FState->SheetView() ? FState->SheetViewState() : FState->AreaViewState();
        FZoom->SetZoom(std::min(MaxViewZoom, FLayout->OptimalZoom(state.PageWidth, state.PageHeight)));
    };
    FView->OnShowCurrentField = [this] { FState->ScrollToField(); };
}

void TFrmMain::RebuildTabs()
{
    FFillingTabs = true;
    while (FTabs->count() > 0)
        FTabs->removeTab(0);
    for (const QString& caption : FState->TabCaptions())
        FTabs->addTab(caption);
    FTabs->setCurrentIndex(FState->SelectedTab());
    FFillingTabs = false;
}

void TFrmMain::ResetView(bool resetZoom)
{
    FState->ResetViewStates(resetZoom);
    FZoom->SetZoom(FLayout->Zoom());
}

// --- the start ------------------------------------------------------------------------------------------

void TFrmMain::Start()
{
    FStart = std::make_unique<TStartSequence>(*this, FStartChoice, FParams);
    FStart->Start();
}

void TFrmMain::PrepareStart()
{
    CheckPrintersAtStart(FPrintersExist, OptWarnKeinDrucker,
                         [this] { return FUnattended ? false : ShowNoPrinterWarning(this); });
    CheckDataFolders([this](QString& root) {
        if (FUnattended)
            return false; // the proposed root stays, and is not stored
        TDlgDatenVerzeichnis dialog(this);
        return dialog.Execute(root, true);
    });
    FFile->SetDocumentPath(QString());
    FDocument->Selection().ClearSelection();
    FDocument->Selection().SetCurrent(nullptr);
    FDocument->Felder().Clear();
    LoadCataloguesAtStart(EtikettenPool(), FavoritenPool());
    FState->DocumentRead();
    RebuildTabs();
    FView->LoadFromOptions(FPrintersExist);
    ResetView(true);
}

void TFrmMain::SetStarting(bool on)
{
    FStarting = on;
    FState->UpdateFileActions();
}

void TFrmMain::StartShapeAuthoring()
{
    ClearSerialSource();
    FDocument->Sheet().UpdateBereiche(true);
    FState->DocumentRead();
    RebuildTabs();
    ResetView(true);
}

bool TFrmMain::OpenLayout(const QString& fileName)
{
    return FFile->OpenLayout(fileName);
}

void TFrmMain::NewLayout()
{
    FDocument->Selection().ClearSelection();
    FDocument->Selection().SetCurrent(nullptr);
    FDocument->Felder().Clear();
    FDocument->Sheet().SetDefaults();
    FDocument->Sheet().UpdateBereiche(true);
    EmptyDocumentForNewSheet();
}

bool TFrmMain::ShowWelcome(const QString& proposedFile, int& startChoice)
{
    if (!FUnattended)
        return TProgramStartHost::ShowWelcome(proposedFile, startChoice);
    startChoice = 2;
    return true;
}

bool TFrmMain::ShowNotice(int notice)
{
    return FUnattended ? false : TProgramStartHost::ShowNotice(notice);
}

void TFrmMain::RemindBackup()
{
    if (!FUnattended)
        TProgramStartHost::RemindBackup();
}

void TFrmMain::ShowMainWindow()
{
    show();
    FShown = true;
    AfterMainWindowShown(*this);
}

// --- commands ---------------------------------------------------------------------------------------------

bool TFrmMain::CommandSheet()
{
    if (!SheetDialogHook)
        return false;
    bool formatChanged = false;
    if (!SheetDialogHook(*FDocument, false, formatChanged, this))
        return false;
    FState->DocumentRead();
    RebuildTabs();
    ResetView(!formatChanged ? false : true);
    return true;
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    if (FState->LockedForTextEditing() || !MainCloseQuery(this, [this] { return FFile->ConfirmSaveChanges(); })) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
