#pragma once
// Helpers of the shape tests: figures of a path, flattened points, catalogues made by the tests.
#include "base/TypedStream.h"
#include "shapes/GdiPExtDraw.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ShapeTest {

// The bytes an object writes to the typed stream.
template <class T>
QByteArray Written(const T& object)
{
    TWriter writer;
    object.WriteToWriter(writer);
    return writer.TakeData();
}

struct TFigure {
    std::vector<TGPPointF> Points;
    std::vector<std::uint8_t> Types;
    bool Closed = false;
};

inline std::vector<TFigure> Figures(const TGPGraphicsPath& path)
{
    std::vector<TFigure> figures;
    const auto& pts = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0 || (types[i] & PathPointType::TypeMask) == PathPointType::Start)
            figures.emplace_back();
        figures.back().Points.push_back(pts[i]);
        figures.back().Types.push_back(types[i]);
        if (types[i] & PathPointType::CloseSubpath)
            figures.back().Closed = true;
    }
    return figures;
}

inline std::vector<TGPPointF> Flat(const TGPGraphicsPath& path, float flatness = 0.001f)
{
    TGPGraphicsPath copy(path);
    copy.Flatten(nullptr, flatness);
    return copy.Points();
}

inline TGPRectF BoundsOf(const TGPGraphicsPath& path)
{
    TGPRectF r;
    path.GetBounds(r);
    return r;
}

// Bounds of the curves themselves, not of their control points.
inline TGPRectF FlatBounds(const TGPGraphicsPath& path)
{
    TGPRectF r;
    FlattenedPathBounds(path, r);
    return r;
}

// The signed area of the path flattened with the flatness: positive runs clockwise on screen
// (y down).
inline double SignedArea(const TGPGraphicsPath& path, float flatness = 0.001f)
{
    const auto pts = Flat(path, flatness);
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const TGPPointF& p = pts[i];
        const TGPPointF& q = pts[(i + 1) % pts.size()];
        a += double(p.X) * q.Y - double(q.X) * p.Y;
    }
    return a / 2;
}

// Bounds of the curves, flattened finely (for outlines in the unit box).
inline TGPRectF TightBounds(const TGPGraphicsPath& path)
{
    const auto pts = Flat(path, 0.0001f);
    float x0 = pts.front().X, y0 = pts.front().Y, x1 = x0, y1 = y0;
    for (const TGPPointF& p : pts) {
        x0 = std::min(x0, p.X);
        y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X);
        y1 = std::max(y1, p.Y);
    }
    return TGPRectF{x0, y0, x1 - x0, y1 - y0};
}

inline int MarkerCount(const TGPGraphicsPath& path)
{
    int n = 0;
    for (std::uint8_t t : path.Types())
        n += (t & PathPointType::Marker) != 0;
    return n;
}

inline ::testing::AssertionResult PointNear(const TGPPointF& actual, float x, float y, float tolerance = 1e-5f)
{
    if (std::abs(actual.X - x) <= tolerance && std::abs(actual.Y - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ") is not (" << x << ", " << y
                                         << ")";
}

inline ::testing::AssertionResult RectNear(const TGPRectF& actual, float x, float y, float w, float h,
                                           float tolerance = 1e-5f)
{
    if (std::abs(actual.X - x) <= tolerance && std::abs(actual.Y - y) <= tolerance
        && std::abs(actual.Width - w) <= tolerance && std::abs(actual.Height - h) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ", " << actual.Width << ", "
                                         << actual.Height << ") is not (" << x << ", " << y << ", " << w << ", " << h
                                         << ")";
}

// A composite shape of the tests: a square with a square hole, both pieces claiming an envelope.
inline void BuildSquareRing(TGPExtPolygons& shape)
{
    for (float inset : {0.0f, 0.25f}) {
        auto o = std::make_unique<TGPExtPolygon>(&shape);
        shape.SelectOutline(o.get());
        const float a = inset, b = 1 - inset;
        o->AddLine(MakePointF(a, a), MakePointF(b, a));
        o->AddLine(MakePointF(b, a), MakePointF(b, b));
        o->AddLine(MakePointF(b, b), MakePointF(a, b));
        o->AddLine(MakePointF(a, b), MakePointF(a, a));
        o->EnvelopeMode = 1;
        o->SetInnerRect(TGPRectF{0.1f + inset, 0.1f, 0.8f, 0.8f});
        o->UpdatePath(shape.Scale());
        shape.AddOutline(std::move(o));
    }
}

// Installs a catalogue for the lifetime of the guard.
class TCatalogueGuard {
public:
    explicit TCatalogueGuard(TShapeCatalogue catalogue) : FCatalogue(catalogue) { InstallShapeCatalogue(catalogue); }
    ~TCatalogueGuard() { RemoveShapeCatalogue(FCatalogue); }
    TCatalogueGuard(const TCatalogueGuard&) = delete;
    TCatalogueGuard& operator=(const TCatalogueGuard&) = delete;

private:
    TShapeCatalogue FCatalogue;
};

} // namespace ShapeTest
