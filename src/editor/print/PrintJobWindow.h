#pragma once
// The print command of the main window: the print dialog for the sheet and, on OK, the job on
// the program's printer, with the start dialog, the status window, the hourglass cursor and the
// message about a format without printable labels.
//
// Contract:
//   - TWindowPrintJobHost is the window side of a print job; what belongs to the document
//     (its name, field count, saving, repainting, the sheet view's cut flags) comes from the
//     functions the main window assigns, each optional.
//   - PrintLayout runs nothing when the dialog is cancelled; a printer failure goes on to the
//     caller after the engine's clean-up.
#include "editor/print/PrintEngine.h"

#include <QPointer>
#include <QWidget>

class TWindowPrintJobHost : public TPrintJobHost {
public:
    explicit TWindowPrintJobHost(QWidget* owner = nullptr) : FOwner(owner) {}

    void TakeCutFlags(bool cutMarks, bool cutLines) override;
    bool AskStartPosition(const TEtikettenBlatt& format, int& start) override;
    void ShowStatus(const QString& text) override;
    void HideStatus() override;
    void SetBusyCursor(bool busy) override;
    QString DocumentName() override;
    int FieldCount() override;
    void SaveDocument() override;
    void RepaintLayout() override;
    void ReportNoPrintableLabel() override;

    std::function<void(bool cutMarks, bool cutLines)> OnCutFlags;
    std::function<QString()> OnDocumentName;
    std::function<int()> OnFieldCount;
    std::function<void()> OnSave;
    std::function<void()> OnRepaint;

private:
    QPointer<QWidget> FOwner;
    bool FBusy = false;
};

// The message of a format none of whose labels lies in the printer's printable area.
QStringList NoPrintableLabelLines();

// The print dialog for the sheet (video labels possible with cassettes), then the job on the
// program's printer; false when the dialog was cancelled or the job did not run.
bool PrintLayout(TLayoutBlatt& sheet, const TLabelPainter::TFieldPainter& fields, TPrintJobHost& host,
                 TPrintCassettes* cassettes, bool serialAvailable, bool dataPageActive, QWidget* parent = nullptr);
// The serial-print output ("Druckausgabe"): every filtered record of the serial-print source, one
// label each, without the print dialog, on the program's printer with the cut marks or lines
// given. False when there is no record or the job did not run.
bool PrintSerialOutput(TLayoutBlatt& sheet, const TLabelPainter::TFieldPainter& fields, TPrintJobHost& host,
                       bool cutMarks, bool cutLines);
