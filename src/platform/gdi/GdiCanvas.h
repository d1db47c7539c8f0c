#pragma once
// A drawing surface in the manner of the desktop's device contexts, over a painter: a selected
// pen made from the pen style bits, a current pen position that lines continue from, and a path
// bracket in which lines are collected instead of drawn until the path is stroked. Coordinates
// are device pixels; nothing is anti-aliased.
#include "platform/gdiplus/GpTypes.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

// Pen style bits: the dash style in the low four bits, then end cap, join and pen type.
namespace GdiPenStyle {
constexpr int Solid = 0;
constexpr int Dash = 1;
constexpr int Dot = 2;
constexpr int DashDot = 3;
constexpr int DashDotDot = 4;
constexpr int Null = 5;
constexpr int InsideFrame = 6;
constexpr int UserStyle = 7;
constexpr int Alternate = 8;
constexpr int StyleMask = 0x0000000F;
constexpr int EndCapRound = 0x00000000;
constexpr int EndCapSquare = 0x00000100;
constexpr int EndCapFlat = 0x00000200;
constexpr int EndCapMask = 0x00000F00;
constexpr int JoinRound = 0x00000000;
constexpr int JoinBevel = 0x00001000;
constexpr int JoinMiter = 0x00002000;
constexpr int JoinMask = 0x0000F000;
constexpr int Cosmetic = 0x00000000;
constexpr int Geometric = 0x00010000;
} // namespace GdiPenStyle

// The pen of the style bits, width in pixels (0: one pixel) and colour.
QPen GdiPen(int Style, int Width, const QColor& Color);

class TGdiCanvas {
public:
    // Draws with the painter, which stays the caller's and must outlive the canvas.
    explicit TGdiCanvas(QPainter* Painter);
    TGdiCanvas(const TGdiCanvas&) = delete;
    TGdiCanvas& operator=(const TGdiCanvas&) = delete;

    QPainter* Painter() const { return FPainter; }
    void SelectPen(const QPen& Pen) { FPen = Pen; }
    const QPen& Pen() const { return FPen; }
    const TPoint& PenPos() const { return FPos; }

    void MoveTo(int X, int Y);
    // Lines from the pen position to the point, then on through the points; the pen position
    // ends at the last point.
    void LineTo(int X, int Y);
    void PolylineTo(const TPoint* Points, int Count);
    // Cubic Béziers from the pen position: two control points and an end point each.
    void PolyBezierTo(const TPoint* Points, int Count);

    // Lines drawn between BeginPath and EndPath make up the path instead of being drawn.
    void BeginPath();
    void EndPath();
    // Strokes the path with the pen and forgets it; false when no closed bracket holds one.
    bool StrokePath();

private:
    void Add(const QPainterPath& Segment);
    QPainter* FPainter;
    QPen FPen;
    TPoint FPos;
    bool FInPath = false;
    bool FHasPath = false;
    QPainterPath FPath;
};
