#pragma once
// The device context that both metafile players (Windows metafiles and enhanced metafiles)
// play their records into: one set of drawing objects, state, mapping, clipping, paths, text
// and drawing over a QPainter that records the picture. The record sets only decode their
// records and call it; the picture comes out in the coordinates of the picture's pixels.
//
// Mapping: logical points go through the world transform, then the page (window origin and
// extent onto viewport origin and extent, or the fixed scale of a metric map mode), then the
// setup's transform from the recording device's units to the picture's pixels. Pens of a
// width are at least one recording device pixel; thinner ones and cosmetic pens draw one pixel
// of whatever device the picture is finally drawn on. Hatched brushes are the six 8 x 8
// patterns in the final device's pixels; bitmap pattern brushes tile in the picture's pixels.
//
// The state starts as a desktop device context starts: black one-pixel pen, white brush,
// opaque background mode with a white background (hatches, text cells and the gaps of styled
// pens are filled with it), black text, alternate filling, no clip. Clip regions are kept as
// areas in picture pixels; areas of upright edges combine band by band, others with Clipper,
// within budgets of work and of edges that could cross (GdiRegion.h), and a combination or
// region beyond them leaves the clip as it was (as the desktop does when a region operation
// fails). The picture never paints outside
// the frame of the setup (when it has one). Every count of drawing objects, saved states and
// points is bounded, so that records from an untrusted file cannot exhaust memory or time.
#include "platform/gdi/GdiRegion.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

namespace GdiPlayer {

// Pen styles (the low four bits of a pen's style) and the bits of extended pens.
enum TPenStyle : std::uint32_t {
    PenSolid = 0,
    PenDash = 1,
    PenDot = 2,
    PenDashDot = 3,
    PenDashDotDot = 4,
    PenNull = 5,
    PenInsideFrame = 6,
    PenUserStyle = 7,
    PenAlternate = 8,
    PenStyleMask = 0x0F,
    PenEndCapSquare = 0x100,
    PenEndCapFlat = 0x200,
    PenEndCapMask = 0xF00,
    PenJoinBevel = 0x1000,
    PenJoinMiter = 0x2000,
    PenJoinMask = 0xF000,
    PenGeometric = 0x10000,
};

struct TPenDesc {
    std::uint32_t Style = PenSolid; // style, end cap and join bits
    double Width = 0;               // logical units
    bool Cosmetic = true;           // one device pixel whatever the width
    QColor Color{Qt::black};
    std::vector<double> Dashes; // user style: dash and gap lengths in logical units
};

struct TBrushDesc {
    enum class TStyle { Solid, Null, Hatched, Pattern } Style = TStyle::Solid;
    QColor Color{Qt::white};
    int Hatch = 0;  // 0 horizontal, 1 vertical, 2 down to the right, 3 up to the right, 4 cross, 5 diagonal cross
    QImage Pattern; // the pattern's pixels; for a monochrome pattern white marks the 1 bits
    bool Monochrome = false; // 0 bits in the text colour, 1 bits in the background colour
};

struct TFontDesc {
    int Height = 0;     // negative: the em height; positive: the cell height; 0: the default
    int Width = 0;      // average character width; 0: the face's own
    int Escapement = 0; // tenths of a degree, counter-clockwise
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QString Face = QStringLiteral("Arial");
};

struct TObject {
    enum class TKind { Free, Other, Pen, Brush, Font, Region } Kind = TKind::Free;
    TPenDesc Pen;
    TBrushDesc Brush;
    TFontDesc Font;
    QPainterPath Region; // logical units
};

using GdiRegion::TClipMode;

enum class TMapMode { Text = 1, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

enum class TArcKind { Arc, Pie, Chord, ArcTo };

// Text output options and alignment bits.
enum TTextOption : unsigned { TextOpaque = 0x02, TextClipped = 0x04, TextGlyphIndex = 0x10 };
enum TTextAlign : unsigned {
    AlignUpdateCp = 0x01,
    AlignRight = 0x02,
    AlignCenter = 0x06,
    AlignHorizontalMask = 0x06,
    AlignBottom = 0x08,
    AlignBaseline = 0x18,
    AlignVerticalMask = 0x18,
};

// Point types of poly-draw records.
enum TPointType : std::uint8_t { PointCloseFigure = 1, PointLineTo = 2, PointBezierTo = 4, PointMoveTo = 6 };

// Raster operations the copies understand; others draw the source as it is.
enum TRasterOp : std::uint32_t {
    RopBlackness = 0x00000042,
    RopSourceAnd = 0x008800C6,
    RopSourceCopy = 0x00CC0020,
    RopSourcePaint = 0x00EE0086,
    RopDestination = 0x00AA0029,
    RopPatternCopy = 0x00F00021,
    RopWhiteness = 0x00FF0062,
};

struct TSetup {
    QTransform DeviceToPicture; // recording device units to picture pixels
    QRectF Frame;               // the picture's area in its pixels; empty: no bounds
    // The recording device's surface in pixels and millimetres, for the metric map modes.
    QSizeF DevicePixels{1024, 768};
    QSizeF DeviceMillimetres{1024 * 25.4 / 96, 768 * 25.4 / 96};
    TMapMode MapMode = TMapMode::Text;
    QPointF WindowOrg;
    QSizeF WindowExt{1, 1};
    QPointF ViewportOrg;
    QSizeF ViewportExt{1, 1};
};

class TPlayer {
public:
    static constexpr std::uint32_t MaxObjects = 0xFFFF;
    static constexpr std::size_t MaxSavedStates = 1000;

    TPlayer(QPainter& painter, const TSetup& setup);
    ~TPlayer();
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    // Drawing objects: added into the first free slot, or put at an index.
    void AddObject(TObject object);
    void PutObject(std::uint32_t index, TObject object);
    void DeleteObject(std::uint32_t index);
    const TObject* Object(std::uint32_t index) const;
    void SelectObject(std::uint32_t index);
    // The stock objects 0..19 (white, light grey, grey, dark grey, black and null brush, white,
    // black and null pen, fonts, ...).
    void SelectStockObject(std::uint32_t which);
    static std::optional<TBrushDesc> StockBrush(std::uint32_t which);

    // State.
    void SetBkMode(int mode) { FState.BkOpaque = mode != 1; }
    void SetBkColor(QColor color) { FState.BkColor = color; }
    void SetTextColor(QColor color) { FState.TextColor = color; }
    void SetTextAlign(unsigned align) { FState.TextAlign = align; }
    void SetPolyFillMode(int mode) { FState.FillRule = mode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }
    void SetRop2(int rop) { FState.Rop2 = rop; }
    void SetArcDirection(int direction) { FState.Clockwise = direction == 2; }
    void SetMiterLimit(double limit);
    void SetBrushOrg(QPointF origin) { FState.BrushOrg = origin; }
    void SaveDC();
    // Negative: the n-th last saved state; positive: the n-th saved (counted from 1).
    void RestoreDC(int which);

    // Mapping.
    void SetMapMode(TMapMode mode);
    void SetWindowOrg(QPointF origin);
    void SetWindowExt(QSizeF extent);
    void SetViewportOrg(QPointF origin);
    void SetViewportExt(QSizeF extent);
    void OffsetWindowOrg(QPointF delta) { SetWindowOrg(FState.WindowOrg + delta); }
    void ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    // 1 identity, 2 the transform before the current one, 3 after it, 4 in its place.
    void ModifyWorldTransform(const QTransform& transform, int mode);
    QTransform LogicalToPicture() const { return FToPicture; }

    // Clipping: rectangles and regions in logical units, regions of the recording device.
    void IntersectClipRect(const QRectF& rect);
    void ExcludeClipRect(const QRectF& rect);
    void OffsetClip(QPointF delta);
    void SelectClipRegion(const QPainterPath& logicalRegion, TClipMode mode);
    void SelectDeviceClipRegion(const std::optional<QPainterPath>& deviceRegion, TClipMode mode);
    void SelectClipPath(TClipMode mode);
    void SetMetaRegion();
    // The area of a region's rectangles (GdiRegion::FromRects on this picture's budget).
    std::optional<QPainterPath> RegionFromRects(const std::vector<QRectF>& rects);

    // Lines and shapes in logical units; inside a path bracket they add to the path.
    void MoveTo(QPointF point);
    void LineTo(QPointF point);
    void Polyline(const QPolygonF& points);
    void PolylineTo(const QPolygonF& points);
    void PolyBezier(const QPolygonF& points);
    void PolyBezierTo(const QPolygonF& points);
    void Polygon(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void PolyPolyline(const std::vector<QPolygonF>& polylines);
    void PolyDraw(const QPolygonF& points, const std::vector<std::uint8_t>& types);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    void Arc(TArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void SetPixel(QPointF point, QColor color);
    void FillRegion(const QPainterPath& logicalRegion, const TBrushDesc& brush);
    void FrameRegion(const QPainterPath& logicalRegion, const TBrushDesc& brush, QSizeF stroke);
    void PaintRegion(const QPainterPath& logicalRegion) { FillRegion(logicalRegion, FState.Brush); }

    // Text at a reference point with optional advances (logical units, one a character) and
    // the rectangle of the opaque and clipped options.
    void TextOut(QPointF reference, const QString& text, const std::vector<double>& advances, unsigned options,
                 const std::optional<QRectF>& rect);

    // Copies of a bitmap's source rectangle (its pixels, rows from the top) onto a logical
    // rectangle; a negative width or height mirrors. Opacity 0..1 for alpha blending.
    void DrawBitmap(const QImage& image, const QRectF& source, const QRectF& dest, std::uint32_t rop,
                    double opacity = 1);
    // The raster operations without a source: the brush, black or white over the rectangle.
    void PatternBlt(const QRectF& dest, std::uint32_t rop);

    // How many times the records drew on the picture (lines, fills, text, bitmaps, pixels);
    // records that only set state, select objects or build paths draw nothing.
    qint64 Drawings() const { return FDrawings; }

    // Path brackets.
    void BeginPath();
    void EndPath() { FPathOpen = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void WidenPath();

private:
    struct TState {
        TPenDesc Pen;
        TBrushDesc Brush;
        TFontDesc Font;
        QColor TextColor{Qt::black};
        QColor BkColor{Qt::white};
        bool BkOpaque = true;
        Qt::FillRule FillRule = Qt::OddEvenFill;
        unsigned TextAlign = 0;
        int Rop2 = 13; // copy the pen
        bool Clockwise = false;
        double MiterLimit = 10;
        QPointF BrushOrg;
        QPointF Position; // logical
        TMapMode MapMode = TMapMode::Text;
        QPointF WindowOrg;
        QSizeF WindowExt{1, 1};
        QPointF ViewportOrg;
        QSizeF ViewportExt{1, 1};
        QTransform World;
        std::optional<QPainterPath> Clip; // picture pixels; none: everything
        std::optional<QPainterPath> Meta;
    };

    void UpdateTransform();
    void MetricExtents(double unitsPerMillimetre);
    // Extents are set in the isotropic and anisotropic modes only, and are never 0.
    bool ExtentAllowed(QSizeF extent) const;
    QPainterPath ToPicture(const QPainterPath& logical) const { return FToPicture.map(logical); }
    void ApplyClip();
    void CombineClip(const QPainterPath& area, TClipMode mode);
    QPainterPath Everything() const;
    // A shape in logical units: filled and outlined now, or added to the open path.
    void Shape(const QPainterPath& logical, bool fill, bool outline);
    // Lines that go on from the current position (drawn, or added to the open path's figure).
    void Continue(const QPainterPath& logicalFromPosition);
    void FillArea(const QPainterPath& area, const TBrushDesc& brush, Qt::FillRule rule);
    void StrokeArea(const QPainterPath& outline);
    std::optional<QPen> PicturePen(bool background) const;
    double WidestPicturePen() const;
    QRectF InsideFrame(const QRectF& box) const;
    QPainterPath ArcPath(TArcKind kind, const QRectF& box, QPointF start, QPointF end) const;
    // The font of the state (GdiPlayerOutput.cpp).
    QFont TextFont(double& unitsPerPixel, double& stretch) const;

    QPainter& FPainter;
    TSetup FSetup;
    TState FState;
    std::vector<TState> FSaved;
    std::vector<TObject> FObjects;
    std::size_t FFirstFree = 0;                           // no slot below it is free
    double FCrossings = GdiRegion::PictureCrossingBudget; // what region operations may still cost
    QTransform FToDevice;                                 // logical units to the recording device's
    QTransform FToPicture;                                // logical units to the picture's pixels
    bool FPathOpen = false;
    bool FFigureOpen = false; // the path's last figure goes on from the current position
    QPainterPath FPath;       // picture pixels
    qint64 FDrawings = 0;
};

} // namespace GdiPlayer
