// The interpreter of the shape tables.
#include "shapes/ShapeRows.h"

#include "drawing/GdiPStuff.h"
#include "shapes/GdiPExtPolygon.h"
#include "shapes/OutlinePen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ShapeRows {

namespace {

// Gives one edge of a Corners rectangle, either the stored constant or a coordinate taken from a
// part of o. The parts must therefore be in the outline before this is called.
double EdgeValue(const TGPExtPolygon& o, const TRectEdge& edge, bool horizontal)
{
    // At leaves Part at -1, so a negative index marks a constant; index 0 is already a real part.
    if (edge.Part < 0)
        return edge.Value;
    const TGPPolyBasisPart* part = o.Parts(edge.Part);
    // This is the middle of the chord, not a point on the curve: an arc or Bézier from (0, 0) to
    // (1, 0) gives (0.5, 0) however far it bulges.
    const TGPPointF mid = MidPointF(part->StartPoint(), part->EndPoint());
    return horizontal ? mid.X : mid.Y;
}

TGPPointF Transformed(TTransform transform, const TGPPointF& p)
{
    // The arithmetic runs in double and TransformPoint has already rounded to Single, so the casts
    // below lose nothing more.
    const TUnitPoint t = TransformPoint(transform, p.X, p.Y);
    return MakePointF(float(t.X), float(t.Y));
}

// A copy of the part with its points transformed, running backwards when asked.
void AddTransformedPart(TGPExtPolygon& o, const TGPPolyBasisPart& part, TTransform transform, bool reversed)
{
    TGPPointF start = Transformed(transform, part.StartPoint());
    TGPPointF end = Transformed(transform, part.EndPoint());
    // The ends are exchanged once here for lines, arcs and Béziers alike; a closed curve ignores
    // start and end and reverses its own point list instead.
    if (reversed)
        std::swap(start, end);
    switch (part.Kind()) {
    case ppLine: o.AddLine(start, end); break;
    case ppArc: {
        const auto& arc = static_cast<const TGPPolyBezier3Part&>(part);
        // An arc has a single control point, which serves both directions, so reversing it needs
        // no more than the exchanged ends.
        o.AddArc(start, Transformed(transform, arc.Control()), end);
        break;
    }
    case ppBezier: {
        const auto& bezier = static_cast<const TGPPolyBezier4Part&>(part);
        TGPPointF c1 = Transformed(transform, bezier.Control1());
        TGPPointF c2 = Transformed(transform, bezier.Control2());
        // Run backwards, the curve meets its second control point first. Exchanging only the ends
        // would give a different curve.
        if (reversed)
            std::swap(c1, c2);
        o.AddBezier(start, c1, c2, end);
        break;
    }
    case ppCurve: {
        // Closed curves occur only in stored outlines; the catalogue never builds one.
        const auto& curve = static_cast<const TGPPolyCurvePart&>(part);
        std::vector<TGPPointF> points;
        for (const TGPPointF& p : curve.Points())
            points.push_back(Transformed(transform, p));
        if (reversed)
            std::reverse(points.begin(), points.end());
        o.Add(std::make_unique<TGPPolyCurvePart>(std::move(points)));
        break;
    }
    }
}

void FinishRow(TGPExtPolygon& o, std::uint8_t envelope, const TBorders& borders, const TTextRectRule& rect)
{
    // The order matters: the FromBorders rule works from the border lists and the Corners rule
    // from the parts, so the callers add the parts first and the borders are set before the
    // rectangle.
    o.EnvelopeMode = envelope;
    SetBorders(o, borders);
    SetTextRect(o, rect);
}

} // namespace

TUnitPoint TransformPoint(TTransform transform, double x, double y)
{
    // Each result is worked out in double and rounded to Single once. For example, (0.25, 0.5)
    // becomes (0.5, 0.25) under Quarter, (0.75, 0.5) under Half and (0.5, 0.75) under
    // ThreeQuarters.
    const auto single = [](double v) { return double(float(v)); };
    switch (transform) {
    case TTransform::Quarter: return {single(1 - y), single(x)};
    case TTransform::Half: return {single(1 - x), single(1 - y)};
    case TTransform::ThreeQuarters: return {single(y), single(1 - x)};
    case TTransform::Mirror: return {single(1 - x), single(y)};
    case TTransform::MirrorY: return {single(x), single(1 - y)};
    case TTransform::Exchange: return {single(y), single(x)};
    case TTransform::AntiDiagonal: return {single(1 - y), single(1 - x)};
    }
    return {x, y};
}

namespace {

// The point turned clockwise on screen about (0.5, 0.5) by k quarter turns exactly, or by the
// angle, and rounded to the decimals.
TUnitPoint Turned(double x, double y, double degrees, double scale)
{
    // With a scale of 1000, 0.1234 becomes 123.4, then 123, then 0.123. In the default rounding
    // mode, nearbyint takes an exact half to the even neighbour.
    const auto round = [scale](double v) { return std::nearbyint(v * scale) / scale; };
    const double quarters = degrees / 90;
    // Whole quarter turns only exchange and subtract coordinates, because the cosine of a rounded
    // pi / 2 is not exactly 0 and could tip a value to the other side of a rounding step.
    if (quarters == std::floor(quarters)) {
        // The remainder of a negative number is negative in C++, so 4 is added before the second
        // remainder: -90 degrees gives -1, then 3, which is the three-quarter turn.
        switch ((long(quarters) % 4 + 4) % 4) {
        case 0: return {round(x), round(y)};
        case 1: return {round(1 - y), round(x)};
        case 2: return {round(1 - x), round(1 - y)};
        default: return {round(y), round(1 - x)};
        }
    }
    // With y growing downwards, this form of the rotation turns clockwise on screen for a positive
    // angle, in agreement with the quarter cases above.
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const double dx = x - 0.5, dy = y - 0.5;
    return {round(0.5 + dx * c - dy * s), round(0.5 + dx * s + dy * c)};
}

// The comparisons are strict and also catch values outside the box. With snap 0.01, 0.004 and
// -0.002 become 0, 0.995 becomes 1, and 0.01 stays as it is.
double SnapEnd(double v, double snap)
{
    if (v < snap)
        return 0;
    if (v > 1 - snap)
        return 1;
    return v;
}

} // namespace

TShapeRow TurnedRow(int number, TUnitPoint start, const std::vector<TStep>& sector, int copies, double stepDegrees,
                    const TTextRectRule& rect, int decimals, double snap)
{
    // At least one copy of a sector with at least one step is needed, because the closing code
    // below writes to the last step.
    if (copies < 1 || sector.empty() || decimals < 0 || decimals > 9)
        throw std::logic_error("shape table: a turned row without copies");
    const double scale = std::pow(10.0, decimals);
    TShapeRow row{number, start, {}, 0, {}, rect};
    for (int k = 0; k < copies; ++k) {
        // The angle is computed afresh from k, so rounding does not build up from copy to copy.
        // With steps of 60 degrees, copy 3 is at 180 and takes the exact quarter branch.
        const double degrees = k * stepDegrees;
        for (const TStep& s : sector) {
            if (s.Kind != TStepKind::Line && s.Kind != TStepKind::Bezier && s.Kind != TStepKind::Arc)
                throw std::logic_error("shape table: a turned row of lines, arcs and Béziers only");
            TStep t = s;
            const TUnitPoint end = Turned(s.X, s.Y, degrees, scale);
            // Control points are turned for every kind. For a line they are the unused defaults,
            // which BuildRow does not read.
            const TUnitPoint c1 = Turned(s.C1x, s.C1y, degrees, scale);
            const TUnitPoint c2 = Turned(s.C2x, s.C2y, degrees, scale);
            t.X = end.X;
            t.Y = end.Y;
            t.C1x = c1.X;
            t.C1y = c1.Y;
            t.C2x = c2.X;
            t.C2y = c2.Y;
            row.Steps.push_back(t);
        }
    }
    // The last copy ends where the first began.
    row.Steps.back().X = start.X;
    row.Steps.back().Y = start.Y;
    // Snapping comes after closing, so it covers the closing point too. The start is kept as
    // given. Control points are only clamped: 0.995 stays, 1.002 becomes 1.
    if (snap > 0) {
        const auto inside = [](double v) { return std::clamp(v, 0.0, 1.0); };
        for (TStep& t : row.Steps) {
            t.X = SnapEnd(t.X, snap);
            t.Y = SnapEnd(t.Y, snap);
            t.C1x = inside(t.C1x);
            t.C1y = inside(t.C1y);
            t.C2x = inside(t.C2x);
            t.C2y = inside(t.C2y);
        }
    }
    return row;
}

void SetBorders(TGPExtPolygon& o, const TBorders& borders)
{
    o.SetTopBorder(borders.Top);
    o.SetRightBorder(borders.Right);
    o.SetBottomBorder(borders.Bottom);
    o.SetLeftBorder(borders.Left);
}

void SetTextRect(TGPExtPolygon& o, const TTextRectRule& rule)
{
    switch (rule.Rule) {
    case TRectRule::Whole: break; // as the outline has it
    case TRectRule::Borders: o.TextRectFromBorders(); break;
    case TRectRule::Given: o.SetInnerRect(MakeRectF(float(rule.X), float(rule.Y), float(rule.W), float(rule.H))); break;
    case TRectRule::Corners: {
        // Left and right edges take the x of a midpoint, top and bottom edges the y, so
        // FromParts(0, 2) runs from the midpoint of part 0 to that of part 2.
        const TGPPointF topLeft =
            MakePointF(float(EdgeValue(o, rule.Left, true)), float(EdgeValue(o, rule.Top, false)));
        const TGPPointF bottomRight =
            MakePointF(float(EdgeValue(o, rule.Right, true)), float(EdgeValue(o, rule.Bottom, false)));
        o.SetTextRect(topLeft, bottomRight);
        break;
    }
    }
}

void BuildRow(const TShapeRow& row, TGPExtPolygon& o)
{
    // The pen keeps the current position, which is why a step holds only its control points and
    // its end.
    TOutlinePen pen(o, row.Start.X, row.Start.Y);
    for (const TStep& s : row.Steps) {
        switch (s.Kind) {
        case TStepKind::Line: pen.L(s.X, s.Y); break;
        case TStepKind::Straight: pen.S(s.X, s.Y); break;
        case TStepKind::Arc: pen.A(s.C1x, s.C1y, s.X, s.Y); break;
        case TStepKind::Bezier: pen.C(s.C1x, s.C1y, s.C2x, s.C2y, s.X, s.Y); break;
        case TStepKind::QuarterH: pen.Qh(s.X, s.Y); break;
        case TStepKind::QuarterV: pen.Qv(s.X, s.Y); break;
        // A move adds no part, so border lists and Mid count parts, not steps: in L, M, L the
        // second line is part 1.
        case TStepKind::Move: pen.M(s.X, s.Y); break;
        }
    }
    FinishRow(o, row.Envelope, row.Borders, row.TextRect);
}

void BuildRow(const TPolygonRow& row, TGPExtPolygon& o)
{
    // The depth is set first so that it is in place when the polygon is made.
    o.StarDepth = row.StarDepth;
    o.MakeRegularPolygon(row.Corners, row.StartAngle);
    FinishRow(o, row.Envelope, row.Borders, row.TextRect);
}

void BuildRow(const TDerivedRow& row, TGPExtPolygon& o)
{
    const TShapeEntry base = ShapeEntry(row.Base);
    // An entry can lack Build, and a row that names itself as base has no outline to copy, so both
    // are refused before anything is added to o.
    if (!base.Build || row.Base == row.Number)
        throw std::logic_error("shape table: a derived row without its base");
    TGPExtPolygon scratch(o.Owner());
    // The base is built with the fractions of the target outline, so adjustments reach the copy;
    // they must be set before Build runs.
    scratch.PutFractions(o.Fraction(1), o.Fraction(2), o.Fraction(3), o.Fraction(4));
    base.Build(scratch);
    const int n = scratch.PartCount();
    const bool reversed = row.Order == TPartOrder::Reversed;
    for (int i = 0; i < n; ++i) {
        // With four parts and FirstPart 1, the kept order takes base parts 1, 2, 3, 0 and the
        // reversed order 2, 1, 0, 3. A base without parts skips the loop, so the remainder never
        // divides by zero.
        const int k = (i + row.FirstPart) % n;
        AddTransformedPart(o, *scratch.Parts(reversed ? n - 1 - k : k), row.Transform, reversed);
    }
    o.StarDepth = scratch.StarDepth;
    FinishRow(o, row.Envelope, row.Borders, row.TextRect);
}

TRowTable::TRowTable(std::vector<TShapeRow> drawn, std::vector<TPolygonRow> polygons, std::vector<TDerivedRow> derived)
    : FDrawn(std::move(drawn)), FPolygons(std::move(polygons)), FDerived(std::move(derived))
{
    // One index serves all three lists, so a number repeated in another list throws just like one
    // repeated in the same list. It stores positions in the lists rather than pointers.
    const auto add = [this](int number, TKind kind, size_t i) {
        if (!FIndex.emplace(number, std::make_pair(kind, i)).second)
            throw std::logic_error("shape table: a number with two rows");
    };
    for (size_t i = 0; i < FDrawn.size(); ++i)
        add(FDrawn[i].Number, TKind::Drawn, i);
    for (size_t i = 0; i < FPolygons.size(); ++i)
        add(FPolygons[i].Number, TKind::Polygon, i);
    for (size_t i = 0; i < FDerived.size(); ++i)
        add(FDerived[i].Number, TKind::Derived, i);
}

bool TRowTable::Builds(int number) const
{
    const TDerivedRow* derived = Derived(number);
    // Drawn and polygon rows need only exist. For a derived row the base is looked up but not
    // built, so this check leaves no outline behind.
    return derived ? derived->Base != number && HasShapeBuilder(derived->Base) : Has(number);
}

void TRowTable::Build(int number, TGPExtPolygon& o) const
{
    const auto it = FIndex.find(number);
    if (it == FIndex.end())
        return;
    switch (it->second.first) {
    case TKind::Drawn: BuildRow(FDrawn[it->second.second], o); break;
    case TKind::Polygon: BuildRow(FPolygons[it->second.second], o); break;
    case TKind::Derived: BuildRow(FDerived[it->second.second], o); break;
    }
}

const TShapeRow* TRowTable::Drawn(int number) const
{
    const auto it = FIndex.find(number);
    // A number that belongs to a polygon or derived row also gives nullptr. The pointer refers
    // into the table's own list.
    return it != FIndex.end() && it->second.first == TKind::Drawn ? &FDrawn[it->second.second] : nullptr;
}

const TDerivedRow* TRowTable::Derived(int number) const
{
    const auto it = FIndex.find(number);
    return it != FIndex.end() && it->second.first == TKind::Derived ? &FDerived[it->second.second] : nullptr;
}

std::vector<int> TRowTable::Numbers() const
{
    std::vector<int> numbers;
    for (const auto& [number, where] : FIndex)
        numbers.push_back(number);
    return numbers;
}

} // namespace ShapeRows
