#pragma once
// Coverage of areas worked out pixel by pixel: the signed areas of the edges of closed figures
// accumulated over a block of pixels, then summed along each row. What Qt's rasteriser gives for
// a path, without its cost on a path of many figures side by side (it sets up every fill anew
// and slows down far beyond the figures' pixels when one path holds thousands of them).
// Not for use outside src/platform/gdiplus.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace GpInternal {

// Sums of a row's cells made coverage, 0 to 1: by the non-zero winding rule (the sum's size, at
// most 1) or by the alternate rule (its size modulo two, folded).
void FoldSums(float* sums, int width, bool alternate);

// Signed areas of closed figures' edges accumulated over a block of pixels; coverage of a pixel
// is the sum of its row up to it. Edges are in the block's own pixel coordinates.
class TCoverage {
public:
    TCoverage(int width, int height)
        : FWidth(width), FHeight(height), FStride(width + 2), FOwned(std::size_t(FStride) * std::size_t(height), 0.0f),
          FCells(FOwned.data())
    {
    }
    // Over cells kept elsewhere: (width + 2) x height of them, none yet (that memory outlives the
    // block).
    TCoverage(int width, int height, float* cells) : FWidth(width), FHeight(height), FStride(width + 2), FCells(cells)
    {
    }
    TCoverage(const TCoverage&) = delete;
    TCoverage& operator=(const TCoverage&) = delete;
    // The cells a block of the size holds.
    static std::size_t CellCount(int width, int height) { return std::size_t(width + 2) * std::size_t(height); }

    // An edge of a figure. A part of it beyond the block's left or right side counts as along
    // that side: the pixels inside get the whole row's share to its right, or none, as from the
    // edge itself.
    void Line(QPointF p0, QPointF p1)
    {
        const double width = FWidth;
        double cuts[2];
        int n = 0;
        const double dx = p1.x() - p0.x();
        if ((p0.x() < 0) != (p1.x() < 0))
            cuts[n++] = -p0.x() / dx;
        if ((p0.x() > width) != (p1.x() > width))
            cuts[n++] = (width - p0.x()) / dx;
        if (n == 2 && cuts[0] > cuts[1])
            std::swap(cuts[0], cuts[1]);
        const auto at = [&](double t) {
            const QPointF p = t <= 0 ? p0 : t >= 1 ? p1 : p0 + (p1 - p0) * t;
            return QPointF(std::clamp(p.x(), 0.0, width), p.y());
        };
        double from = 0;
        for (int i = 0; i < n; ++i) {
            LineWithin(at(from), at(cuts[i]));
            from = cuts[i];
        }
        LineWithin(at(from), at(1));
    }

    // The coverage, 0 to 1, of the pixels of row y: by the non-zero winding rule, or by the
    // alternate rule (the covered area taken modulo two, folded, as Qt's rasteriser does).
    void Row(int y, float* coverage, bool alternate = false) const
    {
        // The sums first (one after the other), then each folded on its own, without branches.
        const float* row = FCells + std::size_t(y) * std::size_t(FStride);
        float sum = 0;
        for (int x = 0; x < FWidth; ++x) {
            sum += row[x];
            coverage[x] = sum;
        }
        FoldSums(coverage, FWidth, alternate);
    }

    // An edge that lies within the block's columns (0 to its width); the parts of it above or below
    // the block's rows are left out.
    void LineWithinColumns(QPointF p0, QPointF p1) { LineWithin(p0, p1); }
    // Closed figures of points in 64ths of a pixel (the rasteriser's points, x and y in turn) that
    // lie within the block's columns, one after the other: ends[i] is where figure i ends. Edges
    // within one pixel, as most edges of small figures are, go without a slope or a cut, those that
    // follow one another in one pixel summed before they reach its cells: their heights and their
    // heights times their middles' distance from the pixel's left side, both in whole numbers (the
    // sums exact, so that the cells get the same as from the edges' shares one by one).
    void FiguresWithinColumns(const std::int32_t* xy, const std::vector<std::size_t>& ends)
    {
        // The pixel the edges in hand lie in (its first cell), their height in 64ths and their
        // moment in 8192ths.
        float* cells = nullptr;
        std::int64_t height = 0, moment = 0;
        const auto flush = [&] {
            if (!cells)
                return;
            const double next = double(moment) * (1.0 / 8192);
            cells[0] += float(double(height) * (1.0 / 64) - next);
            cells[1] += float(next);
            height = moment = 0;
            cells = nullptr;
        };
        std::int32_t row = -1, column = -1;
        const auto edge = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
            if (y0 == y1)
                return;
            const std::int32_t top = std::min(y0, y1), bottom = std::max(y0, y1);
            const std::int32_t left = std::min(x0, x1), right = std::max(x0, x1);
            const std::int32_t r = top >> 6, c = left >> 6;
            if (top >= 0 && r < FHeight && bottom <= (r + 1) * 64 && right <= (c + 1) * 64) {
                // As Span takes an edge within one pixel.
                if (!cells || r != row || c != column) {
                    flush();
                    row = r;
                    column = c;
                    cells = FCells + std::size_t(r) * std::size_t(FStride) + std::size_t(c);
                }
                height += y1 - y0;
                moment += std::int64_t(y1 - y0) * (x0 + x1 - 128 * c);
                return;
            }
            flush();
            LineWithin(QPointF(double(x0) / 64, double(y0) / 64), QPointF(double(x1) / 64, double(y1) / 64));
        };
        std::size_t first = 0;
        for (const std::size_t end : ends) {
            for (std::size_t k = first + 1; k < end; ++k)
                edge(xy[2 * (k - 1)], xy[2 * (k - 1) + 1], xy[2 * k], xy[2 * k + 1]);
            if (end > first)
                edge(xy[2 * (end - 1)], xy[2 * (end - 1) + 1], xy[2 * first], xy[2 * first + 1]);
            first = end;
        }
        flush();
    }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Adds the cells of another block whose pixel (0, 0) lies at (left, top) of this one: its rows
    // beyond this block's are left out, its cells left of this block go to the first column (they
    // hold the part of their rows' sums that reaches every pixel here), those right of it to none.
    // The same as drawing the other block's edges here, as the cells add up linearly.
    void AddCells(const TCoverage& block, int left, int top)
    {
        const int firstRow = std::max(0, -top), endRow = std::min(block.FHeight, FHeight - top);
        for (int y = firstRow; y < endRow; ++y) {
            const float* from = block.FCells + std::size_t(y) * std::size_t(block.FStride);
            float* to = FCells + std::size_t(y + top) * std::size_t(FStride);
            int x = 0;
            if (left < 0) {
                float before = 0;
                for (; x < block.FStride && x + left < 0; ++x)
                    before += from[x];
                to[0] += before;
            }
            const int end = std::min(block.FStride, FWidth - left);
            for (; x < end; ++x)
                to[x + left] += from[x];
        }
    }

    // Every cell back to none.
    void Clear() { std::fill(FCells, FCells + CellCount(FWidth, FHeight), 0.0f); }

private:
    void LineWithin(QPointF p0, QPointF p1)
    {
        if (p0.y() == p1.y())
            return;
        float dir = 1;
        if (p0.y() > p1.y()) {
            std::swap(p0, p1);
            dir = -1;
        }
        // Within one row (the short edges of small figures): no slope to work out.
        if (const int y = int(p0.y()); p0.y() >= 0 && y < FHeight && p1.y() <= y + 1) {
            Span(FCells + std::size_t(y) * std::size_t(FStride), p0.x(), p1.x(), float(p1.y() - p0.y()) * dir);
            return;
        }
        const double dxdy = (p1.x() - p0.x()) / (p1.y() - p0.y());
        const int yFirst = std::max(0, int(std::max(p0.y(), 0.0)));
        const int yEnd = std::min(FHeight, int(p1.y()) + (p1.y() > int(p1.y()) ? 1 : 0));
        for (int y = yFirst; y < yEnd; ++y) {
            const double top = std::max(double(y), p0.y()), bottom = std::min(double(y + 1), p1.y());
            if (!(bottom > top))
                continue;
            const double xTop = p0.x() + (top - p0.y()) * dxdy;
            const double xBottom = p0.x() + (bottom - p0.y()) * dxdy;
            Span(FCells + std::size_t(y) * std::size_t(FStride), xTop, xBottom, float(bottom - top) * dir);
        }
    }

    // One piece of an edge within a row: from x0 at its top to x1 at its bottom, d its height
    // signed by direction. Adds to each cell the part of d its pixel and the pixels after it
    // do not get from the next cell on.
    void Span(float* row, double x0, double x1, float d) const
    {
        // The block holds every edge; only rounding may reach past its border.
        const double limit = FWidth;
        x0 = std::clamp(x0, 0.0, limit);
        x1 = std::clamp(x1, 0.0, limit);
        const double lo = std::min(x0, x1), hi = std::max(x0, x1);
        // (Neither is negative: casts round down.)
        const int loCell = int(lo);
        const double loFloor = loCell;
        const int hiCell = int(hi) + (hi > int(hi) ? 1 : 0);
        if (hiCell <= loCell + 1) {
            // Within one pixel: that pixel gets the part right of the edge's middle.
            const double mid = 0.5 * (x0 + x1) - loFloor;
            row[loCell] += float(d * (1 - mid));
            row[loCell + 1] += float(d * mid);
            return;
        }
        // Across pixels: the area right of the edge grows linearly, quadratically in the
        // pixels where it starts and ends.
        const double s = 1 / (hi - lo);
        const double loFrac = lo - loFloor;
        const double first = 0.5 * s * (1 - loFrac) * (1 - loFrac);
        const double hiFrac = hi - (hiCell - 1);
        const double last = 0.5 * s * hiFrac * hiFrac;
        row[loCell] += float(d * first);
        if (hiCell == loCell + 2) {
            row[loCell + 1] += float(d * (1 - first - last));
        } else {
            const double second = s * (1.5 - loFrac);
            row[loCell + 1] += float(d * (second - first));
            for (int x = loCell + 2; x < hiCell - 1; ++x)
                row[x] += float(d * s);
            const double before = second + (hiCell - loCell - 3) * s;
            row[hiCell - 1] += float(d * (1 - before - last));
        }
        row[hiCell] += float(d * last);
    }

    int FWidth, FHeight, FStride;
    std::vector<float> FOwned;
    float* FCells;
};

// Rows of pixel centres inside figures (no anti-aliasing), worked out as the painter's scan
// converter does: edges between points on the grid of 64ths of the device's pixels, crossing the
// centre lines of the rows at points of fixed precision (sixteen bits of fraction) stepped from
// the edge's first row on, a pixel inside when its centre lies right of a crossing and up to the
// next one, so that the pixels come out as through the painter's own clip.
class TCentreCrossings {
public:
    // Rows top..top + rows of the device, columns from left on.
    TCentreCrossings(int top, int rows, int left) : FTop(top), FLeft(left), FRows(std::size_t(rows)) {}

    // An edge in the device's pixels.
    void Line(QPointF p, QPointF q);
    // 1 for the pixels of row y (counted from top) whose centre lies inside, 0 for the others.
    void Row(int y, float* coverage, int width, bool alternate);

private:
    void FarLine(QPointF p, QPointF q);

    std::int64_t FTop, FLeft;
    std::vector<std::vector<std::pair<std::int64_t, int>>> FRows;
};

// Closed figures of points on a picture's pixels, one after the other: Ends[i] is where figure i
// ends (it closes back to its first point); Bounds holds every point.
struct TFlatFigures {
    std::vector<QPointF> Points;
    // The points times 64, x and y in turn (filled by TAreaEdges::Flattened).
    std::vector<double> Scaled;
    std::vector<std::size_t> Ends;
    QRectF Bounds;
};

// The path with its curves flattened as Qt's rasteriser flattens them when it fills the path
// through toPixels (the same points: the flat path covers the same pixels); its lines and fill
// rule as they are.
QPainterPath FlattenedAsRasteriser(const QPainterPath& path, const QTransform& toPixels);

// The outline of an area on a picture's pixels: its figures' edges, curves flattened as Qt's
// rasteriser flattens a path before it fills it (a quarter of a pixel off at most), points on its
// grid of 64ths of a pixel. Edges are handed out for a strip of rows at a time, from the figures
// that reach it. The area is kept (shared) for the object's life.
class TAreaEdges {
public:
    // byRows: the rows each figure reaches are found once, for an area gone through strip by
    // strip; otherwise every strip looks at every figure.
    TAreaEdges(const QPainterPath& area, const QTransform& toPicture, bool byRows);

    // Adds the edges within rows top..top + cells.Height() of the picture to the cells, whose
    // pixel (0, 0) is the picture's (left, top).
    void AddTo(TCoverage& cells, int left, int top) const;
    // Gives the edges that reach rows top - 1..top + rows of the picture to the crossings.
    void AddTo(TCentreCrossings& crossings, int top, int rows) const;
    bool Alternate() const { return FArea.fillRule() == Qt::OddEvenFill; }
    bool Empty() const { return FFigures.empty(); }
    // Takes ahead the memory that handing out the edges of a curve needs, so that AddTo(TCoverage)
    // takes none.
    void ReserveScratch();
    // The outline on the picture's pixels before its points are put on the 64ths.
    TFlatFigures Flattened() const;

    struct TFigureRows {
        int First = 0, Last = 0; // elements
        double Top = 0, Bottom = 0;
    };

private:
    template <class Edge>
    void Edges(const TFigureRows& figure, Edge edge) const;

    QPainterPath FArea;
    QTransform FToPicture;
    double FTolerance = 0.25;
    std::vector<TFigureRows> FFigures;
    mutable std::vector<QPointF> FScratch;
};

// Adds to the cells the edges of the figures moved by offset, each point put on the 64ths of a
// pixel after the move, as the rasteriser puts it: the cells of the outline drawn at offset,
// without its curves flattened again. Only the edges within rows top..top + cells.Height()
// count; the cells' pixel (0, 0) is the picture's (left, top).
void AddFigures(const TFlatFigures& figures, QPointF offset, TCoverage& cells, int left, int top);
// The same edges given to crossings.
void AddFigures(const TFlatFigures& figures, QPointF offset, TCentreCrossings& crossings);
// The same for one closed ring of count points on the picture's pixels.
void AddRing(const QPointF* points, std::size_t count, QPointF offset, TCoverage& cells, int left, int top);

// Multiplies each pixel of the premultiplied row by its coverage (0 to 1) in the levels Qt's
// rasteriser gives it: the covered share in 256ths, cut off.
void MultiplyByLevels(QRgb* row, const float* coverage, int width);
// The same for a picture whose colours are kept apart from its alpha (a PDF page's): each pixel of
// the premultiplied row becomes its colour (not multiplied by its alpha) with its alpha multiplied
// by the coverage's level; a pixel the coverage leaves out keeps its colour at no alpha, a
// transparent pixel stays transparent black. Laid on a page, the pixels are those of the
// multiplied row but for a level's rounding.
void AlphaByLevels(QRgb* row, const float* coverage, int width);

// Multiplies the pixels of the part of the premultiplied picture by the coverage of the area (by
// its own fill rule), the transform mapping the area onto the picture's pixels: anti-aliased, the
// share of each pixel the area covers, in the levels Qt's rasteriser gives a path (its curves
// flattened as it flattens them, its points on its grid of 64ths of a pixel); otherwise whether
// the area holds the pixel's centre. The work grows with the area's edges and the part's pixels;
// the part is worked through in strips of rows, each with the figures that reach it.
void MultiplyByCoverage(QImage& picture, const QRect& part, const QPainterPath& area, const QTransform& toPicture,
                        bool antialias);

// What multiplying a picture by a coverage one row at a time takes, made ahead: the cells of a
// row and the row's coverage, for rows of at most width pixels.
struct TCoverageRow {
    explicit TCoverageRow(int width) : Cells(width, 1), Coverage(std::size_t(std::max(width, 0)) + 2) {}
    TCoverage Cells;
    std::vector<float> Coverage;
};

// The same with the area's edges made before (the transform theirs). The cells of a strip are
// working memory of the paint (GpPictureMemory.h): a strip whose cells cannot be had is made
// smaller, down to single rows, which go in spare where one is given (with edges whose scratch
// is reserved, an anti-aliased area then takes no memory at all); a row whose memory cannot be
// had throws std::bad_alloc, the rows before it multiplied, those after it not.
void MultiplyByCoverage(QImage& picture, const QRect& part, const TAreaEdges& edges, bool antialias,
                        TCoverageRow* spare = nullptr);

} // namespace GpInternal
