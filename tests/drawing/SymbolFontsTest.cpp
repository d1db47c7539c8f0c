// Faces the desktop lacks: the Wingdings codes as Unicode symbols drawn with an installed face,
// and the metric stand-in of the narrow face.
#include "drawing/SymbolFonts.h"

#include "TestSupport.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

namespace {

// Dark pixels of the text drawn 40 pixels high with the face.
int Ink(const QString& face, const QString& text)
{
    TGPBitmap bitmap(80, 80);
    {
        TGPGraphics g(&bitmap);
        g.SetPageUnit(TUnit::Pixel);
        g.Clear(0xFFFFFFFF);
        TGPFont font(face, 40, FontStyle::Regular, TUnit::Pixel);
        TGPSolidBrush black(0xFF000000);
        g.DrawString(text, &font, TGPPointF{10, 10}, nullptr, &black);
    }
    int ink = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ink += qGray(TestSupport::PixelAt(bitmap.Image(), x, y)) < 128;
    return ink;
}

} // namespace

TEST(SymbolFonts, WingdingsCodesBecomeTheirSymbols)
{
    const struct {
        unsigned code;
        char32_t unicode;
    } cases[] = {
        {0x4A, 0x263A}, {0x4B, 0x1F610}, {0x4C, 0x2639}, // the rating faces
        {0x6C, 0x25CF}, {0x6E, 0x25A0},  {0x75, 0x25C6}, {0xA7, 0x25AA}, {0xAB, 0x2605},
        {0x21, 0x270F}, {0x81, 0x2460},  {0x8C, 0x2776}, {0xFC, 0x2714}, {0xEF, 0x21E6},
        {0x20, 0},      {0x1F, 0},       {0x7F, 0},      {0xFF, 0},      {0x100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WingdingsToUnicode(c.code), c.unicode) << std::hex << c.code;
}

TEST(SymbolFonts, MissingFacesDrawWithTheirStandIns)
{
    EXPECT_EQ(StandInFace("Wingdings"), "Symbola");
    EXPECT_EQ(StandInFace("wingdings"), "Symbola");
    // The narrow face resolves to its metric stand-in by the font configuration's alias where
    // that is installed, else to a condensed face of ours: either way to an installed face.
    EXPECT_TRUE(TGPFontFamily(StandInFace("Arial Narrow")).IsAvailable());
    EXPECT_EQ(StandInFace("Liberation Sans"), "Liberation Sans"); // installed faces stay
    EXPECT_EQ(StandInFace("Gibt es nicht"), "Gibt es nicht");
    EXPECT_TRUE(IsMappedSymbolFace("Wingdings"));
    EXPECT_FALSE(IsMappedSymbolFace("Arial"));

    // Codes as single bytes and in the symbol range; blanks and codes without a symbol stay.
    EXPECT_EQ(StandInText("Wingdings", "J K"), QString::fromUcs4(U"\u263A \U0001F610"));
    EXPECT_EQ(StandInText("Wingdings", QString(QChar(0xF04C))), QString::fromUcs4(U"\u2639"));
    EXPECT_EQ(StandInText("Wingdings", QString(QChar(0xFF))), QString(QChar(0xFF)));
    EXPECT_EQ(StandInText("Arial", "J K"), "J K");
}

TEST(SymbolFonts, EverySymbolTheProgramUsesHasInk)
{
    // Rating faces, the separators of collection lists, the corner arrows of window buttons.
    const QString codes = QString::fromLatin1("JKLlnostuvwz") + QChar(0xA7) + QChar(0xB5) + QChar(0xC3) + QChar(0xEB)
        + QChar(0xEC) + QChar(0xED) + QChar(0xEE);
    QString all = codes;
    for (int c = 0xA9; c <= 0xB3; ++c)
        all += QChar(c);
    const QString face = StandInFace("Wingdings");
    for (const QChar c : all) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.unicode()));
        EXPECT_GT(Ink(face, StandInText("Wingdings", QString(c))), 10);
    }
    // The narrow stand-in is narrower than the regular face.
    const QString narrow = StandInFace("Arial Narrow");
    TGPFont regular("Liberation Sans", 40, FontStyle::Regular, TUnit::Pixel);
    TGPFont condensed(narrow, 40, FontStyle::Regular, TUnit::Pixel);
    TGPBitmap b(10, 10);
    TGPGraphics g(&b);
    g.SetPageUnit(TUnit::Pixel);
    TGPRectF wide, thin;
    g.MeasureString("Etikettenbogen", &regular, TGPPointF{0, 0}, nullptr, wide);
    g.MeasureString("Etikettenbogen", &condensed, TGPPointF{0, 0}, nullptr, thin);
    EXPECT_LT(thin.Width, wide.Width * 0.9f);
}
