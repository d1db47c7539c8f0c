#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace CodePage {

namespace {

// Code points of the Windows-1252 bytes 0x80-0x9F; undefined positions keep their own value.
constexpr std::array<char16_t, 32> High1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code points of the code page 850 bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> High850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// (code point, byte) of the code page 850 upper half, sorted by code point.
using Reverse850 = std::array<std::pair<char16_t, unsigned char>, 128>;

const Reverse850& ReverseTable850()
{
    static const Reverse850 table = [] {
        Reverse850 t{};
        for (int i = 0; i < 128; ++i)
            t[i] = {High850[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

template <char16_t (*ToUnicode)(unsigned char)>
QString Decode(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes[i])));
    return result;
}

template <int (*FromUnicode)(char16_t)>
QByteArray Encode(QStringView text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    char* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = FromUnicode(text[i].unicode());
        out[i] = b < 0 ? '?' : char(b);
    }
    return result;
}

} // namespace

char16_t Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return High1252[byte - 0x80];
    return char16_t(byte);
}

int UnicodeToCp1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (High1252[i] == ch)
            return 0x80 + i;
    return -1;
}

QString FromCp1252(QByteArrayView bytes)
{
    return Decode<Cp1252ToUnicode>(bytes);
}

QByteArray ToCp1252(QStringView text)
{
    return Encode<UnicodeToCp1252>(text);
}

char16_t Cp850ToUnicode(unsigned char byte)
{
    if (byte >= 0x80)
        return High850[byte - 0x80];
    return char16_t(byte);
}

int UnicodeToCp850(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    const Reverse850& table = ReverseTable850();
    const auto it =
        std::lower_bound(table.begin(), table.end(), ch, [](const auto& entry, char16_t c) { return entry.first < c; });
    if (it != table.end() && it->first == ch)
        return it->second;
    return -1;
}

QString FromCp850(QByteArrayView bytes)
{
    return Decode<Cp850ToUnicode>(bytes);
}

QByteArray ToCp850(QStringView text)
{
    return Encode<UnicodeToCp850>(text);
}

} // namespace CodePage
