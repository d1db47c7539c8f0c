// A character map of one-byte codes added to the TrueType program of a font subset.
#include "platform/printing/PdfTrueType.h"

#include <algorithm>
#include <vector>

namespace PdfTrueType {

namespace {

quint32 U16(QByteArrayView b, qsizetype at)
{
    return quint32(uchar(b[at])) << 8 | uchar(b[at + 1]);
}

quint32 U32(QByteArrayView b, qsizetype at)
{
    return U16(b, at) << 16 | U16(b, at + 2);
}

void Put16(QByteArray& b, quint32 v)
{
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}

void Put32(QByteArray& b, quint32 v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

void Set32(QByteArray& b, qsizetype at, quint32 v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char((v >> 16) & 0xFF);
    b[at + 2] = char((v >> 8) & 0xFF);
    b[at + 3] = char(v & 0xFF);
}

// The sum of the data as big-endian 32-bit words, the last one padded with zeros.
quint32 Checksum(QByteArrayView data)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? uchar(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

struct TTable {
    QByteArray Tag;
    quint32 Sum = 0;
    QByteArrayView Data;
};

// The tables of the program; std::nullopt unless it is a whole TrueType program.
std::optional<std::vector<TTable>> Tables(QByteArrayView p)
{
    if (p.size() < 12)
        return std::nullopt;
    const quint32 version = U32(p, 0);
    if (version != 0x00010000 && version != 0x74727565) // 1.0, or 'true'
        return std::nullopt;
    const qsizetype count = U16(p, 4);
    if (count == 0 || 12 + 16 * count > p.size())
        return std::nullopt;
    std::vector<TTable> tables;
    tables.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * i;
        const qsizetype offset = U32(p, entry + 8), length = U32(p, entry + 12);
        if (offset > p.size() || length > p.size() - offset)
            return std::nullopt;
        tables.push_back({p.sliced(entry, 4).toByteArray(), U32(p, entry + 4), p.sliced(offset, length)});
    }
    return tables;
}

const TTable* Find(const std::vector<TTable>& tables, const char* tag)
{
    for (const TTable& t : tables)
        if (t.Tag == tag)
            return &t;
    return nullptr;
}

// The character map: a Macintosh table (1, 0) of bytes and a symbol table (3, 0) of
// 0xF000 + code, both naming glyph n by code n.
QByteArray ByteCodeMap(int glyphs)
{
    QByteArray map;
    Put16(map, 0); // version
    Put16(map, 2); // tables
    Put16(map, 1);
    Put16(map, 0);
    Put32(map, 4 + 2 * 8); // the Macintosh table after the two records
    Put16(map, 3);
    Put16(map, 0);
    Put32(map, 4 + 2 * 8 + 262);
    // Format 0: a glyph number a byte.
    Put16(map, 0);
    Put16(map, 262);
    Put16(map, 0); // language
    for (int code = 0; code < 256; ++code)
        map += char(code < glyphs ? code : 0);
    // Format 4: one segment 0xF000 to 0xF000 + glyphs - 1 (glyph = code + 0x1000, modulo 65536)
    // and the closing segment of 0xFFFF.
    Put16(map, 4);
    Put16(map, 32); // length
    Put16(map, 0);  // language
    Put16(map, 4);  // twice the segments
    Put16(map, 4);  // search range
    Put16(map, 1);  // entry selector
    Put16(map, 0);  // range shift
    Put16(map, 0xF000 + quint32(glyphs) - 1);
    Put16(map, 0xFFFF);
    Put16(map, 0); // reserved
    Put16(map, 0xF000);
    Put16(map, 0xFFFF);
    Put16(map, 0x1000);
    Put16(map, 1);
    Put16(map, 0);
    Put16(map, 0);
    return map;
}

} // namespace

std::optional<int> GlyphCount(QByteArrayView program)
{
    const auto tables = Tables(program);
    const TTable* maxp = tables ? Find(*tables, "maxp") : nullptr;
    if (!maxp || maxp->Data.size() < 6)
        return std::nullopt;
    return int(U16(maxp->Data, 4));
}

std::optional<TPieces> WithByteCodesInPieces(QByteArrayView program)
{
    auto tables = Tables(program);
    const auto glyphs = GlyphCount(program);
    if (!tables || !glyphs || *glyphs < 1 || *glyphs > 256 || Find(*tables, "cmap"))
        return std::nullopt;
    const TTable* head = Find(*tables, "head");
    if (!head || head->Data.size() < 12)
        return std::nullopt;
    const QByteArray map = ByteCodeMap(*glyphs);
    tables->push_back({"cmap", Checksum(map), map});
    std::sort(tables->begin(), tables->end(), [](const TTable& a, const TTable& b) { return a.Tag < b.Tag; });

    // The new bytes: the directory, the map and a copy of 'head' (for its checksum adjustment).
    TPieces result;
    QByteArray& added = result.Added;
    const qsizetype count = qsizetype(tables->size());
    int selector = 0;
    while ((qsizetype(2) << selector) <= count)
        ++selector;
    const quint32 searchRange = 16u << selector;
    Put32(added, 0x00010000);
    Put16(added, quint32(count));
    Put16(added, searchRange);
    Put16(added, quint32(selector));
    Put16(added, quint32(16 * count) - searchRange);
    qsizetype offset = 12 + 16 * count;
    for (const TTable& t : *tables) {
        added += t.Tag;
        Put32(added, t.Sum);
        Put32(added, quint32(offset));
        Put32(added, quint32(t.Data.size()));
        offset += (t.Data.size() + 3) / 4 * 4;
    }
    const qsizetype directory = added.size();
    const qsizetype mapAt = added.size();
    added += map;
    // The checksum adjustment goes into the last 'head' table.
    std::size_t lastHead = 0;
    for (std::size_t i = 0; i < tables->size(); ++i)
        if ((*tables)[i].Tag == "head")
            lastHead = i;
    const qsizetype headAt = added.size();
    added += (*tables)[lastHead].Data;
    added += QByteArray(3, '\0'); // padding
    // The pieces in their order, the tables padded to whole words: the file's checksum is the sum
    // of theirs. It is 0xB1B0AFBA less the sum of the file with the adjustment at zero.
    const QByteArrayView bytes(added);
    const QByteArrayView zeros = bytes.last(3);
    result.Pieces.push_back(bytes.first(directory));
    for (std::size_t i = 0; i < tables->size(); ++i) {
        const TTable& t = (*tables)[i];
        result.Pieces.push_back(i == lastHead         ? bytes.sliced(headAt, t.Data.size())
                                    : t.Tag == "cmap" ? bytes.sliced(mapAt, t.Data.size())
                                                      : t.Data);
        result.Pieces.push_back(zeros.first((4 - t.Data.size() % 4) % 4));
    }
    Set32(added, headAt + 8, 0);
    quint32 sum = 0;
    for (const QByteArrayView& piece : result.Pieces)
        sum += Checksum(piece);
    Set32(added, headAt + 8, 0xB1B0AFBAu - sum);
    return result;
}

qsizetype TPieces::Size() const
{
    qsizetype size = 0;
    for (const QByteArrayView& piece : Pieces)
        size += piece.size();
    return size;
}

std::optional<QByteArray> WithByteCodes(QByteArrayView program)
{
    const auto pieces = WithByteCodesInPieces(program);
    if (!pieces)
        return std::nullopt;
    QByteArray out;
    out.reserve(pieces->Size());
    for (const QByteArrayView& piece : pieces->Pieces)
        out += piece;
    return out;
}

} // namespace PdfTrueType
