/*
 * Fetches a URL by HTTP GET and blocks the caller until the transfer ends, while a local event
 * loop keeps the network running. Get and GetToDevice differ only in the sink they hand to
 * Transfer, which passes the received data on in chunks and counts them. Failures come out as
 * EHttpError, with the HTTP status for an error answer and 0 for everything else.
 */
#include "platform/http/HttpGet.h"

#include "platform/vcl/InputGuard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace Http {

namespace {

QNetworkAccessManager& Manager()
{
    // Lives with the application (or for good without one).
    static QPointer<QNetworkAccessManager> manager;
    // The pointer turns null when the application deletes its manager, so a later call makes a new
    // one instead of using a dead object.
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QString ConnectionErrorText(QNetworkReply& reply)
{
    switch (reply.error()) {
    // A transfer timeout can be reported as a cancelled operation. The aborts Transfer makes
    // itself do not get here, as it throws for them first.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError: return QStringLiteral("Zeitüberschreitung bei der Verbindung zum Server.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Der Server \"%1\" wurde nicht gefunden.").arg(reply.url().host());
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Der Server \"%1\" hat die Verbindung abgelehnt.").arg(reply.url().host());
    default: return QStringLiteral("Verbindungsfehler: ") + reply.errorString();
    }
}

// The sink gets the data as it arrives, so part of it may already be delivered when this throws.
// An answer of exactly maxBytes is still accepted.
qint64 Transfer(const QUrl& url, qint64 maxBytes, const TProgress& progress,
                const std::function<bool(const QByteArray& chunk)>& sink)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw EHttpError(0, QStringLiteral("Ungültige Adresse: ") + url.toString());
    QNetworkRequest request(url);
    // Limits the time without any data moving, not the length of the whole transfer.
    request.setTransferTimeout(TimeoutSeconds * 1000);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The reply is deleted later, by the event loop, as Qt requires for an object whose signals
    // may still be in progress.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(Manager().get(request),
                                                                         [](QNetworkReply* r) { r->deleteLater(); });
    qint64 received = 0;
    qint64 announced = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    QEventLoop loop;
    auto take = [&] {
        while (reply->bytesAvailable() > 0 && !tooLarge && !writeFailed) {
            const QByteArray chunk = reply->read(64 * 1024);
            // Checked before the sink is called, so the sink never gets more than maxBytes. With a
            // limit of 100000, a first chunk of 65536 passes, and a second of that size would make
            // 131072 and aborts.
            if (received + chunk.size() > maxBytes) {
                tooLarge = true;
                reply->abort();
                return;
            }
            received += chunk.size();
            if (!sink(chunk)) {
                writeFailed = true;
                reply->abort();
                return;
            }
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    // The size the transfer announced at its start (its Content-Length), 0 when none.
    bool started = false;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        if (started)
            return;
        started = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        announced = length.isValid() ? std::max<qint64>(0, length.toLongLong()) : 0;
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64, qint64) {
        // Reports the bytes the sink has taken, not the counts Qt passes with the signal.
        if (progress)
            progress(received, announced);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that is already finished would not send its signal again, and the loop would wait
    // for good.
    if (!reply->isFinished()) {
        // The transfer blocks the program: what the user sends meanwhile, a close request too, is
        // dropped with the guard's end instead of being handled afterwards.
        const TInputGuard guard;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Fetches what is still buffered after the end; after an abort of its own the flags make it do
    // nothing.
    take();
    // The two flags come before the reply's own error, which after an abort would read as a
    // timeout.
    if (tooLarge)
        throw EHttpError(0, QStringLiteral("Die Antwort des Servers ist zu groß."));
    if (writeFailed)
        throw EHttpError(0, QStringLiteral("Die empfangenen Daten konnten nicht gespeichert werden."));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt sets an error for such answers too; testing the status first gives the caller the code,
    // as in "HTTP/1.1 404 Not Found". Without any answer the status is 0 and the connection error
    // below applies.
    if (status >= 400) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        throw EHttpError(status, QStringLiteral("HTTP/1.1 %1 %2").arg(status).arg(reason).trimmed());
    }
    if (reply->error() != QNetworkReply::NoError)
        throw EHttpError(0, ConnectionErrorText(*reply));
    return received;
}

} // namespace

QByteArray Get(const QUrl& url, qint64 maxBytes, const TProgress& progress)
{
    QByteArray body;
    Transfer(url, maxBytes, progress, [&body](const QByteArray& chunk) {
        body += chunk;
        return true;
    });
    return body;
}

qint64 GetToDevice(const QUrl& url, QIODevice& device, qint64 maxBytes, const TProgress& progress)
{
    // A short write counts as a failure and ends the transfer. The device must already be open for
    // writing, and data goes in at its current position.
    return Transfer(url, maxBytes, progress,
                    [&device](const QByteArray& chunk) { return device.write(chunk) == chunk.size(); });
}

} // namespace Http
