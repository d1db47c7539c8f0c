// Rays, stripes and threads patterns.
#include "base/Basics.h"
#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GPExtPen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternShown.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {


// Turns the point radius to the right of c about c. Angles here are in degrees and RotatePoint
// takes radians, hence the factor.
TGPPointF PolarPoint(const TGPPointF& c, float radius, double angleDeg)
{
    return RotatePoint(c, TGPPointF{c.X + radius, c.Y}, angleDeg * DegToRad);
}

// The arc and ellipse calls take the square round a circle, so every circle about the rays' centre
// goes through here.
TGPRectF CircleSquare(const TGPPointF& c, float radius)
{
    return TGPRectF{c.X - radius, c.Y - radius, 2 * radius, 2 * radius};
}

// Edges of a rectangle counted clockwise from the top; the corner that follows each edge.
enum TEdge { eTop = 0, eRight = 1, eBottom = 2, eLeft = 3 };

// The default case serves eLeft, whose following corner is the top left one, where the clockwise
// count starts again.
TGPPointF CornerAfter(const TGPRectF& r, int edge)
{
    switch (edge) {
    case eTop: return TGPPointF{r.X + r.Width, r.Y};
    case eRight: return TGPPointF{r.X + r.Width, r.Y + r.Height};
    case eBottom: return TGPPointF{r.X, r.Y + r.Height};
    default: return TGPPointF{r.X, r.Y};
    }
}

// Where the ray from c at angle leaves r, and on which edge.
TGPPointF RayExit(const TGPRectF& r, const TGPPointF& c, double angleDeg, int& edge)
{
    // The direction has length 1, so tx and ty are distances along the ray to the vertical and the
    // horizontal edge it heads for. The nearer one is where it leaves. In a 200 by 100 rectangle
    // with c in the middle, angle 0 gives tx = 100 and ty infinite, so the exit is the middle of
    // the right edge; angle 90 gives ty = 50 and the middle of the bottom edge.
    const double dx = std::cos(angleDeg * DegToRad), dy = std::sin(angleDeg * DegToRad);
    // A direction this close to parallel counts as never meeting those edges: its distance stays
    // infinite and the other axis decides. The cosine of 90 degrees comes out as a tiny number,
    // not 0, so a plain zero test would not do.
    constexpr double eps = 1e-12;
    double tx = std::numeric_limits<double>::infinity(), ty = tx;
    int ex = eRight, ey = eBottom;
    if (dx > eps) {
        tx = (double(r.X) + r.Width - c.X) / dx;
        ex = eRight;
    } else if (dx < -eps) {
        tx = (double(r.X) - c.X) / dx;
        ex = eLeft;
    }
    if (dy > eps) {
        ty = (double(r.Y) + r.Height - c.Y) / dy;
        ey = eBottom;
    } else if (dy < -eps) {
        ty = (double(r.Y) - c.Y) / dy;
        ey = eTop;
    }
    double t;
    // On an exact tie, a ray through a corner, the left or right edge is reported. The edge
    // matters to AddBorderRun, which starts and stops its corner count on it.
    if (tx <= ty) {
        t = tx;
        edge = ex;
    } else {
        t = ty;
        edge = ey;
    }
    // A point beyond the edge it heads for gives a negative distance; the result is then c itself,
    // not a point behind the ray.
    if (!std::isfinite(t) || t < 0)
        t = 0;
    return TGPPointF{float(c.X + t * dx), float(c.Y + t * dy)};
}

// p1, the corners passed going clockwise from p1's edge to p2's edge, p2. Seen from a point
// inside, one edge spans less than half a turn: two ends on the same edge pass no corner when
// the sector is narrower than that, and all four when it is wider.
void AddBorderRun(const TGPRectF& r, const TGPPointF& c, double s1, double s2, std::vector<TGPPointF>& points)
{
    int e1 = 0, e2 = 0;
    const TGPPointF p1 = RayExit(r, c, s1, e1);
    const TGPPointF p2 = RayExit(r, c, s2, e2);
    points.push_back(p1);
    // Needs s1 <= s2, as the width of the sector settles the case of both ends on one edge.
    if (e1 != e2 || s2 - s1 >= 180) {
        int edge = e1;
        // From the top edge to the bottom edge this adds the top right corner, moves to the right
        // edge, adds the bottom right corner and stops on reaching the bottom. With both ends on
        // one edge it goes right round, four corners.
        for (int guard = 0; guard < 4; ++guard) {
            points.push_back(CornerAfter(r, edge));
            edge = (edge + 1) % 4;
            if (edge == e2)
                break;
        }
    }
    points.push_back(p2);
}

} // namespace

// --- rays -----------------------------------------------------------------------------------------

TPatternRays::TPatternRays()
    : TPatternBasic(pkRays, true), CenterFill(TPatternFill::Create()),
      CenterLine(std::make_unique<TLineStyle>(0xFFFFA500, 1.0f, 0, true)), RayFill(TPatternFill::Create()),
      RayLine(std::make_unique<TLineStyle>(0xFFFFA500, 1.0f, 0, true))
{
}

TPatternRays::~TPatternRays() = default;

std::unique_ptr<TPatternRays> TPatternRays::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternRays>();
    p->ReadFromReader(reader);
    return p;
}

// A source of another kind gives a pattern with the default settings, not null.
std::unique_ptr<TPatternRays> TPatternRays::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternRays>();
    if (auto* s = dynamic_cast<const TPatternRays*>(&source)) {
        // Assign covers the part held by the base class; the fields of this class follow one by
        // one, so a new field must be added here as well as to the reader and the writer.
        // InnerSquare and OuterSquare are left out because Draw sets them.
        p->Assign(*s);
        p->InnerSize = s->InnerSize;
        p->CenterX = s->CenterX;
        p->CenterY = s->CenterY;
        p->RayCount = s->RayCount;
        p->LineWidth = s->LineWidth;
        p->RelWidth = s->RelWidth;
        p->RayStart = s->RayStart;
        p->RayEnd = s->RayEnd;
        p->AutoLength = s->AutoLength;
        p->Peaked = s->Peaked;
        p->AsLines = s->AsLines;
        // Fills and lines are copied as objects of their own, so editing the copy leaves the
        // source alone.
        p->CenterFill = TPatternFill::CreateCopy(*s->CenterFill);
        p->RayFill = TPatternFill::CreateCopy(*s->RayFill);
        p->CenterLine = TLineStyle::CreateCopy(*s->CenterLine);
        p->RayLine = TLineStyle::CreateCopy(*s->RayLine);
    }
    return p;
}

// The values are told apart by their position alone, so the order must match WriteToWriter
// exactly, with the base class part first.
void TPatternRays::ReadFromReader(TReader& reader)
{
    TPatternBasic::ReadFromReader(reader);
    InnerSize = ReadSingle(reader, 0, 0.5f, 0);
    CenterX = ReadSingle(reader, 0, 1, 0.5f);
    CenterY = ReadSingle(reader, 0, 1, 0.5f);
    RayCount = ReadIntIn(reader, 10, 200);
    LineWidth = ReadSingle(reader, 10, 1000, 10);
    RelWidth = ReadSingle(reader, 0.01f, 1, 0.75f);
    RayStart = ReadSingle(reader, 0, 0.5f, 0.1f);
    RayEnd = ReadSingle(reader, 0.5f, 2, 1);
    AutoLength = reader.ReadBoolean();
    Peaked = reader.ReadBoolean();
    AsLines = reader.ReadBoolean();
    CenterFill = TPatternFill::CreateFromReader(reader);
    RayFill = TPatternFill::CreateFromReader(reader);
    CenterLine = TLineStyle::CreateFromReader(reader);
    RayLine = TLineStyle::CreateFromReader(reader);
}

void TPatternRays::WriteToWriter(TWriter& writer) const
{
    TPatternBasic::WriteToWriter(writer);
    writer.WriteFloat(InnerSize);
    writer.WriteFloat(CenterX);
    writer.WriteFloat(CenterY);
    writer.WriteInteger(RayCount);
    writer.WriteFloat(LineWidth);
    writer.WriteFloat(RelWidth);
    writer.WriteFloat(RayStart);
    writer.WriteFloat(RayEnd);
    writer.WriteBoolean(AutoLength);
    writer.WriteBoolean(Peaked);
    writer.WriteBoolean(AsLines);
    CenterFill->WriteToWriter(writer);
    RayFill->WriteToWriter(writer);
    CenterLine->WriteToWriter(writer);
    RayLine->WriteToWriter(writer);
}

// Settings are fractions, so the pattern scales with the rectangle. RayStart is a diameter
// measured against the shorter side: in a 200 by 100 rectangle a RayStart of 0.1 gives R0 = 100 *
// 0.1 / 2 = 5.
TPatternRays::TRayGeometry TPatternRays::GeometryOf(const TGPRectF& rect) const
{
    TRayGeometry g;
    g.Rect = rect;
    const float s = std::min(rect.Width, rect.Height);
    g.C = TGPPointF{rect.X + rect.Width * CenterX, rect.Y + rect.Height * CenterY};
    g.R0 = s * RayStart / 2;
    return g;
}

TGPPointF TPatternRays::BorderPoint(const TRayGeometry& g, double angle)
{
    int edge = 0;
    return RayExit(g.Rect, g.C, angle, edge);
}

// Takes on each axis the side away from the centre, which makes a circle of this radius cover the
// whole rectangle. With the centre at 0.25 and 0.5 of a 200 by 100 rectangle it measures from (50,
// 50) to (200, 100), about 158.
float TPatternRays::FarthestCornerDistance(const TRayGeometry& g, float centerX, float centerY)
{
    const float x = centerX > 0.5f ? g.Rect.X : g.Rect.X + g.Rect.Width;
    const float y = centerY > 0.5f ? g.Rect.Y : g.Rect.Y + g.Rect.Height;
    return PointDistance(g.C, TGPPointF{x, y});
}

// A peaked ray has its tip on the inner circle, in the ray's own direction; otherwise the tip is
// the centre.
TGPPointF TPatternRays::Apex(const TRayGeometry& g, double angle) const
{
    return Peaked ? PolarPoint(g.C, g.R0, angle) : g.C;
}

// Adds one closed figure: a pointed wedge ending in an outer arc, or a piece of a ring when the
// ray starts at the inner circle without a peak. Angles are in degrees, and apexAngle should be
// the middle of the sweep for an even tip.
void TPatternRays::AddWedgePath(const TRayGeometry& g, TGPGraphicsPath& path, float outer, double apexAngle,
                                double start, double sweep) const
{
    const TGPRectF outerSquare = CircleSquare(g.C, outer);
    path.StartFigure();
    // With R0 at 0 the inner arc would have no size, so the pointed form with its tip at the
    // centre takes its place.
    if (Peaked || g.R0 == 0) {
        const TGPPointF apex = Apex(g, apexAngle);
        path.AddLine(apex, PolarPoint(g.C, outer, start));
        path.AddArc(outerSquare, float(start), float(sweep));
        TGPPointF last;
        // The closing side starts from the end the arc really has, so no sliver arises from
        // working that point out a second time.
        path.GetLastPoint(last);
        path.AddLine(last, apex);
    } else {
        path.AddLine(PolarPoint(g.C, g.R0, start), PolarPoint(g.C, outer, start));
        path.AddArc(outerSquare, float(start), float(sweep));
        TGPPointF last;
        path.GetLastPoint(last);
        path.AddLine(last, PolarPoint(g.C, g.R0, start + sweep));
        // The negative sweep runs the inner arc backwards, from the end angle to the start, so the
        // outline goes on from the side just drawn and does not cross itself.
        path.AddArc(CircleSquare(g.C, g.R0), float(start + sweep), float(-sweep));
    }
    path.CloseFigure();
}

// The pointed ray cut off by the rectangle instead of an arc. The outline runs from the tip to the
// border, along it past any corners, and back as the polygon closes.
void TPatternRays::AddClippedSector(const TRayGeometry& g, TGPGraphicsPath& path, double s1, double s2) const
{
    std::vector<TGPPointF> points{Apex(g, (s1 + s2) / 2)};
    AddBorderRun(g.Rect, g.C, s1, s2, points);
    path.AddPolygon(points.data(), int(points.size()));
}

// The same for a ray that starts on the inner circle, so it needs R0 above 0. The inner arc goes
// first and backwards, from s2 to s1, so that it ends where the side at s1 begins.
void TPatternRays::AddClippedRing(const TRayGeometry& g, TGPGraphicsPath& path, double s1, double s2) const
{
    path.StartFigure();
    path.AddArc(CircleSquare(g.C, g.R0), float(s2), float(s1 - s2));
    std::vector<TGPPointF> points{PolarPoint(g.C, g.R0, s1)};
    AddBorderRun(g.Rect, g.C, s1, s2, points);
    points.push_back(PolarPoint(g.C, g.R0, s2));
    path.AddLines(points.data(), int(points.size()));
    path.CloseFigure();
}

// Paints the centre disc first and the rays over it. Each ray is one shape built along angle 0 and
// turned by the transform; only the outlines of rays that run to the border are built at their
// final angle.
void TPatternRays::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (!UsableArea(rect) || RayCount < 1)
        return;
    const TRayGeometry g = GeometryOf(rect);
    const float s = std::min(rect.Width, rect.Height);
    if (InnerSize > 0) {
        const float d = s * InnerSize;
        TGPGraphicsPath circle;
        circle.AddEllipse(TGPRectF{g.C.X - d / 2, g.C.Y - d / 2, d, d});
        CenterFill->FillPath(graphics, rect, circle, false, nullptr);
        if (CenterLine->Enabled) {
            // The pen is shared, so it is set up right before it is used; the rays set it up again
            // for their own line further down.
            CenterLine->ApplyToPen(*SharedExtPen);
            graphics.DrawPath(SharedExtPen, &circle);
        }
    }
    InnerSquare = CircleSquare(g.C, g.R0);
    const double step = 360.0 / RayCount;
    // Rays that cannot reach what the device shows are left out, their colours taken.
    const TShownWorld shown(graphics);
    // Rays as plain strips: a rectangle LineWidth thick from the inner circle to the outer one,
    // turned for each ray. RayLine plays no part in this mode.
    if (AsLines) {
        const float outer = AutoLength ? FarthestCornerDistance(g, CenterX, CenterY) : s * RayEnd / 2;
        OuterSquare = CircleSquare(g.C, outer);
        const float w = LineWidth / 2;
        const TGPPointF strip[4] = {{g.C.X + g.R0, g.C.Y - w},
                                    {g.C.X + outer, g.C.Y - w},
                                    {g.C.X + outer, g.C.Y + w},
                                    {g.C.X + g.R0, g.C.Y + w}};
        TGPGraphicsPath path;
        path.AddPolygon(strip, 4);
        TGPRectF bounds;
        FlattenedPathBounds(path, bounds);
        for (int k = 0; k < RayCount; ++k) {
            if (!shown.MeetsTurned(bounds, g.C, float(k * step))) {
                // Stands for the one fill this ray would have made, so the later rays keep their
                // colours however much of the pattern is in view.
                RayFill->SkipFills(1);
                continue;
            }
            // Limits the turn to this ray. Each angle is counted from 0, so turns left in place
            // would add up.
            TSavedState state(graphics);
            RotateTransformAt(graphics, g.C, float(k * step));
            RayFill->FillPath(graphics, bounds, path, true, nullptr);
        }
        return;
    }
    if (RayLine->Enabled)
        RayLine->ApplyToPen(*SharedExtPen);
    const float penReach = RayLine->Enabled ? PenReach(SharedExtPen) : 0;
    // The share of each step that the ray covers: 10 rays are 36 degrees apart, and a RelWidth of
    // 0.75 makes them 27 degrees wide with gaps of 9.
    const double wedge = step * RelWidth;
    const float outer = AutoLength ? FarthestCornerDistance(g, CenterX, CenterY) : s * RayEnd / 2;
    OuterSquare = CircleSquare(g.C, outer);
    TGPGraphicsPath wedgePath;
    AddWedgePath(g, wedgePath, outer, 0, -wedge / 2, wedge);
    TGPRectF bounds;
    FlattenedPathBounds(wedgePath, bounds);
    // (The flattened bounds lie within a quarter unit of the curves.)
    const TGPRectF reach = GrownRect(bounds, 0.25f + (AutoLength ? 0 : penReach));
    TGPGraphicsPath outline;
    for (int k = 0; k < RayCount; ++k) {
        const double a = k * step;
        if (!shown.MeetsTurned(reach, g.C, float(a))) {
            RayFill->SkipFills(1);
        } else {
            TSavedState state(graphics);
            RotateTransformAt(graphics, g.C, float(a));
            RayFill->FillPath(graphics, bounds, wedgePath, true, nullptr);
            if (!AutoLength && RayLine->Enabled)
                graphics.DrawPath(SharedExtPen, &wedgePath);
        }
        // The border does not turn with the ray, so this outline is built in untransformed
        // coordinates, after the saved state has ended. It is tested apart from the fill, and so
        // is looked at even when the fill was skipped. For ray 1 of 10 at a RelWidth of 0.75 it
        // spans 22.5 to 49.5 degrees.
        if (AutoLength && RayLine->Enabled) {
            if (Peaked || RayStart == 0)
                AddClippedSector(g, outline, a - wedge / 2, a + wedge / 2);
            else
                AddClippedRing(g, outline, a - wedge / 2, a + wedge / 2);
            if (shown.Meets(GrownRect(PointBounds(outline), penReach)))
                graphics.DrawPath(SharedExtPen, &outline);
            // The path is reused and the Add methods append, so without this each ray would draw
            // the outlines before it again.
            outline.Reset();
        }
    }
}

// Gathers the disc and the rays into a single path and paints fill through it, so the fill spans
// the whole rectangle instead of starting afresh on each ray. The pattern's own fills and lines
// are not used.
void TPatternRays::DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill)
{
    if (!UsableArea(rect) || RayCount < 1)
        return;
    const TRayGeometry g = GeometryOf(rect);
    const float s = std::min(rect.Width, rect.Height);
    // Winding keeps areas painted where the disc and the rays overlap; the alternate mode would
    // turn them into holes.
    TGPGraphicsPath path(TFillMode::Winding);
    if (InnerSize > 0) {
        const float d = s * InnerSize;
        path.AddEllipse(TGPRectF{g.C.X - d / 2, g.C.Y - d / 2, d, d});
    }
    const double step = 360.0 / RayCount;
    const float outer = AutoLength ? FarthestCornerDistance(g, CenterX, CenterY) : s * RayEnd / 2;
    if (AsLines) {
        const float w = LineWidth / 2;
        const TGPPointF strip[4] = {{g.C.X + g.R0, g.C.Y - w},
                                    {g.C.X + outer, g.C.Y - w},
                                    {g.C.X + outer, g.C.Y + w},
                                    {g.C.X + g.R0, g.C.Y + w}};
        for (int k = 0; k < RayCount; ++k) {
            TGPPointF turned[4];
            // One path holds all the rays, so the points themselves are turned here, where Draw
            // turns the transform.
            for (int i = 0; i < 4; ++i)
                turned[i] = RotatePoint(g.C, strip[i], k * step * DegToRad);
            path.AddPolygon(turned, 4);
        }
    } else {
        const double wedge = step * RelWidth;
        for (int k = 0; k < RayCount; ++k) {
            const double a = k * step;
            if (AutoLength) {
                if (Peaked || RayStart == 0)
                    AddClippedSector(g, path, a - wedge / 2, a + wedge / 2);
                else
                    AddClippedRing(g, path, a - wedge / 2, a + wedge / 2);
            } else {
                // The tip and the arc both get the ray's real angle, for the same reason.
                AddWedgePath(g, path, outer, a, a - wedge / 2, wedge);
            }
        }
    }
    // The rays' area is the fill's mask, worked out by the drawing layer band by band (a vector
    // page takes it as a clip).
    if (!graphics.PaintThroughPath(path, rect, [&](TGPGraphics& band) { fill.Paint(band, rect); }))
        fill.FillPath(graphics, rect, path);
}

// --- stripes --------------------------------------------------------------------------------------

TPatternStripe::TPatternStripe() : Fill(TPatternFill::Create())
{
}
TPatternStripe::~TPatternStripe() = default;

std::unique_ptr<TPatternStripe> TPatternStripe::CreateCopy(const TPatternStripe& source)
{
    auto s = std::make_unique<TPatternStripe>();
    s->Fill = TPatternFill::CreateCopy(*source.Fill);
    s->Width = source.Width;
    s->Gap = source.Gap;
    return s;
}

// The order must match WriteToWriter below; a slip here would shift everything read after it, the
// other stripes included.
void TPatternStripe::ReadFromReader(TReader& reader)
{
    Width = ReadSingle(reader, 1, 1000, 10);
    Gap = ReadSingle(reader, 0, 1000, 10);
    Fill = TPatternFill::CreateFromReader(reader);
}

void TPatternStripe::WriteToWriter(TWriter& writer) const
{
    writer.WriteFloat(Width);
    writer.WriteFloat(Gap);
    Fill->WriteToWriter(writer);
}

// A new pattern starts with one default stripe, which is why CreateCopy clears the list before it
// adds the source's stripes.
TPatternStripes::TPatternStripes() : TPatternBasic(pkStripes, false)
{
    FStripes.push_back(std::make_unique<TPatternStripe>());
}

TPatternStripes::~TPatternStripes() = default;

std::unique_ptr<TPatternStripes> TPatternStripes::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternStripes>();
    p->ReadFromReader(reader);
    return p;
}

std::unique_ptr<TPatternStripes> TPatternStripes::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternStripes>();
    if (auto* s = dynamic_cast<const TPatternStripes*>(&source)) {
        p->Assign(*s);
        p->FStripes.clear();
        p->CopyStripes(s->FStripes);
        p->Angle = s->Angle;
        p->SameSizes = s->SameSizes;
        p->SameSize = s->SameSize;
        p->SameGaps = s->SameGaps;
        p->SameGap = s->SameGap;
    }
    return p;
}

// The stripe stays owned by the list, so the pointer holds only until that stripe is deleted or
// the list is replaced. An index out of range gives null.
TPatternStripe* TPatternStripes::GetStripe(int index) const
{
    return index >= 0 && index < Count() ? FStripes[std::size_t(index)].get() : nullptr;
}

// Takes over ownership; a null stripe is ignored, so the list holds no empty entries from here.
void TPatternStripes::AddStripe(std::unique_ptr<TPatternStripe> stripe)
{
    if (stripe)
        FStripes.push_back(std::move(stripe));
}

void TPatternStripes::DeleteStripe(int index)
{
    if (index >= 0 && index < Count())
        FStripes.erase(FStripes.begin() + index);
}

// Swaps the owning pointers, not the contents, so pointers handed out by GetStripe go on meaning
// the same stripes.
void TPatternStripes::Exchange(int index1, int index2)
{
    if (index1 >= 0 && index1 < Count() && index2 >= 0 && index2 < Count())
        std::swap(FStripes[std::size_t(index1)], FStripes[std::size_t(index2)]);
}

// Adds to what is already there. The list must belong to another pattern, since adding to FStripes
// while walking it would upset the loop.
void TPatternStripes::CopyStripes(const std::vector<std::unique_ptr<TPatternStripe>>& list)
{
    for (const auto& s : list)
        FStripes.push_back(TPatternStripe::CreateCopy(*s));
}

void TPatternStripes::ReadFromReader(TReader& reader)
{
    TPatternBasic::ReadFromReader(reader);
    const std::int32_t n = ReadEntryCount(reader);
    // Collected apart and moved in once complete, so a read that breaks off by an exception leaves
    // the old stripes in place.
    std::vector<std::unique_ptr<TPatternStripe>> stripes;
    for (std::int32_t i = 0; i < n; ++i) {
        auto s = std::make_unique<TPatternStripe>();
        s->ReadFromReader(reader);
        stripes.push_back(std::move(s));
    }
    FStripes = std::move(stripes);
    Angle = ReadSingle(reader, -180, 180, 45);
    SameSizes = reader.ReadBoolean();
    SameSize = ReadSingle(reader, 10, 1000, 10);
    SameGaps = reader.ReadBoolean();
    SameGap = ReadSingle(reader, 0, 1000, 10);
}

void TPatternStripes::WriteToWriter(TWriter& writer) const
{
    TPatternBasic::WriteToWriter(writer);
    // The count goes first, since ReadFromReader needs it to know where the stripes end and Angle
    // begins.
    writer.WriteInteger(qint64(FStripes.size()));
    for (const auto& s : FStripes)
        s->WriteToWriter(writer);
    writer.WriteFloat(Angle);
    writer.WriteBoolean(SameSizes);
    writer.WriteFloat(SameSize);
    writer.WriteBoolean(SameGaps);
    writer.WriteFloat(SameGap);
}

// --- threads --------------------------------------------------------------------------------------

TPatternThreads::TPatternThreads() : TPatternBasic(pkThreads, false)
{
}

TPatternThreads::~TPatternThreads() = default;

std::unique_ptr<TPatternThreads> TPatternThreads::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternThreads>();
    p->ReadFromReader(reader);
    return p;
}

// Copies the settings only. The texture is not shared: FBrush and FPending stay as the constructor
// left them.
std::unique_ptr<TPatternThreads> TPatternThreads::CreateCopy(const TPatternBasic& source)
{
    auto* s = dynamic_cast<const TPatternThreads*>(&source);
    if (!s)
        return std::make_unique<TPatternThreads>();
    auto p = std::make_unique<TPatternThreads>();
    p->Assign(*s);
    p->Curved = s->Curved;
    p->PatternSize = s->PatternSize;
    p->ThreadCount = s->ThreadCount;
    p->MaxLength = s->MaxLength;
    p->Rotation = s->Rotation;
    p->Deviation = s->Deviation;
    p->Curvature = s->Curvature;
    p->Thickness = s->Thickness;
    p->Spread = s->Spread;
    p->CrossThreads = s->CrossThreads;
    p->Colors = s->Colors;
    return p;
}

void TPatternThreads::ReadFromReader(TReader& reader)
{
    TPatternBasic::ReadFromReader(reader);
    Curved = reader.ReadBoolean();
    PatternSize = ReadIntIn(reader, 64, 1024);
    ThreadCount = ReadIntIn(reader, 50, 10000);
    MaxLength = ReadIntIn(reader, 50, 1000);
    Rotation = ReadSingle(reader, 0, 360, 0);
    Deviation = ReadIntIn(reader, 0, 45);
    Curvature = ReadIntIn(reader, 0, 360);
    Thickness = ReadIntIn(reader, 1, 10);
    Spread = reader.ReadBoolean();
    CrossThreads = reader.ReadBoolean();
    const std::int32_t n = ReadEntryCount(reader);
    TGPColors colours;
    for (std::int32_t i = 0; i < n; ++i) {
        const ARGB c = ReadARGB(reader);
        // Colours beyond the limit are still read and then dropped, so the reader ends up past the
        // whole list.
        if (int(colours.size()) < TPatternFill::MaxColors)
            colours.push_back(c);
    }
    Colors = std::move(colours);
}

void TPatternThreads::WriteToWriter(TWriter& writer) const
{
    TPatternBasic::WriteToWriter(writer);
    writer.WriteBoolean(Curved);
    writer.WriteInteger(PatternSize);
    writer.WriteInteger(ThreadCount);
    writer.WriteInteger(MaxLength);
    writer.WriteFloat(Rotation);
    writer.WriteInteger(Deviation);
    writer.WriteInteger(Curvature);
    writer.WriteInteger(Thickness);
    writer.WriteBoolean(Spread);
    writer.WriteBoolean(CrossThreads);
    writer.WriteInteger(qint64(Colors.size()));
    for (ARGB c : Colors)
        writer.WriteInteger(qint64(c));
}

// An index out of range gives white with alpha 0, which is fully transparent.
ARGB TPatternThreads::GetColor(int index) const
{
    return index >= 0 && index < ColorCount() ? Colors[std::size_t(index)] : 0x00FFFFFF;
}

void TPatternThreads::SetColor(int index, ARGB colour)
{
    if (index >= 0 && index < ColorCount())
        Colors[std::size_t(index)] = colour;
}

void TPatternThreads::AddColor(ARGB colour)
{
    Colors.push_back(colour);
}

void TPatternThreads::DeleteColor(int index)
{
    if (index >= 0 && index < ColorCount())
        Colors.erase(Colors.begin() + index);
}

// Moves one colour and shifts those between by one place. With A B C D, moving 0 to 2 gives B C A
// D, and moving 2 to 0 gives C A B D.
void TPatternThreads::MoveColor(int from, int to)
{
    const int n = ColorCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    if (from < to)
        std::rotate(Colors.begin() + from, Colors.begin() + from + 1, Colors.begin() + to + 1);
    else
        std::rotate(Colors.begin() + to, Colors.begin() + from, Colors.begin() + from + 1);
}

// Needs at least one colour; EnsureTexture returns before any thread is made when the list is
// empty.
ARGB TPatternThreads::RandomColor() const
{
    if (Colors.size() == 1)
        return Colors[0];
    return Colors[std::size_t(SharedRandom().bounded(int(Colors.size())))];
}

namespace {

// A random integer 0..n-1; 0 when n is not positive.
int RandomBelow(int n)
{
    return n > 0 ? int(SharedRandom().bounded(n)) : 0;
}

// Sets one pixel with the colour at a random alpha of 128 to 254; coordinates wrap round.
// Each pixel set uses up one of the budget.
void SetThreadPixel(std::vector<std::uint32_t>& pixels, int size, int x, int y, ARGB colour, std::int64_t& budget)
{
    --budget;
    // The remainder keeps the sign of x, so -3 in a size of 256 stays -3 and is then raised to
    // 253. Threads that leave on one side thus come back on the other, and the tiles join without
    // a seam.
    x %= size;
    if (x < 0)
        x += size;
    y %= size;
    if (y < 0)
        y += size;
    // RandomBelow(127) gives 0 to 126. The new pixel replaces the old one without blending, and
    // the alpha of colour itself is not used.
    const std::uint32_t alpha = 128u + std::uint32_t(RandomBelow(127));
    pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] = (alpha << 24) | (colour & 0x00FFFFFFu);
}

// The points of a line from the start up to, not including, the end (the line walk of the
// platform).
template <class F>
void LineWalk(int x0, int y0, int x1, int y1, std::int64_t& budget, F&& plot)
{
    // Bresenham's walk for all directions, with dy kept negative so that one error value serves
    // both axes. From (0, 0) to (3, 1) it plots (0, 0), (1, 0) and (2, 1). The walk does not lower
    // budget itself; plot has to do that through the same variable.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (!(x == x1 && y == y1) && budget > 0) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

void TPatternThreads::GenerateStraight(std::vector<std::uint32_t>& pixels, int size, std::int64_t& budget) const
{
    // With cross threads each direction gets half: a count of 51 gives 25 and 25.
    const int n = CrossThreads ? ThreadCount / 2 : ThreadCount;
    // The threads are drawn at four times the final size, so lengths are scaled up to match.
    const int length = 4 * MaxLength;
    const double r = Rotation * DegToRad;
    // Turns by Rotation plus a random whole number of degrees below Deviation: 30 and 10 give 30
    // to 39. A Deviation of 0 adds nothing.
    auto turn = [&](TPoint p, TPoint centre) {
        return RotatePointInt(p, centre, double(RandomBelow(Deviation)) * DegToRad + r);
    };
    for (int t = 0; t < n && budget > 0; ++t) {
        const ARGB colour = RandomColor();
        const int x0 = RandomBelow(size), y0 = RandomBelow(size);
        TPoint end = turn(TPoint{x0 + RandomBelow(length), y0}, TPoint{x0, y0});
        // Thickness is made of single lines, each one pixel below the last. With Spread the end is
        // turned again from where the previous line left it, so the turns add up and the strands
        // fan out.
        for (int j = 0; j < Thickness; ++j) {
            LineWalk(x0, y0 + j, end.X, end.Y, budget,
                     [&](int x, int y) { SetThreadPixel(pixels, size, x, y, colour, budget); });
            end.Y += 1;
            if (Spread)
                end = turn(end, TPoint{x0, y0 + j + 1});
        }
    }
    if (!CrossThreads)
        return;
    for (int t = 0; t < n && budget > 0; ++t) {
        const ARGB colour = RandomColor();
        const int x0 = RandomBelow(size), y0 = RandomBelow(size);
        // The crossing threads start out downwards instead of to the right, a quarter turn from
        // the first group before the same turning, and their strands step sideways.
        TPoint end = turn(TPoint{x0, y0 + RandomBelow(length)}, TPoint{x0, y0});
        for (int k = 0; k < Thickness; ++k) {
            LineWalk(x0 + k, y0, end.X, end.Y, budget,
                     [&](int x, int y) { SetThreadPixel(pixels, size, x, y, colour, budget); });
            end.X += 1;
            if (Spread)
                end = turn(end, TPoint{x0 + k + 1, y0});
        }
    }
}

void TPatternThreads::GenerateCurved(std::vector<std::uint32_t>& pixels, int size, std::int64_t& budget) const
{
    const int length = 4 * MaxLength;
    // Centred on 0: a Curvature of 90 gives -45 to 44 degrees.
    auto spread = [&] { return double(RandomBelow(Curvature) - Curvature / 2) * DegToRad; };
    for (int t = 0; t < ThreadCount && budget > 0; ++t) {
        const ARGB colour = RandomColor();
        const int x0 = RandomBelow(size), y0 = RandomBelow(size);
        const TPoint start{x0, y0};
        const TPoint e = RotatePointInt(TPoint{x0 + RandomBelow(length), y0}, start, spread());
        const TPoint k1 = RotatePointInt(TPoint{x0 + RandomBelow(length), y0}, start, spread());
        const TPoint k2 = RotatePointInt(TPoint{x0 + RandomBelow(length), y0}, start, spread());
        // A cubic Bezier curve from the start to e with k1 and k2 as control points, set as 201
        // separate points that are not joined. The budget is checked only between threads, so it
        // can end as low as -200; it must be a signed number.
        for (int step = 0; step <= 200; ++step) {
            const double u = step * 0.005, v = 1 - u;
            const double x = v * v * v * x0 + 3 * v * v * u * k1.X + 3 * v * u * u * k2.X + u * u * u * e.X;
            const double y = v * v * v * y0 + 3 * v * v * u * k1.Y + 3 * v * u * u * k2.Y + u * u * u * e.Y;
            SetThreadPixel(pixels, size, GpRound(x), GpRound(y), colour, budget);
        }
    }
}

// Drops the old texture and leaves the costly work to EnsureTexture. The colour methods here do
// not call this, so a change to the colours shows only after a call to Generate.
void TPatternThreads::Generate()
{
    FBrush.reset();
    FPending = true;
}

void TPatternThreads::EnsureTexture() const
{
    if (!FPending)
        return;
    // Cleared before the work, so a pattern without colours is not tried again until the next
    // Generate.
    FPending = false;
    FBrush.reset();
    // Without a colour there is nothing to draw.
    if (Colors.empty())
        return;
    const int target = std::clamp(PatternSize, 64, 1024);
    // Four times the final size each way, so every final pixel comes from about 16 drawn ones,
    // which smooths the threads. The largest case is 4096 by 4096 pixels, 64 MB.
    const int size = 4 * target;
    std::vector<std::uint32_t> pixels(std::size_t(size) * std::size_t(size), 0u);
    // Limits the work when many long, thick threads are asked for; the threads left over are then
    // not drawn.
    std::int64_t budget = MaxThreadPixels;
    if (Curved)
        GenerateCurved(pixels, size, budget);
    else
        GenerateStraight(pixels, size, budget);
    // This image uses the memory of pixels without copying it, so pixels must live until the
    // conversion below is done.
    const QImage big(reinterpret_cast<const uchar*>(pixels.data()), size, size, size * 4, QImage::Format_ARGB32);
    // Premultiplied before scaling, so the empty pixels, which are black with alpha 0, do not
    // darken the edges of the threads.
    const QImage thumb = big.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             .scaled(target, target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    TGPBitmap bitmap(thumb);
    FBrush = std::make_unique<TGPTextureBrush>(&bitmap, TWrapMode::Tile);
}

const QImage& TPatternThreads::Texture() const
{
    EnsureTexture();
    // Gives the returned reference something lasting to point to when there is no brush.
    static const QImage none;
    return FBrush ? FBrush->GetTextureImage() : none;
}

void TPatternThreads::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (!UsableArea(rect))
        return;
    // The first drawing after Generate pays for making the texture; later ones reuse the brush.
    // Without a brush nothing is painted.
    EnsureTexture();
    if (FBrush)
        graphics.FillRectangle(FBrush.get(), rect);
}
