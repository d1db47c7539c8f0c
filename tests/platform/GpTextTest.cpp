// Fonts and text output of the drawing layer: family resolution, em sizes, layout, measuring
// and pixel probes of drawn strings. Metrics are those of Liberation Sans (as of Arial):
// 2048 units per em, line spacing 2355, 'M' 1706, 'H' 1479 (cap height 1409), 'e' 1139,
// blank 569.
#include "MetafileProbes.h"
#include "platform/gdiplus/Gdiplus.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using MetafileProbes::White;
using MetafileProbes::Black;

namespace {


constexpr double M = 1706 / 2048.0;
constexpr double H = 1479 / 2048.0;
constexpr double E = 1139 / 2048.0;
constexpr double Blank = 569 / 2048.0;
constexpr double LineSpacing = 2355 / 2048.0;
constexpr double CapHeight = 1409 / 2048.0;

struct TSurface {
    TGPBitmap Bitmap;
    std::unique_ptr<TGPGraphics> G;
    TSurface(int w, int h, float dpi = 96) : Bitmap(w, h)
    {
        Bitmap.SetResolution(dpi, dpi);
        G = std::make_unique<TGPGraphics>(&Bitmap);
        G->Clear(White);
        G->SetPageUnit(TUnit::Pixel);
    }
    // Finishes painting; the picture as it stands.
    const QImage& Image()
    {
        G.reset();
        return Bitmap.Image();
    }
};

// Bounds of the pixels darker than mid grey; empty when there are none.
QRect InkBounds(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

std::unique_ptr<TGPStringFormat> Typographic()
{
    return TGPStringFormat::GenericTypographic();
}

TEST(GpText, FaceNamesResolveToInstalledFamiliesOrNothing)
{
    const struct {
        const char* name;
        const char* installed;
    } cases[] = {
        {"Arial", "Liberation Sans"},       {"times new roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Liberation Sans", "Liberation Sans"},
        {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        TGPFontFamily family(QString::fromUtf8(c.name));
        EXPECT_EQ(family.GetLastStatus(), TStatus::Ok) << c.name;
        EXPECT_EQ(family.GetInstalledName(), QString::fromUtf8(c.installed)) << c.name;
        EXPECT_EQ(family.GetFamilyName(), QString::fromUtf8(c.name));
        for (int style = 0; style < 4; ++style)
            EXPECT_TRUE(family.IsStyleAvailable(style)) << c.name << " style " << style;
    }
    TGPFontFamily arial("Arial");
    EXPECT_EQ(arial.GetEmHeight(FontStyle::Regular), 2048);
    EXPECT_EQ(arial.GetCellAscent(FontStyle::Regular), 1854);
    EXPECT_EQ(arial.GetCellDescent(FontStyle::Regular), 434);
    EXPECT_EQ(arial.GetLineSpacing(FontStyle::Regular), 2355);

    TGPFontFamily unknown("Keine Solche Schrift");
    EXPECT_EQ(unknown.GetLastStatus(), TStatus::FontFamilyNotFound);
    EXPECT_FALSE(unknown.IsAvailable());
    for (int style = 0; style < 4; ++style)
        EXPECT_FALSE(unknown.IsStyleAvailable(style));
    TGPFont font(&unknown, 12);
    EXPECT_EQ(font.GetLastStatus(), TStatus::FontFamilyNotFound);
    EXPECT_FALSE(font.IsAvailable());

    // The generic families are installed ones.
    EXPECT_TRUE(TGPFontFamily::GenericSansSerif()->IsAvailable());
    EXPECT_TRUE(TGPFontFamily::GenericSerif()->IsAvailable());
    EXPECT_TRUE(TGPFontFamily::GenericMonospace()->IsAvailable());
}

TEST(GpText, UnknownFaceDrawsNothingAndSaysSo)
{
    TSurface s(120, 60);
    TGPFont font("Keine Solche Schrift", 30, FontStyle::Regular, TUnit::Pixel);
    TGPSolidBrush black(Black);
    EXPECT_EQ(s.G->DrawString("MMM", &font, TGPRectF{0, 0, 120, 60}, nullptr, &black), TStatus::FontFamilyNotFound);
    TGPRectF box;
    EXPECT_EQ(s.G->MeasureString("MMM", &font, TGPRectF{0, 0, 120, 60}, nullptr, box), TStatus::FontFamilyNotFound);
    EXPECT_TRUE(InkBounds(s.Image()).isEmpty());
}

TEST(GpText, InvalidSizesAndUnitsFail)
{
    for (float size : {0.0f, -3.0f, NAN, INFINITY})
        EXPECT_EQ(TGPFont("Arial", size).GetLastStatus(), TStatus::InvalidParameter) << size;
    EXPECT_EQ(TGPFont("Arial", 10, 0, TUnit::Display).GetLastStatus(), TStatus::InvalidParameter);
    EXPECT_EQ(TGPFont("Arial", 10, 0, TUnit::Millimeter).GetLastStatus(), TStatus::Ok);
}

// The em size of fonts in every unit on pixel and millimetre contexts, by the measured advance
// of ten capitals M (exact in design units) and by the ink height of a capital H.
TEST(GpText, EmSizeOnPixelAndMillimetreContexts)
{
    const auto format = Typographic();
    struct TCase {
        const char* what;
        float dpi;
        bool millimetre;
        float size;
        TUnit unit;
        double emWorld;  // expected em in world units
        double emDevice; // expected em in device pixels
    };
    const TCase cases[] = {
        {"100 px on pixels", 96, false, 100, TUnit::Pixel, 100, 100},
        {"72 pt at 96 dpi", 96, false, 72, TUnit::Point, 96, 96},
        {"1 inch at 150 dpi", 150, false, 1, TUnit::Inch, 150, 150},
        // A millimetre context: one world unit is one device pixel, so 72 pt in tenths of a
        // millimetre (254) given in millimetres (x 25.4 / dpi) has an em of 254 world units.
        {"72 pt as tenths of mm at 600 dpi", 600, true, float(254 * 25.4 / 600), TUnit::Millimeter, 254, 254},
        {"72 pt as tenths of mm at 96 dpi", 96, true, float(254 * 25.4 / 96), TUnit::Millimeter, 254, 254},
        {"10 pt at 300 dpi on millimetres", 300, true, 10, TUnit::Point, 10 * 300 / 72.0, 10 * 300 / 72.0},
    };
    for (const TCase& c : cases) {
        TSurface s(int(c.emDevice * 2.5), int(c.emDevice * 1.6), c.dpi);
        if (c.millimetre) {
            s.G->SetPageUnit(TUnit::Millimeter);
            s.G->SetPageScale(25.4f / c.dpi);
        }
        TGPFont font("Arial", c.size, FontStyle::Regular, c.unit);
        ASSERT_EQ(font.GetLastStatus(), TStatus::Ok);
        EXPECT_NEAR(s.G->FontEmToWorld(font), c.emWorld, c.emWorld * 0.001) << c.what;
        TGPRectF box;
        ASSERT_EQ(s.G->MeasureString("MMMMMMMMMM", &font, TGPPointF{0, 0}, format.get(), box), TStatus::Ok);
        EXPECT_NEAR(box.Width, 10 * M * c.emWorld, 10 * M * c.emWorld * 0.01) << c.what;
        EXPECT_NEAR(box.Height, LineSpacing * c.emWorld, LineSpacing * c.emWorld * 0.01) << c.what;
        EXPECT_NEAR(font.GetHeight(s.G.get()), LineSpacing * c.emWorld, LineSpacing * c.emWorld * 0.001) << c.what;

        TGPSolidBrush black(Black);
        ASSERT_EQ(s.G->DrawString("H", &font, TGPPointF{float(c.emWorld * 0.2), 0}, format.get(), &black), TStatus::Ok);
        const QRect ink = InkBounds(s.Image());
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        EXPECT_NEAR(ink.height(), CapHeight * c.emDevice, std::max(1.0, CapHeight * c.emDevice * 0.01)) << c.what;
        // The baseline lies one cell ascent below the top of the line.
        EXPECT_NEAR(ink.bottom() + 1, 1854 / 2048.0 * c.emDevice, 1.0) << c.what;
    }
}

TEST(GpText, LinesBreakAtWordEndsAndInsideWordsTooLongForALine)
{
    TSurface s(10, 10);
    const double em = 100;
    TGPFont font("Arial", float(em), FontStyle::Regular, TUnit::Pixel);
    const auto format = Typographic();
    const float twoWords = float((4 * M + Blank) * em);
    struct TCase {
        QString text;
        float width;
        int lines;
        int fitted;
        double boxWidth;
    };
    const TCase cases[] = {
        {"MM MM MM", twoWords + 0.01f, 2, 8, 4 * M + Blank},
        {"MM MM MM", twoWords - 0.01f, 3, 8, 2 * M},
        {"MMMM", float(1.5 * M * em), 4, 4, M}, // no word end: one character per line
        {"MM-MM", float(3.2 * M * em), 2, 5, 2 * M + 682 / 2048.0},
        {"A\r\nB", 0, 2, 4, 1366 / 2048.0}, // 'A' and 'B' both 1366
        {"A\nB\n", 0, 3, 4, 1366 / 2048.0},
        {"", 100, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        TGPRectF box;
        int fitted = -1, lines = -1;
        ASSERT_EQ(s.G->MeasureString(c.text, &font, TGPRectF{0, 0, c.width, 0}, format.get(), box, &fitted, &lines),
                  TStatus::Ok);
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
        EXPECT_EQ(fitted, c.fitted) << c.text.toStdString();
        EXPECT_NEAR(box.Width, c.boxWidth * em, 0.01) << c.text.toStdString();
        EXPECT_NEAR(box.Height, c.lines * LineSpacing * em, 0.01) << c.text.toStdString();
    }
}

TEST(GpText, NoWrapLayoutCountsOnlyTheCharactersWithinTheWidth)
{
    TSurface s(10, 10);
    const double em = 100;
    TGPFont font("Arial", float(em), FontStyle::Regular, TUnit::Pixel);
    struct TCase {
        QString text;
        double widthInM; // layout width in widths of 'M'
        TStringTrimming trimming;
        int fitted;
    };
    const TCase cases[] = {
        {"MMMMMM", 3.5, TStringTrimming::Character, 3},
        {"MMMMMM", 3.5, TStringTrimming::None, 3},
        {"MMMMMM", 3.5, TStringTrimming::Word, 3},
        // The ellipsis (one em) takes the room of more than one 'M'.
        {"MMMMMM", 3.5, TStringTrimming::EllipsisCharacter, 2},
        // A blank after the last fitting word belongs to the fitted part.
        {"MM MM", 2.5, TStringTrimming::Character, 3},
        {"MM MM", 2.5, TStringTrimming::None, 3},
        {"MM", 3, TStringTrimming::Character, 2},
        {"MMM", 0.5, TStringTrimming::None, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " trimming " + std::to_string(int(c.trimming)));
        auto format = Typographic();
        format->SetFormatFlags(format->GetFormatFlags() | StringFormatFlags::NoWrap);
        format->SetTrimming(c.trimming);
        TGPRectF box;
        int fitted = -1, lines = -1;
        ASSERT_EQ(s.G->MeasureString(c.text, &font, TGPRectF{0, 0, float(c.widthInM * M * em), 1e6f}, format.get(), box,
                                     &fitted, &lines),
                  TStatus::Ok);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_EQ(lines, 1);
    }
}

TEST(GpText, MarginsTrailingBlanksAlignmentAndLineLimit)
{
    TSurface s(10, 10);
    const double em = 60;
    TGPFont font("Arial", float(em), FontStyle::Regular, TUnit::Pixel);
    TGPRectF box;

    // The generic default format keeps a sixth of the em on both sides.
    const auto plain = TGPStringFormat::GenericDefault();
    s.G->MeasureString("M", &font, TGPPointF{10, 20}, plain.get(), box);
    EXPECT_NEAR(box.X, 10, 1e-3);
    EXPECT_NEAR(box.Width, M * em + em / 3, 1e-3);

    // Blanks at the end of a line count only when asked for.
    auto format = Typographic();
    s.G->MeasureString("M  ", &font, TGPPointF{0, 0}, format.get(), box);
    EXPECT_NEAR(box.Width, M * em, 1e-3);
    format->SetFormatFlags(format->GetFormatFlags() | StringFormatFlags::MeasureTrailingSpaces);
    s.G->MeasureString("M  ", &font, TGPPointF{0, 0}, format.get(), box);
    EXPECT_NEAR(box.Width, (M + 2 * Blank) * em, 1e-3);

    // Alignment in a rectangle and about a point.
    format = Typographic();
    format->SetAlignment(TStringAlignment::Center);
    format->SetLineAlignment(TStringAlignment::Far);
    s.G->MeasureString("M", &font, TGPRectF{0, 0, 200, 300}, format.get(), box);
    EXPECT_NEAR(box.X, (200 - M * em) / 2, 1e-3);
    EXPECT_NEAR(box.Y, 300 - LineSpacing * em, 1e-3);
    s.G->MeasureString("M", &font, TGPPointF{100, 100}, format.get(), box);
    EXPECT_NEAR(box.X, 100 - M * em / 2, 1e-3);
    EXPECT_NEAR(box.Y, 100 - LineSpacing * em, 1e-3);

    // A height of one and a half lines keeps two lines, or one with the line limit.
    format = TGPStringFormat::GenericDefault();
    const TGPRectF rect{0, 0, float(M * em * 1.5 + em / 3), float(LineSpacing * em * 1.5)};
    int lines = 0, fitted = 0;
    s.G->MeasureString("M M M", &font, rect, format.get(), box, &fitted, &lines);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(fitted, 4);
    format->SetFormatFlags(StringFormatFlags::LineLimit);
    s.G->MeasureString("M M M", &font, rect, format.get(), box, &fitted, &lines);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(fitted, 2);
}

TEST(GpText, CharacterRangesAndTrimming)
{
    TSurface s(10, 10);
    const double em = 100;
    TGPFont font("Arial", float(em), FontStyle::Regular, TUnit::Pixel);
    auto format = Typographic();
    const TCharacterRange ranges[] = {{0, 1}, {1, 1}, {0, 2}, {2, 0}};
    format->SetMeasurableCharacterRanges(ranges, 4);
    TGPRegion regions[4];
    ASSERT_EQ(s.G->MeasureCharacterRanges("He", &font, TGPRectF{5, 7, 0, 0}, format.get(), 4, regions), TStatus::Ok);
    const double expected[][2] = {{5, H}, {5 + H * em, E}, {5, H + E}};
    for (int i = 0; i < 3; ++i) {
        TGPRectF b;
        regions[i].GetBounds(b);
        EXPECT_NEAR(b.X, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(b.Width, expected[i][1] * em, 1e-3) << i;
        EXPECT_NEAR(b.Y, 7, 1e-3);
        EXPECT_NEAR(b.Height, LineSpacing * em, 1e-3);
    }
    EXPECT_TRUE(regions[3].IsEmpty());
    // The number of regions must match, and ranges must lie in the text.
    EXPECT_EQ(s.G->MeasureCharacterRanges("He", &font, TGPRectF{}, format.get(), 3, regions),
              TStatus::InvalidParameter);
    EXPECT_EQ(s.G->MeasureCharacterRanges("H", &font, TGPRectF{}, format.get(), 4, regions), TStatus::InvalidParameter);

    // Without wrapping, a line too long for the rectangle ends in an ellipsis and the characters
    // cut off have no extent.
    format = TGPStringFormat::GenericDefault();
    format->SetFormatFlags(StringFormatFlags::NoWrap);
    format->SetTrimming(TStringTrimming::EllipsisCharacter);
    const TCharacterRange tail[] = {{0, 1}, {5, 1}};
    format->SetMeasurableCharacterRanges(tail, 2);
    TGPRegion two[2];
    const TGPRectF rect{0, 0, float(3 * M * em + em / 3), float(2 * em)};
    ASSERT_EQ(s.G->MeasureCharacterRanges("MMMMMM", &font, rect, format.get(), 2, two), TStatus::Ok);
    EXPECT_FALSE(two[0].IsEmpty());
    EXPECT_TRUE(two[1].IsEmpty());
    TGPRectF box;
    s.G->MeasureString("MMMMMM", &font, rect, format.get(), box);
    EXPECT_LE(box.Width, rect.Width + 1e-3);
}

TEST(GpText, DrawnTextIsClippedToItsRectangleUnlessNoClip)
{
    const TGPRectF rect{10, 10, 60, 60};
    for (bool noClip : {false, true}) {
        TSurface s(300, 100);
        TGPFont font("Arial", 40, FontStyle::Regular, TUnit::Pixel);
        TGPSolidBrush black(Black);
        auto format = TGPStringFormat::GenericDefault();
        format->SetFormatFlags(StringFormatFlags::NoWrap | (noClip ? StringFormatFlags::NoClip : 0));
        format->SetTrimming(TStringTrimming::None);
        ASSERT_EQ(s.G->DrawString("MMMMMM", &font, rect, format.get(), &black), TStatus::Ok);
        const QRect ink = InkBounds(s.Image());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 10);
        if (noClip)
            EXPECT_GT(ink.right(), 150);
        else
            EXPECT_LT(ink.right(), 70);
    }
}

TEST(GpText, WorldTransformTurnsTheGlyphs)
{
    TSurface s(200, 200);
    TGPFont font("Arial", 30, FontStyle::Regular, TUnit::Pixel);
    TGPSolidBrush black(Black);
    s.G->TranslateTransform(100, 20);
    s.G->RotateTransform(90);
    ASSERT_EQ(s.G->DrawString("MMMMM", &font, TGPPointF{0, 0}, Typographic().get(), &black), TStatus::Ok);
    const QRect ink = InkBounds(s.Image());
    // Turned clockwise: the line runs downwards, left of x = 100.
    EXPECT_GT(ink.height(), 4 * M * 30);
    EXPECT_LT(ink.width(), 30);
    EXPECT_LE(ink.right(), 100);
    EXPECT_GE(ink.top(), 19);
}

TEST(GpText, StylesUnderlineAndMissingCharacters)
{
    // Bold strokes cover more; an underline adds ink below the baseline.
    struct TInk {
        QRect Bounds;
        int Pixels = 0;
    };
    const auto inkOf = [](const QString& text, int style) {
        TSurface s(400, 100);
        TGPFont font("Arial", 40, style, TUnit::Pixel);
        TGPSolidBrush black(Black);
        s.G->DrawString(text, &font, TGPPointF{5, 5}, TGPStringFormat::GenericTypographic().get(), &black);
        TInk ink;
        ink.Bounds = InkBounds(s.Image());
        for (int y = 0; y < s.Bitmap.Image().height(); ++y)
            for (int x = 0; x < s.Bitmap.Image().width(); ++x)
                ink.Pixels += qGray(s.Bitmap.Image().pixel(x, y)) < 128;
        return ink;
    };
    const TInk regular = inkOf("MMM", FontStyle::Regular);
    const TInk bold = inkOf("MMM", FontStyle::Bold);
    const TInk underlined = inkOf("MMM", FontStyle::Underline);
    EXPECT_GT(bold.Pixels, regular.Pixels * 5 / 4);
    EXPECT_GT(underlined.Bounds.bottom(), regular.Bounds.bottom() + 2);
    // A character Liberation Sans lacks comes from another installed face.
    EXPECT_GT(inkOf(QString(QChar(0x2665)), FontStyle::Regular).Pixels, 50);
}

} // namespace

namespace {

// Text in the three families, aligned in rectangles, wrapped, trimmed, turned and filled with a
// gradient; compared with a reference a person has looked at.
QImage TextShowcase()
{
    TGPBitmap bitmap(480, 300, TPixelFormat::Format32bppARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(0xFFFFFFFF);
        g.SetPageUnit(TUnit::Pixel);
        TGPSolidBrush black(0xFF000000);
        TGPPen frame(0xFFB0B0B0, 1);
        const char* families[] = {"Arial", "Times New Roman", "Courier New"};
        const int styles[] = {FontStyle::Regular, FontStyle::Bold | FontStyle::Italic, FontStyle::Underline};
        for (int i = 0; i < 3; ++i) {
            TGPFont font(families[i], 18, styles[i], TUnit::Pixel);
            for (int a = 0; a < 3; ++a) {
                const TGPRectF r{float(4 + a * 158), float(4 + i * 34), 152, 30};
                g.DrawRectangle(&frame, r);
                auto format = TGPStringFormat::GenericDefault();
                format->SetAlignment(TStringAlignment(a));
                format->SetLineAlignment(TStringAlignment(a));
                g.DrawString(QString::fromUtf8("Äpfel & Öl €"), &font, r, format.get(), &black);
            }
        }
        // A wrapped paragraph, and the same cut with an ellipsis after two lines.
        TGPFont body("Arial", 14, FontStyle::Regular, TUnit::Pixel);
        const QString text = QString::fromUtf8("Etiketten, Visitenkarten und Schilder entwerfen: "
                                               "der Text bricht an Wortenden um.");
        const TGPRectF para{4, 110, 200, 90};
        g.DrawRectangle(&frame, para);
        g.DrawString(text, &body, para, nullptr, &black);
        const TGPRectF cut{4, 206, 200, 36};
        g.DrawRectangle(&frame, cut);
        auto trim = TGPStringFormat::GenericDefault();
        trim->SetTrimming(TStringTrimming::EllipsisWord);
        trim->SetFormatFlags(StringFormatFlags::LineLimit);
        g.DrawString(text, &body, cut, trim.get(), &black);
        // Large text filled with a gradient, and turned text.
        TGPFont big("Times New Roman", 56, FontStyle::Bold, TUnit::Pixel);
        TGPLinearGradientBrush gradient(TGPRectF{220, 110, 250, 70}, 0xFFC00000, 0xFF0000C0,
                                        TLinearGradientMode::Horizontal);
        g.DrawString("Tafel", &big, TGPPointF{220, 110}, TGPStringFormat::GenericTypographic().get(), &gradient);
        g.TranslateTransform(350, 200);
        g.RotateTransform(-20);
        TGPFont turned("Arial", 20, FontStyle::Italic, TUnit::Pixel);
        auto centred = TGPStringFormat::GenericTypographic();
        centred->SetAlignment(TStringAlignment::Center);
        centred->SetLineAlignment(TStringAlignment::Center);
        g.DrawString(QString::fromUtf8("gedreht ♥"), &turned, TGPPointF{0, 0}, centred.get(), &black);
    }
    return bitmap.Image().convertToFormat(QImage::Format_ARGB32);
}

TEST(GpText, ShowcaseMatchesReference)
{
    EXPECT_TRUE(TestSupport::MatchesReference(TextShowcase(), "platform/gp_text_showcase"));
}

} // namespace
