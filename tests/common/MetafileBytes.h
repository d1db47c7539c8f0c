#pragma once
// Test-only writers of small Windows metafiles and enhanced metafiles, record by record.
#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <bit>
#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace MetafileBytes {

inline void PutWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline void PutDWord(QByteArray& out, std::uint32_t value)
{
    PutWord(out, int(value & 0xFFFF));
    PutWord(out, int(value >> 16));
}

// A colour reference as the two words of a Windows metafile record.
inline int ColorLow(int r, int g)
{
    return r | g << 8;
}
inline int ColorHigh(int b)
{
    return b;
}

// One Windows metafile record: its size in words, the function, the parameter words.
inline QByteArray WmfRecord(int function, std::initializer_list<int> params)
{
    QByteArray out;
    PutDWord(out, std::uint32_t(3 + params.size()));
    PutWord(out, function);
    for (int p : params)
        PutWord(out, p);
    return out;
}

// A record with raw parameter bytes (padded to whole words).
// A Rectangle record (left, top, right, bottom as the parameters run backwards).
inline QByteArray WmfRect(int left, int top, int right, int bottom)
{
    return WmfRecord(0x041B, {bottom, right, top, left});
}

inline QByteArray WmfRecordBytes(int function, std::initializer_list<int> params, QByteArray bytes)
{
    if (bytes.size() % 2)
        bytes.append('\0');
    QByteArray out;
    PutDWord(out, std::uint32_t(3 + params.size() + bytes.size() / 2));
    PutWord(out, function);
    for (int p : params)
        PutWord(out, p);
    out.append(bytes);
    return out;
}

// A region object of rectangles (left, top, right, bottom), one scan each.
inline QByteArray WmfRegion(std::initializer_list<std::initializer_list<int>> rects)
{
    QByteArray params;
    for (int v : {0, 6, 0, 0, int(22 + 16 * rects.size()), int(rects.size()), 2, 0, 0, 0, 0})
        PutWord(params, v);
    for (const auto& r : rects) {
        const int* v = r.begin();
        for (int w : {2, v[1], v[3], v[0], v[2], 2})
            PutWord(params, w);
    }
    return WmfRecordBytes(0x06FF, {}, params);
}

struct TPlaceable {
    int Left, Top, Right, Bottom, Inch;
};

// Header (and placeable header), the records, the end record.
inline QByteArray Wmf(const QByteArray& records, std::optional<TPlaceable> placeable = std::nullopt, int objects = 8)
{
    QByteArray out;
    if (placeable) {
        PutDWord(out, 0x9AC6CDD7);
        PutWord(out, 0);
        PutWord(out, placeable->Left);
        PutWord(out, placeable->Top);
        PutWord(out, placeable->Right);
        PutWord(out, placeable->Bottom);
        PutWord(out, placeable->Inch);
        PutDWord(out, 0);
        int checksum = 0;
        for (int i = 0; i < 20; i += 2)
            checksum ^= uchar(out[i]) | uchar(out[i + 1]) << 8;
        PutWord(out, checksum);
    }
    const QByteArray end = WmfRecord(0, {});
    PutWord(out, 1);
    PutWord(out, 9);
    PutWord(out, 0x0300);
    PutDWord(out, std::uint32_t(9 + (records.size() + end.size()) / 2));
    PutWord(out, objects);
    PutDWord(out, 0);
    PutWord(out, 0);
    out.append(records);
    out.append(end);
    return out;
}

// One enhanced metafile record: type, size, the parameter double words.
inline QByteArray EmfRecord(std::uint32_t type, std::initializer_list<std::uint32_t> params)
{
    QByteArray out;
    PutDWord(out, type);
    PutDWord(out, std::uint32_t(8 + 4 * params.size()));
    for (std::uint32_t p : params)
        PutDWord(out, p);
    return out;
}

// Header with the bounds and frame (hundredths of a millimetre), the recording device's size
// in pixels and millimetres, the records, the end.
inline QByteArray EmfOfDevice(const QByteArray& records, std::initializer_list<std::int32_t> bounds,
                              std::initializer_list<std::int32_t> frame, QSize devicePixels, QSize deviceMillimetres)
{
    const QByteArray end = EmfRecord(14, {0, 16, 20});
    QByteArray out;
    PutDWord(out, 1);
    PutDWord(out, 88);
    for (std::int32_t v : bounds)
        PutDWord(out, std::uint32_t(v));
    for (std::int32_t v : frame)
        PutDWord(out, std::uint32_t(v));
    PutDWord(out, 0x464D4520);
    PutDWord(out, 0x10000);
    PutDWord(out, std::uint32_t(88 + records.size() + end.size()));
    PutDWord(out, 0); // records, set below
    PutWord(out, 4);
    PutWord(out, 0);
    PutDWord(out, 0);
    PutDWord(out, 0);
    PutDWord(out, 0);
    for (int v : {devicePixels.width(), devicePixels.height(), deviceMillimetres.width(), deviceMillimetres.height()})
        PutDWord(out, std::uint32_t(v));
    out.append(records);
    out.append(end);
    // The record count, up to a record of no size (as damaged fixtures have).
    QByteArray count;
    int n = 0;
    for (qsizetype at = 0; at + 8 <= out.size(); ++n) {
        const qsizetype size = qsizetype(uchar(out[at + 4]) | uchar(out[at + 5]) << 8 | uchar(out[at + 6]) << 16);
        if (size == 0)
            break;
        at += size;
    }
    PutDWord(count, std::uint32_t(n));
    out.replace(52, 4, count);
    return out;
}

// Header with the bounds (pixels) and frame (hundredths of a millimetre) of a 1920 x 1080 pixel,
// 508 x 286 mm screen, the records, the end.
inline QByteArray Emf(const QByteArray& records, std::initializer_list<std::int32_t> bounds,
                      std::initializer_list<std::int32_t> frame)
{
    return EmfOfDevice(records, bounds, frame, QSize(1920, 1080), QSize(508, 286));
}

// A frame of width x height pixels recorded on a device of exactly 96 pixels an inch, so that
// one logical unit of the default mapping is one pixel of the picture.
inline QByteArray Emf96(const QByteArray& records, int width, int height)
{
    const auto hundredths = [](int pixels) { return std::int32_t((pixels * 2540 + 48) / 96); };
    return EmfOfDevice(records, {0, 0, width - 1, height - 1}, {0, 0, hundredths(width), hundredths(height)},
                       QSize(960, 960), QSize(254, 254));
}

// --- the parts of enhanced metafile records ----------------------------------------------

inline std::uint32_t FloatBits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// A colour reference as a double word.
inline std::uint32_t Rgb(int r, int g, int b)
{
    return std::uint32_t(r | g << 8 | b << 16);
}

// A record of the type with its body (padded to whole double words).
inline QByteArray EmfRecordBody(std::uint32_t type, QByteArray body)
{
    while (body.size() % 4)
        body.append('\0');
    QByteArray out;
    PutDWord(out, type);
    PutDWord(out, std::uint32_t(8 + body.size()));
    out.append(body);
    return out;
}

inline QByteArray DWords(std::initializer_list<std::uint32_t> values)
{
    QByteArray out;
    for (std::uint32_t v : values)
        PutDWord(out, v);
    return out;
}

// A point of two 16-bit or two 32-bit numbers.
inline void PutPoint(QByteArray& out, QPoint p, bool small)
{
    if (small) {
        PutWord(out, p.x());
        PutWord(out, p.y());
    } else {
        PutDWord(out, std::uint32_t(p.x()));
        PutDWord(out, std::uint32_t(p.y()));
    }
}

// Poly-records: empty bounds, the count, the points (16-bit pairs for the types 85 to 92).
inline QByteArray EmfPoly(std::uint32_t type, std::initializer_list<QPoint> points)
{
    const bool small = type >= 85 && type <= 92;
    QByteArray body = DWords({0, 0, 0, 0, std::uint32_t(points.size())});
    for (const QPoint& p : points)
        PutPoint(body, p, small);
    return EmfRecordBody(type, body);
}

// Poly-polygons and poly-polylines (16-bit points for the types 90 and 91).
inline QByteArray EmfPolyPoly(std::uint32_t type, const std::vector<std::vector<QPoint>>& groups)
{
    const bool small = type == 90 || type == 91;
    std::uint32_t total = 0;
    for (const auto& g : groups)
        total += std::uint32_t(g.size());
    QByteArray body = DWords({0, 0, 0, 0, std::uint32_t(groups.size()), total});
    for (const auto& g : groups)
        PutDWord(body, std::uint32_t(g.size()));
    for (const auto& g : groups)
        for (const QPoint& p : g)
            PutPoint(body, p, small);
    return EmfRecordBody(type, body);
}

struct TRectL {
    std::int32_t Left, Top, Right, Bottom;
};

// Region data: its header and the rectangles.
inline QByteArray RegionData(std::initializer_list<TRectL> rects)
{
    QByteArray out = DWords({32, 1, std::uint32_t(rects.size()), std::uint32_t(16 * rects.size()), 0, 0, 0, 0});
    for (const TRectL& r : rects)
        out += DWords({std::uint32_t(r.Left), std::uint32_t(r.Top), std::uint32_t(r.Right), std::uint32_t(r.Bottom)});
    return out;
}

// The clip region record in the mode (1 and, 2 or, 3 xor, 4 diff, 5 copy); no rectangles and
// copy: no clip.
inline QByteArray EmfClipRegion(std::uint32_t mode, std::initializer_list<TRectL> rects)
{
    const QByteArray data = rects.size() ? RegionData(rects) : QByteArray();
    return EmfRecordBody(75, DWords({std::uint32_t(data.size()), mode}) + data);
}

// Wide text at (x, y) with the options, the rectangle and the advances.
inline QByteArray EmfText(int x, int y, const QString& text, std::uint32_t options = 0, TRectL rect = {0, 0, 0, 0},
                          const std::vector<int>& advances = {})
{
    const std::uint32_t textAt = 76;
    const std::uint32_t dxAt = advances.empty() ? 0 : textAt + std::uint32_t((text.size() * 2 + 3) / 4 * 4);
    QByteArray body = DWords({0, 0, 0, 0, 1, FloatBits(1), FloatBits(1), std::uint32_t(x), std::uint32_t(y),
                              std::uint32_t(text.size()), textAt, options, std::uint32_t(rect.Left),
                              std::uint32_t(rect.Top), std::uint32_t(rect.Right), std::uint32_t(rect.Bottom), dxAt});
    for (const QChar c : text)
        PutWord(body, c.unicode());
    while ((body.size() + 8) % 4)
        body.append('\0');
    for (int a : advances)
        PutDWord(body, std::uint32_t(a));
    return EmfRecordBody(84, body);
}

// A font: height, weight, escapement (tenths of a degree), face.
inline QByteArray EmfFont(std::uint32_t index, int height, int weight = 400, int escapement = 0,
                          const QString& face = QStringLiteral("Arial"))
{
    QByteArray body = DWords({index, std::uint32_t(height), 0, std::uint32_t(escapement), std::uint32_t(escapement),
                              std::uint32_t(weight), 0, 0});
    for (int i = 0; i < 32; ++i)
        PutWord(body, i < face.size() ? face[i].unicode() : 0);
    return EmfRecordBody(82, body);
}

// A device-independent bitmap of 24-bit (or 32-bit) pixels given row by row from the top:
// header (40 bytes) and rows bottom-up.
struct TDib {
    QByteArray Info;
    QByteArray Bits;
};

inline TDib Dib(int width, int height, const std::vector<QRgb>& pixels, int bits = 24)
{
    TDib dib;
    PutDWord(dib.Info, 40);
    PutDWord(dib.Info, std::uint32_t(width));
    PutDWord(dib.Info, std::uint32_t(height));
    PutWord(dib.Info, 1);
    PutWord(dib.Info, bits);
    for (int i = 0; i < 6; ++i)
        PutDWord(dib.Info, 0);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixels[std::size_t(y * width + x)];
            row.append(char(qBlue(c)));
            row.append(char(qGreen(c)));
            row.append(char(qRed(c)));
            if (bits == 32)
                row.append(char(qAlpha(c)));
        }
        while (row.size() % 4)
            row.append('\0');
        dib.Bits += row;
    }
    return dib;
}

// The 40-byte header of an indexed bitmap (1 RLE8, 2 RLE4 or 0 uncompressed) with its colour
// table, for rows given as bytes.
inline QByteArray IndexedInfo(int width, int height, int bits, std::uint32_t compression,
                              const std::vector<QRgb>& palette)
{
    QByteArray out;
    PutDWord(out, 40);
    PutDWord(out, std::uint32_t(width));
    PutDWord(out, std::uint32_t(height));
    PutWord(out, 1);
    PutWord(out, bits);
    PutDWord(out, compression);
    for (int i = 0; i < 3; ++i)
        PutDWord(out, 0);
    PutDWord(out, std::uint32_t(palette.size()));
    PutDWord(out, 0);
    for (const QRgb c : palette)
        PutDWord(out, c & 0xFFFFFF);
    return out;
}

// A two-colour bitmap (1 bit a pixel, colours black and white), rows given from the top as
// strings of '0' and '1'.
inline TDib MonoDib(const std::vector<const char*>& rows)
{
    TDib dib;
    const int width = int(std::strlen(rows[0])), height = int(rows.size());
    PutDWord(dib.Info, 40);
    PutDWord(dib.Info, std::uint32_t(width));
    PutDWord(dib.Info, std::uint32_t(height));
    PutWord(dib.Info, 1);
    PutWord(dib.Info, 1);
    for (int i = 0; i < 6; ++i)
        PutDWord(dib.Info, 0);
    PutDWord(dib.Info, 0x000000);
    PutDWord(dib.Info, 0xFFFFFF);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row((width + 31) / 32 * 4, '\0');
        for (int x = 0; x < width; ++x)
            if (rows[std::size_t(y)][x] == '1')
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        dib.Bits += row;
    }
    return dib;
}

// Stretched bitmap bits: destination and source rectangles (x, y, width, height), the
// raster operation.
inline QByteArray EmfStretchDib(const TDib& dib, QRect dest, QRect source, std::uint32_t rop = 0x00CC0020)
{
    const std::uint32_t infoAt = 80, bitsAt = infoAt + std::uint32_t(dib.Info.size());
    QByteArray body = DWords({0, 0, 0, 0, std::uint32_t(dest.x()), std::uint32_t(dest.y()), std::uint32_t(source.x()),
                              std::uint32_t(source.y()), std::uint32_t(source.width()), std::uint32_t(source.height()),
                              infoAt, std::uint32_t(dib.Info.size()), bitsAt, std::uint32_t(dib.Bits.size()), 0, rop,
                              std::uint32_t(dest.width()), std::uint32_t(dest.height())});
    return EmfRecordBody(81, body + dib.Info + dib.Bits);
}

// Bit-block copies (76, stretched 77) and the blends (114 alpha, 116 transparent colour):
// destination, the raster operation (or blend function, or transparent colour), the bitmap
// (none: the brush), its whole picture the source.
inline QByteArray EmfBlt(std::uint32_t type, QRect dest, std::uint32_t rop, const std::optional<TDib>& dib)
{
    const bool wide = type != 76;
    const std::uint32_t infoAt = wide ? 108 : 100;
    const std::uint32_t infoSize = dib ? std::uint32_t(dib->Info.size()) : 0;
    const std::uint32_t bitsSize = dib ? std::uint32_t(dib->Bits.size()) : 0;
    QByteArray body = DWords({0,
                              0,
                              0,
                              0,
                              std::uint32_t(dest.x()),
                              std::uint32_t(dest.y()),
                              std::uint32_t(dest.width()),
                              std::uint32_t(dest.height()),
                              rop,
                              0,
                              0,
                              FloatBits(1),
                              0,
                              0,
                              FloatBits(1),
                              0,
                              0,
                              0xFFFFFF,
                              0,
                              dib ? infoAt : 0,
                              infoSize,
                              dib ? infoAt + infoSize : 0,
                              bitsSize});
    if (wide) // the source size: the bitmap's
        body += dib ? dib->Info.mid(4, 8) : DWords({0, 0});
    if (dib)
        body += dib->Info + dib->Bits;
    return EmfRecordBody(type, body);
}

} // namespace MetafileBytes
