// The path gradient brush on painters with a transform of their own (a window's zoom, a printer
// page's resolution): rendered in the pixels of the device, so that its edges are as sharp as
// a solid fill's and it paints what a world transform of the same size paints; and rendered only
// over what the path covers of what the device shows.
#include "platform/gdiplus/Gdiplus.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using TestSupport::ColorNear;
using TestSupport::PixelAt;

constexpr ARGB White = 0xFFFFFFFF;
constexpr ARGB Blue = 0xFF0000FF;
constexpr ARGB Red = 0xFFFF0000;

// Paints onto a white picture of size x size pixels: through a painter whose own transform is
// painterTransform and a drawing context on it (device coordinates are the painter's), or,
// without a painter transform, with worldTransform on the picture's pixels.
QImage Painted(int size, const QTransform& painterTransform, const QTransform& worldTransform,
               const std::function<void(TGPGraphics&)>& paint)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(White);
    {
        QPainter painter(&image);
        painter.setTransform(painterTransform);
        TGPGraphics g(&painter);
        g.SetPageUnit(TUnit::Pixel);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        TGPMatrix world(worldTransform);
        g.SetTransform(&world);
        paint(g);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels that are neither the background nor the colour: the anti-aliased edge.
int EdgePixels(const QImage& image, ARGB colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const unsigned p = PixelAt(image, x, y);
            n += !ColorNear(p, White, 6) && !ColorNear(p, colour, 6);
        }
    return n;
}

TGPPathGradientBrush Gradient(const TGPGraphicsPath& shape, ARGB centre, ARGB surround)
{
    TGPPathGradientBrush brush(&shape);
    brush.SetCenterColor(centre);
    int one = 1;
    brush.SetSurroundColors(&surround, one);
    return brush;
}

struct TTransformCase {
    const char* Name;
    QTransform Transform; // of the painter, or of the world
    TGPRectF Ellipse;     // in the coordinates it maps to the picture's 240 x 240 pixels
};

const TTransformCase TransformCases[] = {
    {"a window at 800 %", QTransform::fromScale(8, 8), TGPRectF{1.5f, 2.25f, 26.5f, 25}},
    {"a page of 600 dots per inch in tenths of a millimetre", QTransform::fromScale(600 / 254.0, 600 / 254.0),
     TGPRectF{4.3f, 6.1f, 90, 82}},
    {"a window zoomed out", QTransform::fromScale(0.3, 0.3), TGPRectF{33, 41, 690, 700}},
    {"turned and enlarged", QTransform().translate(120, -40).rotate(30).scale(3, 3), TGPRectF{10.2f, 30.7f, 60, 40}},
};

// An ellipse filled with a path gradient of one colour has the edge a solid fill of the ellipse
// has, whatever the painter's transform: the brush renders in the device's pixels.
TEST(GpPathGradient, EdgesAsSharpAsASolidFillUnderThePaintersTransform)
{
    for (const TTransformCase& c : TransformCases) {
        SCOPED_TRACE(c.Name);
        TGPGraphicsPath ellipse;
        ellipse.AddEllipse(c.Ellipse);
        const QImage solid = Painted(240, c.Transform, QTransform(), [&](TGPGraphics& g) {
            const TGPSolidBrush blue(Blue);
            g.FillPath(&blue, &ellipse);
        });
        const QImage gradient = Painted(240, c.Transform, QTransform(), [&](TGPGraphics& g) {
            const TGPPathGradientBrush blue = Gradient(ellipse, Blue, Blue);
            g.FillPath(&blue, &ellipse);
        });
        EXPECT_GT(EdgePixels(solid, Blue), 200) << "the solid ellipse has an anti-aliased edge";
        // The brush's mask is the path's coverage as the painter finds it for a fill of its own
        // (a curve cut into the chords the painter's transform makes).
        const auto diff = TestSupport::CompareImages(gradient, solid, 3);
        EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
    }
}

// A red-to-blue gradient painted through a painter's transform is what the same transform as the
// world's paints on the picture's own pixels; along the edge it differs only where a solid fill of
// the ellipse differs between the two (the painter cuts a curve into chords its own way), and
// there by no more than the solid fill does.
TEST(GpPathGradient, PaintersTransformPaintsAsTheWorldTransform)
{
    for (const TTransformCase& c : TransformCases) {
        SCOPED_TRACE(c.Name);
        TGPGraphicsPath ellipse;
        ellipse.AddEllipse(c.Ellipse);
        const auto paint = [&](TGPGraphics& g) {
            const TGPPathGradientBrush brush = Gradient(ellipse, Red, Blue);
            g.FillPath(&brush, &ellipse);
        };
        const auto solid = [&](TGPGraphics& g) {
            const TGPSolidBrush blue(Blue);
            g.FillPath(&blue, &ellipse);
        };
        const QImage throughPainter = Painted(240, c.Transform, QTransform(), paint);
        const QImage throughWorld = Painted(240, QTransform(), c.Transform, paint);
        const QImage solidThroughPainter = Painted(240, c.Transform, QTransform(), solid);
        const QImage solidThroughWorld = Painted(240, QTransform(), c.Transform, solid);
        const auto delta = [](unsigned a, unsigned b) {
            int most = 0;
            for (int shift : {0, 8, 16, 24})
                most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            return most;
        };
        int differing = 0, largest = 0, edge = 0, beyondSolid = 0, largestBeyond = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x) {
                const unsigned a = PixelAt(throughPainter, x, y), b = PixelAt(throughWorld, x, y);
                const int solidDelta = delta(PixelAt(solidThroughPainter, x, y), PixelAt(solidThroughWorld, x, y));
                if (solidDelta > 3) {
                    // Where the solid fills differ, the gradients differ by no more.
                    ++edge;
                    const int beyond = delta(a, b) - solidDelta;
                    beyondSolid += beyond > 3;
                    largestBeyond = std::max(largestBeyond, beyond);
                    continue;
                }
                if (ColorNear(a, b, 3))
                    continue;
                ++differing;
                largest = std::max(largest, delta(a, b));
            }
        EXPECT_LE(differing, 24) << "largest difference " << largest;
        EXPECT_LE(largest, 40);
        EXPECT_EQ(beyondSolid, 0) << "of " << edge << " edge pixels, up to " << largestBeyond << " levels more";
    }
}

// A large ellipse seen close up: its curve is flattened finely enough for the pixels it is
// rendered in, so that no pixel inside the ellipse's own outline stays unpainted.
TEST(GpPathGradient, CurvesFlattenedForTheDevice)
{
    // An ellipse of 2,000 x 1,500 units seen at 8 pixels a unit near the end of its long axis,
    // where the flattening of the whole ellipse leaves the chords farthest from the curve.
    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(TGPRectF{0, 0, 2000, 1500});
    const QTransform painterTransform =
        QTransform::fromScale(8, 8) * QTransform::fromTranslate(-8 * 1985 + 60, -8 * 750 + 120);
    const QImage solid = Painted(240, painterTransform, QTransform(), [&](TGPGraphics& g) {
        const TGPSolidBrush blue(Blue);
        g.FillPath(&blue, &ellipse);
    });
    const QImage gradient = Painted(240, painterTransform, QTransform(), [&](TGPGraphics& g) {
        const TGPPathGradientBrush blue = Gradient(ellipse, Blue, Blue);
        g.FillPath(&blue, &ellipse);
    });
    int inked = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            inked += PixelAt(solid, x, y) == Blue;
    EXPECT_GT(inked, 20000) << "the view shows the ellipse's end";
    const auto diff = TestSupport::CompareImages(gradient, solid, 8);
    EXPECT_LE(diff.differingPixels, 10) << "largest difference " << diff.maxChannelDelta;
}

// A thin band turned 30 degrees filled with a gradient over a large square: the brush renders
// little more than the band itself (in short bands of rows, each cut to what the band covers in
// it), not the band's bounds; and through a painter that shrinks, the pixels of the device, not
// its coordinates.
TEST(GpPathGradient, RendersWhatThePathCoversOfWhatTheDeviceShows)
{
    struct TCase {
        const char* Name;
        double Scale; // of the painter
        float Length; // of the band, in the painter's coordinates
        float Width;
    };
    const TCase cases[] = {
        {"on the picture's pixels", 1, 1400, 3},
        {"through a painter shrinking 2,000 units to 1,024 pixels", 0.512, 2800, 6},
    };
    constexpr int Size = 1024;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGPGraphicsPath square;
        square.AddRectangle(TGPRectF{-2 * c.Length, -2 * c.Length, 4 * c.Length, 4 * c.Length});
        TGPGraphicsPath band;
        band.AddRectangle(TGPRectF{0, -c.Width / 2, c.Length, c.Width});
        const std::int64_t before = PathGradientPixelsRendered();
        const QImage image = Painted(Size, QTransform::fromScale(c.Scale, c.Scale), QTransform(), [&](TGPGraphics& g) {
            g.RotateTransform(30);
            const TGPPathGradientBrush blue = Gradient(square, Blue, Blue);
            g.FillPath(&blue, &band);
        });
        const std::int64_t rendered = PathGradientPixelsRendered() - before;
        int inked = 0;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                inked += !ColorNear(PixelAt(image, x, y), White, 6);
        EXPECT_GT(inked, 2000) << "the band shows";
        // The band crosses the picture from its top left corner down to row 591 at the right edge:
        // bands of 64 rows, each with a margin of 2 pixels round it and about 64 / tan 30 degrees
        // and the band's width across wide. Its bounds hold six times as many pixels, and far
        // more device units through the shrinking painter.
        const double rows = Size * std::tan(30 * M_PI / 180);
        const double bands = std::ceil(rows / 64) + 1;
        const double across = 64 / std::tan(30 * M_PI / 180) + 2 * c.Width * c.Scale + 7;
        EXPECT_GT(rendered, 0);
        EXPECT_LE(double(rendered), bands * 68 * across) << "rendered " << rendered;
    }
}

} // namespace
