// The field base: geometry, anchors, rotation, alignment, copying and the common record.
#include "document/FeldBasis.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutView.h"
#include "drawing/GdiPStuff.h"
#include "text/FeldSchatten.h"

#include <algorithm>
#include <cmath>

// Places a field on its sheet and stores it. A position is kept as an offset (FX, FY) whose
// meaning depends on the anchor; UpdateGeometry turns offset, size and area into the unrotated
// rectangle and its centre, and UpdateCorners derives the rotated corners and the bounds from
// these. Setters that change an input must run this chain again, since the bounds getters only
// return stored results. Records pass through the same members, with separate readers for the
// older and the newer layout, and the two optional hooks here are called after a record is written
// or read.
void (*FieldWrittenProc)() = nullptr;
void (*FieldReadProc)(qint64 position) = nullptr;

namespace {

constexpr double Pi = 3.14159265358979323846;

// A length of a record from a file: not a number reads as 0, beyond 100 m as 100 m.
float RecordLength(double v)
{
    // Infinity reads as 0 as well. The clamp is done in double, so that the conversion to float
    // stays in range.
    if (!std::isfinite(v))
        return 0;
    return float(std::clamp(v, -double(MaxLength), double(MaxLength)));
}

std::uint8_t RecordAnchor(qint32 v)
{
    // A value outside the known anchors becomes anAbsolute, so the switches on the anchor only
    // meet known values.
    return v >= anAbsolute && v <= anFar ? std::uint8_t(v) : std::uint8_t(anAbsolute);
}

// An angle of a record: not a number reads as 0, beyond a full turn is brought within it.
double RecordAngle(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The sign survives: 3π becomes π and -3π becomes -π.
    return std::fabs(v) > 2 * Pi ? std::fmod(v, 2 * Pi) : v;
}

} // namespace

TFeldBasis::TFeldBasis(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : FArea(area), FShadow(std::make_unique<TFeldSchatten>()), FView(view)
{
    FHandles.fill(TRect{-1, -1, -1, -1});
    FX = sheetPoint.X;
    FY = sheetPoint.Y;
    // The point is given in sheet coordinates, while the offset counts from the area's work
    // rectangle: a point at 120 in an area starting at 100 gives FX = 20.
    if (area) {
        FX -= area->WorkRect().X;
        FY -= area->WorkRect().Y;
    }
    UpdateGeometry();
}

TFeldBasis::~TFeldBasis() = default;

// --- geometry --------------------------------------------------------------------------------------

TGPRectF TFeldBasis::UsableRect() const
{
    return FArea ? FArea->GetPrintRect() : TGPRectF{};
}

TLayoutSeite* TFeldBasis::GetPage() const
{
    return FArea ? FArea->Page() : nullptr;
}

// Near, centre and far measure from the printable rectangle, the absolute anchor from the work
// rectangle. With a printable rectangle at 10, 100 wide, and a field 40 wide with FX = 5, near
// gives 15, centre 45 and far 65; a positive offset thus moves a far-anchored field to the left.
float TFeldBasis::GetLeft() const
{
    if (!FArea)
        return FX;
    const TGPRectF u = UsableRect();
    switch (FHAnchor) {
    case anNear: return u.X + FX;
    case anCentre: return u.X + (u.Width - FWidth) / 2 + FX;
    case anFar: return u.X + u.Width - FWidth - FX;
    default: return FArea->WorkRect().X + FX;
    }
}

float TFeldBasis::GetTop() const
{
    if (!FArea)
        return FY;
    const TGPRectF u = UsableRect();
    switch (FVAnchor) {
    case anNear: return u.Y + FY;
    case anCentre: return u.Y + (u.Height - FHeight) / 2 + FY;
    case anFar: return u.Y + u.Height - FHeight - FY;
    default: return FArea->WorkRect().Y + FY;
    }
}

// The inverse of GetLeft for the current anchor and width; both must change together. In the
// example there, a left edge of 65 with the far anchor gives 10 + 100 - 40 - 65 = 5 again.
float TFeldBasis::XOfLeft(float left) const
{
    if (!FArea)
        return left;
    const TGPRectF u = UsableRect();
    switch (FHAnchor) {
    case anNear: return left - u.X;
    case anCentre: return left - u.X - (u.Width - FWidth) / 2;
    case anFar: return u.X + u.Width - FWidth - left;
    default: return left - FArea->WorkRect().X;
    }
}

float TFeldBasis::YOfTop(float top) const
{
    if (!FArea)
        return top;
    const TGPRectF u = UsableRect();
    switch (FVAnchor) {
    case anNear: return top - u.Y;
    case anCentre: return top - u.Y - (u.Height - FHeight) / 2;
    case anFar: return u.Y + u.Height - FHeight - top;
    default: return top - FArea->WorkRect().Y;
    }
}

void TFeldBasis::SetLeft(float v)
{
    if (GetLeft() != v)
        SetX(XOfLeft(v)); // through the kind's setter: a group moves its members
}

void TFeldBasis::SetTop(float v)
{
    if (GetTop() != v)
        SetY(YOfTop(v));
}

// The offset keeps its number and is only measured from another edge, so the field usually moves.
// Align is the way to bring it flush to an edge.
void TFeldBasis::SetHAnchor(std::uint8_t anchor)
{
    FHAnchor = RecordAnchor(anchor);
    UpdateGeometry();
    UpdateTreeNode();
}

void TFeldBasis::SetVAnchor(std::uint8_t anchor)
{
    FVAnchor = RecordAnchor(anchor);
    UpdateGeometry();
    UpdateTreeNode();
}

// Without an area nothing is computed and the last rectangles stay.
void TFeldBasis::UpdateGeometry()
{
    if (!FArea)
        return;
    const TGPRectF u = UsableRect();
    // Automatic sizes come first, because the centre and far anchors need the final width and
    // height to find the left and top edges.
    if (FAutoHeight)
        FHeight = u.Height;
    if (FAutoWidth)
        FWidth = u.Width;
    FFieldRect = TGPRectF{GetLeft(), GetTop(), FWidth, FHeight};
    FUnrotRect = FFieldRect;
    // The centre must be set before UpdateCorners, which turns the corners about it.
    FRotCenter = RectFCenter(FFieldRect);
    UpdateCorners();
}

// Corners run from the top left by way of top right and bottom right to bottom left;
// ResizeAtCorner relies on this order. They are rounded to whole units, while the bounds of an
// unturned field keep the exact rectangle.
void TFeldBasis::UpdateCorners()
{
    const TGPRectF& r = FFieldRect;
    const TGPPointF exact[4] = {
        {r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}};
    FHasHitRegion = FRotatable && FRotated;
    for (int i = 0; i < 4; ++i)
        FCorners[size_t(i)] =
            FHasHitRegion ? RotatePoint(exact[i].X, exact[i].Y) : TPoint{GpRound(exact[i].X), GpRound(exact[i].Y)};
    if (!FHasHitRegion) {
        FBounds = FFieldRect;
        return;
    }
    // The bounds of a turned field are the smallest upright rectangle around the rounded corners.
    std::int32_t minX = FCorners[0].X, maxX = minX, minY = FCorners[0].Y, maxY = minY;
    for (const TPoint& p : FCorners) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    FBounds = TGPRectF{float(minX), float(minY), float(maxX - minX), float(maxY - minY)};
}

TRect TFeldBasis::GetDrawRect() const
{
    const TGPRectF& r = FFieldRect;
    return TRect{GpRound(r.X), GpRound(r.Y), GpRound(r.X + r.Width), GpRound(r.Y + r.Height)};
}

void TFeldBasis::GetContentRect(TGPRectF& rect) const
{
    rect = DeflateRectF(rect, FMargin, FMargin);
}

float TFeldBasis::GetContentWidth() const
{
    // Works on a copy, since GetContentRect changes the rectangle it is given.
    TGPRectF r = FFieldRect;
    GetContentRect(r);
    return r.Width;
}

float TFeldBasis::GetBoundsBottom() const
{
    return FBounds.Y + FBounds.Height;
}
float TFeldBasis::GetCenterX() const
{
    return GetLeft() + FWidth / 2;
}
float TFeldBasis::GetCenterY() const
{
    return GetTop() + FHeight / 2;
}
float TFeldBasis::GetBoundsHeight() const
{
    return FBounds.Height;
}
float TFeldBasis::GetBoundsLeft() const
{
    return FBounds.X;
}
float TFeldBasis::GetBoundsRight() const
{
    return FBounds.X + FBounds.Width;
}
float TFeldBasis::GetBoundsTop() const
{
    return FBounds.Y;
}
float TFeldBasis::GetBoundsWidth() const
{
    return FBounds.Width;
}

QString TFeldBasis::GetTypeName() const
{
    return FieldTypeName(FType);
}

// The base draws no shadow.
void TFeldBasis::PaintShadow(TGPGraphics&)
{
}

TGPRectF TFeldBasis::PaintReach()
{
    UpdateGeometry();
    // The corners are rounded to whole units; the shadow lies beside the field's outline by its
    // width, a soft one blurred over as much again; a glow or a fade reaches its width out.
    float grow = 1;
    const TFeldSchatten& shadow = *FShadow;
    // A width that is not finite or not positive adds nothing. For a width of 3, saSchatten grows
    // the bounds by 1 + 6 = 7 on each side, another kind by 1 + 3 = 4.
    if (shadow.Kind != saKeiner && std::isfinite(shadow.Width) && shadow.Width > 0)
        grow += shadow.Kind == saSchatten ? 2 * shadow.Width : shadow.Width;
    return InflatedRectF(FBounds, grow, grow);
}

// Moving a turned field keeps the distance between its bounds and its unrotated rectangle, so the
// wanted edge is corrected by that distance. A field 100 by 40 at 0, turned by 90°, has its bounds
// at 30; asking for 50 sets the left edge to 20.
void TFeldBasis::SetBoundsLeft(float v)
{
    SetLeft(FRotated ? v - (FBounds.X - FFieldRect.X) : v);
}

// Corrects the right edge as SetBoundsLeft does the left one, then takes off the unrotated width,
// because the position is stored by the left edge.
void TFeldBasis::SetBoundsRight(float v)
{
    const float right = FRotated ? v - (GetBoundsRight() - (FFieldRect.X + FFieldRect.Width)) : v;
    SetLeft(right - FWidth);
}

void TFeldBasis::SetBoundsTop(float v)
{
    SetTop(FRotated ? v - (FBounds.Y - FFieldRect.Y) : v);
}

void TFeldBasis::SetBoundsBottom(float v)
{
    const float bottom = FRotated ? v - (GetBoundsBottom() - (FFieldRect.Y + FFieldRect.Height)) : v;
    SetTop(bottom - FHeight);
}

void TFeldBasis::SetCenterX(float v)
{
    SetLeft(v - FWidth / 2);
}
void TFeldBasis::SetCenterY(float v)
{
    SetTop(v - FHeight / 2);
}

// Changes the bounds of a turned field by dragging the corner that forms their right or lower
// side.
void TFeldBasis::ResizeAtCorner(bool byX, float delta)
{
    // The corner lying furthest right (or lowest), the first one on a tie, and the two edges
    // that meet there.
    static constexpr int EdgesAt[4] = {reLeft | reTop, reTop | reRight, reRight | reBottom, reLeft | reBottom};
    // For a field 100 by 40 turned by 90°, the bottom right and bottom left corners share the
    // largest X; the strict comparison keeps the first, so the right and bottom edges are dragged.
    size_t corner = 0;
    for (size_t i = 1; i < 4; ++i) {
        const bool further = byX ? FCorners[i].X > FCorners[corner].X : FCorners[i].Y > FCorners[corner].Y;
        if (further)
            corner = i;
    }
    ResizeBy(EdgesAt[corner], byX ? delta : 0, byX ? 0 : delta);
    RecalcBounds();
}

void TFeldBasis::SetBoundsWidth(float v)
{
    if (!FRotated)
        SetWidth(v);
    else
        ResizeAtCorner(true, v - GetBoundsWidth());
}

void TFeldBasis::SetBoundsHeight(float v)
{
    if (!FRotated)
        SetHeight(v);
    else
        ResizeAtCorner(false, v - GetBoundsHeight());
}

// Offset and anchors are kept, so the field takes the corresponding place in the new area.
void TFeldBasis::SetArea(TLayoutBereich* area)
{
    if (area == FArea)
        return;
    FArea = area;
    UpdateGeometry();
    UpdateTreeNode();
}

void TFeldBasis::SetX(float v)
{
    if (v == FX)
        return;
    FX = v;
    UpdateGeometry();
    UpdateTreeNode();
    SizeChanged();
}

void TFeldBasis::SetY(float v)
{
    if (v == FY)
        return;
    FY = v;
    UpdateGeometry();
    UpdateTreeNode();
}

void TFeldBasis::SetWidth(float v)
{
    if (v == FWidth)
        return;
    FWidth = v;
    // With equal sides the other side follows before the geometry is computed, so both are current
    // when SizeChanged is called.
    if (FEqualSides)
        FHeight = v;
    UpdateGeometry();
    UpdateTreeNode();
    SizeChanged();
}

void TFeldBasis::SetHeight(float v)
{
    if (v == FHeight)
        return;
    FHeight = v;
    if (FEqualSides)
        FWidth = v;
    UpdateGeometry();
    UpdateTreeNode();
    SizeChanged();
}

void TFeldBasis::MarkDocumentModified()
{
    DocumentModified = true;
}

// Switching on also resets offset and anchor, so that the field starts at the near edge and fills
// the printable width. Switching off only clears the flag: the field keeps the width it had.
void TFeldBasis::SetAutoWidth(bool on)
{
    FAutoWidth = on;
    if (!on)
        return;
    FX = 0;
    FHAnchor = anNear;
    UpdateGeometry();
    MarkDocumentModified();
    UpdateTreeNode();
}

// Sets the bare flags: unlike SetAutoWidth and SetAutoHeight it leaves offsets and anchors alone
// and does not mark the document as modified.
void TFeldBasis::SetAutoFlags(bool width, bool height)
{
    FAutoWidth = width;
    FAutoHeight = height;
    UpdateGeometry();
    UpdateTreeNode();
}

void TFeldBasis::SetAutoHeight(bool on)
{
    FAutoHeight = on;
    if (!on)
        return;
    FY = 0;
    FVAnchor = anNear;
    UpdateGeometry();
    MarkDocumentModified();
    UpdateTreeNode();
}

void TFeldBasis::Align(bool horizontal, std::uint8_t anchor)
{
    if (horizontal) {
        // The anchor places the unrotated rectangle, but the visible bounds should touch the edge.
        // For a field 100 by 40 turned by 90° the offset is (40 - 100) / 2 = -30, which puts the
        // bounds exactly on it. Centring needs no offset, as both rectangles share their centre.
        FX = anchor != anCentre && FRotated ? (GetBoundsWidth() - FWidth) / 2 : 0;
        FHAnchor = anchor;
    } else {
        FY = anchor != anCentre && FRotated ? (GetBoundsHeight() - FHeight) / 2 : 0;
        FVAnchor = anchor;
    }
    UpdateGeometry();
    MarkDocumentModified();
    UpdateTreeNode();
}

void TFeldBasis::AlignLeft(bool)
{
    Align(true, anNear);
}
void TFeldBasis::AlignHCenter(bool)
{
    Align(true, anCentre);
}
void TFeldBasis::AlignRight(bool)
{
    Align(true, anFar);
}
void TFeldBasis::AlignTop(bool)
{
    Align(false, anNear);
}
void TFeldBasis::AlignVCenter(bool)
{
    Align(false, anCentre);
}
void TFeldBasis::AlignBottom(bool)
{
    Align(false, anFar);
}

// --- rotation ----------------------------------------------------------------------------------------

void TFeldBasis::SetAngle(float degrees)
{
    FLastSetAngle = degrees;
    // Degrees and stored radians have opposite signs: 90° is stored as -π/2, which turns the field
    // anticlockwise on the sheet, where Y grows downwards.
    SetAngleRadians(-double(degrees) * Pi / 180);
}

void TFeldBasis::SetAngleRadians(double r)
{
    // Zero is kept as +0: turning back to 0° must store the bytes of an unturned field.
    if (r == 0)
        r = 0.0;
    // An unchanged angle ends here, without refreshing corners or display angle; Assign therefore
    // does both itself.
    if (r == FAngle)
        return;
    FAngle = r;
    FCos = std::cos(r);
    FSin = std::sin(r);
    // Only values below -180 are brought back here, so a stored 3π/2 shows as 90, while -3π/2
    // stays 270 until GetDisplayAngle makes it -90.
    double display = -r * 180 / Pi;
    if (display < -180)
        display += 360;
    FDisplayAngle = float(display);
    FRotated = r != 0;
    // The corners, the hit region and the bounds follow the angle, also back to 0.
    UpdateCorners();
    SizeChanged();
    ResetTextCache();
}

float TFeldBasis::GetDisplayAngle() const
{
    float a = FDisplayAngle;
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    return a;
}

// Turns the point by FAngle about the field's centre, using the sine and cosine kept by
// SetAngleRadians.
TPoint TFeldBasis::RotatePoint(float x, float y) const
{
    const double dx = double(x) - FRotCenter.X;
    const double dy = double(y) - FRotCenter.Y;
    return TPoint{GpRound(FRotCenter.X + FCos * dx - FSin * dy), GpRound(FRotCenter.Y + FSin * dx + FCos * dy)};
}

// Undoes the rotation and answers the point relative to the field's centre. The display angle has
// the opposite sign of FAngle, so turning by it is the reverse of RotatePoint: at 90° a point 10
// above the centre comes back as (10, 0).
TGPPointF TFeldBasis::PointToLocal(const TGPPointF& point) const
{
    TGPPointF p = point;
    const double display = GetDisplayAngle();
    if (display != 0) {
        const double a = display * Pi / 180;
        const double c = std::cos(a), s = std::sin(a);
        const double dx = double(point.X) - FRotCenter.X;
        const double dy = double(point.Y) - FRotCenter.Y;
        p = TGPPointF{float(FRotCenter.X + c * dx - s * dy), float(FRotCenter.Y + s * dx + c * dy)};
    }
    const TGPPointF centre = RectFCenter(FUnrotRect);
    return TGPPointF{p.X - centre.X, p.Y - centre.Y};
}

// --- copying -----------------------------------------------------------------------------------------

void TFeldBasis::Assign(const TFeldBasis& s)
{
    if (&s == this)
        return;
    FNewField = s.FNewField;
    FArea = s.FArea;
    FX = s.FX;
    FY = s.FY;
    FWidth = s.FWidth;
    FHeight = s.FHeight;
    FLocked = s.FLocked;
    FAutoWidth = s.FAutoWidth;
    FAutoHeight = s.FAutoHeight;
    FHAnchor = s.FHAnchor;
    FVAnchor = s.FVAnchor;
    FUnrotRect = s.FUnrotRect;
    FFieldRect = s.FFieldRect;
    FRotCenter = s.FRotCenter;
    FView = s.FView;
    FRotateWithField = s.FRotateWithField;
    FRotatable = s.FRotatable;
    // Comes after the centre and FRotatable, which the corners depend on.
    SetAngleRadians(s.FAngle);
    // Copied after SetAngleRadians, which would otherwise overwrite it with its own value.
    FDisplayAngle = s.FDisplayAngle;
    FLastSetAngle = s.FLastSetAngle;
    // Needed even if both angles were equal, since the rectangle may still differ.
    UpdateCorners();
    FShadow->Assign(*s.FShadow);
}

// --- common record -----------------------------------------------------------------------------------

void TFeldBasis::WriteToWriter(TWriter& w) const
{
    if (FArea && FArea->Page()) {
        w.WriteInteger(FArea->Page()->Index());
        w.WriteInteger(FArea->Index());
    } else {
        w.WriteInteger(-1);
    }
    w.WriteFloat(FX);
    w.WriteFloat(FY);
    w.WriteFloat(FWidth);
    w.WriteFloat(FHeight);
    w.WriteBoolean(FAutoWidth);
    w.WriteBoolean(FAutoHeight);
    w.WriteInteger(FHAnchor);
    w.WriteInteger(FVAnchor);
    w.WriteFloat(FAngle);
    w.WriteBoolean(FRotateWithField);
    FShadow->WriteToWriter(w);
    w.WriteBoolean(FLocked);
    if (FieldWrittenProc)
        FieldWrittenProc();
}

void TFeldBasis::ReadFromReader(TReader& reader)
{
    ReadBaseRecord(reader, ReadMinorVersion < 13);
}

void TFeldBasis::ReadBaseRecord(TReader& reader, bool olderLayout)
{
    FNewField = false;
    FNeedsBoundsCheck = false;
    if (olderLayout)
        ReadOldCommonRecord(reader);
    else
        ReadCommonRecord(reader);
    // Brings the display angle into -180 to 180, so a record that gave 270 shows -90.
    FDisplayAngle = GetDisplayAngle();
    FLastSetAngle = FDisplayAngle;
    // The area, offsets, sizes and anchors were set directly, so the rectangles are only valid
    // from here on.
    UpdateGeometry();
    if (FieldReadProc)
        FieldReadProc(reader.Position());
}

void TFeldBasis::ReadCommonRecord(TReader& r)
{
    const qint32 page = r.ReadInteger();
    TLayoutBereich* area = nullptr;
    if (page != -1) {
        // The index must be read even when there is no sheet, or the following values would be
        // taken from the wrong place.
        const qint32 index = r.ReadInteger();
        if (const TLayoutBlatt* sheet = GetLayoutBlatt())
            area = sheet->GetArea(page, index);
    }
    FArea = area;
    FX = RecordLength(r.ReadFloat());
    FY = RecordLength(r.ReadFloat());
    FWidth = RecordLength(r.ReadFloat());
    FHeight = RecordLength(r.ReadFloat());
    FAutoWidth = r.ReadBoolean();
    FAutoHeight = r.ReadBoolean();
    FHAnchor = RecordAnchor(r.ReadInteger());
    FVAnchor = RecordAnchor(r.ReadInteger());
    const double angle = RecordAngle(r.ReadFloat());
    FRotateWithField = r.ReadBoolean();
    // Records up to minor version 16 hold no shadow and those up to 17 no lock; the field then
    // keeps what it had.
    if (ReadMinorVersion > 16)
        FShadow->ReadFromReader(r);
    if (ReadMinorVersion > 17)
        FLocked = r.ReadBoolean();
    // Applied last, because it notifies the field through SizeChanged and ResetTextCache, which
    // should find the members already read.
    SetAngleRadians(angle);
}

void TFeldBasis::ReadOldCommonRecord(TReader& r)
{
    qint64 kind = r.ReadInteger();
    // Before major version 3 the kinds were numbered one lower: a stored 1 counts as 2, a stored
    // -1 as 0.
    if (ReadMajorVersion < 3)
        ++kind;
    const TLayoutBlatt* sheet = GetLayoutBlatt();
    // A kind still negative takes the first area of the first page, 2 is looked up as it is, and
    // other kinds are treated as 1.
    FArea = !sheet ? nullptr : kind < 0 ? sheet->GetArea(0, 0) : sheet->GetAreaForKind(kind == 2 ? 2 : 1);
    // The older layout stores lengths as integers, so these reads must not be swapped for the
    // float reads of the newer one.
    FX = RecordLength(r.ReadInteger());
    FY = RecordLength(r.ReadInteger());
    FWidth = RecordLength(r.ReadInteger());
    FHeight = RecordLength(r.ReadInteger());
    FAutoWidth = r.ReadBoolean();
    FAutoHeight = r.ReadBoolean();
    FHAnchor = RecordAnchor(r.ReadInteger());
    FVAnchor = RecordAnchor(r.ReadInteger());
    double angle = 0;
    // Minor version 8 has an angle but no flag yet; before it the field is read as unturned.
    if (ReadMinorVersion > 7)
        angle = RecordAngle(r.ReadFloat());
    if (ReadMinorVersion > 8)
        FRotateWithField = r.ReadBoolean();
    SetAngleRadians(angle);
}
