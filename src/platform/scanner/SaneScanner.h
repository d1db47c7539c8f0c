#pragma once
// Scanners and cameras through SANE. A session keeps the SANE library initialised while it
// lives (sessions may nest; the library ends with the last one). Scanning is blocking and may
// take long on real devices: callers run ScanImage on a worker thread and may cancel it from
// any thread.
//
// SANE reads its configuration from SANE_CONFIG_DIR (else its installed folder); dll.conf
// there lists the backends that are asked for devices.
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

namespace SaneScanner {

struct TDevice {
    QString Name; // the device name to open
    QString Vendor;
    QString Model;
    QString Type;
};

// How a scan ended.
enum class TScanStatus {
    Good = 0,
    Unsupported,
    Cancelled,
    DeviceBusy,
    Invalid,
    Jammed,
    NoDocuments,
    CoverOpen,
    IoError,
    NoMemory,
    AccessDenied,
    TooLarge, // the picture would exceed the largest picture the program accepts
};

struct TScanResult {
    TScanStatus Status = TScanStatus::Invalid;
    QImage Image; // set when Status is Good
};

// Option values set on the device before scanning, by option name ("mode", "resolution", ...).
// Strings, integers, floats (fixed-point options) and Booleans are accepted; options that the
// device lacks or refuses are passed over.
using TOptionList = QList<QPair<QString, QVariant>>;

class TSession {
public:
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // The library answered its initialisation.
    bool IsOpen() const { return FOpen; }
    // The devices that answer now; empty when the session is not open.
    QList<TDevice> Devices() const;

private:
    bool FOpen = false;
};

// Opens the device, sets the options, reads every frame of one picture and closes the device.
// Lines of unknown count are taken as they come; no more than the decoders' limit of pixels
// is accepted. A set cancel flag (checked between reads) ends the scan as Cancelled.
TScanResult ScanImage(const TSession& session, const QString& deviceName, const TOptionList& options,
                      const std::atomic<bool>* cancel = nullptr);

// The picture of raw SANE frame data (exposed for tests): format, depth, bytes per line and
// pixels per line as SANE reports them; three-pass frames are given as three planes in the
// order red, green, blue.
QImage ImageFromFrames(int format, int depth, int bytesPerLine, int pixelsPerLine, const QList<QByteArray>& planes);

} // namespace SaneScanner
