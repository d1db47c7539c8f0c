// Font descriptions, fonts on pixel and millimetre contexts, text drawing and measuring on the
// drawing context, and the line breaker. Arial is drawn with Liberation Sans: 2048 units per em,
// 'M' 1706, cap height 1409, line spacing 2355.
#include "drawing/GPFontInfo.h"

#include "TestSupport.h"

#include <QPainter>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double M = 1706 / 2048.0;
constexpr double CapHeight = 1409 / 2048.0;
constexpr double LineSpacing = 2355 / 2048.0;

// A printer page of its own resolution on an image.
class TImagePrinter : public TPrintTarget {
    TGPStringFormat SavedTypographic{*SharedTypographicFormat};

public:
    TImagePrinter(int w, int h, int dpi) : Image(w, h, QImage::Format_ARGB32), FDpi(dpi)
    {
        Image.fill(Qt::white);
        Painter.begin(&Image);
    }
    ~TImagePrinter() override
    {
        Painter.end();
        *SharedTypographicFormat = SavedTypographic;
    }
    QPainter* PagePainter() override { return &Painter; }
    int ResolutionX() const override { return FDpi; }
    int ResolutionY() const override { return FDpi; }
    // Finishes painting; the page as it stands.
    const QImage& Page()
    {
        Painter.end();
        return Image;
    }
    QImage Image;
    QPainter Painter;

private:
    int FDpi;
};

// A bitmap with a pixel-unit drawing context. The text operations set the alignments of the
// shared typographic format; they are put back afterwards for the other tests.
struct TPixelSurface {
    TGPStringFormat SavedTypographic{*SharedTypographicFormat};
    ~TPixelSurface() { *SharedTypographicFormat = SavedTypographic; }
    TGPBitmap Bitmap;
    std::unique_ptr<TMyGraphics> G;
    TPixelSurface(int w, int h) : Bitmap(w, h)
    {
        G = TMyGraphics::CreateBitmap(&Bitmap);
        G->Clear(0xFFFFFFFF);
    }
    const QImage& Image()
    {
        G.reset();
        return Bitmap.Image();
    }
};

QRect InkBounds(const QImage& image, int threshold = 128)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(GPFontInfo, DefaultsAndConstructors)
{
    const TGPFontInfo info;
    EXPECT_EQ(info.Name, "Arial");
    EXPECT_EQ(info.Size, 10);
    EXPECT_EQ(info.Color, 0xFF000000u);
    EXPECT_EQ(info.Style, 0);
    EXPECT_TRUE(info.RegularAvailable && info.BoldAvailable && info.ItalicAvailable && info.BoldItalicAvailable);
    EXPECT_EQ(info.FamilyClass, 2); // sans-serif, from Liberation Sans

    const auto named = TGPFontInfo::CreateNamed("Times New Roman", 12.5f, 0x80FF0000);
    EXPECT_EQ(named->Name, "Times New Roman");
    EXPECT_EQ(named->Size, 12.5f);
    EXPECT_EQ(named->Style, 0);
    EXPECT_EQ(named->Color, 0x80FF0000u);
    EXPECT_EQ(named->FamilyClass, 1);
    EXPECT_EQ(TGPFontInfo::CreateNamed("Courier New", 9, 0)->FamilyClass, 3);

    const auto styled = TGPFontInfo::CreateStyled(3, 8, 0xFF0000FF);
    EXPECT_EQ(styled->Name, "Arial");
    EXPECT_EQ(styled->Style, 3);

    // A copy takes all nine fields as they are, without asking the family again.
    TGPFontInfo odd("Arial", 7, 0xFF123456);
    odd.Style = 13;
    odd.FamilyClass = 5;
    odd.RegularAvailable = false;
    const auto copy = TGPFontInfo::CreateCopy(odd);
    EXPECT_EQ(copy->Style, 13);
    EXPECT_EQ(copy->FamilyClass, 5);
    EXPECT_FALSE(copy->RegularAvailable);
    EXPECT_EQ(copy->Size, 7);
    EXPECT_EQ(copy->Color, 0xFF123456u);
}

TEST(GPFontInfo, StyleBitsNameAndLogFont)
{
    TGPFontInfo info;
    info.SetBold(true);
    info.SetUnderline(true);
    info.SetStrikeOut(true);
    EXPECT_TRUE(info.GetBold() && info.GetUnderline() && info.GetStrikeOut());
    EXPECT_FALSE(info.GetItalic());
    EXPECT_EQ(info.Style, 13);
    EXPECT_EQ(info.GetGPStyle(), 1); // underline and strike-out never reach the fonts
    info.SetUnderline(false);
    EXPECT_EQ(info.Style, 9);

    TLogFont log;
    info.GetLogFont(log);
    EXPECT_EQ(log.Height, -35); // 35.28 rounded
    EXPECT_EQ(log.Weight, 700);
    EXPECT_EQ(log.Italic, 0);
    EXPECT_EQ(log.Underline, 0);
    EXPECT_EQ(log.StrikeOut, 0);
    EXPECT_EQ(log.CharSet, 1);
    EXPECT_EQ(log.OutPrecision, 4);
    EXPECT_EQ(log.ClipPrecision, 0);
    EXPECT_EQ(log.Quality, 0);
    EXPECT_EQ(log.PitchAndFamily, 2);
    EXPECT_EQ(log.FaceName, "Arial");
    EXPECT_EQ(log.Width, 0);
    info.Style = 2;
    info.Size = 72;
    info.GetLogFont(log);
    EXPECT_EQ(log.Height, -254);
    EXPECT_EQ(log.Weight, 400);
    EXPECT_EQ(log.Italic, 1);

    // The same name (with case) does not ask the family again; another one does.
    info.RegularAvailable = false;
    info.SetName("Arial");
    EXPECT_FALSE(info.RegularAvailable);
    info.SetName("arial");
    EXPECT_TRUE(info.RegularAvailable);
    EXPECT_EQ(info.Name, "arial");
}

TEST(GPFontInfo, UnitConversionsAndCaptions)
{
    EXPECT_NEAR(PtToTenthMM(10), 35.27778, 1e-4);
    EXPECT_NEAR(PtToTenthMM(72), 254, 1e-4);
    EXPECT_NEAR(PtToScreenPixels(72), ScreenPixelsPerInch(), 1e-4);
    EXPECT_NEAR(TGPFontInfo(std::uint8_t(0), 10, 0).GetSizeTenthMM(), 35.27778, 1e-4);
    const std::pair<int, const char*> captions[] = {{0, "Standard"},    {1, "Fett"},          {2, "Kursiv"},
                                                    {3, "Fett Kursiv"}, {4, "Unterstrichen"}, {8, "Durchgestrichen"},
                                                    {5, "Standard"},    {12, "Standard"},     {-1, "Standard"}};
    for (const auto& [style, text] : captions)
        EXPECT_EQ(FontStyleText(style), QString::fromUtf8(text)) << style;
}

// Fonts of the descriptions on a pixel context (the screen's pixels per inch) and on the
// millimetre context of a 600 dpi printer, where 10 points come to 35.28 world units.
TEST(GPFontInfo, EmSizeOnPixelAndMillimetreContexts)
{
    const TGPFontInfo info;
    {
        TImagePrinter printer(900, 300, 600);
        auto g = TMyGraphics::CreatePrinter(printer, true);
        ASSERT_EQ(g->GetPageUnit(), TUnit::Millimeter);
        const auto font = info.CreateFont(*g);
        EXPECT_EQ(font->GetUnit(), TUnit::Millimeter);
        EXPECT_NEAR(font->GetSize(), 35.27778 * 25.4 / 600, 1e-5);
        EXPECT_NEAR(g->FontEmToWorld(*font), 35.27778, 35.27778 * 0.01);
        TGPPointF size;
        g->MeasureText("MMMMMMMMMM", *font, size);
        EXPECT_NEAR(size.X, 10 * M * 35.27778, 10 * M * 35.27778 * 0.01);
        EXPECT_NEAR(size.Y, LineSpacing * 35.27778, LineSpacing * 35.27778 * 0.01);

        // Ink of a capital H at 36 points: an em of 127 device pixels.
        const auto big = CreateGPFont(*g, "Arial", 0, 36);
        TGPRectF measured;
        g->DrawTextAtPoint("H", *big, TGPPointF{20, 20}, 0, 0, 0xFF000000, measured);
        g.reset();
        const QRect ink = InkBounds(printer.Page());
        EXPECT_NEAR(ink.height(), CapHeight * 127, CapHeight * 127 * 0.01);
    }
    {
        TPixelSurface s(900, 300);
        const auto font = info.CreateFont(*s.G);
        const double em = ScreenPixelsPerInch() * 10 / 72.0;
        EXPECT_EQ(font->GetUnit(), TUnit::Pixel);
        EXPECT_NEAR(s.G->FontEmToWorld(*font), em, em * 0.01);
        TGPPointF size;
        s.G->MeasureText("MMMMMMMMMM", *font, size);
        EXPECT_NEAR(size.X, 10 * M * em, 10 * M * em * 0.01);
        // CreateFontScaled: an em of Size x MMPerPixel millimetres; on this 96 dpi bitmap that
        // is Size x MMPerPixel x 96 / 25.4 pixels.
        const TGPFontFamily arial("Arial");
        const double em72 = 254 * s.G->MMPerPixel * 96 / 25.4;
        TGPPointF exact;
        s.G->MeasureTextFamily("MMMMMMMMMM", arial, 0, PtToTenthMM(72), exact);
        EXPECT_NEAR(exact.X, 10 * M * em72, 10 * M * em72 * 0.01);
        TPoint ceiled;
        s.G->MeasureTextCeil("MMMMMMMMMM", arial, 0, 72, ceiled);
        EXPECT_EQ(ceiled.X, int(std::ceil(exact.X)));
        EXPECT_EQ(ceiled.Y, int(std::ceil(exact.Y)));
    }
}

TEST(GPFontInfo, UnknownFaceGivesAFailedFontThatDrawsNothing)
{
    TGPFontInfo info("Keine Solche Schrift", 20, 0xFF000000);
    EXPECT_FALSE(info.RegularAvailable || info.BoldAvailable || info.ItalicAvailable || info.BoldItalicAvailable);
    EXPECT_EQ(info.Style, 0); // bold set for the missing regular, then cleared: no bold either
    EXPECT_EQ(info.FamilyClass, 0);
    TPixelSurface s(200, 100);
    const auto font = info.CreateFont(*s.G);
    EXPECT_EQ(font->GetLastStatus(), TStatus::FontFamilyNotFound);
    TGPRectF measured;
    s.G->DrawFontInfoTextCentred("MMM", info, TGPRectF{0, 0, 200, 100}, measured);
    EXPECT_EQ(s.G->GetLastStatus(), TStatus::FontFamilyNotFound);
    EXPECT_TRUE(InkBounds(s.Image()).isEmpty());
}

// The fixture families of tests/data/fonts and tests/data/fontstyles in a private font
// configuration: Fixture Heavy has only bold, Fixture Slanted only italic, Fixture Plain only
// regular, Fixture Sans regular and bold.
class FixtureFamilies : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        ASSERT_TRUE(folder->isValid());
        FcConfig* fontConfig = TestSupport::LoadPrivateFontConfiguration({TestSupport::DataPath("fonts"),
                                                                          TestSupport::DataPath("fontstyles"),
                                                                          "/usr/share/fonts/truetype/liberation2"},
                                                                         folder->filePath("cache"));
        ASSERT_NE(fontConfig, nullptr);
        ResetFontConfiguration(fontConfig);
        FcConfigDestroy(fontConfig);
    }
    static void TearDownTestSuite()
    {
        ResetFontConfiguration(nullptr);
        delete folder;
        folder = nullptr;
    }
    static QTemporaryDir* folder;
};
QTemporaryDir* FixtureFamilies::folder = nullptr;

TEST_F(FixtureFamilies, DescriptionsFollowWhatTheFamilyOffers)
{
    struct TCase {
        const char* name;
        std::uint8_t styleBefore;
        std::uint8_t styleAfter;
        bool regular, bold, italic, boldItalic;
        int familyClass;
    };
    const TCase cases[] = {
        // No style bits and no regular face: italic when offered, else bold.
        {"Fixture Heavy", 0, 1, false, true, false, false, 2},
        {"Fixture Slanted", 0, 2, false, false, true, false, 1},
        // Styles the family lacks entirely are cleared (underline stays).
        {"Fixture Plain", 3 | 4, 4, true, false, false, false, 0},
        {"Fixture Sans", 3, 1, true, true, false, false, 2},
        {"Fixture Heavy", 2, 0, false, true, false, false, 2},
        {"Fixture Symbol", 0, 0, true, false, false, false, 6},
        {"Fixture Serif", 0, 0, true, false, false, false, 1},
        {"Fixture Mono", 0, 0, true, false, false, false, 3},
    };
    for (const TCase& c : cases) {
        TGPFontInfo info("Liberation Sans", 10, 0xFF000000);
        info.Style = c.styleBefore;
        info.SetName(QString::fromUtf8(c.name));
        EXPECT_EQ(info.Style, c.styleAfter) << c.name;
        EXPECT_EQ(info.RegularAvailable, c.regular) << c.name;
        EXPECT_EQ(info.BoldAvailable, c.bold) << c.name;
        EXPECT_EQ(info.ItalicAvailable, c.italic) << c.name;
        EXPECT_EQ(info.BoldItalicAvailable, c.boldItalic) << c.name;
        EXPECT_EQ(info.FamilyClass, c.familyClass) << c.name;
    }
}

TEST_F(FixtureFamilies, AvailableStylesAndPixelFonts)
{
    const TGPFontFamily heavy("Fixture Heavy"), slanted("Fixture Slanted"), plain("Fixture Plain"),
        sans("Fixture Sans");
    struct TCase {
        const TGPFontFamily* family;
        int style;
        int expected;
    };
    const TCase cases[] = {
        {&heavy, 0, 1},   {&heavy, 1, 1},   {&heavy, 2, 1}, {&heavy, 3, 1}, {&slanted, 0, 2},
        {&slanted, 1, 2}, {&slanted, 3, 2}, {&plain, 1, 0}, {&plain, 2, 0}, {&plain, 3, 0},
        {&sans, 3, 1},    {&sans, 2, 0},    {&sans, 5, 0},  {&sans, -1, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetAvailableFontStyle(*c.family, c.style), c.expected)
            << c.family->GetFamilyName().toStdString() << " " << c.style;

    TPixelSurface s(10, 10);
    struct TPixelCase {
        const char* name;
        bool bold, italic;
        int expected;
    };
    const TPixelCase pixel[] = {
        {"Fixture Heavy", false, false, 1},  // bold with the wanted italic
        {"Fixture Heavy", false, true, 1},   // regular (none), then bold
        {"Fixture Slanted", true, false, 2}, // nothing offered of the list: italic
        {"Fixture Plain", true, true, 0},
        {"Fixture Sans", false, true, 0}, // bold with the wanted italic: none; italic with bold: none; regular
        {"Fixture Sans", true, false, 1},
    };
    for (const TPixelCase& c : pixel) {
        const auto font = s.G->CreatePixelFont(QString::fromUtf8(c.name), c.bold, c.italic, 12);
        EXPECT_EQ(font->GetStyle(), c.expected) << c.name << c.bold << c.italic;
        EXPECT_EQ(font->GetUnit(), TUnit::Pixel);
        EXPECT_EQ(font->GetSize(), 12);
    }
}

TEST(GPFontInfo, CachedFontsAreKeptWhileTheirStyleFits)
{
    TPixelSurface s(10, 10);
    TGPFontInfo info;
    std::unique_ptr<TGPFont> font;
    EnsureFont(*s.G, font, info);
    ASSERT_TRUE(font);
    const TGPFont* first = font.get();
    info.Size = 30; // size and name are not compared
    info.SetUnderline(true);
    EnsureFont(*s.G, font, info);
    EXPECT_EQ(font.get(), first);
    info.SetBold(true);
    EnsureFont(*s.G, font, info);
    EXPECT_NE(font.get(), first);
    EXPECT_EQ(font->GetStyle(), 1);
    EnsureFontStyle(*s.G, font, info, 2);
    EXPECT_EQ(font->GetStyle(), 2);
    const TGPFont* before = font.get();
    ReplaceFontNamed(*s.G, font, info, "Courier New");
    EXPECT_NE(font.get(), before);
    EXPECT_EQ(font->GetFamilyName(), "Courier New");
}

TEST(GPFontInfo, DrawingOperationsMeasureWhatTheyDraw)
{
    TPixelSurface s(400, 200);
    TGPFont font("Arial", 40, 0, TUnit::Pixel);
    const TGPRectF layout{10, 10, 380, 180};
    TGPRectF measured;
    // Far and far: the ink ends at the bottom right of the layout.
    s.G->DrawTextAligned("MM", font, layout, 2, 2, 0xFF000000, measured);
    EXPECT_NEAR(measured.X + measured.Width, 390, 1e-3);
    EXPECT_NEAR(measured.Y + measured.Height, 190, 1e-3);
    EXPECT_NEAR(measured.Width, 2 * M * 40, 1e-3);
    EXPECT_EQ(SharedBrush->GetColor(), 0xFF000000u);
    const QRect ink = InkBounds(s.Image());
    EXPECT_GT(ink.right(), 380);
    EXPECT_LE(ink.right(), 390);
    EXPECT_GT(ink.top(), 190 - LineSpacing * 40);
}

TEST(GPFontInfo, CentredTextDrawsABackgroundOnlyWhenAskedFor)
{
    for (ARGB back : {ARGB(0), ARGB(0xFFFF0000)}) {
        TPixelSurface s(300, 120);
        TGPFont font("Arial", 40, 0, TUnit::Pixel);
        TGPRectF measured;
        s.G->DrawTextCentredInRect("ii", font, TGPRectF{0, 0, 300, 120}, 0xFF0000FF, back, measured);
        EXPECT_NEAR(measured.X + measured.Width / 2, 150, 0.5);
        EXPECT_NEAR(measured.Y + measured.Height / 2, 60, 0.5);
        EXPECT_EQ(SharedBrush->GetColor(), 0xFF0000FFu); // the last colour set
        const QImage& image = s.Image();
        // A point of the box between and beside the glyphs.
        const unsigned inBox = TestSupport::PixelAt(image, int(measured.X + 2), int(measured.Y + 2));
        EXPECT_EQ(inBox, back == 0 ? 0xFFFFFFFFu : 0xFFFF0000u);
        EXPECT_EQ(TestSupport::PixelAt(image, 2, 2), 0xFFFFFFFFu);
        // The glyphs are drawn over it.
        bool blue = false;
        for (int y = 0; y < image.height() && !blue; ++y)
            for (int x = 0; x < image.width() && !blue; ++x)
                blue = TestSupport::PixelAt(image, x, y) == 0xFF0000FFu;
        EXPECT_TRUE(blue);
    }
}

TEST(GPFontInfo, LabelAndCaptionTextOverWhite)
{
    TPixelSurface s(300, 100);
    s.G->Clear(0xFF808080);
    TGPRectF measured;
    s.G->DrawLabelText("Etikett", TGPRectF{0, 0, 150, 100}, 20, 0xFF000000, measured);
    EXPECT_NEAR(measured.X + measured.Width / 2, 75, 0.5);
    DrawCaptionText(*s.G, "Titel", TGPRectF{150, 0, 150, 100}, 0xFF000000, measured);
    EXPECT_GT(measured.X, 150);
    const QImage& image = s.Image();
    EXPECT_EQ(TestSupport::PixelAt(image, 75, 2), 0xFF808080u);
    EXPECT_EQ(TestSupport::PixelAt(image, int(measured.X + 1), int(measured.Y + 1)), 0xFFFFFFFFu);
    EXPECT_FALSE(InkBounds(image, 40).isEmpty());
}

TEST(GPFontInfo, CaptionKeepsItsPhysicalSizeAtEveryResolution)
{
    // The caption's box height in millimetres, on a screen-like 96 dpi page and on printer pages.
    auto boxHeightMM = [](int dpi) {
        TImagePrinter printer(dpi * 3, dpi * 2, dpi);
        auto g = TMyGraphics::CreatePrinter(printer, true);
        TGPRectF measured;
        const float w = float(printer.Image.width()), h = float(printer.Image.height());
        DrawCaptionText(*g, "Kein Objekt", TGPRectF{0, 0, w, h}, 0xFF0000FF, measured);
        return measured.Height * g->MMPerPixel;
    };
    const float screen = boxHeightMM(96);
    // Ten points are 3.53 mm of em; one line of the sans-serif face is a little taller.
    EXPECT_GT(screen, 3.5f);
    EXPECT_LT(screen, 5.0f);
    for (int dpi : {150, 300, 600}) {
        SCOPED_TRACE(dpi);
        EXPECT_NEAR(boxHeightMM(dpi), screen, 0.05 * screen);
    }
}

TEST(GPFontInfo, WorldRotationIsCancelledAlsoWhenTheTransformScales)
{
    TPixelSurface s(10, 10);
    s.G->ScaleTransform(2, 2);
    s.G->RotateTransform(30);
    CancelWorldRotation(*s.G);
    TGPMatrix m;
    s.G->GetTransform(&m);
    float e[6];
    m.GetElements(e);
    EXPECT_NEAR(e[0], 2, 1e-5);
    EXPECT_NEAR(e[1], 0, 1e-5);
    EXPECT_NEAR(e[3], 2, 1e-5);
    // Measuring with a turned and scaled transform leaves the transform as it was.
    s.G->RotateTransform(-75);
    TGPMatrix before;
    s.G->GetTransform(&before);
    TGPFont font("Arial", 20, 0, TUnit::Pixel);
    TGPRectF bounds;
    MeasureTextBounds(*s.G, "Mm", font, bounds);
    EXPECT_GT(bounds.Width, 0);
    EXPECT_TRUE(std::isfinite(bounds.Width));
    TGPMatrix after;
    s.G->GetTransform(&after);
    EXPECT_TRUE(after.Equals(before));
}

TEST(GPFontInfo, CharacterWidthsAndBlankText)
{
    TPixelSurface s(10, 10);
    TGPFont font("Arial", 60, 0, TUnit::Pixel);
    // Measured with a default format: a sixth of the em before the character.
    EXPECT_NEAR(MeasureCharWidth(*s.G, font, "M"), 60 / 6.0 + M * 60, 1e-3);
    // A blank counts.
    EXPECT_NEAR(MeasureCharWidth(*s.G, font, " "), 60 / 6.0 + 569 / 2048.0 * 60, 1e-3);
    TGPRectF bounds;
    MeasureTextRegion(*s.G, "  ", font, TGPRectF{0, 0, 1000, 1000}, bounds);
    EXPECT_NEAR(bounds.Width, 2 * 569 / 2048.0 * 60, 1e-3);
    MeasureTextRegion(*s.G, "", font, TGPRectF{0, 0, 1000, 1000}, bounds);
    EXPECT_EQ(bounds.Width, 0);
}

TEST(LineBreaking, FindLineBreakPos)
{
    const std::pair<const char*, int> cases[] = {
        {"Hello world", 5}, {"well-known", 5}, {"abc", 0},      {"", 0},         {" abc", 0}, {"end!", 4},
        {"a b-c", 4},       {"a(b", 1},        {"x\u00B0y", 2}, {"a\u20ACb", 1}, {"50%", 3},  {"[x]y", 3},
        {"f(x)", 4},        {"a<b>c", 4},      {"a{b}", 4},     {"is it?", 6},   {"$5", 0},   {"ab$5", 2},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(FindLineBreakPos(QString::fromUtf8(text)), expected) << text;
}

class BreakLineTest : public ::testing::Test {
protected:
    TPixelSurface Surface{10, 10};
    TGPFont Font{"Arial", 50, 0, TUnit::Pixel};
    float W(const QString& text)
    {
        float sum = 0;
        for (QChar c : text)
            sum += MeasureCharWidth(*Surface.G, Font, QString(c));
        return sum;
    }
    TTextLines Break(const QString& text, bool wrap, float maxWidth, int calls, int& pos)
    {
        TTextLines lines;
        for (int i = 0; i < calls; ++i)
            BreakLine(*Surface.G, Font, nullptr, lines, wrap, maxWidth, pos, text);
        return lines;
    }
};

TEST_F(BreakLineTest, TableOfLines)
{
    const QChar ellipsis(0x2026);
    struct TCase {
        const char* name;
        QString text;
        bool wrap;
        float maxWidth;
        QStringList lines;
        int posAfter;
    };
    const TCase cases[] = {
        {"cut with an ellipsis", "abcdef", false, W("abc") + 0.01f, {QString("ab") + ellipsis}, 7},
        {"cut up to the return", "abcdef\rgh", false, W("abc") + 0.01f, {QString("ab") + ellipsis, "", "gh"}, 10},
        {"return and line feed", "A\r\nB", false, 1000, {"A", "B"}, 5},
        {"line feeds are skipped", "\nab\n", true, 1000, {"ab"}, 5},
        {"word wrap at a blank", "Hello world", true, W("Hello wo") + 0.01f, {"Hello", "world"}, 12},
        {"hyphen stays on the line", "well-known", true, W("well-kn") + 0.01f, {"well-", "known"}, 11},
        {"no break character", "abcdef", true, W("abc") + 0.01f, {"abc", "def"}, 7},
        {"everything fits", "abc def", true, 1000, {"abc def"}, 8},
        // A character wider than the line stands alone; without wrap it becomes the ellipsis.
        {"too wide with wrap", "WWW", true, W("W") / 2, {"W", "W", "W"}, 4},
        {"too wide without wrap", "WWW", false, W("W") / 2, {QString(ellipsis)}, 4},
        {"nothing fits at width 0", "ab", true, 0, {"a", "b"}, 3},
    };
    for (const TCase& c : cases) {
        int pos = 1;
        TTextLines lines;
        int calls = 0;
        while (pos <= c.text.size() && calls++ < 20)
            BreakLine(*Surface.G, Font, nullptr, lines, c.wrap, c.maxWidth, pos, c.text);
        QStringList texts;
        for (const TTextLine& line : lines)
            texts << line.Text;
        EXPECT_EQ(texts, c.lines) << c.name;
        EXPECT_EQ(pos, c.posAfter) << c.name;
    }
}

TEST_F(BreakLineTest, WidthsOfTheLines)
{
    int pos = 1;
    TTextLines lines = Break("abcdef", false, W("abc") + 0.01f, 1, pos);
    ASSERT_EQ(lines.size(), 1u);
    // The ellipsis replaces c: width of a, b and the ellipsis; the list keeps c's entry.
    EXPECT_NEAR(lines[0].Width, W("ab") + W(QString(QChar(0x2026))), 1e-3);
    ASSERT_EQ(lines[0].CharWidths.size(), 3u);
    EXPECT_NEAR(lines[0].CharWidths[2], W("c"), 1e-4);

    pos = 1;
    lines = Break("Hello world", true, W("Hello wo") + 0.01f, 2, pos);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].Width, W("Hello"), 1e-3);
    EXPECT_GE(lines[0].CharWidths.size(), 5u);
    EXPECT_NEAR(lines[1].Width, W("world"), 1e-3);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(lines[1].CharWidths[size_t(i)], W(QString("world")[i]), 1e-4);

    // Without wrap, the cut leaves Pos at the return: the next call gives an empty line.
    pos = 1;
    lines = Break("abcdef\rgh", false, W("abc") + 0.01f, 1, pos);
    EXPECT_EQ(pos, 7);
}

TEST_F(BreakLineTest, EveryCallConsumesACharacterAtAnyWidth)
{
    const QString text = QString::fromUtf8("Ein längerer Text, der auf Bögen gesetzt wird – mit WWW und (Klammern).");
    for (bool wrap : {false, true})
        for (float width : {-5.0f, 0.0f, 1.0f, W("W") * 0.9f, W("W") * 1.5f, 300.0f}) {
            int pos = 1;
            TTextLines lines;
            while (pos <= text.size()) {
                const int before = pos;
                BreakLine(*Surface.G, Font, nullptr, lines, wrap, width, pos, text);
                ASSERT_GT(pos, before) << wrap << " " << width;
            }
        }
}

TEST_F(BreakLineTest, TextOnArcs)
{
    TGPPointF xy;
    Surface.G->MeasureText("Xy", Font, xy);
    const float h = xy.Y;
    TTextLines lines;
    BreakTextIntoArcs(*Surface.G, Font, nullptr, lines, true, 0, 180, h * 0.9f, "abc");
    EXPECT_TRUE(lines.empty());
    // Radii 3.5 h, 2.5 h and 1.5 h: at most three lines, each within its arc.
    const QString text = "Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor";
    BreakTextIntoArcs(*Surface.G, Font, nullptr, lines, true, 0, 90, 3.5f * h, text);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const double arc = 90 * (3.5 - double(i)) * h * 2 * M_PI / 360;
        EXPECT_LE(lines[i].Width, arc + 1e-3) << i;
        EXPECT_GT(lines[i].Width, arc * 0.5) << i;
    }
    // A short text takes one line.
    lines.clear();
    BreakTextIntoArcs(*Surface.G, Font, nullptr, lines, true, 0, 360, 3.5f * h, "kurz");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Text, "kurz");
}

} // namespace
