#include "drawing/PatternGridWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The positions of a line by repeated addition, as the grid's definition gives them (a value the
// step no longer moves ends the line).
std::vector<float> Added(float start, float step, float end, std::size_t most = 20'000'000)
{
    std::vector<float> values;
    for (float v = start; v < end && values.size() < most;) {
        values.push_back(v);
        const float next = v + step;
        if (next == v)
            break;
        v = next;
    }
    return values;
}

struct TLineCase {
    const char* Name;
    float Start, Step, End;
};

// Lines across zero, through many binary orders of magnitude, with steps that round to ties
// (a step of an odd number of half spacings), and with steps that stop moving far out.
const TLineCase LineCases[] = {
    {"small field", 2.5f, 5.0f, 2005.0f},
    {"across zero", -1000.3f, 0.7f, 1000.0f},
    {"from far left", -65536.5f, 3.3f, 70000.0f},
    {"ties in high orders", 1.0f, 0.0625f * 3 / 2, 4096.0f},
    {"ties past 2^20", 1048500.0f, 0.09375f, 1048700.0f},
    {"step stops moving", 128000.0f, 0.0078f, 1e9f},
    {"negative step stops", -270000.0f, 0.02f, -262100.0f},
    {"hundred metres fine", 2.0f, 5.0f, 1000005.0f},
    {"odd step", 0.1f, 0.1f, 25000.0f},
    {"tiny", 1e-6f, 3e-7f, 0.05f},
};

} // namespace

// Jumps along a line give the very floats repeated addition gives, at every index and for every
// target, and the same count.
TEST(PatternGridWalk, LinesJumpToTheFloatsTheAdditionsGive)
{
    std::mt19937 random(7);
    for (const TLineCase& c : LineCases) {
        SCOPED_TRACE(c.Name);
        const std::vector<float> added = Added(c.Start, c.Step, c.End);
        ASSERT_LT(added.size(), std::size_t(20'000'000));
        const TGridLine line(c.Start, c.Step, c.End);
        ASSERT_EQ(line.Count(), std::int64_t(added.size()));
        std::uniform_int_distribution<std::size_t> index(0, added.size() - 1);
        for (int i = 0; i < 300; ++i) {
            const std::size_t k = i < 3 ? std::size_t(i) * (added.size() - 1) / 2 : index(random);
            const TGridCursor at = line.At(std::int64_t(k));
            ASSERT_EQ(at.Index, std::int64_t(k));
            ASSERT_EQ(at.Value, added[k]) << "at " << k;
            // The first value at or above a target just below, at and above the value there.
            for (const double target : {double(added[k]), std::nextafter(double(added[k]), -1e300),
                                        std::nextafter(double(added[k]), 1e300)}) {
                const auto first = std::lower_bound(added.begin(), added.end(), target,
                                                    [](float v, double t) { return double(v) < t; });
                const TGridCursor found = line.AtLeast(target);
                ASSERT_EQ(found.Index, std::int64_t(first - added.begin())) << "target " << target;
                if (first != added.end())
                    ASSERT_EQ(found.Value, *first);
            }
        }
        // Walking on by single additions from a jump keeps to the same floats.
        TGridCursor cursor = line.At(std::int64_t(added.size() / 3));
        for (std::size_t k = added.size() / 3; k < std::min(added.size(), added.size() / 3 + 1000); ++k) {
            ASSERT_EQ(cursor.Value, added[k]);
            line.Next(cursor);
        }
    }
}

// The same for lines of random starts and steps over many orders of magnitude.
TEST(PatternGridWalk, RandomLinesJumpToTheFloatsTheAdditionsGive)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> order(-3, 6), unit(0, 1);
    for (int i = 0; i < 100; ++i) {
        const float step = float(std::pow(10.0, order(random) / 2));
        const float start = float((unit(random) < 0.5 ? -1 : 1) * std::pow(10.0, order(random)));
        const float end = start + step * float(1 + unit(random) * 20000);
        SCOPED_TRACE(testing::Message() << "start " << start << " step " << step << " end " << end);
        const std::vector<float> added = Added(start, step, end);
        const TGridLine line(start, step, end);
        ASSERT_EQ(line.Count(), std::int64_t(added.size()));
        for (int j = 0; j < 20 && !added.empty(); ++j) {
            const auto k = std::size_t(unit(random) * double(added.size() - 1));
            ASSERT_EQ(line.At(std::int64_t(k)).Value, added[k]) << "at " << k;
        }
    }
}

namespace {

struct TGridCase {
    const char* Name;
    float W, H, OffsetX, OffsetY, DeltaX, DeltaY;
    bool Stagger;
    TGPRectF Rect;
    TGridArea Area;
};

TGridArea Box(double left, double top, double right, double bottom)
{
    TGridArea a;
    a.Left = left;
    a.Top = top;
    a.Right = right;
    a.Bottom = bottom;
    return a;
}

TGridArea Turned(double left, double top, double right, double bottom)
{
    TGridArea a = Box(left, top, right, bottom);
    // A square turned by 30 degrees about its centre, within the box.
    const double cx = (left + right) / 2, cy = (top + bottom) / 2, r = (right - left) / 2;
    for (int i = 0; i < 4; ++i) {
        const double angle = (30 + 90 * i) * 3.14159265358979 / 180;
        a.Polygon.push_back(QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle)));
    }
    return a;
}

} // namespace

// The walk visits exactly the elements whose centres lie in the area, in drawing order, and the
// counts it passes over add up to the elements before, between and after them.
TEST(PatternGridWalk, VisitsTheElementsInTheAreaInDrawingOrder)
{
    const TGridCase cases[] = {
        {"plain", 4, 4, 0, 0, 1, 1, false, {0, 0, 2000, 2000}, Box(300, 400, 330, 420)},
        {"staggered", 4, 4, 1.5f, -2, 1, 1, true, {0, 0, 2000, 2000}, Box(300, 400, 330, 420)},
        {"offsets", 6, 3, -700, 900, -2, 0.5f, false, {10, 20, 3000, 1000}, Box(-1e9, 950, 1e9, 990)},
        {"turned area", 4, 4, 0, 0, 1, 1, true, {0, 0, 2000, 2000}, Turned(500, 500, 560, 560)},
        {"area beyond", 4, 4, 0, 0, 1, 1, false, {0, 0, 200, 200}, Box(5000, 5000, 5100, 5100)},
        {"a long strip", 4, 4, 0, 0, 1, 1, false, {0, 0, 220, 25600}, Box(-10, 20000, 50, 20010)},
        {"far from the origin",
         4,
         4,
         0,
         0,
         -3.9f,
         0.1f,
         false,
         {900000, -1000, 2000, 400},
         Box(901000, -900, 901010, -899)},
    };
    for (const TGridCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TGridWalk walk(c.W, c.H, c.OffsetX, c.OffsetY, c.DeltaX, c.DeltaY, c.Stagger, c.Rect);
        ASSERT_FALSE(walk.Empty());
        // The grid by its definition: every row by addition, and each row's columns.
        const float sx = c.DeltaX + c.W, sy = c.DeltaY + c.H;
        const float x0 = c.Rect.X + c.W / 2, x1 = x0 - sx, y0 = c.Rect.Y + c.H / 2;
        const float xEnd = c.Rect.X + c.Rect.Width + sx, yEnd = c.Rect.Y + c.Rect.Height + sy;
        const float columnStep = c.Stagger ? 2 * sx : sx;
        const std::vector<float> rows = Added(y0 + c.OffsetY, sy, yEnd);
        const std::vector<float> even = Added(x0 + c.OffsetX, columnStep, xEnd);
        const std::vector<float> odd = c.Stagger ? Added(x1 + c.OffsetX, columnStep, xEnd) : even;
        std::int64_t all = 0, before = 0;
        std::vector<std::pair<std::int64_t, QPointF>> expected;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const std::vector<float>& columns = (c.Stagger && (k & 1)) ? odd : even;
            for (const float x : columns) {
                double from = 0, to = 0;
                if (c.Area.Span(rows[k], from, to) && x >= from && x <= to)
                    expected.push_back({all, QPointF(x, rows[k])});
                ++all;
            }
        }
        EXPECT_EQ(walk.Elements(), all);
        EXPECT_EQ(walk.CountIn(c.Area), std::int64_t(expected.size()));
        std::vector<std::pair<std::int64_t, QPointF>> visited;
        std::int64_t position = 0;
        walk.Walk(
            c.Area,
            [&](std::int64_t count) {
                EXPECT_GT(count, 0);
                position += count;
            },
            [&](float x, float y) {
                visited.push_back({position++, QPointF(x, y)});
            });
        EXPECT_EQ(position, all);
        ASSERT_EQ(visited.size(), expected.size());
        for (std::size_t i = 0; i < visited.size(); ++i) {
            ASSERT_EQ(visited[i].first, expected[i].first) << i;
            ASSERT_EQ(visited[i].second, expected[i].second) << i;
        }
        (void)before;
    }
}

// A grid of any size: a fine grid on a field of 100 m holds some 10^10 elements; the walk of what a
// window shows visits those alone, quickly, and counts all the others.
TEST(PatternGridWalk, GridsOfAnySize)
{
    const TGridWalk walk(4, 4, 0, 0, 1, 1, false, TGPRectF{0, 0, 1e6f, 1e6f});
    EXPECT_EQ(walk.Rows().Count(), 200001);
    EXPECT_EQ(walk.Elements(), std::int64_t(200001) * 200001);
    const TGridArea window = Box(500000, 700000, 500050, 700020);
    std::int64_t passed = 0, visited = 0;
    walk.Walk(
        window, [&](std::int64_t n) { passed += n; }, [&](float, float) { ++visited; });
    EXPECT_EQ(visited, 10 * 4);
    EXPECT_EQ(passed + visited, walk.Elements());
    const TGPRectF bounds = walk.CentreBounds();
    EXPECT_EQ(bounds.X, 2);
    EXPECT_EQ(bounds.X + bounds.Width, TGridLine(2, 5, 1e6f + 5).At(200000).Value);
}
