// Grids painted through stamps of their elements give the pixels of elements drawn one by one;
// on a vector page a grid whose vectors would outweigh its pixels goes to the page as pictures.
#include "drawing/PatternStamps.h"

#include "PatternTestSupport.h"
#include "PatternWalkTestSupport.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <new>
#include <set>

namespace {

class PatternStamps : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
    void TearDown() override
    {
        TElementStamps::SetStampsEnabled(true);
        TPatternRepeat::SetPixelsOnVectorPages(true);
    }
};

// A picture of the grid over a field of 64 x 44 units on a white page at dpi (one unit a tenth
// of a millimetre), the world turned by angle about the field's centre, under the field's clip.
// The field lies at (at, at) on the page: 11 cm in, the elements' points round alike; at 10 cm,
// they cross a binary order of magnitude (1024).
QImage Paint(TPatternBasic& pattern, int dpi, float angle, float at = 1100, float width = 64, float height = 44)
{
    const double perUnit = dpi / 254.0;
    const int side = int(std::ceil((std::max(width, height) + 26) * perUnit));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    graphics->ScaleTransform(float(perUnit), float(perUnit));
    graphics->TranslateTransform(13 - at, 23 - at);
    const TGPRectF field{at, at, width, height};
    RotateTransformAt(*graphics, TGPPointF{at + width / 2, at + height / 2}, angle);
    graphics->SetClip(field);
    pattern.Draw(*graphics, field);
    return image;
}

struct TStampCase {
    const char* Name;
    std::function<TPatternPtr()> Make;
    bool Stamped; // upright at 254 dpi, where the grid's steps are whole pixels
};

// Circles of radius 1.2 ringed by five of 0.8 with an outline, 1 unit apart, filled with outer and
// inner.
TPatternPtr RingOfCircles(std::unique_ptr<TPatternFill> outer, std::unique_ptr<TPatternFill> inner)
{
    auto r = std::make_unique<TPatternCircles>();
    r->InnerRadius = 1.2f;
    r->OuterDistance = 0.2f;
    r->OuterRadius = 0.8f;
    r->OuterCount = 5;
    r->DeltaX = r->DeltaY = 1;
    r->OuterFill = std::move(outer);
    r->InnerFill = std::move(inner);
    r->OuterLine->Enabled = true;
    r->OuterLine->Width = 0.2f;
    return PatternWalkTest::Own(std::move(r));
}

std::vector<TStampCase> StampCases()
{
    const ARGB a = 0xFFC02020, b = 0xFF20A040, c = 0xFF2040C0;
    return {
        {"star, gradient, outlined", [] { return PatternWalkTest::Own(PatternWalkTest::FineStar(2)); }, true},
        {"star, colours in order",
         [=] {
             auto s = PatternWalkTest::FineStar(2);
             s->Fill = PatternWalkTest::ListOf({a, b, c});
             return PatternWalkTest::Own(std::move(s));
         },
         true},
        {"star, corner colours at random",
         [=] {
             auto s = PatternWalkTest::FineStar(2);
             s->Fill = PatternWalkTest::ListOf({a, b}, true);
             s->InShape = true;
             s->SetCorners(3);
             return PatternWalkTest::Own(std::move(s));
         },
         true},
        {"circles, colour rings",
         [=] {
             return RingOfCircles(PatternWalkTest::ListOf({a, b, c}), PatternWalkTest::ListOf({c, a}, false, true));
         },
         true},
        // Gradients over a third of a pixel.
        {"flower, petals of thin gradients",
         [] {
             auto f = std::make_unique<TPatternFlower>();
             f->PetalCount = 3;
             f->Radius = 0.6f;
             f->Distance = 0;
             f->PetalLength = 1.2f;
             f->PetalWidth = 0.6f;
             f->PetalLine->Enabled = true;
             f->PetalLine->Width = 0.1f;
             f->DeltaX = f->DeltaY = 0.8f;
             return PatternWalkTest::Own(std::move(f));
         },
         false},
    };
}

// How far a stamped picture lies from the one drawn element by element: the largest channel
// difference (levels of 255) on pixels an edge crosses, and on the others (pixels whose
// neighbourhood of 3 x 3 in the drawn picture is of one colour: inside an element or between them).
struct TStampMove {
    int Edges = 0, Flat = 0;
    int Painted = 0; // pixels the drawn picture paints (not white)
};

TStampMove MoveOf(const QImage& stamped, const QImage& drawn)
{
    TStampMove move;
    const int w = drawn.width(), h = drawn.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb a = stamped.pixel(x, y), b = drawn.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            bool flat = true;
            for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1) && flat; ++v)
                for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1) && flat; ++u)
                    flat = drawn.pixel(u, v) == b;
            int& largest = flat ? move.Flat : move.Edges;
            largest = std::max(largest, d);
            move.Painted += (b & 0xFFFFFF) != 0xFFFFFF;
        }
    return move;
}

double NonWhiteShare(const QImage& picture);

// The colour walks of the pattern's fills and the shared generator.
std::vector<int> WalkOf(TPatternBasic& pattern)
{
    std::vector<int> walk;
    std::vector<TPatternFill*> fills;
    if (auto* star = dynamic_cast<TPatternStar*>(&pattern))
        fills = {star->Fill.get()};
    else if (auto* circles = dynamic_cast<TPatternCircles*>(&pattern))
        fills = {circles->OuterFill.get(), circles->InnerFill.get()};
    for (const TPatternFill* fill : fills) {
        walk.push_back(fill->ColorCursor());
        walk.push_back(fill->StartIndex());
    }
    walk.push_back(int(SharedRandom().generate() & 0x7FFFFFFF));
    return walk;
}

} // namespace

// Elements stamped give the pixels of elements drawn one by one, upright and turned, on screen
// and at print resolutions, and leave the colour walks where drawing leaves them: a stamp is the
// element moved by less than a part of a pixel (the coarsest parting whose moves keep within a few
// levels), so that the pixels its edges cross may differ by up to 16 levels of 255 and no other
// pixel by any. Where the grid's steps are whole pixels one stamp serves many elements.
TEST_F(PatternStamps, StampedGridsPaintAsDrawnOnes)
{
    constexpr int EdgeLevels = 16;
    for (const TStampCase& c : StampCases())
        for (const int dpi : {96, 254, 600})
            for (const float angle : {0.0f, 30.0f}) {
                SCOPED_TRACE(testing::Message() << c.Name << " at " << dpi << " dpi, turned " << angle);
                TElementStamps::SetStampsEnabled(false);
                SeedSharedRandom(5);
                const TPatternPtr drawn = c.Make();
                const QImage direct = Paint(*drawn, dpi, angle);
                const std::vector<int> drawnWalk = WalkOf(*drawn);
                TElementStamps::SetStampsEnabled(true);
                SeedSharedRandom(5);
                const std::int64_t made = TElementStamps::StampsMade(), laid = TElementStamps::StampsLaid();
                const TPatternPtr stamped = c.Make();
                const QImage viaStamps = Paint(*stamped, dpi, angle);
                EXPECT_EQ(WalkOf(*stamped), drawnWalk);
                const std::int64_t newlyLaid = TElementStamps::StampsLaid() - laid;
                if (c.Stamped && dpi == 254 && angle == 0) {
                    // The grid repeats on the pixels: far fewer stamps made than laid.
                    EXPECT_GT(newlyLaid, 20);
                    EXPECT_LT((TElementStamps::StampsMade() - made) * 4, newlyLaid);
                }
                const TStampMove move = MoveOf(viaStamps, direct);
                EXPECT_LE(move.Edges, EdgeLevels);
                EXPECT_EQ(move.Flat, 0);
            }
}

// A grid large enough to be stamped where its steps hold no simple ratio to the pixels (stamps
// of coarse phases, some 4,500 elements at 96 dpi), upright and turned, and crossing a binary order
// of magnitude (1024 units), where its elements' points round otherwise: within 16 levels on the
// pixels edges cross, the same elsewhere. An element of one gradient over its box (the star) is
// stamped upright; one without a gradient upright and turned.
TEST_F(PatternStamps, CoarseStampsMoveOnlyEdgesByAFewLevels)
{
    constexpr int EdgeLevels = 16;
    const ARGB a = 0xFFC02020, b = 0xFF2040C0;
    struct TCoarseCase {
        const char* Name;
        std::function<TPatternPtr()> Make;
        float Side;
        bool StampedTurned;
    };
    const TCoarseCase cases[] = {
        {"star, gradient, outlined",
         [] {
             auto s = PatternWalkTest::FineStar(2);
             s->SetCorners(6);
             return PatternWalkTest::Own(std::move(s));
         },
         330, false},
        {"star, one colour, outlined",
         [=] {
             auto s = PatternWalkTest::FineStar(2);
             s->Fill = PatternWalkTest::ListOf({a});
             return PatternWalkTest::Own(std::move(s));
         },
         330, true},
        {"circles, one colour a ring, outlined",
         [=] { return RingOfCircles(PatternWalkTest::ListOf({a}), PatternWalkTest::ListOf({b})); }, 460, false},
    };
    for (const TCoarseCase& c : cases)
        for (const float angle : {0.0f, 30.0f}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", turned " << angle);
            TElementStamps::SetStampsEnabled(false);
            const TPatternPtr drawn = c.Make();
            const QImage direct = Paint(*drawn, 96, angle, 1000, c.Side, c.Side);
            TElementStamps::SetStampsEnabled(true);
            const std::int64_t painted = TPatternRepeat::ElementsPainted(), laid = TElementStamps::StampsLaid();
            const TPatternPtr stamped = c.Make();
            const QImage viaStamps = Paint(*stamped, 96, angle, 1000, c.Side, c.Side);
            const std::int64_t elements = TPatternRepeat::ElementsPainted() - painted;
            ASSERT_GT(elements, 4000);
            if (angle == 0 || c.StampedTurned) {
                EXPECT_GT((TElementStamps::StampsLaid() - laid) * 4, elements * 3);
            }
            const TStampMove move = MoveOf(viaStamps, direct);
            EXPECT_LE(move.Edges, EdgeLevels);
            EXPECT_EQ(move.Flat, 0);
            EXPECT_GT(move.Painted, int(elements));
        }
}

// A fine grid whose steps hold no simple ratio to the device's pixels (0.5 mm on a screen of
// 96 dpi: stars of a gradient upright, of one colour turned) builds its element's outline and
// strokes once per stamp, not once per element: every element is laid as a stamp but those across
// the field's edge, and the stamps made are a small share of those laid.
TEST_F(PatternStamps, AFineGridBuildsItsElementOncePerStamp)
{
    for (const float angle : {0.0f, 30.0f}) {
        SCOPED_TRACE(angle);
        auto star = PatternWalkTest::FineStar(2);
        star->SetCorners(6);
        if (angle != 0)
            star->Fill = PatternWalkTest::ListOf({0xFF2040C0});
        QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFF);
        const std::int64_t painted = TPatternRepeat::ElementsPainted(),
                           oneByOne = TPatternRepeat::ElementsDrawnOneByOne(), made = TElementStamps::StampsMade(),
                           laid = TElementStamps::StampsLaid();
        {
            QPainter painter(&image);
            auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
            const double perUnit = 96 / 254.0;
            graphics->ScaleTransform(float(perUnit), float(perUnit));
            const TGPRectF field{20, 20, 580, 580};
            RotateTransformAt(*graphics, TGPPointF{310, 310}, angle);
            graphics->SetClip(field);
            star->Draw(*graphics, field);
        }
        const std::int64_t elements = TPatternRepeat::ElementsPainted() - painted;
        const std::int64_t drawn = TPatternRepeat::ElementsDrawnOneByOne() - oneByOne;
        const std::int64_t stamps = TElementStamps::StampsMade() - made;
        ASSERT_GT(elements, 10000);
        EXPECT_EQ(TElementStamps::StampsLaid() - laid + drawn, elements);
        // Those across the field's edge: some four rows round it.
        EXPECT_LT(drawn * 5, elements) << drawn << " of " << elements;
        EXPECT_LT(stamps * 8, elements) << stamps << " stamps for " << elements;
        EXPECT_LT(NonWhiteShare(image), 0.9);
        EXPECT_GT(NonWhiteShare(image), 0.3);
    }
}

// A stamp whose picture cannot have its memory lays its element as it was drawn (and the next
// element of its phase is stamped anew): the same pixels and colour walks, whichever allocation of
// the paint fails once. Where the failures last, the paint is the same or ends for want of memory
// (the elements' own fills, a gradient in bands, take the paint's memory too).
TEST_F(PatternStamps, AStampWithoutMemoryLaysItsElementAsDrawn)
{
    for (const TStampCase& c : StampCases()) {
        if (!c.Stamped)
            continue;
        SCOPED_TRACE(c.Name);
        SeedSharedRandom(5);
        const TPatternPtr whole = c.Make();
        std::int64_t asked = 0;
        QImage free;
        {
            const GpPictureMemory::TScopedBudget count(0, false);
            free = Paint(*whole, 254, 0);
            asked = count.Asked();
        }
        const std::vector<int> walk = WalkOf(*whole);
        ASSERT_GT(asked, 0) << "stamps made";
        const std::set<std::int64_t> failing{1, std::min<std::int64_t>(2, asked), std::max<std::int64_t>(1, asked / 2),
                                             asked};
        for (const bool lasting : {false, true})
            for (const std::int64_t n : failing) {
                SCOPED_TRACE(testing::Message()
                             << (lasting ? "from allocation " : "allocation ") << n << " of " << asked);
                SeedSharedRandom(5);
                const TPatternPtr limited = c.Make();
                const GpPictureMemory::TScopedBudget budget(n, lasting);
                QImage picture;
                try {
                    picture = Paint(*limited, 254, 0);
                } catch (const std::bad_alloc&) {
                    // The elements' own fills take the paint's memory too (a gradient in bands):
                    // where it lasts, the paint may end for want of it.
                    EXPECT_TRUE(lasting) << "a single failure is answered by a slower way";
                    continue;
                }
                EXPECT_GT(budget.Refused(), 0);
                EXPECT_EQ(WalkOf(*limited), walk);
                const TestSupport::ImageDiff diff = TestSupport::CompareImages(picture, free, 0);
                EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
            }
    }
}

namespace {

// The share of the picture's pixels that are not white.
double NonWhiteShare(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return double(n) / (double(picture.width()) * picture.height());
}

// A PDF page of 600 x 600 device pixels (254 dpi, one pixel a tenth of a millimetre) with the
// pattern over a field of side x side units under the field's clip, the world turned by angle
// about the field's centre; the file's bytes.
QByteArray PdfOf(TPatternBasic& pattern, float side = 580, float angle = 0)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        writer.setResolution(254);
        writer.setPageSize(QPageSize(QSizeF(60, 60), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TPagedPrintTarget target(&writer);
        auto graphics = TMyGraphics::CreatePrinter(target, false);
        graphics->SetPageUnit(TUnit::Pixel);
        graphics->SetPageScale(1);
        const TGPRectF field{10, 10, side, side};
        RotateTransformAt(*graphics, TGPPointF{10 + side / 2, 10 + side / 2}, angle);
        graphics->SetClip(field);
        pattern.Draw(*graphics, field);
    }
    return file.data();
}

} // namespace

// A fine grid on a vector page whose elements' vectors would far outweigh the page's pixels (some
// 13,000 outlined stars with a gradient each, several megabytes of page content) goes to the page
// as a picture at the device's resolution: a file of less than a byte a pixel, which shows the
// stars as a raster painting does. A coarse grid stays vectors.
TEST_F(PatternStamps, VectorPageOfAFineGridStaysWithinItsBudget)
{
    auto star = PatternWalkTest::FineStar(2);
    star->Fill = PatternWalkTest::ListOf({0xFF2040C0});
    const double pixels = 600.0 * 600.0;
    ASSERT_GT(double(star->Walk(TGPRectF{10, 10, 580, 580}).Elements()) * star->ElementVectorBytes(),
              3 * pixels * TPatternRepeat::VectorBytesPerPixel);
    const QByteArray fine = PdfOf(*star);
    EXPECT_LT(double(fine.size()), pixels * TPatternRepeat::VectorBytesPerPixel);
    EXPECT_TRUE(fine.contains("/Subtype /Image"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(TestSupport::ToolFound("pdftoppm"));
    QFile pdf(dir.filePath(QStringLiteral("fine.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(fine);
    pdf.close();
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "254", "-png", "-singlefile", pdf.fileName(), dir.filePath("page")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage page = QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(page.isNull());
    // The page shows the stars as a raster painting of the same grid does.
    QImage raster(600, 600, QImage::Format_ARGB32_Premultiplied);
    raster.fill(0xFFFFFFFF);
    {
        QPainter painter(&raster);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        const TGPRectF field{10, 10, 580, 580};
        graphics->SetClip(field);
        auto same = PatternWalkTest::FineStar(2);
        same->Fill = PatternWalkTest::ListOf({0xFF2040C0});
        same->Draw(*graphics, field);
    }
    // (A viewer may place a picture a pixel aside: blocks of five by five stars are compared.)
    const QImage pageBlocks = page.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage rasterBlocks =
        raster.convertToFormat(QImage::Format_ARGB32).scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const TestSupport::ImageDiff diff = TestSupport::CompareImages(pageBlocks, rasterBlocks, 6);
    EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
    EXPECT_GT(NonWhiteShare(raster), 0.2);

    auto coarse = PatternWalkTest::FineStar(40);
    coarse->Fill = PatternWalkTest::ListOf({0xFF2040C0});
    const QByteArray vectors = PdfOf(*coarse);
    EXPECT_FALSE(vectors.contains("/Subtype /Image"));
}

// Elements that go to a vector page as vectors with a gradient each, the page turned against
// them: each gradient reaches the page as one shading over its element, not repeated over the
// page's width (a PDF writer repeats a gradient as often as its length fits the page, for each
// element: a fine turned grid printed whole took gigabytes).
TEST_F(PatternStamps, GradientOfEachElementReachesAVectorPageOnce)
{
    TPatternRepeat::SetPixelsOnVectorPages(false);
    for (const float angle : {0.0f, 30.0f}) {
        SCOPED_TRACE(angle);
        auto star = PatternWalkTest::FineStar(3);
        ASSERT_EQ(star->Fill->Kind, pfkGradient);
        const auto elements = double(star->Walk(TGPRectF{10, 10, 200, 200}).Elements());
        ASSERT_GT(elements, 500);
        const QByteArray pdf = PdfOf(*star, 200, angle);
        EXPECT_GE(double(pdf.count("/ShadingType")), elements * 0.9);
        EXPECT_LT(double(pdf.size()), 2000 * elements);
    }
}
