// Path gradient brush and its rasteriser. The boundary is flattened and fanned into triangles
// from the centre point; in each triangle the colour runs from the centre colour to the colour
// on the boundary edge (itself running between the colours of the edge's two points). The
// brush renders into images in the pixels of the device (a painter's own transform included),
// only where the filled path covers what the device shows, so it paints the same, and as sharp,
// on screen at any zoom and on bitmaps; a vector device such as PDF gets the images clipped to
// the path, whose edges stay sharp at every zoom of its viewer.
#include "platform/gdiplus/GpBrush.h"

#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPictureMemory.h"
#include "platform/gdiplus/GpPath.h"

#include <QRegion>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace {

using namespace PathPointType;

constexpr int LutSize = 1024;

struct TRgba {
    float A, R, G, B;
};

TRgba Split(ARGB c)
{
    return TRgba{float(c >> 24), float((c >> 16) & 0xFF), float((c >> 8) & 0xFF), float(c & 0xFF)};
}

TRgba Mix(const TRgba& a, const TRgba& b, float t)
{
    return TRgba{a.A + (b.A - a.A) * t, a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

QRgb Premultiplied(const TRgba& c)
{
    const int a = GpInternal::ClampToInt(c.A + 0.5f, 0, 255);
    auto ch = [&](float v) { return GpInternal::ClampToInt(v * a / 255.0f + 0.5f, 0, a); };
    return qRgba(ch(c.R), ch(c.G), ch(c.B), a);
}

// Flattened figures of a path with, per point, its place among the path's points.
void FlattenWithSources(const std::vector<TGPPointF>& pts, const std::vector<std::uint8_t>& types, double tolerance,
                        std::vector<std::vector<TGPPointF>>& figures, std::vector<std::vector<float>>& sources)
{
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const std::uint8_t kind = types[i] & TypeMask;
        if (i == 0 || kind == Start || figures.empty()) {
            figures.emplace_back();
            sources.emplace_back();
            figures.back().push_back(pts[i]);
            sources.back().push_back(float(i));
            continue;
        }
        if (kind == Bezier && i + 2 < n && (types[i + 1] & TypeMask) == Bezier && (types[i + 2] & TypeMask) == Bezier) {
            std::vector<QPointF> out;
            GpInternal::FlattenBezier(ToQPointF(figures.back().back()), ToQPointF(pts[i]), ToQPointF(pts[i + 1]),
                                      ToQPointF(pts[i + 2]), tolerance, out);
            const size_t steps = out.size();
            for (size_t k = 0; k < steps; ++k) {
                figures.back().push_back(FromQPointF(out[k]));
                sources.back().push_back(float(i - 1) + 3.0f * float(k + 1) / float(steps));
            }
            i += 2;
            continue;
        }
        figures.back().push_back(pts[i]);
        sources.back().push_back(float(i));
    }
}

TGPPointF Centroid(const std::vector<std::vector<TGPPointF>>& figures)
{
    double a = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    size_t count = 0;
    for (const auto& f : figures) {
        for (size_t i = 0; i < f.size(); ++i) {
            const TGPPointF& p = f[i];
            const TGPPointF& q = f[(i + 1) % f.size()];
            const double cross = double(p.X) * q.Y - double(q.X) * p.Y;
            a += cross;
            cx += (double(p.X) + q.X) * cross;
            cy += (double(p.Y) + q.Y) * cross;
            sx += p.X;
            sy += p.Y;
            ++count;
        }
    }
    if (std::abs(a) > 1e-12)
        return TGPPointF{float(cx / (3 * a)), float(cy / (3 * a))};
    if (count == 0)
        return TGPPointF{};
    return TGPPointF{float(sx / count), float(sy / count)};
}

// --- rasterising the fan of triangles ---------------------------------------------------------

// Colour against blend position (0 on the boundary, 1 at the centre). Without focus, blend or
// preset colours the colour is linear over each triangle and needs no tables; else the tables
// hold LutSize + 1 blend factors or preset colours.
struct TRamp {
    bool Linear = true;
    bool Presets = false;
    std::vector<float> Factor;
    std::vector<TRgba> Preset;
};

// The focus scales as the rasteriser needs them.
struct TFocus {
    bool Any = false;     // some focus scale above 0
    bool Uniform = false; // both scales alike
    float X = 0;
    float Y = 0;
};

// Device pixels painted so far, with a border of one pixel so that neighbours need no bounds
// checks.
struct TCoverage {
    TCoverage(int width, int height) : Stride(width + 2), Cells(size_t(Stride) * size_t(height + 2), 0) {}
    // Pixel (0, y) of the row; pixels -1 and width lie in the border.
    std::uint8_t* Row(int y) { return &Cells[size_t(y + 1) * size_t(Stride) + 1]; }

    int Stride;
    std::vector<std::uint8_t> Cells;
};

// One triangle of the fan: the centre A and the boundary edge from B to C in the area's pixels,
// the barycentric weights of the centre (la) and of B (lb) as affine functions of the pixel
// position, the colours at B and C, and the edge of the focus from F0 to F1.
struct TFanTriangle {
    QPointF A, B, C;
    double Lax = 0, Lay = 0, La0 = 0;
    double Lbx = 0, Lby = 0, Lb0 = 0;
    TRgba Ci{}, Cj{};
    QPointF F0, F1;
    QPointF FocusEdge;
    // Which side of the focus edge the centre lies on: there lies the plateau.
    double CentreSide = 0;
};

// Sets up the triangle; false for a degenerate one.
bool MakeFanTriangle(const QPointF& A, const QPointF& B, const QPointF& C, const TRgba& ci, const TRgba& cj,
                     const QPointF& F0, const QPointF& F1, TFanTriangle& t)
{
    const double den = (B.y() - C.y()) * (A.x() - C.x()) + (C.x() - B.x()) * (A.y() - C.y());
    if (std::abs(den) < 1e-9 || !std::isfinite(den))
        return false;
    t.A = A;
    t.B = B;
    t.C = C;
    t.Lax = (B.y() - C.y()) / den;
    t.Lay = (C.x() - B.x()) / den;
    t.La0 = -(t.Lax * C.x() + t.Lay * C.y());
    t.Lbx = (C.y() - A.y()) / den;
    t.Lby = (A.x() - C.x()) / den;
    t.Lb0 = -(t.Lbx * C.x() + t.Lby * C.y());
    t.Ci = ci;
    t.Cj = cj;
    t.F0 = F0;
    t.F1 = F1;
    t.FocusEdge = F1 - F0;
    t.CentreSide = t.FocusEdge.x() * (A.y() - F0.y()) - t.FocusEdge.y() * (A.x() - F0.x());
    return true;
}

// The pixels x0..x1 of the row whose centres lie in the triangle, within 0..width - 1; false
// when there are none.
bool RowSpan(const TFanTriangle& t, double yc, int width, int& x0, int& x1)
{
    const QPointF tri[3] = {t.A, t.B, t.C};
    double xl = 1e300, xr = -1e300;
    for (int e = 0; e < 3; ++e) {
        const QPointF& a = tri[e];
        const QPointF& b = tri[(e + 1) % 3];
        if (yc < std::min(a.y(), b.y()) || yc > std::max(a.y(), b.y()))
            continue;
        if (a.y() == b.y()) {
            xl = std::min({xl, a.x(), b.x()});
            xr = std::max({xr, a.x(), b.x()});
            continue;
        }
        const double x = a.x() + (b.x() - a.x()) * (yc - a.y()) / (b.y() - a.y());
        xl = std::min(xl, x);
        xr = std::max(xr, x);
    }
    if (xl > xr)
        return false;
    x0 = GpInternal::ClampToInt(std::ceil(xl - 0.5), 0, width);
    x1 = GpInternal::ClampToInt(std::floor(xr - 0.5), -1, width - 1);
    return x0 <= x1;
}

// Paints a span where the colour is linear: colour = cj + la (centre - cj) + lb (ci - cj),
// stepped along the row.
void PaintLinearSpan(QRgb* line, std::uint8_t* cov, int x0, int x1, double la, double lb, const TFanTriangle& t,
                     const TRgba& centre, bool opaque)
{
    auto chan = [&](float ce, float cI, float cJ, double& v, double& dv) {
        v = cJ + la * (ce - cJ) + lb * (cI - cJ);
        dv = t.Lax * (ce - cJ) + t.Lbx * (cI - cJ);
    };
    double va, vr, vg, vb, da, dr, dg, db;
    chan(centre.A, t.Ci.A, t.Cj.A, va, da);
    chan(centre.R, t.Ci.R, t.Cj.R, vr, dr);
    chan(centre.G, t.Ci.G, t.Cj.G, vg, dg);
    chan(centre.B, t.Ci.B, t.Cj.B, vb, db);
    for (int x = x0; x <= x1; ++x) {
        const int r = GpInternal::ClampToInt(vr + 0.5, 0, 255), g = GpInternal::ClampToInt(vg + 0.5, 0, 255),
                  b = GpInternal::ClampToInt(vb + 0.5, 0, 255);
        if (opaque)
            line[x] = 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
        else
            line[x] = Premultiplied(TRgba{float(va), float(r), float(g), float(b)});
        cov[x] = 1;
        va += da;
        vr += dr;
        vg += dg;
        vb += db;
    }
}

// The blend position of pixel centre q, whose barycentric weights are la and lb; u (the place
// along the boundary edge, from B) comes in as the radial guess and goes out as used.
double BlendPosition(const TFanTriangle& t, const TFocus& focus, const QPointF& q, double la, double lb, float& u)
{
    const double lc = 1 - la - lb;
    const double r = std::clamp(1 - la, 0.0, 1.0);
    u = r > 1e-12 ? float(std::clamp(lc / r, 0.0, 1.0)) : 0.0f;
    if (!focus.Any)
        return 1 - r;
    if (focus.Uniform) {
        const double s = focus.X;
        return s >= 1 ? 1.0 : std::clamp((1 - r) / (1 - s), 0.0, 1.0);
    }
    const QPointF& F0 = t.F0;
    const QPointF& F1 = t.F1;
    if ((t.FocusEdge.x() * (q.y() - F0.y()) - t.FocusEdge.y() * (q.x() - F0.x())) * t.CentreSide > 0) {
        // On the centre's side of the focus edge: the plateau. (Newton's method below need not
        // converge there, the map being singular at the centre.)
        return 1.0;
    }
    // Solve q = (1 - rho) F(u) + rho P(u) in the band between the focus edge and the boundary
    // edge, by Newton's method from the radial guess.
    const QPointF& B = t.B;
    const QPointF& C = t.C;
    const double mid = 0.5 * (focus.X + focus.Y);
    double uu = u, rho = std::clamp((r - mid) / std::max(1e-6, 1 - mid), 0.0, 1.0);
    for (int it = 0; it < 6; ++it) {
        const QPointF F = F0 + (F1 - F0) * uu, P = B + (C - B) * uu;
        const QPointF g = F + (P - F) * rho - q;
        const QPointF du = (F1 - F0) * (1 - rho) + (C - B) * rho;
        const QPointF dr = P - F;
        const double det = du.x() * dr.y() - du.y() * dr.x();
        if (std::abs(det) < 1e-12)
            break;
        uu -= (g.x() * dr.y() - g.y() * dr.x()) / det;
        rho -= (du.x() * g.y() - du.y() * g.x()) / det;
    }
    if (!std::isfinite(uu) || !std::isfinite(rho)) {
        uu = u;
        rho = r;
    }
    u = float(std::clamp(uu, 0.0, 1.0));
    // Beyond the focus edge (towards the centre) lies the plateau.
    return rho < 0 ? 1.0 : 1 - std::clamp(rho, 0.0, 1.0);
}

// Paints a span whose colours come from the blend tables.
void PaintBlendedSpan(QRgb* line, std::uint8_t* cov, int x0, int x1, double yc, double la, double lb,
                      const TFanTriangle& t, const TRgba& centre, const TRamp& ramp, const TFocus& focus)
{
    for (int x = x0; x <= x1; ++x, la += t.Lax, lb += t.Lbx) {
        float u = 0;
        const double pos = BlendPosition(t, focus, QPointF(x + 0.5, yc), la, lb, u);
        const int k = GpInternal::ClampToInt(pos * LutSize + 0.5, 0, LutSize);
        line[x] = ramp.Presets ? Premultiplied(ramp.Preset[size_t(k)])
                               : Premultiplied(Mix(Mix(t.Ci, t.Cj, u), centre, ramp.Factor[size_t(k)]));
        cov[x] = 1;
    }
}

// Paints the pixels whose centres lie in the triangle.
void PaintTriangle(QImage& img, TCoverage& coverage, const TFanTriangle& t, const TRgba& centre, bool opaque,
                   const TRamp& ramp, const TFocus& focus)
{
    const int w = img.width(), h = img.height();
    const int y0 = GpInternal::ClampToInt(std::ceil(std::min({t.A.y(), t.B.y(), t.C.y()}) - 0.5), 0, h);
    const int y1 = GpInternal::ClampToInt(std::floor(std::max({t.A.y(), t.B.y(), t.C.y()}) - 0.5), -1, h - 1);
    for (int y = y0; y <= y1; ++y) {
        const double yc = y + 0.5;
        int x0 = 0, x1 = -1;
        if (!RowSpan(t, yc, w, x0, x1))
            continue;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::uint8_t* cov = coverage.Row(y);
        const double la = t.La0 + t.Lax * (x0 + 0.5) + t.Lay * yc;
        const double lb = t.Lb0 + t.Lbx * (x0 + 0.5) + t.Lby * yc;
        if (ramp.Linear)
            PaintLinearSpan(line, cov, x0, x1, la, lb, t, centre, opaque);
        else
            PaintBlendedSpan(line, cov, x0, x1, yc, la, lb, t, centre, ramp, focus);
    }
}

// Gives every pixel that the fan left open the colour.
void FillBeyondBoundary(QImage& img, TCoverage& coverage, ARGB colour)
{
    const QRgb c = Premultiplied(Split(colour));
    for (int y = 0; y < img.height(); ++y) {
        const std::uint8_t* row = coverage.Row(y);
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (!row[x])
                line[x] = c;
    }
}

// Carries the colours two pixels beyond the boundary, for the anti-aliased edge.
void CarryBeyondBoundary(QImage& img, TCoverage& coverage)
{
    const int w = img.width(), h = img.height();
    const int cw = coverage.Stride;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint8_t> next = coverage.Cells;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = coverage.Row(y);
            const std::uint8_t* up = row - cw;
            const std::uint8_t* down = row + cw;
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (row[x] || !(row[x - 1] | row[x + 1] | up[x] | down[x]))
                    continue;
                if (row[x - 1])
                    line[x] = line[x - 1];
                else if (row[x + 1])
                    line[x] = line[x + 1];
                else if (up[x])
                    line[x] = reinterpret_cast<const QRgb*>(img.constScanLine(y - 1))[x];
                else
                    line[x] = reinterpret_cast<const QRgb*>(img.constScanLine(y + 1))[x];
                next[size_t(y + 1) * size_t(cw) + size_t(x + 1)] = 1;
            }
        }
        coverage.Cells.swap(next);
    }
}

std::atomic<std::int64_t> PixelsRendered = 0;

} // namespace

std::int64_t PathGradientPixelsRendered()
{
    return PixelsRendered;
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPPointF* points, int count, TWrapMode wrapMode)
    : TGPGradientBrush(TBrushType::PathGradient, wrapMode)
{
    if (!points || count < 2) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    std::vector<std::vector<TGPPointF>> figures(1);
    std::vector<std::vector<float>> sources(1);
    for (int i = 0; i < count; ++i) {
        figures[0].push_back(points[i]);
        sources[0].push_back(float(i));
    }
    FBoundaryCount = size_t(count);
    InitFromFigures(figures, sources);
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* path)
    : TGPGradientBrush(TBrushType::PathGradient, TWrapMode::Clamp)
{
    if (!path || path->GetPointCount() < 2) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    TGPRectF bounds;
    path->GetBounds(bounds);
    const double tol = std::max(1e-3, std::hypot(bounds.Width, bounds.Height) / 2000.0);
    std::vector<std::vector<TGPPointF>> figures;
    std::vector<std::vector<float>> sources;
    FlattenWithSources(path->Points(), path->Types(), tol, figures, sources);
    FBoundaryCount = size_t(path->GetPointCount());
    InitFromFigures(figures, sources);
    const auto& types = path->Types();
    if (std::any_of(types.begin(), types.end(), [](std::uint8_t t) { return (t & TypeMask) == Bezier; })) {
        FCurvePoints = path->Points();
        FCurveTypes = types;
        FFlatTolerance = tol;
    }
}

std::vector<TGPPathGradientBrush::TFigure>
TGPPathGradientBrush::MakeFigures(const std::vector<std::vector<TGPPointF>>& figures,
                                  const std::vector<std::vector<float>>& sources)
{
    std::vector<TFigure> out;
    for (size_t f = 0; f < figures.size(); ++f) {
        TFigure fig;
        for (size_t i = 0; i < figures[f].size(); ++i) {
            const TGPPointF& p = figures[f][i];
            if (!std::isfinite(p.X) || !std::isfinite(p.Y))
                continue;
            fig.Points.push_back(p);
            fig.Source.push_back(sources[f][i]);
        }
        if (fig.Points.size() >= 2)
            out.push_back(std::move(fig));
    }
    return out;
}

const std::vector<TGPPathGradientBrush::TFigure>& TGPPathGradientBrush::FiguresFor(const QTransform& toPixels,
                                                                                   std::vector<TFigure>& finer) const
{
    // The colours reach two pixels, in steps along rows and columns, beyond the fan
    // (CarryBeyondBoundary), and the clip to a curved shape follows the curve itself: chords
    // farther than a pixel and a quarter from their curve (a gap that steps at 45 degrees still
    // bridge) are made shorter, to half that, but not below a 64th of the tolerance they were
    // made with. (The fan's cost grows with its number of triangles.)
    constexpr double MostGap = 1.25, FinestStep = 64;
    const double perUnit =
        std::max(std::hypot(toPixels.m11(), toPixels.m12()), std::hypot(toPixels.m21(), toPixels.m22()));
    if (FCurvePoints.empty() || !std::isfinite(perUnit) || !(FFlatTolerance * perUnit > MostGap))
        return FFigures;
    const double tol = std::max(MostGap / 2 / perUnit, FFlatTolerance / FinestStep);
    std::vector<std::vector<TGPPointF>> figures;
    std::vector<std::vector<float>> sources;
    FlattenWithSources(FCurvePoints, FCurveTypes, tol, figures, sources);
    finer = MakeFigures(figures, sources);
    return finer;
}

void TGPPathGradientBrush::InitFromFigures(const std::vector<std::vector<TGPPointF>>& figures,
                                           const std::vector<std::vector<float>>& sources)
{
    FFigures = MakeFigures(figures, sources);
    std::vector<std::vector<TGPPointF>> clean;
    for (const TFigure& f : FFigures)
        clean.push_back(f.Points);
    FCenter = Centroid(clean);
    FSurround = {0xFFFFFFFF};
}

std::unique_ptr<TGPBrush> TGPPathGradientBrush::Clone() const
{
    return std::make_unique<TGPPathGradientBrush>(*this);
}

TStatus TGPPathGradientBrush::GetCenterColor(ARGB& color) const
{
    color = FCenterColor;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::SetCenterColor(ARGB color)
{
    FCenterColor = color;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int& count)
{
    if (!colors || count <= 0 || size_t(count) > std::max<size_t>(FBoundaryCount, 1))
        return SetStatus(TStatus::InvalidParameter);
    FSurround.assign(colors, colors + count);
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::GetSurroundColors(ARGB* colors, int& count) const
{
    if (!colors || count < int(FSurround.size()))
        return SetStatus(TStatus::InsufficientBuffer);
    std::copy(FSurround.begin(), FSurround.end(), colors);
    count = int(FSurround.size());
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::GetCenterPoint(TGPPointF& point) const
{
    point = FCenter;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point)
{
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
        return SetStatus(TStatus::InvalidParameter);
    FCenter = point;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::GetRectangle(TGPRectF& rect) const
{
    bool first = true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const TFigure& f : FFigures)
        for (const TGPPointF& p : f.Points) {
            if (first) {
                x0 = x1 = p.X;
                y0 = y1 = p.Y;
                first = false;
            }
            x0 = std::min(x0, p.X);
            x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y);
            y1 = std::max(y1, p.Y);
        }
    rect = TGPRectF{x0, y0, x1 - x0, y1 - y0};
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::SetFocusScales(float xScale, float yScale)
{
    if (!std::isfinite(xScale) || !std::isfinite(yScale))
        return SetStatus(TStatus::InvalidParameter);
    FFocusX = std::clamp(xScale, 0.0f, 1.0f);
    FFocusY = std::clamp(yScale, 0.0f, 1.0f);
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::SetColorBeyondBoundary(ARGB color)
{
    FBeyond = color;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::GetFocusScales(float& xScale, float& yScale) const
{
    xScale = FFocusX;
    yScale = FFocusY;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::SetWrapMode(TWrapMode wrapMode)
{
    return TGPTransformBrush::SetWrapMode(wrapMode);
}

ARGB TGPPathGradientBrush::SurroundAt(float source) const
{
    if (FSurround.empty())
        return 0xFFFFFFFF;
    auto at = [&](long i) {
        i = std::max(0L, i);
        return FSurround[size_t(std::min<long>(i, long(FSurround.size()) - 1))];
    };
    const long i = long(std::floor(source));
    const float t = source - float(i);
    if (t <= 0 || FSurround.size() == 1)
        return at(i);
    const TRgba c = Mix(Split(at(i)), Split(at(i + 1)), t);
    return (ARGB(std::lround(c.A)) << 24) | (ARGB(std::lround(c.R)) << 16) | (ARGB(std::lround(c.G)) << 8)
        | ARGB(std::lround(c.B));
}

QImage TGPPathGradientBrush::Render(const QTransform& worldToDevice, const QRect& area) const
{
    std::vector<TFigure> finer;
    const QTransform full = FTransform * worldToDevice;
    return RenderFigures(FiguresFor(full, finer), full, area);
}

QImage TGPPathGradientBrush::RenderFigures(const std::vector<TFigure>& figures, const QTransform& full,
                                           const QRect& area) const
{
    QImage img = GpPictureMemory::NewPicture(area.width(), area.height());
    if (img.isNull())
        return img;
    PixelsRendered += std::int64_t(img.width()) * img.height();
    const QPointF centre = full.map(ToQPointF(FCenter));
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return img;
    TFocus focus;
    focus.Any = FFocusX > 0 || FFocusY > 0;
    focus.Uniform = std::abs(FFocusX - FFocusY) < 1e-6f;
    focus.X = FFocusX;
    focus.Y = FFocusY;
    TRamp ramp;
    ramp.Presets = !FPresetColors.empty();
    ramp.Linear = !ramp.Presets && !focus.Any && FBlend.Factors.empty();
    if (!ramp.Linear) {
        ramp.Factor.resize(LutSize + 1);
        ramp.Preset.resize(ramp.Presets ? LutSize + 1 : 0);
        for (int i = 0; i <= LutSize; ++i) {
            const double p = double(i) / LutSize;
            if (ramp.Presets)
                ramp.Preset[size_t(i)] = Split(PresetColorAt(p));
            else
                ramp.Factor[size_t(i)] = float(BlendFactorAt(p));
        }
    }
    const TRgba centreColour = Split(FCenterColor);
    const QPointF origin(area.topLeft());
    GpPictureMemory::Claim(std::int64_t(img.width() + 2) * img.height() * std::int64_t(sizeof(float)), false);
    TCoverage coverage(img.width(), img.height());
    for (const TFigure& fig : figures) {
        // The figure's points, and its focus shrunk about the centre, in the area's pixels.
        const size_t m = fig.Points.size();
        std::vector<QPointF> dev(m), foc(m);
        std::vector<TRgba> col(m);
        bool opaque = (FCenterColor >> 24) == 0xFF;
        for (size_t i = 0; i < m; ++i) {
            dev[i] = full.map(ToQPointF(fig.Points[i])) - origin;
            const QPointF d = ToQPointF(fig.Points[i]) - ToQPointF(FCenter);
            foc[i] = full.map(ToQPointF(FCenter) + QPointF(d.x() * FFocusX, d.y() * FFocusY)) - origin;
            const ARGB c = SurroundAt(fig.Source[i]);
            col[i] = Split(c);
            opaque = opaque && (c >> 24) == 0xFF;
        }
        for (size_t i = 0; i < m; ++i) {
            const size_t j = (i + 1) % m;
            TFanTriangle t;
            if (MakeFanTriangle(centre - origin, dev[i], dev[j], col[i], col[j], foc[i], foc[j], t))
                PaintTriangle(img, coverage, t, centreColour, opaque, ramp, focus);
        }
    }
    if (FBeyond)
        FillBeyondBoundary(img, coverage, *FBeyond);
    else
        CarryBeyondBoundary(img, coverage);
    return img;
}

void TGPPathGradientBrush::FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const
{
    if (FFigures.empty() && !FBeyond)
        return;
    // Rendered in the pixels of the device itself: an image in device coordinates that the
    // painter then enlarged (a window zoomed in, a printer page of more dots than device units)
    // would blur the path's edges and step the blend. A vector page gets the path as the
    // image's clip, which keeps its edges sharp at every zoom, and the blend at no more than
    // MostVectorDpi (finer steps of a blend are not seen; they would only make the file larger).
    constexpr double MostVectorDpi = 300;
    QTransform toPixels = context.DeviceToPixels;
    if (context.Vector && context.PixelsPerInch > MostVectorDpi) {
        const double k = MostVectorDpi / context.PixelsPerInch;
        toPixels *= QTransform::fromScale(k, k);
    }
    bool invertible = false;
    const QTransform fromPixels = toPixels.inverted(&invertible);
    if (!invertible)
        return;
    QRect area = toPixels.mapRect(devicePath.boundingRect())
                     .intersected(toPixels.mapRect(context.PaintableArea))
                     .toAlignedRect();
    QPainter* painter = context.Painter;
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(fromPixels * world);
    // The painter's transform back, however the paint ends (memory may run out on the way).
    struct TBack {
        QPainter* Painter;
        const QTransform& World;
        ~TBack() { Painter->setWorldTransform(World); }
    } back{painter, world};
    const QTransform full = FTransform * context.WorldToDevice * toPixels;
    std::vector<TFigure> finer;
    const std::vector<TFigure>& figures = FiguresFor(full, finer);
    if (FBeyond && !context.Vector) {
        // Outside the pixels the fan reaches the brush is its colour beyond: that part of the
        // path is filled with the plain colour (split along whole pixels, so that the two parts
        // meet without a seam), and only the rest is rendered.
        double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
        for (const TFigure& f : figures)
            for (const TGPPointF& p : f.Points) {
                const QPointF q = full.map(ToQPointF(p));
                left = std::min(left, q.x());
                right = std::max(right, q.x());
                top = std::min(top, q.y());
                bottom = std::max(bottom, q.y());
            }
        const QRect fanPixels = left <= right && top <= bottom
            ? QRectF(QPointF(left, top), QPointF(right, bottom)).toAlignedRect().adjusted(-1, -1, 1, 1)
            : QRect();
        const QRegion plain = QRegion(area).subtracted(QRegion(fanPixels));
        if (!plain.isEmpty()) {
            painter->save();
            painter->setClipRegion(plain, Qt::IntersectClip);
            painter->setWorldTransform(world);
            painter->fillPath(devicePath, QColor::fromRgba(*FBeyond));
            painter->restore();
        }
        area = area.intersected(fanPixels);
    }
    GpInternal::TBandOptions options;
    options.ShortBands = !context.Vector;
    options.ClipToPath = context.Vector;
    options.PathToArea = toPixels;
    // The colours of a pixel may come from up to two pixels away (CarryBeyondBoundary): each part
    // is rendered with that margin, so that it holds what a render of the whole area holds.
    GpInternal::PaintInBands(painter, area, devicePath, context.Antialias, options, [&](const QRect& part) {
        constexpr int Margin = 2;
        const QImage wide = RenderFigures(figures, full, part.adjusted(-Margin, -Margin, Margin, Margin));
        return wide.isNull() ? wide : wide.copy(Margin, Margin, part.width(), part.height());
    });
}
