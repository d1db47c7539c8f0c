// The program's printer object over the printing backend.
#include "editor/ZanPrinters.h"

#include "base/Zentral.h"
#include "document/LayoutBlatt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Printing;

namespace {

// A device that only answers the metrics of the printer: what an information context is
// to the printer (text can be measured on it, nothing painted).
class TInfoDevice final : public QPaintDevice {
public:
    // Overwritten whenever the printer's metrics are read again, so a pointer to this device gives
    // the new values without being fetched anew.
    TPrinterMetrics Metrics;
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return Metrics.PhysWidth;
        case PdmHeight: return Metrics.PhysHeight;
        // Pixels to millimetres: 4960 pixels at 600 dpi give 210. The lower bound of 1 guards the
        // division when the metrics are still empty.
        case PdmWidthMM: return int(std::lround(Metrics.PhysWidth * 25.4 / std::max(1, Metrics.DpiX)));
        case PdmHeightMM: return int(std::lround(Metrics.PhysHeight * 25.4 / std::max(1, Metrics.DpiY)));
        // A negative count stands for more colours than can be counted and is reported as the
        // largest int.
        case PdmNumColors: return Metrics.NumColors < 0 ? 0x7fffffff : Metrics.NumColors;
        case PdmDepth: return Metrics.BitsPerPixel * Metrics.Planes;
        case PdmDpiX:
        case PdmPhysicalDpiX: return Metrics.DpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return Metrics.DpiY;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

// The result is 0 for pixels, so every caller has to handle UnitPixel before it divides by it.
int UnitsPerInchOf(int unit)
{
    switch (unit) {
    case UnitThouInch: return 1000;
    case UnitTenthMM: return 254;
    case UnitHundredthMM: return 2540;
    default: return 0;
    }
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4,
// unlike std::lround.
int RoundInt(double v) { return int(std::nearbyint(v)); }

// Printer() creates this object on first use and moves PendingBackend into it, if one is set.
std::unique_ptr<TPrinter> ThePrinter;
std::unique_ptr<TPrintBackend> PendingBackend;

// The base services ask the printer object through hooks: which errors are printer errors,
// the selected printer's name and whether a usable printer exists.
[[maybe_unused]] const bool HooksInstalled = [] {
    // The hooks are set while the program's static objects are initialised. They only call
    // Printer() when they are asked, so installing them creates no printer object.
    IsPrinterErrorProc = [](const std::exception& e) { return dynamic_cast<const EPrinter*>(&e) != nullptr; };
    SelectedPrinterNameProc = [] {
        try {
            return Printer().GetPrinterName();
        } catch (const EPrinter&) {
            return QString();
        }
    };
    HasCurrentPrinterProc = [] { return HasCurrentPrinter(); };
    HasRealPrinterProc = [] { return HasRealPrinter(); };
    // The pointer belongs to ThePrinter and ends with it in SetPrinterBackend or FreePrinter, so
    // it should be fetched anew for each use.
    SheetPrinterProc = []() -> TSheetPrinter* { return HasCurrentPrinter() ? &Printer() : nullptr; };
    return true;
}();

} // namespace

// ---------------------------------------------------------------------------------------
// Canvas

QPainter* TPrinterCanvas::Painter()
{
    // Outside a job there is no painter; callers test for nullptr, as LineTo does.
    if (!owner_.printing_ || !owner_.job_)
        return nullptr;
    // A page put off by NewPage(false) begins with the first access to the painter. If nothing is
    // drawn after it, no empty page is printed at the end.
    if (owner_.newPagePending_)
        owner_.StartPendingPage();
    return &owner_.job_->Painter();
}

QPaintDevice* TPrinterCanvas::Device() { return owner_.GetHandle(); }

void TPrinterCanvas::LineTo(double x, double y)
{
    if (QPainter* p = Painter())
        p->drawLine(PenPos, QPointF(x, y));
    // The pen position moves even when there is no painter, so it stays in step with the calls.
    PenPos = QPointF(x, y);
}

// ---------------------------------------------------------------------------------------
// Printer object

TPrinter::TPrinter(std::unique_ptr<TPrintBackend> backend)
    : backend_(std::move(backend)), infoDevice_(std::make_unique<TInfoDevice>())
{
    // Read the capabilities of the default printer at once; without any usable printer the
    // object stays without a printer and the program disables printing.
    try {
        if (!GetPrinters().isEmpty()) {
            SetToDefaultPrinter();
            RefreshCapabilities();
        }
    } catch (const EPrinter&) {
    }
}

TPrinter::~TPrinter()
{
    if (printing_) {
        // An exception must not leave a destructor, so a failing end of the job is swallowed here.
        try {
            EndDoc();
        } catch (const EPrinter&) {
        }
    }
    // The job goes while the backend that started it still exists.
    job_.reset();
}

void TPrinter::CheckNotPrinting() const
{
    if (printing_)
        throw EPrinter(QString::fromUtf8(PrinterMsg::Printing));
}

void TPrinter::CheckPrinting() const
{
    if (!printing_)
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotPrinting));
}

// devMode_ is empty when the backend could not read the settings of the selected printer.
void TPrinter::NeedDeviceMode() const
{
    if (!devMode_)
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotAvailable));
}

// Fills two lists that run in parallel: the same index means the same printer in printers_ and
// devices_. SetPrinter appends to both for that reason. The backend is asked once; later calls
// return at the flag.
void TPrinter::BuildList()
{
    if (listBuilt_)
        return;
    printers_.clear();
    devices_.clear();
    for (const QString& name : backend_->PrinterNames()) {
        printers_.append(name);
        devices_.push_back(TPrinterDevice{QString(), name, QString()});
    }
    listBuilt_ = true;
}

const QStringList& TPrinter::GetPrinters()
{
    BuildList();
    return printers_;
}

const std::vector<TPrinterDevice>& TPrinter::Devices()
{
    BuildList();
    return devices_;
}

// Selects the backend's default printer, which must be in the list under exactly that name; an
// empty or unlisted name raises NoDefault.
void TPrinter::SetToDefaultPrinter()
{
    BuildList();
    const QString name = backend_->DefaultPrinterName();
    int found = -1;
    if (!name.isEmpty()) {
        for (int i = 0; i < int(devices_.size()); ++i) {
            if (devices_[i].Device == name) {
                found = i;
                break;
            }
        }
    }
    if (found < 0)
        throw EPrinter(QString::fromUtf8(PrinterMsg::NoDefault));
    // A copy, because SetPrinter may append to devices_ and so invalidate a reference into it.
    const TPrinterDevice d = devices_[found];
    SetPrinter(d.Device, d.Driver, nullptr, d.Port);
    printerIndex_ = found;
}

// Index -1 means that nothing is selected yet, and the default printer is then selected first.
// Several methods call this only for that effect before they touch devMode_; it raises EPrinter
// when there is no default.
int TPrinter::GetPrinterIndex()
{
    if (printerIndex_ == -1)
        SetToDefaultPrinter();
    return printerIndex_;
}

void TPrinter::SetPrinterIndex(int index)
{
    CheckNotPrinting();
    BuildList();
    if (index == -1) {
        SetToDefaultPrinter();
    } else {
        if (index < 0 || index >= int(devices_.size()))
            throw EPrinter(QString::fromUtf8(PrinterMsg::IndexOutOfRange));
        const TPrinterDevice d = devices_[index];
        SetPrinter(d.Device, d.Driver, nullptr, d.Port);
        printerIndex_ = index;
    }
    // From the state None, RefreshCapabilities reads the metrics of the printer just selected.
    SetState(TState::None);
    // A printer that cannot be reached can still be selected; it just has no metrics.
    try {
        RefreshCapabilities();
    } catch (const EPrinter&) {
        // The error is dropped only for a printer without settings. If the settings could be read
        // but the metrics not, the caller gets the exception.
        if (devMode_)
            throw;
    }
}

// Ignores case, and falls back to the default printer when no name matches.
void TPrinter::SetPrinterByName(const QString& name)
{
    BuildList();
    for (int i = 0; i < printers_.size(); ++i) {
        if (printers_[i].compare(name, Qt::CaseInsensitive) == 0) {
            SetPrinterIndex(i);
            return;
        }
    }
    SetPrinterIndex(-1);
}

QString TPrinter::GetPrinterName()
{
    const int i = GetPrinterIndex();
    return i >= 0 && i < printers_.size() ? printers_[i] : QString();
}

// Selects the default printer if needed. The mode comes back empty when the printer's settings
// could not be read.
void TPrinter::GetPrinter(QString& device, QString& driver, QString& port, std::optional<TDeviceMode>& mode)
{
    const int i = GetPrinterIndex();
    device = devices_[i].Device;
    driver = devices_[i].Driver;
    port = devices_[i].Port;
    mode = devMode_;
}

// Copies the support bits of the device mode into the flags; without a mode all three become
// false.
void TPrinter::TakeCapabilityFlags()
{
    const std::uint32_t f = devMode_ ? devMode_->Fields : 0;
    canCopies_ = (f & DmCopies) != 0;
    canOrientation_ = (f & DmOrientation) != 0;
    canCollate_ = (f & DmCollate) != 0;
}

// Selects a printer by device and port and adds it to the lists if it is missing. With a mode
// given, that mode is stored as it is; with nullptr the backend is asked for the printer's
// settings, and if it has none devMode_ stays empty.
void TPrinter::SetPrinter(const QString& device, const QString& driver, const TDeviceMode* mode,
                          const QString& port)
{
    CheckNotPrinting();
    BuildList();
    if (mode)
        devMode_ = *mode;
    else
        devMode_.reset();
    TakeCapabilityFlags();
    SetState(TState::None);

    int found = -1;
    for (int i = 0; i < int(devices_.size()); ++i) {
        // An entry without a port, as BuildList makes them, matches every port.
        if (devices_[i].Device == device && (devices_[i].Port.isEmpty() || devices_[i].Port == port)) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        devices_.push_back(TPrinterDevice{driver, device, port});
        // The port becomes part of the shown name: device "Laser" on port "P1" is listed as "Laser
        // an P1".
        printers_.append(port.isEmpty() ? device : QStringLiteral("%1 an %2").arg(device, port));
        found = int(devices_.size()) - 1;
    }
    const bool changed = found != printerIndex_;
    printerIndex_ = found;

    if (!devMode_) {
        TDeviceMode read;
        if (backend_->ReadDeviceMode(device, read))
            devMode_ = read;
        TakeCapabilityFlags();
    }
    // The metrics are refreshed only for a change of printer. A new mode for the same printer
    // takes effect on them with ApplyDeviceMode.
    if (changed && capsRead_) {
        try {
            RefreshCapabilities();
        } catch (const EPrinter&) {
            if (devMode_)
                throw;
        }
    }
}

// Switches between no context, information only and a running job. Info and Device both read the
// metrics first, and Device then starts the job. state_ is assigned last, so a request that raises
// an exception does not count as reached.
void TPrinter::SetState(TState state)
{
    if (state == state_)
        return;
    switch (state) {
    case TState::None:
        if (printing_)
            return; // never drop the context of a running job
        job_.reset();
        break;
    case TState::Info:
        if (state_ == TState::Device)
            return; // the device context answers as well
        break;
    case TState::Device:
        // An old job must be gone before the backend starts the next one.
        job_.reset();
        break;
    }
    if (state != TState::None) {
        const int i = GetPrinterIndex();
        const TDeviceMode mode = devMode_.value_or(TDeviceMode());
        TPrinterMetrics m;
        if (!backend_->ReadMetrics(devices_[i].Device, mode, m))
            throw EPrinter(QString::fromUtf8(PrinterMsg::InvalidPrinter));
        static_cast<TInfoDevice*>(infoDevice_.get())->Metrics = m;
        if (state == TState::Device) {
            // The title and the settings are handed over here, so for a job they have to be set
            // before BeginDoc.
            job_ = backend_->StartJob(devices_[i].Device, mode, Title);
            if (!job_)
                throw EPrinter(QString::fromUtf8(PrinterMsg::InvalidPrinter));
        }
    }
    state_ = state;
}

// Gives the device of the job while one runs, otherwise the information device, whose metrics are
// read first if there is no context yet. The answer changes with BeginDoc and EndDoc, so the
// pointer should not be kept across them.
QPaintDevice* TPrinter::GetHandle()
{
    if (state_ == TState::None)
        SetState(TState::Info);
    if (state_ == TState::Device && job_)
        return job_->Device();
    return infoDevice_.get();
}

TPrinterCanvas& TPrinter::GetCanvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TPrinterCanvas>(*this);
    return *canvas_;
}

bool TPrinter::GetOrientation()
{
    GetPrinterIndex();
    NeedDeviceMode();
    return devMode_->Orientation != OrientPortrait;
}

void TPrinter::SetOrientation(bool landscape)
{
    CheckNotPrinting();
    GetPrinterIndex();
    NeedDeviceMode();
    // Dropping the context makes the later refresh read the metrics for the new orientation.
    SetState(TState::None);
    devMode_->Orientation = landscape ? OrientLandscape : OrientPortrait;
    ApplyDeviceMode();
}

void TPrinter::SetUserPaperSize(int width, int length)
{
    CheckNotPrinting();
    GetPrinterIndex();
    NeedDeviceMode();
    SetState(TState::None);
    // Works on a copy, which replaces devMode_ only after the backend has accepted it. The sizes
    // are in tenths of a millimetre: 210 mm is 2100.
    TDeviceMode mode = *devMode_;
    mode.PaperSize = PaperUser;
    mode.PaperLength = length;
    mode.PaperWidth = width;
    mode.Fields |= DmPaperLength | DmPaperWidth;
    // A size the printer cannot take leaves the settings as they were.
    if (!backend_->ApplyDeviceMode(devices_[printerIndex_].Device, mode))
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotAvailable));
    devMode_ = mode;
    RefreshPageMetrics();
}

// Reads nothing from the printer: the values are those of the last RefreshPageMetrics, in the
// current unit.
void TPrinter::GetPageMargins(int& left, int& top, int& right, int& bottom, int& pageWidth, int& pageHeight)
{
    left = margin_[0];
    top = margin_[1];
    right = margin_[2];
    bottom = margin_[3];
    pageWidth = PageSizeInUnit(metrics_.PhysWidth, dpiX_);
    pageHeight = PageSizeInUnit(metrics_.PhysHeight, dpiY_);
}

void TPrinter::ApplyDeviceMode()
{
    GetPrinterIndex();
    NeedDeviceMode();
    TDeviceMode mode = *devMode_;
    if (!backend_->ApplyDeviceMode(devices_[printerIndex_].Device, mode))
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotAvailable));
    devMode_ = mode;
    // In the state Info the context would remain; from None the refresh below builds it again with
    // the accepted mode.
    SetState(TState::None);
    RefreshPageMetrics();
}

void TPrinter::RefreshCapabilities()
{
    // Raises EPrinter when the printer gives no metrics; capsRead_ is then left as it was.
    GetHandle();
    capsRead_ = true;
    RefreshPageMetrics();
}

// Pixels to the current unit, rounded: 4960 pixels at 600 dpi are 2100 tenths of a millimetre.
int TPrinter::UnitsOfPixels(int pixels, int dpi) const
{
    if (unit_ == UnitPixel)
        return pixels;
    return RoundInt(double(pixels) / dpi * unitsPerInch_);
}

int TPrinter::PageSizeInUnit(int physical, int dpi) const { return UnitsOfPixels(physical, dpi); }

void TPrinter::RecomputeMargins()
{
    margin_[0] = UnitsOfPixels(marginPx_[0], dpiX_);
    margin_[1] = UnitsOfPixels(marginPx_[1], dpiY_);
    margin_[2] = UnitsOfPixels(marginPx_[2], dpiX_);
    margin_[3] = UnitsOfPixels(marginPx_[3], dpiY_);
    const int w = PageSizeInUnit(metrics_.PhysWidth, dpiX_);
    const int h = PageSizeInUnit(metrics_.PhysHeight, dpiY_);
    // The second point is itself part of a QRect. With a page width of 2100 and margins of 42 the
    // rectangle runs from 42 to 2058, and its width() is 2017, not 2016.
    printRect_ = QRect(QPoint(margin_[0], margin_[1]), QPoint(w - margin_[2], h - margin_[3]));
}

// Recomputes everything that depends on the metrics: resolution, page size, margins and both
// rectangles. Without a job the metrics are read from the backend again; during a job those read
// at its start are used.
void TPrinter::RefreshPageMetrics()
{
    if (state_ == TState::None) {
        SetState(TState::Info);
    } else if (state_ == TState::Info) {
        // Read the metrics of the current settings anew.
        const int i = GetPrinterIndex();
        TPrinterMetrics m;
        if (!backend_->ReadMetrics(devices_[i].Device, devMode_.value_or(TDeviceMode()), m))
            throw EPrinter(QString::fromUtf8(PrinterMsg::InvalidPrinter));
        static_cast<TInfoDevice*>(infoDevice_.get())->Metrics = m;
    }
    metrics_ = static_cast<TInfoDevice*>(infoDevice_.get())->Metrics;
    // At least 1, because the conversions divide by the resolution.
    dpiX_ = std::max(1, metrics_.DpiX);
    dpiY_ = std::max(1, metrics_.DpiY);

    // The page size is kept in tenths of a millimetre, whatever unit is set.
    pageWidth_ = RoundInt(double(metrics_.PhysWidth) / dpiX_ * 254);
    pageHeight_ = RoundInt(double(metrics_.PhysHeight) / dpiY_ * 254);

    marginPx_[0] = metrics_.OffsetX;
    marginPx_[1] = metrics_.OffsetY;
    // What is left of the paper after the offset and the printable width: 4960 - 100 - 4760 gives
    // a right margin of 100 pixels. The order in the array is left, top, right, bottom.
    marginPx_[2] = metrics_.PhysWidth - metrics_.OffsetX - metrics_.HorzRes;
    marginPx_[3] = metrics_.PhysHeight - metrics_.OffsetY - metrics_.VertRes;
    // At a landscape angle of 270 degrees the page is turned the other way round, so the top and
    // bottom margins change places.
    if (devMode_ && devMode_->Orientation == OrientLandscape && metrics_.LandscapeAngle == 270) {
        marginPx_[3] = metrics_.OffsetY;
        marginPx_[1] = metrics_.PhysHeight - metrics_.OffsetY - metrics_.VertRes;
    }
    RecomputeMargins();

    pxPerMMX_ = dpiX_ / 25.4;
    pxPerMMY_ = dpiY_ / 25.4;
    userRect_ = QRect(QPoint(user_[0], user_[1]),
                      QPoint(PageSizeInUnit(metrics_.PhysWidth, dpiX_) - user_[2],
                             PageSizeInUnit(metrics_.PhysHeight, dpiY_) - user_[3]));
}

// A change during a job, to the same unit or to an unknown one is ignored without an error.
void TPrinter::SetUnits(int unit)
{
    if (printing_ || unit == unit_ || unit < UnitPixel || unit > UnitHundredthMM)
        return;
    // The user margins keep their length on paper.
    const int pl = RoundInt(UnitsToPixelsX(user_[0]));
    const int pt = RoundInt(UnitsToPixelsY(user_[1]));
    const int pr = RoundInt(UnitsToPixelsX(user_[2]));
    const int pb = RoundInt(UnitsToPixelsY(user_[3]));
    unit_ = unit;
    unitsPerInch_ = UnitsPerInchOf(unit);
    RecomputeMargins();
    SetMargins(PixelsToUnitsX(pl), PixelsToUnitsY(pt), PixelsToUnitsY(pb), PixelsToUnitsX(pr));
}

// The parameters run left, top, bottom, right, while user_ holds left, top, right, bottom. The
// refresh at the end recomputes userRect_.
void TPrinter::SetMargins(int left, int top, int bottom, int right)
{
    user_[0] = left;
    user_[1] = top;
    user_[2] = right;
    user_[3] = bottom;
    RefreshPageMetrics();
}

// The four setters pass the other margins on unchanged; user_[3], the bottom, comes before
// user_[2], the right, to match the parameters of SetMargins.
void TPrinter::SetMarginLeft(int v) { SetMargins(v, user_[1], user_[3], user_[2]); }
void TPrinter::SetMarginTop(int v) { SetMargins(user_[0], v, user_[3], user_[2]); }
void TPrinter::SetMarginRight(int v) { SetMargins(user_[0], user_[1], user_[3], v); }
void TPrinter::SetMarginBottom(int v) { SetMargins(user_[0], user_[1], v, user_[2]); }

// The product is formed in 64 bits so that it cannot overflow; the division cuts the fraction off
// instead of rounding.
int TPrinter::PixelsToUnitsX(int pixels) const
{
    return unit_ == UnitPixel ? pixels : int(std::int64_t(pixels) * unitsPerInch_ / dpiX_);
}

int TPrinter::PixelsToUnitsY(int pixels) const
{
    return unit_ == UnitPixel ? pixels : int(std::int64_t(pixels) * unitsPerInch_ / dpiY_);
}

double TPrinter::UnitsToPixelsX(int units) const
{
    return unit_ == UnitPixel ? units : double(units) * dpiX_ / unitsPerInch_;
}

double TPrinter::UnitsToPixelsY(int units) const
{
    return unit_ == UnitPixel ? units : double(units) * dpiY_ / unitsPerInch_;
}

// Needs a running job. BeginDoc and each new page call it, so every page starts with the same
// scale and font. At 600 dpi and tenths of a millimetre, one unit is about 2.36 pixels.
void TPrinter::SetupMapping()
{
    QPainter& p = job_->Painter();
    p.resetTransform();
    // The job's device has its origin at the paper corner already; one logical unit becomes
    // one measurement unit.
    if (unit_ != UnitPixel)
        p.scale(double(dpiX_) / unitsPerInch_, double(dpiY_) / unitsPerInch_);
    p.setFont(GetCanvas().font_);
}

void TPrinter::BeginDoc()
{
    RefreshPageMetrics();
    CheckNotPrinting();
    // Starts the job before printing_ is set: if this raises an exception, the object does not
    // believe that it is printing.
    SetState(TState::Device);
    // Every job starts with the default font, not with the one the last job ended with.
    GetCanvas().font_ = QFont();
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    newPagePending_ = false;
    SetupMapping();
}

// With now the page starts at once, otherwise with the next access to the painter.
void TPrinter::NewPage(bool now)
{
    CheckPrinting();
    // A page already waiting has been counted. Two NewPage(false) in a row, or NewPage(false) and
    // then NewPage(true), therefore give one new page and raise the number by one.
    if (!newPagePending_)
        ++pageNumber_;
    if (now) {
        newPagePending_ = false;
        if (!job_->NewPage())
            throw EPrinter(QString::fromUtf8(PrinterMsg::JobFailed));
        SetupMapping();
    } else {
        newPagePending_ = true;
    }
}

void TPrinter::StartPendingPage()
{
    // Cleared before the attempt, so that a failure is reported once and not tried again at each
    // drawing call.
    newPagePending_ = false;
    if (!job_->NewPage())
        throw EPrinter(QString::fromUtf8(PrinterMsg::JobFailed));
    SetupMapping();
}

// Finishes or aborts the job and puts the object back into its idle state before any error is
// raised, so a new job can be started after a failure. An aborted job raises none.
void TPrinter::EndDoc()
{
    CheckPrinting();
    bool ok = true;
    if (aborted_)
        job_->Abort();
    else
        ok = job_->Finish();
    printing_ = false;
    aborted_ = false;
    pageNumber_ = 0;
    newPagePending_ = false;
    // Fetched before the job is released, for the message below.
    const QString detail = backend_->LastJobError();
    job_.reset();
    state_ = TState::None;
    // A job whose output could not be completed is not reported as printed.
    if (!ok) {
        QString msg = QString::fromUtf8(PrinterMsg::JobFailed);
        if (!detail.isEmpty())
            msg += QStringLiteral(":\r") + detail;
        throw EPrinter(msg);
    }
}

void TPrinter::SetFontSize(int size)
{
    CheckPrinting();
    QFont& f = GetCanvas().font_;
    if (unit_ != UnitPixel) {
        // A point is 1/72 inch: 10 points at 254 units per inch give 35 units after cutting the
        // fraction. The painter is scaled to units, so the pixel size of the font is meant in
        // units too.
        const int height = unitsPerInch_ * -size / 72;
        f.setPixelSize(std::max(1, std::abs(height)));
    } else {
        f.setPointSize(std::max(1, std::abs(size)));
    }
    // Goes to the job directly and so does not start a waiting page; SetupMapping sets the stored
    // font again when that page begins.
    job_->Painter().setFont(f);
}

// ---------------------------------------------------------------------------------------
// Process-wide functions

TPrinter& Printer()
{
    if (!ThePrinter) {
        // A backend set beforehand is used up here. After FreePrinter the next call therefore
        // takes the system's backend.
        auto backend = PendingBackend ? std::move(PendingBackend) : CreateSystemPrintBackend();
        ThePrinter = std::make_unique<TPrinter>(std::move(backend));
    }
    return *ThePrinter;
}

// Deletes the current printer object, which ends a running job, and makes references from
// Printer() invalid. The new object is created at the next call of Printer().
void SetPrinterBackend(std::unique_ptr<TPrintBackend> backend)
{
    ThePrinter.reset();
    PendingBackend = std::move(backend);
}

void FreePrinter()
{
    ThePrinter.reset();
    PendingBackend.reset();
}

// Usable means that the list is not empty, a printer is or can be selected, and its settings could
// be read.
bool HasCurrentPrinter()
{
    try {
        TPrinter& p = Printer();
        if (p.GetPrinters().isEmpty())
            return false;
        p.GetPrinterIndex();
        return p.DeviceMode().has_value();
    } catch (const EPrinter&) {
        return false;
    }
}

// A printer is tested by selecting it, so the first one that passes stays the current printer.
bool HasRealPrinter()
{
    TPrinter& p = Printer();
    const int count = p.GetPrinters().size();
    for (int i = 0; i < count; ++i) {
        try {
            p.SetPrinterIndex(i);
        } catch (const EPrinter&) {
            continue;
        }
        // Printers with "fax" anywhere in their name, in any case, do not count.
        if (p.DeviceMode() && !p.GetPrinters()[i].toLower().contains(QStringLiteral("fax")))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Printer setup dialog

namespace {

// The code is stored as the data of the combo box entry and looked up there, so the order of the
// table only decides the order on screen.
struct TPaperChoice {
    const char* Caption;
    int Code;
};

constexpr TPaperChoice PaperChoices[] = {
    {"DIN A3", PaperA3}, {"DIN A4", PaperA4}, {"DIN A5", PaperA5}, {"DIN A6", PaperA6},
    {"B5", PaperB5},     {"Letter", PaperLetter}, {"Legal", PaperLegal}, {"Executive", PaperExecutive},
    {"Benutzerdefiniert", PaperUser},
};

// Edits a copy of the device mode; the printer object is changed by TZanPrinterSetup::Execute
// after the dialog is accepted.
class TSetupDialog final : public QDialog {
public:
    TSetupDialog(TPrinter& printer, QWidget* parent) : QDialog(parent), printer_(printer)
    {
        setWindowTitle(QStringLiteral("Drucker einrichten"));
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        layout->addLayout(form);

        PrinterBox = new QComboBox(this);
        PrinterBox->addItems(printer.GetPrinters());
        form->addRow(QStringLiteral("&Name:"), PrinterBox);

        PaperBox = new QComboBox(this);
        for (const auto& c : PaperChoices)
            PaperBox->addItem(QString::fromUtf8(c.Caption), c.Code);
        form->addRow(QStringLiteral("&Papierformat:"), PaperBox);
        WidthBox = MakeMM();
        LengthBox = MakeMM();
        auto* sizeRow = new QHBoxLayout;
        sizeRow->addWidget(WidthBox);
        sizeRow->addWidget(new QLabel(QStringLiteral("×"), this));
        sizeRow->addWidget(LengthBox);
        form->addRow(QStringLiteral("Größe (mm):"), sizeRow);

        auto* orient = new QGroupBox(QStringLiteral("Orientierung"), this);
        auto* orientRow = new QHBoxLayout(orient);
        Portrait = new QRadioButton(QStringLiteral("&Hochformat"), orient);
        Landscape = new QRadioButton(QStringLiteral("&Querformat"), orient);
        orientRow->addWidget(Portrait);
        orientRow->addWidget(Landscape);
        layout->addWidget(orient);

        auto* form2 = new QFormLayout;
        layout->addLayout(form2);
        CopiesBox = new QSpinBox(this);
        CopiesBox->setRange(1, 999);
        form2->addRow(QStringLiteral("&Exemplare:"), CopiesBox);
        CollateBox = new QCheckBox(QStringLiteral("&Sortieren"), this);
        form2->addRow(QString(), CollateBox);
        DuplexBox = new QComboBox(this);
        DuplexBox->addItem(QStringLiteral("Einseitig"), DuplexSimplex);
        DuplexBox->addItem(QStringLiteral("Beidseitig, lange Kante"), DuplexVertical);
        DuplexBox->addItem(QStringLiteral("Beidseitig, kurze Kante"), DuplexHorizontal);
        form2->addRow(QStringLiteral("&Duplex:"), DuplexBox);
        ColorBox = new QComboBox(this);
        ColorBox->addItem(QStringLiteral("Farbe"), ColorColor);
        ColorBox->addItem(QStringLiteral("Graustufen"), ColorMonochrome);
        form2->addRow(QStringLiteral("&Farbe:"), ColorBox);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // Connected only after the boxes are filled, since adding the first entry already changes
        // the current index.
        connect(PaperBox, &QComboBox::currentIndexChanged, this, [this] { EnableSize(); });
        connect(PrinterBox, &QComboBox::currentIndexChanged, this, [this](int i) { LoadPrinter(i); });
    }

    void Start(int index, const std::optional<TDeviceMode>& mode)
    {
        // Without the block, LoadPrinter would replace the passed mode with the settings read from
        // the backend.
        PrinterBox->blockSignals(true);
        PrinterBox->setCurrentIndex(index);
        PrinterBox->blockSignals(false);
        Show(mode);
    }

    // The chosen settings; none when the chosen printer cannot be used.
    std::optional<TDeviceMode> Mode() const
    {
        if (!mode_)
            return std::nullopt;
        // Starting from the loaded mode keeps the values that have no control in the dialog.
        TDeviceMode m = *mode_;
        m.PaperSize = PaperBox->currentData().toInt();
        if (m.PaperSize == PaperUser) {
            // Millimetres to tenths: 210.0 becomes 2100. For the other formats the size follows
            // from the paper code.
            m.PaperWidth = int(std::lround(WidthBox->value() * 10));
            m.PaperLength = int(std::lround(LengthBox->value() * 10));
        } else {
            PaperSizeOfCode(m.PaperSize, m.PaperWidth, m.PaperLength);
        }
        m.Orientation = Landscape->isChecked() ? OrientLandscape : OrientPortrait;
        m.Copies = CopiesBox->value();
        m.Collate = CollateBox->isChecked() ? 1 : 0;
        m.Duplex = DuplexBox->currentData().toInt();
        m.Color = ColorBox->currentData().toInt();
        return m;
    }

    QComboBox* PrinterBox;
    QComboBox* PaperBox;
    QDoubleSpinBox* WidthBox;
    QDoubleSpinBox* LengthBox;
    QRadioButton* Portrait;
    QRadioButton* Landscape;
    QSpinBox* CopiesBox;
    QCheckBox* CollateBox;
    QComboBox* DuplexBox;
    QComboBox* ColorBox;

private:
    QDoubleSpinBox* MakeMM()
    {
        auto* box = new QDoubleSpinBox(this);
        // One decimal matches the tenths of a millimetre in the device mode. The box limits what
        // is set, so a stored width of 0 shows as 10.0.
        box->setRange(10.0, 5000.0);
        box->setDecimals(1);
        return box;
    }

    void EnableSize()
    {
        const bool user = PaperBox->currentData().toInt() == PaperUser;
        WidthBox->setEnabled(user && mode_);
        LengthBox->setEnabled(user && mode_);
    }

    // The entries of the box come from GetPrinters, so the index also fits Devices(). The settings
    // are read without selecting the printer, and cancelling leaves the selection alone.
    void LoadPrinter(int index)
    {
        TDeviceMode m;
        if (index >= 0 && printer_.Backend().ReadDeviceMode(printer_.Devices()[index].Device, m))
            Show(m);
        else
            Show(std::nullopt);
    }

    void Show(const std::optional<TDeviceMode>& mode)
    {
        mode_ = mode;
        const TDeviceMode m = mode.value_or(TDeviceMode());
        int paper = PaperBox->findData(m.PaperSize);
        // A paper code missing from the table is shown as user-defined, with its stored size.
        PaperBox->setCurrentIndex(paper >= 0 ? paper : PaperBox->findData(int(PaperUser)));
        WidthBox->setValue(m.PaperWidth / 10.0);
        LengthBox->setValue(m.PaperLength / 10.0);
        (m.Orientation == OrientLandscape ? Landscape : Portrait)->setChecked(true);
        CopiesBox->setValue(std::max(1, m.Copies));
        CollateBox->setChecked(m.Collate != 0);
        // findData gives -1 for an unknown value, which then selects the first entry.
        DuplexBox->setCurrentIndex(std::max(0, DuplexBox->findData(m.Duplex)));
        ColorBox->setCurrentIndex(std::max(0, ColorBox->findData(m.Color)));
        for (QWidget* w : std::initializer_list<QWidget*>{PaperBox, Portrait, Landscape, CopiesBox, CollateBox,
                                                          DuplexBox, ColorBox})
            w->setEnabled(mode.has_value());
        // Refines the general switch above: these controls also need the support bit of the
        // printer.
        CopiesBox->setEnabled(mode && (m.Fields & DmCopies));
        CollateBox->setEnabled(mode && (m.Fields & DmCollate));
        Portrait->setEnabled(mode && (m.Fields & DmOrientation));
        Landscape->setEnabled(mode && (m.Fields & DmOrientation));
        // Called explicitly, because setting the paper box to the index it already has sends no
        // signal although mode_ may have changed.
        EnableSize();
    }

    TPrinter& printer_;
    std::optional<TDeviceMode> mode_;
};

} // namespace

// Returns false without a printer or when cancelled. The printer in use beforehand is remembered,
// so that it is selected anew only if another one was chosen.
bool TZanPrinterSetup::Execute(QWidget* parent)
{
    TPrinter& printer = Printer();
    if (printer.GetPrinters().isEmpty())
        return false;
    const int index = printer.GetPrinterIndex();
    TSetupDialog dialog(printer, parent);
    dialog.Start(index, printer.DeviceMode());
    if (OnShow)
        OnShow(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int chosen = dialog.PrinterBox->currentIndex();
    const std::optional<TDeviceMode> mode = dialog.Mode();
    if (chosen != index)
        printer.SetPrinterIndex(chosen);
    if (mode) {
        // The dialog edits every setting of the device mode.
        const TDeviceMode m = *mode;
        const TPrinterDevice d = printer.Devices()[chosen];
        printer.SetPrinter(d.Device, d.Driver, &m, d.Port);
        // SetPrinter only stores the mode when the printer stays the same; this call passes it to
        // the backend and brings the metrics and margins up to date.
        printer.ApplyDeviceMode();
    }
    return true;
}
