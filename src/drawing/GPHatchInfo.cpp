/*
 * Reads, writes and paints two-colour hatches. A hatch comes in from the current record or the
 * older five-integer one and is kept as style, foreground and background without a range check.
 * The painters sort the style out: the solid style gets a solid brush, a pattern style gets a
 * hatch or texture brush, and another number gets no brush, so nothing is drawn. The painters that
 * take a hatch object or a canvas only unpack their arguments and pass them to the style painters.
 */
#include "drawing/GPHatchInfo.h"

#include "base/TypedStream.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"

namespace {

// Must hold before a number is cast to THatchStyle, since styles read from a stream may be any
// integer. The solid style, 53, fails the test as well, so painters must handle it before they ask
// for a brush.
bool IsHatchPattern(std::int32_t style)
{
    return style >= 0 && style < HatchStyleCount;
}

// The brush of a hatch, or nullptr for a style that has none.
std::unique_ptr<TGPBrush> HatchBrushOf(std::int32_t style, ARGB foreground, ARGB background, bool asTexture,
                                       bool rotate90)
{
    if (!IsHatchPattern(style))
        return nullptr;
    if (asTexture)
        return CreateHatchTextureBrush(style, foreground, background, rotate90);
    return std::make_unique<TGPHatchBrush>(THatchStyle(style), foreground, background);
}

} // namespace

bool TGPHatchInfo::IsOpaque() const
{
    return (Foreground >> 24) == 0xFF && (Background >> 24) == 0xFF;
}

void TGPHatchInfo::ReadFromReader(TReader& reader)
{
    Style = reader.ReadInteger();
    // The cast keeps the low 32 bits, so a colour stored as a negative number gives the same ARGB
    // as its unsigned form: -4210944 and 4290756352 both become 0xFFBFBF00.
    Foreground = ARGB(reader.ReadInt64());
    Background = ARGB(reader.ReadInt64());
}

void TGPHatchInfo::WriteToWriter(TWriter& writer) const
{
    // One signed byte holds -128 to 127, so the styles 0 to 53 come back unchanged.
    writer.WriteInteger(std::int8_t(Style & 0xFF));
    writer.WriteInteger(qint64(Foreground));
    writer.WriteInteger(qint64(Background));
}

// Joins each old colour with its separate alpha into one ARGB value, because the old record kept
// them apart.
void TGPHatchInfo::ReadOldRecord(TReader& reader)
{
    THatchRec rec;
    ReadHatchRecord(reader, rec);
    Style = rec.Style;
    Foreground = MakeARGB(rec.Alpha1, rec.Color1);
    Background = MakeARGB(rec.Alpha2, rec.Color2);
}

// The read order is the record layout: each alpha follows its own colour. Alphas are cut to a
// byte, so 256 becomes 0.
void ReadHatchRecord(TReader& reader, THatchRec& hatchRec)
{
    hatchRec.Style = reader.ReadInteger();
    hatchRec.Color1 = reader.ReadInteger();
    hatchRec.Alpha1 = std::uint8_t(reader.ReadInteger());
    hatchRec.Color2 = reader.ReadInteger();
    hatchRec.Alpha2 = std::uint8_t(reader.ReadInteger());
}

// --- painters ---------------------------------------------------------------------------------

void FillRectHatch(TGPGraphics& graphics, const TGPRectF& rect, const TGPHatchInfo& hatchInfo, bool asTexture,
                   bool rotate90)
{
    FillRectHatchStyle(graphics, rect, hatchInfo.Style, hatchInfo.Foreground, hatchInfo.Background, asTexture,
                       rotate90);
}

void FillPathHatch(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPHatchInfo& hatchInfo, bool asTexture,
                   bool rotate90)
{
    FillPathHatchStyle(graphics, path, hatchInfo.Style, hatchInfo.Foreground, hatchInfo.Background, asTexture,
                       rotate90);
}

void FillRectHatchStyle(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t style, ARGB foreground,
                        ARGB background, bool asTexture, bool rotate90)
{
    if (style == HatchStyleSolid) {
        // Patterns that draw one colour give it as background with transparent white in front.
        const TGPSolidBrush brush(foreground == 0x00FFFFFF ? background : foreground);
        graphics.FillRectangle(&brush, rect);
        return;
    }
    if (const auto brush = HatchBrushOf(style, foreground, background, asTexture, rotate90))
        graphics.FillRectangle(brush.get(), rect);
}

void FillPathHatchStyle(TGPGraphics& graphics, const TGPGraphicsPath& path, std::int32_t style, ARGB foreground,
                        ARGB background, bool asTexture, bool rotate90)
{
    if (style == HatchStyleSolid) {
        const TGPSolidBrush brush(foreground);
        graphics.FillPath(&brush, &path);
        return;
    }
    if (const auto brush = HatchBrushOf(style, foreground, background, asTexture, rotate90))
        graphics.FillPath(brush.get(), &path);
}

void FillCanvasRectHatch(QPainter& canvas, const TRect& rect, std::int32_t style, ARGB foreground, ARGB background)
{
    TGPGraphics graphics(&canvas);
    graphics.SetPageUnit(TUnit::Pixel);
    FillRectHatchStyle(graphics, RectToRectF(rect), style, foreground, background, false, false);
}

std::unique_ptr<TGPBrush> CreateHatchTextureBrush(std::int32_t style, ARGB foreground, ARGB background, bool rotate90)
{
    if (!IsHatchPattern(style))
        return nullptr;
    TGPBitmap tile(8, 8, TPixelFormat::Format32bppARGB);
    {
        // The inner block ends the painting on the tile before the texture brush is made from it.
        TGPGraphics graphics(&tile);
        const TGPHatchBrush hatch(THatchStyle(style), foreground, background);
        graphics.FillRectangle(&hatch, 0.0f, 0.0f, 8.0f, 8.0f);
    }
    auto brush = std::make_unique<TGPTextureBrush>(&tile, TWrapMode::Tile);
    if (rotate90)
        brush->RotateTransform(90, TMatrixOrder::Prepend);
    return brush;
}
