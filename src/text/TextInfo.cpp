/*
 * Holds the settings that decide how a field's text runs, and turns them into GDI+ objects: a
 * string format, a baseline path, and the handles for editing that baseline. Curve points are kept
 * normalised and are mapped to the rectangle passed with each call, so drawing, hit testing and
 * dragging agree only when they get the same rectangle. An edit starts with HitTestHandle, whose
 * result goes to MovePathPoint; inserting and deleting work on the free curve alone. Reading
 * accepts several older record layouts and brings them to the current fields, while writing knows
 * only the newest one.
 */
#include "text/TextInfo.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "drawing/GPImages.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "platform/vcl/Classes.h"

#include <algorithm>
#include <cmath>

namespace {

const TPointFDynArray DefaultFreeCurve = {{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}};
const TPointFDynArray DefaultBezier1 = {{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}};
const TPointFDynArray DefaultBezier2 = {{0, 0.5f}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 0.5f}};
// In both double curves the joint in the middle lies on a straight line between its neighbours,
// here (0.25, 0.2), (0.5, 0.5) and (0.75, 0.8), so the two halves meet without a kink until a
// handle is moved.
const TPointFDynArray DefaultDoubleBezier1 = {{0, 0.5f}, {0.25f, 0.2f}, {0.5f, 0.5f}, {0.75f, 0.8f}, {1, 0.5f}};
const TPointFDynArray DefaultDoubleBezier2 = {{0, 0.5f},     {0.17f, 0.2f}, {0.33f, 0.8f}, {0.5f, 0.5f},
                                              {0.67f, 0.2f}, {0.83f, 0.8f}, {1, 0.5f}};

// Largest value of a stored angle or curve coordinate; beyond it a record is damaged.
constexpr float MaxStoredValue = 1e6f;
// The width of the band along the free curve that counts as on the curve.
constexpr float CurveHitWidth = 9;

TGPPointF MapPoint(const TGPPointF& p, const TGPRectF& r)
{
    // With X 10 and Width 200, a normalised 0.5 becomes 110. InsertPathPoint and MovePathPoint
    // apply the inverse.
    return {r.X + p.X * r.Width, r.Y + p.Y * r.Height};
}

std::vector<TGPPointF> MapPoints(const TPointFDynArray& points, const TGPRectF& r)
{
    std::vector<TGPPointF> mapped;
    mapped.reserve(points.size());
    for (const TGPPointF& p : points)
        mapped.push_back(MapPoint(p, r));
    return mapped;
}

// The number of points each editable path type needs (the free curve at least that many).
size_t RequiredPoints(int pathType)
{
    // Types without stored points give 0. CreatePath and DrawPath check against these counts
    // before they index the mapped points, so a changed count must suit the indices used there.
    switch (pathType) {
    case tpFreeCurve: return 3;
    case tpBezier1: return 3;
    case tpBezier2: return 4;
    case tpDoubleBezier1: return 5;
    case tpDoubleBezier2: return 7;
    default: return 0;
    }
}

// A stored point array; one that cannot serve its path type (wrong count, values that are no
// numbers or far outside the rectangle) leaves the points as they were.
void ReadCurvePoints(TReader& reader, TPointFDynArray& points, int pathType)
{
    // The array is read into a local first, so a rejected one is still consumed and the reader
    // stands at the next field.
    TPointFDynArray read;
    ReadPointFArray(reader, read);
    const size_t need = RequiredPoints(pathType);
    // More than three points are fine for the free curve, but each Bézier type is drawn with fixed
    // indices and needs its exact count.
    if (pathType == tpFreeCurve ? read.size() < need : read.size() != need)
        return;
    // The finite test is needed beside the limits, because a comparison with NaN is false and
    // would let it pass.
    for (const TGPPointF& p : read)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > MaxStoredValue
            || std::fabs(p.Y) > MaxStoredValue)
            return;
    points = std::move(read);
}

// Whether the point lies within the band of the given width along the segment (flat ends).
bool OnSegment(const TGPPointF& point, const TGPPointF& a, const TGPPointF& b, float width)
{
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double length2 = dx * dx + dy * dy;
    // Two equal points have no direction, and the division below would be by zero.
    if (length2 <= 0)
        return false;
    const double px = double(point.X) - a.X, py = double(point.Y) - a.Y;
    // The projection of the point on the segment: 0 at a, 1 at b. Outside that range the point
    // lies beyond an end.
    const double t = (px * dx + py * dy) / length2;
    if (t < 0 || t > 1)
        return false;
    // The cross product divided by the length is the distance from the line. A width of 9 accepts
    // up to 4.5 on either side.
    const double distance = std::fabs(px * dy - py * dx) / std::sqrt(length2);
    return distance <= width / 2;
}

bool HandleHit(const TGPPointF& point, const TGPPointF& handle, float radius)
{
    // The hit area is a square of side 2 * radius around the handle, whatever shape DrawPath gives
    // it.
    return std::fabs(point.X - handle.X) <= radius && std::fabs(point.Y - handle.Y) <= radius;
}

} // namespace

const QStringList& TextModeCaptions()
{
    // The position in the list is the TTextMode value, so the order must follow the enum.
    static const QStringList captions = {
        QStringLiteral("Normal"),
        QStringLiteral("Von oben nach unten"),
        QStringLiteral("Von unten nach oben"),
        QStringLiteral("Gedreht"),
        QStringLiteral("Senkrecht"),
        QStringLiteral("Kreisförmig"),
        QStringLiteral("Geschwungen"),
        QStringLiteral("Text füllt die Form aus"),
        QStringLiteral("Text wird der Form angepasst"),
    };
    return captions;
}

const TStringList& TextPathTypeNames()
{
    static const TStringList names = [] {
        TStringList list;
        const char16_t* captions[TextPathTypeCount] = {
            u"Obere Hälfte einer Ellipse",
            u"Untere Hälfte einer Ellipse",
            u"Obere Hälfte eines Kreises",
            u"Untere Hälfte eines Kreises",
            u"Eine Kurve mit %d Verlaufspunkten",
            u"Einer Bézierkurve mit einem Stützpunkt",
            u"Einer Bézierkurve mit zwei Stützpunkten",
            u"Zweier Bézierkurven mit je einem Stützpunkt",
            u"Zweier Bézierkurven mit je zwei Stützpunkten",
        };
        // The object slot carries the type number itself, cast to a pointer. It is to be cast back
        // and must not be dereferenced or freed.
        for (int i = 0; i < TextPathTypeCount; ++i)
            list.AddObject(QString::fromUtf16(captions[i]), reinterpret_cast<void*>(std::intptr_t(i)));
        return list;
    }();
    return names;
}

TTextInfo::TTextInfo()
    : Separator(QStringLiteral(" \u00B7 ")), FreeCurvePoints(DefaultFreeCurve), Bezier1Points(DefaultBezier1),
      Bezier2Points(DefaultBezier2), DoubleBezier1Points(DefaultDoubleBezier1),
      DoubleBezier2Points(DefaultDoubleBezier2), FStringFormat(std::make_unique<TGPStringFormat>())
{
}

// The class cannot be copied directly, since it owns its string format through a unique_ptr. The
// new object makes its own format and takes over the rest by Assign.
std::unique_ptr<TTextInfo> TTextInfo::CreateCopy(const TTextInfo& source)
{
    auto copy = std::make_unique<TTextInfo>();
    copy->Assign(source);
    return copy;
}

// The string format is left out because GetStringFormat rebuilds its settings from the fields on
// each call. A new field has to be added here as well as to the reading and writing, or copies
// will silently keep the default.
void TTextInfo::Assign(const TTextInfo& source)
{
    if (&source == this)
        return;
    Mode = source.Mode;
    VertAlignment = source.VertAlignment;
    NewAlignment = source.NewAlignment;
    NewHorzAlignment = source.NewHorzAlignment;
    Descent = source.Descent;
    VariableWidth = source.VariableWidth;
    RepeatText = source.RepeatText;
    SeparatorOn = source.SeparatorOn;
    Separator = source.Separator;
    OldHorzAlignment = source.OldHorzAlignment;
    WordWrap = source.WordWrap;
    MultiLine = source.MultiLine;
    Angle = source.Angle;
    CircleKind = source.CircleKind;
    StartAngle = source.StartAngle;
    EndAngle = source.EndAngle;
    CounterClockwise = source.CounterClockwise;
    PathType = source.PathType;
    FreeCurvePoints = source.FreeCurvePoints;
    Bezier1Points = source.Bezier1Points;
    Bezier2Points = source.Bezier2Points;
    DoubleBezier1Points = source.DoubleBezier1Points;
    DoubleBezier2Points = source.DoubleBezier2Points;
    RotateChars = source.RotateChars;
}

float TTextInfo::GetRotation() const
{
    // Angle counts only in tmRotated; in the other modes it may hold a value that has no effect
    // here.
    switch (Mode) {
    case tmTopToBottom: return 270;
    case tmBottomToTop: return 90;
    case tmRotated: return Angle;
    default: return 0;
    }
}

TAlignment TTextInfo::GetHorzAlignment() const
{
    // The new and the old codes map alike: 1 centre, 2 right, anything else left.
    const int code = NewAlignment ? NewHorzAlignment : OldHorzAlignment;
    // Justify (3) and fill (4) of the block layout have no counterpart in TAlignment and so report
    // left.
    return code == 1 ? taCenter : code == 2 ? taRightJustify : taLeftJustify;
}

void TTextInfo::SetHorzAlignment(int code)
{
    // Only the code of the active layout changes. The old code is stored as given and is limited
    // when GetStringFormat uses it; a new code outside 0 to 2 is ignored.
    if (!NewAlignment)
        OldHorzAlignment = code;
    else if (code >= 0 && code <= 2)
        NewHorzAlignment = std::uint8_t(code);
}

// The same object is updated and returned each time, so a pointer from an earlier call sees the
// later settings. It stays owned by this TTextInfo and must not outlive it.
TGPStringFormat* TTextInfo::GetStringFormat()
{
    int align = 0;
    // Justify and fill become near alignment. Clamping, as for the old code, would turn 3 and 4
    // into far.
    if (NewAlignment)
        align = NewHorzAlignment == 1 || NewHorzAlignment == 2 ? NewHorzAlignment : 0;
    else
        align = std::clamp(OldHorzAlignment, 0, 2);
    FStringFormat->SetAlignment(TStringAlignment(align));
    FStringFormat->SetLineAlignment(TStringAlignment(std::clamp(VertAlignment, 0, 2)));
    FStringFormat->SetFormatFlags(WordWrap ? 0 : StringFormatFlags::NoWrap);
    FStringFormat->SetTrimming(MultiLine ? TStringTrimming::EllipsisWord : TStringTrimming::EllipsisCharacter);
    return FStringFormat.get();
}

QString TTextInfo::GetSeparator() const
{
    // The comparison relies on the enum order: modes 0 to 3 lie below tmVertical.
    return SeparatorOn && (Mode < tmVertical || Mode == tmFillShape) ? Separator : QString();
}

bool TTextInfo::IsSingleLine(const QString& text) const
{
    // In the block layout the text itself decides, and only a carriage return counts as a break;
    // MultiLine matters for the string layout alone.
    if (NewAlignment)
        return !text.contains(u'\r');
    return !MultiLine;
}

const TPointFDynArray* TTextInfo::PathPoints() const
{
    switch (PathType) {
    case tpFreeCurve: return &FreeCurvePoints;
    case tpBezier1: return &Bezier1Points;
    case tpBezier2: return &Bezier2Points;
    case tpDoubleBezier1: return &DoubleBezier1Points;
    case tpDoubleBezier2: return &DoubleBezier2Points;
    default: return nullptr;
    }
}

TPointFDynArray* TTextInfo::PathPoints()
{
    // as_const selects the const overload; without it this method would call itself. Casting const
    // away is allowed here because the object itself is not const.
    return const_cast<TPointFDynArray*>(std::as_const(*this).PathPoints());
}

std::unique_ptr<TGPGraphicsPath> TTextInfo::CreatePath(const TGPRectF& rect, float margin) const
{
    auto path = std::make_unique<TGPGraphicsPath>();
    const TGPRectF inset =
        MakeRectF(rect.X + margin, rect.Y + margin, rect.Width - 2 * margin, rect.Height - 2 * margin);
    // The largest circle that fits, centred in the inset rectangle. An inset of 200 by 100 gives a
    // side of 100, moved 50 to the right.
    TGPRectF circle = inset;
    const float side = std::min(inset.Width, inset.Height);
    circle.X = inset.X + (inset.Width - side) / 2;
    circle.Y = inset.Y + (inset.Height - side) / 2;
    circle.Width = circle.Height = side;
    const TPointFDynArray* points = PathPoints();
    // The point arrays are public and can be changed from outside, so the count is checked before
    // the fixed indices below.
    if (points && points->size() < RequiredPoints(PathType))
        return nullptr;
    // The points are mapped to the full rectangle, not the inset one, so the curve passes where
    // the handles are drawn and hit.
    const std::vector<TGPPointF> p = points ? MapPoints(*points, rect) : std::vector<TGPPointF>();
    switch (PathType) {
    // GDI+ measures angles clockwise from the right, so 180 is the left end. A sweep of 180 goes
    // over the top and one of -180 through the bottom; both halves thus run from left to right.
    case tpUpperEllipse: path->AddArc(inset, 180, 180); break;
    case tpLowerEllipse: path->AddArc(inset, 180, -180); break;
    case tpUpperCircle: path->AddArc(circle, 180, 180); break;
    case tpLowerCircle: path->AddArc(circle, 180, -180); break;
    case tpFreeCurve: path->AddCurve(p.data(), int(p.size())); break;
    // GDI+ draws cubic curves with two control points, so the single one is passed twice.
    case tpBezier1: path->AddBezier(p[0], p[1], p[1], p[2]); break;
    case tpBezier2: path->AddBezier(p[0], p[1], p[2], p[3]); break;
    case tpDoubleBezier1:
        // Point 2 ends the first curve and starts the second, which keeps the path connected.
        path->AddBezier(p[0], p[1], p[1], p[2]);
        path->AddBezier(p[2], p[3], p[3], p[4]);
        break;
    // Two joined cubics take one start point and three more for each: 1 + 2 * 3 = 7.
    case tpDoubleBezier2: path->AddBeziers(p.data(), 7); break;
    default: return nullptr;
    }
    return path;
}

void TTextInfo::DrawPath(TGPGraphics& graphics, const TGPRectF& rect, float handleRadius) const
{
    static const TGPPen curvePen(0xFFFF0000, 1);
    static const TGPPen controlPen = [] {
        TGPPen pen(0xFF008000, 1);
        pen.SetDashStyle(TDashStyle::Dash);
        return pen;
    }();
    if (const std::unique_ptr<TGPGraphicsPath> path = CreatePath(rect, 0))
        graphics.DrawPath(&curvePen, path.get());
    const TPointFDynArray* points = PathPoints();
    // Ellipses and circles end here, with the baseline drawn but no handles.
    if (!points || points->size() < RequiredPoints(PathType))
        return;
    const std::vector<TGPPointF> p = MapPoints(*points, rect);
    auto line = [&](int a, int b) { graphics.DrawLine(&controlPen, p[size_t(a)], p[size_t(b)]); };
    switch (PathType) {
    case tpBezier1:
        line(0, 1);
        line(1, 2);
        break;
    case tpBezier2:
        line(0, 1);
        line(2, 3);
        break;
    case tpDoubleBezier1:
        line(0, 1);
        line(1, 2);
        line(2, 3);
        line(3, 4);
        break;
    // Each control point is joined to the end point it belongs to. Points 1 and 2 are both control
    // points of the first curve and get no line between them, nor do 4 and 5.
    case tpDoubleBezier2:
        line(0, 1);
        line(2, 3);
        line(3, 4);
        line(5, 6);
        break;
    default: break;
    }
    const float r = handleRadius;
    for (size_t i = 0; i < p.size(); ++i) {
        const TGPPointF& c = p[i];
        // The end points, which MovePathPoint moves only vertically, are marked by diamonds, the
        // others by circles.
        if (i == 0 || i + 1 == p.size()) {
            const TGPPointF diamond[4] = {{c.X, c.Y - r}, {c.X + r, c.Y}, {c.X, c.Y + r}, {c.X - r, c.Y}};
            graphics.FillPolygon(SharedBlackBrush, diamond, 4);
        } else
            graphics.FillEllipse(SharedBlackBrush, c.X - r, c.Y - r, 2 * r + 1, 2 * r + 1);
    }
}

int TTextInfo::HitTestHandle(const TGPPointF& point, const TGPRectF& rect, float radius) const
{
    const TPointFDynArray* points = PathPoints();
    if (!points || points->empty())
        return -2;
    const std::vector<TGPPointF> p = MapPoints(*points, rect);
    // Where handles overlap, the lowest index wins. The last handle is left for the check below,
    // as it is reported by -1, which MovePathPoint takes to mean the last point.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (HandleHit(point, p[i], radius))
            return int(i);
    return HandleHit(point, p.back(), radius) ? -1 : -2;
}

bool TTextInfo::PathHitTest(const TGPPointF& point, const TGPRectF& rect) const
{
    // The free curve is tested whatever PathType is set, so callers have to check the type
    // themselves.
    if (FreeCurvePoints.size() < 2)
        return false;
    const std::vector<TGPPointF> p = MapPoints(FreeCurvePoints, rect);
    TGPGraphicsPath path;
    path.AddCurve(p.data(), int(p.size()));
    const TGPPen pen(0xFF000000, CurveHitWidth);
    // Widen replaces the line by the outline of its stroke, and IsVisible then tests the inside of
    // that band.
    path.Widen(&pen, nullptr, 0.25f);
    return path.IsVisible(point);
}

int TTextInfo::InsertPathPoint(const TGPPointF& point, const TGPRectF& rect)
{
    // An empty rectangle has no inverse mapping; the division by its width or height would fail.
    if (FreeCurvePoints.size() < 2 || rect.Width == 0 || rect.Height == 0)
        return -1;
    const std::vector<TGPPointF> controls = MapPoints(FreeCurvePoints, rect);
    TGPGraphicsPath path;
    path.AddCurve(controls.data(), int(controls.size()));
    // Flattening turns the spline into short straight segments that can be tested one by one.
    path.Flatten(nullptr, 0.25f);
    const std::vector<TGPPointF>& flat = path.Points();
    // The index of the next control point the walk will reach, and so the place for the insertion.
    // Once control point 1 has been passed it is 2, and a hit there is inserted between the old
    // points 1 and 2.
    size_t a = 1;
    for (size_t k = 0; k + 1 < flat.size(); ++k) {
        if (OnSegment(point, flat[k], flat[k + 1], CurveHitWidth)) {
            const TGPPointF normalised = {(point.X - rect.X) / rect.Width, (point.Y - rect.Y) / rect.Height};
            FreeCurvePoints.insert(FreeCurvePoints.begin() + std::ptrdiff_t(a), normalised);
            return int(a);
        }
        // This follows the hit test because a segment that ends at a control point still belongs
        // to the stretch before it. The tolerance absorbs rounding between the flattened and the
        // mapped points.
        if (a < controls.size() && PointNear(flat[k + 1], controls[a], 0.5f))
            ++a;
    }
    return -1;
}

void TTextInfo::DeletePathPoint(int index)
{
    // Three points are the least that CreatePath accepts for the free curve. The -1 that
    // HitTestHandle returns for the last handle deletes nothing.
    if (FreeCurvePoints.size() <= 3 || index < 0 || size_t(index) >= FreeCurvePoints.size())
        return;
    FreeCurvePoints.erase(FreeCurvePoints.begin() + index);
}

void TTextInfo::MovePathPoint(const TGPPointF& point, const TGPRectF& rect, int index)
{
    TPointFDynArray* points = PathPoints();
    if (!points || points->empty() || rect.Width == 0 || rect.Height == 0)
        return;
    const size_t last = points->size() - 1;
    const size_t i = index < 0 ? last : size_t(index);
    if (i > last)
        return;
    TGPPointF& p = (*points)[i];
    const float v = (point.Y - rect.Y) / rect.Height;
    // The ends keep their x, and a drag below the rectangle, say to 1.5, stops at 1. Inner points
    // take both coordinates without a limit, so a curve can bulge out of the rectangle.
    if (i == 0 || i == last)
        p.Y = std::clamp(v, 0.0f, 1.0f);
    else
        p = {(point.X - rect.X) / rect.Width, v};
}

// The values carry no names, so their order is the format. It must match what ReadFromReader
// expects for version 23 and above.
void TTextInfo::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(Mode);
    writer.WriteInteger(OldHorzAlignment);
    writer.WriteInteger(VertAlignment);
    writer.WriteBoolean(WordWrap);
    writer.WriteBoolean(MultiLine);
    writer.WriteFloat(Angle);
    writer.WriteBoolean(NewAlignment);
    writer.WriteInteger(NewHorzAlignment);
    writer.WriteBoolean(Descent);
    writer.WriteBoolean(VariableWidth);
    writer.WriteBoolean(RepeatText);
    writer.WriteBoolean(SeparatorOn);
    writer.WriteString(Separator);
    writer.WriteInteger(CircleKind);
    writer.WriteFloat(StartAngle);
    writer.WriteFloat(EndAngle);
    writer.WriteBoolean(CounterClockwise);
    writer.WriteInteger(PathType);
    WritePointFArray(writer, FreeCurvePoints);
    WritePointFArray(writer, Bezier1Points);
    WritePointFArray(writer, Bezier2Points);
    WritePointFArray(writer, DoubleBezier1Points);
    WritePointFArray(writer, DoubleBezier2Points);
    writer.WriteBoolean(RotateChars);
}

void TTextInfo::ReadFromReader(TReader& reader)
{
    // The version selects the layout, so it must be that of the record being read. Fields an older
    // layout lacks are mostly left as they were, which gives the defaults on a new object.
    const int v = ReadMinorVersion;
    // Codes outside their ranges (damaged data) become the nearest valid one; an unknown mode
    // lays the text out normally.
    if (v >= 23) {
        const std::int32_t mode = reader.ReadInteger();
        Mode = mode >= 0 && mode < TextModeCount ? TTextMode(mode) : tmNormal;
    } else
        Mode = tmNormal;
    if (v >= 22) {
        OldHorzAlignment = ReadIntIn(reader, 0, 2);
        VertAlignment = ReadIntIn(reader, 0, 2);
    } else {
        // Older layouts stored the window system's alignment codes (0 left, 1 right, 2 centre).
        static constexpr std::int32_t horz[3] = {0, 2, 1};
        // Only the low seven bits hold the code; higher bits are dropped. A stored 1 (right) then
        // becomes 2 and a stored 2 (centre) becomes 1.
        const std::int32_t h = reader.ReadInteger() & 0x7F;
        const std::int32_t vert = reader.ReadInteger() & 0x7F;
        OldHorzAlignment = h <= 2 ? horz[h] : 1;
        VertAlignment = vert <= 2 ? vert : 1;
    }
    WordWrap = reader.ReadBoolean();
    MultiLine = reader.ReadBoolean();
    // Before version 13 the angle was an integer in tenths of a degree: 900 means 90.
    if (v < 13)
        Angle = std::clamp(float(reader.ReadInteger()) / 10, -MaxStoredValue, MaxStoredValue);
    else
        Angle = ReadSingle(reader, -MaxStoredValue, MaxStoredValue, 0);
    if (v < 23) {
        NewAlignment = false;
        // Older layouts had no mode number but a flag for vertical text at this place.
        if (reader.ReadBoolean())
            Mode = tmVertical;
    } else {
        NewAlignment = reader.ReadBoolean();
        NewHorzAlignment = std::uint8_t(ReadIntIn(reader, 0, 4));
        Descent = reader.ReadBoolean();
        VariableWidth = reader.ReadBoolean();
        RepeatText = reader.ReadBoolean();
        SeparatorOn = reader.ReadBoolean();
        Separator = reader.ReadString();
    }
    if (v >= 12) {
        // The flag exists only in versions 12 to 22. The version test has to come first, since
        // otherwise a boolean would be consumed from newer records and shift everything after it.
        // When set, it overrides vertical.
        if (v < 23 && reader.ReadBoolean())
            Mode = tmCircular;
        CircleKind = std::uint8_t(ReadIntIn(reader, 0, 2));
        StartAngle = ReadSingle(reader, -MaxStoredValue, MaxStoredValue, 0);
        EndAngle = ReadSingle(reader, -MaxStoredValue, MaxStoredValue, 0);
        CounterClockwise = reader.ReadBoolean();
    }
    if (v >= 23) {
        const std::int32_t type = reader.ReadInteger();
        PathType = type >= 0 && type < TextPathTypeCount ? TTextPathType(type) : tpUpperEllipse;
        // All five arrays are read whatever the path type, as all are written; the points of the
        // types not in use survive a save.
        ReadCurvePoints(reader, FreeCurvePoints, tpFreeCurve);
        ReadCurvePoints(reader, Bezier1Points, tpBezier1);
        ReadCurvePoints(reader, Bezier2Points, tpBezier2);
        ReadCurvePoints(reader, DoubleBezier1Points, tpDoubleBezier1);
        ReadCurvePoints(reader, DoubleBezier2Points, tpDoubleBezier2);
        RotateChars = reader.ReadBoolean();
    } else if (Mode == tmNormal && Angle != 0) {
        // Older layouts expressed rotation by the angle alone, so the mode is derived from it: 90
        // and 270 match GetRotation, and another value such as 45 becomes tmRotated. Vertical and
        // circular text keeps its mode.
        Mode = Angle == 90 ? tmBottomToTop : Angle == 270 ? tmTopToBottom : tmRotated;
    }
}
