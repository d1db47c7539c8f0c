// The appliers of the adjustment values: the rounded and concave corners of shapes 2 to 5 are
// rebuilt, the curved and bulging sides of shapes 6 to 11 moved, polygons bent and stars deepened.
#include "shapes/GdiPExtPolygon.h"

#include "shapes/OutlinePen.h"

#include <algorithm>
#include <cmath>

namespace {

// Sine and cosine of 45 degrees in extended precision.
const long double Sqrt1_2 = std::sqrt(0.5L);

struct TRadii {
    float R1, R2, R3, R4;
};

TRadii Radii(const TGPExtPolygon& o)
{
    return {o.Fraction(1) / 2, o.Fraction(2) / 2, o.Fraction(3) / 2, o.Fraction(4) / 2};
}

// The part at the index, or nullptr when the outline has no such part (a stored outline that
// carries a shape number but other parts).
TGPPolyBasisPart* PartAt(const TGPExtPolygon& o, int index)
{
    return index >= 0 && index < o.PartCount() ? o.Parts(index) : nullptr;
}

void SetControl(const TGPExtPolygon& o, int index, float x, float y)
{
    if (TGPPolyBezier3Part* arc = o.ArcPart(index))
        arc->SetControl(MakePointF(x, y));
}

// The four arcs (or sides) of shapes 9 to 11 run through the corners a, b, c, d in turn.
void SetCorners(const TGPExtPolygon& o, const TGPPointF& a, const TGPPointF& b, const TGPPointF& c, const TGPPointF& d)
{
    const TGPPointF corners[5] = {a, b, c, d, a};
    for (int i = 0; i < 4; ++i)
        if (TGPPolyBasisPart* part = PartAt(o, i))
            part->SetStartEnd(corners[i], corners[i + 1]);
}

// The eight parts of the box with four quarter-ellipse corners, from the top-left corner's end
// on the top side round to it again: round corners leave each side along it, concave ones
// across it.
void AddFourCorners(TGPExtPolygon& o, const TRadii& r, bool concave)
{
    TOutlinePen pen(o, r.R1, 0);
    const auto corner = [&](float x, float y, bool leavesHorizontally) {
        if (leavesHorizontally != concave)
            pen.Qh(x, y);
        else
            pen.Qv(x, y);
    };
    pen.L(1 - r.R2, 0);
    corner(1, r.R2, true);
    pen.L(1, 1 - r.R3);
    corner(1 - r.R3, 1, false);
    pen.L(r.R4, 1);
    corner(0, 1 - r.R4, true);
    pen.L(0, r.R1);
    corner(r.R1, 0, false);
}

} // namespace

void TGPExtPolygon::EndRebuild(bool updatePath)
{
    // A stored outline may have had more parts than the rebuilt one.
    const int count = PartCount();
    const auto missing = [count](std::int32_t i) { return i < 0 || i >= count; };
    for (auto& border : FBorders)
        border.erase(std::remove_if(border.begin(), border.end(), missing), border.end());
    if (updatePath)
        UpdatePath();
}

// --- rebuilt corners (shapes 2 to 5) ---------------------------------------------------------

void TGPExtPolygon::ApplyRoundCorners(bool updatePath)
{
    const TRadii r = Radii(*this);
    ClearParts();
    AddFourCorners(*this, r, false);
    EndRebuild(updatePath);
    SetTextRect(ArcPointF(0, 0, std::max(r.R1, r.R4), std::max(r.R1, r.R2), -45),
                ArcPointF(1, 1, -std::max(r.R2, r.R3), -std::max(r.R3, r.R4), -45));
}

void TGPExtPolygon::ApplyRoundCornersTLBR(bool updatePath)
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    ClearParts();
    TOutlinePen(*this, r1, 0).L(1, 0).L(1, 1 - r3).Qv(1 - r3, 1).L(0, 1).L(0, r1).Qv(r1, 0);
    EndRebuild(updatePath);
    SetTextRect(ArcPointF(0, 0, r1, r1, -45), ArcPointF(1, 1, -r3, -r3, -45));
}

void TGPExtPolygon::ApplyRoundCornersTRBL(bool updatePath)
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    ClearParts();
    TOutlinePen(*this, 0, 0).L(1 - r2, 0).Qh(1, r2).L(1, 1).L(r4, 1).Qh(0, 1 - r4).L(0, 0);
    EndRebuild(updatePath);
    SetTextRect(ArcPointF(0, 0, r4, r2, -45), ArcPointF(1, 1, -r2, -r4, -45));
}

void TGPExtPolygon::ApplyConcaveCorners(bool updatePath)
{
    const TRadii r = Radii(*this);
    ClearParts();
    AddFourCorners(*this, r, true);
    EndRebuild(updatePath);
    // The points (max(r1, r4), 0) about (0, 0) and (1 - max(r2, r3), 1) about (1, 1), turned by
    // 45 degrees: the points of the concave arcs nearest the centre.
    const long double tl = std::max(r.R1, r.R4) * Sqrt1_2;
    const long double br = std::max(r.R2, r.R3) * Sqrt1_2;
    SetTextRect(MakePointF(float(tl), float(tl)), MakePointF(float(1 - br), float(1 - br)));
}

// --- moved sides (shapes 6 to 11) ------------------------------------------------------------

void TGPExtPolygon::ApplyCurvedSidesLR()
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    SetControl(*this, 1, 1 - r2, 0.5f);
    SetControl(*this, 3, r4, 0.5f);
    UpdatePath();
}

void TGPExtPolygon::ApplyCurvedSidesTB()
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    SetControl(*this, 0, 0.5f, r1);
    SetControl(*this, 2, 0.5f, 1 - r3);
    UpdatePath();
}

void TGPExtPolygon::ApplyCurvedSides()
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    SetControl(*this, 0, 0.5f, r1);
    SetControl(*this, 1, 1 - r2, 0.5f);
    SetControl(*this, 2, 0.5f, 1 - r3);
    SetControl(*this, 3, r4, 0.5f);
    UpdatePath();
}

void TGPExtPolygon::ApplyBulgedSidesLR()
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    SetCorners(*this, MakePointF(r4, 0), MakePointF(1 - r2, 0), MakePointF(1 - r2, 1), MakePointF(r4, 1));
    UpdatePath();
}

void TGPExtPolygon::ApplyBulgedSidesTB()
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    SetCorners(*this, MakePointF(0, r1), MakePointF(1, r1), MakePointF(1, 1 - r3), MakePointF(0, 1 - r3));
    UpdatePath();
}

void TGPExtPolygon::ApplyBulgedSides()
{
    const auto [r1, r2, r3, r4] = Radii(*this);
    SetCorners(*this, MakePointF(r4, r1), MakePointF(1 - r2, r1), MakePointF(1 - r2, 1 - r3), MakePointF(r4, 1 - r3));
    UpdatePath();
}

// --- polygons and stars ----------------------------------------------------------------------

void TGPExtPolygon::ApplyPolygonArcs()
{
    const float f = 1 - Fraction(1);
    for (int i = 0; i < PartCount(); ++i)
        if (TGPPolyBezier3Part* arc = ArcPart(i))
            arc->ScaleControl(f);
    UpdatePath();
}

void TGPExtPolygon::ApplyStarDepth()
{
    const float r = 1 - Fraction(1);
    for (int i = 0; i < PartCount(); ++i) {
        if (i % 2 == 0)
            Parts(i)->SetEndRadius(r);
        else
            Parts(i)->SetStartRadius(r);
    }
    UpdatePath();
}
