#pragma once
// Paths of points with point types: figures of lines and cubic Béziers that may be closed, with
// markers that split a path into sections (one marker group per glyph of a text path), a fill
// mode, flattening, widening by a pen, outlines, transforms, reversing and cardinal splines.
//
// Point types: the low three bits are 0 (start of a figure), 1 (line to the point) or 3 (one of
// the three points of a cubic Bézier); flag 0x20 marks the end of a marker section, flag 0x80
// closes the figure at that point. Arc angles are degrees, clockwise in y-down coordinates.
//
// Glyphs. A path made of glyph outlines (text from AddString, or outlines declared with
// SetGlyph) also knows which glyph of which installed face each outline is, and the affine
// transform that placed it. The record follows the path through copies, AddPath, affine
// transforms, marker sections taken out by the iterator, flattening and outlining (which keep
// the area); anything else that adds or changes points (lines, shapes, widening, points from
// outside) ends it, so IsGlyphText() holds only while filling the path fills exactly those
// glyphs (under the nonzero rule of fonts). Devices that keep text as text (printers, PDF) fill
// such a path by drawing the glyphs in their font. Blanks between words are glyphs of the path
// too (AddBlankGlyph), without points: they change nothing that the path draws.
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"

#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

class TGPFontFamily;
class TGPMatrix;
class TGPPen;
class TGPStringFormat;
namespace GpInternal {
struct TPolyline;
class TFontFace;
} // namespace GpInternal

// Default flatness: the largest distance between a curve and its flattened lines.
constexpr float FlatnessDefault = 0.25f;

struct TGPPathData {
    std::vector<TGPPointF> Points;
    std::vector<std::uint8_t> Types;
    int Count() const { return int(Points.size()); }
};

// A glyph of an installed face in a path. Place maps the face's design units (y down, the origin
// on the baseline) to path units.
struct TGPPathGlyph {
    std::shared_ptr<GpInternal::TFontFace> Face;
    std::uint32_t Index = 0; // the glyph's number in the face
    char32_t Char = 0;       // the character it shows
    QTransform Place;
    // The points of the path its outline takes, [First, End); -1 once the points no longer
    // follow the glyphs one by one (after flattening, outlining or reversing).
    int First = -1;
    int End = -1;
};

class TGPGraphicsPath : public TGPObject {
public:
    explicit TGPGraphicsPath(TFillMode fillMode = TFillMode::Alternate);
    TGPGraphicsPath(const TGPPointF* points, const std::uint8_t* types, int count,
                    TFillMode fillMode = TFillMode::Alternate);
    TGPGraphicsPath(const TGPGraphicsPath& other);
    TGPGraphicsPath& operator=(const TGPGraphicsPath& other);
    std::unique_ptr<TGPGraphicsPath> Clone() const;

    TStatus Reset();
    // Room for this many points more, for a path about to be built of many figures.
    void Reserve(int morePoints);
    TFillMode GetFillMode() const { return FFillMode; }
    TStatus SetFillMode(TFillMode fillMode);

    // --- building ------------------------------------------------------------------------------
    // Lines, Béziers, arcs and curves join the current figure when it is open; rectangles,
    // ellipses, polygons, pies and closed curves are figures of their own.
    TStatus StartFigure();
    TStatus CloseFigure();
    TStatus CloseAllFigures();
    TStatus SetMarker();
    TStatus ClearMarkers();

    TStatus AddLine(const TGPPointF& pt1, const TGPPointF& pt2);
    TStatus AddLine(float x1, float y1, float x2, float y2);
    TStatus AddLines(const TGPPointF* points, int count);
    TStatus AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
    // 3n + 1 points: a start point and n segments of three.
    TStatus AddBeziers(const TGPPointF* points, int count);
    TStatus AddArc(const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    // Cardinal spline through the points; tension 0 gives straight lines, 0.5 is the default.
    TStatus AddCurve(const TGPPointF* points, int count, float tension = 0.5f);
    TStatus AddClosedCurve(const TGPPointF* points, int count, float tension = 0.5f);
    TStatus AddRectangle(const TGPRectF& rect);
    TStatus AddRectangles(const TGPRectF* rects, int count);
    TStatus AddEllipse(const TGPRectF& rect);
    TStatus AddEllipse(float x, float y, float width, float height);
    TStatus AddPie(const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus AddPolygon(const TGPPointF* points, int count);
    // Closed figure of four edges and four quarter arcs of the given radii.
    TStatus AddRoundRect(const TGPRectF& rect, float radiusX, float radiusY);
    // With connect, the first figure of the added path continues the current open figure.
    TStatus AddPath(const TGPGraphicsPath& path, bool connect);
    // AddPath of another path moved by (dx, dy), not connected: the same points as a copy
    // transformed by the translation, without making the copy.
    TStatus AddPathOffset(const TGPGraphicsPath& path, double dx, double dy);
    // Figures of a Qt path; closed subpaths stay closed.
    TStatus AddQPainterPath(const QPainterPath& path, bool connect = false);

    // The glyph outlines of a string laid out in the rectangle by the format (no format: the
    // generic default), as the text output lays it out, with an em of emSize path units; every
    // character that has an outline ends with a marker, and so does each underline or
    // strike-out line. A family that is not installed adds nothing and gives its status.
    TStatus AddString(const QString& text, const TGPFontFamily* family, int style, float emSize,
                      const TGPRectF& layoutRect, const TGPStringFormat* format);
    TStatus AddString(const QString& text, const TGPFontFamily* family, int style, float emSize,
                      const TGPPointF& origin, const TGPStringFormat* format);

    // --- glyphs --------------------------------------------------------------------------------
    // Declares the whole path to be the outline of this glyph (its point range is set here); an
    // empty path holds no glyph.
    TStatus SetGlyph(const TGPPathGlyph& glyph);
    // Records a glyph without outline (a blank between words) at the end of the path: it takes
    // no points, follows the path's changes as the other glyphs do, goes along with the marker
    // section that follows it, and reaches devices that keep text as text with the glyphs around
    // it (so that the text read back from them has its blanks). Nothing is recorded when the path
    // holds points that are not glyphs, nor for a glyph with an outline.
    TStatus AddBlankGlyph(const TGPPathGlyph& glyph);
    // The glyphs of the path in order; meaningful while IsGlyphText().
    const std::vector<TGPPathGlyph>& Glyphs() const { return FGlyphs; }
    // Every point of the path belongs to one of its glyphs, and there is at least one.
    bool IsGlyphText() const { return FOnlyGlyphs && !FGlyphs.empty(); }
    // Filling the path by its fill mode fills what the glyphs fill: the nonzero rule, figures
    // that do not overlap, or glyphs whose boxes do not meet.
    bool FillsLikeGlyphs() const;
    // Filling the path fills what its glyphs fill, found exactly: as FillsLikeGlyphs, or under
    // the alternate rule no two glyph outlines share area (their boxes may meet: kerned pairs,
    // a hook over the next letter). Costlier; for devices that then keep the text as text.
    bool GlyphAreasApart() const;

    // --- reading -------------------------------------------------------------------------------
    int GetPointCount() const { return int(FPoints.size()); }
    TStatus GetPathPoints(TGPPointF* points, int count) const;
    TStatus GetPathTypes(std::uint8_t* types, int count) const;
    TStatus GetPathData(TGPPathData& data) const;
    const std::vector<TGPPointF>& Points() const { return FPoints; }
    const std::vector<std::uint8_t>& Types() const { return FTypes; }
    TStatus GetLastPoint(TGPPointF& lastPoint) const;
    // Bounds of the points (Bézier control points included) after the matrix; with a pen, the
    // bounds of the area the pen covers.
    TStatus GetBounds(TGPRectF& bounds, const TGPMatrix* matrix = nullptr, const TGPPen* pen = nullptr) const;
    // Point inside the filled area (by the fill mode).
    bool IsVisible(const TGPPointF& point) const;
    bool IsVisible(float x, float y) const { return IsVisible(TGPPointF{x, y}); }
    // Point on the area the pen covers along the path.
    bool IsOutlineVisible(const TGPPointF& point, const TGPPen& pen) const;

    // --- changing ------------------------------------------------------------------------------
    TStatus Transform(const TGPMatrix* matrix);
    // Replaces curves by lines within the flatness, after the matrix; close flags and markers
    // stay on the point that ends their segment.
    TStatus Flatten(const TGPMatrix* matrix = nullptr, float flatness = FlatnessDefault);
    // Replaces the path by the closed figures enclosing the area the pen covers (filled with the
    // winding rule), after the matrix. Each marker section is widened by itself and keeps its
    // marker.
    TStatus Widen(const TGPPen* pen, const TGPMatrix* matrix = nullptr, float flatness = FlatnessDefault);
    // Replaces the path by the contours of its filled area, after the matrix: overlaps merged,
    // for each piece the outer contour first and then its holes. Marker sections are outlined
    // one by one and keep their markers. The fill mode becomes winding.
    TStatus Outline(const TGPMatrix* matrix = nullptr, float flatness = FlatnessDefault);
    // Reverses the order of the points; figures keep their closing and marker sections their
    // boundaries.
    TStatus Reverse();

    // Qt form of the path for filling (closed figures closed, curves kept).
    QPainterPath ToQPainterPath() const;
    // Qt form after a transform.
    QPainterPath ToQPainterPath(const QTransform& transform) const;
    // The figures mapped by the transform, each into the path of the index that sort gives for
    // its mapped points' bounds (none for an index outside paths): the path's rule is that of
    // ToQPainterPath. One pass, for a path of many figures of which some are wanted apart.
    void ToQPainterPaths(const QTransform& transform, const std::function<int(const QRectF&)>& sort,
                         const std::vector<QPainterPath*>& paths) const;

private:
    friend class TGPGraphicsPathIterator;
    void AddPoint(const TGPPointF& p, std::uint8_t type);
    // Begins a figure at p, or joins the current open figure with a line to p.
    void JoinOrStart(const TGPPointF& p);
    void AppendArcBeziers(const TGPRectF& rect, double startAngle, double sweepAngle, bool joinFirst);
    void AppendCardinal(const std::vector<TGPPointF>& pts, float tension, bool closed);
    bool FigureOpen() const { return !FNewFigure && !FPoints.empty(); }
    // The glyphs of a path about to be appended (moved as given), or the end of the glyph text
    // when the path's points will not all be glyphs.
    void AppendGlyphsOf(const TGPGraphicsPath& path, bool join, const QTransform* move);
    // The points no longer follow the glyphs one by one; the area stays theirs.
    void UnalignGlyphs();
    // Points were added or changed otherwise than by glyphs: the record ends.
    void EndGlyphs();
    void TransformGlyphs(const QTransform& transform);
    // Replaces each marker section by the closed figures the work makes of its flattened
    // figures, keeping the markers.
    TStatus ReplaceBySections(
        const QTransform& transform, double tolerance,
        const std::function<std::vector<GpInternal::TPolyline>(std::vector<GpInternal::TPolyline>&&)>& work);

    std::vector<TGPPointF> FPoints;
    std::vector<std::uint8_t> FTypes;
    TFillMode FFillMode;
    bool FNewFigure = true;
    // The figures neither cross nor overlap, and each one turns opposite to the figure around
    // it (as Outline leaves them): the winding and the alternate rule give the same area.
    bool FDisjointFigures = false;
    std::vector<TGPPathGlyph> FGlyphs;
    bool FOnlyGlyphs = true; // no point that is not part of a glyph of FGlyphs
};

// Walks a path by figures, by runs of one point type and by marker sections.
class TGPGraphicsPathIterator : public TGPObject {
public:
    explicit TGPGraphicsPathIterator(const TGPGraphicsPath* path);

    // The next figure's first and last index; returns its point count, 0 after the last.
    int NextSubpath(int& startIndex, int& endIndex, bool& isClosed);
    int NextSubpath(TGPGraphicsPath* path, bool& isClosed);
    // Within the figure of the last NextSubpath: the next run of points of one kind.
    int NextPathType(std::uint8_t& pathType, int& startIndex, int& endIndex);
    // The next marker section; a path without markers is one section.
    int NextMarker(int& startIndex, int& endIndex);
    int NextMarker(TGPGraphicsPath* path);
    int GetCount() const;
    int GetSubpathCount() const;
    bool HasCurve() const;
    void Rewind();
    int CopyData(TGPPointF* points, std::uint8_t* types, int startIndex, int endIndex) const;
    // How many glyph entries the copies of sections and figures have looked at so far: about
    // one per glyph of the path for a whole walk, however many sections it has.
    std::int64_t GlyphVisits() const { return FGlyphVisits; }

private:
    int CopyRange(TGPGraphicsPath* path, int startIndex, int endIndex) const;
    int CopyOut(TGPGraphicsPath* path, int count, int startIndex, int endIndex) const;
    // The placed glyphs of the path (First >= 0) as indices into its glyph list, ordered by their
    // first point; built on the first copy.
    const std::vector<int>& GlyphsByFirst() const;
    const TGPGraphicsPath* FPath;
    mutable std::vector<int> FGlyphOrder;
    mutable std::size_t FGlyphOrderOf = 0; // the glyph count FGlyphOrder was built for
    mutable bool FGlyphOrderBuilt = false;
    mutable std::int64_t FGlyphVisits = 0;
    int FSubpathPos = 0;
    int FMarkerPos = 0;
    int FSubpathStart = 0;
    int FSubpathEnd = -1;
    int FTypePos = 0;
};
