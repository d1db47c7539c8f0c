#pragma once
// Test-only writer of saved OLE objects: compound files written by libgsf's writer (only the
// .cpp sees the library), the presentation and class streams an object's cache holds, and the
// container's header before the compound file.
#include "MetafileBytes.h"

#include <QByteArray>
#include <QColor>

#include <cstdint>
#include <vector>

namespace OleFixture {

struct TStream {
    QByteArray Name;
    QByteArray Data;
};

// A compound file whose root storage holds the streams, in this order.
QByteArray StorageFile(const std::vector<TStream>& streams);

// The container's header (signature, draw aspect, size of what follows) and the compound file.
inline QByteArray SavedObject(const QByteArray& compound, std::uint32_t aspect = 1)
{
    QByteArray out;
    MetafileBytes::PutDWord(out, 0x4F4C4532); // the reader does not judge the signature
    MetafileBytes::PutDWord(out, aspect);
    MetafileBytes::PutDWord(out, std::uint32_t(compound.size()));
    return out + compound;
}

// A presentation stream: standard clipboard format, target device (none when empty), aspect,
// index, advise flags, reserved word, extent in 0.01 mm, data size and data.
inline QByteArray Presentation(std::uint32_t format, std::int32_t width, std::int32_t height, const QByteArray& data,
                               std::uint32_t aspect = 1, const QByteArray& targetDevice = {})
{
    using MetafileBytes::PutDWord;
    QByteArray out;
    PutDWord(out, 0xFFFFFFFF);
    PutDWord(out, format);
    PutDWord(out, std::uint32_t(4 + targetDevice.size()));
    out += targetDevice;
    PutDWord(out, aspect);
    PutDWord(out, 0xFFFFFFFF);
    PutDWord(out, 2);
    PutDWord(out, 0);
    PutDWord(out, std::uint32_t(width));
    PutDWord(out, std::uint32_t(height));
    PutDWord(out, std::uint32_t(data.size()));
    return out + data;
}

// A length-prefixed single-byte string with its terminating zero; nothing but the length 0 for
// an empty one.
inline QByteArray AnsiString(const QByteArray& text)
{
    QByteArray out;
    MetafileBytes::PutDWord(out, text.isEmpty() ? 0 : std::uint32_t(text.size() + 1));
    if (!text.isEmpty())
        out += text + '\0';
    return out;
}

// A class stream: header, user type, a registered clipboard format's name, programmatic
// identifier.
inline QByteArray CompObj(const QByteArray& userType, const QByteArray& progId)
{
    QByteArray out(28, '\0');
    out[0] = 1;
    out[2] = char(0xFE);
    out[3] = char(0xFF);
    out += AnsiString(userType);
    out += AnsiString("Embed Source");
    out += AnsiString(progId);
    return out;
}

// A packed device-independent bitmap of 24-bit pixels given row by row from the top.
inline QByteArray PackedDib(int width, int height, const std::vector<QRgb>& pixels)
{
    const MetafileBytes::TDib dib = MetafileBytes::Dib(width, height, pixels);
    return dib.Info + dib.Bits;
}

// A Windows metafile without placeable header of a window 200 wide and 100 high: the left half
// red, the right half blue, no outlines.
inline QByteArray TwoColourMetafile()
{
    using MetafileBytes::ColorHigh;
    using MetafileBytes::ColorLow;
    using MetafileBytes::WmfRecord;
    using MetafileBytes::WmfRect;
    const QByteArray records = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {100, 200})
        + WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {0})
        + WmfRecord(0x02FC, {0, ColorLow(255, 0), ColorHigh(0), 0}) + WmfRecord(0x012D, {1}) + WmfRect(0, 0, 100, 100)
        + WmfRecord(0x02FC, {0, ColorLow(0, 0), ColorHigh(255), 0}) + WmfRecord(0x012D, {2})
        + WmfRect(100, 0, 200, 100);
    return MetafileBytes::Wmf(records);
}

// The saved object of a picture object whose cache holds the metafile of TwoColourMetafile at
// 40 x 20 mm.
inline QByteArray MetafileObject()
{
    return SavedObject(StorageFile({{"\x01"
                                     "CompObj",
                                     CompObj("Bild", "Paint.Picture")},
                                    {"\x02OlePres000", Presentation(3, 4000, 2000, TwoColourMetafile())}}));
}

} // namespace OleFixture
