// The hazard block painted: the five kinds, a transport block and the rounded frame with a shadow
// against reference pictures, the draft view, the block printed to PDF as vectors, and the break
// marks of the statements.
#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "document/DocumentState.h"
#include "drawing/GdiPStuff.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "platform/gdiplus/GpPath.h"
#include "text/FeldSchatten.h"
#include "text/GPTextStuff.h"

#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

using FieldTest::CountPixels;
using FieldTest::InstalledSheet;

bool IsPictogramRed(unsigned argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 180 && g < 80 && b < 80;
}

bool IsInk(unsigned argb)
{
    return ((argb >> 16) & 0xFF) < 100 && ((argb >> 8) & 0xFF) < 100 && (argb & 0xFF) < 100;
}

class FeldCLPGHSPaint : public ::testing::Test {
protected:
    InstalledSheet FSheet{1000, 700, 0};
    DocTest::ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};

    // A block of 800 x 500 at (50, 50) with three GHS pictograms and statements.
    std::unique_ptr<TFeldCLP_GHS> Block(int kind)
    {
        auto b = std::make_unique<TFeldCLP_GHS>(FSheet.Area(), TGPPointF{50, 50}, nullptr);
        b->SetWidth(800);
        b->SetHeight(500);
        b->LayoutKind = std::uint8_t(kind);
        for (const int id : {2, 5, 7})
            b->AddSymbol(GHSCatalogue().FindById(id));
        b->Arrangement = 1;
        b->SignalWord = 2;
        b->SimpleText = QStringLiteral("Reinigungsmittel");
        b->ProductName = QStringLiteral("Rohrfrei Extra");
        b->Subtitle = QStringLiteral("Konzentrat");
        b->Quantity = QStringLiteral("1 l");
        b->Company = QStringLiteral("Muster GmbH, 12345 Musterstadt");
        b->HStatements = QStringLiteral("[H225] [H314]");
        b->PStatements = QStringLiteral("[P102]");
        b->ShowHHeading = b->ShowPHeading = true;
        return b;
    }

    QImage Painted(TFeldCLP_GHS& block) { return FieldTest::Painted(block, 900, 600); }
};

} // namespace

TEST_F(FeldCLPGHSPaint, TheFiveKindsMatchTheirReferences)
{
    for (const int kind : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        auto b = Block(kind);
        const QImage image = Painted(*b);
        // The pictograms' red borders are drawn, inside the block.
        EXPECT_GT(CountPixels(image, TGPRectF{50, 50, 800, 500}, IsPictogramRed), 1000);
        EXPECT_EQ(CountPixels(image, TGPRectF{0, 0, 900, 49}, IsInk), 0);
        EXPECT_TRUE(TestSupport::MatchesReference(image, QStringLiteral("ghs_block_kind%1").arg(kind), 24, 0.01));
    }
}

TEST_F(FeldCLPGHSPaint, TransportBlockAndRoundedFrameWithShadow)
{
    auto t = Block(1);
    t->TransportKind = true;
    for (const int id : {1300, 1610, 1800})
        t->AddSymbol(GHSCatalogue().FindById(id));
    const QImage transport = Painted(*t);
    EXPECT_TRUE(TestSupport::MatchesReference(transport, QStringLiteral("ghs_block_transport"), 24, 0.01));

    auto r = Block(0);
    r->RoundCorners = true;
    r->FrameWidth = 8;
    r->FrameColour = 0xFF0000A0;
    r->Shadow().Kind = saSchatten;
    r->Shadow().Width = 30;
    r->Shadow().HardShadow = true;
    const QImage rounded = Painted(*r);
    // The corner outside the arc stays free of the frame, the shadow lies beyond the block.
    EXPECT_EQ(TestSupport::PixelAt(rounded, 51, 51), 0xFFFFFFFFu);
    EXPECT_NE(TestSupport::PixelAt(rounded, 870, 560), 0xFFFFFFFFu);
    EXPECT_TRUE(TestSupport::MatchesReference(rounded, QStringLiteral("ghs_block_rounded_shadow"), 24, 0.01));
}

TEST_F(FeldCLPGHSPaint, DraftViewDrawsTheTypeName)
{
    auto b = Block(1);
    FieldDraftPaint = true;
    const QImage draft = Painted(*b);
    FieldDraftPaint = false;
    EXPECT_EQ(CountPixels(draft, TGPRectF{50, 50, 800, 500}, IsPictogramRed), 0);
    EXPECT_GT(CountPixels(draft, TGPRectF{50, 50, 800, 500},
                          [](unsigned p) { return (p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 60; }),
              100)
        << "the blue caption";
}

TEST_F(FeldCLPGHSPaint, TurnsWithTheField)
{
    auto b = Block(0);
    b->SetWidth(500);
    b->SetHeight(300);
    b->SimpleText.clear();
    b->SignalWord = 0;
    const QImage upright = Painted(*b);
    b->SetAngle(90);
    const QImage turned = Painted(*b);
    const QRect a = FieldTest::InkBounds(upright, IsPictogramRed), t = FieldTest::InkBounds(turned, IsPictogramRed);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(t.isEmpty());
    // The row of pictograms becomes a column.
    EXPECT_GT(a.width(), a.height());
    EXPECT_GT(t.height(), t.width());
    EXPECT_NEAR(t.center().x(), a.center().x(), 3);
    EXPECT_NEAR(t.center().y(), a.center().y(), 3);
}

TEST_F(FeldCLPGHSPaint, PrintedToPdfAsVectors)
{
    auto b = Block(2);
    const QString file = TestSupport::OutputPath("fields/ghs/block.pdf");
    FieldTest::PaintToPdf(file, {100, 70}, 254, [&](TMyGraphics& g) { b->Paint(g); });
    EXPECT_EQ(FieldTest::PdfImageCount(file), 0);
    // The header texts and the statements are text in their font.
    const QString text = TestSupport::ToolOutput(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Rohrfrei Extra"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("und Dampf leicht"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Darf nicht in die"))) << text.toStdString();
}

TEST_F(FeldCLPGHSPaint, AHyphenShowsOnlyAtALineBrokenAtAMark)
{
    auto b = Block(1);
    const QString memo = QStringLiteral("[H225] [P210]");
    const QString expanded = ExpandStatementRefs(memo);
    ASSERT_FALSE(expanded.contains(QLatin1Char('-')));
    // Characters drawn without any hyphen: every character but the marks and blanks.
    int inked = 0;
    for (const QChar c : expanded)
        inked += c != QChar(0xA6) && c != QLatin1Char(' ');
    bool brokeAtMark = false;
    for (float width = 3000; width >= 150 && !brokeAtMark; width -= 10) {
        SCOPED_TRACE(width);
        TGPGraphicsPath path;
        b->LayoutStatementText(memo, b->HStatementFont, TGPRectF{0, 0, width, 5000}, path);
        TGPGraphicsPath danced;
        const auto chars =
            TGPTextCharPaths::CreateFromPath(path, 30, TGPRectF{0, 0, width, 5000}, danced, {}, {}, false, false);
        // A hyphen: a short dash, much wider than high.
        int hyphens = 0, lines = 1;
        for (int i = 0; i < chars->Count(); ++i) {
            const TGPTextCharInfo* c = chars->Get(i);
            if (i > 0 && c->StartsGroup)
                ++lines;
            if (c->Bounds.Width > 1.5f * c->Bounds.Height && c->Bounds.Height < 6) {
                ++hyphens;
                // Only at the end of its line.
                ASSERT_TRUE(i + 1 == chars->Count() || chars->Get(i + 1)->StartsGroup) << i;
            }
        }
        EXPECT_EQ(chars->Count(), inked + hyphens);
        if (width == 3000) {
            EXPECT_EQ(lines, 1);
            EXPECT_EQ(hyphens, 0);
        }
        brokeAtMark = hyphens > 0;
    }
    EXPECT_TRUE(brokeAtMark) << "some width breaks a word at a mark";
}
