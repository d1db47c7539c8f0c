#pragma once
// The pictures of the shape grid: one thumbnail of 32 x 32 pixels per shape number 1 to 411,
// each rendered once, when it is first asked for (a grid shows few of them at a time), and the
// order in which the grid shows the shapes.
//
// Contract:
// - A thumbnail is built with a scratch shape object (values 20 %, equal values on) and
//   rendered with TGPExtPolygons::MakeThumbnail: filled with ARGB FF20B2AA on white,
//   anti-aliased, with the alternate fill rule (the holes of composite shapes stay white), the
//   shape stretched over the whole picture. A number whose outlines no catalogue of the program
//   provides gets no picture (a null image) and draws nothing.
// - DrawShape stretches the thumbnail of 1 to 411 into the rectangle; any other number draws
//   nothing.
// - The display order is a fixed table: 0 (an empty cell) followed by every number from 1 to 411
//   exactly once, related shapes side by side. FillGrid hands the numbers to the handler without
//   the leading 0, unless LeadingEmptyCell is on; an empty handler is not called.
#include "platform/gdiplus/GpTypes.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;
class QPainter;

constexpr int ShapeThumbnailSize = 32;

class TGPPolygonBitmaps {
public:
    TGPPolygonBitmaps();
    TGPPolygonBitmaps(const TGPPolygonBitmaps&) = delete;
    TGPPolygonBitmaps& operator=(const TGPPolygonBitmaps&) = delete;

    int ThumbnailWidth() const { return FWidth; }
    int ThumbnailHeight() const { return FHeight; }
    // The picture of shape n; a null image for a number without one.
    const QImage& Thumbnail(int n) const;
    // Shape n stretched into the rectangle of the canvas.
    void DrawShape(QPainter& canvas, const TRect& rect, int n) const;

    // The grid receives the display order: the handler gets the grid and the numbers.
    using TFillGridHandler = std::function<void(QObject* grid, const std::vector<std::int32_t>& numbers)>;
    void FillGrid(const TFillGridHandler& handler, QObject* grid) const;
    // Starts the display order with an empty cell (0). Off.
    bool LeadingEmptyCell = false;

    // The whole table: 0, then the 411 numbers in grid order.
    static const std::array<std::uint16_t, 412>& DisplayOrder();

private:
    // Entry n - 1 for shape n, rendered on the first request.
    mutable std::vector<QImage> FThumbnails;
    mutable std::vector<bool> FRendered;
    int FWidth = ShapeThumbnailSize;
    int FHeight = ShapeThumbnailSize;
};
