#pragma once
// The program's printer object: the list of printers, the current printer with its job
// settings, page metrics in a chosen unit with the origin at the paper corner, and print
// jobs with their pages. One process-wide instance, reached through Printer().
#include <QDialog>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "document/EtikettenInfos.h"
#include "drawing/GdiPStuff.h"
#include "platform/vcl/SysUtils.h"
#include "platform/printing/PrintBackend.h"

class QComboBox;
class QSpinBox;
class QCheckBox;
class QRadioButton;
class QDoubleSpinBox;

// The error of the printer unit.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

// Messages of EPrinter.
namespace PrinterMsg {
inline const char* const Printing = "Druckvorgang läuft";
inline const char* const NotPrinting = "Der Drucker druckt aktuell nicht";
inline const char* const IndexOutOfRange = "Druckerindex außerhalb des zulässigen Bereichs";
inline const char* const InvalidPrinter = "Ausgewählter Drucker ist ungültig";
inline const char* const NotAvailable = "Operation auf ausgewähltem Drucker nicht verfügbar";
inline const char* const NoDefault = "Zur Zeit ist kein Standard-Drucker gewählt";
inline const char* const JobFailed = "Der Druckauftrag konnte nicht abgeschlossen werden";
} // namespace PrinterMsg

struct TPrinterDevice {
    QString Driver;
    QString Device;
    QString Port;
};

// Measurement units of the printer object.
enum : int { UnitPixel = 0, UnitThouInch = 1, UnitTenthMM = 2, UnitHundredthMM = 3 };

class TPrinter;

// The drawing surface of the printer: during a job the painter of the current page, with one
// logical unit being one measurement unit and (0, 0) the corner of the paper.
class TPrinterCanvas {
public:
    explicit TPrinterCanvas(TPrinter& owner) : FOwner(owner) {}
    // The painter of the running job (a pending page is started first); none outside a job.
    QPainter* Painter();
    // The device of the current context: the job's page device during a job, else a device
    // that only answers the printer's metrics (for measuring text).
    QPaintDevice* Device();
    QFont& Font() { return FFont; }
    QPointF PenPos;
    void MoveTo(double x, double y) { PenPos = QPointF(x, y); }
    void LineTo(double x, double y);

private:
    friend class TPrinter;
    TPrinter& FOwner;
    QFont FFont;
};

class TPrinter : public TSheetPrinter, public TPrintTarget {
public:
    explicit TPrinter(std::unique_ptr<Printing::TPrintBackend> backend);
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Printer list and selection.
    const QStringList& GetPrinters();
    const std::vector<TPrinterDevice>& Devices();
    int GetPrinterIndex();
    void SetPrinterIndex(int index);
    void SetPrinterByName(const QString& name);
    QString GetPrinterName();
    void GetPrinter(QString& device, QString& driver, QString& port, std::optional<Printing::TDeviceMode>& mode);
    void SetPrinter(const QString& device, const QString& driver, const Printing::TDeviceMode* mode,
                    const QString& port);
    const std::optional<Printing::TDeviceMode>& DeviceMode() const { return FDevMode; }
    Printing::TPrintBackend& Backend() { return *FBackend; }

    QPaintDevice* GetHandle();
    TPrinterCanvas& GetCanvas();

    bool GetOrientation();
    void SetOrientation(bool landscape);
    void SetUserPaperSize(int width, int length) override;
    // The unprintable margins and the page size in the current unit.
    void GetPageMargins(int& left, int& top, int& right, int& bottom, int& pageWidth, int& pageHeight) override;

    void SetUnits(int unit);
    int Units() const { return FUnit; }
    void SetMargins(int left, int top, int bottom, int right);
    void SetMarginLeft(int v);
    void SetMarginTop(int v);
    void SetMarginRight(int v);
    void SetMarginBottom(int v);

    void BeginDoc();
    // Ends the job: the printer finishes the document, telling the work it does after the last
    // page to the finish progress set (see Printing::TFinishProgress).
    void EndDoc();
    void SetFinishProgress(Printing::TFinishProgress progress) { FFinishProgress = std::move(progress); }
    void NewPage(bool now);
    void SetFontSize(int size);

    void RefreshCapabilities();
    void RefreshPageMetrics();
    void ApplyDeviceMode();

    int PixelsToUnitsX(int pixels) const;
    int PixelsToUnitsY(int pixels) const;
    double UnitsToPixelsX(int units) const;
    double UnitsToPixelsY(int units) const;

    QString Title;
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }
    int PageNumber() const { return FPageNumber; }
    bool NewPagePending() const { return FNewPagePending; }

    bool CanSetCopies() const { return FCanCopies; }
    bool CanSetOrientation() const { return FCanOrientation; }
    bool CanCollate() const { return FCanCollate; }

    // Device data.
    int Technology() const { return FMetrics.Technology; }
    int ResolutionX() const override { return FDpiX; }
    int ResolutionY() const override { return FDpiY; }
    // The painter of the page being printed (a pending page is started first); for a drawing
    // context on the printer (TMyGraphics::CreatePrinter).
    QPainter* PagePainter() override { return GetCanvas().Painter(); }
    QTransform PageTransform() const override;
    int ColorDepth() const { return FMetrics.BitsPerPixel * FMetrics.Planes; }
    int NumColors() const { return FMetrics.NumColors; }
    int LandscapeAngle() const { return FMetrics.LandscapeAngle; }
    double PixelsPerMMX() const { return FPxPerMMX; }
    double PixelsPerMMY() const { return FPxPerMMY; }
    const Printing::TPrinterMetrics& Metrics() const { return FMetrics; }

    // Page in tenths of a millimetre, whatever the unit.
    int PageWidth() const { return FPageWidth; }
    int PageHeight() const { return FPageHeight; }
    // Unprintable margins in the unit and in device pixels.
    int MarginLeft() const { return FMargin[0]; }
    int MarginTop() const { return FMargin[1]; }
    int MarginRight() const { return FMargin[2]; }
    int MarginBottom() const { return FMargin[3]; }
    int MarginPixels(int side) const { return FMarginPx[side]; }
    QRect PrintRect() const { return FPrintRect; }
    // User margins and the rectangle they leave, in the unit.
    int UserMarginLeft() const { return FUser[0]; }
    int UserMarginTop() const { return FUser[1]; }
    int UserMarginRight() const { return FUser[2]; }
    int UserMarginBottom() const { return FUser[3]; }
    QRect UserPrintRect() const { return FUserRect; }

private:
    friend class TPrinterCanvas;
    enum class TState { None, Info, Device };

    void CheckNotPrinting() const;
    void CheckPrinting() const;
    void SetState(TState state);
    void BuildList();
    void SetToDefaultPrinter();
    void TakeCapabilityFlags();
    void RecomputeMargins();
    int UnitsOfPixels(int pixels, int dpi) const;
    int PageSizeInUnit(int physical, int dpi) const;
    void SetupMapping();
    void StartPendingPage();
    void NeedDeviceMode() const;

    std::unique_ptr<Printing::TPrintBackend> FBackend;
    std::unique_ptr<TPrinterCanvas> FCanvas;
    std::unique_ptr<QPaintDevice> FInfoDevice;
    std::unique_ptr<Printing::TPrintJob> FJob;
    Printing::TFinishProgress FFinishProgress;
    QStringList FPrinters;
    std::vector<TPrinterDevice> FDevices;
    bool FListBuilt = false;
    int FPrinterIndex = -1;
    bool FPrinting = false;
    bool FAborted = false;
    int FPageNumber = 0;
    TState FState = TState::None;
    std::optional<Printing::TDeviceMode> FDevMode;
    bool FCapsRead = false;
    bool FCanCopies = false;
    bool FCanOrientation = false;
    bool FCanCollate = false;
    bool FNewPagePending = false;
    int FUnit = UnitPixel;
    int FUnitsPerInch = 0;
    Printing::TPrinterMetrics FMetrics;
    int FDpiX = 300;
    int FDpiY = 300;
    double FPxPerMMX = 300 / 25.4;
    double FPxPerMMY = 300 / 25.4;
    int FPageWidth = 0;
    int FPageHeight = 0;
    int FMarginPx[4] = {0, 0, 0, 0}; // left, top, right, bottom
    int FMargin[4] = {0, 0, 0, 0};
    int FUser[4] = {0, 0, 0, 0};
    QRect FPrintRect;
    QRect FUserRect;
};

// The printer object of the program, created on first use over the system's printers.
TPrinter& Printer();
// Replaces the printer object by one over the given backend (tests, and a start-up that
// chooses its own printing system). The old object is freed, ending a running job.
void SetPrinterBackend(std::unique_ptr<Printing::TPrintBackend> backend);
// Frees the printer object at the end of the program.
void FreePrinter();

// True when the current printer (the default one if none was chosen) can be used.
bool HasCurrentPrinter();
// Selects the first usable printer whose name holds no "fax"; false when there is none.
bool HasRealPrinter();

// The printer setup dialog: printer, paper, orientation, copies and the other job settings.
class TZanPrinterSetup {
public:
    // True on OK; the chosen printer and settings are then current.
    bool Execute(QWidget* parent = nullptr);
    // Called with the dialog just before it is shown (tests drive the dialog through it).
    std::function<void(QDialog&)> OnShow;
};
