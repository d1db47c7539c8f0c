// The hazard block printed as the print command prints it: a whole job to the built-in PDF
// printer at 254, 300 and 600 dpi, read back with pdftoppm at the same resolution. The
// pictograms' red borders lie where they lie on the screen (within 0.3 mm), with the same
// amount of red, and no red lands anywhere else on the label.
#include "DocTestSupport.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FieldKinds.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "platform/printing/PrintBackend.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool IsRed(unsigned argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 180 && g < 80 && b < 80;
}

// Red pixels of the picture, their bounds and their number.
struct TRed {
    QRectF Bounds;
    int Count = 0;
};

// In tenths of a millimetre when one pixel is `unit` of them.
TRed RedOf(const QImage& image, double unit)
{
    TRed red;
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (IsRed(row[x])) {
                bounds |= QRect(x, y, 1, 1);
                ++red.Count;
            }
    }
    red.Bounds = QRectF(bounds.x() * unit, bounds.y() * unit, bounds.width() * unit, bounds.height() * unit);
    return red;
}

class GHSBlockPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::ToolFound(QStringLiteral("pdftoppm")));
        ASSERT_TRUE(Dir.isValid());
        Printing::SetPdfOutputFolder(Dir.path());
        SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
        // A4, one label of 100 x 60 mm at (5, 5) mm.
        Format.PapierArt = paA4;
        Format.Etikett1->Breite = 1000;
        Format.Etikett1->Hoehe = 600;
        Format.Etikett1->RandLinks = 50;
        Format.Etikett1->RandOben = 50;
        Document.Sheet().SetFormat(&Format);
        Document.Sheet().UpdateBereiche(true);
    }
    void TearDown() override
    {
        Document.Sheet().SetFormat(nullptr);
        PrintSettings = TPrintSettings();
        FreePrinter();
        Printing::SetPdfOutputFolder(QString());
    }

    // A block of 800 x 500 at (100, 50) of the label.
    TFeldCLP_GHS& AddBlock()
    {
        auto block = std::make_unique<TFeldCLP_GHS>(Document.Sheet().GetFirstBereich(), TGPPointF{100, 50}, nullptr);
        block->SetWidth(800);
        block->SetHeight(500);
        TFeldCLP_GHS& b = *block;
        Document.Felder().Add(std::move(block));
        return b;
    }

    // The label on the screen, one pixel a tenth of a millimetre.
    QImage OnScreen()
    {
        return DocTest::Render(1000, 600,
                               [&](TMyGraphics& g) { Document.Felder().Paint(g, Document.Sheet().GetFirstBereich()); });
    }

    // One label printed at the resolution; the label's 100 x 60 mm of the page read back.
    QImage Printed(int dpi)
    {
        TPrinter& printer = Printer();
        Printing::TDeviceMode mode = *printer.DeviceMode();
        mode.PrintQuality = dpi;
        const TPrinterDevice& device = printer.Devices()[0];
        printer.SetPrinter(device.Device, device.Driver, &mode, device.Port);
        printer.ApplyDeviceMode();
        PrintSettings = TPrintSettings();
        PrintSettings.Mode = pkGleicheInhalte;
        PrintSettings.LabelCount = 1;
        {
            TPrinterPageSink sink(printer);
            TPrintJobHost host;
            TPrintEngine engine(
                Document.Sheet(), [&](TGPGraphics& g, const TLayoutBereich* area) { Document.Felder().Paint(g, area); },
                sink, host);
            if (!engine.RunPrintJob())
                return {};
        }
        const auto px = [dpi](double mm) { return int(std::lround(mm * dpi / 25.4)); };
        return TestSupport::RasterisedPdfPage(Printing::LastPdfFile(), dpi, Dir.path(),
                                              QRect(px(5), px(5), px(100), px(60)));
    }

    // The block on paper as on the screen at each resolution: its red in the same place within
    // 0.3 mm, of the same amount within a fifth, and none elsewhere.
    void ExpectPrintedAsOnScreen()
    {
        const TRed screen = RedOf(OnScreen(), 1);
        ASSERT_GT(screen.Count, 500) << "the screen shows the pictograms";
        for (const int dpi : {254, 300, 600}) {
            SCOPED_TRACE(dpi);
            const QImage page = Printed(dpi);
            ASSERT_FALSE(page.isNull());
            const double unit = 254.0 / dpi;
            const TRed paper = RedOf(page, unit);
            ASSERT_GT(paper.Count, 0) << "red reaches the paper";
            EXPECT_NEAR(paper.Bounds.left(), screen.Bounds.left(), 3);
            EXPECT_NEAR(paper.Bounds.top(), screen.Bounds.top(), 3);
            EXPECT_NEAR(paper.Bounds.right(), screen.Bounds.right(), 3);
            EXPECT_NEAR(paper.Bounds.bottom(), screen.Bounds.bottom(), 3);
            EXPECT_NEAR(paper.Count * unit * unit, screen.Count, 0.2 * screen.Count);
        }
    }

    QTemporaryDir Dir;
    bool FPools = (TexturesStart(), RegisterFieldKinds(), true);
    TEtikettenBlatt Format;
    TLayoutDokument Document;
};

} // namespace

TEST_F(GHSBlockPrint, OptimalSizeWithTextsPrintsItsPictograms)
{
    TFeldCLP_GHS& b = AddBlock();
    for (const int id : {2, 5, 7})
        b.AddSymbol(GHSCatalogue().FindById(id));
    b.Arrangement = 1;
    b.SignalWord = 2;
    b.SimpleText = QStringLiteral("Reinigungsmittel");
    ExpectPrintedAsOnScreen();
}

TEST_F(GHSBlockPrint, FixedEightMillimetresPrintsItsPictogramsAtThatSize)
{
    // Two pictograms in a row, diamonds of 8 mm: pictures of 11.31 mm, centred in the block.
    TFeldCLP_GHS& b = AddBlock();
    b.LayoutKind = 0;
    for (const int id : {5, 9})
        b.AddSymbol(GHSCatalogue().FindById(id));
    b.SizeMode = 2;
    b.FixedSize = 80;
    b.SignalWord = 0;
    b.SimpleText.clear();
    const TRed screen = RedOf(OnScreen(), 1);
    const double side = std::sqrt(2.0) * 80;
    EXPECT_NEAR(screen.Bounds.center().x(), 100 + 400, 3);
    EXPECT_NEAR(screen.Bounds.center().y(), 50 + 250, 3);
    EXPECT_GT(screen.Bounds.height(), 0.85 * side);
    EXPECT_LE(screen.Bounds.height(), side + 1);
    ExpectPrintedAsOnScreen();
}

TEST_F(GHSBlockPrint, TransportLabelsPrintAsOnScreen)
{
    TFeldCLP_GHS& b = AddBlock();
    b.LayoutKind = 1;
    b.TransportKind = true;
    for (const int id : {1210, 1300, 1800})
        b.AddSymbol(GHSCatalogue().FindById(id));
    b.ProductName = QStringLiteral("Lösemittel");
    b.HStatements = QStringLiteral("[H225]");
    ExpectPrintedAsOnScreen();
}
