#pragma once
// The masks the graphics paints patterns through (GpMaskPaint.h): the area of one path, and the
// area of many copies of one shape (the elements of an element grid, the tiles of a tile pattern)
// cut by a clip. The copies' area is worked out band by band and never made one path: the copy's
// outline is flattened once; copies wholly inside the clip go edge by edge from it, each point put
// on the 64ths of a pixel where the copy lies, as the rasteriser puts the points of a path of them
// all (copies whose positions share their fraction of a pixel share the cells of one stamp, added
// at whole pixels; small copies are stamped at the 64th of a pixel nearest to where they lie, their
// points at most a 64th off, which changes only pixels their edges cross, by a few levels; runs of
// such copies a step apart in a row whose stamps overlap are stamped a run at a time); those
// across the clip's edge are cut as the clip of the graphics cuts them, and those beyond it, or
// beyond what the device shows, are left out.
// Not for use outside src/platform/gdiplus.
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpMaskPaint.h"

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace GpInternal {

// A copy's position: the pixel it lies in and its fraction of a pixel in steps of a perPixel-th
// (the nearest, halves up; a fraction of a whole step goes to the next pixel).
struct TCopyPhase {
    int X = 0, Y = 0;
    std::int64_t FX = 0, FY = 0;
};
TCopyPhase CopyPhaseOf(const QPointF& p, int perPixel);

// The most levels (of 255) a pixel of two coverages of the same size differs by (each by the
// alternate rule or the non-zero winding rule).
int CoverageLevelsApart(const TCoverage& a, const TCoverage& b, bool alternate);

// The area that figures (by their fill rule) and a clip both cover, as combining the clip of a
// graphics gives it (IntersectedAreas): curves stay curves where a polygon cuts them. A clip of
// curves whose lines make a convex polygon (an ellipse) cuts figure by figure, at the cost of the
// figures alone: every curve of the clip and of the figures made into the lines Qt's general path
// operation makes of it, each figure's lines cut by the clip's. The area that operation gives.
QPainterPath CutByArea(const QPainterPath& figures, const QPainterPath& clip);

// How many figures the path has (none when it is empty or a single point).
int FigureCount(const QPainterPath& path);

// The figures of a path of which some part can reach the pixels (toPixels maps the path's
// coordinates onto them, its curves within their control points).
QPainterPath FiguresReaching(const QPainterPath& path, const QTransform& toPixels, const QRect& pixels);

// Where boxes lie against a clip, as TAreaSides tells (an empty clip holds everything). A clip of
// curves that is convex is told by a polygon of points on its curves first (inside it, or beyond
// it by more than the curves bulge out between its points): only boxes near the curves are tried
// against the curves themselves.
class TClipSides {
public:
    explicit TClipSides(const QPainterPath& clip);
    TAreaSides::TSide Side(const QRectF& box) const;

private:
    // The left and right sides of the polygon from top to bottom, and x of either at y.
    struct TChain {
        std::vector<QPointF> Points;
        double At(double y) const;
        // The least (left) or most (right) x over rows y0..y1.
        double Extreme(double y0, double y1, bool least) const;
    };
    std::optional<TAreaSides> FSides;
    // A rectangle within an upright rectangular clip: what lies in it is inside.
    std::optional<QRectF> FWithin;
    TChain FLeft, FRight;
    double FTop = 0, FBottom = 0, FBulge = 0;
    bool FQuick = false;
};

// The area of a path (by its fill rule) in device coordinates.
class TPathMask final : public TMaskSource {
public:
    TPathMask(const QPainterPath& area, const QTransform& toPixels, const QRect& shown, const QPainterPath& holder);
    QRect Reach() const override { return FReach; }
    QPainterPath Holder() const override { return FHolder; }
    bool Alternate() const override { return FEdges.Alternate(); }
    void AddCells(const QRect& band, TCoverage& cells) override { FEdges.AddTo(cells, band.left(), band.top()); }
    void AddCrossings(const QRect& band, TCentreCrossings& crossings) override
    {
        FEdges.AddTo(crossings, band.top(), band.height());
    }
    int Figures() const override { return FFigures; }
    QRectF Bounds() const override { return FBounds; }

private:
    TAreaEdges FEdges;
    QPainterPath FHolder;
    QRect FReach;
    QRectF FBounds;
    int FFigures = 0;
};

// The area of copies of a shape (by the shape's fill rule, overlaps as in one path of them all),
// cut by a clip. shape: the figures of one copy about the origin, and origins: where the copies
// lie, both in device coordinates; clip: device coordinates, empty for none; toPixels: device
// coordinates to the device's pixels (affine); shown: the pixels that can show (copies that
// cannot reach them are left out); holder: see TMaskSource.
//
// The copies a caller builds where they lie have their points rounded there (single-precision
// world coordinates): by up to precision pixels. Where that rounding can decide which 64th of a
// pixel a point goes to and the point's edges are long enough for it to change a pixel by more
// than the rasteriser's rounding, the copy as the caller builds it is taken instead (exact gives
// the copy of an origin's index, in device coordinates; none: the copies as they are), up to
// ExactElements path elements of such copies; copies stamped at the 64th of a pixel nearest to
// where they lie are not.
class TCopiesMask final : public TMaskSource {
public:
    using TExactCopy = std::function<QPainterPath(std::size_t)>;
    TCopiesMask(const QPainterPath& shape, std::vector<QPointF> origins, const QPainterPath& clip,
                const QTransform& toPixels, const QRect& shown, bool antialias, const QPainterPath& holder,
                const TExactCopy& exact = TExactCopy(), double precision = 0);
    ~TCopiesMask() override;
    QRect Reach() const override { return FReach; }
    QPainterPath Holder() const override { return FHolder; }
    bool Alternate() const override { return FShape.fillRule() == Qt::OddEvenFill; }
    void AddCells(const QRect& band, TCoverage& cells) override;
    void AddCrossings(const QRect& band, TCentreCrossings& crossings) override;
    int Figures() const override { return FCopies; }
    QRectF Bounds() const override { return FBounds; }
    int Stamped() const override { return int(FStamped.size() + FBlocks.size() * std::size_t(FBlockCopies)); }
    int Laid() const override { return int(FStamped.size() + FBlocks.size() + FWhole.size() + FInsideFigures.size()); }
    int StampFractions() const override { return FStamped.empty() ? 0 : FPhasesPerPixel; }

    // The stamps kept at most (bytes); copies beyond go edge by edge.
    static constexpr std::size_t StampCacheBytes = 96u << 20;
    // The stamps' memory is had in blocks of this size (or one stamp's where that is more).
    static constexpr std::size_t StampChunkBytes = 4u << 20;
    // The path elements of the copies taken as the caller builds them at most.
    static constexpr std::int64_t ExactElements = 2'000'000;
    // Small copies may be stamped at the nearest of so many fractions of a pixel at most, at
    // least (see Phases).
    static constexpr int MostNearestPhases = 256, FewestNearestPhases = 32;
    // The patch of pixels the stamps at the nearest fraction are tried on (a side), and the most
    // levels they may change a pixel of it by.
    static constexpr int PatchPixels = 48, MostPatchLevels = 14;
    // Runs of copies a step apart (a row of a grid) whose stamps overlap are stamped as runs of
    // so many copies at most: the cells of a run's stamp are fewer than those of its copies'.
    static constexpr int MostBlockCopies = 16;
    // A run is stamped at the nearest of so many fractions of a pixel (a side) to its first copy,
    // and its copies lie a step apart to so much of a pixel: each copy at most 3/512 of a pixel
    // from where it lies (a copy stamped alone at the nearest fraction moves up to a 64th).
    static constexpr int RunPhases = 128;
    static constexpr double RunDrift = 1.0 / 512;
    // Whether copies are stamped at the nearest fraction and in runs wherever they may be,
    // however few (for all threads; tests ask for it so that a few thousand copies take the way
    // a page of millions takes).
    static bool RunsAlways();
    static void SetRunsAlways(bool always);

private:
    // A copy wholly inside the clip that is stamped: the pixel its position lies in, and the
    // fraction of a pixel its stamp is made at.
    struct TStamped {
        int X = 0, Y = 0;
        std::uint32_t Phase = 0;
    };
    // Whether the copies wholly inside the clip (pixel positions) are stamped, and at how many
    // fractions of a pixel (FPhasesPerPixel).
    void Phases(const std::vector<QPointF>& inside, bool antialias);
    // The patch of pixels about the copy nearest the middle of them all (its top left pixel) and
    // the copies that reach it.
    struct TPatch {
        int Left = 0, Top = 0;
        std::vector<QPointF> Copies;
    };
    TPatch PatchOf(const std::vector<QPointF>& inside) const;
    // The rows of pixels the edges of the copy's outline cross, one more for each edge: the work
    // of drawing a copy edge by edge.
    double EdgeRows() const;
    // The most a pixel of the patch changes (levels) where its copies are stamped at the nearest
    // of perPixel fractions of a pixel.
    int PatchLevels(const TPatch& patch, int perPixel) const;
    // Sorts the copies wholly inside the clip (pixel positions) into stamped ones and those that
    // go edge by edge.
    void Sort(std::vector<QPointF>& inside);
    // The points of the copy's outline whose 64th of a pixel its rounding where it lies may change
    // so that a pixel changes by more than the rasteriser's rounding: those with a long edge.
    std::vector<std::size_t> SensitivePoints() const;
    // Where copies are stamped at the nearest fraction: takes runs of FBlockCopies copies a step
    // apart out of the copies wholly inside the clip (pixel positions, in the order they were
    // given) into FBlocks, where a run's stamp saves cells and moves no copy further than a copy
    // stamped alone may move.
    void FormBlocks(std::vector<QPointF>& inside);
    // The most a pixel of the patch changes (levels) where the runs starting at the copies of
    // starts (of inside) are stamped at their first copy's nearest of FBlockPhases fractions and
    // the other copies alone at their nearest of FPhasesPerPixel.
    int BlockPatchLevels(const std::vector<QPointF>& inside, const std::vector<std::uint32_t>& starts) const;
    // The nearest fraction of FBlockPhases a pixel to a run's first copy (its pixel and steps).
    struct TPhaseAt {
        int X = 0, Y = 0, FX = 0, FY = 0;
    };
    TPhaseAt BlockPhase(const QPointF& p) const;
    // The stamp of the phase; nullptr beyond the stamps' memory.
    const TCoverage* Stamp(std::uint32_t phase);
    // The stamp of a run at the key (FX * FBlockPhases + FY); nullptr beyond the stamps' memory.
    const TCoverage* BlockStamp(std::uint32_t key);
    // Cells for a stamp of the size from the stamps' memory (zeroed); nullptr beyond it.
    float* StampCells(int width, int height);
    // The copies of a list sorted by rows whose row key lies in top..bottom (excluded).
    template <class Copy, class Row>
    static std::pair<std::size_t, std::size_t> RowRange(const std::vector<Copy>& copies, Row row, double top,
                                                        double bottom);

    QPainterPath FShape, FHolder;
    QTransform FLinear;
    // The copy's pixels about its position, and its outline on them, its curves flattened once.
    QRectF FShapePixels;
    TFlatFigures FFlat;
    std::vector<TStamped> FStamped; // by rows
    std::vector<QPointF> FWhole;    // pixel positions of copies drawn edge by edge, by rows
    std::vector<QPointF> FPhases;   // of the stamps
    std::vector<std::unique_ptr<TCoverage>> FStamps;
    std::size_t FStampBytes = 0;
    // The stamps' cells: blocks of memory handed out in turn.
    std::vector<std::unique_ptr<float[]>> FStampChunks;
    float* FChunkNext = nullptr;
    std::size_t FChunkLeft = 0;
    // Where copies are stamped at the nearest fraction: each stamp's phase in steps of a
    // FPhasesPerPixel-th of a pixel, and the outline's points in 64ths of a pixel about the
    // copy's position for each part of a 64th a phase may add (FSnapped[v]: x and y in turn, for
    // v of FSnapped.size() parts, rounded as the rasteriser rounds them).
    std::vector<std::pair<std::int32_t, std::int32_t>> FPhaseSteps;
    std::vector<std::vector<std::int32_t>> FSnapped;
    // The figures of copies across the clip's edge: those inside it whole, the others cut.
    QPainterPath FEdgePath;
    std::optional<TAreaEdges> FEdges;
    // Where copies are stamped at the nearest fraction, the figures of copies across the clip's
    // edge that lie wholly inside it go from the flattened outline (FFlat's points of each
    // figure): where they lie, by rows.
    struct TFlatRange {
        std::size_t First = 0, End = 0;
    };
    struct TPlacedFigure {
        QPointF At;
        std::uint32_t Figure = 0;
    };
    std::vector<TFlatRange> FFigureRanges;
    std::vector<TPlacedFigure> FInsideFigures;
    int FStampLeft = 0, FStampTop = 0, FStampWidth = 0, FStampHeight = 0;
    // The runs stamped as one: how many copies a run has and the step between them (pixels),
    // the run's outline about its first copy's position (flattened once) and its stamp's pixels
    // about it, where each run's first copy lies (its pixel and its fraction of a pixel, in
    // steps of a FBlockPhases-th, as the key FX * FBlockPhases + FY), by rows, and the stamps
    // by their keys (made as they are first needed).
    int FBlockCopies = 0, FBlockPhases = 0;
    QPointF FBlockStep;
    TFlatFigures FBlockFlat;
    int FBlockLeft = 0, FBlockTop = 0, FBlockWidth = 0, FBlockHeight = 0;
    std::vector<TStamped> FBlocks;
    std::vector<std::unique_ptr<TCoverage>> FBlockStamps;
    // The fractions of a pixel a stamp's position is put on: NearestPhases or half as many for
    // small copies, 65,536 for others; 0 where no copy is stamped.
    int FPhasesPerPixel = 0;
    QRect FReach;
    QRectF FBounds;
    int FCopies = 0;
};

} // namespace GpInternal
