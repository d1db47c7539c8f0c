#pragma once
// The drawing surface: draws with pens and brushes on an image or on an active painter (a
// widget in its paint event, a pixmap, a printer page). World coordinates go through the world
// transform, then the page unit and page scale, to device pixels. The clip is a device area set
// from rectangles, paths and regions with the combine modes replace, intersect, union, xor,
// exclude and complement. Save and Restore keep the transform, the clip and the settings.
//
// A painter given from outside stays the caller's: its state is saved here and restored when
// the graphics is freed, its transform and clip at that moment are the device coordinates and
// the outermost clip. Nobody else may paint with it while the graphics lives.
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TGPBrush;
class TGPFont;
class TGPGraphicsPath;
class TGPImage;
class TGPImageAttributes;
class TGPPen;
class TGPRegion;
class TGPStringFormat;
namespace GpInternal {
class TAreaEdges;
class TPaintRecorder;
struct TCoverageRow;
} // namespace GpInternal

namespace GpInternal {
struct TFillContext;
struct TMaskBands;
class TMaskSource;
} // namespace GpInternal

using TGraphicsState = std::uint32_t;

class TGPGraphics : public TGPObject {
public:
    // Draws on the image (converted to a paintable format first when it has a palette).
    explicit TGPGraphics(TGPImage* image);
    // Draws with an active painter that the caller owns. With devicePixels the device
    // coordinates are the pixels of the painter's device whatever its transform; otherwise
    // they are the painter's logical coordinates at this moment.
    explicit TGPGraphics(QPainter* painter, bool devicePixels = false);
    // On the device of a painter whose device pixels are mapped by a page transform first (a
    // print job printed at a scale): world units start as those mapped pixels.
    TGPGraphics(QPainter* painter, const QTransform& pageTransform);
    virtual ~TGPGraphics();
    TGPGraphics(const TGPGraphics&) = delete;
    TGPGraphics& operator=(const TGPGraphics&) = delete;

    // --- settings --------------------------------------------------------------------------------
    TStatus SetPageUnit(TUnit unit);
    TUnit GetPageUnit() const { return FState.PageUnit; }
    TStatus SetPageScale(float scale);
    float GetPageScale() const { return FState.PageScale; }
    float GetDpiX() const { return FDpiX; }
    float GetDpiY() const { return FDpiY; }
    TStatus SetSmoothingMode(TSmoothingMode mode);
    TSmoothingMode GetSmoothingMode() const { return FState.Smoothing; }
    TStatus SetTextRenderingHint(TTextRenderingHint hint);
    TTextRenderingHint GetTextRenderingHint() const { return FState.TextHint; }
    TStatus SetTextContrast(unsigned contrast);
    unsigned GetTextContrast() const { return FState.TextContrast; }
    TStatus SetInterpolationMode(TInterpolationMode mode);
    TInterpolationMode GetInterpolationMode() const { return FState.Interpolation; }
    TStatus SetCompositingMode(TCompositingMode mode);
    TCompositingMode GetCompositingMode() const { return FState.Compositing; }
    TStatus SetCompositingQuality(TCompositingQuality quality);
    TCompositingQuality GetCompositingQuality() const { return FState.CompositingQuality; }
    // Pixel centres lie at half-integer device coordinates whatever this says; kept for callers.
    TStatus SetPixelOffsetMode(TPixelOffsetMode mode);
    TPixelOffsetMode GetPixelOffsetMode() const { return FState.PixelOffset; }
    // Device pixel where the hatch patterns start.
    TStatus SetRenderingOrigin(int x, int y);
    TStatus GetRenderingOrigin(int& x, int& y) const;

    // --- world transform -------------------------------------------------------------------------
    TStatus SetTransform(const TGPMatrix* matrix);
    TStatus GetTransform(TGPMatrix* matrix) const;
    TStatus ResetTransform();
    TStatus MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus TranslateTransform(float dx, float dy, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus ScaleTransform(float sx, float sy, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus RotateTransform(float angle, TMatrixOrder order = TMatrixOrder::Prepend);
    TStatus TransformPoints(TCoordinateSpace destSpace, TCoordinateSpace srcSpace, TGPPointF* points, int count);
    // World to device, page transform included.
    QTransform WorldToDevice() const;
    // World to the pixels of the device itself: on a painter given from outside, the painter's
    // transform at the start (a window's zoom, a printer page's resolution) follows the device
    // coordinates. What sizes in pixels are measured with.
    QTransform WorldToPixels() const;
    // Device coordinates to the pixels of the painter's device: the painter's own transform as it
    // fills (what its brushes' transforms are combined with).
    const QTransform& DeviceToPixels() const { return FDeviceToPixels; }

    // --- state -----------------------------------------------------------------------------------
    TGraphicsState Save();
    // Returns to the state saved under the token; later saved states are dropped.
    TStatus Restore(TGraphicsState state);

    // --- clip ------------------------------------------------------------------------------------
    TStatus SetClip(const TGPGraphics* graphics, TCombineMode mode = TCombineMode::Replace);
    TStatus SetClip(const TGPRectF& rect, TCombineMode mode = TCombineMode::Replace);
    TStatus SetClip(const TGPRect& rect, TCombineMode mode = TCombineMode::Replace);
    TStatus SetClip(const TGPGraphicsPath* path, TCombineMode mode = TCombineMode::Replace);
    TStatus SetClip(const TGPRegion* region, TCombineMode mode = TCombineMode::Replace);
    TStatus IntersectClip(const TGPRectF& rect);
    TStatus IntersectClip(const TGPRegion* region);
    TStatus ExcludeClip(const TGPRectF& rect);
    TStatus ExcludeClip(const TGPRegion* region);
    TStatus ResetClip();
    TStatus TranslateClip(float dx, float dy);
    // The clip as a region in world coordinates (infinite when unclipped).
    TStatus GetClip(TGPRegion* region) const;
    TStatus GetClipBounds(TGPRectF& rect) const;
    // Bounds of the clip within the device surface, in world coordinates.
    TStatus GetVisibleClipBounds(TGPRectF& rect) const;
    bool IsClipEmpty() const;
    bool IsVisibleClipEmpty() const;
    bool IsVisible(const TGPPointF& point) const;
    bool IsVisible(const TGPRectF& rect) const;

    // --- drawing ---------------------------------------------------------------------------------
    // Fills the clip area with the colour, replacing what was there.
    TStatus Clear(ARGB color);
    TStatus DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
    TStatus DrawLine(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2);
    TStatus DrawLines(const TGPPen* pen, const TGPPointF* points, int count);
    TStatus DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus DrawBezier(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                       const TGPPointF& pt4);
    TStatus DrawBeziers(const TGPPen* pen, const TGPPointF* points, int count);
    TStatus DrawRectangle(const TGPPen* pen, const TGPRectF& rect);
    TStatus DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
    TStatus DrawRectangles(const TGPPen* pen, const TGPRectF* rects, int count);
    TStatus DrawEllipse(const TGPPen* pen, const TGPRectF& rect);
    TStatus DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
    TStatus DrawPie(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus DrawPolygon(const TGPPen* pen, const TGPPointF* points, int count);
    TStatus DrawCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension = 0.5f);
    TStatus DrawClosedCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension = 0.5f);
    TStatus DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);

    TStatus FillRectangle(const TGPBrush* brush, const TGPRectF& rect);
    TStatus FillRectangle(const TGPBrush* brush, float x, float y, float width, float height);
    TStatus FillRectangle(const TGPBrush* brush, const TGPRect& rect);
    // Each rectangle is filled by itself, in order (where two overlap, a half-transparent brush
    // paints twice).
    TStatus FillRectangles(const TGPBrush* brush, const TGPRectF* rects, int count);
    TStatus FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count,
                        TFillMode fillMode = TFillMode::Alternate);
    TStatus FillEllipse(const TGPBrush* brush, const TGPRectF& rect);
    TStatus FillEllipse(const TGPBrush* brush, float x, float y, float width, float height);
    TStatus FillPie(const TGPBrush* brush, const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus FillClosedCurve(const TGPBrush* brush, const TGPPointF* points, int count,
                            TFillMode fillMode = TFillMode::Alternate, float tension = 0.5f);
    // On a vector device a path of glyph text (IsGlyphText, FillsLikeGlyphs) filled with a solid
    // brush is drawn as the glyphs in their fonts, when the fonts can be written as text.
    TStatus FillPath(const TGPBrush* brush, const TGPGraphicsPath* path);
    TStatus FillRegion(const TGPBrush* brush, const TGPRegion* region);

    // At the image's size in its own resolution.
    TStatus DrawImage(const TGPImage* image, float x, float y);
    TStatus DrawImage(const TGPImage* image, const TGPRectF& destRect);
    TStatus DrawImage(const TGPImage* image, float x, float y, float width, float height);
    TStatus DrawImage(const TGPImage* image, const TGPRect& destRect);
    // Onto the parallelogram of three points: top-left, top-right, bottom-left.
    TStatus DrawImage(const TGPImage* image, const TGPPointF* destPoints, int count);
    // A part of the image (in srcUnit, pixels normally) into the rectangle, through the
    // attributes when given.
    TStatus DrawImage(const TGPImage* image, const TGPRectF& destRect, float srcX, float srcY, float srcWidth,
                      float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes = nullptr);
    TStatus DrawImage(const TGPImage* image, const TGPPointF* destPoints, int count, float srcX, float srcY,
                      float srcWidth, float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes = nullptr);
    // Pictures laid unscaled onto the device's own pixels, in order, source over: each picture's
    // pixel (0, 0) on the device pixel given, whatever the transforms. For pictures of drawings
    // made in the device's pixels (stamps of small elements) that lie wholly within the clip: the
    // clip is not applied (the painter's own clip, when it had one, is).
    TStatus DrawPixelImages(const QImage* const* images, const QPoint* pixels, size_t count);
    // What draw draws, painted as pixels at the device's resolution instead of as vectors (a
    // drawing whose vectors would cost a printer or PDF page far more than its pixels): band by
    // band of at most maxBandPixels, each drawn by draw on a raster graphics of the band's pixels
    // (the same world, page units, clip and settings) and laid on the device as a picture under
    // the clip. draw is called once for each band the clip reaches, again for a band whose memory
    // runs out (it is made smaller, nothing of it laid); where not even a row of pixels can be had
    // the paint ends for want of memory (std::bad_alloc, see GpPictureMemory.h), the bands laid
    // before as they are: nothing is laid twice.
    TStatus DrawAsPixels(const std::function<void(TGPGraphics& band)>& draw, std::int64_t maxBandPixels);
    TStatus Flush();

    // --- text output -----------------------------------------------------------------------------
    // A string is laid out in the layout rectangle by the format (no format: the generic
    // default): lines end at line breaks (CR LF, CR or LF) and, unless the format has NoWrap, at
    // the last word end that fits (a word wider than the line at a character); they are aligned
    // across by the alignment and along by the line alignment. A rectangle of width or height 0
    // has no limit that way, and the text is aligned about its edge. With a height, only lines
    // that begin inside it are kept (with LineLimit only those wholly inside); the last kept
    // line is trimmed as the format's trimming says when text was left out. Text is clipped to
    // the rectangle unless the format has NoClip. Formats without NoFitBlackBox keep a margin of
    // one sixth of the em before and after every line; blanks at the end of a line count only
    // with MeasureTrailingSpaces. Glyphs are the fonts' unhinted outlines filled with the brush,
    // anti-aliased unless the text rendering hint asks for single bits per pixel.
    // A failed font draws nothing and its status is returned.
    TStatus DrawString(const QString& text, const TGPFont* font, const TGPRectF& layoutRect,
                       const TGPStringFormat* format, const TGPBrush* brush);
    TStatus DrawString(const QString& text, const TGPFont* font, const TGPPointF& origin, const TGPStringFormat* format,
                       const TGPBrush* brush);
    // The box of the lines kept, margins included; codepointsFitted counts the characters of
    // the kept lines with their line breaks, linesFilled the kept lines.
    TStatus MeasureString(const QString& text, const TGPFont* font, const TGPRectF& layoutRect,
                          const TGPStringFormat* format, TGPRectF& boundingBox, int* codepointsFitted = nullptr,
                          int* linesFilled = nullptr) const;
    TStatus MeasureString(const QString& text, const TGPFont* font, const TGPPointF& origin,
                          const TGPStringFormat* format, TGPRectF& boundingBox) const;
    // One region per measurable character range of the format (regionCount must equal their
    // number): on each kept line the range touches, the line's height over the range's
    // characters, in world coordinates.
    TStatus MeasureCharacterRanges(const QString& text, const TGPFont* font, const TGPRectF& layoutRect,
                                   const TGPStringFormat* format, int regionCount, TGPRegion* regions) const;
    // The em size of the font in world units (the page unit and scale; not the world transform).
    double FontEmToWorld(const TGPFont& font) const;

    // --- for the drawing layer's own operations --------------------------------------------------
    // Fills a path given in device coordinates with the brush, under the clip and settings.
    TStatus FillDevicePath(const TGPBrush* brush, const QPainterPath& devicePath);
    // The painter, set up for drawing in device coordinates with the clip and settings applied
    // (without the clip: the caller paints within the clip area by itself).
    // On a printer or PDF page a drawing that lies within bounds (device coordinates) inside
    // the clip and inside the clip the painter has already keeps the painter's clip as it is.
    // insideClip: the drawing is known to lie inside the clip (it is the clip area itself), so that
    // on a printer only the painter's own clip has to let it through.
    QPainter* PrepareDevicePainter(bool withClip = true, const QRectF* bounds = nullptr, bool insideClip = false);
    // Strokes a plain pen on a printer or PDF page as a vector stroke; false when the pen needs
    // the widened outline. A pen that draws one device pixel wide (devicePixelWide) is stroked
    // one device pixel wide, its dashes measured in device pixels.
    bool StrokeAsVector(const TGPPen& pen, const TGPGraphicsPath& path, double scale, bool devicePixelWide);
    // The device surface in device coordinates.
    QRectF DeviceBounds() const;
    // The device surface with a margin of eight pixels, in device coordinates; empty without one.
    QRectF DeviceBoundsNear() const;
    // A printer or PDF page (any device that keeps vectors): a path of glyph text filled in one
    // colour reaches it as text in its font (TGPGraphicsPath::IsGlyphText), and so does a string.
    bool IsVectorDevice() const { return FPrinterLike; }
    // The flatness (device pixels) to which a stroke's curves are flattened on a raster device:
    // every corner of that polyline is joined as the pen says.
    static constexpr double StrokeFlatnessPixels = 0.2;
    // Whether, on a raster device, the clip leaves out every pixel within margin pixels of the
    // rectangle (world coordinates): the clip is one convex outline once flattened (an elliptic or
    // turned field) and the rectangle lies beyond one of its edges. False when that cannot be told.
    bool ClipLeavesOut(const TGPRectF& rect, double margin) const;
    // Sets the clip up for the drawings that follow, its edges smoothed as the smoothing now
    // says; true when they reach the device through the clip's coverage (the layer of a clip of
    // many figures on a raster device), so that their own edges along the clip need none.
    bool BeginClipCoverage();

    // --- painting through masks (GpMaskPaint.cpp) -------------------------------------------------
    // What paint draws, laid on the device through the area of copies of a shape: the shape's
    // figures (world coordinates, about the origin) moved to each origin, by the shape's fill
    // mode, within rect and the clip. paint draws on a graphics of one band of the device's pixels
    // at a time, of this one's transforms and settings and without a clip of its own (the mask
    // holds the clip; see GpMaskPaint.h); copies that cannot reach what the device shows are
    // passed over. False, with nothing drawn, where the area is better set as the clip (the
    // copies that show have fewer figures than a clip layer takes, a vector page whose copies stay
    // within a budget of the pixels they show, a clip of many figures, a compositing other than
    // source over): the caller then does so. build, where given, builds the copy at origin i where it
    // lies, as the caller's own path of them all would hold it (its points rounded there): the few
    // copies whose rounding decides a pixel are taken so.
    bool PaintThroughCopies(const TGPGraphicsPath& shape, const std::vector<TGPPointF>& origins, const TGPRectF& rect,
                            const std::function<void(TGPGraphics&)>& paint,
                            const std::function<void(std::size_t, TGPGraphicsPath&)>& build = {});
    // The same through the area of a path (world coordinates, by its fill mode) within rect.
    bool PaintThroughPath(const TGPGraphicsPath& path, const TGPRectF& rect,
                          const std::function<void(TGPGraphics&)>& paint);

protected:
    // The resolution the page units are measured against (by default that of the device).
    void SetResolution(float dpiX, float dpiY);

private:
    struct TClip {
        bool Infinite = true;
        QPainterPath Area; // device coordinates
        int Figures = 0;   // of the area
    };
    struct TState {
        QTransform World;
        TUnit PageUnit = TUnit::Display;
        float PageScale = 1;
        TSmoothingMode Smoothing = TSmoothingMode::None;
        TTextRenderingHint TextHint = TTextRenderingHint::SystemDefault;
        unsigned TextContrast = 4;
        TInterpolationMode Interpolation = TInterpolationMode::Bilinear;
        TCompositingMode Compositing = TCompositingMode::SourceOver;
        TCompositingQuality CompositingQuality = TCompositingQuality::Default;
        TPixelOffsetMode PixelOffset = TPixelOffsetMode::Default;
        QPoint RenderingOrigin;
        TClip Clip;
    };

    void InitPainter();
    // The clip and the settings in the painter, its transform and pen left as they are; false
    // without a painter.
    bool PreparePainter(bool withClip, const QRectF* bounds, bool insideClip = false);
    bool ClipCovers(const QRectF& bounds, bool insideClip) const;
    void ApplyClip();
    // A clip of many figures on a raster device does not go to the painter, whose rasteriser
    // slows down far beyond the figures' pixels on such a path: what is drawn under it goes to a
    // layer (a picture of the device pixels the clip can reach, which takes the painter's place),
    // and the layer multiplied by the clip's coverage is laid onto the device when the clip
    // changes, the graphics is flushed or it ends. The same pixels as under the painter's clip,
    // to its rounding. A layer beyond one picture's bound records its drawing and lays it in
    // bands (GpPictureMemory.h). A layer that cannot be laid for want of memory throws
    // std::bad_alloc once it is gone (as the graphics ends: noted, see GpPictureMemory.h).
    struct TClipLayer {
        QImage Picture; // the device's pixels of Pixels, or null while recording
        // For the picture: the clip's edges on its pixels and a row of working memory, made as
        // the layer begins, so that laying it takes no memory (a layer may end as the graphics
        // does, where a failure cannot be thrown).
        std::shared_ptr<GpInternal::TAreaEdges> Edges;
        std::shared_ptr<GpInternal::TCoverageRow> Spare;
        std::shared_ptr<GpInternal::TPaintRecorder> Recording;
        std::unique_ptr<QPainter> Painter;
        QRect Pixels;      // the device pixels the clip can reach
        QPainterPath Area; // the clip, device coordinates
        bool Antialias = true;
        bool Drawn = false;
        // What the layer took the place of.
        QPainter* Target = nullptr;
        QTransform Base, DeviceToPixels;
        bool HasBaseClip = false;
    };
    bool WantsClipLayer() const;
    void BeginClipLayer();
    void EndClipLayer();
    // The pixels of the layer as device paths to fill: one, or columns of them for brushes that
    // step along the spans (narrow).
    std::vector<QPainterPath> LayerParts(bool narrow) const;
    QTransform PageTransform() const;
    TStatus CombineClip(const QPainterPath& deviceArea, bool infinite, TCombineMode mode);
    TStatus StrokePath(const TGPPen* pen, const TGPGraphicsPath& path);
    // What the device can show, in device coordinates: its surface within the bounds of the
    // clip, grown by two pixels of the device (smoothed edges reach into them); nothing when it
    // cannot be told.
    std::optional<QRectF> ShownDeviceArea() const;
    TStatus FillWorldPath(const TGPBrush* brush, const TGPGraphicsPath& path);
    // The glyphs of a path of glyph text drawn as text on a vector device; false when they cannot be.
    bool FillGlyphText(const TGPBrush& brush, const TGPGraphicsPath& path);
    TStatus FillDevicePaths(const TGPBrush* brush, const QPainterPath* devicePaths, size_t count);
    // No rotation but by quarter turns, no shear, no perspective.
    static bool AxisAlignedOnDevice(const QTransform& transform);
    // The clip is a rectangle whose edges lie between the device's pixels.
    bool ClipOnWholePixels() const;
    TStatus DrawImageMapped(const TGPImage* image, const QTransform& imageToWorld, const QRectF& srcPixels,
                            const TGPImageAttributes* attributes);
    bool Ready() const { return FPainter != nullptr; }

    // Painting through a mask, the primitive of PaintThroughCopies and PaintThroughPath (see
    // GpMaskPaint.h): false, with nothing drawn, on a device that takes no masks.
    bool PaintThroughMask(GpInternal::TMaskSource& mask, const std::function<void(TGPGraphics&)>& paint);
    // Whether this device takes masks at all.
    bool TakesMasks() const;
    // The clip within rect as a mask cuts by it, in device coordinates.
    QPainterPath MaskClip(const TGPRectF& rect) const;
    // The pixels of the device that can show through the clip.
    QRect ShownPixels(const QPainterPath& clip) const;
    void PaintMaskBand(GpInternal::TMaskBands& job, const QRect& band, QImage& picture);
    // Bands of the mask's pixels, made smaller where their memory cannot be had.
    void PaintMaskBands(GpInternal::TMaskBands& job, const QRect& band);
    // Lays the part of the picture (a band's, or the gathered area's) whose corner is at the device
    // pixel onto the device (a PDF page's picture has its colours taken apart from its alpha).
    void LayMaskPicture(QImage& picture, const QPoint& at, const QRect& part, const QPainterPath& holder);
    // On the graphics of a band: whether the clip holds the mask's holder (and so goes to no painter).
    bool ClipInMask() const;
    // A fill on the graphics of a band while the clip is in the mask.
    TStatus FillMasked(const TGPBrush* brush, const QPainterPath* devicePaths, size_t count);
    // What a brush needs to fill with the painter (prepared for device coordinates).
    GpInternal::TFillContext FillContext(QPainter* p) const;
    // The pixels as device paths to fill: one, or columns of them for brushes that step along the
    // spans (narrow).
    std::vector<QPainterPath> PixelParts(const QRect& pixels, bool narrow) const;

    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    bool FExternal = false;
    QTransform FBaseTransform;
    // Device coordinates to the pixels of the painter's device (FBaseTransform and what the
    // painter adds to it).
    QTransform FDeviceToPixels;
    // On printers: the clip this object last gave the painter, while it is known to be there.
    QPainterPath FPainterClip;
    bool FPainterClipKnown = false;
    bool FHasBaseClip = false;
    QPainterPath FBaseClip;
    bool FClipApplied = false;
    float FDpiX = 96, FDpiY = 96;
    bool FPrinterLike = false;
    TState FState;
    std::unique_ptr<TClipLayer> FLayer;
    // A graphics of a band of PaintThroughMask: the device area that holds the mask, whose coverage
    // is laid on the band afterwards (see GpMaskPaint.h).
    bool FMasked = false;
    QPainterPath FMaskHolder;
    // Where the columns a fill of the band is made in start (the band's pixels, modulo 64): on the
    // grid a clip layer of the mask's area would have.
    int FMaskColumns = 0;
    std::vector<std::pair<TGraphicsState, TState>> FSaved;
    TGraphicsState FNextToken = 1;
};
