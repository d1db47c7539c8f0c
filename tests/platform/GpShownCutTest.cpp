// Areas far larger than what a raster device shows are cut to what it shows, and tall areas filled
// in strips of rows: every pixel of the device keeps the coverage the whole area gives it (curves
// within the cut's flattening, a few levels on their edges), whatever the fill rule, the holes or
// the crossings of the figures; a clip that lies wholly beyond the device shows nothing.
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpShownCut.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr int Side = 64;

struct TCutCase {
    const char* Name;
    std::function<QPainterPath()> Build;
};

// A pentagram of 10 m whose upper inner edge runs across the middle of the picture, the picture at
// along (a part of the star's size) right of its centre: at 0 the tip above the edge winds once and
// the pentagon below twice (a hole under the alternate rule); at 0.6 an arm lies below the edge and
// nothing above it.
QPainterPath Pentagram(Qt::FillRule rule, double along)
{
    constexpr double R = 10000, Pi = 3.14159265358979323846;
    const QPointF c(Side / 2.0 - along * R, Side / 2.0 + R * std::cos(72 * Pi / 180));
    QPainterPath p;
    p.setFillRule(rule);
    for (int k = 0; k < 5; ++k) {
        const double a = 144 * k * Pi / 180;
        const QPointF v = c + QPointF(R * std::sin(a), -R * std::cos(a));
        if (k == 0)
            p.moveTo(v);
        else
            p.lineTo(v);
    }
    p.closeSubpath();
    return p;
}

// Figures that reach far beyond a 64 x 64 picture and cross it.
const TCutCase CutCases[] = {
    {"HugeEllipseEdgeAcross",
     [] {
         QPainterPath p;
         p.addEllipse(QRectF(-3000, 20, 6000, 4000));
         return p;
     }},
    {"CrossingStarWinding", [] { return Pentagram(Qt::WindingFill, 0.6); }},
    {"CrossingStarAlternate", [] { return Pentagram(Qt::OddEvenFill, 0); }},
    {"HolesAndAnIslandAlternate",
     [] {
         QPainterPath p;
         p.setFillRule(Qt::OddEvenFill);
         p.addRect(QRectF(-2000, -2000, 4000, 4000));
         p.addEllipse(QRectF(-500, 10, 1000, 900)); // a hole whose edge crosses the picture
         p.addRect(QRectF(20, 30, 10, 10));         // an island in the hole
         p.addRect(QRectF(5000, 5000, 20, 20));     // a figure wholly beyond
         return p;
     }},
    {"WedgeFromAFarApex",
     [] {
         QPainterPath p;
         p.moveTo(-40000, -30000);
         p.lineTo(40, 70);
         p.lineTo(70, 40);
         p.closeSubpath();
         return p;
     }},
};

QImage Filled(const QPainterPath& path, const QTransform& transform = QTransform())
{
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    painter.fillPath(path, QColor(20, 90, 200));
    painter.end();
    return image;
}

int Difference(QRgb p, QRgb q)
{
    return std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q))});
}

// Whether b has the pixels of a: the same away from a's edges, and within the flattening of
// curves on the pixels an edge crosses (a pixel partly covered in a, or beside one that differs
// from it).
::testing::AssertionResult SamePixels(const QImage& a, const QImage& b)
{
    constexpr int EdgeLevels = 16;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const int d = Difference(a.pixel(x, y), b.pixel(x, y));
            if (d == 0)
                continue;
            bool edge = false;
            for (int v = std::max(0, y - 1); v <= std::min(Side - 1, y + 1); ++v)
                for (int u = std::max(0, x - 1); u <= std::min(Side - 1, x + 1); ++u) {
                    const int alpha = qAlpha(a.pixel(u, v));
                    edge = edge || (alpha > 0 && alpha < 255) || a.pixel(u, v) != a.pixel(x, y);
                }
            if (!edge || d > EdgeLevels)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs by " << d << " levels"
                                                     << (edge ? " on an edge" : " away from the edges");
        }
    return ::testing::AssertionSuccess();
}

class ShownCut : public testing::TestWithParam<TCutCase> {};

TEST_P(ShownCut, KeepsEveryPixelOfWhatShows)
{
    const QPainterPath path = GetParam().Build();
    const QRectF keep(-4, -4, Side + 8, Side + 8);
    const QPainterPath cut = GpInternal::CutToRect(path, keep, 0.02);
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_TRUE(keep.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(cut.controlPointRect()));
    EXPECT_EQ(cut.fillRule(), path.fillRule());
    const QImage whole = Filled(path);
    EXPECT_TRUE(SamePixels(whole, Filled(cut)));
    // The picture is neither empty nor one colour: the cut runs through it.
    int painted = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            painted += qAlpha(whole.pixel(x, y)) > 0;
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, Side * Side);
    // Through the device's own paths: the same cut where it reaches far beyond what shows.
    std::vector<QPainterPath> parts;
    ASSERT_TRUE(GpInternal::ShownParts(&path, 1, keep, 1, parts));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(SamePixels(whole, Filled(parts[0])));
}

INSTANTIATE_TEST_SUITE_P(Figures, ShownCut, testing::ValuesIn(CutCases),
                         [](const testing::TestParamInfo<TCutCase>& info) { return info.param.Name; });

TEST(ShownCutEdges, PathsNearTheDeviceStayAsTheyAre)
{
    QPainterPath near;
    near.addEllipse(QRectF(-100, -100, 300, 300));
    std::vector<QPainterPath> parts;
    EXPECT_FALSE(GpInternal::ShownParts(&near, 1, QRectF(0, 0, Side, Side), 1, parts));
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(GpInternal::ShownClip(near, QRectF(0, 0, Side, Side), 1), near);
    EXPECT_FALSE(GpInternal::ClipShowsNothing(near, QRectF(0, 0, Side, Side), 1));
}

TEST(ShownCutEdges, AFarAreaBesideTheDeviceShowsNothing)
{
    QPainterPath beside;
    beside.addEllipse(QRectF(100, -50000, 100000, 100000)); // wholly right of the picture
    const QRectF near(0, 0, Side, Side);
    EXPECT_TRUE(GpInternal::ClipShowsNothing(beside, near, 1));
    std::vector<QPainterPath> parts;
    EXPECT_TRUE(GpInternal::ShownParts(&beside, 1, near, 1, parts));
    EXPECT_TRUE(parts.empty());
    // One that holds the picture shows it whole.
    QPainterPath round;
    round.addEllipse(QRectF(-50000, -50000, 100000, 100000));
    EXPECT_FALSE(GpInternal::ClipShowsNothing(round, near, 1));
    const QPainterPath clip = GpInternal::ShownClip(round, near, 1);
    EXPECT_TRUE(clip.contains(near.adjusted(1, 1, -1, -1)));
}

// The largest difference between two pictures' pixels, in levels of any channel.
int MostDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            most = std::max(most, Difference(a.pixel(x, y), b.pixel(x, y)));
    return most;
}

TEST(ShownCutEdges, TallAreasInStripsOfRowsKeepTheirPixels)
{
    // Tall areas scaled onto the picture's pixels (a quarter pixel a unit) so that they span many
    // strips of rows; the picture shows a window of the middle strips. Curved ones are flattened as
    // the rasteriser flattens them: an oval, and a ray of a circle round its centre with an arc at
    // each end (the outer one in the window).
    QPainterPath upright;
    upright.addRect(QRectF(-40.3, 0.6, 300.7, 7999));
    QPainterPath slanted;
    slanted.moveTo(0, 0);
    slanted.lineTo(250, 6000);
    slanted.lineTo(200, 8000);
    slanted.lineTo(-30, 1800);
    slanted.closeSubpath();
    QPainterPath oval;
    oval.addEllipse(QRectF(-40, 0, 300, 8000));
    const QPointF centre(110, 22000);
    QPainterPath ray;
    ray.moveTo(centre + QPointF(1000 * std::cos(88 * M_PI / 180), -1000 * std::sin(88 * M_PI / 180)));
    ray.arcTo(QRectF(centre.x() - 20000, centre.y() - 20000, 40000, 40000), 88, 4);
    ray.arcTo(QRectF(centre.x() - 1000, centre.y() - 1000, 2000, 2000), 92, -4);
    ray.closeSubpath();
    const struct {
        const char* Name;
        QPainterPath Path;
    } areas[] = {{"upright", upright}, {"slanted", slanted}, {"oval", oval}, {"ray", ray}};
    for (const auto& [name, path] : areas) {
        SCOPED_TRACE(name);
        const QTransform toPixels = QTransform::fromScale(0.25, 0.25);
        const std::vector<QPainterPath> strips = GpInternal::RowStrips(path, toPixels, 0.02);
        ASSERT_GE(strips.size(), 15u); // 2,000 rows in strips of 128
        // Each strip on the picture in turn, moved so that the picture shows rows 480 to 543
        // (across the joint of two strips at row 512).
        const QTransform shown = toPixels * QTransform::fromTranslate(0, -480);
        QImage together(Side, Side, QImage::Format_ARGB32_Premultiplied);
        together.fill(Qt::transparent);
        {
            QPainter painter(&together);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(shown);
            for (const QPainterPath& strip : strips)
                painter.fillPath(strip, QColor(20, 90, 200));
        }
        const QImage whole = Filled(path, shown);
        EXPECT_TRUE(SamePixels(whole, together));
        // But for the rounding of the points the cut makes, the very same pixels (curves flattened
        // finer than the rasteriser does moved their edges by 12 to 16 levels here).
        EXPECT_LE(MostDifference(whole, together), 4);
    }
    // An area of a few bands of rows is not worth it (a large glyph), but for a figure of at most four
    // corners (a turned stripe, a piece of a stroke), which goes in strips beyond two of them.
    QPainterPath small;
    small.addPolygon(QPolygonF({{0, 0}, {100, 0}, {110, 500}, {100, double(GpInternal::TallRows)},
                                {0, double(GpInternal::TallRows)}}));
    small.closeSubpath();
    EXPECT_TRUE(GpInternal::RowStrips(small, QTransform(), 0.02).empty());
    QPainterPath stripe;
    stripe.addPolygon(QPolygonF({{0, 0}, {6, 0}, {306, 2 * GpInternal::StripRows + 1.0},
                                 {300, 2 * GpInternal::StripRows + 1.0}}));
    stripe.closeSubpath();
    EXPECT_EQ(GpInternal::RowStrips(stripe, QTransform(), 0.02).size(), 3u);
    QPainterPath shorter;
    shorter.addRect(QRectF(0, 0, 6, 2 * GpInternal::StripRows));
    EXPECT_TRUE(GpInternal::RowStrips(shorter, QTransform(), 0.02).empty());
}

} // namespace
