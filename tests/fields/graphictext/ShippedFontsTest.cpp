// The graphic fonts the program ships (resources/Grafik-Schriften/, made by
// tools/MakeGraphicFonts.cpp): complete, usable and small, found by the start on a first run, and
// drawn by the graphic-text field in lines, along a curve and dancing, compared with a reference
// picture that a person has looked at.
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "GraphicTestFonts.h"
#include "TestSupport.h"
#include "base/Basics.h"
#include "base/MyRegistry.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/graphictext/GraphicFontDlg.h"
#include "fields/graphictext/GraphicTextLayout.h"
#include "platform/shell/InstallPaths.h"
#include "text/TextInfo.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using GraphicTest::PoolGuard;

namespace {

// The tests share one global pool of graphic fonts, GraphicFontsPool(), which the fixture fills
// from the shipped folder before each test. The first test walks through both loaded fonts slot by
// slot and holds their metrics against limits. The second empties the pool and lets the start fill
// it again by way of the common data folder. The last takes its fonts from the pool by name,
// paints six fields and two preview grids into one picture, and reads the layout caches after that
// paint.
const char* const ShippedNames[] = {"Holzbuchstaben", "Kreide"};

QString ShippedFolder()
{
    return ResourceFolder() + QStringLiteral("/Grafik-Schriften/");
}

class ShippedFonts : public ::testing::Test {
protected:
    // As a member it is constructed before SetUp loads the pool and destroyed after the test body,
    // so it spans every change a test makes there.
    PoolGuard FGuard;
    void SetUp() override { GraphicFontsPool().LoadAll(ShippedFolder()); }
};

} // namespace

TEST_F(ShippedFonts, TwoCompleteFontsOfUsableGlyphs)
{
    // The list comparison depends on order as well as content, so a third font or a changed order
    // fails here.
    ASSERT_EQ(GraphicFontsPool().FontNames(), (QStringList{"Holzbuchstaben", "Kreide"}));
    for (const char* name : ShippedNames) {
        TGraphicFont* font = GraphicFontsPool().FindFont(QLatin1String(name));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GlyphCount(), GraphicGlyphCount) << name;
        float maxHeight = 0;
        for (int slot = 0; slot < GraphicGlyphCount; ++slot) {
            TGFCharInfo* glyph = font->Glyph(slot);
            ASSERT_TRUE(glyph && glyph->IsUsable()) << name << " " << slot;
            // The way back from character to slot must end where it began. A character listed
            // twice in the charset would fail for one of its slots.
            EXPECT_EQ(font->FindGlyph(GraphicCharset()[slot]), slot);
            // Pictures end below the base line: far for the descenders, a little for the letters
            // that sit on it.
            const QChar ch = GraphicCharset()[slot];
            // The two limits together give a range for each kind of character: "g" must lie
            // between 12 and 40, "A" between 1 and 12, and one in neither list, such as "k",
            // between 1 and 40.
            EXPECT_GT(glyph->DescentPercent, QStringLiteral("gjpqy").contains(ch) ? 12.0f : 1.0f) << name << slot;
            EXPECT_LT(glyph->DescentPercent, QStringLiteral("ABCHabcx.").contains(ch) ? 12.0f : 40.0f) << name << slot;
            EXPECT_LT(glyph->LeftMarginPercent + glyph->RightMarginPercent, 60);
            maxHeight = std::max(maxHeight, glyph->AboveBaseHeight());
        }
        // The height is worked out again from the glyphs, so a font file whose stored metrics no
        // longer match its pictures fails.
        EXPECT_FLOAT_EQ(font->MaxHeight, maxHeight) << "metrics saved with the font";
        EXPECT_GT(font->AverageWidth, 20);
        // Small enough to ship with the program.
        EXPECT_LT(QFileInfo(ShippedFolder() + QLatin1String(name) + QStringLiteral(".zfn")).size(), 200 * 1024);
    }
}

TEST_F(ShippedFonts, TheStartCopiesThemOnTheFirstRun)
{
    // SetUp has already loaded both fonts from the resources. Without this the names checked below
    // could be left over from there.
    GraphicFontsPool().Clear();
    const QString saved = ProgramFilesDir;
    // The start looks below the program folder, so this global is pointed at the resources and put
    // back at the end. The checks in between are EXPECT, which carry on after a failure, so the
    // restoring lines are still reached.
    ProgramFilesDir = ResourceFolder();
    const QString target = GetCommonDataDir() + QStringLiteral("Grafik-Schriften/");
    // Without the target folder the start meets the state of a first run.
    QDir(target).removeRecursively();
    GraphicFontsStart();
    EXPECT_EQ(GraphicFontsFolder, target);
    EXPECT_EQ(GraphicFontsPool().FontNames(), (QStringList{"Holzbuchstaben", "Kreide"}));
    EXPECT_TRUE(GraphicFontsExist());
    GraphicFontsEnd();
    EXPECT_FALSE(GraphicFontsExist());
    EXPECT_TRUE(GraphicFontsFolder.isEmpty());
    QDir(target).removeRecursively();
    ProgramFilesDir = saved;
}

TEST_F(ShippedFonts, ReferencePictureInLinesOnACurveAndDancing)
{
    FieldTest::InstalledSheet sheet(1200, 1000, 0);
    TGraphicFont* wood = GraphicFontsPool().FindFont(QStringLiteral("Holzbuchstaben"));
    TGraphicFont* chalk = GraphicFontsPool().FindFont(QStringLiteral("Kreide"));
    ASSERT_TRUE(wood && chalk);
    const auto field = [&](float x, float y, float w, float h, TGraphicFont* font, const QString& text) {
        auto f = std::make_unique<TFeldGrafikText>(sheet.Area(), TGPPointF{x, y}, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        f->SetGraphicFont(font);
        f->SetGraphicText(text);
        f->SetCharHeight(60);
        return f;
    };
    // In lines, one font each.
    auto lines = field(10, 10, 580, 170, wood, QStringLiteral("Holz & Späne\r\nABC xyz 0123"));
    auto chalkLines = field(610, 10, 580, 170, chalk, QStringLiteral("Kreide: Äpfel?\r\nGrüße 4,50 $"));
    // Along the upper ellipse, turned with it, and along a free curve.
    auto curve = field(10, 200, 580, 300, chalk, QStringLiteral("Viel Glück!"));
    curve->TextLayout().Mode = tmCurved;
    curve->TextLayout().PathType = tpUpperEllipse;
    auto wave = field(610, 200, 580, 300, wood, QStringLiteral("Wellenreiter"));
    wave->TextLayout().Mode = tmCurved;
    wave->TextLayout().PathType = tpFreeCurve;
    wave->TextLayout().FreeCurvePoints = {{0, 0.65f}, {0.35f, 0.35f}, {0.7f, 0.65f}, {1, 0.4f}};
    // Dancing: turned and moved glyph by glyph.
    auto dancing = field(10, 520, 1180, 140, wood, QStringLiteral("Tanzende Zeichen!"));
    dancing->SetRotateChars(true);
    // The count goes to 0 first, so that the angles added next are the only ones. Five angles
    // serve a text of 17 characters.
    dancing->SetRotationCount(0);
    for (float a : {-9.0f, 6.0f, -3.0f, 10.0f, -6.0f})
        dancing->AddRotation(a);
    dancing->SetOffsetChars(true);
    dancing->SetOffsetCount(0);
    for (TGPPointF o : {TGPPointF{0, 8}, TGPPointF{2, -6}, TGPPointF{-2, 3}})
        dancing->AddOffset(o);
    auto dancingChalk = field(10, 670, 1180, 120, chalk, QStringLiteral("hüpfende Kreide"));
    dancingChalk->SetRotateChars(true);
    dancingChalk->SetOffsetChars(true);
    dancingChalk->SetMaxOffsets(9.9f, 9.9f);
    dancingChalk->SetOffsetCount(0);
    for (TGPPointF o : {TGPPointF{0, 7}, TGPPointF{0, -7}})
        dancingChalk->AddOffset(o);

    const QImage img = DocTest::Render(1200, 1000, [&](TMyGraphics& g) {
        for (TFeldGrafikText* f :
             {lines.get(), chalkLines.get(), curve.get(), wave.get(), dancing.get(), dancingChalk.get()})
            f->Paint(g);
        // Every glyph of both fonts in the preview grid.
        g.TranslateTransform(0, 800);
        // The transforms add up: this grid starts at (0, 800), the next at (600, 800), and both
        // end at the picture's lower edge of 1000.
        DrawGraphicFontPreview(wood, g, TGPRectF{0, 0, 600, 200});
        g.TranslateTransform(600, 0);
        DrawGraphicFontPreview(chalk, g, TGPRectF{0, 0, 600, 200});
    });
    for (TFeldGrafikText* f : {lines.get(), curve.get(), wave.get(), dancing.get()})
        ASSERT_NE(f->LayoutCache(), nullptr);
    // Ten glyphs come from "Holz & Späne" and ten from "ABC xyz 0123"; the line break between them
    // gives no entry either.
    EXPECT_EQ(lines->LayoutCache()->size(), 20u) << "every character but the spaces";
    EXPECT_EQ(curve->LayoutCache()->size(), 10u) << "the whole text fits on the curve";
    EXPECT_EQ(wave->LayoutCache()->size(), 12u);
    EXPECT_TRUE(TestSupport::MatchesReference(img, QStringLiteral("fields/graphictext_shipped"), 24, 0.01));
}
