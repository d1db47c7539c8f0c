/*
 * Writes and reads fonts and float arrays in the typed value stream. Each reader takes the values
 * in the order its writer put them, so a change to one side needs the same change to the other.
 * Readers collect into locals first; a read error leaves the caller's value untouched.
 */
#include "base/ZentralRecords.h"

#include <cfloat>
#include <cmath>

void WriteFontStyle(TWriter& writer, int style)
{
    writer.WriteBoolean(style & fsBold);
    writer.WriteBoolean(style & fsItalic);
}

void ReadFontStyle(TReader& reader, int& style)
{
    const bool bold = reader.ReadBoolean();
    const bool italic = reader.ReadBoolean();
    style = (bold ? fsBold : 0) | (italic ? fsItalic : 0);
}

void WriteFont(TWriter& writer, const TFontDesc& font)
{
    writer.WriteString(font.Name);
    writer.WriteInteger(font.Size);
    writer.WriteInteger(font.Color);
    WriteFontStyle(writer, font.Style);
}

void ReadFont(TReader& reader, TFontDesc& font)
{
    TFontDesc read;
    read.Name = reader.ReadString();
    read.Size = reader.ReadInteger();
    read.Color = reader.ReadInteger();
    ReadFontStyle(reader, read.Style);
    font = read;
}

void WriteSingleArray(TWriter& writer, const TSingleArray& values)
{
    writer.WriteInteger(qint64(values.size()));
    for (float value : values)
        writer.WriteFloat(double(value));
}

void ReadSingleArray(TReader& reader, TSingleArray& values)
{
    const qint32 count = reader.ReadInteger();
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    TSingleArray read;
    // Grown by what the data really holds; a false count ends in the read error.
    read.reserve(size_t(std::min(count, 1024)));
    for (qint32 i = 0; i < count; ++i) {
        const double value = reader.ReadFloat();
        // NaN and the infinities pass unchanged; only finite doubles are limited, so 1e300 becomes
        // FLT_MAX and -1e300 becomes -FLT_MAX.
        if (!std::isfinite(value) || std::fabs(value) <= double(FLT_MAX))
            read.push_back(float(value));
        else
            read.push_back(value > 0 ? FLT_MAX : -FLT_MAX);
    }
    values = std::move(read);
}
