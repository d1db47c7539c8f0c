// Float geometry records: makers, conversions and the small rectangle and point operations.
#include "drawing/GdiPStuff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// This maker and the point, size and character range makers after it store their arguments exactly
// as given, with no rounding or reordering. Only the rectangle makers that take a width and height
// turn negative sizes around.
TGPPointF MakePointF(float X, float Y)
{
    return TGPPointF{X, Y};
}
TGPPointF MakeGPPointF(float X, float Y)
{
    return TGPPointF{X, Y};
}
TGPPoint MakePoint(std::int32_t X, std::int32_t Y)
{
    return TGPPoint{X, Y};
}
// Whole numbers beyond 2^24 may lose their last digits, because a float holds 24 significant bits.
TGPPointF MakePointFFromInt(std::int32_t X, std::int32_t Y)
{
    return TGPPointF{float(X), float(Y)};
}
TGPPoint PointFToPoint(const TGPPointF& P)
{
    return TGPPoint{GpRound(P.X), GpRound(P.Y)};
}
TGPSizeF MakeSizeF(float Width, float Height)
{
    return TGPSizeF{Width, Height};
}
TCharacterRange MakeCharacterRange(std::int32_t First, std::int32_t Length)
{
    return TCharacterRange{First, Length};
}

TGPRectF MakeRectF(float X, float Y, float Width, float Height)
{
    // Both ends of the span stay where they were: X = 10 with Width = -4 becomes X = 6 with Width
    // = 4. A NaN size fails the test and passes through unchanged.
    TGPRectF r{X, Y, Width, Height};
    if (Width < 0) {
        r.X = X + Width;
        r.Width = -Width;
    }
    if (Height < 0) {
        r.Y = Y + Height;
        r.Height = -Height;
    }
    return r;
}

TGPRect MakeRect(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height)
{
    TGPRect r{X, Y, Width, Height};
    if (Width < 0) {
        // The sum and the negation run in 64 bits, since X + Width can leave the 32-bit range and
        // the lowest 32-bit value has no positive counterpart.
        r.X = GpClamp32(std::int64_t(X) + Width);
        r.Width = GpClamp32(-std::int64_t(Width));
    }
    if (Height < 0) {
        r.Y = GpClamp32(std::int64_t(Y) + Height);
        r.Height = GpClamp32(-std::int64_t(Height));
    }
    return r;
}

TGPRectF MakeRectFLTRB(float Left, float Top, float Right, float Bottom)
{
    // Swapped edges are put in order by MakeRectF: Left = 8 and Right = 3 give X = 3 and Width =
    // 5.
    return MakeRectF(Left, Top, Right - Left, Bottom - Top);
}

TGPRectF PointsToRectF(const TPoint& TopLeft, const TPoint& BottomRight)
{
    // The differences are taken in 64 bits so that far apart corners cannot overflow. Nothing is
    // reordered here: a BottomRight left of TopLeft gives a negative width.
    return TGPRectF{float(TopLeft.X), float(TopLeft.Y), float(std::int64_t(BottomRight.X) - TopLeft.X),
                    float(std::int64_t(BottomRight.Y) - TopLeft.Y)};
}

TGPRectF RectToRectF(const TRect& R)
{
    return TGPRectF{float(R.Left), float(R.Top), float(std::int64_t(R.Right) - R.Left),
                    float(std::int64_t(R.Bottom) - R.Top)};
}

TGPRect RectToGPRect(const TRect& R)
{
    return TGPRect{R.Left, R.Top, GpClamp32(std::int64_t(R.Right) - R.Left), GpClamp32(std::int64_t(R.Bottom) - R.Top)};
}

TGPRectF GPRectToRectF(const TGPRect& R)
{
    return TGPRectF{float(R.X), float(R.Y), float(R.Width), float(R.Height)};
}

TGPRect RectFToGPRect(const TGPRectF& R)
{
    // Position and size are rounded separately, so the right edge need not be the rounded right
    // edge: X = 0.6 and Width = 0.6 give 1 and 1, hence a right edge of 2, although 1.2 alone
    // rounds to 1.
    return TGPRect{GpRound(R.X), GpRound(R.Y), GpRound(R.Width), GpRound(R.Height)};
}

TRect GPRectToRect(const TGPRect& R)
{
    return TRect{R.X, R.Y, GpClamp32(std::int64_t(R.X) + R.Width), GpClamp32(std::int64_t(R.Y) + R.Height)};
}

TRect RectFToRect(const TGPRectF& R)
{
    return GPRectToRect(RectFToGPRect(R));
}

TGPRectF RectFToLTRB(const TGPRectF& R)
{
    // The result carries the right and bottom edges in its Width and Height fields, so it must not
    // go into helpers that expect sizes there.
    return TGPRectF{R.X, R.Y, R.X + R.Width, R.Y + R.Height};
}
float RectFRight(const TGPRectF& R)
{
    return R.X + R.Width;
}
float RectFBottom(const TGPRectF& R)
{
    return R.Y + R.Height;
}

TGPRectF& InflateRectF(TGPRectF& R, float Dx, float Dy)
{
    // The centre stays in place: the position moves by the distance and the size grows by twice as
    // much. Width 20 with Dx = 3 becomes 26. Negative distances shrink, and nothing stops the size
    // from falling below 0.
    R.X -= Dx;
    R.Y -= Dy;
    R.Width += 2 * Dx;
    R.Height += 2 * Dy;
    return R;
}

TGPRectF& InflateRectFInt(TGPRectF& R, std::int32_t Dx, std::int32_t Dy)
{
    return InflateRectF(R, float(Dx), float(Dy));
}

TGPRectF InflatedRectF(TGPRectF R, float Dx, float Dy)
{
    // R is a by-value copy, so the caller's rectangle keeps its values; the other by-value
    // variants rely on the same.
    return InflateRectF(R, Dx, Dy);
}
TGPRectF InflatedRectFInt(TGPRectF R, std::int32_t Dx, std::int32_t Dy)
{
    return InflateRectFInt(R, Dx, Dy);
}
TGPRectF DeflateRectF(TGPRectF R, float Dx, float Dy)
{
    return InflateRectF(R, -Dx, -Dy);
}
TGPRectF DeflatedRectFInt(TGPRectF R, std::int32_t Dx, std::int32_t Dy)
{
    // The negation comes after the conversion to float, where even the lowest 32-bit integer can
    // be negated without overflow.
    return InflateRectF(R, -float(Dx), -float(Dy));
}

TGPRectF& OffsetRectF(TGPRectF& R, float Dx, float Dy)
{
    R.X += Dx;
    R.Y += Dy;
    return R;
}

TGPRectF& SetRectFLeft(TGPRectF& R, float X)
{
    // The width is corrected first because it needs the old X; the right edge then stays put. X =
    // 10 and Width = 20 moved to 15 give Width = 15, still ending at 30.
    R.Width -= X - R.X;
    R.X = X;
    return R;
}

TGPRectF& SetRectFTop(TGPRectF& R, float Y)
{
    R.Height -= Y - R.Y;
    R.Y = Y;
    return R;
}

TGPRectF& SetRectFRight(TGPRectF& R, float X)
{
    // The left edge is the fixed one here, so an X to the left of it produces a negative width.
    R.Width = X - R.X;
    return R;
}

TGPRectF& SetRectFBottom(TGPRectF& R, float Y)
{
    R.Height = Y - R.Y;
    return R;
}

TGPRectF& ExtendRectFLeft(TGPRectF& R, float D)
{
    R.X -= D;
    R.Width += D;
    return R;
}

TGPRectF& ExtendRectFTop(TGPRectF& R, float D)
{
    R.Y -= D;
    R.Height += D;
    return R;
}

TGPRectF& ExtendRectFRight(TGPRectF& R, float D)
{
    R.Width += D;
    return R;
}

TGPRectF& ExtendRectFBottom(TGPRectF& R, float D)
{
    R.Height += D;
    return R;
}

TGPRectF& CutRectFTop(TGPRectF& R, float D)
{
    // The bottom edge stays where it is. A cut larger than the height leaves a negative height.
    R.Y += D;
    R.Height -= D;
    return R;
}

TGPRectF& CenterRectFAt(TGPRectF& R, const TGPPointF& P)
{
    R.X = P.X - R.Width / 2;
    R.Y = P.Y - R.Height / 2;
    return R;
}

TGPRectF AlignRectF(const TGPRectF& Outer, const TGPRectF& Inner, std::uint8_t HAlign, std::uint8_t VAlign)
{
    // Values other than 1 (centred) and 2 (far edge) keep this near-edge position. An Inner larger
    // than Outer is not shrunk: when centred it sticks out equally on both sides.
    TGPRectF r{Outer.X, Outer.Y, Inner.Width, Inner.Height};
    if (HAlign == 1)
        r.X = Outer.X + (Outer.Width - Inner.Width) / 2;
    else if (HAlign == 2)
        r.X = Outer.X + Outer.Width - Inner.Width;
    if (VAlign == 1)
        r.Y = Outer.Y + (Outer.Height - Inner.Height) / 2;
    else if (VAlign == 2)
        r.Y = Outer.Y + Outer.Height - Inner.Height;
    return r;
}

namespace {

// Width and height of the fitted rectangle, in double; false when the source has no aspect
// ratio (an empty source) or the target has no area, so that no NaN and no rectangle larger
// than the target reaches the callers.
bool FitSize(double sw, double sh, double tw, double th, double& w, double& h)
{
    // The negated comparisons also reject NaN, which would slip through a test such as sw <= 0.
    if (!(sw > 0) || !(sh > 0) || !std::isfinite(sw / sh) || !(tw > 0) || !(th > 0))
        return false;
    const double r = sw / sh;
    // A target relatively wider than the source is limited by its height, otherwise by its width.
    // A 400 by 200 source in a 100 by 100 target has r = 2 against 1, so w = 100 and h = 50.
    if (tw / th >= r) {
        h = th;
        w = r * th;
    } else {
        w = tw;
        h = tw / r;
    }
    return std::isfinite(w) && std::isfinite(h);
}

} // namespace

TGPRectF FitRectF(const TGPRectF& Source, const TGPRectF& Target)
{
    double w = 0, h = 0;
    // Without a usable fit the result is an empty rectangle at the target's centre, so callers
    // still get a sensible position.
    if (!FitSize(Source.Width, Source.Height, Target.Width, Target.Height, w, h))
        return TGPRectF{Target.X + Target.Width / 2, Target.Y + Target.Height / 2, 0, 0};
    return TGPRectF{float(Target.X + (Target.Width - w) / 2), float(Target.Y + (Target.Height - h) / 2), float(w),
                    float(h)};
}

TGPRect FitRect(const TGPRect& Source, const TGPRect& Target)
{
    double w = 0, h = 0;
    if (!FitSize(Source.Width, Source.Height, Target.Width, Target.Height, w, h))
        return TGPRect{GpClamp32(Target.X + std::int64_t(GpRound(Target.Width / 2.0))),
                       GpClamp32(Target.Y + std::int64_t(GpRound(Target.Height / 2.0))), 0, 0};
    // Offset and size are rounded on their own: a 3 by 1 source in a 10 by 10 target has h = 3.33
    // and a top offset of 3.33, which both become 3.
    return TGPRect{GpClamp32(Target.X + std::int64_t(GpRound((Target.Width - w) / 2))),
                   GpClamp32(Target.Y + std::int64_t(GpRound((Target.Height - h) / 2))), GpRound(w), GpRound(h)};
}

TGPPointF RectFCenter(const TGPRectF& R)
{
    return TGPPointF{R.X + R.Width / 2, R.Y + R.Height / 2};
}

bool PtInRectF(const TGPRectF& R, const TPoint& P)
{
    // All four edges count as inside, so a point on the border shared by two adjoining rectangles
    // hits both.
    return R.X <= P.X && P.X <= R.X + R.Width && R.Y <= P.Y && P.Y <= R.Y + R.Height;
}

bool RectFInside(const TGPRectF& Inner, const TGPRectF& Outer)
{
    // Touching edges are allowed, so a rectangle lies inside itself.
    return Inner.X >= Outer.X && Inner.Y >= Outer.Y && Inner.X + Inner.Width <= Outer.X + Outer.Width
        && Inner.Y + Inner.Height <= Outer.Y + Outer.Height;
}

TGPRectF RotatedRectFBounds(const TGPRectF& R, double Angle)
{
    const TGPPointF c = RectFCenter(R);
    // The extremes of a turned rectangle are at its corners, so four points suffice. A 4 by 2
    // rectangle turned by a quarter turn gets bounds 2 by 4 about the same centre.
    const TGPPointF corners[4] = {
        {R.X, R.Y}, {R.X + R.Width, R.Y}, {R.X + R.Width, R.Y + R.Height}, {R.X, R.Y + R.Height}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const TGPPointF p = RotatePoint(c, corners[i], Angle);
        // The first corner seeds the extremes; starting from 0 would wrongly pull the origin into
        // the bounds.
        if (i == 0) {
            minX = maxX = p.X;
            minY = maxY = p.Y;
        } else {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
    }
    return TGPRectF{minX, minY, maxX - minX, maxY - minY};
}

TGPPointF& SetPointF(TGPPointF& P, float X, float Y)
{
    P.X = X;
    P.Y = Y;
    return P;
}

TGPPointF AddPointF(const TGPPointF& A, const TGPPointF& B)
{
    return TGPPointF{A.X + B.X, A.Y + B.Y};
}

double PointAngle(const TGPPointF& From, const TGPPointF& To)
{
    const double dx = double(To.X) - From.X;
    const double dy = double(To.Y) - From.Y;
    // The angle is in radians from -pi to pi, growing clockwise on screen as y points down. With
    // dx = 0 the answer is set by hand, and two equal points give -pi / 2.
    if (dx != 0)
        return std::atan2(dy, dx);
    return dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
}

float PointDistance(const TGPPointF& A, const TGPPointF& B)
{
    return float(std::hypot(double(B.X) - A.X, double(B.Y) - A.Y));
}

bool PointNear(const TGPPointF& A, const TGPPointF& B, float MaxDistance)
{
    return PointDistance(A, B) <= MaxDistance;
}

TGPPointF RotatePoint(const TGPPointF& Centre, const TGPPointF& P, double Angle)
{
    // Callers turning many points by one angle can compute the cosine and sine once and use
    // RotatePointBy directly.
    return RotatePointBy(Centre, P, std::cos(Angle), std::sin(Angle));
}

TGPPointF RotatePointBy(const TGPPointF& Centre, const TGPPointF& P, double Cos, double Sin)
{
    // Working in double relative to the centre delays rounding to the final conversion. About the
    // origin, Cos = 0 and Sin = 1 take (1, 0) to (0, 1).
    const double dx = double(P.X) - Centre.X, dy = double(P.Y) - Centre.Y;
    return TGPPointF{float(Centre.X + Cos * dx - Sin * dy), float(Centre.Y + Sin * dx + Cos * dy)};
}
