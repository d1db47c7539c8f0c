#pragma once
// HTTP GET on Qt Network, run synchronously: the call returns when the transfer has ended,
// while the event loop runs (timers and painting go on; input to the program's windows and requests
// to close them are dropped, platform/vcl/InputGuard.h).
//
// Only http and https addresses are fetched; redirects are followed unless they lead from https
// to http. A transfer that stalls for the time-out is ended. The body never grows beyond the
// caller's limit. Failures raise EHttpError: an HTTP error status (4xx, 5xx) with the status
// line as its message ("HTTP/1.1 404 Not Found") and the status in StatusCode; any other failure
// (no connection, time-out, an address that is not http or https, a body over the limit) with a
// German message and StatusCode 0.
#include "platform/vcl/SysUtils.h"

#include <QByteArray>
#include <QUrl>

#include <functional>

class QIODevice;

namespace Http {

class EHttpError : public Exception {
public:
    EHttpError(int statusCode, const QString& message) : Exception(message), FStatusCode(statusCode) {}
    int StatusCode() const { return FStatusCode; }

private:
    int FStatusCode;
};

// Bytes received so far, and the size the transfer announced (0 when it announced none).
using TProgress = std::function<void(qint64 received, qint64 announced)>;

// Seconds without any data after which a transfer is ended.
inline constexpr int TimeoutSeconds = 30;

// The body of the address.
QByteArray Get(const QUrl& url, qint64 maxBytes, const TProgress& progress = {});
// The body written to the device as it arrives; the number of bytes written.
qint64 GetToDevice(const QUrl& url, QIODevice& device, qint64 maxBytes, const TProgress& progress = {});

} // namespace Http
