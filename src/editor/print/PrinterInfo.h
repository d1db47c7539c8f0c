#pragma once
// The printer information dialog "Informationen des aktuellen Druckers": the device data of a
// printer in portrait and in landscape. Choosing another printer in its list makes that printer
// the program's current one and shows its data.
//
// Contract:
//   - Sizes come from the printer's metrics of each orientation: sheet width and height are the
//     physical size over the resolution, the printable size the printable pixels over the
//     resolution, both in whole millimetres; the four unprintable margins in millimetres with
//     two decimals, left and top from the printable area's offset, right and bottom from what
//     remains. The metrics of each orientation are already turned, so the landscape margins
//     need no exchange.
//   - The printer's orientation is put back after the data were read, also when reading fails.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
namespace Printing {
struct TPrinterMetrics;
}

// The texts of one orientation group.
struct TPrinterInfoTexts {
    QString SheetWidth, SheetHeight;         // "%d mm"
    QString PrintableWidth, PrintableHeight; // "%d mm"
    QString ResolutionX, ResolutionY;        // "%d DPI / %5.2f Px/mm"
    QString Left, Top, Bottom, Right;        // "%5.2f mm"
};
TPrinterInfoTexts PrinterInfoTexts(const Printing::TPrinterMetrics& metrics);
// "Plotter", "Raster-Anzeige", "Raster-Drucker", …; empty for an unknown technology.
QString PrinterTechnologyName(int technology);

class TDlgPrinterInfo : public QDialog {
    Q_OBJECT
public:
    explicit TDlgPrinterInfo(QWidget* parent = nullptr);

    // True on OK.
    static bool Execute(QWidget* parent = nullptr);
    static std::function<void(TDlgPrinterInfo&)> OnShow;

    // Reads the current printer's data into the dialog.
    void FillInfo();

    QComboBox* PrinterList() const { return FPrinters; }
    QLabel* Technology() const { return FTechnology; }
    QLabel* Rotation() const { return FRotation; }
    // Group 0 portrait, 1 landscape; the texts shown.
    const TPrinterInfoTexts& Shown(int group) const { return FShown[group]; }

private:
    QWidget* BuildGroup(int group, const QString& caption);

    QComboBox* FPrinters;
    QLabel* FTechnology;
    QLabel* FRotation;
    QLabel* FValues[2][10] = {};
    TPrinterInfoTexts FShown[2];
};
