// Shortcuts of the clip must paint as the general way does: a fill whose polygon holds the whole
// clip area paints that area directly instead of through the painter's clip; an area under the
// alternate rule is taken out of a rectangular clip by adding its figures; outlined paths fill
// alike by either rule until they are changed; a large area is filled in parts lying apart; a
// turned rectangle, or any convex polygon, is cut from a path of many figures along its edges,
// also when a cut before left it open or with a corner repeated or on a side, as a turned table's
// clips are cut one by another; a clip of many figures reaches a raster device through its
// coverage with the pixels of the painter's clip.
#include "MetafileProbes.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

using MetafileProbes::White;

namespace {


// Clip areas that are hard to get right: overlapping figures under the winding rule, holes
// under the alternate rule, curves, a turned world.
struct TClipCase {
    const char* Name;
    std::function<void(TGPGraphicsPath&)> Build;
    float Turn; // degrees of world rotation
};

const TClipCase ClipCases[] = {
    {"OverlappingWinding",
     [](TGPGraphicsPath& p) {
         p.SetFillMode(TFillMode::Winding);
         p.AddEllipse(TGPRectF{10, 10, 50, 40});
         p.AddEllipse(TGPRectF{35, 20, 50, 40});
         const TGPPointF star[5] = {{20, 70}, {50, 15}, {80, 70}, {12, 35}, {88, 35}};
         p.AddPolygon(star, 5);
     },
     0},
    {"HolesAlternate",
     [](TGPGraphicsPath& p) {
         p.SetFillMode(TFillMode::Alternate);
         p.AddRectangle(TGPRectF{8, 8, 80, 60});
         p.AddEllipse(TGPRectF{20, 18, 30, 40});
         p.AddRectangle(TGPRectF{30, 30, 8, 8}); // an island in the hole
         p.AddEllipse(TGPRectF{55, 15, 25, 25});
     },
     0},
    {"TurnedCurves",
     [](TGPGraphicsPath& p) {
         p.SetFillMode(TFillMode::Winding);
         p.AddBezier(TGPPointF{-30, 0}, TGPPointF{-10, -50}, TGPPointF{20, 40}, TGPPointF{35, -5});
         p.AddLine(TGPPointF{35, -5}, TGPPointF{0, 25});
         p.CloseFigure();
         p.AddEllipse(TGPRectF{-20, -20, 25, 18});
     },
     27.5f},
};

struct TBrushCase {
    const char* Name;
    std::function<std::unique_ptr<TGPBrush>()> Make;
};

const TBrushCase BrushCases[] = {
    {"TranslucentSolid", [] { return std::make_unique<TGPSolidBrush>(0x80C02040); }},
    {"LinearGradient",
     [] {
         return std::make_unique<TGPLinearGradientBrush>(TGPPointF{-40, 0}, TGPPointF{90, 30}, 0xFFFF0000, 0x600000FF);
     }},
    {"Hatch", [] { return std::make_unique<TGPHatchBrush>(THatchStyle::DiagonalCross, 0xFF008000, 0x4000FFFF); }},
};

// Draws the clip case and fills the rectangle through it. With clipFirst, a fill that misses
// the clip area sets the clip up in the painter before, so that the rectangle is painted
// through the painter's clip.
QImage Paint(const TClipCase& clip, const TBrushCase& brushCase, bool antialias, const TGPRectF& fill, bool clipFirst)
{
    TGPBitmap bitmap(100, 80, TPixelFormat::Format32bppPARGB);
    {
        TGPGraphics g(&bitmap);
        g.Clear(White);
        g.SetSmoothingMode(antialias ? TSmoothingMode::AntiAlias : TSmoothingMode::None);
        if (clip.Turn != 0) {
            g.TranslateTransform(50, 40);
            g.RotateTransform(clip.Turn);
        }
        TGPGraphicsPath area;
        clip.Build(area);
        g.SetClip(&area);
        if (clipFirst) {
            TGPSolidBrush none(0x00000000);
            g.FillRectangle(&none, TGPRectF{fill.X, fill.Y, 1, 1});
        }
        const auto brush = brushCase.Make();
        EXPECT_EQ(g.FillRectangle(brush.get(), fill), TStatus::Ok);
    }
    return bitmap.Image().copy();
}

TEST(GpClipShortcut, CoveringFillPaintsAsThroughTheClip)
{
    for (const TClipCase& clip : ClipCases) {
        for (const TBrushCase& brush : BrushCases) {
            for (const bool antialias : {true, false}) {
                SCOPED_TRACE(std::string(clip.Name) + " " + brush.Name + (antialias ? " smooth" : " aliased"));
                // Holds the clip area, turned or not.
                const TGPRectF fill = clip.Turn != 0 ? TGPRectF{-60, -50, 120, 100} : TGPRectF{2, 2, 96, 76};
                const QImage direct = Paint(clip, brush, antialias, fill, false);
                const QImage through = Paint(clip, brush, antialias, fill, true);
                const auto diff = TestSupport::CompareImages(direct, through, 0);
                EXPECT_FALSE(diff.sizeMismatch);
                EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
                // Something was painted, and not everywhere.
                EXPECT_NE(direct, QImage(direct.size(), direct.format()));
                int white = 0, painted = 0;
                for (int y = 0; y < direct.height(); ++y)
                    for (int x = 0; x < direct.width(); ++x)
                        (direct.pixel(x, y) == White ? white : painted)++;
                EXPECT_GT(white, 500);
                EXPECT_GT(painted, 500);
            }
        }
    }
}

TEST(GpClipShortcut, HoleAndOutsideStayUnpainted)
{
    const QImage img = Paint(ClipCases[1], BrushCases[0], true, TGPRectF{2, 2, 96, 76}, false);
    EXPECT_EQ(img.pixel(35, 50), White); // in the hole
    EXPECT_NE(img.pixel(33, 33), White); // the island
    EXPECT_NE(img.pixel(12, 12), White); // the frame
    EXPECT_EQ(img.pixel(95, 75), White); // outside the clip
    EXPECT_EQ(img.pixel(67, 27), White); // the second figure is a hole under the alternate rule
}

TEST(GpClipShortcut, FillNotHoldingTheClipPaintsOnlyTheOverlap)
{
    // The rectangle covers the left part of the clip area only.
    for (const bool clipFirst : {false, true}) {
        const QImage img = Paint(ClipCases[1], BrushCases[0], true, TGPRectF{2, 2, 40, 76}, clipFirst);
        EXPECT_NE(img.pixel(12, 12), White);
        EXPECT_EQ(img.pixel(60, 60), White); // in the clip area, beyond the rectangle
        EXPECT_EQ(img.pixel(35, 50), White);
    }
}

// Overlapping figures with holes and an island, merged by Outline.
TGPGraphicsPath OutlinedShapes()
{
    TGPGraphicsPath p(TFillMode::Winding);
    p.AddEllipse(TGPRectF{10, 10, 50, 50});
    p.AddEllipse(TGPRectF{40, 15, 45, 45});
    p.AddRectangle(TGPRectF{25, 25, 12, 12});
    TGPGraphicsPath ring(TFillMode::Alternate);
    ring.AddRectangle(TGPRectF{60, 45, 30, 28});
    ring.AddRectangle(TGPRectF{66, 51, 18, 16});
    ring.AddRectangle(TGPRectF{72, 57, 6, 4});
    ring.Outline(nullptr, 0.1f);
    p.Outline(nullptr, 0.1f);
    p.AddPath(ring, false);
    p.Outline(nullptr, 0.1f);
    return p;
}

QImage FillQt(const QPainterPath& path, const QPainterPath* clip = nullptr)
{
    QImage img(100, 80, QImage::Format_ARGB32_Premultiplied);
    img.fill(White);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (clip)
        p.setClipPath(*clip);
    p.fillPath(path, QColor(20, 40, 160, 200));
    return img;
}

TEST(GpClipShortcut, OutlinedPathFillsAlikeByEitherRuleUntilChanged)
{
    TGPGraphicsPath p = OutlinedShapes();
    EXPECT_EQ(p.GetFillMode(), TFillMode::Winding);
    QPainterPath winding = p.ToQPainterPath();
    winding.setFillRule(Qt::WindingFill);
    QPainterPath alternate = winding;
    alternate.setFillRule(Qt::OddEvenFill);
    const auto same = TestSupport::CompareImages(FillQt(winding), FillQt(alternate), 0);
    EXPECT_EQ(same.differingPixels, 0);
    // What the layer hands to Qt fills as the winding rule does, the island in the ring included.
    const QImage drawn = FillQt(p.ToQPainterPath());
    EXPECT_EQ(TestSupport::CompareImages(drawn, FillQt(winding), 0).differingPixels, 0);
    EXPECT_NE(drawn.pixel(75, 59), White);
    EXPECT_EQ(drawn.pixel(80, 64), White);
    EXPECT_NE(drawn.pixel(50, 35), White); // where the two circles overlapped

    // Copies keep it; a figure added afterwards overlaps, and the winding rule fills the overlap.
    TGPGraphicsPath copy(p);
    copy.AddEllipse(TGPRectF{30, 20, 30, 30});
    const QImage more = FillQt(copy.ToQPainterPath());
    EXPECT_NE(more.pixel(45, 35), White);
    EXPECT_EQ(copy.ToQPainterPath().fillRule(), Qt::WindingFill);
    // Marker sections are outlined one by one and may overlap each other.
    TGPGraphicsPath sections(TFillMode::Winding);
    sections.AddEllipse(TGPRectF{10, 10, 40, 40});
    sections.SetMarker();
    sections.AddEllipse(TGPRectF{30, 10, 40, 40});
    sections.Outline(nullptr, 0.1f);
    EXPECT_NE(FillQt(sections.ToQPainterPath()).pixel(40, 30), White);
}

TEST(GpClipShortcut, ExcludedAreaInsideARectangleClipsAsTheDifference)
{
    struct TCase {
        const char* Name;
        std::function<TGPGraphicsPath()> Make;
        bool Turned;
    };
    const TCase cases[] = {
        {"Outlined", [] { return OutlinedShapes(); }, false},
        {"OutlinedTurned", [] { return OutlinedShapes(); }, true},
        {"AlternateOverlaps",
         [] {
             TGPGraphicsPath p(TFillMode::Alternate);
             p.AddEllipse(TGPRectF{10, 10, 50, 50});
             p.AddEllipse(TGPRectF{30, 20, 50, 45}); // the overlap is a hole
             p.AddBezier(TGPPointF{60, 5}, TGPPointF{95, 10}, TGPPointF{70, 70}, TGPPointF{90, 75});
             p.CloseFigure();
             return p;
         },
         false},
        // Winding overlaps and a path reaching out of the rectangle take the general way.
        {"WindingOverlaps",
         [] {
             TGPGraphicsPath p(TFillMode::Winding);
             p.AddEllipse(TGPRectF{10, 10, 50, 50});
             p.AddEllipse(TGPRectF{30, 20, 50, 45});
             return p;
         },
         false},
        {"ReachingOut",
         [] {
             TGPGraphicsPath p(TFillMode::Alternate);
             p.AddEllipse(TGPRectF{-10, 10, 50, 50});
             p.AddEllipse(TGPRectF{30, 20, 50, 45});
             return p;
         },
         false},
    };
    const TGPRectF field{5, 5, 90, 70};
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        const TGPGraphicsPath excluded = tc.Make();
        TGPBitmap bitmap(100, 80, TPixelFormat::Format32bppPARGB);
        QTransform world;
        {
            TGPGraphics g(&bitmap);
            g.Clear(White);
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            if (tc.Turned) {
                g.TranslateTransform(50, 40);
                g.RotateTransform(15);
                g.TranslateTransform(-50, -40);
            }
            world = g.WorldToDevice();
            g.SetClip(field);
            const TGPRegion region(&excluded);
            g.ExcludeClip(&region);
            TGPSolidBrush brush(0xC81428A0);
            TGPGraphicsPath shadow(excluded);
            TGPMatrix shift;
            shift.Translate(4, 3);
            shadow.Transform(&shift);
            g.FillPath(&brush, &shadow);
        }
        // The general way: the difference worked out, then filled through.
        QPainterPath box;
        box.addRect(ToQRectF(field));
        QPainterPath winding = excluded.ToQPainterPath();
        if (excluded.GetFillMode() == TFillMode::Winding)
            winding.setFillRule(Qt::WindingFill);
        const QPainterPath clip = world.map(box).subtracted(world.map(winding));
        const QImage expected = FillQt(world.map(winding.translated(4, 3)), &clip);
        const QImage actual = bitmap.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto diff = TestSupport::CompareImages(actual, expected, 1);
        EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
        int painted = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                painted += actual.pixel(x, y) != White;
        EXPECT_GT(painted, 100);
    }
}

TEST(GpClipShortcut, StarTwiceAroundIsNoConvexPolygon)
{
    // Five points joined every second one: each corner turns the same way, yet the line goes
    // twice around and the alternate rule leaves the middle empty.
    const TGPPointF star[5] = {{50, 5}, {72, 72}, {14, 30}, {86, 30}, {28, 72}};
    TGPGraphicsPath starPath(TFillMode::Alternate);
    starPath.AddPolygon(star, 5);
    TGPGraphicsPath dot(TFillMode::Alternate);
    dot.AddEllipse(TGPRectF{47, 43, 6, 6}); // in the empty middle
    TGPSolidBrush brush(0xFF2040C0);
    {
        // A star holding the clip area fills only its points.
        TGPBitmap bitmap(100, 80, TPixelFormat::Format32bppPARGB);
        {
            TGPGraphics g(&bitmap);
            g.Clear(White);
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            g.SetClip(&dot);
            g.FillPath(&brush, &starPath);
        }
        EXPECT_EQ(bitmap.Image().pixel(50, 46), White);
    }
    {
        // Taking the dot out of the star leaves the star as it was.
        TGPBitmap bitmap(100, 80, TPixelFormat::Format32bppPARGB);
        {
            TGPGraphics g(&bitmap);
            g.Clear(White);
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            g.SetClip(&starPath);
            const TGPRegion region(&dot);
            g.ExcludeClip(&region);
            g.FillRectangle(&brush, TGPRectF{0, 0, 100, 80});
        }
        EXPECT_EQ(bitmap.Image().pixel(50, 46), White);
        EXPECT_EQ(bitmap.Image().pixel(50, 40), White);
        EXPECT_NE(bitmap.Image().pixel(50, 15), White);
    }
}

// Many small figures, as text has: overlapping ones under the winding rule, holes, curves, some
// a pixel or less apart (they must stay in one part), some far apart.
TGPGraphicsPath ManyFigures(TFillMode mode)
{
    TGPGraphicsPath p(mode);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 9; ++col) {
            const float x = 4 + col * 21.f + (row % 2) * 3, y = 4 + row * 30.f;
            p.AddEllipse(TGPRectF{x, y, 12, 16});
            p.AddEllipse(TGPRectF{x + 3, y + 4, 6, 8}); // a hole by the alternate rule
            p.AddEllipse(TGPRectF{x + 7, y + 6, 9, 9}); // overlaps the first
            const TGPPointF tri[3] = {{x + 14, y + 2}, {x + 20.6f, y + 8}, {x + 14, y + 16}};
            p.AddPolygon(tri, 3);
            // Two bars less than a pixel apart: both cover part of one pixel column.
            p.AddRectangle(TGPRectF{x, y + 19, 6.3f, 4});
            p.AddRectangle(TGPRectF{x + 6.7f, y + 19, 5, 4});
        }
    }
    return p;
}

TEST(GpClipShortcut, LargeAreaFilledInPartsGivesThePixelsOfTheWhole)
{
    constexpr ARGB Colour = 0xA01428A0;
    for (const TFillMode mode : {TFillMode::Alternate, TFillMode::Winding}) {
        for (const bool clipped : {false, true}) {
            SCOPED_TRACE(std::string(mode == TFillMode::Winding ? "winding" : "alternate")
                         + (clipped ? " clipped" : ""));
            const TGPGraphicsPath path = ManyFigures(mode);
            const TGPRectF clip{30, 20, 120, 90};
            TGPBitmap bitmap(200, 160, TPixelFormat::Format32bppPARGB);
            {
                TGPGraphics g(&bitmap);
                g.Clear(White);
                g.SetSmoothingMode(TSmoothingMode::AntiAlias);
                if (clipped)
                    g.SetClip(clip);
                TGPSolidBrush brush(Colour);
                EXPECT_EQ(g.FillPath(&brush, &path), TStatus::Ok);
            }
            // The whole area in one fill.
            QImage whole(200, 160, QImage::Format_ARGB32_Premultiplied);
            whole.fill(White);
            {
                QPainter p(&whole);
                p.setRenderHint(QPainter::Antialiasing);
                if (clipped)
                    p.setClipRect(ToQRectF(clip));
                p.fillPath(path.ToQPainterPath(), QColor::fromRgba(Colour));
            }
            const QImage actual = bitmap.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const auto diff = TestSupport::CompareImages(actual, whole, 0);
            EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
            EXPECT_EQ(actual.pixel(5, 12) == White, clipped);
            EXPECT_NE(actual.pixel(97, 48), White);
            EXPECT_EQ(actual.pixel(100, 155), White);
        }
    }
}

} // namespace

namespace {

// A path of many small figures, overlapping under the alternate rule (their overlaps are holes),
// with curves: the elements of a patterned line.
QPainterPath ManyFigures()
{
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    for (int k = 0; k < 60; ++k) {
        const double x = 2 + k * 1.6;
        if (k % 3 == 0)
            p.addEllipse(QRectF(x, 20, 2.4, 30));
        else
            p.addPolygon(QPolygonF(
                {QPointF(x + 3, 15), QPointF(x + 5, 15), QPointF(x + 2, 60), QPointF(x, 60), QPointF(x + 3, 15)}));
    }
    return p;
}

// The pixels of the two pictures that differ by more than a clip's and a fill's antialiasing of
// an edge do, away from the edges of a clip (outside `inner`, inside `outer`); `compared` gets
// how many were compared.
int DifferingAwayFromEdges(const QImage& a, const QImage& b, const QPolygonF& inner, const QPolygonF& outer,
                           int& compared)
{
    int differing = 0;
    compared = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (!inner.containsPoint(centre, Qt::OddEvenFill) && outer.containsPoint(centre, Qt::OddEvenFill))
                continue;
            ++compared;
            differing += !TestSupport::ColorNear(a.pixel(x, y), b.pixel(x, y), 24);
        }
    return differing;
}

} // namespace

// A turned or sheared rectangle cut from a path of many figures is cut along its edges: the
// area the painter shows of the figures through the rectangle as its clip, either way round
// (away from the rectangle's edge, where a clip's and a fill's antialiasing differ, and within
// what their antialiasing differs by near it: a hole missed or added differs by far more);
// shapes that are no parallelogram are left to the general way.
TEST(GpClipShortcut, ParallelogramCutsAsThePainterClips)
{
    struct TCase {
        const char* Name;
        QTransform Place; // of the rectangle (10, 10, 70, 50)
        bool Parallelogram;
    };
    const TCase cases[] = {
        {"turned", QTransform().translate(50, 40).rotate(23).translate(-50, -40), true},
        {"turned by a hair", QTransform().translate(50, 40).rotate(0.01).translate(-50, -40), true},
        {"sheared", QTransform(1, 0.2, 0.5, 1, -20, -8), true},
        {"mirrored", QTransform(-1, 0, 0, 1, 100, 0).translate(50, 40).rotate(-40).translate(-50, -40), true},
        {"in perspective", QTransform(1, 0, 0.002, 0, 1, 0.001, 0, 0, 1), false},
    };
    const QPainterPath figures = ManyFigures();
    ASSERT_GT(figures.elementCount(), 300);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPainterPath quad = c.Place.map(GpInternal::RectPath(QRectF(10, 10, 70, 50)));
        QTransform toSquare;
        EXPECT_EQ(GpInternal::IsParallelogram(quad, toSquare), c.Parallelogram);
        QPainterPath cut, other;
        ASSERT_EQ(GpInternal::IntersectedWithParallelogram(quad, figures, cut), c.Parallelogram);
        ASSERT_EQ(GpInternal::IntersectedWithParallelogram(figures, quad, other), c.Parallelogram);
        if (!c.Parallelogram)
            continue;
        const QImage clipped = FillQt(figures, &quad);
        const QPolygonF inner = c.Place.map(QPolygonF(QRectF(13, 13, 64, 44)));
        const QPolygonF outer = c.Place.map(QPolygonF(QRectF(7, 7, 76, 56)));
        for (const QPainterPath* result : {&cut, &other}) {
            int compared = 0;
            EXPECT_EQ(DifferingAwayFromEdges(FillQt(*result), clipped, inner, outer, compared), 0);
            EXPECT_GT(compared, 6000);
        }
        EXPECT_NE(FillQt(cut), FillQt(QPainterPath())) << "the cut holds the figures";
    }
    // Fewer or more corners, a flat one: not parallelograms. An open figure is: a fill closes it.
    QTransform unused;
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(5, 8), QPointF(0, 0)}));
    QPainterPath open;
    open.moveTo(0, 0);
    open.lineTo(10, 0);
    open.lineTo(10, 10);
    open.lineTo(0, 10);
    QPainterPath flat;
    flat.addPolygon(QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(10, 0), QPointF(0, 0)}));
    QPainterPath trapezoid;
    trapezoid.addPolygon(QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(8, 5), QPointF(2, 5), QPointF(0, 0)}));
    for (const QPainterPath* p : {&triangle, &flat, &trapezoid})
        EXPECT_FALSE(GpInternal::IsParallelogram(*p, unused));
    EXPECT_TRUE(GpInternal::IsParallelogram(open, unused));
    EXPECT_EQ(unused.map(QPointF(10, 10)), QPointF(1, 1));
}

namespace {

// The path through the points, closed or left open.
QPainterPath Polyline(std::initializer_list<QPointF> points, bool close)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    if (close)
        p.closeSubpath();
    return p;
}

} // namespace

TEST(GpClipShortcut, CornersOfConvexAreas)
{
    struct TCase {
        const char* Name;
        QPainterPath Path;
        int Corners; // 0: no convex polygon
    };
    QPainterPath twoFigures = Polyline({{0, 0}, {10, 0}, {10, 10}}, true);
    twoFigures.addRect(20, 0, 5, 5);
    QPainterPath curved;
    curved.addEllipse(0, 0, 10, 10);
    const TCase cases[] = {
        {"closed rectangle", Polyline({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, true), 4},
        {"open rectangle (a fill closes it)", Polyline({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, false), 4},
        {"a corner repeated", Polyline({{0, 0}, {10, 0}, {10, 0}, {10, 6}, {0, 6}}, true), 4},
        {"a corner repeated within rounding", Polyline({{0, 0}, {10, 0}, {10 + 1e-13, 1e-13}, {10, 6}, {0, 6}}, true),
         4},
        {"a corner on a side", Polyline({{0, 0}, {5, 0}, {10, 0}, {10, 6}, {0, 6}}, true), 4},
        {"a corner on a side within rounding", Polyline({{0, 0}, {5, 1e-12}, {10, 0}, {10, 6}, {0, 6}}, true), 4},
        {"a spike out and back along a side", Polyline({{0, 0}, {10, 0}, {14, 0}, {10, 0}, {10, 6}, {0, 6}}, true), 4},
        {"the closing corner twice", Polyline({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}, {0, 0}}, false), 4},
        {"triangle", Polyline({{0, 0}, {10, 0}, {4, 7}}, true), 3},
        {"octagon turning the other way",
         Polyline({{2, 0}, {0, 2}, {0, 5}, {2, 7}, {5, 7}, {7, 5}, {7, 2}, {5, 0}}, true), 8},
        {"a dent", Polyline({{0, 0}, {10, 0}, {5, 2}, {10, 6}, {0, 6}}, true), 0},
        {"star drawn twice around", Polyline({{50, 5}, {72, 72}, {14, 30}, {86, 30}, {28, 72}}, true), 0},
        {"flat", Polyline({{0, 0}, {10, 0}, {20, 0}, {10, 0}}, true), 0},
        {"two figures", twoFigures, 0},
        {"curves", curved, 0},
        {"a point at infinity", Polyline({{0, 0}, {INFINITY, 0}, {10, 6}}, true), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<QPointF> corners;
        EXPECT_EQ(GpInternal::ConvexCorners(c.Path, corners), c.Corners > 0);
        EXPECT_EQ(int(corners.size()), c.Corners);
        QTransform toSquare;
        EXPECT_EQ(GpInternal::IsParallelogram(c.Path, toSquare), c.Corners == 4) << "these quadrilaterals are";
    }
}

TEST(GpClipShortcut, ConvexPolygonsCutAsThePainterClips)
{
    // Each polygon, given with the corners a cut may leave, cuts the figures either way round to
    // what the painter shows of them through it (away from its edges, where a clip's and a
    // fill's antialiasing differ; a figure or hole missed or added differs by far more).
    struct TCase {
        const char* Name;
        std::vector<QPointF> Corners;
        bool Close;
    };
    const QTransform turn = QTransform().translate(55, 40).rotate(27).translate(-55, -40);
    const QPolygonF turned = turn.map(QPolygonF(QRectF(20, 15, 70, 50)));
    const TCase cases[] = {
        {"turned rectangle, open", {turned[0], turned[1], turned[2], turned[3]}, false},
        {"turned rectangle, a corner twice and one on a side",
         {turned[0], turned[1], turned[1], (turned[1] + turned[2]) / 2, turned[2], turned[3]},
         true},
        {"triangle", {{10, 70}, {100, 60}, {50, 5}}, true},
        {"hexagon", {{15, 40}, {30, 8}, {80, 8}, {100, 40}, {80, 72}, {30, 72}}, false},
    };
    const QPainterPath figures = ManyFigures();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QPainterPath polygon;
        polygon.moveTo(c.Corners.front());
        for (size_t i = 1; i < c.Corners.size(); ++i)
            polygon.lineTo(c.Corners[i]);
        if (c.Close)
            polygon.closeSubpath();
        std::vector<QPointF> corners;
        ASSERT_TRUE(GpInternal::ConvexCorners(polygon, corners));
        const QPolygonF ring(corners.begin(), corners.end());
        // Inner and outer bands about the edges: the ring scaled about its middle.
        const QPointF middle = ring.boundingRect().center();
        const auto scaled = [&](double k) {
            return QTransform()
                .translate(middle.x(), middle.y())
                .scale(k, k)
                .translate(-middle.x(), -middle.y())
                .map(ring);
        };
        const QImage clipped = FillQt(figures, &polygon);
        for (const QPainterPath& cut :
             {GpInternal::IntersectedAreas(polygon, figures), GpInternal::IntersectedAreas(figures, polygon)}) {
            EXPECT_EQ(cut.fillRule(), Qt::OddEvenFill) << "the figures keep their rule";
            int compared = 0;
            EXPECT_EQ(DifferingAwayFromEdges(FillQt(cut), clipped, scaled(0.94), scaled(1.06), compared), 0);
            EXPECT_GT(compared, 4000);
        }
        EXPECT_NE(FillQt(GpInternal::IntersectedAreas(polygon, figures)), FillQt(QPainterPath())) << "not empty";
    }
}

TEST(GpClipShortcut, TwoConvexPolygonsOverlapInOneCleanPolygon)
{
    // A turned cell along the edge of its turned table (their shared edges apart by rounding
    // only), and a square with itself turned by 45 degrees: the overlap is one convex polygon of
    // its true corners, known again as such, and covers what the painter shows through both.
    const QTransform turn = QTransform().translate(55, 40).rotate(33).translate(-55, -40);
    const QPainterPath table = turn.map(GpInternal::RectPath(QRectF(15, 20, 80, 40)));
    const QPainterPath cell = turn.map(GpInternal::RectPath(QRectF(15, 20, 30, 12)));
    const QPainterPath square = turn.map(GpInternal::RectPath(QRectF(30, 15, 50, 50)));
    const QPainterPath other = QTransform().translate(55, 40).rotate(45).translate(-55, -40).map(square);
    struct TCase {
        const char* Name;
        const QPainterPath& A;
        const QPainterPath& B;
        int Corners;
    };
    const TCase cases[] = {
        {"cell in its table", table, cell, 4},
        {"table in its cell", cell, table, 4},
        {"a square and itself turned by 45 degrees", square, other, 8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPainterPath overlap = GpInternal::IntersectedAreas(c.A, c.B);
        std::vector<QPointF> corners;
        ASSERT_TRUE(GpInternal::ConvexCorners(overlap, corners));
        EXPECT_EQ(int(corners.size()), c.Corners);
        QPainterPath all;
        all.addRect(0, 0, 100, 80);
        QImage through(100, 80, QImage::Format_ARGB32_Premultiplied);
        through.fill(MetafileProbes::White);
        {
            QPainter p(&through);
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipPath(c.A);
            p.setClipPath(c.B, Qt::IntersectClip);
            p.fillPath(all, QColor(20, 40, 160, 200));
        }
        EXPECT_LE(TestSupport::CompareImages(FillQt(overlap), through, 64).differingPixels, 0);
    }
    EXPECT_TRUE(GpInternal::IntersectedAreas(cell, cell.translated(200, 0)).isEmpty()) << "apart: nothing";
    for (const QPainterPath& some : {cell, ManyFigures()}) {
        EXPECT_EQ(GpInternal::IntersectedAreas(QPainterPath(), some).elementCount(), 0) << "nothing and some";
        EXPECT_EQ(GpInternal::IntersectedAreas(some, QPainterPath()).elementCount(), 0) << "some and nothing";
    }
}

TEST(GpClipShortcut, TurnedTableClipKeepsTheGapFillsArea)
{
    // The table's area, a table in it sharing its top and left edges, then the gap fill's area
    // (the table with the cells as holes, by the alternate rule) as clips of a turned world, as a
    // table paints: between the cells the fill shows and the clip lets through, in the cells and
    // outside it does not.
    constexpr ARGB Colour = 0xFF2040C0;
    for (int degrees = 0; degrees <= 90; ++degrees) {
        SCOPED_TRACE(degrees);
        TGPBitmap bitmap(200, 200, TPixelFormat::Format32bppPARGB);
        {
            TGPGraphics g(&bitmap);
            g.Clear(MetafileProbes::White);
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            g.TranslateTransform(100, 100);
            g.RotateTransform(-float(degrees));
            g.SetClip(TGPRectF{-70, -40, 140, 80});
            g.IntersectClip(TGPRectF{-70, -40, 120, 70});
            TGPGraphicsPath gaps(TFillMode::Alternate);
            gaps.AddRectangle(TGPRectF{-70, -40, 120, 70});
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    gaps.AddRectangle(TGPRectF{-70.f + column * 40, -40.f + row * 23, 36, 20});
            g.SetClip(&gaps, TCombineMode::Intersect);
            EXPECT_TRUE(g.IsVisible(TGPRectF{-33, -12, 2, 2})) << "between two cells";
            EXPECT_FALSE(g.IsVisible(TGPRectF{-60, -35, 10, 10})) << "inside a cell";
            EXPECT_FALSE(g.IsVisibleClipEmpty());
            TGPSolidBrush brush(Colour);
            g.FillRectangle(&brush, TGPRectF{-100, -100, 200, 200});
        }
        const QImage img = bitmap.Image();
        const QTransform place = QTransform().translate(100, 100).rotate(-degrees);
        const auto at = [&](double x, double y) {
            const QPointF p = place.map(QPointF(x, y));
            return img.pixel(int(p.x()), int(p.y())) | 0xFF000000u;
        };
        EXPECT_EQ(at(-52, -22), MetafileProbes::White) << "inside a cell";
        EXPECT_EQ(at(40, 20), MetafileProbes::White) << "inside the last cell";
        EXPECT_EQ(at(60, 0), MetafileProbes::White) << "beside the table";
        EXPECT_TRUE(TestSupport::ColorNear(at(-32, -10), Colour, 8)) << "between two cells";
        EXPECT_TRUE(TestSupport::ColorNear(at(20, 28), Colour, 8)) << "below the last row";
    }
}

// A convex polygon far larger than the device (a field of metres turned, seen at a zoom) is
// filled and clipped to as what the device shows of it: the polygon cut to the device with a
// margin, so that every pixel comes out as from the whole polygon. Polygons up to a few times the
// device's size, curves and other paths are left alone.
TEST(GpClipShortcut, HugeConvexPolygonsAreCutToWhatTheDeviceShows)
{
    const QRectF keep(-8, -8, 116, 96); // a device of 100 x 80 pixels and its margin
    const QTransform turn = QTransform().translate(50, 40).rotate(17).translate(-50, -40);
    // One edge of each crosses the device; the rest lies metres away.
    const QPainterPath hugeTurned = turn.map(GpInternal::RectPath(QRectF(45, -500000, 1000000, 1000000)));
    QPainterPath hugeTriangle;
    hugeTriangle.addPolygon(
        QPolygonF({QPointF(-300000, 30), QPointF(400000, 60), QPointF(0, 900000), QPointF(-300000, 30)}));
    QPainterPath curved;
    curved.addEllipse(QRectF(-500000, -500000, 1000050, 1000040));
    QPainterPath apart = GpInternal::RectPath(QRectF(300000, 300000, 500000, 500000));
    const struct {
        const char* Name;
        QPainterPath Path;
        bool Cut;
    } cases[] = {
        {"a turned rectangle of a hundred metres", hugeTurned, true},
        {"a triangle of kilometres", hugeTriangle, true},
        {"within the device's margin", turn.map(GpInternal::RectPath(QRectF(10, 10, 60, 40))), false},
        {"a few times the device's size", turn.map(GpInternal::RectPath(QRectF(45, -200, 400, 400))), false},
        {"curved", curved, false},
        {"far from the device", apart, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QPainterPath cut;
        ASSERT_EQ(GpInternal::ConvexCutTo(c.Path, keep, cut), c.Cut);
        if (!c.Cut)
            continue;
        if (!c.Path.controlPointRect().intersects(keep)) {
            EXPECT_TRUE(cut.isEmpty());
            continue;
        }
        EXPECT_TRUE(keep.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(cut.controlPointRect()));
        // The same points inside, on the device and its margin.
        int inside = 0;
        for (double y = keep.top() + 0.25; y < keep.bottom(); y += 0.5)
            for (double x = keep.left() + 0.25; x < keep.right(); x += 0.5) {
                const bool whole = c.Path.contains(QPointF(x, y));
                ASSERT_EQ(cut.contains(QPointF(x, y)), whole) << x << "," << y;
                inside += whole;
            }
        EXPECT_GT(inside, 1000);
        // Filled, and clipped to, through the graphics: the pixels of the whole polygon as the
        // painter fills it (within two levels: the painter rounds points of such size a little).
        // (The graphics take points in single precision: the painter gets the same points.)
        std::vector<TGPPointF> corners;
        QPolygonF rounded;
        for (const QPointF& q : c.Path.toFillPolygon()) {
            corners.push_back({float(q.x()), float(q.y())});
            rounded << QPointF(corners.back().X, corners.back().Y);
        }
        QPainterPath roundedPath;
        roundedPath.addPolygon(rounded);
        const QImage expected = FillQt(roundedPath);
        for (const bool asClip : {false, true}) {
            TGPBitmap bitmap(100, 80, TPixelFormat::Format32bppPARGB);
            {
                TGPGraphics g(&bitmap);
                g.Clear(MetafileProbes::White);
                g.SetSmoothingMode(TSmoothingMode::AntiAlias);
                TGPGraphicsPath world;
                world.AddPolygon(corners.data(), int(corners.size()));
                const TGPSolidBrush brush(MakeARGB(200, 20, 40, 160));
                if (asClip) {
                    g.SetClip(&world);
                    g.FillRectangle(&brush, TGPRectF{-10, -10, 120, 100});
                } else {
                    g.FillPath(&brush, &world);
                }
            }
            const auto diff =
                TestSupport::CompareImages(bitmap.Image().convertToFormat(expected.format()), expected, 2);
            EXPECT_EQ(diff.differingPixels, 0)
                << (asClip ? "clipped to" : "filled") << ", largest difference " << diff.maxChannelDelta;
        }
    }
}

namespace {

// The figures of the rows first..last of a grid of 5-pixel cells, 40 to a row: a star of three
// pixels in every cell, curved, and in every fourth cell an ellipse over its right half (their
// overlap a hole under the alternate rule); or a triangle alone. Rows lie 1.7 pixels apart: no
// pixel is touched by two rows' figures, however the world is turned.
TGPGraphicsPath GridFigures(int first, int last, bool curved)
{
    TGPGraphicsPath path(TFillMode::Alternate);
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < 40; ++column) {
            const float x = 2.5f + 5 * float(column), y = 2.5f + 5 * float(row);
            const TGPPointF top{x, y - 1.5f}, right{x + 1.5f, y + 1.2f}, left{x - 1.5f, y + 1.2f}, c{x, y};
            if (curved) {
                path.StartFigure();
                path.AddBezier(top, c, c, right);
                path.AddBezier(right, TGPPointF{x, y + 2}, TGPPointF{x, y + 2}, left);
                path.AddBezier(left, c, c, top);
                path.CloseFigure();
            } else {
                const TGPPointF triangle[3] = {top, right, left};
                path.AddPolygon(triangle, 3);
            }
            if (curved && column % 4 == 0)
                path.AddEllipse(TGPRectF{x, y - 1.2f, 1.5f, 2.4f});
        }
    return path;
}

} // namespace

// A clip of many figures (a fine pattern's elements) reaches a raster device through its
// coverage, not as the painter's clip (the painter's rasteriser slows down far beyond the
// figures' pixels on such a path): the pixels the painter gives through the same figures as its
// clip (painted here in groups too small to be taken so, that share no pixel), anti-aliased or
// not, under a turned clip that cuts figures, with an area taken out as a shaped blend does, for
// each kind of brush; the painter's own clip never holds the figures. (Where an area is taken
// out, the figures are triangles apart: the general path operation the small groups go through
// turns curves into polygons of its own and overlaps into outlines of their own, where the
// figures of a large clip stay as they are.)
TEST(GpClipShortcut, ClipOfManyFiguresReachesTheDeviceThroughItsCoverage)
{
    const TBrushCase brushes[] = {
        BrushCases[0],
        // Over the whole picture in one period, as a blend over its field (where a gradient
        // repeats, its colour jumps by a step at the seam, which the steps of its spans place).
        {"LinearGradient",
         [] {
             return std::make_unique<TGPLinearGradientBrush>(TGPPointF{-10, 0}, TGPPointF{230, 60}, 0xFFFF0000,
                                                             0x600000FF);
         }},
        BrushCases[2],
        {"PathGradient",
         [] {
             TGPGraphicsPath outline;
             outline.AddEllipse(TGPRectF{-20, -20, 240, 190});
             auto b = std::make_unique<TGPPathGradientBrush>(&outline);
             b->SetCenterColor(0xFFFFFF00);
             ARGB around = 0xC0008000;
             int one = 1;
             b->SetSurroundColors(&around, one);
             return std::unique_ptr<TGPBrush>(b.release());
         }},
    };
    struct TShape {
        const char* Name;
        bool Turned;  // the clip before the figures is a turned rectangle that cuts some
        bool Exclude; // an ellipse taken out after them
        float World;  // degrees the world is turned by
    };
    const TShape shapes[] = {{"plain", false, false, 0},
                             {"under a turned clip", true, false, 0},
                             {"less an ellipse", false, true, 0},
                             {"turned world", true, true, 12}};
    const int rows = 35, groupRows = 5; // 1,400 stars (and 350 ellipses); 250 figures to a group at most
    const TGPRectF all{0, 0, 200, 180};
    for (const TBrushCase& brushCase : brushes)
        for (const TShape& shape : shapes)
            for (const bool antialias : {true, false}) {
                SCOPED_TRACE(std::string(brushCase.Name) + ", " + shape.Name + (antialias ? ", smooth" : ", aliased"));
                const auto paint = [&](int group, QImage& image) {
                    QPainter painter(&image);
                    TGPGraphics g(&painter);
                    g.SetSmoothingMode(antialias ? TSmoothingMode::AntiAlias : TSmoothingMode::None);
                    g.TranslateTransform(100, 90);
                    g.RotateTransform(shape.World);
                    g.TranslateTransform(-100, -90);
                    const auto brush = brushCase.Make();
                    for (int first = 0; first < rows; first += group) {
                        const TGraphicsState state = g.Save();
                        if (shape.Turned) {
                            TGPGraphicsPath turned;
                            const TGPPointF corners[4] = {{10, 4}, {198, 16}, {190, 176}, {2, 164}};
                            turned.AddPolygon(corners, 4);
                            g.SetClip(&turned);
                        }
                        const TGPGraphicsPath figures = GridFigures(first, first + group - 1, !shape.Exclude);
                        g.SetClip(&figures, TCombineMode::Intersect);
                        if (shape.Exclude) {
                            TGPGraphicsPath hole;
                            hole.AddEllipse(TGPRectF{80, 70, 40, 30});
                            g.SetClip(&hole, TCombineMode::Exclude);
                        }
                        EXPECT_EQ(g.FillRectangle(brush.get(), all), TStatus::Ok);
                        if (group == rows)
                            EXPECT_LT(painter.hasClipping() ? painter.clipPath().elementCount() : 0, 1000);
                        g.Restore(state);
                    }
                };
                QImage whole(200, 180, QImage::Format_ARGB32_Premultiplied), grouped = whole;
                whole.fill(MetafileProbes::White);
                grouped.fill(MetafileProbes::White);
                paint(rows, whole);
                paint(groupRows, grouped);
                const auto diff = TestSupport::CompareImages(whole, grouped, 2);
                EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
                int painted = 0;
                for (int y = 0; y < whole.height(); ++y)
                    for (int x = 0; x < whole.width(); ++x)
                        painted += whole.pixel(x, y) != MetafileProbes::White;
                EXPECT_GT(painted, 1500);
            }
}

// The layer of a clip of many figures paints the same pixels in bands of rows as in one picture
// (its drawing recorded and played band by band: fills of several brushes laid over each other,
// a picture, a stroke, text), to a level; with too little memory for bands of the size asked, in smaller
// ones; with none at all, through the painter's own clip, to the painter's rounding (there each
// drawing is laid through the clip by itself, so that only one is compared: where several overlap,
// the smoothed edge of the clip would take each of them once). Never nothing.
TEST(GpClipShortcut, LayerInBandsOrWithoutMemoryPaintsAsOnePicture)
{
    struct TLimitCase {
        const char* Name;
        GpPictureMemory::TLimits Limits;
        int Levels;   // the difference allowed from one picture
        bool Several; // drawings laid over each other, or one fill
    };
    const TLimitCase limits[] = {
        {"bands of 7 rows", {240 * 7, INT64_MAX}, 1, true},
        {"bands of 40 rows", {240 * 40, INT64_MAX}, 1, true},
        {"bands of 40 rows asked, memory for 20", {240 * 40, 240 * 20 * 4}, 1, true},
        {"no memory", {INT64_MAX, 0}, 2, false},
    };
    QImage photo(30, 20, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            photo.setPixel(x, y, qRgba(x * 8, y * 12, 200, 255));
    const TGPBitmap picture(photo);
    const int rows = 27; // 1,080 stars and 270 ellipses
    const std::pair<float, bool> views[] = {{0.0f, true}, {12.0f, true}, {12.0f, false}}; // turn, smooth
    for (const auto& [turn, antialias] : views) {
        SCOPED_TRACE(std::string("turned ") + std::to_string(turn) + (antialias ? ", smooth" : ", aliased"));
        const auto paintOn = [&](QImage& image, bool several) {
            QPainter painter(&image);
            TGPGraphics g(&painter);
            g.SetSmoothingMode(antialias ? TSmoothingMode::AntiAlias : TSmoothingMode::None);
            g.TranslateTransform(120, 100);
            g.RotateTransform(turn);
            g.TranslateTransform(-87, -83);
            const TGPGraphicsPath figures = GridFigures(0, rows - 1, true);
            g.SetClip(&figures);
            for (const TBrushCase& brushCase : BrushCases) {
                const auto brush = brushCase.Make();
                EXPECT_EQ(g.FillRectangle(brush.get(), TGPRectF{0, 0, 200, 180}), TStatus::Ok);
                if (!several)
                    break;
            }
            if (several) {
                const TGPSolidBrush ink(0x902060C0);
                g.FillEllipse(&ink, TGPRectF{40, 30, 120, 90});
                g.DrawImage(&picture, TGPRectF{60, 60, 75, 50});
                const TGPPen pen(0xC0404000, 3);
                g.DrawLine(&pen, 5.0f, 170.0f, 190.0f, 10.0f);
                const TGPFont font("Arial", 40, FontStyle::Bold, TUnit::Pixel);
                const TGPSolidBrush text(0xFF802020);
                g.DrawString(QStringLiteral("Tafel"), &font, TGPPointF{20, 100}, nullptr, &text);
            }
            EXPECT_LT(painter.hasClipping() ? painter.clipPath().elementCount() : 0, 1000);
            g.ResetClip();
        };
        const auto blank = [] {
            QImage image(240, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(MetafileProbes::White);
            return image;
        };
        const auto paint = [&](bool several) {
            QImage image = blank();
            paintOn(image, several);
            return image;
        };
        const QImage whole = paint(true), one = paint(false);
        int painted = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                painted += whole.pixel(x, y) != MetafileProbes::White;
        EXPECT_GT(painted, 1500);
        for (const TLimitCase& limit : limits) {
            SCOPED_TRACE(limit.Name);
            const GpPictureMemory::TScopedLimits scoped(limit.Limits);
            const auto diff =
                TestSupport::CompareImages(paint(limit.Several), limit.Several ? whole : one, limit.Levels);
            EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
        }
        // Memory for the first bands of 40 rows alone, then none at all (no room for the painter's
        // clip either): the paint reports the shortage, the bands laid before as they are, the
        // rows after them untouched.
        const GpPictureMemory::TScopedLimits bands({240 * 40, INT64_MAX});
        std::int64_t asked = 0;
        {
            const GpPictureMemory::TScopedBudget count(0, false);
            paint(true);
            asked = count.Asked();
        }
        QImage part = blank();
        {
            // (The bands are the last allocations the paint asks for.)
            const GpPictureMemory::TScopedBudget budget(asked - 2, true);
            EXPECT_THROW(paintOn(part, true), std::bad_alloc);
            EXPECT_GT(budget.Refused(), 0);
        }
        int laid = 0, left = 0;
        for (int y = 0; y < part.height(); ++y) {
            const QImage row = part.copy(0, y, 240, 1), wholeRow = whole.copy(0, y, 240, 1);
            const bool blankRow = TestSupport::CompareImages(row, blank().copy(0, 0, 240, 1), 0).differingPixels == 0;
            const bool inked = TestSupport::CompareImages(wholeRow, blank().copy(0, 0, 240, 1), 0).differingPixels > 0;
            if (blankRow) {
                left += inked;
                continue;
            }
            ++laid;
            EXPECT_EQ(TestSupport::CompareImages(row, wholeRow, 1).differingPixels, 0) << "row " << y;
        }
        EXPECT_GT(laid, 0);
        EXPECT_GT(left, 0);
    }
}

// Under a clip of a few small figures in a corner of a large device, the layer takes the pixels
// the clip reaches, not the device from its corner on: its picture is within the band bound
// however large the device, so that a bound of a few thousand pixels changes nothing.
TEST(GpClipShortcut, LayerTakesOnlyThePixelsTheClipReaches)
{
    const auto paint = [](QImage& image) {
        QPainter painter(&image);
        TGPGraphics g(&painter);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        g.TranslateTransform(1800, 1500);
        const TGPGraphicsPath figures = GridFigures(0, 29, false); // 1,200 triangles, 200 x 150 pixels
        g.SetClip(&figures);
        const TGPSolidBrush brush(0xFF2050A0);
        g.FillEllipse(&brush, TGPRectF{-50, -50, 300, 250});
    };
    QImage whole(2000, 1700, QImage::Format_ARGB32_Premultiplied), bounded = whole;
    whole.fill(MetafileProbes::White);
    bounded.fill(MetafileProbes::White);
    paint(whole);
    {
        // One picture of what the clip reaches, well under a band of the device's width.
        const GpPictureMemory::TScopedLimits scoped({210 * 160, 210 * 160 * 4});
        paint(bounded);
    }
    EXPECT_EQ(TestSupport::CompareImages(whole, bounded, 0).differingPixels, 0);
    EXPECT_NE(whole.pixel(1802, 1502), MetafileProbes::White);
}

// A one-colour path gradient that fills the field under a clip of many figures cut to the
// field (a pattern's elements with a shape blend as their fill) paints what a solid fill does:
// the field's edge, which the clip's figures are cut along, is smoothed once, by the clip.
TEST(GpClipShortcut, PathGradientUnderALayerSmoothsTheClipsEdgeOnce)
{
    const auto paint = [](bool gradient) {
        QImage image(230, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(MetafileProbes::White);
        QPainter painter(&image);
        TGPGraphics g(&painter);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        g.TranslateTransform(115, 110);
        g.RotateTransform(20);
        g.TranslateTransform(-100, -90);
        TGPGraphicsPath field;
        field.AddRectangle(TGPRectF{3.3f, 2.7f, 190, 170});
        g.SetClip(&field);
        const TGPGraphicsPath figures = GridFigures(0, 34, false); // 1,400 triangles
        g.SetClip(&figures, TCombineMode::Intersect);
        const ARGB colour = 0xFF1E50A0;
        if (gradient) {
            TGPPathGradientBrush brush(&field);
            brush.SetCenterColor(colour);
            ARGB around = colour;
            int one = 1;
            brush.SetSurroundColors(&around, one);
            g.FillPath(&brush, &field);
        } else {
            const TGPSolidBrush brush(colour);
            g.FillPath(&brush, &field);
        }
        g.ResetClip();
        return image;
    };
    const QImage solid = paint(false);
    const auto diff = TestSupport::CompareImages(paint(true), solid, 3);
    EXPECT_EQ(diff.differingPixels, 0) << "up to " << diff.maxChannelDelta << " levels off";
}
