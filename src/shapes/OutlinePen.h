#pragma once
// Appends the parts of a shape outline one after the other, each starting where the last one
// ended, in the notation of the shape tables: L a line, S a three-point arc created straight, A
// a three-point arc with its control point, C a cubic Bézier, Qh and Qv a quarter ellipse that
// leaves the current point horizontally (Qh) or vertically (Qv); M moves the current point.
//
// Contract:
// - Points are stored as Single; the control points of the quarter ellipses from (x0, y0) to
//   (x1, y1) are, with k = QuarterKappa, Qh: (x0 + k(x1 - x0), y0) and (x1, y1 - k(y1 - y0));
//   Qv: (x0, y0 + k(y1 - y0)) and (x1 - k(x1 - x0), y1).
// - The pen does not close the figure: the last part ends where its table says.
#include "shapes/GdiPExtPolygon.h"

// The constant of the Bézier quarter ellipse.
constexpr double QuarterKappa = 0.552284;

class TOutlinePen {
public:
    TOutlinePen(TGPExtPolygon& outline, double x, double y) : FOutline(outline), FAt(Point(x, y)) {}

    // Moves the current point without a part.
    TOutlinePen& M(double x, double y)
    {
        MoveTo(x, y);
        return *this;
    }
    TOutlinePen& L(double x, double y)
    {
        const TGPPointF from = FAt;
        FOutline.AddLine(from, MoveTo(x, y));
        return *this;
    }
    TOutlinePen& S(double x, double y)
    {
        const TGPPointF from = FAt;
        FOutline.AddStraightArc(from, MoveTo(x, y));
        return *this;
    }
    TOutlinePen& A(double cx, double cy, double x, double y)
    {
        const TGPPointF from = FAt;
        FOutline.AddArc(from, Point(cx, cy), MoveTo(x, y));
        return *this;
    }
    TOutlinePen& C(double c1x, double c1y, double c2x, double c2y, double x, double y)
    {
        const TGPPointF from = FAt;
        FOutline.AddBezier(from, Point(c1x, c1y), Point(c2x, c2y), MoveTo(x, y));
        return *this;
    }
    TOutlinePen& Qh(double x, double y)
    {
        const double x0 = FAt.X, y0 = FAt.Y;
        return C(x0 + QuarterKappa * (x - x0), y0, x, y - QuarterKappa * (y - y0), x, y);
    }
    TOutlinePen& Qv(double x, double y)
    {
        const double x0 = FAt.X, y0 = FAt.Y;
        return C(x0, y0 + QuarterKappa * (y - y0), x - QuarterKappa * (x - x0), y, x, y);
    }

private:
    static TGPPointF Point(double x, double y) { return {float(x), float(y)}; }
    // Moves the current point to (x, y) and answers it.
    TGPPointF MoveTo(double x, double y)
    {
        FAt = Point(x, y);
        return FAt;
    }

    TGPExtPolygon& FOutline;
    TGPPointF FAt;
};
