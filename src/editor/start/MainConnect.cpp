#include "editor/start/MainConnect.h"

#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/Zentral.h"
#include "datasources/TWK_Zentral.h"
#include "platform/vcl/Forms.h"


QString SiblingProductName(TSiblingProduct product)
{
    switch (product) {
    case TSiblingProduct::ZFR4: return QStringLiteral("Zandt's Filmregal 4");
    case TSiblingProduct::ZFR5: return QStringLiteral("Zandt's Filmregal 5");
    case TSiblingProduct::ZBA1: return QStringLiteral("Zandt's Bandarchiv 1");
    case TSiblingProduct::ZBA2: break;
    }
    return QStringLiteral("Zandt's Bandarchiv 2");
}

QStringList DamagedIndexLines()
{
    return {QStringLiteral("Es wurde eine Datenbank von \"%s\" gefunden."),
            QString(),
            QStringLiteral("Es wurde allerdings eine beschädigte Index-Datei entdeckt."),
            QStringLiteral("Ein Zugriff ist somit nicht möglich. Eventuell kann der Fehler"),
            QStringLiteral("durch das Programm \"%s\"  korrigiert werden."),
            QStringLiteral(" ")};
}

QStringList LockedLines()
{
    return {QStringLiteral("Es wurde eine Datenbank von \"%s\" gefunden."),
            QString(),
            QStringLiteral("Diese wird aber im Moment von einem anderen Programm verwendet,"),
            QStringLiteral("so dass ein Zugriff nicht möglich ist!"),
            QString(),
            QStringLiteral("Wenn Sie dennoch diese Datenbank verwenden möchten, so beenden Sie"),
            QStringLiteral("zunächst das andere Programm und klicken dann auf \"Erneut Verbinden\".")};
}

void TConnectUi::ShowStatus(const QString& text)
{
    if (FrmStatus)
        FrmStatus->ShowStatus(text, true);
}

void TConnectUi::DamagedIndex(const QString& productName)
{
    ExtMessage(ActiveForm(), QStringLiteral("Datenbank-Fehler!"), mtError, DamagedIndexLines(), {mbOK},
               {productName, productName});
}

int TConnectUi::AskLocked(const QString& productName)
{
    return ExtMessage(ActiveForm(), QStringLiteral("Datenbank gesperrt!"), mtWarning, LockedLines(), {}, {productName},
                      {QStringLiteral("&Erneut verbinden"), QStringLiteral("&Weiter (ohne Verbindung)"),
                       QStringLiteral("&Programm beenden")});
}

void TConnectUi::UnreadableTable(const std::exception& error)
{
    ShowApplicationError(error);
}

void TConnectUi::Terminate()
{
    QCoreApplication::exit(0);
}

namespace {

bool& ConnectedFlag(TSiblingProduct product)
{
    switch (product) {
    case TSiblingProduct::ZFR4: return DataSourceFlags.ZFR4Connected;
    case TSiblingProduct::ZFR5: return DataSourceFlags.ZFR5Connected;
    case TSiblingProduct::ZBA1: return DataSourceFlags.ZBA1Connected;
    case TSiblingProduct::ZBA2: break;
    }
    return DataSourceFlags.ZBA2Connected;
}

} // namespace

bool ConnectSibling(TSiblingProduct product, TSiblingDatabase& database, TConnectUi& ui)
{
    const QString name = SiblingProductName(product);
    const QString status = QStringLiteral("Verbindung zur Datenbank von %1 wird aufgebaut ...").arg(name);
    const bool tapeOrganiser = product == TSiblingProduct::ZBA1 || product == TSiblingProduct::ZBA2;
    try {
        if (!database.Installed())
            return false;
        // The tape organiser shows its status before its folder is looked at.
        if (tapeOrganiser)
            ui.ShowStatus(status);
        if (database.Folder().isEmpty())
            return false;
        if (!tapeOrganiser)
            ui.ShowStatus(status);
        if (!database.OpenSession())
            return false;
        for (;;) {
            const TTableOpenResult result = database.OpenTables();
            if (result == TTableOpenResult::Opened)
                break;
            if (result == TTableOpenResult::DamagedIndex)
                ui.DamagedIndex(name);
            if (result != TTableOpenResult::Locked)
                return false;
            const int answer = ui.AskLocked(name);
            if (answer == 3)
                ui.Terminate();
            if (answer != 1)
                return false;
        }
        const int count = database.ReadMediaList();
        ConnectedFlag(product) = true;
        return count > 0;
    } catch (const std::exception& error) {
        if (database.IsUnreadableTable(error))
            ui.UnreadableTable(error);
        return false;
    }
}
