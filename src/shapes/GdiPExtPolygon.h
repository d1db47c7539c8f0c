#pragma once
// One outline of a shape: a closed figure of parts in the unit box, with what the program needs
// to put text into it (a text rectangle, four border lists and the envelope mode) and the four
// adjustment fractions it was built with.
//
// Contract:
// - The parts run in drawing order, each starting where the previous one ends; the index of a
//   part in the list is the index the border lists use. The catalogue draws clockwise on screen.
// - UpdatePath joins the parts' own paths into one closed figure and takes the tight bounds of
//   its curves. Every builder run, applier, copy and read ends with it. The path stays in unit
//   coordinates whatever the scale (the scale of the shape object is always 1; it is passed on
//   for outline editors, which this program does not have).
// - Border lists hold part indices in the order the parts run along the border. A builder sets
//   valid indices; a stored outline whose list names a part it does not have is refused with the
//   stream's read error, so no operation ever meets an invalid index.
// - The text rectangle (InnerRect) is in unit coordinates; an outline made by the constructor
//   has (0, 0, 0, 0), CreateShape starts the builder with (0, 0, 1, 1).
// - EnvelopeMode: 0 none, 1 top and bottom border, 2 left and right, 3 all four. EnvelopeLine
//   gives the flattened border in a rectangle running left to right (top, bottom) or top to
//   bottom (left, right): the bottom and left borders are reversed. WarpPath bends a path between
//   those lines (see GdiPExtEnvelope.h); with mode 0, or with lines that have no extent, it copies
//   the path unchanged and answers false.
// - Fractions are the adjustment values / 100 (1 top or top-left, 2 right or top-right, 3 bottom
//   or bottom-right, 4 left or bottom-left). The setters store them and let the applier of the
//   owner's shape number reshape the outline (nothing happens for shapes without one).
// - Record: star depth, text rectangle X, Y, Width, Height (Floats), envelope mode (Integer 0
//   to 3), the top, right, bottom and left border lists (each a count and that many Integers),
//   the part count and the parts (GdiPExtParts.h). The fractions are not stored: the shape object
//   sets them after reading. Reading never runs a builder.
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpTypes.h"
#include "shapes/GdiPExtParts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TGPExtPolygons;
class TReader;
class TWriter;

enum TShapeBorder : std::uint8_t { sbTop = 0, sbRight = 1, sbBottom = 2, sbLeft = 3 };

// Flatness of the border lines of the text rectangle and of the text envelope.
constexpr float EnvelopeFlatness = 0.05f;

class TGPExtPolygon {
public:
    // Empty: no parts, empty path, text rectangle (0, 0, 0, 0), fractions and star depth 0,
    // envelope mode 0.
    explicit TGPExtPolygon(TGPExtPolygons* owner = nullptr);
    ~TGPExtPolygon();
    TGPExtPolygon(const TGPExtPolygon&) = delete;
    TGPExtPolygon& operator=(const TGPExtPolygon&) = delete;

    static std::unique_ptr<TGPExtPolygon> CreateWithValues(TGPExtPolygons* owner, float f1, float f2, float f3,
                                                           float f4);
    // The outline of single shape n built with the fractions: text rectangle (0, 0, 1, 1), the
    // builder of n (ShapeCatalogue.h; the rectangle for a number without one), then UpdatePath.
    static std::unique_ptr<TGPExtPolygon> CreateShape(TGPExtPolygons* owner, int n, float f1, float f2, float f3,
                                                      float f4);
    static std::unique_ptr<TGPExtPolygon> CreateFromReader(TGPExtPolygons* owner, TReader& reader);
    static std::unique_ptr<TGPExtPolygon> CreateCopy(TGPExtPolygons* owner, const TGPExtPolygon& source);

    // Copies fractions, star depth, text rectangle, envelope mode, border lists and a copy of
    // every part (owned by this outline), then updates the path. The owner stays.
    void Assign(const TGPExtPolygon& source);

    TGPExtPolygons* Owner() const { return FOwner; }
    void SetOwner(TGPExtPolygons* owner) { FOwner = owner; }
    // The owner's scale; 1 without an owner.
    float OwnerScale() const;

    // --- parts (the builder interface) ---------------------------------------------------------
    int PartCount() const { return int(FParts.size()); }
    // Index 0 .. PartCount() - 1; another raises std::out_of_range.
    TGPPolyBasisPart* Parts(int index) const { return FParts.at(size_t(index)).get(); }
    // The part as a three-point arc, or nullptr when it is another kind.
    TGPPolyBezier3Part* ArcPart(int index) const;
    // Appends the part and makes this outline its owner; returns it.
    TGPPolyBasisPart* Add(std::unique_ptr<TGPPolyBasisPart> part);
    TGPPolyLinePart* AddLine(const TGPPointF& start, const TGPPointF& end);
    TGPPolyBezier3Part* AddArc(const TGPPointF& start, const TGPPointF& control, const TGPPointF& end);
    TGPPolyBezier3Part* AddStraightArc(const TGPPointF& start, const TGPPointF& end);
    TGPPolyBezier4Part* AddBezier(const TGPPointF& start, const TGPPointF& control1, const TGPPointF& control2,
                                  const TGPPointF& end);
    void ClearParts();

    // --- borders, text rectangle, envelope -----------------------------------------------------
    const std::vector<std::int32_t>& Border(TShapeBorder border) const { return FBorders[border]; }
    void SetBorder(TShapeBorder border, std::vector<std::int32_t> indices);
    void SetTopBorder(std::vector<std::int32_t> indices) { SetBorder(sbTop, std::move(indices)); }
    void SetRightBorder(std::vector<std::int32_t> indices) { SetBorder(sbRight, std::move(indices)); }
    void SetBottomBorder(std::vector<std::int32_t> indices) { SetBorder(sbBottom, std::move(indices)); }
    void SetLeftBorder(std::vector<std::int32_t> indices) { SetBorder(sbLeft, std::move(indices)); }

    const TGPRectF& InnerRect() const { return FInnerRect; }
    void SetInnerRect(const TGPRectF& rect) { FInnerRect = rect; }
    // X and Y from the first point, Width and Height as the differences to the second.
    void SetTextRect(const TGPPointF& topLeft, const TGPPointF& bottomRight);
    // The same from the midpoints of parts i and j.
    void SetTextRectFromParts(int i, int j);
    // Inside the innermost point of each border (flattened at EnvelopeFlatness), clipped to the
    // unit box: left the largest x of the left border and 0, top the largest y of the top border
    // and 0, right the smallest x of the right border and 1, bottom the smallest y of the bottom
    // border and 1; an empty list gives the box edge.
    void TextRectFromBorders();

    std::uint8_t EnvelopeMode = 0;
    float StarDepth = 0;
    // 0 when the outline is not the current one of its shape, else 1 or 2.
    std::uint8_t Selection = 0;

    // --- adjustment fractions ------------------------------------------------------------------
    // k from 1 to 4.
    float Fraction(int k) const { return FFractions.at(size_t(k - 1)); }
    // Stores the fractions without reshaping.
    void PutFractions(float f1, float f2, float f3, float f4);
    // All four := percent / 100, then ApplyAdjustments.
    void SetEqualFraction(float percent);
    void SetFractions(float p1, float p2, float p3, float p4);
    void SetFraction1(float percent) { SetFraction(1, percent); }
    void SetFraction2(float percent) { SetFraction(2, percent); }
    void SetFraction3(float percent) { SetFraction(3, percent); }
    void SetFraction4(float percent) { SetFraction(4, percent); }
    // The applier of the owner's shape number, if it has one.
    void ApplyAdjustments();

    // --- appliers of the adjustment values (GdiPExtAdjust.cpp) ---------------------------------
    // r1 to r4 below are half the fractions 1 to 4.
    // Rebuild the parts of shapes 2 (four round corners), 3 (top-left and bottom-right), 4
    // (top-right and bottom-left) and 5 (four concave corners) from the fractions, update the
    // path when asked, and set the text rectangle between the 45-degree points of the corners.
    // The part count and order stay those of the catalogue, so its border lists stay valid.
    void ApplyRoundCorners(bool updatePath);
    void ApplyRoundCornersTLBR(bool updatePath);
    void ApplyRoundCornersTRBL(bool updatePath);
    void ApplyConcaveCorners(bool updatePath);
    // Move the control points (6 to 8) or the arc ends (9 to 11) of the curved or bulging sides
    // of shapes 6 to 11, then update the path. The text rectangle stays as built.
    void ApplyCurvedSidesLR();
    void ApplyCurvedSidesTB();
    void ApplyCurvedSides();
    void ApplyBulgedSidesLR();
    void ApplyBulgedSidesTB();
    void ApplyBulgedSides();
    // Every three-point arc's control point := (1 - fraction 1) times its chord's midpoint, seen
    // from the origin (0, 0) of the box, then the path is updated. The bend is not symmetric
    // about the chord: that is the shape's known behaviour, and stored shapes carry it.
    void ApplyPolygonArcs();
    // The inner points of a star (the end of every even part and the start of every odd part)
    // move along their ray from (0.5, 0.5) to the radius 0.5·(1 - fraction 1); then the path is
    // updated. Outer points, StarDepth and the text rectangle stay.
    void ApplyStarDepth();

    // --- generators of rotationally symmetric outlines (GdiPExtGenerators.cpp) -----------------
    // They append parts about (0.5, 0.5) with the outer radius 0.5 and leave the envelope mode,
    // the borders and the path alone. Angles are in degrees, growing clockwise on screen (0 to
    // the right, 90 down); each one is added up step by step in extended precision and each
    // point is stored as Single, so the last corner meets the first only up to rounding. The
    // star forms use the inner radius ((1 - StarDepth) + 0.2)·0.5 and set the text rectangle to
    // the square inscribed in the inner circle.
    // n straight three-point arcs, the first corner at start + 90 degrees.
    void MakeRegularPolygon(int n, float start);
    // 2n lines, outer point, inner point, ..., the first outer point at start - 90 degrees.
    void MakeStar(int n, float start);
    // 4n lines of a gear: outer flats of 0.33 of the pitch centred on the points, inner flats
    // centred between them.
    void MakeBluntStar(int n, float start);
    // The same with every inner flat under the following outer flat: hooked teeth.
    void MakeSawBlade(int n, float start);

    // --- paths ---------------------------------------------------------------------------------
    void UpdatePath(float scale);
    void UpdatePath() { UpdatePath(OwnerScale()); }
    const TGPGraphicsPath& Path() const { return FPath; }
    const TGPRectF& Bounds() const { return FBounds; }

    // Every part mapped into the rectangle, closed as one figure.
    void AddToPathInRect(TGPGraphicsPath& path, const TGPRectF& rect) const;
    // A new path of the parts scaled by (W, H), closed as one figure.
    std::unique_ptr<TGPGraphicsPath> GetPartsPath(std::int32_t W, std::int32_t H) const;
    // That path appended as a new figure.
    void AddScaledToPath(TGPGraphicsPath& path, std::int32_t W, std::int32_t H) const;
    // The outline in the rectangle, widened by width and outlined; its first (contour 1: the
    // outer boundary) or second (contour 2: the inner boundary) contour appended as a new
    // figure. Nothing is appended when there is no such contour.
    void AddWidenedToPath(TGPGraphicsPath& path, const TGPRectF& rect, float width, int contour) const;
    // The parts of the border joined into one figure, mapped into the rectangle.
    std::unique_ptr<TGPGraphicsPath> BorderPathInRect(TShapeBorder border, const TGPRectF& rect) const;
    // The border path's points flattened at EnvelopeFlatness, the bottom and left borders
    // reversed first.
    std::vector<TGPPointF> EnvelopeLine(TShapeBorder border, const TGPRectF& rect) const;
    // The text envelope: the source bent between the envelope lines in the rectangle.
    bool WarpPath(const TGPRectF& rect, const TGPGraphicsPath& source, TGPGraphicsPath& destination) const;

    // --- record --------------------------------------------------------------------------------
    void WriteToWriter(TWriter& writer) const;
    // Replaces fields and parts by the stored ones (all or nothing), then UpdatePath.
    void ReadFromReader(TReader& reader);

private:
    void SetFraction(int k, float percent);
    // The end of a rebuild by an applier: border indices that name no part are dropped (a
    // stored outline may have had more parts), then the path is updated when asked.
    void EndRebuild(bool updatePath);
    void MakeGear(int n, float start, bool saw);

    TGPExtPolygons* FOwner;
    std::vector<std::unique_ptr<TGPPolyBasisPart>> FParts;
    TGPGraphicsPath FPath;
    TGPRectF FBounds;
    TGPRectF FInnerRect;
    std::vector<std::int32_t> FBorders[4];
    std::array<float, 4> FFractions{};
};

// The first (contour 1) or second (contour 2) closed figure of the path widened by a plain pen of
// the width and outlined (flatness 0.25): for a closed figure its outer, then its inner boundary.
// Appends it to result as a new figure and answers whether it exists.
bool AddWidenedContour(const TGPGraphicsPath& path, float width, int contour, TGPGraphicsPath& result);
