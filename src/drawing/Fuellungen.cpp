/*
 * Holds, paints and stores a layered fill. Painting ends in FillRect, which lays base fill,
 * pattern and structure over each other; the path variants only set a clip before calling it. The
 * setters put an empty fill, the no-pattern object or the no-structure object in place of null, so
 * painting and writing use the layers without null tests. The current record is read in exactly
 * the order it is written, while the older records are first read into parts from which
 * SetFromOldKind builds the base fill.
 */
#include "drawing/Fuellungen.h"

#include "base/Zentral.h"
#include "drawing/BilderBasis.h"
#include "drawing/BlendRec.h"
#include "drawing/GPHatchInfo.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QPainter>

namespace {
// Releases the object into the layer pointer type, so exactly one owner remains; null stays null.
template <class T>
TFillPtr Owned(std::unique_ptr<T> fill)
{
    return TFillPtr(fill.release());
}

// The legacy blend of the older records: its second form below minor version 10, else its third.
TBlendRec ReadOldBlendRecord(TReader& reader)
{
    TBlendRec blend;
    if (ReadMinorVersion < 10)
        ReadBlendV2(reader, blend);
    else
        ReadBlendV3(reader, blend);
    return blend;
}
} // namespace

TFillInfo::TFillInfo(bool active, std::uint8_t flagPos)
    : Active(active), ActiveFlagPos(flagPos), FBaseFill(EmptyFillPtr()), FSecondFill(EmptyFillPtr()),
      FPattern(&NoPattern()), FStructure(&NoStructure())
{
}

TFillInfo::~TFillInfo() = default;

std::unique_ptr<TFillInfo> TFillInfo::CreateGradient(TBlendFillType blendKind, ARGB colour1, ARGB colour2, bool active,
                                                     std::uint8_t flagPos)
{
    auto fill = std::make_unique<TFillInfo>(active, flagPos);
    fill->SetBaseFill(Owned(TFillBlending::CreateWith(blendKind, colour1, colour2)));
    return fill;
}

std::unique_ptr<TFillInfo> TFillInfo::CreateCopy(const TFillInfo& source)
{
    auto fill = std::make_unique<TFillInfo>(source.Active, source.ActiveFlagPos);
    fill->Assign(&source);
    return fill;
}

std::unique_ptr<TFillInfo> CloneFillInfo(const TFillInfo& source)
{
    return TFillInfo::CreateCopy(source);
}

// The fill layers and the pattern are cloned, so later changes to one fill do not reach the other.
// The null case also sets ActiveFlagPos, and with it the record layout that the next write or read
// uses.
void TFillInfo::Assign(const TFillInfo* source)
{
    if (!source) {
        FBaseFill = EmptyFillPtr();
        FSecondFill = EmptyFillPtr();
        FPattern.reset(&NoPattern());
        UseStructure = false;
        FStructure = &NoStructure();
        Active = false;
        ActiveFlagPos = 1;
        return;
    }
    // Cloning from itself would replace the layers and invalidate references obtained from
    // BaseFill(), SecondFill() or Pattern().
    if (source == this)
        return;
    FBaseFill = source->FBaseFill->Clone();
    FSecondFill = source->FSecondFill->Clone();
    FPattern = source->FPattern->Clone();
    UseStructure = source->UseStructure;
    // Only the pointer is copied: both fills then refer to the same structure object.
    FStructure = source->FStructure;
    Active = source->Active;
    ActiveFlagPos = source->ActiveFlagPos;
}

// The fill keeps a bare pointer and does not free it, so the structure has to live as long as the
// fill refers to it.
void TFillInfo::SetStructure(TStruktur* structure)
{
    FStructure = structure ? structure : &NoStructure();
}

void TFillInfo::SetBaseFill(TFillPtr fill)
{
    if (!fill)
        fill = EmptyFillPtr();
    // Here the argument and the member both claim the same object. Moving it in would delete the
    // object and keep a dangling pointer, so the second claim is released instead.
    if (fill.get() == FBaseFill.get()) {
        (void)fill.release(); // already held: nothing changes
        return;
    }
    FBaseFill = std::move(fill);
}

void TFillInfo::SetSecondFill(TFillPtr fill)
{
    if (!fill)
        fill = EmptyFillPtr();
    if (fill.get() == FSecondFill.get()) {
        (void)fill.release();
        return;
    }
    FSecondFill = std::move(fill);
}

void TFillInfo::SetPattern(const TPatternBasic* pattern)
{
    // The no-pattern object is held by its address and not cloned. A clone is finished before the
    // old pattern goes, so the fill's own pattern is a valid argument.
    FPattern = (pattern && pattern != &NoPattern()) ? pattern->Clone() : TPatternPtr(&NoPattern());
}

template <class T>
void TFillInfo::SetTyped(TFillPtr& layer, const T& fill)
{
    // Assigning in place keeps the layer object and references to it alive; a different type or
    // kind replaces the object, and older references to it become invalid.
    if (dynamic_cast<T*>(layer.get()) && layer->Kind == fill.Kind)
        layer->Assign(fill);
    else
        layer = Owned(T::CreateFrom(fill));
}

void TFillInfo::SetImage(const TFillImage& fill)
{
    SetTyped(FBaseFill, fill);
}
void TFillInfo::SetBlending(const TFillBlending& fill)
{
    SetTyped(FBaseFill, fill);
}
void TFillInfo::SetTexture(const TFillTexture& fill)
{
    SetTyped(FBaseFill, fill);
}
void TFillInfo::SetHatch(const TFillHatch& fill)
{
    SetTyped(FBaseFill, fill);
}
void TFillInfo::SetSecondImage(const TFillImage& fill)
{
    SetTyped(FSecondFill, fill);
}
void TFillInfo::SetSecondBlending(const TFillBlending& fill)
{
    SetTyped(FSecondFill, fill);
}
void TFillInfo::SetSecondTexture(const TFillTexture& fill)
{
    SetTyped(FSecondFill, fill);
}
void TFillInfo::SetSecondHatch(const TFillHatch& fill)
{
    SetTyped(FSecondFill, fill);
}

void TFillInfo::SetImageFile(const QString& fileName)
{
    // An existing picture fill stays the same object and loads the new file; any other base fill
    // is replaced.
    if (auto* image = dynamic_cast<TFillImage*>(FBaseFill.get()))
        image->LoadFromFile(fileName);
    else
        SetBaseFill(Owned(TFillImage::CreateFromFile(fileName)));
}

void TFillInfo::SetSolidColor(ARGB colour)
{
    if (auto* blending = dynamic_cast<TFillBlending*>(FBaseFill.get()))
        blending->SetSolidColor(colour);
    else
        SetBaseFill(Owned(TFillBlending::CreateSolid(colour)));
}

// --- painting -------------------------------------------------------------------------------------

void TFillInfo::FillRect(TGPGraphics& graphics, const TGPRectF& rect) const
{
    if (!Active)
        return;
    TSavedState state(graphics);
    graphics.IntersectClip(rect);
    FBaseFill->Paint(graphics, rect);
    // A pattern that wants a second fill still draws itself when that fill is empty, so the
    // decoration does not vanish.
    if (FPattern->UsesSecondFill && FSecondFill->Kind != fkNone)
        FPattern->DrawWithFill(graphics, rect, *FSecondFill);
    else
        FPattern->Draw(graphics, rect);
    if (UseStructure)
        FStructure->FillRect(graphics, rect, false);
}

// The path only limits what is visible. The layers are still laid out over rect, so a gradient
// spans the rectangle and not the outline of the path, and FillRect narrows the clip to rect as
// well.
void TFillInfo::FillPath(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path) const
{
    if (!Active)
        return;
    TSavedState state(graphics);
    graphics.SetClip(&path, TCombineMode::Intersect);
    FillRect(graphics, rect);
}

void TFillInfo::FillPathForLine(TGPGraphics& graphics, const TGPRectF& rect, const TGPGraphicsPath& path,
                                float lineWidth, std::uint8_t alignment) const
{
    if (!Active)
        return;
    TSavedState state(graphics);
    graphics.SetClip(&path, TCombineMode::Intersect);
    TGPRectF area = rect;
    // Other alignments, and widths that are zero, negative or not finite, fall through to a plain
    // fill clipped to the path.
    if ((alignment == 1 || alignment == 2) && lineWidth > 0 && std::isfinite(lineWidth)) {
        TGPGraphicsPath widened(path);
        const TGPPen pen(0xFF000000, lineWidth);
        // Widening turns the path into the band its stroke covers, half the line width to either
        // side of the path.
        widened.Widen(&pen, nullptr, 0.25f);
        const float h = lineWidth / 2;
        // Clip and area must change together, or the layers would not match the visible region.
        // For a 100 x 50 area and width 4, h is 2: alignment 1 adds the band and fills 104 x 54,
        // alignment 2 cuts the band out and fills 96 x 46.
        if (alignment == 1) {
            graphics.SetClip(&widened, TCombineMode::Union);
            InflateRectF(area, h, h);
        } else {
            graphics.SetClip(&widened, TCombineMode::Exclude);
            InflateRectF(area, -h, -h);
        }
    }
    FillRect(graphics, area);
}

void TFillInfo::PaintPreview(const TFillInfo* fill, QPainter& painter, const QSize& client)
{
    const QRect box(QPoint(0, 0), client);
    if (!fill) {
        painter.fillRect(box, Qt::white);
        if (client.width() > 250 && client.height() > 50) {
            painter.save();
            painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 5));
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
            painter.restore();
        }
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Kein Füllung"));
        return;
    }
    painter.save();
    painter.scale(0.4, 0.4);
    // The size is divided by the scale so that the result fills the box again: a client of 200 x
    // 100 gives 500 x 250, drawn at 0.4.
    const TGPRectF r{0, 0, float(GpRound(client.width() / 0.4)), float(GpRound(client.height() / 0.4))};
    {
        // The canvas works on the painter, so this inner block ends its life before the painter is
        // restored. The checker goes first and shows through transparent parts; an inactive fill
        // leaves just the checker.
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        graphics->FillRectangle(SharedCheckerBrush, r);
        fill->FillRect(*graphics, r);
    }
    painter.restore();
}

// --- records --------------------------------------------------------------------------------------

void TFillInfo::WriteToWriter(TWriter& writer) const
{
    // The record does not contain ActiveFlagPos itself. The reading fill must have been given the
    // same value, or the fields after the flag shift; with 0 no flag is written.
    if (ActiveFlagPos == 1)
        writer.WriteBoolean(Active);
    writer.WriteBoolean(UseStructure);
    FBaseFill->WriteToWriter(writer);
    FSecondFill->WriteToWriter(writer);
    FPattern->WriteToWriter(writer);
    FStructure->WriteRef(writer);
    if (ActiveFlagPos == 2)
        writer.WriteBoolean(Active);
}

void TFillInfo::ReadFromReader(TReader& reader)
{
    if (ActiveFlagPos == 1)
        Active = reader.ReadBoolean();
    UseStructure = reader.ReadBoolean();
    // Going through the setter turns a null result into the empty fill.
    SetBaseFill(ReadFillObject(reader));
    SetSecondFill(ReadFillObject(reader));
    FPattern = ReadPatternObject(reader);
    FStructure = Strukturen().ReadRef(reader);
    if (ActiveFlagPos == 2)
        Active = reader.ReadBoolean();
}

// Replaces the base fill alone: second fill, pattern and structure keep what they held before,
// also when an old record is read into a used object.
void TFillInfo::SetFromOldKind(int kind, const TBlendRec& blend, const QString& textureName, const THatchRec* hatch,
                               const TBildBasis* picture)
{
    switch (kind) {
    case fkImage: SetBaseFill(picture ? Owned(TFillImage::CreateFromPicture(*picture)) : EmptyFillPtr()); break;
    case fkBlending: SetBaseFill(Owned(TFillBlending::CreateFromColors(blend))); break;
    case fkTexture: SetBaseFill(Owned(TFillTexture::CreateByName(textureName))); break;
    case fkHatch:
        // A record without hatch data gives the default hatch.
        SetBaseFill(hatch ? Owned(TFillHatch::CreateFromRecord(*hatch)) : Owned(std::make_unique<TFillHatch>()));
        break;
    default: SetBaseFill(EmptyFillPtr()); break;
    }
}

void TFillInfo::ReadOldFormat(TReader& reader)
{
    if (ActiveFlagPos == 1)
        Active = reader.ReadBoolean();
    const TOldFillParts parts = ReadOldFillParts(reader);
    // The picture is read whatever the kind, because it stands in the record before a trailing
    // Active flag; SetFromOldKind then ignores it unless the kind is fkImage.
    std::unique_ptr<TBildBasis> picture = PictureClass();
    picture->ReadFromReader(reader, ReadMinorVersion, false);
    if (ActiveFlagPos == 2)
        Active = reader.ReadBoolean();
    SetFromOldKind(parts.Kind, parts.Blend, parts.TextureName, parts.HatchOrNone(), picture.get());
}

// Depends on ReadMinorVersion being set for the record at hand. At minor version 9 the blend has
// its second form and no hatch follows, so HatchOrNone() gives null and a hatch kind ends up as
// the default hatch.
TOldFillParts ReadOldFillParts(TReader& reader)
{
    TOldFillParts parts;
    parts.Kind = ConvertOldFillKind(reader.ReadInteger());
    parts.Blend = ReadOldBlendRecord(reader);
    parts.TextureName = reader.ReadString();
    parts.WithHatch = ReadMinorVersion >= 10;
    if (parts.WithHatch)
        ReadHatchRecord(reader, parts.Hatch);
    return parts;
}

// Here the hatch is present at any minor version and stands before the texture name, the reverse
// of ReadOldFillParts, so the two readers cannot share that code.
void TFillInfo::ReadVeryOldFormat(TReader& reader)
{
    const int kind = ConvertOldFillKind(reader.ReadInteger());
    const TBlendRec blend = ReadOldBlendRecord(reader);
    THatchRec hatch;
    ReadHatchRecord(reader, hatch);
    const QString textureName = reader.ReadString();
    // This record carries no picture: the picture kind gives the empty fill.
    SetFromOldKind(kind == fkImage ? fkNone : kind, blend, textureName, &hatch, nullptr);
    // The record has no flag of its own. The test uses the kind as read, so a picture record
    // becomes active although its base fill is empty.
    Active = kind != fkNone;
}

// The new fill is read completely before it replaces the base fill, so an exception while reading
// leaves the old one in place.
void TFillInfo::ReadBlendV1Fill(TReader& reader)
{
    auto fill = std::make_unique<TFillBlending>();
    fill->ReadV1(reader);
    SetBaseFill(Owned(std::move(fill)));
}

void TFillInfo::ClearFilePaths()
{
    FBaseFill->ClearFilePaths();
    FSecondFill->ClearFilePaths();
}

void TFillInfo::MarkStructureUsed()
{
    // The same two conditions decide in FillRect whether the structure is painted. The mark is
    // only set here, not cleared, so several fills can share a structure.
    if (Active && UseStructure)
        FStructure->Used = true;
}
