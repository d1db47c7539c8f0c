// Text fitted to the free-form shapes of the catalogue (text mode 8): the letters follow the
// envelope of the pentagon, the egg, the concave star, the brace rectangle, the lens and the
// sickle, and the spade's bottom line crosses its stem in a straight line; the shapes 382 to 404,
// which have no envelope, draw fitted text as plain text. Pixel probes on a field of 300 x 200 at
// (50, 50).
#include "PixelHelpers.h"
#include "fields/FeldShape.h"

#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "shapes/GdiPExtPolygons.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

constexpr float Left = 50, Top = 50, Width = 300, Height = 200;

// The topmost and the lowest dark row in the columns of the field from fraction a to b of its
// width, or -1.
int TopOfInk(const QImage& img, double a, double b)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = int(Left + a * Width); x < int(Left + b * Width); ++x)
            if (Dark(PixelAt(img, x, y)))
                return y;
    return -1;
}

int BottomOfInk(const QImage& img, double a, double b)
{
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = int(Left + a * Width); x < int(Left + b * Width); ++x)
            if (Dark(PixelAt(img, x, y)))
                return y;
    return -1;
}

// The height of a flattened envelope line (running left to right) at x.
float LineAt(const std::vector<TGPPointF>& line, float x)
{
    for (size_t i = 1; i < line.size(); ++i)
        if (line[i].X >= x) {
            const float t = (x - line[i - 1].X) / std::max(line[i].X - line[i - 1].X, 1e-6f);
            return line[i - 1].Y + t * (line[i].Y - line[i - 1].Y);
        }
    return line.back().Y;
}

enum class TSide : std::uint8_t { Top, Bottom };

// In every column from fraction a to b of the field that has ink, the ink's top (or bottom)
// never lies beyond the envelope line; when the text is bent between top and bottom only (mode
// 1), in four columns of five it lies on it, inside it by no more than the letters' own margin (a
// fifth of the height between the two lines there). Answers the number of columns checked.
int ExpectInkFollows(const QImage& img, const std::vector<TGPPointF>& line, const std::vector<TGPPointF>& other,
                     TSide side, double a, double b, bool following = true)
{
    int columns = 0, follows = 0;
    for (int x = int(Left + a * Width); x < int(Left + b * Width); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            if (Dark(PixelAt(img, x, y))) {
                bottom = y;
                if (top < 0)
                    top = y;
            }
        if (top < 0)
            continue;
        ++columns;
        const float edge = LineAt(line, float(x) + 0.5f);
        const float margin = 0.2f * std::abs(LineAt(other, float(x) + 0.5f) - edge) + 2;
        if (side == TSide::Top) {
            EXPECT_GE(top, edge - 1.5f) << "column " << x;
            follows += top <= edge + margin;
        } else {
            EXPECT_LE(bottom, edge + 1.5f) << "column " << x;
            follows += bottom >= edge - margin;
        }
    }
    if (following)
        EXPECT_GE(follows, columns * 4 / 5);
    return columns;
}

class FittedText : public ::testing::Test {
protected:
    InstalledSheet FSheet;

    // A field of the shape without outline and fill, its text rectangle the whole field, with a
    // line of black bold letters at its top (or bottom), in text mode 8 (fitted to the shape)
    // or plain.
    std::unique_ptr<TFeldShape> Field(int shape, bool fitted, TSide side = TSide::Top)
    {
        auto f = std::make_unique<TFeldShape>(FSheet.Area(), TGPPointF{Left, Top}, nullptr);
        f->SetWidth(Width);
        f->SetHeight(Height);
        f->SetShapeKind(shape);
        f->Shape().SetTextRectToField();
        f->SetOutlineOn(false);
        f->Fill().Active = false;
        f->SetUseAreaFont(false);
        f->OwnFont().SetName(QStringLiteral("Arial"));
        f->OwnFont().Size = 24;
        f->OwnFont().Style = 1;
        f->Effects().FillKind = tfFontColor;
        f->SetInnerMargin(0);
        f->SetText(QStringLiteral("EEEEEEEEEEEEEE"));
        f->Layout().VertAlignment = side == TSide::Top ? 0 : 2;
        f->Layout().Mode = fitted ? tmFitShape : tmNormal;
        f->ResetTextCache();
        return f;
    }

    std::vector<TGPPointF> Envelope(TFeldShape& f, TShapeBorder border)
    {
        return f.Shape().Outlines(0)->EnvelopeLine(border, TGPRectF{Left, Top, Width, Height});
    }

    // ExpectInkFollows with the field's top and bottom envelope lines.
    int Follows(TFeldShape& f, const QImage& img, TSide side, double a, double b, bool following = true)
    {
        const auto top = Envelope(f, sbTop), bottom = Envelope(f, sbBottom);
        return side == TSide::Top ? ExpectInkFollows(img, top, bottom, side, a, b, following)
                                  : ExpectInkFollows(img, bottom, top, side, a, b, following);
    }
};

} // namespace

TEST_F(FittedText, PentagonRaisesTheLettersUnderItsPoint)
{
    auto f = Field(181, true);
    ASSERT_TRUE(f->Shape().HasTextEnvelope());
    const QImage img = Painted(*f);
    // The roof from (0, 0.75) over the point (0.5, 0) to (1, 0.75).
    EXPECT_GT(Follows(*f, img, TSide::Top, 0.2, 0.8), int(0.4 * Width));
    EXPECT_LT(TopOfInk(img, 0.45, 0.55), Top + 0.2 * Height);
    EXPECT_GT(TopOfInk(img, 0.2, 0.25), Top + 0.4 * Height);
}

TEST_F(FittedText, EggBendsTheLettersOnAllFourSides)
{
    auto f = Field(204, true);
    const QImage img = Painted(*f);
    EXPECT_GT(Follows(*f, img, TSide::Top, 0.2, 0.8), int(0.4 * Width));
    EXPECT_GT(TopOfInk(img, 0.2, 0.25) - TopOfInk(img, 0.45, 0.55), 0.05 * Height);
    // Left and right too: the line of letters is stretched between the egg's sides.
    const QRect ink = FieldTest::InkBounds(img, Dark);
    EXPECT_LT(ink.left(), Left + 0.1 * Width);
    EXPECT_GT(ink.right(), Left + 0.9 * Width);
    const QRect plainInk = FieldTest::InkBounds(Painted(*Field(204, false)), Dark);
    EXPECT_GT(plainInk.left(), ink.left() + 10);

    auto g = Field(204, true, TSide::Bottom);
    EXPECT_GT(Follows(*g, Painted(*g), TSide::Bottom, 0.2, 0.8), int(0.4 * Width));
}

TEST_F(FittedText, ConcaveStarStandsTheLettersUprightBetweenItsTips)
{
    // The top border runs from the left tip over the upper tip to the right tip: the letters
    // stand on their feet, their tops in the upper tip.
    auto f = Field(256, true);
    const QImage img = Painted(*f);
    // With all four sides the letters are squeezed towards the tips as well; they stay inside.
    EXPECT_GT(Follows(*f, img, TSide::Top, 0.2, 0.8, false), int(0.2 * Width));
    EXPECT_LT(TopOfInk(img, 0.45, 0.55), Top + 0.15 * Height);
    auto g = Field(256, true, TSide::Bottom);
    const QImage low = Painted(*g);
    EXPECT_GT(Follows(*g, low, TSide::Bottom, 0.2, 0.8, false), int(0.2 * Width));
    EXPECT_GT(BottomOfInk(low, 0.45, 0.55), Top + 0.85 * Height);
}

TEST_F(FittedText, BraceRectangleHoldsTheLettersBetweenItsBraces)
{
    auto f = Field(296, true);
    const QImage img = Painted(*f);
    EXPECT_GT(Follows(*f, img, TSide::Top, 0.15, 0.85), int(0.5 * Width));
    auto g = Field(296, true, TSide::Bottom);
    const QImage low = Painted(*g);
    EXPECT_GT(Follows(*g, low, TSide::Bottom, 0.15, 0.85), int(0.5 * Width));
    // The braces' points lift the letters beside them: the ink's top at the middle lies above
    // that of the unbent text, which fills the field between the joins alike.
    EXPECT_NE(img, Painted(*Field(296, false)));
}

TEST_F(FittedText, SpadeBottomLineBridgesTheStem)
{
    auto f = Field(160, true, TSide::Bottom);
    const TGPExtPolygon& o = *f->Shape().Outlines(0);
    const float bridge = o.Parts(13)->EndPoint().Y;
    const float gap0 = o.Parts(26)->StartPoint().X, gap1 = o.Parts(13)->EndPoint().X;
    ASSERT_LT(bridge, 0.8f);
    const QImage img = Painted(*f);
    EXPECT_GT(Follows(*f, img, TSide::Bottom, 0.2, 0.8), int(0.4 * Width));
    // Under the stem the letters end at the straight bridge between the lobes, not at the foot.
    const int middle = BottomOfInk(img, gap0 + 0.005, gap1 - 0.005);
    ASSERT_GE(middle, 0);
    EXPECT_LE(middle, Top + bridge * Height + 1.5);
    EXPECT_GE(middle, Top + bridge * Height - 0.2 * bridge * Height - 2);
    // The lobes beside it hang lower.
    EXPECT_GT(BottomOfInk(img, 0.25, 0.3), middle + 0.03 * Height);
}

TEST_F(FittedText, LensArchesTheLettersUnderItsUpperArc)
{
    // 405: the top border is the upper arch from the left tip over (0.5, 0.125) to the right tip.
    auto f = Field(405, true);
    ASSERT_TRUE(f->Shape().HasTextEnvelope());
    const QImage img = Painted(*f);
    EXPECT_GT(Follows(*f, img, TSide::Top, 0.2, 0.8), int(0.4 * Width));
    const int middle = TopOfInk(img, 0.45, 0.55);
    ASSERT_GE(middle, 0);
    // On the arch, inside it by no more than the letters' own margin (a fifth of the 0.75 of the
    // height between the arches there).
    EXPECT_GE(middle, Top + 0.125 * Height - 1.5);
    EXPECT_LT(middle, Top + (0.125 + 0.2 * 0.75) * Height);
    EXPECT_GT(TopOfInk(img, 0.15, 0.2), middle + 0.1 * Height) << "lower towards the tips";
    // Set on the bottom the letters follow the lower arch down to (0.5, 0.875).
    auto g = Field(405, true, TSide::Bottom);
    const QImage low = Painted(*g);
    EXPECT_GT(Follows(*g, low, TSide::Bottom, 0.2, 0.8), int(0.4 * Width));
    EXPECT_LE(BottomOfInk(low, 0.45, 0.55), Top + 0.875 * Height + 1.5);
    EXPECT_GT(BottomOfInk(low, 0.45, 0.55), Top + 0.8 * Height);
}

namespace {

// The separate dark runs along the row.
int DarkRuns(const QImage& img, int y)
{
    int runs = 0;
    bool in = false;
    for (int x = 0; x < img.width(); ++x) {
        const bool dark = Dark(PixelAt(img, x, y));
        runs += dark && !in;
        in = dark;
    }
    return runs;
}

// The bounds of the ink in the rows from y0 to y1.
QRect InkBetweenRows(const QImage& img, int y0, int y1)
{
    QRect bounds;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Dark(PixelAt(img, x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

TEST_F(FittedText, SickleBendsTheLettersBetweenItsArcs)
{
    // 410: between the outer arc on the left (from the upper corner over the tip (0, 0.5) to the
    // lower corner) and the hollow on the right (over (0.35, 0.5)). The lines of letters, set in
    // the middle of the field, are squeezed into the sickle: the middle line runs whole from the
    // tip to the hollow, where unbent only the letters that the sickle does not clip show.
    const auto middleRow = int(Top + 0.5f * Height);
    auto plain = Field(410, false);
    plain->Layout().VertAlignment = 1;
    plain->ResetTextCache();
    const int clipped = DarkRuns(Painted(*plain), middleRow);

    auto f = Field(410, true);
    f->Layout().VertAlignment = 1;
    f->ResetTextCache();
    ASSERT_TRUE(f->Shape().HasTextEnvelope());
    const QImage img = Painted(*f);
    const int whole = DarkRuns(img, middleRow);
    EXPECT_GE(whole, 4) << "one run across each letter's middle bar";
    EXPECT_GT(whole, clipped + 1);

    const QRect middle = InkBetweenRows(img, int(Top + 0.4f * Height), int(Top + 0.6f * Height));
    ASSERT_FALSE(middle.isEmpty());
    EXPECT_LT(middle.left(), Left + 0.06 * Width) << "out to the tip";
    EXPECT_LT(middle.right(), Left + 0.36 * Width) << "short of the hollow";
    EXPECT_EQ(FieldTest::CountPixels(
                  img, TGPRectF{Left + 0.37f * Width, Top + 0.4f * Height, 0.13f * Width, 0.2f * Height}, Dark),
              0);
    const QRect ink = FieldTest::InkBounds(img, Dark);
    EXPECT_GT(ink.top(), Top + 0.13 * Height);
    EXPECT_LT(ink.bottom(), Top + 0.87 * Height);
    EXPECT_LE(ink.right(), Left + 0.5 * Width + 1);
}

TEST_F(FittedText, ShapesWithoutEnvelopeDrawTheLettersUnbent)
{
    for (int n = 382; n <= 404; ++n) {
        SCOPED_TRACE(n);
        auto fitted = Field(n, true);
        ASSERT_FALSE(fitted->Shape().HasTextEnvelope());
        const QImage img = Painted(*fitted);
        EXPECT_GT(FieldTest::CountPixels(img, TGPRectF{Left, Top, Width, Height}, Dark), 200);
        EXPECT_EQ(img, Painted(*Field(n, false)));
    }
}
