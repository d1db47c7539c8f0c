// Outline parts: points, own paths, mapping into drawing coordinates and the part record.
#include "shapes/GdiPExtParts.h"

#include "base/TypedStream.h"
#include "drawing/PaintValues.h"

#include <cmath>

TGPPointF MidPointF(const TGPPointF& a, const TGPPointF& b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

TGPPointF LerpPointF(float x1, float y1, float x2, float y2, float t)
{
    // t = 0 gives the first point and t = 1 the second; other values go on along the same line.
    return {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t};
}

// A point on the circle of radius r whose top is (x + dx, y), turned clockwise on screen from that
// top by the angle in degrees. For x = 0.5, y = 0, dx = 0 and r = 0.5, the angle 90 gives (1,
// 0.5).
TGPPointF ArcPointF(float x, float y, float dx, float r, float angle)
{
    const long double theta = (long double)angle * 3.14159265358979323846264338327950288L / 180;
    return {float(x + dx + r * std::sin(theta)), float(y + r - r * std::cos(theta))};
}

float ReadShapeFloat(TReader& reader)
{
    // The points of a part record are read through this function, so one limit holds for all their
    // coordinates.
    return ReadSingle(reader, -MaxShapeCoordinate, MaxShapeCoordinate, 0);
}

namespace {

void WritePoint(TWriter& writer, const TGPPointF& p)
{
    writer.WriteFloat(p.X);
    writer.WriteFloat(p.Y);
}

TGPPointF ReadPoint(TReader& reader)
{
    // x is read first, in the order WritePoint stores the two.
    const float x = ReadShapeFloat(reader);
    return {x, ReadShapeFloat(reader)};
}

// The point at the distance 0.5·r from the centre of the box along the ray through p.
TGPPointF AtRadius(const TGPPointF& p, float r)
{
    const double dx = p.X - 0.5, dy = p.Y - 0.5;
    const double length = std::hypot(dx, dy);
    // A point in the centre has no direction and is returned as it is; so is one with a NaN
    // coordinate.
    if (!(length > 0))
        return p;
    // r = 1 means the circle that touches the sides of the unit box. The point (0.5, 0.25) lies
    // 0.25 from the centre, so f = 2 and the result is (0.5, 0).
    const double f = 0.5 * r / length;
    return {float(0.5 + dx * f), float(0.5 + dy * f)};
}

} // namespace

// --- base ------------------------------------------------------------------------------------

TGPPolyBasisPart::TGPPolyBasisPart(TPolyPartKind kind, const TGPPointF& start, const TGPPointF& end,
                                   TGPExtPolygon* owner)
    : FStart(start), FEnd(end), FKind(kind), FOwner(owner)
{
}

// Rebuilds the part's own path from its points under the default mapping. It has to run after
// every change of a point, or the stored path would show the old shape.
void TGPPolyBasisPart::UpdatePath()
{
    FPath.Reset();
    AddMapped(FPath, TPartMapping{});
}

void TGPPolyBasisPart::AddToPathScaled(TGPGraphicsPath& path, std::int32_t W, std::int32_t H) const
{
    // Drawn from the points again and not from the stored path; the segments are appended to what
    // path already holds.
    AddMapped(path, TPartMapping{double(W), double(H), 0, 0});
}

void TGPPolyBasisPart::AddToPathInRect(TGPGraphicsPath& path, const TGPRectF& rect) const
{
    AddMapped(path, TPartMapping{rect.Width, rect.Height, rect.X, rect.Y});
}

void TGPPolyBasisPart::SetStart(const TGPPointF& point)
{
    // PutStart and PutEnd store the point without rebuilding. The curve part has versions of its
    // own, which keep its point list in step.
    PutStart(point);
    UpdatePath();
}

void TGPPolyBasisPart::SetEnd(const TGPPointF& point)
{
    PutEnd(point);
    UpdatePath();
}

void TGPPolyBasisPart::SetStartEnd(const TGPPointF& start, const TGPPointF& end)
{
    // Both ends are stored before the single rebuild, so no path is made with one old and one new
    // end.
    PutStart(start);
    PutEnd(end);
    UpdatePath();
}

void TGPPolyBasisPart::SetStartRadius(float r)
{
    // The point keeps its direction from the centre of the box and only its distance changes.
    SetStart(AtRadius(FStart, r));
}

void TGPPolyBasisPart::SetEndRadius(float r)
{
    SetEnd(AtRadius(FEnd, r));
}

void TGPPolyBasisPart::WriteToWriter(TWriter& writer) const
{
    // The kind comes first, because ReadPart needs it to create the right class before the points
    // can be read.
    writer.WriteInteger(FKind);
    WritePoint(writer, FStart);
    WritePoint(writer, FEnd);
    WriteOwnPoints(writer);
}

void TGPPolyBasisPart::ReadFromReader(TReader& reader)
{
    // Starts after the kind, which ReadPart has already taken. The order must match WriteToWriter:
    // start, end, then the points special to the kind.
    FStart = ReadPoint(reader);
    FEnd = ReadPoint(reader);
    ReadOwnPoints(reader);
    // Only now are all points in place.
    UpdatePath();
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyBasisPart::ReadPart(TReader& reader, TGPExtPolygon* owner)
{
    const qint32 kind = reader.ReadInteger();
    std::unique_ptr<TGPPolyBasisPart> part;
    // Placeholder for the constructors; ReadFromReader replaces the points afterwards.
    const TGPPointF none;
    switch (kind) {
    case ppLine: part = std::make_unique<TGPPolyLinePart>(none, none, owner); break;
    case ppArc: part = std::make_unique<TGPPolyBezier3Part>(none, none, none, owner); break;
    case ppBezier: part = std::make_unique<TGPPolyBezier4Part>(none, none, none, none, owner); break;
    case ppCurve: part = std::make_unique<TGPPolyCurvePart>(std::vector<TGPPointF>{}, owner); break;
    default:
        // The parts that follow cannot be found without knowing this one's length.
        throw EReadError(SInvalidPropertyValue.toString());
    }
    part->ReadFromReader(reader);
    return part;
}

// --- line ------------------------------------------------------------------------------------

TGPPolyLinePart::TGPPolyLinePart(const TGPPointF& start, const TGPPointF& end, TGPExtPolygon* owner)
    : TGPPolyBasisPart(ppLine, start, end, owner)
{
    // Each class calls this in its own constructor: during the base constructor the call to
    // AddMapped would not yet reach the derived class.
    UpdatePath();
}

void TGPPolyLinePart::AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const
{
    path.AddLine(map(FStart), map(FEnd));
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyLinePart::CreateCopy(TGPExtPolygon* owner) const
{
    // Without a new owner the copy stays with the owner of this part.
    return std::make_unique<TGPPolyLinePart>(FStart, FEnd, owner ? owner : Owner());
}

// --- three-point arc -------------------------------------------------------------------------

TGPPolyBezier3Part::TGPPolyBezier3Part(const TGPPointF& start, const TGPPointF& control, const TGPPointF& end,
                                       TGPExtPolygon* owner)
    : TGPPolyBasisPart(ppArc, start, end, owner), FControl(control)
{
    UpdatePath();
}

std::unique_ptr<TGPPolyBezier3Part> TGPPolyBezier3Part::CreateStraight(const TGPPointF& start, const TGPPointF& end,
                                                                       TGPExtPolygon* owner)
{
    // With the control point in the middle the curve looks like a straight line, but it can be
    // bent later through SetControl or ScaleControl.
    return std::make_unique<TGPPolyBezier3Part>(start, MidPointF(start, end), end, owner);
}

void TGPPolyBezier3Part::SetControl(const TGPPointF& point)
{
    // An unchanged control point needs no rebuild.
    if (point.X == FControl.X && point.Y == FControl.Y)
        return;
    FControl = point;
    UpdatePath();
}

void TGPPolyBezier3Part::ScaleControl(float f)
{
    // Starts from the middle of the ends and not from the current control point, so repeated calls
    // do not add up. The scaling is about the origin: a middle of (0.5, 0.2) with f = 1.5 gives
    // (0.75, 0.3), and f = 1 makes the part straight.
    const TGPPointF m = MidPointF(FStart, FEnd);
    FControl = {m.X * f, m.Y * f};
    UpdatePath();
}

void TGPPolyBezier3Part::AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const
{
    const TGPPointF c = map(FControl);
    // One control point serves as both controls of the cubic, so the curve is drawn towards it
    // without reaching it. From (0, 0) to (1, 0) with the control at (0.5, 1), the middle of the
    // curve is (0.5, 0.75).
    path.AddBezier(map(FStart), c, c, map(FEnd));
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyBezier3Part::CreateCopy(TGPExtPolygon* owner) const
{
    return std::make_unique<TGPPolyBezier3Part>(FStart, FControl, FEnd, owner ? owner : Owner());
}

void TGPPolyBezier3Part::WriteOwnPoints(TWriter& writer) const
{
    WritePoint(writer, FControl);
}

void TGPPolyBezier3Part::ReadOwnPoints(TReader& reader)
{
    // No rebuild here; ReadFromReader does it once for all kinds.
    FControl = ReadPoint(reader);
}

// --- cubic Bézier ----------------------------------------------------------------------------

TGPPolyBezier4Part::TGPPolyBezier4Part(const TGPPointF& start, const TGPPointF& control1, const TGPPointF& control2,
                                       const TGPPointF& end, TGPExtPolygon* owner)
    : TGPPolyBasisPart(ppBezier, start, end, owner), FControl1(control1), FControl2(control2)
{
    UpdatePath();
}

void TGPPolyBezier4Part::AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const
{
    path.AddBezier(map(FStart), map(FControl1), map(FControl2), map(FEnd));
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyBezier4Part::CreateCopy(TGPExtPolygon* owner) const
{
    return std::make_unique<TGPPolyBezier4Part>(FStart, FControl1, FControl2, FEnd, owner ? owner : Owner());
}

void TGPPolyBezier4Part::WriteOwnPoints(TWriter& writer) const
{
    // The order of the two controls is part of the record: swapped, the curve would come back with
    // a different shape.
    WritePoint(writer, FControl1);
    WritePoint(writer, FControl2);
}

void TGPPolyBezier4Part::ReadOwnPoints(TReader& reader)
{
    FControl1 = ReadPoint(reader);
    FControl2 = ReadPoint(reader);
}

// --- closed curve ----------------------------------------------------------------------------

TGPPolyCurvePart::TGPPolyCurvePart(std::vector<TGPPointF> points, TGPExtPolygon* owner)
    : TGPPolyBasisPart(ppCurve, points.empty() ? TGPPointF{} : points.front(),
                       points.empty() ? TGPPointF{} : points.back(), owner),
      FPoints(std::move(points))
{
    // The base is initialised before FPoints, so the first and last points were read before the
    // list was moved away. An empty list leaves both ends at their default.
    UpdatePath();
}

TGPPolyCurvePart::TGPPolyCurvePart(const TGPPolyCurvePart& source, TGPExtPolygon* owner)
    : TGPPolyBasisPart(ppCurve, source.FStart, source.FEnd, owner), FPoints(source.FPoints)
{
    UpdatePath();
}

void TGPPolyCurvePart::PutStart(const TGPPointF& point)
{
    FStart = point;
    // The first point exists twice, as FStart and in the list, and the curve is drawn from the
    // list alone. Both must change together, or the move would not be seen.
    if (!FPoints.empty())
        FPoints.front() = point;
}

void TGPPolyCurvePart::PutEnd(const TGPPointF& point)
{
    FEnd = point;
    if (!FPoints.empty())
        FPoints.back() = point;
}

void TGPPolyCurvePart::AddMapped(TGPGraphicsPath& path, const TPartMapping& map) const
{
    // A closed curve needs at least three points; a shorter list, such as the empty one ReadPart
    // starts with, adds nothing.
    if (FPoints.size() < 3)
        return;
    std::vector<TGPPointF> mapped;
    mapped.reserve(FPoints.size());
    for (const TGPPointF& p : FPoints)
        mapped.push_back(map(p));
    // The curve is laid through the points after mapping. The tension of 0.5 is the usual one of
    // GDI+ and gives a smooth curve.
    path.AddClosedCurve(mapped.data(), int(mapped.size()), 0.5f);
}

std::unique_ptr<TGPPolyBasisPart> TGPPolyCurvePart::CreateCopy(TGPExtPolygon* owner) const
{
    return std::unique_ptr<TGPPolyBasisPart>(new TGPPolyCurvePart(*this, owner ? owner : Owner()));
}

void TGPPolyCurvePart::WriteOwnPoints(TWriter& writer) const
{
    // The count goes before the points, since the length of this record varies; it includes the
    // first and last points, which the base has written as well.
    writer.WriteInteger(qint64(FPoints.size()));
    for (const TGPPointF& p : FPoints)
        WritePoint(writer, p);
}

void TGPPolyCurvePart::ReadOwnPoints(TReader& reader)
{
    const std::int32_t count = ReadEntryCount(reader);
    // The list is replaced, not extended, so reading into a part that already has points is
    // possible.
    FPoints.clear();
    // One by one: a count beyond the data ends in the read error before it is allocated.
    for (std::int32_t i = 0; i < count; ++i)
        FPoints.push_back(ReadPoint(reader));
}
