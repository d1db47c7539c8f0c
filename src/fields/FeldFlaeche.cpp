/*
 * Draws a rectangular area with a fill and an outline and keeps both in the field's record. Paint
 * sets up the coordinates and hands the rectangle to PaintArea, which draws the fill first and the
 * outline over it, each in a graphics state of its own. FOutlineOn and the fill's Active flag
 * decide what is drawn, and the outline also narrows the content rectangle. Reading branches by
 * the minor version, and the line width is bounded at the end for every layout.
 */
#include "fields/FeldFlaeche.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/FieldResources.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpPath.h"
#include "text/FeldSchatten.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ARGB Blue = 0xFF0000FF;
constexpr ARGB Cyan = 0xFF00FFFF;

} // namespace

TFeldFlaeche::TFeldFlaeche(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, true)
{
}

TFeldFlaeche::TFeldFlaeche(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view, bool plainArea)
    : TFeldBasis(area, sheetPoint, view), FLine(std::make_unique<TLineInfo>(bfVert, Cyan, Blue, 5.0f)),
      FFill(TFillInfo::CreateGradient(bfVert, Blue, Cyan, plainArea, 0))
{
    // Runs for descendants too, so their constructors must set their own type afterwards, as
    // TFeldForm does.
    SetType(ftFlaeche);
    SetRotatable(true);
}

TFeldFlaeche::~TFeldFlaeche() = default;

std::unique_ptr<TFeldBasis> TFeldFlaeche::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldFlaeche>(nullptr, TGPPointF{}, view);
}

bool TFeldFlaeche::HasFill() const
{
    return FFill->Active;
}

void TFeldFlaeche::SetFillPicture(const QString& fileName)
{
    FFill->SetImageFile(fileName);
    FFill->Active = true;
}

void TFeldFlaeche::PrepareSave()
{
    FFill->MarkStructureUsed();
}

void TFeldFlaeche::GetContentRect(TGPRectF& rect) const
{
    if (FOutlineOn)
        FLine->DeflateByWidth(rect);
}

void TFeldFlaeche::Assign(const TFeldBasis& source)
{
    TFeldBasis::Assign(source);
    // The cast also accepts descendants, so an area field can take over the outline and fill of a
    // form. Line and fill are copied into the objects this field owns.
    if (const auto* area = dynamic_cast<const TFeldFlaeche*>(&source); area && area != this) {
        FOutlineOn = area->FOutlineOn;
        FLine->Assign(*area->FLine);
        FFill->Assign(area->FFill.get());
    }
}

// --- painting -----------------------------------------------------------------------------------------

void TFeldFlaeche::PaintShadow(TGPGraphics& graphics)
{
    if (Shadow().Kind == saKeiner)
        return;
    TGPGraphicsPath path;
    path.AddRectangle(PaintRect());
    Shadow().Draw(graphics, path, GetDisplayAngle());
}

void TFeldFlaeche::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    if (FieldDraftPaint) {
        if (GetType() != ftText && GetType() != ftMengenText)
            DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    if (PaintsArea())
        PaintArea(graphics, PaintRect(), GetDisplayAngle());
}

TGPRectF TFeldFlaeche::PaintReach()
{
    const TGPRectF reach = TFeldBasis::PaintReach();
    const float width = FOutlineOn ? FLine->Width : 0;
    // A width of 30 on a field of 100 by 50 gives 60 > 50 and widens the reach by 30 on each side;
    // a width of 20 leaves it. A width that is not a number fails the comparison and also leaves
    // it.
    if (!(2 * width > std::min(GetWidth(), GetHeight())))
        return reach;
    return InflatedRectF(reach, width, width);
}

void TFeldFlaeche::PaintArea(TGPGraphics& graphics, const TGPRectF& rect, float angle) const
{
    TGPRectF fillRect = rect;
    if (FOutlineOn)
        FLine->AdjustRectForAlignment(fillRect);
    const bool rotated = angle != 0;
    if (FFill->Active) {
        TSavedState state(graphics);
        if (rotated) {
            // GDI+ turns clockwise for positive angles, hence the minus sign. It turns about the
            // origin, while the upright outline below turns about the rectangle's centre; the two
            // agree when the rectangle is centred on the origin.
            graphics.RotateTransform(-angle);
            graphics.IntersectClip(fillRect);
            if (!RotateWithField()) {
                // The clip stays the turned rectangle; the fill is laid out upright over its bounds.
                graphics.RotateTransform(angle);
                // The bounds come back in upright coordinates: a fully visible 100 by 100 square
                // turned by 45 degrees gives about 141 by 141, so the fill reaches its corners.
                graphics.GetVisibleClipBounds(fillRect);
            }
        } else {
            graphics.IntersectClip(fillRect);
        }
        FFill->FillRect(graphics, fillRect);
    }
    if (FOutlineOn) {
        TGPRectF lineRect;
        // A stroke is centred on its path, so the path lies half a width inside: with width 10 a
        // 100 wide rectangle gets a 90 wide path, and the stroke ends at the rectangle's edge.
        FLine->DeflatedByHalfWidth(rect, lineRect);
        TGPGraphicsPath path;
        path.AddRectangle(lineRect);
        TSavedState state(graphics);
        if (rotated) {
            if (RotateWithField()) {
                graphics.RotateTransform(-angle);
            } else {
                // The path turns, the line's pattern and fills stay upright.
                TGPMatrix turn;
                turn.RotateAt(-angle, RectFCenter(rect));
                path.Transform(&turn);
            }
        }
        FLine->DrawPath(graphics, path);
    }
}

// --- record ---------------------------------------------------------------------------------------------

void TFeldFlaeche::WriteToWriter(TWriter& writer) const
{
    if (GetType() == ftFlaeche)
        writer.WriteInteger(FieldTagOfType(ftFlaeche));
    TFeldBasis::WriteToWriter(writer);
    WriteAreaRecord(writer);
}

void TFeldFlaeche::WriteAreaRecord(TWriter& w) const
{
    // Both flags stand before both records; the newest branch of ReadAreaRecord relies on this
    // order.
    w.WriteBoolean(FOutlineOn);
    w.WriteBoolean(FFill->Active);
    FLine->WriteToWriter(w);
    FFill->WriteToWriter(w);
}

void TFeldFlaeche::ReadFromReader(TReader& reader)
{
    TFeldBasis::ReadFromReader(reader);
    ReadAreaRecord(reader);
}

void TFeldFlaeche::ReadAreaRecord(TReader& r)
{
    if (ReadMinorVersion >= 13) {
        FOutlineOn = r.ReadBoolean();
        FFill->Active = r.ReadBoolean();
        FLine->ReadFromReader(r);
        FFill->ReadFromReader(r);
    } else if (ReadMinorVersion >= 3) {
        FLine->ReadOldFormat(r);
        FOutlineOn = FLine->LineFill().On;
        FFill->ReadOldFormat(r);
        // These layouts hold no separate flags, so both are derived, and only after the records
        // are read. Here the address is compared: the fill counts as off when it refers to the
        // shared EmptyFill object.
        FFill->Active = &FFill->BaseFill() != &EmptyFill();
    } else {
        FOutlineOn = r.ReadBoolean();
        FLine->Width = float(r.ReadInteger());
        FLine->ReadOldFill(r);
        FFill->Active = r.ReadBoolean();
        FFill->ReadBlendV1Fill(r);
    }
    // A damaged width must not reach the geometry of the content; every layout obeys the line's
    // own bounds, so that a width read from an older layout is written and read back alike.
    FLine->Width = BoundedLineWidth(FLine->Width);
}
