/*
 * Draws a field as one catalogue shape with a text inside, and handles its storing, copying and
 * text rectangle editing. A paint turns the graphics with the field, lets BuildPaths derive the
 * outline, fill and text paths from the drawing rectangle, paints the area from them and then
 * draws the letters clipped to them. The area painter handed to the text effects reads the same
 * paths, so BuildPaths has to run first. The letters are cached between paints, so a change to the
 * shape or its text rectangle must drop them. The editing methods work in coordinates about the
 * field's centre.
 */
#include "fields/FeldShape.h"

#include "base/TypedStream.h"
#include "document/DocumentState.h"
#include "document/FieldResources.h"
#include "drawing/BlendInfo.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpMatrix.h"
#include "shapes/GdiPExtPolygons.h"
#include "text/FeldSchatten.h"
#include "text/GPTextStuff.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

namespace {

// ARGB values carry the alpha in the top byte; the leading FF makes each of these colours opaque.
constexpr ARGB Coral = 0xFFFF7F50;
constexpr ARGB RosyBrown = 0xFFBC8F8F;
constexpr ARGB Violet = 0xFFEE82EE;
constexpr ARGB Thistle = 0xFFD8BFD8;
constexpr ARGB SecondLineColor1 = 0xFFBFBF00;
constexpr ARGB Olive = 0xFF808000;
constexpr ARGB BlueViolet = 0xFF8A2BE2;
constexpr ARGB CornflowerBlue = 0xFF6495ED;
// The glyphs of the text-rectangle editor.
constexpr ARGB EditorTextColor = 0xFF0000FF;

// The field rectangle centred on the origin, as BeginPaint sets it up.
TGPRectF CentredRect(const TGPRectF& field)
{
    // A field 200 wide and 100 high gives (-100, -50, 200, 100), wherever it lies on the sheet.
    // Code that runs outside a paint uses this to get the same coordinates.
    return {-field.Width / 2, -field.Height / 2, field.Width, field.Height};
}

} // namespace

TFeldShape::TFeldShape(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldTextBasis(area, sheetPoint, view), FShape(std::make_unique<TGPExtPolygons>(DefaultShapeNumber)),
      FSecondShape(std::make_unique<TGPExtPolygons>(DefaultSecondShapeNumber)),
      FSecondLine(std::make_unique<TLineInfo>(bfColor1, SecondLineColor1, Olive, 1.0f)),
      FSecondFill(TFillInfo::CreateGradient(bfToOuter, BlueViolet, CornflowerBlue, true, 1))
{
    SetType(ftShape);
    SetOutlineOn(true);
    Line().Width = 3;
    Line().LineFill().Kind = fkBlending;
    Line().LineFill().On = true;
    Line().LineFill().Blending().Blend = TBlendInfo(bfColor1, Coral, RosyBrown);
    Fill().SetBlending(TFillBlending(bfHorz, Violet, Thistle));
    Fill().Active = true;
    SetRotatable(true);
    // The painter captures this field and draws from the member paths, so it shows whatever the
    // last BuildPaths left there.
    Effects().BackgroundPainter = [this](TGPGraphics& graphics, const TGPRectF& rect, float angle) {
        PaintShapeArea(graphics, rect, angle);
    };
}

// Defined here because the header only forward-declares TGPExtPolygons, and unique_ptr needs the
// complete type to delete it.
TFeldShape::~TFeldShape() = default;

std::unique_ptr<TFeldBasis> TFeldShape::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldShape>(nullptr, TGPPointF{}, view);
}

// --- settings ----------------------------------------------------------------------------------------------

int TFeldShape::GetShapeKind() const
{
    return FShape->ShapeNumber();
}

void TFeldShape::SetShapeKind(int n)
{
    if (n == FShape->ShapeNumber())
        return;
    FShape->Clear();
    FShape->SetShapeType(n);
    if (FShape->UsesStandardTextRect())
        FShape->SetStandardTextRect();
    // The paths need no reset, since Paint rebuilds them before using them. The glyphs would
    // otherwise stay laid out for the old shape.
    ResetTextCache();
}

bool TFeldShape::PaintsArea() const
{
    return Effects().FillKind != tfFieldBackground;
}

bool TFeldShape::CanEditShape() const
{
    return Layout().Mode != tmFillShape;
}

void TFeldShape::SizeChanged()
{
    // The outline path and the stroke rectangle keep their last values until the next BuildPaths,
    // which sets all four members anew.
    FFillPath.Reset();
    FTextPath.Reset();
}

void TFeldShape::PrepareSave()
{
    TFeldTextBasis::PrepareSave();
    // The second fill is marked only while its outline is on, although WriteToWriter writes it in
    // both cases.
    if (SecondOutlineOn)
        FSecondFill->MarkStructureUsed();
}

void TFeldShape::Assign(const TFeldBasis& source)
{
    TFeldTextBasis::Assign(source);
    const auto* shape = dynamic_cast<const TFeldShape*>(&source);
    // A source of another field type hands over just what the text base copied above. Assigning a
    // field to itself stops here too.
    if (!shape || shape == this)
        return;
    FShape->Assign(*shape->FShape);
    // A copy keeps whether the text rectangle follows the shape, as its record does.
    FShape->SetUsesStandardTextRect(shape->FShape->UsesStandardTextRect());
    SecondOutlineOn = shape->SecondOutlineOn;
    FSecondShape->Assign(*shape->FSecondShape);
    FSecondShape->SetUsesStandardTextRect(shape->FSecondShape->UsesStandardTextRect());
    SecondOutlineFlag = shape->SecondOutlineFlag;
    FSecondLine->Assign(*shape->FSecondLine);
    FSecondFill->Assign(shape->FSecondFill.get());
    SizeChanged();
    ResetTextCache();
}

// --- record -------------------------------------------------------------------------------------------------

void TFeldShape::WriteToWriter(TWriter& w) const
{
    // A field whose type is not ftShape gets no tag here, and its output begins with the text
    // base's part. ReadFromReader reads no tag of its own.
    if (GetType() == ftShape)
        w.WriteInteger(FieldTagOfType(ftShape));
    TFeldTextBasis::WriteToWriter(w);
    FShape->WriteToWriter(w);
    w.WriteBoolean(SecondOutlineOn);
    FSecondShape->WriteToWriter(w);
    w.WriteBoolean(SecondOutlineFlag);
    FSecondLine->WriteToWriter(w);
    FSecondFill->WriteToWriter(w);
}

// The parts must be read in exactly the order WriteToWriter puts them out; one part read out of
// turn would shift everything after it.
void TFeldShape::ReadFromReader(TReader& r)
{
    TFeldTextBasis::ReadFromReader(r);
    FShape->ReadFromReader(r);
    SecondOutlineOn = r.ReadBoolean();
    FSecondShape->ReadFromReader(r);
    SecondOutlineFlag = r.ReadBoolean();
    FSecondLine->ReadFromReader(r);
    // As for the outline: the width obeys the line's bounds, so that the record reads back alike.
    FSecondLine->Width = BoundedLineWidth(FSecondLine->Width);
    FSecondFill->ReadFromReader(r);
    SizeChanged();
    ResetTextCache();
}

// --- painting -----------------------------------------------------------------------------------------------

void TFeldShape::PaintShadow(TGPGraphics& graphics)
{
    if (Shadow().Kind == saKeiner)
        return;
    // The shadow takes the shape in the full drawing rectangle, without the inset for the line. It
    // borrows FFillPath for this, so it must not run between BuildPaths and the drawing that clips
    // to that path.
    FShape->BuildPath(FFillPath, PaintRect());
    Shadow().Draw(graphics, FFillPath, GetDisplayAngle());
}

// In a rectangle of 100 by 60 with a line of 4 and a margin of 5, the stroke rectangle is 96 by
// 56, the fill path is widened with 4 and the text path with 4 + 5 = 9. With the outline off, w is
// 0 and the stroke rectangle equals r.
void TFeldShape::BuildPaths(const TGPRectF& r)
{
    const float w = OutlineOn() ? Line().Width : 0;
    const float inset = w + Margin();
    FStrokeRect = DeflateRectF(r, w / 2, w / 2);
    FShape->BuildPath(FOutlinePath, FStrokeRect);
    if (w > 0)
        FShape->WidenPathFirst(FOutlinePath, FFillPath, w, FStrokeRect);
    else
        FFillPath = FOutlinePath;
    // The margin alone can make the inset positive, so the text path may lie inside the outline
    // even when no line is drawn.
    if (inset > 0)
        FShape->WidenPathSecond(FOutlinePath, FTextPath, inset, FStrokeRect);
    else
        FTextPath = FOutlinePath;
}

void TFeldShape::PaintShapeArea(TGPGraphics& graphics, const TGPRectF& rect, float angle) const
{
    TSavedState state(graphics);
    // GDI+ turns clockwise for positive angles, so the negated field angle turns
    // counter-clockwise. Paint passes 0 because its graphics is already turned.
    if (angle != 0)
        graphics.RotateTransform(-angle);
    if (OutlineOn()) {
        if (Fill().Active) {
            // This inner state limits the clip to the filling; it ends before the outline is
            // stroked, so the stroke is not cut by the fill path.
            TSavedState fill(graphics);
            IntersectClipPath(graphics, FFillPath);
            Fill().FillPathForLine(graphics, FStrokeRect, FOutlinePath, Line().Width, Line().Alignment);
        }
        Line().DrawPath(graphics, FOutlinePath);
    } else if (Fill().Active) {
        IntersectClipPath(graphics, FFillPath);
        Fill().FillPath(graphics, rect, FFillPath);
    }
}

TGPRectF TFeldShape::MarginedTextRect(const TGPRectF& r) const
{
    // A text rectangle from 0 to 20 with a margin of 15 becomes X = 15 and width -10. Adding half
    // the negative width moves X to 10, the middle of the original, and the width is then set to
    // 0.
    TGPRectF t = DeflateRectF(FShape->GetTextRect(r), Margin(), Margin());
    if (t.Width < 0) {
        t.X += t.Width / 2;
        t.Width = 0;
    }
    if (t.Height < 0) {
        t.Y += t.Height / 2;
        t.Height = 0;
    }
    return t;
}

void TFeldShape::PaintShapeText(TGPGraphics& graphics, const TGPRectF& r)
{
    TGPRectF inner;
    Line().DeflatedByWidth(r, inner);
    const TGPRectF textRect = MarginedTextRect(inner);
    SetTextRect(textRect);
    // Text rectangle and reference point are set before the glyphs are built, because the layout
    // starts from them.
    SetReferencePoint(RectFCenter(textRect));
    BuildShapeTextPaths(graphics, &FTextPath);
    if (!HasGlyphPaths()) {
        // Without letters the text effects do not paint the area either.
        if (!PaintsArea())
            PaintShapeArea(graphics, r, 0);
        return;
    }
    // The text path is upright, so its clip is set while the graphics is still turned with the
    // field. Only then is the turn taken back, because the letters come out of the layout already
    // turned; a later transform does not move a clip already set.
    IntersectClipPath(graphics, FTextPath);
    const float angle = GetDisplayAngle();
    if (angle != 0)
        graphics.RotateTransform(angle);
    // This points at the cached outline or at the local bent path, so warped has to live until the
    // draw call below. The cached outline is copied before bending and stays unchanged for the
    // next paint.
    const TGPGraphicsPath* outline = &TextOutline();
    TGPGraphicsPath warped;
    if (Layout().Mode == tmFitShape && FShape->HasTextEnvelope()) {
        // The glyphs were laid out turned with the field about its centre; the envelope bends
        // them upright in the drawing rectangle.
        TGPGraphicsPath upright(TextOutline());
        TGPMatrix turn;
        turn.RotateAt(angle, RectFCenter(r));
        upright.Transform(&turn);
        if (FShape->WarpTextPath(r, upright, warped)) {
            TGPMatrix back;
            back.RotateAt(-angle, RectFCenter(r));
            warped.Transform(&back);
            outline = &warped;
        }
    }
    Effects().DrawTextPaths(graphics, GlyphPaths(), ReferencePoint(), 0, angle, Layout(), GetFont(), TextRect(), r,
                            TextBounds(), *outline);
}

void TFeldShape::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    // A draft paint ends before BuildPaths, so the path accessors still show the last full paint.
    if (FieldDraftPaint) {
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    const TGPRectF r = PaintRect();
    const float angle = GetDisplayAngle();
    if (angle != 0)
        graphics.RotateTransform(-angle);
    BuildPaths(r);
    if (PaintsArea())
        PaintShapeArea(graphics, r, 0);
    // This clip also holds for the area when the text effects paint it through the background
    // painter.
    IntersectClipPath(graphics, FFillPath);
    PaintShapeText(graphics, r);
}

// --- text rectangle editing ------------------------------------------------------------------------------

void TFeldShape::PaintShapeEditor(TGPGraphics& graphics, bool showText, double /*zoom*/)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TGPRectF editRect;
    Line().DeflatedByWidth(PaintRect(), editRect);
    const float angle = GetDisplayAngle();
    if (showText && !TextIsBlank()) {
        // Without a text graphics just the letters are left out; both rectangles below are still
        // drawn.
        if (TMyGraphics* g = TextGraphics(graphics)) {
            TSavedState state(graphics);
            const TGPRectF textRect = MarginedTextRect(editRect);
            if (angle != 0)
                graphics.RotateTransform(-angle);
            // The clip is set in turned coordinates and the turn undone before the glyphs are
            // filled, as in PaintShapeText.
            graphics.IntersectClip(textRect);
            if (angle != 0)
                graphics.RotateTransform(angle);
            TGPGraphicsPath glyphs;
            TGPRectF bounds = textRect;
            const auto chars =
                Effects().BuildTextPaths(*g, Text(), bounds, RectFCenter(textRect), RectFCenter(PaintRect()), glyphs,
                                         angle, Layout(), GetFont(), textRect);
            SharedBrush->SetColor(EditorTextColor);
            graphics.FillPath(SharedBrush, &glyphs);
        }
    }
    if (angle != 0)
        graphics.RotateTransform(-angle);
    graphics.DrawRectangle(FieldResources().EditingPen.get(), editRect);
    FShape->DrawTextRect(graphics, editRect);
}

bool TFeldShape::TextRectMouseDown(const TPoint& point)
{
    // The point is brought into the field's own unturned coordinates, in which the text rectangle
    // is kept.
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    return FShape->TextRectEdgeAt(local.X, local.Y);
}

int TFeldShape::TextRectHitTest(const TPoint& point)
{
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    return int(FShape->TextRectCursor(local.X, local.Y));
}

void TFeldShape::TextRectMouseMove(const TPoint& point)
{
    // Until an edge has been grabbed, a move neither changes the rectangle nor causes a repaint.
    if (FShape->GrabbedEdge() == edNone)
        return;
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    TGPRectF limits;
    // The limits are the editing rectangle that PaintShapeEditor draws, so an edge is dragged
    // within the frame the user sees.
    Line().DeflatedByWidth(CentredRect(FieldRect()), limits);
    FShape->DragTextRectEdge(limits, local.X, local.Y);
    ResetTextCache();
    Invalidate();
}

void TFeldShape::DrawEditOutline(bool rebuild)
{
    if (!IsSelected())
        return;
    TFeldTextBasis::DrawEditOutline(rebuild);
    const TGPRectF& field = FieldRect();
    TGPGraphicsPath outline;
    // The shape is built about the origin so that it can be turned there before it is moved to the
    // field.
    FShape->BuildPath(outline, CentredRect(field));
    const TGPPointF centre = RectFCenter(field);
    TGPMatrix place;
    // GDI+ matrices prepend by default, so the later Rotate acts on the points first and Translate
    // then moves them to the field's centre. In the other order the shape would swing around the
    // origin of the sheet.
    place.Translate(centre.X, centre.Y);
    place.Rotate(-GetDisplayAngle());
    outline.Transform(&place);
    XorOutlineOnView(GetView(), outline);
}
