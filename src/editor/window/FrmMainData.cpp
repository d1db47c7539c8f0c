// The main window's data sources: the serial-print and data-source menus, the data panel, the
// start and end of their state, the serial-print output of all records, and the cassettes of the
// sheet view with further contents.
#include "editor/window/FrmMain.h"
#include "editor/window/FrmMainFile.h"

#include "base/FrmStatus.h"
#include "controls/MyHint.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutBlatt.h"
#include "drawing/BilderBasis.h"
#include "datasources/TWK_Daten.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/data/DatabasePrintCassettes.h"
#include "editor/data/KassOpenDlg.h"
#include "editor/data/TWK_DQOptionenDlg.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/print/LabelPainting.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/ZanPrinters.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <cstdio>

namespace {

// The window's services for the data-source commands. In an unattended run nobody answers:
// messages go to the error output and answer Cancel.
class TWindowDataSourceUi : public TDataSourceUi {
public:
    explicit TWindowDataSourceUi(bool unattended) : FUnattended(unattended) {}

    int Message(const QString& title, TMsgDlgType type, const QStringList& lines, TBtnSystemSet buttons,
                const QVariantList& args) override
    {
        if (!FUnattended)
            return TDataSourceUi::Message(title, type, lines, buttons, args);
        std::fprintf(stderr, "%s %s\n", qPrintable(title), qPrintable(lines.join(QLatin1Char(' '))));
        return mrCancel;
    }
    void ViewCutFlags(bool& cutMarks, bool& cutLines) const override
    {
        if (CutFlags)
            CutFlags(cutMarks, cutLines);
        else
            TDataSourceUi::ViewCutFlags(cutMarks, cutLines);
    }
    void PrintSerialOutput(bool cutMarks, bool cutLines) override
    {
        if (OnPrint)
            OnPrint(cutMarks, cutLines);
    }
    void HideStatus() override
    {
        if (FrmStatus)
            FrmStatus->HideStatus(true);
    }
    void Repaint() override
    {
        if (OnRepaint)
            OnRepaint();
    }
    void ClearVideoLabelList() override { PrintSettings.Cassettes.clear(); }

    std::function<void(bool& cutMarks, bool& cutLines)> CutFlags;
    std::function<void(bool cutMarks, bool cutLines)> OnPrint;
    std::function<void()> OnRepaint;

private:
    bool FUnattended;
};

// The media of the database source in use, one per label of the sheet view.
class TDatabaseSheetMedia : public TSheetMediaSource {
public:
    TDatabaseSheetMedia(TDataSourceCommands& commands, const TMainState& state) : FCommands(commands), FState(state) {}

    int ShownIndex() const override
    {
        return FCommands.Database(FCommands.SourceKind()) ? FCommands.CurrentMedium() : -1;
    }
    int Count() const override
    {
        return FCommands.Database(FCommands.SourceKind()) ? int(FState.CassetteList.size()) : 0;
    }
    void Load(int index) override { FCommands.LoadMediumData(index); }

private:
    TDataSourceCommands& FCommands;
    const TMainState& FState;
};

} // namespace

void TFrmMain::BuildDataSources()
{
    // Every hint of the program passes the hint text lookup ("#KassOeffnen" and the like).
    InstallHintRouting();
    ApplicationHintSettings().OnShowHint = [](QString& hint) {
        if (const TTextPool* pool = TextPool())
            pool->ExpandHint(hint);
    };

    auto ui = std::make_unique<TWindowDataSourceUi>(FUnattended);
    ui->OnPrint = [this](bool cutMarks, bool cutLines) { PrintAllRecords(cutMarks, cutLines); };
    ui->OnRepaint = [this] { FLayout->InvalidatePage(); };
    ui->CutFlags = [this](bool& cutMarks, bool& cutLines) {
        cutMarks = FView->AcAnzeigeSchnittM->isChecked();
        cutLines = FView->AcAnzeigeSchnittL->isChecked();
    };
    FDataUi = std::move(ui);
    FDataCommands = std::make_unique<TDataSourceCommands>(*FDocument, *FState, *FActions, *FDataUi);
    FSheetMedia = std::make_unique<TDatabaseSheetMedia>(*FDataCommands, *FState);

    // "&Seriendruck" and "&Datenquelle" follow the view menu.
    auto* serial = new QMenu(QStringLiteral("&Seriendruck"), this);
    serial->setObjectName(QStringLiteral("MISeriendruck"));
    FDataCommands->FillSerialPrintMenu(*serial);
    auto* source = new QMenu(QStringLiteral("&Datenquelle"), this);
    source->setObjectName(QStringLiteral("MIDatenquelle"));
    FDataCommands->FillDataSourceMenu(*source);
    const QList<QAction*> items = menuBar()->actions();
    QAction* before = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        const QMenu* menu = items[i]->menu();
        if (menu && menu->actions().contains(FView->AcAnzeigeVorschau)) {
            before = i + 1 < items.size() ? items[i + 1] : nullptr;
            break;
        }
    }
    menuBar()->insertMenu(before, serial);
    menuBar()->insertMenu(before, source);
    FState->TextEditLockActions.push_back(serial->menuAction());
    FState->TextEditLockActions.push_back(source->menuAction());

    // The data panel sits in a fixed bar below the layout window.
    auto* bar = new QToolBar(QStringLiteral("Daten"), this);
    bar->setObjectName(QStringLiteral("TBDaten"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    bar->addWidget(FDataCommands->Panel());
    addToolBar(Qt::BottomToolBarArea, bar);
    FState->TextEditLockWidgets.push_back(bar);

    // What the file commands ask of the data sources.
    TFrmMainFileParts& parts = FileParts();
    parts.DataPageActive = [this] { return FDataCommands->Panel()->currentIndex() == 1; };
    parts.Cassettes = [this]() -> TPrintCassettes* {
        if (!FDataCommands->HasCassetteSource())
            return nullptr;
        // The chosen cassettes are files, or media of the database in use.
        if (FDataCommands->Database(FDataCommands->SourceKind())) {
            if (!FPrintDatabaseCassettes)
                FPrintDatabaseCassettes = std::make_unique<TDatabasePrintCassettes>(*FDataCommands);
            return FPrintDatabaseCassettes.get();
        }
        if (!FPrintCassettes)
            FPrintCassettes = std::make_unique<TCassetteFilePrintSource>();
        return FPrintCassettes.get();
    };
    // The print dialog's buttons for the cassettes of video labels and the query options.
    TDlgDrucken::ChooseCassettes = [this](QWidget* parent, QStringList& cassettes) {
        const int kind = FDataCommands->SourceKind();
        return TDlgKassetten::Execute(parent, kind, FDataCommands->Database(kind), cassettes);
    };
    TDlgDrucken::SerialOptions = [this](QWidget* parent) { TDlgDQOptionen::Execute(parent, FDocument.get()); };
    parts.ChooseExistingSource = [this] { FDataCommands->UseExistingSource(); };
    parts.NewSource = [this] { FDataCommands->NewSource(); };
    parts.ShowSerialPage = [this] { FDataCommands->Panel()->setCurrentIndex(0); };
    parts.SerialActionsChanged = [this] { FDataCommands->UpdateSerialPrintActions(); };

    FDataCommands->UpdateSerialPrintActions();
}

void TFrmMain::SetUpDataSources()
{
    FDataCommands->ConnectDatabases();
}

bool TFrmMain::HasCassetteSource() const
{
    return FDataCommands->HasCassetteSource();
}

void TFrmMain::DataSourcesOpenFinished()
{
    // The opened layout brought its serial-print source (or none).
    FDataCommands->UpdateSerialPrintActions();
}

void TFrmMain::ClearSerialSource()
{
    if (SeriendruckInfo)
        SeriendruckInfo->Clear();
    FDataCommands->UpdateSerialPrintActions();
}

bool TFrmMain::PrintAllRecords(bool cutMarks, bool cutLines)
{
    TWindowPrintJobHost host(this);
    PreparePrintHost(host);
    return PrintSerialOutput(
        FDocument->Sheet(), [this](TGPGraphics& g, const TLayoutBereich* area) { FDocument->Felder().Paint(g, area); },
        host, cutMarks, cutLines);
}

TSheetMediaSource* TFrmMain::SheetMedia()
{
    return FSheetMedia.get();
}

void TFrmMain::ReloadSerialPictures()
{
    ReloadPicturesBySource(psDataField);
}

void TFrmMain::ReloadCassetteData()
{
    FDataCommands->ReloadCurrentMedium();
}
