// A whole print job to the built-in PDF printer, read back with poppler: the pages, where a filled
// label lands in millimetres (pdftoppm), and that a text field's text stays text (pdftotext,
// pdffonts).
#include "editor/print/PrintEngine.h"

#include "DocTestSupport.h"
#include "PdfContent.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "base/ControlServices.h"
#include "base/FrmStatus.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/print/ZanPrinters.h"
#include "controls/CustomInput.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "platform/printing/PrintBackend.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// A page of the PDF at two pixels a millimetre.
QImage Page(const QString& pdf, int page, const QString& folder)
{
    const QString base = folder + QStringLiteral("/page");
    TestSupport::ToolOutput(
        QStringLiteral("pdftoppm"),
        {"-r", "50.8", "-f", QString::number(page), "-l", QString::number(page), "-png", "-singlefile", pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool Reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool White(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftoppm", "pdftotext", "pdffonts"})
            ASSERT_TRUE(TestSupport::ToolFound(tool));
        Printing::SetPdfOutputFolder(Dir.path());
        SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
        // A4, 2 x 2 labels of 100 x 100 mm from (5, 5) mm.
        Format.PapierArt = paA4;
        TEtikettenInfo& e = *Format.Etikett1;
        e.Breite = 1000;
        e.Hoehe = 1000;
        e.Spalten = 2;
        e.Reihen = 2;
        e.RandLinks = 50;
        e.RandOben = 50;
        TLayoutBlatt& sheet = Document.Sheet();
        sheet.SetFormat(&Format);
        sheet.UpdateBereiche(true);
        // A red area field 3 mm into the label, 64 x 31 mm.
        auto field = std::make_unique<TFeldFlaeche>(sheet.GetFirstBereich(), TGPPointF{30, 30}, nullptr);
        field->SetBoundsLeft(30);
        field->SetBoundsTop(30);
        field->SetBoundsWidth(640);
        field->SetBoundsHeight(310);
        field->Fill().SetSolidColor(0xFFFF0000);
        Document.Felder().Add(std::move(field));
        // A text field below it in Liberation Sans 12 pt.
        auto text = std::make_unique<TFeldText>(sheet.GetFirstBereich(), TGPPointF{60, 500}, nullptr);
        text->SetBoundsLeft(60);
        text->SetBoundsTop(500);
        text->SetBoundsWidth(800);
        text->SetBoundsHeight(100);
        text->SetText(QStringLiteral("Grüße aus Tafelwerk"));
        text->SetUseAreaFont(false);
        text->OwnFont().SetName(QStringLiteral("Liberation Sans"));
        text->OwnFont().Size = 12;
        Document.Felder().Add(std::move(text));
        PrintSettings = TPrintSettings();
    }
    void TearDown() override
    {
        Document.Sheet().SetFormat(nullptr);
        PrintSettings = TPrintSettings();
        FreePrinter();
    }

    bool Print(int labels)
    {
        TPrintJobHost host;
        return Print(labels, host);
    }
    bool Print(int labels, TPrintJobHost& host)
    {
        PrintSettings.Mode = pkGleicheInhalte;
        PrintSettings.LabelCount = labels;
        auto paint = [&](TGPGraphics& g, const TLayoutBereich* area) { Document.Felder().Paint(g, area); };
        TPrinterPageSink sink(Printer());
        TPrintEngine engine(Document.Sheet(), paint, sink, host);
        return engine.RunPrintJob();
    }

    bool FPools = (TexturesStart(), RegisterFieldKinds(), true);
    QTemporaryDir Dir;
    TEtikettenBlatt Format;
    TLayoutDokument Document;
};

TEST_F(PrintToPdf, TwoSheetJobGivesTwoPagesWithLabelsAtTheirMillimetres)
{
    ASSERT_TRUE(Print(5));
    const QString pdf = Printing::LastPdfFile();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(TestSupport::ToolOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));

    const QImage first = Page(pdf, 1, Dir.path());
    ASSERT_FALSE(first.isNull());
    EXPECT_NEAR(first.width(), 420, 2) << "A4 at 2 pixels a millimetre";
    // Label (row 1, column 2) starts at 105 mm; its field at 108 mm, from 8 to 39 mm down.
    EXPECT_TRUE(Reddish(first.pixel(2 * 110, 2 * 10)));
    EXPECT_TRUE(Reddish(first.pixel(2 * 171, 2 * 38)));
    EXPECT_TRUE(White(first.pixel(2 * 107, 2 * 7))) << "the label's margin around the field";
    EXPECT_TRUE(White(first.pixel(2 * 174, 2 * 10))) << "right of the field";
    EXPECT_TRUE(White(first.pixel(2 * 110, 2 * 41))) << "below the field";
    // Row 2 starts at 105 mm.
    EXPECT_TRUE(Reddish(first.pixel(2 * 10, 2 * 110)));
    EXPECT_TRUE(Reddish(first.pixel(2 * 110, 2 * 110)));

    const QImage second = Page(pdf, 2, Dir.path());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(Reddish(second.pixel(2 * 10, 2 * 10))) << "the fifth label on the first position of sheet 2";
    EXPECT_TRUE(White(second.pixel(2 * 110, 2 * 10))) << "nothing after the fifth label";
}

TEST_F(PrintToPdf, TextStaysSelectableTextWithTheFontEmbeddedOnce)
{
    ASSERT_TRUE(Print(6));
    const QString pdf = Printing::LastPdfFile();
    const QString text = TestSupport::ToolOutput("pdftotext", {pdf, "-"});
    EXPECT_EQ(text.count(QStringLiteral("Grüße aus Tafelwerk")), 6) << text.toStdString();
    const QStringList fonts = TestSupport::ToolOutput("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(fonts.size(), 3) << "a header of two lines and at least one font";
    EXPECT_EQ(fonts.size(), 3) << "one embedded font for both pages";
    EXPECT_TRUE(fonts[2].contains(QStringLiteral(" yes "))) << fonts[2].toStdString();
}

// Each label adds a few dozen bytes of page content: no clip path when its fields stay inside
// it, the field as a rectangle (the white of the label is the paper's), the text as text.
TEST_F(PrintToPdf, LabelsAddNoClipAndFewBytes)
{
    ASSERT_TRUE(Print(8));
    const auto pages = PdfContent::Pages(Printing::LastPdfFile());
    ASSERT_EQ(pages.Contents.size(), 2);
    for (const QByteArray& content : pages.Contents) {
        EXPECT_EQ(PdfContent::CountOperator(content, "W") + PdfContent::CountOperator(content, "W*"), 0)
            << content.left(2000).toStdString();
        EXPECT_EQ(PdfContent::CountOperator(content, "re"), 1 + 4) << "the page, and each label's field";
        EXPECT_EQ(PdfContent::CountOperator(content, "BT"), 4);
    }
    // A clip path for each label and rectangles written as paths cost over half as much again.
    EXPECT_LT(pages.CompressedBytes / 8, 110) << "bytes of page content a label";
}

// The white of a label's shape is painted only where a label before it on the page may have
// drawn: its bleed, or cut marks and lines, reach into the label's own white.
TEST_F(PrintToPdf, LabelWhiteIsPaintedOnlyOverWhatLabelsBeforeItDrew)
{
    struct TCase {
        const char* Name;
        float Gap;   // between the columns and the rows, 0.1 mm
        float Bleed; // 0.1 mm
        bool CutMarks;
        int Whites; // white fills on the first page besides the page's own
    };
    const TCase cases[] = {
        {"touching labels, no bleed", 0, 0, false, 0},      {"gaps, no bleed", 60, 0, false, 0},
        {"bleed less than half the gap", 60, 20, false, 0}, {"bleed beyond half the gap", 60, 40, false, 3},
        {"touching labels with bleed", 0, 20, false, 3},    {"cut marks on touching labels", 0, 0, true, 3},
        {"cut marks across a gap", 60, 0, true, 0},
    };
    TEtikettenInfo& e = *Format.Etikett1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        e.Breite = 900;
        e.Hoehe = 900;
        e.SpAbst = c.Gap;
        e.ReiAbst = c.Gap;
        Document.Sheet().Bleed = c.Bleed;
        Document.Sheet().UpdateBereiche(true);
        PrintSettings.CutMarks = c.CutMarks;
        ASSERT_TRUE(Print(4));
        const auto pages = PdfContent::Pages(Printing::LastPdfFile());
        ASSERT_EQ(pages.Contents.size(), 1);
        EXPECT_EQ(pages.Contents[0].count("1 1 1 scn"), 1 + c.Whites) << pages.Contents[0].left(3000).toStdString();

        // The red fields show where they are, beside them white.
        const QImage page = Page(Printing::LastPdfFile(), 1, Dir.path());
        ASSERT_FALSE(page.isNull());
        const float pitch = (900 + c.Gap) / 10;
        for (int label = 0; label < 4; ++label) {
            const float x = 5 + pitch * float(label % 2), y = 5 + pitch * float(label / 2);
            EXPECT_TRUE(Reddish(page.pixel(int(2 * (x + 10)), int(2 * (y + 10))))) << label;
            if (c.Bleed == 0) // the bleed moves the fields out by its width
                EXPECT_TRUE(White(page.pixel(int(2 * (x + 1.5f)), int(2 * (y + 1.5f))))) << label;
            EXPECT_TRUE(White(page.pixel(int(2 * (x + 80)), int(2 * (y + 20))))) << label;
        }
    }
    Document.Sheet().Bleed = 0;
}

// A texture or a gradient that fills the same area on every label is one picture or one shading
// in the file, drawn by every label: the finished file shares what the writer wrote per label.
TEST_F(PrintToPdf, TexturesAndGradientsAreWrittenOnceForTheWholeJob)
{
    ASSERT_TRUE(TestSupport::ToolFound("pdfimages"));
    QImage checks(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checks.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
    const QString path = Dir.filePath(QStringLiteral("Karos.png"));
    ASSERT_TRUE(checks.save(path));
    ASSERT_NE(GPTextures().AddFile(path), nullptr);
    const auto forget = qScopeGuard([] { GPTextures().Clear(); });
    auto& area = static_cast<TFeldFlaeche&>(*Document.Felder().GetItem(0));

    TFillTexture texture;
    texture.SetName(QStringLiteral("Karos"));
    area.Fill().SetTexture(texture);
    ASSERT_TRUE(Print(8));
    QFile file(Printing::LastPdfFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray pdf = file.readAll();
    file.close();
    // The picture holds only the pixels the fill covers, all of them whole here (the field lies
    // on whole tenths of a millimetre): it needs no mask.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1) << "the picture";
    const QStringList uses = TestSupport::ToolOutput("pdfimages", {"-list", Printing::LastPdfFile()})
                                 .split('\n', Qt::SkipEmptyParts)
                                 .filter(QRegularExpression("^\\s*\\d+\\s+\\d+\\s+image\\b"));
    EXPECT_EQ(uses.size(), 8) << "every label draws it";

    area.Fill().SetBlending(TFillBlending(bfHorz, 0xFF0000FF, 0xFFFFFF00));
    ASSERT_TRUE(Print(8));
    file.setFileName(Printing::LastPdfFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    pdf = PdfContent::Unpacked(file.readAll());
    EXPECT_EQ(pdf.count("/ShadingType"), 1);
    EXPECT_EQ(pdf.count("/FunctionType"), 1);
    const QImage page = Page(Printing::LastPdfFile(), 2, Dir.path());
    ASSERT_FALSE(page.isNull());
    // The fourth label's field (from 108 + 3 mm across, 108 + 3 mm down): blue on its left,
    // yellow on its right.
    const QRgb left = page.pixel(2 * 113, 2 * 125), right = page.pixel(2 * 168, 2 * 125);
    EXPECT_GT(qBlue(left), 150) << std::hex << left;
    EXPECT_LT(qBlue(right), 100) << std::hex << right;
}

namespace {

// The status window's bar, recording every position it is given.
class TRecordingBar : public QWidget, public IProgressBar {
public:
    using QWidget::QWidget;
    QWidget* Widget() override { return this; }
    void SetPosition(int value) override { Positions.push_back(value); }
    void SetMax(int value) override { Max = value; }
    void SetMarquee(bool) override {}
    void SetAnimateMarquee(bool) override {}
    std::vector<int> Positions;
    int Max = 0;
};

TRecordingBar* StatusBar = nullptr;

// A window of the program that counts what reaches it.
class TCountingWindow : public QWidget {
public:
    int Keys = 0, Clicks = 0, Closes = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++Keys; }
    void mousePressEvent(QMouseEvent*) override { ++Clicks; }
    void closeEvent(QCloseEvent* event) override
    {
        ++Closes;
        event->accept();
    }
};

// The window side of a job, noting the status texts, where the bar's finishing run begins and
// ends, and what the repaints saw; at the first repaint of the finishing work it tries every way
// the user has to stop the job.
class TFinishingHost : public TWindowPrintJobHost {
public:
    explicit TFinishingHost(TCountingWindow& window) : TWindowPrintJobHost(&window), FWindow(window) {}
    bool AskStartPosition(const TEtikettenBlatt&, int& start) override
    {
        start = 0;
        return true;
    }
    void ShowStatus(const QString& text) override
    {
        TWindowPrintJobHost::ShowStatus(text);
        Statuses << text;
        if (text == FinishingStatus())
            FinishingFrom = StatusBar->Positions.size();
    }
    void HideStatus() override
    {
        FinishingTo = StatusBar->Positions.size();
        TWindowPrintJobHost::HideStatus();
    }
    void KeepPainted() override
    {
        TWindowPrintJobHost::KeepPainted();
        ++Repaints;
        ShownWhilePainted << FrmStatus->TxtMsg()->text();
        if (Tried)
            return;
        Tried = true;
        QTest::keyClick(&FWindow, Qt::Key_Escape);
        QTest::keyClick(FrmStatus, Qt::Key_Escape);
        QTest::keyClick(FWindow.windowHandle(), Qt::Key_Escape);
        QTest::mouseClick(&FWindow, Qt::LeftButton);
        QCoreApplication::postEvent(&FWindow, new QCloseEvent);
        QCoreApplication::postEvent(&FWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        ClosedWhileFinishing = FWindow.close();
    }

    QStringList Statuses;
    QStringList ShownWhilePainted;
    std::size_t FinishingFrom = 0, FinishingTo = 0;
    int Repaints = 0;
    bool Tried = false;
    bool ClosedWhileFinishing = true;

private:
    TCountingWindow& FWindow;
};

} // namespace

// While the PDF printer finishes its file after the last page, the status window says so and its
// bar runs from 0 to its end with that work; the job stays modal: keys, clicks and requests to
// close, sent to the program's windows meanwhile, reach none of them and stop nothing, and the
// file is finished. Afterwards the windows take input again.
TEST_F(PrintToPdf, FinishingTheFileIsShownAndNothingCancelsIt)
{
    const auto savedBar = CreateProgressBar;
    CreateProgressBar = [](QWidget* parent) -> IProgressBar* { return StatusBar = new TRecordingBar(parent); };
    StartStatusWindowUnit();
    const auto end = qScopeGuard([&] {
        EndStatusWindowUnit();
        CreateProgressBar = savedBar;
        StatusBar = nullptr;
    });
    ASSERT_NE(StatusBar, nullptr);
    TCountingWindow window;
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    TFinishingHost host(window);
    ASSERT_TRUE(Print(12, host));

    EXPECT_EQ(host.Statuses,
              QStringList({"", "Druck von Blatt 1 ...", "Druck von Blatt 2 ...", "Druck von Blatt 3 ...",
                           "PDF-Datei wird fertiggestellt ..."}));
    ASSERT_GT(host.Repaints, 0);
    EXPECT_EQ(host.ShownWhilePainted.filter("PDF-Datei wird fertiggestellt ...").size(), host.Repaints)
        << "the windows are repainted only while the file is finished, with its text";
    // The bar's run while the file is finished: from 0, never back, to its end, through the steps
    // between.
    ASSERT_LT(host.FinishingFrom, host.FinishingTo);
    const std::vector<int> run(StatusBar->Positions.begin() + std::ptrdiff_t(host.FinishingFrom),
                               StatusBar->Positions.begin() + std::ptrdiff_t(host.FinishingTo));
    EXPECT_EQ(run.front(), 0);
    EXPECT_EQ(run.back(), 100);
    EXPECT_TRUE(std::is_sorted(run.begin() + 1, run.end()));
    EXPECT_GE(std::count_if(run.begin(), run.end(), [](int p) { return p > 0 && p < 100; }), 10);
    EXPECT_EQ(StatusBar->Max, 100);

    // Nothing reached the window, nor closed it, and the file is the finished one.
    EXPECT_TRUE(host.Tried);
    EXPECT_FALSE(host.ClosedWhileFinishing);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Keys, 0);
    EXPECT_EQ(window.Clicks, 0);
    EXPECT_EQ(window.Closes, 0);
    QFile pdf(Printing::LastPdfFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.contains("/Type /ObjStm")) << "objects packed by the finishing pass";
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_TRUE(TestSupport::ToolOutput("pdfinfo", {pdf.fileName()}).contains(QRegularExpression("Pages:\\s+3\\n")));

    QTest::keyClick(&window, Qt::Key_A);
    QTest::mouseClick(&window, Qt::LeftButton);
    EXPECT_EQ(window.Keys, 1) << "input reaches the windows again";
    EXPECT_EQ(window.Clicks, 1);
    EXPECT_TRUE(window.close());
}

// Without room for the writer's temporary file the job still writes its PDF file, as Qt's writer
// made it.
TEST_F(PrintToPdf, WithoutATemporaryFolderTheJobIsWrittenUnfinished)
{
    const QByteArray before = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", before); });
    // A file where the folder should be.
    const QString notAFolder = Dir.filePath(QStringLiteral("kein Ordner"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    ASSERT_TRUE(Print(4));
    qputenv("TMPDIR", before);
    const auto pages = PdfContent::Pages(Printing::LastPdfFile());
    ASSERT_EQ(pages.Contents.size(), 1);
    EXPECT_GT(PdfContent::CountOperator(pages.Contents[0], "Tj"), 4 * 10) << "a command a glyph, as written";
    EXPECT_TRUE(TestSupport::ToolOutput("pdftotext", {Printing::LastPdfFile(), "-"}).contains("Grüße aus Tafelwerk"));

    ASSERT_TRUE(Print(4));
    const auto finished = PdfContent::Pages(Printing::LastPdfFile());
    ASSERT_EQ(finished.Contents.size(), 1);
    EXPECT_EQ(PdfContent::CountOperator(finished.Contents[0], "Tj")
                  + PdfContent::CountOperator(finished.Contents[0], "TJ"),
              4)
        << "a command a line";
}

// An outline gets a clip only when its stroke can leave the label: the reach of a rectangle's
// mitred corners is half the width times the square root of 2, not times the miter limit.
TEST_F(PrintToPdf, AnOutlineInsideItsLabelGetsNoClip)
{
    struct TCase {
        const char* Name;
        float Left;  // of the field in the label
        float Width; // of the line
        bool Clip;
    };
    const TCase cases[] = {
        {"0.5 mm line 2.25 mm inside", 22.5f, 5, false},
        {"2 mm line 1 mm inside", 10, 20, false},
        {"0.5 mm line 0.5 mm inside", 5, 5, false},
        {"across the left edge", -20, 5, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Document.Felder().Clear();
        auto field = std::make_unique<TFeldFlaeche>(Document.Sheet().GetFirstBereich(), TGPPointF{c.Left, 30}, nullptr);
        field->SetBoundsLeft(c.Left);
        field->SetBoundsTop(30);
        field->SetBoundsWidth(640);
        field->SetBoundsHeight(310);
        field->Fill().Active = false;
        field->Line().Assign(TLineInfo(bfColor1, 0xFFC00000, 0xFFC00000, c.Width));
        field->SetOutlineOn(true);
        Document.Felder().Add(std::move(field));
        ASSERT_TRUE(Print(4));
        const auto pages = PdfContent::Pages(Printing::LastPdfFile());
        ASSERT_EQ(pages.Contents.size(), 1);
        const QByteArray& content = pages.Contents[0];
        const int clips = PdfContent::CountOperator(content, "W") + PdfContent::CountOperator(content, "W*");
        if (c.Clip)
            EXPECT_GE(clips, 4) << "one a label";
        else
            EXPECT_EQ(clips, 0) << content.left(1500).toStdString();
        // The stroke is drawn in every case: its top side 3 mm into the label (5 mm down the page).
        const QImage page = Page(Printing::LastPdfFile(), 1, Dir.path());
        int red = 0;
        for (int y = 2 * 8 - 2; y <= 2 * 8 + 2; ++y)
            red += qRed(page.pixel(2 * 40, y)) > qGreen(page.pixel(2 * 40, y)) + 60;
        EXPECT_GE(red, 1);
    }
}

TEST_F(PrintToPdf, PrintCommandRunsTheDialogsThenTheJob)
{
    PrintSameContentLabels = 1;
    TDlgDrucken::OnShow = [](TDlgDrucken& dialog) {
        dialog.LabelsInput()->SetValue(3);
        dialog.UpdateCounts();
        QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    int startShown = 0;
    TDlgDruckStart::OnShow = [&](TDlgDruckStart& dialog) {
        ++startShown;
        dialog.View()->SetChosen(1);
        QTimer::singleShot(0, &dialog, &QDialog::accept);
    };
    const auto reset = qScopeGuard([] {
        TDlgDrucken::OnShow = nullptr;
        TDlgDruckStart::OnShow = nullptr;
        PrintSameContentLabels = 1;
    });
    TWindowPrintJobHost host;
    int repaints = 0;
    host.OnRepaint = [&] { ++repaints; };
    auto paint = [&](TGPGraphics& g, const TLayoutBereich* area) { Document.Felder().Paint(g, area); };
    ASSERT_TRUE(PrintLayout(Document.Sheet(), paint, host, nullptr, false, false));
    EXPECT_EQ(startShown, 1);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(PrintSameContentLabels, 3);
    const QImage page = Page(Printing::LastPdfFile(), 1, Dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(White(page.pixel(2 * 10, 2 * 10))) << "the first position stays empty";
    EXPECT_TRUE(Reddish(page.pixel(2 * 110, 2 * 10)));
    EXPECT_TRUE(Reddish(page.pixel(2 * 10, 2 * 110)));
    EXPECT_TRUE(Reddish(page.pixel(2 * 110, 2 * 110)));

    // Cancel prints nothing.
    const QString before = Printing::LastPdfFile();
    ASSERT_TRUE(QFile::remove(before));
    TDlgDrucken::OnShow = [](TDlgDrucken& dialog) { QTimer::singleShot(0, &dialog, &QDialog::reject); };
    EXPECT_FALSE(PrintLayout(Document.Sheet(), paint, host, nullptr, false, false));
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.pdf"}).size(), 0);
    EXPECT_EQ(startShown, 1);
}

} // namespace
