#pragma once
// The print dialog "Drucken ...": the print mode (same content, serial-print records, video
// labels), the number of labels and the copies of each, the record range, cut marks or cut lines
// with their width and colour, and the four counters A to D of this job. It shows the current
// printer and how many labels and sheets the job will print.
//
// Contract:
//   - The dialog reads the print settings, the counters of the AutoText placeholders and the
//     sheet's copies and cut settings when it opens, and writes the program's print settings,
//     the number of same-content labels and the counters only on OK.
//   - OK is enabled only while the job has labels to print. The sheet count is the total over the
//     usable labels of a sheet; a format without usable labels shows "0" (no division by zero).
//   - On OK each counter whose first step already passes its end is asked about ("Warnung!");
//     No puts the focus on that counter's end value and the dialog stays open. A counter without
//     end, with end 0 or with step 0 is never asked about, nor one whose first step lands on its
//     end (the same rule as the sheet dialog's).
//   - A value outside an input's range is refused with "Fehlerhafter Wert!"; the record range
//     moves such values into its range instead.
//   - The cassette chooser and the serial-print options are services of the data sources; the
//     program sets them at start-up. Without them their buttons are disabled.
#include "drawing/ColorStuff.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QToolButton;
class TFloatInput;
class TIntInput;
class TLayoutBlatt;
class TZanColorBox;

// The number of labels of the same content, 1 at program start; the dialog keeps the last one.
extern int PrintSameContentLabels;

// The counts the dialog shows for labels of one content, copies of each and the usable labels of
// a sheet.
struct TPrintCounts {
    int Total = 0;     // labels printed, copies included
    int Sheets = 0;    // sheets needed (a started sheet counts)
    QString LabelText; // the total
    QString SheetText; // total / usable with one decimal, "0" when nothing can be printed
    bool OkEnabled = false;
};
TPrintCounts ComputePrintCounts(int labels, int copies, int usablePerSheet);

// The number of labels raised to the next whole sheet; a number of whole sheets grows by one
// sheet. Unchanged when a sheet has no usable label.
int AddSheetOfLabels(int count, int usablePerSheet);

// The lines of the question about a counter that never reaches its end.
QStringList CounterWarningLines(int counter, int start, int step, int end);

class TDlgDrucken : public QDialog {
    Q_OBJECT
public:
    TDlgDrucken(TLayoutBlatt& sheet, bool serialAvailable, bool dataPageActive, bool videoPossible,
                QWidget* parent = nullptr);
    ~TDlgDrucken() override;

    // The dialog for the sheet; true on OK (the print settings are then set).
    static bool Execute(TLayoutBlatt& sheet, bool serialAvailable, bool dataPageActive, bool videoPossible,
                        QWidget* parent = nullptr);

    // Services of the data sources, set at start-up: the cassette chooser on the chosen
    // identifiers (true on OK) and the serial-print options dialog.
    static std::function<bool(QWidget* parent, QStringList& cassettes)> ChooseCassettes;
    static std::function<void(QWidget* parent)> SerialOptions;
    // Called with the dialog just before it is shown (tests drive it through this).
    static std::function<void(TDlgDrucken&)> OnShow;

    // The question "Warnung!" (Yes true); a test may answer it instead.
    std::function<bool(const QStringList& lines)> AskContinue;

    // Parts for the program and its tests.
    int Mode() const;
    void SetMode(int mode);
    TIntInput* LabelsInput() const { return FLabels; }
    TIntInput* CopiesInput() const { return FCopies; }
    TIntInput* FromInput() const { return FFrom; }
    TIntInput* ToInput() const { return FTo; }
    QRadioButton* AllRecordsRadio() const { return FAllRecords; }
    QRadioButton* RangeRadio() const { return FRange; }
    QPushButton* OkButton() const { return FOk; }
    QToolButton* AddSheetButton() const { return FAddSheet; }
    QToolButton* CutMarksButton() const { return FCutMarks; }
    QToolButton* CutLinesButton() const { return FCutLines; }
    TFloatInput* WidthInput() const { return FWidth; }
    QLabel* PrinterLabel() const { return FPrinterName; }
    QLabel* LabelCountLabel() const { return FLabelCount; }
    QLabel* SheetCountLabel() const { return FSheetCount; }
    TIntInput* CounterInput(int counter, int part) const; // part 0 start, 1 end, 2 step, 3 current
    QCheckBox* CounterKeep(int counter) const { return FCounters[size_t(counter)].Keep; }
    QWidget* CounterStartButton(int counter) const;

    // Recomputes the label and sheet counts and the OK button.
    void UpdateCounts();
    // Minimum, maximum and hints of the record range.
    void SetupRecordRange();

    void accept() override;

private:
    struct TCounterParts {
        TIntInput* Start = nullptr;
        TIntInput* End = nullptr;
        TIntInput* Step = nullptr;
        TIntInput* Current = nullptr;
        QPushButton* SetToStart = nullptr;
        QCheckBox* Keep = nullptr;
    };

    QWidget* BuildModes(bool serialAvailable, bool videoPossible);
    QWidget* BuildOptions();
    QWidget* BuildCounter(int counter);
    void LoadValues(bool dataPageActive, bool serialAvailable, bool videoPossible);
    void StoreValues();
    bool CheckCounters();
    void EnablePanels();
    int LabelsOfMode() const;
    void FillCassetteList();
    void ChooseCassetteList();
    void ShowSerialOptions();
    void FromChanged();
    void ToChanged();
    void CutButtonToggled(QToolButton* button, bool down);
    void ChangePrinter();
    void RangeError(const QString& minValue, const QString& maxValue);
    void WireRangeError(TIntInput* input);

    TLayoutBlatt& FSheet;
    QStringList FCassettes;
    QLabel* FPrinterName = nullptr;
    QRadioButton* FSame = nullptr;
    QRadioButton* FSerial = nullptr;
    QRadioButton* FVideo = nullptr;
    QWidget* FSamePanel = nullptr;
    QWidget* FSerialPanel = nullptr;
    QWidget* FVideoPanel = nullptr;
    QWidget* FRangePanel = nullptr;
    TIntInput* FLabels = nullptr;
    QToolButton* FAddSheet = nullptr;
    QRadioButton* FAllRecords = nullptr;
    QRadioButton* FRange = nullptr;
    TIntInput* FFrom = nullptr;
    TIntInput* FTo = nullptr;
    QPushButton* FOptions = nullptr;
    QListWidget* FCassetteList = nullptr;
    QPushButton* FChooseCassettes = nullptr;
    TIntInput* FCopies = nullptr;
    QToolButton* FCutMarks = nullptr;
    QToolButton* FCutLines = nullptr;
    QWidget* FLinePanel = nullptr;
    TFloatInput* FWidth = nullptr;
    TZanColorBox* FColor = nullptr;
    std::array<TCounterParts, 4> FCounters;
    QLabel* FLabelCount = nullptr;
    QLabel* FSheetCount = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
};
