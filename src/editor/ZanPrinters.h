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
    explicit TPrinterCanvas(TPrinter& owner) : owner_(owner) {}
    // The painter of the running job (a pending page is started first); none outside a job.
    QPainter* Painter();
    // The device of the current context: the job's page device during a job, else a device
    // that only answers the printer's metrics (for measuring text).
    QPaintDevice* Device();
    QFont& Font() { return font_; }
    QPointF PenPos;
    void MoveTo(double x, double y) { PenPos = QPointF(x, y); }
    void LineTo(double x, double y);

private:
    friend class TPrinter;
    TPrinter& owner_;
    QFont font_;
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
    const std::optional<Printing::TDeviceMode>& DeviceMode() const { return devMode_; }
    Printing::TPrintBackend& Backend() { return *backend_; }

    QPaintDevice* GetHandle();
    TPrinterCanvas& GetCanvas();

    bool GetOrientation();
    void SetOrientation(bool landscape);
    void SetUserPaperSize(int width, int length) override;
    // The unprintable margins and the page size in the current unit.
    void GetPageMargins(int& left, int& top, int& right, int& bottom, int& pageWidth, int& pageHeight) override;

    void SetUnits(int unit);
    int Units() const { return unit_; }
    void SetMargins(int left, int top, int bottom, int right);
    void SetMarginLeft(int v);
    void SetMarginTop(int v);
    void SetMarginRight(int v);
    void SetMarginBottom(int v);

    void BeginDoc();
    void EndDoc();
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
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return pageNumber_; }
    bool NewPagePending() const { return newPagePending_; }

    bool CanSetCopies() const { return canCopies_; }
    bool CanSetOrientation() const { return canOrientation_; }
    bool CanCollate() const { return canCollate_; }

    // Device data.
    int Technology() const { return metrics_.Technology; }
    int ResolutionX() const override { return dpiX_; }
    int ResolutionY() const override { return dpiY_; }
    // The painter of the page being printed (a pending page is started first); for a drawing
    // context on the printer (TMyGraphics::CreatePrinter).
    QPainter* PagePainter() override { return GetCanvas().Painter(); }
    QTransform PageTransform() const override;
    int ColorDepth() const { return metrics_.BitsPerPixel * metrics_.Planes; }
    int NumColors() const { return metrics_.NumColors; }
    int LandscapeAngle() const { return metrics_.LandscapeAngle; }
    double PixelsPerMMX() const { return pxPerMMX_; }
    double PixelsPerMMY() const { return pxPerMMY_; }
    const Printing::TPrinterMetrics& Metrics() const { return metrics_; }

    // Page in tenths of a millimetre, whatever the unit.
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }
    // Unprintable margins in the unit and in device pixels.
    int MarginLeft() const { return margin_[0]; }
    int MarginTop() const { return margin_[1]; }
    int MarginRight() const { return margin_[2]; }
    int MarginBottom() const { return margin_[3]; }
    int MarginPixels(int side) const { return marginPx_[side]; }
    QRect PrintRect() const { return printRect_; }
    // User margins and the rectangle they leave, in the unit.
    int UserMarginLeft() const { return user_[0]; }
    int UserMarginTop() const { return user_[1]; }
    int UserMarginRight() const { return user_[2]; }
    int UserMarginBottom() const { return user_[3]; }
    QRect UserPrintRect() const { return userRect_; }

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

    std::unique_ptr<Printing::TPrintBackend> backend_;
    std::unique_ptr<TPrinterCanvas> canvas_;
    std::unique_ptr<QPaintDevice> infoDevice_;
    std::unique_ptr<Printing::TPrintJob> job_;
    QStringList printers_;
    std::vector<TPrinterDevice> devices_;
    bool listBuilt_ = false;
    int printerIndex_ = -1;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
    TState state_ = TState::None;
    std::optional<Printing::TDeviceMode> devMode_;
    bool capsRead_ = false;
    bool canCopies_ = false;
    bool canOrientation_ = false;
    bool canCollate_ = false;
    bool newPagePending_ = false;
    int unit_ = UnitPixel;
    int unitsPerInch_ = 0;
    Printing::TPrinterMetrics metrics_;
    int dpiX_ = 300;
    int dpiY_ = 300;
    double pxPerMMX_ = 300 / 25.4;
    double pxPerMMY_ = 300 / 25.4;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int marginPx_[4] = {0, 0, 0, 0}; // left, top, right, bottom
    int margin_[4] = {0, 0, 0, 0};
    int user_[4] = {0, 0, 0, 0};
    QRect printRect_;
    QRect userRect_;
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
