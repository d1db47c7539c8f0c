// The line field: defaults and type names, the record with the colour blends of three versions,
// the bands of frame, horizontal and vertical lines with their pattern elements, safe element
// steps from damaged files, views close up building only the elements they show, elements far
// below a pixel, turning, the draft view and the dialog's pattern sample.
#include "fields/FeldLinie.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "document/DocumentState.h"
#include "fields/FieldKinds.h"
#include "platform/gdiplus/GpBrush.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;

namespace {

constexpr unsigned White = 0xFFFFFFFFu;
constexpr unsigned RedPixel = 0xFFFF0000u;
constexpr unsigned BluePixel = 0xFF0000FFu;

TBlendRec Solid(TColor colour, std::uint8_t alpha = 255)
{
    TBlendRec rec;
    rec.Color1 = rec.Color2 = colour;
    rec.Alpha1 = rec.Alpha2 = alpha;
    rec.Kind = bfColor1;
    rec.Enabled = true;
    return rec;
}

class FeldLinie : public ::testing::Test {
protected:
    InstalledSheet FSheet;
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    TLayoutBereich* Area() const { return FSheet.Area(); }

    // A line of solid red (Windows colour 0x0000FF) with blue pattern elements.
    std::unique_ptr<TFeldLinie> Line(std::uint8_t kind, TGPPointF at, float w, float h, int thickness)
    {
        auto f = std::make_unique<TFeldLinie>(Area(), at, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        f->Kind = kind;
        f->Thickness = thickness;
        f->LineColors = Solid(0x0000FF);
        f->PatternColors = Solid(0xFF0000);
        return f;
    }

    // The line field of 100 m of the FieldRecords corpus: a frame whose bands hold 20,000 slanted
    // elements each under a square blend.
    std::unique_ptr<TFeldLinie> HundredMetreLine()
    {
        auto f = Line(laRahmen, {100, 80}, 1000000, 122881, 20);
        f->PatternOn = true;
        f->PatternType = mtSchraeg1;
        f->PatternGap = -1;
        f->PatternColors.Kind = bfSquareM;
        return f;
    }
};


// The red of a pixel: blue elements on white take it away.
int RedOf(unsigned argb)
{
    return int((argb >> 16) & 0xFF);
}

// The runs of pixels of the colour along a row or a column: (start, length).
std::vector<std::pair<int, int>> Runs(const QImage& img, bool column, int at, int from, int to, unsigned colour)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = from; i < to; ++i) {
        const unsigned p = column ? PixelAt(img, at, i) : PixelAt(img, i, at);
        if (p != colour)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

// --- defaults, names, record ---------------------------------------------------------------------------------

TEST_F(FeldLinie, DefaultsAndNames)
{
    TFeldLinie f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftLinie);
    EXPECT_TRUE(f.IsRotatable());
    EXPECT_EQ(f.Kind, laHorizontal);
    EXPECT_EQ(f.Thickness, 50);
    EXPECT_TRUE(f.WithBackground);
    EXPECT_EQ(f.LineColors.Color1, 0x0000FF);
    EXPECT_EQ(f.LineColors.Color2, 0x00FFFF);
    EXPECT_EQ(f.LineColors.Alpha1, 255);
    EXPECT_EQ(f.LineColors.Kind, bfHorz);
    EXPECT_TRUE(f.LineColors.Enabled);
    EXPECT_FALSE(f.PatternOn);
    EXPECT_EQ(f.PatternType, mtKeins);
    EXPECT_EQ(f.PatternColors.Color1, 0x00FFFF);
    EXPECT_EQ(f.PatternColors.Color2, 0x0000FF);
    EXPECT_EQ(f.PatternThickness, 100);
    EXPECT_EQ(f.PatternLength, 200);
    EXPECT_EQ(f.PatternGap, 200);
    const struct {
        std::uint8_t kind;
        const char* name;
    } names[] = {
        {laRahmen, "Linie: Rahmen"}, {laHorizontal, "horiz. Linie"}, {laVertikal, "vert. Linie"}, {7, "Linie"}};
    for (const auto& n : names) {
        f.Kind = n.kind;
        EXPECT_EQ(f.GetTypeName(), n.name);
    }
    EXPECT_EQ(LineKindCaptions(), (QStringList{"Rahmen", "Horizontal", "Vertikal"}));
    RegisterFieldKinds();
    EXPECT_NE(dynamic_cast<TFeldLinie*>(CreateFieldOfType(ftLinie, nullptr).get()), nullptr);
}

TEST_F(FeldLinie, RecordRoundTrips)
{
    auto f = Line(laRahmen, {100, 100}, 200, 100, 33);
    f->WithBackground = false;
    f->LineColors = TBlendRec{0x112233, 10, 0x445566, 20, bfRectM, true};
    f->PatternOn = true;
    f->PatternType = mtSchraeg2;
    f->PatternColors = TBlendRec{0x778899, 30, 0xAABBCC, 40, bfDiagBR, true};
    f->PatternThickness = 70;
    f->PatternLength = 150;
    f->PatternGap = 90;
    const QByteArray bytes = Record(*f);
    const QByteArray expected = Written([&](TWriter& w) {
        w.WriteInteger(0xFF06);
        f->TFeldBasis::WriteToWriter(w);
        for (int v : {0, 33})
            w.WriteInteger(v);
        w.WriteBoolean(false);
        for (int v : {0x112233, 0x445566, 10, 20, int(bfRectM)})
            w.WriteInteger(v);
        w.WriteBoolean(true);
        w.WriteInteger(mtSchraeg2);
        for (int v : {0x778899, 0xAABBCC, 30, 40, int(bfDiagBR), 70, 150, 90})
            w.WriteInteger(v);
    });
    EXPECT_EQ(bytes, expected);
    TReader r(bytes);
    EXPECT_EQ(r.ReadInteger(), 0xFF06);
    TFeldLinie g(nullptr, TGPPointF{}, nullptr);
    g.ReadFromReader(r);
    EXPECT_EQ(r.Position(), bytes.size());
    EXPECT_EQ(Record(g), bytes);
    EXPECT_EQ(g.PatternColors, f->PatternColors);

    TFeldLinie copy(nullptr, TGPPointF{}, nullptr);
    copy.Assign(*f);
    EXPECT_EQ(Record(copy), bytes);
}

TEST_F(FeldLinie, ColourBlendsOfOlderVersions)
{
    struct Case {
        int minor;
        std::vector<int> blend; // as stored
        TBlendRec read;
    };
    const Case cases[] = {
        {10, {0x0000FF, 0x00FF00, 128, 64, bfVert}, {0x0000FF, 128, 0x00FF00, 64, bfVert, true}},
        {5, {0x10FFFFFF, 0x00FF00, bfHorz}, {0xFFFFFF, 0, 0x00FF00, 255, bfHorz, true}},
        {9, {0x0000FF, 0x10FFFFFF, bfCircular}, {0x0000FF, 255, 0xFFFFFF, 0, bfCircular, true}},
        {2, {0x0000FF, 0x00FF00, 3}, {0x0000FF, 255, 0x00FF00, 255, bfHorz, true}},
        {2, {0x0000FF, 0x00FF00, 7}, {0x0000FF, 255, 0x00FF00, 255, bfElliptic, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minor);
        const QByteArray bytes = Written([&](TWriter& w) {
            DocTest::WriteCommonRecordAs(w, c.minor);
            w.WriteInteger(laVertikal);
            w.WriteInteger(40);
            w.WriteBoolean(true);
            for (int v : c.blend)
                w.WriteInteger(v);
            w.WriteBoolean(true);
            w.WriteInteger(mtOval);
            for (int v : c.blend)
                w.WriteInteger(v);
            for (int v : {60, 120, 80})
                w.WriteInteger(v);
        });
        ReadVersions v(c.minor, c.minor);
        TFeldLinie f(nullptr, TGPPointF{}, nullptr);
        TReader r(bytes);
        f.ReadFromReader(r);
        EXPECT_EQ(r.Position(), bytes.size());
        EXPECT_EQ(f.LineColors, c.read);
        EXPECT_EQ(f.PatternColors, c.read);
        EXPECT_EQ(f.Kind, laVertikal);
        EXPECT_EQ(f.PatternType, mtOval);
        EXPECT_EQ(f.PatternGap, 80);
    }
}

// --- bands ------------------------------------------------------------------------------------------------------

TEST_F(FeldLinie, FrameBandsDoNotOverlap)
{
    auto f = Line(laRahmen, {100, 100}, 200, 100, 20);
    f->LineColors = Solid(0x000000, 128); // overlapping half-transparent bands would be darker
    const QImage img = Painted(*f);
    const unsigned band = PixelAt(img, 200, 110);
    EXPECT_NE(band, White);
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {105, 105}, {295, 105}, {295, 195}, {105, 195}, {105, 150}, {295, 150}, {200, 195}})
        EXPECT_EQ(PixelAt(img, x, y), band) << x << "," << y;
    EXPECT_EQ(PixelAt(img, 200, 150), White) << "the inside of the frame";
    EXPECT_EQ(PixelAt(img, 99, 150), White);
}

// Where the bands of a turned frame meet, each is cut along the joint with smooth edges: an
// opaque band shows no lighter pixels there (the band painted second over the first once left
// a column about a fifth lighter), at 100 % in the window and at 300 dots per inch, at several
// angles; a translucent band is never darker there, as where it lay twice.
TEST_F(FeldLinie, TurnedFrameBandsMeetWithoutASeam)
{
    const TGPRectF field{100, 100, 200, 100};
    constexpr float T = 20;
    for (const double pixelsPerUnit : {96 / 254.0, 300 / 254.0})
        for (const float degrees : {15.0f, 30.0f, 45.0f, 70.0f})
            for (const std::uint8_t alpha : {std::uint8_t(255), std::uint8_t(128)}) {
                SCOPED_TRACE(std::to_string(pixelsPerUnit * 254) + " dpi, " + std::to_string(degrees)
                             + " degrees, alpha " + std::to_string(alpha));
                auto f = Line(laRahmen, {field.X, field.Y}, field.Width, field.Height, int(T));
                f->LineColors = Solid(0x0000FF, alpha);
                f->SetAngle(degrees);
                const int side = int(std::ceil(400 * pixelsPerUnit));
                const QImage img = FieldTest::PaintedInWindow(*f, side, side, pixelsPerUnit);
                // The upright field's points where the turned field shows them.
                QTransform place;
                place.scale(pixelsPerUnit, pixelsPerUnit);
                place.translate(200, 150);
                place.rotate(-degrees);
                place.translate(-200, -150);
                const unsigned band =
                    PixelAt(img, int(place.map(QPointF(200, 110)).x()), int(place.map(QPointF(200, 110)).y()));
                ASSERT_NE(band, White) << "the top band shows";
                ASSERT_EQ(PixelAt(img, int(place.map(QPointF(200, 150)).x()), int(place.map(QPointF(200, 150)).y())),
                          White)
                    << "the inside of the frame";
                // Every point of the bands two pixels in from the frame's outer and inner edges.
                const float m = float(2 / pixelsPerUnit), step = float(0.5 / pixelsPerUnit);
                int off = 0, seen = 0;
                for (float y = field.Y + m; y < field.Y + field.Height - m; y += step)
                    for (float x = field.X + m; x < field.X + field.Width - m; x += step) {
                        const bool inside = x > field.X + T - m && x < field.X + field.Width - T + m
                            && y > field.Y + T - m && y < field.Y + field.Height - T + m;
                        if (inside)
                            continue;
                        const QPointF q = place.map(QPointF(x, y));
                        const unsigned pixel = PixelAt(img, int(q.x()), int(q.y()));
                        ++seen;
                        off += alpha == 255 ? !TestSupport::ColorNear(pixel, band, 3) : RedOf(pixel) < RedOf(band) - 3;
                    }
                EXPECT_GT(seen, 1000);
                EXPECT_EQ(off, 0);
            }
}

TEST_F(FeldLinie, PatternElementsAndBackground)
{
    // Thickness 40: elements 80 long every 160, from the left end; the last one cut by the field.
    auto f = Line(laHorizontal, {0, 50}, 350, 100, 40);
    f->PatternOn = true;
    f->PatternType = mtRechteck;
    f->WithBackground = false;
    const QImage only = Painted(*f);
    EXPECT_EQ(Runs(only, false, 100, 0, 400, BluePixel),
              (std::vector<std::pair<int, int>>{{0, 80}, {160, 80}, {320, 30}}));
    EXPECT_EQ(PixelAt(only, 120, 100), White) << "no background between the elements";

    f->WithBackground = true;
    const QImage both = Painted(*f);
    EXPECT_EQ(PixelAt(both, 120, 100), RedPixel);
    EXPECT_EQ(PixelAt(both, 40, 100), BluePixel);

    // With the pattern off the background flag does not matter: the line is drawn.
    f->PatternOn = false;
    f->WithBackground = false;
    const QImage plain = Painted(*f);
    EXPECT_EQ(PixelAt(plain, 40, 100), RedPixel);
    EXPECT_EQ(PixelAt(plain, 120, 100), RedPixel);
    EXPECT_EQ(PixelAt(plain, 120, 75), White) << "40 thick in the middle of 100";
}

TEST_F(FeldLinie, PatternTypeZeroIsAnInnerStripe)
{
    auto f = Line(laHorizontal, {0, 50}, 350, 100, 40);
    f->PatternOn = true;
    f->PatternType = mtKeins;
    f->PatternThickness = 50;
    const QImage img = Painted(*f);
    EXPECT_EQ(Runs(img, true, 200, 0, 300, BluePixel), (std::vector<std::pair<int, int>>{{90, 20}}));
    EXPECT_EQ(PixelAt(img, 200, 85), RedPixel);
    EXPECT_EQ(PixelAt(img, 200, 115), RedPixel);
}

TEST_F(FeldLinie, VerticalElementsAreWholeAndCentred)
{
    // d 40, e 40, step 80: round(300 / 80) = 4 elements, the run of 320 centred: 10 .. 290.
    auto f = Line(laVertikal, {150, 0}, 100, 300, 40);
    f->PatternOn = true;
    f->PatternType = mtRechteck;
    f->PatternLength = 100;
    f->PatternGap = 100;
    f->WithBackground = false;
    const QImage forward = Painted(*f);
    const std::vector<std::pair<int, int>> expected{{10, 40}, {90, 40}, {170, 40}, {250, 40}};
    EXPECT_EQ(Runs(forward, true, 200, 0, 300, BluePixel), expected);
    // Reversed (the left band of a frame, 40 .. 260, between the top and bottom bands): three
    // elements from the run's bottom up, centred as well (50 .. 250). The top band's first
    // element crosses the column too; the bottom band's elements, counted from its right end,
    // do not.
    f->Kind = laRahmen;
    f->SetWidth(400);
    const QImage frame = Painted(*f);
    const std::vector<std::pair<int, int>> left{{0, 40}, {50, 40}, {130, 40}, {210, 40}};
    EXPECT_EQ(Runs(frame, true, 170, 0, 300, BluePixel), left);
}

TEST_F(FeldLinie, ReversedBandsStartAtTheirFarEnd)
{
    // The bottom band of a frame runs from its right end: the first element ends there.
    auto f = Line(laRahmen, {0, 0}, 350, 200, 40);
    f->PatternOn = true;
    f->PatternType = mtRechteck;
    f->WithBackground = false;
    const QImage img = Painted(*f);
    EXPECT_EQ(Runs(img, false, 180, 0, 400, BluePixel), (std::vector<std::pair<int, int>>{{110, 80}, {270, 80}}));
    EXPECT_EQ(Runs(img, false, 20, 0, 400, BluePixel),
              (std::vector<std::pair<int, int>>{{0, 80}, {160, 80}, {320, 30}}));
}

TEST_F(FeldLinie, DamagedStepsDoNotHang)
{
    struct Case {
        int thickness, length, gap;
    };
    const Case cases[] = {{40, 0, 0},      {40, -100, 100}, {40, 100, -100},   {0, 200, 200},
                          {-40, 200, 200}, {40, 1, 0},      {2000000000, 1, 0}};
    for (const Case& c : cases) {
        for (std::uint8_t kind : {laRahmen, laHorizontal, laVertikal}) {
            auto f = Line(kind, {0, 0}, 400, 300, c.thickness);
            f->PatternOn = true;
            f->PatternType = mtOval;
            f->PatternLength = c.length;
            f->PatternGap = c.gap;
            QElapsedTimer timer;
            timer.start();
            (void)Painted(*f, 100, 100);
            EXPECT_LT(timer.elapsed(), 20000) << c.thickness << " " << c.length << " " << c.gap;
        }
    }
}

// A view close up builds only the elements it shows and draws them as the view of the whole
// field does: straight and turned, forward and reversed bands, elements slanted across the view's
// edge. A band holds 1,200 elements of one unit, of which a view of 120 shows about 150.
TEST_F(FeldLinie, AViewCloseUpBuildsWhatItShowsAndDrawsItAsTheWholeView)
{
    struct TCase {
        const char* Name;
        std::uint8_t Type;
        float Angle;
        QRect View;
        std::int64_t MostBuilt;
    };
    const TCase cases[] = {
        {"the top band", mtSchraeg1, 0, QRect(555, 40, 120, 90), 2 * 140},
        {"the bottom band, reversed", mtOval, 0, QRect(303, 260, 120, 90), 2 * 140},
        {"the right band and a corner", mtSchraeg2, 0, QRect(1150, 200, 120, 110), 4 * 140},
        {"turned", mtSechseck, 30, QRect(340, 140, 120, 90), 4 * 220},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto f = Line(laRahmen, {50, 50}, 1200, 300, 20);
        f->PatternOn = true;
        f->PatternType = c.Type;
        f->PatternLength = 5; // 1 unit
        f->PatternGap = 3;    // 0.6 unit: overlapping slants
        f->PatternColors.Kind = bfElliptic;
        f->PatternColors.Color2 = 0x00C000;
        f->SetAngle(c.Angle);
        const std::int64_t start = PatternElementsBuilt();
        const QImage whole = Painted(*f, 1300, 400);
        const std::int64_t all = PatternElementsBuilt() - start;
        EXPECT_GT(all, 4 * 400);
        const std::int64_t viewed = PatternElementsBuilt();
        const QImage part = DocTest::Render(c.View.width(), c.View.height(), [&](TMyGraphics& g) {
            g.TranslateTransform(float(-c.View.x()), float(-c.View.y()));
            f->Paint(g);
        });
        const std::int64_t built = PatternElementsBuilt() - viewed;
        EXPECT_GT(built, 0);
        EXPECT_LE(built, c.MostBuilt);
        const auto diff = TestSupport::CompareImages(part, whole.copy(c.View), 2);
        EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
    }
}

// The line field of 100 m that once took seconds to paint: 20,000 slanted elements a band under
// a square blend, of which the fuzz target's view of 48 x 32 pixels shows a few.
TEST_F(FeldLinie, ALineOfAHundredMetresSeenCloseUpBuildsLittle)
{
    auto f = HundredMetreLine();
    const std::int64_t start = PatternElementsBuilt();
    const QImage view = DocTest::Render(48, 32, [&](TMyGraphics& g) {
        g.ScaleTransform(96 / 254.0f, 96 / 254.0f);
        f->Paint(g);
    });
    EXPECT_LE(PatternElementsBuilt() - start, 64);
    EXPECT_NE(PixelAt(view, 45, 31), White) << "the top band, from 30 pixels down";
    // Seen whole at 0.0004 pixels per unit its elements are far below a pixel: the bands show
    // as what they cover, built from no element at all.
    const std::int64_t whole = PatternElementsBuilt();
    (void)DocTest::Render(400, 100, [&](TMyGraphics& g) {
        g.ScaleTransform(0.0004f, 0.0004f);
        g.TranslateTransform(-100, -80);
        f->Paint(g);
    });
    EXPECT_EQ(PatternElementsBuilt(), whole);
}

// Elements far below a device pixel are painted as what they cover: each line along the band
// as dark as the elements, drawn one by one at sixteen times the size and shrunk, make it.
TEST_F(FeldLinie, ElementsFarBelowAPixelShowWhatTheyCover)
{
    // A band 16 thick: elements of length% and steps of (length + gap)% of 16, seen at half a
    // pixel per unit, 0.08 to 0.24 pixels apart.
    struct TCase {
        const char* Name;
        std::uint8_t Type;
        int Length, Gap;
    };
    const TCase cases[] = {
        {"rectangles", mtRechteck, 1, 1},
        {"ovals touching", mtOval, 2, 0},
        {"diamonds touching", mtRaute, 1, 0},
        {"hexagons", mtSechseck, 2, 1},
        {"slants", mtSchraeg1, 1, 1},
        {"slants back", mtSchraeg2, 1, 2},
        {"rectangles over each other", mtRechteck, 5, -3},
        {"ovals over each other", mtOval, 4, -2},
    };
    constexpr float Dense = 0.5f, Large = 8; // pixels per unit
    constexpr int Shrink = 16;
    for (const TCase& c : cases) {
        for (const std::uint8_t kind : {laHorizontal, laVertikal}) {
            SCOPED_TRACE(std::string(c.Name) + (kind == laHorizontal ? " across" : " down"));
            const bool across = kind == laHorizontal;
            auto f = Line(kind, {0, 0}, across ? 200 : 40, across ? 40 : 200, 16);
            f->WithBackground = false;
            f->PatternOn = true;
            f->PatternType = c.Type;
            f->PatternLength = c.Length;
            f->PatternGap = c.Gap;
            const auto render = [&](float scale) {
                return DocTest::Render(int(scale * (across ? 200 : 40)), int(scale * (across ? 40 : 200)),
                                       [&](TMyGraphics& g) {
                                           g.SetSmoothingMode(TSmoothingMode::AntiAlias);
                                           g.ScaleTransform(scale, scale);
                                           f->Paint(g);
                                       });
            };
            const std::int64_t start = PatternElementsBuilt();
            const QImage dense = render(Dense);
            EXPECT_EQ(PatternElementsBuilt(), start) << "no element built";
            const QImage large = render(Large);
            EXPECT_GT(PatternElementsBuilt(), start + 200) << "each element built at sixteen times the size";
            // Away from the band's ends: the mean blue of every line along it.
            const int lines = across ? dense.height() : dense.width(), from = 10, to = 90;
            int inked = 0;
            for (int line = 0; line < lines; ++line) {
                double drawn = 0, shrunk = 0;
                for (int along = from; along < to; ++along) {
                    const int x = across ? along : line, y = across ? line : along;
                    drawn += 255 - RedOf(PixelAt(dense, x, y));
                    for (int i = 0; i < Shrink; ++i)
                        for (int j = 0; j < Shrink; ++j)
                            shrunk += 255 - RedOf(PixelAt(large, Shrink * x + i, Shrink * y + j));
                }
                drawn /= to - from;
                shrunk /= double(to - from) * Shrink * Shrink;
                EXPECT_NEAR(drawn, shrunk, 8) << "line " << line;
                inked += shrunk > 20;
            }
            EXPECT_GE(inked, 5) << "the elements cover a part of the band";
        }
    }
}

// --- on devices whose painter has a transform of its own -------------------------------------------------

// Pixels that are neither white nor the colour: the anti-aliased edges.
int EdgePixels(const QImage& img, unsigned colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const unsigned p = PixelAt(img, x, y);
            n += !TestSupport::ColorNear(p, White, 12) && !TestSupport::ColorNear(p, colour, 12);
        }
    return n;
}

// Elements under the blend of a shape (a path gradient) have edges as sharp as under a linear
// blend: in the window at 800 % and on a printer's page of 600 dots per inch (the PDF file
// rasterised at its resolution). Both blends are of one colour, so that only the edges can
// differ; the rectangle kinds, whose shape's outline lies outside the field, so that only the
// elements' edges are seen (the outline of a smaller shape leaves a seam of its own where the
// colour round it meets the blend in it, as on every device).
TEST_F(FeldLinie, ElementEdgesUnderAShapeBlendAsSharpAsUnderALinearBlend)
{
    ASSERT_TRUE(TestSupport::ToolFound("pdftoppm"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto f = Line(laHorizontal, {5, 5}, 120, 40, 40);
    f->PatternOn = true;
    f->WithBackground = false;
    f->PatternLength = 50; // elements 20 long every 40
    f->PatternGap = 50;
    const struct {
        const char* Name;
        std::function<QImage()> Paint;
    } devices[] = {
        {"the window at 800 %", [&] { return FieldTest::PaintedInWindow(*f, 380, 150, 8 * 96 / 254.0); }},
        {"a PDF page of 600 dots per inch",
         [&] {
             const QString pdf = dir.filePath(QStringLiteral("line.pdf"));
             FieldTest::PrintedToPdf(*f, pdf, QSizeF(13, 5), 600);
             return TestSupport::RasterisedPdfPage(pdf, 600, dir.path());
         }},
    };
    for (const std::uint8_t type : {mtOval, mtRaute, mtRechteck}) {
        f->PatternType = type;
        for (const auto& device : devices) {
            SCOPED_TRACE(std::string(device.Name) + ", element type " + std::to_string(type));
            f->PatternColors.Kind = bfHorz;
            const QImage linear = device.Paint();
            f->PatternColors.Kind = type == mtRechteck ? bfRectTL : bfRectM;
            const QImage shape = device.Paint();
            ASSERT_FALSE(linear.isNull());
            ASSERT_EQ(shape.size(), linear.size());
            const int linearEdge = EdgePixels(linear, BluePixel), shapeEdge = EdgePixels(shape, BluePixel);
            EXPECT_GT(linearEdge, 100) << "the elements show";
            EXPECT_LE(shapeEdge, linearEdge + linearEdge / 10)
                << "edge pixels: " << shapeEdge << " against " << linearEdge;
            const auto diff = TestSupport::CompareImages(shape, linear, 24);
            EXPECT_LE(diff.differingPixels, linearEdge / 10) << "largest difference " << diff.maxChannelDelta;
        }
    }
}

// Whether elements are far below a pixel is measured in the pixels of the device, the painter's
// own transform included: elements 0.2 units apart are 0.94 pixels apart in the window at 1,200
// dots per inch and on a printer's page of 1,200, and are built; seen at 96 or 150 they are 0.08
// and 0.12 pixels apart, and the band shows what they cover.
TEST_F(FeldLinie, DenseElementsAreMeasuredInThePixelsTheDeviceShows)
{
    auto f = Line(laHorizontal, {5, 5}, 60, 20, 20);
    f->PatternOn = true;
    f->WithBackground = false;
    f->PatternType = mtRechteck;
    f->PatternLength = 1; // 0.2 units long, without gaps: 300 elements
    f->PatternGap = 0;
    const struct {
        const char* Name;
        std::function<QImage()> Paint;
        bool Built;
    } cases[] = {
        {"the window at 1,200 dots per inch", [&] { return FieldTest::PaintedInWindow(*f, 320, 130, 1200 / 254.0); },
         true},
        {"the window at 96", [&] { return FieldTest::PaintedInWindow(*f, 30, 12, 96 / 254.0); }, false},
        {"a printer's page of 1,200", [&] { return FieldTest::PaintedOnPrinterPage(*f, 320, 130, 1200); }, true},
        {"a printer's page of 150", [&] { return FieldTest::PaintedOnPrinterPage(*f, 40, 16, 150); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::int64_t start = PatternElementsBuilt();
        const QImage img = c.Paint();
        const std::int64_t built = PatternElementsBuilt() - start;
        if (c.Built)
            EXPECT_EQ(built, 300);
        else
            EXPECT_EQ(built, 0);
        EXPECT_LT(RedOf(PixelAt(img, img.width() / 2, img.height() / 2)), 255) << "the elements show";
    }
}

// The line of a hundred metres turned 30 degrees and seen whole through the window's painter on
// 1,024 pixels: its blend renders a part of the pixels the device shows (not its bands' bounds
// in sheet units, 10^6 of them across, which took minutes). The blend's square, about 130
// pixels a side, holds what of the bands it renders; the bound is the device's width by 64 rows.
TEST_F(FeldLinie, AHundredMetresTurnedSeenWholeRendersWhatTheDeviceShows)
{
    auto f = HundredMetreLine();
    f->SetAngle(30);
    const QPointF corner(f->GetBoundsLeft(), f->GetBoundsTop());
    const double across = std::max(f->GetBoundsRight() - corner.x(), f->GetBoundsBottom() - corner.y());
    const std::int64_t start = PathGradientPixelsRendered();
    const QImage view = FieldTest::PaintedInWindow(*f, 1024, 1024, 1000 / across, corner);
    const std::int64_t rendered = PathGradientPixelsRendered() - start;
    EXPECT_GT(rendered, 0);
    EXPECT_LE(rendered, 1024 * 64);
    int inked = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            inked += PixelAt(view, x, y) != White;
    EXPECT_GT(inked, 1500) << "the frame's four bands show";
}

TEST_F(FeldLinie, TurnsWithTheField)
{
    auto f = Line(laHorizontal, {100, 50}, 200, 200, 20);
    f->SetAngle(90);
    const QImage img = Painted(*f);
    EXPECT_EQ(PixelAt(img, 200, 60), RedPixel) << "a vertical line now";
    EXPECT_EQ(PixelAt(img, 120, 150), White);
}

TEST_F(FeldLinie, DraftViewShowsTheTypeName)
{
    auto f = Line(laVertikal, {100, 100}, 200, 100, 20);
    FieldDraftPaint = true;
    const QImage img = Painted(*f);
    FieldDraftPaint = false;
    EXPECT_EQ(PixelAt(img, 102, 102), 0xFFC0C0C0u);
    EXPECT_NE(PixelAt(img, 200, 150), RedPixel);
}

TEST_F(FeldLinie, PatternSampleOfTheDialog)
{
    auto f = Line(laHorizontal, {0, 0}, 100, 100, 20);
    f->PatternOn = true;
    f->WithBackground = false;
    QImage img(200, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        f->DrawPatternSample(painter, TRect{0, 0, 200, 20}, false, mtRechteck, TRect{0, 0, 200, 20});
    }
    // d 20: elements 40 long every 80 in blue, nothing between them.
    EXPECT_EQ(Runs(img, false, 10, 0, 200, BluePixel),
              (std::vector<std::pair<int, int>>{{0, 40}, {80, 40}, {160, 40}}));
    EXPECT_EQ(PixelAt(img, 60, 10), White);
    f->WithBackground = true;
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        f->DrawPatternSample(painter, TRect{0, 0, 180, 20}, true, mtRechteck, TRect{0, 0, 180, 20});
    }
    EXPECT_EQ(Runs(img, false, 10, 0, 200, BluePixel), (std::vector<std::pair<int, int>>{{60, 40}, {140, 40}}))
        << "reversed: the elements start at the right end";
    EXPECT_EQ(PixelAt(img, 10, 10), RedPixel);
    EXPECT_EQ(PixelAt(img, 190, 10), White);
}

} // namespace
