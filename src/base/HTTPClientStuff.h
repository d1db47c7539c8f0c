#pragma once
// The program's HTTP client for the gallery: a scrambled command request to the server script
// (used as a connection test), a GET into memory, and a GET of zlib data unpacked on arrival.
// Every transfer shows its progress in the status window (percent of the size the transfer
// announced; nothing moves for a transfer that announces none). Calls block until the
// transfer ends (the event loop runs meanwhile).
//
// Received data is untrusted: a body is never taken beyond MaxStreamBytes, unpacked data never
// beyond MaxInflatedBytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

class THTTPClient {
public:
    static constexpr qint64 MaxStreamBytes = 80 * 1024 * 1024;
    static constexpr qint64 MaxInflatedBytes = 80 * 1024 * 1024;

    // The command word of the connection test and the reply line that must echo a command.
    static const QString PingCommand; // "PRUEF"
    static const QString ReplyKey;    // "RC"

    // The script's address (the setting "Skript"); empty: requests fail.
    QString ScriptAddress() const;

    // True when the server answered and echoed the command; every failure gives false.
    bool Request(const QString& command, const QString& parameters);
    bool Ping() { return Request(PingCommand, QString()); }
    // GET of the address (blanks sent as "%20") into stream; true when more than 10 bytes
    // arrived. HTTP errors raise Http::EHttpError.
    bool GetStream(const QString& address, QByteArray& stream);
    // GetStream, then the whole zlib stream unpacked into stream; with 10 bytes or less the
    // stream stays untouched. Unpack errors raise EZDecompressionError.
    bool GetInflated(const QString& address, QByteArray& stream);

    // The last unscrambled reply, one "name=value" pair a line.
    const QStringList& ReplyLines() const { return FReplyLines; }
    // The size the running (or last) transfer announced.
    qint64 TransferSize() const { return FTransferSize; }

    // Every blank of the address as "%20"; nothing else is changed.
    static QString EncodeSpaces(const QString& address);

private:
    void ShowProgress(qint64 received, qint64 announced);

    QStringList FReplyLines;
    qint64 FTransferSize = 0;
};

// The one client of the program.
THTTPClient& HTTPClient();
