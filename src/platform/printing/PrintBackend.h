#pragma once
// The printing system as the printer unit sees it: a list of printers, the default printer,
// per printer a set of job settings (the device mode), the page metrics those settings give,
// and print jobs that paint pages on a QPaintDevice.
//
// The system backend offers the CUPS printers that Qt PrintSupport knows and a built-in PDF
// printer that is always listed; tests put a backend of their own in its place.
#include <QPaintDevice>
#include <QPainter>
#include <QList>
#include <QString>
#include <QTransform>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QPrinter;

namespace Printing {

// Bits of TDeviceMode::Fields: which settings the mode carries (and the printer accepts).
enum : std::uint32_t {
    DmOrientation = 0x00000001,
    DmPaperSize = 0x00000002,
    DmPaperLength = 0x00000004,
    DmPaperWidth = 0x00000008,
    DmScale = 0x00000010,
    DmCopies = 0x00000100,
    DmDefaultSource = 0x00000200,
    DmPrintQuality = 0x00000400,
    DmColor = 0x00000800,
    DmDuplex = 0x00001000,
    DmCollate = 0x00008000,
};

// Paper size codes of the device mode.
enum : int {
    PaperLetter = 1,
    PaperLegal = 5,
    PaperExecutive = 7,
    PaperA3 = 8,
    PaperA4 = 9,
    PaperA5 = 11,
    PaperB5 = 13,
    PaperA6 = 70,
    PaperUser = 256, // PaperWidth × PaperLength in tenths of a millimetre
};

enum : int { OrientPortrait = 1, OrientLandscape = 2 };
// Paper sources (trays) of the device mode; 0 leaves the printer's own choice.
enum : int {
    SourceUpper = 1,
    SourceLower = 2,
    SourceMiddle = 3,
    SourceManual = 4,
    SourceEnvelope = 5,
    SourceEnvelopeManual = 6,
    SourceAuto = 7,
    SourceTractor = 8,
    SourceSmallFormat = 9,
    SourceLargeFormat = 10,
    SourceLargeCapacity = 11,
    SourceCassette = 14,
    SourceFormSource = 15,
};
// Print qualities of the device mode: these four, or a resolution in dots per inch; 0 leaves
// the printer's own.
enum : int { QualityDraft = -1, QualityLow = -2, QualityMedium = -3, QualityHigh = -4 };
enum : int { ColorMonochrome = 1, ColorColor = 2 };
enum : int { DuplexSimplex = 1, DuplexVertical = 2, DuplexHorizontal = 3 };

// Settings of the jobs on one printer.
struct TDeviceMode {
    std::uint32_t Fields = 0;
    int Orientation = OrientPortrait;
    int PaperSize = PaperA4;
    int PaperLength = 2970; // tenths of a millimetre
    int PaperWidth = 2100;
    int Scale = 100; // per cent: the page's content is printed at this size
    int Copies = 1;
    int DefaultSource = 0;
    int PrintQuality = 0;
    int Color = ColorColor;
    int Duplex = DuplexSimplex;
    int Collate = 0;

    bool operator==(const TDeviceMode&) const = default;
};

// Width and length of a paper size code in tenths of a millimetre (portrait); false for
// codes this program does not know.
bool PaperSizeOfCode(int code, int& width, int& length);

// A paper source a printer offers: its code and its name as shown.
struct TPaperSource {
    int Code = 0;
    QString Name;
    bool operator==(const TPaperSource&) const = default;
};
// The German name of a paper source code ("Automatisch", "Manuelle Zufuhr", ...).
QString PaperSourceName(int code);
// The resolution a print quality gives on a printer of the given resolution: a draft 150 dpi,
// low 300, medium 600, high (and 0) the printer's own, a resolution as it is; never more than
// the printer's own and never less than 72.
int QualityResolution(int quality, int printerDpi);
// The factor of a scale in per cent (1 to 1000 %; anything else is 100 %).
double ScaleFactor(int scale);
// Puts the settings onto a Qt printer: paper, orientation, copies, collation, colour, duplex,
// paper source and print quality (its resolution). The scale is the job's: its painter draws
// the apparent page at the scale.
void ApplyToPrinter(QPrinter& printer, const TDeviceMode& mode);

// What the printer reports about itself and the page its current settings give. Lengths
// are device pixels unless said otherwise.
struct TPrinterMetrics {
    int Technology = 2; // raster printer
    int DpiX = 300;
    int DpiY = 300;
    int BitsPerPixel = 24;
    int Planes = 1;
    int NumColors = -1;      // more than 256
    int LandscapeAngle = 90; // how the driver turns a landscape page (90 or 270)
    int PhysWidth = 0;
    int PhysHeight = 0;
    int HorzRes = 0; // printable width
    int VertRes = 0; // printable height
    int HorzSizeMM = 0;
    int VertSizeMM = 0;
    int OffsetX = 0; // left edge of the printable area
    int OffsetY = 0; // top edge of the printable area
};

// What a job tells of the work it does beside painting: while Finish() runs (the PDF printer
// finishing its file, see PdfCompact.h) and, for a job the PDF printer finishes in parts, while
// NewPage() finishes a part before the next page. Each such run tells done of total, 0 first, done
// never less than before, and done == total last. It is called on the thread that runs the job,
// often enough for a display of progress; it cannot stop the work. A job without such work never
// calls it.
using TFinishProgress = std::function<void(qint64 done, qint64 total)>;

// One running print job. Its painter is active on Device() from the start to the end of the
// job; the painter's origin is the corner of the paper and one unit is one device pixel.
class TPrintJob {
public:
    virtual ~TPrintJob() = default;
    virtual QPaintDevice* Device() = 0;
    virtual QPainter& Painter() = 0;
    // Ends the current page and starts the next; false when the system refused.
    virtual bool NewPage() = 0;
    // Where Finish() tells its work after the last page (see TFinishProgress); none by default.
    virtual void SetFinishProgress(TFinishProgress /*progress*/) {}
    // Finishes the document; false when it could not be completed.
    virtual bool Finish() = 0;
    // Drops the job without output.
    virtual void Abort() = 0;
    // Why the job failed (a page refused, Finish false), in German; empty when not known.
    virtual QString ErrorText() const { return {}; }
    // What maps the apparent page onto the device: the job's scale (identity at 100 %). The
    // painter starts with it, and whoever sets the painter's transform starts from it.
    virtual QTransform PageTransform() const { return QTransform(); }
};

class TPrintBackend {
public:
    virtual ~TPrintBackend() = default;
    // Names of the printers in list order.
    virtual QStringList PrinterNames() = 0;
    // Name of the default printer; empty when none is set.
    virtual QString DefaultPrinterName() = 0;
    // The printer's current settings; false when the printer cannot be used.
    virtual bool ReadDeviceMode(const QString& printer, TDeviceMode& mode) = 0;
    // Lets the printer check and complete the settings in place; false when it cannot.
    virtual bool ApplyDeviceMode(const QString& printer, TDeviceMode& mode) = 0;
    // The paper sources the printer offers, in the order shown; none when it offers no choice.
    virtual QList<TPaperSource> PaperSources(const QString& /*printer*/) { return {}; }
    // The resolutions (dots per inch) the printer offers besides the four qualities.
    virtual QList<int> Resolutions(const QString& /*printer*/) { return {}; }
    // Metrics of the printer with these settings; false when the printer cannot be used.
    virtual bool ReadMetrics(const QString& printer, const TDeviceMode& mode, TPrinterMetrics& metrics) = 0;
    // Starts a job; none when the printer refuses.
    virtual std::unique_ptr<TPrintJob> StartJob(const QString& printer, const TDeviceMode& mode,
                                                const QString& title) = 0;
    // Text for the last failure of StartJob or of a job, empty when none is known.
    virtual QString LastJobError() const { return {}; }
};

// Name of the built-in PDF printer.
QString PdfPrinterName();

// Folder into which the PDF printer writes its files; the user's documents folder until set
// (the option "PDF-Ordner" of section "Status"). PdfOutputFolderSetting is the folder as set,
// empty for the default.
QString PdfOutputFolder();
QString PdfOutputFolderSetting();
void SetPdfOutputFolder(const QString& folder);

// Full path of the file the PDF printer wrote last (empty before its first job).
QString LastPdfFile();

// The bytes of Qt's PDF file after which the PDF printer begins a new part of a job (the parts are
// finished into one file, see PdfCompact::TJoin): far below what Qt's offsets reach (2 GiB), and a
// part's finishing holds about this much beside its tables. Tests make it small; 0 or less sets the
// default again.
constexpr qint64 DefaultPdfPartBytes = qint64(256) << 20;
void SetPdfPartBytes(qint64 bytes);
qint64 PdfPartBytesSetting();
// Likewise the objects of Qt's file after which a new part begins: two pages' objects below what the
// finishing pass reads of a file (PdfCompact::MaxObjectsFinished), since small drawings (a shading
// for each small element) make many objects of few bytes. Tests make it small; 0 or less sets the
// default again.
constexpr qint64 DefaultPdfPartObjects = 800'000;
void SetPdfPartObjects(qint64 objects);
// The bytes of new data the finishing pass holds in memory before it writes them to its spill
// file beside the job's file (PdfCompact::TBounds::NewHeld). Tests make it small; a negative
// number sets the default again.
void SetPdfHeldNewBytes(qint64 bytes);

// The printers of the system: with withCups the CUPS printers, always the PDF printer last.
// The PDF printer is the default when CUPS names no default.
std::unique_ptr<TPrintBackend> CreateSystemPrintBackend(bool withCups = true);

} // namespace Printing
