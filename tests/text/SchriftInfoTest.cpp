// Text effects of fields: building the text paths in every mode and drawing them with fills,
// outlines, effects and backgrounds.
#include "FakeFont.h"
#include "PixelDifference.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "drawing/BilderBasis.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "text/FontInfo.h"
#include "text/GPTextStuff.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using FakeFont::GroupBounds;
using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

constexpr ARGB White = 0xFFFFFFFF;

// A white bitmap whose world is in tenths of a millimetre at one pixel each, the origin (the
// field's centre) in its middle.
// The texture and structure pools, which fills need, started before anything else.
struct TPoolsStarted {
    TPoolsStarted() { TexturesStart(); }
};

struct TField {
    TPoolsStarted Pools;
    TGPBitmap Bitmap;
    std::unique_ptr<TMyGraphics> Graphics;
    TFontInfo Font;
    TTextInfo Layout;
    TSchriftInfo Effects;
    TGPRectF TextRect;
    int W, H;

    explicit TField(int w = 400, int h = 200, float size = 12)
        : Bitmap(w, h, TPixelFormat::Format32bppARGB), TextRect{-w / 2.0f + 10, -h / 2.0f + 10, w - 20.0f, h - 20.0f},
          W(w), H(h)
    {
        Graphics = TMyGraphics::CreateBitmap(&Bitmap);
        Graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
        Graphics->Clear(White);
        Graphics->TranslateTransform(w / 2.0f, h / 2.0f);
        Font.SetName(QStringLiteral("Arial"));
        Font.Size = size;
    }

    TGPGraphicsPath Path;
    TGPRectF Bounds;
    std::unique_ptr<TGPTextCharPaths> Chars;

    void Build(const QString& text, float fieldRotation = 0)
    {
        Chars = Effects.BuildTextPaths(*Graphics, text, Bounds, RectFCenter(TextRect), RectFCenter(TextRect), Path,
                                       fieldRotation, Layout, Font, TextRect);
    }
    void Draw(float fieldRotation = 0)
    {
        Effects.DrawTextPaths(*Graphics, Chars.get(), RectFCenter(TextRect), 0, fieldRotation, Layout, Font, TextRect,
                              TextRect, Bounds, Path);
    }
    // The pixel at world point (x, y).
    unsigned At(float x, float y) const { return PixelAt(Bitmap.Image(), int(x + W / 2.0f), int(y + H / 2.0f)); }
    const QImage& Image() const { return Bitmap.Image(); }
};

TGPPointF Mid(const TGPRectF& r)
{
    return RectFCenter(r);
}

} // namespace

namespace {

int FigureCount(const TGPGraphicsPath& path)
{
    int n = 0;
    for (std::uint8_t t : path.Types())
        n += (t & PathPointType::TypeMask) == PathPointType::Start;
    return n;
}

bool Near(float a, float b, float tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

struct TModeCase {
    TTextMode Mode;
    const char* Text;
    float Size;
    bool Tall; // the text runs up or down
};

} // namespace

// Every mode builds and draws: ink inside the field, nothing outside it, the text running the
// way the mode turns it, and a picture a person has looked at.
TEST(TextModes, EveryModeBuildsAndDraws)
{
    const TModeCase cases[] = {
        {tmNormal, "Tafelwerk Etiketten", 12, false},
        {tmTopToBottom, "Tafelwerk Etiketten", 12, true},
        {tmBottomToTop, "Tafelwerk Etiketten", 12, true},
        {tmRotated, "Tafelwerk", 12, false},
        {tmVertical, "Tafel", 7, true},
        {tmCircular, "Tafelwerk Etiketten", 9, false},
        {tmCurved, "Tafelwerk Etiketten", 10, false},
        {tmFillShape, "Tafelwerk füllt die Form mit Text aus", 12, false},
        {tmFitShape, "Tafelwerk Etiketten", 12, false},
    };
    for (const TModeCase& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        TField f(400, 200, c.Size);
        f.Layout.Mode = c.Mode;
        f.Layout.WordWrap = true; // the circle takes the second word on an inner arc
        f.Effects.Outline = toLine;
        f.Effects.OuterLineColor = 0xFF0000C0;
        const QString text = QString::fromUtf8(c.Text);
        if (c.Mode == tmFillShape) {
            TGPGraphicsPath ellipse;
            ellipse.AddEllipse(f.TextRect);
            f.Chars = f.Effects.BuildShapeFillPaths(*f.Graphics, text, f.Bounds, f.Path, 0, f.Layout, f.Font, ellipse,
                                                    f.TextRect);
        } else
            f.Build(text);
        ASSERT_GT(f.Path.GetPointCount(), 0);
        ASSERT_GT(f.Chars->Count(), 0);
        TGPRectF b;
        f.Path.GetBounds(b);
        if (c.Mode != tmVertical && c.Mode != tmCircular)
            EXPECT_EQ(b.Height > b.Width, c.Tall) << b.Width << " x " << b.Height;
        f.Draw();
        int ink = 0, outside = 0;
        for (int y = 0; y < f.H; ++y)
            for (int x = 0; x < f.W; ++x) {
                const bool marked = !ColorNear(PixelAt(f.Image(), x, y), White, 8);
                const bool inField = x >= 10 && x < f.W - 10 && y >= 10 && y < f.H - 10;
                ink += marked;
                outside += marked && !inField;
            }
        EXPECT_GT(ink, 500);
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(TestSupport::MatchesReference(f.Image(), QStringLiteral("text/mode_%1").arg(int(c.Mode))));
    }
}

// The first character stands where the mode begins the text: left in normal text, at the top
// from top to bottom, at the bottom from bottom to top; a turned field turns every mode with it.
TEST(TextModes, TurnedModesRunTheirWay)
{
    const struct {
        TTextMode Mode;
        float FieldRotation;
        int Axis; // 0 x grows, 1 y grows, 2 y falls
    } cases[] = {{tmNormal, 0, 0},  {tmTopToBottom, 0, 1}, {tmBottomToTop, 0, 2},
                 {tmNormal, 90, 2}, {tmCurved, 90, 2},     {tmCircular, -90, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Mode) << " turned " << c.FieldRotation);
        TField f(400, 400);
        f.Layout.Mode = c.Mode;
        f.Effects.FillKind = tfMultiColour; // keeps one group per character
        f.Build(QStringLiteral("ABC"), c.FieldRotation);
        const auto groups = GroupBounds(f.Path);
        ASSERT_EQ(groups.size(), 3u);
        const TGPPointF first = Mid(groups[0]), last = Mid(groups[2]);
        switch (c.Axis) {
        case 0: EXPECT_LT(first.X, last.X - 20); break;
        case 1: EXPECT_LT(first.Y, last.Y - 20); break;
        default: EXPECT_GT(first.Y, last.Y + 20);
        }
    }
}

TEST(TextModes, VerticalStacksOnlyASingleLine)
{
    TField stacked;
    stacked.Layout.Mode = tmVertical;
    stacked.Effects.FillKind = tfMultiColour;
    stacked.Build(QStringLiteral("AB"));
    const auto groups = GroupBounds(stacked.Path);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_NEAR(Mid(groups[0]).X, Mid(groups[1]).X, 2);
    EXPECT_GT(Mid(groups[1]).Y, Mid(groups[0]).Y + 20);

    // Two lines: laid out as in normal text.
    TField twoLines, normal;
    twoLines.Layout.Mode = tmVertical;
    twoLines.Build(QStringLiteral("AB\r\nCD"));
    normal.Build(QStringLiteral("AB\r\nCD"));
    EXPECT_EQ(twoLines.Path.Points(), normal.Path.Points());
}

// Turned by 90 degrees, the text is laid out in the field's bounds turned by 90 degrees (width
// and height exchanged) and then turned back.
TEST(TextModes, RotatedTextUsesTheTurnedRectangle)
{
    TField turned;
    turned.Layout.Mode = tmRotated;
    turned.Layout.Angle = 90;
    const QString text = QStringLiteral("Tafelwerk Etiketten");
    turned.Build(text);

    TField upright;
    upright.TextRect = TGPRectF{-90, -190, 180, 380};
    upright.Build(text);

    TGPRectF a, b;
    turned.Path.GetBounds(a);
    upright.Path.GetBounds(b);
    EXPECT_NEAR(a.Width, b.Height, 0.5);
    EXPECT_NEAR(a.Height, b.Width, 0.5);
    EXPECT_NEAR(a.X + a.Width / 2, b.Y + b.Height / 2, 0.5);
    // The 180 wide layout breaks the two words onto two lines.
    EXPECT_GT(a.Width, 80);
    EXPECT_LT(a.Height, 180);
}

// Overlapping glyphs merge into one figure, unless each character keeps its own colour.
TEST(TextBuild, OverlappingGlyphsMergeUnlessColouredPerCharacter)
{
    const struct {
        std::uint8_t FillKind, Outline, Effect;
        int Figures;
    } cases[] = {{tfFontColor, toNone, teNone, 1},   {tfFontColor, toNone, teShadow, 1},
                 {tfOwnFill, toLine, teNone, 1},     {tfFontColor, toNone, teGlow, 1},
                 {tfMultiColour, toNone, teNone, 2}, {tfFontColor, toMultiColour, teNone, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.FillKind) << "/" << int(c.Outline) << "/" << int(c.Effect));
        TField f;
        f.Effects.FillKind = c.FillKind;
        f.Effects.Outline = c.Outline;
        f.Effects.Effect = c.Effect;
        // The second "l" pushed back onto the first so that the stems overlap (they stand 9
        // units apart and are about 3.7 wide).
        f.Effects.OffsetChars = true;
        f.Effects.CharOffsets = {{0, 0}, {-8, 0}};
        f.Build(QStringLiteral("ll"));
        EXPECT_EQ(FigureCount(f.Path), c.Figures);
    }
}

// Text that is only filled merges only the glyphs that overlap: a plain text keeps its glyphs'
// curves, and a text full of overlaps (letters pushed onto each other, italic, a turned field)
// fills what the fully merged figure fills, at the size of the save preview (a fifth of a pixel
// per tenth of a millimetre), on screen (one) and zoomed in (four). Tolerance: no channel of any
// pixel differs by more than 24 of 255 (curves against their flattening within a hundredth of a
// millimetre, on edge pixels only), and the ink differs by less than a thousandth.
TEST(TextDraw, GlyphsThatAreOnlyFilledFillLikeTheirMergedFigure)
{
    {
        TField plain;
        plain.Build(QStringLiteral("Artikel 12 – Größe 3"));
        EXPECT_TRUE(TGPGraphicsPathIterator(&plain.Path).HasCurve()) << "the glyphs were merged";
    }
    TField f(600, 200, 24);
    // Letters pushed onto each other, an italic one and a turned field: overlaps of every kind.
    f.Font.SetItalic(true);
    f.Effects.OffsetChars = true;
    f.Effects.CharOffsets = {{0, 0}, {-10, 0}, {-20, 0}, {-25, 5}, {-30, 0}, {-30, 0}, {-40, 0}};
    const QString text = QStringLiteral("ffWAVÄg llT");
    f.Build(text, 15);
    ASSERT_GT(FigureCount(f.Path), 8);
    TGPGraphicsPath merged(f.Path);
    ASSERT_EQ(merged.Outline(nullptr, 0.1f), TStatus::Ok);
    {
        // The overlaps are there: the same letters set apart keep more figures.
        TField apart(600, 200, 24);
        apart.Font.SetItalic(true);
        apart.Build(text, 15);
        EXPECT_LT(FigureCount(f.Path), FigureCount(apart.Path));
    }
    auto fill = [&](const TGPGraphicsPath& path, float scale) {
        const int w = int(std::ceil(600 * scale)), h = int(std::ceil(200 * scale));
        TGPBitmap bitmap(w, h, TPixelFormat::Format32bppARGB);
        auto g = TMyGraphics::CreateBitmap(&bitmap);
        g->SetSmoothingMode(TSmoothingMode::AntiAlias);
        g->Clear(White);
        g->ScaleTransform(scale, scale);
        g->TranslateTransform(300, 100);
        const TGPSolidBrush black(0xFF000000);
        g->FillPath(&black, &path);
        g.reset();
        return bitmap.Image().copy();
    };
    for (const float scale : {0.2f, 1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        const PixelTest::TPixelDifference d = PixelTest::Difference(fill(f.Path, scale), fill(merged, scale));
        EXPECT_LE(d.Worst, 24);
        EXPECT_LT(d.Ink, 0.001);
    }
}

TEST(TextBuild, CircleHalvesReadLeftToRight)
{
    for (std::uint8_t kind : {1, 2}) {
        SCOPED_TRACE(int(kind));
        TField f(400, 400);
        f.Layout.Mode = tmCircular;
        f.Layout.CircleKind = kind;
        f.Effects.FillKind = tfMultiColour;
        f.Build(QStringLiteral("ABCDE"));
        const auto groups = GroupBounds(f.Path);
        ASSERT_EQ(groups.size(), 5u);
        for (size_t i = 0; i < groups.size(); ++i) {
            const TGPPointF p = Mid(groups[i]);
            if (kind == 1)
                EXPECT_LT(p.Y, -100) << i; // along the top
            else
                EXPECT_GT(p.Y, 100) << i; // along the bottom
            if (i > 0)
                EXPECT_GT(p.X, Mid(groups[i - 1]).X + 10) << i;
        }
        // Centred: the middle character stands on the vertical through the centre.
        EXPECT_NEAR(Mid(groups[2]).X, 0, 8);
    }
}

TEST(TextBuild, CurvedTextFollowsTheUpperEllipse)
{
    TField f;
    f.Layout.Mode = tmCurved;
    f.Effects.FillKind = tfMultiColour;
    f.Build(QStringLiteral("ABCDEFGHIJKLM"));
    const auto groups = GroupBounds(f.Path);
    ASSERT_EQ(groups.size(), 13u);
    EXPECT_LT(Mid(groups[6]).Y, Mid(groups[0]).Y - 20);
    EXPECT_LT(Mid(groups[6]).Y, Mid(groups[12]).Y - 20);
    for (size_t i = 1; i < groups.size(); ++i)
        EXPECT_GT(Mid(groups[i]).X, Mid(groups[i - 1]).X) << i;
}

TEST(TextBuild, ShapeFillStaysInsideTheShape)
{
    TField f;
    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(f.TextRect);
    f.Layout.Mode = tmFillShape;
    f.Chars = f.Effects.BuildShapeFillPaths(*f.Graphics, QStringLiteral("Tafelwerk füllt die Form mit Text aus"),
                                            f.Bounds, f.Path, 0, f.Layout, f.Font, ellipse, f.TextRect);
    ASSERT_GT(f.Chars->Count(), 20);
    const float a = f.TextRect.Width / 2, b = f.TextRect.Height / 2;
    TGPGraphicsPath flat(f.Path);
    flat.Flatten();
    for (const TGPPointF& p : flat.Points())
        ASSERT_LE((p.X * p.X) / (a * a) + (p.Y * p.Y) / (b * b), 1.02) << p.X << "," << p.Y;
}

// The fill reference rectangle: with the text's turn the unturned text, otherwise the text as
// it stands.
TEST(TextBuild, FillReferenceFollowsTheFillRotation)
{
    for (std::uint8_t rotation : {frNone, frField, frText, frPerChar}) {
        SCOPED_TRACE(int(rotation));
        TField f;
        f.Layout.Mode = tmRotated;
        f.Layout.Angle = 30;
        f.Effects.FillRotation = rotation;
        f.Build(QStringLiteral("Tafelwerk"));
        TGPRectF pathBounds;
        f.Path.GetBounds(pathBounds);
        if (rotation == frText) {
            TField upright;
            upright.TextRect = RotatedRectFBounds(f.TextRect, 30 * std::numbers::pi / 180);
            upright.Effects.FillRotation = frNone;
            upright.Build(QStringLiteral("Tafelwerk"));
            TGPRectF expected;
            upright.Path.GetBounds(expected);
            EXPECT_NEAR(f.Bounds.Width, expected.Width, 1);
            EXPECT_NEAR(f.Bounds.Height, expected.Height, 1);
            EXPECT_LT(f.Bounds.Height, pathBounds.Height - 50);
        } else {
            EXPECT_NEAR(f.Bounds.Width, pathBounds.Width, 1);
            EXPECT_NEAR(f.Bounds.Height, pathBounds.Height, 1);
        }
    }
}

TEST(TextBuild, EmptyTextBuildsNothing)
{
    for (int mode = 0; mode < TextModeCount; ++mode) {
        SCOPED_TRACE(mode);
        TField f;
        f.Layout.Mode = TTextMode(mode);
        f.Build(QString());
        EXPECT_EQ(f.Path.GetPointCount(), 0);
        EXPECT_EQ(f.Chars->Count(), 0);
    }
}

TEST(TextBuild, StringLayoutFallsBackToArial)
{
    TField unknown, arial;
    unknown.Layout.NewAlignment = false;
    arial.Layout.NewAlignment = false;
    unknown.Font.SetName(QStringLiteral("Keine Schrift dieses Namens"));
    unknown.Build(QStringLiteral("Tafel"));
    arial.Build(QStringLiteral("Tafel"));
    ASSERT_GT(arial.Path.GetPointCount(), 0);
    EXPECT_EQ(unknown.Path.Points(), arial.Path.Points());
}

// --- drawing -----------------------------------------------------------------------------------

namespace {

// A bar glyph in red: its bounds in world units.
TGPRectF BuildBar(TField& f)
{
    f.Font.Color = 0xFFFF0000;
    f.Build(QStringLiteral("I"));
    TGPRectF b;
    f.Path.GetBounds(b);
    return b;
}

} // namespace

TEST(TextDraw, DefaultsFillInTheFontColourOnly)
{
    TField f(400, 200, 40);
    const TGPRectF bar = BuildBar(f);
    f.Draw();
    EXPECT_TRUE(ColorNear(f.At(bar.X + bar.Width / 2, bar.Y + bar.Height / 2), 0xFFFF0000));
    // Only red, white and their blends at the edges: no effect, outline or background.
    for (int y = 0; y < f.H; ++y)
        for (int x = 0; x < f.W; ++x) {
            const unsigned p = PixelAt(f.Image(), x, y);
            ASSERT_EQ((p >> 16) & 0xFF, 0xFFu);
            ASSERT_NEAR(int((p >> 8) & 0xFF), int(p & 0xFF), 2);
        }
}

TEST(TextDraw, MultiColouredCharactersOscillate)
{
    TField f(600, 200, 30);
    f.Effects.FillKind = tfMultiColour;
    f.Effects.FillColors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    f.Effects.FillColorsOscillate = true;
    f.Build(QStringLiteral("IIIIII"));
    const auto groups = GroupBounds(f.Path);
    ASSERT_EQ(groups.size(), 6u);
    f.Draw();
    const ARGB expected[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(ColorNear(f.At(Mid(groups[i]).X, Mid(groups[i]).Y), expected[i])) << i;
}

// Shadow direction 1 of width 2: 2 units left and 2 down, alpha 96, never inside the glyph.
TEST(TextDraw, ShadowLiesLeftDownAndNeverInside)
{
    TField f(400, 200, 40);
    const TGPRectF bar = BuildBar(f);
    f.Effects.Effect = teShadow;
    f.Effects.EffectDirection = 1;
    f.Effects.ShadowWidth = 2;
    f.Draw();
    const unsigned shadow = 0xFF000000 | (159u * 0x010101u); // black at alpha 96 over white
    const float midY = bar.Y + bar.Height / 2;
    EXPECT_TRUE(ColorNear(f.At(bar.X - 1, midY), shadow, 6));
    EXPECT_TRUE(ColorNear(f.At(bar.X + bar.Width + 1, midY), White, 2));
    EXPECT_TRUE(ColorNear(f.At(bar.X + 3, bar.Y + bar.Height + 1), shadow, 6));
    EXPECT_TRUE(ColorNear(f.At(bar.X + 3, bar.Y - 1.5f), White, 2));
    EXPECT_TRUE(ColorNear(f.At(bar.X + bar.Width / 2, midY), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(f.At(bar.X + 1, bar.Y + bar.Height - 1), 0xFFFF0000, 4));
}

TEST(TextDraw, FieldBackgroundKindLeavesTheTextAsAHole)
{
    TField f(400, 200, 40);
    f.Effects.BackgroundPainter = [](TGPGraphics& g, const TGPRectF& r, float) {
        const TGPSolidBrush green(0xFF00FF00);
        g.FillRectangle(&green, r);
    };
    f.Effects.FillKind = tfFieldBackground;
    const TGPRectF bar = BuildBar(f);
    f.Draw();
    EXPECT_TRUE(ColorNear(f.At(bar.X + bar.Width / 2, bar.Y + bar.Height / 2), White));
    EXPECT_TRUE(ColorNear(f.At(bar.X - 10, bar.Y + bar.Height / 2), 0xFF00FF00));
}

TEST(TextDraw, AreaBackgroundAroundATextOfTheFieldFill)
{
    TField f(400, 200, 40);
    f.Effects.FillKind = tfFieldFill;
    f.Effects.TextBackground = tbArea;
    f.Effects.AreaForm = 0;
    f.Effects.AreaFadeWidth = 0;
    f.Effects.AreaColor = 0xFF0000FF;
    const TGPRectF bar = BuildBar(f);
    f.Draw();
    EXPECT_TRUE(ColorNear(f.At(bar.X + bar.Width / 2, bar.Y + bar.Height / 2), White)); // the field fill's place
    EXPECT_TRUE(ColorNear(f.At(bar.X - 5, bar.Y + bar.Height / 2), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(f.At(bar.X - 5, bar.Y - 5), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(f.At(-190, -90), White));
}

TEST(TextDraw, OutlinesInOneOrChangingColours)
{
    TField one(400, 200, 40);
    one.Effects.Outline = toLine;
    one.Effects.OuterLineColor = 0xFF0000FF;
    one.Effects.OuterLineWidth = 4;
    const TGPRectF bar = BuildBar(one);
    one.Draw();
    EXPECT_TRUE(ColorNear(one.At(bar.X, bar.Y + bar.Height / 2), 0xFF0000FF, 4));
    EXPECT_TRUE(ColorNear(one.At(bar.X + bar.Width / 2, bar.Y + bar.Height / 2), 0xFFFF0000));

    TField changing(400, 200, 40);
    changing.Effects.Outline = toMultiColour;
    changing.Effects.OuterLineWidth = 4;
    changing.Effects.LineColors = {0xFF0000FF, 0xFF00FF00};
    changing.Build(QStringLiteral("III"));
    const auto groups = GroupBounds(changing.Path);
    ASSERT_EQ(groups.size(), 3u);
    changing.Draw();
    const ARGB expected[3] = {0xFF0000FF, 0xFF00FF00, 0xFF0000FF};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ColorNear(changing.At(groups[i].X, Mid(groups[i]).Y), expected[i], 4)) << i;
}

TEST(TextDraw, ClippedToTheFieldExceptWhenFillingTheShape)
{
    for (TTextMode mode : {tmNormal, tmFillShape}) {
        SCOPED_TRACE(int(mode));
        TField f(400, 200, 40);
        f.Layout.Mode = mode;
        f.Build(QStringLiteral("Tafelwerk"));
        const TGPRectF field{-50, -50, 100, 100};
        f.Effects.DrawTextPaths(*f.Graphics, f.Chars.get(), {0, 0}, 0, 0, f.Layout, f.Font, f.TextRect, field, f.Bounds,
                                f.Path);
        int outside = 0;
        for (int y = 0; y < f.H; ++y)
            for (int x = 0; x < f.W; ++x)
                if (std::abs(x - f.W / 2) > 51 || std::abs(y - f.H / 2) > 51)
                    outside += !ColorNear(PixelAt(f.Image(), x, y), White, 8);
        if (mode == tmNormal)
            EXPECT_EQ(outside, 0);
        else
            EXPECT_GT(outside, 500);
    }
}

TEST(TextDraw, EmptyTextDrawsOnlyTheBackground)
{
    TField f;
    f.Effects.BackgroundPainter = [](TGPGraphics& g, const TGPRectF& r, float) {
        const TGPSolidBrush green(0xFF00FF00);
        g.FillRectangle(&green, r);
    };
    f.Effects.FillKind = tfFieldBackground;
    f.Effects.Effect = teShadow;
    f.Effects.TextBackground = tbOversized;
    f.Effects.Outline = toGlowing;
    f.Build(QString());
    f.Draw();
    for (int y = 10; y < f.H - 10; ++y)
        for (int x = 10; x < f.W - 10; ++x)
            ASSERT_TRUE(ColorNear(PixelAt(f.Image(), x, y), 0xFF00FF00)) << x << "," << y;
}

TEST(TextDraw, LeavesTheGraphicsStateAsFound)
{
    TField f(400, 200, 30);
    f.Effects.Effect = teRelief;
    f.Effects.TextBackground = tbGlow;
    f.Effects.Outline = toDouble;
    f.Layout.Mode = tmRotated;
    f.Build(QStringLiteral("Tafel"), 15);
    f.Graphics->SetClip(TGPRectF{-150, -80, 300, 160});
    TGPMatrix before, after;
    f.Graphics->GetTransform(&before);
    TGPRectF clipBefore, clipAfter;
    f.Graphics->GetClipBounds(clipBefore);
    f.Draw(15);
    f.Graphics->GetTransform(&after);
    f.Graphics->GetClipBounds(clipAfter);
    EXPECT_TRUE(before.Equals(after));
    EXPECT_EQ(clipBefore, clipAfter);
}

// --- records -----------------------------------------------------------------------------------

namespace {

// A gradient own fill that differs from the default one.
std::unique_ptr<TFillInfo> SampleFill()
{
    return TFillInfo::CreateGradient(bfHorz, 0xFF102030, 0xFF405060, true, 0);
}

// The own fill's record as its unit writes it (its flag is not part of it).
QByteArray FillRecord(const TFillInfo& fill)
{
    TWriter w;
    fill.WriteToWriter(w);
    return w.TakeData();
}

// The current record with values that differ from every default.
QByteArray CurrentRecord(const TFillInfo& fill)
{
    TRecordBytes b;
    b.Int(5).Int(4).Int(2).Int(3).Int(1).Bool(true).Int(3).Int(2);                     // rows 1-3
    b.Int(0x40112233).Int(0x80FFFFFE).Int(0x80000001).Int(0xFF00FF00).Int(0xFF0000FF); // row 4
    b.Float(3).Float(5).Float(7).Float(12).Bool(true);                                 // rows 5-6
    b.Int(2).Int(0xFF000001).Int(0xFF000002).Bool(true).Int(7).Bool(true);             // rows 7-10
    b.Int(0xFF111111).Int(0xFF222222).Int(0xFF333333).Int(0xFF444444);                 // row 11
    b.Int(1).Int(0xFF555555).Bool(true).Int(3).Bool(true).Bool(true);                  // rows 12-15
    b.Float(1.5).Float(2.5).Float(3.5).Float(4.5).Bool(true).Float(20);                // rows 16-18
    b.Int(3).Float(-10).Float(0).Float(10);                                            // row 19
    b.Bool(true).Float(5).Float(6).Points({{1, 2}, {3, 4}, {5, 6}});                   // rows 20-22
    b.Int(0xFF666666).Int(0xFF777777).Int(0xFF888888);                                 // row 23
    for (double v : {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0, 1.125})         // row 24
        b.Float(v);
    b.Append(FillRecord(fill)); // row 25
    return b.Bytes();
}

class TextEffectRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        TexturesStart();
        FMajor = ReadMajorVersion;
        ReadMajorVersion = ProgMajorVersion; // pictures of old fills hold their data field and folder
    }
    void TearDown() override { ReadMajorVersion = FMajor; }
    TReadVersion FVersion{ProgMinorVersion};
    int FMajor = 0;
};

} // namespace

TEST_F(TextEffectRecords, CurrentRecordByteForByte)
{
    auto fill = SampleFill();
    const QByteArray bytes = CurrentRecord(*fill);
    TSchriftInfo e;
    TReader reader(bytes);
    e.ReadFromReader(reader);
    EXPECT_EQ(e.Effect, teGlow);
    EXPECT_EQ(e.FillKind, tfOwnFill);
    EXPECT_EQ(e.Outline, toDouble);
    EXPECT_EQ(e.TextBackground, tbArea);
    EXPECT_EQ(e.AreaForm, 1);
    EXPECT_TRUE(e.AreaWholeText);
    EXPECT_EQ(e.FillRotation, frPerChar);
    EXPECT_EQ(e.EffectDirection, 2);
    EXPECT_EQ(e.ShadowColor, 0x40112233u);
    EXPECT_EQ(e.GlowColor, 0xFF0000FFu);
    EXPECT_EQ(e.GlowWidth, 12);
    EXPECT_TRUE(e.SoftEdge);
    EXPECT_EQ(e.FillColors, (TGPColors{0xFF000001, 0xFF000002}));
    EXPECT_EQ(e.FillColorRange, 7);
    EXPECT_EQ(e.LineColors, (TGPColors{0xFF555555}));
    EXPECT_TRUE(e.RoundedLines);
    EXPECT_EQ(e.LineGlowWidth, 4.5f);
    EXPECT_EQ(e.CharRotations, (std::vector<float>{-10, 0, 10}));
    EXPECT_EQ(e.CharOffsets, (TPointFDynArray{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(e.AreaColor, 0xFF888888u);
    EXPECT_EQ(e.BulgeSize, 1.125f);
    ASSERT_EQ(e.OwnFill->BaseFill().Kind, fkBlending);
    EXPECT_EQ(FillRecord(*e.OwnFill), FillRecord(*fill));
    EXPECT_EQ(reader.Position(), bytes.size());

    TWriter w;
    e.WriteToWriter(w);
    EXPECT_EQ(w.TakeData(), bytes);
}

TEST_F(TextEffectRecords, DefaultsRoundTripAndAssignCopies)
{
    TSchriftInfo defaults;
    EXPECT_EQ(defaults.OwnFill->BaseFill().Kind, fkBlending);
    EXPECT_TRUE(defaults.OwnFill->Active);
    TWriter w;
    defaults.WriteToWriter(w);
    const QByteArray bytes = w.TakeData();

    TSchriftInfo changed;
    TReader reader(CurrentRecord(*SampleFill()));
    changed.ReadFromReader(reader);
    TReader again(bytes);
    changed.ReadFromReader(again);
    TWriter w2;
    changed.WriteToWriter(w2);
    EXPECT_EQ(w2.TakeData(), bytes);

    // Assign copies everything but the background painter; the fill is a copy of its own.
    int painted = 0;
    TSchriftInfo target([&](TGPGraphics&, const TGPRectF&, float) { ++painted; });
    TReader third(CurrentRecord(*SampleFill()));
    changed.ReadFromReader(third);
    target.Assign(changed);
    TWriter a, b;
    target.WriteToWriter(a);
    changed.WriteToWriter(b);
    EXPECT_EQ(a.TakeData(), b.TakeData());
    EXPECT_NE(target.OwnFill.get(), changed.OwnFill.get());
    ASSERT_TRUE(target.BackgroundPainter);
    TField f;
    target.BackgroundPainter(*f.Graphics, f.TextRect, 0);
    EXPECT_EQ(painted, 1);
}

// The old record: effect code with its width, outline on, outline colour, then the own fill
// (from minor 13 on with a flag before it, below 13 in the fill's older record).
TEST_F(TextEffectRecords, OldRecords)
{
    const QByteArray currentFill = FillRecord(*SampleFill());
    const struct {
        int Minor;
        int Code, Width;
        bool OutlineOn, FillFlag;
        std::uint8_t Effect, FillKind, Outline;
        float ShadowWidth, ReliefWidth, OuterWidth;
    } cases[] = {
        {22, 1, 3, false, false, teShadow, tfFontColor, toNone, 3, 2, 1},
        {22, 2, 4, true, false, teRelief, tfNone, toNone, 2, 4, 1},
        {13, 3, 5, true, true, teEngrave, tfNone, toNone, 2, 5, 1},
        {22, 4, 9, true, false, teNone, tfNone, toLine, 2, 2, 0.1f},
        {13, 4, 9, true, true, teNone, tfOwnFill, toLine, 2, 2, 0.1f},
        {22, 4, 9, false, true, teNone, tfOwnFill, toNone, 2, 2, 0.1f},
        {22, 7, 9, true, true, teNone, tfFontColor, toNone, 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Minor << "/" << c.Code);
        TRecordBytes b;
        b.Int(c.Code).Int(c.Width).Bool(c.OutlineOn).Int(0x0000FF).Bool(c.FillFlag).Append(currentFill);
        TReadVersion version(c.Minor);
        const QByteArray bytes = b.Bytes();
        TSchriftInfo e;
        TReader reader(bytes);
        e.ReadFromReader(reader);
        EXPECT_EQ(reader.Position(), bytes.size());
        EXPECT_EQ(e.Effect, c.Effect);
        EXPECT_EQ(e.FillKind, c.FillKind);
        EXPECT_EQ(e.Outline, c.Outline);
        EXPECT_EQ(e.OuterLineColor, 0xFFFF0000u);
        EXPECT_EQ(e.ShadowWidth, c.ShadowWidth);
        EXPECT_EQ(e.ReliefWidth, c.ReliefWidth);
        EXPECT_FLOAT_EQ(e.OuterLineWidth, c.OuterWidth);
        EXPECT_EQ(e.OwnFill->BaseFill().Kind, fkBlending);
    }
}

// Below minor 13 the own fill comes in its older record; a fill that is not empty makes a
// one-line outline a text of the own fill.
TEST_F(TextEffectRecords, OldRecordsBeforeMinor13)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        TRecordBytes b;
        b.Int(4).Int(0).Bool(true).Int(0x00FF00);               // outline, its colour
        b.Int(kind);                                            // the fill's older record: kind,
        b.Int(0x0000FF).Int(0x00FF00).Int(200).Int(100).Int(2); // colours, alphas, blend kind,
        b.Str(QStringLiteral("(keine)"));                       // texture,
        b.Int(5).Int(0xFF).Int(255).Int(0).Int(255);            // hatch,
        // picture of minor 12: source, recording, number, data field and folder, no data,
        // folder, file, fit, strips, frame, missing fill, crop, transparency, effect
        b.Int(0)
            .Int(0)
            .Int(0)
            .Str(QString())
            .Str(QString())
            .Bool(false)
            .Str(QString())
            .Str(QString())
            .Int(0)
            .Bool(false)
            .Int(0)
            .Bool(false)
            .Int(0)
            .Int(0);
        b.Bool(false).Int(0).Bool(true).Int(0).Int(0).Int(0).Int(0).Bool(false).Bool(true).Int(0);
        b.Int(0).Int(50);
        TReadVersion version(12);
        const QByteArray bytes = b.Bytes();
        TSchriftInfo e;
        TReader reader(bytes);
        e.ReadFromReader(reader);
        EXPECT_EQ(reader.Position(), bytes.size());
        EXPECT_EQ(e.Outline, toLine);
        EXPECT_EQ(e.OuterLineColor, 0xFF00FF00u);
        EXPECT_EQ(e.FillKind, kind == 0 ? tfNone : tfOwnFill);
        EXPECT_EQ(e.OwnFill->BaseFill().Kind, kind == 0 ? fkNone : fkBlending);
    }
}

TEST_F(TextEffectRecords, DamagedRecords)
{
    // A value of the wrong type gives the stream's read error.
    {
        TRecordBytes b;
        b.Int(1).Str(QStringLiteral("x"));
        TSchriftInfo e;
        TReader reader(b.Bytes());
        EXPECT_THROW(e.ReadFromReader(reader), EReadError);
    }
    // A record cut short too.
    {
        const QByteArray bytes = CurrentRecord(*SampleFill());
        TSchriftInfo e;
        TReader reader(bytes.left(bytes.size() / 2));
        EXPECT_THROW(e.ReadFromReader(reader), EReadError);
    }
    // Absurd values are brought into the editor's ranges; no value is lost to a crash.
    {
        TRecordBytes b;
        b.Int(99).Int(-4).Int(200).Int(7).Int(1000).Bool(false).Int(9).Int(-1);
        for (int i = 0; i < 5; ++i)
            b.Int(0);
        b.Float(1e30).Float(std::nan("")).Float(-5).Float(1e9).Bool(false);
        b.Int(0).Bool(false).Int(100000).Bool(false);
        for (int i = 0; i < 4; ++i)
            b.Int(0);
        b.Int(0).Bool(false).Int(0).Bool(false).Bool(false);
        b.Float(1e12).Float(0).Float(0).Float(0).Bool(true).Float(1e6);
        b.Int(2).Float(std::nan("")).Float(1e20);
        b.Bool(true).Float(0).Float(0).Points({{1e30, -1e30}});
        b.Int(0).Int(0).Int(0);
        for (int i = 0; i < 9; ++i)
            b.Float(1e9);
        b.Append(FillRecord(*SampleFill()));
        TSchriftInfo e;
        TReader reader(b.Bytes());
        e.ReadFromReader(reader);
        EXPECT_EQ(e.Effect, teGlow);
        EXPECT_EQ(e.FillKind, tfFieldBackground);
        EXPECT_EQ(e.Outline, toMultiColour);
        EXPECT_EQ(e.TextBackground, tbArea);
        EXPECT_EQ(e.AreaForm, 5);
        EXPECT_EQ(e.FillRotation, frPerChar);
        EXPECT_EQ(e.EffectDirection, 0);
        EXPECT_EQ(e.ShadowWidth, 200);
        EXPECT_EQ(e.ReliefWidth, 2); // not a number: the value stays
        EXPECT_EQ(e.ExtrudeDepth, 0);
        EXPECT_EQ(e.GlowWidth, 200);
        EXPECT_EQ(e.FillColorRange, 255);
        EXPECT_EQ(e.OuterLineWidth, 200);
        EXPECT_EQ(e.MaxRandomRotation, 360);
        EXPECT_EQ(e.CharRotations, (std::vector<float>{0, 360}));
        ASSERT_EQ(e.CharOffsets.size(), 1u);
        EXPECT_EQ(e.CharOffsets[0].X, 10000);
        EXPECT_EQ(e.CharOffsets[0].Y, -10000);
        EXPECT_EQ(e.BackGlowWidth, 20);
        // Drawn with these values, the text still comes out in bounded time.
        TField f;
        f.Effects.Assign(e);
        f.Effects.FillKind = tfFontColor;
        f.Build(QStringLiteral("Tafel"));
        f.Draw();
    }
}

TEST(TextEffects, ListEditing)
{
    std::vector<int> list{0, 1, 2, 3};
    TSchriftInfo::ListMove(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 0, 3}));
    TSchriftInfo::ListMove(list, 3, 0);
    EXPECT_EQ(list, (std::vector<int>{3, 1, 2, 0}));
    TSchriftInfo::ListMove(list, 1, 9); // outside: nothing
    EXPECT_EQ(list, (std::vector<int>{3, 1, 2, 0}));
    TSchriftInfo::ListInsert(list, 1, 7);
    EXPECT_EQ(list, (std::vector<int>{3, 7, 1, 2, 0}));
    TSchriftInfo::ListDelete(list, 0);
    TSchriftInfo::ListDelete(list, 10);
    EXPECT_EQ(list, (std::vector<int>{7, 1, 2, 0}));
    TSchriftInfo::ListAdd(list, 5);
    TSchriftInfo::ListSetCount(list, 2);
    EXPECT_EQ(list, (std::vector<int>{7, 1}));
    TSchriftInfo::ListSetCount(list, -3);
    EXPECT_TRUE(list.empty());
}

namespace {

// The own fill as a gradient from red to blue; the probes of two letters "H" at the middle of
// their left stems.
struct TOwnFillProbe {
    unsigned First, Second;
};

TOwnFillProbe DrawOwnFill(std::uint8_t fillRotation, TTextMode mode)
{
    TField f(600, 300, 40);
    f.Layout.Mode = mode;
    f.Effects.FillKind = tfOwnFill;
    f.Effects.FillRotation = fillRotation;
    f.Effects.OwnFill = TFillInfo::CreateGradient(bfHorz, 0xFFFF0000, 0xFF0000FF, true, 0);
    f.Effects.FillKind = tfMultiColour; // built with one group per letter to find the stems
    f.Build(QStringLiteral("HH"));
    const auto groups = GroupBounds(f.Path);
    f.Effects.FillKind = tfOwnFill;
    f.Build(QStringLiteral("HH"));
    f.Draw();
    EXPECT_EQ(groups.size(), 2u);
    if (groups.size() != 2)
        return {};
    // The stem lies in the first sixth of the letter's box across the text's direction.
    auto stem = [&](const TGPRectF& g) {
        if (mode == tmBottomToTop)
            return f.At(g.X + g.Width / 2, g.Y + g.Height - g.Height / 10);
        return f.At(g.X + g.Width / 10, g.Y + g.Height / 2);
    };
    return {stem(groups[0]), stem(groups[1])};
}

int Red(unsigned c)
{
    return int((c >> 16) & 0xFF);
}
int Blue(unsigned c)
{
    return int(c & 0xFF);
}

} // namespace

// The own fill spans the whole text turned with it, or each character by itself, or the
// text's box unturned.
TEST(TextDraw, OwnFillByFillRotation)
{
    // With the text: from red at the first letter to blue at the second, also turned.
    for (TTextMode mode : {tmNormal, tmBottomToTop}) {
        SCOPED_TRACE(int(mode));
        const TOwnFillProbe p = DrawOwnFill(frText, mode);
        EXPECT_GT(Red(p.First), Blue(p.First) + 100);
        EXPECT_GT(Blue(p.Second), Red(p.Second) + 40);
    }
    // Per character: each letter begins red.
    const TOwnFillProbe each = DrawOwnFill(frPerChar, tmNormal);
    EXPECT_GT(Red(each.First), Blue(each.First) + 100);
    EXPECT_GT(Red(each.Second), Blue(each.Second) + 100);
    // Unturned: across the turned text's box, so both letters of a rising text get the same
    // colour.
    const TOwnFillProbe unturned = DrawOwnFill(frNone, tmBottomToTop);
    EXPECT_NEAR(Red(unturned.First), Red(unturned.Second), 12);
    EXPECT_NEAR(Blue(unturned.First), Blue(unturned.Second), 12);
}

TEST_F(TextEffectRecords, OwnFillStructureMarkedUsedOnlyWhenTheTextUsesIt)
{
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(0x80FFFFFF);
    const QString file = dir.filePath(QStringLiteral("struktur.png"));
    ASSERT_TRUE(picture.save(file));
    TStruktur* structure = Strukturen().AddFile(file);
    ASSERT_NE(structure, nullptr);
    for (std::uint8_t kind : {tfFontColor, tfOwnFill}) {
        SCOPED_TRACE(int(kind));
        structure->Used = false;
        TSchriftInfo e;
        e.OwnFill->SetStructure(structure);
        e.OwnFill->UseStructure = true;
        e.FillKind = kind;
        e.MarkFillUsed();
        EXPECT_EQ(structure->Used, kind == tfOwnFill);
    }
}

// The turned build lays the text out with the given angle and merges nothing.
TEST(TextBuild, RotatedBuildTakesTheGivenAngle)
{
    TField turned, mode2;
    turned.Chars =
        turned.Effects.BuildTextPathsRotated(*turned.Graphics, QStringLiteral("ABC"), turned.Bounds, {0, 0}, {0, 0},
                                             turned.Path, 90, 0, turned.Layout, turned.Font, turned.TextRect);
    mode2.Layout.Mode = tmBottomToTop;
    mode2.Build(QStringLiteral("ABC"));
    TGPRectF a, b;
    turned.Path.GetBounds(a);
    mode2.Path.GetBounds(b);
    EXPECT_NEAR(a.X, b.X, 0.5);
    EXPECT_NEAR(a.Y, b.Y, 0.5);
    EXPECT_NEAR(a.Width, b.Width, 0.5);
    EXPECT_NEAR(a.Height, b.Height, 0.5);
    EXPECT_EQ(GroupBounds(turned.Path).size(), 3u); // one group per letter: not merged

    // Stacked in the vertical mode.
    TField stacked;
    stacked.Layout.Mode = tmVertical;
    stacked.Chars =
        stacked.Effects.BuildTextPathsRotated(*stacked.Graphics, QStringLiteral("AB"), stacked.Bounds, {0, 0}, {0, 0},
                                              stacked.Path, 0, 0, stacked.Layout, stacked.Font, stacked.TextRect);
    const auto groups = GroupBounds(stacked.Path);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_GT(Mid(groups[1]).Y, Mid(groups[0]).Y + 20);
}

// Effects and text backgrounds around a bar "I" in red: what lies within a unit left and right of
// it, and that the bar itself stays red.
TEST(TextDraw, EffectsAndBackgroundsAroundTheText)
{
    const unsigned grey = 0xFF000000 | (159u * 0x010101u); // black at alpha 96 over white
    const struct {
        const char* Name;
        std::uint8_t Effect, Background;
        unsigned Left, Right;
        int Tolerance;
    } cases[] = {
        {"relief", teRelief, tbNone, White, grey, 6},   // light up-left (white on white), dark down-right
        {"engrave", teEngrave, tbNone, grey, White, 6}, // the other way round
        {"extrude", teExtrude, tbNone, White, 0xFF000000, 40},
        {"glow", teGlow, tbNone, 0xFF00FF00, 0xFF00FF00, 90},
        {"background glow", teNone, tbGlow, 0xFF0000FF, 0xFF0000FF, 120},
        {"oversized", teNone, tbOversized, 0xFF0000FF, 0xFF0000FF, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TField f(400, 200, 40);
        f.Effects.Effect = c.Effect;
        f.Effects.TextBackground = c.Background;
        f.Effects.GlowColor = 0xFF00FF00;
        f.Effects.BackGlowColor = 0xFF0000FF;
        f.Effects.OversizedColor = 0xFF0000FF;
        const TGPRectF bar = BuildBar(f);
        f.Draw();
        const float midY = bar.Y + bar.Height / 2;
        EXPECT_TRUE(ColorNear(f.At(bar.X - 1, midY), c.Left, c.Tolerance)) << std::hex << f.At(bar.X - 1, midY);
        EXPECT_TRUE(ColorNear(f.At(bar.X + bar.Width + 1, midY), c.Right, c.Tolerance))
            << std::hex << f.At(bar.X + bar.Width + 1, midY);
        EXPECT_TRUE(ColorNear(f.At(bar.X + bar.Width / 2, midY), 0xFFFF0000, 2));
        EXPECT_TRUE(ColorNear(f.At(-190, -90), White, 2));
    }
}

// Underline and strike-out are lines of the string layout; the block layout builds the glyphs
// of its font alone.
TEST(TextBuild, UnderlineInTheStringLayoutOnly)
{
    for (bool stringLayout : {true, false}) {
        SCOPED_TRACE(stringLayout);
        TField plain, underlined;
        for (TField* f : {&plain, &underlined}) {
            f->Layout.NewAlignment = !stringLayout;
            f->Effects.FillKind = tfMultiColour;
        }
        underlined.Font.SetUnderline(true);
        plain.Build(QStringLiteral("ace"));
        underlined.Build(QStringLiteral("ace"));
        TGPRectF a, b;
        plain.Path.GetBounds(a);
        underlined.Path.GetBounds(b);
        if (stringLayout) {
            EXPECT_GT(b.Y + b.Height, a.Y + a.Height + 1);
            EXPECT_EQ(GroupBounds(underlined.Path).size(), 4u);
        } else
            EXPECT_EQ(underlined.Path.Points(), plain.Path.Points());
    }
}

// Text in a turned shape: the own fill's reference is the unturned text when it turns with the
// field, the rectangle passed in when it turns with the text, else the turned text.
TEST(TextBuild, ShapeFillReferenceOfATurnedField)
{
    const TGPRectF passedIn{-1, -2, 3, 4};
    for (std::uint8_t fillKind : {tfFontColor, tfOwnFill})
        for (std::uint8_t rotation : {frNone, frField, frText}) {
            SCOPED_TRACE(testing::Message() << int(fillKind) << "/" << int(rotation));
            TField f;
            f.Effects.FillKind = fillKind;
            f.Effects.FillRotation = rotation;
            TGPGraphicsPath ellipse;
            ellipse.AddEllipse(f.TextRect);
            const QString text = QStringLiteral("Tafelwerk füllt die Form");
            TGPRectF unturned;
            {
                TGPRectF b = passedIn;
                TGPGraphicsPath p;
                f.Effects.BuildShapeFillPaths(*f.Graphics, text, b, p, 0, f.Layout, f.Font, ellipse, f.TextRect);
                unturned = b;
            }
            f.Bounds = passedIn;
            f.Chars = f.Effects.BuildShapeFillPaths(*f.Graphics, text, f.Bounds, f.Path, 30, f.Layout, f.Font, ellipse,
                                                    f.TextRect);
            TGPRectF turned;
            f.Path.GetBounds(turned);
            ASSERT_GT(turned.Height, unturned.Height + 20);
            const TGPRectF expected = fillKind != tfOwnFill || rotation == frNone ? turned
                : rotation == frField                                             ? unturned
                                                                                  : passedIn;
            EXPECT_EQ(f.Bounds, expected);
        }
}
