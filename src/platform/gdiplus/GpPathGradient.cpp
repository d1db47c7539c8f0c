// Path gradient brush and its rasteriser. The boundary is flattened and fanned into triangles
// from the centre point; in each triangle the colour runs from the centre colour to the colour
// on the boundary edge (itself running between the colours of the edge's two points). The
// brush renders into an image at device resolution, so it paints the same on screen, on
// bitmaps and on vector devices such as PDF.
#include "platform/gdiplus/GpBrush.h"

#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPath.h"

#include <algorithm>
#include <array>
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

} // namespace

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
}

void TGPPathGradientBrush::InitFromFigures(const std::vector<std::vector<TGPPointF>>& figures,
                                           const std::vector<std::vector<float>>& sources)
{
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
            FFigures.push_back(std::move(fig));
    }
    std::vector<std::vector<TGPPointF>> clean;
    for (const TFigure& f : FFigures)
        clean.push_back(f.Points);
    FCenter = Centroid(clean);
    FSurround = {0xFFFFFFFF};
}

std::unique_ptr<TGPBrush> TGPPathGradientBrush::Clone() const { return std::make_unique<TGPPathGradientBrush>(*this); }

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

TStatus TGPPathGradientBrush::GetFocusScales(float& xScale, float& yScale) const
{
    xScale = FFocusX;
    yScale = FFocusY;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPathGradientBrush::SetWrapMode(TWrapMode wrapMode) { return TGPTransformBrush::SetWrapMode(wrapMode); }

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
    QImage img(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    img.fill(0);
    const QTransform full = FTransform * worldToDevice;
    const QPointF centre = full.map(ToQPointF(FCenter));
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return img;
    // Colour against blend position: 0 on the boundary, 1 at the centre.
    const bool presets = !FPresetColors.empty();
    const bool focus = FFocusX > 0 || FFocusY > 0;
    // Without focus, blend or preset colours the colour is linear over each triangle.
    const bool linear = !presets && !focus && FBlend.Factors.empty();
    std::vector<float> factor;
    std::vector<TRgba> preset;
    if (!linear) {
        factor.resize(LutSize + 1);
        preset.resize(presets ? LutSize + 1 : 0);
        for (int i = 0; i <= LutSize; ++i) {
            const double p = double(i) / LutSize;
            if (presets)
                preset[size_t(i)] = Split(PresetColorAt(p));
            else
                factor[size_t(i)] = float(BlendFactorAt(p));
        }
    }
    const TRgba centreColour = Split(FCenterColor);
    const bool uniformFocus = std::abs(FFocusX - FFocusY) < 1e-6f;
    const double s = FFocusX;
    const int w = img.width(), h = img.height();
    // Covered pixels, with a border of one pixel so that neighbours need no bounds checks.
    const int cw = w + 2;
    std::vector<std::uint8_t> covered(size_t(cw) * size_t(h + 2), 0);
    auto coveredAt = [&](int x, int y) -> std::uint8_t& { return covered[size_t(y + 1) * size_t(cw) + size_t(x + 1)]; };

    for (const TFigure& fig : FFigures) {
        const size_t m = fig.Points.size();
        std::vector<QPointF> dev(m), foc(m);
        std::vector<TRgba> col(m);
        bool opaque = (FCenterColor >> 24) == 0xFF;
        for (size_t i = 0; i < m; ++i) {
            dev[i] = full.map(ToQPointF(fig.Points[i])) - QPointF(area.topLeft());
            const QPointF d = ToQPointF(fig.Points[i]) - ToQPointF(FCenter);
            foc[i] = full.map(ToQPointF(FCenter) + QPointF(d.x() * FFocusX, d.y() * FFocusY)) - QPointF(area.topLeft());
            const ARGB c = SurroundAt(fig.Source[i]);
            col[i] = Split(c);
            opaque = opaque && (c >> 24) == 0xFF;
        }
        const QPointF A = centre - QPointF(area.topLeft());
        for (size_t i = 0; i < m; ++i) {
            const size_t j = (i + 1) % m;
            const QPointF B = dev[i], C = dev[j];
            const double den = (B.y() - C.y()) * (A.x() - C.x()) + (C.x() - B.x()) * (A.y() - C.y());
            if (std::abs(den) < 1e-9 || !std::isfinite(den))
                continue;
            // Barycentric weights of the centre (la) and of point i (lb) as affine functions.
            const double lax = (B.y() - C.y()) / den, lay = (C.x() - B.x()) / den;
            const double la0 = -(lax * C.x() + lay * C.y());
            const double lbx = (C.y() - A.y()) / den, lby = (A.x() - C.x()) / den;
            const double lb0 = -(lbx * C.x() + lby * C.y());
            const QPointF tri[3] = {A, B, C};
            const int y0 = GpInternal::ClampToInt(std::ceil(std::min({A.y(), B.y(), C.y()}) - 0.5), 0, h);
            const int y1 = GpInternal::ClampToInt(std::floor(std::max({A.y(), B.y(), C.y()}) - 0.5), -1, h - 1);
            const TRgba& ci = col[i];
            const TRgba& cj = col[j];
            const QPointF F0 = foc[i], F1 = foc[j];
            // Which side of the focus edge the centre lies on: there lies the plateau.
            const QPointF focusEdge = F1 - F0;
            const double centreSide = focusEdge.x() * (A.y() - F0.y()) - focusEdge.y() * (A.x() - F0.x());
            for (int y = y0; y <= y1; ++y) {
                const double yc = y + 0.5;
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
                    continue;
                const int x0 = GpInternal::ClampToInt(std::ceil(xl - 0.5), 0, w);
                const int x1 = GpInternal::ClampToInt(std::floor(xr - 0.5), -1, w - 1);
                if (x0 > x1)
                    continue;
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                std::uint8_t* cov = &coveredAt(0, y);
                double la = la0 + lax * (x0 + 0.5) + lay * yc;
                double lb = lb0 + lbx * (x0 + 0.5) + lby * yc;
                if (linear) {
                    // colour = cj + la (centre - cj) + lb (ci - cj), stepped along the row.
                    auto chan = [&](float ce, float cI, float cJ, double& v, double& dv) {
                        v = cJ + la * (ce - cJ) + lb * (cI - cJ);
                        dv = lax * (ce - cJ) + lbx * (cI - cJ);
                    };
                    double va, vr, vg, vb, da, dr, dg, db;
                    chan(centreColour.A, ci.A, cj.A, va, da);
                    chan(centreColour.R, ci.R, cj.R, vr, dr);
                    chan(centreColour.G, ci.G, cj.G, vg, dg);
                    chan(centreColour.B, ci.B, cj.B, vb, db);
                    for (int x = x0; x <= x1; ++x) {
                        const int r = GpInternal::ClampToInt(vr + 0.5, 0, 255),
                                  g = GpInternal::ClampToInt(vg + 0.5, 0, 255),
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
                    continue;
                }
                for (int x = x0; x <= x1; ++x, la += lax, lb += lbx) {
                    const double lc = 1 - la - lb;
                    const double r = std::clamp(1 - la, 0.0, 1.0);
                    float u = r > 1e-12 ? float(std::clamp(lc / r, 0.0, 1.0)) : 0.0f;
                    double pos;
                    if (!focus)
                        pos = 1 - r;
                    else if (uniformFocus)
                        pos = s >= 1 ? 1.0 : std::clamp((1 - r) / (1 - s), 0.0, 1.0);
                    else if (const QPointF q(x + 0.5, yc);
                             (focusEdge.x() * (q.y() - F0.y()) - focusEdge.y() * (q.x() - F0.x())) * centreSide > 0) {
                        // On the centre's side of the focus edge: the plateau. (Newton's method
                        // below need not converge there, the map being singular at the centre.)
                        pos = 1.0;
                    } else {
                        // Solve q = (1 - rho) F(u) + rho P(u) in the band between the focus
                        // edge and the boundary edge, by Newton's method from the radial guess.
                        const double mid = 0.5 * (FFocusX + FFocusY);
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
                        pos = rho < 0 ? 1.0 : 1 - std::clamp(rho, 0.0, 1.0);
                    }
                    const int k = GpInternal::ClampToInt(pos * LutSize + 0.5, 0, LutSize);
                    line[x] = presets ? Premultiplied(preset[size_t(k)])
                                      : Premultiplied(Mix(Mix(ci, cj, u), centreColour, factor[size_t(k)]));
                    cov[x] = 1;
                }
            }
        }
    }
    // Carry the colours two pixels beyond the boundary, for the anti-aliased edge.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint8_t> next = covered;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = &coveredAt(0, y);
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
        covered.swap(next);
    }
    return img;
}

void TGPPathGradientBrush::FillDevicePath(const GpInternal::TFillContext& context, const QPainterPath& devicePath) const
{
    if (FFigures.empty())
        return;
    const QRect area = devicePath.boundingRect().intersected(context.PaintableArea).toAlignedRect();
    GpInternal::PaintInBands(context.Painter, area, devicePath, context.Antialias,
                             [&](const QRect& band) { return Render(context.WorldToDevice, band); });
}
