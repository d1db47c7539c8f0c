#pragma once
// The printing system as the printer unit sees it: a list of printers, the default printer,
// per printer a set of job settings (the device mode), the page metrics those settings give,
// and print jobs that paint pages on a QPaintDevice.
//
// The system backend offers the CUPS printers that Qt PrintSupport knows and a built-in PDF
// printer that is always listed; tests put a backend of their own in its place.
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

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
enum : int { ColorMonochrome = 1, ColorColor = 2 };
enum : int { DuplexSimplex = 1, DuplexVertical = 2, DuplexHorizontal = 3 };

// Settings of the jobs on one printer.
struct TDeviceMode {
    std::uint32_t Fields = 0;
    int Orientation = OrientPortrait;
    int PaperSize = PaperA4;
    int PaperLength = 2970; // tenths of a millimetre
    int PaperWidth = 2100;
    int Scale = 100;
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

// One running print job. Its painter is active on Device() from the start to the end of the
// job; the painter's origin is the corner of the paper and one unit is one device pixel.
class TPrintJob {
public:
    virtual ~TPrintJob() = default;
    virtual QPaintDevice* Device() = 0;
    virtual QPainter& Painter() = 0;
    // Ends the current page and starts the next; false when the system refused.
    virtual bool NewPage() = 0;
    // Finishes the document; false when it could not be completed.
    virtual bool Finish() = 0;
    // Drops the job without output.
    virtual void Abort() = 0;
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

// The printers of the system: with withCups the CUPS printers, always the PDF printer last.
// The PDF printer is the default when CUPS names no default.
std::unique_ptr<TPrintBackend> CreateSystemPrintBackend(bool withCups = true);

} // namespace Printing
