// The program's printer object over the printing backend.
#include "editor/print/ZanPrinters.h"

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
    TPrinterMetrics Metrics;
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return Metrics.PhysWidth;
        case PdmHeight: return Metrics.PhysHeight;
        case PdmWidthMM: return int(std::lround(Metrics.PhysWidth * 25.4 / std::max(1, Metrics.DpiX)));
        case PdmHeightMM: return int(std::lround(Metrics.PhysHeight * 25.4 / std::max(1, Metrics.DpiY)));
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

int UnitsPerInchOf(int unit)
{
    switch (unit) {
    case UnitThouInch: return 1000;
    case UnitTenthMM: return 254;
    case UnitHundredthMM: return 2540;
    default: return 0;
    }
}

int RoundInt(double v)
{
    return int(std::nearbyint(v));
}

std::unique_ptr<TPrinter> ThePrinter;
std::unique_ptr<TPrintBackend> PendingBackend;

// The base services ask the printer object through hooks: which errors are printer errors,
// the selected printer's name and whether a usable printer exists.
[[maybe_unused]] const bool HooksInstalled = [] {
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
    SheetPrinterProc = []() -> TSheetPrinter* { return HasCurrentPrinter() ? &Printer() : nullptr; };
    return true;
}();

} // namespace

// ---------------------------------------------------------------------------------------
// Canvas

QPainter* TPrinterCanvas::Painter()
{
    if (!FOwner.FPrinting || !FOwner.FJob)
        return nullptr;
    if (FOwner.FNewPagePending)
        FOwner.StartPendingPage();
    return &FOwner.FJob->Painter();
}

QPaintDevice* TPrinterCanvas::Device()
{
    return FOwner.GetHandle();
}

void TPrinterCanvas::LineTo(double x, double y)
{
    if (QPainter* p = Painter())
        p->drawLine(PenPos, QPointF(x, y));
    PenPos = QPointF(x, y);
}

// ---------------------------------------------------------------------------------------
// Printer object

TPrinter::TPrinter(std::unique_ptr<TPrintBackend> backend)
    : FBackend(std::move(backend)), FInfoDevice(std::make_unique<TInfoDevice>())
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
    if (FPrinting) {
        try {
            EndDoc();
        } catch (const EPrinter&) {
        }
    }
    FJob.reset();
}

void TPrinter::CheckNotPrinting() const
{
    if (FPrinting)
        throw EPrinter(QString::fromUtf8(PrinterMsg::Printing));
}

void TPrinter::CheckPrinting() const
{
    if (!FPrinting)
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotPrinting));
}

void TPrinter::NeedDeviceMode() const
{
    if (!FDevMode)
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotAvailable));
}

void TPrinter::BuildList()
{
    if (FListBuilt)
        return;
    FPrinters.clear();
    FDevices.clear();
    for (const QString& name : FBackend->PrinterNames()) {
        FPrinters.append(name);
        FDevices.push_back(TPrinterDevice{QString(), name, QString()});
    }
    FListBuilt = true;
}

const QStringList& TPrinter::GetPrinters()
{
    BuildList();
    return FPrinters;
}

const std::vector<TPrinterDevice>& TPrinter::Devices()
{
    BuildList();
    return FDevices;
}

void TPrinter::SetToDefaultPrinter()
{
    BuildList();
    const QString name = FBackend->DefaultPrinterName();
    int found = -1;
    if (!name.isEmpty()) {
        for (int i = 0; i < int(FDevices.size()); ++i) {
            if (FDevices[i].Device == name) {
                found = i;
                break;
            }
        }
    }
    if (found < 0)
        throw EPrinter(QString::fromUtf8(PrinterMsg::NoDefault));
    const TPrinterDevice d = FDevices[found];
    SetPrinter(d.Device, d.Driver, nullptr, d.Port);
    FPrinterIndex = found;
}

int TPrinter::GetPrinterIndex()
{
    if (FPrinterIndex == -1)
        SetToDefaultPrinter();
    return FPrinterIndex;
}

void TPrinter::SetPrinterIndex(int index)
{
    CheckNotPrinting();
    BuildList();
    if (index == -1) {
        SetToDefaultPrinter();
    } else {
        if (index < 0 || index >= int(FDevices.size()))
            throw EPrinter(QString::fromUtf8(PrinterMsg::IndexOutOfRange));
        const TPrinterDevice d = FDevices[index];
        SetPrinter(d.Device, d.Driver, nullptr, d.Port);
        FPrinterIndex = index;
    }
    SetState(TState::None);
    // A printer that cannot be reached can still be selected; it just has no metrics.
    try {
        RefreshCapabilities();
    } catch (const EPrinter&) {
        if (FDevMode)
            throw;
    }
}

void TPrinter::SetPrinterByName(const QString& name)
{
    BuildList();
    for (int i = 0; i < FPrinters.size(); ++i) {
        if (FPrinters[i].compare(name, Qt::CaseInsensitive) == 0) {
            SetPrinterIndex(i);
            return;
        }
    }
    SetPrinterIndex(-1);
}

QString TPrinter::GetPrinterName()
{
    const int i = GetPrinterIndex();
    return i >= 0 && i < FPrinters.size() ? FPrinters[i] : QString();
}

void TPrinter::GetPrinter(QString& device, QString& driver, QString& port, std::optional<TDeviceMode>& mode)
{
    const int i = GetPrinterIndex();
    device = FDevices[i].Device;
    driver = FDevices[i].Driver;
    port = FDevices[i].Port;
    mode = FDevMode;
}

void TPrinter::TakeCapabilityFlags()
{
    const std::uint32_t f = FDevMode ? FDevMode->Fields : 0;
    FCanCopies = (f & DmCopies) != 0;
    FCanOrientation = (f & DmOrientation) != 0;
    FCanCollate = (f & DmCollate) != 0;
}

void TPrinter::SetPrinter(const QString& device, const QString& driver, const TDeviceMode* mode, const QString& port)
{
    CheckNotPrinting();
    BuildList();
    if (mode)
        FDevMode = *mode;
    else
        FDevMode.reset();
    TakeCapabilityFlags();
    SetState(TState::None);

    int found = -1;
    for (int i = 0; i < int(FDevices.size()); ++i) {
        if (FDevices[i].Device == device && (FDevices[i].Port.isEmpty() || FDevices[i].Port == port)) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        FDevices.push_back(TPrinterDevice{driver, device, port});
        FPrinters.append(port.isEmpty() ? device : QStringLiteral("%1 an %2").arg(device, port));
        found = int(FDevices.size()) - 1;
    }
    const bool changed = found != FPrinterIndex;
    FPrinterIndex = found;

    if (!FDevMode) {
        TDeviceMode read;
        if (FBackend->ReadDeviceMode(device, read))
            FDevMode = read;
        TakeCapabilityFlags();
    }
    if (changed && FCapsRead) {
        try {
            RefreshCapabilities();
        } catch (const EPrinter&) {
            if (FDevMode)
                throw;
        }
    }
}

void TPrinter::SetState(TState state)
{
    if (state == FState)
        return;
    switch (state) {
    case TState::None:
        if (FPrinting)
            return; // never drop the context of a running job
        FJob.reset();
        break;
    case TState::Info:
        if (FState == TState::Device)
            return; // the device context answers as well
        break;
    case TState::Device: FJob.reset(); break;
    }
    if (state != TState::None) {
        const int i = GetPrinterIndex();
        const TDeviceMode mode = FDevMode.value_or(TDeviceMode());
        TPrinterMetrics m;
        if (!FBackend->ReadMetrics(FDevices[i].Device, mode, m))
            throw EPrinter(QString::fromUtf8(PrinterMsg::InvalidPrinter));
        static_cast<TInfoDevice*>(FInfoDevice.get())->Metrics = m;
        if (state == TState::Device) {
            FJob = FBackend->StartJob(FDevices[i].Device, mode, Title);
            if (!FJob)
                throw EPrinter(QString::fromUtf8(PrinterMsg::InvalidPrinter));
        }
    }
    FState = state;
}

QPaintDevice* TPrinter::GetHandle()
{
    if (FState == TState::None)
        SetState(TState::Info);
    if (FState == TState::Device && FJob)
        return FJob->Device();
    return FInfoDevice.get();
}

TPrinterCanvas& TPrinter::GetCanvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TPrinterCanvas>(*this);
    return *FCanvas;
}

bool TPrinter::GetOrientation()
{
    GetPrinterIndex();
    NeedDeviceMode();
    return FDevMode->Orientation != OrientPortrait;
}

void TPrinter::SetOrientation(bool landscape)
{
    CheckNotPrinting();
    GetPrinterIndex();
    NeedDeviceMode();
    SetState(TState::None);
    FDevMode->Orientation = landscape ? OrientLandscape : OrientPortrait;
    ApplyDeviceMode();
}

void TPrinter::SetUserPaperSize(int width, int length)
{
    CheckNotPrinting();
    GetPrinterIndex();
    NeedDeviceMode();
    SetState(TState::None);
    TDeviceMode mode = *FDevMode;
    mode.PaperSize = PaperUser;
    mode.PaperLength = length;
    mode.PaperWidth = width;
    mode.Fields |= DmPaperLength | DmPaperWidth;
    // A size the printer cannot take leaves the settings as they were.
    if (!FBackend->ApplyDeviceMode(FDevices[FPrinterIndex].Device, mode))
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotAvailable));
    FDevMode = mode;
    RefreshPageMetrics();
}

void TPrinter::GetPageMargins(int& left, int& top, int& right, int& bottom, int& pageWidth, int& pageHeight)
{
    left = FMargin[0];
    top = FMargin[1];
    right = FMargin[2];
    bottom = FMargin[3];
    pageWidth = PageSizeInUnit(FMetrics.PhysWidth, FDpiX);
    pageHeight = PageSizeInUnit(FMetrics.PhysHeight, FDpiY);
}

void TPrinter::ApplyDeviceMode()
{
    GetPrinterIndex();
    NeedDeviceMode();
    TDeviceMode mode = *FDevMode;
    if (!FBackend->ApplyDeviceMode(FDevices[FPrinterIndex].Device, mode))
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotAvailable));
    FDevMode = mode;
    SetState(TState::None);
    RefreshPageMetrics();
}

void TPrinter::RefreshCapabilities()
{
    GetHandle();
    FCapsRead = true;
    RefreshPageMetrics();
}

int TPrinter::UnitsOfPixels(int pixels, int dpi) const
{
    if (FUnit == UnitPixel)
        return pixels;
    return RoundInt(double(pixels) / dpi * FUnitsPerInch);
}

int TPrinter::PageSizeInUnit(int physical, int dpi) const
{
    return UnitsOfPixels(physical, dpi);
}

void TPrinter::RecomputeMargins()
{
    FMargin[0] = UnitsOfPixels(FMarginPx[0], FDpiX);
    FMargin[1] = UnitsOfPixels(FMarginPx[1], FDpiY);
    FMargin[2] = UnitsOfPixels(FMarginPx[2], FDpiX);
    FMargin[3] = UnitsOfPixels(FMarginPx[3], FDpiY);
    const int w = PageSizeInUnit(FMetrics.PhysWidth, FDpiX);
    const int h = PageSizeInUnit(FMetrics.PhysHeight, FDpiY);
    FPrintRect = QRect(QPoint(FMargin[0], FMargin[1]), QPoint(w - FMargin[2], h - FMargin[3]));
}

void TPrinter::RefreshPageMetrics()
{
    if (FState == TState::None) {
        SetState(TState::Info);
    } else if (FState == TState::Info) {
        // Read the metrics of the current settings anew.
        const int i = GetPrinterIndex();
        TPrinterMetrics m;
        if (!FBackend->ReadMetrics(FDevices[i].Device, FDevMode.value_or(TDeviceMode()), m))
            throw EPrinter(QString::fromUtf8(PrinterMsg::InvalidPrinter));
        static_cast<TInfoDevice*>(FInfoDevice.get())->Metrics = m;
    }
    FMetrics = static_cast<TInfoDevice*>(FInfoDevice.get())->Metrics;
    FDpiX = std::max(1, FMetrics.DpiX);
    FDpiY = std::max(1, FMetrics.DpiY);

    FPageWidth = RoundInt(double(FMetrics.PhysWidth) / FDpiX * 254);
    FPageHeight = RoundInt(double(FMetrics.PhysHeight) / FDpiY * 254);

    FMarginPx[0] = FMetrics.OffsetX;
    FMarginPx[1] = FMetrics.OffsetY;
    FMarginPx[2] = FMetrics.PhysWidth - FMetrics.OffsetX - FMetrics.HorzRes;
    FMarginPx[3] = FMetrics.PhysHeight - FMetrics.OffsetY - FMetrics.VertRes;
    if (FDevMode && FDevMode->Orientation == OrientLandscape && FMetrics.LandscapeAngle == 270) {
        FMarginPx[3] = FMetrics.OffsetY;
        FMarginPx[1] = FMetrics.PhysHeight - FMetrics.OffsetY - FMetrics.VertRes;
    }
    RecomputeMargins();

    FPxPerMMX = FDpiX / 25.4;
    FPxPerMMY = FDpiY / 25.4;
    FUserRect = QRect(QPoint(FUser[0], FUser[1]),
                      QPoint(PageSizeInUnit(FMetrics.PhysWidth, FDpiX) - FUser[2],
                             PageSizeInUnit(FMetrics.PhysHeight, FDpiY) - FUser[3]));
}

void TPrinter::SetUnits(int unit)
{
    if (FPrinting || unit == FUnit || unit < UnitPixel || unit > UnitHundredthMM)
        return;
    // The user margins keep their length on paper.
    const int pl = RoundInt(UnitsToPixelsX(FUser[0]));
    const int pt = RoundInt(UnitsToPixelsY(FUser[1]));
    const int pr = RoundInt(UnitsToPixelsX(FUser[2]));
    const int pb = RoundInt(UnitsToPixelsY(FUser[3]));
    FUnit = unit;
    FUnitsPerInch = UnitsPerInchOf(unit);
    RecomputeMargins();
    SetMargins(PixelsToUnitsX(pl), PixelsToUnitsY(pt), PixelsToUnitsY(pb), PixelsToUnitsX(pr));
}

void TPrinter::SetMargins(int left, int top, int bottom, int right)
{
    FUser[0] = left;
    FUser[1] = top;
    FUser[2] = right;
    FUser[3] = bottom;
    RefreshPageMetrics();
}

void TPrinter::SetMarginLeft(int v)
{
    SetMargins(v, FUser[1], FUser[3], FUser[2]);
}
void TPrinter::SetMarginTop(int v)
{
    SetMargins(FUser[0], v, FUser[3], FUser[2]);
}
void TPrinter::SetMarginRight(int v)
{
    SetMargins(FUser[0], FUser[1], FUser[3], v);
}
void TPrinter::SetMarginBottom(int v)
{
    SetMargins(FUser[0], FUser[1], v, FUser[2]);
}

int TPrinter::PixelsToUnitsX(int pixels) const
{
    return FUnit == UnitPixel ? pixels : int(std::int64_t(pixels) * FUnitsPerInch / FDpiX);
}

int TPrinter::PixelsToUnitsY(int pixels) const
{
    return FUnit == UnitPixel ? pixels : int(std::int64_t(pixels) * FUnitsPerInch / FDpiY);
}

double TPrinter::UnitsToPixelsX(int units) const
{
    return FUnit == UnitPixel ? units : double(units) * FDpiX / FUnitsPerInch;
}

double TPrinter::UnitsToPixelsY(int units) const
{
    return FUnit == UnitPixel ? units : double(units) * FDpiY / FUnitsPerInch;
}

QTransform TPrinter::PageTransform() const
{
    return FJob ? FJob->PageTransform() : QTransform();
}

void TPrinter::SetupMapping()
{
    QPainter& p = FJob->Painter();
    p.setTransform(FJob->PageTransform());
    // The job's device has its origin at the paper corner already; one logical unit becomes
    // one measurement unit.
    if (FUnit != UnitPixel)
        p.scale(double(FDpiX) / FUnitsPerInch, double(FDpiY) / FUnitsPerInch);
    p.setFont(GetCanvas().FFont);
}

namespace {

// The message of a failed job, with the job's or the backend's own text when there is one.
QString JobFailure(const QString& detail)
{
    QString msg = QString::fromUtf8(PrinterMsg::JobFailed);
    if (!detail.isEmpty())
        msg += QStringLiteral(":\r") + detail;
    return msg;
}

} // namespace

void TPrinter::BeginDoc()
{
    RefreshPageMetrics();
    CheckNotPrinting();
    SetState(TState::Device);
    GetCanvas().FFont = QFont();
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    FNewPagePending = false;
    SetupMapping();
}

void TPrinter::NewPage(bool now)
{
    CheckPrinting();
    if (!FNewPagePending)
        ++FPageNumber;
    if (now) {
        FNewPagePending = false;
        if (!FJob->NewPage())
            throw EPrinter(JobFailure(FJob->ErrorText()));
        SetupMapping();
    } else {
        FNewPagePending = true;
    }
}

void TPrinter::StartPendingPage()
{
    FNewPagePending = false;
    if (!FJob->NewPage())
        throw EPrinter(JobFailure(FJob->ErrorText()));
    SetupMapping();
}

void TPrinter::EndDoc()
{
    CheckPrinting();
    bool ok = true;
    if (FAborted) {
        FJob->Abort();
    } else {
        FJob->SetFinishProgress(FFinishProgress);
        ok = FJob->Finish();
    }
    FPrinting = false;
    FAborted = false;
    FPageNumber = 0;
    FNewPagePending = false;
    const QString detail = FJob->ErrorText().isEmpty() ? FBackend->LastJobError() : FJob->ErrorText();
    FJob.reset();
    FState = TState::None;
    // A job whose output could not be completed is not reported as printed.
    if (!ok)
        throw EPrinter(JobFailure(detail));
}


void TPrinter::SetFontSize(int size)
{
    CheckPrinting();
    QFont& f = GetCanvas().FFont;
    if (FUnit != UnitPixel) {
        const int height = FUnitsPerInch * -size / 72;
        f.setPixelSize(std::max(1, std::abs(height)));
    } else {
        f.setPointSize(std::max(1, std::abs(size)));
    }
    FJob->Painter().setFont(f);
}

// ---------------------------------------------------------------------------------------
// Process-wide functions

TPrinter& Printer()
{
    if (!ThePrinter) {
        auto backend = PendingBackend ? std::move(PendingBackend) : CreateSystemPrintBackend();
        ThePrinter = std::make_unique<TPrinter>(std::move(backend));
    }
    return *ThePrinter;
}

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
        if (p.DeviceMode() && !p.GetPrinters()[i].toLower().contains(QStringLiteral("fax")))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Printer setup dialog

namespace {

struct TPaperChoice {
    const char* Caption;
    int Code;
};

constexpr TPaperChoice PaperChoices[] = {
    {"DIN A3", PaperA3},
    {"DIN A4", PaperA4},
    {"DIN A5", PaperA5},
    {"DIN A6", PaperA6},
    {"B5", PaperB5},
    {"Letter", PaperLetter},
    {"Legal", PaperLegal},
    {"Executive", PaperExecutive},
    {"Benutzerdefiniert", PaperUser},
};

class TSetupDialog final : public QDialog {
public:
    TSetupDialog(TPrinter& printer, QWidget* parent) : QDialog(parent), FPrinter(printer)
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
        SourceBox = new QComboBox(this);
        SourceBox->setObjectName(QStringLiteral("Papierzufuhr"));
        form2->addRow(QStringLiteral("Papier&zufuhr:"), SourceBox);
        QualityBox = new QComboBox(this);
        QualityBox->setObjectName(QStringLiteral("Druckqualitaet"));
        form2->addRow(QStringLiteral("Druck&qualität:"), QualityBox);
        ScaleBox = new QSpinBox(this);
        ScaleBox->setObjectName(QStringLiteral("Skalierung"));
        ScaleBox->setRange(10, 400);
        ScaleBox->setSuffix(QStringLiteral(" %"));
        form2->addRow(QStringLiteral("S&kalierung:"), ScaleBox);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(PaperBox, &QComboBox::currentIndexChanged, this, [this] { EnableSize(); });
        connect(PrinterBox, &QComboBox::currentIndexChanged, this, [this](int i) { LoadPrinter(i); });
    }

    void Start(int index, const std::optional<TDeviceMode>& mode)
    {
        PrinterBox->blockSignals(true);
        PrinterBox->setCurrentIndex(index);
        PrinterBox->blockSignals(false);
        Show(mode);
    }

    // The chosen settings; none when the chosen printer cannot be used.
    std::optional<TDeviceMode> Mode() const
    {
        if (!FMode)
            return std::nullopt;
        TDeviceMode m = *FMode;
        m.PaperSize = PaperBox->currentData().toInt();
        if (m.PaperSize == PaperUser) {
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
        m.DefaultSource = SourceBox->currentData().toInt();
        m.PrintQuality = QualityBox->currentData().toInt();
        m.Scale = ScaleBox->value();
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
    QComboBox* SourceBox;
    QComboBox* QualityBox;
    QSpinBox* ScaleBox;

private:
    QDoubleSpinBox* MakeMM()
    {
        auto* box = new QDoubleSpinBox(this);
        box->setRange(0.1, 5000.0); // small label rolls too
        box->setDecimals(1);
        return box;
    }

    void EnableSize()
    {
        const bool user = PaperBox->currentData().toInt() == PaperUser;
        WidthBox->setEnabled(user && FMode);
        LengthBox->setEnabled(user && FMode);
    }

    void LoadPrinter(int index)
    {
        TDeviceMode m;
        if (index >= 0 && FPrinter.Backend().ReadDeviceMode(FPrinter.Devices()[index].Device, m))
            Show(m);
        else
            Show(std::nullopt);
    }

    // The paper sources and qualities the chosen printer offers, the mode's own choice kept
    // selectable even when the printer does not list it.
    void FillChoices(const TDeviceMode& m)
    {
        const int index = PrinterBox->currentIndex();
        const QString device =
            index >= 0 && index < int(FPrinter.Devices().size()) ? FPrinter.Devices()[size_t(index)].Device : QString();
        SourceBox->clear();
        SourceBox->addItem(QStringLiteral("Druckervorgabe"), 0);
        for (const TPaperSource& source : FPrinter.Backend().PaperSources(device))
            SourceBox->addItem(source.Name, source.Code);
        if (SourceBox->findData(m.DefaultSource) < 0 && !PaperSourceName(m.DefaultSource).isEmpty())
            SourceBox->addItem(PaperSourceName(m.DefaultSource), m.DefaultSource);
        SourceBox->setCurrentIndex(std::max(0, SourceBox->findData(m.DefaultSource)));

        QualityBox->clear();
        QualityBox->addItem(QStringLiteral("Druckervorgabe"), 0);
        QualityBox->addItem(QStringLiteral("Entwurf"), int(QualityDraft));
        QualityBox->addItem(QStringLiteral("Niedrig"), int(QualityLow));
        QualityBox->addItem(QStringLiteral("Mittel"), int(QualityMedium));
        QualityBox->addItem(QStringLiteral("Hoch"), int(QualityHigh));
        QList<int> resolutions = FPrinter.Backend().Resolutions(device);
        if (m.PrintQuality > 0 && !resolutions.contains(m.PrintQuality))
            resolutions.append(m.PrintQuality);
        std::sort(resolutions.begin(), resolutions.end());
        for (int dpi : resolutions)
            if (dpi > 0)
                QualityBox->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
        QualityBox->setCurrentIndex(std::max(0, QualityBox->findData(m.PrintQuality)));
        ScaleBox->setValue(m.Scale >= 10 && m.Scale <= 400 ? m.Scale : 100);
    }

    void Show(const std::optional<TDeviceMode>& mode)
    {
        FMode = mode;
        const TDeviceMode m = mode.value_or(TDeviceMode());
        FillChoices(m);
        int paper = PaperBox->findData(m.PaperSize);
        PaperBox->setCurrentIndex(paper >= 0 ? paper : PaperBox->findData(int(PaperUser)));
        WidthBox->setValue(m.PaperWidth / 10.0);
        LengthBox->setValue(m.PaperLength / 10.0);
        (m.Orientation == OrientLandscape ? Landscape : Portrait)->setChecked(true);
        CopiesBox->setValue(std::max(1, m.Copies));
        CollateBox->setChecked(m.Collate != 0);
        DuplexBox->setCurrentIndex(std::max(0, DuplexBox->findData(m.Duplex)));
        ColorBox->setCurrentIndex(std::max(0, ColorBox->findData(m.Color)));
        for (QWidget* w : std::initializer_list<QWidget*>{PaperBox, Portrait, Landscape, CopiesBox, CollateBox,
                                                          DuplexBox, ColorBox, SourceBox, QualityBox, ScaleBox})
            w->setEnabled(mode.has_value());
        SourceBox->setEnabled(mode && (m.Fields & DmDefaultSource));
        QualityBox->setEnabled(mode && (m.Fields & DmPrintQuality));
        ScaleBox->setEnabled(mode && (m.Fields & DmScale));
        CopiesBox->setEnabled(mode && (m.Fields & DmCopies));
        CollateBox->setEnabled(mode && (m.Fields & DmCollate));
        Portrait->setEnabled(mode && (m.Fields & DmOrientation));
        Landscape->setEnabled(mode && (m.Fields & DmOrientation));
        EnableSize();
    }

    TPrinter& FPrinter;
    std::optional<TDeviceMode> FMode;
};

} // namespace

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
        printer.ApplyDeviceMode();
    }
    return true;
}
