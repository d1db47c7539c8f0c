// The printer information dialog.
#include "editor/print/PrinterInfo.h"
#include "base/GermanNumbers.h"

#include "base/Basics.h"
#include "editor/print/ZanPrinters.h"
#include "platform/printing/PrintBackend.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

std::function<void(TDlgPrinterInfo&)> TDlgPrinterInfo::OnShow;

namespace {

QString Millimetres(double mm)
{
    return QString::asprintf("%d mm", int(std::lround(mm)));
}

QString Decimal(const char* format, double value)
{
    return QString::asprintf(format, value).replace(QLatin1Char('.'), GermanNumbers::DecimalComma);
}

} // namespace

QString PrinterTechnologyName(int technology)
{
    static const char* const names[] = {"Plotter",          "Raster-Anzeige", "Raster-Drucker", "Raster-Camera",
                                        "Character Stream", "Metafile",       "Display File"};
    return technology >= 0 && technology < 7 ? QString::fromLatin1(names[technology]) : QString();
}

TPrinterInfoTexts PrinterInfoTexts(const Printing::TPrinterMetrics& m)
{
    const double dpiX = std::max(1, m.DpiX), dpiY = std::max(1, m.DpiY);
    const double width = m.PhysWidth / dpiX * 25.4, height = m.PhysHeight / dpiY * 25.4;
    const double printableWidth = m.HorzRes / dpiX * 25.4, printableHeight = m.VertRes / dpiY * 25.4;
    const double left = m.OffsetX / dpiX * 25.4, top = m.OffsetY / dpiY * 25.4;
    TPrinterInfoTexts t;
    t.SheetWidth = Millimetres(width);
    t.SheetHeight = Millimetres(height);
    t.PrintableWidth = Millimetres(printableWidth);
    t.PrintableHeight = Millimetres(printableHeight);
    t.ResolutionX = QString::asprintf("%d DPI / ", m.DpiX) + Decimal("%5.2f Px/mm", dpiX / 25.4);
    t.ResolutionY = QString::asprintf("%d DPI / ", m.DpiY) + Decimal("%5.2f Px/mm", dpiY / 25.4);
    t.Left = Decimal("%5.2f mm", left);
    t.Top = Decimal("%5.2f mm", top);
    t.Bottom = Decimal("%5.2f mm", height - top - printableHeight);
    t.Right = Decimal("%5.2f mm", width - left - printableWidth);
    return t;
}

TDlgPrinterInfo::TDlgPrinterInfo(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Informationen des aktuellen Druckers"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    FPrinters = new QComboBox(this);
    FTechnology = new QLabel(this);
    FRotation = new QLabel(this);
    top->addWidget(new QLabel(QStringLiteral("Drucker:")), 0, 0);
    top->addWidget(FPrinters, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Drucker-Typ:")), 1, 0);
    top->addWidget(FTechnology, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Drehung bei \"Querformat\":")), 2, 0);
    top->addWidget(FRotation, 2, 1);
    layout->addLayout(top);
    auto* groups = new QHBoxLayout;
    groups->addWidget(BuildGroup(0, QStringLiteral(" Hochformat: ")));
    groups->addWidget(BuildGroup(1, QStringLiteral(" Querformat: ")));
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    FPrinters->addItems(Printer().GetPrinters());
    FPrinters->setCurrentIndex(Printer().GetPrinterIndex());
    connect(FPrinters, &QComboBox::activated, this, [this](int index) {
        Printer().SetPrinterIndex(index);
        FillInfo();
    });
    FillInfo();
}

QWidget* TDlgPrinterInfo::BuildGroup(int group, const QString& caption)
{
    auto* box = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(box);
    const QString captions[] = {QStringLiteral("Blatt-Breite:"),
                                QStringLiteral("Blatt-Höhe:"),
                                QStringLiteral("bedruckbar:"),
                                QStringLiteral("bedruckbar:"),
                                QStringLiteral("Horiz. Auflösung:"),
                                QStringLiteral("Vert. Auflösung:"),
                                QStringLiteral("Links:"),
                                QStringLiteral("Oben:"),
                                QStringLiteral("Unten:"),
                                QStringLiteral("Rechts:")};
    auto* margins = new QGroupBox(QStringLiteral("\"nichtbedruckbare\" Bereiche:"), box);
    auto* marginGrid = new QGridLayout(margins);
    for (int i = 0; i < 10; ++i) {
        FValues[group][i] = new QLabel(box);
        QGridLayout* target = i < 6 ? grid : marginGrid;
        const int row = i < 6 ? i : i - 6;
        target->addWidget(new QLabel(captions[i]), row, 0);
        target->addWidget(FValues[group][i], row, 1);
    }
    grid->addWidget(margins, 6, 0, 1, 2);
    return box;
}

void TDlgPrinterInfo::FillInfo()
{
    TPrinter& printer = Printer();
    FTechnology->setText(PrinterTechnologyName(printer.Technology()));
    FRotation->setText(QStringLiteral("%1°").arg(printer.LandscapeAngle()));
    const bool landscape = printer.GetOrientation();
    const auto restore = qScopeGuard([&] {
        try {
            printer.SetOrientation(landscape);
        } catch (...) {
        }
    });
    for (int group = 0; group < 2; ++group) {
        printer.SetOrientation(group == 1);
        printer.RefreshCapabilities();
        FShown[group] = PrinterInfoTexts(printer.Metrics());
        const TPrinterInfoTexts& t = FShown[group];
        const QString* texts[] = {&t.SheetWidth,  &t.SheetHeight, &t.PrintableWidth, &t.PrintableHeight,
                                  &t.ResolutionX, &t.ResolutionY, &t.Left,           &t.Top,
                                  &t.Bottom,      &t.Right};
        for (int i = 0; i < 10; ++i)
            FValues[group][i]->setText(*texts[i]);
    }
}

bool TDlgPrinterInfo::Execute(QWidget* parent)
{
    TDlgPrinterInfo dialog(parent);
    if (OnShow)
        OnShow(dialog);
    return dialog.exec() == QDialog::Accepted;
}
