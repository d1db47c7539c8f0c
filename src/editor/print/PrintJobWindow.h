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
//   - From the job's start to its end (BeginUninterrupted to EndUninterrupted) an input guard
//     (platform/vcl/InputGuard.h) turns away keys, mouse buttons, the wheel, context menus, drops
//     and requests to close a window, wherever they go, as a modal job turns them away: what came
//     meanwhile is dropped at the end, not delivered afterwards. While the printer finishes the
//     document the windows repaint at most every RepaintInterval milliseconds of that work
//     (other events waiting are delivered then).
#include "editor/print/PrintEngine.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

class TInputGuard;

class TWindowPrintJobHost : public TPrintJobHost {
public:
    static constexpr int RepaintInterval = 50;

    explicit TWindowPrintJobHost(QWidget* owner = nullptr);
    ~TWindowPrintJobHost() override;

    void TakeCutFlags(bool cutMarks, bool cutLines) override;
    bool AskStartPosition(const TEtikettenBlatt& format, int& start) override;
    void ShowStatus(const QString& text) override;
    void HideStatus() override;
    void BeginUninterrupted() override;
    void KeepPainted() override;
    void EndUninterrupted() override;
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
    std::unique_ptr<TInputGuard> FInputGuard; // while uninterrupted
    QElapsedTimer FPainted;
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
