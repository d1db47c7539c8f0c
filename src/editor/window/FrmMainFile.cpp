// The file commands of the main window: new, open, save, the recent files, printing, the printer
// setup, quitting, and pasting pictures from the clipboard.
#include "editor/window/FrmMain.h"

#include "base/DataFolders.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/FrmStatus.h"
#include "base/Optionen.h"
#include "base/Zentral.h"
#include "controls/ButtonGlyphs.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/Felder.h"
#include "document/LayoutBasis.h"
#include "fields/FeldBild.h"
#include "editor/editing/FieldRows.h"
#include "editor/window/FrmMainFile.h"
#include "editor/editing/MainCommands.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/PrinterInfo.h"
#include "editor/print/PrinterChoice.h"
#include "editor/print/ZanPrinters.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// Glyphs of the program's button pictures (controls/ButtonGlyphs.h) for the file commands.
enum : int {
    GlyphExit = 11,
    GlyphPrinter = 26,
    GlyphPrinterSetup = 28,
    GlyphFileNew = 34,
    GlyphFileOpen = 35,
    GlyphFileSave = 36,
    GlyphFileSaveAs = 37
};

QIcon GlyphIcon(int glyph)
{
    return QIcon(QPixmap::fromImage(ButtonGlyph(glyph, 22)));
}

// The message about a recent file that is gone.
QStringList MissingRecentFileLines()
{
    return {QStringLiteral("Die Layout-Datei"), QStringLiteral("\"%s\""),
            QStringLiteral("konnte nicht gefunden werden!"), QString(),
            QStringLiteral("Sie wird aus der Liste der zuletzt gespeicherten Dateien entfernt.")};
}

} // namespace

TFrmMainFileParts& TFrmMain::FileParts()
{
    return *FFileParts;
}

// --- menu and tool bar -----------------------------------------------------------------------------------

void TFrmMain::BuildFileMenu()
{
    FFileParts = std::make_unique<TFrmMainFileParts>();
    TFrmMainFileParts& parts = *FFileParts;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    parts.FileMenu = file;
    FAcNew = file->addAction(GlyphIcon(GlyphFileNew), QStringLiteral("&Neu ..."), this, [this] { CommandNew(); });
    FAcNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    FAcOpen = file->addAction(GlyphIcon(GlyphFileOpen), QStringLiteral("&Öffnen ..."), this, [this] { CommandOpen(); });
    FAcOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FActions->Save->setIcon(GlyphIcon(GlyphFileSave));
    FActions->Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FActions->SaveAs->setIcon(GlyphIcon(GlyphFileSaveAs));
    file->addActions({FActions->Save, FActions->SaveAs});
    connect(FActions->Save, &QAction::triggered, this, [this] { CommandSave(false); });
    connect(FActions->SaveAs, &QAction::triggered, this, [this] { CommandSave(true); });
    file->addSeparator();
    FActions->Print->setIcon(GlyphIcon(GlyphPrinter));
    FActions->Print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(FActions->Print, &QAction::triggered, this, [this] { CommandPrint(); });
    parts.PrinterSetup = new QAction(GlyphIcon(GlyphPrinterSetup), QStringLiteral("Drucker &einrichten..."), this);
    connect(parts.PrinterSetup, &QAction::triggered, this, [this] { CommandPrinterSetup(); });
    file->addActions({FActions->Print, parts.PrinterSetup});
    parts.PrinterInfo = new QAction(QStringLiteral("&Drucker-Info"), this);
    connect(parts.PrinterInfo, &QAction::triggered, this, [this] { CommandPrinterInfo(); });
    file->addSeparator();
    FAcExit = file->addAction(GlyphIcon(GlyphExit), QStringLiteral("&Beenden"), this, [this] { close(); });

    // The recent files drop down from the open button, the other printers from the print button.
    parts.HistoryMenu = new QMenu(this);
    connect(parts.HistoryMenu, &QMenu::triggered, this, [this](QAction* item) {
        if (item->data().toInt() > 0)
            CommandOpenRecent(item->data().toInt());
    });
    parts.PrinterMenu = new QMenu(this);
    parts.PrinterMenu->setObjectName(QStringLiteral("PMDrucken"));
    // The printer list follows the printer chosen meanwhile (a layout opened, a dialog).
    connect(parts.PrinterMenu, &QMenu::aboutToShow, this, [this] { RebuildPrinterMenu(); });
    parts.PrinterMenu->addSeparator();
    parts.PrinterMenu->addAction(parts.PrinterSetup);

    parts.ToolBar = addToolBar(QStringLiteral("Layout"));
    parts.ToolBar->setObjectName(QStringLiteral("TBLayout"));
    parts.ToolBar->addAction(FAcNew);
    parts.ToolBar->addAction(FAcOpen);
    parts.OpenButton = qobject_cast<QToolButton*>(parts.ToolBar->widgetForAction(FAcOpen));
    parts.ToolBar->addAction(FActions->Save);
    parts.ToolBar->addAction(FActions->Print);
    parts.PrintButton = qobject_cast<QToolButton*>(parts.ToolBar->widgetForAction(FActions->Print));
    if (parts.PrintButton) {
        parts.PrintButton->setMenu(parts.PrinterMenu);
        parts.PrintButton->setPopupMode(QToolButton::MenuButtonPopup);
    }

    // While a text is edited on the page the tool bar waits.
    FState->TextEditLockWidgets.push_back(parts.ToolBar);
    FFile->OnHistoryChanged = [this] { UpdateHistoryMenu(); };
    UpdateHistoryMenu();
}

void TFrmMain::UpdateHistoryMenu()
{
    TFrmMainFileParts& parts = *FFileParts;
    TLayoutFile::UpdateHistoryMenu(*parts.HistoryMenu);
    // A drop-down button while there are recent files, a plain one without.
    if (!parts.OpenButton)
        return;
    const bool any = !HistoryList.isEmpty();
    parts.OpenButton->setMenu(any ? parts.HistoryMenu : nullptr);
    parts.OpenButton->setPopupMode(any ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void TFrmMain::RebuildPrinterMenu()
{
    TFrmMainFileParts& parts = *FFileParts;
    parts.PrinterSetup->setEnabled(FPrintersExist);
    parts.PrinterInfo->setEnabled(FPrintersExist);
    // The entries of the printers go; the separator and the setup stay at the end.
    for (QAction* entry : parts.PrinterMenu->actions())
        if (entry->data().isValid()) {
            parts.PrinterMenu->removeAction(entry);
            entry->deleteLater();
        }
    QStringList printers;
    int current = -1;
    if (FPrintersExist) {
        try {
            printers = Printer().GetPrinters();
            current = Printer().GetPrinterIndex();
        } catch (const EPrinter&) {
            // No printer can be listed: the menu keeps the setup alone.
        }
    }
    QList<int> indexes;
    const QStringList entries = OtherPrinterEntries(printers, current, &indexes);
    QAction* before = parts.PrinterMenu->actions().value(0);
    for (int i = 0; i < entries.size(); ++i) {
        auto* entry = new QAction(entries[i], parts.PrinterMenu);
        entry->setData(indexes[i]);
        const int index = indexes[i];
        connect(entry, &QAction::triggered, this, [this, index] { CommandPrintOn(index); });
        parts.PrinterMenu->insertAction(before, entry);
    }
    // The print command names the printer it prints on.
    const QString name = current >= 0 && current < printers.size() ? printers[current] : QString();
    FActions->Print->setToolTip(name.isEmpty() ? FActions->Print->text().remove(QLatin1Char('&')) : name);
    FActions->Print->setStatusTip(name);
}

// --- new, open, save ---------------------------------------------------------------------------------------

void TFrmMain::CommandNew()
{
    if (!FFile->ConfirmSaveChanges())
        return;
    TLayoutBlatt& sheet = FDocument->Sheet();
    if (SheetDialogHook) {
        bool formatChanged = false;
        if (!SheetDialogHook(*FDocument, true, formatChanged, this)) {
            FState->UpdateFileActions();
            return;
        }
    } else {
        // Without the sheet dialog a new layout takes the default sheet.
        sheet.SetDefaults();
        sheet.UpdateBereiche(true);
    }
    EmptyDocumentForNewSheet();
    AskSerialSourceOfNewLayout();
    if (FFileParts->EditActionsChanged)
        FFileParts->EditActionsChanged();
    if (FFileParts->SerialActionsChanged)
        FFileParts->SerialActionsChanged();
    RebuildPrinterMenu();
    FDocument->MarkSaved();
    FState->UpdateFileActions();
}

void TFrmMain::EmptyDocumentForNewSheet()
{
    FDocument->Selection().ClearSelection();
    FDocument->Selection().SetCurrent(nullptr);
    FDocument->ClearUndo();
    FFile->SetDocumentPath(QString());
    FDocument->Felder().Clear();
    FDocument->MarkSaved();
    FState->DocumentRead();
    RebuildTabs();
    ResetView(true);
}

void TFrmMain::AskSerialSourceOfNewLayout()
{
    TSeriendruckInfo* source = SeriendruckInfo;
    if (FDocument->Sheet().PrintKind != pkSeriendruck) {
        // Other label contents use no serial-print source.
        if (source)
            source->Clear();
        return;
    }
    const auto ask = [this](const QString& title, const QStringList& lines, const QStringList& buttons) {
        if (FFileParts->Ask)
            return FFileParts->Ask(title, lines, buttons);
        return ExtMessage(this, title, mtConfirmation, lines, {}, {}, buttons);
    };
    const auto run = [](const std::function<void()>& command) {
        if (command)
            command();
    };
    const QString title = QStringLiteral("Seriendruck-Datenquelle?");
    if (source && source->GetFieldCount() > 0) {
        const int answer = ask(title,
                               {QStringLiteral("Soll die aktuelle Seriendruck-Datenquelle weiter verwendet werden"),
                                QStringLiteral("oder möchten Sie eine andere Datenquelle auswählen?")},
                               {QStringLiteral("Aktuelle Datenquelle"), QStringLiteral("Andere Datenquelle"),
                                QStringLiteral("Neue Datenquelle")});
        if (answer == 2)
            run(FFileParts->ChooseExistingSource);
        else if (answer == 3)
            run(FFileParts->NewSource);
    } else {
        const int answer = ask(title,
                               {QStringLiteral("Als Etiketteninhalte wurde \"Seriendruck\" ausgewählt es ist aber"),
                                QStringLiteral("im Moment keine Seriendruck-Datenquelle ausgewählt."), QString(),
                                QStringLiteral("Damit die Seriendruck-Funktionen verwendet werden können,"),
                                QStringLiteral("muss eine Datenquelle ausgewählt oder neu erstellt werden.")},
                               {QStringLiteral("Vorhandene Datenquelle"), QStringLiteral("Neue Datenquelle"),
                                QStringLiteral("Im Moment nicht")});
        if (answer == 1)
            run(FFileParts->ChooseExistingSource);
        else if (answer == 2)
            run(FFileParts->NewSource);
    }
    run(FFileParts->ShowSerialPage);
}

void TFrmMain::CommandOpen()
{
    if (FFile->ConfirmSaveChanges())
        FFile->OpenLayout(QString());
    RebuildPrinterMenu();
}

bool TFrmMain::CommandSave(bool saveAs)
{
    const bool saved = FFile->SaveLayout(saveAs);
    FState->UpdateCaption();
    return saved;
}

void TFrmMain::CommandOpenRecent(int tag)
{
    TFrmMainFileParts& parts = *FFileParts;
    if (tag < 1 || tag > HistoryList.size()) {
        // An item beyond the list hides itself.
        for (QAction* item : parts.HistoryMenu->actions())
            if (item->data().toInt() == tag)
                item->setVisible(false);
        return;
    }
    // An entry is a document path without extension, or a bare name in the layouts folder; a dot
    // in the name is part of it, not an extension.
    const QString entry = HistoryList[tag - 1];
    const QString fileName = (entry.contains(QLatin1Char('/')) ? entry : LayoutsFolder + entry) + LayoutExtension;
    if (!QFileInfo(fileName).isFile()) {
        // The document in the window stays; the list forgets the lost file.
        ExtMessage(this, QStringLiteral("Datei nicht gefunden!"), mtWarning, MissingRecentFileLines(), {mbOK},
                   {fileName});
        HistoryList.removeAll(entry);
        UpdateHistoryMenu();
        return;
    }
    if (FFile->ConfirmSaveChanges())
        FFile->OpenLayout(fileName);
    RebuildPrinterMenu();
}

// --- printing ------------------------------------------------------------------------------------------------

void TFrmMain::CommandPrint()
{
    if (!FActions->Print->isEnabled())
        return;
    struct TRepaint {
        TLayoutWindow* Window;
        ~TRepaint() { Window->InvalidatePage(); }
    } repaint{FLayout};
    TWindowPrintJobHost host(this);
    PreparePrintHost(host);
    const TFrmMainFileParts& parts = *FFileParts;
    const bool serial =
        parts.SerialAvailable ? parts.SerialAvailable() : SeriendruckInfo && SeriendruckInfo->GetFieldCount() > 0;
    const bool dataPage = parts.DataPageActive && parts.DataPageActive();
    TPrintCassettes* cassettes = parts.Cassettes ? parts.Cassettes() : nullptr;
    PrintLayout(
        FDocument->Sheet(), [this](TGPGraphics& g, const TLayoutBereich* area) { FDocument->Felder().Paint(g, area); },
        host, cassettes, serial, dataPage, this);
}

void TFrmMain::PreparePrintHost(TWindowPrintJobHost& host)
{
    host.OnCutFlags = [this](bool cutMarks, bool cutLines) {
        FView->AcAnzeigeSchnittM->setChecked(cutMarks);
        FView->AcAnzeigeSchnittL->setChecked(cutLines);
    };
    host.OnDocumentName = [this] { return FFile->DocumentName(); };
    host.OnFieldCount = [this] { return FDocument->Felder().GetCount(); };
    host.OnSave = [this] { CommandSave(false); };
    host.OnRepaint = [this] { FLayout->InvalidatePage(); };
}

void TFrmMain::ApplySheetOrientation()
{
    if (FPrintersExist && HasCurrentPrinter())
        Printer().SetOrientation(FDocument->Sheet().PrintLandscape());
}

void TFrmMain::CommandPrintOn(int index)
{
    PrintOnOtherPrinter(
        index, [] { return Printer().GetPrinterIndex(); }, [](int i) { Printer().SetPrinterIndex(i); },
        [this] { CommandPrint(); },
        [this] {
            ApplySheetOrientation();
            RebuildPrinterMenu();
            FLayout->InvalidatePage();
        });
}

void TFrmMain::CommandPrinterSetup()
{
    if (!FPrintersExist)
        return;
    struct TAfterSetup {
        TFrmMain* Window;
        ~TAfterSetup()
        {
            try {
                // An unusable printer is named, and the one chosen instead.
                WarnIfPrinterUnavailable(Window);
                Window->RebuildPrinterMenu();
                Window->ApplySheetOrientation();
            } catch (const std::exception& error) {
                ShowApplicationError(error);
            }
            Window->FLayout->InvalidatePage();
        }
    } after{this};
    TZanPrinterSetup setup;
    setup.OnShow = FFileParts->OnPrinterSetupShown;
    setup.Execute(this);
}

void TFrmMain::CommandPrinterInfo()
{
    if (!FPrintersExist)
        return;
    struct TAfterInfo {
        TFrmMain* Window;
        ~TAfterInfo() { Window->RebuildPrinterMenu(); }
    } after{this};
    TDlgPrinterInfo::Execute(this);
}

// --- paste picture ---------------------------------------------------------------------------------------------

void TFrmMain::CommandPastePicture(bool fromSheetMenu, const QPoint& clickPoint)
{
    // The edit commands paste; from the sheet menu they start at its click point.
    TMainCommands& commands = Commands();
    struct TRestore {
        TMainCommands& Commands;
        std::function<QPoint()> DownPoint = Commands.DownPoint;
        bool AtDownPoint = Commands.PasteAtDownPoint;
        ~TRestore()
        {
            Commands.DownPoint = DownPoint;
            Commands.PasteAtDownPoint = AtDownPoint;
        }
    } restore{commands};
    commands.PasteAtDownPoint = fromSheetMenu;
    if (fromSheetMenu)
        commands.DownPoint = [clickPoint] { return clickPoint; };
    commands.DoPastePicture();
}
