// Generators of the regular polygons, stars, gears and saw blades of the shape catalogue.
#include "shapes/GdiPExtPolygon.h"

#include <cmath>

namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;

// The point at the angle (degrees, clockwise on screen from the positive x axis) and radius
// about (0.5, 0.5), in extended precision, stored as Single.
TGPPointF PointAtAngle(long double degrees, float radius)
{
    const long double theta = degrees * Pi / 180;
    return {float(0.5L + radius * std::cos(theta)), float(0.5L + radius * std::sin(theta))};
}

// The inner radius of the star forms for a star depth.
float InnerRadius(float depth)
{
    return float(((1.0L - depth) + 0.2L) * 0.5L);
}

// The square inscribed in the circle of the radius about (0.5, 0.5): its corners are the top
// point of the circle turned by -45 and by 135 degrees.
void SetInscribedTextRect(TGPExtPolygon& outline, float radius)
{
    const float top = 0.5f - radius;
    outline.SetTextRect(ArcPointF(0.5f, top, 0, radius, -45), ArcPointF(0.5f, top, 0, radius, 135));
}

} // namespace

void TGPExtPolygon::MakeRegularPolygon(int n, float start)
{
    if (n <= 0)
        return;
    long double theta = (long double)start + 90;
    const long double step = 360.0L / n;
    TGPPointF p = PointAtAngle(theta, 0.5f);
    for (int i = 0; i < n; ++i) {
        theta += step;
        const TGPPointF q = PointAtAngle(theta, 0.5f);
        AddStraightArc(p, q);
        p = q;
    }
}

void TGPExtPolygon::MakeStar(int n, float start)
{
    if (n <= 0)
        return;
    long double theta = (long double)start - 90;
    const long double step = 360.0L / (2 * n);
    const float inner = InnerRadius(StarDepth);
    TGPPointF p = PointAtAngle(theta, 0.5f);
    for (int i = 0; i < n; ++i) {
        theta += step;
        TGPPointF q = PointAtAngle(theta, inner);
        AddLine(p, q);
        p = q;
        theta += step;
        q = PointAtAngle(theta, 0.5f);
        AddLine(p, q);
        p = q;
    }
    SetInscribedTextRect(*this, inner);
}

void TGPExtPolygon::MakeGear(int n, float start, bool saw)
{
    if (n <= 0)
        return;
    const long double pitch = 360.0L / n;
    const long double flat = pitch * 0.33L;
    const long double centre = (long double)start - 90;
    long double outer = centre - flat / 2;
    // A gear has its inner flats halfway between the points, a saw blade under the next point.
    long double inner = centre + (saw ? pitch : pitch / 2) - flat / 2;
    const float radius = InnerRadius(StarDepth);
    TGPPointF p = PointAtAngle(outer, 0.5f);
    const auto lineTo = [&](const TGPPointF& q) {
        AddLine(p, q);
        p = q;
    };
    for (int i = 0; i < n; ++i) {
        lineTo(PointAtAngle(outer + flat, 0.5f));
        outer += pitch;
        lineTo(PointAtAngle(inner, radius));
        lineTo(PointAtAngle(inner + flat, radius));
        inner += pitch;
        lineTo(PointAtAngle(outer, 0.5f));
    }
    SetInscribedTextRect(*this, radius);
}

void TGPExtPolygon::MakeBluntStar(int n, float start)
{
    MakeGear(n, start, false);
}

void TGPExtPolygon::MakeSawBlade(int n, float start)
{
    MakeGear(n, start, true);
}
