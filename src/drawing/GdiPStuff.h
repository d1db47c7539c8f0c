#pragma once
// Float geometry of all drawing code: makers of points and rectangles (every maker takes its
// arguments in the order of the record's fields, X before Y), conversions between the float,
// integer and edge forms, and the small rectangle and point operations renderers share.
// Angles of the point operations are radians; in the y-down drawing coordinates a positive
// angle turns clockwise on screen.
#include "platform/gdiplus/GpTypes.h"

// --- makers and conversions ------------------------------------------------------------------

TGPPointF MakePointF(float X, float Y);
TGPPointF MakeGPPointF(float X, float Y);
TGPPoint MakePoint(std::int32_t X, std::int32_t Y);
TGPPointF MakePointFFromInt(std::int32_t X, std::int32_t Y);
TGPPoint PointFToPoint(const TGPPointF& P);
TGPSizeF MakeSizeF(float Width, float Height);
TCharacterRange MakeCharacterRange(std::int32_t First, std::int32_t Length);

// A negative width or height moves X or Y by it and is stored positive.
TGPRectF MakeRectF(float X, float Y, float Width, float Height);
TGPRect MakeRect(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height);
TGPRectF MakeRectFLTRB(float Left, float Top, float Right, float Bottom);

// Not normalised: a second point above or left of the first gives a negative size.
TGPRectF PointsToRectF(const TPoint& TopLeft, const TPoint& BottomRight);
TGPRectF RectToRectF(const TRect& R);
TGPRect RectToGPRect(const TRect& R);
TGPRectF GPRectToRectF(const TGPRect& R);
TGPRect RectFToGPRect(const TGPRectF& R);
TRect GPRectToRect(const TGPRect& R);
TRect RectFToRect(const TGPRectF& R);
// X, Y, X + Width, Y + Height carried in the four fields.
TGPRectF RectFToLTRB(const TGPRectF& R);
float RectFRight(const TGPRectF& R);
float RectFBottom(const TGPRectF& R);

// --- rectangle operations (the in-place ones return their argument for chaining) -------------

TGPRectF& InflateRectF(TGPRectF& R, float Dx, float Dy);
TGPRectF& InflateRectFInt(TGPRectF& R, std::int32_t Dx, std::int32_t Dy);
TGPRectF InflatedRectF(TGPRectF R, float Dx, float Dy);
TGPRectF InflatedRectFInt(TGPRectF R, std::int32_t Dx, std::int32_t Dy);
TGPRectF DeflateRectF(TGPRectF R, float Dx, float Dy);
TGPRectF DeflatedRectFInt(TGPRectF R, std::int32_t Dx, std::int32_t Dy);
TGPRectF& OffsetRectF(TGPRectF& R, float Dx, float Dy);
TGPRectF& SetRectFLeft(TGPRectF& R, float X);
TGPRectF& SetRectFTop(TGPRectF& R, float Y);
TGPRectF& SetRectFRight(TGPRectF& R, float X);
TGPRectF& SetRectFBottom(TGPRectF& R, float Y);
TGPRectF& ExtendRectFLeft(TGPRectF& R, float D);
TGPRectF& ExtendRectFTop(TGPRectF& R, float D);
TGPRectF& ExtendRectFRight(TGPRectF& R, float D);
TGPRectF& ExtendRectFBottom(TGPRectF& R, float D);
TGPRectF& CutRectFTop(TGPRectF& R, float D);
TGPRectF& CenterRectFAt(TGPRectF& R, const TGPPointF& P);
// Inner's size placed in Outer: HAlign 0 left, 1 centre, 2 right; VAlign 0 top, 1 middle, 2 bottom.
TGPRectF AlignRectF(const TGPRectF& Outer, const TGPRectF& Inner, std::uint8_t HAlign, std::uint8_t VAlign);
// The largest rectangle of Source's aspect ratio inside Target, centred in it.
TGPRectF FitRectF(const TGPRectF& Source, const TGPRectF& Target);
TGPRect FitRect(const TGPRect& Source, const TGPRect& Target);
TGPPointF RectFCenter(const TGPRectF& R);
// All four edges belong to the rectangle.
bool PtInRectF(const TGPRectF& R, const TPoint& P);
bool RectFInside(const TGPRectF& Inner, const TGPRectF& Outer);
TGPRectF RotatedRectFBounds(const TGPRectF& R, double Angle);

// --- point operations ------------------------------------------------------------------------

TGPPointF& SetPointF(TGPPointF& P, float X, float Y);
TGPPointF AddPointF(const TGPPointF& A, const TGPPointF& B);
// atan2 of the direction; a vertical direction gives +pi/2 downwards and -pi/2 otherwise, so
// equal points give -pi/2.
double PointAngle(const TGPPointF& From, const TGPPointF& To);
float PointDistance(const TGPPointF& A, const TGPPointF& B);
bool PointNear(const TGPPointF& A, const TGPPointF& B, float MaxDistance);
TGPPointF RotatePoint(const TGPPointF& Centre, const TGPPointF& P, double Angle);
