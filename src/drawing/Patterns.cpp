/*
 * Reads, writes, copies and draws ornaments repeated over a grid: a flower, a star, and a circle
 * ringed by others. A stored kind number selects the class in MakeOfKind, and the class reads its
 * fields in the order its WriteToWriter uses. Their Draw methods make the outline pens as members
 * and pass on to TPatternRepeat::Draw; the element methods use those pens until a guard frees
 * them. DrawWithFill instead takes the elements' outlines as a mask for another fill. DrawElement
 * moves the fills' colour cursors, and ElementColours has to report the same takes in the same
 * order.
 */
#include "drawing/Patterns.h"

#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GPExtPen.h"
#include "drawing/GdiPEffects.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternShown.h"
#include "platform/gdiplus/Gdiplus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Inherits the empty Draw and DrawWithFill, so callers can draw it without testing for a missing
// pattern.
class TNoPattern : public TPatternBasic {
public:
    TNoPattern() : TPatternBasic(pkNone) {}
};

// The shared no-pattern object lives from the start of the program to its end.
TNoPattern NoPatternObject;

// Frees the pens made for one drawing on every exit.
class TPenGuard {
public:
    // Holds references to the owners' pen members, so it can be set up before the pens exist. b
    // may be null for patterns with one pen.
    explicit TPenGuard(std::unique_ptr<TGPExtPen>& a, std::unique_ptr<TGPExtPen>* b = nullptr) : FA(a), FB(b) {}
    ~TPenGuard()
    {
        FA.reset();
        if (FB)
            FB->reset();
    }
    TPenGuard(const TPenGuard&) = delete;
    TPenGuard& operator=(const TPenGuard&) = delete;

private:
    std::unique_ptr<TGPExtPen>& FA;
    std::unique_ptr<TGPExtPen>* FB;
};

// A null result stands for no outline; the drawing methods test for it before stroking.
std::unique_ptr<TGPExtPen> PenOf(const TLineStyle& style)
{
    return style.Enabled ? style.CreatePen() : nullptr;
}

// Calls make with a null pointer of the class of the pattern kind and takes over the object it
// makes; the shared no-pattern object for an unknown kind.
template <class Make>
TPatternPtr MakeOfKind(int kind, Make make)
{
    // The null pointer only carries the class into make and must not be dereferenced there.
    // release() moves the object from its plain unique_ptr to a TPatternPtr, whose deleter knows
    // the shared object.
    switch (kind) {
    case pkFlower: return TPatternPtr(make(static_cast<TPatternFlower*>(nullptr)).release());
    case pkStar: return TPatternPtr(make(static_cast<TPatternStar*>(nullptr)).release());
    case pkCircles: return TPatternPtr(make(static_cast<TPatternCircles*>(nullptr)).release());
    case pkRays: return TPatternPtr(make(static_cast<TPatternRays*>(nullptr)).release());
    case pkStripes: return TPatternPtr(make(static_cast<TPatternStripes*>(nullptr)).release());
    case pkThreads: return TPatternPtr(make(static_cast<TPatternThreads*>(nullptr)).release());
    case pkTiles: return TPatternPtr(make(static_cast<TPatternTiles*>(nullptr)).release());
    case pkVichy: return TPatternPtr(make(static_cast<TPatternVichy*>(nullptr)).release());
    case pkTartan: return TPatternPtr(make(static_cast<TPatternTartan*>(nullptr)).release());
    default: return TPatternPtr(&NoPatternObject);
    }
}

// The square about c that holds the path turned about c at any angle and the pen's stroke along
// it, with two device pixels to spare: as far as the element reaches (reach, when known, else as
// far as the pen can reach).
TGPRectF RingSquare(const TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPPointF& c, const TGPPen* pen,
                    float reach)
{
    double radius = 0;
    if (reach >= 0) {
        radius = reach;
    } else {
        // A curve stays within the hull of its control points, so the farthest point bounds the
        // whole outline without flattening it.
        for (const TGPPointF& p : path.Points())
            radius = std::max(radius, std::hypot(double(p.X) - c.X, double(p.Y) - c.Y));
        radius += PenReach(pen);
    }
    const QTransform m = graphics.WorldToPixels();
    // The lengths of the two transformed axes are the pixels per unit in each direction; the
    // smaller one gives the wider margin. At half a pixel per unit, two pixels are 4 units. A
    // collapsed or infinite scale gets no margin instead of a division by zero.
    const double perUnit = std::min(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
    const double spare = perUnit > 0 && std::isfinite(perUnit) ? 2 / perUnit : 0;
    // One more unit is added on top. A radius of 50 at two pixels per unit gives 50 + 1 + 1 = 52,
    // a square of side 104.
    const float r = float(radius + spare + 1);
    return TGPRectF{c.X - r, c.Y - r, 2 * r, 2 * r};
}

// Whether cutting the clip to the square keeps every edge of the clip where it was: the square
// lies inside it, or the clip's edges are straight (a cut of curves would move them by rounding).
bool CutsCleanly(const TGPGraphics& graphics, const TGPRectF& square)
{
    TGPRegion clip;
    // A clip that cannot be read counts as not cuttable, and the caller then leaves it as it is.
    if (graphics.GetClip(&clip) != TStatus::Ok)
        return false;
    if (clip.Infinite())
        return true;
    const QPainterPath area = clip.Path();
    // The first curved element settles the answer: the square must then lie wholly inside the
    // clip.
    for (int i = 0; i < area.elementCount(); ++i)
        if (area.elementAt(i).isCurveTo())
            return area.contains(QRectF(square.X, square.Y, square.Width, square.Height));
    return true;
}

// Draws the element of the path, laid out at the angle 0, count times around c: the first at
// the given angle, the others in equal steps. One brush serves all copies unless they differ.
// With an opaque fill the last copy leaves the first one's area out, so that the ring closes
// evenly.
void DrawRing(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPPointF& c, int count, float angle,
              TPatternFill& fill, const TGPRectF& fillRect, bool differ, const TGPExtPen* pen, float reach)
{
    // Takes one step of the fill's colour walk for the whole ring. When the copies differ, the
    // brush stays null and FillPath picks one for each copy; RingColours has to count in the same
    // way.
    const TGPBrush* brush = differ ? nullptr : fill.NextBrush();
    const float step = 360.0f / float(count);
    const bool opaque = fill.IsOpaque();
    for (int i = 0; i < count; ++i) {
        // The element is laid out to the right of c, so 90 degrees are taken off to point the
        // first copy upwards at angle 0. Four copies at angle 0 are turned by -90, -180, -270 and
        // -360.
        const float a = -(angle + 90) - float(i) * step;
        TSavedState state(graphics);
        // Each copy covers part of the one before it, so the last would also cover the first,
        // which nothing else does. A single copy is left out of this, as it would clip itself
        // away.
        if (i == count - 1 && opaque && count > 1) {
            // The clip that leaves the first copy out is kept to the ring's square: a clip as
            // large as the field would be laid out over all of it for this one copy.
            const TGPRectF square = RingSquare(graphics, path, c, pen, reach);
            // Has to come before the turning below, since the square is upright in the coordinates
            // around the ring. Where the cut would not be clean it is skipped, which changes the
            // cost but not the picture.
            if (CutsCleanly(graphics, square))
                graphics.IntersectClip(square);
            // The excluded path is taken in the transform of the moment, so the graphics is turned
            // to the first copy's angle for it and turned back afterwards.
            RotateTransformAt(graphics, c, -(angle + 90));
            graphics.SetClip(&path, TCombineMode::Exclude);
            RotateTransformAt(graphics, c, angle + 90);
        }
        RotateTransformAt(graphics, c, a);
        // A colour list without colours has no brush to give: nothing is painted.
        if (fill.Kind != pfkColorList || brush || differ)
            fill.FillPath(graphics, fillRect, path, true, brush);
        if (pen)
            graphics.DrawPath(pen, &path);
    }
}

// The outlines alone of DrawRing's copies (where none of their fills shows: the last copy's clip,
// which keeps the ring's fill even, leaves out only what lies under the first copy's fill).
void StrokeRing(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPPointF& c, int count, float angle,
                const TGPExtPen* pen)
{
    if (!pen)
        return;
    const float step = 360.0f / float(count);
    for (int i = 0; i < count; ++i) {
        TSavedState state(graphics);
        // The same angles as in DrawRing; they must stay equal, or the outlines would not lie on
        // the filled copies.
        RotateTransformAt(graphics, c, -(angle + 90) - float(i) * step);
        graphics.DrawPath(pen, &path);
    }
}

// What DrawRing takes of the fill's colour walk: one brush for all copies, or one for each copy
// of a colour list when they differ.
void RingColours(TPatternFill& fill, int count, bool differ, std::vector<TPatternRepeat::TColourTake>& takes)
{
    // Six copies with a colour list take six colours when they differ and one when they do not.
    // Without a list, differing copies have no walk to report, while the shared brush is still
    // reported as one take.
    if (count < 1)
        return;
    const bool list = fill.Kind == pfkColorList;
    if (!differ)
        takes.push_back({&fill, 1, list});
    else if (list)
        takes.push_back({&fill, count, true});
}

// What TPatternFill::FillPath with no brush given takes: one brush of a colour list.
void FillColours(TPatternFill& fill, std::vector<TPatternRepeat::TColourTake>& takes)
{
    if (fill.Kind == pfkColorList)
        takes.push_back({&fill, 1, true});
}

// Colours and gradients are laid on the element's own outline.
bool LaidOnElement(const TPatternFill& fill)
{
    return fill.Kind == pfkNone || fill.Kind == pfkGradient || fill.Kind == pfkColorList;
}

// The side of a fill's gradient laid over side units; infinite for other kinds.
float GradientSide(const TPatternFill& fill, float side)
{
    // Infinity drops out of the std::min in the FinestGradient methods, so only real gradients
    // count there.
    return fill.Kind == pfkGradient ? side : std::numeric_limits<float>::infinity();
}

// About the bytes a vector page takes for one element: each point of its outlines (with a stroke
// along them), each filling, and each gradient (a shading of its own).
double VectorBytes(int points, int fillings, int gradients, bool stroked)
{
    // For example 16 points, one filling and one gradient with a stroke come to 768 + 150 + 600 =
    // 1518.
    return 24.0 * points * (stroked ? 2 : 1) + 150.0 * fillings + 600.0 * gradients;
}

// The same for an element of a ring of count copies filled with ring about one filled with
// centre.
double RingElementBytes(TPatternRepeat& element, int count, const TPatternFill& ring, const TPatternFill& centre,
                        bool stroked)
{
    // Counts the points of the whole element, ring and centre together. Six gradient copies around
    // a plain centre make seven fillings and six gradients; a negative count is taken as none.
    TGPGraphicsPath outline;
    element.AddElementPath(TGPPointF{0, 0}, outline);
    count = std::max(count, 0);
    const int gradients = (ring.Kind == pfkGradient ? count : 0) + (centre.Kind == pfkGradient ? 1 : 0);
    return VectorBytes(outline.GetPointCount(), count + 1, gradients, stroked);
}

} // namespace

// --- base -----------------------------------------------------------------------------------------

void TPatternDeleter::operator()(TPatternBasic* pattern) const
{
    // The shared object has static storage and may be held by many pointers at once, so deleting
    // it here would be an error.
    if (pattern != &NoPatternObject)
        delete pattern;
}

TPatternBasic& NoPattern()
{
    return NoPatternObject;
}

TPatternBasic::TPatternBasic(std::uint8_t kind, bool usesSecondFill) : UsesSecondFill(usesSecondFill), FKind(kind)
{
}

TPatternBasic::~TPatternBasic() = default;

// The kind is left alone: it belongs to the object's class and is fixed by the constructor.
void TPatternBasic::Assign(const TPatternBasic& source)
{
    UsesSecondFill = source.UsesSecondFill;
}

// The kind number that WriteToWriter puts first is not read here, because ReadPatternObject has
// used it up to choose the class. An object of kind pkNone stores nothing after it.
void TPatternBasic::ReadFromReader(TReader& reader)
{
    if (FKind != pkNone)
        UsesSecondFill = reader.ReadBoolean();
}

void TPatternBasic::Draw(TGPGraphics&, const TGPRectF&)
{
}

void TPatternBasic::DrawWithFill(TGPGraphics&, const TGPRectF&, const TFillBasic&)
{
}

void TPatternBasic::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(FKind);
    if (FKind != pkNone)
        writer.WriteBoolean(UsesSecondFill);
}

// FKind must match the object's real class, since it selects whose CreateCopy runs. Cloning the
// no-pattern object gives a pointer to that same shared object.
TPatternPtr TPatternBasic::Clone() const
{
    return MakeOfKind(FKind, [&](auto* kind) { return std::remove_pointer_t<decltype(kind)>::CreateCopy(*this); });
}

TPatternPtr ReadPatternObject(TReader& reader)
{
    // Only the low seven bits count, so 0x85 selects kind 5. For an unknown kind nothing more is
    // read, and the reader stays right behind the number.
    const int kind = reader.ReadInteger() & 0x7F;
    return MakeOfKind(kind,
                      [&](auto* type) { return std::remove_pointer_t<decltype(type)>::CreateFromReader(reader); });
}

void CenterRectF(TGPRectF& rect, const TGPPointF& point)
{
    rect.X = point.X - rect.Width / 2;
    rect.Y = point.Y - rect.Height / 2;
}

// --- element grid ---------------------------------------------------------------------------------

void TPatternRepeat::Assign(const TPatternBasic& source)
{
    TPatternBasic::Assign(source);
    // A source without a grid leaves the grid values of this object as they are.
    if (auto* s = dynamic_cast<const TPatternRepeat*>(&source)) {
        OffsetX = s->OffsetX;
        OffsetY = s->OffsetY;
        DeltaX = s->DeltaX;
        DeltaY = s->DeltaY;
        Stagger = s->Stagger;
    }
}

// The cell size comes from the virtual GetElementSize on each call, so a changed radius or length
// shows in the next walk.
TGridWalk TPatternRepeat::Walk(const TGPRectF& rect) const
{
    const TGPRectF cell = GetElementSize();
    return TGridWalk(cell.Width, cell.Height, OffsetX, OffsetY, DeltaX, DeltaY, Stagger, rect);
}

void TPatternRepeat::DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill)
{
    const TGridWalk walk = Walk(rect);
    if (walk.Empty())
        return;
    // Elements finer than the device's pixels: the fill at the share of the area they cover.
    if (DenseOn(graphics, walk)) {
        PaintDenseWithFill(graphics, walk, rect, fill);
        return;
    }
    // The elements' area is the fill's mask: each element's outline made once and stamped where
    // the device shows it, never one path of them all.
    TGPGraphicsPath element(TFillMode::Alternate);
    // Laid out around the origin, because the copies are stamped at the centres found below. An
    // element without points ends the drawing here.
    AddElementPath(TGPPointF{0, 0}, element);
    if (element.GetPointCount() == 0)
        return;
    const TGPRectF reach = OutlineReach();
    const std::vector<TGPPointF> centres = ShownCentres(graphics, walk, reach.Width / 2);
    if (centres.empty())
        return;
    // Counted before the painting is tried, so the number is the same whichever of the two ways
    // below is used.
    FPainted += std::int64_t(centres.size());
    if (graphics.PaintThroughCopies(
            element, centres, rect, [&](TGPGraphics& band) { fill.Paint(band, rect); },
            [&](std::size_t i, TGPGraphicsPath& copy) { AddElementPath(centres[i], copy); }))
        return;
    // Where the device takes the area better as a clip (a vector page, with few elements).
    TGPGraphicsPath path(TFillMode::Alternate);
    // The product is formed in size_t and capped at 2^28, so the cast to int cannot overflow. Ten
    // million centres of 40 points would ask for 400 million and reserve 268435456.
    path.Reserve(int(std::min<std::size_t>(centres.size() * std::size_t(element.GetPointCount()), 1 << 28)));
    for (const TGPPointF& c : centres)
        AddElementPath(c, path);
    if (path.GetPointCount() == 0)
        return;
    fill.FillPath(graphics, rect, path);
}

std::vector<TGPPointF> TPatternRepeat::ShownCentres(const TGPGraphics& graphics, const TGridWalk& walk,
                                                    float reach) const
{
    std::vector<TGPPointF> centres;
    TGridArea area;
    if (!ShownGridArea(graphics, reach, area)) {
        // What shows cannot be told: every element.
        area.Left = area.Top = -std::numeric_limits<double>::infinity();
        area.Right = area.Bottom = std::numeric_limits<double>::infinity();
    }
    // Counting first lets the vector be reserved once; a negative count is taken as zero before
    // the conversion to unsigned.
    const std::int64_t count = walk.CountIn(area);
    centres.reserve(std::size_t(std::max<std::int64_t>(count, 0)));
    // The first callback, which gets a count, is left empty: just the positions are wanted here,
    // and no colours have to be kept in step.
    walk.Walk(
        area, [](std::int64_t) {},
        [&](float x, float y) {
            centres.push_back(TGPPointF{x, y});
        });
    return centres;
}

// Reads the base flag first and then the grid in the order of WriteGrid; the derived classes call
// this before they read their own fields.
void TPatternRepeat::ReadGrid(TReader& reader)
{
    TPatternBasic::ReadFromReader(reader);
    OffsetX = ReadSingle(reader, -1000, 1000, 0);
    OffsetY = ReadSingle(reader, -1000, 1000, 0);
    DeltaX = ReadSingle(reader, -1000, 1000, 0);
    DeltaY = ReadSingle(reader, -1000, 1000, 0);
    Stagger = reader.ReadBoolean();
}

void TPatternRepeat::WriteGrid(TWriter& writer) const
{
    TPatternBasic::WriteToWriter(writer);
    writer.WriteFloat(OffsetX);
    writer.WriteFloat(OffsetY);
    writer.WriteFloat(DeltaX);
    writer.WriteFloat(DeltaY);
    writer.WriteBoolean(Stagger);
}

// --- flower ---------------------------------------------------------------------------------------

TPatternFlower::TPatternFlower()
    : TPatternRepeat(pkFlower, true), CenterFill(TPatternFill::Create()),
      CenterLine(std::make_unique<TLineStyle>(0xFF008000, 1.0f, 0, false)), PetalFill(TPatternFill::Create()),
      PetalLine(std::make_unique<TLineStyle>(0xFF008000, 1.0f, 0, false))
{
}

TPatternFlower::~TPatternFlower() = default;

std::unique_ptr<TPatternFlower> TPatternFlower::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternFlower>();
    p->ReadFromReader(reader);
    return p;
}

// Starts from a default flower, which is also the result for a source of another class. Assign
// brings the grid and the second-fill flag; fills and lines are copied as objects of this flower's
// own.
std::unique_ptr<TPatternFlower> TPatternFlower::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternFlower>();
    if (auto* s = dynamic_cast<const TPatternFlower*>(&source)) {
        p->Assign(*s);
        p->Radius = s->Radius;
        p->Distance = s->Distance;
        p->PetalLength = s->PetalLength;
        p->PetalWidth = s->PetalWidth;
        p->PetalCount = s->PetalCount;
        p->Angle = s->Angle;
        p->PetalsDiffer = s->PetalsDiffer;
        p->CenterFill = TPatternFill::CreateCopy(*s->CenterFill);
        p->PetalFill = TPatternFill::CreateCopy(*s->PetalFill);
        p->CenterLine = TLineStyle::CreateCopy(*s->CenterLine);
        p->PetalLine = TLineStyle::CreateCopy(*s->PetalLine);
    }
    return p;
}

void TPatternFlower::ReadFromReader(TReader& reader)
{
    ReadGrid(reader);
    Radius = ReadSingle(reader, 0, 1000, 20);
    // The lower limit keeps Radius + Distance from going below zero, so a petal cannot start
    // beyond the centre. A radius of 20 allows -20, one of 800 allows -500. Radius must be read
    // first for this.
    Distance = ReadSingle(reader, std::max(-500.0f, -Radius), 1000, 2);
    PetalLength = ReadSingle(reader, 0, 2000, 40);
    PetalWidth = ReadSingle(reader, 0, 2000, 20);
    PetalCount = ReadIntIn(reader, 3, 40);
    Angle = ReadSingle(reader, 0, 359, 0);
    PetalsDiffer = reader.ReadBoolean();
    CenterFill = TPatternFill::CreateFromReader(reader);
    PetalFill = TPatternFill::CreateFromReader(reader);
    CenterLine = TLineStyle::CreateFromReader(reader);
    PetalLine = TLineStyle::CreateFromReader(reader);
}

void TPatternFlower::WriteToWriter(TWriter& writer) const
{
    WriteGrid(writer);
    writer.WriteFloat(Radius);
    writer.WriteFloat(Distance);
    writer.WriteFloat(PetalLength);
    writer.WriteFloat(PetalWidth);
    writer.WriteInteger(PetalCount);
    writer.WriteFloat(Angle);
    writer.WriteBoolean(PetalsDiffer);
    CenterFill->WriteToWriter(writer);
    PetalFill->WriteToWriter(writer);
    CenterLine->WriteToWriter(writer);
    PetalLine->WriteToWriter(writer);
}

// The petal's box at angle 0, to the right of c. Radius 20, distance 2, length 40 and width 20
// around the origin give (22, -10) with 40 by 20.
TGPRectF TPatternFlower::PetalRect(const TGPPointF& c) const
{
    return TGPRectF{c.X + Radius + Distance, c.Y - PetalWidth / 2, PetalLength, PetalWidth};
}

TGPRectF TPatternFlower::GetElementSize() const
{
    // Twice the distance from the centre to a petal's tip, so it does not depend on Angle. The
    // numbers 20, 2 and 40 give 2 * 62 = 124.
    const float side = 2 * (Radius + Distance + PetalLength);
    return TGPRectF{0, 0, side, side};
}

void TPatternFlower::AddElementPath(const TGPPointF& c, TGPGraphicsPath& path)
{
    path.AddEllipse(TGPRectF{c.X - Radius, c.Y - Radius, 2 * Radius, 2 * Radius});
    if (PetalCount < 1)
        return;
    const TGPRectF petal = PetalRect(c);
    for (int i = 0; i < PetalCount; ++i) {
        // These are the angles DrawRing uses, but turned into the points instead of the graphics,
        // since here the petals share one path. Six petals at angle 0 stand at -90, -150, -210 and
        // so on.
        const double a = -(double(Angle) + 90) - double(i) * 360.0 / PetalCount;
        AddPetalPath(petal, c, path, a * DegToRad);
    }
}

// Petals first, so that the centre covers their inner ends. The path is only scratch space and is
// reset before each use; the caller's contents are lost.
void TPatternFlower::DrawElement(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& c)
{
    const TGPRectF petal = PetalRect(c);
    if (PetalCount >= 1) {
        path.Reset();
        AddPetalPath(petal, c, path, 0);
        // The path holds one petal at angle 0, and DrawRing turns the graphics for the others. The
        // fill's rectangle is larger than the petal by a tenth of its length and width on the
        // sides.
        DrawRing(graphics, path, c, PetalCount, Angle, *PetalFill,
                 InflatedRectF(petal, PetalLength / 10, PetalWidth / 10), PetalsDiffer, FPetalPen.get(), FDrawReach);
    }
    const TGPRectF centre{c.X - Radius, c.Y - Radius, 2 * Radius, 2 * Radius};
    path.Reset();
    path.AddEllipse(centre);
    CenterFill->FillPath(graphics, centre, path, false, nullptr);
    if (FCenterPen)
        graphics.DrawEllipse(FCenterPen.get(), centre);
}

// Follows DrawElement's geometry and order without the fills, so no colour is taken from their
// lists.
void TPatternFlower::DrawElementStrokes(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& c)
{
    if (PetalCount >= 1) {
        path.Reset();
        AddPetalPath(PetalRect(c), c, path, 0);
        StrokeRing(graphics, path, c, PetalCount, Angle, FPetalPen.get());
    }
    if (FCenterPen)
        graphics.DrawEllipse(FCenterPen.get(), TGPRectF{c.X - Radius, c.Y - Radius, 2 * Radius, 2 * Radius});
}

// Petals before the centre, as DrawElement paints them. When both fills are lists, six differing
// petals give a take of six and then one.
void TPatternFlower::ElementColours(std::vector<TColourTake>& takes) const
{
    RingColours(*PetalFill, PetalCount, PetalsDiffer, takes);
    FillColours(*CenterFill, takes);
}

bool TPatternFlower::MovesUnchanged() const
{
    return LaidOnElement(*PetalFill) && LaidOnElement(*CenterFill);
}

float TPatternFlower::FinestGradient() const
{
    // The petals' gradients are laid over the petal grown by a tenth of its length and width.
    return std::min(GradientSide(*PetalFill, 1.2f * std::min(PetalLength, PetalWidth)),
                    GradientSide(*CenterFill, 2 * Radius));
}

// The pens exist only while Draw runs, so a call outside it counts the element as unstroked.
double TPatternFlower::ElementVectorBytes()
{
    return RingElementBytes(*this, PetalCount, *PetalFill, *CenterFill, FPetalPen || FCenterPen);
}

// Gives one petal at angle 0 for the whole ring instead of all of them. The pen pointers are
// borrowed, may be null, and become invalid when Draw's guard frees the pens.
void TPatternFlower::ElementStrokes(std::vector<TStrokedPart>& parts)
{
    const TGPPointF c{0, 0};
    if (PetalCount >= 1) {
        auto petal = std::make_unique<TGPGraphicsPath>();
        AddPetalPath(PetalRect(c), c, *petal, 0);
        parts.push_back({std::move(petal), FPetalPen.get(), true});
    }
    auto centre = std::make_unique<TGPGraphicsPath>();
    centre->AddEllipse(TGPRectF{-Radius, -Radius, 2 * Radius, 2 * Radius});
    parts.push_back({std::move(centre), FCenterPen.get()});
}

void TPatternFlower::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    // Set up before the pens are made, so that the first one is freed even if making the second
    // throws.
    TPenGuard pens(FCenterPen, &FPetalPen);
    FCenterPen = PenOf(*CenterLine);
    FPetalPen = PenOf(*PetalLine);
    TPatternRepeat::Draw(graphics, rect);
}

// --- star -----------------------------------------------------------------------------------------

TPatternStar::TPatternStar()
    : TPatternRepeat(pkStar, true), Fill(TPatternFill::Create()),
      Line(std::make_unique<TLineStyle>(0xFF0000FF, 2.0f, 0, true))
{
}

TPatternStar::~TPatternStar() = default;

std::unique_ptr<TPatternStar> TPatternStar::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternStar>();
    p->ReadFromReader(reader);
    return p;
}

std::unique_ptr<TPatternStar> TPatternStar::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternStar>();
    if (auto* s = dynamic_cast<const TPatternStar*>(&source)) {
        p->Assign(*s);
        p->FCorners = s->FCorners;
        p->FConcav = s->FConcav;
        p->FRadius = s->FRadius;
        p->Angle = s->Angle;
        p->InShape = s->InShape;
        p->FromInside = s->FromInside;
        p->InnerColor = s->InnerColor;
        p->Fill = TPatternFill::CreateCopy(*s->Fill);
        p->Line = TLineStyle::CreateCopy(*s->Line);
        // Needed because the fields were written past the setters. It must come after Angle too,
        // since the bounds of a bulging star depend on how it is turned.
        p->UpdateElementSize();
    }
    return p;
}

void TPatternStar::ReadFromReader(TReader& reader)
{
    ReadGrid(reader);
    FCorners = ReadIntIn(reader, 3, 40);
    FConcav = ReadSingle(reader, -100, 100, 40);
    FRadius = ReadSingle(reader, 0, 2500, 100);
    Angle = ReadSingle(reader, 0, 360, 0);
    InShape = reader.ReadBoolean();
    FromInside = reader.ReadBoolean();
    InnerColor = ReadARGB(reader);
    Fill = TPatternFill::CreateFromReader(reader);
    Line = TLineStyle::CreateFromReader(reader);
    // Comes last because the size is derived from the corners, the concavity, the radius and the
    // angle, and it is not stored itself.
    UpdateElementSize();
}

void TPatternStar::WriteToWriter(TWriter& writer) const
{
    WriteGrid(writer);
    writer.WriteInteger(FCorners);
    writer.WriteFloat(FConcav);
    writer.WriteFloat(FRadius);
    writer.WriteFloat(Angle);
    writer.WriteBoolean(InShape);
    writer.WriteBoolean(FromInside);
    writer.WriteInteger(qint64(InnerColor));
    Fill->WriteToWriter(writer);
    Line->WriteToWriter(writer);
}

void TPatternStar::SetCorners(std::int32_t value)
{
    // The element size follows from this value, so it is worked out again on a change; an equal
    // value saves building the path. SetConcav and SetRadius do the same.
    if (value != FCorners) {
        FCorners = value;
        UpdateElementSize();
    }
}

void TPatternStar::SetConcav(float value)
{
    if (value != FConcav) {
        FConcav = value;
        UpdateElementSize();
    }
}

void TPatternStar::SetRadius(float value)
{
    if (value != FRadius) {
        FRadius = value;
        UpdateElementSize();
    }
}

void TPatternStar::UpdateElementSize()
{
    // With a concavity of zero or more the star stays inside the circle of its corners. Below zero
    // the sides bulge and can pass that circle, so the real outline is measured.
    FElementSize = 2 * FRadius;
    if (FConcav < 0) {
        TGPGraphicsPath path;
        AddElementPath(TGPPointF{0, 0}, path);
        TGPRectF bounds;
        // The larger of the two bounds keeps the element square. If the bounds cannot be had,
        // twice the radius stands.
        if (FlattenedPathBounds(path, bounds) == TStatus::Ok)
            FElementSize = std::max({FElementSize, bounds.Width, bounds.Height});
    }
}

TGPRectF TPatternStar::GetElementSize() const
{
    return TGPRectF{0, 0, FElementSize, FElementSize};
}

// Returns six numbers per corner, the cosine and sine of three turns: the corner, the next corner,
// and the point halfway between. The reference stays good until the corners or the angle change
// and the list is rebuilt. FCorners must be at least 1, which AddElementPath checks before
// calling.
const std::vector<double>& TPatternStar::CornerTurns()
{
    const int n = FCorners;
    // The angle is part of the test because it can change without passing through a setter.
    if (FTurnsCorners == n && FTurnsAngle == Angle && !FTurns.empty())
        return FTurns;
    const double a = 360.0 / n;
    const double b0 = -(double(Angle) + 90);
    FTurns.clear();
    for (int k = 0; k < n; ++k) {
        const double b = b0 - k * a;
        // With five corners at angle 0, a is 72, and the first corner gets the turns -90, -162 and
        // -126 degrees.
        for (const double turn : {b * DegToRad, (b - a) * DegToRad, (b - a / 2) * DegToRad}) {
            FTurns.push_back(std::cos(turn));
            FTurns.push_back(std::sin(turn));
        }
    }
    FTurnsCorners = n;
    FTurnsAngle = Angle;
    return FTurns;
}

void TPatternStar::AddElementPath(const TGPPointF& c, TGPGraphicsPath& path)
{
    const int n = FCorners;
    if (n < 1)
        return;
    const double a = 360.0 / n;
    // d is the distance from the centre to the middle of a straight side. The concavity moves the
    // inner point from there towards the centre: for five corners, radius 100 and concavity 40, d
    // is 80.9 and inner 48.5. At 100 the point is the centre itself, at -100 it lies twice as far
    // out.
    const double d = double(FRadius) * std::cos(a / 2 * DegToRad);
    const double inner = d - d * double(FConcav) / 100;
    const TGPPointF outer{c.X + FRadius, c.Y};
    const TGPPointF innerStart{c.X + float(inner), c.Y};
    // A fine grid has a hundred thousand stars and more, all turned alike: the turns' cosines
    // and sines are the same for each.
    const std::vector<double>& turns = CornerTurns();
    // A new figure for each star, or a line would join it to the star before when several are
    // collected in one path.
    path.StartFigure();
    for (std::size_t k = 0; k < std::size_t(n); ++k) {
        const double* t = &turns[6 * k];
        const TGPPointF p = RotatePointBy(c, outer, t[0], t[1]);
        const TGPPointF q = RotatePointBy(c, outer, t[2], t[3]);
        const TGPPointF i = RotatePointBy(c, innerStart, t[4], t[5]);
        // The inner point serves as both control points, so the curve is drawn towards it without
        // touching it: in the example above the middle of a side comes to 56.6 from the centre,
        // not 48.5. At concavity 0 the point lies on the side, which is then straight.
        path.AddBezier(p, i, i, q);
    }
    path.CloseFigure();
}

// A colour list marked InShape is laid as a gradient over the star, from the centre outwards or
// from corner to corner; other fills go through FillPath with the element's box. An empty list
// paints no area, but the outline is still drawn.
void TPatternStar::DrawElement(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& c)
{
    path.Reset();
    AddElementPath(c, path);
    if (Fill->Kind == pfkColorList && InShape) {
        const int m = Fill->ColorCount();
        if (FromInside) {
            if (m >= 2) {
                std::vector<ARGB> colours(std::size_t(m), 0);
                std::vector<float> positions(std::size_t(m), 0);
                // Spreads the colours evenly, 0, 0.5 and 1 for three. The division needs at least
                // two colours, which the branch ensures.
                for (int i = 0; i < m; ++i)
                    positions[std::size_t(i)] = float(i) / float(m - 1);
                // In a path gradient, position 0 is the outline and 1 the centre. Filling from the
                // back therefore puts the first colour of the list in the middle.
                for (int i = m - 1; i >= 0; --i)
                    colours[std::size_t(i)] = Fill->NextColor();
                TGPPathGradientBrush brush(&path);
                brush.SetInterpolationColors(colours.data(), positions.data(), m);
                graphics.FillPath(&brush, &path);
            } else if (m == 1) {
                // One colour makes no ring: the star is filled with it.
                TGPSolidBrush brush(Fill->NextColor());
                graphics.FillPath(&brush, &path);
            }
        } else if (m >= 1) {
            const int n = FCorners;
            const double a = 360.0 / n;
            double b = -(double(Angle) + 90);
            if (FRadius < 0)
                b -= a / 2;
            std::vector<TGPPointF> points(static_cast<std::size_t>(n));
            std::vector<ARGB> colours(static_cast<std::size_t>(n));
            const TGPPointF start{c.X + FElementSize / 2, c.Y};
            // One colour is taken for each corner, in the order in which AddElementPath goes
            // round, so each point of the gradient lies in the direction of its corner.
            for (int k = 0; k < n; ++k) {
                points[std::size_t(k)] = RotatePoint(c, start, (b - k * a) * DegToRad);
                colours[std::size_t(k)] = Fill->NextColor();
            }
            TGPPathGradientBrush brush(points.data(), n, TWrapMode::Clamp);
            brush.SetCenterColor(InnerColor);
            int count = n;
            brush.SetSurroundColors(colours.data(), count);
            graphics.FillPath(&brush, &path);
        }
    } else {
        TGPRectF r{0, 0, FElementSize, FElementSize};
        CenterRectF(r, c);
        Fill->FillPath(graphics, r, path, false, nullptr);
    }
    if (FPen)
        graphics.DrawPath(FPen.get(), &path);
}

void TPatternStar::DrawElementStrokes(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& c)
{
    if (!FPen)
        return;
    path.Reset();
    AddElementPath(c, path);
    graphics.DrawPath(FPen.get(), &path);
}

void TPatternStar::ElementColours(std::vector<TColourTake>& takes) const
{
    if (Fill->Kind == pfkColorList && InShape) {
        // A colour for each ring of the colours from inside, or for each corner.
        const int m = Fill->ColorCount();
        // Must equal the number of NextColor calls in DrawElement. A five-cornered star with three
        // colours takes three from inside and five at the corners; an empty list takes none.
        const int perElement = FromInside ? m : (m >= 1 ? FCorners : 0);
        if (perElement > 0)
            takes.push_back({Fill.get(), perElement, true});
    } else {
        FillColours(*Fill, takes);
    }
}

bool TPatternStar::MovesUnchanged() const
{
    return LaidOnElement(*Fill);
}

float TPatternStar::FinestGradient() const
{
    // Colours laid from inside or at the corners are a gradient over the star.
    return Fill->Kind == pfkColorList && InShape ? FElementSize : GradientSide(*Fill, FElementSize);
}

// The box is relative to the element's centre, and it is left untouched when the result is false.
bool TPatternStar::GradientBox(TGPRectF& box) const
{
    if (Fill->Kind != pfkGradient)
        return false;
    box = TGPRectF{-FElementSize / 2, -FElementSize / 2, FElementSize, FElementSize};
    return true;
}

// The default for patterns without such a brush; a caller has to expect null.
std::unique_ptr<TGPBrush> TPatternRepeat::ElementAreaBrush(const TGPPointF&) const
{
    return nullptr;
}

std::unique_ptr<TGPBrush> TPatternStar::ElementAreaBrush(const TGPPointF& c) const
{
    // As DrawElement lays a blend over the star's box.
    if (Fill->Kind != pfkGradient)
        return nullptr;
    TGPRectF r{0, 0, FElementSize, FElementSize};
    CenterRectF(r, c);
    return BlendInfoStraightBrush(r, Fill->Blend);
}

double TPatternStar::ElementVectorBytes()
{
    TGPGraphicsPath outline;
    AddElementPath(TGPPointF{0, 0}, outline);
    // A colour list laid inside the shape counts as a gradient, because DrawElement paints it with
    // a path gradient brush.
    const bool gradient = Fill->Kind == pfkGradient || (Fill->Kind == pfkColorList && InShape);
    return VectorBytes(outline.GetPointCount(), 1, gradient ? 1 : 0, FPen != nullptr);
}

// The outline is built with the star's angle already in it, so unlike the ring elements it is a
// single part.
void TPatternStar::ElementStrokes(std::vector<TStrokedPart>& parts)
{
    auto outline = std::make_unique<TGPGraphicsPath>();
    AddElementPath(TGPPointF{0, 0}, *outline);
    parts.push_back({std::move(outline), FPen.get()});
}

void TPatternStar::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    // Each drawing starts at the first colour of the list, whatever an earlier one has used up.
    Fill->SetColorIndex(0);
    TPenGuard pen(FPen);
    FPen = PenOf(*Line);
    TPatternRepeat::Draw(graphics, rect);
}

// --- circles --------------------------------------------------------------------------------------

TPatternCircles::TPatternCircles()
    : TPatternRepeat(pkCircles, true), InnerFill(TPatternFill::Create()),
      InnerLine(std::make_unique<TLineStyle>(0xFFFF00FF, 1.0f, 0, false)), OuterFill(TPatternFill::Create()),
      OuterLine(std::make_unique<TLineStyle>(0xFFFF00FF, 1.0f, 0, false))
{
}

TPatternCircles::~TPatternCircles() = default;

std::unique_ptr<TPatternCircles> TPatternCircles::CreateFromReader(TReader& reader)
{
    auto p = std::make_unique<TPatternCircles>();
    p->ReadFromReader(reader);
    return p;
}

std::unique_ptr<TPatternCircles> TPatternCircles::CreateCopy(const TPatternBasic& source)
{
    auto p = std::make_unique<TPatternCircles>();
    if (auto* s = dynamic_cast<const TPatternCircles*>(&source)) {
        p->Assign(*s);
        p->InnerRadius = s->InnerRadius;
        p->OuterCount = s->OuterCount;
        p->OuterDistance = s->OuterDistance;
        p->OuterRadius = s->OuterRadius;
        p->OuterAngle = s->OuterAngle;
        p->CirclesDiffer = s->CirclesDiffer;
        p->InnerFill = TPatternFill::CreateCopy(*s->InnerFill);
        p->OuterFill = TPatternFill::CreateCopy(*s->OuterFill);
        p->InnerLine = TLineStyle::CreateCopy(*s->InnerLine);
        p->OuterLine = TLineStyle::CreateCopy(*s->OuterLine);
    }
    return p;
}

void TPatternCircles::ReadFromReader(TReader& reader)
{
    ReadGrid(reader);
    InnerRadius = ReadSingle(reader, 0, 1000, 20);
    OuterCount = ReadIntIn(reader, 3, 40);
    // The limit uses the inner radius read above, so that the ring's circles cannot start beyond
    // the centre: a radius of 20 allows down to -20.
    OuterDistance = ReadSingle(reader, std::max(-500.0f, -InnerRadius), 1000, 5);
    OuterRadius = ReadSingle(reader, 0, 1000, 10);
    OuterAngle = ReadSingle(reader, 0, 359, 0);
    CirclesDiffer = reader.ReadBoolean();
    InnerFill = TPatternFill::CreateFromReader(reader);
    OuterFill = TPatternFill::CreateFromReader(reader);
    InnerLine = TLineStyle::CreateFromReader(reader);
    OuterLine = TLineStyle::CreateFromReader(reader);
}

void TPatternCircles::WriteToWriter(TWriter& writer) const
{
    WriteGrid(writer);
    writer.WriteFloat(InnerRadius);
    writer.WriteInteger(OuterCount);
    writer.WriteFloat(OuterDistance);
    writer.WriteFloat(OuterRadius);
    writer.WriteFloat(OuterAngle);
    writer.WriteBoolean(CirclesDiffer);
    InnerFill->WriteToWriter(writer);
    OuterFill->WriteToWriter(writer);
    InnerLine->WriteToWriter(writer);
    OuterLine->WriteToWriter(writer);
}

TGPRectF TPatternCircles::GetElementSize() const
{
    // The outer radius counts twice because the whole circle lies outside the distance. Radii 20
    // and 10 with distance 5 give 2 * 45 = 90.
    const float side = 2 * (InnerRadius + OuterDistance + 2 * OuterRadius);
    return TGPRectF{0, 0, side, side};
}

void TPatternCircles::AddElementPath(const TGPPointF& c, TGPGraphicsPath& path)
{
    const float r = InnerRadius, r2 = OuterRadius, e = OuterDistance;
    path.AddEllipse(TGPRectF{c.X - r, c.Y - r, 2 * r, 2 * r});
    if (OuterCount < 1)
        return;
    // The first outer circle's centre before turning, 35 to the right of c for the numbers 20, 5
    // and 10. Only the centre has to be turned, as a circle looks the same at any angle.
    const TGPPointF centre0{c.X + r + e + r2, c.Y};
    for (int i = 0; i < OuterCount; ++i) {
        const double a = -(double(OuterAngle) + 90) - double(i) * 360.0 / OuterCount;
        const TGPPointF m = RotatePoint(c, centre0, a * DegToRad);
        path.AddEllipse(TGPRectF{m.X - r2, m.Y - r2, 2 * r2, 2 * r2});
    }
}

// The ring is painted first and the inner circle over it. The path is scratch space, reset before
// each of the two shapes.
void TPatternCircles::DrawElement(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& c)
{
    const float r = InnerRadius, r2 = OuterRadius, e = OuterDistance;
    if (OuterCount >= 1) {
        const TGPRectF outer{c.X + r + e, c.Y - r2, 2 * r2, 2 * r2};
        path.Reset();
        path.AddEllipse(outer);
        // Here one circle is laid out at angle 0 and the graphics is turned, so a gradient turns
        // with its circle.
        DrawRing(graphics, path, c, OuterCount, OuterAngle, *OuterFill, InflatedRectF(outer, r2 / 10, r2 / 10),
                 CirclesDiffer, FOuterPen.get(), FDrawReach);
    }
    const TGPRectF inner{c.X - r, c.Y - r, 2 * r, 2 * r};
    path.Reset();
    path.AddEllipse(inner);
    InnerFill->FillPath(graphics, InflatedRectF(inner, r / 10, r / 10), path, false, nullptr);
    if (FInnerPen)
        graphics.DrawEllipse(FInnerPen.get(), inner);
}

// Has to keep the same rectangles and order as DrawElement, so that strokes drawn alone fall on
// the same places.
void TPatternCircles::DrawElementStrokes(TGPGraphics& graphics, TGPGraphicsPath& path, const TGPPointF& c)
{
    const float r = InnerRadius, r2 = OuterRadius, e = OuterDistance;
    if (OuterCount >= 1) {
        path.Reset();
        path.AddEllipse(TGPRectF{c.X + r + e, c.Y - r2, 2 * r2, 2 * r2});
        StrokeRing(graphics, path, c, OuterCount, OuterAngle, FOuterPen.get());
    }
    if (FInnerPen)
        graphics.DrawEllipse(FInnerPen.get(), TGPRectF{c.X - r, c.Y - r, 2 * r, 2 * r});
}

// Ring before the inner circle, in the order in which DrawElement takes the colours.
void TPatternCircles::ElementColours(std::vector<TColourTake>& takes) const
{
    RingColours(*OuterFill, OuterCount, CirclesDiffer, takes);
    FillColours(*InnerFill, takes);
}

bool TPatternCircles::MovesUnchanged() const
{
    return LaidOnElement(*OuterFill) && LaidOnElement(*InnerFill);
}

float TPatternCircles::FinestGradient() const
{
    return std::min(GradientSide(*OuterFill, 2.4f * OuterRadius), GradientSide(*InnerFill, 2.4f * InnerRadius));
}

double TPatternCircles::ElementVectorBytes()
{
    return RingElementBytes(*this, OuterCount, *OuterFill, *InnerFill, FInnerPen || FOuterPen);
}

// Hands over one outer circle for the whole ring and then the inner circle, both around the
// origin. Without outer circles there is just the inner part.
void TPatternCircles::ElementStrokes(std::vector<TStrokedPart>& parts)
{
    const float r = InnerRadius, r2 = OuterRadius, e = OuterDistance;
    if (OuterCount >= 1) {
        auto outer = std::make_unique<TGPGraphicsPath>();
        outer->AddEllipse(TGPRectF{r + e, -r2, 2 * r2, 2 * r2});
        parts.push_back({std::move(outer), FOuterPen.get(), true});
    }
    auto inner = std::make_unique<TGPGraphicsPath>();
    inner->AddEllipse(TGPRectF{-r, -r, 2 * r, 2 * r});
    parts.push_back({std::move(inner), FInnerPen.get()});
}

void TPatternCircles::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    // The guard comes before the pens, and they must last through the base class's Draw, since the
    // element methods use them from there.
    TPenGuard pens(FInnerPen, &FOuterPen);
    FInnerPen = PenOf(*InnerLine);
    FOuterPen = PenOf(*OuterLine);
    TPatternRepeat::Draw(graphics, rect);
}
