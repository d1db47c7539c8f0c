/*
 * Paints effects around paths and text: outlines, extrusions, glows, shadows and shaped
 * backgrounds behind lines. Most of them draw the same path repeatedly with changing width, offset
 * or alpha, the layers farthest back first, so that later ones cover them. Blurred shadows and
 * line backgrounds are composed in a TOffscreenArea, whose graphics accepts the caller's world
 * coordinates, and the finished bitmap is then drawn into the same rectangle. Routines that change
 * the graphics' clip, transform or quality save its state first and restore it on return. Nothing
 * is kept between calls.
 */
#include "drawing/GdiPEffects.h"

#include "drawing/BitmapEffects.h"
#include "drawing/GdiPStuff.h"

#include <algorithm>
#include <cmath>

namespace {

// Strokes and copies one effect draws at most: widths and depths come from stored settings.
constexpr int MaxSteps = 4096;
// Pixels of an off-screen bitmap at most; larger areas are drawn at a lower resolution.
constexpr double MaxBitmapPixels = 16.0 * 1024 * 1024;

// The settings of every routine that strokes.
void SetStrokeQuality(TGPGraphics& graphics)
{
    graphics.SetSmoothingMode(TSmoothingMode::AntiAlias);
    graphics.SetInterpolationMode(TInterpolationMode::HighQualityBicubic);
}

void SetRoundJoins(TGPPen& pen)
{
    pen.SetLineJoin(TLineJoin::Round);
}

void SetMitredJoins(TGPPen& pen)
{
    // The limit compares the mitre's length with the pen width, which is 1 / sin(angle / 2). It
    // reaches 2 at 60 degrees, so sharper corners are cut off instead of growing long spikes.
    pen.SetMiterLimit(2.0f);
    pen.SetLineJoin(TLineJoin::MiterClipped);
}

ARGB WithAlpha(ARGB color, unsigned alpha)
{
    // Only the low byte of alpha survives: 256 would become 0. A caller that counts alpha upwards
    // has to cap it at 255 first.
    return (color & 0x00FFFFFF) | (ARGB(alpha & 0xFF) << 24);
}

// The offset of a direction: 0 bottom-right, 1 bottom-left, 2 top-left, 3 top-right.
TGPPointF DirectionOffset(int direction, float distance)
{
    // Values outside 1 to 3 mean bottom-right. A negative distance points to the opposite corner,
    // which DrawExtrusion uses to step back towards the path.
    switch (direction) {
    case 1: return {-distance, distance};
    case 2: return {-distance, -distance};
    case 3: return {distance, -distance};
    default: return {distance, distance};
    }
}

// The part of area (world units) that can show on the graphics, on area's grid of whole units:
// an area far larger than what shows (a field of metres seen in a small window) makes its
// picture of that part alone, at the resolution the whole would have had. False when none of it
// shows; area stays as it is when the graphics cannot tell what shows or it is not much larger.
bool ShownPartOf(const TGPGraphics& graphics, TGPRectF& area)
{
    TGPRectF shown;
    if (graphics.GetVisibleClipBounds(shown) != TStatus::Ok || !std::isfinite(shown.X) || !std::isfinite(shown.Y)
        || !std::isfinite(shown.Width) || !std::isfinite(shown.Height))
        return true;
    const double areaSize = double(area.Width) * area.Height, shownSize = double(shown.Width + 2) * (shown.Height + 2);
    // Trimming starts when the area is more than four times what shows. The negated comparison
    // also leaves the area as it is when a size is NaN.
    if (!(areaSize > 4 * shownSize))
        return true;
    // A unit more on each side: the picture is smoothed where it is drawn.
    const double left = std::max<double>(area.X, area.X + std::floor(shown.X - area.X) - 1);
    // Whole units are counted from the area's own corner, not from 0. With area.Y 0.5 and shown.Y
    // 10.2 the distance 9.7 gives 9, less 1 is 8, so top is 8.5. The picture's grid therefore does
    // not shift while the visible part scrolls, and max and min keep the result inside the area.
    const double top = std::max<double>(area.Y, area.Y + std::floor(shown.Y - area.Y) - 1);
    const double right = std::min<double>(area.X + area.Width, area.X + std::ceil(shown.X + shown.Width - area.X) + 1);
    const double bottom =
        std::min<double>(area.Y + area.Height, area.Y + std::ceil(shown.Y + shown.Height - area.Y) + 1);
    if (!(right > left && bottom > top))
        return false;
    area = TGPRectF{float(left), float(top), float(right - left), float(bottom - top)};
    return true;
}

} // namespace

bool TOffscreenArea::Make(const TGPRectF& rect, ARGB clearColor)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(rect.Width > 0 && rect.Height > 0) || !std::isfinite(rect.Width) || !std::isfinite(rect.Height))
        return false;
    // The root spreads the reduction over both sides. An area of 8192 by 8192 has four times the
    // permitted pixels, so the scale is 0.5 and the bitmap 4096 by 4096.
    const double scale = std::min(1.0, std::sqrt(MaxBitmapPixels / (double(rect.Width) * rect.Height)));
    // Long thin areas can keep within the pixel limit and still be too long: 100000 by 10 has a
    // scale of 1, and its width is cut to 16384 here.
    constexpr double MaxSide = 16384;
    const int w = int(std::clamp(std::ceil(rect.Width * scale), 1.0, MaxSide));
    const int h = int(std::clamp(std::ceil(rect.Height * scale), 1.0, MaxSide));
    Bitmap = std::make_unique<TGPBitmap>(w, h, TPixelFormat::Format32bppARGB);
    // A transparent colour is written straight into the pixels: painting would drop it.
    if (AlphaOf(clearColor) == 0)
        ClearBitmapTransparent(Bitmap.get(), clearColor);
    Graphics = TMyGraphics::CreateBitmap(Bitmap.get());
    if (AlphaOf(clearColor) != 0)
        Graphics->Clear(clearColor);
    Graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    // The factors come from the final bitmap size, not from scale, because rounding up and
    // clamping can change each side differently. The whole rect thus fills the whole bitmap.
    Graphics->ScaleTransform(float(w / rect.Width), float(h / rect.Height));
    // Applied to points before the scaling, so the rect's top-left corner lands on pixel 0, 0 and
    // callers draw with unchanged coordinates.
    Graphics->TranslateTransform(-rect.X, -rect.Y);
    return true;
}

void AddPetalPath(const TGPRectF& rect, const TGPPointF& centre, TGPGraphicsPath& path, double angle)
{
    const float x = rect.X, y = rect.Y, w = rect.Width, h = rect.Height;
    const TGPPointF top{x + w / 2, y};
    const TGPPointF bottom{x + w / 2, y + h};
    // Two curves, down the left side and back up the right. The control points lie outside the
    // rect so that the curves just reach its edges: halfway down, the left one is at a quarter of
    // x + w/2 plus three quarters of x - w/6, which is x.
    TGPPointF pts[8] = {
        top,    {x - w / 6, y + h / 2},         {x - w / 6, y + h / 2},     bottom,
        bottom, {x + w + w / 6, y + h + h / 4}, {x + w + w / 6, y - h / 4}, top,
    };
    // The points are turned instead of the path, since the path may already hold other figures
    // that must stay where they are.
    if (angle != 0)
        for (TGPPointF& p : pts)
            p = RotatePoint(centre, p, angle);
    // Keeps the petal from being joined by a line to a figure still open in the path.
    path.StartFigure();
    path.AddBezier(pts[0], pts[1], pts[2], pts[3]);
    path.AddBezier(pts[4], pts[5], pts[6], pts[7]);
    path.CloseFigure();
}

void DrawDoubleOutline(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB outerColor, bool rounded,
                       float innerWidth, float outerWidth, ARGB innerColor)
{
    TSavedState saved(graphics);
    SetStrokeQuality(graphics);
    // A pen straddles the path, so widths are doubled to reach the full distance on each side.
    // With outerWidth 2 and innerWidth 3, the first stroke reaches 5 and the second covers it up
    // to 2, which leaves innerColor visible from 2 to 5. The wide stroke has to come first.
    TGPPen pen(innerColor, 2 * (outerWidth + innerWidth));
    if (rounded)
        SetRoundJoins(pen);
    else
        SetMitredJoins(pen);
    graphics.DrawPath(&pen, &path);
    pen.SetColor(outerColor);
    pen.SetWidth(2 * outerWidth);
    graphics.DrawPath(&pen, &path);
}

void DrawExtrusion(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, int direction, bool soft,
                   float depth)
{
    // Ceil(depth) copies; a depth that is not above 0 has none.
    const int copies = depth > 0 ? int(std::min(std::ceil(double(depth)), double(MaxSteps))) : 0;
    if (copies == 0)
        return;
    TSavedState saved(graphics);
    SetStrokeQuality(graphics);
    // The farthest copy is drawn first and the nearer ones cover it. A depth of 2.5 gives three
    // copies, at distances 2.5, 1.5 and 0.5.
    const TGPPointF start = DirectionOffset(direction, float(std::min(double(depth), double(copies))));
    const TGPPointF step = DirectionOffset(direction, -1);
    graphics.TranslateTransform(start.X, start.Y);
    // The alpha step of soft copies; below a depth of 1 it would exceed a byte.
    const unsigned alphaStep = unsigned(std::min(GpRound(255.0 / std::min(double(depth), double(MaxSteps))), 255));
    // The farthest soft copy is the faintest. At a depth of 2.5 the step is 102, so the alphas run
    // 102, 204, 255.
    unsigned alpha = alphaStep;
    TGPSolidBrush brush(soft ? WithAlpha(color, alpha) : color);
    for (int i = 0; i < copies; ++i) {
        graphics.FillPath(&brush, &path);
        graphics.TranslateTransform(step.X, step.Y);
        if (soft) {
            // Capped because WithAlpha would wrap a larger value round to a faint one.
            alpha = std::min(alpha + alphaStep, 255u);
            brush.SetColor(WithAlpha(color, alpha));
        }
    }
}

void DrawPathGlow(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, float width)
{
    const int n = width > 0 ? int(std::min(std::ceil(double(width)), double(MaxSteps))) : 0;
    // Also catches a width of NaN, and keeps n from being 0 in the division below.
    if (n == 0)
        return;
    TSavedState saved(graphics);
    SetStrokeQuality(graphics);
    TGPPen pen(WithAlpha(color, unsigned(597 / n)), 1);
    SetRoundJoins(pen);
    // The strokes lie on top of each other: the middle is covered by every one and the rim by the
    // widest alone, so the glow fades outwards. A width of 3 draws strokes 1, 2 and 3 wide and
    // reaches 1.5 to each side.
    for (int i = 1; i <= n; ++i) {
        pen.SetWidth(float(i));
        graphics.DrawPath(&pen, &path);
    }
}

void DrawHaloString(TGPGraphics& graphics, const QString& text, const TGPFontFamily& family, float size, int style,
                    const TGPStringFormat* format, const TGPRectF& layoutRect, int haloWidth, ARGB haloColor,
                    ARGB textColor)
{
    TGPGraphicsPath path;
    // Halo and letters are drawn from this one outline so that they match exactly. If it cannot be
    // built, nothing is painted.
    if (path.AddString(text, &family, style, size, layoutRect, format) != TStatus::Ok)
        return;
    DrawPathGlow(graphics, path, haloColor, float(haloWidth));
    TSavedState saved(graphics);
    // DrawPathGlow has restored the state it found, so the quality must be set again for the
    // letters.
    SetStrokeQuality(graphics);
    TGPSolidBrush brush(textColor);
    graphics.FillPath(&brush, &path);
}

void DrawGlowRings(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, bool keepRoundJoins,
                   float coreFraction, float width)
{
    if (!(width > 0))
        return;
    const float core = coreFraction * width;
    // One ring for each unit between the core and the full width. Width 10 with a coreFraction of
    // 0.4 gives a core of 4 and 6 rings, whose pens are 8, 10 and so on up to 18 wide. A fraction
    // of 1 or more leaves no rings, just the core.
    const int n = std::min(GpRound(width - core), MaxSteps);
    TSavedState saved(graphics);
    SetStrokeQuality(graphics);
    if (n > 0) {
        TGPPen pen(WithAlpha(color, AlphaOf(color) / unsigned(n)), 1);
        SetRoundJoins(pen);
        for (int i = 0; i < n; ++i) {
            pen.SetWidth(2 * core + 2 * float(i));
            graphics.DrawPath(&pen, &path);
        }
    }
    // Drawn after the rings so that the core shows in the full colour.
    if (core > 0) {
        TGPPen pen(color, 2 * core);
        if (keepRoundJoins)
            SetRoundJoins(pen);
        else
            pen.SetLineJoin(TLineJoin::Bevel);
        graphics.DrawPath(&pen, &path);
    }
}

void DrawGlowLine(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB lineColor, bool rounded, float glowWidth,
                  float lineWidth, ARGB glowColor)
{
    // The glow counts from the edge of the line: lineWidth 4 and glowWidth 3 give strokes 4, 6 and
    // 8 wide, and the line itself covers the middle. A glowWidth that rounds to 0 or less draws
    // the line alone.
    const int n = std::min(GpRound(glowWidth), MaxSteps);
    TSavedState saved(graphics);
    SetStrokeQuality(graphics);
    if (n > 0) {
        TGPPen pen(WithAlpha(glowColor, AlphaOf(glowColor) / unsigned(n)), 1);
        SetRoundJoins(pen);
        for (int i = 0; i < n; ++i) {
            pen.SetWidth(lineWidth + 2 * float(i));
            graphics.DrawPath(&pen, &path);
        }
    }
    if (lineWidth > 0) {
        TGPPen pen(lineColor, lineWidth);
        if (rounded)
            SetRoundJoins(pen);
        else
            pen.SetLineJoin(TLineJoin::Bevel);
        graphics.DrawPath(&pen, &path);
    }
}

void OuterFiguresOnly(const TGPGraphics& graphics, const TGPGraphicsPath& path, TGPGraphicsPath& outPath)
{
    outPath.Reset();
    outPath.SetFillMode(path.GetFillMode());
    TGPGraphicsPathIterator groups(&path);
    TGPGraphicsPath group;
    // Markers divide the path into groups, and figures are compared within their own group.
    while (groups.NextMarker(&group) > 0) {
        TGPGraphicsPathIterator figures(&group);
        TGPGraphicsPath figure;
        // The union of a figure with the one before it equals that one when every pixel of
        // the figure lies in it.
        std::vector<TGPRectF> previous;
        bool first = true;
        bool closed = false;
        bool any = false;
        while (figures.NextSubpath(&figure, closed) > 0) {
            // Containment is judged on the pixels the figure covers on this graphics, so the
            // outcome can depend on its transform and resolution.
            std::vector<TGPRectF> pixels = RegionScansOn(graphics, TGPRegion(&figure));
            if (first || !ScansInside(pixels, previous)) {
                outPath.AddPath(figure, false);
                any = true;
            }
            // The next figure is measured against this one even when this one was dropped. Of
            // three nested figures, the second falls inside the first and the third inside the
            // second, so the first remains.
            previous = std::move(pixels);
            first = false;
        }
        // Carries the grouping over to outPath, without a marker for a group that added nothing.
        if (any)
            outPath.SetMarker();
    }
}

void DrawOversized(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, bool outerFiguresOnly, bool rounded,
                   float width)
{
    TSavedState saved(graphics);
    SetStrokeQuality(graphics);
    TGPGraphicsPath outer;
    // Points at the caller's path or at the local outer, which therefore has to live until the
    // last drawing call.
    const TGPGraphicsPath* shape = &path;
    if (outerFiguresOnly) {
        OuterFiguresOnly(graphics, path, outer);
        shape = &outer;
    }
    // Stroke and fill share one colour and merge into a larger shape. A width of 6 enlarges it by
    // 3 on each side, since the other half of the stroke lies inside.
    if (width > 0) {
        TGPPen pen(color, width);
        if (rounded)
            SetRoundJoins(pen);
        else
            SetMitredJoins(pen);
        graphics.DrawPath(&pen, shape);
    }
    TGPSolidBrush brush(color);
    graphics.FillPath(&brush, shape);
}

void DrawOffsetShadow(TGPGraphics& graphics, const TGPGraphicsPath& path, bool soft, ARGB color, float dx, float dy)
{
    TGPGraphicsPath copy(path);
    // The colour's own alpha is replaced: 96 is the strength of a hard shadow and the upper end
    // for a soft one.
    TGPSolidBrush brush(WithAlpha(color, 96));
    if (!soft) {
        TGPMatrix move;
        move.Translate(dx, dy);
        copy.Transform(&move);
        graphics.FillPath(&brush, &copy);
        return;
    }
    // The smaller offset sets the number of copies. For dx 6 and dy 4 there are 4 copies, at (6,
    // 4), (5, 3), (4, 2) and (3, 1), with alphas 24, 48, 72 and 96, so the shadow grows denser
    // towards the path.
    const double smaller = std::min(std::fabs(double(dx)), std::fabs(double(dy)));
    const int n = smaller >= 0.5 ? std::min(GpRound(smaller), MaxSteps) : 0;
    if (n == 0)
        return; // too close to the path for a soft shadow
    const unsigned step = 96u / unsigned(n);
    float ox = dx, oy = dy;
    auto towardsZero = [](float v) { return v > 1 ? v - 1 : (v < 1 ? v + 1 : v); };
    for (int i = 1; i <= n; ++i) {
        TGPGraphicsPath moved(path);
        TGPMatrix move;
        move.Translate(ox, oy);
        moved.Transform(&move);
        brush.SetColor(WithAlpha(color, unsigned(i) * step));
        graphics.FillPath(&brush, &moved);
        ox = towardsZero(ox);
        oy = towardsZero(oy);
    }
}

void DrawDropShadow(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, bool soft, int direction,
                    float offset, float rotation)
{
    TSavedState saved(graphics);
    const TGPPointF d = DirectionOffset(direction, offset);
    TGPMatrix turn;
    if (rotation != 0)
        turn.Rotate(-rotation);
    TGPGraphicsPath inner(path);
    // The excluded shape is one unit smaller than the path, so the shadow runs slightly under the
    // edge and leaves no bright seam there.
    InflatePath(inner, -1);
    inner.Transform(&turn);
    // Stays in force for both kinds of shadow below, which keeps the inside of the shape free of
    // shadow. The saved state removes it at the end.
    graphics.SetClip(&inner, TCombineMode::Exclude);
    TGPGraphicsPath shadow(path);
    shadow.Transform(&turn);
    TGPMatrix move;
    move.Translate(d.X, d.Y);
    // Moving comes after turning, so the shadow falls in the same direction whatever the rotation
    // is.
    shadow.Transform(&move);
    if (!soft) {
        TGPSolidBrush brush(color);
        graphics.FillPath(&brush, &shadow);
        return;
    }
    TGPRectF bounds;
    shadow.GetBounds(bounds);
    const float grow = std::fabs(offset);
    // The margin gives the blur room to run out instead of ending at a hard edge.
    const TGPRectF area = InflatedRectF(bounds, grow, grow);
    TOffscreenArea bitmap;
    // The background is the shadow's own colour at alpha 0, so blurring does not mix another
    // colour into the soft edge.
    if (!bitmap.Make(area, WithAlpha(color, 0)))
        return;
    TGPSolidBrush brush(color);
    bitmap.Graphics->FillPath(&brush, &shadow);
    // The graphics is released before the blur works on the bitmap's pixels.
    bitmap.Graphics.reset();
    BlurBitmap(bitmap.Bitmap.get(), 3);
    graphics.DrawImage(bitmap.Bitmap.get(), area);
}

void FillFadingArea(TGPGraphics& graphics, const TGPGraphicsPath& path, float fadeWidth, ARGB color)
{
    TGPRectF b;
    path.GetBounds(b);
    if (!(b.Width > 0 && b.Height > 0))
        return; // a flat area has no centre to fade towards
    TGPPathGradientBrush brush(&path);
    // Position 0 is the outline, fully transparent, and 1 the centre, at nine tenths of the
    // colour's alpha: 200 becomes 180.
    const ARGB colors[2] = {0x00FFFFFF, WithAlpha(color, unsigned(GpRound(0.9 * AlphaOf(color))))};
    const float positions[2] = {0, 1};
    brush.SetInterpolationColors(colors, positions, 2);
    // The focus scale is the share of each side that keeps the centre colour. Bounds of 100 by 20
    // with a fadeWidth of 10 give 0.9 and 0.5, so the fade is 5 wide at every edge. A fadeWidth
    // beyond the side gives 0, a fade right to the centre.
    const float sx = std::clamp(1 - fadeWidth / b.Width, 0.0f, 1.0f);
    const float sy = std::clamp(1 - fadeWidth / b.Height, 0.0f, 1.0f);
    brush.SetFocusScales(std::isfinite(sx) ? sx : 0, std::isfinite(sy) ? sy : 0);
    graphics.FillPath(&brush, &path);
}

void DrawLineArea(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& lineRect, ARGB color,
                  float horzOverhang, float vertOverhang, float fadeWidth, int form, float formSize)
{
    TGPRectF r = InflatedRectF(lineRect, horzOverhang, vertOverhang);
    const float s = formSize;
    const float side = std::min(r.Width, r.Height);
    const float t = side * s / 2; // corner of form 1
    const float g = side * s / 2; // cut of form 2
    const float l = s * r.Height / 2;
    float extra = 0;
    float fieldExtra = 0;
    // extra widens the shape itself, while fieldExtra widens the bitmap it is drawn in. Form 3 at
    // height 20 and size 1 gets 10 on each side for its points, so its straight edges keep the
    // original width. An unknown form stays a plain rectangle.
    switch (form) {
    case 1: extra = t / 4; break;
    case 2: extra = fieldExtra = g / 4; break;
    case 3: extra = fieldExtra = l; break;
    case 4:
        extra = r.Height / 4;
        fieldExtra = l;
        break;
    case 5: fieldExtra = s * r.Height; break;
    default: break;
    }
    // Has to precede the coordinates taken below. The height does not change, so t, g and l remain
    // valid.
    InflateRectF(r, extra, 0);
    const float x = r.X, y = r.Y, right = r.X + r.Width, bottom = r.Y + r.Height, mid = r.Y + r.Height / 2;
    TGPGraphicsPath shape;
    switch (form) {
    case 1: shape.AddRoundRect(r, t / 2, t / 2); break;
    case 2: {
        const TGPPointF pts[] = {{x, y + g},          {x + g, y},          {right - g, y},  {right, y + g},
                                 {right, bottom - g}, {right - g, bottom}, {x + g, bottom}, {x, bottom - g}};
        shape.AddPolygon(pts, 8);
        break;
    }
    case 3: {
        const TGPPointF pts[] = {{x, mid},     {x + l, y},          {right - l, y},
                                 {right, mid}, {right - l, bottom}, {x + l, bottom}};
        shape.AddPolygon(pts, 6);
        break;
    }
    case 4: {
        const float h = r.Height;
        shape.StartFigure();
        shape.AddLine(x + h / 2, y, right - h / 2, y);
        // Both arcs sweep clockwise, this one from top to bottom and the other from bottom to top,
        // so that each starts where the line before it ends.
        shape.AddArc(right - h, y, h, h, 270, 180);
        shape.AddLine(right - h / 2, bottom, x + h / 2, bottom);
        shape.AddArc(x, y, h, h, 90, 180);
        shape.CloseFigure();
        break;
    }
    case 5: {
        // The curve passes through its middle point, so the ends swell by exactly this much, the
        // same amount that fieldExtra added.
        const float bulge = s * r.Height;
        const TGPPointF rightSide[] = {{right, y}, {right + bulge, mid}, {right, bottom}};
        const TGPPointF leftSide[] = {{x, bottom}, {x - bulge, mid}, {x, y}};
        shape.StartFigure();
        shape.AddLine(x, y, right, y);
        shape.AddCurve(rightSide, 3);
        shape.AddLine(right, bottom, x, bottom);
        shape.AddCurve(leftSide, 3);
        shape.CloseFigure();
        break;
    }
    default: shape.AddRectangle(r); break;
    }

    // The bitmap spans the field and not just the line, so parts of the shape beyond the widened
    // field are cut off.
    TGPRectF area = InflatedRectF(fieldRect, horzOverhang, vertOverhang);
    InflateRectF(area, fieldExtra, 0);
    if (!ShownPartOf(graphics, area))
        return;
    TOffscreenArea bitmap;
    if (!bitmap.Make(area, 0x00FFFFFF))
        return;
    if (fadeWidth > 0) {
        FillFadingArea(*bitmap.Graphics, shape, fadeWidth, color);
    } else {
        TGPSolidBrush brush(color);
        bitmap.Graphics->FillPath(&brush, &shape);
    }
    bitmap.Graphics.reset();
    // Drawn into the area as ShownPartOf may have trimmed it, which puts the part exactly where
    // the whole picture would have had it.
    graphics.DrawImage(bitmap.Bitmap.get(), area);
}
