// Shortcuts of the clip must paint as the general way does: a fill whose polygon holds the whole
// clip area paints that area directly instead of through the painter's clip; an area under the
// alternate rule is taken out of a rectangular clip by adding its figures; outlined paths fill
// alike by either rule until they are changed; a large area is filled in parts lying apart; a
// turned rectangle is cut from a path of many figures along its edges.
#include "MetafileProbes.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpInternal.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>

#include <functional>
#include <memory>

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
            const QImage filled = FillQt(*result);
            int compared = 0, differing = 0;
            for (int y = 0; y < filled.height(); ++y)
                for (int x = 0; x < filled.width(); ++x) {
                    const QPointF centre(x + 0.5, y + 0.5);
                    if (!inner.containsPoint(centre, Qt::OddEvenFill) && outer.containsPoint(centre, Qt::OddEvenFill))
                        continue;
                    ++compared;
                    differing += !TestSupport::ColorNear(filled.pixel(x, y), clipped.pixel(x, y), 24);
                }
            EXPECT_GT(compared, 6000);
            EXPECT_EQ(differing, 0);
        }
        EXPECT_NE(FillQt(cut), FillQt(QPainterPath())) << "the cut holds the figures";
    }
    // Fewer or more corners, an open figure, a flat one: not parallelograms.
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
    for (const QPainterPath* p : {&triangle, &open, &flat, &trapezoid})
        EXPECT_FALSE(GpInternal::IsParallelogram(*p, unused));
}
