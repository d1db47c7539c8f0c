#pragma once
// Test-only writers of small Windows metafiles and enhanced metafiles, record by record.
#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <optional>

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
inline int ColorLow(int r, int g) { return r | g << 8; }
inline int ColorHigh(int b) { return b; }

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

struct TPlaceable {
    int Left, Top, Right, Bottom, Inch;
};

// Header (and placeable header), the records, the end record.
inline QByteArray Wmf(const QByteArray& records, std::optional<TPlaceable> placeable = std::nullopt,
                      int objects = 8)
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

// Header with the bounds (pixels) and frame (hundredths of a millimetre), the records, the end.
inline QByteArray Emf(const QByteArray& records, std::initializer_list<std::int32_t> bounds,
                      std::initializer_list<std::int32_t> frame)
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
    for (std::int32_t v : {1920, 1080, 508, 286})
        PutDWord(out, std::uint32_t(v));
    out.append(records);
    out.append(end);
    QByteArray count;
    int n = 0;
    for (qsizetype at = 0; at + 8 <= out.size(); ++n)
        at += qsizetype(uchar(out[at + 4]) | uchar(out[at + 5]) << 8);
    PutDWord(count, std::uint32_t(n));
    out.replace(52, 4, count);
    return out;
}

} // namespace MetafileBytes
