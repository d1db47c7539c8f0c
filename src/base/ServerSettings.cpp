/*
 * Reads and writes the server options and lets an address through only when it passes the URL
 * checks, so callers can take an empty result as "not available".
 */
#include "base/ServerSettings.h"

#include "base/ExtDlg.h"
#include "base/Optionen.h"

#include <QUrl>

namespace {

const QString ServerSection = QStringLiteral("Server");

} // namespace

QString ServerSetting(const QString& name)
{
    // Without an options file the setting reads as empty, and SetServerSetting drops the value.
    return OptionsIni ? OptionsIni->ReadString(ServerSection, name, QString()).trimmed() : QString();
}

void SetServerSetting(const QString& name, const QString& value)
{
    if (OptionsIni)
        OptionsIni->WriteString(ServerSection, name, value);
}

QString ServerAddress(const QString& name, bool folder)
{
    QString address = ServerSetting(name);
    // Strict mode rejects malformed text instead of repairing it. QUrl gives the scheme in lower
    // case, so capitals in it do no harm.
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QString();
    // The closing slash lets callers append a file name directly.
    if (folder && !address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

QString OnlineUnavailableText()
{
    return QStringLiteral("Diese Funktion ist nicht verfügbar:\nIn den Einstellungen ist keine Server-Adresse "
                          "eingetragen (Abschnitt \"Server\" der Datei \"TWK.opt\").");
}

void ShowOnlineUnavailable()
{
    TExtDialog dialog;
    dialog.SetDialogType(mtInformation);
    dialog.SetInfo(OnlineUnavailableText().split(QLatin1Char('\n')));
    dialog.Execute();
}
