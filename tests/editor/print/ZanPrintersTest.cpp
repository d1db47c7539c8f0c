// The printer object over a fake printing system and over the built-in PDF printer.
#include "editor/print/ZanPrinters.h"

#include "base/Zentral.h"
#include "platform/gdiplus/GpBrush.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include "PdfContent.h"
#include "TestSupport.h"

using namespace Printing;

namespace {

// Tests fill this positionally, so the field order matters: {"Tinte", true, 100, 0} is a usable
// printer of 100 dpi without margins and with the default angle of 90.
struct FakePrinter {
    QString Name;
    // When false, the printer is still listed and can be found by name, but reading its device
    // mode or its metrics fails.
    bool Usable = true;
    int Dpi = 600;
    int Offset = 100; // unprintable margin on every side, device pixels
    // Handed on as the landscape angle. With 90 and 270 the unprintable strips lie on opposite
    // edges of a landscape page.
    int Angle = 90;
};

// What the fake printing system saw; shared with the test after the backend is handed over.
struct FakeLog {
    std::vector<FakePrinter> Printers;
    QString Default;
    // Whole sheets of the latest job. StartJob empties the list, but the images stay after the job
    // so that tests can look at their pixels.
    std::vector<QImage> Pages;
    QString JobTitle;
    TDeviceMode JobMode;
    int Jobs = 0;
    bool Finished = false;
    // Makes StartJob give up before it counts a job or touches the recorded pages.
    bool RefuseJobs = false;
};

// A print job that paints each page into an image of the shared log. One QPainter serves all pages
// and moves from image to image, so it has to be ended on one before it begins on the next.
class FakeJob final : public TPrintJob {
public:
    // The first page exists as soon as the job does. StartPage runs in the body because it needs
    // the log, the size and the painter already constructed.
    FakeJob(std::shared_ptr<FakeLog> log, QSize size) : FLog(std::move(log)), FSize(size) { StartPage(); }
    ~FakeJob() override
    {
        // Finish and Abort have already ended the painter, and Qt warns about ending an inactive
        // one. The check covers a job dropped in the middle.
        if (FPainter.isActive())
            FPainter.end();
    }
    QPaintDevice* Device() override { return &FLog->Pages.back(); }
    QPainter& Painter() override { return FPainter; }
    bool NewPage() override
    {
        // A QPainter can be active on one device only, so begin on the new page would fail without
        // this end.
        FPainter.end();
        StartPage();
        return true;
    }
    bool Finish() override
    {
        FPainter.end();
        FLog->Finished = true;
        return true;
    }
    // Leaves Finished false, which lets a test tell an aborted job from a completed one.
    void Abort() override { FPainter.end(); }

private:
    void StartPage()
    {
        QImage page(FSize, QImage::Format_ARGB32);
        // A new QImage has undefined contents. Filling it makes every unpainted pixel read as
        // 0xFFFFFFFF in the checks.
        page.fill(Qt::white);
        FLog->Pages.push_back(page);
        // Begins on the image inside the log, not on the local one, which is gone when this method
        // returns.
        FPainter.begin(&FLog->Pages.back());
    }
    std::shared_ptr<FakeLog> FLog;
    QSize FSize;
    QPainter FPainter;
};

// Answers every question of the printer object from the log, so a test sets up its printers by
// filling the log and later reads there what the job did.
class FakeBackend final : public TPrintBackend {
public:
    explicit FakeBackend(std::shared_ptr<FakeLog> log) : FLog(std::move(log)) {}

    QStringList PrinterNames() override
    {
        QStringList names;
        // The order of the log's list becomes the order of the printer indices the tests use.
        for (const auto& p : FLog->Printers)
            names << p.Name;
        return names;
    }
    QString DefaultPrinterName() override { return FLog->Default; }
    bool ReadDeviceMode(const QString& printer, TDeviceMode& mode) override
    {
        const FakePrinter* p = Find(printer);
        if (!p || !p->Usable)
            return false;
        // Starts from the defaults each time, so nothing of the caller's earlier mode survives.
        mode = TDeviceMode();
        // The paper width and length flags are left out on purpose of the list a printer starts
        // with; the test of user paper sizes can then see that setting a size adds them.
        mode.Fields = DmOrientation | DmPaperSize | DmCopies | DmCollate | DmDefaultSource | DmPrintQuality | DmScale;
        return true;
    }
    QList<TPaperSource> PaperSources(const QString& printer) override
    {
        if (!Find(printer))
            return {};
        return {{SourceAuto, "Automatisch"}, {SourceManual, "Manuelle Zufuhr"}, {SourceLower, "Unterer Schacht"}};
    }
    QList<int> Resolutions(const QString& printer) override
    {
        return Find(printer) ? QList<int>{300, 600} : QList<int>();
    }
    bool ApplyDeviceMode(const QString& printer, TDeviceMode& mode) override
    {
        // User sizes count in tenths of a millimetre, so the fake takes 10 mm to 2 m on each side.
        // 1000 x 620 passes, while -5 and 2000000000 are refused. Coded paper sizes are not
        // checked.
        if (mode.PaperSize == PaperUser
            && (mode.PaperWidth < 100 || mode.PaperLength < 100 || mode.PaperWidth > 20000 || mode.PaperLength > 20000))
            return false;
        // Usable plays no part here: a listed printer accepts the mode even if its metrics cannot
        // be read.
        return Find(printer) != nullptr;
    }
    bool ReadMetrics(const QString& printer, const TDeviceMode& mode, TPrinterMetrics& m) override
    {
        const FakePrinter* p = Find(printer);
        if (!p || !p->Usable)
            return false;
        int w = mode.PaperWidth, l = mode.PaperLength;
        // A user size comes straight from the mode; any other code replaces both values with the
        // size belonging to that code.
        if (mode.PaperSize != PaperUser)
            PaperSizeOfCode(mode.PaperSize, w, l);
        // Sizes are held upright, so the sides are exchanged only after the lookup: A4 becomes
        // 2970 x 2100.
        if (mode.Orientation == OrientLandscape)
            std::swap(w, l);
        m = TPrinterMetrics();
        m.DpiX = m.DpiY = p->Dpi;
        m.LandscapeAngle = p->Angle;
        // Tenths of a millimetre to pixels, 254 to the inch. A4 at 100 dpi is 2100 / 254 × 100 =
        // 826.8, so 827 pixels wide, and 1169 high.
        m.PhysWidth = int(std::lround(w / 254.0 * p->Dpi));
        m.PhysHeight = int(std::lround(l / 254.0 * p->Dpi));
        m.OffsetX = m.OffsetY = p->Offset;
        // A wider margin on the far sides, so that every side can be told apart.
        m.HorzRes = m.PhysWidth - 2 * p->Offset - 10;
        // What is left for the far margins is the offset plus 10 pixels on the right and plus 20
        // at the bottom: 110 and 120 pixels for an offset of 100.
        m.VertRes = m.PhysHeight - 2 * p->Offset - 20;
        return true;
    }
    std::unique_ptr<TPrintJob> StartJob(const QString& printer, const TDeviceMode& mode, const QString& title) override
    {
        if (FLog->RefuseJobs)
            return nullptr;
        TPrinterMetrics m;
        // An unknown or unusable printer, which has no metrics, also gets no job.
        if (!ReadMetrics(printer, mode, m))
            return nullptr;
        ++FLog->Jobs;
        FLog->JobTitle = title;
        FLog->JobMode = mode;
        FLog->Pages.clear();
        FLog->Pages.reserve(16); // the job paints into the vector's images
        // The image covers the whole paper, not just the printable area, so pixel (0, 0) is the
        // corner of the sheet.
        return std::make_unique<FakeJob>(FLog, QSize(m.PhysWidth, m.PhysHeight));
    }

private:
    const FakePrinter* Find(const QString& name) const
    {
        for (const auto& p : FLog->Printers)
            if (p.Name == name)
                return &p;
        return nullptr;
    }
    std::shared_ptr<FakeLog> FLog;
};

// Runs the global printer object over the fake. A test fills the log first and then calls Install,
// because the default printer's capabilities are read when the object is created.
class PrinterTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeLog> log = std::make_shared<FakeLog>();

    // The printer object is global; freeing it keeps one test's selection, units or open job from
    // reaching the next.
    void TearDown() override { FreePrinter(); }

    // The backend has to be set before Printer() is called, so that the object asks the fake and
    // not the system.
    TPrinter& Install()
    {
        SetPrinterBackend(std::make_unique<FakeBackend>(log));
        return Printer();
    }
    void ThreePrinters()
    {
        // The default is the last of the three and the only one with 100 dpi, so neither index 0
        // nor 600 dpi can pass for a correct choice of the default.
        log->Printers = {{"Laser"}, {"Büro-Fax"}, {"Tinte", true, 100, 0}};
        log->Default = "Tinte";
    }
};

// Expects an EPrinter with exactly this message. A missing exception or a wrong text fails the
// test but lets it run on; an exception of another type is not caught here. The do-while makes the
// macro a single statement, so it can stand in an unbraced if.
#define EXPECT_PRINTER_ERROR(statement, text)                                                                          \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << "no EPrinter from " #statement;                                                           \
        } catch (const EPrinter& e) {                                                                                  \
            EXPECT_EQ(e.Message(), QString::fromUtf8(text));                                                           \
        }                                                                                                              \
    } while (0)

} // namespace

TEST_F(PrinterTest, ListDefaultAndSelectionByName)
{
    ThreePrinters();
    TPrinter& p = Install();
    EXPECT_EQ(p.GetPrinters(), QStringList({"Laser", "Büro-Fax", "Tinte"}));
    EXPECT_EQ(p.GetPrinterIndex(), 2) << "the default printer is chosen on first use";
    EXPECT_EQ(p.ResolutionX(), 100) << "the default printer's capabilities are read at creation";

    // Names are compared without regard to case. A name that is not installed does not throw but
    // leads back to the default printer.
    p.SetPrinterByName("LASER");
    EXPECT_EQ(p.GetPrinterIndex(), 0);
    EXPECT_EQ(p.ResolutionX(), 600);
    p.SetPrinterByName("Nicht installiert");
    EXPECT_EQ(p.GetPrinterIndex(), 2);
    EXPECT_EQ(p.GetPrinterName(), "Tinte");

    // With three printers 2 is the last valid index. The check after both refusals shows that a
    // failed call leaves the selection alone.
    EXPECT_PRINTER_ERROR(p.SetPrinterIndex(3), PrinterMsg::IndexOutOfRange);
    EXPECT_PRINTER_ERROR(p.SetPrinterIndex(-2), PrinterMsg::IndexOutOfRange);
    EXPECT_EQ(p.GetPrinterIndex(), 2);
}

TEST_F(PrinterTest, NoDefaultAndNoPrinters)
{
    log->Printers = {{"Laser"}};
    // A default that names no listed printer is treated as no default at all.
    log->Default = "Weg";
    TPrinter& p = Install();
    EXPECT_EQ(p.GetPrinters().size(), 1);
    EXPECT_PRINTER_ERROR(p.GetPrinterIndex(), PrinterMsg::NoDefault);
    EXPECT_FALSE(HasCurrentPrinter());
    // This call does more than answer: it selects a printer, which is why the index below is 0
    // where it threw before. The checks for the missing default therefore have to come first.
    EXPECT_TRUE(HasRealPrinter());
    EXPECT_EQ(p.GetPrinterIndex(), 0);

    log->Printers.clear();
    log->Default.clear();
    // The emptied log needs a new installation, and the checks below ask through Printer() instead
    // of the earlier reference.
    Install();
    EXPECT_TRUE(Printer().GetPrinters().isEmpty());
    EXPECT_FALSE(HasCurrentPrinter());
    EXPECT_FALSE(HasRealPrinter());
}

TEST_F(PrinterTest, UnusablePrinterCanBeSelectedButNotChanged)
{
    log->Printers = {{"Fax"}, {"Netz", false}, {"Laser"}};
    log->Default = "Netz";
    TPrinter& p = Install();
    EXPECT_EQ(p.GetPrinterIndex(), 1);
    // An unusable printer can be the current one, but it has no device mode. Changing a setting
    // then reports NotAvailable, while starting a job reports InvalidPrinter.
    EXPECT_FALSE(p.DeviceMode().has_value());
    EXPECT_FALSE(HasCurrentPrinter());
    EXPECT_PRINTER_ERROR(p.SetOrientation(true), PrinterMsg::NotAvailable);
    EXPECT_PRINTER_ERROR(p.SetUserPaperSize(2100, 2970), PrinterMsg::NotAvailable);
    EXPECT_PRINTER_ERROR(p.BeginDoc(), PrinterMsg::InvalidPrinter);

    // In the fake, \"Fax\" is usable and differs from \"Laser\" only in its name and place, so it
    // is passed over for its name.
    EXPECT_TRUE(HasRealPrinter()) << "the fax and the unusable printer are passed over";
    EXPECT_EQ(p.GetPrinterName(), "Laser");
    EXPECT_TRUE(HasCurrentPrinter());
}

TEST_F(PrinterTest, BaseServicesAskThePrinterObject)
{
    log->Printers = {{"Netz", false}, {"Laser"}};
    log->Default = "Netz";
    Install();
    // The warning at start names the unusable printer and the one chosen in its place.
    const QVariantList args = PrinterWarningArgs(true);
    // Stops here if the count is wrong, since the next lines index into the list.
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0].toString(), "Netz");
    EXPECT_EQ(args[1].toString(), QString::fromUtf8("Es wurde automatisch der Drucker \"Laser\" ausgewählt."));
    // The first call has already switched to the usable printer, so the same question now gives
    // nothing to warn about.
    EXPECT_TRUE(PrinterWarningArgs(true).isEmpty()) << "a usable printer needs no warning";

    // Printer errors are shown with the printer's name and, for these two, the network hint.
    const EPrinter invalid(QString::fromUtf8(PrinterMsg::InvalidPrinter));
    const QVariantList shown = ExceptionMessageArgs(invalid);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].toString(), "Laser");
    EXPECT_EQ(shown[1].toString(), QString::fromUtf8(PrinterMsg::InvalidPrinter));
    EXPECT_TRUE(shown[2].toString().contains("Netzwerk-Drucker"));
    EXPECT_TRUE(ExceptionMessageArgs(EPrinter(QString::fromUtf8(PrinterMsg::Printing)))[2].toString().isEmpty());
}

TEST_F(PrinterTest, PageMetricsInTenthsOfMillimetre)
{
    // The two printers differ only in their landscape angle, so any difference in their margins
    // comes from it.
    log->Printers = {{"Laser", true, 600, 100, 90}, {"Matrix", true, 600, 100, 270}};
    log->Default = "Laser";
    TPrinter& p = Install();
    p.SetUnits(UnitTenthMM);
    EXPECT_EQ(p.PageWidth(), 2100);
    EXPECT_EQ(p.PageHeight(), 2970);
    // 100 / 600 × 254 = 42.3; the far sides have 10 and 20 pixels more.
    EXPECT_EQ(p.MarginLeft(), 42);
    EXPECT_EQ(p.MarginTop(), 42);
    EXPECT_EQ(p.MarginRight(), 47);
    EXPECT_EQ(p.MarginBottom(), 51);
    // QRect takes both corners as points that belong to the rectangle, so the far corner is the
    // page size less the right and bottom margins: (2053, 2919).
    EXPECT_EQ(p.PrintRect(), QRect(QPoint(42, 42), QPoint(2100 - 47, 2970 - 51)));
    EXPECT_NEAR(p.PixelsPerMMX(), 600 / 25.4, 1e-9);

    p.SetOrientation(true);
    EXPECT_TRUE(p.GetOrientation());
    EXPECT_EQ(p.PageWidth(), 2970);
    EXPECT_EQ(p.PageHeight(), 2100);
    EXPECT_EQ(p.MarginTop(), 42) << "angle 90: top stays top";
    EXPECT_EQ(p.MarginBottom(), 51);

    p.SetPrinterIndex(1);
    // Set again after the change of printer, so that the check does not depend on whether the
    // orientation carries over.
    p.SetOrientation(true);
    EXPECT_EQ(p.MarginBottom(), 42) << "angle 270: the vertical offset is the bottom margin";
    // The 120 pixels that were the bottom margin at angle 90 are now at the top: 120 / 600 × 254 =
    // 50.8.
    EXPECT_EQ(p.MarginTop(), 51);

    // Other units and the conversions.
    p.SetUnits(UnitPixel);
    EXPECT_EQ(p.MarginLeft(), 100);
    EXPECT_EQ(p.PixelsToUnitsX(600), 600);
    p.SetUnits(UnitThouInch);
    EXPECT_EQ(p.MarginLeft(), 167); // 100 / 600 × 1000 = 166.7
    // 601 / 600 × 1000 = 1001.67 gives 1001: this conversion cuts off the fraction, whereas the
    // margin above is rounded from 166.7 to 167.
    EXPECT_EQ(p.PixelsToUnitsX(601), 1001);
    // The way back to pixels returns a floating-point value and is not cut to whole pixels.
    EXPECT_DOUBLE_EQ(p.UnitsToPixelsX(1000), 600.0);
    p.SetUnits(UnitHundredthMM);
    EXPECT_EQ(p.MarginLeft(), 423);
}

TEST_F(PrinterTest, UserMarginsKeepTheirLengthWhenTheUnitChanges)
{
    log->Printers = {{"Laser", true, 600, 0}};
    log->Default = "Laser";
    TPrinter& p = Install();
    p.SetUnits(UnitTenthMM);
    // The order of the arguments is left, top, bottom, right, as the rectangle below shows: 127
    // comes off the width and 50 off the height.
    p.SetMargins(254, 100, 50, 127);
    EXPECT_EQ(p.UserPrintRect(), QRect(QPoint(254, 100), QPoint(2100 - 127, 2970 - 50)));
    p.SetUnits(UnitThouInch);
    // 254 tenths of a millimetre are one inch, so 1000 thousandths. The stored numbers are
    // converted with the unit; kept as they were, the margin would shrink to about a quarter.
    EXPECT_EQ(p.UserMarginLeft(), 1000);
    EXPECT_EQ(p.UserMarginRight(), 500);
    EXPECT_EQ(p.UserMarginTop(), 393); // 100 / 254 inch = 393.7 thousandths, truncated by the conversion
}

TEST_F(PrinterTest, UserPaperSize)
{
    log->Printers = {{"Laser"}};
    log->Default = "Laser";
    TPrinter& p = Install();
    p.SetUnits(UnitTenthMM);
    p.SetUserPaperSize(2100, 2970);
    ASSERT_TRUE(p.DeviceMode());
    // The size equals A4, yet it stays a user size and is not turned into the paper code of A4.
    EXPECT_EQ(p.DeviceMode()->PaperSize, PaperUser);
    EXPECT_EQ(p.DeviceMode()->PaperWidth, 2100);
    EXPECT_EQ(p.DeviceMode()->PaperLength, 2970);
    EXPECT_TRUE(p.DeviceMode()->Fields & DmPaperWidth);
    EXPECT_TRUE(p.DeviceMode()->Fields & DmPaperLength);

    p.SetUserPaperSize(1000, 620);
    EXPECT_EQ(p.PageWidth(), 1000);
    EXPECT_EQ(p.PageHeight(), 620);

    // A size the printer refuses leaves the settings as they were.
    EXPECT_PRINTER_ERROR(p.SetUserPaperSize(-5, 2970), PrinterMsg::NotAvailable);
    // Too large for the fake, as the negative width above is too small. Both have to fail without
    // leaving half of the new size in the mode.
    EXPECT_PRINTER_ERROR(p.SetUserPaperSize(2100, 2000000000), PrinterMsg::NotAvailable);
    EXPECT_EQ(p.DeviceMode()->PaperWidth, 1000);
    EXPECT_EQ(p.PageWidth(), 1000);
}

TEST_F(PrinterTest, JobRulesAndPages)
{
    log->Printers = {{"Laser", true, 100, 0}, {"Tinte", true, 100, 0}};
    log->Default = "Laser";
    TPrinter& p = Install();
    p.SetUnits(UnitTenthMM);
    // Outside a job everything that needs a page throws, but the canvas can still be asked for and
    // simply has no painter.
    EXPECT_PRINTER_ERROR(p.NewPage(true), PrinterMsg::NotPrinting);
    EXPECT_PRINTER_ERROR(p.EndDoc(), PrinterMsg::NotPrinting);
    EXPECT_PRINTER_ERROR(p.SetFontSize(10), PrinterMsg::NotPrinting);
    EXPECT_EQ(p.GetCanvas().Painter(), nullptr);

    // The title has to be set before BeginDoc, which hands it to the backend when the job starts.
    p.Title = "Etiketten";
    p.BeginDoc();
    EXPECT_TRUE(p.Printing());
    EXPECT_EQ(p.PageNumber(), 1);
    EXPECT_EQ(log->JobTitle, "Etiketten");
    // While a job runs, starting another one or changing the printer, orientation or paper throws.
    // Changing the unit is ignored without an exception instead.
    EXPECT_PRINTER_ERROR(p.BeginDoc(), PrinterMsg::Printing);
    EXPECT_PRINTER_ERROR(p.SetPrinterIndex(1), PrinterMsg::Printing);
    EXPECT_PRINTER_ERROR(p.SetOrientation(true), PrinterMsg::Printing);
    EXPECT_PRINTER_ERROR(p.SetUserPaperSize(1000, 1000), PrinterMsg::Printing);
    p.SetUnits(UnitPixel);
    EXPECT_EQ(p.Units(), UnitTenthMM) << "units are not changed during a job";

    QPainter* painter = p.GetCanvas().Painter();
    ASSERT_NE(painter, nullptr);
    // 10 mm from the paper corner: 39.4 pixels at 100 dpi.
    painter->fillRect(QRectF(100, 100, 100, 100), Qt::black);

    // With false the page is only marked as pending. The page number rises at once, a second call
    // changes nothing, and the backend hears of it when something is drawn.
    p.NewPage(false);
    p.NewPage(false);
    EXPECT_EQ(p.PageNumber(), 2) << "a pending page is counted once";
    EXPECT_EQ(log->Pages.size(), 1u) << "the page starts only when the canvas draws";
    p.GetCanvas().MoveTo(0, 0);
    p.GetCanvas().LineTo(2100, 2970);
    p.GetCanvas().Painter()->setPen(QPen(Qt::black, 10)); // a 1 mm pen for the next line
    p.GetCanvas().LineTo(0, 2970);
    EXPECT_EQ(log->Pages.size(), 2u);
    // With true the page starts immediately, so a third image appears although nothing is drawn on
    // it.
    p.NewPage(true);
    EXPECT_EQ(p.PageNumber(), 3);
    EXPECT_EQ(log->Pages.size(), 3u);
    p.EndDoc();
    EXPECT_FALSE(p.Printing());
    EXPECT_EQ(p.PageNumber(), 0);
    EXPECT_TRUE(log->Finished);

    const QImage& first = log->Pages[0];
    EXPECT_EQ(first.size(), QSize(827, 1169));
    // The square runs from 39.4 to 78.7 pixels. The samples lie just outside and just inside both
    // edges, clear of the blended edge pixels.
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(first, 38, 38), 0xFFFFFFFF));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(first, 41, 41), 0xFF000000));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(first, 77, 77), 0xFF000000));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(first, 80, 80), 0xFFFFFFFF));
    // The pen position carries over to the page the canvas started: the second line runs
    // along the bottom edge from the end of the first.
    EXPECT_LT(qGray(TestSupport::PixelAt(log->Pages[1], 413, 1167)), 100);
    // In column 413 the first line passes near row 584 and the second lies at the bottom edge, so
    // row 1150 is free of both.
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(log->Pages[1], 413, 1150), 0xFFFFFFFF));
}

TEST_F(PrinterTest, DrawingContextOnThePage)
{
    log->Printers = {{"Laser", true, 100, 0}};
    log->Default = "Laser";
    TPrinter& p = Install();
    p.SetUnits(UnitTenthMM);
    EXPECT_EQ(p.PagePainter(), nullptr) << "no page outside a job";
    p.BeginDoc();
    for (int page = 0; page < 2; ++page) {
        // BeginDoc has already started the first page, so only the second one is asked for.
        if (page)
            p.NewPage(false); // the drawing context starts the pending page
        auto g = TMyGraphics::CreatePrinter(p, false);
        EXPECT_FLOAT_EQ(g->MMPerPixel, 25.4f / 100);
        TGPSolidBrush black(0xFF000000);
        // Device pixels from the corner of the paper, whatever the printer's own unit: a square
        // of 10 mm at 10 mm (and at 20 mm on the second page).
        const float mm = 1 / g->MMPerPixel;
        // One millimetre is 3.94 pixels, so the square covers columns 39.4 to 78.7 on the first
        // page and 78.7 to 118.1 on the second. If the printer's unit were still applied, it would
        // land elsewhere.
        g->FillRectangle(&black, TGPRectF{(10.0f + page * 10) * mm, 10 * mm, 10 * mm, 10 * mm});
    }
    p.EndDoc();
    ASSERT_EQ(log->Pages.size(), 2u);
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(log->Pages[0], 41, 41), 0xFF000000));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(log->Pages[0], 37, 41), 0xFFFFFFFF));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(log->Pages[0], 80, 41), 0xFFFFFFFF));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(log->Pages[1], 41, 41), 0xFFFFFFFF));
    // Column 81 is black here and column 80 is white on the first page, so each page received its
    // own square.
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(log->Pages[1], 81, 41), 0xFF000000));
}

TEST_F(PrinterTest, FontSizeFollowsTheUnit)
{
    log->Printers = {{"Laser", true, 100, 0}};
    log->Default = "Laser";
    TPrinter& p = Install();
    p.SetUnits(UnitTenthMM);
    // The font size can be set only during a job; before it the call throws.
    p.BeginDoc();
    p.SetFontSize(12);
    EXPECT_EQ(p.GetCanvas().Font().pixelSize(), 42); // 254 × 12 / 72 = 42.3
    p.NewPage(true);
    EXPECT_EQ(p.GetCanvas().Painter()->font().pixelSize(), 42) << "a new page keeps the font";
    p.EndDoc();
}

TEST_F(PrinterTest, RefusedJob)
{
    log->Printers = {{"Laser"}};
    log->Default = "Laser";
    log->RefuseJobs = true;
    TPrinter& p = Install();
    // The backend reports the refusal as a null job, which the printer object turns into an
    // exception. It must not count as printing afterwards, or later calls would be refused.
    EXPECT_PRINTER_ERROR(p.BeginDoc(), PrinterMsg::InvalidPrinter);
    EXPECT_FALSE(p.Printing());
}

TEST_F(PrinterTest, FreeingTheObjectEndsARunningJob)
{
    log->Printers = {{"Laser", true, 50, 0}};
    log->Default = "Laser";
    TPrinter& p = Install();
    p.BeginDoc();
    FreePrinter();
    // The fake sets this flag in Finish but not in Abort, so the open job was completed and not
    // thrown away.
    EXPECT_TRUE(log->Finished);
}

TEST_F(PrinterTest, SetupDialogChangesPrinterAndSettings)
{
    log->Printers = {{"Laser"}, {"Tinte"}};
    log->Default = "Laser";
    TPrinter& p = Install();
    TZanPrinterSetup setup;
    setup.OnShow = [](QDialog& dialog) {
        // Queued, so that the steps run from the event loop while Execute waits on the dialog.
        // Without the accept at their end the test would hang there.
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog] {
                // The printer list has no object name here and is taken as the first combo box
                // found; a combo box placed before it would break this step.
                auto* printers = dialog.findChildren<QComboBox*>().at(0);
                printers->setCurrentIndex(1);
                for (auto* radio : dialog.findChildren<QRadioButton*>())
                    if (radio->text() == "&Querformat")
                        radio->setChecked(true);
                // The first spin box found is the number of copies; the scale has a name of its
                // own and is looked up by it.
                dialog.findChild<QSpinBox*>()->setValue(3);
                // Manual feed, draft quality, 80 %.
                auto* sources = dialog.findChild<QComboBox*>("Papierzufuhr");
                // findText gives -1 for a missing entry, which clears the choice, so a renamed
                // entry shows up as a wrong source in the checks below.
                sources->setCurrentIndex(sources->findText("Manuelle Zufuhr"));
                auto* quality = dialog.findChild<QComboBox*>("Druckqualitaet");
                quality->setCurrentIndex(quality->findText("Entwurf"));
                dialog.findChild<QSpinBox*>("Skalierung")->setValue(80);
                dialog.accept();
            },
            Qt::QueuedConnection);
    };
    ASSERT_TRUE(setup.Execute());
    EXPECT_EQ(p.GetPrinterName(), "Tinte");
    ASSERT_TRUE(p.DeviceMode());
    EXPECT_EQ(p.DeviceMode()->Orientation, OrientLandscape);
    EXPECT_EQ(p.DeviceMode()->Copies, 3);
    EXPECT_EQ(p.DeviceMode()->DefaultSource, SourceManual);
    EXPECT_EQ(p.DeviceMode()->PrintQuality, QualityDraft);
    EXPECT_EQ(p.DeviceMode()->Scale, 80);
    EXPECT_TRUE(p.GetOrientation());

    // The dialog opens on the current choices.
    setup.OnShow = [](QDialog& dialog) {
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog] {
                EXPECT_EQ(dialog.findChild<QComboBox*>("Papierzufuhr")->currentText(), "Manuelle Zufuhr");
                EXPECT_EQ(dialog.findChild<QComboBox*>("Druckqualitaet")->currentText(), "Entwurf");
                EXPECT_EQ(dialog.findChild<QSpinBox*>("Skalierung")->value(), 80);
                auto* quality = dialog.findChild<QComboBox*>("Druckqualitaet");
                // This entry matches one of the fake's resolutions. It is stored as the plain
                // number of dpi, unlike the named qualities, which have codes of their own.
                quality->setCurrentIndex(quality->findText("600 dpi"));
                dialog.accept();
            },
            Qt::QueuedConnection);
    };
    ASSERT_TRUE(setup.Execute());
    EXPECT_EQ(p.DeviceMode()->PrintQuality, 600);

    setup.OnShow = [](QDialog& dialog) {
        QMetaObject::invokeMethod(
            &dialog, [&dialog] { dialog.reject(); }, Qt::QueuedConnection);
    };
    // Rejecting the dialog gives false, and the printer chosen earlier remains.
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(p.GetPrinterName(), "Tinte");
}

// ---------------------------------------------------------------------------------------
// The built-in PDF printer

namespace {

// A file that cannot be opened leaves no pages and no boxes, so the callers' counts fail instead
// of reading wrong values.
struct PdfFacts {
    int Pages = 0;
    QStringList MediaBoxes;
};

PdfFacts ReadPdf(const QString& path)
{
    QFile f(path);
    PdfFacts facts;
    if (!f.open(QIODevice::ReadOnly))
        return facts;
    // Latin-1 maps each byte to one character, so binary parts of the file cannot upset the
    // search.
    const QString text = QString::fromLatin1(PdfContent::Unpacked(f.readAll()));
    // The look-ahead keeps the page tree's /Type /Pages from being counted as a page.
    facts.Pages = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
    auto it = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).globalMatch(text);
    // Runs of blanks and line breaks become single spaces, so splitting at a space gives the box's
    // four numbers.
    while (it.hasNext())
        facts.MediaBoxes << it.next().captured(1).simplified();
    return facts;
}

} // namespace

// Runs the same global printer object over the real backend, with a temporary folder for the PDF
// files. The fixture does not create the subfolder itself.
class PdfPrinterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetPdfOutputFolder(dir.path() + "/Ausgabe");
        SetPrinterBackend(CreateSystemPrintBackend(false));
    }
    void TearDown() override
    {
        // The printer goes first, so that a job still open ends while its output folder is set.
        // The folder is reset afterwards because it is a global setting and the temporary one is
        // about to be deleted.
        FreePrinter();
        SetPdfOutputFolder(QString());
    }
};

TEST_F(PdfPrinterTest, AlwaysListedAndDefault)
{
    TPrinter& p = Printer();
    EXPECT_EQ(p.GetPrinters(), QStringList({PdfPrinterName()}));
    EXPECT_EQ(p.GetPrinterName(), PdfPrinterName());
    EXPECT_TRUE(HasCurrentPrinter());
    EXPECT_TRUE(HasRealPrinter());
    p.SetUnits(UnitTenthMM);
    EXPECT_EQ(p.PageWidth(), 2100);
    EXPECT_EQ(p.PageHeight(), 2970);
    EXPECT_EQ(p.MarginLeft(), 0);
    // This printer has no unprintable margin: the printable area is the whole page.
    EXPECT_EQ(p.PrintRect(), QRect(QPoint(0, 0), QPoint(2100, 2970)));
}

TEST_F(PdfPrinterTest, WritesTwoPageA4)
{
    TPrinter& p = Printer();
    p.SetUnits(UnitTenthMM);
    p.SetOrientation(false);
    // The slash cannot stand in a file name and becomes an underscore in the expected path.
    p.Title = "Adressen/Test";
    p.BeginDoc();
    // The canvas painter works in the chosen unit, so this is a red area of 50 x 30 mm placed 10
    // mm from the corner.
    p.GetCanvas().Painter()->fillRect(QRectF(100, 100, 500, 300), Qt::red);
    p.NewPage(true);
    p.GetCanvas().Painter()->drawEllipse(QRectF(200, 200, 800, 800));
    p.EndDoc();

    const QString expected = dir.path() + "/Ausgabe/Adressen_Test.pdf";
    EXPECT_EQ(LastPdfFile(), expected);
    ASSERT_TRUE(QFile::exists(expected));
    const PdfFacts facts = ReadPdf(expected);
    EXPECT_EQ(facts.Pages, 2);
    ASSERT_EQ(facts.MediaBoxes.size(), 2);
    for (const QString& box : facts.MediaBoxes) {
        const QStringList v = box.split(' ');
        ASSERT_EQ(v.size(), 4) << box.toStdString();
        // 210 × 297 mm in points; the PDF writer gives whole points.
        EXPECT_NEAR(v[2].toDouble(), 595.28, 0.5);
        EXPECT_NEAR(v[3].toDouble(), 841.89, 0.5);
    }

    // A second job of the same title does not overwrite the first file.
    p.BeginDoc();
    p.EndDoc();
    EXPECT_EQ(LastPdfFile(), dir.path() + "/Ausgabe/Adressen_Test (2).pdf");
    // The first file still has its two pages, so the second job, which got a number in its name,
    // left it alone.
    EXPECT_EQ(ReadPdf(expected).Pages, 2);
}

TEST_F(PdfPrinterTest, UserPaperAndLandscape)
{
    TPrinter& p = Printer();
    p.SetUnits(UnitTenthMM);
    p.SetUserPaperSize(1000, 1500);
    // The sides are exchanged after the size was given upright, so 1000 x 1500 becomes a page 1500
    // wide.
    p.SetOrientation(true);
    EXPECT_EQ(p.PageWidth(), 1500);
    EXPECT_EQ(p.PageHeight(), 1000);
    p.Title = "Quer";
    p.BeginDoc();
    p.GetCanvas().Painter()->drawLine(0, 0, 1500, 1000);
    p.EndDoc();
    const PdfFacts facts = ReadPdf(LastPdfFile());
    ASSERT_EQ(facts.MediaBoxes.size(), 1);
    const QStringList v = facts.MediaBoxes[0].split(' ');
    ASSERT_EQ(v.size(), 4);
    // 150 mm are 425.2 points and 100 mm are 283.5. The box itself is wide, so the landscape page
    // is not an upright one turned by the drawing.
    EXPECT_NEAR(v[2].toDouble(), 150 / 25.4 * 72, 0.5);
    EXPECT_NEAR(v[3].toDouble(), 100 / 25.4 * 72, 0.5);
}

TEST_F(PdfPrinterTest, SmallLabelRollsAreAcceptedAndNothingBelowPositive)
{
    TPrinter& p = Printer();
    p.SetUnits(UnitTenthMM);
    const struct {
        int width, length;
        bool taken;
    } cases[] = {
        {250, 80, true},  // a roll of 25 × 8 mm labels
        {60, 30, true},   // 6 × 3 mm
        {1, 1, true},     // the smallest positive size
        {99, 2970, true}, // a narrow strip
        {0, 80, false},   {250, 0, false}, {-10, 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
        // Each case starts from A4, so a refused size has a known page to leave unchanged and an
        // accepted one cannot pass on the result of the case before.
        p.SetUserPaperSize(2100, 2970);
        if (!c.taken) {
            EXPECT_PRINTER_ERROR(p.SetUserPaperSize(c.width, c.length), PrinterMsg::NotAvailable);
            EXPECT_EQ(p.PageWidth(), 2100);
            continue;
        }
        p.SetUserPaperSize(c.width, c.length);
        EXPECT_EQ(p.PageWidth(), c.width);
        EXPECT_EQ(p.PageHeight(), c.length);
    }
    // The page of such a roll reaches the PDF at its size.
    p.SetUserPaperSize(250, 80);
    p.Title = "Rolle";
    p.BeginDoc();
    p.GetCanvas().Painter()->fillRect(QRectF(10, 10, 100, 40), Qt::black);
    p.EndDoc();
    const PdfFacts facts = ReadPdf(LastPdfFile());
    ASSERT_EQ(facts.MediaBoxes.size(), 1);
    const QStringList v = facts.MediaBoxes[0].split(' ');
    ASSERT_EQ(v.size(), 4);
    // 25 mm are 70.9 points and 8 mm are 22.7, within half a point for whole-point boxes.
    EXPECT_NEAR(v[2].toDouble(), 25 / 25.4 * 72, 0.5);
    EXPECT_NEAR(v[3].toDouble(), 8 / 25.4 * 72, 0.5);
}

TEST(PrintSettings, SourceQualityAndScaleReachTheQtPrinter)
{
    const struct {
        int source;
        int quality;
        QPrinter::PaperSource qtSource;
        int dpi;
    } cases[] = {
        {SourceManual, QualityDraft, QPrinter::Manual, 150},
        {SourceAuto, QualityLow, QPrinter::Auto, 300},
        {SourceLower, QualityMedium, QPrinter::Lower, 600},
        {SourceUpper, QualityHigh, QPrinter::Upper, 1200},
        {SourceCassette, 400, QPrinter::Cassette, 400},
        {SourceTractor, 2400, QPrinter::Tractor, 1200}, // never finer than the printer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " / " << c.quality);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The resolution set before the call is the printer's finest. The named qualities come out
        // at 150, 300, 600 and 1200 dpi from it, and a plain number is taken as dpi up to this
        // limit.
        printer.setResolution(1200);
        TDeviceMode mode;
        mode.DefaultSource = c.source;
        mode.PrintQuality = c.quality;
        ApplyToPrinter(printer, mode);
        EXPECT_EQ(printer.paperSource(), c.qtSource);
        EXPECT_EQ(printer.resolution(), c.dpi);
    }
    EXPECT_DOUBLE_EQ(ScaleFactor(50), 0.5);
    EXPECT_DOUBLE_EQ(ScaleFactor(100), 1.0);
    // A percentage of 0 or 5000 lies outside the accepted range and prints at full size, so the
    // factor never becomes zero here.
    EXPECT_DOUBLE_EQ(ScaleFactor(0), 1.0);
    EXPECT_DOUBLE_EQ(ScaleFactor(5000), 1.0);
    // Quality 0 means no choice was made and keeps the printer's own resolution. Draft does not go
    // below what a coarse printer has: 100 dpi stay 100.
    EXPECT_EQ(QualityResolution(0, 600), 600);
    EXPECT_EQ(QualityResolution(QualityDraft, 100), 100);
    EXPECT_EQ(PaperSourceName(SourceManual), "Manuelle Zufuhr");
    EXPECT_EQ(PaperSourceName(99), QString());
}

TEST_F(PdfPrinterTest, ScaleAndQualityShapeThePageAndTheJob)
{
    TPrinter& p = Printer();
    p.SetUnits(UnitTenthMM);
    // A copy is changed and handed back through SetPrinter; editing it alone would leave the
    // printer's own settings as they were.
    TDeviceMode mode = *p.DeviceMode();
    mode.Scale = 50;
    mode.PrintQuality = QualityDraft;
    p.SetPrinter(p.Devices()[0].Device, p.Devices()[0].Driver, &mode, p.Devices()[0].Port);
    p.ApplyDeviceMode();
    // At half size the apparent page is twice the paper.
    EXPECT_NEAR(p.PageWidth(), 4200, 1);
    // 2970 / 0.5 = 5940. One unit of tolerance allows for the rounding to whole pixels at 150 dpi.
    EXPECT_NEAR(p.PageHeight(), 5940, 1);
    EXPECT_EQ(p.ResolutionX(), 150);
    p.Title = "Halb";
    p.BeginDoc();
    // A tenth of a millimetre of the apparent page is half of its 150-dpi pixels on the paper.
    const QTransform t = p.GetCanvas().Painter()->worldTransform();
    // 0.5 × 150 / 254 is about 0.295 pixels for each tenth of a millimetre.
    EXPECT_NEAR(t.m11(), 0.5 * 150 / 254.0, 1e-9);
    EXPECT_NEAR(t.m22(), 0.5 * 150 / 254.0, 1e-9);
    {
        // The drawing context on the page starts from the job's scale: its device pixels are
        // those of the apparent page, half size on the paper.
        auto g = TMyGraphics::CreatePrinter(p, false);
        const QTransform base = p.GetCanvas().Painter()->transform();
        // The conversion from tenths of a millimetre is gone from the transform and only the scale
        // of 50 % remains. Losing that too would print the drawing at twice its intended size.
        EXPECT_DOUBLE_EQ(base.m11(), 0.5);
        EXPECT_DOUBLE_EQ(base.m22(), 0.5);
        EXPECT_FLOAT_EQ(g->MMPerPixel, float(25.4 / 150));
    }
    // The block above has destroyed the drawing context by now, so it is gone before the job and
    // its painter end.
    p.EndDoc();
    EXPECT_TRUE(QFile::exists(LastPdfFile()));
}

TEST_F(PdfPrinterTest, UnwritableFolderRefusesTheJob)
{
    // An ordinary file stands where the parent folder should be, so the output folder cannot be
    // created. This works whatever rights the user running the test has.
    QFile blocker(dir.path() + "/Datei");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetPdfOutputFolder(dir.path() + "/Datei/Unterordner");
    TPrinter& p = Printer();
    EXPECT_PRINTER_ERROR(p.BeginDoc(), PrinterMsg::InvalidPrinter);
    EXPECT_FALSE(p.Printing());
}
