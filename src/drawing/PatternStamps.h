#pragma once
// Stamps of the elements of a grid pattern on a raster device. An element of a few device pixels
// costs far more to build, fill and stroke than its pixels are worth, and a fine grid shows a
// hundred thousand of them: each element is drawn once per phase of its position on the device's
// pixels (and per colour state of its fills), by its own drawing in the device's very coordinates
// onto a small transparent picture, and that picture is laid on the device at whole pixels for
// every element of the same phase and colours.
//
// The phase is the position's fraction of a pixel to 1/Phases, so that elements share a stamp
// only where the grid truly repeats on the device's pixels (a step of a simple ratio to the pixel);
// 1/64 of a pixel, the precision the rasterisers snap points to, puts elements of different
// positions together and moves their edges by several levels. Elements work out their points in
// floats from their centres, which round alike only within one binary order of magnitude: the
// orders of the element's extent are part of its stamp too. A grid
// turned on the device (but by quarter turns) is drawn element by element; where positions do not
// repeat otherwise (a scale of no simple ratio) stamps end after a while.
//
// Only where a stamp gives the picture drawing gives: a raster device with smooth edges, drawing
// source over; fills laid on the element itself (TPatternRepeat::MovesUnchanged) and no gradient
// over less than MinGradientPixels (such a gradient's colours follow the rounding of each
// element's points, which differs from place to place); colour walks of few states (the colours
// an element takes are part of its stamp, see TPatternFill::PeekIndices); an element of at most
// MaxSide device pixels; and only elements wholly inside the device and the clip with the smooth
// edges' margin (those across an edge are drawn). A clip that is no single convex outline (after
// flattening) gets no stamps.
//
// The stamps of one drawing are kept while it lasts, at most CacheBytes of them (beyond that they
// are dropped and made again). Stamps are laid in the order of the elements: those waiting are
// laid before anything else is drawn (Flush).
#include "drawing/Patterns.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TGPGraphics;
class QPainter;

class TElementStamps {
public:
    // Stamps for the elements of grid drawn on graphics, each reaching no farther than reach about
    // its centre, with the colour walks takes (TPatternRepeat::ElementColours). The grid's pens
    // must be made.
    TElementStamps(TGPGraphics& graphics, TPatternRepeat& grid, const TGPRectF& reach,
                   const std::vector<TPatternRepeat::TColourTake>& takes);
    // Lays what waits.
    ~TElementStamps();
    TElementStamps(const TElementStamps&) = delete;
    TElementStamps& operator=(const TElementStamps&) = delete;

    // Whether the grid is stamped on this graphics at all.
    bool Enabled() const { return FEnabled; }
    // Looks at the elements the drawing will lay (those of the walk in area that shows accepts): when
    // they would share their stamps too little to pay for them (fewer than MinShare elements a
    // stamp), the grid is drawn instead.
    void Plan(const TGridWalk& walk, const TGridArea& area, const std::function<bool(const TGPPointF&)>& shows);
    // Lays the element at centre as a stamp, its colours taken from the walks as drawing it
    // takes them; false when it is to be drawn (call Flush first).
    bool Lay(const TGPPointF& centre);
    // Lays the stamps that wait onto the device.
    void Flush();

    static constexpr int Phases = 4096;
    static constexpr int MaxSide = 160;
    static constexpr std::size_t CacheBytes = std::size_t(128) << 20;
    // The most colour states of an element that are stamped (a random walk of many draws makes a
    // state of nearly every element).
    static constexpr double MaxColourStates = 64;
    // The shortest gradient (device pixels) of elements that are stamped.
    static constexpr double MinGradientPixels = 1;
    // Stamps end when, after this many elements, more than every second one needed a stamp of
    // its own.
    static constexpr std::int64_t MinLaidToJudge = 16384;
    static constexpr double MinShare = 4;

    // For tests: the stamps made and laid since the program started; stamps switched off (every
    // element drawn) or on again, for all threads.
    static std::int64_t StampsMade();
    static std::int64_t StampsLaid();
    static void SetStampsEnabled(bool enabled);

private:
    struct TStamp {
        QImage Picture; // null when the element leaves no pixel
        QPoint Offset;  // of the picture from the stamp's corner
    };
    struct TKeyHash {
        std::size_t operator()(const std::vector<std::int32_t>& key) const;
    };
    bool InsideClip(const QRectF& pixels) const;
    // The phase of the element at centre on the device (to 1/Phases of a pixel) and the orders of
    // magnitude of its extent, across and down; p gets its position in pixels.
    void PositionKey(const TGPPointF& centre, QPointF& p, std::int64_t& across, std::int64_t& down) const;
    // The stamp of the element at centre, drawn from corner on, kept under key; nullptr when there is
    // no memory for it (the element is then laid as drawn).
    const TStamp* Make(const TGPPointF& centre, const QPoint& corner, std::vector<std::int32_t>&& key);
    void TakeColours();

    TGPGraphics& FGraphics;
    TPatternRepeat& FGrid;
    const std::vector<TPatternRepeat::TColourTake>& FTakes;
    bool FEnabled = false;
    bool FRandom = false;
    QTransform FWorldToDevice, FWorldToPixels, FDeviceToPixels;
    TSmoothingMode FSmoothing = TSmoothingMode::AntiAlias;
    TInterpolationMode FInterpolation = TInterpolationMode::Bilinear;
    TPixelOffsetMode FPixelOffset = TPixelOffsetMode::Default;
    TCompositingQuality FQuality = TCompositingQuality::Default;
    QRectF FDevicePixels; // the device's pixels
    QPointF FHalf;        // half the element's extent in device pixels
    TGPRectF FReach;      // the element's reach about its centre (world units)
    int FAnchor = 0;      // the stamp's corner to the element's centre, in whole pixels
    int FSide = 0;        // the scratch picture's side
    bool FClipped = false;
    // The clip's convex outline in pixels, as its spans along the row boundaries.
    struct TRowSpans;
    std::unique_ptr<TRowSpans> FSpans;
    QImage FScratch;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TGPGraphicsPath> FPath;
    std::unordered_map<std::vector<std::int32_t>, TStamp, TKeyHash> FCache;
    std::size_t FBytes = 0;
    std::vector<QImage> FWaiting;
    std::vector<QPoint> FWaitingAt;
    std::vector<std::int32_t> FKey;
    std::int64_t FLaidHere = 0, FMadeHere = 0;
    double FColourStates = 1;
};
