#include "fields/FormOutlines.h"

#include "document/FeldTypes.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180;

float Right(const TGPRectF& s)
{
    return s.X + s.Width;
}
float Bottom(const TGPRectF& s)
{
    return s.Y + s.Height;
}

template <size_t N>
void AddPolygon(TGPGraphicsPath& path, const std::array<TGPPointF, N>& points)
{
    path.AddPolygon(points.data(), int(N));
}

void AddPolygon(TGPGraphicsPath& path, const std::vector<TGPPointF>& points)
{
    if (points.size() >= 2)
        path.AddPolygon(points.data(), int(points.size()));
}

TGPPointF OnCircle(const TGPPointF& c, double radius, double degrees)
{
    const double a = degrees * DegToRad;
    return TGPPointF{float(c.X + radius * std::cos(a)), float(c.Y - radius * std::sin(a))};
}

// One contour of the path widened by the width: the outer one, or the inner one (none when the
// widening leaves no hole).
void WidenedContour(const TGPGraphicsPath& path, float width, bool inner, TGPGraphicsPath& result)
{
    result.Reset();
    const TGPPen pen(0xFF000000, width);
    TGPGraphicsPath widened(path);
    if (widened.Widen(&pen, nullptr, 0.25f) != TStatus::Ok || widened.Outline(nullptr, 0.25f) != TStatus::Ok)
        return;
    // The outline lists each outer contour followed by its holes.
    TGPGraphicsPathIterator it(&widened);
    bool closed = false;
    const int wanted = inner ? 2 : 1;
    for (int n = 1; n <= wanted; ++n) {
        TGPGraphicsPath contour;
        if (it.NextSubpath(&contour, closed) <= 0)
            return;
        if (n == wanted)
            result.AddPath(contour, false);
    }
}

// The text path from the form path's inner contour, the shadow path from its outer one.
void DeriveOtherPaths(TFormPaths& p, float lineWidth, float textInset)
{
    if (textInset > 0)
        WidenedContour(p.Form, textInset, true, p.Text);
    else
        p.Text = p.Form;
    if (lineWidth > 0)
        WidenedContour(p.Form, lineWidth, false, p.Shadow);
    else
        p.Shadow = p.Form;
}

// Radii of the rounded and cut corners.
void CornerRadii(const TFormShape& f, float& rx, float& ry)
{
    rx = float(std::max(0, f.UniformRounding ? f.Rounding : f.HorzRounding));
    ry = float(std::max(0, f.UniformRounding ? f.Rounding : f.VertRounding));
}

// A rectangle whose corners are rounded with quarter ellipses where their flag is on.
void AddRoundedRect(TGPGraphicsPath& path, const TGPRectF& s, float rx, float ry, const std::array<bool, 4>& on)
{
    rx = std::min(rx, s.Width / 2);
    ry = std::min(ry, s.Height / 2);
    const float x = s.X, y = s.Y, r = Right(s), b = Bottom(s);
    path.StartFigure();
    // Top left, top right, bottom right, bottom left: each quarter sweeps 90 degrees clockwise.
    const TGPRectF arcs[4] = {{x, y, 2 * rx, 2 * ry},
                              {r - 2 * rx, y, 2 * rx, 2 * ry},
                              {r - 2 * rx, b - 2 * ry, 2 * rx, 2 * ry},
                              {x, b - 2 * ry, 2 * rx, 2 * ry}};
    const float starts[4] = {180, 270, 0, 90};
    const TGPPointF corners[4] = {{x, y}, {r, y}, {r, b}, {x, b}};
    for (int i = 0; i < 4; ++i) {
        if (on[size_t(i)] && rx > 0 && ry > 0)
            path.AddArc(arcs[i], starts[i], 90);
        else
            path.AddLine(corners[i], corners[i]);
    }
    path.CloseFigure();
}

void AddOctagon(TGPGraphicsPath& path, const TGPRectF& s, float rx, float ry, const std::array<bool, 4>& on)
{
    const float x = s.X, y = s.Y, r = Right(s), b = Bottom(s);
    const float cx = x + s.Width / 2, cy = y + s.Height / 2;
    std::vector<TGPPointF> p;
    auto corner = [&](bool cut, TGPPointF a, TGPPointF c, TGPPointF single) {
        if (cut) {
            p.push_back(a);
            p.push_back(c);
        } else {
            p.push_back(single);
        }
    };
    corner(on[0], {x, std::min(cy, y + ry)}, {std::min(cx, x + rx), y}, {x, y});
    corner(on[1], {std::max(cx, r - rx), y}, {r, std::min(cy, y + ry)}, {r, y});
    corner(on[2], {r, std::max(cy, b - ry)}, {std::max(cx, r - rx), b}, {r, b});
    corner(on[3], {std::min(cx, x + rx), b}, {x, std::max(cy, b - ry)}, {x, b});
    AddPolygon(path, p);
}

void AddFixedKind(const TFormShape& f, const TGPRectF& s, TGPGraphicsPath& path)
{
    const float x = s.X, y = s.Y, w = s.Width, h = s.Height, r = Right(s), b = Bottom(s);
    const float cx = x + w / 2, cy = y + h / 2;
    const std::array<bool, 4> corners{f.CornerTopLeft, f.CornerTopRight, f.CornerBottomRight, f.CornerBottomLeft};
    float rx = 0, ry = 0;
    CornerRadii(f, rx, ry);
    switch (f.Kind) {
    case fkAbgrRechteck: AddRoundedRect(path, s, rx, ry, corners); break;
    case fkAchteck: AddOctagon(path, s, rx, ry, corners); break;
    case fkOval: {
        const float m = std::min(w, h) / 2;
        AddRoundedRect(path, s, m, m, {true, true, true, true});
        break;
    }
    case fkEllipse: path.AddEllipse(s); break;
    case fkRaute: AddPolygon(path, std::array<TGPPointF, 4>{{{cx, y}, {r, cy}, {cx, b}, {x, cy}}}); break;
    case fkSechseckLiegend:
        AddPolygon(path,
                   std::array<TGPPointF, 6>{{{x, cy},
                                             {std::min(cx, x + h / 2), y},
                                             {std::max(cx, r - h / 2), y},
                                             {r, cy},
                                             {std::max(cx, r - h / 2), b},
                                             {std::min(cx, x + h / 2), b}}});
        break;
    case fkSechseckStehend:
        AddPolygon(path,
                   std::array<TGPPointF, 6>{{{cx, y},
                                             {r, std::min(cy, y + w / 2)},
                                             {r, std::max(cy, b - w / 2)},
                                             {cx, b},
                                             {x, std::max(cy, b - w / 2)},
                                             {x, std::min(cy, y + w / 2)}}});
        break;
    default: path.AddRectangle(s); break;
    }
}

void AddStarPolygon(const TFormShape& f, const TGPRectF& s, TGPGraphicsPath& path)
{
    const int n = FormCorners(f.Kind, f.Corners);
    const std::vector<TGPPointF> outer = RegularVertices(s, n, float(f.Rotation));
    const double e = 360.0 / n;
    const double rho = std::min(s.Width, s.Height) / 2.0;
    const double sharp = std::clamp(f.Sharpness, 0, 99);
    const double inner = rho * std::sin((90 - 180.0 / n) * DegToRad) * (100 - sharp) / 100;
    const TGPPointF c{s.X + s.Width / 2, s.Y + s.Height / 2};
    std::vector<TGPPointF> points;
    points.reserve(size_t(2 * n));
    for (int k = 0; k < n; ++k) {
        points.push_back(outer[size_t(k)]);
        points.push_back(OnCircle(c, inner, f.Rotation + 90 + e * (k + 1) + e / 2));
    }
    AddPolygon(path, points);
}

// The star through every second vertex, with its own text and shadow paths.
void BuildStar(const TFormShape& f, const TGPRectF& s, float lineWidth, float margin, TFormPaths& p)
{
    const int n = FormCorners(fkStern, f.Corners);
    const std::vector<TGPPointF> v = RegularVertices(s, n, float(f.Rotation));
    // Solid, the middle included, where the star's edges cross.
    p.Form.SetFillMode(TFillMode::Winding);
    if (n % 2 != 0) {
        std::vector<TGPPointF> once;
        for (int j = 0; j < n; ++j)
            once.push_back(v[size_t((2 * j) % n)]);
        AddPolygon(p.Form, once);
    } else {
        std::vector<TGPPointF> even, odd;
        for (int k = 0; k < n; ++k)
            (k % 2 == 0 ? even : odd).push_back(v[size_t(k)]);
        AddPolygon(p.Form, even);
        AddPolygon(p.Form, odd);
    }
    const TGPPointF c{s.X + s.Width / 2, s.Y + s.Height / 2};
    const double e = 360.0 / n;
    const float inner = StarInnerRadius(v, c);
    const double textRadius = std::max(0.0, double(inner) - lineWidth / double(n - 4) - margin);
    std::vector<TGPPointF> text, outline;
    for (int k = 0; k < n; ++k) {
        const double between = f.Rotation + 90 + e * (k + 1) + e / 2;
        text.push_back(OnCircle(c, textRadius, between));
        outline.push_back(v[size_t(k)]);
        outline.push_back(OnCircle(c, inner, between));
    }
    AddPolygon(p.Text, text);
    TGPGraphicsPath star;
    AddPolygon(star, outline);
    if (lineWidth > 0)
        WidenedContour(star, lineWidth, false, p.Shadow);
    else
        p.Shadow = star;
}

void BuildCross(const TFormShape& f, const TGPRectF& r, const TGPRectF& s, TGPGraphicsPath& path)
{
    const float d = CrossIndentation(f, r);
    const float x = s.X, y = s.Y, rt = Right(s), b = Bottom(s);
    if (f.Kind == fkKreuzEckig) {
        const float ix = x + d, iy = y + d, ir = rt - d, ib = b - d;
        AddPolygon(path,
                   std::array<TGPPointF, 12>{{{ix, y},
                                              {ir, y},
                                              {ir, iy},
                                              {rt, iy},
                                              {rt, ib},
                                              {ir, ib},
                                              {ir, b},
                                              {ix, b},
                                              {ix, ib},
                                              {x, ib},
                                              {x, iy},
                                              {ix, iy}}});
        return;
    }
    path.StartFigure();
    if (d <= 0) {
        path.AddRectangle(s);
        return;
    }
    // Each corner of S cut out: concave, one quarter circle of radius d centred on the corner;
    // rounded, two of radius d / 2 centred on the two edges d / 2 away from the corner.
    struct TCorner {
        TGPPointF corner;
        TGPPointF alongFirst; // unit step from the corner along the edge the outline arrives on
        TGPPointF alongSecond;
        float arrivingAngle; // of the arrival point seen from the corner
    };
    const TCorner corners[4] = {
        {{rt, y}, {-1, 0}, {0, 1}, 180},  // top right: arriving along the top edge
        {{rt, b}, {0, -1}, {-1, 0}, 270}, // bottom right: along the right edge
        {{x, b}, {1, 0}, {0, -1}, 0},     // bottom left: along the bottom edge
        {{x, y}, {0, 1}, {1, 0}, 90},     // top left: along the left edge
    };
    for (const TCorner& c : corners) {
        if (f.Kind == fkKreuzKonkav) {
            path.AddArc(c.corner.X - d, c.corner.Y - d, 2 * d, 2 * d, c.arrivingAngle, -90);
            continue;
        }
        const float h = d / 2;
        const TGPPointF first{c.corner.X + c.alongFirst.X * h, c.corner.Y + c.alongFirst.Y * h};
        const TGPPointF second{c.corner.X + c.alongSecond.X * h, c.corner.Y + c.alongSecond.Y * h};
        path.AddArc(first.X - h, first.Y - h, 2 * h, 2 * h, c.arrivingAngle, -90);
        path.AddArc(second.X - h, second.Y - h, 2 * h, 2 * h, c.arrivingAngle, -90);
    }
    path.CloseFigure();
}

void BuildSlanted(const TFormShape& f, const TGPRectF& r, const TGPRectF& s, TGPGraphicsPath& path)
{
    const int q = AngleQuadrant(f.Rotation);
    const float length = q == 1 || q == 3 ? r.Height : r.Width;
    const float percent = float(std::clamp(f.Percent, 0, 100));
    const float x = s.X, y = s.Y, rt = Right(s), b = Bottom(s);
    if (f.Kind == fkParallelogramm) {
        const float o = (100 - percent) * length / 100;
        const std::array<std::array<TGPPointF, 4>, 4> table{{
            {{{x, b}, {x + o, y}, {rt, y}, {rt - o, b}}},
            {{{x, y}, {rt, y + o}, {rt, b}, {x, b - o}}},
            {{{x + o, b}, {x, y}, {rt - o, y}, {rt, b}}},
            {{{x, b}, {x, y + o}, {rt, y}, {rt, b - o}}},
        }};
        AddPolygon(path, table[size_t(q)]);
        return;
    }
    const float o = (100 - percent) * length / 200;
    const std::array<std::array<TGPPointF, 4>, 4> table{{
        {{{x, b}, {x + o, y}, {rt - o, y}, {rt, b}}},
        {{{x, y}, {rt, y + o}, {rt, b - o}, {x, b}}},
        {{{x, y}, {rt, y}, {rt - o, b}, {x + o, b}}},
        {{{x, b - o}, {x, y + o}, {rt, y}, {rt, b}}},
    }};
    AddPolygon(path, table[size_t(q)]);
}

void BuildStripe(const TFormShape& f, const TGPRectF& s, float lineWidth, float textInset, TFormPaths& p)
{
    const float m = std::min(s.Width, s.Height);
    const float a = m * float(std::clamp(f.StripeHeight, 0, 100)) / 100;
    const float t = m - a;
    const float x = s.X, y = s.Y, r = Right(s), b = Bottom(s);
    const int position = f.StripePosition >= 0 && f.StripePosition <= 3 ? f.StripePosition : 3;
    const std::array<std::array<TGPPointF, 4>, 4> table{{
        {{{x + t, y}, {x + t + a, y}, {x, y + t + a}, {x, y + t}}},
        {{{r - t - a, y}, {r - t, y}, {r, y + t}, {r, y + t + a}}},
        {{{x, b - t - a}, {x + t + a, b}, {x + t, b}, {x, b - t}}},
        {{{r, b - t - a}, {r, b - t}, {r - t, b}, {r - t - a, b}}},
    }};
    const float angles[4] = {45, -45, -45, 45};
    const std::array<TGPPointF, 4>& pt = table[size_t(position)];
    AddPolygon(p.Form, pt);
    DeriveOtherPaths(p, lineWidth, textInset);
    p.TextAngle = angles[position];
    TGPGraphicsPath turned(p.Text);
    TGPMatrix turn;
    turn.Rotate(p.TextAngle);
    turned.Transform(&turn);
    TGPRectF bounds;
    turned.GetBounds(bounds);
    const TGPPointF mid12{(pt[1].X + pt[2].X) / 2, (pt[1].Y + pt[2].Y) / 2};
    const TGPPointF mid03{(pt[0].X + pt[3].X) / 2, (pt[0].Y + pt[3].Y) / 2};
    const TGPPointF centre{(mid12.X + mid03.X) / 2, (mid12.Y + mid03.Y) / 2};
    const float width = std::max(0.0f, bounds.Width - 2 * bounds.Height);
    p.TextRect = TGPRectF{centre.X - width / 2, centre.Y - bounds.Height / 2, width, bounds.Height};
    p.ReferencePoint = centre;
    p.OwnTextRect = true;
}

void BuildBoard(const TFormShape& f, const TGPRectF& r, const TGPRectF& s, float textInset, TFormPaths& p)
{
    for (const auto& bevel : BoardBevels(s, f.FrameWidth))
        AddPolygon(p.Form, bevel);
    p.Shadow.AddRectangle(r);
    p.Text.AddRectangle(DeflateRectF(r, textInset, textInset));
}

} // namespace

void TFormPaths::Clear()
{
    Shadow.Reset();
    Form.Reset();
    Text.Reset();
    TextAngle = 0;
    OwnTextRect = false;
    TextRect = TGPRectF{0, 0, 0, 0};
    ReferencePoint = TGPPointF{0, 0};
}

int FormCorners(int kind, int corners)
{
    return std::clamp(corners, kind == fkStern ? 5 : 3, 50);
}

std::vector<TGPPointF> RegularVertices(const TGPRectF& s, int n, float rotation)
{
    n = std::clamp(n, 3, 50);
    const double e = 360.0 / n;
    const double rho = std::min(s.Width, s.Height) / 2.0;
    const TGPPointF c{s.X + s.Width / 2, s.Y + s.Height / 2};
    std::vector<TGPPointF> v;
    v.reserve(size_t(n));
    for (int k = 0; k < n; ++k)
        v.push_back(OnCircle(c, rho, rotation + 90 + e * (k + 1)));
    return v;
}

float StarInnerRadius(const std::vector<TGPPointF>& v, const TGPPointF& c)
{
    const size_t n = v.size();
    if (n < 4)
        return 0;
    // The edge from the last but one vertex to the first crosses the edge from the last vertex
    // to the second.
    const TGPPointF a1 = v[n - 2], a2 = v[0], b1 = v[n - 1], b2 = v[1];
    const double dax = a2.X - a1.X, day = a2.Y - a1.Y, dbx = b2.X - b1.X, dby = b2.Y - b1.Y;
    const double det = dax * dby - day * dbx;
    if (std::fabs(det) < 1e-9)
        return 0;
    const double t = ((b1.X - a1.X) * dby - (b1.Y - a1.Y) * dbx) / det;
    const double px = a1.X + t * dax, py = a1.Y + t * day;
    return float(std::hypot(px - c.X, py - c.Y));
}

float CrossIndentation(const TFormShape& f, const TGPRectF& r)
{
    const float m = std::min(r.Width, r.Height);
    if (f.IndentRelative)
        return m * float(std::clamp(f.Percent, 0, 45)) / 100;
    const float rounding = float(std::max(0, f.Rounding));
    return m < 2 * rounding ? m * 45 / 100 : rounding;
}

std::array<std::array<TGPPointF, 4>, 4> BoardBevels(const TGPRectF& b, float f)
{
    const float x = b.X, y = b.Y, r = Right(b), bt = Bottom(b);
    return {{
        {{{x, y}, {x + f, y + f}, {x + f, bt - f}, {x, bt}}},
        {{{x, y}, {r, y}, {r - f, y + f}, {x + f, y + f}}},
        {{{r, y}, {r, bt}, {r - f, bt - f}, {r - f, y + f}}},
        {{{r, bt}, {x, bt}, {x + f, bt - f}, {r - f, bt - f}}},
    }};
}

void BuildFormPaths(const TFormShape& f, const TGPRectF& r, const TGPRectF& s, float lineWidth, float textInset,
                    float margin, TFormPaths& p)
{
    p.Clear();
    switch (f.Kind) {
    case fkRechteck:
        p.Form.AddRectangle(s);
        p.Shadow.AddRectangle(r);
        p.Text.AddRectangle(DeflateRectF(r, textInset, textInset));
        return;
    case fkAbgrRechteck:
    case fkAchteck:
    case fkOval:
    case fkEllipse:
    case fkRaute:
    case fkSechseckLiegend:
    case fkSechseckStehend: AddFixedKind(f, s, p.Form); break;
    case fkPolygon: AddPolygon(p.Form, RegularVertices(s, FormCorners(f.Kind, f.Corners), float(f.Rotation))); break;
    case fkStern: BuildStar(f, s, lineWidth, margin, p); return;
    case fkSternPolygon: AddStarPolygon(f, s, p.Form); break;
    case fkKreuzEckig:
    case fkKreuzKonkav:
    case fkKreuzRund: BuildCross(f, r, s, p.Form); break;
    case fkParallelogramm:
    case fkTrapez: BuildSlanted(f, r, s, p.Form); break;
    case fkTafelErhoeht:
    case fkTafelVertieft: BuildBoard(f, r, s, textInset, p); return;
    case fkStreifen: BuildStripe(f, s, lineWidth, textInset, p); return;
    default: return;
    }
    DeriveOtherPaths(p, lineWidth, textInset);
}
