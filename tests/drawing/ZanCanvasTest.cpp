// The banded off-screen canvas: unit factors, band sizes, pens and paths, and pixel probes that
// every band reaches the target.
#include "drawing/ZanCanvas.h"

#include "TestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using TestSupport::PixelAt;

QImage Target(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(0xFF808080);
    return image;
}

TEST(ZanCanvas, UnitFactorsAndConversions)
{
    TZanCanvas pixels(0), tenths(1), hundredths(2);
    pixels.BeginDraw(100, 100, 300, clWhite);
    EXPECT_EQ(pixels.PixelsPerUnit(), 1);
    EXPECT_EQ(pixels.UnitsPerPixel(), 1);
    EXPECT_EQ(pixels.UnitsToPixels(2.5), 2); // halves to even
    EXPECT_EQ(pixels.UnitsToPixels(3.5), 4);
    tenths.BeginDraw(100, 100, 254, clWhite);
    EXPECT_DOUBLE_EQ(tenths.PixelsPerUnit(), 1);
    EXPECT_DOUBLE_EQ(tenths.PixelsPerPoint(), 254 / 72.0);
    hundredths.BeginDraw(100, 100, 254, clWhite);
    EXPECT_DOUBLE_EQ(hundredths.PixelsPerUnit(), 0.1);
    EXPECT_DOUBLE_EQ(hundredths.UnitsPerPixel(), 10);
    EXPECT_EQ(hundredths.UnitsToPixels(1234), 123);

    // Coordinates count from the origin.
    TZanCanvas c(1);
    c.BeginDrawAt(100, 50, 600, 400, 254, clWhite);
    EXPECT_EQ(c.XToBand(150), 50);
    EXPECT_EQ(c.YToBand(40), -10);
    TRect r;
    c.RectToBand(100, 50, 700, 450, r);
    EXPECT_EQ(r, (TRect{0, 0, 600, 400}));
}

TEST(ZanCanvas, BandSizes)
{
    // 600 x 150 / 254 = 354.33 and 100 x 150 / 254 = 59.06, rounded.
    TZanCanvas c(1, 1ull << 30);
    c.BeginDraw(600, 100, 150, clNone);
    EXPECT_EQ(c.SurfaceWidthPx(), 354);
    EXPECT_EQ(c.SurfaceHeightPx(), 59);
    EXPECT_EQ(c.BandWidth(), 354);
    EXPECT_EQ(c.BandHeight(), 59);
    TZanCanvas wide(0, 1ull << 30);
    wide.BeginDraw(20000, 100, 96, clNone);
    EXPECT_EQ(wide.BandWidth(), 5000); // halved twice
    EXPECT_EQ(wide.BandHeight(), 100);

    struct TCase {
        int width, height;
        std::uint64_t budget;
        int bandWidth, bandHeight;
    };
    const TCase cases[] = {
        {8000, 11184, 64ull << 20, 8000, 2796}, // 512 MB of memory: 2796 is the first height that fits
        {8191, 10, 1ull << 30, 8191, 10},
        {8192, 10, 1ull << 30, 4096, 10},
        {100, 100, 3000, 100, 6},
        {0, 0, 1000, 1, 1},
        {2147483647, 2147483647, 64ull << 20, 8191, 2047},
    };
    for (const TCase& t : cases) {
        int w = 0, h = 0;
        TZanCanvas::CalcBandSize(t.width, t.height, t.budget, w, h);
        EXPECT_EQ(w, t.bandWidth) << t.width << " x " << t.height;
        EXPECT_EQ(h, t.bandHeight) << t.width << " x " << t.height;
    }
    // Without a budget given: an eighth of the physical memory.
    EXPECT_GT(TZanCanvas(0).MemoryBudget(), 1000000u);
}

TEST(ZanCanvas, IdleCallsDoNothing)
{
    TZanCanvas c(0);
    EXPECT_FALSE(c.Active());
    EXPECT_EQ(c.GetDC(), nullptr);
    c.SetPen(3, TColor(0x0000FF), GdiPenStyle::Solid);
    c.MoveTo(1, 1);
    c.BeginPath();
    c.EndPath();
    c.StrokePath();
    QImage target = Target(20, 20);
    {
        QPainter p(&target);
        c.DrawTo(p, TRect{0, 0, 20, 20});
    }
    EXPECT_EQ(PixelAt(target, 10, 10), 0xFF808080u);
    c.BeginDraw(10, 10, 96, clWhite);
    EXPECT_TRUE(c.Active());
    EXPECT_NE(c.GetDC(), nullptr);
    c.EndBand();
    EXPECT_FALSE(c.Active());
    EXPECT_EQ(c.GetDC(), nullptr);
}

TEST(ZanCanvas, BackgroundAndStretchIntoTheTarget)
{
    for (TColor background : {clNone, TColor(0x0000FF)}) {
        TZanCanvas c(0);
        c.BeginDraw(50, 50, 96, background);
        QImage target = Target(120, 120);
        {
            QPainter p(&target);
            c.DrawTo(p, TRect{10, 10, 110, 110});
        }
        EXPECT_FALSE(c.Active());
        const unsigned expected = background == clNone ? 0xFFFFFFFFu : 0xFFFF0000u;
        EXPECT_EQ(PixelAt(target, 10, 10), expected);
        EXPECT_EQ(PixelAt(target, 109, 109), expected);
        EXPECT_EQ(PixelAt(target, 9, 9), 0xFF808080u);
        EXPECT_EQ(PixelAt(target, 110, 110), 0xFF808080u);
    }
}

TEST(ZanCanvas, PathsAndPolylinesFromThePenPosition)
{
    for (bool stroke : {false, true}) {
        TZanCanvas c(0);
        c.BeginDraw(60, 60, 96, clWhite);
        c.SetPen(4, clBlack, GdiPenStyle::Solid | GdiPenStyle::EndCapFlat);
        c.MoveTo(10, 10);
        c.BeginPath();
        PolylineToCanvas(*c.GetDC(), {{50, 10}, {50, 50}});
        c.EndPath();
        if (stroke)
            c.StrokePath();
        EXPECT_EQ(c.GetDC()->PenPos(), (TPoint{50, 50}));
        QImage target = Target(60, 60);
        {
            QPainter p(&target);
            c.DrawTo(p, TRect{0, 0, 60, 60});
        }
        EXPECT_EQ(PixelAt(target, 30, 10), stroke ? 0xFF000000u : 0xFFFFFFFFu);
        EXPECT_EQ(PixelAt(target, 50, 30), stroke ? 0xFF000000u : 0xFFFFFFFFu);
        EXPECT_EQ(PixelAt(target, 30, 30), 0xFFFFFFFFu);
    }
    // Outside a path bracket lines are drawn at once.
    TZanCanvas c(0);
    c.BeginDraw(60, 60, 96, clWhite);
    c.SetPen(2, TColor(0x00FF00), GdiPenStyle::Solid);
    c.MoveTo(5, 30);
    c.GetDC()->LineTo(55, 30);
    QImage target = Target(60, 60);
    {
        QPainter p(&target);
        c.DrawTo(p, TRect{0, 0, 60, 60});
    }
    EXPECT_EQ(PixelAt(target, 30, 30), 0xFF00FF00u);
}

// A surface of 16,400 x 20 pixels in bands of 4100 x 5: sixteen bands, each of which must show.
TEST(ZanCanvas, EveryBandReachesTheTarget)
{
    TZanCanvas c(0, 4100 * 5 * 3);
    c.BeginDraw(16400, 20, 96, clWhite);
    ASSERT_EQ(c.BandWidth(), 4100);
    ASSERT_EQ(c.BandHeight(), 5);
    const TColor colours[] = {clBlack, TColor(0x0000FF), TColor(0x00FF00), TColor(0xFF0000)};
    // One horizontal line in each row of bands, one vertical in each column of bands.
    for (int i = 0; i < 4; ++i) {
        c.SetPen(1, colours[i], GdiPenStyle::Solid | GdiPenStyle::EndCapFlat);
        c.MoveTo(0, i * 5 + 2);
        c.GetDC()->LineTo(16400, i * 5 + 2);
        c.MoveTo(i * 4100 + 2000, 0);
        c.GetDC()->LineTo(i * 4100 + 2000, 20);
    }
    QImage target = Target(16400, 20);
    {
        QPainter p(&target);
        c.DrawTo(p, TRect{0, 0, 16400, 20});
    }
    const unsigned argb[] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int i = 0; i < 4; ++i)
        for (int band = 0; band < 4; ++band) {
            EXPECT_EQ(PixelAt(target, band * 4100 + 1000, i * 5 + 2), argb[i]) << "row " << i << " band " << band;
            EXPECT_EQ(PixelAt(target, i * 4100 + 2000, band * 5 + 4), argb[i]) << "column " << i << " band " << band;
        }
    EXPECT_EQ(PixelAt(target, 3000, 0), 0xFFFFFFFFu);
}

// A large surface shown small is drawn at the target's resolution, scaled.
TEST(ZanCanvas, LargeSurfaceInASmallTarget)
{
    TZanCanvas c(2, 64ull << 20);
    c.BeginDraw(100000, 100000, 600, clWhite); // 1 m square: 23,622 pixels each way
    EXPECT_EQ(c.SurfaceWidthPx(), 23622);
    c.SetPen(5000, clBlack, GdiPenStyle::Solid | GdiPenStyle::EndCapFlat);
    c.MoveTo(0, 75000);
    c.GetDC()->LineTo(c.XToBand(100000), c.YToBand(75000));
    QImage target = Target(100, 100);
    QElapsedTimer timer;
    timer.start();
    {
        QPainter p(&target);
        c.DrawTo(p, TRect{0, 0, 100, 100});
    }
    EXPECT_LT(timer.elapsed(), 5000);
    // The line lies across the lower quarter, 5 % of the height thick.
    EXPECT_EQ(qGray(PixelAt(target, 50, 75)), 0);
    EXPECT_EQ(qGray(PixelAt(target, 5, 75)), 0);
    EXPECT_EQ(qGray(PixelAt(target, 95, 75)), 0);
    EXPECT_EQ(PixelAt(target, 50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(target, 50, 90), 0xFFFFFFFFu);
}

TEST(ZanCanvas, AbsurdSizesNeitherHangNorCrash)
{
    TZanCanvas c(0, 64ull << 20);
    c.BeginDraw(1e15, 1e15, 0, clWhite);
    c.SetPen(1e12, clBlack, GdiPenStyle::Solid);
    c.MoveTo(-1e300, 1e300);
    c.GetDC()->LineTo(c.XToBand(1e300), c.YToBand(-1e300));
    QImage target = Target(40, 40);
    QElapsedTimer timer;
    timer.start();
    {
        QPainter p(&target);
        c.DrawTo(p, TRect{0, 0, 40, 40});
    }
    EXPECT_LT(timer.elapsed(), 5000);
    c.BeginDraw(-10, NAN, 96, clWhite);
    {
        QPainter p(&target);
        c.DrawTo(p, TRect{0, 0, 40, 40});
    }
    EXPECT_FALSE(c.Active());
}

TEST(ZanCanvas, PenStyleBits)
{
    struct TCase {
        int style;
        Qt::PenStyle pen;
        Qt::PenCapStyle cap;
        Qt::PenJoinStyle join;
    };
    const TCase cases[] = {
        {GdiPenStyle::Solid, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin},
        {GdiPenStyle::Dash | GdiPenStyle::EndCapFlat, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin},
        {GdiPenStyle::Dot | GdiPenStyle::EndCapSquare | GdiPenStyle::JoinMiter, Qt::DotLine, Qt::SquareCap,
         Qt::MiterJoin},
        {GdiPenStyle::DashDot | GdiPenStyle::JoinBevel, Qt::DashDotLine, Qt::RoundCap, Qt::BevelJoin},
        {GdiPenStyle::DashDotDot | GdiPenStyle::Geometric, Qt::DashDotDotLine, Qt::RoundCap, Qt::RoundJoin},
        {GdiPenStyle::Null, Qt::NoPen, Qt::RoundCap, Qt::RoundJoin},
        {GdiPenStyle::InsideFrame, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin},
    };
    for (const TCase& c : cases) {
        const QPen pen = GdiPen(c.style, 3, Qt::red);
        EXPECT_EQ(pen.style(), c.pen) << c.style;
        EXPECT_EQ(pen.capStyle(), c.cap) << c.style;
        EXPECT_EQ(pen.joinStyle(), c.join) << c.style;
        EXPECT_EQ(pen.width(), 3);
    }
}

} // namespace
