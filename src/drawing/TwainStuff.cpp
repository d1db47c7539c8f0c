/*
 * Finds scanners through SANE, keeps one as the current source and scans single pictures from it.
 * The device search runs at most once per object, on a worker thread or on the asking thread;
 * Probe is the gate that questions pass before they touch the device list, the session or the
 * source identity. A scan runs on a worker of its own while a local event loop handles events, and
 * ends in a bitmap, a notification or an ETwainError. The central start creates and frees the
 * object through two hooks.
 */
#include "drawing/TwainStuff.h"

#include "base/Zentral.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include <thread>

TTwain32* TwainScanner = nullptr;

namespace {

QString Cut(const QString& text, int length)
{
    return text.left(length);
}

// The text of a source line: the device's model as its maker names it, at most 34 characters.
QString SourceText(const SaneScanner::TDevice& device)
{
    // The device name stands in only when vendor and model are both blank, so a list line is not
    // left without text.
    QString text = device.Vendor.isEmpty() ? device.Model : device.Vendor + QLatin1Char(' ') + device.Model;
    if (text.trimmed().isEmpty())
        text = device.Name;
    return Cut(text, 34);
}

} // namespace

TTwain32::TTwain32(const QString& productName)
{
    FAppIdentity.Id = 0;
    FAppIdentity.VersionMajor = 1;
    FAppIdentity.VersionMinor = 0;
    FAppIdentity.Language = 13;
    FAppIdentity.Country = 1;
    FAppIdentity.VersionInfo = QStringLiteral("TwainStuff 1.0");
    FAppIdentity.ProtocolMajor = 1;
    FAppIdentity.ProtocolMinor = 7;
    FAppIdentity.SupportedGroups = 3;
    FAppIdentity.Manufacturer = QStringLiteral("Zandt Software");
    FAppIdentity.ProductFamily = QStringLiteral("Zandt's Druckprogramme");
    FAppIdentity.ProductName = Cut(productName, 33);
}

TTwain32::~TTwain32()
{
    Cancel();
    // The search thread writes into this object, so it must end before the members go; destroying
    // a std::thread that is still joinable would also terminate the program.
    if (FProbeThread.joinable())
        FProbeThread.join();
    FSession.reset();
}

// Runs once, on the worker thread of StartProbe or on the first question.
void TTwain32::FindDevices()
{
    // The library stays open only when some device answers.
    auto session = std::make_unique<SaneScanner::TSession>();
    // FSession is set only together with a non-empty device list, which lets IsAvailable test the
    // session alone. Otherwise the local session is closed on return.
    if (session->IsOpen()) {
        FDevices = session->Devices();
        if (!FDevices.isEmpty())
            FSession = std::move(session);
    }
    if (!FSession)
        FDevices.clear();
}

void TTwain32::StartProbe()
{
    // A thread that has finished but was not joined still counts as joinable, so repeated calls do
    // not start a second search.
    if (!FProbed && !FProbeThread.joinable())
        FProbeThread = std::thread([this] { FindDevices(); });
}

void TTwain32::Probe()
{
    if (FProbed)
        return;
    // The join also makes the worker's writes to FDevices and FSession visible here. FProbed is
    // set on the asking thread only, so it needs no lock.
    if (FProbeThread.joinable())
        FProbeThread.join();
    else
        FindDevices();
    FProbed = true;
    LoadDefaultSource();
}

bool TTwain32::IsAvailable()
{
    Probe();
    return FSession != nullptr;
}

const TTwainIdentity& TTwain32::SourceIdentity()
{
    Probe();
    return FSourceIdentity;
}

void TTwain32::LoadDefaultSource()
{
    if (!FSession || FDevices.isEmpty())
        return;
    // SANE has no default source: the first device that answered is taken.
    FSourceIdentity = TTwainIdentity();
    // Equals the id GetSources gives the first device (i + 1 with i = 0), so GetSourceIndex finds
    // this source at position 0.
    FSourceIdentity.Id = 1;
    FSourceIdentity.ProductName = Cut(SourceText(FDevices.first()), 33);
    FSourceIdentity.DeviceName = FDevices.first().Name;
}

const QStringList& TTwain32::GetSources()
{
    // The flag is set even when nothing answered; the empty list is then the lasting result.
    if (!FSourcesBuilt) {
        FSourcesBuilt = true;
        if (IsAvailable()) {
            // Ids count from 1 in the order the devices answered.
            for (int i = 0; i < FDevices.size(); ++i) {
                FSourceList << SourceText(FDevices[i]);
                FSourceIds << std::uint32_t(i + 1);
            }
        }
    }
    return FSourceList;
}

const QList<std::uint32_t>& TTwain32::SourceIds()
{
    GetSources();
    return FSourceIds;
}

int TTwain32::GetSourceIndex()
{
    if (!IsAvailable())
        return -1;
    // Worked out on first need from the current id: with ids 1, 2, 3 and current id 1 the index is
    // 0.
    if (FSourceIndex < 0)
        FSourceIndex = int(SourceIds().indexOf(FSourceIdentity.Id));
    return FSourceIndex;
}

void TTwain32::SetSourceIndex(int index)
{
    if (!IsAvailable() || index == GetSourceIndex())
        return;
    // With three sources, 3 and -5 both become -1, which recomputes the index from the current id.
    // The GetSources call also fills FSourceIds, which is read below.
    if (index < -1 || index >= GetSources().size())
        index = -1;
    if (index == -1) {
        FSourceIndex = int(SourceIds().indexOf(FSourceIdentity.Id));
        return;
    }
    // Texts, ids and devices share one order, so the same index serves all three: index 1 selects
    // id 2 and the second device.
    FSourceIndex = index;
    FSourceIdentity.Id = FSourceIds[index];
    // The device follows the id; the identity's texts keep their values.
    FSourceIdentity.DeviceName = FDevices[index].Name;
}

void TTwain32::Cancel()
{
    // Only raises a flag whose address the running scan was given. AcquireBitmap clears it at the
    // start, so a call made while idle does not stop the next scan.
    FCancel = true;
}

bool TTwain32::AcquireBitmap(QImage& bitmap)
{
    FTransferResult = false;
    // The event loop below can run a handler that calls this method again; FScanning turns such a
    // nested call away.
    if (!IsAvailable() || FScanning || FSourceIdentity.DeviceName.isEmpty())
        return false;
    FScanning = true;
    FCancel = false;

    // The scan runs on a worker thread and keeps its picture until the transfer has ended;
    // the event loop here runs until it has.
    SaneScanner::TScanResult result;
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    // Device and options are copied because handlers run by the event loop may change the source
    // or ScanOptions while the worker is reading them.
    const QString device = FSourceIdentity.DeviceName;
    const SaneScanner::TOptionList options = ScanOptions;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result = SaneScanner::ScanImage(*FSession, device, options, &FCancel);
        finished = true;
        // Queued, so that quit runs in the thread of the loop and not in the worker. A quit posted
        // before exec starts waits in the event queue and ends the loop then.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop can also be left for other reasons, such as the application quitting; it is entered
    // again until the worker has finished, since the worker uses locals of this call.
    while (!finished)
        loop.exec();
    // The worker may still be posting its quit after setting finished; only after the join may
    // result be read and the locals go.
    worker.join();
    FScanning = false;

    // FScanning is already false here, so a handler of either notification can begin another scan.
    if (result.Status == SaneScanner::TScanStatus::Good) {
        bitmap = std::move(result.Image);
        FTransferResult = true;
        if (OnTransferDone)
            OnTransferDone(*this);
        return true;
    }
    if (OnSourceClosed)
        OnSourceClosed(*this);
    // A cancelled scan is no error: it is notified like a failure but returns false without
    // raising.
    if (result.Status != SaneScanner::TScanStatus::Cancelled)
        throw ETwainError(QStringLiteral("DS Fehler in %1:\r%2")
                              .arg(QStringLiteral("Native Transfer"), ConditionText(ConditionOf(result.Status))));
    return false;
}

// Several endings share a code, such as a paper jam and an empty feeder with 20. Endings without a
// code of their own leave the switch and give 1, the general failure.
int TTwain32::ConditionOf(SaneScanner::TScanStatus status)
{
    using S = SaneScanner::TScanStatus;
    switch (status) {
    case S::Good: return 0;
    case S::NoMemory:
    case S::TooLarge: return 2;
    case S::DeviceBusy: return 4;
    case S::Invalid: return 10;
    case S::Unsupported: return 9;
    case S::AccessDenied: return 16;
    case S::Jammed:
    case S::NoDocuments: return 20;
    case S::Cancelled:
    case S::CoverOpen:
    case S::IoError: break;
    }
    return 1;
}

QString TTwain32::ConditionText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Operation worked.");
    case 1: return QStringLiteral("General failure. Unload Source immediately.");
    case 2: return QStringLiteral("Not enough memory to complete operation.");
    case 3: return QStringLiteral("Source Manager unable to find the specified Source.");
    case 4: return QStringLiteral("Source is connected to maximum supported number of applications.");
    case 5:
        return QStringLiteral("Source or Source Manager reported an error to the\ruser and handled the error; "
                              "no application action required.");
    case 6:
        return QStringLiteral("Capability not supported by Source or operation (get,\rset) is not supported on "
                              "capability, or capability had\rdependencies on other capabilities and cannot be\r"
                              "operated upon at this time");
    case 9: return QStringLiteral("Unrecognized operation triplet.");
    case 10: return QStringLiteral("Data parameter out of supported range.");
    case 11: return QStringLiteral("Illegal operation for current Source Manager\rSource state.");
    case 12: return QStringLiteral("Unknown destination in DSM_Entry.");
    case 13: return QStringLiteral("Capability not supported by Source.");
    case 14: return QStringLiteral("Operation not supported on capability.");
    case 15:
        return QStringLiteral("Capability has dependencies on other capabilities and \rcannot be operated upon at "
                              "this time.");
    case 16: return QStringLiteral("File System operation is denied (file is protected).");
    case 17: return QStringLiteral("Operation failed because file already exists.");
    case 18: return QStringLiteral("File not found.");
    case 19: return QStringLiteral("Operation failed because directory is not empty.");
    case 20:
    case 21: return QStringLiteral("Transfer failed because of a feeder error");
    default: break;
    }
    // Four hexadecimal digits of the low 16 bits: 7 gives "Unknown Condition 0007" and -1 gives
    // "Unknown Condition ffff".
    return QStringLiteral("Unknown Condition %1").arg(std::uint16_t(code), 4, 16, QLatin1Char('0'));
}

bool ScannerReady()
{
    // The null test must come first. The availability test may then wait for the whole device
    // search if that has not been done yet.
    return TwainScanner && TwainScanner->IsAvailable() && TwainScanner->GetSourceIndex() >= 0;
}

void InstallScannerHooks()
{
    CreateScannerProc = [](const QString& productName) {
        // Frees the object of an earlier call, so a repeated start leaves one scanner object; on
        // the first call the pointer is null and delete does nothing.
        delete TwainScanner;
        TwainScanner = new TTwain32(productName);
    };
    FreeScannerProc = [] {
        delete TwainScanner;
        TwainScanner = nullptr;
    };
}
