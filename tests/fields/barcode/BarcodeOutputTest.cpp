// What users see and print: a reference picture of barcode fields of all fifteen symbologies with
// an error box, a too small field and a bad add-on; and an EAN-13 field printed by the print
// engine to the built-in PDF printer, rasterised at 600 dpi by poppler and read back by zxing,
// its digits found on the page as text.
#include "fields/barcode/TWK_FeldStrichcode.h"

#include "BarcodeReferences.h"
#include "DocTestSupport.h"
#include "FieldFakes.h"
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
#include "fields/barcode/BarCodeStuff.h"
#include "platform/printing/PrintBackend.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using FieldTest::InstalledSheet;

namespace {

struct TCell {
    int Kind;
    const char* Code;
    const char* AddOn = "";
    bool AddOnAbove = true;
    float Width = 490;
    bool CheckAndStars = false;
};

} // namespace

TEST(BarcodeOutput, AllKindsErrorBoxAndBadAddOnLookAsTheyShould)
{
    const InstalledSheet sheet(2000, 1950, 0);
    const ReadVersions versions(ProgMajorVersion, ProgMinorVersion);
    const TCell cells[] = {
        {bkEAN13, "400638133393?"},
        {bkEAN8, "5512345?"},
        {bkUPCA, "03600029145?"},
        {bkUPCE, "04210000526?", "52495", false},
        {bkGS1128, "(01)04006381333931"},
        {bkITF14, "1400638133393?"},
        {bkITF14Bearers, "1400638133393?"},
        {bkITF14Frame, "1400638133393?"},
        {bk2of5Industrial, "123456"},
        {bk2of5Interleaved, "1234567"},
        {bkCode39, "tafel-39", "", true, 490, true},
        {bkCode39Extended, "Tafel 39"},
        {bkCode128B, "Tafelwerk"},
        {bkCode128C, "20240131"},
        {bkCode128Auto, "2024"},
        {bkEAN13, "400638133393?", "52495", true},
        {bkUPCA, "03600029145?", "12", false},
        {bkEAN13, "4006381333932"},                // wrong check digit: the error box
        {bkEAN13, "400638133393?", "", true, 300}, // too small
        {bkEAN13, "400638133393?", "1A"},          // the add-on's error pattern
    };
    std::vector<std::unique_ptr<TFeldStrichcode>> fields;
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        const TCell& c = cells[i];
        auto f = std::make_unique<TFeldStrichcode>(sheet.Area(),
                                                   TGPPointF{float(i % 4 * 500 + 5), float(i / 4 * 390 + 10)}, nullptr);
        f->SetWidth(c.Width);
        f->SetHeight(370); // the standard height of the EAN/UPC symbols fits
        f->BarcodeKind = std::uint8_t(c.Kind);
        f->CodeText = QString::fromLatin1(c.Code);
        f->AddOnText = QString::fromLatin1(c.AddOn);
        f->AddOnTextAbove = c.AddOnAbove;
        f->CheckChar = f->ShowStartStop = c.CheckAndStars;
        fields.push_back(std::move(f));
    }
    const QImage picture = DocTest::Render(2000, 1950, [&](TMyGraphics& g) {
        for (const auto& f : fields)
            f->Paint(g);
    });
    EXPECT_TRUE(TestSupport::MatchesReference(picture, QStringLiteral("fields/barcodes")));
}

TEST(BarcodeOutput, Ean13PrintedToPdfReadsBackAt600Dpi)
{
    for (const char* tool : {"pdftoppm", "pdftotext"})
        ASSERT_TRUE(TestSupport::ToolFound(tool));
    const bool pools = (TexturesStart(), RegisterFieldKinds(), true);
    ASSERT_TRUE(pools);
    QTemporaryDir dir;
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    // A4, one label of 100 x 60 mm at (5, 5) mm; the field 3 mm into it, 50 x 40 mm.
    TEtikettenBlatt format;
    format.PapierArt = paA4;
    format.Etikett1->Breite = 1000;
    format.Etikett1->Hoehe = 600;
    format.Etikett1->RandLinks = 50;
    format.Etikett1->RandOben = 50;
    TLayoutDokument document;
    document.Sheet().SetFormat(&format);
    document.Sheet().UpdateBereiche(true);
    auto field = std::make_unique<TFeldStrichcode>(document.Sheet().GetFirstBereich(), TGPPointF{30, 30}, nullptr);
    field->SetWidth(500);
    field->SetHeight(400);
    field->CodeText = QStringLiteral("400638133393?");
    document.Felder().Add(std::move(field));
    PrintSettings = TPrintSettings();
    PrintSettings.Mode = pkGleicheInhalte;
    PrintSettings.LabelCount = 1;
    {
        TPrinterPageSink sink(Printer());
        TPrintJobHost host;
        TPrintEngine engine(
            document.Sheet(), [&](TGPGraphics& g, const TLayoutBereich* area) { document.Felder().Paint(g, area); },
            sink, host);
        ASSERT_TRUE(engine.RunPrintJob());
    }
    const QString pdf = Printing::LastPdfFile();
    // The label's first 100 x 60 mm at 600 dpi: 2362 x 1417 pixels from (5, 5) mm.
    const QString base = dir.path() + QStringLiteral("/label");
    TestSupport::ToolOutput(
        QStringLiteral("pdftoppm"),
        {"-r", "600", "-x", "118", "-y", "118", "-W", "2362", "-H", "1417", "-gray", "-png", "-singlefile", pdf, base});
    const QImage page(base + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const BarcodeRefs::TDecoded decoded = BarcodeRefs::Decode(page, ZXing::BarcodeFormat::EAN13);
    EXPECT_EQ(decoded.Text, QStringLiteral("4006381333931"));
    // The digits under the bars and the mark of the right quiet zone are text on the page, in
    // their order.
    QString text = TestSupport::ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(text, QStringLiteral("4006381333931>")) << "the digits and the quiet zone mark";
    // Its bars start where the field puts them: 3 mm into the label, the margin of 2.5 mm and the
    // left quiet zone of 36.3 x 450 / 372.9 tenths of a millimetre.
    int first = 0;
    while (first < page.width() && qGray(page.pixel(first, 354)) >= 128)
        ++first;
    EXPECT_NEAR(first, (3 + 2.5 + 3.63 * 450 / 372.9) * 600 / 25.4, 3);
    document.Sheet().SetFormat(nullptr);
    PrintSettings = TPrintSettings();
    FreePrinter();
}
