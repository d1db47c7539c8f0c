/*
 * Shows one picture inside a layout field and lets the bounds and alignment operations work on the
 * visible picture instead of the frame. PictureRect takes the picture's size in the field and
 * places it by HorzAlign and VertAlign; the bounds getters answer from that rectangle, and the
 * setters turn a wanted picture edge into a move of the field. Aligned chooses between this and
 * the plain behaviour of TFeldBasis. The record is read in the order in which it is written, and
 * older versions fill in defaults.
 */
#include "fields/FeldBild.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/BildInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpPath.h"
#include "text/FeldSchatten.h"

#include <algorithm>

namespace {

// The offset of the picture in the free room of the field by an alignment (0 near, 1 centre,
// 2 far; anything else counts as centred).
float AlignedOffset(float room, std::uint8_t align)
{
    // A picture larger than the field gives negative room and so hangs over the edge: a room of
    // -40 gives -20 when centred and -40 for far.
    switch (align) {
    case 0: return 0;
    case 2: return room;
    default: return room / 2;
    }
}

} // namespace

const QStringList& PictureHorzAlignCaptions()
{
    static const QStringList captions = {QStringLiteral("am linken Rand"), QStringLiteral("zentriert"),
                                         QStringLiteral("am rechten Rand")};
    return captions;
}

const QStringList& PictureVertAlignCaptions()
{
    static const QStringList captions = {QStringLiteral("am oberen Rand"), QStringLiteral("zentriert"),
                                         QStringLiteral("am unteren Rand")};
    return captions;
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file.
const QString AlignToPictureCaption =
    QStringLiteral("Alle Aktionen im Hauptfenster bei \"Position\" und \"Ausrichten / Größe\" beziehen sich auf das "
                   "dargestellte Bild und nicht auf das umgebende Feld.");

TFeldBild::TFeldBild(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldBasis(area, sheetPoint, view), FPicture(std::make_unique<TBildInfo>())
{
    SetType(ftBild);
    SetRotatable(true);
}

// Defined here, where TBildInfo is complete: the header only declares it forward, and the
// unique_ptr needs the full type to delete it.
TFeldBild::~TFeldBild() = default;

std::unique_ptr<TFeldBasis> TFeldBild::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldBild>(nullptr, TGPPointF{}, view);
}

// The field comes back whether or not the file could be read; HasPicture tells the caller whether
// there is something to show.
std::unique_ptr<TFeldBild> TFeldBild::CreateFromFile(const QString& fileName, const TGPPointF& sheetPoint,
                                                     TLayoutView* view, TLayoutBereich* area)
{
    auto field = std::make_unique<TFeldBild>(area, sheetPoint, view);
    field->LoadPicture(fileName);
    field->SetNewField(false);
    return field;
}

std::unique_ptr<TFeldBild> TFeldBild::CreateFromBitmap(const QImage& bitmap, const TGPPointF& sheetPoint,
                                                       TLayoutView* view, TLayoutBereich* area)
{
    auto field = std::make_unique<TFeldBild>(area, sheetPoint, view);
    field->FPicture->LoadFromBitmap(bitmap);
    field->SetNewField(false);
    return field;
}

bool TFeldBild::HasPicture() const
{
    return !FPicture->IsEmpty();
}

bool TFeldBild::LoadPicture(const QString& fileName)
{
    return FPicture->LoadFromFile(fileName);
}

QString TFeldBild::GetContentText() const
{
    return FPicture->GetInfoText();
}

// A source of another kind hands over only the common field items. The picture's content is copied
// into this field's own TBildInfo, so the two fields do not share one object.
void TFeldBild::Assign(const TFeldBasis& source)
{
    TFeldBasis::Assign(source);
    const auto* picture = dynamic_cast<const TFeldBild*>(&source);
    if (!picture || picture == this)
        return;
    FPicture->Assign(*picture->FPicture);
    HorzAlign = picture->HorzAlign;
    VertAlign = picture->VertAlign;
    AlignToPicture = picture->AlignToPicture;
}

// --- the picture rectangle and the bounds ----------------------------------------------------------------

TGPRectF TFeldBild::PictureRect() const
{
    const TGPRectF& field = FieldRect();
    const TGPRectF size = FPicture->CalcDrawRect(field);
    // The negated test also sends sizes that are not numbers to the field rectangle, as it does
    // zero and negative ones.
    if (!(size.Width > 0 && size.Height > 0))
        return field;
    return TGPRectF{field.X + AlignedOffset(field.Width - size.Width, HorzAlign),
                    field.Y + AlignedOffset(field.Height - size.Height, VertAlign), size.Width, size.Height};
}

bool TFeldBild::Aligned() const
{
    return AlignToPicture && HasPicture();
}

bool TFeldBild::PictureSize(float& width, float& height) const
{
    // Must run before RenderedBitmap is read below. The bitmap may still be null afterwards; both
    // sizes are then 0 and the result is false.
    FPicture->GetCurrentBitmap(false);
    const TGPBitmap* bitmap = FPicture->RenderedBitmap;
    width = bitmap ? float(bitmap->GetWidth()) : 0;
    height = bitmap ? float(bitmap->GetHeight()) : 0;
    return width > 0 && height > 0;
}

bool TFeldBild::FittedToWidth() const
{
    float w = 0, h = 0;
    const TGPRectF& field = FieldRect();
    if (!PictureSize(w, h) || field.Height <= 0)
        return false;
    // Compares the proportions: a field of 100 by 100 (1) and a picture of 400 by 200 (2) give
    // true, since the picture meets the sides first. PictureSize has already ruled out a zero h.
    return field.Width / field.Height < w / h;
}

float TFeldBild::GetBoundsLeft() const
{
    return Aligned() ? PictureRect().X : TFeldBasis::GetBoundsLeft();
}
float TFeldBild::GetBoundsTop() const
{
    return Aligned() ? PictureRect().Y : TFeldBasis::GetBoundsTop();
}
float TFeldBild::GetBoundsWidth() const
{
    return Aligned() ? PictureRect().Width : TFeldBasis::GetBoundsWidth();
}
float TFeldBild::GetBoundsHeight() const
{
    return Aligned() ? PictureRect().Height : TFeldBasis::GetBoundsHeight();
}

float TFeldBild::GetBoundsRight() const
{
    if (!Aligned())
        return TFeldBasis::GetBoundsRight();
    const TGPRectF r = PictureRect();
    return r.X + r.Width;
}

float TFeldBild::GetBoundsBottom() const
{
    if (!Aligned())
        return TFeldBasis::GetBoundsBottom();
    const TGPRectF r = PictureRect();
    return r.Y + r.Height;
}

float TFeldBild::GetCenterX() const
{
    if (!Aligned())
        return TFeldBasis::GetCenterX();
    const TGPRectF r = PictureRect();
    return r.X + r.Width / 2;
}

float TFeldBild::GetCenterY() const
{
    if (!Aligned())
        return TFeldBasis::GetCenterY();
    const TGPRectF r = PictureRect();
    return r.Y + r.Height / 2;
}

void TFeldBild::SetBoundsLeft(float v)
{
    // The field's left edge is the wanted value less the picture's offset in the field. With the
    // field at 100, the picture at 150 and v = 300, the field goes to 250 and the picture lands on
    // 300.
    if (Aligned())
        SetLeft(v - (PictureRect().X - FieldRect().X));
    else
        TFeldBasis::SetBoundsLeft(v);
}

void TFeldBild::SetBoundsTop(float v)
{
    if (Aligned())
        SetTop(v - (PictureRect().Y - FieldRect().Y));
    else
        TFeldBasis::SetBoundsTop(v);
}

void TFeldBild::SetBoundsRight(float v)
{
    // GetBoundsRight is the picture's edge here and the base version the field's, so their
    // difference is the gap. Picture edge 250, field edge 300 and v = 400 give 400 + 50 = 450 for
    // the field. The bottom and centre setters work the same way.
    TFeldBasis::SetBoundsRight(Aligned() ? v - (GetBoundsRight() - TFeldBasis::GetBoundsRight()) : v);
}

void TFeldBild::SetBoundsBottom(float v)
{
    TFeldBasis::SetBoundsBottom(Aligned() ? v - (GetBoundsBottom() - TFeldBasis::GetBoundsBottom()) : v);
}

void TFeldBild::SetCenterX(float v)
{
    TFeldBasis::SetCenterX(Aligned() ? v - (GetCenterX() - TFeldBasis::GetCenterX()) : v);
}

void TFeldBild::SetCenterY(float v)
{
    TFeldBasis::SetCenterY(Aligned() ? v - (GetCenterY() - TFeldBasis::GetCenterY()) : v);
}

void TFeldBild::SetBoundsWidth(float v)
{
    if (!Aligned()) {
        TFeldBasis::SetBoundsWidth(v);
        return;
    }
    const int mode = FPicture->FitMode;
    // Worked out before SetWidth, because the new width changes the field's proportions and could
    // turn the answer round.
    const bool toWidth = FittedToWidth();
    SetWidth(v);
    float w = 0, h = 0;
    // In these cases the field's height governs the picture's size, so the width alone would not
    // bring the picture to v; the height follows by the picture's proportions. In the other modes
    // the new width is enough.
    if ((mode == fmHeight || (mode == fmOptimal && !toWidth) || (mode == fmFill && toWidth)) && PictureSize(w, h))
        SetHeight(v * h / w);
}

void TFeldBild::SetBoundsHeight(float v)
{
    if (!Aligned()) {
        TFeldBasis::SetBoundsHeight(v);
        return;
    }
    const int mode = FPicture->FitMode;
    const bool toWidth = FittedToWidth();
    SetHeight(v);
    float w = 0, h = 0;
    // The mirror case of SetBoundsWidth. A 400 by 200 picture in a 100 by 100 field with fmOptimal
    // is fitted to the width; v = 80 then also sets the width to 80 * 400 / 200 = 160.
    if ((mode == fmWidth || (mode == fmOptimal && toWidth) || (mode == fmFill && !toWidth)) && PictureSize(w, h))
        SetWidth(v * w / h);
}

// --- alignment -----------------------------------------------------------------------------------------------

void TFeldBild::AlignPicture(bool horizontal, int position, bool alsoText)
{
    // Vertical positions are shifted by 3 to share the switch: middle is 1 + 3 = 4. The calls name
    // TFeldBasis because the virtual versions lead back into this method.
    switch (horizontal ? position : position + 3) {
    case 0: TFeldBasis::AlignLeft(alsoText); break;
    case 1: TFeldBasis::AlignHCenter(alsoText); break;
    case 2: TFeldBasis::AlignRight(alsoText); break;
    case 3: TFeldBasis::AlignTop(alsoText); break;
    case 4: TFeldBasis::AlignVCenter(alsoText); break;
    default: TFeldBasis::AlignBottom(alsoText); break;
    }
    if (alsoText)
        (horizontal ? HorzAlign : VertAlign) = std::uint8_t(position);
    if (!Aligned())
        return;
    // The base alignment has put the frame on the mark, so the frame's edge or centre now is the
    // mark. It is copied before the setters move the field. If the picture already lies at that
    // edge, the offset is 0 and the field stays.
    UpdateGeometry();
    const TGPRectF field = FieldRect();
    if (horizontal) {
        if (position == 0)
            SetBoundsLeft(field.X);
        else if (position == 1)
            SetCenterX(field.X + field.Width / 2);
        else
            SetBoundsRight(field.X + field.Width);
    } else {
        if (position == 0)
            SetBoundsTop(field.Y);
        else if (position == 1)
            SetCenterY(field.Y + field.Height / 2);
        else
            SetBoundsBottom(field.Y + field.Height);
    }
}

void TFeldBild::AlignLeft(bool alsoText)
{
    AlignPicture(true, 0, alsoText);
}
void TFeldBild::AlignHCenter(bool alsoText)
{
    AlignPicture(true, 1, alsoText);
}
void TFeldBild::AlignRight(bool alsoText)
{
    AlignPicture(true, 2, alsoText);
}
void TFeldBild::AlignTop(bool alsoText)
{
    AlignPicture(false, 0, alsoText);
}
void TFeldBild::AlignVCenter(bool alsoText)
{
    AlignPicture(false, 1, alsoText);
}
void TFeldBild::AlignBottom(bool alsoText)
{
    AlignPicture(false, 2, alsoText);
}

// --- record ------------------------------------------------------------------------------------------------------

void TFeldBild::WriteToWriter(TWriter& w) const
{
    // A descendant of another type can reuse this writer without getting the picture field's tag.
    if (GetType() == ftBild)
        w.WriteInteger(FieldTagOfType(ftBild));
    TFeldBasis::WriteToWriter(w);
    FPicture->WriteToWriter(w);
    w.WriteInteger(HorzAlign);
    w.WriteInteger(VertAlign);
    w.WriteBoolean(AlignToPicture);
}

void TFeldBild::ReadFromReader(TReader& r)
{
    TFeldBasis::ReadFromReader(r);
    FPicture->ReadFromReader(r, ReadMinorVersion);
    if (ReadMinorVersion < 13) {
        HorzAlign = VertAlign = 1;
        AlignToPicture = true;
        return;
    }
    HorzAlign = RecordByte(r.ReadInteger());
    VertAlign = RecordByte(r.ReadInteger());
    // The version is tested first, so that no Boolean is taken from a record older than 22, which
    // does not hold one.
    AlignToPicture = ReadMinorVersion >= 22 && r.ReadBoolean();
}

// --- painting --------------------------------------------------------------------------------------------------

void TFeldBild::PaintShadow(TGPGraphics& graphics)
{
    // Must come before DestRect is used for the shadow; it runs for a field without a shadow too.
    FPicture->LayoutPicture(&graphics, PaintRect(), HorzAlign, VertAlign, false);
    if (Shadow().Kind == saKeiner)
        return;
    TGPGraphicsPath path;
    path.AddRectangle(FPicture->DestRect);
    Shadow().Draw(graphics, path, GetDisplayAngle());
}

void TFeldBild::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    if (FieldDraftPaint)
        DrawDraftCaption(graphics, QStringLiteral("<Bild: ") + FPicture->GetInfoText() + QStringLiteral(">"),
                         PaintRect());
    else
        FPicture->Draw(graphics, PaintRect(), HorzAlign, VertAlign, GetDisplayAngle());
}

void TFeldBild::DrawEditOutline(bool rebuild)
{
    if (!IsSelected())
        return;
    TFeldBasis::DrawEditOutline(rebuild);
    const TGPRectF r = PictureRect();
    // The corners are turned one by one and joined as a polygon, since a rectangle in a path can
    // only lie parallel to the axes.
    const TPoint corners[4] = {RotatePoint(r.X, r.Y), RotatePoint(r.X + r.Width, r.Y),
                               RotatePoint(r.X + r.Width, r.Y + r.Height), RotatePoint(r.X, r.Y + r.Height)};
    TGPPointF points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = TGPPointF{float(corners[i].X), float(corners[i].Y)};
    TGPGraphicsPath outline;
    outline.AddPolygon(points, 4);
    XorOutlineOnView(GetView(), outline, true);
}
