#pragma once
// Pixel probes of metafiles: their 96-dpi pictures read pixel by pixel, transparent pixels
// counting as clear whatever their colour.
#include "platform/gdiplus/GpMetafile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace MetafileProbes {

constexpr unsigned Red = 0xFFFF0000;
constexpr unsigned Green = 0xFF00FF00;
constexpr unsigned Blue = 0xFF0000FF;
constexpr unsigned Yellow = 0xFFFFFF00;
constexpr unsigned Black = 0xFF000000;
constexpr unsigned White = 0xFFFFFFFF;
constexpr unsigned Clear = 0x00000000;

inline unsigned At(const TGPImage& image, int x, int y)
{
    const unsigned pixel = TestSupport::PixelAt(image.Image(), x, y);
    return (pixel >> 24) == 0 ? Clear : pixel;
}

struct TProbe {
    int X, Y;
    unsigned Color;
};

inline void ExpectProbes(const TGPImage& image, const std::vector<TProbe>& probes, int tolerance = 8)
{
    for (const TProbe& p : probes)
        EXPECT_TRUE(TestSupport::ColorNear(At(image, p.X, p.Y), p.Color, tolerance))
            << "at " << p.X << "," << p.Y << ": " << std::hex << At(image, p.X, p.Y) << " expected " << p.Color;
}

// Pixels of the area whose alpha is above half (ink on the transparent picture).
inline int Ink(const TGPImage& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, int(image.GetHeight())); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(image.GetWidth())); ++x)
            count += (TestSupport::PixelAt(image.Image(), x, y) >> 24) > 128;
    return count;
}

// Ink of a 100 x 100 picture only on the sides of (50, 50) given: right or left, below or above.
inline void ExpectInkSides(const TGPImage& image, bool right, bool below)
{
    const int onRight = Ink(image, 52, 0, 100, 100), onLeft = Ink(image, 0, 0, 48, 100);
    const int onBelow = Ink(image, 0, 52, 100, 100), onAbove = Ink(image, 0, 0, 100, 48);
    EXPECT_GT(right ? onRight : onLeft, 100);
    EXPECT_EQ(right ? onLeft : onRight, 0);
    EXPECT_GT(below ? onBelow : onAbove, 100);
    EXPECT_EQ(below ? onAbove : onBelow, 0);
}

} // namespace MetafileProbes
