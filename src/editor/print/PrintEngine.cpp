// The print engine: jobs, modes, the sheet walk and the write-back of counters.
#include "editor/print/PrintEngine.h"

#include "base/ProgressLine.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/DocumentState.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/BilderBasis.h"
#include "drawing/GdiPStuff.h"
#include "editor/print/ZanPrinters.h"
#include "text/AutoText.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <limits>

TPrintSettings PrintSettings;

namespace {

// Source kind of pictures that come from serial-print data fields.
constexpr int PictureSourceSerial = 3;

// Runs a clean-up step on a way out that an exception may already be taking: a second failure
// there must not replace the first one (nor end the program).
template <class F>
void Quietly(F&& step)
{
    try {
        step();
    } catch (...) {
    }
}

// The printer seen in tenths of a millimetre from the corner of the paper: its page transform
// scaled by the resolution, so that the drawing context's device units are tenths of a
// millimetre on the apparent page (a job printed at a scale included).
class TTenthMMTarget : public TPrintTarget {
public:
    explicit TTenthMMTarget(TPrinter& printer) : FPrinter(printer) {}
    QPainter* PagePainter() override { return FPrinter.PagePainter(); }
    int ResolutionX() const override { return FPrinter.ResolutionX(); }
    int ResolutionY() const override { return FPrinter.ResolutionY(); }
    QTransform PageTransform() const override
    {
        return QTransform::fromScale(FPrinter.ResolutionX() / 254.0, FPrinter.ResolutionY() / 254.0)
            * FPrinter.PageTransform();
    }

private:
    TPrinter& FPrinter;
};

} // namespace

QString PrintSheetStatus(int sheet)
{
    return QStringLiteral("Druck von Blatt %1 ...").arg(sheet);
}

QString FinishingStatus()
{
    return QStringLiteral("PDF-Datei wird fertiggestellt ...");
}

// --- the printer as a page sink -------------------------------------------------------------

void TPrinterPageSink::SetUserPaperSize(int width, int height)
{
    FPrinter.SetUserPaperSize(width, height);
}

void TPrinterPageSink::SetOrientation(bool landscape)
{
    FPrinter.SetOrientation(landscape);
}

void TPrinterPageSink::SetTitle(const QString& title)
{
    FPrinter.Title = title;
}

void TPrinterPageSink::BeginDoc()
{
    FPrinter.BeginDoc();
}

void TPrinterPageSink::NewPage()
{
    FPrinter.NewPage(false);
}

void TPrinterPageSink::EndDoc()
{
    FPrinter.EndDoc();
}

void TPrinterPageSink::SetFinishProgress(Printing::TFinishProgress progress)
{
    FPrinter.SetFinishProgress(std::move(progress));
}

bool TPrinterPageSink::Printing() const
{
    return FPrinter.Printing();
}

std::unique_ptr<TMyGraphics> TPrinterPageSink::CreateGraphics()
{
    TTenthMMTarget target(FPrinter);
    if (!target.PagePainter())
        throw EPrinter(QString::fromUtf8(PrinterMsg::NotPrinting));
    return TMyGraphics::CreatePrinter(target, true);
}

// --- cassette files -------------------------------------------------------------------------

namespace {
// Between the caption and the record of a database medium's identifier: no caption holds it.
constexpr QChar IdentifierMark(0x1F);
} // namespace

QString DatabaseCassetteIdentifier(const QString& caption, int record)
{
    return caption + IdentifierMark + QString::number(record);
}

QString CassetteIdentifierCaption(const QString& identifier)
{
    const qsizetype mark = identifier.indexOf(IdentifierMark);
    return mark < 0 ? identifier : identifier.left(mark);
}

int CassetteIdentifierRecord(const QString& identifier)
{
    const qsizetype mark = identifier.indexOf(IdentifierMark);
    if (mark < 0)
        return -1;
    bool ok = false;
    const int record = identifier.mid(mark + 1).toInt(&ok);
    return ok && record >= 0 ? record : -1;
}

TCassetteFilePrintSource::TCassetteFilePrintSource() = default;

TCassetteFilePrintSource::~TCassetteFilePrintSource() = default;

void TCassetteFilePrintSource::Remember()
{
    FShown = std::make_unique<TMediumData>(MediumData);
}

void TCassetteFilePrintSource::Select(const QString& identifier)
{
    if (!ReadCassetteFile(QStringLiteral("K_") + identifier + QStringLiteral(".hwd")))
        MediumData = TMediumData();
}

void TCassetteFilePrintSource::Restore()
{
    if (FShown)
        MediumData = *FShown;
}

// --- the engine -----------------------------------------------------------------------------

struct TPrintEngine::TWalkState {
    explicit TWalkState(const TLayoutBlatt& sheet) : Walk(sheet) {}
    TSheetLabelWalk Walk;
    TGPRectF Region1, Region2;
    std::unique_ptr<TMyGraphics> Graphics;
    int N = 0; // record counter
    int P = 0; // positions counted on this sheet
    int S = 0; // start position
    int C = 0; // copies left of the current label
    int Copies = 1;
    int Usable = 0; // usable positions of a sheet
};

TPrintEngine::TPrintEngine(TLayoutBlatt& sheet, TLabelPainter::TFieldPainter fields, TPrintPageSink& sink,
                           TPrintJobHost& host)
    : FSheet(sheet), FPainter(sheet, std::move(fields)), FSink(sink), FHost(host)
{
}

int TPrintEngine::LabelsToPrint() const
{
    const TPrintSettings& s = PrintSettings;
    qint64 labels = 0;
    switch (s.Mode) {
    case pkSeriendruck: labels = qint64(s.LastRecord) - s.FirstRecord + 1; break;
    case pkVideoEtiketten: labels = s.Cassettes.size(); break;
    default: labels = s.LabelCount; break;
    }
    return int(std::clamp<qint64>(labels * std::clamp(s.Copies, 1, MaxCopies), 0, std::numeric_limits<int>::max()));
}

bool TPrintEngine::RunPrintJob()
{
    auto repaint = qScopeGuard([this] { Quietly([this] { FHost.RepaintLayout(); }); });
    const TPrintSettings& settings = PrintSettings;
    FHost.TakeCutFlags(settings.CutMarks, settings.CutLines);
    const TEtikettenBlatt& format = FSheet.Format();
    int start = 0;
    if (!FHost.AskStartPosition(format, start))
        return false;

    AutoTextPrintTime = AutoTextNow ? AutoTextNow() : 0;
    AutoTextPrintDate = FSheet.GetPrintDate();
    AutoTextCopies = std::clamp(settings.Copies, 1, MaxCopies);
    FSheet.CountLabels();
    if (FSheet.GetUsableLabelCount() <= 0) {
        FHost.ReportNoPrintableLabel();
        return false;
    }

    FSink.SetUserPaperSize(format.BlattBreite, format.BlattHoehe);
    FSink.SetOrientation(FSheet.PrintLandscape());
    FSink.SetTitle(FHost.DocumentName());

    {
        TSeriendruckInfo* serial = SeriendruckInfo;
        PrintingActive = true;
        if (serial)
            serial->PrintingActive = true;
        FFinishRun = false;
        auto cleanUp = qScopeGuard([&] {
            PrintingActive = false;
            if (serial)
                serial->PrintingActive = false;
            Quietly([this] { FSink.SetFinishProgress({}); });
            Quietly([this] { FHost.SetBusyCursor(false); });
            Quietly([this] { FHost.HideStatus(); });
            Quietly([this] { FHost.EndUninterrupted(); });
        });
        FHost.BeginUninterrupted();
        FHost.SetBusyCursor(true);
        FHost.ShowStatus(QString());
        FFieldCount = std::max(0, FHost.FieldCount());
        const qint64 steps = qint64(FFieldCount) * LabelsToPrint() * (format.HasTwoLabelKinds() ? 2 : 1);
        ProgressLine().Start(int(std::min<qint64>(steps, std::numeric_limits<int>::max())), true, true);

        FSink.SetFinishProgress([this](qint64 done, qint64 total) { ShowFinishing(done, total); });
        FSink.BeginDoc();
        // The document ends on every way out; after a failure the first error is the one that
        // goes on.
        auto endDoc = qScopeGuard([this] {
            if (FSink.Printing())
                Quietly([this] { FSink.EndDoc(); });
        });
        switch (settings.Mode) {
        case pkSeriendruck: PrintSerial(start); break;
        case pkVideoEtiketten: PrintVideoLabels(start); break;
        default: PrintSameContent(start); break;
        }
        endDoc.dismiss();
        FSink.EndDoc();
    }
    WriteBackCounters();
    return true;
}

void TPrintEngine::WriteBackCounters()
{
    bool changed = false;
    for (int i = 0; i < int(AutoTextCounters.size()); ++i) {
        const TAutoTextCounter& c = AutoTextCounters[size_t(i)];
        if (c.Keep && c.Current != FSheet.GetCounterValue(i)) {
            FSheet.SetCounterValue(i, c.Current);
            changed = true;
        }
    }
    if (changed) {
        DocumentModified = true;
        FHost.SaveDocument();
    }
}

void TPrintEngine::PrintSameContent(int start)
{
    const int count = PrintSettings.LabelCount;
    PrintSheets(0, start, [count](int n) { return n < count; });
}

void TPrintEngine::PrintSerial(int start)
{
    TSeriendruckInfo* serial = SeriendruckInfo;
    if (!serial)
        return;
    const int position = serial->CurrentPos();
    const bool names = serial->ShowFieldNames;
    serial->ShowFieldNames = false;
    auto restore = qScopeGuard([&] {
        serial->SetCurrentPos(position);
        serial->ShowFieldNames = names;
        Quietly([] { ReloadPicturesBySource(PictureSourceSerial); });
    });
    // The range as chosen, within the records the list holds now.
    const int last = std::min(PrintSettings.LastRecord, serial->GetFilteredCount() - 1);
    PrintSheets(std::max(0, PrintSettings.FirstRecord), start, [serial, last](int n) {
        if (n > last)
            return false;
        serial->SetCurrentPos(n);
        return true;
    });
}

void TPrintEngine::PrintVideoLabels(int start)
{
    if (!FCassettes)
        return;
    const QStringList chosen = PrintSettings.Cassettes;
    FCassettes->Remember();
    auto restore = qScopeGuard([this] { Quietly([this] { FCassettes->Restore(); }); });
    PrintSheets(0, start, [this, &chosen](int n) {
        if (n < 0 || n >= chosen.size())
            return false;
        FCassettes->Select(chosen[n]);
        return true;
    });
}

void TPrintEngine::PrintSheets(int first, int start, const TNextRule& next)
{
    FSheetNumber = 1;
    FHost.ShowStatus(PrintSheetStatus(1));
    FSheet.CountLabels();
    TWalkState w(FSheet);
    FSheet.Format().GetKindRects(FSheet.Rotated, w.Region1, w.Region2);
    w.N = first;
    w.S = std::max(0, start);
    w.Copies = std::clamp(PrintSettings.Copies, 1, MaxCopies);
    w.C = w.Copies;
    w.Usable = FSheet.GetUsableLabelCount();
    FPainter.CutMarks = PrintSettings.CutMarks;
    FPainter.CutLines = PrintSettings.CutLines;
    FPainter.CutLineWidth = PrintSettings.LineWidth;
    FPainter.CutLineColor = PrintSettings.LineColor;
    FPainter.OnPaper = true;
    FPainter.NewPage();
    // Without a printable position no sheet would ever take a label.
    if (w.Usable <= 0 || !next(w.N))
        return;
    w.Graphics = FSink.CreateGraphics();
    const bool twoKinds = !w.Walk.Kind2().empty();
    for (;;) {
        if (w.P >= w.Usable)
            EndPrintPage(w);
        for (const TSheetLabel& label : w.Walk.Kind1()) {
            // A position the printer cannot reach is skipped and not counted; so is the label of
            // the second kind that belongs to the next counted position.
            if (!label.Printable)
                continue;
            if (twoKinds)
                PrintSecondLabel(w);
            if (!PrintOneLabel(w, label, next)) {
                w.Graphics.reset();
                return;
            }
        }
    }
}

bool TPrintEngine::PrintOneLabel(TWalkState& w, const TSheetLabel& label, const TNextRule& next)
{
    if (w.P >= w.S) {
        const TEtikettenBlatt& format = FSheet.Format();
        ReloadPicturesBySource(PictureSourceSerial);
        FPainter.PaintLabel(*w.Graphics, FSheet.GetBereich(0), label.Rect, w.Region1, label.Row, label.Column,
                            *format.Etikett1, format.Form);
        StepProgress();
        if (--w.C == 0) {
            ++w.N;
            AdvanceAutoTextCounters();
            w.C = w.Copies;
            if (!next(w.N))
                return false;
        }
    }
    ++w.P;
    return true;
}

void TPrintEngine::PrintSecondLabel(TWalkState& w)
{
    if (w.P < w.S)
        return;
    const TSheetLabel* label = w.Walk.SecondLabelFor(w.P);
    const TEtikettenBlatt& format = FSheet.Format();
    if (!label || !label->Printable || !format.Etikett2)
        return;
    ReloadPicturesBySource(PictureSourceSerial);
    FPainter.PaintLabel(*w.Graphics, FSheet.GetBereich(1), label->Rect, w.Region2, label->Row, label->Column,
                        *format.Etikett2, format.Form);
    StepProgress();
}

void TPrintEngine::EndPrintPage(TWalkState& w)
{
    w.Graphics.reset();
    FSink.NewPage();
    FPainter.NewPage();
    w.Graphics = FSink.CreateGraphics();
    w.P = 0;
    w.S = 0;
    ++FSheetNumber;
    // The printer finished a part of the document before the page: printing goes on where it was.
    if (FFinishRun) {
        FFinishRun = false;
        ProgressLine().Start(FPrintLine.first, true, true);
        ProgressLine().SetPosition(FPrintLine.second);
    }
    FHost.ShowStatus(PrintSheetStatus(FSheetNumber));
}

void TPrintEngine::StepProgress()
{
    if (FFieldCount > 0)
        ProgressLine().SetPosition(ProgressLine().Position() + FFieldCount);
}

// The printer's work after the last page: the status text says that the file is being finished,
// the progress line runs once more from 0 to its end with that work. A failure of the display
// never stops the work.
void TPrintEngine::ShowFinishing(qint64 done, qint64 total)
{
    constexpr int Steps = 1000;
    Quietly([&] {
        if (!FFinishRun) {
            FFinishRun = true;
            FPrintLine = {ProgressLine().Maximum(), ProgressLine().Position()};
            FHost.ShowStatus(FinishingStatus());
            ProgressLine().Start(Steps, true, false);
        }
        const double part = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 1.0;
        ProgressLine().SetPosition(int(std::lround(part * Steps)));
        FHost.KeepPainted();
    });
}
