#pragma once
// Regions of device pixels for label shapes: a rectangle, an ellipse or a polygon, with hit
// tests and filling. As with GDI regions, the right and bottom edges of a rectangle lie
// outside it. The tests and filling take the region as a pointer and accept none: filling
// then does nothing and the tests give false.
//
// Every live region is listed in a program-wide register; FreeAllRegions frees those still
// listed at the end of the program.
#include "platform/gdiplus/GpTypes.h"

#include <QRegion>

#include <memory>

class QPainter;

// Region kinds of TRegion::GetBox.
enum : int { RegionError = 0, NullRegion = 1, SimpleRegion = 2, ComplexRegion = 3 };
// Polygon fill modes.
enum : int { AlternateFill = 1, WindingFill = 2 };

class TRegion {
public:
    static std::unique_ptr<TRegion> CreateRect(const TRect& Rect);
    static std::unique_ptr<TRegion> CreateEllipse(const TRect& Rect);
    static std::unique_ptr<TRegion> CreatePolygon(const TPoint* Points, int Count, int FillMode);
    ~TRegion();
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    // The bounding rectangle; returns the region kind.
    int GetBox(TRect& Rect) const;
    const QRegion& Handle() const { return FRegion; }

    // Fills the region with the painter's current brush.
    static void Fill(const TRegion* Region, QPainter& Canvas);
    static bool ContainsPoint(const TRegion* Region, int X, int Y);
    static bool ContainsPt(const TRegion* Region, const TPoint& P);
    static bool IntersectsRect(const TRegion* Region, const TRect& Rect);

private:
    explicit TRegion(const QRegion& region);
    QRegion FRegion;
};

// Number of regions alive.
int RegionRegisterCount();
// Frees every region still alive (for the end of the program).
void FreeAllRegions();
