// Painting the barcode field: placeholders shown in the line while the bars encode the record,
// spaces and characters removed from the bars only, the bar rectangle with and without its line,
// the line's text for Code 39 and ITF-14, the standard height and its placement, colours,
// turning, the draft view, the width "Feld zu klein" names, and bad data that never raises.
#include "PixelHelpers.h"
#include "fields/barcode/TWK_FeldStrichcode.h"

#include "BarcodeReferences.h"
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "SerialSource.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "document/DocumentState.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeStuff.h"
#include "text/FontInfo.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;
using ZXing::BarcodeFormat;

namespace {

// The first and last row with ink in the column.
std::pair<int, int> InkSpan(const QImage& p, int x)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < p.height(); ++y)
        if (DarkGrey(PixelAt(p, x, y))) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    return {top, bottom};
}

// The first column with ink in the row.
int FirstInk(const QImage& p, int y)
{
    for (int x = 0; x < p.width(); ++x)
        if (DarkGrey(PixelAt(p, x, y)))
            return x;
    return -1;
}

class FeldStrichcodePaint : public ::testing::Test {
protected:
    InstalledSheet FSheet{1600, 1000, 0};
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    bool FKinds = (RegisterFieldKinds(), true);

    // A field at (50, 50) in the area, its margins 25: the bar rectangle starts at (75, 75).
    std::unique_ptr<TFeldStrichcode> Field(int kind, const QString& code, float w = 600, float h = 250,
                                           TGPPointF at = {50, 50})
    {
        auto f = std::make_unique<TFeldStrichcode>(FSheet.Area(), at, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        f->BarcodeKind = std::uint8_t(kind);
        f->CodeText = code;
        return f;
    }
    static BarcodeRefs::TDecoded Read(const QImage& p, ZXing::BarcodeFormats formats = BarcodeFormat::Code128)
    {
        return BarcodeRefs::Decode(p, formats);
    }
};


} // namespace

TEST_F(FeldStrichcodePaint, PlaceholderInTheLineRecordValueInTheBars)
{
    const SerialSource source({"12345", "777"});
    auto f = Field(bkCode128B, QStringLiteral("»Artikel«"));
    EXPECT_EQ(f->DisplayText(), QStringLiteral("»Artikel«"));
    EXPECT_EQ(f->EncodedText(f->DisplayText()), QStringLiteral("12345"));
    const QImage names = Painted(*f, 700, 350);
    EXPECT_EQ(f->LastLineText(), QStringLiteral("»Artikel«"));
    EXPECT_EQ(Read(names).Text, QStringLiteral("12345"));

    // Shown as values, the same bars and another line.
    SeriendruckInfo->ShowFieldNames = false;
    const QImage values = Painted(*f, 700, 350);
    EXPECT_EQ(f->LastLineText(), QStringLiteral("12345"));
    const QRect bars(60, 60, 580, 130);
    EXPECT_EQ(TestSupport::CompareImages(names.copy(bars), values.copy(bars), 0).differingPixels, 0);
    EXPECT_GT(TestSupport::CompareImages(names, values, 0).differingPixels, 100);

    // While printing the line shows the value too; the next record gives other bars.
    SeriendruckInfo->ShowFieldNames = true;
    SeriendruckInfo->PrintingActive = true;
    SeriendruckInfo->SetCurrentPos(1);
    const QImage printed = Painted(*f, 700, 350);
    SeriendruckInfo->PrintingActive = false;
    EXPECT_EQ(f->LastLineText(), QStringLiteral("777"));
    EXPECT_EQ(Read(printed).Text, QStringLiteral("777"));
}

TEST_F(FeldStrichcodePaint, SpacesAndStrippedCharactersLeaveTheBarsOnly)
{
    auto f = Field(bkCode128C, QStringLiteral("12 34"));
    f->RemoveSpaces = true;
    const QImage spaced = Painted(*f, 700, 350);
    EXPECT_EQ(Read(spaced).Text, QStringLiteral("1234"));
    EXPECT_EQ(f->LastLineText(), QStringLiteral("12 34"));
    f->RemoveSpaces = false;
    const QImage error = Painted(*f, 700, 350);
    EXPECT_FALSE(Read(error).Found);
    EXPECT_GT(FieldTest::CountPixels(error, TGPRectF{0, 0, 700, 350}, &StrongRed), 1000) << "the error box";

    f->BarcodeKind = bkCode128Auto;
    f->CodeText = QStringLiteral("12-34/56");
    f->StripChars = QStringLiteral("/-");
    const QImage stripped = Painted(*f, 700, 350);
    EXPECT_EQ(Read(stripped).Text, QStringLiteral("123456"));
    EXPECT_EQ(f->LastLineText(), QStringLiteral("12-34/56"));
}

TEST_F(FeldStrichcodePaint, TheLineTakesItsHeightFromTheBars)
{
    // Bar rectangle 75 to 275; the start bar of Code 128 stands 10 modules in.
    auto f = Field(bkCode128C, QString());
    const int startX = 75 + 550 * 10 / (11 * 2 + 33) + 1; // start and check: 55 modules
    const auto full = InkSpan(Painted(*f, 700, 350), startX);
    EXPECT_EQ(full, std::make_pair(75, 274)) << "an empty display text takes no line";

    f->CodeText = QStringLiteral("1234");
    const int startX4 = 75 + 550 * 10 / (11 * 4 + 33) + 1;
    const QImage below = Painted(*f, 700, 350);
    const auto bars = InkSpan(below, startX4);
    EXPECT_EQ(bars.first, 75);
    const int lineHeight = 275 - 25 - bars.second - 1;
    EXPECT_GT(lineHeight, 20);
    EXPECT_LT(lineHeight, 60);
    EXPECT_GT(FieldTest::CountPixels(below, TGPRectF{75, float(bars.second + 26), 550, float(lineHeight)}, &DarkGrey),
              50);

    f->TextAbove = true;
    const QImage above = Painted(*f, 700, 350);
    const auto raised = InkSpan(above, startX4);
    EXPECT_NEAR(raised.first, 75 + lineHeight + 25, 1);
    EXPECT_EQ(raised.second, 274);
    EXPECT_GT(FieldTest::CountPixels(above, TGPRectF{75, 75, 550, float(lineHeight)}, &DarkGrey), 50);

    // The line aligned at the start, in the middle or at the end of the bars.
    f->TextAbove = false;
    const int lineY = bars.second + 26 + lineHeight / 2;
    f->TextAlign = 0;
    const int start = FirstInk(Painted(*f, 700, 350).copy(0, lineY - 10, 700, 20), 10);
    f->TextAlign = 2;
    const int middle = FirstInk(Painted(*f, 700, 350).copy(0, lineY - 10, 700, 20), 10);
    f->TextAlign = 1;
    const int end = FirstInk(Painted(*f, 700, 350).copy(0, lineY - 10, 700, 20), 10);
    const int outLeft = 75 + 550 * 10 / 77;
    EXPECT_GE(start, outLeft) << "from the start of the bars, less the text's margin and bearing";
    EXPECT_LT(start, outLeft + 20);
    EXPECT_GT(middle, start + 100);
    EXPECT_GT(end, middle + 100);
}

TEST_F(FeldStrichcodePaint, LineOfCode39AndITF14ShowsTheEncodedText)
{
    struct Case {
        int kind;
        const char* code;
        bool check, startStop;
        const char* line;
    };
    const Case cases[] = {
        {bkCode39, "tafel", true, true, "*TAFEL3*"}, // upper-cased, check (29+10+15+14+21) mod 43
        {bkCode39, "tafel", false, false, "TAFEL"},
        {bkCode39, "tafel?", false, true, "*TAFEL3*"},      // "?" asks for the check character
        {bkCode39Extended, "tafel", true, false, "tafel-"}, // 5 x "+" and TAFEL: 294 mod 43 = 36
        {bkITF14, "1234567890123?", false, false, "12345678901231"},
        {bkCode128B, "Ab?", false, true, "Ab?"},
        {200, "Ab", false, false, "Ab"}, // no symbology: the line alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto f = Field(c.kind, QString::fromLatin1(c.code), 900, 250);
        f->CheckChar = c.check;
        f->ShowStartStop = c.startStop;
        EXPECT_NO_THROW(Painted(*f, 1000, 350));
        EXPECT_EQ(f->LastLineText(), QString::fromLatin1(c.line));
    }
    // The EAN/UPC family draws its own digits: no line.
    auto ean = Field(bkEAN13, QStringLiteral("4006381333931"), 500, 300);
    Painted(*ean, 600, 400);
    EXPECT_EQ(ean->LastLineText(), QString());
}

TEST_F(FeldStrichcodePaint, StandardHeightPlacedByVerticalAlignment)
{
    // Bar rectangle 450 x 550 from (75, 75): standard height 450 x 0.6948 = 312.7; the
    // symbol's own height at scale 450 / 372.9 is the same.
    auto f = Field(bkEAN13, QStringLiteral("4006381333931"), 500, 600);
    const double s = 450 / 372.9, m = (450 - 36.3 * s - 23.1 * s) / 95;
    const int guardX = int(75 + 36.3 * s + 0.5 * m);
    const double h = 450 * 0.6948;
    for (const auto& [align, top] : {std::pair{0, 75.0}, std::pair{1, 75 + (550 - h) / 2}, std::pair{2, 625 - h}}) {
        SCOPED_TRACE(align);
        f->VertAlign = std::uint8_t(align);
        const auto span = InkSpan(Painted(*f, 600, 700), guardX);
        EXPECT_NEAR(span.first, top, 1);
        EXPECT_NEAR(span.second, top + h - 5 * m, 1.5) << "the guard's end";
    }
    // Without it the symbol is centred in the whole rectangle.
    f->NormHeight = false;
    f->VertAlign = 0;
    EXPECT_NEAR(InkSpan(Painted(*f, 600, 700), guardX).first, 75 + (550 - 259.1 * s) / 2, 1);
    // The standard height of an add-on symbol is lower: with two digits 0.8188 of it.
    f->NormHeight = true;
    f->AddOnText = QStringLiteral("12");
    f->SetWidth(620); // the add-on needs 36.4 mm
    const double s2 = 570 / 372.9;
    const int guard2 = int(75 + 36.3 * s2 + 1);
    EXPECT_NEAR(InkSpan(Painted(*f, 700, 700), guard2).first, 75, 1);
    EXPECT_NEAR(NormHeightEAN13(f->AddOnText, 570), 570 * 0.6948 * 0.8188, 0.01);
}

TEST_F(FeldStrichcodePaint, ColoursOfBackgroundBarsAndLine)
{
    auto f = Field(bkCode128B, QStringLiteral("Farbe"));
    f->BackColour = 0xFFFFFF80; // light yellow
    f->BarColour = 0xFF0000A0;  // dark blue
    f->UseAreaFont = false;
    f->BarcodeFont().Color = 0xFF008000;
    const QImage p = Painted(*f, 700, 350);
    EXPECT_EQ(PixelAt(p, 52, 52), 0xFFFFFF80u) << "the whole field";
    EXPECT_EQ(PixelAt(p, 60, 200), 0xFFFFFF80u) << "the margin";
    EXPECT_EQ(PixelAt(p, 49, 52), 0xFFFFFFFFu) << "outside the field";
    const int startX = 75 + 550 * 10 / (11 * 7 + 33) + 1;
    EXPECT_EQ(PixelAt(p, startX, 100), 0xFF0000A0u);
    const int green = FieldTest::CountPixels(
        p, TGPRectF{75, 200, 550, 75}, [](unsigned c) { return qGreen(c) > 100 && qRed(c) < 60 && qBlue(c) < 60; });
    EXPECT_GT(green, 50) << "the line in the font's colour";
}

TEST_F(FeldStrichcodePaint, TurnedWithTheField)
{
    // Centred at (350, 425): turned, the field stands from y 125 to 725.
    auto f = Field(bkCode128B, QStringLiteral("Gedreht"), 600, 250, {50, 300});
    f->SetAngle(90);
    const QImage p = Painted(*f, 700, 800);
    EXPECT_EQ(Read(p).Text, QStringLiteral("Gedreht"));
    EXPECT_LT(BarcodeRefs::RowRuns(p, 425).size(), 4u) << "no bars across a row";
    // A quarter turn back: the bars stand upright across the row through the centre.
    EXPECT_GT(BarcodeRefs::RowRuns(p.transformed(QTransform().rotate(90)), 350).size(), 40u);
}

TEST_F(FeldStrichcodePaint, DraftViewShowsTheTypeName)
{
    auto f = Field(bkCode128B, QStringLiteral("Entwurf"));
    FieldDraftPaint = true;
    const QImage p = Painted(*f, 700, 350);
    FieldDraftPaint = false;
    EXPECT_FALSE(Read(p).Found);
    EXPECT_EQ(f->LastLineText(), QString()) << "not painted";
    EXPECT_GT(FieldTest::CountPixels(p, TGPRectF{50, 50, 600, 250}, &DarkGrey), 50) << "the caption";
}

// "Feld zu klein" and "Feld zu groß" name a width of the bar rectangle, which is the field less
// its margins on both sides, to a tenth of a millimetre: a field of the width named plus both
// margins draws the code, one a tenth of a millimetre narrower (or wider, at the maximum) shows
// the message again. The width is read from the printed page, as the user reads it.
TEST_F(FeldStrichcodePaint, TheWidthNamedPlusTheMarginsDrawsTheCode)
{
    ASSERT_TRUE(TestSupport::ToolFound(QStringLiteral("pdftotext")));
    const QString ean = QStringLiteral("590123412345?"), upcA = QStringLiteral("03600029145?"),
                  upcE = QStringLiteral("04210000526?");
    const struct {
        const char* what;
        int kind;
        QString code, addOn;
        float margin;
        bool tooLarge;
        BarcodeFormat format;
        const char* named;
    } cases[] = {
        {"EAN-13", bkEAN13, ean, "", 25, false, BarcodeFormat::EAN13, "29,9"},
        {"EAN-13, two-digit add-on", bkEAN13, ean, "12", 25, false, BarcodeFormat::EAN13, "36,5"},
        {"EAN-13, five-digit add-on, no margins", bkEAN13, ean, "52495", 0, false, BarcodeFormat::EAN13, "43,6"},
        {"UPC-A, wide margins", bkUPCA, upcA, "", 60, false, BarcodeFormat::UPCA, "29,9"},
        {"UPC-E", bkUPCE, upcE, "", 25, false, BarcodeFormat::UPCE, "17,7"},
        {"UPC-E, two-digit add-on", bkUPCE, upcE, "12", 15, false, BarcodeFormat::UPCE, "24,3"},
        {"UPC-E, five-digit add-on, odd margins", bkUPCE, upcE, "52495", 12.5f, false, BarcodeFormat::UPCE, "31,5"},
        {"EAN-8", bkEAN8, QStringLiteral("9638507?"), "", 25, false, BarcodeFormat::EAN8, "21,4"},
        {"EAN-13 too wide", bkEAN13, ean, "", 25, true, BarcodeFormat::EAN13, "74,5"},
        {"UPC-E too wide, two-digit add-on", bkUPCE, upcE, "12", 15, true, BarcodeFormat::UPCE, "60,7"},
        {"EAN-8 too wide", bkEAN8, QStringLiteral("9638507?"), "", 0, true, BarcodeFormat::EAN8, "53,4"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRegularExpression named(c.tooLarge ? QStringLiteral("Feld zu groß\\s+Max\\. Breite: (\\d+),(\\d) mm")
                                                  : QStringLiteral("Feld zu klein\\s+Mind\\. Breite: (\\d+),(\\d) mm"));
        auto f = Field(c.kind, c.code, c.tooLarge ? 1200 : 100 + 2 * c.margin, 300);
        f->AddOnText = c.addOn;
        f->MarginH = c.margin;
        const auto paintedAt = [&](float width) {
            f->SetWidth(width);
            return Painted(*f, int(width) + 100, 400);
        };
        const auto errorBox = [](const QImage& p) {
            return FieldTest::CountPixels(p, TGPRectF{0, 0, float(p.width()), float(p.height())}, &StrongRed) > 100;
        };

        // The width the message names, as the printed page says it.
        const QString file = dir.filePath(QStringLiteral("grenze.pdf"));
        PrintingActive = true;
        DocTest::PrintPdf(file, 254, QSizeF(130, 50), [&](TMyGraphics& g) { f->Paint(g); });
        PrintingActive = false;
        const QString page = TestSupport::ToolOutput(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        const QRegularExpressionMatch match = named.match(page);
        ASSERT_TRUE(match.hasMatch()) << page.toStdString();
        EXPECT_EQ(match.captured(1) + QLatin1Char(',') + match.captured(2), QString::fromUtf8(c.named));
        const float namedWidth = float(match.captured(1).toInt() * 10 + match.captured(2).toInt());

        const float field = namedWidth + 2 * c.margin;
        const QImage drawn = paintedAt(field);
        EXPECT_FALSE(errorBox(drawn)) << "a field of " << field / 10 << " mm";
        EXPECT_TRUE(Read(drawn, c.format).Found) << "the code reads";
        const float beyond = c.tooLarge ? field + 1 : field - 1;
        EXPECT_TRUE(errorBox(paintedAt(beyond))) << "a field of " << beyond / 10 << " mm";
    }
}

// The width named is the limit taken to the tenth on the side that draws; a whole tenth stays.
TEST(BarcodeLimits, ShownWidthsAreRoundedTowardsTheCodeBeingDrawn)
{
    const struct {
        double limit, minimum, maximum;
    } cases[] = {
        {298.3, 299, 298}, {364.3, 365, 364}, {745.8, 746, 745}, {300.0, 300, 300},
        {176.9, 177, 176}, {213.8, 214, 213}, {0.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(ShownMinimum(c.limit), c.minimum);
        EXPECT_EQ(ShownMaximum(c.limit), c.maximum);
        EXPECT_GE(float(ShownMinimum(c.limit)), float(c.limit)) << "passes the comparison as a Single";
        EXPECT_LE(float(ShownMaximum(c.limit)), float(c.limit));
    }
}

TEST_F(FeldStrichcodePaint, BadDataNeverRaises)
{
    QString controls;
    for (char16_t c = 1; c < 32; ++c)
        controls += QChar(c);
    struct Case {
        int kind;
        QString code;
        bool errorBox;
    };
    const Case cases[] = {
        {200, QStringLiteral("Ab"), false},
        {255, QString(10000, QChar('9')), false},
        {bkCode128B, QString(10000, QChar('x')), false},
        {bkCode39Extended, QString(10000, QChar('a')), false},
        {bkCode39, controls, true},
        {bkEAN13, QString(10000, QChar('1')), true},
        {bkGS1128, controls, true},
        {bkITF14Frame, controls, true},
        {bkUPCE, QStringLiteral("»Fehlt«"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto f = Field(c.kind, c.code);
        f->AddOnText = controls;
        QImage p;
        EXPECT_NO_THROW(p = Painted(*f, 700, 350));
        EXPECT_EQ(FieldTest::CountPixels(p, TGPRectF{0, 0, 700, 350}, &StrongRed) > 1000, c.errorBox);
    }
}

namespace {

// The lines of text in the error box as a reader sees them: the box is the white rectangle on
// the field's coloured background; each run of rows holding red inside it is one line.
struct TBoxLines {
    QRect Box;
    std::vector<std::pair<int, int>> Lines; // first and last row
};

TBoxLines BoxLines(const QImage& p)
{
    TBoxLines result;
    result.Box = FieldTest::InkBounds(p, [](unsigned c) { return c == 0xFFFFFFFFu; });
    int start = -1;
    for (int y = result.Box.top(); y <= result.Box.bottom() + 1; ++y) {
        bool red = false;
        for (int x = result.Box.left(); x <= result.Box.right() && !red && y <= result.Box.bottom(); ++x)
            red = StrongRed(PixelAt(p, x, y));
        if (red && start < 0)
            start = y;
        if (!red && start >= 0) {
            result.Lines.emplace_back(start, y - 1);
            start = -1;
        }
    }
    return result;
}

} // namespace

TEST_F(FeldStrichcodePaint, ErrorBoxBreaksItsLinesOnceAsPrinted)
{
    // EAN-13 fields printed to PDF and read back at 254 dpi (a pixel a tenth of a millimetre): a
    // bar rectangle of 29.8 mm, just too small, shows "Feld zu klein" over "Mind. Breite: 29,9
    // mm", two lines, no empty line between them and nothing wrapped to a third, in a font made
    // smaller to keep "mm" on its line; one of 76 mm, too large, its two lines in the field's own
    // font (10 pt: lines 4.06 mm apart).
    ASSERT_TRUE(TestSupport::ToolFound(QStringLiteral("pdftoppm")));
    struct Case {
        float Width, Margin;
        bool Shrunk;
    };
    const Case cases[] = {
        {348, 25, true},
        {600, 151, true}, // the same bar rectangle in a wider field
        {810, 25, false},
    };
    const double fontPitch = 40.6;
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        auto f = Field(bkEAN13, QStringLiteral("590123412345?"), c.Width, 250);
        f->BackColour = 0xFFC0C0C0; // the white box stands out
        f->MarginH = c.Margin;
        const QString file = dir.filePath(QStringLiteral("error.pdf"));
        PrintingActive = true;
        DocTest::PrintPdf(file, 254, QSizeF(100, 40), [&](TMyGraphics& g) { f->Paint(g); });
        PrintingActive = false;
        // The field alone, a pixel inside its edges.
        const QImage page = TestSupport::RasterisedPdfPage(file, 254, dir.path(), QRect(51, 51, int(c.Width) - 2, 248));
        ASSERT_FALSE(page.isNull());
        const TBoxLines box = BoxLines(page);
        ASSERT_FALSE(box.Box.isEmpty());
        ASSERT_EQ(box.Lines.size(), 2u) << "box from y " << box.Box.top() << " to " << box.Box.bottom();
        const int pitch = box.Lines[1].first - box.Lines[0].first;
        EXPECT_LT(box.Lines[1].first - box.Lines[0].second, pitch) << "no empty line between";
        EXPECT_LT(box.Box.height(), 2.6 * pitch) << "the box holds two lines";
        if (c.Shrunk)
            EXPECT_LT(pitch, 0.95 * fontPitch);
        else
            EXPECT_NEAR(pitch, fontPitch, 2);
        // The second line is the longer one: "mm" stays on it.
        const auto redWidth = [&](const std::pair<int, int>& line) {
            const QImage strip = page.copy(box.Box.left(), line.first, box.Box.width(), line.second - line.first + 1);
            return FieldTest::InkBounds(strip, &StrongRed).width();
        };
        EXPECT_GT(redWidth(box.Lines[1]), 1.3 * redWidth(box.Lines[0]));
    }
}
