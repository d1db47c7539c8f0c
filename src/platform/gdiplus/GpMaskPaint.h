#pragma once
// Painting a fill through a mask: what a paint draws is laid on the device multiplied by the
// coverage of a mask (the area of a pattern's elements cut by the clip, say), band by band of the
// device's pixels, without the area ever being one path or one picture of the whole device.
//
// The contract of TGPGraphics::PaintThroughMask (GpMaskPaint.cpp):
// - The mask source (TMaskSource) tells the device pixels it can reach and gives, for any band of
//   them, the signed-area cells of its edges (TCoverage, for anti-aliased drawing) or the
//   crossings of its edges with the rows of pixel centres (TCentreCrossings, without), in the
//   levels Qt's rasteriser gives a path: its curves flattened and its points put on the 64ths of
//   a pixel as the rasteriser does (TAreaEdges). A pixel's coverage is the sum of its row's cells
//   up to it, by the source's fill rule.
// - The paint draws on a graphics of one band: the same world transform, page unit and scale,
//   settings and resolution as the device's, the same device coordinates, the band's pixels. That
//   graphics has no clip of its own: the mask holds the clip. A clip the paint sets that holds the
//   mask's holder (TMaskSource::Holder, a small convex or curved area) goes to no painter, and a
//   fill whose path holds the holder paints every pixel of the band (in columns of 64 pixels for
//   brushes that step along the spans): as under a clip layer, the mask alone makes the edge.
//   A clip that cuts into the holder is the band painter's own.
// - Each band's picture (premultiplied) is multiplied by the mask's coverage and laid on the
//   device pixel for pixel, source over, through the device painter's own clip alone. Only the
//   pixels the mask can reach within the device and its painter's clip are made into bands; each
//   band's picture and cells are allocated for that band alone, at most MaskBandPixels() pixels,
//   through the paint's memory (GpPictureMemory.h). A band whose memory cannot be had (or passes
//   its byte bound) is made in halves, down to single rows of at most 64 pixels: slower, but the
//   same drawing; where not even such a row can be had, the paint ends for want of memory
//   (std::bad_alloc), the bands laid before as they are.
// - On a vector device (PDF, printers) the bands are painted at the device's resolution and
//   gathered in one picture of the area (up to MaskPicturePixels; beyond, each band is a picture of
//   its own, eight times larger), laid on the page clipped to the holder as a vector: the area's
//   edge there stays sharp at every zoom, and no viewer shows a line where two pictures meet. A
//   PDF page gets the picture with its colours apart from its alpha, made so band by band: the
//   colours are the paint's (one colour for a solid fill, where the mask leaves a pixel out too),
//   which the writer packs in a fraction of the time the colours multiplied by the mask take,
//   and the picture is handed over without a copy.
// - The result is the pixels of a clip layer of the mask's area (GpGraphicsLayer.cpp) to the
//   rasteriser's rounding: the paint multiplied by the area's coverage.
// Not for use outside src/platform/gdiplus (the graphics' PaintThroughCopies and PaintThroughPath
// are the entries of the drawing code).
#include "platform/gdiplus/GpCoverage.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <vector>

class QPainter;
class TGPGraphics;

namespace GpInternal {

// The coverage of a mask, band by band of the device's pixels (the pixels of its painter's device,
// which device coordinates map onto through the painter's transform).
class TMaskSource {
public:
    virtual ~TMaskSource() = default;
    // The device pixels the mask can cover; no pixel beyond gets any paint.
    virtual QRect Reach() const = 0;
    // Device coordinates of an area holding the mask (the clip it lies in), or an empty path.
    virtual QPainterPath Holder() const = 0;
    // Coverage by the alternate rule, else by the non-zero winding rule.
    virtual bool Alternate() const = 0;
    // Adds the cells of the mask's edges within the band to cells (of the band's size; its pixel
    // (0, 0) is the band's top left).
    virtual void AddCells(const QRect& band, TCoverage& cells) = 0;
    // Gives the crossings of the mask's edges with the band's rows of pixel centres (crossings of
    // the band's rows and columns).
    virtual void AddCrossings(const QRect& band, TCentreCrossings& crossings) = 0;
    // How many figures (elements, copies) the mask holds and the device pixels they reach: what
    // the tests of the work of a paint look at.
    virtual int Figures() const = 0;
    virtual QRectF Bounds() const = 0;
    // How many of them are laid as stamps (pictures of a figure made once for many), and at how
    // many fractions of a pixel (a side) the stamps are made.
    virtual int Stamped() const { return 0; }
    virtual int StampFractions() const { return 0; }
    // How many pieces its cells are laid from: stamps added and figures drawn edge by edge (a
    // stamp of a run of copies counts once), besides the figures cut by a clip.
    virtual int Laid() const { return Figures(); }
};

// One paint through a mask, as its bands are made: the mask, the smoothing, the paint, and on a
// vector page the picture of the whole area the bands are gathered in (null where they are laid
// one by one) with the device pixel of its corner and the part of it they cover.
struct TMaskBands {
    TMaskSource& Mask;
    bool Antialias;
    const std::function<void(TGPGraphics&)>& Paint;
    // The device pixel column the columns of fills start at.
    int Columns = 0;
    QImage Whole;
    QPoint WholeAt;
    QRect Covered;
    // The device takes pictures with their colours apart from their alpha (a PDF page): the bands
    // are made so (AlphaByLevels), the paint's colour kept where the mask leaves a pixel out.
    bool Apart = false;
    // The last band's picture and cells, taken again by a band of the same size (their memory
    // already had: no fresh pages to fault in for each band).
    QImage Band;
    std::vector<float> Cells;
};

// The most pixels of one picture a vector page gets of a paint through a mask (40 million: an A4
// page at 600 dpi; 160 MB).
constexpr double MaskPicturePixels = 40e6;

// The most pixels a band has (about a million); SetMaskBandPixels changes it for all threads (0
// sets it back), so that tests can ask for tiny bands.
int MaskBandPixels();
void SetMaskBandPixels(int pixels);

// Readies a premultiplied picture for the painter's device without changing what the device
// gets of it: a PDF page keeps a picture's colours apart from its alpha, and its writer would
// first copy the whole picture to take them apart; here they are taken apart in place (the same
// bytes on the page, without the copy). On other devices the picture stays as it is.
void PictureForDevice(QImage& picture, const QPainter& painter);

// What the last paint through a mask on the calling thread held: the mask's figures (and how
// many of them were stamped, and the pieces their cells were laid from), the device pixels they
// reach, the bands made and the smallest band's pixels; Paints counts the paints through masks on the thread. For tests
// of the work a paint takes.
struct TMaskReport {
    int Paints = 0;
    int Figures = 0;
    QRectF Bounds;
    int Bands = 0;
    int SmallestBand = 0;
    bool Vector = false;
    int Stamped = 0;
    int StampFractions = 0;
    int Laid = 0;
};
TMaskReport LastMaskReport();

} // namespace GpInternal
