#pragma once
// Geometry records of the drawing layer: float and integer points, sizes and rectangles as the
// drawing calls take them, and the Windows rectangle and point given by their edges.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Rounds to the nearest integer, halves to the even neighbour; values beyond the 32-bit range
// are clamped and NaN gives 0, so that no conversion is ever undefined.
inline std::int32_t GpRound(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(r);
}

// Clamps a 64-bit intermediate into the 32-bit range.
inline std::int32_t GpClamp32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

struct TGPPointF {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TGPPointF&, const TGPPointF&) = default;
};

struct TGPPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TGPPoint&, const TGPPoint&) = default;
};

struct TGPSizeF {
    float Width = 0;
    float Height = 0;
    friend bool operator==(const TGPSizeF&, const TGPSizeF&) = default;
};

struct TGPRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    friend bool operator==(const TGPRectF&, const TGPRectF&) = default;
};

struct TGPRect {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TGPRect&, const TGPRect&) = default;
};

// Rectangle by its edges; the right and bottom edges lie outside it.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A run of characters for text measuring.
struct TCharacterRange {
    std::int32_t First = 0;
    std::int32_t Length = 0;
    friend bool operator==(const TCharacterRange&, const TCharacterRange&) = default;
};

using TPointFDynArray = std::vector<TGPPointF>;

// Conversions to and from Qt's geometry.
inline QPointF ToQPointF(const TGPPointF& p)
{
    return QPointF(p.X, p.Y);
}
inline TGPPointF FromQPointF(const QPointF& p)
{
    return TGPPointF{float(p.x()), float(p.y())};
}
inline QRectF ToQRectF(const TGPRectF& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}
inline TGPRectF FromQRectF(const QRectF& r)
{
    return TGPRectF{float(r.x()), float(r.y()), float(r.width()), float(r.height())};
}
inline QRectF ToQRectF(const TGPRect& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}
inline TGPRectF GpToRectF(const TGPRect& r)
{
    return TGPRectF{float(r.X), float(r.Y), float(r.Width), float(r.Height)};
}
inline QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
