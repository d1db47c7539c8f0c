// The print command and the window side of a print job.
#include "editor/print/PrintJobWindow.h"

#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/LayoutBlatt.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/print/ZanPrinters.h"
#include "platform/vcl/InputGuard.h"

#include <QGuiApplication>

// Connects the print engine to the screen. During a job the engine calls the host, which passes
// each request to the start dialog, the status window, the input guard, the cursor or a callback
// that may be unset. The two functions at the end start jobs: each builds a printer sink and an
// engine for a single run, one after the print dialog, the other after filling the global
// PrintSettings itself.
TWindowPrintJobHost::TWindowPrintJobHost(QWidget* owner) : FOwner(owner)
{
}

TWindowPrintJobHost::~TWindowPrintJobHost() = default;

void TWindowPrintJobHost::TakeCutFlags(bool cutMarks, bool cutLines)
{
    if (OnCutFlags)
        OnCutFlags(cutMarks, cutLines);
}

bool TWindowPrintJobHost::AskStartPosition(const TEtikettenBlatt& format, int& start)
{
    return TDlgDruckStart::Execute(format, start, FOwner);
}

void TWindowPrintJobHost::ShowStatus(const QString& text)
{
    if (FrmStatus)
        FrmStatus->ShowStatus(text, false);
}

void TWindowPrintJobHost::HideStatus()
{
    if (FrmStatus)
        FrmStatus->HideStatus(true);
}

void TWindowPrintJobHost::BeginUninterrupted()
{
    // A repeated call keeps the guard already in place, so one EndUninterrupted is enough to
    // release it.
    if (!FInputGuard)
        FInputGuard = std::make_unique<TInputGuard>();
    // An invalid timer lets the first KeepPainted of this job through at once, whatever an earlier
    // job left in it.
    FPainted.invalidate();
}

void TWindowPrintJobHost::KeepPainted()
{
    // With the interval of 50, a call 30 ms after the last repaint returns here, and one at 50 ms
    // goes on.
    if (FPainted.isValid() && FPainted.elapsed() < RepaintInterval)
        return;
    ProcessMessages();
    // Started after the messages are handled, so the time they took does not count towards the
    // interval.
    FPainted.start();
}

void TWindowPrintJobHost::EndUninterrupted()
{
    // What the user sent meanwhile is dropped with the guard's end.
    FInputGuard.reset();
}

void TWindowPrintJobHost::SetBusyCursor(bool busy)
{
    // Qt stacks override cursors, so each set needs exactly one restore. The engine's clean-up
    // passes false even if the job failed before the cursor was set, and that call must not pop a
    // cursor set elsewhere.
    if (busy == FBusy)
        return;
    FBusy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

QString TWindowPrintJobHost::DocumentName()
{
    return OnDocumentName ? OnDocumentName() : QString();
}

int TWindowPrintJobHost::FieldCount()
{
    return OnFieldCount ? OnFieldCount() : 0;
}

void TWindowPrintJobHost::SaveDocument()
{
    if (OnSave)
        OnSave();
}

void TWindowPrintJobHost::RepaintLayout()
{
    if (OnRepaint)
        OnRepaint();
}

QStringList NoPrintableLabelLines()
{
    return {QStringLiteral("Keines der Etiketten dieses Bogens liegt im"),
            QStringLiteral("bedruckbaren Bereich des Druckers.")};
}

void TWindowPrintJobHost::ReportNoPrintableLabel()
{
    ExtMessage(FOwner, QStringLiteral("Drucken nicht möglich!"), mtError, NoPrintableLabelLines());
}

bool PrintLayout(TLayoutBlatt& sheet, const TLabelPainter::TFieldPainter& fields, TPrintJobHost& host,
                 TPrintCassettes* cassettes, bool serialAvailable, bool dataPageActive, QWidget* parent)
{
    if (!TDlgDrucken::Execute(sheet, serialAvailable, dataPageActive, cassettes != nullptr, parent))
        return false;
    TPrinterPageSink sink(Printer());
    TPrintEngine engine(sheet, fields, sink, host);
    engine.SetCassettes(cassettes);
    return engine.RunPrintJob();
}

bool PrintSerialOutput(TLayoutBlatt& sheet, const TLabelPainter::TFieldPainter& fields, TPrintJobHost& host,
                       bool cutMarks, bool cutLines)
{
    const int count = SeriendruckInfo ? SeriendruckInfo->GetFilteredCount() : 0;
    if (count <= 0)
        return false;
    // Settings not assigned here, such as Copies and LineWidth, keep their present values and
    // apply to this job too.
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 0;
    // Both ends are inclusive: 12 filtered records give the range 0 to 11.
    PrintSettings.LastRecord = count - 1;
    PrintSettings.CutMarks = cutMarks;
    PrintSettings.CutLines = cutLines;
    TPrinterPageSink sink(Printer());
    TPrintEngine engine(sheet, fields, sink, host);
    return engine.RunPrintJob();
}
