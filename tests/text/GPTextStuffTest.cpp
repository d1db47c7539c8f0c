// Character paths: splitting, dancing, line rectangles, colours per character, characters on a
// curve and the soft background.
#include "FakeFont.h"
#include "TestSupport.h"
#include "drawing/GdiPEffects.h"
#include "drawing/GdiPStuff.h"
#include "text/GPEnvelopeText.h"
#include "text/GPTextStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace FakeFont;
using TestSupport::PixelAt;

namespace {

// "text" laid out in the box font, left aligned, lines 100 apart.
TGPGraphicsPath BoxText(const QString& text, float width = 1000)
{
    TGPBlockText block;
    block.SetFontObject(std::make_unique<TBoxFont>());
    block.HorzAlign = 0;
    TGPGraphicsPath path;
    bool descender = false;
    block.LayoutLines(path, text, descender, QString(), false, false, 100, 100, 0, width);
    return path;
}

std::unique_ptr<TGPTextCharPaths> Split(const TGPGraphicsPath& path, const std::vector<float>& rotations = {},
                                        const std::vector<TGPPointF>& offsets = {})
{
    TGPGraphicsPath out;
    return TGPTextCharPaths::CreateFromPath(path, 100, TGPRectF{}, out, offsets, rotations, !offsets.empty(),
                                            !rotations.empty());
}

struct TCanvas {
    TGPBitmap Bitmap;
    std::unique_ptr<TMyGraphics> Graphics;
    explicit TCanvas(int w = 100, int h = 100) : Bitmap(w, h, TPixelFormat::Format32bppARGB)
    {
        Graphics = TMyGraphics::CreateBitmap(&Bitmap);
        Graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    }
    unsigned At(int x, int y) const { return PixelAt(Bitmap.Image(), x, y); }
    unsigned AlphaAt(int x, int y) const { return At(x, y) >> 24; }
};

} // namespace

TEST(CharPaths, SplitMarksTheFirstCharacterOfEachNewLine)
{
    const auto chars = Split(BoxText("ab\r\ncd"));
    ASSERT_EQ(chars->Count(), 4);
    EXPECT_FALSE(chars->Get(1)->StartsGroup);
    EXPECT_TRUE(chars->Get(2)->StartsGroup);
    EXPECT_FALSE(chars->Get(3)->StartsGroup);
    EXPECT_FLOAT_EQ(chars->Get(1)->Bounds.X, 10); // the line starts at its first box's edge
    TGPGraphicsPath combined;
    chars->CombinePaths(combined);
    EXPECT_EQ(GroupBounds(combined).size(), 4u);
}

TEST(CharPaths, DanceListsAreUsedRoundAndRound)
{
    const auto chars = Split(BoxText("abcde"), {-5, 5}, {{0, 1}, {0, 2}, {0, 3}});
    ASSERT_EQ(chars->Count(), 5);
    const float expected[] = {-5, 5, -5, 5, -5};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(chars->Get(i)->Rotation, expected[i]);
    // Offsets 1, 2, 3, 1, 2 below the line; bounds taken before the turn, then moved.
    const float down[] = {1, 2, 3, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(chars->Get(i)->Bounds.Y, 100 - BoxHeight(QString("abcde")[i].unicode()) + down[i]);
    // A character turned by 90 degrees about its centre is as wide as it was high.
    const auto turned = Split(BoxText("a"), {90});
    TGPRectF b;
    turned->Get(0)->Path.GetBounds(b);
    EXPECT_NEAR(b.Width, BoxHeight(u'a'), 1e-3);
    EXPECT_NEAR(b.X + b.Width / 2, 4, 1e-3);

    // ApplyDance works on an existing list the same way.
    const auto again = Split(BoxText("abc"));
    again->ApplyDance(true, true, {{2, 0}}, {10});
    EXPECT_FLOAT_EQ(again->Get(2)->Rotation, 10);
    EXPECT_FLOAT_EQ(again->Get(2)->Bounds.X, 20 + 2);
}

TEST(CharPaths, LineRectangles)
{
    std::vector<TGPRectF> rects;
    const auto chars = Split(BoxText("ab\r\ncde"));
    ASSERT_TRUE(chars->GetLineRects(rects, false));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].X, 0);
    EXPECT_FLOAT_EQ(rects[0].Width, 18);
    EXPECT_FLOAT_EQ(rects[1].Width, 28);
    EXPECT_FLOAT_EQ(rects[1].Y + rects[1].Height, 200);
    ASSERT_TRUE(chars->GetLineRects(rects, true));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].Width, 28);
    EXPECT_FLOAT_EQ(rects[0].Y + rects[0].Height, 200);

    TGPTextCharPaths empty;
    EXPECT_FALSE(empty.GetLineRects(rects, true));
    EXPECT_TRUE(rects.empty());
}

TEST(CharPaths, CountStackAndCells)
{
    auto chars = Split(BoxText("abcd"));
    chars->SetCount(9);
    EXPECT_EQ(chars->Count(), 4);
    chars->SetCount(2);
    EXPECT_EQ(chars->Count(), 2);
    chars->SetCount(-3);
    EXPECT_EQ(chars->Count(), 0);

    EXPECT_EQ(TGPTextCharPaths::StackChars("abc"), QString("a\r\nb\r\nc"));
    EXPECT_EQ(TGPTextCharPaths::StackChars(""), QString());

    TGPGraphicsPath box;
    box.AddRectangle(TGPRectF{10, -20, 8, 20});
    auto c = TGPTextCharInfo::CreateInCell(box, TGPRectF{9, -25, 10, 30});
    EXPECT_FLOAT_EQ(c->AdvanceOffset(), 5);
    c->SetPosition(TGPPointF{100, 100}, 90);
    TGPRectF b;
    c->Path.GetBounds(b);
    // Moved by (100, 100) - pivot (14, -10) to the box (96, 90, 8, 20) about (100, 100), then
    // turned a quarter about that point: 20 wide, 8 high.
    EXPECT_NEAR(b.X, 90, 1e-3);
    EXPECT_NEAR(b.Width, 20, 1e-3);
    EXPECT_FLOAT_EQ(c->Bounds.X + c->Bounds.Width / 2, 100);

    TGPTextCharPaths placed;
    placed.AddChar(box, TGPPointF{50, 50}, TGPRectF{0, -30, 0, 40}, 0);
    ASSERT_EQ(placed.Count(), 1);
    EXPECT_FLOAT_EQ(placed.Get(0)->Bounds.Height, 40);
    EXPECT_FLOAT_EQ(placed.Get(0)->Bounds.Y, 30); // centred on the point
}

TEST(CharPaths, MultiColourOscillates)
{
    TGPGraphicsPath path;
    for (int i = 0; i < 5; ++i) {
        path.AddRectangle(TGPRectF{float(10 + 15 * i), 10, 10, 10});
        path.SetMarker();
    }
    const std::vector<ARGB> colours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    TCanvas c;
    TGPTextCharPaths::FillCharsMultiColour(*c.Graphics, path, true, colours);
    const ARGB expected[] = {colours[0], colours[1], colours[2], colours[1], colours[0]};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.At(15 + 15 * i, 15), expected[i]) << i;
    TCanvas d;
    TGPTextCharPaths::FillCharsMultiColour(*d.Graphics, path, false, colours);
    EXPECT_EQ(d.At(15 + 45, 15), colours[0]);
    EXPECT_EQ(d.At(15 + 60, 15), colours[1]);
    TCanvas e;
    TGPTextCharPaths::FillCharsMultiColour(*e.Graphics, path, true, {0xFF123456});
    EXPECT_EQ(e.At(15 + 60, 15), 0xFF123456u);
}

TEST(CharPaths, Geometry)
{
    float x = 0;
    EXPECT_TRUE(CrossingAtY({0, 0}, {10, 10}, 0, x));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FALSE(CrossingAtY({0, 0}, {10, 10}, 10, x)); // the far end does not count
    EXPECT_TRUE(CrossingAtY({10, 10}, {0, 0}, 5, x));
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FALSE(CrossingAtY({0, 3}, {10, 3}, 3, x));
    float y = 0;
    EXPECT_TRUE(CrossingAtX({0, 0}, {10, 20}, 5, y));
    EXPECT_FLOAT_EQ(y, 10);

    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF{2, 2, 6, 6});
    float lo = 0, hi = 0;
    ASSERT_TRUE(PathSpanAtY(square, 4, lo, hi)); // the closing segment counts
    EXPECT_FLOAT_EQ(lo, 2);
    EXPECT_FLOAT_EQ(hi, 8);
    EXPECT_FALSE(PathSpanAtY(square, 9, lo, hi));
    ASSERT_TRUE(PathSpanAtX(square, 3, lo, hi));
    EXPECT_FLOAT_EQ(lo, 2);
    EXPECT_FLOAT_EQ(hi, 8);

    EXPECT_EQ(LerpForward({0, 0}, {10, 0}, 4), (TGPPointF{4, 0}));
    EXPECT_EQ(LerpBackward({0, 0}, {10, 0}, 4), (TGPPointF{6, 0}));
    EXPECT_EQ(LerpForward({3, 3}, {3, 3}, 4), (TGPPointF{3, 3}));
}

// --- on a curve -------------------------------------------------------------------------------

namespace {

const TGPFontFamily& Arial()
{
    static const TGPFontFamily family(QStringLiteral("Arial"));
    return family;
}

TGPGraphicsPath StraightLine(float length)
{
    TGPGraphicsPath line;
    line.AddLine(0, 100, length, 100);
    return line;
}

// Left edges of the placed characters along a horizontal line.
std::vector<float> PlacedLeftEdges(const TGPTextCharPaths& chars)
{
    std::vector<float> edges;
    for (int i = 0; i < chars.Count(); ++i)
        edges.push_back(chars.Get(i)->Bounds.X);
    return edges;
}

} // namespace

TEST(CharsOnCurve, StraightLineKeepsTheNaturalSpacing)
{
    TCanvas c(600, 200);
    const auto chars =
        TGPTextCharPaths::CreateOnPath(*c.Graphics, 0, true, 0, 40, Arial(), "Hallo Welt", StraightLine(500));
    ASSERT_EQ(chars->Count(), 9); // the blank has no outline
    // Placed from the start: the first character's left edge at the curve's start.
    EXPECT_NEAR(chars->Get(0)->Bounds.X, 0, 0.01);
    TGPGraphicsPath natural;
    auto format = TGPStringFormat::GenericTypographic();
    format->SetLineAlignment(TStringAlignment::Center);
    natural.AddString("Hallo Welt", &Arial(), 0, 40, TGPPointF{0, 0}, format.get());
    const auto boxes = GroupBounds(natural);
    ASSERT_EQ(boxes.size(), 9u);
    for (int i = 1; i < 9; ++i) {
        const float placed = chars->Get(i)->Bounds.X - chars->Get(0)->Bounds.X;
        const float wanted = boxes[size_t(i)].X - boxes[0].X;
        EXPECT_NEAR(placed, wanted, 0.05) << i;
        EXPECT_FLOAT_EQ(chars->Get(i)->Rotation, 0);
    }
}

TEST(CharsOnCurve, TooLongTextLosesCharactersByAlignment)
{
    TCanvas c(600, 200);
    const QString text = "ABCDEFGHIJ";
    auto count = [&](int alignment) {
        auto chars =
            TGPTextCharPaths::CreateOnPath(*c.Graphics, alignment, false, 0, 40, Arial(), text, StraightLine(150));
        return chars;
    };
    const auto start = count(0);
    const auto end = count(1);
    const auto middle = count(2);
    ASSERT_GT(start->Count(), 3);
    ASSERT_LT(start->Count(), 10);
    // From the start: the first characters stay; from the end: the last ones.
    TGPRectF b;
    start->Get(0)->Path.GetBounds(b);
    EXPECT_LT(b.X, 5);
    end->Get(end->Count() - 1)->Path.GetBounds(b);
    EXPECT_GT(b.X + b.Width, 140);
    EXPECT_LE(b.X + b.Width, 150.5f);
    // The end keeps 'J' last, the start 'A' first: compare the widths of what is kept.
    TGPGraphicsPath natural;
    natural.AddString(text, &Arial(), 0, 40, TGPPointF{0, 0}, TGPStringFormat::GenericTypographic().get());
    const auto boxes = GroupBounds(natural);
    EXPECT_NEAR(end->Get(end->Count() - 1)->Bounds.Width, boxes[9].Width, 0.01);
    EXPECT_NEAR(start->Get(0)->Bounds.Width, boxes[0].Width, 0.01);
    // The middle loses both ends: neither A nor J.
    ASSERT_GT(middle->Count(), 2);
    EXPECT_LT(middle->Count(), 10);
    const int firstKept = 10 - middle->Count();
    EXPECT_GT(firstKept, 0);
    const float firstWidth = middle->Get(0)->Bounds.Width;
    const float lastWidth = middle->Get(middle->Count() - 1)->Bounds.Width;
    EXPECT_NE(firstWidth, boxes[0].Width);
    EXPECT_NE(lastWidth, boxes[9].Width);
    const auto edges = PlacedLeftEdges(*middle);
    for (size_t i = 1; i < edges.size(); ++i)
        EXPECT_GT(edges[i], edges[i - 1]);
}

TEST(CharsOnCurve, CharactersMoveApartInASharpBend)
{
    TCanvas c(400, 400);
    // Along y = 200 to x = 200, then straight up: the tops of the letters close in.
    TGPGraphicsPath bend;
    const TGPPointF pts[] = {{0, 200}, {200, 200}, {200, 0}};
    bend.AddLines(pts, 3);
    const auto chars = TGPTextCharPaths::CreateOnPath(*c.Graphics, 0, true, 0, 40, Arial(), "MMMMMMMMMM", bend);
    ASSERT_GT(chars->Count(), 5);
    auto along = [&](int i) {
        const TGPTextCharInfo* ch = chars->Get(i);
        const TGPPointF p{ch->Bounds.X + ch->Bounds.Width / 2, ch->Bounds.Y + ch->Bounds.Height / 2};
        return p.Y > 199.9f ? p.X : 200 + (200 - p.Y);
    };
    const float natural = chars->Get(1)->Pivot.X - chars->Get(0)->Pivot.X;
    bool wider = false;
    for (int i = 1; i < chars->Count(); ++i) {
        const float gap = along(i) - along(i - 1);
        EXPECT_GE(gap, natural - 0.01f) << i;
        wider = wider || gap > natural + 1;
    }
    EXPECT_TRUE(wider);
    // Letters on the upward leg are turned a quarter anticlockwise.
    EXPECT_NEAR(chars->Get(chars->Count() - 1)->Rotation, 90, 0.01);
}

TEST(CharsOnCurve, CircleKeepsOrderAndOrientation)
{
    // The upper half of a circle about (200, 200), left to right over the top; each "L" upright
    // towards the outside, its stem on the side the text comes from.
    constexpr float R = 120;
    TGPGraphicsPath arc;
    arc.AddArc(200 - R, 200 - R, 2 * R, 2 * R, 180, 180);
    TCanvas c(400, 400);
    const QString text = "LLLLLLLL";
    const auto chars = TGPTextCharPaths::CreateOnPath(*c.Graphics, 2, true, 0, 50, Arial(), text, arc);
    ASSERT_EQ(chars->Count(), 8);
    TGPGraphicsPath all;
    chars->CombinePaths(all);
    TGPSolidBrush black(0xFF000000);
    c.Graphics->FillPath(&black, &all);

    auto format = TGPStringFormat::GenericTypographic();
    format->SetLineAlignment(TStringAlignment::Center);
    TGPGraphicsPath natural;
    natural.AddString(text, &Arial(), 0, 50, TGPPointF{0, 0}, format.get());
    const auto boxes = GroupBounds(natural);
    double previousAngle = -1e9;
    for (int i = 0; i < chars->Count(); ++i) {
        const TGPTextCharInfo* ch = chars->Get(i);
        const TGPPointF p{ch->Bounds.X + ch->Bounds.Width / 2, ch->Bounds.Y + ch->Bounds.Height / 2};
        // Order: clockwise from the left over the top.
        const double angle = std::atan2(p.Y - 200, p.X - 200);
        const double unwrapped = angle < 0 ? angle : angle - 2 * std::numbers::pi;
        EXPECT_GT(unwrapped, previousAngle) << i;
        previousAngle = unwrapped;
        // Orientation: probe points of the upright glyph taken to where the letter went.
        const TGPRectF g = boxes[size_t(i)];
        TGPMatrix m;
        m.Translate(p.X - ch->Pivot.X, p.Y - ch->Pivot.Y);
        m.RotateAt(-ch->Rotation, p, TMatrixOrder::Append);
        TGPPointF probes[3] = {
            {g.X + 0.1f * g.Width, g.Y + 0.1f * g.Height},  // top of the stem: ink
            {g.X + 0.9f * g.Width, g.Y + 0.1f * g.Height},  // above the foot's end: paper
            {g.X + 0.9f * g.Width, g.Y + 0.95f * g.Height}, // the foot's end: ink
        };
        m.TransformPoints(probes, 3);
        EXPECT_GT(c.AlphaAt(int(probes[0].X), int(probes[0].Y)), 200u) << i;
        EXPECT_EQ(c.AlphaAt(int(probes[1].X), int(probes[1].Y)), 0u) << i;
        EXPECT_GT(c.AlphaAt(int(probes[2].X), int(probes[2].Y)), 200u) << i;
        // The stem's top lies farther from the centre than the foot.
        EXPECT_GT(std::hypot(probes[0].X - 200, probes[0].Y - 200), std::hypot(probes[2].X - 200, probes[2].Y - 200));
    }
    EXPECT_TRUE(TestSupport::MatchesReference(c.Bitmap.Image(), "text/chars_on_circle"));
}

TEST(CharsOnCurve, BlankTextPlacesNothing)
{
    TCanvas c;
    EXPECT_EQ(TGPTextCharPaths::CreateOnPath(*c.Graphics, 0, true, 0, 40, Arial(), "   ", StraightLine(100))->Count(),
              0);
    EXPECT_EQ(TGPTextCharPaths::CreateOnPath(*c.Graphics, 2, true, 0, 40, Arial(), "abc", TGPGraphicsPath())->Count(),
              0);
}

// --- soft background --------------------------------------------------------------------------

TEST(CharPaths, SoftBackgroundGlowsBehindTheWords)
{
    // "ab" and, on the next line, "c", in boxes at y 100 - height .. 100 and 200.
    auto chars = Split(BoxText("ab\r\nc"));
    TCanvas c(60, 240);
    chars->DrawSoftBackground(*c.Graphics, TGPRectF{0, 60, 60, 150}, 0, 4, 0xFF00C000);
    const unsigned behindA = c.AlphaAt(5, 92);
    EXPECT_GT(behindA, 100u);
    // The gap between a and b is bridged: as dense as behind the letters, in the colour.
    EXPECT_GT(c.AlphaAt(10, 92), behindA - 20);
    EXPECT_EQ(c.At(10, 92) & 0x00FFFFFF, 0x00C000u);
    EXPECT_EQ(c.AlphaAt(50, 92), 0u);  // right of the word
    EXPECT_EQ(c.AlphaAt(5, 140), 0u);  // between the lines
    EXPECT_GT(c.AlphaAt(5, 192), 60u); // behind c, a word of one letter
    // The region is kept: a second drawing gives the same picture.
    const QImage first = c.Bitmap.Image().copy();
    c.Graphics->Clear(0);
    chars->DrawSoftBackground(*c.Graphics, TGPRectF{0, 60, 60, 150}, 0, 4, 0xFF00C000);
    EXPECT_EQ(TestSupport::CompareImages(c.Bitmap.Image(), first, 0).differingPixels, 0);
}

// --- the whole chain with a real font ---------------------------------------------------------

TEST(CharPaths, OneMarkerGroupPerCharacterSurvivesTheChain)
{
    TLogFont lf;
    lf.Height = -35;
    lf.Weight = LogFontValues::WeightNormal;
    lf.FaceName = QStringLiteral("Arial");
    const QString text = QStringLiteral("Fünf Zeichen\r\nje Zeile: öäüß €");
    const int visible = int(text.size() - text.count(QChar(u' ')) - 2);

    // Block text, split per character, danced, combined again.
    TGPBlockText block;
    block.SetFont(lf);
    TGPGraphicsPath path;
    block.LayoutTextSimple(path, text, 1, 1, TGPRectF{-300, -100, 600, 200});
    EXPECT_EQ(int(GroupBounds(path).size()), visible);
    TGPGraphicsPath danced;
    auto chars = TGPTextCharPaths::CreateFromPath(path, 40, TGPRectF{}, danced, {{0, 2}, {0, -2}}, {-5, 5}, true, true);
    ASSERT_EQ(chars->Count(), visible);
    EXPECT_EQ(int(GroupBounds(danced).size()), visible);
    // "j" begins the second line; no other character after the first starts a line (the first
    // may, as its top lies below the top of the whole text once it danced down).
    for (int i = 1; i < chars->Count(); ++i)
        EXPECT_EQ(chars->Get(i)->StartsGroup, i == 11) << i;
    TGPGraphicsPath combined;
    chars->CombinePaths(combined);
    EXPECT_EQ(int(GroupBounds(combined).size()), visible);

    // The outer figures of every character: "ö" keeps its dots and drops its counter.
    TCanvas c;
    TGPGraphicsPath outer;
    OuterFiguresOnly(*c.Graphics, combined, outer);
    EXPECT_EQ(int(GroupBounds(outer).size()), visible);
    TGPGraphicsPath o;
    TGPPointF pen{0, 0};
    block.AddGlyph(u'o', 0, o, pen);
    TGPGraphicsPath oOuter;
    OuterFiguresOnly(*c.Graphics, o, oOuter);
    EXPECT_EQ(TGPGraphicsPathIterator(&o).GetSubpathCount(), 2);
    EXPECT_EQ(TGPGraphicsPathIterator(&oOuter).GetSubpathCount(), 1);

    // Envelope text in an ellipse.
    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(-300, -200, 600, 400);
    TGPEnvelopeText envelope(ellipse, 2.5f);
    envelope.SetFont(lf);
    TGPGraphicsPath inside;
    float lineHeight = 0;
    const int consumed = envelope.LayoutEnvelope(inside, text, lineHeight, QString(), false, false, false);
    EXPECT_EQ(consumed, text.size());
    EXPECT_EQ(int(GroupBounds(inside).size()), visible);
    TGPRectF b;
    inside.GetBounds(b);
    EXPECT_GE(b.X, -300);
    EXPECT_LE(b.X + b.Width, 300);
}
