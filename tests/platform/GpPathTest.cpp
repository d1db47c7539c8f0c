// Paths: point types, figures, markers through transforms, flattening and widening, outlines,
// reversing, cardinal splines, arcs and bounds.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpInternal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PathPointType;

std::vector<std::pair<int, int>> Sections(const TGPGraphicsPath& path)
{
    TGPGraphicsPathIterator it(&path);
    std::vector<std::pair<int, int>> out;
    int s = 0, e = 0;
    while (it.NextMarker(s, e) > 0)
        out.emplace_back(s, e);
    return out;
}

int CountMarkers(const TGPGraphicsPath& path)
{
    int n = 0;
    for (auto t : path.Types())
        n += (t & Marker) ? 1 : 0;
    return n;
}

// Two glyph-like groups: a square and a triangle with a curve, each ending with a marker.
TGPGraphicsPath TwoGroups()
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{0, 0, 10, 10});
    path.SetMarker();
    path.StartFigure();
    path.AddLine(20, 0, 30, 0);
    path.AddBezier(TGPPointF{30, 0}, TGPPointF{35, 5}, TGPPointF{30, 10}, TGPPointF{25, 10});
    path.CloseFigure();
    path.SetMarker();
    return path;
}

TEST(GpPath, PointTypesOfShapes)
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{1, 2, 3, 4});
    ASSERT_EQ(path.GetPointCount(), 4);
    EXPECT_EQ(path.Types()[0], Start);
    EXPECT_EQ(path.Types()[1], Line);
    EXPECT_EQ(path.Types()[3], Line | CloseSubpath);
    EXPECT_EQ(path.Points()[2], (TGPPointF{4, 6}));

    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(TGPRectF{0, 0, 20, 10});
    ASSERT_EQ(ellipse.GetPointCount(), 13);
    EXPECT_EQ(ellipse.Types()[0], Start);
    EXPECT_EQ(ellipse.Types()[1] & TypeMask, Bezier);
    EXPECT_TRUE(ellipse.Types()[12] & CloseSubpath);
    // Starts at the rightmost point and runs clockwise: the next on-curve point is the bottom.
    EXPECT_NEAR(ellipse.Points()[0].X, 20, 1e-4);
    EXPECT_NEAR(ellipse.Points()[0].Y, 5, 1e-4);
    EXPECT_NEAR(ellipse.Points()[3].X, 10, 1e-4);
    EXPECT_NEAR(ellipse.Points()[3].Y, 10, 1e-4);

    // Lines join the open figure; a closed figure makes the next line start a new one.
    TGPGraphicsPath lines;
    lines.AddLine(0, 0, 10, 0);
    lines.AddLine(10, 0, 10, 10);
    EXPECT_EQ(lines.GetPointCount(), 3);
    lines.CloseFigure();
    lines.AddLine(50, 50, 60, 60);
    EXPECT_EQ(lines.Types()[3], Start);
    TGPGraphicsPathIterator it(&lines);
    EXPECT_EQ(it.GetSubpathCount(), 2);
    int s, e;
    bool closed;
    EXPECT_EQ(it.NextSubpath(s, e, closed), 3);
    EXPECT_TRUE(closed);
    EXPECT_EQ(it.NextSubpath(s, e, closed), 2);
    EXPECT_FALSE(closed);
    EXPECT_EQ(it.NextSubpath(s, e, closed), 0);
}

TEST(GpPath, ArcAnglesAreAnglesOnTheEllipse)
{
    // 45 degrees on a wide ellipse lies on the 45-degree ray from the centre, clockwise (down).
    TGPGraphicsPath path;
    path.AddArc(TGPRectF{0, 0, 200, 100}, 45, 45);
    TGPPointF first = path.Points().front(), last = path.Points().back();
    EXPECT_NEAR(first.X - 100, first.Y - 50, 1e-3);
    EXPECT_GT(first.Y, 50);
    EXPECT_NEAR(last.X, 100, 1e-3);
    EXPECT_NEAR(last.Y, 100, 1e-3);
    // The point on the ellipse.
    const double ex = (first.X - 100) / 100, ey = (first.Y - 50) / 50;
    EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-4);
}

TEST(GpPath, CardinalSplinesPassThroughTheirPoints)
{
    const TGPPointF pts[] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    TGPGraphicsPath open;
    open.AddCurve(pts, 4);
    ASSERT_EQ(open.GetPointCount(), 10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(open.Points()[size_t(3 * i)], pts[i]);
    // Tension 0: the control points lie on the chords, the curve is the polygon.
    TGPGraphicsPath straight;
    straight.AddCurve(pts, 4, 0);
    EXPECT_EQ(straight.Points()[1], pts[0]);
    EXPECT_EQ(straight.Points()[2], pts[1]);
    // A closed curve is one closed figure back to its first point.
    TGPGraphicsPath closed;
    closed.AddClosedCurve(pts, 4);
    ASSERT_EQ(closed.GetPointCount(), 13);
    EXPECT_TRUE(closed.Types().back() & CloseSubpath);
    EXPECT_EQ(closed.Points().back(), pts[0]);
    // Tangent at an inner point is parallel to the chord of its neighbours (Catmull-Rom at 0.5).
    const TGPPointF before = open.Points()[2], after = open.Points()[4];
    EXPECT_NEAR((after.Y - before.Y) / (after.X - before.X), 0, 1e-5);
    EXPECT_EQ(open.AddCurve(pts, 1), TStatus::InvalidParameter);
    EXPECT_EQ(open.GetLastStatus(), TStatus::InvalidParameter);
}

TEST(GpPath, MarkersDivideSectionsAndSurviveTransformsFlatteningAndWidening)
{
    TGPGraphicsPath path = TwoGroups();
    ASSERT_EQ(Sections(path).size(), 2u);
    EXPECT_EQ(Sections(path)[0], std::make_pair(0, 3));

    TGPMatrix m;
    m.Rotate(30);
    m.Scale(2, 3, TMatrixOrder::Append);
    TGPGraphicsPath turned(path);
    turned.Transform(&m);
    EXPECT_EQ(Sections(turned), Sections(path));

    TGPGraphicsPath flat(path);
    flat.Flatten(nullptr, 0.1f);
    EXPECT_GT(flat.GetPointCount(), path.GetPointCount());
    ASSERT_EQ(Sections(flat).size(), 2u);
    EXPECT_EQ(CountMarkers(flat), 2);
    for (auto t : flat.Types())
        EXPECT_NE(t & TypeMask, Bezier);
    // The curve's figure stays closed after flattening.
    EXPECT_TRUE(flat.Types().back() & CloseSubpath);

    TGPPen pen(0xFF000000, 2);
    TGPGraphicsPath wide(path);
    wide.Widen(&pen);
    const auto sections = Sections(wide);
    ASSERT_EQ(sections.size(), 2u);
    // Each section holds the widened outline of its own group only.
    TGPGraphicsPathIterator it(&wide);
    TGPGraphicsPath first;
    it.NextMarker(&first);
    TGPRectF b;
    first.GetBounds(b);
    EXPECT_NEAR(b.X, -1, 0.01);
    EXPECT_NEAR(b.Width, 12, 0.01);
    // Filled, the widened path is the stroke: the square's edge, not its middle.
    EXPECT_TRUE(wide.IsVisible(TGPPointF{0, 5}));
    EXPECT_FALSE(wide.IsVisible(TGPPointF{5, 5}));
    // Reversing keeps the section boundaries, in reverse order.
    TGPGraphicsPath rev(path);
    rev.Reverse();
    const auto rs = Sections(rev);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].second - rs[0].first, Sections(path)[1].second - Sections(path)[1].first);
}

TEST(GpPath, ReverseKeepsFiguresAndSegmentKinds)
{
    TGPGraphicsPath path;
    path.AddLine(0, 0, 10, 0);
    path.AddBezier(TGPPointF{10, 0}, TGPPointF{15, 0}, TGPPointF{20, 5}, TGPPointF{20, 10});
    path.CloseFigure();
    path.AddLine(100, 100, 110, 100);
    TGPGraphicsPath rev(path);
    rev.Reverse();
    ASSERT_EQ(rev.GetPointCount(), path.GetPointCount());
    // The open line comes first, reversed.
    EXPECT_EQ(rev.Points()[0], (TGPPointF{110, 100}));
    EXPECT_EQ(rev.Types()[0], Start);
    EXPECT_EQ(rev.Types()[1], Line);
    // Then the closed figure from its end: a Bézier back to (10, 0), then the line to (0, 0).
    EXPECT_EQ(rev.Points()[2], (TGPPointF{20, 10}));
    EXPECT_EQ(rev.Types()[2], Start);
    EXPECT_EQ(rev.Types()[3] & TypeMask, Bezier);
    EXPECT_EQ(rev.Points()[5], (TGPPointF{10, 0}));
    EXPECT_EQ(rev.Types()[6] & TypeMask, Line);
    EXPECT_EQ(rev.Points()[6], (TGPPointF{0, 0}));
    EXPECT_TRUE(rev.Types()[6] & CloseSubpath);
    // Reversing twice gives the path back.
    rev.Reverse();
    EXPECT_EQ(rev.Points(), path.Points());
    EXPECT_EQ(rev.Types(), path.Types());
}

TEST(GpPath, OutlineOfAWidenedRectangleGivesOuterThenInnerContour)
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{10, 10, 100, 50});
    TGPPen pen(0xFF000000, 4);
    path.Widen(&pen);
    path.Outline();
    TGPGraphicsPathIterator it(&path);
    ASSERT_EQ(it.GetSubpathCount(), 2);
    TGPGraphicsPath outer, inner;
    bool closed = false;
    it.NextSubpath(&outer, closed);
    EXPECT_TRUE(closed);
    it.NextSubpath(&inner, closed);
    TGPRectF bo, bi;
    outer.GetBounds(bo);
    inner.GetBounds(bi);
    EXPECT_NEAR(bo.X, 8, 0.01);
    EXPECT_NEAR(bo.Width, 104, 0.01);
    EXPECT_NEAR(bi.X, 12, 0.01);
    EXPECT_NEAR(bi.Height, 46, 0.01);
    // The outline fills as the stroke: the ring, not the middle.
    EXPECT_TRUE(path.IsVisible(TGPPointF{10, 30}));
    EXPECT_FALSE(path.IsVisible(TGPPointF{60, 35}));
}

TEST(GpPath, OutlineMergesOverlapsAndGivesTightBounds)
{
    TGPGraphicsPath path(TFillMode::Winding);
    path.AddRectangle(TGPRectF{0, 0, 10, 10});
    path.AddRectangle(TGPRectF{5, 5, 10, 10});
    path.Outline();
    TGPGraphicsPathIterator it(&path);
    EXPECT_EQ(it.GetSubpathCount(), 1);

    // A Bézier bulging far less than its control points.
    TGPGraphicsPath curve;
    curve.AddBezier(TGPPointF{0, 0}, TGPPointF{0, 100}, TGPPointF{100, 100}, TGPPointF{100, 0});
    curve.CloseFigure();
    TGPRectF loose, tight;
    curve.GetBounds(loose);
    EXPECT_FLOAT_EQ(loose.Height, 100);
    curve.Outline(nullptr, 0.25f);
    curve.GetBounds(tight);
    EXPECT_NEAR(tight.Height, 75, 0.3);
}

TEST(GpPath, UnitedAreaCoversWhatThePathCovers)
{
    auto rects = [](Qt::FillRule rule, std::initializer_list<QRectF> list) {
        QPainterPath p;
        p.setFillRule(rule);
        for (const QRectF& r : list)
            p.addRect(r);
        return p;
    };
    // Paths here are polygons already (widened strokes and outlines are flattened): a ring of
    // two 64-gons.
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    for (double radius : {40.0, 20.0}) {
        QPolygonF polygon;
        for (int i = 0; i < 64; ++i)
            polygon << QPointF(50 + radius * std::cos(i * M_PI / 32), 50 + radius * std::sin(i * M_PI / 32));
        ring.addPolygon(polygon);
        ring.closeSubpath();
    }
    QPainterPath pieces; // many overlapping pieces, as the dashes of a widened stroke
    pieces.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 200; ++i)
        pieces.addRect(QRectF(5 + i * 0.4, 10 + (i % 7), 3, 50));
    const struct {
        const char* name;
        QPainterPath path;
    } cases[] = {
        {"overlapping, winding", rects(Qt::WindingFill, {{0, 0, 60, 60}, {30, 30, 60, 60}})},
        {"overlapping, alternate: the overlap is a hole", rects(Qt::OddEvenFill, {{0, 0, 60, 60}, {30, 30, 60, 60}})},
        {"ring with a hole", ring},
        {"many pieces", pieces},
        {"nothing", QPainterPath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same area as Qt's own simplification, which the union replaces.
        const QPainterPath united = GpInternal::UnitedArea(c.path);
        const QPainterPath simplified = c.path.simplified();
        int differ = 0, inside = 0;
        for (double y = 0.25; y < 100; y += 0.5)
            for (double x = 0.25; x < 100; x += 0.5) {
                const bool want = simplified.contains(QPointF(x, y));
                inside += want;
                differ += want != united.contains(QPointF(x, y));
            }
        EXPECT_EQ(differ, 0) << inside << " points inside";
        EXPECT_EQ(united.isEmpty(), inside == 0);
    }
}

TEST(GpPath, StrokesOfCountlessDashesWidenSolid)
{
    // A line of 1,000 units with dash and gap of one pen width each: 1,000 / (2 × width) dashes.
    const struct {
        float width;
        bool dashed;
    } cases[] = {
        {1.0f, true},     // 500 dashes
        {0.1f, true},     // 5,000
        {0.05f, true},    // 10,000 pieces of dash and gap
        {0.04f, false},   // 12,500 dashes: beyond what is drawn as dashes
        {0.0008f, false}, // 625,000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TGPGraphicsPath line;
        line.AddLine(0, 0, 1000, 0);
        TGPPen pen(0xFF000000, c.width);
        const float pattern[] = {1, 1};
        pen.SetDashPattern(pattern, 2);
        ASSERT_EQ(line.Widen(&pen, nullptr, 0.25f), TStatus::Ok);
        int figures = 0, first = 0, last = 0;
        bool closed = false;
        TGPGraphicsPathIterator it(&line);
        while (it.NextSubpath(first, last, closed) > 0)
            ++figures;
        if (c.dashed)
            EXPECT_GT(figures, 400);
        else
            EXPECT_EQ(figures, 1);
    }
}

TEST(GpPath, WidenWithPenOptionsAndBoundsWithPen)
{
    TGPGraphicsPath line;
    line.AddLine(0, 0, 100, 0);
    TGPPen pen(0xFF000000, 10);
    TGPRectF b;
    line.GetBounds(b, nullptr, &pen);
    EXPECT_NEAR(b.Y, -5, 0.01);
    EXPECT_NEAR(b.Width, 100, 0.01);
    pen.SetLineCap(TLineCap::Square, TLineCap::Triangle, TDashCap::Flat);
    line.GetBounds(b, nullptr, &pen);
    EXPECT_NEAR(b.X, -5, 0.01);
    EXPECT_NEAR(b.Width, 110, 0.01);
    EXPECT_TRUE(line.IsOutlineVisible(TGPPointF{103, 0}, pen));
    EXPECT_FALSE(line.IsOutlineVisible(TGPPointF{103, 4}, pen));
    EXPECT_TRUE(line.IsOutlineVisible(TGPPointF{-4, 4}, pen));
}

// A closed figure of one straight line runs there and back: widened, it covers the line, solid
// or dashed.
TEST(GpPath, ClosedStraightFiguresWiden)
{
    for (TDashStyle dash : {TDashStyle::Solid, TDashStyle::Dash}) {
        TGPGraphicsPath path;
        path.AddLine(0, 0, 100, 0);
        path.CloseFigure();
        TGPPen pen(0xFF000000, 10);
        pen.SetDashStyle(dash);
        ASSERT_EQ(path.Widen(&pen), TStatus::Ok);
        TGPRectF b;
        path.GetBounds(b);
        EXPECT_NEAR(b.Y, -5, 0.01) << int(dash);
        EXPECT_NEAR(b.Height, 10, 0.01) << int(dash);
        EXPECT_NEAR(b.X, 0, 0.01) << int(dash);
        EXPECT_TRUE(path.IsVisible(TGPPointF{2, 0})) << int(dash);
    }
}

TEST(GpPath, QtPathsConvertWithTheirClosing)
{
    QPainterPath qp;
    qp.addRect(0, 0, 10, 10);
    qp.moveTo(20, 0);
    qp.lineTo(30, 0);
    TGPGraphicsPath path;
    path.AddQPainterPath(qp);
    TGPGraphicsPathIterator it(&path);
    int s, e;
    bool closed;
    ASSERT_EQ(it.NextSubpath(s, e, closed), 4);
    EXPECT_TRUE(closed);
    ASSERT_EQ(it.NextSubpath(s, e, closed), 2);
    EXPECT_FALSE(closed);
}

TEST(GpPath, TruncatedAndHostileInputIsHarmless)
{
    // A Bézier cut short replays as lines, and nothing is read past the end.
    const TGPPointF pts[] = {{0, 0}, {5, 5}, {10, 0}};
    const std::uint8_t types[] = {Start, Bezier, Bezier};
    TGPGraphicsPath path(pts, types, 3);
    EXPECT_EQ(path.ToQPainterPath().elementCount(), 3);
    path.Flatten();
    EXPECT_EQ(path.GetPointCount(), 3);
    TGPPen pen(0xFF000000, 1);
    path.Widen(&pen);
    EXPECT_GT(path.GetPointCount(), 0);

    TGPGraphicsPath nan;
    nan.AddLine(0, 0, std::nanf(""), 5);
    nan.Widen(&pen);
    nan.Outline();
    for (const TGPPointF& p : nan.Points())
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));

    TGPGraphicsPath empty;
    EXPECT_EQ(empty.Widen(&pen), TStatus::Ok);
    EXPECT_EQ(empty.Outline(), TStatus::Ok);
    EXPECT_EQ(empty.Reverse(), TStatus::Ok);
    TGPPointF last;
    EXPECT_EQ(empty.GetLastPoint(last), TStatus::InvalidParameter);
}

// Appending a path moved by an offset gives the points and types of a copy moved by the
// translation matrix and appended, also for offsets that do not add exactly in single precision,
// for an open figure before it, and for the path itself.
TEST(GpPath, AddPathOffsetEqualsATranslatedCopy)
{
    TGPGraphicsPath glyph;
    glyph.AddBezier(TGPPointF{0.1f, 0.3f}, TGPPointF{7.7f, -3.3f}, TGPPointF{12.9f, 5.5f}, TGPPointF{3.3f, 9.1f});
    glyph.CloseFigure();
    glyph.SetMarker();
    glyph.AddEllipse(TGPRectF{1.5f, 2.25f, 3.1f, 4.7f});
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {1234.567, -0.001}, {0.1 + 0.2, 1e7}, {-333.3333, 77.7}}) {
        TGPGraphicsPath expected, actual;
        expected.AddLine(0, 0, 5, 5); // an open figure stays unconnected
        actual.AddLine(0, 0, 5, 5);
        TGPGraphicsPath moved(glyph);
        TGPMatrix move;
        move.Translate(float(dx), float(dy));
        moved.Transform(&move);
        expected.AddPath(moved, false);
        actual.AddPathOffset(glyph, double(float(dx)), double(float(dy)));
        EXPECT_EQ(actual.Points(), expected.Points());
        EXPECT_EQ(actual.Types(), expected.Types());
    }
    TGPGraphicsPath self(glyph);
    self.AddPathOffset(self, 10, 0);
    ASSERT_EQ(self.GetPointCount(), 2 * glyph.GetPointCount());
    EXPECT_EQ(self.Points()[size_t(glyph.GetPointCount())].X, glyph.Points()[0].X + 10);
}

} // namespace
