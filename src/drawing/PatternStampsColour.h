#pragma once
// The colours of an element's gradient at the device's own pixels, for stamps that carry only
// where an element covers its pixels. On a grid turned on the device each element meets the
// pixels at another place of its gradient, so that a stamp holding the element's colours would
// move them inside the element; its stamp holds instead the coverage of the element's area and
// the picture of its outline (which moves only at the edges), and the area's colours are taken at
// each pixel's own place as the raster painter's fill of the element there gives them.
//
// The painter fills a linear gradient from a table of 1,024 colours (made once per gradient by
// the painter itself, so that its rounding is the painter's) at a position along the gradient
// that it works out at the first pixel of each run of pixels in a row and steps on from there in
// fixed point; an opaque gradient's runs are those of pixels covered partly, side by side, and
// those covered wholly: the colours are worked out so, run by run, from the runs of the coverage.
#include <QBrush>
#include <QImage>
#include <QPoint>
#include <QTransform>

#include <array>

class TGradientPixels {
public:
    // The gradient of brush as a painter whose transform is painterToPixels fills it; false for a
    // brush other than an opaque linear gradient padded or repeated, or a transform that is not
    // affine.
    bool Set(const QBrush& brush, const QTransform& painterToPixels);
    // Whether the positions of count pixels from (x, y) on lie within the painter's fixed point.
    bool Within(int x, int y, int count) const;
    // The colours (premultiplied) of count pixels of row y from x on, as a fill whose run of
    // covered pixels starts at x gives them.
    void Run(int x, int y, int count, QRgb* out) const;

    static constexpr int TableSize = 1024;

private:
    int Clamped(int index) const;

    QGradientStops FStops;
    QGradient::Spread FSpread = QGradient::PadSpread;
    std::array<QRgb, TableSize> FTable{};
    bool FHasTable = false, FOpaque = false;
    double FM11 = 1, FM12 = 0, FM21 = 0, FM22 = 1, FDx = 0, FDy = 0;
    double FAlongX = 0, FAlongY = 0, FOffset = 0;
};

// The element's picture at the device's pixels from at on: its area's colours (colours, at the
// pixels' own places) by the area's coverage (Alpha8), under its outline's picture (ARGB32
// premultiplied, of the coverage's size) as the element's drawing lays them, into out (ARGB32
// premultiplied, of that size). The coverage is the element's own where exact, else moved by a
// part of a pixel: false where that could change a colour that is not at the edges, or where a
// run's positions leave the painter's fixed point, or (not exact) the runs are more than MaxRuns.
bool ComposeElement(const QImage& coverage, const QImage& outline, const QPoint& at, const TGradientPixels& colours,
                    QImage& out, bool exact);
constexpr int MaxRuns = 80;
