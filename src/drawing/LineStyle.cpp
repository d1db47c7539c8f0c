/*
 * Turns an outline's plain values into pens and stores them as a typed record. The record is a
 * bare sequence of values, so reading and writing must keep the same field order.
 */
#include "drawing/LineStyle.h"

#include "base/TypedStream.h"
#include "drawing/GPExtPen.h"
#include "drawing/PaintValues.h"

TLineStyle::TLineStyle(ARGB colour, float width, std::uint8_t dashStyle, bool enabled)
    : Enabled(enabled), Color(colour), Width(width), DashStyle(dashStyle)
{
}

std::unique_ptr<TLineStyle> TLineStyle::CreateFromReader(TReader& reader)
{
    // Placeholder values: the record replaces all four fields before the style is returned.
    auto style = std::make_unique<TLineStyle>(0xFF000000, 1.0f, 0, false);
    style->ReadFromReader(reader);
    return style;
}

std::unique_ptr<TLineStyle> TLineStyle::CreateCopy(const TLineStyle& source)
{
    return std::make_unique<TLineStyle>(source);
}

void TLineStyle::Assign(const TLineStyle& source)
{
    *this = source;
}

std::unique_ptr<TGPExtPen> TLineStyle::CreatePen() const
{
    auto pen = std::make_unique<TGPExtPen>(Color, Width);
    pen->SetDashStyle(DashStyle);
    return pen;
}

// Sets the same three values as CreatePen, so a pen property added to one belongs in both.
void TLineStyle::ApplyToPen(TGPExtPen& pen) const
{
    pen.SetColor(Color);
    pen.SetWidth(Width);
    pen.SetDashStyle(DashStyle);
}

void TLineStyle::ReadFromReader(TReader& reader)
{
    Enabled = reader.ReadBoolean();
    Color = ReadARGB(reader);
    Width = ReadSingle(reader, 0, 1000, 1);
    DashStyle = std::uint8_t(ReadIntIn(reader, 0, MaxDashStyle));
}

void TLineStyle::WriteToWriter(TWriter& writer) const
{
    writer.WriteBoolean(Enabled);
    // Widening an unsigned value keeps opaque black, 0xFF000000, at 4278190080 instead of a
    // negative number.
    writer.WriteInteger(qint64(Color));
    writer.WriteFloat(Width);
    writer.WriteInteger(DashStyle);
}
