#pragma once
// Painting a field for pixel probes: onto a white picture in which one sheet unit is one pixel,
// and counting the pixels of a rectangle that pass a test.
#include "DocTestSupport.h"
#include "TestSupport.h"
#include "document/FeldBasis.h"

#include <functional>

namespace FieldTest {

inline QImage Painted(TFeldBasis& field, int width = 400, int height = 300)
{
    return DocTest::Render(width, height, [&](TMyGraphics& g) { field.Paint(g); });
}

inline int CountPixels(const QImage& img, const TGPRectF& r, const std::function<bool(unsigned)>& test)
{
    int n = 0;
    for (int y = int(r.Y); y < int(r.Y + r.Height); ++y)
        for (int x = int(r.X); x < int(r.X + r.Width); ++x)
            n += test(TestSupport::PixelAt(img, x, y));
    return n;
}

} // namespace FieldTest
