// A paint whose memory runs out is correct or slower, or it ends saying so, and never draws
// anything twice: for each way the drawing layer paints through pictures of its own (the layer of
// a clip of many figures, whole or recorded and laid in bands, ending in a drawing or as the
// graphics ends; a drawing painted as pixels; a path gradient painted band by band; a paint
// through the area of many copies, in bands, by runs of overlapping copies, and through copies the
// clip cuts), the n-th allocation of the paint fails, once or from then on, for every n the paint
// asks for: the picture is the paint's own with memory to spare (to the rounding of smaller
// bands), or the paint reports the shortage (std::bad_alloc, or a shortage noted as the graphics
// ended) and no pixel holds more paint than it would have (every drawing is of one translucent
// colour over white, so that a drawing laid twice darkens its pixels). Qt's fills keep their
// threads.
#include "MetafileProbes.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpMaskFigures.h"
#include "platform/gdiplus/GpMaskPaint.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <numbers>
#include <string>
#include <vector>

using MetafileProbes::White;

namespace {

constexpr int Width = 240, Height = 200;
// One colour, translucent (its pixels darken where it is laid again).
constexpr ARGB Ink = 0x701E50A0;

// The figures of a grid of 5-pixel cells, 40 to a row (a curved star in every cell, an ellipse
// in every fourth): more than a clip of many figures takes.
TGPGraphicsPath ManyFigures(int rows)
{
    TGPGraphicsPath path(TFillMode::Alternate);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 40; ++column) {
            const float x = 2.5f + 5 * float(column), y = 2.5f + 5 * float(row);
            const TGPPointF top{x, y - 1.5f}, right{x + 1.5f, y + 1.2f}, left{x - 1.5f, y + 1.2f}, c{x, y};
            path.StartFigure();
            path.AddBezier(top, c, c, right);
            path.AddBezier(right, TGPPointF{x, y + 2}, TGPPointF{x, y + 2}, left);
            path.AddBezier(left, c, c, top);
            path.CloseFigure();
            if (column % 4 == 0)
                path.AddEllipse(TGPRectF{x, y - 1.2f, 1.5f, 2.4f});
        }
    return path;
}

// Three overlapping drawings of the ink: a rectangle, an ellipse, a thick line.
void DrawInk(TGPGraphics& g)
{
    const TGPSolidBrush ink(Ink);
    g.FillRectangle(&ink, TGPRectF{0, 0, 200, 180});
    g.FillEllipse(&ink, TGPRectF{30, 20, 140, 120});
    const TGPPen pen(Ink, 9);
    g.DrawLine(&pen, 5.0f, 170.0f, 190.0f, 10.0f);
}

// The world turned a little about the picture's middle, smoothed or not.
void SetWorld(TGPGraphics& g, bool antialias)
{
    g.SetSmoothingMode(antialias ? TSmoothingMode::AntiAlias : TSmoothingMode::None);
    g.TranslateTransform(Width / 2.0f, Height / 2.0f);
    g.RotateTransform(12);
    g.TranslateTransform(-100, -90);
}

// A five-pointed star of curves with a ring round it, about the origin.
TGPGraphicsPath Element(float radius)
{
    TGPGraphicsPath path(TFillMode::Alternate);
    path.StartFigure();
    for (int k = 0; k < 5; ++k) {
        const double a = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 5, step = 2 * std::numbers::pi / 5;
        const TGPPointF p{float(radius * std::cos(a)), float(radius * std::sin(a))};
        const TGPPointF q{float(radius * std::cos(a + step)), float(radius * std::sin(a + step))};
        const TGPPointF i{float(0.3 * radius * std::cos(a + step / 2)), float(0.3 * radius * std::sin(a + step / 2))};
        path.AddBezier(p, i, i, q);
    }
    path.CloseFigure();
    path.AddEllipse(TGPRectF{-0.7f * radius, -0.7f * radius, 1.4f * radius, 1.4f * radius});
    return path;
}

// A six-cornered star of lines about the origin.
TGPGraphicsPath Star(float radius)
{
    TGPGraphicsPath path(TFillMode::Alternate);
    std::vector<TGPPointF> corners;
    for (int k = 0; k < 12; ++k) {
        const double a = k * std::numbers::pi / 6, r = k % 2 == 0 ? radius : radius / 2;
        corners.push_back(TGPPointF{float(r * std::cos(a)), float(r * std::sin(a))});
    }
    path.AddPolygon(corners.data(), int(corners.size()));
    return path;
}

std::vector<TGPPointF> Centres(float step)
{
    std::vector<TGPPointF> centres;
    for (float y = 3; y < 180; y += step)
        for (float x = 3; x < 200; x += step)
            centres.push_back(TGPPointF{x, y});
    return centres;
}

// A way of painting, on a picture of the ink's white background.
struct TPaintCase {
    const char* Name;
    std::function<void(QImage&)> Paint;
    // The levels a paint in smaller bands may differ by.
    int Levels = 1;
};

void UnderClipOfManyFigures(QImage& image, bool antialias, bool endsInADrawing)
{
    QPainter painter(&image);
    TGPGraphics g(&painter);
    SetWorld(g, antialias);
    const TGPGraphicsPath figures = ManyFigures(27);
    g.SetClip(&figures);
    DrawInk(g);
    // The layer is laid as the clip changes, or as the graphics ends.
    if (endsInADrawing)
        g.ResetClip();
}

// The paint on the picture in the turned world, smoothed, given the ellipse of the field.
void OnTheEllipse(QImage& image, const std::function<void(TGPGraphics&, const TGPGraphicsPath&)>& paint)
{
    QPainter painter(&image);
    TGPGraphics g(&painter);
    SetWorld(g, true);
    TGPGraphicsPath field;
    field.AddEllipse(TGPRectF{0, 0, 200, 180});
    paint(g, field);
}

const TPaintCase PaintCases[] = {
    {"clip layer, one picture", [](QImage& image) { UnderClipOfManyFigures(image, true, true); }},
    {"clip layer, one picture, aliased", [](QImage& image) { UnderClipOfManyFigures(image, false, true); }},
    {"clip layer, laid as the graphics ends", [](QImage& image) { UnderClipOfManyFigures(image, true, false); }},
    {"clip layer, recorded and laid in bands",
     [](QImage& image) {
         const GpPictureMemory::TScopedLimits bands({Width * 23, INT64_MAX});
         UnderClipOfManyFigures(image, true, true);
     }},
    {"clip layer in bands, laid as the graphics ends",
     [](QImage& image) {
         const GpPictureMemory::TScopedLimits bands({Width * 23, INT64_MAX});
         UnderClipOfManyFigures(image, true, false);
     }},
    {"drawing painted as pixels",
     [](QImage& image) {
         OnTheEllipse(image, [](TGPGraphics& g, const TGPGraphicsPath& field) {
             g.SetClip(&field);
             g.DrawAsPixels(DrawInk, Width * 31);
         });
     }},
    {"path gradient in bands",
     [](QImage& image) {
         OnTheEllipse(image, [](TGPGraphics& g, const TGPGraphicsPath& field) {
             TGPPathGradientBrush brush(&field);
             brush.SetCenterColor(0xC01E50A0);
             ARGB around = 0x301E50A0;
             int one = 1;
             brush.SetSurroundColors(&around, one);
             g.FillPath(&brush, &field);
         });
     }},
    {"through copies in bands",
     [](QImage& image) {
         GpInternal::SetMaskBandPixels(Width * 19);
         OnTheEllipse(image, [](TGPGraphics& g, const TGPGraphicsPath& field) {
             g.SetClip(&field);
             EXPECT_TRUE(g.PaintThroughCopies(Element(2.2f), Centres(5.3f), TGPRectF{0, 0, 200, 180}, DrawInk));
         });
         GpInternal::SetMaskBandPixels(0);
     }},
    {"through runs of overlapping copies",
     [](QImage& image) {
         // (Runs pay for millions of copies; these few take them all the same.)
         struct TRuns {
             TRuns() { GpInternal::TCopiesMask::SetRunsAlways(true); }
             ~TRuns() { GpInternal::TCopiesMask::SetRunsAlways(false); }
         } runs;
         OnTheEllipse(image, [](TGPGraphics& g, const TGPGraphicsPath& field) {
             g.SetClip(&field);
             EXPECT_TRUE(g.PaintThroughCopies(Star(4.5f), Centres(3.3f), TGPRectF{0, 0, 200, 180}, DrawInk));
             if (GpInternal::LastMaskReport().Figures > 0)
                 EXPECT_LT(GpInternal::LastMaskReport().Laid * 3, GpInternal::LastMaskReport().Figures);
         });
     }},
    {"through copies the clip cuts",
     [](QImage& image) {
         QPainter painter(&image);
         TGPGraphics g(&painter);
         SetWorld(g, true);
         // A turned rectangle (no curves): the copies across its edges are cut by the path
         // operation.
         TGPGraphicsPath field;
         const TGPPointF corners[4] = {{10, 30}, {190, 5}, {195, 150}, {20, 175}};
         field.AddPolygon(corners, 4);
         g.SetClip(&field);
         EXPECT_TRUE(g.PaintThroughCopies(Element(2.2f), Centres(5.3f), TGPRectF{0, 0, 200, 180}, DrawInk));
     }},
};

QImage Blank()
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(White);
    return image;
}

struct TOutcome {
    QImage Picture;
    bool OutOfMemory = false;
    std::int64_t Asked = 0, Refused = 0;
};

// The paint with the failAt-th allocation failing (and every later one when lasting; 0: none).
TOutcome PaintUnder(const TPaintCase& paint, std::int64_t failAt, bool lasting)
{
    TOutcome outcome;
    outcome.Picture = Blank();
    const GpPictureMemory::TScopedBudget budget(failAt, lasting);
    try {
        paint.Paint(outcome.Picture);
    } catch (const std::bad_alloc&) {
        outcome.OutOfMemory = true;
    }
    GpInternal::SetMaskBandPixels(0);
    outcome.OutOfMemory = GpPictureMemory::TakeShortage() || outcome.OutOfMemory;
    outcome.Asked = budget.Asked();
    outcome.Refused = budget.Refused();
    return outcome;
}

// Pixels with more ink than the whole paint gives them (in any channel, beyond the levels).
int MoreInk(const QImage& picture, const QImage& whole, int levels)
{
    int more = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb p = picture.pixel(x, y), w = whole.pixel(x, y);
            more += qRed(p) < qRed(w) - levels || qGreen(p) < qGreen(w) - levels || qBlue(p) < qBlue(w) - levels;
        }
    return more;
}

int Inked(const QImage& picture)
{
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixel(x, y) != White;
    return inked;
}

// The allocations to fail: every one of a paint that asks for few, else the first and last ones and
// some between.
std::vector<std::int64_t> FailPoints(std::int64_t asked)
{
    std::vector<std::int64_t> points;
    for (std::int64_t n = 1; n <= asked + 1; ++n)
        if (asked <= 48 || n <= 16 || n > asked - 8 || n % std::max<std::int64_t>(1, asked / 24) == 0)
            points.push_back(n);
    return points;
}

} // namespace

TEST(GpPaintMemory, EveryFailedAllocationPaintsTheSameOrReportsWithoutDrawingTwice)
{
    for (const TPaintCase& paint : PaintCases) {
        SCOPED_TRACE(paint.Name);
        const TOutcome whole = PaintUnder(paint, 0, false);
        ASSERT_FALSE(whole.OutOfMemory);
        ASSERT_GT(Inked(whole.Picture), 2000);
        ASSERT_GT(whole.Asked, 0) << "the paint takes its memory through the paint's memory";
        int same = 0, reported = 0;
        for (const bool lasting : {false, true})
            for (const std::int64_t n : FailPoints(whole.Asked)) {
                SCOPED_TRACE(std::string(lasting ? "from allocation " : "allocation ") + std::to_string(n) + " of "
                             + std::to_string(whole.Asked));
                const TOutcome limited = PaintUnder(paint, n, lasting);
                if (limited.OutOfMemory) {
                    ++reported;
                    EXPECT_EQ(MoreInk(limited.Picture, whole.Picture, paint.Levels), 0) << "a drawing laid twice";
                    continue;
                }
                ++same;
                const auto diff = TestSupport::CompareImages(limited.Picture, whole.Picture, paint.Levels);
                EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
            }
        // Failures both answered by a slower way and reported.
        EXPECT_GT(same, 0);
        EXPECT_GT(reported, 0);
    }
}

// Without any memory of its own the paint reports the shortage and lays nothing.
TEST(GpPaintMemory, NoMemoryAtAllReportsAndLaysNothing)
{
    for (const TPaintCase& paint : PaintCases) {
        SCOPED_TRACE(paint.Name);
        const TOutcome none = PaintUnder(paint, 1, true);
        EXPECT_TRUE(none.OutOfMemory);
        EXPECT_GT(none.Refused, 0);
        EXPECT_EQ(MoreInk(none.Picture, Blank(), 0), 0);
    }
}

namespace {

// The threads of Qt's global pool that are alive now.
int PoolThreads()
{
    int threads = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
            ++threads;
    }
    return threads;
}

// A fill Qt's raster engine hands to its pool: a turned texture over a large picture.
void LargeTextureFill()
{
    QImage image(1500, 1500, QImage::Format_ARGB32_Premultiplied);
    QImage texture(64, 64, QImage::Format_ARGB32_Premultiplied);
    texture.fill(0xFF2060C0);
    QPainter painter(&image);
    QBrush brush(texture);
    brush.setTransform(QTransform().rotate(20).scale(1.3, 1.3));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(image.rect(), brush);
}

} // namespace

// A fill never waits for a thread the pool has to start (which, without the address space for its
// stack, would never run): a graphics keeps the pool's threads, and neither a fill nor holding the
// pool to one thread for a while starts or ends one.
TEST(GpPaintMemory, FillsFindThePoolsThreadsStarted)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    {
        QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        const TGPGraphics g(&painter);
    }
    EXPECT_LT(pool->expiryTimeout(), 0) << "no thread expires";
    // (A thread names itself once it runs.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return PoolThreads() == pool->maxThreadCount(); }, 5000));
    const int threads = PoolThreads();
    LargeTextureFill();
    EXPECT_EQ(PoolThreads(), threads);
    const int most = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    LargeTextureFill();
    pool->setMaxThreadCount(most);
    LargeTextureFill();
    EXPECT_EQ(PoolThreads(), threads);
}
