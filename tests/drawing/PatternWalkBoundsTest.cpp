// The walks of the tiles and stripes on fields of any size: a field that holds more cells or
// stripes than a drawing could lay one by one still shows them wherever the device looks (no walk
// vanishes or stops part-way), and shown whole on a device far coarser than its cells it shows what
// the eye sees there, the average colour of a period.
#include "PatternTestSupport.h"
#include "TestSupport.h"
#include "drawing/FillTypes.h"
#include "drawing/PatternAverage.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <functional>
#include <memory>

namespace {

class PatternWalkBounds : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
};

constexpr ARGB Red = 0xFFC02020, Green = 0xFF20A040, Blue = 0xFF2040C0, Gap = 0xFF404040;

// The pixels of the picture within levels of the colour (all channels).
int PixelsNear(const QImage& image, ARGB colour, int levels = 40)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - int((colour >> 16) & 0xFF)) <= levels
                && std::abs(qGreen(p) - int((colour >> 8) & 0xFF)) <= levels
                && std::abs(qBlue(p) - int(colour & 0xFF)) <= levels;
        }
    return n;
}

std::unique_ptr<TPatternFill> Solid(ARGB colour)
{
    return TPatternFill::CreateColor(colour);
}

// A tile shape of each kind, small (cells of some 7 to 15 units), one solid fill per tile and grey
// joints one unit wide.
struct TTileCase {
    const char* Name;
    std::function<std::unique_ptr<TPatternTileBasic>()> Make;
};

const TTileCase TileCases[] = {
    {"rectangles",
     [] {
         auto t = std::make_unique<TPatternTileRechteck>();
         t->TileWidth = 8;
         t->TileHeight = 6;
         t->TileFill = Solid(Red);
         return std::unique_ptr<TPatternTileBasic>(std::move(t));
     }},
    {"rhombi",
     [] {
         auto t = std::make_unique<TPatternTileRaute>();
         t->TileWidth = 8;
         t->TileHeight = 12;
         t->TileFill = Solid(Red);
         return std::unique_ptr<TPatternTileBasic>(std::move(t));
     }},
    {"hexagons",
     [] {
         auto t = std::make_unique<TPatternTileSechseck>();
         t->TileSize = 10;
         t->TileFill = Solid(Red);
         return std::unique_ptr<TPatternTileBasic>(std::move(t));
     }},
    {"octagons",
     [] {
         auto t = std::make_unique<TPatternTileAchteck>();
         t->TileSize = 12;
         t->OctagonFill = Solid(Red);
         t->SquareFill = Solid(Red);
         return std::unique_ptr<TPatternTileBasic>(std::move(t));
     }},
    {"elbow bond",
     [] {
         auto t = std::make_unique<TPatternTileEllenbogen>();
         t->StoneLength = 9;
         t->FillH = Solid(Red);
         t->FillV = Solid(Red);
         return std::unique_ptr<TPatternTileBasic>(std::move(t));
     }},
    {"parquet in columns",
     [] {
         auto t = std::make_unique<TPatternTileParkett>();
         t->StoneLength = 7;
         t->SetLayout(3);
         t->FillH1 = Solid(Red);
         t->FillH2 = Solid(Red);
         t->FillV1 = Solid(Red);
         t->FillV2 = Solid(Red);
         return std::unique_ptr<TPatternTileBasic>(std::move(t));
     }},
};

std::unique_ptr<TPatternTileBasic> Prepared(const TTileCase& c, float angle)
{
    auto tile = c.Make();
    tile->GapWidth = 1;
    tile->GapColor = Gap;
    tile->Angle = angle;
    tile->UpdateCache();
    return tile;
}

// A field of side units painted through a window of 64 x 48 pixels whose top left corner lies at
// the field's point corner, at scale pixels a unit.
QImage ThroughWindow(const std::function<void(TGPGraphics&, const TGPRectF&)>& paint, float side, QPointF corner,
                     float scale)
{
    const TGPRectF field{0, 0, side, side};
    return PatternTest::Render(64, 48, [&](TGPGraphics& g) {
        g.ScaleTransform(scale, scale);
        g.TranslateTransform(float(-corner.x()), float(-corner.y()));
        g.SetClip(field);
        paint(g, field);
    });
}

// The mean colour of a picture: what the eye sees of it from afar.
ARGB MeanOf(const QImage& image)
{
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const double n = double(image.width()) * image.height();
    return 0xFF000000u | (ARGB(std::lround(r / n)) << 16) | (ARGB(std::lround(g / n)) << 8) | ARGB(std::lround(b / n));
}

} // namespace

// Fields of far more cells than the old walk's bound of 400,000 (here some 4 to 16 million), seen
// at their far corner and in their middle, turned and not: the window shows the tiles and their
// joints, with and without a second fill.
TEST_F(PatternWalkBounds, TilesShowOnFieldsOfAnySize)
{
    constexpr float Side = 30000;
    for (const TTileCase& c : TileCases)
        for (const float angle : {0.0f, 30.0f})
            for (const QPointF corner : {QPointF(Side - 16, Side - 12), QPointF(Side / 2, Side / 3)}) {
                SCOPED_TRACE(std::string(c.Name) + (angle != 0 ? ", turned" : "") + " at "
                             + std::to_string(corner.x()));
                const auto tile = Prepared(c, angle);
                const TGPPointF steps = tile->Steps();
                ASSERT_GT(double(Side) * Side / (double(steps.X) * steps.Y), 4e6);
                QElapsedTimer timer;
                timer.start();
                const QImage own = ThroughWindow([&](TGPGraphics& g, const TGPRectF& field) { tile->Draw(g, field); },
                                                 Side, corner, 4);
                EXPECT_GT(PixelsNear(own, Red), 64 * 48 / 5);
                EXPECT_GT(PixelsNear(own, Gap), 8);
                TFillBlending second(bfColor1, Blue, Blue);
                const QImage filled =
                    ThroughWindow([&](TGPGraphics& g, const TGPRectF& field) { tile->DrawWithFill(g, field, second); },
                                  Side, corner, 4);
                EXPECT_GT(PixelsNear(filled, Blue), 64 * 48 / 5);
                EXPECT_GT(PixelsNear(filled, Gap), 8);
                // (What the window shows costs what it shows: the field's millions of cells are
                // not each made.)
                EXPECT_LT(timer.elapsed(), 20000);
            }
}

// A field whose cells are far smaller than a pixel, shown whole: every pixel inside shows the
// average of a cell, the tiles' colour and the joints' mixed by their shares of it (as a picture
// of the same tiling large shows them), with the element fills and with a second fill.
TEST_F(PatternWalkBounds, TilesFinerThanPixelsShowTheirAverage)
{
    for (const TTileCase& c : TileCases)
        for (const float angle : {0.0f, 30.0f}) {
            SCOPED_TRACE(std::string(c.Name) + (angle != 0 ? ", turned" : ""));
            const auto tile = Prepared(c, angle);
            // What a large picture of the same tiling shows on average: its cells some 30 to 50
            // pixels, the field beyond the picture, and without smoothing (smooth edges of tiles
            // laid against their joints let a little of the white beneath show along every edge).
            // (Turned a little, the rhombi are walked, not laid from their smoothed cached picture.)
            const auto large = Prepared(c, angle == 0 ? 0.001f : angle);
            const auto paint = [&](TPatternTileBasic& t, TGPGraphics& g, const TGPRectF& field, bool second) {
                TFillBlending fill(bfColor1, Blue, Blue);
                g.SetClip(field);
                if (second)
                    t.DrawWithFill(g, field, fill);
                else
                    t.Draw(g, field);
            };
            for (const bool second : {false, true}) {
                const ARGB want = MeanOf(PatternTest::Render(800, 800, [&](TGPGraphics& g) {
                    g.SetSmoothingMode(TSmoothingMode::None);
                    g.ScaleTransform(4, 4);
                    paint(*large, g, TGPRectF{-40, -40, 300, 300}, second);
                }));
                const QImage whole = PatternTest::Render(64, 64, [&](TGPGraphics& g) {
                    // A field of 100 x 100 m on 64 pixels: some 40 million cells, 15,000 a pixel.
                    g.ScaleTransform(64.0f / 1e6f, 64.0f / 1e6f);
                    paint(*tile, g, TGPRectF{0, 0, 1e6f, 1e6f}, second);
                });
                for (const QPoint p : {QPoint(2, 2), QPoint(32, 32), QPoint(61, 40)})
                    EXPECT_TRUE(TestSupport::ColorNear(whole.pixel(p), want, 8))
                        << (second ? "second fill " : "own fills ") << std::hex << whole.pixel(p) << " against "
                        << want;
            }
        }
}

namespace {

// Two stripes of one unit (two units thick, one overlapping the next), red and green, no gaps.
std::unique_ptr<TPatternStripes> FineStripes(float angle)
{
    auto p = std::make_unique<TPatternStripes>();
    p->GetStripe(0)->Fill = Solid(Red);
    p->GetStripe(0)->Width = 1;
    p->GetStripe(0)->Gap = 0;
    auto second = std::make_unique<TPatternStripe>();
    second->Fill = Solid(Green);
    second->Width = 1;
    second->Gap = 0;
    p->AddStripe(std::move(second));
    p->Angle = angle;
    return p;
}

} // namespace

// Stripes across fields of more than 100,000 of them (the old walk's bound; here 150,000 to
// 210,000): the window at the field's far end shows both stripes, at 0, 90 and 45 degrees.
TEST_F(PatternWalkBounds, StripesReachTheFarEndOfAnyField)
{
    constexpr float Side = 150000;
    for (const float angle : {0.0f, 90.0f, 45.0f})
        for (const QPointF corner : {QPointF(Side - 16, Side - 12), QPointF(12, Side - 12), QPointF(Side / 2, 10)}) {
            SCOPED_TRACE("angle " + std::to_string(angle) + " at " + std::to_string(corner.x()) + ", "
                         + std::to_string(corner.y()));
            const auto stripes = FineStripes(angle);
            const QImage window =
                ThroughWindow([&](TGPGraphics& g, const TGPRectF& field) { stripes->Draw(g, field); }, Side, corner, 4);
            EXPECT_GT(PixelsNear(window, Red, 30), 64 * 48 / 5);
            EXPECT_GT(PixelsNear(window, Green, 30), 64 * 48 / 5);
        }
}

// Stripes far finer than a pixel show the average of a period: here half red, half green (each one
// unit of its own and one unit under the next), and with gaps the gaps' share of the white beneath.
TEST_F(PatternWalkBounds, StripesFinerThanPixelsShowTheirAverage)
{
    for (const float angle : {0.0f, 90.0f, 45.0f, -22.5f})
        for (const float gap : {0.0f, 3.0f}) {
            SCOPED_TRACE("angle " + std::to_string(angle) + ", gap " + std::to_string(gap));
            auto stripes = FineStripes(angle);
            stripes->GetStripe(0)->Gap = gap;
            stripes->GetStripe(1)->Gap = gap;
            const QImage whole = PatternTest::Render(64, 64, [&](TGPGraphics& g) {
                g.ScaleTransform(64.0f / 1e5f, 64.0f / 1e5f);
                const TGPRectF field{0, 0, 1e5f, 1e5f};
                g.SetClip(field);
                stripes->Draw(g, field);
            });
            // Each stripe covers two units of a period of 2 + 2 gaps; a gap of 3 shows 2 units of
            // white after each stripe's second unit.
            const double period = 2 + 2 * gap;
            const double stripe = gap == 0 ? 1 : 2;
            TMeanColour mean;
            mean.Add(TMeanColour::Of(Red), stripe / period);
            mean.Add(TMeanColour::Of(Green), stripe / period);
            mean.Add(TMeanColour::Of(0xFFFFFFFF), 1 - 2 * stripe / period);
            const ARGB want = mean.ToArgb();
            for (const QPoint p : {QPoint(3, 3), QPoint(32, 32), QPoint(60, 50)})
                EXPECT_TRUE(TestSupport::ColorNear(whole.pixel(p), want, 6))
                    << std::hex << whole.pixel(p) << " against " << want;
            // The colour walks move on as painting every stripe moves them: a colour list of two
            // takes the colour after the last stripe's.
        }
}

// The colour walk of stripes averaged moves on as painting each stripe would: drawing the same
// field whole (averaged) and through a window (stripe by stripe) leaves every cursor alike.
TEST_F(PatternWalkBounds, AveragedStripesTakeTheirColours)
{
    const auto make = [] {
        auto p = FineStripes(30);
        p->GetStripe(0)->Fill->AddColor(Blue);
        p->GetStripe(1)->Fill->AddColor(Red);
        p->GetStripe(1)->Fill->AddColor(Blue);
        return p;
    };
    const TGPRectF field{0, 0, 3001, 2003};
    const auto averaged = make(), walked = make();
    PatternTest::Render(16, 16, [&](TGPGraphics& g) {
        g.ScaleTransform(16.0f / 3001, 16.0f / 3001);
        averaged->Draw(g, field);
    });
    PatternTest::Render(16, 16, [&](TGPGraphics& g) {
        g.ScaleTransform(4, 4);
        walked->Draw(g, field);
    });
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(averaged->GetStripe(i)->Fill->ColorCursor(), walked->GetStripe(i)->Fill->ColorCursor())
            << "stripe " << i;
}
