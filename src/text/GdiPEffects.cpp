/*
 * Builds a closed petal from two Bezier curves, a routine that GdiPEffectsStart hands to the
 * drawing layer.
 */
#include "text/GdiPEffects.h"

#include "drawing/GdiPStuff.h"
#include "drawing/PathEffectHooks.h"
#include "platform/gdiplus/Gdiplus.h"

void AddPetalPath(const TGPRectF& rect, const TGPPointF& centre, TGPGraphicsPath& path, double angle)
{
    const float x = rect.X, y = rect.Y, w = rect.Width, h = rect.Height;
    // p[3] equals p[4] and p[7] equals p[0], so the halves meet; with w = 60 the left controls lie
    // 10 outside rect.
    TGPPointF p[8] = {
        {x + w / 2, y},     {x - w / 6, y + h / 2},     {x - w / 6, y + h / 2},     {x + w / 2, y + h},
        {x + w / 2, y + h}, {x + w + w / 6, y + h + h / 4}, {x + w + w / 6, y - h / 4}, {x + w / 2, y},
    };
    if (angle != 0)
        for (TGPPointF& q : p)
            q = RotatePoint(centre, q, angle);
    path.StartFigure();
    path.AddBezier(p[0], p[1], p[2], p[3]);
    path.AddBezier(p[4], p[5], p[6], p[7]);
    path.CloseFigure();
}

void GdiPEffectsStart() { AddPetalPathHook = AddPetalPath; }
