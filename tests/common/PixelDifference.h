#pragma once
// Two drawings of the same size compared pixel by pixel: the largest difference of one colour
// channel of one pixel, and how much their ink (the darkness summed over every pixel) differs.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace PixelTest {

struct TPixelDifference {
    int Worst = 255;   // the largest difference of a channel of a pixel, 0 to 255
    double Ink = 1;    // the ink's difference relative to the first drawing's ink (1 without ink)
    double InkOfA = 0; // the first drawing's ink, in levels of grey
};

// Drawings of different sizes differ wholly.
inline TPixelDifference Difference(const QImage& a, const QImage& b)
{
    TPixelDifference d;
    if (a.size() != b.size())
        return d;
    d.Worst = 0;
    double inkB = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            d.Worst = std::max(
                {d.Worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            d.InkOfA += 255 - qGray(p);
            inkB += 255 - qGray(q);
        }
    d.Ink = d.InkOfA > 0 ? std::fabs(d.InkOfA - inkB) / d.InkOfA : 1;
    return d;
}

} // namespace PixelTest
