#pragma once
// The parts of a shape outline: straight lines, three-point arcs, cubic Béziers and closed
// cardinal curves, in the unit box of a shape (x from 0 at the left to 1 at the right, y from 0
// at the top to 1 at the bottom; points may lie outside the box).
//
// Contract:
// - Each part keeps its own path, the part's geometry in unit coordinates. Every operation that
//   changes a point rebuilds it, so Path() is always current.
// - A three-point arc is one cubic Bézier whose two inner control points are both its control
//   point; created straight, the control point is the chord's midpoint and the arc draws as a
//   line, but it stays an arc part (it is stored and reshaped as one).
// - A closed curve is a closed cardinal spline of tension 0.5 through its points and forms a
//   figure of its own in every path it is added to; it exists only in stored outlines. Its first
//   and last points are its start and end point.
// - AddToPathInRect maps (x, y) to (X + x·Width, Y + y·Height), AddToPathScaled to (x·W, y·H);
//   there is no aspect correction. Lines and Béziers continue the path's open figure.
// - Record (typed value stream): kind as Integer (0 line, 1 three-point arc, 2 cubic Bézier,
//   3 closed curve), start x, start y, end x, end y as Floats, then by kind: nothing; control x,
//   y; control 1 x, y, control 2 x, y; or the point count as Integer and each point's x, y.
//   ReadPart reads the kind and refuses an unknown one with the stream's read error; points are
//   read one by one (a count beyond the data ends in the read error, nothing is allocated
//   ahead), and a coordinate that is not a number or lies beyond ±MaxShapeCoordinate is brought
//   to 0 or to that bound.
#include "drawing/GdiPStuff.h" // MakePointF, MakeRectF: the builders' point makers
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGPExtPolygon;
class TReader;
class TWriter;

enum TPolyPartKind : std::uint8_t {
    ppLine = 0,   // TGPPolyLinePart
    ppArc = 1,    // TGPPolyBezier3Part
    ppBezier = 2, // TGPPolyBezier4Part
    ppCurve = 3,  // TGPPolyCurvePart
};

// The largest coordinate, adjustment value or text rectangle value a stored shape may carry
// (in box widths or percent); the shapes of the program stay within a few box widths.
constexpr float MaxShapeCoordinate = 10000;

// --- point operations of the shape builders --------------------------------------------------

// ((a.x + b.x) / 2, (a.y + b.y) / 2).
TGPPointF MidPointF(const TGPPointF& a, const TGPPointF& b);
// (x1 + (x2 - x1)·t, y1 + (y2 - y1)·t).
TGPPointF LerpPointF(float x1, float y1, float x2, float y2, float t);
// The point (x + dx, y) turned by the angle (degrees, clockwise on screen, 0 at twelve o'clock)
// about (x + dx, y + r): (x + dx + r·sin θ, y + r - r·cos θ).
TGPPointF ArcPointF(float x, float y, float dx, float r, float angle);

// The mapping of unit points into drawing coordinates: (Dx + x·Sx, Dy + y·Sy).
struct TPartMapping {
    double Sx = 1, Sy = 1, Dx = 0, Dy = 0;
    TGPPointF operator()(const TGPPointF& p) const { return {float(Dx + p.X * Sx), float(Dy + p.Y * Sy)}; }
};

class TGPPolyBasisPart {
public:
    virtual ~TGPPolyBasisPart() = default;
    TGPPolyBasisPart(const TGPPolyBasisPart&) = delete;
    TGPPolyBasisPart& operator=(const TGPPolyBasisPart&) = delete;

    TPolyPartKind Kind() const { return FKind; }
    // The outline whose part list holds the part (set when the outline takes it).
    TGPExtPolygon* Owner() const { return FOwner; }
    void SetOwner(TGPExtPolygon* owner) { FOwner = owner; }
    const TGPPointF& StartPoint() const { return FStart; }
    const TGPPointF& EndPoint() const { return FEnd; }
    // The part's own geometry in unit coordinates.
    const TGPGraphicsPath& Path() const { return FPath; }

    // Rebuilds the own path from the points.
    void UpdatePath();
    // Adds the part to the path, every point p mapped to (p.x·W, p.y·H).
    void AddToPathScaled(TGPGraphicsPath& path, std::int32_t W, std::int32_t H) const;
    // Adds the part to the path, every point p mapped to (X + p.x·Width, Y + p.y·Height).
    void AddToPathInRect(TGPGraphicsPath& path, const TGPRectF& rect) const;
    // Adds the part with any mapping of the same form.
    virtual void AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const = 0;

    // Replaces the start (end) point; a closed curve also its first (last) point. Path rebuilt.
    void SetStart(const TGPPointF& point);
    void SetEnd(const TGPPointF& point);
    // Replaces both, then rebuilds the path once.
    void SetStartEnd(const TGPPointF& start, const TGPPointF& end);
    // Moves the start (end) point along the ray from (0.5, 0.5) through it to the distance
    // 0.5·r from (0.5, 0.5). A point at the centre itself has no direction and stays.
    void SetStartRadius(float r);
    void SetEndRadius(float r);

    // A copy of the part with the given owner (nullptr: the source's owner).
    virtual std::unique_ptr<TGPPolyBasisPart> CreateCopy(TGPExtPolygon* owner) const = 0;

    // Writes kind and points.
    void WriteToWriter(TWriter& writer) const;
    // Reads the points (the kind has been read by the caller), then rebuilds the path.
    void ReadFromReader(TReader& reader);
    // Reads one stored part: its kind, then the part of that kind.
    static std::unique_ptr<TGPPolyBasisPart> ReadPart(TReader& reader, TGPExtPolygon* owner);

protected:
    TGPPolyBasisPart(TPolyPartKind kind, const TGPPointF& start, const TGPPointF& end, TGPExtPolygon* owner);
    virtual void PutStart(const TGPPointF& point) { FStart = point; }
    virtual void PutEnd(const TGPPointF& point) { FEnd = point; }
    // The points after start and end, in record order.
    virtual void WriteOwnPoints(TWriter& writer) const = 0;
    virtual void ReadOwnPoints(TReader& reader) = 0;

    TGPPointF FStart;
    TGPPointF FEnd;

private:
    TPolyPartKind FKind;
    TGPExtPolygon* FOwner;
    TGPGraphicsPath FPath;
};

class TGPPolyLinePart : public TGPPolyBasisPart {
public:
    TGPPolyLinePart(const TGPPointF& start, const TGPPointF& end, TGPExtPolygon* owner = nullptr);
    void AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const override;
    std::unique_ptr<TGPPolyBasisPart> CreateCopy(TGPExtPolygon* owner) const override;

protected:
    void WriteOwnPoints(TWriter&) const override {}
    void ReadOwnPoints(TReader&) override {}
};

class TGPPolyBezier3Part : public TGPPolyBasisPart {
public:
    TGPPolyBezier3Part(const TGPPointF& start, const TGPPointF& control, const TGPPointF& end,
                       TGPExtPolygon* owner = nullptr);
    // The control point at the midpoint of start and end: straight until it moves.
    static std::unique_ptr<TGPPolyBezier3Part> CreateStraight(const TGPPointF& start, const TGPPointF& end,
                                                              TGPExtPolygon* owner = nullptr);

    const TGPPointF& Control() const { return FControl; }
    // A point that differs in x or y becomes the control point and the path is rebuilt; the
    // current point changes nothing.
    void SetControl(const TGPPointF& point);
    // The control point becomes f times the midpoint of start and end (scaled from the origin
    // (0, 0), not from the centre of the box).
    void ScaleControl(float f);

    void AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const override;
    std::unique_ptr<TGPPolyBasisPart> CreateCopy(TGPExtPolygon* owner) const override;

protected:
    void WriteOwnPoints(TWriter& writer) const override;
    void ReadOwnPoints(TReader& reader) override;

private:
    TGPPointF FControl;
};

class TGPPolyBezier4Part : public TGPPolyBasisPart {
public:
    TGPPolyBezier4Part(const TGPPointF& start, const TGPPointF& control1, const TGPPointF& control2,
                       const TGPPointF& end, TGPExtPolygon* owner = nullptr);

    const TGPPointF& Control1() const { return FControl1; }
    const TGPPointF& Control2() const { return FControl2; }

    void AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const override;
    std::unique_ptr<TGPPolyBasisPart> CreateCopy(TGPExtPolygon* owner) const override;

protected:
    void WriteOwnPoints(TWriter& writer) const override;
    void ReadOwnPoints(TReader& reader) override;

private:
    TGPPointF FControl1;
    TGPPointF FControl2;
};

class TGPPolyCurvePart : public TGPPolyBasisPart {
public:
    // The points the curve passes through; start and end are the first and the last. A curve
    // of fewer than three points draws nothing.
    explicit TGPPolyCurvePart(std::vector<TGPPointF> points, TGPExtPolygon* owner = nullptr);

    const std::vector<TGPPointF>& Points() const { return FPoints; }

    void AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const override;
    std::unique_ptr<TGPPolyBasisPart> CreateCopy(TGPExtPolygon* owner) const override;

protected:
    void PutStart(const TGPPointF& point) override;
    void PutEnd(const TGPPointF& point) override;
    void WriteOwnPoints(TWriter& writer) const override;
    void ReadOwnPoints(TReader& reader) override;

private:
    TGPPolyCurvePart(const TGPPolyCurvePart& source, TGPExtPolygon* owner);
    std::vector<TGPPointF> FPoints;
};

// Reads a coordinate or value of a stored shape (see MaxShapeCoordinate).
float ReadShapeFloat(TReader& reader);
