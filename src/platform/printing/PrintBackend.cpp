// The system printing backend: CUPS printers through Qt PrintSupport and the built-in PDF
// printer, which writes each job into a PDF file of its own.
#include "platform/printing/PrintBackend.h"

#include "platform/printing/PdfCompact.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

namespace Printing {

namespace {

struct TPaperCode {
    int Code;
    QPageSize::PageSizeId Id;
    int Width; // tenths of a millimetre
    int Length;
};

constexpr TPaperCode PaperCodes[] = {
    {PaperLetter, QPageSize::Letter, 2159, 2794},
    {PaperLegal, QPageSize::Legal, 2159, 3556},
    {PaperExecutive, QPageSize::Executive, 1841, 2667},
    {PaperA3, QPageSize::A3, 2970, 4200},
    {PaperA4, QPageSize::A4, 2100, 2970},
    {PaperA5, QPageSize::A5, 1480, 2100},
    {PaperB5, QPageSize::B5, 1820, 2570},
    {PaperA6, QPageSize::A6, 1050, 1480},
};

// Paper sizes beyond these (tenths of a millimetre) are refused as nonsense; any positive size
// is allowed, since label rolls can be a few millimetres wide.
constexpr int MinPaper = 1;
constexpr int MaxPaper = 50000;

QString PdfFolderSetting;
QString LastPdf;

QPageSize PageSizeOf(const TDeviceMode& mode)
{
    if (mode.PaperSize != PaperUser) {
        for (const auto& p : PaperCodes)
            if (p.Code == mode.PaperSize)
                return QPageSize(p.Id);
    }
    return QPageSize(QSizeF(mode.PaperWidth / 10.0, mode.PaperLength / 10.0), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

// Stores a page size into the mode: a known code, or the user size.
void SetPageSizeOf(TDeviceMode& mode, const QPageSize& size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    for (const auto& p : PaperCodes) {
        if (p.Id == size.id()) {
            mode.PaperSize = p.Code;
            mode.PaperWidth = p.Width;
            mode.PaperLength = p.Length;
            return;
        }
    }
    mode.PaperSize = PaperUser;
    mode.PaperWidth = int(std::lround(mm.width() * 10));
    mode.PaperLength = int(std::lround(mm.height() * 10));
}

bool PaperIsSane(const TDeviceMode& mode)
{
    if (mode.PaperSize != PaperUser) {
        int w, l;
        return PaperSizeOfCode(mode.PaperSize, w, l);
    }
    return mode.PaperWidth >= MinPaper && mode.PaperWidth <= MaxPaper && mode.PaperLength >= MinPaper
        && mode.PaperLength <= MaxPaper;
}

QPageLayout::Orientation OrientationOf(const TDeviceMode& mode)
{
    return mode.Orientation == OrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

constexpr std::uint32_t AllFields = DmOrientation | DmPaperSize | DmPaperLength | DmPaperWidth | DmScale | DmCopies
    | DmDefaultSource | DmPrintQuality | DmColor | DmDuplex | DmCollate;

// ---------------------------------------------------------------------------------------
// PDF printer

constexpr int PdfDpi = 600;

int MmToPixels(double mm, int dpi)
{
    return int(std::lround(mm / 25.4 * dpi));
}

QString SafeFileName(const QString& title)
{
    QString name;
    for (QChar c : title) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char('_');
        else
            name += c;
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.size() > 120)
        name.truncate(120);
    if (name.isEmpty())
        name = QStringLiteral("Tafelwerk");
    return name;
}

// The heap kept through a print job. Qt's writer builds each page's content and compresses it
// into buffers of some hundred kilobytes that it frees at the next page; with the allocator's
// default thresholds every page maps and unmaps them and gives the top of the heap back, which
// costs a job of many pages a third of its time in the kernel. During jobs blocks up to 32 MB
// come from the heap and its top is kept up to 64 MB (the largest figures the allocator's own
// adjustment would reach); at the end of the job what is free goes back to the system.
class THeapForJob {
public:
    THeapForJob()
    {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
    ~THeapForJob() { malloc_trim(0); }
    THeapForJob(const THeapForJob&) = delete;
    THeapForJob& operator=(const THeapForJob&) = delete;
};

qint64 PdfPartBytes = DefaultPdfPartBytes;
qint64 PdfPartObjects = DefaultPdfPartObjects;
qint64 PdfHeldNewBytes = PdfCompact::MaxNewHeld;
static_assert(DefaultPdfPartObjects < PdfCompact::MaxObjectsFinished);

// Whether the folder of the path has little room left (a failed write was likely the disk full).
bool LittleRoomAt(const QString& path)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() && storage.bytesAvailable() < (qint64(64) << 20);
}

QString WriteFailure(const QString& what, const QString& path)
{
    QString text = what;
    if (LittleRoomAt(path))
        text += QStringLiteral(" Auf dem Datenträger ist nicht genug Platz frei.");
    return text;
}

// The job's file: Qt's writer writes into a temporary file, which is finished (text runs merged,
// equal objects shared, see PdfCompact.h) into the file of the job, replaced only when all is
// written. Qt's writer writes 32-bit offsets and the pass holds its tables for a whole file, so
// the writer is started anew for each part of PdfPartBytes: at the first page after that many
// bytes (or PdfPartObjects objects) the part is finished into the job's file and the temporary file begins the next
// part (one part at a time on the disk beside the job's file); the parts are joined into one file at the end
// (PdfCompact::TJoin). A job of one part is finished as one file. Should the finishing pass not
// read the writer's file of a job of one part, that is kept as it is; a part it does not read
// fails the job. Without room for the temporary file Qt's writer writes the job's file itself,
// at most MaxUnfinishedBytes. While a part is finished, the pass keeps its new data beyond its
// bound in an unnamed spill file beside the job's file (PdfSpill.h), gone with the part: the disk
// holds the part, the job's file and at most the new data of one part, less than the part. A
// spill that finds the disk full fails the job as its file would. Whatever fails, the job's file
// is not kept and ErrorText() says why.
class TPdfJob final : public TPrintJob {
public:
    bool Start(const QString& path, const TDeviceMode& mode, const QString& title, QString& error)
    {
        FFile.setFileName(path);
        if (!FFile.open(QIODevice::WriteOnly)) {
            error = FFile.errorString();
            return false;
        }
        // Without room for the temporary file the writer's file is the job's own, unfinished.
        FFinish = FRaw.open();
        FPath = path;
        FMode = mode;
        FTitle = title;
        FScale = ScaleFactor(mode.Scale);
        if (!BeginWriter()) {
            error = QStringLiteral("PDF-Datei kann nicht geschrieben werden");
            FFile.cancelWriting();
            return false;
        }
        return true;
    }
    ~TPdfJob() override
    {
        if (FPainter.isActive())
            Abort();
    }
    QPaintDevice* Device() override { return FWriter.get(); }
    QTransform PageTransform() const override { return QTransform::fromScale(FScale, FScale); }
    QPainter& Painter() override { return FPainter; }
    bool NewPage() override
    {
        if (!FError.isEmpty())
            return false;
        if (!FFinish && FFile.pos() >= MaxUnfinishedBytes)
            return Fail(QStringLiteral("Ohne Platz für die temporäre Datei des PDF-Druckers kann die PDF-Datei "
                                       "nicht größer als %1 MB werden.")
                            .arg(MaxUnfinishedBytes >> 20));
        if (FFinish && (FRaw.pos() >= std::max<qint64>(PdfPartBytes, 1) || PartObjects() >= PdfPartObjects))
            return NextPart();
        return FWriter->newPage();
    }
    void SetFinishProgress(TFinishProgress progress) override { FProgress = std::move(progress); }
    bool Finish() override
    {
        if (!FError.isEmpty() || !FPainter.end()) {
            Fail(QStringLiteral("Die PDF-Datei kann nicht geschrieben werden."));
            return false;
        }
        bool ok = false;
        if (!FFinish)
            ok = FFile.pos() < MaxWriterBytes || Fail(QStringLiteral("Die PDF-Datei ist zu groß."));
        else if (FJoin)
            ok = FinishPart(true) && EndJoin();
        else
            ok = WriteFinished();
        if (!ok || !FFile.commit()) {
            Fail(WriteFailure(QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden.").arg(FPath), FPath));
            return false;
        }
        LastPdf = FPath;
        return true;
    }
    void Abort() override
    {
        if (FPainter.isActive())
            FPainter.end();
        FFile.cancelWriting();
    }
    QString ErrorText() const override { return FError; }

private:
    // Qt's writer keeps its offsets in 32 bits: a file of it is used only below 2 GiB, well away
    // from where they wrap. A part is far smaller; a job's file without the pass stops before.
    static constexpr qint64 MaxWriterBytes = qint64(1) << 31;
    static constexpr qint64 MaxUnfinishedBytes = qint64(1536) << 20;

    bool BeginWriter()
    {
        FWriter = std::make_unique<QPdfWriter>(FFinish ? static_cast<QIODevice*>(&FRaw) : &FFile);
        FWriter->setResolution(QualityResolution(FMode.PrintQuality, PdfDpi));
        FWriter->setTitle(FTitle);
        FWriter->setCreator(QStringLiteral("Tafelwerk"));
        FWriter->setPageLayout(QPageLayout(PageSizeOf(FMode), OrientationOf(FMode), QMarginsF()));
        if (!FPainter.begin(FWriter.get()))
            return false;
        FPainter.setTransform(PageTransform());
        return true;
    }

    // Ends the job with the message; the job's file is not kept. False.
    bool Fail(const QString& message)
    {
        if (FError.isEmpty())
            FError = message;
        if (FPainter.isActive())
            FPainter.end();
        FFile.cancelWriting();
        return false;
    }

    // The objects Qt's writer has put into the temporary file of this part so far: its object ends
    // counted in what reached the file since the last count (what the writer still holds, the page
    // just ended among it, is counted the next time: a part may so take a page more, well within
    // the pass's bound). Bytes of a stream that happen to read so count too, which only ends a part
    // sooner.
    qint64 PartObjects()
    {
        static const QByteArray End("endobj");
        if (!FCount.isOpen()) {
            FCount.setFileName(FRaw.fileName());
            if (!FCount.open(QIODevice::ReadOnly))
                return 0;
        }
        if (!FCount.seek(FCounted))
            return FPartObjects;
        for (;;) {
            const QByteArray chunk = FCount.read(qint64(4) << 20);
            if (chunk.isEmpty())
                break;
            FCounted += chunk.size();
            QByteArray text = FCountTail + chunk;
            FPartObjects += text.count(End);
            // An end cut by the chunk's end is counted with the next one.
            FCountTail = text.right(End.size() - 1);
        }
        return FPartObjects;
    }

    // The part written so far finished into the job's file, the writer started anew on the
    // temporary file for the next page.
    bool NextPart()
    {
        if (!FPainter.end())
            return Fail(QStringLiteral("Die PDF-Datei kann nicht geschrieben werden."));
        if (!FinishPart(false))
            return false;
        FWriter.reset();
        FPartObjects = 0;
        FCounted = 0;
        FCountTail.clear();
        if ((!FRaw.isOpen() && !FRaw.open()) || !FRaw.resize(0) || !FRaw.seek(0) || !BeginWriter())
            return Fail(
                WriteFailure(QStringLiteral("Die temporäre Datei des PDF-Druckers kann nicht geschrieben werden."),
                             FRaw.fileName()));
        return true;
    }

    // The writer's file as written so far, mapped; nullptr when it cannot be read or is beyond
    // what the writer's offsets reach.
    const uchar* MapRaw(qint64& size)
    {
        size = FRaw.flush() ? FRaw.size() : 0;
        return size > 0 && size < MaxWriterBytes && FRaw.error() == QFileDevice::NoError ? FRaw.map(0, size) : nullptr;
    }

    // The part in the temporary file joined to the job's file; the last one's report ends short of
    // the whole, which the end of the join completes.
    bool FinishPart(bool last)
    {
        qint64 size = 0;
        const uchar* raw = MapRaw(size);
        if (!raw)
            return Fail(
                WriteFailure(QStringLiteral("Die temporäre Datei des PDF-Druckers kann nicht geschrieben werden."),
                             FRaw.fileName()));
        if (!FJoin)
            FJoin = std::make_unique<PdfCompact::TJoin>(FFile, PdfCompact::TBounds{.NewHeld = PdfHeldNewBytes});
        const PdfCompact::TProgress progress = [&](qint64 done, qint64 total) {
            FTotal = total;
            if (FProgress)
                FProgress(last ? std::min(done, total - 1) : done, total);
        };
        const auto result =
            FJoin->Add(QByteArrayView(reinterpret_cast<const char*>(raw), qsizetype(size)), nullptr, progress);
        FRaw.unmap(const_cast<uchar*>(raw));
        switch (result) {
        case PdfCompact::TResult::Written: return true;
        case PdfCompact::TResult::NotRead:
            return Fail(QStringLiteral("Die PDF-Datei kann nicht fertiggestellt werden: Der PDF-Druck hat einen "
                                       "Teil geschrieben, den sie nicht lesen kann."));
        case PdfCompact::TResult::WriteFailed: break;
        }
        return Fail(
            WriteFailure(QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden.").arg(FPath), FPath));
    }

    bool EndJoin()
    {
        const bool ended = FJoin->End();
        if (FProgress)
            FProgress(FTotal, FTotal);
        return ended
            || Fail(WriteFailure(QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden.").arg(FPath),
                                 FPath));
    }

    // A job of one part: the writer's file finished, or kept as it is when the pass does not read
    // it (copied in blocks, the copy's share of the work told after the pass's).
    bool WriteFinished()
    {
        qint64 size = 0;
        const uchar* raw = MapRaw(size);
        if (!raw)
            return false;
        const QByteArrayView written(reinterpret_cast<const char*>(raw), qsizetype(size));
        qint64 told = 0;
        const PdfCompact::TProgress progress = [&](qint64 done, qint64 total) {
            told = std::min(done, total - 1);
            if (FProgress)
                FProgress(told, total);
        };
        bool ok = false;
        switch (PdfCompact::Compact(written, FFile, nullptr, PdfCompact::TLayout::Packed, {.NewHeld = PdfHeldNewBytes},
                                    progress)) {
        case PdfCompact::TResult::Written: ok = true; break;
        case PdfCompact::TResult::NotRead: ok = Copy(written, told); break;
        case PdfCompact::TResult::WriteFailed: ok = false; break;
        }
        if (ok && FProgress)
            FProgress(std::max<qint64>(size, 1), std::max<qint64>(size, 1));
        FRaw.unmap(const_cast<uchar*>(raw));
        return ok;
    }

    // The bytes to the job's file in blocks; the progress goes on from where the pass left it.
    bool Copy(QByteArrayView bytes, qint64 from)
    {
        constexpr qsizetype Block = qsizetype(8) << 20;
        const qint64 total = std::max<qint64>(bytes.size(), 1);
        for (qsizetype at = 0; at < bytes.size(); at += Block) {
            const QByteArrayView block = bytes.sliced(at, std::min(Block, bytes.size() - at));
            if (FFile.write(block.data(), block.size()) != block.size())
                return false;
            if (FProgress)
                FProgress(std::min(total - 1, from + (total - from) * (at + block.size()) / total), total);
        }
        return true;
    }

    THeapForJob FHeap; // first in, last out
    QSaveFile FFile;
    QTemporaryFile FRaw;
    QFile FCount;            // the temporary file read again to count its objects
    qint64 FCounted = 0;     // bytes of the part counted
    qint64 FPartObjects = 0; // objects in them
    QByteArray FCountTail;   // the end of what was counted, where an object end may begin
    bool FFinish = false;
    TFinishProgress FProgress;
    QString FPath;
    TDeviceMode FMode;
    QString FTitle;
    std::unique_ptr<PdfCompact::TJoin> FJoin;
    QString FError;
    qint64 FTotal = 1; // of the last part's report
    std::unique_ptr<QPdfWriter> FWriter;
    QPainter FPainter;
    double FScale = 1;
};

// ---------------------------------------------------------------------------------------
// CUPS printer through QPrinter

// The Qt paper source of a source code; none for 0 and unknown codes.
std::optional<QPrinter::PaperSource> QtPaperSource(int code)
{
    switch (code) {
    case SourceUpper: return QPrinter::Upper;
    case SourceLower: return QPrinter::Lower;
    case SourceMiddle: return QPrinter::Middle;
    case SourceManual: return QPrinter::Manual;
    case SourceEnvelope: return QPrinter::Envelope;
    case SourceEnvelopeManual: return QPrinter::EnvelopeManual;
    case SourceAuto: return QPrinter::Auto;
    case SourceTractor: return QPrinter::Tractor;
    case SourceSmallFormat: return QPrinter::SmallFormat;
    case SourceLargeFormat: return QPrinter::LargeFormat;
    case SourceLargeCapacity: return QPrinter::LargeCapacity;
    case SourceCassette: return QPrinter::Cassette;
    case SourceFormSource: return QPrinter::FormSource;
    default: return std::nullopt;
    }
}

} // namespace

void ApplyToPrinter(QPrinter& printer, const TDeviceMode& mode)
{
    printer.setPageSize(PageSizeOf(mode));
    if (const auto source = QtPaperSource(mode.DefaultSource))
        printer.setPaperSource(*source);
    if (mode.PrintQuality != 0)
        printer.setResolution(QualityResolution(mode.PrintQuality, printer.resolution()));
    printer.setPageOrientation(OrientationOf(mode));
    printer.setCopyCount(std::max(1, mode.Copies));
    printer.setCollateCopies(mode.Collate != 0);
    printer.setColorMode(mode.Color == ColorMonochrome ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(mode.Duplex == DuplexVertical         ? QPrinter::DuplexLongSide
                          : mode.Duplex == DuplexHorizontal ? QPrinter::DuplexShortSide
                                                            : QPrinter::DuplexNone);
}

namespace {

// The regular files the process holds open for writing, by descriptor.
std::set<int> FilesOpenForWriting()
{
    std::set<int> files;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        struct stat status {};
        if (!ok || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY)
            files.insert(fd);
    }
    return files;
}

// The bytes of the file of the descriptor; -1 when it is not known.
qint64 FileBytes(int fd)
{
    struct stat status {};
    return fd >= 0 && fstat(fd, &status) == 0 ? qint64(status.st_size) : -1;
}

// A job to a CUPS printer. Qt's CUPS engine writes the job as a PDF file of its own writer (32-bit
// offsets, see TPdfJob) and hands it to CUPS at the end; so a job whose file passes CupsPartBytes
// is sent in parts in their order, each a job of its own ("<title> (Teil n)"), at the first page
// after that many bytes (of a two-sided job, the first page of a new sheet). The file is the one
// the engine opened for writing when the job or part began. Copies sorted into sets cannot be
// sent in parts: such a job is refused with a message when it would pass the bound, before any
// of it has gone to the printer.
class TCupsJob final : public TPrintJob {
public:
    static constexpr qint64 CupsPartBytes = qint64(1) << 30;

    TCupsJob(const QPrinterInfo& info, const TDeviceMode& mode, const QString& title)
        : FPrinter(info, QPrinter::HighResolution), FTitle(title),
          FTwoSided(mode.Duplex == DuplexVertical || mode.Duplex == DuplexHorizontal),
          FSortedCopies(mode.Copies > 1 && mode.Collate != 0)
    {
        ApplyToPrinter(FPrinter, mode);
        FPrinter.setFullPage(true);
        FPrinter.setDocName(title);
    }
    ~TCupsJob() override
    {
        if (FPainter.isActive())
            Abort();
    }
    bool Start()
    {
        const std::set<int> before = FilesOpenForWriting();
        if (!FPainter.begin(&FPrinter))
            return false;
        FOutput = -1;
        for (int fd : FilesOpenForWriting())
            if (!before.count(fd))
                FOutput = fd;
        FPagesInPart = 1;
        // The content is laid out on the apparent page (the paper divided by the scale) and
        // printed at the scale.
        FPainter.setTransform(PageTransform());
        return true;
    }
    void SetScale(double scale) { FScale = scale; }
    QTransform PageTransform() const override { return QTransform::fromScale(FScale, FScale); }
    QPaintDevice* Device() override { return &FPrinter; }
    QPainter& Painter() override { return FPainter; }
    bool NewPage() override
    {
        if (FileBytes(FOutput) >= CupsPartBytes && (!FTwoSided || FPagesInPart % 2 == 0))
            return NextPart();
        ++FPagesInPart;
        return FPrinter.newPage();
    }
    bool Finish() override { return FPainter.end(); }
    void Abort() override
    {
        FPrinter.abort();
        if (FPainter.isActive())
            FPainter.end();
    }
    QString ErrorText() const override { return FError; }

private:
    // The part so far goes to the printer; the next page begins the next part.
    bool NextPart()
    {
        if (FSortedCopies && FPart == 1) {
            FError = QStringLiteral("Der Druckauftrag ist zu groß, um ihn in sortierten Exemplaren an den Drucker zu "
                                    "senden. Bitte die Exemplare ohne Sortierung oder einzeln drucken.");
            Abort();
            return false;
        }
        if (!FPainter.end()) {
            FError = QStringLiteral("Ein Teil des Druckauftrags konnte nicht an den Drucker gesendet werden.");
            return false;
        }
        ++FPart;
        FPrinter.setDocName(QStringLiteral("%1 (Teil %2)").arg(FTitle).arg(FPart));
        if (!Start()) {
            FError = QStringLiteral("Der nächste Teil des Druckauftrags konnte nicht begonnen werden.");
            return false;
        }
        return true;
    }

    THeapForJob FHeap; // first in, last out
    QPrinter FPrinter;
    QPainter FPainter;
    QString FTitle;
    bool FTwoSided;
    bool FSortedCopies;
    int FOutput = -1; // the descriptor of the file Qt's engine writes
    int FPart = 1;
    int FPagesInPart = 1;
    QString FError;
    double FScale = 1;
};

// The apparent page of a scaled job: the paper divided by the scale, in the same device pixels.
void ScaleMetrics(TPrinterMetrics& m, int scale)
{
    const double f = ScaleFactor(scale);
    if (f == 1)
        return;
    for (int* v : {&m.PhysWidth, &m.PhysHeight, &m.HorzRes, &m.VertRes, &m.OffsetX, &m.OffsetY})
        *v = int(std::lround(*v / f));
    m.HorzSizeMM = int(std::lround(m.HorzSizeMM / f));
    m.VertSizeMM = int(std::lround(m.VertSizeMM / f));
}

class TSystemBackend final : public TPrintBackend {
public:
    explicit TSystemBackend(bool withCups) : FWithCups(withCups) {}

    QStringList PrinterNames() override
    {
        QStringList names;
        if (FWithCups)
            names = QPrinterInfo::availablePrinterNames();
        names.removeAll(PdfPrinterName());
        names.append(PdfPrinterName());
        return names;
    }

    QString DefaultPrinterName() override
    {
        if (FWithCups) {
            const QString name = QPrinterInfo::defaultPrinterName();
            if (!name.isEmpty())
                return name;
        }
        return PdfPrinterName();
    }

    bool ReadDeviceMode(const QString& printer, TDeviceMode& mode) override
    {
        mode = TDeviceMode();
        mode.Fields = AllFields;
        if (printer == PdfPrinterName())
            return true;
        const QPrinterInfo info = CupsPrinter(printer);
        if (info.isNull() || info.state() == QPrinter::Error)
            return false;
        SetPageSizeOf(mode, info.defaultPageSize().isValid() ? info.defaultPageSize() : QPageSize(QPageSize::A4));
        mode.Duplex = info.defaultDuplexMode() == QPrinter::DuplexLongSide ? DuplexVertical
            : info.defaultDuplexMode() == QPrinter::DuplexShortSide        ? DuplexHorizontal
                                                                           : DuplexSimplex;
        mode.Color = info.defaultColorMode() == QPrinter::GrayScale ? ColorMonochrome : ColorColor;
        return true;
    }

    bool ApplyDeviceMode(const QString& printer, TDeviceMode& mode) override
    {
        if (!PaperIsSane(mode))
            return false;
        if (mode.PaperSize != PaperUser)
            PaperSizeOfCode(mode.PaperSize, mode.PaperWidth, mode.PaperLength);
        mode.Copies = std::clamp(mode.Copies, 1, 9999);
        if (printer == PdfPrinterName())
            return true;
        const QPrinterInfo info = CupsPrinter(printer);
        if (info.isNull())
            return false;
        // The driver may snap a user size to one it knows; take back what it chose.
        QPrinter p(info, QPrinter::HighResolution);
        ApplyToPrinter(p, mode);
        SetPageSizeOf(mode, p.pageLayout().pageSize());
        return true;
    }

    bool ReadMetrics(const QString& printer, const TDeviceMode& mode, TPrinterMetrics& m) override
    {
        m = TPrinterMetrics();
        if (!PaperIsSane(mode))
            return false;
        if (printer == PdfPrinterName()) {
            const QSizeF mm = QPageLayout(PageSizeOf(mode), OrientationOf(mode), QMarginsF())
                                  .fullRect(QPageLayout::Millimeter)
                                  .size();
            const int dpi = QualityResolution(mode.PrintQuality, PdfDpi);
            m.DpiX = m.DpiY = dpi;
            m.PhysWidth = m.HorzRes = MmToPixels(mm.width(), dpi);
            m.PhysHeight = m.VertRes = MmToPixels(mm.height(), dpi);
            m.HorzSizeMM = int(std::lround(mm.width()));
            m.VertSizeMM = int(std::lround(mm.height()));
            ScaleMetrics(m, mode.Scale);
            return true;
        }
        const QPrinterInfo info = CupsPrinter(printer);
        if (info.isNull() || info.state() == QPrinter::Error)
            return false;
        QPrinter p(info, QPrinter::HighResolution);
        ApplyToPrinter(p, mode);
        const QRectF paper = p.paperRect(QPrinter::DevicePixel);
        const QRectF page = p.pageRect(QPrinter::DevicePixel);
        const QRectF pageMM = p.pageRect(QPrinter::Millimeter);
        m.DpiX = m.DpiY = p.resolution();
        m.BitsPerPixel = p.colorMode() == QPrinter::Color ? 24 : 1;
        m.NumColors = p.colorMode() == QPrinter::Color ? -1 : 2;
        m.PhysWidth = int(std::lround(paper.width()));
        m.PhysHeight = int(std::lround(paper.height()));
        m.HorzRes = int(std::lround(page.width()));
        m.VertRes = int(std::lround(page.height()));
        m.HorzSizeMM = int(std::lround(pageMM.width()));
        m.VertSizeMM = int(std::lround(pageMM.height()));
        m.OffsetX = int(std::lround(page.left()));
        m.OffsetY = int(std::lround(page.top()));
        ScaleMetrics(m, mode.Scale);
        return m.PhysWidth > 0 && m.PhysHeight > 0;
    }

    std::unique_ptr<TPrintJob> StartJob(const QString& printer, const TDeviceMode& mode, const QString& title) override
    {
        FLastError.clear();
        if (!PaperIsSane(mode)) {
            FLastError = QStringLiteral("Ungültiges Papierformat");
            return nullptr;
        }
        if (printer == PdfPrinterName()) {
            const QString folder = PdfOutputFolder();
            if (!QDir().mkpath(folder)) {
                FLastError = QStringLiteral("Ordner \"%1\" kann nicht angelegt werden").arg(folder);
                return nullptr;
            }
            const QString base = SafeFileName(title);
            QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
            for (int n = 2; QFileInfo::exists(path) && n < 10000; ++n)
                path = QDir(folder).filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
            auto job = std::make_unique<TPdfJob>();
            if (!job->Start(path, mode, title, FLastError))
                return nullptr;
            return job;
        }
        const QPrinterInfo info = CupsPrinter(printer);
        if (info.isNull())
            return nullptr;
        auto job = std::make_unique<TCupsJob>(info, mode, title);
        job->SetScale(ScaleFactor(mode.Scale));
        if (!job->Start())
            return nullptr;
        return job;
    }

    QList<TPaperSource> PaperSources(const QString& printer) override
    {
        const QPrinterInfo info = CupsPrinter(printer);
        if (info.isNull())
            return {}; // the PDF printer has no trays
        // Qt does not list a CUPS printer's trays: the common ones are offered, automatic and
        // manual feed first (label sheets are often fed by hand).
        QList<TPaperSource> sources;
        for (int code : {SourceAuto, SourceManual, SourceUpper, SourceLower})
            sources.append({code, PaperSourceName(code)});
        return sources;
    }

    QList<int> Resolutions(const QString& printer) override
    {
        if (printer == PdfPrinterName())
            return {150, 300, 600};
        const QPrinterInfo info = CupsPrinter(printer);
        return info.isNull() ? QList<int>() : info.supportedResolutions();
    }

    QString LastJobError() const override { return FLastError; }

private:
    QPrinterInfo CupsPrinter(const QString& name) const
    {
        if (!FWithCups)
            return QPrinterInfo();
        return QPrinterInfo::printerInfo(name);
    }

    bool FWithCups;
    QString FLastError;
};

} // namespace

bool PaperSizeOfCode(int code, int& width, int& length)
{
    for (const auto& p : PaperCodes) {
        if (p.Code == code) {
            width = p.Width;
            length = p.Length;
            return true;
        }
    }
    return false;
}

QString PaperSourceName(int code)
{
    switch (code) {
    case SourceUpper: return QStringLiteral("Oberer Schacht");
    case SourceLower: return QStringLiteral("Unterer Schacht");
    case SourceMiddle: return QStringLiteral("Mittlerer Schacht");
    case SourceManual: return QStringLiteral("Manuelle Zufuhr");
    case SourceEnvelope: return QStringLiteral("Umschlag");
    case SourceEnvelopeManual: return QStringLiteral("Umschlag, manuell");
    case SourceAuto: return QStringLiteral("Automatisch");
    case SourceTractor: return QStringLiteral("Traktor");
    case SourceSmallFormat: return QStringLiteral("Kleinformat");
    case SourceLargeFormat: return QStringLiteral("Großformat");
    case SourceLargeCapacity: return QStringLiteral("Großraumfach");
    case SourceCassette: return QStringLiteral("Kassette");
    case SourceFormSource: return QStringLiteral("Formularzufuhr");
    default: return QString();
    }
}

int QualityResolution(int quality, int printerDpi)
{
    printerDpi = std::max(printerDpi, 72);
    int dpi = printerDpi;
    switch (quality) {
    case QualityDraft: dpi = 150; break;
    case QualityLow: dpi = 300; break;
    case QualityMedium: dpi = 600; break;
    default:
        if (quality > 0)
            dpi = quality;
        break;
    }
    return std::clamp(dpi, 72, printerDpi);
}

double ScaleFactor(int scale)
{
    return scale >= 1 && scale <= 1000 ? scale / 100.0 : 1.0;
}

QString PdfPrinterName()
{
    return QStringLiteral("Tafelwerk-PDF");
}

QString PdfOutputFolder()
{
    if (!PdfFolderSetting.isEmpty())
        return PdfFolderSetting;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString PdfOutputFolderSetting()
{
    return PdfFolderSetting;
}

void SetPdfOutputFolder(const QString& folder)
{
    PdfFolderSetting = folder;
}

QString LastPdfFile()
{
    return LastPdf;
}

void SetPdfPartBytes(qint64 bytes)
{
    PdfPartBytes = bytes > 0 ? bytes : DefaultPdfPartBytes;
}

void SetPdfPartObjects(qint64 objects)
{
    PdfPartObjects = objects > 0 ? objects : DefaultPdfPartObjects;
}

void SetPdfHeldNewBytes(qint64 bytes)
{
    PdfHeldNewBytes = bytes >= 0 ? bytes : PdfCompact::MaxNewHeld;
}

qint64 PdfPartBytesSetting()
{
    return PdfPartBytes;
}

std::unique_ptr<TPrintBackend> CreateSystemPrintBackend(bool withCups)
{
    return std::make_unique<TSystemBackend>(withCups);
}

} // namespace Printing
