#include "fields/FeldTextBasis.h"

#include "base/TypedStream.h"
#include "document/DocumentState.h"
#include "document/FieldResources.h"
#include "document/LayoutBasis.h"
#include "document/LayoutView.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "text/FontInfo.h"
#include "text/GPTextStuff.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <cmath>

namespace {

// The handle tolerance of the text-path editor in sheet units, divided by the zoom.
constexpr float HandleTolerance = 50;

// The colour of the glyph outline in the text-path editor (a window-system colour: blue).
constexpr TColor EditorTextColor = 0x00FF0000;

} // namespace

TFeldTextBasis::TFeldTextBasis(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldFlaeche(area, sheetPoint, view, false),
      FFont(area ? std::make_unique<TFontInfo>(area->GetFont()) : std::make_unique<TFontInfo>()),
      FEffects(std::make_unique<TSchriftInfo>()), FLayout(std::make_unique<TTextInfo>()),
      FTextOutline(std::make_unique<TGPGraphicsPath>())
{
    SetMargin(10);
}

TFeldTextBasis::~TFeldTextBasis() = default;

// --- text and settings ---------------------------------------------------------------------------------

void TFeldTextBasis::SetText(const QString& text)
{
    if (text == FText)
        return;
    FText = text;
    FLayout->MultiLine = text.contains(QLatin1Char('\r'));
    UpdateTreeNode();
}

const TFontInfo& TFeldTextBasis::GetFont() const
{
    if (FUseAreaFont && GetArea())
        return GetArea()->GetFont();
    return *FFont;
}

bool TFeldTextBasis::TextIsBlank() const
{
    return FText.trimmed().isEmpty();
}

bool TFeldTextBasis::CanEditTextPath() const
{
    return FLayout->HasEditablePath();
}

void TFeldTextBasis::Assign(const TFeldBasis& source)
{
    TFeldFlaeche::Assign(source);
    const auto* text = dynamic_cast<const TFeldTextBasis*>(&source);
    if (!text || text == this)
        return;
    FFont->Assign(*text->FFont);
    FUseAreaFont = text->FUseAreaFont;
    FEffects->Assign(*text->FEffects);
    FText = text->FText;
    SetMargin(text->Margin());
    FLayout->Assign(*text->FLayout);
    // The glyphs were laid out for the settings just replaced (a dialog's backup put back).
    ResetTextCache();
}

void TFeldTextBasis::PrepareSave()
{
    TFeldFlaeche::PrepareSave();
    FEffects->MarkFillUsed();
}

void TFeldTextBasis::ResetTextCache()
{
    FGlyphPaths.reset();
}

// --- record ----------------------------------------------------------------------------------------------

void TFeldTextBasis::WriteToWriter(TWriter& writer) const
{
    TFeldFlaeche::WriteToWriter(writer);
    WriteTextRecord(writer);
}

void TFeldTextBasis::WriteTextRecord(TWriter& w) const
{
    FFont->WriteToWriter(w);
    w.WriteBoolean(FUseAreaFont);
    FEffects->WriteToWriter(w);
    w.WriteString(FText);
    w.WriteFloat(Margin());
    FLayout->WriteToWriter(w);
}

void TFeldTextBasis::ReadFromReader(TReader& reader)
{
    TFeldFlaeche::ReadFromReader(reader);
    ReadTextRecord(reader);
}

void TFeldTextBasis::ReadTextRecord(TReader& r)
{
    FFont->ReadFromReader(r);
    FUseAreaFont = r.ReadBoolean();
    FEffects->ReadFromReader(r);
    SetText(r.ReadString());
    SetMargin(RecordWidth(r.ReadFloat()));
    FLayout->ReadFromReader(r);
    ResetTextCache();
}

// --- building and drawing the text ---------------------------------------------------------------------------

TMyGraphics* TFeldTextBasis::TextGraphics(TGPGraphics& graphics)
{
    return dynamic_cast<TMyGraphics*>(&graphics);
}

TMyGraphics* TFeldTextBasis::GraphicsToBuild(TGPGraphics& graphics, bool blank)
{
    // Glyphs laid out for a printer or PDF page are built anew for a screen.
    if (FGlyphPaths && FGlyphPaths->BuiltForVectorDevice && !graphics.IsVectorDevice())
        FGlyphPaths.reset();
    if (FGlyphPaths)
        return nullptr;
    TMyGraphics* g = TextGraphics(graphics);
    if (!g || blank) {
        FTextOutline->Reset();
        return nullptr;
    }
    return g;
}

void TFeldTextBasis::BuildShapeTextPaths(TGPGraphics& graphics, const TGPGraphicsPath* shapePath)
{
    TMyGraphics* g = GraphicsToBuild(graphics, TextIsBlank());
    if (!g)
        return;
    const float angle = GetDisplayAngle();
    if (shapePath && FLayout->Mode == tmFillShape)
        FGlyphPaths = FEffects->BuildShapeFillPaths(*g, FText, FTextBounds, *FTextOutline, angle, *FLayout, GetFont(),
                                                    *shapePath, FTextRect);
    else
        FGlyphPaths = FEffects->BuildTextPaths(*g, FText, FTextBounds, FRefPoint, RectFCenter(PaintRect()),
                                               *FTextOutline, angle, *FLayout, GetFont(), FTextRect);
}

void TFeldTextBasis::BuildTextPathsOf(TGPGraphics& graphics, const QString& text)
{
    TMyGraphics* g = GraphicsToBuild(graphics, text.trimmed().isEmpty());
    if (!g)
        return;
    FGlyphPaths = FEffects->BuildTextPaths(*g, text, FTextBounds, FRefPoint, RectFCenter(PaintRect()), *FTextOutline,
                                           GetDisplayAngle(), *FLayout, GetFont(), FTextRect);
}

void TFeldTextBasis::BuildTextPathsRotated(TGPGraphics& graphics, float angle)
{
    TMyGraphics* g = GraphicsToBuild(graphics, TextIsBlank());
    if (!g)
        return;
    FGlyphPaths =
        FEffects->BuildTextPathsRotated(*g, FText, FTextBounds, FRefPoint, RectFCenter(PaintRect()), *FTextOutline,
                                        angle, GetDisplayAngle(), *FLayout, GetFont(), FTextRect);
}

void TFeldTextBasis::DrawTextPaths(TGPGraphics& graphics, float textAngle, const TGPRectF& fieldRect)
{
    if (!FGlyphPaths)
        return;
    FEffects->DrawTextPaths(graphics, FGlyphPaths.get(), FRefPoint, textAngle, GetDisplayAngle(), *FLayout, GetFont(),
                            FTextRect, fieldRect, FTextBounds, *FTextOutline);
}

void TFeldTextBasis::Paint(TGPGraphics& graphics)
{
    TFeldFlaeche::Paint(graphics);
    const TStateGuard guard(graphics, BeginPaint(graphics));
    if (FieldDraftPaint) {
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    TGPRectF content = PaintRect();
    GetContentRect(content);
    PaintText(graphics, PaintRect(), content);
}

TGPRectF TFeldTextBasis::PaintReach()
{
    const TGPRectF reach = TFeldFlaeche::PaintReach();
    // A field of no width or height has no area to keep its text in.
    const TGPRectF& field = FieldRect();
    if (FEffects->TextBackground != tbNone || !FLayout->ClipsToField() || !(field.Width > 0) || !(field.Height > 0))
        return UnboundedReach();
    return reach;
}

// --- text-path editing ---------------------------------------------------------------------------------------

double TFeldTextBasis::ViewZoom() const
{
    return FieldViewZoom(GetView());
}

void TFeldTextBasis::PaintTextPathEditor(TGPGraphics& graphics, bool showText, double zoom)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    FTextRect = PaintRect();
    GetContentRect(FTextRect);
    const float angle = GetDisplayAngle();
    if (showText && !TextIsBlank()) {
        if (TMyGraphics* g = TextGraphics(graphics)) {
            TSavedState state(graphics);
            if (angle != 0)
                graphics.RotateTransform(-angle);
            graphics.IntersectClip(FTextRect);
            if (angle != 0)
                graphics.RotateTransform(angle);
            TGPGraphicsPath glyphs;
            TGPRectF bounds = FTextRect;
            const auto chars =
                FEffects->BuildTextPaths(*g, FText, bounds, RectFCenter(FTextRect), RectFCenter(PaintRect()), glyphs,
                                         angle, *FLayout, GetFont(), FTextRect);
            SetSharedPen(EditorTextColor, TDashStyle::Solid, 1);
            graphics.DrawPath(SharedPen, &glyphs);
        }
    }
    if (angle != 0)
        graphics.RotateTransform(-angle);
    graphics.DrawRectangle(FieldResources().EditingPen.get(), FTextRect);
    const double z = std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
    FLayout->DrawPath(graphics, FTextRect, float(HandleTolerance / z));
}

int TFeldTextBasis::TextPathHitTest(const TPoint& point, bool add, bool remove)
{
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    const float radius = float(HandleTolerance / ViewZoom());
    FGrabbedHandle = FLayout->HitTestHandle(local, FTextRect, radius);
    return TextPathCursor(*FLayout, local, FTextRect, FGrabbedHandle, add, remove);
}

bool TFeldTextBasis::TextPathMouseDown(const TPoint& point, bool add, bool remove)
{
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    bool changed = false;
    if (!TextPathPress(*FLayout, local, FTextRect, FGrabbedHandle, add, remove, changed))
        return false;
    if (changed)
        ResetTextCache();
    Invalidate();
    return true;
}

void TFeldTextBasis::TextPathMouseMove(const TPoint& point)
{
    if (FGrabbedHandle < -1)
        return;
    const TGPPointF local = PointToLocal(TGPPointF{float(point.X), float(point.Y)});
    FLayout->MovePathPoint(local, FTextRect, FGrabbedHandle);
    ResetTextCache();
    Invalidate();
}

void TFeldTextBasis::DrawEditOutline(bool rebuild)
{
    if (!IsSelected())
        return;
    TFeldFlaeche::DrawEditOutline(rebuild);
    if (FTextOutline->GetPointCount() == 0)
        return;
    TGPGraphicsPath outline(*FTextOutline);
    const TGPPointF centre = RectFCenter(FieldRect());
    TGPMatrix place;
    place.Translate(centre.X, centre.Y);
    place.Rotate(-(GetDisplayAngle() - LastSetAngle()));
    outline.Transform(&place);
    XorOutlineOnView(GetView(), outline);
}
