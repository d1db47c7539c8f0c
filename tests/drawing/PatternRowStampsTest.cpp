// Grids whose elements overlap their neighbours, laid row by row as pictures of whole rows, give
// the pixels of the elements drawn one by one (within a few levels where edges cross) and take
// their colours as drawing does, with far fewer pictures laid on the device.
#include "drawing/PatternRowStamps.h"

#include "PatternTestSupport.h"
#include "PatternWalkTestSupport.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternStamps.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <functional>

namespace {

class PatternRowStamps : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
    void TearDown() override
    {
        TElementStamps::SetStampsEnabled(true);
        TRowStamps::SetRowsEnabled(true);
    }
};

// Stars of radius 4 units 1 unit apart (a spacing of -7: each overlaps some thirty neighbours),
// outlined, filled as fill gives.
std::unique_ptr<TPatternStar> DenseStar(std::unique_ptr<TPatternFill> fill)
{
    auto star = std::make_unique<TPatternStar>();
    star->SetCorners(6);
    star->SetRadius(4);
    star->DeltaX = star->DeltaY = 1 - star->GetElementSize().Width;
    star->Line->Enabled = true;
    star->Line->Width = 0.6f;
    if (fill)
        star->Fill = std::move(fill);
    return star;
}

// The grid over a field of side x side units (a tenth of a millimetre) on a white picture at dpi,
// the world turned by angle about the field's centre, under the field's clip.
QImage PaintField(TPatternBasic& pattern, int dpi, float angle, float side)
{
    const double perUnit = dpi / 254.0;
    const int pixels = int(std::ceil((side + 20) * perUnit));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        graphics->ScaleTransform(float(perUnit), float(perUnit));
        const TGPRectF field{310, 290, side, side};
        graphics->TranslateTransform(10 - field.X, 10 - field.Y);
        RotateTransformAt(*graphics, TGPPointF{field.X + side / 2, field.Y + side / 2}, angle);
        graphics->SetClip(field);
        pattern.Draw(*graphics, field);
    }
    return image;
}

// The largest channel difference (levels of 255) on pixels of the drawn picture whose 3 x 3
// neighbourhood is of one colour (no edge crosses them), and on the others.
struct TMove {
    int Edges = 0, Flat = 0;
};

TMove LargestMoves(const QImage& laid, const QImage& drawn)
{
    TMove move;
    const int w = drawn.width(), h = drawn.height();
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(laid.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int d = 0;
            for (int shift = 0; shift < 32; shift += 8)
                d = std::max(d, std::abs(int((a[x] >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF)));
            bool flat = true;
            for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1) && flat; ++v) {
                const auto* near = reinterpret_cast<const QRgb*>(drawn.constScanLine(v));
                for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1) && flat; ++u)
                    flat = near[u] == b[x];
            }
            int& largest = flat ? move.Flat : move.Edges;
            largest = std::max(largest, d);
        }
    }
    return move;
}

struct TDenseCase {
    const char* Name;
    std::function<std::unique_ptr<TPatternFill>()> Fill;
    int Dpi;
    float Step;  // of the grid, units
    float Side;  // of the field, units
    bool Turned; // painted turned too (the grid turned on the device: no rows, each element stamped)
};

// Steps of 1.5 pixels on a screen, of 2.4 pixels at 600 dpi.
const TDenseCase DenseCases[] = {
    {"gradient", [] { return std::unique_ptr<TPatternFill>(); }, 96, 4, 320, true},
    {"gradient", [] { return std::unique_ptr<TPatternFill>(); }, 600, 1, 90, true},
    // Colours make stamps of each colour: a field large enough to share them.
    {"colours in order",
     [] {
         return PatternWalkTest::ListOf({0xFFC02020, 0xFF20A040, 0xFF2040C0});
     },
     96, 4, 560, false},
    {"translucent colours in order",
     [] {
         return PatternWalkTest::ListOf({0x80C02020, 0xA02040C0});
     },
     96, 4, 560, false},
};

} // namespace

// Laid row by row, upright and turned, at a screen's scale and at 600 dpi: within 16 levels of the
// elements drawn one by one on pixels edges cross, and the colour walks stand where drawing leaves
// them. Pixels of one colour all round may move by 2 levels: the elements overlap some thirty
// neighbours, whose outlines' smooth edges cross such pixels too (at equal coverage), and each
// element's stamp rounds them once (as the element stamps do without rows, turned), a row once
// more (ADenseGridLaysAPictureARow).
TEST_F(PatternRowStamps, RowsPaintAsElementsDrawnOneByOne)
{
    constexpr int EdgeLevels = 16, OverlapLevels = 2;
    for (const TDenseCase& c : DenseCases)
        for (const float angle : {0.0f, 30.0f}) {
            if (angle != 0 && !c.Turned)
                continue;
            SCOPED_TRACE(testing::Message() << c.Name << " at " << c.Dpi << " dpi, turned " << angle);
            const auto make = [&] {
                auto star = DenseStar(c.Fill());
                star->DeltaX = star->DeltaY = c.Step - star->GetElementSize().Width;
                return star;
            };
            TElementStamps::SetStampsEnabled(false);
            auto drawnStar = make();
            const QImage drawn = PaintField(*drawnStar, c.Dpi, angle, c.Side);
            TElementStamps::SetStampsEnabled(true);
            const std::int64_t rowsLaid = TRowStamps::RowsLaid();
            auto laidStar = make();
            const QImage laid = PaintField(*laidStar, c.Dpi, angle, c.Side);
            EXPECT_EQ(laidStar->Fill->ColorCursor(), drawnStar->Fill->ColorCursor());
            EXPECT_EQ(laidStar->Fill->StartIndex(), drawnStar->Fill->StartIndex());
            if (angle == 0) {
                EXPECT_GT(TRowStamps::RowsLaid() - rowsLaid, 50) << "rows laid as pictures";
            }
            const TMove move = LargestMoves(laid, drawn);
            EXPECT_LE(move.Edges, EdgeLevels);
            EXPECT_LE(move.Flat, OverlapLevels);
        }
}

// A dense grid upright on a page of 600 dpi (some 39,000 stars 0.1 mm apart) lays a picture a row
// on the device for all but the rows across the field's edge, makes few of them, and gives the
// pixels it gave element by element through their stamps: within a few levels where edges cross,
// and within one level (a row's rounding to the device's levels) on pixels of one colour all
// round, which the smooth edges of the overlapping elements' outlines cross too.
TEST_F(PatternRowStamps, ADenseGridLaysAPictureARow)
{
    auto rowsOff = DenseStar(PatternWalkTest::ListOf({0xFF2040C0}));
    TRowStamps::SetRowsEnabled(false);
    const QImage stamped = PaintField(*rowsOff, 600, 0, 200);
    TRowStamps::SetRowsEnabled(true);

    auto star = DenseStar(PatternWalkTest::ListOf({0xFF2040C0}));
    const std::int64_t painted = TPatternRepeat::ElementsPainted(), stampsLaid = TElementStamps::StampsLaid(),
                       inRows = TRowStamps::ElementsInRows(), rowsMade = TRowStamps::RowsMade(),
                       rowsLaid = TRowStamps::RowsLaid(), oneByOne = TPatternRepeat::ElementsDrawnOneByOne();
    const QImage laid = PaintField(*star, 600, 0, 200);
    const std::int64_t elements = TPatternRepeat::ElementsPainted() - painted;
    const std::int64_t rows = TRowStamps::RowsLaid() - rowsLaid, made = TRowStamps::RowsMade() - rowsMade;
    // The pictures laid on the device: rows, the stamps of elements not in a row, and the
    // elements drawn.
    const std::int64_t onDevice = rows + (TElementStamps::StampsLaid() - stampsLaid)
        - (TRowStamps::ElementsInRows() - inRows) + (TPatternRepeat::ElementsDrawnOneByOne() - oneByOne);
    ASSERT_GT(elements, 35000);
    // Some 200 rows, a few across each edge drawn otherwise.
    EXPECT_GT(rows, 150);
    EXPECT_LT(made * 3, rows) << made << " rows made for " << rows;
    EXPECT_LT(onDevice * 8, elements) << onDevice << " pictures for " << elements << " elements";
    const TMove move = LargestMoves(laid, stamped);
    EXPECT_LE(move.Edges, 4);
    EXPECT_LE(move.Flat, 1);
}

// Elements that lie apart across the row (a unit between their cells) are
// laid by their own stamps, not as row pictures, which would lay the gaps between them too; their
// pixels are those the element stamps give. At 254 dpi a unit is a pixel: every element of the
// grid takes the same stamp.
TEST_F(PatternRowStamps, ElementsApartAreNotLaidInRows)
{
    const auto make = [] {
        auto star = DenseStar(PatternWalkTest::ListOf({0xFF2040C0}));
        star->DeltaX = star->DeltaY = 1; // their outlines' mitred tips reach across the gap
        return star;
    };
    auto rowsOff = make();
    TRowStamps::SetRowsEnabled(false);
    const QImage stamped = PaintField(*rowsOff, 254, 0, 1200);
    TRowStamps::SetRowsEnabled(true);
    auto star = make();
    const std::int64_t painted = TPatternRepeat::ElementsPainted(), rowsLaid = TRowStamps::RowsLaid(),
                       stampsLaid = TElementStamps::StampsLaid();
    const QImage laid = PaintField(*star, 254, 0, 1200);
    const std::int64_t elements = TPatternRepeat::ElementsPainted() - painted;
    ASSERT_GT(elements, 2000);
    EXPECT_EQ(TRowStamps::RowsLaid() - rowsLaid, 0);
    EXPECT_GT((TElementStamps::StampsLaid() - stampsLaid) * 2, elements) << "elements laid by their own stamps";
    EXPECT_EQ(laid, stamped);
}
