// Elements of a gradient on a grid turned on the device are stamped as their coverage, their
// colours taken at each pixel's own place as the painter's fill gives them: the pixels inside an
// element are the very pixels of the element drawn, and those its edges cross move by a few
// levels at most.
#include "drawing/PatternStampsColour.h"

#include "PatternTestSupport.h"
#include "PatternWalkTestSupport.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternStamps.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>

namespace {

class PatternStampsColour : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
    void TearDown() override { TElementStamps::SetStampsEnabled(true); }
};

// The painter's own fill of a polygon with a brush, and the colours worked out for the runs of
// the pixels it covers: every pixel it covers wholly is the same, whatever the gradient's size,
// turn, place on the device, colours and repetition.
TEST_F(PatternStampsColour, ColoursByPixelAreThoseOfThePaintersFill)
{
    struct TCase {
        const char* Name;
        double Angle;  // degrees
        double Length; // the gradient's period in pixels
        QPointF At;    // the polygon's centre on the device
        bool Repeat;
        QGradientStops Stops;
    };
    const QGradientStops two{{0, QColor(0, 0, 255)}, {1, QColor(0, 255, 255)}};
    const QGradientStops three{{0, QColor(200, 30, 30)}, {0.5, QColor(20, 160, 60)}, {1, QColor(200, 30, 30)}};
    const TCase cases[] = {
        {"a pixel and a half, turned 30 degrees", 30, 1.5, QPointF(40.3, 37.8), true, two},
        {"under a pixel, turned 0.034 degrees", 0.034, 0.7, QPointF(50.1, 20.6), true, two},
        {"twenty pixels, turned 60 degrees, padded", 60, 20, QPointF(31.7, 44.2), false, three},
        {"nine pixels far out on the device, turned 15 degrees", 15, 9.4, QPointF(3017.3, 2291.9), true, three},
        {"upright", 0, 6, QPointF(22.5, 22.5), true, two},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The gradient from 0 to 1 laid along the turn, its period c.Length, its start beside the
        // polygon's centre.
        QLinearGradient g(0, 0, 1, 0);
        g.setStops(c.Stops);
        g.setSpread(c.Repeat ? QGradient::RepeatSpread : QGradient::PadSpread);
        QBrush brush(g);
        QTransform toDevice;
        toDevice.translate(c.At.x() - 3.1, c.At.y() + 1.7);
        toDevice.rotate(c.Angle);
        toDevice.scale(c.Length, c.Length);
        brush.setTransform(toDevice);
        // A star of five points about the centre: rows of several runs.
        QPolygonF star;
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 ? 5.2 : 13.7, a = k * M_PI / 5 + 0.3;
            star << c.At + QPointF(r * std::cos(a), r * std::sin(a));
        }
        QPainterPath outline;
        outline.addPolygon(star);
        outline.closeSubpath();
        const QRect box = outline.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
        // The device's corner at the box's (the painter's transform moves by whole pixels).
        const QTransform painterToPixels = QTransform::fromTranslate(-box.left(), -box.top());
        QImage drawn(box.size(), QImage::Format_ARGB32_Premultiplied),
            cover(box.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(0);
        cover.fill(0);
        for (QImage* image : {&drawn, &cover}) {
            QPainter painter(image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(painterToPixels);
            painter.fillPath(outline, image == &drawn ? brush : QBrush(Qt::white));
        }
        TGradientPixels colours;
        ASSERT_TRUE(colours.Set(brush, painterToPixels));
        QImage coverage(box.size(), QImage::Format_Alpha8);
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                coverage.scanLine(y)[x] = uchar(qAlpha(cover.pixel(x, y)));
        QImage none(box.size(), QImage::Format_ARGB32_Premultiplied);
        none.fill(0);
        QImage composed(box.size(), QImage::Format_ARGB32_Premultiplied);
        ASSERT_TRUE(ComposeElement(coverage, none, QPoint(0, 0), colours, composed, true));
        int inside = 0, differing = 0, edges = 0, largestAtEdges = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = composed.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                if (coverage.constScanLine(y)[x] == 255) {
                    ++inside;
                    differing += a != b;
                } else if (coverage.constScanLine(y)[x] != 0) {
                    ++edges;
                    largestAtEdges = std::max(largestAtEdges, d);
                }
            }
        EXPECT_GT(inside, 100);
        EXPECT_GT(edges, 20);
        EXPECT_EQ(differing, 0) << "of " << inside << " pixels inside";
        // (On the edges the painter blends the colour by the coverage as the stamps do.)
        EXPECT_LE(largestAtEdges, 1);
    }
}

// A picture of the grid over a field of side x side units on a white page at dpi (one unit a
// tenth of a millimetre), the world turned by angle about the field's centre, under the field's
// clip; pixels gets the world's map to the picture's pixels.
QImage Paint(TPatternBasic& pattern, int dpi, double angle, float side, QTransform& pixels)
{
    constexpr float At = 1000;
    const double perUnit = dpi / 254.0;
    const int size = int(std::ceil((side + 26) * perUnit));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    graphics->ScaleTransform(float(perUnit), float(perUnit));
    graphics->TranslateTransform(13 - At, 13 - At);
    const TGPRectF field{At, At, side, side};
    RotateTransformAt(*graphics, TGPPointF{At + side / 2, At + side / 2}, float(angle));
    graphics->SetClip(field);
    pixels = graphics->WorldToPixels();
    pattern.Draw(*graphics, field);
    return image;
}

// The pixels an element's edge crosses: those within reach (pixels) of each element's outline,
// its outline's pen included (reach is wider than the pen: its mitred points reach farther still).
QImage EdgePixels(TPatternStar& star, const TGPRectF& field, const QTransform& pixels, double reach, const QSize& size)
{
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2 * reach);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(20);
    painter.setPen(pen);
    TGridArea all;
    all.Left = all.Top = -std::numeric_limits<double>::infinity();
    all.Right = all.Bottom = std::numeric_limits<double>::infinity();
    star.Walk(field).Walk(
        all, [](std::int64_t) {},
        [&](float x, float y) {
            TGPGraphicsPath outline;
            star.AddElementPath(TGPPointF{x, y}, outline);
            painter.drawPath(outline.ToQPainterPath(pixels));
        });
    return mask;
}

} // namespace

// Stars of a gradient, with and without an outline, on grids turned 30 degrees and by a hair
// (0.034 degrees, as a layout may store an upright field), on screen (stars of a pixel and a half)
// and at print resolution (of nine pixels):
// laid as stamps but for the elements across the field's edge, within 16 levels of the elements
// drawn one by one on the pixels their edges cross and the same on all others.
TEST_F(PatternStampsColour, TurnedGradientGridsMoveOnlyTheirEdges)
{
    constexpr int EdgeLevels = 16;
    for (const bool outlined : {true, false})
        for (const int dpi : {96, 300})
            for (const double angle : {30.0, 0.034}) {
                // Some 6,400 elements (fewer would share their stamps too little to be stamped).
                const float radius = dpi == 96 ? 2 : 4, side = 400 * radius / 2;
                SCOPED_TRACE(testing::Message()
                             << (outlined ? "outlined" : "no outline") << " at " << dpi << " dpi, turned " << angle);
                const auto make = [&] {
                    auto s = PatternWalkTest::FineStar(radius);
                    s->SetCorners(6);
                    s->Line->Enabled = outlined;
                    return s;
                };
                ASSERT_EQ(make()->Fill->Kind, pfkGradient);
                TElementStamps::SetStampsEnabled(false);
                const auto drawn = make();
                QTransform pixels;
                const QImage direct = Paint(*drawn, dpi, angle, side, pixels);
                TElementStamps::SetStampsEnabled(true);
                const std::int64_t painted = TPatternRepeat::ElementsPainted(), laid = TElementStamps::StampsLaid(),
                                   oneByOne = TPatternRepeat::ElementsDrawnOneByOne();
                const auto stamped = make();
                const QImage viaStamps = Paint(*stamped, dpi, angle, side, pixels);
                const std::int64_t elements = TPatternRepeat::ElementsPainted() - painted;
                ASSERT_GT(elements, 5500);
                // (Those across the turned field's edge, some three rows round it, are drawn.)
                EXPECT_GT((TElementStamps::StampsLaid() - laid) * 4, elements * 3) << elements << " elements";
                EXPECT_LT((TPatternRepeat::ElementsDrawnOneByOne() - oneByOne) * 4, elements);
                // The edges' pixels: those the outline (and its pen) crosses, and those a move of
                // a few hundredths of a pixel takes it across.
                const double pen = outlined ? stamped->Line->Width * dpi / 254.0 : 0;
                const QImage edges = EdgePixels(*stamped, TGPRectF{1000, 1000, side, side}, pixels,
                                                pen / 2 + std::sqrt(0.5) + 0.1, direct.size());
                int largestAtEdges = 0, largestElsewhere = 0, inside = 0;
                for (int y = 0; y < direct.height(); ++y)
                    for (int x = 0; x < direct.width(); ++x) {
                        const QRgb a = viaStamps.pixel(x, y), b = direct.pixel(x, y);
                        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                        if (qAlpha(edges.pixel(x, y)) != 0) {
                            largestAtEdges = std::max(largestAtEdges, d);
                        } else {
                            largestElsewhere = std::max(largestElsewhere, d);
                            inside += (b & 0xFFFFFF) != 0xFFFFFF;
                        }
                    }
                EXPECT_LE(largestAtEdges, EdgeLevels);
                EXPECT_EQ(largestElsewhere, 0);
                // Pixels inside the elements, away from their edges, are compared too (at 300 dpi
                // an element is some nine pixels across, five or more of them away from its edges).
                if (dpi == 300) {
                    EXPECT_GT(inside, int(elements) * 4);
                }
            }
}
