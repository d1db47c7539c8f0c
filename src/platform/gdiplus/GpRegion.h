#pragma once
// Regions: areas in world coordinates built from rectangles and paths with the set operations
// intersect, union, xor, exclude and complement. A new region is infinite. Tests against a
// graphics work in its device pixels: a pixel belongs to a region when its centre does.
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"

#include <QPainterPath>

#include <memory>
#include <vector>

class TGPGraphics;
class TGPGraphicsPath;
class TGPMatrix;

class TGPRegion : public TGPObject {
public:
    TGPRegion();
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPRect& rect);
    explicit TGPRegion(const TGPGraphicsPath* path);
    TGPRegion(const TGPRegion& other);
    TGPRegion& operator=(const TGPRegion& other);
    std::unique_ptr<TGPRegion> Clone() const;

    TStatus MakeInfinite();
    TStatus MakeEmpty();

    TStatus Intersect(const TGPRectF& rect);
    TStatus Intersect(const TGPRect& rect);
    TStatus Intersect(const TGPGraphicsPath* path);
    TStatus Intersect(const TGPRegion* region);
    TStatus Union(const TGPRectF& rect);
    TStatus Union(const TGPRect& rect);
    TStatus Union(const TGPGraphicsPath* path);
    TStatus Union(const TGPRegion* region);
    TStatus Xor(const TGPRectF& rect);
    TStatus Xor(const TGPGraphicsPath* path);
    TStatus Xor(const TGPRegion* region);
    TStatus Exclude(const TGPRectF& rect);
    TStatus Exclude(const TGPRect& rect);
    TStatus Exclude(const TGPGraphicsPath* path);
    TStatus Exclude(const TGPRegion* region);
    // The given area minus this region.
    TStatus Complement(const TGPRectF& rect);
    TStatus Complement(const TGPGraphicsPath* path);
    TStatus Complement(const TGPRegion* region);
    TStatus Combine(const TGPRegion& other, TCombineMode mode);

    TStatus Translate(float dx, float dy);
    TStatus Transform(const TGPMatrix* matrix);

    // Bounds in world coordinates; the graphics is not needed for them.
    TStatus GetBounds(TGPRectF& rect, const TGPGraphics* graphics = nullptr) const;
    // No device pixel of the graphics (identity when none) lies in the region.
    bool IsEmpty(const TGPGraphics* graphics = nullptr) const;
    bool IsInfinite(const TGPGraphics* graphics = nullptr) const;
    bool IsVisible(const TGPPointF& point, const TGPGraphics* graphics = nullptr) const;
    bool IsVisible(float x, float y, const TGPGraphics* graphics = nullptr) const
    {
        return IsVisible(TGPPointF{x, y}, graphics);
    }
    bool IsVisible(const TGPRectF& rect, const TGPGraphics* graphics = nullptr) const;
    bool Equals(const TGPRegion* region, const TGPGraphics* graphics = nullptr) const;

    // The region as device pixel rectangles after the matrix (identity when none).
    int GetRegionScansCount(const TGPMatrix* matrix) const;
    TStatus GetRegionScans(const TGPMatrix* matrix, std::vector<TGPRectF>& rects) const;

    // Area in world coordinates (the bounds of the infinite region when infinite).
    QPainterPath Path() const;
    bool Infinite() const { return FInfinite; }

private:
    TStatus CombinePath(const QPainterPath& other, bool otherInfinite, TCombineMode mode);
    bool FInfinite = true;
    QPainterPath FPath;
};

// Bounds of the infinite region.
constexpr float InfiniteRegionOrigin = -4194304.0f;
constexpr float InfiniteRegionSize = 8388608.0f;

namespace GpInternal {
// Device pixels whose centres lie in the area, as rectangles of rows merged where equal.
std::vector<QRect> ScanConvert(const QPainterPath& area, double tolerance = 0.05);
} // namespace GpInternal
