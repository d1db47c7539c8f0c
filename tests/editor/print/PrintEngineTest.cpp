// The print engine on a recording page sink: which labels go where on which sheet, with which
// record, cassette and counter values, the skipped and the unprintable positions, the two label
// kinds, turned sheets, the write-back of counters, and the clean-up after a failure.
#include "editor/print/PrintEngine.h"
#include "editor/print/PrintJobWindow.h"

#include "DocTestSupport.h"
#include "TestSupport.h"
#include "base/ProgressLine.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/DocumentState.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "editor/print/ZanPrinters.h"
#include "platform/gdiplus/GpGraphics.h"
#include "text/AutoText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <stdexcept>
#include <utility>

using DocTest::FakePrinter;

namespace {

// A sink that records what the job asks of the printer; its drawing contexts map tenths of a
// millimetre one to one onto a tiny picture, so that a label's device origin is its place on the
// paper. NewPage fails when the page it would start is FailAtPage.
class TRecordingSink : public TPrintPageSink {
public:
    void SetUserPaperSize(int width, int height) override
    {
        Events.push_back(QStringLiteral("paper %1 x %2").arg(width).arg(height));
    }
    void SetOrientation(bool landscape) override
    {
        Events.push_back(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    }
    void SetTitle(const QString& title) override { Events.push_back(QStringLiteral("title ") + title); }
    void BeginDoc() override
    {
        Events.push_back(QStringLiteral("begin"));
        FPrinting = true;
        Page = 1;
    }
    void NewPage() override
    {
        if (Page + 1 == FailAtPage)
            throw EPrinter(QStringLiteral("Papierstau"));
        // The printer's work on a part of the document before the next page.
        if (Page == PartAtPage)
            for (qint64 done : PartWork)
                if (FFinishProgress)
                    FFinishProgress(done, PartWork.back());
        ++Page;
        Events.push_back(QStringLiteral("page"));
    }
    void EndDoc() override
    {
        Events.push_back(QStringLiteral("end"));
        if (AtEnd)
            AtEnd();
        // The printer's work after the last page, told as it goes.
        for (qint64 done : Finishing)
            if (FFinishProgress)
                FFinishProgress(done, Finishing.back());
        FPrinting = false;
    }
    void SetFinishProgress(Printing::TFinishProgress progress) override { FFinishProgress = std::move(progress); }
    bool Printing() const override { return FPrinting; }
    std::unique_ptr<TMyGraphics> CreateGraphics() override
    {
        EXPECT_TRUE(FPrinting) << "a drawing context outside the job";
        if (AtFirstSheet && Page == 1)
            std::exchange(AtFirstSheet, nullptr)();
        FPainter.reset();
        FPainter = std::make_unique<QPainter>(&FCanvas);
        return TMyGraphics::CreateCanvas(FPainter.get(), true, true);
    }

    QStringList Events;
    int Page = 0;
    int FailAtPage = 0;
    std::vector<qint64> Finishing;      // what EndDoc tells of its work after the last page
    std::vector<qint64> PartWork;       // what NewPage tells of its work before the page after PartAtPage
    int PartAtPage = 0;
    std::function<void()> AtFirstSheet; // once, when the first sheet's drawing context is made
    std::function<void()> AtEnd;        // when the document ends

private:
    Printing::TFinishProgress FFinishProgress;
    bool FPrinting = false;
    QImage FCanvas{4, 4, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<QPainter> FPainter;
};

class TRecordingHost : public TPrintJobHost {
public:
    void TakeCutFlags(bool marks, bool lines) override
    {
        CutMarks = marks;
        CutLines = lines;
    }
    bool AskStartPosition(const TEtikettenBlatt&, int& start) override
    {
        start = Start;
        return !Cancel;
    }
    void ShowStatus(const QString& text) override
    {
        Statuses << text;
        Lines.emplace_back(ProgressLine().Position(), ProgressLine().Maximum());
    }
    void HideStatus() override
    {
        ++Hides;
        Statuses << QStringLiteral("hidden");
    }
    void BeginUninterrupted() override { Statuses << QStringLiteral("uninterrupted"); }
    void KeepPainted() override { Painted.push_back(ProgressLine().Percentage()); }
    void EndUninterrupted() override { Statuses << QStringLiteral("interruptible"); }
    void SetBusyCursor(bool busy) override { Busy = busy; }
    QString DocumentName() override { return QStringLiteral("Adressen.twl"); }
    int FieldCount() override { return 2; }
    void SaveDocument() override
    {
        ++Saves;
        SavedModified = DocumentModified;
    }
    void RepaintLayout() override { ++Repaints; }
    void ReportNoPrintableLabel() override { ++NoLabelReports; }

    int Start = 0;
    bool Cancel = false;
    bool CutMarks = false, CutLines = false;
    QStringList Statuses;
    std::vector<std::pair<int, int>> Lines; // the progress line's position and maximum at each status
    std::vector<int> Painted;               // the progress line's percentage at each repaint
    int Hides = 0;
    bool Busy = false;
    int Saves = 0;
    bool SavedModified = false;
    int Repaints = 0;
    int NoLabelReports = 0;
};

class TFakeCassettes : public TPrintCassettes {
public:
    void Remember() override { Calls << QStringLiteral("remember"); }
    void Select(const QString& id) override
    {
        Calls << id;
        Current = id;
    }
    void Restore() override
    {
        Calls << QStringLiteral("restore");
        Current = QStringLiteral("shown");
    }
    QStringList Calls;
    QString Current = QStringLiteral("shown");
};

// What the field painter saw at each label.
struct TLabel {
    int Page;
    QPointF Origin; // tenths of a millimetre on the paper
    int Area;       // 0 or 1
    int Record;
    int CounterA;
    QString Cassette;
    bool operator==(const TLabel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TLabel& l)
{
    return os << "{page " << l.Page << " at " << l.Origin.x() << "," << l.Origin.y() << " area " << l.Area << " record "
              << l.Record << " A " << l.CounterA << "}";
}

// A sheet of 2 x 7 labels of 100 x 40 mm from (5, 5) mm on A4 paper, installed with its areas;
// a serial-print source of eight records; counter A starting at 10, step 1.
class PrintEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFormat.PapierArt = paFrei;
        FFormat.BlattBreite = 2100;
        FFormat.BlattHoehe = 2970;
        TEtikettenInfo& e = *FFormat.Etikett1;
        e.Breite = 1000;
        e.Hoehe = 400;
        e.Spalten = 2;
        e.Reihen = 7;
        e.SpAbst = 0;
        e.ReiAbst = 0;
        e.RandLinks = 50;
        e.RandOben = 50;
        Sheet.SetFormat(&FFormat);
        Sheet.UpdateBereiche(true);
        Sheet.LastRowRule = true;
        for (int i = 0; i < 4; ++i)
            Sheet.Counters[size_t(i)] = TLayoutCounter{1, CounterNoEnd, 0, 1, false};
        TWK_SeriendruckStart();
        SeriendruckInfo->InitTextSource({"Name"});
        SeriendruckInfo->NamesInFirstLine = false;
        SeriendruckInfo->LoadRecords(QStringList({"A", "B", "C", "D", "E", "F", "G", "H"}));
        SeriendruckInfo->SetCurrentPos(6);
        SeriendruckInfo->ShowFieldNames = true;
        AutoTextCounters = {};
        AutoTextCounters[0] = {10, 10, AutoTextNoEnd, 1, false};
        PrintSettings = TPrintSettings();
        DocumentModified = false;
    }
    void TearDown() override
    {
        Sheet.SetFormat(nullptr);
        TWK_SeriendruckEnd();
        AutoTextCounters = {};
        PrintSettings = TPrintSettings();
        DocumentModified = false;
    }

    TPrintEngine Engine(TPrintJobHost* host = nullptr)
    {
        TPrintEngine engine(
            Sheet,
            [this](TGPGraphics& g, const TLayoutBereich* area) {
                EXPECT_TRUE(PrintingActive);
                EXPECT_TRUE(SeriendruckInfo->PrintingActive);
                if (FailAtLabel >= 0 && int(Labels.size()) == FailAtLabel)
                    throw std::runtime_error("Feld kaputt");
                Labels.push_back({Sink.Page, g.WorldToDevice().map(QPointF(0, 0)),
                                  area == Sheet.GetSecondBereich() ? 1 : 0, SeriendruckInfo->GetCurrentPos(),
                                  AutoTextCounters[0].Current, Cassettes.Current});
            },
            Sink, host ? *host : Host);
        engine.SetCassettes(&Cassettes);
        return engine;
    }
    bool Run()
    {
        TPrintEngine engine = Engine();
        return engine.RunPrintJob();
    }
    // The pages and origins of the labels.
    std::vector<std::pair<int, QPointF>> Places() const
    {
        std::vector<std::pair<int, QPointF>> places;
        for (const TLabel& l : Labels)
            places.emplace_back(l.Page, l.Origin);
        return places;
    }
    // Row r, column k (from 1) of the grid.
    static QPointF At(int r, int k) { return QPointF(50 + (k - 1) * 1000, 50 + (r - 1) * 400); }

    bool FPools = (TexturesStart(), true);
    TEtikettenBlatt FFormat;
    TLayoutBlatt Sheet;
    FakePrinter Printer{0};
    TRecordingSink Sink;
    TRecordingHost Host;
    TFakeCassettes Cassettes;
    std::vector<TLabel> Labels;
    int FailAtLabel = -1;
};

} // namespace

TEST_F(PrintEngine, CopiesRepeatEachLabelAndCountersStepAfterTheLastCopy)
{
    PrintSettings.LabelCount = 5;
    PrintSettings.Copies = 3;
    ASSERT_TRUE(Run());
    ASSERT_EQ(Labels.size(), 15u);
    std::vector<int> counters;
    for (const TLabel& l : Labels)
        counters.push_back(l.CounterA);
    EXPECT_EQ(counters, (std::vector<int>{10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}));
    // 14 positions on a sheet: the 15th label starts the second sheet at its first position.
    EXPECT_EQ(Labels[13].Page, 1);
    EXPECT_EQ(Labels[13].Origin, At(7, 2));
    EXPECT_EQ(Labels[14].Page, 2);
    EXPECT_EQ(Labels[14].Origin, At(1, 1));
    EXPECT_EQ(Sink.Events,
              QStringList({"paper 2100 x 2970", "portrait", "title Adressen.twl", "begin", "page", "end"}));
    EXPECT_EQ(Host.Statuses,
              QStringList(
                  {"uninterrupted", "", "Druck von Blatt 1 ...", "Druck von Blatt 2 ...", "hidden", "interruptible"}));
    EXPECT_EQ(AutoTextCounters[0].Current, 15) << "the print counters keep their advanced values";
}

TEST_F(PrintEngine, StartPositionLeavesTheFirstPositionsOfTheFirstSheetEmpty)
{
    PrintSettings.LabelCount = 12;
    Host.Start = 4;
    ASSERT_TRUE(Run());
    ASSERT_EQ(Labels.size(), 12u);
    // Sheet 1 from its fifth position (row 3, column 1) to the end: ten labels.
    EXPECT_EQ(Labels[0].Origin, At(3, 1));
    EXPECT_EQ(Labels[9].Origin, At(7, 2));
    EXPECT_EQ(Labels[9].Page, 1);
    // Sheet 2 from its first position.
    EXPECT_EQ(Labels[10].Page, 2);
    EXPECT_EQ(Labels[10].Origin, At(1, 1));
    EXPECT_EQ(Labels[11].Origin, At(1, 2));
    EXPECT_EQ(Labels[0].CounterA, 10) << "skipped positions advance no counter";
}

TEST_F(PrintEngine, UnprintableLastRowIsSkippedAndNotCounted)
{
    // 20 mm unprintable at the bottom: row 7 (2450 .. 2850) reaches 80 of its 400 into the margin
    // (20 %, more than the rule's 15 %).
    FakePrinter margin(200);
    PrintSettings.LabelCount = 14;
    ASSERT_TRUE(Run());
    ASSERT_EQ(Labels.size(), 14u);
    for (const TLabel& l : Labels)
        EXPECT_LT(l.Origin.y(), At(7, 1).y()) << l;
    EXPECT_EQ(Labels[11].Page, 1);
    EXPECT_EQ(Labels[11].Origin, At(6, 2));
    EXPECT_EQ(Labels[12].Page, 2);
    EXPECT_EQ(Labels[12].Origin, At(1, 1));
    // Without the rule the row prints.
    Labels.clear();
    Sheet.LastRowRule = false;
    ASSERT_TRUE(Run());
    EXPECT_EQ(Labels[13].Origin, At(7, 2));
    EXPECT_EQ(Labels[13].Page, 1);
}

TEST_F(PrintEngine, SerialRangePrintsItsRecordsAndRestoresTheCurrentOne)
{
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 2; // records 3 to 5 of the dialog
    PrintSettings.LastRecord = 4;
    PrintSettings.Copies = 2;
    ASSERT_TRUE(Run());
    std::vector<int> records;
    for (const TLabel& l : Labels)
        records.push_back(l.Record);
    EXPECT_EQ(records, (std::vector<int>{2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 6);
    EXPECT_TRUE(SeriendruckInfo->ShowFieldNames);
    EXPECT_FALSE(SeriendruckInfo->PrintingActive);
    EXPECT_FALSE(PrintingActive);
}

TEST_F(PrintEngine, SerialRangeEndsWithTheRecordsTheListHolds)
{
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 5;
    PrintSettings.LastRecord = 40; // the list shrank after the dialog
    ASSERT_TRUE(Run());
    std::vector<int> records;
    for (const TLabel& l : Labels)
        records.push_back(l.Record);
    EXPECT_EQ(records, (std::vector<int>{5, 6, 7}));
}

TEST_F(PrintEngine, VideoLabelsOnePerChosenCassetteThenTheShownOneAgain)
{
    PrintSettings.Mode = pkVideoEtiketten;
    PrintSettings.Cassettes = QStringList({"VHS1", "VHS7", "DVD2"});
    ASSERT_TRUE(Run());
    QStringList shown;
    for (const TLabel& l : Labels)
        shown << l.Cassette;
    EXPECT_EQ(shown, QStringList({"VHS1", "VHS7", "DVD2"}));
    EXPECT_EQ(Cassettes.Calls, QStringList({"remember", "VHS1", "VHS7", "DVD2", "restore"}));
    EXPECT_EQ(Cassettes.Current, "shown");
}

TEST_F(PrintEngine, SecondKindPrintsBeforeEachFirstKindLabelWithTheSameRecord)
{
    // Kind 1: 2 x 2 labels; kind 2: a row of 3 labels below them.
    FFormat.SetShapeType(efRechteck2);
    FFormat.Etikett1->Reihen = 2;
    TEtikettenInfo& k2 = *FFormat.Etikett2;
    k2.Breite = 600;
    k2.Hoehe = 300;
    k2.Spalten = 3;
    k2.Reihen = 1;
    k2.SpAbst = 0;
    k2.ReiAbst = 0;
    k2.RandLinks = 50;
    k2.RandOben = 1000;
    Sheet.SetFormat(&FFormat);
    Sheet.UpdateBereiche(true);
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 0;
    PrintSettings.LastRecord = 4;
    Host.Start = 1;
    ASSERT_TRUE(Run());
    const std::vector<TLabel> expected = {
        // Sheet 1 from position 1: kind-2 label p, then the kind-1 label p, same record.
        {1, QPointF(650, 1000), 1, 0, 10, "shown"},
        {1, At(1, 2), 0, 0, 10, "shown"},
        {1, QPointF(1250, 1000), 1, 1, 11, "shown"},
        {1, At(2, 1), 0, 1, 11, "shown"},
        // Position 3 has no kind-2 label (the grid holds three).
        {1, At(2, 2), 0, 2, 12, "shown"},
        // Sheet 2 from its first position.
        {2, QPointF(50, 1000), 1, 3, 13, "shown"},
        {2, At(1, 1), 0, 3, 13, "shown"},
        {2, QPointF(650, 1000), 1, 4, 14, "shown"},
        {2, At(1, 2), 0, 4, 14, "shown"},
    };
    EXPECT_EQ(Labels, expected);
}

TEST_F(PrintEngine, TurnedSheetsPrintTheFirstRowAlongTheRightEdge)
{
    // x' = H - y - h, y' = x; H is the height of the layout page: the sheet's height, or its
    // width for a landscape format (which then prints on portrait paper).
    struct TCase {
        bool Landscape;
        int H;
        bool PaperLandscape;
    };
    for (const TCase c : {TCase{false, 2970, true}, TCase{true, 2100, false}}) {
        SCOPED_TRACE(c.Landscape ? "landscape format" : "portrait format");
        Labels.clear();
        Sink.Events.clear();
        FFormat.Querformat = c.Landscape ? 1 : 0;
        if (c.Landscape)
            FFormat.Etikett1->Reihen = 5; // 5 rows of 40 mm fit across the 210 mm
        Sheet.Rotated = true;
        Sheet.UpdateBereiche(true);
        PrintSettings.LabelCount = 3;
        ASSERT_TRUE(Run());
        ASSERT_EQ(Labels.size(), 3u);
        EXPECT_EQ(Labels[0].Origin, QPointF(c.H - 50 - 400, 50));
        EXPECT_EQ(Labels[1].Origin, QPointF(c.H - 50 - 400, 1050)) << "columns from top to bottom";
        EXPECT_EQ(Labels[2].Origin, QPointF(c.H - 450 - 400, 50)) << "the next row to the left";
        EXPECT_EQ(Sink.Events[1], c.PaperLandscape ? "landscape" : "portrait");
        // Every label on the paper: the paper across is H.
        const TSheetLabelWalk walk(Sheet);
        for (const TSheetLabel& l : walk.Kind1())
            EXPECT_LE(l.Rect.X + l.Rect.Width, c.H);
    }
}

TEST_F(PrintEngine, CountersWithKeepFlagAreWrittenBackAndSaved)
{
    struct TCase {
        const char* Name;
        bool KeepA;
        int StepA;
        bool KeepB;
        int StepB;
        int ValueA, ValueB; // in the sheet afterwards
        int Saves;
    };
    const TCase cases[] = {
        {"keep off: never written", false, 1, false, 2, 1, 1, 0},
        {"keep on, value unchanged: no save", true, 0, false, 0, 1, 1, 0},
        {"keep on, changed: written and saved", true, 1, false, 3, 4, 1, 1},
        {"two changed: one save", true, 1, true, -1, 4, -2, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int i = 0; i < 4; ++i)
            Sheet.SetCounterValue(i, 1);
        Sheet.InitCounters();
        AutoTextCounters[0].Keep = c.KeepA;
        AutoTextCounters[0].Step = c.StepA;
        AutoTextCounters[1].Keep = c.KeepB;
        AutoTextCounters[1].Step = c.StepB;
        AutoTextCounters[1].Start = -100;
        Host.Saves = 0;
        DocumentModified = false;
        PrintSettings.LabelCount = 3;
        ASSERT_TRUE(Run());
        EXPECT_EQ(Sheet.GetCounterValue(0), c.ValueA);
        EXPECT_EQ(Sheet.GetCounterValue(1), c.ValueB);
        EXPECT_EQ(Host.Saves, c.Saves);
        EXPECT_EQ(DocumentModified, c.Saves > 0);
        if (c.Saves) {
            EXPECT_TRUE(Host.SavedModified) << "the save sees the changed document";
        }
    }
}

TEST_F(PrintEngine, PrinterFailureOnPageTwoEndsTheDocumentAndCleansUp)
{
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 0;
    PrintSettings.LastRecord = 7;
    PrintSettings.Copies = 2;
    AutoTextCounters[0].Keep = true;
    Sink.FailAtPage = 2;
    EXPECT_THROW(Run(), EPrinter);
    EXPECT_EQ(Labels.size(), 14u) << "sheet 1 was printed";
    EXPECT_EQ(Sink.Events.back(), "end") << "the document was ended";
    EXPECT_FALSE(Sink.Printing());
    EXPECT_FALSE(PrintingActive);
    EXPECT_FALSE(SeriendruckInfo->PrintingActive);
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 6);
    EXPECT_TRUE(SeriendruckInfo->ShowFieldNames);
    EXPECT_FALSE(Host.Busy);
    EXPECT_EQ(Host.Hides, 1);
    EXPECT_EQ(Sheet.GetCounterValue(0), 1) << "no write-back after a failure";
    EXPECT_EQ(Host.Saves, 0);
    EXPECT_EQ(Host.Repaints, 1);
}

TEST_F(PrintEngine, FieldFailureEndsTheDocumentAndPutsBackTheCassette)
{
    PrintSettings.Mode = pkVideoEtiketten;
    PrintSettings.Cassettes = QStringList({"VHS1", "VHS2"});
    FailAtLabel = 1;
    EXPECT_THROW(Run(), std::runtime_error);
    EXPECT_EQ(Sink.Events.back(), "end");
    EXPECT_EQ(Cassettes.Current, "shown");
    EXPECT_FALSE(PrintingActive);
}

TEST_F(PrintEngine, FormatWithoutPrintablePositionEndsBeforeTheJob)
{
    // A single row that lies wholly in the unprintable margin.
    FFormat.Etikett1->Reihen = 1;
    FFormat.Etikett1->RandOben = 2800;
    Sheet.UpdateBereiche(true);
    FakePrinter margin(200);
    PrintSettings.LabelCount = 3;
    EXPECT_FALSE(Run());
    EXPECT_EQ(Host.NoLabelReports, 1);
    EXPECT_TRUE(Sink.Events.isEmpty()) << "no job was begun";
    EXPECT_TRUE(Labels.empty());
    EXPECT_EQ(Host.Repaints, 1);
}

TEST_F(PrintEngine, CancelledStartPositionPrintsNothing)
{
    Host.Cancel = true;
    PrintSettings.CutMarks = true;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Sink.Events.isEmpty());
    EXPECT_EQ(Host.Repaints, 1) << "the layout window is repainted also after a cancel";
    EXPECT_TRUE(Host.CutMarks) << "the job's cut marks became the view's before the question";
}

TEST_F(PrintEngine, NothingToPrintGivesAnEmptyDocument)
{
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 3;
    PrintSettings.LastRecord = 2;
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Labels.empty());
    EXPECT_EQ(Sink.Events, QStringList({"paper 2100 x 2970", "portrait", "title Adressen.twl", "begin", "end"}));
}

// The printer's work on a part of the document between two pages (the PDF printer finishing a
// part of a large job): the status says so and its progress line runs with it, then the next
// sheet's status comes with the progress line of the printing where it stood; the work at the end
// is shown again as its own.
TEST_F(PrintEngine, WorkOnAPartBetweenPagesIsShownAndPrintingGoesOn)
{
    Sink.PartAtPage = 1;
    Sink.PartWork = {0, 40, 80};
    Sink.Finishing = {0, 10};
    PrintSettings.LabelCount = 20;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Host.Statuses,
              QStringList({"uninterrupted", "", "Druck von Blatt 1 ...", "PDF-Datei wird fertiggestellt ...",
                           "Druck von Blatt 2 ...", "PDF-Datei wird fertiggestellt ...", "hidden", "interruptible"}));
    ASSERT_EQ(Host.Lines.size(), 5u);
    // Two fields a label: the labels of the first sheet printed of the 20 when the part was finished.
    const auto first = std::count_if(Labels.begin(), Labels.end(), [](const TLabel& l) { return l.Page == 1; });
    EXPECT_GT(first, 0);
    EXPECT_EQ(Host.Lines[3], std::make_pair(int(2 * first), 40));
    EXPECT_EQ(Host.Painted, std::vector<int>({0, 50, 100, 0, 100}));
}

// The printer's work after the last page (the PDF printer finishing its file): the status text
// says so and the progress line runs with that work from 0 to its end; a printer without such work
// shows nothing of it. The job is uninterrupted from before its status window shows until after
// it is hidden, with or without that work; a document ended after a printer failure is finished
// the same way.
TEST_F(PrintEngine, WorkAfterTheLastPageIsShownUninterrupted)
{
    const struct {
        const char* Name;
        std::vector<qint64> Finishing;
        int Labels;
        int FailAtPage;
        QStringList Statuses;
        std::vector<int> Painted;
    } cases[] = {
        {"no work after the last page",
         {},
         5,
         0,
         {"uninterrupted", "", "Druck von Blatt 1 ...", "hidden", "interruptible"},
         {}},
        {"the PDF printer finishing its file",
         {0, 250, 500, 1000},
         5,
         0,
         {"uninterrupted", "", "Druck von Blatt 1 ...", "PDF-Datei wird fertiggestellt ...", "hidden", "interruptible"},
         {0, 25, 50, 100}},
        {"finishing after a printer failure",
         {0, 3, 3},
         20,
         2,
         {"uninterrupted", "", "Druck von Blatt 1 ...", "PDF-Datei wird fertiggestellt ...", "hidden", "interruptible"},
         {0, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.Statuses.clear();
        Host.Painted.clear();
        Sink.Finishing = c.Finishing;
        Sink.FailAtPage = c.FailAtPage;
        PrintSettings.LabelCount = c.Labels;
        if (c.FailAtPage)
            EXPECT_THROW(Run(), EPrinter);
        else
            EXPECT_TRUE(Run());
        EXPECT_EQ(Host.Statuses, c.Statuses);
        EXPECT_EQ(Host.Painted, c.Painted);
    }
}

namespace {

// The main window as far as the job can meet it: "Neu" as a tool button of its action (with the
// short-cut Ctrl+N) that makes a new, empty layout of the job's document and sheet, as the
// command does; Delete, which takes the records away; and closing the window.
class TMainWindowStandIn : public QWidget {
public:
    explicit TMainWindowStandIn(std::function<void()> newLayout)
    {
        New = new QAction(QStringLiteral("&Neu"), this);
        New->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        addAction(New);
        connect(New, &QAction::triggered, this, [this, newLayout] {
            ++NewLayouts;
            newLayout();
        });
        Button = new QToolButton(this);
        Button->setDefaultAction(New);
        Button->setGeometry(10, 10, 80, 30);
        resize(240, 120);
    }

    QAction* New;
    QToolButton* Button;
    int NewLayouts = 0, Keys = 0, Closes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++Keys;
        if (event->key() == Qt::Key_Delete)
            SeriendruckInfo->ClearRecords();
    }
    void closeEvent(QCloseEvent* event) override
    {
        ++Closes;
        event->accept();
    }
};

// Every way the user has to reach the window: a click on the action's button, the action's
// short-cut, Delete and a close request, each posted to the window as the window system's events
// wait in the queue, and each again delivered at once through the window system's entry.
void SendInput(TMainWindowStandIn& window)
{
    QWindow* handle = window.windowHandle();
    const QPointF at = window.Button->geometry().center();
    const QPointF global = window.mapToGlobal(at);
    QCoreApplication::postEvent(
        handle, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        handle, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    QCoreApplication::postEvent(handle, new QCloseEvent);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    QTest::keyClick(handle, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_Delete);
}

class TWindowHost : public TWindowPrintJobHost {
public:
    using TWindowPrintJobHost::TWindowPrintJobHost;
    bool AskStartPosition(const TEtikettenBlatt&, int& start) override
    {
        start = 0;
        return true;
    }
};

} // namespace

// A job is modal from its first sheet: a click on "Neu", its short-cut, a key and a close request
// sent while the first sheet prints reach no window and change nothing: every record is printed
// from the document as it was, the window stays open, and what was sent is dropped, not delivered
// after the job. The same input reaches the window outside a job.
TEST_F(PrintEngine, InputDuringTheJobReachesNoWindowAndChangesNothing)
{
    TEtikettenBlatt otherFormat;
    const auto newLayout = [&] {
        SeriendruckInfo->ClearRecords();
        Sheet.SetFormat(&otherFormat);
    };
    {
        TMainWindowStandIn outside(newLayout);
        outside.show();
        QApplication::setActiveWindow(&outside);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&outside));
        SendInput(outside);
        QCoreApplication::processEvents();
        EXPECT_EQ(outside.NewLayouts, 2) << "the click and the short-cut, outside a job";
        EXPECT_GE(outside.Keys, 2) << "both presses of Delete";
        EXPECT_EQ(outside.Closes, 1);
        Sheet.SetFormat(&FFormat);
        SeriendruckInfo->LoadRecords(QStringList({"A", "B", "C", "D", "E", "F", "G", "H"}));
    }

    TMainWindowStandIn window(newLayout);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TWindowHost host(&window);
    host.OnFieldCount = [] { return 2; };
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 0;
    PrintSettings.LastRecord = 7;
    bool loopRan = false, loopRanInJob = false;
    Sink.AtFirstSheet = [&] {
        SendInput(window);
        QTimer::singleShot(0, [&] { loopRan = true; });
    };
    Sink.AtEnd = [&] { loopRanInJob = loopRan; };
    TPrintEngine engine = Engine(&host);
    ASSERT_TRUE(engine.RunPrintJob());
    EXPECT_TRUE(loopRanInJob) << "the message loop ran while the job printed";

    std::vector<int> records;
    for (const TLabel& l : Labels)
        records.push_back(l.Record);
    EXPECT_EQ(records, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(&Sheet.Format(), &FFormat) << "the job's document was not replaced";
    EXPECT_EQ(SeriendruckInfo->GetRecordCount(), 8);
    // Nothing arrives afterwards either.
    QTest::qWait(50);
    EXPECT_EQ(window.NewLayouts, 0);
    EXPECT_EQ(window.Keys, 0);
    EXPECT_EQ(window.Closes, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(&Sheet.Format(), &FFormat);
    EXPECT_EQ(SeriendruckInfo->GetRecordCount(), 8);
    // And the window takes input again.
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(window.Keys, 1);
}
