/*
 * Handles the characters of a text path as separate objects that can be turned, shifted, coloured
 * one by one, set along a curve or backed by a blurred shape. A path is cut at its markers, and
 * each piece becomes an entry of FChars with its own path, bounds and rotation; the later methods
 * read and change these entries in list order. Placement on a curve walks the flattened baseline
 * by distance, pushes colliding characters on and removes those that no longer fit. The background
 * is built from the characters' silhouettes once and then kept in FRegion, so characters need
 * their final positions before it is first drawn.
 */
#include "text/GPTextStuff.h"

#include "drawing/BitmapEffects.h"
#include "drawing/GdiPEffects.h"
#include "drawing/GdiPStuff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

TGPPointF Centre(const TGPRectF& r)
{
    return TGPPointF{r.X + r.Width / 2, r.Y + r.Height / 2};
}

void MovePath(TGPGraphicsPath& path, float dx, float dy)
{
    TGPMatrix m;
    m.Translate(dx, dy);
    path.Transform(&m);
}

// The angle is in degrees. Callers pass the negated character angle, so a character's Rotation has
// the opposite sign to the matrix angle that turns its path.
void TurnPath(TGPGraphicsPath& path, float angle, const TGPPointF& about)
{
    TGPMatrix m;
    m.RotateAt(angle, about);
    path.Transform(&m);
}

// Works on edges, not sizes: (0, 0, 10, 10) and (20, 5, 5, 10) have right edges 10 and 25 and
// bottoms 10 and 15, giving 25 × 15. A rectangle of no size still counts as a point and can widen
// the result.
TGPRectF UnionRect(const TGPRectF& a, const TGPRectF& b)
{
    const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    const float right = std::max(a.X + a.Width, b.X + b.Width), bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return TGPRectF{left, top, right - left, bottom - top};
}

// Edges that only touch count as meeting. That is enough for its use as a cheap first test, since
// the exact scan comparison decides afterwards.
bool RectsMeet(const TGPRectF& a, const TGPRectF& b)
{
    return a.X <= b.X + b.Width && b.X <= a.X + a.Width && a.Y <= b.Y + b.Height && b.Y <= a.Y + a.Height;
}

// Columns and rows the silhouette scan of one character takes at most.
constexpr float MaxScanSpan = 20000;

} // namespace

// --- geometry ---------------------------------------------------------------------------------

bool CrossingAtY(const TGPPointF& a, const TGPPointF& b, float y, float& x)
{
    // The lower y belongs to the segment and the higher one does not, so a line through a vertex
    // where the outline passes on is counted once, not twice. A horizontal segment never passes
    // this test, which also keeps the division below from having a zero divisor.
    if (!((a.Y <= y && y < b.Y) || (b.Y <= y && y < a.Y)))
        return false;
    // For a = (0, 0), b = (10, 20) and y = 5 this gives 0 + 5 × 10 / 20 = 2.5.
    x = a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
    return true;
}

bool CrossingAtX(const TGPPointF& a, const TGPPointF& b, float x, float& y)
{
    if (!((a.X <= x && x < b.X) || (b.X <= x && x < a.X)))
        return false;
    y = a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X);
    return true;
}

namespace {

// The smallest and largest crossing of the path's segments with a line, by the crossing test.
bool PathSpan(const TGPGraphicsPath& path, float line,
              bool (*crossing)(const TGPPointF&, const TGPPointF&, float, float&), float& low, float& high)
{
    // The start values are reversed so that the first crossing replaces both. Without a crossing
    // they stay reversed, so callers must look at the result before using low and high.
    low = 100000;
    high = -100000;
    bool found = false;
    ForEachSegment(path, [&](const TGPPointF& a, const TGPPointF& b) {
        float v;
        if (crossing(a, b, line, v)) {
            low = std::min(low, v);
            high = std::max(high, v);
            found = true;
        }
    });
    return found;
}

} // namespace

bool PathSpanAtY(const TGPGraphicsPath& path, float y, float& minX, float& maxX)
{
    return PathSpan(path, y, CrossingAtY, minX, maxX);
}

bool PathSpanAtX(const TGPGraphicsPath& path, float x, float& minY, float& maxY)
{
    return PathSpan(path, x, CrossingAtX, minY, maxY);
}

// The distance is not limited to the segment: from (0, 0) towards (3, 4) with distance 10, t is 2
// and the point is (6, 8), beyond b. Points that coincide give no direction, so b is returned
// instead of dividing by zero.
TGPPointF LerpForward(const TGPPointF& a, const TGPPointF& b, float distance)
{
    const float length = PointDistance(a, b);
    if (!(length > 0))
        return b;
    const float t = distance / length;
    return TGPPointF{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
}

// Measures from b towards a, so distance 0 gives b.
TGPPointF LerpBackward(const TGPPointF& a, const TGPPointF& b, float distance)
{
    return LerpForward(b, a, distance);
}

// --- characters -------------------------------------------------------------------------------

std::unique_ptr<TGPTextCharInfo> TGPTextCharInfo::CreateFromGlyph(const TGPGraphicsPath& path, const TGPPointF& offset,
                                                                  float rotation)
{
    auto info = std::make_unique<TGPTextCharInfo>();
    info->Path = path;
    // Bounds are taken before the turn and afterwards only shifted, so they describe the upright
    // glyph. Their centre therefore stays the point the glyph is turned about, also for a later
    // turn in ApplyDance.
    info->Path.GetBounds(info->Bounds);
    if (rotation != 0)
        TurnPath(info->Path, -rotation, Centre(info->Bounds));
    MovePath(info->Path, offset.X, offset.Y);
    info->Bounds.X += offset.X;
    info->Bounds.Y += offset.Y;
    info->Path.SetFillMode(TFillMode::Winding);
    info->Rotation = rotation;
    return info;
}

std::unique_ptr<TGPTextCharInfo> TGPTextCharInfo::CreatePlaced(const TGPGraphicsPath& path, const TGPRectF& cell,
                                                               float rotation, const TGPPointF& point)
{
    auto info = std::make_unique<TGPTextCharInfo>();
    info->Path = path;
    info->Path.GetBounds(info->Bounds);
    // Height comes from the cell, while the width stays that of the outline. SetPosition then
    // centres the bounds by the cell's height, which is the same for a comma and a capital given
    // the same cell.
    info->Bounds.Y = cell.Y;
    info->Bounds.Height = cell.Height;
    info->SetPosition(point, rotation);
    return info;
}

std::unique_ptr<TGPTextCharInfo> TGPTextCharInfo::CreateInCell(const TGPGraphicsPath& path, const TGPRectF& cell)
{
    auto info = std::make_unique<TGPTextCharInfo>();
    info->Path = path;
    info->Bounds = cell;
    // The pivot is the spot that SetPosition brings onto the target point. Taking it from the cell
    // rather than the outline lets characters with cells of equal top and height share one pivot
    // height.
    info->Pivot = Centre(cell);
    return info;
}

void TGPTextCharInfo::SetPosition(const TGPPointF& point, float angle)
{
    // Pivot is not updated by the move, so this expects the path where it was when Pivot was set.
    // A second call would shift the already moved path by another full point - Pivot. The turn
    // comes after the move because it is made about the target point.
    MovePath(Path, point.X - Pivot.X, point.Y - Pivot.Y);
    if (angle != 0)
        TurnPath(Path, -angle, point);
    Bounds.X = point.X - Bounds.Width / 2;
    Bounds.Y = point.Y - Bounds.Height / 2;
    Rotation = angle;
}

// --- character lists --------------------------------------------------------------------------

TGPTextCharPaths::TGPTextCharPaths() = default;
TGPTextCharPaths::~TGPTextCharPaths() = default;

std::unique_ptr<TGPTextCharPaths> TGPTextCharPaths::CreateFromPath(const TGPGraphicsPath& path, float,
                                                                   const TGPRectF& textRect, TGPGraphicsPath& outPath,
                                                                   const std::vector<TGPPointF>& offsets,
                                                                   const std::vector<float>& rotations, bool offsetFlag,
                                                                   bool rotateFlag)
{
    auto chars = std::make_unique<TGPTextCharPaths>();
    chars->SplitPath(path, rotateFlag, textRect, outPath, offsets, rotations, offsetFlag);
    return chars;
}

std::unique_ptr<TGPTextCharPaths> TGPTextCharPaths::CreateOnPath(const TGPGraphics& graphics, int alignment,
                                                                 bool rotateChars, int style, float size,
                                                                 const TGPFontFamily& family, const QString& text,
                                                                 const TGPGraphicsPath& baseline)
{
    auto chars = std::make_unique<TGPTextCharPaths>();
    chars->PlaceOnPath(graphics, alignment, rotateChars, style, size, family, text, baseline);
    return chars;
}

// Only shortens the list, from its end; a count above the present one changes nothing, and a
// negative one empties it.
void TGPTextCharPaths::SetCount(int n)
{
    n = std::max(n, 0);
    while (FChars.Count() > n)
        FChars.Delete(FChars.Count() - 1);
}

void TGPTextCharPaths::AddChar(const TGPGraphicsPath& path, const TGPPointF& point, const TGPRectF& cell,
                               float rotation)
{
    FChars.Add(TGPTextCharInfo::CreatePlaced(path, cell, rotation, point).release());
}

void TGPTextCharPaths::CombinePaths(TGPGraphicsPath& path) const
{
    path.Reset();
    for (int i = 0; i < Count(); ++i)
        path.AddPath(Get(i)->Path, false);
}

void TGPTextCharPaths::ApplyDance(bool rotateFlag, bool offsetFlag, const std::vector<TGPPointF>& offsets,
                                  const std::vector<float>& rotations)
{
    size_t rotationIndex = 0, offsetIndex = 0;
    for (int i = 0; i < Count(); ++i) {
        TGPTextCharInfo* c = Get(i);
        // Values are dealt out in turn and start again at the end: with three rotations the fourth
        // character gets the first one. The two lists have their own indexes and may differ in
        // length. The turn adds to an earlier Rotation instead of replacing it.
        if (rotateFlag && !rotations.empty()) {
            const float r = rotations[rotationIndex++ % rotations.size()];
            TurnPath(c->Path, -r, Centre(c->Bounds));
            c->Rotation += r;
        }
        if (offsetFlag && !offsets.empty()) {
            const TGPPointF o = offsets[offsetIndex++ % offsets.size()];
            MovePath(c->Path, o.X, o.Y);
            c->Bounds.X += o.X;
            c->Bounds.Y += o.Y;
        }
    }
}

bool TGPTextCharPaths::GetLineRects(std::vector<TGPRectF>& rects, bool unite) const
{
    rects.clear();
    for (int i = 0; i < Count(); ++i) {
        const TGPTextCharInfo* c = Get(i);
        TGPRectF b;
        // Measured from the path as it now stands, since Bounds leave out the turn. The test for i
        // == 0 opens a rectangle for the first character whatever its StartsGroup says, so
        // rects.back() is valid for the others.
        c->Path.GetBounds(b);
        if (i == 0 || c->StartsGroup)
            rects.push_back(b);
        else
            rects.back() = UnionRect(rects.back(), b);
    }
    if (unite && !rects.empty()) {
        float left = 1000000, top = 1000000, right = -1000000, bottom = -1000000;
        for (const TGPRectF& r : rects) {
            left = std::min(left, r.X);
            top = std::min(top, r.Y);
            right = std::max(right, r.X + r.Width);
            bottom = std::max(bottom, r.Y + r.Height);
        }
        rects.assign(1, TGPRectF{left, top, right - left, bottom - top});
    }
    return !rects.empty();
}

void TGPTextCharPaths::FillCharsMultiColour(TGPGraphics& graphics, const TGPGraphicsPath& path, bool oscillate,
                                            const std::vector<ARGB>& colours)
{
    if (colours.empty())
        return;
    const size_t n = colours.size();
    // Going back and forth, the two end colours are not repeated: three colours give a period of 4
    // and the indexes 0, 1, 2, 1, where step 3 becomes 4 - 3 = 1. A single colour would make 2n -
    // 2 zero and the modulo below invalid, so it uses n.
    const size_t period = oscillate && n > 1 ? 2 * n - 2 : n;
    TGPGraphicsPathIterator groups(&path);
    TGPGraphicsPath group;
    TGPSolidBrush brush(colours[0]);
    for (size_t k = 0; groups.NextMarker(&group) > 0; ++k) {
        size_t index = k % period;
        if (index >= n)
            index = period - index;
        brush.SetColor(colours[index]);
        graphics.FillPath(&brush, &group);
    }
}

// Puts a line break between characters but none after the last, so "AB" becomes "A\r\nB" and an
// empty text stays empty.
QString TGPTextCharPaths::StackChars(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0)
            result += QStringLiteral("\r\n");
        result += text[i];
    }
    return result;
}

void TGPTextCharPaths::SplitPath(const TGPGraphicsPath& path, bool rotateFlag, const TGPRectF&,
                                 TGPGraphicsPath& outPath, const std::vector<TGPPointF>& offsets,
                                 const std::vector<float>& rotations, bool offsetFlag)
{
    // The output is emptied before the input is read, so path and outPath must be different
    // objects.
    outPath.Reset();
    TGPRectF all;
    path.GetBounds(all);
    float previousCentre = all.X;
    float previousBottom = all.Y;
    size_t rotationIndex = 0, offsetIndex = 0;
    TGPGraphicsPathIterator groups(&path);
    TGPGraphicsPath group;
    while (groups.NextMarker(&group) > 0) {
        const float rotation = rotateFlag && !rotations.empty() ? rotations[rotationIndex++ % rotations.size()] : 0.0f;
        const TGPPointF offset =
            offsetFlag && !offsets.empty() ? offsets[offsetIndex++ % offsets.size()] : TGPPointF{0, 0};
        std::unique_ptr<TGPTextCharInfo> c = TGPTextCharInfo::CreateFromGlyph(group, offset, rotation);
        const float centre = c->Bounds.X + c->Bounds.Width / 2;
        // A character opens a new line when its centre is not to the right of the one before, or
        // when it lies wholly below it. If centres run 80, 90 and then 5, the third starts a line.
        // The bounds compared already include the offsets.
        c->StartsGroup = !(centre > previousCentre) || c->Bounds.Y > previousBottom;
        previousCentre = centre;
        previousBottom = c->Bounds.Y + c->Bounds.Height;
        // Has to come before release(), which leaves c empty when the character passes to the
        // list.
        outPath.AddPath(c->Path, false);
        FChars.Add(c.release());
    }
}

// --- characters on a curve --------------------------------------------------------------------

namespace {

// A flattened curve walked by the distance from its start.
class TCurveWalk {
public:
    explicit TCurveWalk(const TGPGraphicsPath& curve)
    {
        TGPGraphicsPath flat(curve);
        flat.Flatten(nullptr, 0.01f);
        ForEachSegment(flat, [&](const TGPPointF& a, const TGPPointF& b) {
            const float length = PointDistance(a, b);
            // Each segment stores the length summed up before it, so the list is sorted by Start
            // and At can search it by bisection.
            FSegments.push_back({a, b, FLength, length});
            FLength += length;
        });
    }
    float Length() const { return FLength; }
    // The point at the distance and the direction there (degrees); false beyond the ends.
    bool At(float s, TGPPointF& point, float& direction) const
    {
        if (FSegments.empty() || !(s >= 0) || s > FLength)
            return false;
        // Finds the first segment starting after s and steps back one. With lengths 10 and 5 the
        // starts are 0 and 10, so s = 12 lands 2 into the second segment. Where a segment of no
        // length shares its start with the next, the later one is taken, which has a usable
        // direction.
        auto it = std::upper_bound(FSegments.begin(), FSegments.end(), s,
                                   [](float v, const TSegment& seg) { return v < seg.Start; });
        const TSegment& seg = it == FSegments.begin() ? *it : *(it - 1);
        point = LerpForward(seg.A, seg.B, s - seg.Start);
        direction = float(PointAngle(seg.A, seg.B) * 180 / std::numbers::pi);
        return true;
    }

private:
    struct TSegment {
        TGPPointF A, B;
        float Start, Length;
    };
    std::vector<TSegment> FSegments;
    float FLength = 0;
};

// Where a character is placed: the point, the angle it is turned by, and the area it takes
// with the collision pen.
struct TPlacement {
    TGPPointF Point;
    float Angle = 0;
    std::vector<TGPRectF> Area; // device pixels
    TGPRectF AreaBounds;
};

class TCurvePlacer {
public:
    TCurvePlacer(const TGPGraphics& graphics, TObjPool<TGPTextCharInfo>& chars, const TCurveWalk& walk,
                 const TGPPen& pen, bool rotate)
        : FGraphics(graphics), FChars(chars), FWalk(walk), FRotate(rotate)
    {
        // The outlines are widened once, while the characters are still in their original places.
        // FWidened is matched to FChars by index, so no character may be removed from the front
        // while the placer is still in use.
        for (int i = 0; i < chars.Count(); ++i) {
            TGPGraphicsPath widened(chars.Items(i)->Path);
            widened.Widen(&pen, nullptr, 0.25f);
            FWidened.push_back(std::move(widened));
        }
    }

    // Places the characters from first on, forwards from the distance s; returns the last one
    // placed (first - 1 when none).
    int Forward(int first, float s, const TPlacement* previous)
    {
        int last = first - 1;
        TPlacement placed;
        for (int k = first; k < FChars.Count(); ++k) {
            // Steps by the distance between pivots in the straight text. Place changes s when it
            // has to avoid a collision, so one pushed character also moves the start of those
            // after it.
            if (k > first)
                s += Pivot(k) - Pivot(k - 1);
            if (!Place(k, s, previous, 0.1f, placed))
                break;
            // The first placement is kept apart from the running last one, because a backward walk
            // started afterwards must test its first character against it.
            if (k == first)
                FFirst = std::move(placed);
            else
                FLast = std::move(placed);
            previous = k == first ? &FFirst : &FLast;
            last = k;
        }
        return last;
    }

    // Places the characters from first down, backwards from the distance s; returns the first
    // one placed (first + 1 when none).
    int Backward(int first, float s, const TPlacement* previous)
    {
        int placedFirst = first + 1;
        TPlacement placed;
        for (int k = first; k >= 0; --k) {
            if (k < first)
                s -= Pivot(k + 1) - Pivot(k);
            // The left half of the character must fit on the curve at the planned distance,
            // whereas Forward only needs the pivot to be on it.
            if (s - FChars.Items(k)->Bounds.Width / 2 < 0)
                break;
            if (!Place(k, s, previous, -0.1f, placed))
                break;
            FLast = std::move(placed);
            previous = &FLast;
            placedFirst = k;
        }
        return placedFirst;
    }

    // The placement of the first character of the last forward walk.
    const TPlacement& FirstPlaced() const { return FFirst; }

    // The placement of character k at the distance, moving it by step while it collides with
    // the previous one; false when it runs off the curve.
    bool Place(int k, float& s, const TPlacement* previous, float step, TPlacement& result)
    {
        if (!At(s, result))
            return false;
        // Without a neighbour the character stays at the distance asked for. Otherwise it moves in
        // small steps, away from the neighbour as the sign of step tells, until the areas no
        // longer share a pixel. On a curve of length 100 with step 0.1 the limit is 1002 steps.
        if (previous) {
            // Every step costs an area test: the curve's length bounds them.
            const int maxSteps = int(std::min(FWalk.Length() / std::fabs(step) + 2, 1e6f));
            int steps = 0;
            MakeArea(k, result);
            while (Collides(result, *previous)) {
                s += step;
                if (++steps > maxSteps || !At(s, result))
                    return false;
                MakeArea(k, result);
            }
        } else {
            MakeArea(k, result);
        }
        FChars.Items(k)->SetPosition(result.Point, result.Angle);
        return true;
    }

    float Pivot(int k) const { return FChars.Items(k)->Pivot.X; }

private:
    bool At(float s, TPlacement& p) const
    {
        float direction = 0;
        if (!FWalk.At(s, p.Point, direction))
            return false;
        // Negated because SetPosition and MakeArea negate it again: where the curve runs at 30
        // degrees, Angle is -30 and the outline is turned by +30. Without rotation the characters
        // stay upright and only follow the curve's points.
        p.Angle = FRotate ? -direction : 0.0f;
        return true;
    }

    void MakeArea(int k, TPlacement& p) const
    {
        const TGPTextCharInfo* c = FChars.Items(k);
        TGPGraphicsPath area(FWidened[size_t(k)]);
        TGPMatrix m;
        // Repeats the move and turn of SetPosition on the widened copy, so the tested area matches
        // where the character will stand. The turn must be appended to act after the move; put
        // before it, it would turn the outline about a point it has not yet reached.
        m.Translate(p.Point.X - c->Pivot.X, p.Point.Y - c->Pivot.Y);
        if (p.Angle != 0)
            m.RotateAt(-p.Angle, p.Point, TMatrixOrder::Append);
        area.Transform(&m);
        area.GetBounds(p.AreaBounds);
        p.Area = RegionScansOn(FGraphics, TGPRegion(&area));
    }

    bool Collides(const TPlacement& a, const TPlacement& b) const
    {
        // Areas whose bounds are apart cannot share a pixel.
        return RectsMeet(a.AreaBounds, b.AreaBounds) && ScansOverlap(a.Area, b.Area);
    }

    const TGPGraphics& FGraphics;
    TObjPool<TGPTextCharInfo>& FChars;
    const TCurveWalk& FWalk;
    bool FRotate;
    std::vector<TGPGraphicsPath> FWidened;
    TPlacement FFirst;
    TPlacement FLast;
};

} // namespace

// Makes the text as one straight path, cuts it into characters and sets their pivots on the
// baseline curve at their straight-text spacing. Alignment 1 fills from the end of the curve
// backwards, 2 from a reference character in both directions, and other values from the start
// forwards. Characters that find no room are removed, so the list may end up shorter than the text
// or empty.
void TGPTextCharPaths::PlaceOnPath(const TGPGraphics& graphics, int alignment, bool rotateChars, int style, float size,
                                   const TGPFontFamily& family, const QString& text, const TGPGraphicsPath& baseline)
{
    FChars.Clear();
    if (text.trimmed().isEmpty())
        return;
    // Works on a clone, since the alignments set next would otherwise change the shared format for
    // its other users.
    std::unique_ptr<TGPStringFormat> format =
        SharedTypographicFormat ? SharedTypographicFormat->Clone() : TGPStringFormat::GenericTypographic();
    format->SetAlignment(TStringAlignment::Near);
    format->SetLineAlignment(TStringAlignment::Center);
    TGPGraphicsPath textPath;
    textPath.AddString(text, &family, style, size, TGPPointF{0, 0}, format.get());
    TGPRectF textBounds;
    textPath.GetBounds(textBounds);
    TGPGraphicsPath bar;
    bar.AddString(QStringLiteral("|"), &family, style, size, TGPPointF{0, 0}, format.get());
    TGPRectF barBounds;
    bar.GetBounds(barBounds);
    // The bar gives a least height for texts of low characters: with text 5 high and a bar 30
    // high, the cells are 30 high. Its width serves below as the width of the collision pen, so
    // the gap kept between characters grows with the font.
    const float cellHeight = std::max(textBounds.Height, barBounds.Height);

    TGPGraphicsPathIterator groups(&textPath);
    TGPGraphicsPath group;
    while (groups.NextMarker(&group) > 0) {
        TGPRectF b;
        group.GetBounds(b);
        // All cells share top and height, so all pivots lie at one height and the characters keep
        // their places relative to each other vertically. With their own bounds, a full stop and a
        // capital would both be centred on the curve.
        FChars.Add(TGPTextCharInfo::CreateInCell(group, TGPRectF{b.X, textBounds.Y, b.Width, cellHeight}).release());
    }
    const int n = Count();
    if (n == 0)
        return;

    TGPPen pen(0xFF000000, barBounds.Width);
    pen.SetLineJoin(TLineJoin::Round);
    const TCurveWalk walk(baseline);
    const float length = walk.Length();
    TCurvePlacer placer(graphics, FChars, walk, pen, rotateChars);
    auto dropFront = [&](int count) {
        for (int i = 0; i < count; ++i)
            FChars.Delete(0);
    };

    if (alignment == 1) {
        const TGPTextCharInfo* last = Get(n - 1);
        // Sets the last pivot so that the character's right edge meets the end: on a curve of
        // length 100 a character 8 wide has its pivot at 96. When nothing fits, Backward returns n
        // and dropFront empties the list.
        const int first =
            placer.Backward(n - 1, length - (last->Bounds.X + last->Bounds.Width - last->Pivot.X), nullptr);
        dropFront(first);
        return;
    }
    if (alignment == 2) {
        // The reference character about the middle of the text, and its offset from the
        // middle of the curve.
        const float f = textBounds.Width / 2;
        int reference = 0;
        float m = 0;
        if (n >= 2) {
            float h = Get(0)->AdvanceOffset();
            reference = n - 1;
            m = f - h;
            for (int k = 0; k + 1 < n; ++k) {
                const float u = Get(k + 1)->Pivot.X - Get(k)->Pivot.X;
                if (f <= Get(k)->AdvanceOffset() + h) {
                    reference = k;
                    m = f - h;
                    break;
                }
                if (f < h + u) {
                    reference = k + 1;
                    const float d = f - Get(k)->Pivot.X;
                    m = u != 0 ? d * (u - d) / u : 0;
                    break;
                }
                h += u;
                m = f - h;
            }
        }
        const float target = length / 2 + m;
        const float referencePivot = Get(reference)->Pivot.X;
        const int last = placer.Forward(reference, target, nullptr);
        // Without the reference character there is no placement for the backward walk to start
        // from, so the whole text is dropped.
        if (last < reference) {
            FChars.Clear();
            return;
        }
        // The tail is cut before the backward walk, which leaves the indexes of the characters in
        // front unchanged. The front is cut only after that walk, because it would shift every
        // index.
        SetCount(last + 1);
        if (reference > 0) {
            const int first = placer.Backward(reference - 1, target - (referencePivot - Get(reference - 1)->Pivot.X),
                                              &placer.FirstPlaced());
            dropFront(first);
        }
        return;
    }
    const int last = placer.Forward(0, Get(0)->AdvanceOffset(), nullptr);
    // If not even the first character fits, last is -1 and the list becomes empty.
    SetCount(last + 1);
}

// --- soft background --------------------------------------------------------------------------

void TGPTextCharPaths::BuildSoftRegion(float margin)
{
    // With winding fill the many overlapping rectangles add up to one area; with alternate fill,
    // places covered twice would become holes.
    TGPGraphicsPath area(TFillMode::Winding);
    auto addRect = [&](float left, float top, float right, float bottom, float grow) {
        // Grows on all four sides: a run from x 10 to 14 and y 0 to 20 with a margin of 3 becomes
        // a rectangle at (7, -3), 10 wide and 26 high.
        area.AddRectangle(TGPRectF{left - grow, top - grow, right - left + 2 * grow, bottom - top + 2 * grow});
    };
    struct TExtremes {
        bool Has = false;
        TGPPointF TopLeft, TopRight, BottomLeft, BottomRight;
    };
    TExtremes previous;
    for (int k = 0; k < Count(); ++k) {
        TGPGraphicsPath flat(Get(k)->Path);
        flat.Flatten(nullptr, 0.25f);
        TGPRectF b;
        flat.GetBounds(b);
        TExtremes current;
        // A character beyond the limit adds no rectangles and leaves current.Has false, so it is
        // not bridged to either neighbour. This bounds the scan, which tests every segment for
        // each column and row.
        if (b.Width <= MaxScanSpan && b.Height <= MaxScanSpan) {
            // Columns: runs of equal vertical spans, grown by the margin.
            bool open = false;
            float runStart = 0, runEnd = 0, runTop = 0, runBottom = 0;
            const int columns = int(b.Width) + 1;
            // The extra pass at i == columns never hits, so it closes the run still open at the
            // last column. The row loop ends the same way.
            for (int i = 0; i <= columns; ++i) {
                const float x = b.X + float(i);
                float top = 0, bottom = 0;
                const bool hit = i < columns && PathSpanAtX(flat, x, top, bottom);
                if (hit) {
                    // Strict comparisons keep the first column of an extreme and the others keep
                    // the last: a flat top from x 3 to 9 gives TopLeft at 3 and TopRight at 9.
                    // These corners are where the bridge to the neighbour is attached.
                    if (!current.Has || top < current.TopLeft.Y)
                        current.TopLeft = {x, top};
                    if (!current.Has || top <= current.TopRight.Y)
                        current.TopRight = {x, top};
                    if (!current.Has || bottom > current.BottomLeft.Y)
                        current.BottomLeft = {x, bottom};
                    if (!current.Has || bottom >= current.BottomRight.Y)
                        current.BottomRight = {x, bottom};
                    current.Has = true;
                }
                if (open && hit && top == runTop && bottom == runBottom) {
                    runEnd = x;
                    continue;
                }
                if (open)
                    addRect(runStart, runTop, runEnd, runBottom, margin);
                open = hit;
                runStart = runEnd = x;
                runTop = top;
                runBottom = bottom;
            }
            // Rows inside the margin: runs of equal horizontal spans.
            open = false;
            float rowStart = 0, rowEnd = 0, runLeft = 0, runRight = 0;
            // Rows fill notches that columns miss, such as the space between the upper legs of an
            // H, where a column only spans the crossbar. They stay a margin away from top and
            // bottom: height 20 and margin 3 give 15 rows, from 3 to 17. If the height is under
            // twice the margin, the one row fails the test below and nothing is added.
            const int rows = int(std::max(0.0f, b.Height - 2 * margin)) + 1;
            for (int i = 0; i <= rows; ++i) {
                const float y = b.Y + margin + float(i);
                float left = 0, right = 0;
                const bool hit = i < rows && y <= b.Y + b.Height - margin && PathSpanAtY(flat, y, left, right);
                if (open && hit && left == runLeft && right == runRight) {
                    rowEnd = y;
                    continue;
                }
                if (open)
                    addRect(runLeft, rowStart, runRight, rowEnd, 0);
                open = hit;
                rowStart = rowEnd = y;
                runLeft = left;
                runRight = right;
            }
        }
        // The gap to the character before it within a line is bridged.
        if (k > 0 && !Get(k)->StartsGroup && previous.Has && current.Has) {
            // The corners run round the gap, from this character's left side to the right side of
            // the one before. A character that starts a line is left out, as its bridge would cut
            // across the text.
            const TGPPointF bridge[4] = {current.TopLeft, previous.TopRight, previous.BottomRight, current.BottomLeft};
            area.AddPolygon(bridge, 4);
        }
        previous = current;
    }
    FRegion = std::make_unique<TGPRegion>(&area);
}

void TGPTextCharPaths::DrawSoftBackground(TGPGraphics& graphics, const TGPRectF& fieldRect, float xOffset, float margin,
                                          ARGB color)
{
    // Written as a negation so that a NaN margin is also replaced by 0.
    if (!(margin >= 0) || margin > MaxScanSpan)
        margin = 0;
    // The margin shapes the region only when it is built here; later calls reuse the region
    // whatever margin they pass.
    if (!FRegion)
        BuildSoftRegion(margin);
    // Leaves room for the blur to fade out inside the bitmap: a margin of 4 adds 20 on each side.
    // Too little room would cut the soft rim off in a straight edge.
    TGPRectF grown = InflatedRectF(fieldRect, 5 * margin, 5 * margin);
    grown.Width = std::ceil(grown.Width);
    grown.Height = std::ceil(grown.Height);
    // Cleared to the colour at alpha 0, so that the blur fades the colour out rather than
    // mixing black into its rim.
    TOffscreenArea area;
    if (!area.Make(grown, color & 0x00FFFFFF))
        return;
    area.Graphics->SetSmoothingMode(TSmoothingMode::HighQuality);
    TGPSolidBrush brush(color);
    area.Graphics->FillRegion(&brush, FRegion.get());
    // Lets go of the drawing object before the blur works on the bitmap, so that drawing into it
    // is finished.
    area.Graphics.reset();
    // A margin of 4 gives 6; from 28 on the value stays at the upper limit of 30.
    BlurBitmap(area.Bitmap.get(), std::clamp(GpRound(margin) + 2, 0, 30));
    TSavedState saved(graphics);
    graphics.SetSmoothingMode(TSmoothingMode::HighQuality);
    graphics.SetCompositingQuality(TCompositingQuality::GammaCorrected);
    // xOffset is applied only here, so the region and the bitmap stay in the field's own
    // coordinates and the kept region suits any offset.
    graphics.DrawImage(area.Bitmap.get(), TGPRectF{grown.X + xOffset, grown.Y, grown.Width, grown.Height});
}
