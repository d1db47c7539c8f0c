#pragma once
// Stamps of whole rows of an element grid upright on a raster device. Where elements overlap
// their neighbours (a spacing that takes back part of the element's size) each device pixel lies
// under many elements, and laying each element's stamp costs that many times the device's
// pixels, with the work of finding each stamp on top. The elements of a row are laid by their own
// stamps (TElementStamps), in their order, onto a transparent picture of the row, and that picture
// is laid on the device for every row of the same kind: source over is associative, so that rows
// laid in their order give what the elements laid in their order give (each channel rounded to
// the device's levels once more a row: a level where elements' smooth edges meet). Rows of one
// kind have their elements at the same places across (the same run of columns), at the same phase
// of a pixel down (the element stamps' own buckets), the same pixel centres in their elements'
// gradient boxes (coarse buckets) or the same binary orders of magnitude of their extent down
// (fine ones), and the same colours: every element of such a row takes the very stamp it would
// take laid alone.
//
// A row picture holds the run of a row's elements that lie with their smooth edges inside the
// device and the clip (infinite, or a rectangle upright on the device); those before and after it
// are drawn as before, in their order. A run whose elements would not all be stamped is handed
// back to be drawn element by element, its colours untaken. Row pictures are kept while the
// drawing lasts, at most CacheBytes of them (beyond, dropped and made again); where rows rarely
// repeat (more than three in four made after MinRowsToJudge) they end. Rows whose elements lie
// apart across (at least their own width) are laid by the elements' own stamps: a row picture
// would lay the gaps between them too.
#include "drawing/Patterns.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TElementStamps;
class TGPGraphics;

class TRowStamps {
public:
    // Rows of grid drawn on graphics through stamps (whose Plan has run), each element reaching no
    // farther than reach about its centre, with the colour walks takes.
    TRowStamps(TGPGraphics& graphics, TPatternRepeat& grid, TElementStamps& stamps, const TGPRectF& reach,
               const std::vector<TPatternRepeat::TColourTake>& takes);
    TRowStamps(const TRowStamps&) = delete;
    TRowStamps& operator=(const TRowStamps&) = delete;

    bool Enabled() const { return FEnabled; }
    // The run [first, end) of the row's elements (in order, all of the same height) that lie with
    // their smooth edges inside the device and the clip: those a row picture may hold.
    void InnerRun(const std::vector<TGPPointF>& centres, std::size_t& first, std::size_t& end) const;
    // Lays the count elements from centres (of such a run) as a row picture and takes their
    // colours; false when they are to be drawn one by one (nothing taken).
    bool Lay(const TGPPointF* centres, std::size_t count);

    // The fewest elements of a row laid as a picture.
    static constexpr std::size_t MinElements = 8;
    static constexpr std::size_t CacheBytes = std::size_t(96) << 20;
    static constexpr std::int64_t MinRowsToJudge = 256;

    // For tests: the row pictures made and laid, and the elements laid in them (each counted as
    // a stamp laid too, TElementStamps::StampsLaid), since the program started; rows switched off
    // (every element stamped or drawn) or on again.
    static std::int64_t RowsMade();
    static std::int64_t RowsLaid();
    static std::int64_t ElementsInRows();
    static void SetRowsEnabled(bool enabled);

private:
    struct TKeyHash {
        std::size_t operator()(const std::vector<std::int32_t>& key) const;
    };
    struct TRow {
        QImage Picture;
        QPoint Offset; // of its corner from (left of the device, the first element's pixel row)
    };
    // Adds to FKey what makes the elements of the row at pixel height y take the stamps they take.
    void KeyDown(const TGPPointF& first, double y);

    TGPGraphics& FGraphics;
    TPatternRepeat& FGrid;
    TElementStamps& FStamps;
    const std::vector<TPatternRepeat::TColourTake>& FTakes;
    bool FEnabled = false;
    QTransform FWorldToPixels;
    QRectF FInside;  // the device's pixels within the clip
    QPointF FMargin; // the element's half extent in pixels, and its smooth edges
    double FHalf = 0; // half the element's own width across, in pixels
    TGPRectF FReach; // about the centre (world units)
    bool FHasBox = false;
    double FBoxTop = 0, FBoxBottom = 0; // the gradient box down from the centre, in pixels
    std::unordered_map<std::vector<std::int32_t>, TRow, TKeyHash> FCache;
    std::size_t FBytes = 0;
    std::vector<std::int32_t> FKey;
    std::int64_t FMadeHere = 0, FLaidHere = 0;
};
