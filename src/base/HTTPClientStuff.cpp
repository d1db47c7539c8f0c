/*
 * Sends scrambled commands to the server script and loads data over HTTP into memory, through one
 * shared client object. Request builds the query, fetches at most 64 KB, unscrambles the reply and
 * looks for the line that echoes the command. GetInflated unpacks what GetStream has fetched.
 * Transfers report to ShowProgress while they run. Request turns standard exceptions into false,
 * whereas the other two let them reach the caller.
 */
#include "base/HTTPClientStuff.h"

#include "base/FrmStatus.h"
#include "base/PhpStuff.h"
#include "base/ServerSettings.h"
#include "base/ZLibStreams.h"
#include "platform/http/HttpGet.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

const QString THTTPClient::PingCommand = QStringLiteral("PRUEF");
const QString THTTPClient::ReplyKey = QStringLiteral("RC");

THTTPClient& HTTPClient()
{
    static THTTPClient client;
    return client;
}

QString THTTPClient::ScriptAddress() const
{
    return ServerAddress(QStringLiteral("Skript"), false);
}

QString THTTPClient::EncodeSpaces(const QString& address)
{
    return QString(address).replace(QLatin1Char(' '), QStringLiteral("%20"));
}

void THTTPClient::ShowProgress(qint64 received, qint64 announced)
{
    // Stored before the check, so TransferSize is right even without a status window. The check
    // also prevents a division by zero; 50 of 200 bytes shows as 25.
    FTransferSize = announced;
    if (!FrmStatus || announced <= 0)
        return;
    FrmStatus->SetProgress(std::nearbyint(double(received) / double(announced) * 100.0));
}

bool THTTPClient::Request(const QString& command, const QString& parameters)
{
    // Cleared first so that a failed request does not leave the lines of an earlier reply.
    FReplyLines.clear();
    const QString script = ScriptAddress();
    if (script.isEmpty())
        return false;
    try {
        QUrl url(script);
        url.setQuery(ScrambleQuery(BuildCommand(command, parameters)), QUrl::StrictMode);
        const QByteArray reply = Http::Get(url, 64 * 1024, [this](qint64 r, qint64 a) { ShowProgress(r, a); });
        FReplyLines = UnscrambleReply(QString::fromLatin1(reply.trimmed()))
                          .split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    } catch (const std::exception&) {
        return false;
    }
    // The first "RC" line decides; later ones are not looked at.
    for (const QString& line : FReplyLines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq) == ReplyKey)
            return line.mid(eq + 1) == command;
    }
    return false;
}

bool THTTPClient::GetStream(const QString& address, QByteArray& stream)
{
    FTransferSize = 0;
    const QUrl url(EncodeSpaces(address), QUrl::TolerantMode);
    stream = Http::Get(url, MaxStreamBytes, [this](qint64 r, qint64 a) { ShowProgress(r, a); });
    return stream.size() > 10;
}

bool THTTPClient::GetInflated(const QString& address, QByteArray& stream)
{
    QByteArray packed;
    if (!GetStream(address, packed))
        return false;
    stream = InflateBytes(packed, MaxInflatedBytes);
    return true;
}
