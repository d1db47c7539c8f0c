// What the engine draws reads back: one table of symbologies, data and flags, drawn at 4 or more
// pixels a module with white margins and read by zxing-cpp, which must give the text and the
// symbology identifier.
#include "BarcodeDrawing.h"
#include "BarcodeReferences.h"
#include "TestSupport.h"
#include "fields/barcode/BarCodeStuff.h"

#include <QPainter>

#include <gtest/gtest.h>

using BarcodeTest::TCall;

namespace {

// One symbology check. Call says what is drawn; Formats, AddOn, Extended and CheckSum go to the
// reader instead, so a row with an add-on or a check character must say so on both sides.
struct TDecodeCase {
    TCall Call;
    ZXing::BarcodeFormats Formats;
    // UTF-8. Empty means that the drawing must not read as a symbol at all; SymbologyId is then
    // not compared.
    const char* Text;
    const char* SymbologyId;
    bool AddOn = false;
    bool Extended = false;
    bool CheckSum = false;
};

// A "?" at the end of the data stands for the check digit, which the engine works out:
// "590123412345?" reads back as 5901234123457. With above the add-on's digits stand over its bars,
// otherwise below them.
TCall Ean(int kind, const char* data, const char* addOn = "", bool above = true)
{
    TCall call;
    call.Kind = kind;
    call.Data = QString::fromLatin1(data);
    call.AddOn = QString::fromLatin1(addOn);
    call.AddOnAbove = above;
    return call;
}

// The data is taken as UTF-8, unlike in Ean, because "Tür 7" has to arrive with its ü as one
// character. The flag asks for the check character and needs CheckSum in the same row.
TCall Linear(int kind, const char* data, bool flag = false)
{
    TCall call;
    call.Kind = kind;
    call.Data = QString::fromUtf8(data);
    call.CheckChar = flag;
    return call;
}

using ZXing::BarcodeFormat;

} // namespace

TEST(BarcodeDecode, EverySymbologyReadsBack)
{
    // The text expected is what the symbol holds, not always what was passed in. UPC-E drops the
    // zeros: 04210000526 has the maker 42100 and the article 00526, which shorten to 42, 526 and
    // 1, so with the leading 0 and the check digit 4 it reads 04252614. Code 128 C and 2 of 5 hold
    // pairs of digits, so an odd count gets a leading 0: "123" reads 0123.
    const TDecodeCase cases[] = {
        {Ean(bkEAN13, "590123412345?"), BarcodeFormat::EAN13, "5901234123457", "]E0"},
        {Ean(bkEAN13, "4006381333931", "12"), BarcodeFormat::EAN13, "4006381333931 12", "]E3", true},
        {Ean(bkEAN13, "4006381333931", "12", false), BarcodeFormat::EAN13, "4006381333931 12", "]E3", true},
        {Ean(bkEAN8, "1234567?"), BarcodeFormat::EAN8, "12345670", "]E4"},
        {Ean(bkUPCA, "03600029145?"), BarcodeFormat::UPCA, "036000291452", "]E0"},
        {Ean(bkUPCE, "04210000526?"), BarcodeFormat::UPCE, "04252614", "]E0"},
        {Ean(bkUPCE, "04210000526?", "52495"), BarcodeFormat::UPCE, "04252614 52495", "]E3", true},
        {Ean(bkUPCE, "04210000526?", "52495", false), BarcodeFormat::UPCE, "04252614 52495", "]E3", true},
        {Linear(bkCode39, "CODE 39-X", true), BarcodeFormat::Code39, "CODE 39-X", "]A3", false, false, true},
        {Linear(bkCode39, "tafel.werk"), BarcodeFormat::Code39, "TAFEL.WERK", "]A0"},
        {Linear(bkCode39Extended, "a"), BarcodeFormat::Code39, "a", "]A4", false, true},
        {Linear(bkCode39Extended, "Preis: 3,50 $"), BarcodeFormat::Code39, "Preis: 3,50 $", "]A4", false, true},
        {Linear(bkCode128B, "Hallo Welt!"), BarcodeFormat::Code128, "Hallo Welt!", "]C0"},
        {Linear(bkCode128C, "12345678"), BarcodeFormat::Code128, "12345678", "]C0"},
        {Linear(bkCode128C, "123"), BarcodeFormat::Code128, "0123", "]C0"},
        {Linear(bkCode128Auto, "20240131"), BarcodeFormat::Code128, "20240131", "]C0"},
        {Linear(bkCode128Auto, "Tür 7"), BarcodeFormat::Code128, "", "]C0"},
        {Linear(bkCode128Auto, "Los 7a"), BarcodeFormat::Code128, "Los 7a", "]C0"},
        {Linear(bkGS1128, "(01)12345678901231"), BarcodeFormat::Code128, "(01)12345678901231", "]C1"},
        {Linear(bkGS1128, "0112345678901231"), BarcodeFormat::Code128, "0112345678901231", "]C1"},
        {Linear(bkITF14, "1234567890123?"), BarcodeFormat::ITF, "12345678901231", "]I1"},
        {Linear(bkITF14Bearers, "1234567890123?"), BarcodeFormat::ITF, "12345678901231", "]I1"},
        {Linear(bkITF14Frame, "1234567890123?"), BarcodeFormat::ITF, "12345678901231", "]I1"},
        {Linear(bk2of5Interleaved, "123456"), BarcodeFormat::ITF, "123456", "]I0"},
        {Linear(bk2of5Interleaved, "12345"), BarcodeFormat::ITF, "012345", "]I0"},
    };
    for (const TDecodeCase& c : cases) {
        SCOPED_TRACE(BarcodeKindName(c.Call.Kind).toStdString() + " " + c.Call.Data.toStdString() + " "
                     + c.Call.AddOn.toStdString());
        BarcodeTest::TDrawn drawn = BarcodeTest::Draw(c.Call);
        if (c.Call.Kind == bkITF14Frame) {
            // Its quiet zones, 10 / 215 of the width between the side bearers, are 6.9 modules,
            // less than the 10 zxing-cpp asks beside a bar: the symbol is read with the side
            // bearers masked (BarcodeDraw.ITF14Bearers probes them).
            const float bearer = 2 * 2 * drawn.BarRect.Width / 223;
            // The painter ends with this block, before Decode reads the picture.
            QPainter mask(&drawn.Picture);
            const QRectF r(drawn.BarRect.X, drawn.BarRect.Y, drawn.BarRect.Width, drawn.BarRect.Height);
            // Each strip reaches a pixel beyond the rectangle and half a pixel past the bearer's
            // inner edge, so no smoothed edge stays behind as a thin bar. The quiet zone then runs
            // on into the white margin.
            mask.fillRect(QRectF(r.left() - 1, r.top() - 1, bearer + 1.5, r.height() + 2), Qt::white);
            mask.fillRect(QRectF(r.right() - bearer - 0.5, r.top() - 1, bearer + 1.5, r.height() + 2), Qt::white);
        }
        const BarcodeRefs::TDecoded decoded =
            BarcodeRefs::Decode(drawn.Picture, c.Formats, c.AddOn, c.Extended, c.CheckSum);
        if (*c.Text == 0) {
            EXPECT_FALSE(decoded.Found) << "an error box, not a symbol: " << decoded.Text.toStdString();
            continue;
        }
        EXPECT_TRUE(decoded.Found);
        EXPECT_EQ(decoded.Text, QString::fromUtf8(c.Text));
        EXPECT_EQ(decoded.SymbologyId, QString::fromLatin1(c.SymbologyId));
    }
}

TEST(BarcodeDecode, AddOnsAtTheirDistanceFromTheSymbol)
{
    // The add-on stands one right quiet zone after the symbol: 9.1 to 9.4 modules for EAN-13 with
    // two digits (read above), 11.3 with five, 12 to 15 for UPC-A, 7.4 to 13.7 for UPC-E.
    // zxing-cpp reads add-ons up to 10.5 modules away, so these are read from a scan row: the main
    // symbol by zxing, the gap and the add-on's modules from the row's runs, against zint.
    struct Case {
        // MainModules and MainRuns describe the main symbol from its first bar to its last. Both
        // kinds have guards of 3, 5 and 3 modules and 12 digits of 7, together 95; as runs that is
        // 3 + 5 + 3 and 12 times 4, together 59.
        TCall Call;
        const char* Main;
        int MainModules, MainRuns;
        double Gap; // in modules
        int ZintSymbology;
        // The number without its check digit, which zint adds, then "+" and the add-on.
        const char* ZintData;
    };
    const Case cases[] = {
        {Ean(bkEAN13, "4006381333931", "52495", false), "4006381333931", 95, 59, 11.3, BARCODE_EANX,
         "400638133393+52495"},
        {Ean(bkEAN13, "0000000000000", "52495", true), "0000000000000", 95, 59, 11.3, BARCODE_EANX,
         "000000000000+52495"},
        {Ean(bkUPCA, "03600029145?", "12", false), "036000291452", 95, 59, 12.0, BARCODE_UPCA, "03600029145+12"},
        {Ean(bkUPCA, "03600029145?", "52495", true), "036000291452", 95, 59, 14.9, BARCODE_UPCA, "03600029145+52495"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Call.Data.toStdString() + " " + c.Call.AddOn.toStdString());
        const BarcodeTest::TDrawn drawn = BarcodeTest::Draw(c.Call);
        // No add-on is asked for, so the text is the main number alone.
        const BarcodeRefs::TDecoded main = BarcodeRefs::Decode(
            drawn.Picture, c.Call.Kind == bkUPCA ? BarcodeFormat::UPCA : BarcodeFormat::EAN13, false);
        EXPECT_EQ(main.Text, QString::fromLatin1(c.Main));
        // Half way down, the row crosses the bars of both symbols and misses the add-on's digits,
        // above or below.
        const std::vector<int> runs =
            BarcodeRefs::RowRuns(drawn.Picture, int(drawn.BarRect.Y + drawn.BarRect.Height / 2));
        // The add-on's start has 3 runs, each digit 4 and each separator between digits 2: 3 + 2 *
        // 4 + 2 = 13 for two digits, 3 + 5 * 4 + 4 * 2 = 31 for five.
        const int addOnRuns = c.Call.AddOn.size() == 2 ? 13 : 31;
        // The 1 is the gap. Fatal, since the indexes below rely on this length.
        ASSERT_GE(runs.size(), std::size_t(c.MainRuns + 1 + addOnRuns));
        double mainWidth = 0;
        for (int i = 0; i < c.MainRuns; ++i)
            mainWidth += runs[std::size_t(i)];
        // Averaged over the whole main symbol, so that the rounding of single runs to whole pixels
        // hardly counts.
        const double module = mainWidth / c.MainModules;
        EXPECT_NEAR(runs[std::size_t(c.MainRuns)] / module, c.Gap, 0.15);
        std::string addOn;
        bool bar = true;
        // The first run after the gap is a bar, and colours alternate from there. Each run becomes
        // its number of modules: at 4.2 pixels a module, 8 pixels are 1.9, rounded to 2.
        for (int i = c.MainRuns + 1; i < c.MainRuns + 1 + addOnRuns; ++i, bar = !bar)
            addOn.append(std::size_t(std::lround(runs[std::size_t(i)] / module)), bar ? '1' : '0');
        const std::string zint = BarcodeRefs::ZintModules(c.ZintSymbology, c.ZintData);
        ASSERT_GT(zint.size(), std::size_t(c.MainModules));
        // The search starts behind the main symbol and skips zint's own gap, whatever its width;
        // the gap drawn was checked above. The rest must match to the end, the choice of digit
        // sets included.
        EXPECT_EQ(addOn, zint.substr(zint.find('1', std::size_t(c.MainModules))));
    }
}
