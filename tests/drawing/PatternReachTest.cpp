// How far a pen's stroke reaches and what a grid with wide outlines draws: the reach is what the
// pen truly paints (its joins as the device strokes them), no farther than a pixel beyond; an
// element that later ones cover wherever it shows is left out with the very same pixels.
#include "drawing/PatternCover.h"
#include "drawing/PatternShown.h"

#include "PatternTestSupport.h"
#include "TestSupport.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

class PatternReach : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
    void TearDown() override { TPatternRepeat::SetHiddenLeftOut(true); }
};

constexpr int Side = 240;

// The distance from the picture's centre of the farthest pixel (its centre) that is not white.
double FarthestPainted(const QImage& image)
{
    double farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFF)
                farthest = std::max(farthest, std::hypot(x + 0.5 - Side / 2.0, y + 0.5 - Side / 2.0));
    return farthest;
}

// A corner at (d, 0) that turns the path by turn degrees, its two legs running back towards the
// origin for length units each (an open figure: no join at the legs' ends).
TGPGraphicsPath Corner(double turnDegrees, double d, double length)
{
    const double half = (180 - turnDegrees) / 2 * M_PI / 180; // half the angle between the legs
    TGPGraphicsPath path;
    const TGPPointF a{float(d - length * std::cos(half)), float(-length * std::sin(half))};
    const TGPPointF c{float(d), 0};
    const TGPPointF b{float(d - length * std::cos(half)), float(length * std::sin(half))};
    const TGPPointF points[] = {a, c, b};
    path.AddLines(points, 3);
    return path;
}

QImage Stroked(const TGPGraphicsPath& path, const TGPPen& pen)
{
    return PatternTest::Render(Side, Side, [&](TGPGraphics& g) {
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        g.TranslateTransform(Side / 2.0f, Side / 2.0f);
        g.DrawPath(&pen, &path);
    });
}

// The reach of a corner's join against the farthest pixel the stroke paints: the pixel lies within
// the reach (a pixel centre half a diagonal beyond an edge still takes a little colour), and the
// reach not more than about a pixel beyond it. The miter limit is 4: the stroker keeps a miter join
// up to eight half widths (a turn of some 166 degrees) and cuts off a sharper one along its edges;
// a clipped miter up to four (a turn of some 151 degrees), a bevel beyond.
TEST_F(PatternReach, ReachIsWhatTheJoinPaints)
{
    struct TJoinCase {
        const char* Name;
        TLineJoin Join;
    };
    const TJoinCase joins[] = {{"miter", TLineJoin::Miter},
                               {"clipped miter", TLineJoin::MiterClipped},
                               {"bevel", TLineJoin::Bevel},
                               {"round", TLineJoin::Round}};
    for (const TJoinCase& join : joins)
        for (const double turn : {60.0, 120.0, 150.0, 152.0, 160.0, 170.0, 179.0})
            for (const float width : {3.0f, 8.0f}) {
                SCOPED_TRACE(std::string(join.Name) + ", turn " + std::to_string(turn) + ", width "
                             + std::to_string(width));
                const TGPGraphicsPath path = Corner(turn, 20, 14);
                TGPPen pen(0xFF000000, width);
                pen.SetLineJoin(join.Join);
                pen.SetMiterLimit(4);
                const double reach = StrokeReach(path, pen, 0.2, false, 1);
                const double painted = FarthestPainted(Stroked(path, pen));
                EXPECT_LE(painted, reach + M_SQRT1_2 + 0.05);
                EXPECT_LE(reach, painted + 1.5);
                // No corner reaches farther than its join can (within the flatness): a miter join
                // cut off at twice the limit along its edges, a clipped miter at the limit.
                const double most = join.Join == TLineJoin::Miter ? std::sqrt(1 + 8 * 8)
                    : join.Join == TLineJoin::MiterClipped        ? 4
                                                                  : 1;
                EXPECT_LE(reach, 20 + width / 2 * most + 0.2 + 1e-3);
            }
}

// The curves of a small star at a coarse scale become a few lines, whose corners are sharper or
// blunter than the curves' own: the reach follows the corners the device strokes.
TEST_F(PatternReach, ReachFollowsTheDevicesFlattening)
{
    for (const double scale : {0.4, 1.0, 4.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        TPatternStar star;
        star.SetCorners(5);
        star.SetConcav(70);
        star.SetRadius(float(6 / scale));
        TGPGraphicsPath path;
        star.AddElementPath(TGPPointF{0, 0}, path);
        TGPPen pen(0xFF000000, float(10 / scale));
        const QImage image = PatternTest::Render(Side, Side, [&](TGPGraphics& g) {
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            g.TranslateTransform(Side / 2.0f, Side / 2.0f);
            g.ScaleTransform(float(scale), float(scale));
            g.DrawPath(&pen, &path);
        });
        const double reach =
            scale * StrokeReach(path, pen, TGPGraphics::StrokeFlatnessPixels / scale, false, 1 / scale);
        const double painted = FarthestPainted(image);
        EXPECT_LE(painted, reach + M_SQRT1_2 + 0.05);
        EXPECT_LE(reach, painted + 1.5);
    }
}

// A grid of stars with sharp corners and a wide outline, painted on a white page of side x side
// pixels at scale pixels a unit, the world moved by (dx, dy) units.
QImage PaintGrid(TPatternBasic& pattern, const TGPRectF& field, int width, int height, double scale, double dx,
                 double dy)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
        graphics->ScaleTransform(float(scale), float(scale));
        graphics->TranslateTransform(float(dx), float(dy));
        graphics->SetClip(field);
        pattern.Draw(*graphics, field);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The first centre of the pattern's walk over the field.
TGPPointF FirstCentre(const TPatternRepeat& pattern, const TGPRectF& field)
{
    TGPPointF first{NAN, NAN};
    TGridArea all;
    all.Left = all.Top = -1e9;
    all.Right = all.Bottom = 1e9;
    bool found = false;
    pattern.Walk(field).Walk(
        all, [](std::int64_t) {},
        [&](float x, float y) {
            if (!found)
                first = TGPPointF{x, y};
            found = true;
        });
    return first;
}

// Stars of three sharp corners (or as set after) on a grid of the step, outlined with the width.
std::unique_ptr<TPatternStar> SharpStar(float radius, float penWidth, float step)
{
    auto star = std::make_unique<TPatternStar>();
    star->SetCorners(3);
    star->SetConcav(90);
    star->SetRadius(radius);
    star->DeltaX = star->DeltaY = step - 2 * radius;
    star->Fill = TPatternFill::CreateColor(0xFF20A040);
    star->Line->Enabled = true;
    star->Line->Color = 0xFF2040C0;
    star->Line->Width = penWidth;
    return star;
}

// The farthest pixel a miter paints, seen through a window of three by three pixels about it: the
// walk keeps the element whose miter alone reaches there.
TEST_F(PatternReach, TheFarthestMiterPixelShowsThroughATinyWindow)
{
    auto star = SharpStar(4, 6, 400);
    star->OffsetX = star->OffsetY = 180;
    const TGPRectF field{0, 0, 400, 400};
    // The one element lies at the field's centre; the whole of it on a large picture.
    const QImage whole = PaintGrid(*star, field, 400, 400, 1, 0, 0);
    int fx = -1, fy = -1;
    double farthest = 0;
    const TGPPointF c = FirstCentre(*star, field);
    farthest = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (whole.pixel(x, y) != 0xFFFFFFFF) {
                const double d = std::hypot(x + 0.5 - c.X, y + 0.5 - c.Y);
                if (d > farthest)
                    farthest = d, fx = x, fy = y;
            }
    ASSERT_GT(farthest, 15.0) << "the miters reach far beyond the star's own 4 units";
    const QImage tiny = PaintGrid(*star, field, 3, 3, 1, -(fx - 1), -(fy - 1));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(tiny.pixel(x, y), whole.pixel(fx - 1 + x, fy - 1 + y)) << x << "," << y;
}

// A wide outline through a small window: the elements later ones cover wherever they show are
// left out, those that only their outlines bring into view are only stroked, and the picture is
// the very same.
TEST_F(PatternReach, CoveredElementsAreLeftOutWithTheSamePixels)
{
    struct TCoverCase {
        const char* Name;
        std::function<TPatternPtr()> Make;
        int Fewer; // so many times fewer elements painted through the window (0: as many)
    };
    const TCoverCase cases[] = {
        {"stars, outline 40 times their size", [] { return TPatternPtr(SharpStar(2, 160, 6).release()); }, 1},
        {"stars, thin outline", [] { return TPatternPtr(SharpStar(2, 1, 6).release()); }, 0},
        {"flowers, outline 5 mm",
         [] {
             auto f = std::make_unique<TPatternFlower>();
             f->Radius = 1;
             f->Distance = 0;
             f->PetalLength = 2;
             f->PetalWidth = 1;
             f->PetalCount = 12;
             f->DeltaX = f->DeltaY = -1;
             f->PetalFill = TPatternFill::CreateColor(0xFFC02020);
             f->PetalLine->Enabled = true;
             f->PetalLine->Width = 50;
             f->CenterLine->Enabled = true;
             f->CenterLine->Color = 0xFF20A040;
             f->CenterLine->Width = 50;
             return TPatternPtr(f.release());
         },
         1},
        {"translucent outline",
         [] {
             auto s = SharpStar(2, 160, 6);
             s->Line->Color = 0x802040C0;
             return TPatternPtr(s.release());
         },
         0},
    };
    const TGPRectF field{0, 0, 160, 160};
    for (const TCoverCase& c : cases)
        for (const double scale : {0.4, 1.3}) {
            SCOPED_TRACE(std::string(c.Name) + ", scale " + std::to_string(scale));
            const TPatternPtr pattern = c.Make();
            TPatternRepeat::SetHiddenLeftOut(true);
            const std::int64_t before = TPatternRepeat::ElementsPainted();
            const QImage left = PaintGrid(*pattern, field, 48, 32, scale, -20, -20);
            const std::int64_t painted = TPatternRepeat::ElementsPainted() - before;
            TPatternRepeat::SetHiddenLeftOut(false);
            const QImage all = PaintGrid(*pattern, field, 48, 32, scale, -20, -20);
            const std::int64_t drawn = TPatternRepeat::ElementsPainted() - before - painted;
            EXPECT_GT(painted, 0);
            EXPECT_EQ(left, all);
            if (c.Fewer > 0)
                EXPECT_LT(painted * c.Fewer, drawn);
            else
                EXPECT_EQ(painted, drawn);
        }
}

// The largest difference of a channel between two pictures of one size, in levels of 255.
int LargestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return largest;
}

// Outlines of one opaque colour that paint a solid mass over the window: where one element
// covers a part after the last one whose fills reach it, later strokes of that colour change
// nothing there; a few elements stand for all. Each element's pixels are those drawing every
// element leaves, but for the rounding of a smooth edge over its own colour (a few levels), and
// where fills show (an outline too narrow to cover them, an outline of another colour) the very
// same.
TEST_F(PatternReach, AMassOfOneColourOutlinesIsDrawnByAFewElements)
{
    const auto flower = [](float petalPen, ARGB centreColour) {
        auto f = std::make_unique<TPatternFlower>();
        f->Radius = 1;
        f->Distance = 0;
        f->PetalLength = 2;
        f->PetalWidth = 1;
        f->PetalCount = 16;
        f->DeltaX = f->DeltaY = -1;
        f->PetalFill = TPatternFill::CreateColor(0xFFC02020);
        f->CenterFill = TPatternFill::CreateColor(0xFFE0E020);
        f->PetalLine->Enabled = true;
        f->PetalLine->Color = 0xFF2040C0;
        f->PetalLine->Width = petalPen;
        f->CenterLine->Enabled = true;
        f->CenterLine->Color = centreColour;
        f->CenterLine->Width = 50;
        return TPatternPtr(f.release());
    };
    struct TMassCase {
        const char* Name;
        std::function<TPatternPtr()> Make;
        int Fewer;     // at least so many times fewer elements painted (0: as many)
        int MaxLevels; // the most a channel may move
    };
    const TMassCase cases[] = {
        {"stars of six corners, outline 15 times their size",
         [] {
             auto star = SharpStar(2, 60, 6);
             star->SetCorners(6);
             star->SetConcav(40);
             return TPatternPtr(star.release());
         },
         10, 16},
        {"flowers of 16 petals, 5 mm outlines of one colour", [&] { return flower(50, 0xFF2040C0); }, 4, 16},
        {"circles, outlines of one colour",
         [] {
             auto c = std::make_unique<TPatternCircles>();
             c->InnerRadius = 1;
             c->OuterRadius = 0.5f;
             c->OuterDistance = 0;
             c->OuterCount = 6;
             c->DeltaX = c->DeltaY = -1;
             c->InnerFill = TPatternFill::CreateColor(0xFFC02020);
             c->OuterFill = TPatternFill::CreateColor(0xFF20C020);
             for (TLineStyle* line : {c->InnerLine.get(), c->OuterLine.get()}) {
                 line->Enabled = true;
                 line->Color = 0xFF2040C0;
                 line->Width = 40;
             }
             return TPatternPtr(c.release());
         },
         4, 16},
        // The petals' fills show between the outlines: all of them drawn as before.
        {"flowers whose fills show", [&] { return flower(3, 0xFF2040C0); }, 0, 0},
        {"flowers, the centre's outline of another colour", [&] { return flower(50, 0xFF20A040); }, 0, 0},
        // The centres' fills lie over the petals' outlines: each shows.
        {"flowers whose centres are not outlined",
         [&] {
             TPatternPtr f = flower(50, 0xFF2040C0);
             static_cast<TPatternFlower&>(*f).CenterLine->Enabled = false;
             return f;
         },
         0, 16},
    };
    const TGPRectF field{0, 0, 400, 400};
    for (const TMassCase& c : cases)
        for (const double scale : {96 / 254.0, 1.3}) {
            SCOPED_TRACE(std::string(c.Name) + ", scale " + std::to_string(scale));
            const TPatternPtr pattern = c.Make();
            TPatternRepeat::SetHiddenLeftOut(true);
            const std::int64_t before = TPatternRepeat::ElementsPainted();
            const QImage few = PaintGrid(*pattern, field, 48, 32, scale, -150, -150);
            const std::int64_t painted = TPatternRepeat::ElementsPainted() - before;
            TPatternRepeat::SetHiddenLeftOut(false);
            const QImage all = PaintGrid(*pattern, field, 48, 32, scale, -150, -150);
            const std::int64_t drawn = TPatternRepeat::ElementsPainted() - before - painted;
            EXPECT_GT(painted, 0);
            EXPECT_LE(LargestChannelDifference(few, all), c.MaxLevels);
            // Only a smooth edge over the outlines' own colour moves: a pixel that differs is of
            // that colour within the allowance in both pictures (no fill's colour is lost).
            QImage outline(1, 1, QImage::Format_ARGB32);
            outline.setPixel(0, 0, 0xFF2040C0);
            for (int y = 0; y < all.height(); ++y)
                for (int x = 0; x < all.width(); ++x)
                    if (few.pixel(x, y) != all.pixel(x, y)) {
                        ASSERT_LE(LargestChannelDifference(all.copy(x, y, 1, 1), outline), c.MaxLevels)
                            << x << "," << y;
                        ASSERT_LE(LargestChannelDifference(few.copy(x, y, 1, 1), outline), c.MaxLevels)
                            << x << "," << y;
                    }
            if (c.Fewer > 0)
                EXPECT_LT(painted * c.Fewer, drawn) << painted << " of " << drawn;
            else if (c.MaxLevels == 0)
                EXPECT_EQ(few, all);
        }
}

// A 5 mm outline through the fuzz target's 48 x 32 window: no more elements are stroked than
// reach what shows, their reach being the farthest pixel one of them paints (measured).
TEST_F(PatternReach, AWideOutlineStrokesNoMoreElementsThanReachTheWindow)
{
    auto star = SharpStar(2, 50, 5);
    star->SetCorners(6);
    star->SetConcav(40);
    const double scale = 96 / 254.0; // the fuzz target's pixels a unit
    // One element alone: how far it paints (pixels, then units).
    auto single = SharpStar(2, 50, 400);
    single->SetCorners(6);
    single->SetConcav(40);
    single->OffsetX = single->OffsetY = 180;
    const QImage one = PaintGrid(*single, TGPRectF{0, 0, 400, 400}, 160, 160, scale, 0, 0);
    const TGPPointF c = FirstCentre(*single, TGPRectF{0, 0, 400, 400});
    const double cx = c.X * scale, cy = c.Y * scale;
    double farthest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != 0xFFFFFFFF)
                farthest = std::max(farthest, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
    ASSERT_GT(farthest, 5.0);
    // A pixel of smooth edge, and the shown area's own margin of two.
    const double reach = (farthest + 3) / scale;
    // The centres within that reach of the window (48 x 32 pixels from the world's origin).
    const TGPRectF field{0, 0, 600, 600};
    const TGridWalk walk = star->Walk(field);
    TGridArea area;
    area.Left = -reach;
    area.Top = -reach;
    area.Right = 48 / scale + reach;
    area.Bottom = 32 / scale + reach;
    const std::int64_t reaching = walk.CountIn(area);
    const std::int64_t before = TPatternRepeat::ElementsPainted();
    PaintGrid(*star, field, 48, 32, scale, 0, 0);
    const std::int64_t painted = TPatternRepeat::ElementsPainted() - before;
    EXPECT_GT(painted, 0);
    EXPECT_LE(painted, reaching);
}

// The cover of a closed figure's stroke: a disc the pen paints opaque; none for a dashed,
// translucent or open stroke.
TEST_F(PatternReach, StrokeCoverIsWhatThePenPaintsOpaque)
{
    TGPGraphicsPath triangle;
    const TGPPointF points[] = {{-3, -2}, {3, -2}, {0, 3}};
    triangle.AddPolygon(points, 3);
    TGPPen pen(0xFF000000, 40);
    const double cover = StrokeCover(triangle, pen, 0.2);
    EXPECT_NEAR(cover, 20 - std::hypot(3.0, 2.0) - 0.2, 1e-4);
    const QImage image = Stroked(triangle, pen);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            if (std::hypot(x + 0.5 - Side / 2.0, y + 0.5 - Side / 2.0) + M_SQRT1_2 < cover)
                ASSERT_EQ(image.pixel(x, y), 0xFF000000) << x << "," << y;
    TGPPen dashed(0xFF000000, 40);
    dashed.SetDashStyle(TDashStyle::Dash);
    EXPECT_EQ(StrokeCover(triangle, dashed, 0.2), 0);
    TGPPen translucent(0x80000000, 40);
    EXPECT_EQ(StrokeCover(triangle, translucent, 0.2), 0);
    EXPECT_EQ(StrokeCover(Corner(90, 3, 3), pen, 0.2), 0);
}

} // namespace
