// Outlines: construction and copy, the builder interface, paths, borders and the outline record.
// The envelope warp is in GdiPExtEnvelope.cpp.
#include "shapes/GdiPExtPolygon.h"

#include "base/TypedStream.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "platform/gdiplus/GpPen.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/ShapeCatalogue.h"

#include <algorithm>

// Builds a shape outline from parts and turns it into paths for drawing, text layout and storage.
// The factory functions start with an empty outline and fill it through a builder, a reader or a
// copy; all but the values-only factory finish with UpdatePath, because adding parts leaves the
// joined path and its bounds as they were. The border lists refer to parts by position, so parts
// and borders have to be replaced together or keep the same order. The cached path stays in unit
// coordinates, while the rectangle and scaled paths are mapped afresh from the parts on each call.
TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* owner) : FOwner(owner)
{
}

TGPExtPolygon::~TGPExtPolygon() = default;

std::unique_ptr<TGPExtPolygon> TGPExtPolygon::CreateWithValues(TGPExtPolygons* owner, float f1, float f2, float f3,
                                                               float f4)
{
    auto outline = std::make_unique<TGPExtPolygon>(owner);
    // Stores the values without running an applier, as there are no parts to reshape yet.
    outline->PutFractions(f1, f2, f3, f4);
    return outline;
}

std::unique_ptr<TGPExtPolygon> TGPExtPolygon::CreateShape(TGPExtPolygons* owner, int n, float f1, float f2, float f3,
                                                          float f4)
{
    auto outline = CreateWithValues(owner, f1, f2, f3, f4);
    // A builder that sets no text rectangle of its own leaves the whole box to the text.
    outline->FInnerRect = TGPRectF{0, 0, 1, 1};
    TOutlineBuilder builder = nullptr;
    // The range is tested before the catalogue is asked, so ShapeEntry is called here just for a
    // single-shape number. In every other case builder stays null and the rectangle is built.
    if (n >= 1 && n <= MaxShapeNumber && !IsCompositeShape(n))
        builder = ShapeEntry(n).Build;
    (builder ? builder : BuildShapeRectangle)(*outline);
    outline->UpdatePath();
    return outline;
}

std::unique_ptr<TGPExtPolygon> TGPExtPolygon::CreateFromReader(TGPExtPolygons* owner, TReader& reader)
{
    auto outline = std::make_unique<TGPExtPolygon>(owner);
    outline->ReadFromReader(reader);
    return outline;
}

std::unique_ptr<TGPExtPolygon> TGPExtPolygon::CreateCopy(TGPExtPolygons* owner, const TGPExtPolygon& source)
{
    auto outline = std::make_unique<TGPExtPolygon>(owner);
    outline->Assign(source);
    return outline;
}

void TGPExtPolygon::Assign(const TGPExtPolygon& source)
{
    // Without this test ClearParts would destroy the very parts that are about to be copied.
    if (&source == this)
        return;
    FFractions = source.FFractions;
    StarDepth = source.StarDepth;
    FInnerRect = source.FInnerRect;
    EnvelopeMode = source.EnvelopeMode;
    for (int b = 0; b < 4; ++b)
        FBorders[b] = source.FBorders[b];
    ClearParts();
    // Copying in list order keeps the border indices taken over above valid. Passing this matters,
    // since a null owner would make the copies keep the source's owner. Selection is not carried
    // over.
    for (const auto& part : source.FParts)
        Add(part->CreateCopy(this));
    UpdatePath();
}

float TGPExtPolygon::OwnerScale() const
{
    return FOwner ? FOwner->Scale() : 1.0f;
}

// --- parts -----------------------------------------------------------------------------------

TGPPolyBezier3Part* TGPExtPolygon::ArcPart(int index) const
{
    // Unlike Parts, a bad index gives nullptr instead of an exception. The kind test is what makes
    // the static_cast below valid.
    if (index < 0 || index >= PartCount() || FParts[size_t(index)]->Kind() != ppArc)
        return nullptr;
    return static_cast<TGPPolyBezier3Part*>(FParts[size_t(index)].get());
}

TGPPolyBasisPart* TGPExtPolygon::Add(std::unique_ptr<TGPPolyBasisPart> part)
{
    part->SetOwner(this);
    FParts.push_back(std::move(part));
    // The list holds pointers, so the returned part stays at its address when the list grows; it
    // is gone after ClearParts, Assign or a read.
    return FParts.back().get();
}

TGPPolyLinePart* TGPExtPolygon::AddLine(const TGPPointF& start, const TGPPointF& end)
{
    // The cast is valid because Add returns the same object it was given; the other Add functions
    // rely on this too.
    return static_cast<TGPPolyLinePart*>(Add(std::make_unique<TGPPolyLinePart>(start, end, this)));
}

TGPPolyBezier3Part* TGPExtPolygon::AddArc(const TGPPointF& start, const TGPPointF& control, const TGPPointF& end)
{
    return static_cast<TGPPolyBezier3Part*>(Add(std::make_unique<TGPPolyBezier3Part>(start, control, end, this)));
}

TGPPolyBezier3Part* TGPExtPolygon::AddStraightArc(const TGPPointF& start, const TGPPointF& end)
{
    return static_cast<TGPPolyBezier3Part*>(Add(TGPPolyBezier3Part::CreateStraight(start, end, this)));
}

TGPPolyBezier4Part* TGPExtPolygon::AddBezier(const TGPPointF& start, const TGPPointF& control1,
                                             const TGPPointF& control2, const TGPPointF& end)
{
    return static_cast<TGPPolyBezier4Part*>(
        Add(std::make_unique<TGPPolyBezier4Part>(start, control1, control2, end, this)));
}

void TGPExtPolygon::ClearParts()
{
    FParts.clear();
}

// --- borders and text rectangle --------------------------------------------------------------

void TGPExtPolygon::SetBorder(TShapeBorder border, std::vector<std::int32_t> indices)
{
    FBorders[border] = std::move(indices);
}

void TGPExtPolygon::SetTextRect(const TGPPointF& topLeft, const TGPPointF& bottomRight)
{
    // The points (0.1, 0.2) and (0.9, 0.7) give X 0.1, Y 0.2, Width 0.8, Height 0.5. The order
    // matters: swapped points give negative sizes.
    FInnerRect = TGPRectF{topLeft.X, topLeft.Y, bottomRight.X - topLeft.X, bottomRight.Y - topLeft.Y};
}

void TGPExtPolygon::SetTextRectFromParts(int i, int j)
{
    const TGPPolyBasisPart* a = Parts(i);
    const TGPPolyBasisPart* b = Parts(j);
    // These are the midpoints of the chords; for a bent arc that is not a point on the curve.
    SetTextRect(MidPointF(a->StartPoint(), a->EndPoint()), MidPointF(b->StartPoint(), b->EndPoint()));
}

namespace {

// The own paths of the listed parts joined into one figure, flattened; indices outside the
// list are passed over (stored outlines never have them, see ReadFromReader).
std::vector<TGPPointF> FlatBorderPoints(const std::vector<std::unique_ptr<TGPPolyBasisPart>>& parts,
                                        const std::vector<std::int32_t>& indices)
{
    TGPGraphicsPath path;
    for (std::int32_t i : indices)
        if (i >= 0 && size_t(i) < parts.size())
            path.AddPath(parts[size_t(i)]->Path(), true);
    // Flattening replaces control points by points along the curve, so the callers measure the
    // border itself. The path is in unit coordinates here, so the tolerance of 0.05 is a twentieth
    // of the box.
    path.Flatten(nullptr, EnvelopeFlatness);
    return path.Points();
}

} // namespace

void TGPExtPolygon::TextRectFromBorders()
{
    // The starting values are the box edges and also the limits. Left border points with x 0, 0.2
    // and 0.1 give left 0.2, while a border lying wholly at x -0.1 leaves it at 0.
    float left = 0, top = 0, right = 1, bottom = 1;
    for (const TGPPointF& p : FlatBorderPoints(FParts, FBorders[sbLeft]))
        left = std::max(left, p.X);
    for (const TGPPointF& p : FlatBorderPoints(FParts, FBorders[sbTop]))
        top = std::max(top, p.Y);
    for (const TGPPointF& p : FlatBorderPoints(FParts, FBorders[sbRight]))
        right = std::min(right, p.X);
    for (const TGPPointF& p : FlatBorderPoints(FParts, FBorders[sbBottom]))
        bottom = std::min(bottom, p.Y);
    FInnerRect = TGPRectF{left, top, right - left, bottom - top};
}

// --- fractions -------------------------------------------------------------------------------

void TGPExtPolygon::PutFractions(float f1, float f2, float f3, float f4)
{
    FFractions = {f1, f2, f3, f4};
}

void TGPExtPolygon::SetEqualFraction(float percent)
{
    const float f = percent / 100;
    FFractions = {f, f, f, f};
    ApplyAdjustments();
}

void TGPExtPolygon::SetFractions(float p1, float p2, float p3, float p4)
{
    FFractions = {p1 / 100, p2 / 100, p3 / 100, p4 / 100};
    ApplyAdjustments();
}

void TGPExtPolygon::SetFraction(int k, float percent)
{
    // A k outside 1 to 4 raises std::out_of_range before anything changes; k = 0 wraps to a huge
    // index and is caught as well. SetFraction2(25) stores 0.25 in element 1.
    FFractions.at(size_t(k - 1)) = percent / 100;
    ApplyAdjustments();
}

void TGPExtPolygon::ApplyAdjustments()
{
    // The shape number comes from the owner. Without one the fractions stay stored and the parts
    // keep their form.
    if (!FOwner)
        return;
    if (const TOutlineApplier apply = ShapeEntry(FOwner->ShapeNumber()).Apply)
        apply(*this);
}

// --- paths -----------------------------------------------------------------------------------

void TGPExtPolygon::UpdatePath(float /*scale: sizes the handles of outline editors*/)
{
    FPath.Reset();
    for (const auto& part : FParts)
        // A closed curve is a figure of its own; the other kinds continue the figure.
        FPath.AddPath(part->Path(), part->Kind() != ppCurve);
    FPath.CloseFigure();
    // Cleared first so that an outline without parts reports an empty rectangle rather than its
    // former bounds.
    FBounds = TGPRectF{};
    if (FPath.GetPointCount() > 0)
        FlattenedPathBounds(FPath, FBounds);
}

void TGPExtPolygon::AddToPathInRect(TGPGraphicsPath& path, const TGPRectF& rect) const
{
    // Without a new figure the first line or Bézier would be joined to a figure the caller left
    // open.
    path.StartFigure();
    for (const auto& part : FParts)
        part->AddToPathInRect(path, rect);
    path.CloseFigure();
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetPartsPath(std::int32_t W, std::int32_t H) const
{
    auto path = std::make_unique<TGPGraphicsPath>();
    for (const auto& part : FParts)
        part->AddToPathScaled(*path, W, H);
    path->CloseFigure();
    return path;
}

void TGPExtPolygon::AddScaledToPath(TGPGraphicsPath& path, std::int32_t W, std::int32_t H) const
{
    // GetPartsPath works on a path of its own, so its CloseFigure cannot close a figure of the
    // caller's; the result is then appended unconnected.
    path.StartFigure();
    path.AddPath(*GetPartsPath(W, H), false);
}

bool AddWidenedContour(const TGPGraphicsPath& path, float width, int contour, TGPGraphicsPath& result)
{
    // A plain pen: no dash style or alignment may cut the boundary.
    TGPPen pen(0xFF000000, width);
    // Widen and Outline change the path they are called on, so they work on a copy. The stroke
    // lies half on each side of the line: a square of side 100 with width 10 yields an outer
    // boundary of side 110 and an inner one of side 90.
    TGPGraphicsPath widened(path);
    if (widened.Widen(&pen, nullptr, 0.25f) != TStatus::Ok || widened.Outline(nullptr, 0.25f) != TStatus::Ok)
        return false;
    TGPGraphicsPathIterator it(&widened);
    TGPGraphicsPath figure;
    bool closed = false;
    // NextSubpath returns 0 when no figure is left, which ends the search. For contour 2 the first
    // figure is read and passed over, and the second is appended. The closed flag is required by
    // the call but not used.
    for (int k = 1; it.NextSubpath(&figure, closed) > 0; ++k)
        if (k == contour) {
            result.StartFigure();
            result.AddPath(figure, false);
            return true;
        }
    return false;
}

void TGPExtPolygon::AddWidenedToPath(TGPGraphicsPath& path, const TGPRectF& rect, float width, int contour) const
{
    TGPGraphicsPath own;
    // The outline goes into a separate path so that what the caller's path already holds is not
    // widened with it.
    AddToPathInRect(own, rect);
    AddWidenedContour(own, width, contour, path);
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::BorderPathInRect(TShapeBorder border, const TGPRectF& rect) const
{
    auto path = std::make_unique<TGPGraphicsPath>();
    // The figure is left open on purpose: closing it would add a line from the end of the border
    // back to its start.
    for (std::int32_t i : FBorders[border])
        if (i >= 0 && i < PartCount())
            FParts[size_t(i)]->AddToPathInRect(*path, rect);
    return path;
}

std::vector<TGPPointF> TGPExtPolygon::EnvelopeLine(TShapeBorder border, const TGPRectF& rect) const
{
    auto path = BorderPathInRect(border, rect);
    // Parts run clockwise, so the bottom border is drawn right to left and the left one bottom to
    // top. Reversing these two makes opposite borders run the same way, point for point.
    if (border == sbBottom || border == sbLeft)
        path->Reverse();
    // Here the path is already mapped into the rectangle, so the flatness counts in drawing units,
    // not in parts of the box.
    path->Flatten(nullptr, EnvelopeFlatness);
    return path->Points();
}

// --- record ----------------------------------------------------------------------------------

void TGPExtPolygon::WriteToWriter(TWriter& writer) const
{
    // The values carry no names, so this order is the format; ReadFromReader has to take them in
    // the same sequence.
    writer.WriteFloat(StarDepth);
    writer.WriteFloat(FInnerRect.X);
    writer.WriteFloat(FInnerRect.Y);
    writer.WriteFloat(FInnerRect.Width);
    writer.WriteFloat(FInnerRect.Height);
    writer.WriteInteger(EnvelopeMode);
    for (const auto& border : FBorders) {
        writer.WriteInteger(qint64(border.size()));
        for (std::int32_t index : border)
            writer.WriteInteger(index);
    }
    writer.WriteInteger(PartCount());
    for (const auto& part : FParts)
        part->WriteToWriter(writer);
}

void TGPExtPolygon::ReadFromReader(TReader& reader)
{
    // Everything is read into locals first, so a read error at any point leaves the outline as it
    // was.
    const float starDepth = ReadShapeFloat(reader);
    TGPRectF inner;
    inner.X = ReadShapeFloat(reader);
    inner.Y = ReadShapeFloat(reader);
    inner.Width = ReadShapeFloat(reader);
    inner.Height = ReadShapeFloat(reader);
    const qint32 mode = reader.ReadInteger();
    // Checked while still 32 bits wide; narrowed first, a stored 256 would become 0 and pass.
    if (mode < 0 || mode > 3)
        throw EReadError(SInvalidPropertyValue.toString());
    std::vector<std::int32_t> borders[4];
    for (auto& border : borders) {
        const std::int32_t count = ReadEntryCount(reader);
        for (std::int32_t i = 0; i < count; ++i)
            border.push_back(reader.ReadInteger());
    }
    // The part count follows the border lists in the record, so their indices can be checked only
    // after this point.
    const std::int32_t partCount = ReadEntryCount(reader);
    std::vector<std::unique_ptr<TGPPolyBasisPart>> parts;
    for (std::int32_t i = 0; i < partCount; ++i)
        parts.push_back(TGPPolyBasisPart::ReadPart(reader, this));
    // A border naming a part the outline does not have would send the text envelope and the
    // text rectangle outside the part list.
    for (const auto& border : borders)
        for (std::int32_t index : border)
            if (index < 0 || index >= partCount)
                throw EReadError(SInvalidPropertyValue.toString());

    // All checks have passed, and the stored values now replace the old ones. Replacing FParts
    // destroys the former parts, so pointers obtained earlier from Parts or Add must not be used
    // any more.
    StarDepth = starDepth;
    FInnerRect = inner;
    EnvelopeMode = std::uint8_t(mode);
    for (int b = 0; b < 4; ++b)
        FBorders[b] = std::move(borders[b]);
    FParts = std::move(parts);
    UpdatePath();
}
