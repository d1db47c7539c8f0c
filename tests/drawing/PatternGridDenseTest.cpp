#include "PatternTestSupport.h"
#include "PatternWalkTestSupport.h"
#include "drawing/FillTypes.h"
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

class PatternGridDense : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
};

// The picture box-averaged down by factor (each pixel the mean of factor x factor pixels).
QImage Averaged(const QImage& image, int factor)
{
    QImage out(image.width() / factor, image.height() / factor, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int v = 0; v < factor; ++v)
                for (int u = 0; u < factor; ++u) {
                    const QRgb p = image.pixel(x * factor + u, y * factor + v);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    sum[3] += qAlpha(p);
                }
            const double n = factor * factor;
            out.setPixel(x, y,
                         qRgba(int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)), int(std::lround(sum[2] / n)),
                               int(std::lround(sum[3] / n))));
        }
    return out;
}

// The field painted at scale pixels a world unit (the field's corner at the picture's).
QImage Painted(const TGPRectF& field, double scale, const std::function<void(TGPGraphics&)>& paint)
{
    return PatternTest::Render(int(field.Width * scale), int(field.Height * scale), [&](TGPGraphics& g) {
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        g.ScaleTransform(float(scale), float(scale));
        g.SetClip(field);
        paint(g);
    });
}

// The largest difference of a channel between the pictures, their outer pixels left out.
int LargestInside(const QImage& a, const QImage& b, int border)
{
    int largest = 0;
    for (int y = border; y < a.height() - border; ++y)
        for (int x = border; x < a.width() - border; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

struct TDenseCase {
    const char* Name;
    std::function<TPatternPtr()> Make;
};

// Outlined stars 0.4 mm in 0.5 mm cells, staggered flowers of colours in turn, and stars that
// overlap (a spacing that takes back all but a tenth of their size).
const TDenseCase DenseCases[] = {
    {"outlined stars",
     [] {
         auto s = PatternWalkTest::FineStar(2);
         s->DeltaX = s->DeltaY = 1;
         s->Fill = PatternWalkTest::ListOf({0xFF2050C0});
         return TPatternPtr(s.release());
     }},
    {"staggered flowers, colours in turn",
     [] {
         auto f = std::make_unique<TPatternFlower>();
         f->Radius = 0.5f;
         f->Distance = 0;
         f->PetalLength = 1.5f;
         f->PetalWidth = 1;
         f->PetalCount = 6;
         f->PetalFill = PatternWalkTest::ListOf({0xFFC03020, 0xFF20A040, 0xFFE0C020});
         f->CenterFill = PatternWalkTest::ListOf({0xFF402080});
         f->Stagger = true;
         f->DeltaX = f->DeltaY = 1;
         return TPatternPtr(f.release());
     }},
    {"overlapping stars",
     [] {
         auto s = PatternWalkTest::FineStar(4);
         s->Fill = PatternWalkTest::ListOf({0xFF20A040});
         s->DeltaX = s->DeltaY = 5 - s->GetElementSize().Width;
         return TPatternPtr(s.release());
     }},
};

} // namespace

// A grid finer than the device's pixels paints the colour the eye sees there: each pixel as the
// same grid drawn element by element at a sixteenth of a pixel and averaged, to the few levels the
// smooth edges of elements drawn at either scale part them by (the interior of the
// field), with a second fill and without. The same grid on a field of 100 m seen whole (billions
// of elements) paints the same colour.
TEST_F(PatternGridDense, FineGridsPaintTheirAverage)
{
    const TGPRectF field{0, 0, 400, 400};
    constexpr double Fine = 0.8, Coarse = 0.05; // pixels a unit: steps of 4 pixels and of 0.25
    const TFillBlending second(bfColor1, 0xFF8020A0, 0xFF8020A0);
    for (const TDenseCase& c : DenseCases) {
        SCOPED_TRACE(c.Name);
        for (const bool withFill : {false, true}) {
            SCOPED_TRACE(withFill ? "second fill" : "own colours");
            const auto paint = [&](TGPGraphics& g) {
                const TPatternPtr pattern = c.Make();
                if (withFill)
                    pattern->DrawWithFill(g, field, second);
                else
                    pattern->Draw(g, field);
            };
            const std::int64_t painted = TPatternRepeat::ElementsPainted();
            const QImage dense = Painted(field, Coarse, paint);
            EXPECT_GT(TPatternRepeat::ElementsPainted(), painted);
            const QImage reference = Averaged(Painted(field, Fine, paint), 16);
            ASSERT_EQ(dense.size(), reference.size());
            EXPECT_LE(LargestInside(dense, reference, 2), 8);
            // Not white: the grid shows.
            EXPECT_NE(dense.pixel(10, 10), 0xFFFFFFFFu);
            // The same grid on a field of 100 m shown whole (some 4 x 10^10 elements) is the same
            // colour.
            const TGPRectF huge{0, 0, 1e6f, 1e6f};
            const auto paintHuge = [&](TGPGraphics& g) {
                const TPatternPtr pattern = c.Make();
                if (withFill)
                    pattern->DrawWithFill(g, huge, second);
                else
                    pattern->Draw(g, huge);
            };
            const std::int64_t before = TPatternRepeat::ElementsPainted();
            const QImage whole = Painted(huge, 40.0 / 1e6, paintHuge);
            EXPECT_GT(TPatternRepeat::ElementsPainted() - before, std::int64_t(1e10));
            QImage same(whole.size(), QImage::Format_ARGB32);
            same.fill(dense.pixel(10, 10));
            EXPECT_LE(LargestInside(whole, same, 2), 2);
        }
    }
}

// The colour walks stand after a dense painting where painting every element leaves them.
TEST_F(PatternGridDense, ColourWalksMoveOnAsForEveryElement)
{
    const TGPRectF field{0, 0, 400, 400};
    const TPatternPtr dense = DenseCases[1].Make(), drawn = DenseCases[1].Make();
    Painted(field, 0.05, [&](TGPGraphics& g) { dense->Draw(g, field); });
    Painted(field, 0.8, [&](TGPGraphics& g) { drawn->Draw(g, field); });
    const auto& a = static_cast<TPatternFlower&>(*dense);
    const auto& b = static_cast<TPatternFlower&>(*drawn);
    EXPECT_EQ(a.PetalFill->ColorCursor(), b.PetalFill->ColorCursor());
    EXPECT_EQ(a.CenterFill->ColorCursor(), b.CenterFill->ColorCursor());
}
