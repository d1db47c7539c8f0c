#pragma once
// The print engine: puts the label areas of the document onto every label position of the sheet
// format, sheet after sheet, from a start position the user chose. Three modes: the same
// content on a number of labels, one label per serial-print record of a range, one label per
// chosen video cassette. Each label is printed the set number of times (copies); the AutoText
// counters A to D advance after each label's copies; afterwards counters whose keep flag is set
// are written back into the document, which is then saved.
//
// Contract:
//   - The engine holds no widget. It reaches the printer through TPrintPageSink (the program's
//     printer object in TPrinterPageSink, a recorder in tests) and the window around it through
//     TPrintJobHost (start dialog, status window, cursor, messages, saving).
//   - Positions come from the shared walk over the sheet's labels (document/SheetWalk.h), the
//     same one the sheet view shows: positions the last-row rule refuses are neither printed nor
//     counted. Labels are painted by TLabelPainter::PaintLabel, as on screen.
//   - Once the document has begun on the printer it is ended on every way out; the printing
//     flags are cleared, the cursor and status window put back, the serial-print position and
//     display setting and the shown cassette restored, also when painting or the printer raises
//     (the exception then goes on to the caller). After a failure no counter is written back.
//   - A format none of whose positions can print ends the job before it starts, with a message,
//     instead of feeding empty sheets without end.
//   - The sheet number of the status text is the page being printed; counters advance only for
//     labels that were painted, never for skipped positions.
//   - The job is modal from its first sheet to the end of the document (the PDF printer finishing
//     its file and copying it included): nothing the user does reaches the program meanwhile and
//     nothing cancels it (TPrintJobHost::BeginUninterrupted, from before the status window shows
//     to after it is hidden); the start dialog before and the saving after take input as usual.
//   - While the printer finishes the document after the last page (the PDF printer finishing its
//     file), the status text says so and the progress line follows that work to its end. A printer
//     that finishes a part of the document between two pages shows it alike; then the sheet's
//     status and the progress line of the printing come back where they were.
#include "document/SheetWalk.h"
#include "editor/print/LabelPainting.h"
#include "platform/printing/PrintBackend.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class TEtikettenBlatt;
class TLayoutBlatt;
class TMyGraphics;
class TPrinter;
struct TMediumData;

// The print modes: the sheet's print kinds (pkGleicheInhalte, pkSeriendruck, pkVideoEtiketten).

// The print settings of the program, set by the print dialog on OK and read by the engine.
struct TPrintSettings {
    int Mode = 0;        // 0 same content, 1 serial-print records, 2 video labels
    int LabelCount = 1;  // mode 0: the number of labels with the same content
    int Copies = 1;      // copies of each label, 1 to 1000
    int FirstRecord = 0; // mode 1: first and last position in the filtered record list
    int LastRecord = -1;
    QStringList Cassettes; // mode 2: the chosen cassettes' identifiers, in print order
    bool CutMarks = false; // "Schnittmarken"
    bool CutLines = false; // "Schnittlinien"
    float LineWidth = 5;   // of cut marks and lines, tenths of a millimetre
    ARGB LineColor = 0xFF808080;
};

// The program's print settings.
extern TPrintSettings PrintSettings;

// What a print job needs of the printer. Lengths are tenths of a millimetre.
class TPrintPageSink {
public:
    virtual ~TPrintPageSink() = default;
    virtual void SetUserPaperSize(int width, int height) = 0;
    virtual void SetOrientation(bool landscape) = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void BeginDoc() = 0;
    // Ends the current page; the next drawing context is on the new one.
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Where EndDoc tells the work the printer does after the last page (see
    // Printing::TFinishProgress); a sink without such work ignores it.
    virtual void SetFinishProgress(Printing::TFinishProgress /*progress*/) {}
    // True between BeginDoc and EndDoc.
    virtual bool Printing() const = 0;
    // A drawing context on the current page, cleared to white, one world unit a tenth of a
    // millimetre from the corner of the paper. Freed before the next page begins.
    virtual std::unique_ptr<TMyGraphics> CreateGraphics() = 0;
};

// The program's printer object as the sink of print jobs.
class TPrinterPageSink : public TPrintPageSink {
public:
    explicit TPrinterPageSink(TPrinter& printer) : FPrinter(printer) {}
    void SetUserPaperSize(int width, int height) override;
    void SetOrientation(bool landscape) override;
    void SetTitle(const QString& title) override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void SetFinishProgress(Printing::TFinishProgress progress) override;
    bool Printing() const override;
    std::unique_ptr<TMyGraphics> CreateGraphics() override;

private:
    TPrinter& FPrinter;
};

// What a print job needs of the window around it. The defaults do nothing (a job without a
// window): start at position 0, no name, nothing saved.
class TPrintJobHost {
public:
    virtual ~TPrintJobHost() = default;
    // The print job's cut-mark and cut-line choice becomes the sheet view's.
    virtual void TakeCutFlags(bool /*cutMarks*/, bool /*cutLines*/) {}
    // The label where printing starts (0-based, in print order); false cancels the job.
    virtual bool AskStartPosition(const TEtikettenBlatt& /*format*/, int& start)
    {
        start = 0;
        return true;
    }
    // The status window with this text (empty: shown without text).
    virtual void ShowStatus(const QString& /*text*/) {}
    virtual void HideStatus() {}
    // The job runs to its end without the user: from BeginUninterrupted to EndUninterrupted input
    // to the program's windows and requests to close them are turned away; KeepPainted, called
    // often while the printer finishes the document, lets the windows repaint.
    virtual void BeginUninterrupted() {}
    virtual void KeepPainted() {}
    virtual void EndUninterrupted() {}
    virtual void SetBusyCursor(bool /*busy*/) {}
    // The document's name, the job's title.
    virtual QString DocumentName() { return {}; }
    // The number of fields of the document, for the progress line.
    virtual int FieldCount() { return 0; }
    // Saves the document after counters were written back (the save dialog for a new one).
    virtual void SaveDocument() {}
    virtual void RepaintLayout() {}
    // No position of the format lies in the printer's printable area.
    virtual void ReportNoPrintableLabel() {}
};

// The chosen cassettes of the video label mode, as the current data source loads them.
class TPrintCassettes {
public:
    virtual ~TPrintCassettes() = default;
    // Remembers the cassette shown now; called before the first Select.
    virtual void Remember() = 0;
    // Makes the cassette of that identifier (one of the chosen ones) the current cassette.
    virtual void Select(const QString& identifier) = 0;
    // Brings back the cassette that was shown before.
    virtual void Restore() = 0;
};

// The identifier of a medium of a sibling database among the chosen cassettes: its caption and
// its record (the database's own id), so that the engine loads it by its record and the print
// dialog shows its caption. A cassette file's identifier is its caption alone.
QString DatabaseCassetteIdentifier(const QString& caption, int record);
// The caption of an identifier, and its record (-1 for a cassette file).
QString CassetteIdentifierCaption(const QString& identifier);
int CassetteIdentifierRecord(const QString& identifier);

// The chosen cassettes as cassette files ("K_" + identifier + ".hwd" in the cassette folder).
// A file that cannot be read gives an empty cassette, never the data of the one before.
class TCassetteFilePrintSource : public TPrintCassettes {
public:
    TCassetteFilePrintSource();
    ~TCassetteFilePrintSource() override;
    void Remember() override;
    void Select(const QString& identifier) override;
    void Restore() override;

private:
    std::unique_ptr<TMediumData> FShown;
};

class TPrintEngine {
public:
    // Answers whether a label is to be printed for the record counter n; may make n's record or
    // cassette current.
    using TNextRule = std::function<bool(int n)>;

    TPrintEngine(TLayoutBlatt& sheet, TLabelPainter::TFieldPainter fields, TPrintPageSink& sink, TPrintJobHost& host);

    // The data source of video labels; without one that mode prints nothing.
    void SetCassettes(TPrintCassettes* cassettes) { FCassettes = cassettes; }

    // One job with the print settings: start position, paper, the mode's walk, counters written
    // back. False when it was cancelled or could not start; an exception of the printer or of a
    // field goes on to the caller after the clean-up.
    bool RunPrintJob();

    // The modes, from a start position; the job must have begun.
    void PrintSameContent(int start);
    void PrintSerial(int start);
    void PrintVideoLabels(int start);
    // The sheet walk: labels for n = first, first + 1, … while the rule accepts them.
    void PrintSheets(int first, int start, const TNextRule& next);

    // The number of sheets the last walk printed on.
    int SheetNumber() const { return FSheetNumber; }

private:
    struct TWalkState;
    void PrintSecondLabel(TWalkState& w);
    bool PrintOneLabel(TWalkState& w, const TSheetLabel& label, const TNextRule& next);
    void EndPrintPage(TWalkState& w);
    void StepProgress();
    void ShowFinishing(qint64 done, qint64 total);
    int LabelsToPrint() const;
    void WriteBackCounters();

    TLayoutBlatt& FSheet;
    TLabelPainter FPainter;
    TPrintPageSink& FSink;
    TPrintJobHost& FHost;
    TPrintCassettes* FCassettes = nullptr;
    int FFieldCount = 0;
    int FSheetNumber = 0;
    bool FFinishRun = false;        // the status shows the printer's work (of a part, or at the end)
    std::pair<int, int> FPrintLine; // the progress line's maximum and position before it
};

// The status text of a sheet: "Druck von Blatt %d ...".
QString PrintSheetStatus(int sheet);
// The status text while the printer finishes the document: "PDF-Datei wird fertiggestellt ...".
QString FinishingStatus();
