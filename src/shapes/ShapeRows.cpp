// The interpreter of the shape tables.
#include "shapes/ShapeRows.h"

#include "drawing/GdiPStuff.h"
#include "shapes/GdiPExtPolygon.h"
#include "shapes/OutlinePen.h"

#include <algorithm>
#include <stdexcept>

namespace ShapeRows {

namespace {

double EdgeValue(const TGPExtPolygon& o, const TRectEdge& edge, bool horizontal)
{
    if (edge.Part < 0)
        return edge.Value;
    const TGPPolyBasisPart* part = o.Parts(edge.Part);
    const TGPPointF mid = MidPointF(part->StartPoint(), part->EndPoint());
    return horizontal ? mid.X : mid.Y;
}

TGPPointF Transformed(TTransform transform, const TGPPointF& p)
{
    const TUnitPoint t = TransformPoint(transform, p.X, p.Y);
    return MakePointF(float(t.X), float(t.Y));
}

// A copy of the part with its points transformed, running backwards when asked.
void AddTransformedPart(TGPExtPolygon& o, const TGPPolyBasisPart& part, TTransform transform, bool reversed)
{
    TGPPointF start = Transformed(transform, part.StartPoint());
    TGPPointF end = Transformed(transform, part.EndPoint());
    if (reversed)
        std::swap(start, end);
    switch (part.Kind()) {
    case ppLine: o.AddLine(start, end); break;
    case ppArc: {
        const auto& arc = static_cast<const TGPPolyBezier3Part&>(part);
        o.AddArc(start, Transformed(transform, arc.Control()), end);
        break;
    }
    case ppBezier: {
        const auto& bezier = static_cast<const TGPPolyBezier4Part&>(part);
        TGPPointF c1 = Transformed(transform, bezier.Control1());
        TGPPointF c2 = Transformed(transform, bezier.Control2());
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
    o.EnvelopeMode = envelope;
    SetBorders(o, borders);
    SetTextRect(o, rect);
}

} // namespace

TUnitPoint TransformPoint(TTransform transform, double x, double y)
{
    const auto single = [](double v) { return double(float(v)); };
    switch (transform) {
    case TTransform::Quarter: return {single(1 - y), single(x)};
    case TTransform::Half: return {single(1 - x), single(1 - y)};
    case TTransform::ThreeQuarters: return {single(y), single(1 - x)};
    case TTransform::Mirror: return {single(1 - x), single(y)};
    }
    return {x, y};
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
    TOutlinePen pen(o, row.Start.X, row.Start.Y);
    for (const TStep& s : row.Steps) {
        switch (s.Kind) {
        case TStepKind::Line: pen.L(s.X, s.Y); break;
        case TStepKind::Straight: pen.S(s.X, s.Y); break;
        case TStepKind::Arc: pen.A(s.C1x, s.C1y, s.X, s.Y); break;
        case TStepKind::Bezier: pen.C(s.C1x, s.C1y, s.C2x, s.C2y, s.X, s.Y); break;
        case TStepKind::QuarterH: pen.Qh(s.X, s.Y); break;
        case TStepKind::QuarterV: pen.Qv(s.X, s.Y); break;
        case TStepKind::Move: pen.M(s.X, s.Y); break;
        }
    }
    FinishRow(o, row.Envelope, row.Borders, row.TextRect);
}

void BuildRow(const TPolygonRow& row, TGPExtPolygon& o)
{
    o.StarDepth = row.StarDepth;
    o.MakeRegularPolygon(row.Corners, row.StartAngle);
    FinishRow(o, row.Envelope, row.Borders, row.TextRect);
}

void BuildRow(const TDerivedRow& row, TGPExtPolygon& o)
{
    const TShapeEntry base = ShapeEntry(row.Base);
    if (!base.Build || row.Base == row.Number)
        throw std::logic_error("shape table: a derived row without its base");
    TGPExtPolygon scratch(o.Owner());
    scratch.PutFractions(o.Fraction(1), o.Fraction(2), o.Fraction(3), o.Fraction(4));
    base.Build(scratch);
    const int n = scratch.PartCount();
    const bool reversed = row.Order == TPartOrder::Reversed;
    for (int i = 0; i < n; ++i) {
        const int k = (i + row.FirstPart) % n;
        AddTransformedPart(o, *scratch.Parts(reversed ? n - 1 - k : k), row.Transform, reversed);
    }
    o.StarDepth = scratch.StarDepth;
    FinishRow(o, row.Envelope, row.Borders, row.TextRect);
}

TRowTable::TRowTable(std::vector<TShapeRow> drawn, std::vector<TPolygonRow> polygons, std::vector<TDerivedRow> derived)
    : FDrawn(std::move(drawn)), FPolygons(std::move(polygons)), FDerived(std::move(derived))
{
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
