#pragma once
// Stamps of the elements of a grid pattern on a raster device. An element of a few device pixels
// costs far more to build, fill and stroke than its pixels are worth, and a fine grid shows a
// hundred thousand of them: each element is drawn once per phase of its position on the device's
// pixels (and per colour state of its fills), by its own drawing in the device's very coordinates
// onto a small transparent picture, and that picture is laid on the device at whole pixels for
// every element of the same phase and colours.
//
// The phase is the position's fraction of a pixel, in one of Phases equal buckets each way. The
// stamp of a bucket is the element drawn moved to the bucket's middle, so that an element laid as
// a stamp lies up to half a bucket from where it would be drawn: its edges' pixels move by a few
// levels, no other pixel at all. The buckets are as coarse as that allows (ChoosePhases: the first
// of CoarsePhases whose moves of half a bucket change no pixel by more than MaxLevels of 255, the
// element drawn at a few phases), where coarse buckets may serve at all: an element without a
// gradient, upright or turned, or one whose gradient is laid over one box (TPatternRepeat::
// GradientBox) on a grid upright on the device. A gradient repeats beyond its box, so that a pixel
// whose centre a move takes across the box's edge changes its colour wholly: the pixel centres
// the box holds about the element are part of its stamp, and a stamp is drawn at the element's own
// place where its bucket's middle holds others. An element whose drawing is the fill of one linear
// gradient and its outline, on a grid turned on the device, has stamps of coarse buckets that
// carry its area's coverage and its outline's picture only: the area's colours are taken at each
// pixel's own place as the painter's fill gives them (PatternStampsColour.h), so that it too moves
// only its edges. Elsewhere (a finer parting needed, other
// gradients) the buckets are of 1/4096 of a pixel, so that elements share a
// stamp only where the grid truly repeats on the device's pixels (a step of a simple ratio to the
// pixel); there elements, which work out their points in floats from their centres and round
// alike only within one binary order of magnitude, have the orders of their extent in their stamp
// too. Where positions do not repeat stamps end after a while.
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
// are dropped and made again), at the device's eight bits a channel (drawn at sixteen, rounded
// once). Stamps are laid in the order of the elements: those waiting are laid before anything
// else is drawn (Flush).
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
class TGradientPixels;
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
    // The buckets a pixel is parted into (after Plan).
    int Parting() const { return FPhases; }
    // Where stamps go from now on: the device (null), or picture, whose pixel (0, 0) is the
    // device pixel origin. Those waiting are laid first where they were meant to go.
    void SetTarget(QImage* picture, const QPoint& origin);

    static constexpr int Phases = 4096;
    // The coarser partings of a pixel tried first, and the most levels (of 255) a move within a
    // bucket may change a pixel by.
    static constexpr int CoarsePhases[] = {32, 64, 128};
    static constexpr int MaxLevels = 12;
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
    // Counts count elements laid by their stamps within a picture of several (a row's) as laid.
    static void NoteLaid(std::int64_t count);
    static void SetStampsEnabled(bool enabled);

private:
    // Counts a stamp made (by any of the kinds of stamp).
    static void NoteMade();
    struct TStamp {
        QImage Picture;  // null when the element leaves no pixel
        QImage Coverage; // with colours taken by pixel: the area's coverage (Picture: the outline)
        QPoint Offset;   // of the picture from the stamp's corner
    };
    // What is drawn onto the scratch picture: the element, its area's coverage (in white), its
    // outlines, or both of these.
    enum class TScratch { Whole, Area, Strokes, Cover };
    struct TKeyHash {
        std::size_t operator()(const std::vector<std::int32_t>& key) const;
    };
    bool InsideClip(const QRectF& pixels) const;
    // The phase of the element at centre on the device (its bucket of FPhases) and the orders of
    // magnitude of its extent, across and down; p gets its position in pixels.
    void PositionKey(const TGPPointF& centre, QPointF& p, std::int64_t& across, std::int64_t& down) const;
    // The stamp of the element at centre, drawn from corner on, kept under key; nullptr when there is
    // no memory for it (the element is then laid as drawn).
    const TStamp* Make(const TGPPointF& centre, const QPoint& corner, std::vector<std::int32_t>&& key,
                       const QPointF& shift);
    // Draws the element at centre onto the scratch picture whose pixel (0, 0) is the device pixel
    // corner, moved by shift (pixels).
    void DrawOnScratch(const TGPPointF& centre, const QPoint& corner, const QPointF& shift,
                       TScratch what = TScratch::Whole);
    // Keeps the stamp under key (dropping all kept before when they would pass CacheBytes).
    const TStamp* Keep(std::vector<std::int32_t>&& key, TStamp&& stamp);
    // The stamp of coverage and outline kept as the pixels they touch; nullptr without memory.
    const TStamp* MakeCover(const TGPPointF& centre, const QPoint& corner, std::vector<std::int32_t>&& key,
                            const QPointF& shift);
    // Whether the grid's elements take their colours by pixel (see above).
    bool ColoursByPixel(const std::vector<TPatternRepeat::TColourTake>& takes);
    // Lays the element at centre from the stamp (whose corner is the device pixel corner) with
    // its colours taken by pixel; false when it is to be drawn.
    bool LayByPixel(const TGPPointF& centre, const TStamp& stamp, const QPoint& corner);
    // The buckets a pixel is parted into: the fewest of CoarsePhases whose moves of an element
    // within a bucket change no pixel by more than MaxLevels (the element at centre drawn at a few
    // phases, moved by half a bucket each way), else Phases.
    int ChoosePhases(const TGPPointF& centre);
    void TakeColours();
    // Lays the pictures onto the target.
    void Put(const QImage* const* pictures, const QPoint* at, std::size_t count);
    // The pixel centres the grid's gradient box holds about an element at p (device pixels), from
    // the pixel base on: its first and last row, then each row's first and last column.
    void AddBoxCentres(const QPointF& p, const QPointF& base, std::vector<std::int32_t>& key) const;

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
    bool FFineGradient = false;          // a gradient over less than MinGradientPixels
    bool FHasBox = false;                // the element's gradient is laid over a box (TPatternRepeat::GradientBox)
    bool FCoarse = false;                // coarse buckets may serve
    bool FByPixel = false;               // colours taken by pixel
    QRectF FAreaBounds;                  // the element's area about its centre (device coordinates)
    std::unique_ptr<TGradientPixels> FColours;
    std::int64_t FByPixelTried = 0, FByPixelRefused = 0;
    QPointF FBoxCorners[4]; // its corners from the element's centre, in pixels
    // The clip's convex outline in pixels, as its spans along the row boundaries.
    struct TRowSpans;
    std::unique_ptr<TRowSpans> FSpans;
    QImage FScratch, FLaid;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<TGPGraphicsPath> FPath;
    std::unordered_map<std::vector<std::int32_t>, TStamp, TKeyHash> FCache;
    std::size_t FBytes = 0;
    QImage* FTarget = nullptr;
    QPoint FTargetOrigin;
    std::vector<QImage> FWaiting;
    std::vector<QPoint> FWaitingAt;
    std::vector<std::int32_t> FKey;
    std::int64_t FLaidHere = 0, FMadeHere = 0;
    int FPhases = Phases;
    double FColourStates = 1;
};
