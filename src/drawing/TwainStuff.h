#pragma once
// The scanner object: lists the scanners and cameras that answer, keeps the current one and
// acquires one picture from it. It works through SANE (platform/scanner); the surface is that of
// the program's scanner unit: sources with names and ids, a current source index, one
// acquisition into a bitmap and two notifications.
//
// The object always exists once the central start has run (TwainScanner); without the SANE
// library or without any device that answers it is not available: its source list is empty,
// the index is -1, and scanning does nothing.
//
// Asking every SANE backend for its devices takes seconds (network and USB scanners), so the
// object does not do it when it is made: the devices are looked for on the first question that
// needs them (IsAvailable, the sources, the source index, a scan), or ahead of that on a worker
// thread after StartProbe.
#include "platform/scanner/SaneScanner.h"
#include "platform/vcl/SysUtils.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

// The one exception class of the scanner access.
class ETwainError : public Exception {
public:
    using Exception::Exception;
};

// The identity of the application or of a source: an id and the texts, each at most 33
// characters as stored.
struct TTwainIdentity {
    std::uint32_t Id = 0;
    int VersionMajor = 0, VersionMinor = 0;
    int Language = 0, Country = 0;
    QString VersionInfo;
    int ProtocolMajor = 0, ProtocolMinor = 0;
    std::uint32_t SupportedGroups = 0;
    QString Manufacturer;
    QString ProductFamily;
    QString ProductName;
    QString DeviceName; // the SANE device behind a source
};

class TTwain32 {
public:
    using TNotify = std::function<void(TTwain32& sender)>;

    // Fills the identities; the devices are looked for later. Never raises.
    explicit TTwain32(const QString& productName);
    ~TTwain32();
    TTwain32(const TTwain32&) = delete;
    TTwain32& operator=(const TTwain32&) = delete;

    // Looks for devices now unless that has been done: SANE is kept open when some device
    // answers, and the first device found becomes the current source.
    bool IsAvailable();
    // Starts looking for devices on a worker thread (once); the next question waits for it.
    void StartProbe();
    // The devices have been looked for.
    bool Probed() const { return FProbed; }
    // The sources: one line per device, its name as text; the ids in SourceIds. Built on the
    // first call and kept.
    const QStringList& GetSources();
    const QList<std::uint32_t>& SourceIds();
    // -1 when not available; else the position of the current source's id in the list.
    int GetSourceIndex();
    // Nothing when not available or unchanged; an index below -1 or not below the count
    // counts as -1 (the current source stays).
    void SetSourceIndex(int index);

    // Scans one picture from the current source and waits for it, letting the event loop run
    // meanwhile. The picture is held by the scanner until the transfer has ended; then it is
    // put into the bitmap, OnTransferDone (or OnSourceClosed when no picture came) is called,
    // and the answer is whether a picture arrived. Not available, already scanning or without
    // a source: False at once. A device error raises ETwainError after OnSourceClosed.
    bool AcquireBitmap(QImage& bitmap);
    bool TransferResult() const { return FTransferResult; }
    bool Scanning() const { return FScanning; }
    // Ends a running scan as cancelled.
    void Cancel();

    TNotify OnSourceClosed;
    TNotify OnTransferDone;

    // Option values given to the device before each scan (for tests and scanner settings).
    SaneScanner::TOptionList ScanOptions;

    const TTwainIdentity& AppIdentity() const { return FAppIdentity; }
    const TTwainIdentity& SourceIdentity();

    // The text of a TWAIN condition code; codes 7, 8 and above 21 give
    // "Unknown Condition %.04x".
    static QString ConditionText(int conditionCode);
    // The condition code that stands for the way a scan ended.
    static int ConditionOf(SaneScanner::TScanStatus status);

private:
    void Probe();
    void FindDevices();
    void LoadDefaultSource();

    std::unique_ptr<SaneScanner::TSession> FSession;
    QList<SaneScanner::TDevice> FDevices;
    TTwainIdentity FAppIdentity;
    TTwainIdentity FSourceIdentity;
    bool FSourcesBuilt = false;
    QStringList FSourceList;
    QList<std::uint32_t> FSourceIds;
    int FSourceIndex = -1;
    bool FTransferResult = false;
    bool FScanning = false;
    std::atomic<bool> FCancel{false};
    bool FProbed = false;
    std::thread FProbeThread;
};

// The one scanner object, created by the central start (CreateScannerProc) and freed at the
// end; nullptr before and after. Callers test it.
extern TTwain32* TwainScanner;

// True when a scan can be started now: the object exists, is available and has a source.
bool ScannerReady();

// Fills the central start's hooks (CreateScannerProc, FreeScannerProc).
void InstallScannerHooks();
