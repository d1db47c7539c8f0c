#include "editor/start/MainStart.h"

#include "base/Basics.h"
#include "base/DataFolders.h"
#include "base/ExtDlg.h"
#include "base/Optionen.h"
#include "base/QlxCtrl.h"
#include "base/Zentral.h"
#include "datasources/TWK_Zentral.h"
#include "platform/gdiplus/GpPictureMemory.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "base/DlgDatensicherung.h"
#include "base/FrmStatus.h"
#include "base/ProgUpdateDlg.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "editor/start/MainConnect.h"
#include "editor/start/TWK_Willkommen.h"
#include "editor/print/ZanPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <new>

// --- command line ----------------------------------------------------------------------------------

namespace {

bool StartsWithNoCase(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

bool IsProgramSwitch(const QString& param)
{
    if (param.startsWith(QLatin1Char('-')))
        return true;
    const QString authoring = LabelSheetAuthorSwitch();
    return StartsWithNoCase(param, QStringLiteral("/SAVE="))
        || (!authoring.isEmpty() && StartsWithNoCase(param, authoring));
}

TStartCommandLine ParseStartCommandLine(const QStringList& params)
{
    TStartCommandLine result;
    for (const QString& param : params)
        if (StartsWithNoCase(param, ShapeAuthorSwitch))
            result.ShapeAuthoring = true;
    if (result.ShapeAuthoring)
        return result;
    for (const QString& param : params) {
        if (!param.isEmpty() && !IsProgramSwitch(param)) {
            result.LayoutName = param;
            break;
        }
    }
    return result;
}

// --- notices -------------------------------------------------------------------------------------------

int RunStartNotices(int newFunc, const std::function<bool(int notice)>& show)
{
    int value = newFunc;
    if (newFunc <= 0 && show(1))
        value = 1;
    if (newFunc < 2 && show(2))
        value = 2;
    return value;
}

QString StartNoticeTitle()
{
    return QStringLiteral("Wichtiger Hinweis!");
}

QStringList StartNoticeLines(int notice)
{
    if (notice == 1) {
        return {QStringLiteral("Hinweis an Anwender die bereits die Version 1 bzw. 2 verwendet haben:"),
                QString(),
                QStringLiteral("Da alle Grafikfunktionen und viele Effekte überarbeitet wurden,"),
                QStringLiteral("kann es sein, dass die Ausgabe alter Layouts, die noch mit der "),
                QStringLiteral("Version 1 bzw. 2 erstellt wurden, nicht mehr Ihren Erwartungen entspricht."),
                QString(),
                QStringLiteral("Daher empfiehlt es sich, diese Layouts am Bildschirm und mit Hilfe"),
                QStringLiteral("eines Probedrucks kritisch zu überprüfen.")};
    }
    return {QStringLiteral("Mit der Version 3.04 wurden die Textausgaben verbessert."),
            QString(),
            QStringLiteral("Dies kann in bestimmten Fällen dazu führen, das der Text leicht"),
            QStringLiteral("anders positioniert und dargestellt wird."),
            QString(),
            QStringLiteral("Daher empfiehlt es sich, ältere Layouts am Bildschirm und mit Hilfe"),
            QStringLiteral("eines Probedrucks kritisch zu überprüfen, ob das Ergebnis"),
            QStringLiteral("immer noch Ihren Erwartungen entspricht.")};
}

bool ShowStartNotice(QWidget* owner, int notice)
{
    TExtDialog dialog(owner);
    dialog.SetTitle(StartNoticeTitle());
    dialog.SetDialogType(mtInformation);
    dialog.SetInfo(StartNoticeLines(notice));
    dialog.SetBtnSystem({mbOK});
    TExtDlgButton help;
    help.Caption = QStringLiteral("Hilfe-Thema anzeigen");
    help.ModalResult = mrRetry;
    dialog.AddDlgButton(help);
    dialog.SetCheckBoxCaption(QStringLiteral("Diese Meldung nicht mehr anzeigen."));
    dialog.SetCheckBoxChecked(false);
    // The help button shows the page of the program's messages, and the notice comes again;
    // OK or closing the notice ends it.
    while (dialog.Execute() == mrRetry) {
        if (!ApplicationHelpJump(QStringLiteral("Meldungen")))
            break;
    }
    return dialog.CheckBoxChecked();
}

// --- printers and data folders ---------------------------------------------------------------------------

void CheckPrintersAtStart(bool hasPrinters, bool& warnOption, const std::function<bool()>& warn)
{
    if (hasPrinters) {
        warnOption = true;
        return;
    }
    if (warnOption && warn())
        warnOption = false;
}

bool ShowNoPrinterWarning(QWidget* owner)
{
    TExtDialog dialog(owner);
    dialog.SetTitle(QStringLiteral("Kein Drucker gefunden!"));
    dialog.SetDialogType(mtWarning);
    dialog.SetInfo({QStringLiteral("Das Programm konnte keinen installierten Drucker"),
                    QStringLiteral("bzw. Drucker-Treiber finden!"), QString(),
                    QStringLiteral("Alle Funktionen des Programms, für die ein Drucker(-Treiber)"),
                    QStringLiteral("vorhanden sein muss, wurden daktiviert."), QString(),
                    QStringLiteral("Wird das Programm erneut mit mind. einem verfügbaren"),
                    QStringLiteral("Drucker bzw. Drucker-Treiber gestartet, so stehen diese"),
                    QStringLiteral("Funktionen wieder zur Verfügung.")});
    dialog.SetCheckBoxCaption(QStringLiteral("Diese Warnung nicht mehr anzeigen."));
    dialog.SetCheckBoxChecked(true);
    dialog.Execute();
    return dialog.CheckBoxChecked();
}

bool PreparePrinterAtStart()
{
    try {
        if (Printer().GetPrinters().isEmpty())
            return false;
        Printer().SetUnits(UnitTenthMM);
        Printer().SetOrientation(false);
        return true;
    } catch (const std::exception&) {
        // A printer that cannot be set up now is reported when it is used.
        return !Printer().GetPrinters().isEmpty();
    }
}

QStringList CatalogueErrorLines()
{
    return {QStringLiteral("Fehler beim Lesen der %s!"), QString(), QStringLiteral("Grund:"), QStringLiteral("%s")};
}

void LoadCataloguesAtStart(TEtikettenPool& sheets, TFavoritenPool& favourites,
                           const std::function<void(const QString& what, const QString& reason)>& report)
{
    const auto show = [&report](const QString& what, const QString& reason) {
        if (report)
            report(what, reason);
        else if (UnattendedRun())
            ReportUnattended(QStringLiteral("Fehler beim Lesen der %1! Grund: %2").arg(what, reason));
        else
            ExtMessage(ActiveForm(), QStringLiteral("Fehler!"), mtError, CatalogueErrorLines(), {mbOK}, {what, reason});
    };
    if (!sheets.LoadAll())
        show(QStringLiteral("Etiketten-Definitionen"), sheets.LastError);
    if (!favourites.Load())
        show(QStringLiteral("Etiketten-Favoriten"), favourites.LastError);
}

// --- closing and the end ----------------------------------------------------------------------------------

bool MainCloseQuery(QWidget* mainWindow, const std::function<bool()>& confirmSaveChanges)
{
    if (confirmSaveChanges && !confirmSaveChanges())
        return false;
    TDlgDatensicherung::RemindAutoBackup(mainWindow, 2);
    return true;
}

void MainWindowEnd(QWidget& mainWindow, bool shown, const std::function<void()>& storeViewOptions)
{
    if (storeViewOptions)
        storeViewOptions();
    if (shown && OptionsIni)
        OptionsIni->SaveFormPlacement(&mainWindow);
}

// --- errors ------------------------------------------------------------------------------------------------

TErrorMessage ApplicationErrorMessage(const std::exception& error)
{
    const QStringList common{QStringLiteral("Im Programm trat folgender Fehler auf:"), QStringLiteral("%s"), QString(),
                             QStringLiteral("%s")};
    if (IsTableErrorProc && IsTableErrorProc(error))
        return {QStringLiteral("Im Programm ist ein Fehler aufgetreten!"), common};
    if (IsPrinterErrorProc && IsPrinterErrorProc(error)) {
        return {QStringLiteral("Fehler bei Zugriff auf Drucker!"),
                {QStringLiteral("Beim Zugriff auf den Drucker \"%s\""), QStringLiteral("trat folgender Fehler auf:"),
                 QStringLiteral("%s%s")}};
    }
    return {QStringLiteral("Schwerer Programm-Fehler"), common};
}

void ReportApplicationError(const std::exception& error)
{
    const TErrorMessage message = ApplicationErrorMessage(error);
    if (UnattendedRun()) {
        ReportUnattended(message.Title + QLatin1Char(' ') + ExceptionText(error));
        return;
    }
    TExtDialog dialog(ActiveForm());
    dialog.SetTitle(message.Title);
    dialog.SetDialogType(mtError);
    dialog.SetInfo(message.Lines);
    ShowExceptionMessage(dialog, error);
}

void InstallApplicationErrorHandler()
{
    SetApplicationExceptionHandler(&ReportApplicationError);
    ApplicationErrorProc = &ReportApplicationError;
}

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        const bool delivered = deliver();
        // A paint that ran out of memory where it could not throw (a graphics laying its last
        // drawing as it ended) is reported as one that threw.
        if (GpPictureMemory::TakeShortage())
            HandleApplicationException(std::bad_alloc());
        return delivered;
    } catch (const std::exception& error) {
        // (A shortage noted on the way out is this error's own.)
        GpPictureMemory::TakeShortage();
        HandleApplicationException(error);
    } catch (...) {
        GpPictureMemory::TakeShortage();
        HandleApplicationException(Exception(QStringLiteral("Unbekannter Fehler")));
    }
    return false;
}

TTafelwerkApplication::TTafelwerkApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool TTafelwerkApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

// --- checks of the shown window ---------------------------------------------------------------------------

namespace {

// Writes "shown" once the window's first paint is done (the paint of the window and its children
// runs as one step; the zero timer comes after it), then ends the program. The measurement of
// the start stops at this line; the end of the program is not part of the start.
class TFirstPaintWatch : public QObject {
public:
    explicit TFirstPaintWatch(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool FSeen = false;
};

} // namespace

bool UnattendedRun()
{
    return !qEnvironmentVariable("TAFELWERK_SCREENSHOT").isEmpty()
        || qEnvironmentVariableIntValue("TAFELWERK_QUIT_WHEN_SHOWN") == 1;
}

void ReportUnattended(const QString& message)
{
    QString line = message;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void AfterMainWindowShown(QWidget& window)
{
    const QString screenshot = qEnvironmentVariable("TAFELWERK_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // Give the window manager and the first paints their turn, then photograph the window.
        QTimer::singleShot(700, &window, [&window, screenshot] {
            QSaveFile file(screenshot);
            const bool saved =
                file.open(QIODevice::WriteOnly) && window.grab().toImage().save(&file, "PNG") && file.commit();
            QCoreApplication::exit(saved ? 0 : 3);
        });
        return;
    }
    if (qEnvironmentVariableIntValue("TAFELWERK_QUIT_WHEN_SHOWN") == 1)
        new TFirstPaintWatch(window);
}

// --- the program's part of the start ------------------------------------------------------------------

bool TProgramStartHost::UpdateOnStart()
{
    return ::UpdateOnStart(FMainWindow);
}

QString TProgramStartHost::RecentTopEntry()
{
    return HistoryList.value(0);
}

bool TProgramStartHost::ShowWelcome(const QString& proposedFile, int& startChoice)
{
    return ShowWillkommen(proposedFile, startChoice);
}

void TProgramStartHost::SetUpDataSources()
{
    // The databases of the sibling products, newer versions first; a host without database access
    // (the main window connects them through its cassette source instead) finds none.
    TNoSiblingDatabase none;
    TConnectUi ui;
    const bool zfr5 = ConnectSibling(TSiblingProduct::ZFR5, none, ui);
    const bool zfr4 = ConnectSibling(TSiblingProduct::ZFR4, none, ui);
    const bool zba2 = ConnectSibling(TSiblingProduct::ZBA2, none, ui);
    const bool zba1 = ConnectSibling(TSiblingProduct::ZBA1, none, ui);
    SetDataSourcesInUse(zfr5, zfr4, zba2, zba1);
    if (FrmStatus)
        FrmStatus->HideStatus(true);
}

void TProgramStartHost::RemindBackup()
{
    TDlgDatensicherung::RemindAutoBackup(FMainWindow, 1);
}

bool TProgramStartHost::ShowNotice(int notice)
{
    return ShowStartNotice(FMainWindow, notice);
}

int TProgramStartHost::ReadNewFunc()
{
    return ::ReadNewFunc();
}

void TProgramStartHost::WriteNewFunc(int value)
{
    ::WriteNewFunc(value);
}

void TProgramStartHost::Terminate()
{
    QCoreApplication::exit(0);
}

// --- the start sequence ----------------------------------------------------------------------------------

TStartSequence::TStartSequence(TStartHost& host, int& startChoice, QStringList params)
    : FHost(host), FStartChoice(startChoice), FParams(std::move(params))
{
}

void TStartSequence::Start()
{
    QTimer::singleShot(0, [this] { Step1(); });
}

void TStartSequence::Step1()
{
    if (FStep1Runs++ > 0)
        return;
    if (FHost.UpdateOnStart()) {
        FHost.Terminate();
        return;
    }
    FHost.PrepareStart();
    QTimer::singleShot(0, [this] { Step2(); });
}

void TStartSequence::Step2()
{
    if (FStep2Runs++ > 0)
        return;
    FHost.SetStarting(true);
    FStartChoice = 0;
    if (!FParams.isEmpty()) {
        const TStartCommandLine command = ParseStartCommandLine(FParams);
        if (command.ShapeAuthoring) {
            FHost.StartShapeAuthoring();
            FStartChoice = 2;
        } else if (!command.LayoutName.isEmpty() && FHost.OpenLayout(command.LayoutName)) {
            FStartChoice = 2;
        }
        FHost.SetStarting(false);
    }
    if (FStartChoice == 0) {
        const QString proposed = RecentLayoutFile(FHost.RecentTopEntry(), LayoutsFolder);
        if (proposed.isEmpty())
            FStartChoice = 2;
        if (!FHost.ShowWelcome(proposed, FStartChoice)) {
            FHost.Terminate();
            return;
        }
        FHost.SetUpDataSources();
        if (FStartChoice == 0)
            FHost.OpenLayout(proposed);
        else if (FStartChoice == 1)
            FHost.OpenLayout(QString());
        else
            FHost.NewLayout();
        FHost.SetStarting(false);
    }
    FHost.RefreshFieldInfo();
    FHost.RemindBackup();
    const int newFunc = FHost.ReadNewFunc();
    const int after = RunStartNotices(newFunc, [this](int notice) { return FHost.ShowNotice(notice); });
    if (after != newFunc)
        FHost.WriteNewFunc(after);
    FHost.ShowMainWindow();
}
