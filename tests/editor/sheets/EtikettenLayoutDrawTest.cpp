// What the label sheet editor draws: labels by shape and kind, the continuous preview row, the
// dimension arrows, the preview of the focused input, and the test print on the PDF printer.
#include "editor/sheets/EtikettenLayoutDlg.h"

#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "editor/sheets/SheetPreview.h"
#include "editor/print/ZanPrinters.h"

#include "SheetDlgTestSupport.h"
#include "TestSupport.h"
#include "ToolOutput.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace SheetDlgTest;
using TestSupport::PixelAt;

namespace {

constexpr unsigned Red = 0xFFFF0000;
constexpr unsigned Blue = 0xFF0000FF;
constexpr unsigned Green = 0xFF008000;
constexpr unsigned Silver = 0xFFC0C0C0;

// Half a pixel per tenth of a millimetre.
constexpr double Scale = 0.5;

QImage Draw(const TEditorGeometry& g, const std::function<void(QPainter&)>& paint)
{
    QImage image(int(g.LayoutWidth() * Scale) + 1, int(2 * g.LayoutHeight() * Scale) + 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(Scale, Scale);
    paint(painter);
    return image;
}

// Whether a pixel within one pixel of the point (in tenths of a millimetre) has the colour.
bool InkNear(const QImage& image, double x, double y, unsigned colour)
{
    const int px = int(std::lround(x * Scale));
    const int py = int(std::lround(y * Scale));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(px + dx, py + dy) && PixelAt(image, px + dx, py + dy) == colour)
                return true;
    return false;
}

int Count(const QImage& image, unsigned colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += PixelAt(image, x, y) == colour;
    return n;
}

// A4, kind 1: 2 x 3 labels of 80 x 50 mm at (10, 20) mm, gaps 10 and 20 mm.
TEditorGeometry Grid()
{
    TEditorGeometry g;
    TEtikettenInfo& k = g.Kind1;
    k.Breite = 800;
    k.Hoehe = 500;
    k.RandLinks = 100;
    k.RandOben = 200;
    k.Spalten = 2;
    k.Reihen = 3;
    k.SpAbst = 100;
    k.ReiAbst = 200;
    k.GriffLoch = 150;
    k.VersRandL = 300;
    k.VersRandO = 500;
    k.InnenKreis = 400;
    g.Kind2 = k;
    g.Kind2.RandLinks = 1200;
    g.Kind2.RandOben = 2000;
    g.Kind2.Breite = 600;
    g.Kind2.Hoehe = 300;
    g.Kind2.Spalten = 1;
    g.Kind2.Reihen = 1;
    return g;
}

struct Probe {
    double x, y;
};

} // namespace

TEST(SheetEditorDrawing, DimensionArrows)
{
    struct Case {
        const char* name;
        int tag;
        std::function<void(TEditorGeometry&)> setUp;
        std::vector<Probe> red;
        std::vector<Probe> clear;
    } cases[] = {
        {"page height", 1, nullptr, {{50, 1500}}, {{1500, 50}}},
        {"page height, turned", 1, [](auto& g) { g.Turned = true; }, {{1500, 50}}, {{50, 1500}}},
        {"page width", 2, nullptr, {{1000, 50}}, {{50, 1000}}},
        {"page width, turned", 2, [](auto& g) { g.Turned = true; }, {{50, 1000}}, {{1000, 50}}},
        // 50 mm: the line between the ends, the heads pointing out (their bases inside).
        {"label height", 3, nullptr, {{500, 450}, {490, 235}, {510, 665}}, {{490, 165}, {500, 750}}},
        {"label width", 4, nullptr, {{500, 450}, {130, 445}}, {{70, 445}, {950, 450}}},
        // 10 mm: lines outside both ends with the heads pointing in, nothing between.
        {"left margin", 5, nullptr, {{150, 450}, {120, 455}}, {{50, 450}, {80, 455}}},
        {"top margin", 6, nullptr, {{500, 100}}, {{500, 300}}},
        {"column gap",
         7,
         nullptr,
         {{900, 410}, {1000, 490}, {830, 450}, {1070, 450}, {870, 455}},
         {{950, 450}, {900, 380}}},
        {"row gap", 8, nullptr, {{460, 700}, {540, 900}, {500, 800}, {495, 735}}, {{500, 650}, {430, 700}}},
        {"diameter", 15, [](auto& g) { g.Shape = efRund; }, {{500, 600}}, {{500, 450}}},
        {"inner circle", 16, [](auto& g) { g.Shape = efCD; }, {{500, 600}, {320, 600}, {680, 600}}, {{250, 600}}},
        {"stagger x", 17, [](auto& g) { g.Shape = efOval; }, {{150, 750}}, {{450, 750}}},
        {"stagger y", 18, [](auto& g) { g.Shape = efOval; }, {{700, 250}}, {{700, 550}}},
        {"finger hole", 19, [](auto& g) { g.Shape = efOrdnerruecken; }, {{500, 620}, {460, 700}}, {{500, 500}}},
        {"second kind height", 9, [](auto& g) { g.ShowKind2 = true; }, {{1500, 2150}}, {{500, 450}}},
        {"second kind width", 10, [](auto& g) { g.ShowKind2 = true; }, {{1500, 2150}}, {{1500, 2050}}},
        {"second kind left", 11, [](auto& g) { g.ShowKind2 = true; }, {{600, 2150}}, {}},
        {"second kind top", 12, [](auto& g) { g.ShowKind2 = true; }, {{1500, 1000}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorGeometry g = Grid();
        if (c.setUp)
            c.setUp(g);
        const QImage image = Draw(g, [&](QPainter& p) { DrawEditorDimension(p, g, c.tag); });
        for (const Probe& p : c.red)
            EXPECT_TRUE(InkNear(image, p.x, p.y, Red)) << "red at " << p.x << ", " << p.y;
        for (const Probe& p : c.clear)
            EXPECT_FALSE(InkNear(image, p.x, p.y, Red)) << "nothing at " << p.x << ", " << p.y;
    }

    // An arrow whose ends coincide draws nothing, nor does an input without an arrow.
    TEditorGeometry g = Grid();
    g.Kind1.RandLinks = 0;
    EXPECT_EQ(Count(Draw(g, [&](QPainter& p) { DrawEditorDimension(p, g, 5); }), Red), 0);
    EXPECT_EQ(Count(Draw(g, [&](QPainter& p) { DrawEditorDimension(p, g, 0); }), Red), 0);
}

TEST(SheetEditorDrawing, LabelsByShape)
{
    struct Case {
        int shape;
        std::vector<Probe> blue;
        std::vector<Probe> clear;
    } cases[] = {
        {efRechteck, {{100, 200}, {100, 450}, {1800, 450}, {500, 2100}}, {}},
        {efAbgerundet, {{100, 450}, {500, 200}}, {{100, 200}}},
        {efRund, {{500, 200}, {100, 600}}, {{100, 200}, {100, 450}}},
        {efCD, {{500, 200}, {300, 600}, {700, 600}}, {{100, 200}}},
        // The finger hole of 30 mm: its bottom 15 mm above the label's bottom edge.
        {efOrdnerruecken, {{100, 200}, {500, 550}, {500, 250}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        TEditorGeometry g = Grid();
        g.Shape = c.shape;
        if (ShapeIsCircle(c.shape))
            g.Kind1.Hoehe = g.Kind1.Breite;
        const QImage image = Draw(g, [&](QPainter& p) { DrawEditorLabels(p, g, false); });
        for (const Probe& p : c.blue)
            EXPECT_TRUE(InkNear(image, p.x, p.y, Blue)) << "outline at " << p.x << ", " << p.y;
        for (const Probe& p : c.clear)
            EXPECT_FALSE(InkNear(image, p.x, p.y, Blue)) << "nothing at " << p.x << ", " << p.y;
        // Text edges may leave a few grey pixels; a silver or green outline leaves hundreds.
        EXPECT_LT(Count(image, Green), 20);
        EXPECT_LT(Count(image, Silver), 20);
    }
}

TEST(SheetEditorDrawing, SecondKindAndContinuousRow)
{
    TEditorGeometry g = Grid();
    g.Shape = efRechteck2;
    g.ShowKind2 = true;
    const QImage two = Draw(g, [&](QPainter& p) { DrawEditorLabels(p, g, false); });
    EXPECT_TRUE(InkNear(two, 1200, 2150, Green));
    EXPECT_TRUE(InkNear(two, 1800, 2150, Green));
    EXPECT_TRUE(InkNear(two, 100, 450, Blue));

    // Continuous paper: one row, and on screen the next page's row in silver, numbered again.
    TEditorGeometry c = Grid();
    c.Continuous = true;
    c.Kind1.Reihen = 1;
    c.PageHeight = 70; // label 50 + gap 20 mm
    c.Kind1.RandOben = 100;
    const QImage screen = Draw(c, [&](QPainter& p) { DrawEditorLabels(p, c, false); });
    EXPECT_TRUE(InkNear(screen, 100, 350, Blue));
    EXPECT_TRUE(InkNear(screen, 100, 1050, Silver));
    EXPECT_TRUE(InkNear(screen, 1000, 800, Silver));
    EXPECT_FALSE(InkNear(screen, 100, 1050, Blue));
    const QImage printed = Draw(c, [&](QPainter& p) { DrawEditorLabels(p, c, true); });
    EXPECT_LT(Count(printed, Silver), 20) << "the test print leaves the next row out";
    EXPECT_GT(Count(screen, Silver), 500);
    EXPECT_EQ(EditorPreviewPage(c), QSize(210, 140));
}

TEST(SheetEditorDrawing, CaptionsSitInTheCornerAtTheirSize)
{
    // Dark ink other than the outlines within a box given in tenths of a millimetre.
    auto darkInk = [](const QImage& image, double x0, double x1, double y0, double y1) {
        for (int y = int(y0 * Scale); y < int(y1 * Scale); ++y)
            for (int x = int(x0 * Scale); x < int(x1 * Scale); ++x)
                if (qGray(image.pixel(x, y)) < 100 && PixelAt(image, x, y) != Blue)
                    return true;
        return false;
    };
    TEditorGeometry g = Grid();
    const QImage screen = Draw(g, [&](QPainter& p) { DrawEditorLabels(p, g, false); });
    const QImage paper = Draw(g, [&](QPainter& p) { DrawEditorLabels(p, g, true); });
    // 1.5 mm in from the label's corner; 9 mm high on screen, 4 mm on paper.
    EXPECT_TRUE(darkInk(screen, 115, 400, 215, 260));
    EXPECT_TRUE(darkInk(screen, 115, 400, 262, 310));
    EXPECT_FALSE(darkInk(screen, 102, 400, 202, 212));
    EXPECT_FALSE(darkInk(screen, 102, 112, 202, 400));
    EXPECT_TRUE(darkInk(paper, 115, 400, 215, 245));
    EXPECT_FALSE(darkInk(paper, 102, 990, 262, 690));

    // A caption longer than its label is cut at the label's edge.
    g.Kind1.Breite = 150;
    g.Kind1.SpAbst = 200;
    const QImage narrow = Draw(g, [&](QPainter& p) { DrawEditorLabels(p, g, true); });
    EXPECT_TRUE(darkInk(narrow, 115, 250, 215, 245));
    EXPECT_FALSE(darkInk(narrow, 253, 348, 200, 700));
}

// ---------------------------------------------------------------------------------------------
// The editor's preview follows the focus

TEST_F(DialogTest, PreviewShowsTheArrowOfTheFocusedInput)
{
    auto sheet = Sheet(efRechteck, 800, 500, 2, 3, 100, 200, 100, 200);
    TDlgEtikettenLayout d(*sheet, false, false);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* height = Child<TFloatInput>(&d, "FIHoehe1");
    auto* columns = Child<TIntInput>(&d, "IISpalten1");
    height->Edit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.ActiveDimension(), 3);
    TSheetPreview* preview = d.Preview();
    const QPointF middle = preview->SheetTransform().map(QPointF(500, 450));
    const QImage focused = preview->Render();
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx)
        red |= PixelAt(focused, int(std::lround(middle.x())) + dx, int(std::lround(middle.y()))) == Red;
    EXPECT_TRUE(red) << "the vertical arrow through the first label";
    focused.save(TestSupport::OutputPath("dialogs/editor_preview_height.png"));

    columns->Edit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.ActiveDimension(), 0);
    EXPECT_EQ(Count(preview->Render(), Red), 0);
    d.grab().toImage().save(TestSupport::OutputPath("dialogs/sheet_editor.png"));
}

// ---------------------------------------------------------------------------------------------
// The test print

namespace {

QImage Rasterise(const QString& pdf, int dpi)
{
    EXPECT_TRUE(TestSupport::ToolFound("pdftoppm"));
    QTemporaryDir dir;
    QProcess process;
    process.start(
        "pdftoppm",
        {"-r", QString::number(dpi), "-png", "-singlefile", "-aa", "no", "-aaVector", "no", pdf, dir.filePath("page")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_ARGB32);
}

// Whether a pixel within a pixel of (x, y) is dark blue-ish ink.
bool BlueInk(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!image.rect().contains(x + dx, y + dy))
                continue;
            const QColor c = QColor::fromRgba(PixelAt(image, x + dx, y + dy));
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                return true;
        }
    return false;
}

// A print system that hands out the PDF printer's jobs but fails when a page's painter is asked
// for after the job's start.
class FailingBackend final : public Printing::TPrintBackend {
public:
    explicit FailingBackend(std::unique_ptr<Printing::TPrintBackend> inner) : FInner(std::move(inner)) {}
    QStringList PrinterNames() override { return FInner->PrinterNames(); }
    QString DefaultPrinterName() override { return FInner->DefaultPrinterName(); }
    bool ReadDeviceMode(const QString& p, Printing::TDeviceMode& m) override { return FInner->ReadDeviceMode(p, m); }
    bool ApplyDeviceMode(const QString& p, Printing::TDeviceMode& m) override { return FInner->ApplyDeviceMode(p, m); }
    bool ReadMetrics(const QString& p, const Printing::TDeviceMode& m, Printing::TPrinterMetrics& r) override
    {
        return FInner->ReadMetrics(p, m, r);
    }
    std::unique_ptr<Printing::TPrintJob> StartJob(const QString& p, const Printing::TDeviceMode& m,
                                                  const QString& title) override
    {
        auto job = FInner->StartJob(p, m, title);
        if (!job || !Fail)
            return job;
        return std::make_unique<Job>(std::move(job));
    }
    bool Fail = true;

private:
    class Job final : public Printing::TPrintJob {
    public:
        explicit Job(std::unique_ptr<Printing::TPrintJob> inner) : FInner(std::move(inner)) {}
        QPaintDevice* Device() override { return FInner->Device(); }
        QPainter& Painter() override
        {
            if (++FCalls > 1)
                throw EPrinter("Der Drucker antwortet nicht");
            return FInner->Painter();
        }
        bool NewPage() override { return FInner->NewPage(); }
        bool Finish() override { return FInner->Finish(); }
        void Abort() override { FInner->Abort(); }
        QTransform PageTransform() const override { return FInner->PageTransform(); }

    private:
        std::unique_ptr<Printing::TPrintJob> FInner;
        int FCalls = 0;
    };
    std::unique_ptr<Printing::TPrintBackend> FInner;
};

using TestPrint = PdfPrinterDialogTest;

} // namespace

TEST_F(TestPrint, LabelOutlinesAtTheirMillimetres)
{
    // 2 x 2 labels of 80 x 50 mm at (20, 30) mm, gaps 10 mm, on DIN A4.
    auto sheet = Sheet(efRechteck, 800, 500, 2, 2, 200, 300, 100, 100);
    TDlgEtikettenLayout d(*sheet, false, false);
    d.TestPrint();
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(d.isEnabled());
    const QString pdf = Printing::LastPdfFile();
    ASSERT_TRUE(pdf.startsWith(dir.path())) << pdf.toStdString();
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith("Testdruck - Etikettenlayout"));
    // 254 dots per inch: one pixel is a tenth of a millimetre.
    const QImage page = Rasterise(pdf, 254);
    ASSERT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) reads the PDF";
    EXPECT_NEAR(page.width(), 2100, 1);
    EXPECT_NEAR(page.height(), 2970, 1);
    const struct {
        int x, y;
        bool ink;
    } probes[] = {
        {200, 550, true},   // left edge of label 1
        {1000, 550, true},  // its right edge
        {600, 300, true},   // its top edge
        {600, 800, true},   // its bottom edge
        {1100, 550, true},  // label 2 after the 10 mm gap
        {1900, 1150, true}, // right edge of label 4
        {600, 1400, true},  // bottom edge of label 3
        {1050, 550, false}, // the gap
        {600, 600, false},  // inside label 1
        {150, 550, false},  // the margin
        {600, 1500, false}, // below the labels
    };
    for (const auto& p : probes)
        EXPECT_EQ(BlueInk(page, p.x, p.y), p.ink) << p.x << ", " << p.y;
    page.save(TestSupport::OutputPath("dialogs/test_print.png"));
}

TEST_F(TestPrint, TurnedSheetPrintsLandscape)
{
    auto sheet = Sheet(efRechteck, 1300, 900, 2, 2, 100, 100, 0, 0);
    sheet->Querformat = 1;
    TDlgEtikettenLayout d(*sheet, false, false);
    d.TestPrint();
    const QImage page = Rasterise(Printing::LastPdfFile(), 127);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 1485, 1);
    EXPECT_NEAR(page.height(), 1050, 1);
    EXPECT_TRUE(BlueInk(page, 1025, 50)) << "top edge of label 2, in landscape";
    EXPECT_TRUE(BlueInk(page, 700, 500)) << "left edge of label 2";
    EXPECT_FALSE(BlueInk(page, 1025, 600));
}

TEST_F(TestPrint, FailingPageEndsTheJob)
{
    auto failing = std::make_unique<FailingBackend>(Printing::CreateSystemPrintBackend(false));
    FailingBackend* backend = failing.get();
    SetPrinterBackend(std::move(failing));
    QStringList errors;
    SetModalHook([&](QDialog& window) {
        errors << window.accessibleDescription();
        window.done(mrOk);
    });
    auto sheet = Sheet(efRechteck, 800, 500, 2, 2, 200, 300, 100, 100);
    TDlgEtikettenLayout d(*sheet, false, false);
    d.TestPrint();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Der Drucker antwortet nicht")) << errors[0].toStdString();
    EXPECT_FALSE(Printer().Printing()) << "the job was ended";
    EXPECT_TRUE(d.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The next job runs.
    backend->Fail = false;
    d.TestPrint();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(BlueInk(Rasterise(Printing::LastPdfFile(), 254), 200, 550));
}
