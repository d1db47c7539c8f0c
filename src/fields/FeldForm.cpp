/*
 * Draws a field shaped as one of the form kinds or as a raised or sunken board, with fill, outline
 * and text, and stores its settings. DrawForm sends a board to PaintBoard and the other known
 * kinds to PaintKind; both leave their paths in FPaths, from which the text is then laid out,
 * clipped and drawn. PaintShadow and DrawEditOutline use the same FPaths, so these must have been
 * laid out before. Reading picks a layout by minor version, and the older ones convert their board
 * line items into the outline.
 */
#include "fields/FeldForm.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/BlendInfo.h"
#include "drawing/ColorStuff.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPExtPen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpRegion.h"
#include "text/FeldSchatten.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Indexed by Shape.Kind, which is stored in the record as a number, so the order must not change.
// FormKindEntries lists the same kinds in the same order with other wording, and both must grow
// together.
const std::array<QString, FormKindCount> KindNames = {
    QStringLiteral("Rechteck"),
    QStringLiteral("abgr. Rechteck"),
    QStringLiteral("Achteck"),
    QStringLiteral("Oval"),
    QStringLiteral("Ellipse"),
    QStringLiteral("Raute"),
    QStringLiteral("lieg. Sechseck"),
    QStringLiteral("steh. Sechseck"),
    QStringLiteral("Polygon"),
    QStringLiteral("Stern"),
    QStringLiteral("Stern-Polygon"),
    QStringLiteral("Kreuz (eckig)"),
    QStringLiteral("Kreuz (konkav)"),
    QStringLiteral("Kreuz (abgerundet)"),
    QStringLiteral("Parallelogramm"),
    QStringLiteral("Trapez"),
    QStringLiteral("Erhöhte Tafel"),
    QStringLiteral("Vertiefte Tafel"),
    QStringLiteral("diagonaler Streifen"),
};

constexpr ARGB Red = 0xFFFF0000;
constexpr ARGB Yellow = 0xFFFFFF00;
constexpr ARGB Green = 0xFF00FF00;
constexpr ARGB DarkGreen = 0xFF008000;
// The alpha of 0x30 is 48 of 255, about 19 percent, so the board's fill shows through the
// automatic bevels.
constexpr ARGB WhiteBevel = 0x30FFFFFF;
constexpr ARGB BlackBevel = 0x30000000;

// The largest text angle a record keeps (as the layout's own reader).
constexpr float MaxTextAngle = 1e6f;

bool IsBoard(int kind)
{
    return kind == fkTafelErhoeht || kind == fkTafelVertieft;
}

TDashStyle BoardDash(std::uint8_t style)
{
    // A value above DashDotDot, as a damaged record may hold, is drawn solid instead of being cast
    // to a style that the pen cannot use as it stands.
    return style <= std::uint8_t(TDashStyle::DashDotDot) ? TDashStyle(style) : TDashStyle::Solid;
}

void ExcludeClipPath(TGPGraphics& graphics, const TGPGraphicsPath& path)
{
    // GDI+ excludes rectangles and regions from the clip, not paths, so the path is turned into a
    // region first.
    const TGPRegion region(&path);
    graphics.ExcludeClip(&region);
}

} // namespace

QString FormKindName(int kind)
{
    // The kind may come from a record and hold any byte, so an unknown one gives an empty name
    // instead of reading past the array.
    return kind >= 0 && kind < FormKindCount ? KindNames[size_t(kind)] : QString();
}

const QStringList& FormKindEntries()
{
    static const QStringList entries = {
        QStringLiteral("Rechteck"),
        QStringLiteral("Abgerundestes Rechteck"),
        QStringLiteral("Abgefl. Rechteck (Achteck)"),
        QStringLiteral("Oval"),
        QStringLiteral("Ellipse"),
        QStringLiteral("Raute"),
        QStringLiteral("Sechseck, liegend "),
        QStringLiteral("Sechseck, stehend"),
        QStringLiteral("Polygon"),
        QStringLiteral("Stern"),
        QStringLiteral("Polygon als Stern"),
        QStringLiteral("Kreuz (eckig)"),
        QStringLiteral("Kreuz (konkav)"),
        QStringLiteral("Kreuz (abgerundet)"),
        QStringLiteral("Parallelogramm"),
        QStringLiteral("Trapez"),
        QStringLiteral("Tafel, erhöht"),
        QStringLiteral("Tafel, vertieft"),
        QStringLiteral("Diagonaler Streifen"),
    };
    return entries;
}

const QStringList& FormQuarterTurnCaptions()
{
    static const QStringList captions = {QStringLiteral("Keine"), QStringLiteral("90° "), QStringLiteral("180°"),
                                         QStringLiteral("-90°")};
    return captions;
}

const QStringList& StripePositionCaptions()
{
    static const QStringList captions = {QStringLiteral("Oben-links"), QStringLiteral("Oben-rechts"),
                                         QStringLiteral("Unten-links"), QStringLiteral("Unten-rechts")};
    return captions;
}

const QStringList& BoardLineDashStyleNames()
{
    // In the order of the TDashStyle values from 0, because BoardDash casts the stored number
    // straight to that type.
    static const QStringList names = {QStringLiteral("DashStyleSolid"), QStringLiteral("DashStyleDash"),
                                      QStringLiteral("DashStyleDot"), QStringLiteral("DashStyleDashDot"),
                                      QStringLiteral("DashStyleDashDotDot")};
    return names;
}

TFeldForm::TFeldForm(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldTextBasis(area, sheetPoint, view)
{
    // Replaces the type that the area constructor has set. The fill and the outline are switched
    // on here as well, since a descendant's fill starts off and FOutlineOn starts false.
    SetType(ftForm);
    SetOutlineOn(true);
    // Widths are in tenths of a millimetre, so this is 0.3 mm.
    Line().Width = 3;
    Line().LineFill().Kind = fkBlending;
    Line().LineFill().On = true;
    Line().LineFill().Blending().Blend = TBlendInfo(bfColor1, Red, Yellow);
    Fill().SetBlending(TFillBlending(bfVert, Green, DarkGreen));
    Fill().Active = true;
}

TFeldForm::~TFeldForm() = default;

std::unique_ptr<TFeldBasis> TFeldForm::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldForm>(nullptr, TGPPointF{}, view);
}

QString TFeldForm::GetTypeName() const
{
    return FormKindName(Shape.Kind);
}

// FPaths is not copied, as the next paint lays it out again from the copied settings.
void TFeldForm::Assign(const TFeldBasis& source)
{
    TFeldTextBasis::Assign(source);
    const auto* form = dynamic_cast<const TFeldForm*>(&source);
    if (!form || form == this)
        return;
    Shape = form->Shape;
    FrameColorsAuto = form->FrameColorsAuto;
    LightColor = form->LightColor;
    DarkColor = form->DarkColor;
    StripeValue = form->StripeValue;
    BoardLines = form->BoardLines;
    BoardLineThickness = form->BoardLineThickness;
    BoardLineColor = form->BoardLineColor;
    BoardLineDashStyle = form->BoardLineDashStyle;
    SetEqualSides(form->EqualSides());
}

// The first colour goes to the first two bevels in PaintBoard and the second to the rest. A raised
// board gets the light colour first, a sunken one the dark colour, which is what makes it look
// pressed in.
void TFeldForm::BevelColors(ARGB& first, ARGB& second) const
{
    const bool raised = Shape.Kind == fkTafelErhoeht;
    if (FrameColorsAuto) {
        first = raised ? WhiteBevel : BlackBevel;
        second = raised ? BlackBevel : WhiteBevel;
    } else {
        first = ColorToARGB(raised ? LightColor : DarkColor);
        second = ColorToARGB(raised ? DarkColor : LightColor);
    }
}

// --- record ---------------------------------------------------------------------------------------------

void TFeldForm::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftForm)
        w.WriteInteger(FieldTagOfType(ftForm));
    TFeldTextBasis::WriteToWriter(w);
    w.WriteInteger(Shape.Kind);
    w.WriteBoolean(EqualSides());
    w.WriteInteger(Shape.Rounding);
    w.WriteInteger(Shape.Corners);
    w.WriteInteger(Shape.Rotation);
    w.WriteInteger(Shape.Sharpness);
    w.WriteBoolean(Shape.IndentRelative);
    w.WriteInteger(Shape.Percent);
    w.WriteFloat(Shape.FrameWidth);
    w.WriteBoolean(FrameColorsAuto);
    w.WriteInteger(LightColor);
    w.WriteInteger(DarkColor);
    // Written for the stripe kind alone. ReadShapeItems makes the same choice from the kind it has
    // just read, so the kind must stay ahead of these items in the record.
    if (Shape.Kind == fkStreifen) {
        w.WriteInteger(Shape.StripePosition);
        w.WriteInteger(Shape.StripeHeight);
        w.WriteInteger(StripeValue);
    }
    w.WriteBoolean(BoardLines);
    w.WriteFloat(BoardLineThickness);
    // Goes through an unsigned type to keep the number positive: opaque blue, 0xFF0000FF, is
    // written as 4278190335, where a signed 32-bit value would be negative. ReadBoardLines takes
    // it back with ReadInt64.
    w.WriteInteger(qint64(quint32(BoardLineColor)));
    w.WriteInteger(BoardLineDashStyle);
    w.WriteBoolean(Shape.UniformRounding);
    w.WriteInteger(Shape.HorzRounding);
    w.WriteInteger(Shape.VertRounding);
    w.WriteBoolean(Shape.CornerTopLeft);
    w.WriteBoolean(Shape.CornerTopRight);
    w.WriteBoolean(Shape.CornerBottomLeft);
    w.WriteBoolean(Shape.CornerBottomRight);
}

void TFeldForm::ReadKindItems(TReader& r)
{
    Shape.Kind = RecordByte(r.ReadInteger());
    SetEqualSides(r.ReadBoolean());
    Shape.Rounding = r.ReadInteger();
    Shape.Corners = r.ReadInteger();
    Shape.Rotation = r.ReadInteger();
    Shape.Sharpness = r.ReadInteger();
}

void TFeldForm::ReadShapeItems(TReader& r, bool floatFrame)
{
    ReadKindItems(r);
    Shape.IndentRelative = r.ReadBoolean();
    Shape.Percent = r.ReadInteger();
    // Only the chosen read takes place, so the flag must match the stored type: versions from 13
    // on hold a float here, versions 3 to 12 an integer.
    Shape.FrameWidth = RecordWidth(floatFrame ? r.ReadFloat() : double(r.ReadInteger()));
    FrameColorsAuto = r.ReadBoolean();
    LightColor = r.ReadInteger();
    DarkColor = r.ReadInteger();
    // For another kind nothing is read, and the stripe settings keep the values they had.
    if (Shape.Kind == fkStreifen) {
        Shape.StripePosition = r.ReadInteger();
        Shape.StripeHeight = r.ReadInteger();
        StripeValue = r.ReadInteger();
    }
}

void TFeldForm::ReadBoardLines(TReader& r)
{
    BoardLines = r.ReadBoolean();
    BoardLineThickness = RecordWidth(r.ReadFloat());
    BoardLineColor = ARGB(r.ReadInt64());
    BoardLineDashStyle = RecordByte(r.ReadInteger());
}

void TFeldForm::ReadCornerItems(TReader& r)
{
    Shape.UniformRounding = r.ReadBoolean();
    Shape.HorzRounding = r.ReadInteger();
    Shape.VertRounding = r.ReadInteger();
    Shape.CornerTopLeft = r.ReadBoolean();
    Shape.CornerTopRight = r.ReadBoolean();
    Shape.CornerBottomLeft = r.ReadBoolean();
    Shape.CornerBottomRight = r.ReadBoolean();
}

// From version 23 on the parent class reads its whole record before the form's items. For older
// records TFeldBasis is called directly, passing over the area and text readers in between,
// because the layout methods read those items themselves in another order.
void TFeldForm::ReadFromReader(TReader& reader)
{
    if (ReadMinorVersion >= 23) {
        TFeldTextBasis::ReadFromReader(reader);
        ReadShapeItems(reader, true);
        ReadBoardLines(reader);
        ReadCornerItems(reader);
    } else {
        // The older layouts keep outline and fill after the text.
        TFeldBasis::ReadFromReader(reader);
        if (ReadMinorVersion >= 13)
            ReadLayout13(reader);
        else if (ReadMinorVersion >= 3)
            ReadLayout3(reader);
        else
            ReadLayout0(reader);
    }
    // Old layouts take the width from the board lines; it obeys the line's own bounds.
    Line().Width = BoundedLineWidth(Line().Width);
    // The text, font and layout may all have changed, so text prepared from the old values must
    // not be used again.
    ResetTextCache();
}

// Reads the text items in the order shared by the layouts from version 3 to 22. With current set,
// the font has its newer format and the margin is a float; otherwise the font has its old format
// and the margin is an integer.
void TFeldForm::ReadOldText(TReader& r, bool current)
{
    if (current)
        OwnFont().ReadFromReader(r);
    else
        OwnFont().ReadOldFormat(r);
    SetUseAreaFont(r.ReadBoolean());
    Effects().ReadFromReader(r);
    SetText(r.ReadString());
    SetInnerMargin(RecordWidth(current ? r.ReadFloat() : double(r.ReadInteger())));
    Layout().ReadFromReader(r);
}

void TFeldForm::ReadLayout13(TReader& r)
{
    ReadShapeItems(r, true);
    ReadOldText(r, true);
    ReadBoardLines(r);
    SetOutlineOn(r.ReadBoolean());
    Line().ReadFromReader(r);
    Fill().Active = r.ReadBoolean();
    Fill().ReadFromReader(r);
    // Records of versions 13 to 15 end before the corner items, so these keep the values they had.
    if (ReadMinorVersion >= 16)
        ReadCornerItems(r);
}

// Old layouts hold one set of line items for all kinds. PaintBoard draws BoardLines itself for a
// board; for the other kinds the outline has to take over the switch. Width, colour and dash style
// are carried over in both cases. It must run after the kind and the board line items are read.
void TFeldForm::BoardLinesToOutline(std::int32_t penStyle)
{
    if (!IsBoard(Shape.Kind))
        SetOutlineOn(BoardLines);
    Line().Width = BoardLineThickness;
    Line().LineFill().Blending().Blend.Color1 = BoardLineColor;
    Line().DashStyle = OldPenStyleToDashStyle(penStyle);
    Line().LineFill().On = true;
}

void TFeldForm::ReadLayout3(TReader& r)
{
    ReadShapeItems(r, false);
    ReadOldText(r, false);
    BoardLines = r.ReadBoolean();
    BoardLineThickness = RecordWidth(r.ReadInteger());
    BoardLineColor = ColorToARGB(r.ReadInteger());
    // Versions 3 to 9 hold no pen style, so nothing is read and 0 is used. The number serves
    // twice: as it is for the board lines, and converted for the outline.
    const std::int32_t penStyle = ReadMinorVersion >= 10 ? r.ReadInteger() : 0;
    BoardLineDashStyle = RecordByte(penStyle);
    BoardLinesToOutline(penStyle);
    Fill().ReadOldFormat(r);
    // This layout holds no flag for the fill, so it is derived from the fill just read and must
    // follow it.
    Fill().Active = Fill().BaseFill().Kind != fkNone;
}

void TFeldForm::ReadLayout0(TReader& r)
{
    ReadKindItems(r);
    OwnFont().ReadOldFormat(r);
    SetUseAreaFont(r.ReadBoolean());
    SetText(r.ReadString());
    // The margin is stored ten times finer here than in the later layouts: 25 gives 2.5.
    SetInnerMargin(RecordWidth(r.ReadInteger() / 10.0));
    Layout().WordWrap = r.ReadBoolean();
    // The angle turns the text, as the layouts of that time did: 90 and 270 degrees run it
    // upwards and downwards, others turn it.
    const float angle = std::clamp(float(r.ReadInteger()), -MaxTextAngle, MaxTextAngle);
    Layout().Angle = angle;
    // Exactly 90 and 270 choose the vertical modes, while 45 or -90 give tmRotated. An angle of 0
    // leaves the mode as it was.
    if (angle != 0)
        Layout().Mode = angle == 90 ? tmBottomToTop : angle == 270 ? tmTopToBottom : tmRotated;
    BoardLines = r.ReadBoolean();
    BoardLineThickness = RecordWidth(r.ReadInteger());
    BoardLineColor = ColorToARGB(r.ReadInteger());
    BoardLinesToOutline(0);
    Fill().Active = r.ReadBoolean();
    Fill().ReadBlendV1Fill(r);
}

// --- painting ---------------------------------------------------------------------------------------------

float TFeldForm::TextInset() const
{
    return (OutlineOn() ? Line().Width : 0) + Margin();
}

// Lays out FPaths for the field rectangle r and the rectangle s that the form is to fill.
// PaintKind calls it with different s for the fill and for the stroke, so the last call decides
// what the text and the shadow find.
void TFeldForm::BuildPaths(const TGPRectF& r, const TGPRectF& s)
{
    BuildFormPaths(Shape, r, s, OutlineOn() ? Line().Width : 0, TextInset(), Margin(), FPaths);
}

// Needs FPaths laid out first. A form with its own text rectangle brings place, reference point
// and angle with it; otherwise the letters are laid out in the text region, and its bounds become
// the text rectangle.
void TFeldForm::BuildGlyphs(TGPGraphics& graphics)
{
    if (FPaths.OwnTextRect) {
        SetTextRect(FPaths.TextRect);
        SetReferencePoint(FPaths.ReferencePoint);
        BuildTextPathsRotated(graphics, FPaths.TextAngle);
        return;
    }
    TGPRectF bounds;
    FPaths.Text.GetBounds(bounds);
    SetTextRect(bounds);
    BuildShapeTextPaths(graphics, &FPaths.Text);
}

void TFeldForm::FillForm(TGPGraphics& graphics, const TGPRectF& fillRect) const
{
    TSavedState state(graphics);
    // The form acts as a clip and the whole rectangle is filled, so a gradient or picture is laid
    // out over fillRect and not over the outline of the form.
    IntersectClipPath(graphics, FPaths.Form);
    Fill().FillRect(graphics, fillRect);
}

// Fills the area but leaves the letters open, so that what lies behind the field shows through
// them. BuildGlyphs must have run before, and the graphics must be turned by the field's angle.
void TFeldForm::FillAroundLetters(TGPGraphics& graphics, const TGPRectF& fillRect, const TGPGraphicsPath& area)
{
    const float angle = GetDisplayAngle();
    TSavedState state(graphics);
    // The clip the field is given (its label's): the margin's fill stays within it too.
    TGPRegion given;
    graphics.GetClip(&given);
    // This first pass covers the text region without the letters. In tmFillShape the region does
    // not limit it, and the fill runs over the whole area.
    if (Layout().Mode != tmFillShape)
        IntersectClipPath(graphics, FPaths.Text);
    if (HasGlyphPaths()) {
        // The letters were laid out turned with the field.
        graphics.RotateTransform(angle);
        // The clip keeps its place on the device, so turning back afterwards does not move the
        // holes.
        ExcludeClipPath(graphics, TextOutline());
        graphics.RotateTransform(-angle);
    }
    IntersectClipPath(graphics, area);
    Fill().FillRect(graphics, fillRect);
    if (Margin() > 0) {
        // The second pass fills the margin between text region and form. The clip must first be
        // set back to the given one, because the clip of the first pass lies inside the text
        // region and would leave nothing of the margin.
        graphics.SetClip(&given);
        IntersectClipPath(graphics, area);
        ExcludeClipPath(graphics, FPaths.Text);
        Fill().FillRect(graphics, fillRect);
    }
}

void TFeldForm::PaintKind(TGPGraphics& graphics, const TGPRectF& r)
{
    TGPRectF strokeRect = r;
    // Two rectangles are needed: the stroke is centred on its path and so runs half a line width
    // inside r, while the fill takes the bounds the line gives for painting.
    if (OutlineOn())
        Line().DeflatedByHalfWidth(r, strokeRect);
    FPaths.Clear();
    if (Fill().Active) {
        TGPRectF fillRect = r;
        if (OutlineOn())
            Line().GetPaintBounds(r, fillRect);
        const bool cutOut = Effects().FillKind == tfFieldBackground;
        if (cutOut) {
            // The letters lie in the text region of the finished form.
            BuildPaths(r, strokeRect);
            BuildGlyphs(graphics);
        }
        // Laid out again for the fill, after the letters have been built from the stroke's
        // geometry. Building the letters from this layout would shift them against the text drawn
        // later.
        BuildPaths(r, fillRect);
        if (cutOut)
            FillAroundLetters(graphics, fillRect, FPaths.Form);
        else
            FillForm(graphics, fillRect);
    }
    // Runs even without an outline: DrawForm takes the text region from this last layout, and
    // PaintShadow the shadow path.
    BuildPaths(r, strokeRect);
    if (OutlineOn())
        Line().DrawPath(graphics, FPaths.Form);
}

void TFeldForm::PaintBoard(TGPGraphics& graphics, const TGPRectF& r, TGPRectF b)
{
    ARGB first = 0, second = 0;
    BevelColors(first, second);
    float inset = Margin() + Shape.FrameWidth;
    const float half = BoardLineThickness / 2;
    if (BoardLines) {
        // Lines centred on the edge of the smaller rectangle end at the old edge. With thickness
        // 4, frame 20 and margin 5, b shrinks by 2 and inset is 27, so the text starts 29 inside
        // the rectangle passed in.
        b = DeflateRectF(b, half, half);
        inset += half;
    }
    FPaths.Clear();
    // The text region must be set before BuildGlyphs below, which reads its bounds.
    FPaths.Text.AddRectangle(DeflateRectF(b, inset, inset));
    FPaths.Shadow.AddRectangle(r);
    if (Fill().Active) {
        if (Effects().FillKind == tfFieldBackground) {
            TGPGraphicsPath area;
            area.AddRectangle(b);
            BuildGlyphs(graphics);
            FillAroundLetters(graphics, b, area);
        } else {
            Fill().FillRect(graphics, b);
        }
    }
    // Drawn after the fill, so that translucent bevels tint it. The same polygons are collected in
    // FPaths.Form, along which the board lines are drawn.
    const auto bevels = BoardBevels(b, Shape.FrameWidth);
    for (size_t i = 0; i < bevels.size(); ++i) {
        const TGPSolidBrush brush(i < 2 ? first : second);
        graphics.FillPolygon(&brush, bevels[i].data(), 4);
        FPaths.Form.AddPolygon(bevels[i].data(), 4);
    }
    if (BoardLines) {
        TSavedState state(graphics);
        // Growing b by half a line gives back the rectangle before it was shrunk; the clip cuts
        // off pen joins that would stick out at the pointed bevel corners.
        graphics.IntersectClip(InflatedRectF(b, half, half));
        TGPPen pen(BoardLineColor, BoardLineThickness);
        pen.SetDashStyle(BoardDash(BoardLineDashStyle));
        graphics.DrawPath(&pen, &FPaths.Form);
    }
    if (OutlineOn()) {
        TGPRectF lineRect;
        Line().DeflatedByHalfWidth(r, lineRect);
        TGPGraphicsPath outline;
        outline.AddRectangle(lineRect);
        Line().DrawPath(graphics, outline);
    }
}

void TFeldForm::DrawForm(TGPGraphics& graphics, const TGPRectF& r)
{
    const float angle = GetDisplayAngle();
    TSavedState state(graphics);
    if (angle != 0)
        graphics.RotateTransform(-angle);
    // Set before the form is painted, because a cut-out fill already builds the letters there.
    SetReferencePoint(RectFCenter(r));
    if (IsBoard(Shape.Kind)) {
        TGPRectF b = r;
        if (OutlineOn())
            Line().GetPaintBounds(r, b);
        PaintBoard(graphics, r, b);
    } else if (Shape.Kind >= 0 && Shape.Kind < FormKindCount) {
        PaintKind(graphics, r);
    } else {
        // For an unknown kind, paths of an earlier paint must not serve as text region or shadow.
        FPaths.Clear();
    }
    BuildGlyphs(graphics);
    if (!HasGlyphPaths())
        return;
    // The text region is in turned coordinates, so it is clipped before the turn is undone. The
    // letters already carry the field's angle and would be turned twice without the step back.
    IntersectClipPath(graphics, FPaths.Text);
    if (angle != 0)
        graphics.RotateTransform(angle);
    DrawTextPaths(graphics, FPaths.TextAngle, r);
}

void TFeldForm::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    if (FieldDraftPaint) {
        TFeldBasis::Paint(graphics);
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    DrawForm(graphics, PaintRect());
    // TFeldBasis is called by name, since the paint of TFeldFlaeche would draw its rectangular
    // fill and outline over the form.
    TFeldBasis::Paint(graphics);
}

TGPRectF TFeldForm::PaintReach()
{
    const TGPRectF reach = TFeldTextBasis::PaintReach();
    // An outline of width 3 widens the reach by 15 on each side, and board lines of thickness 4
    // add another 4. A thickness that is not finite is left out, so it cannot spoil the rectangle.
    float grow = OutlineOn() ? 5 * Line().Width : 0;
    if (BoardLines && std::isfinite(BoardLineThickness))
        grow += std::fabs(BoardLineThickness);
    return grow > 0 ? InflatedRectF(reach, grow, grow) : reach;
}

// Builds no paths itself: it draws the shadow path left by the last layout.
void TFeldForm::PaintShadow(TGPGraphics& graphics)
{
    if (Shadow().Kind != saKeiner)
        Shadow().Draw(graphics, FPaths.Shadow, GetDisplayAngle());
}

void TFeldForm::DrawEditOutline(bool rebuild)
{
    if (!IsSelected())
        return;
    TFeldTextBasis::DrawEditOutline(rebuild);
    const TGPRectF& field = FieldRect();
    if (rebuild) {
        // Centred on the origin, as the placing below expects: there the path is turned about the
        // origin and then moved to the field's centre.
        const TGPRectF r{-field.Width / 2, -field.Height / 2, field.Width, field.Height};
        TGPRectF s = r;
        if (OutlineOn())
            Line().GetPaintBounds(r, s);
        BuildPaths(r, s);
    }
    // A copy, so that moving it to the sheet leaves FPaths.Shadow in the field's own coordinates
    // for the next use.
    TGPGraphicsPath outline(FPaths.Shadow);
    const TGPPointF centre = RectFCenter(field);
    TGPMatrix place;
    // GDI+ puts a later step in front by default, so the rotation applies first and the move
    // second, although they are written the other way round.
    place.Translate(centre.X, centre.Y);
    place.Rotate(-GetDisplayAngle());
    outline.Transform(&place);
    XorOutlineOnView(GetView(), outline);
}
