// Tables of Word 97-2003 binary documents.
//
// The compound file is opened through platform/ole/CompoundStorage.h (libgsf). Of the "WordDocument" stream the file
// information block gives the length of the main text, the table stream to use ("0Table" or "1Table"), and in that
// stream the piece table (where each run of text lies and whether it is stored as 8-bit or UTF-16 characters) and the
// bin table of the paragraph property pages. A paragraph belongs to a table when its properties say "in table" (or give
// a table depth); inside a table of depth 1, the mark 0x07 ends a cell, and the paragraph with the "table terminating
// paragraph" property ends a row.
#include "platform/codepage/CodePage.h"
#include "platform/ole/CompoundStorage.h"
#include "platform/word/WordTables.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace WordTables {

namespace {

// Streams above this size are not read.
constexpr qint64 MaxStreamBytes = qint64(128) * 1024 * 1024;
// Main texts above this many characters are not read.
constexpr std::uint32_t MaxTextChars = 64u * 1024 * 1024;
constexpr int SectorSize = 512;

// Raised inside the reader for any damage; turned into wtUnreadable.
struct TDamaged {};

[[noreturn]] void Damaged()
{
    throw TDamaged();
}

// Bounds-checked little-endian access to a block of bytes.
class TBytes {
public:
    TBytes() = default;
    explicit TBytes(QByteArray data) : FData(std::move(data)) {}
    qint64 Size() const { return FData.size(); }
    void Need(qint64 offset, qint64 count) const
    {
        if (offset < 0 || count < 0 || offset > Size() || count > Size() - offset)
            Damaged();
    }
    std::uint8_t U8(qint64 offset) const
    {
        Need(offset, 1);
        return std::uint8_t(FData[qsizetype(offset)]);
    }
    std::uint16_t U16(qint64 offset) const
    {
        Need(offset, 2);
        return std::uint16_t(U8(offset) | (U8(offset + 1) << 8));
    }
    std::uint32_t U32(qint64 offset) const
    {
        Need(offset, 4);
        return std::uint32_t(U16(offset)) | (std::uint32_t(U16(offset + 2)) << 16);
    }
    const char* At(qint64 offset) const { return FData.constData() + offset; }

private:
    QByteArray FData;
};

// ---------------------------------------------------------------------------------------------
// Paragraph properties

struct TParaProps {
    bool InTable = false;
    bool Ttp = false;        // ends a row of depth 1
    bool InnerTtp = false;   // ends a row of a nested table
    std::int32_t Depth = -1; // the table depth when given
    int TableDepth() const { return Depth >= 0 ? Depth : (InTable ? 1 : 0); }
};

// The length of a property's operand at offset (after the two bytes of its code).
qint64 OperandSize(const TBytes& b, qint64 offset, std::uint16_t sprm)
{
    switch (sprm >> 13) {
    case 0:
    case 1: return 1;
    case 2:
    case 4:
    case 5: return 2;
    case 3: return 4;
    case 7: return 3;
    default: break;
    }
    if (sprm == 0xD608 || sprm == 0xD605) {
        const std::uint16_t cb = b.U16(offset);
        return cb == 0 ? 2 : qint64(cb) + 1;
    }
    if (sprm == 0xC615) {
        const std::uint8_t cb = b.U8(offset);
        if (cb != 255)
            return 1 + qint64(cb);
        const std::uint8_t deleted = b.U8(offset + 1);
        const qint64 addAt = offset + 2 + qint64(deleted) * 4;
        const std::uint8_t added = b.U8(addAt);
        return 2 + qint64(deleted) * 4 + 1 + qint64(added) * 3;
    }
    return 1 + qint64(b.U8(offset));
}

// Applies the paragraph properties of a list of properties [begin, end) of b.
void ApplyProperties(const TBytes& b, qint64 begin, qint64 end, TParaProps& props)
{
    qint64 at = begin;
    while (at + 2 <= end) {
        const std::uint16_t sprm = b.U16(at);
        at += 2;
        const qint64 size = OperandSize(b, at, sprm);
        if (size < 0 || at + size > end)
            return; // a cut list: what was read so far holds
        switch (sprm) {
        case 0x2416: props.InTable = b.U8(at) != 0; break;
        case 0x2417: props.Ttp = b.U8(at) != 0; break;
        case 0x244C: props.InnerTtp = b.U8(at) != 0; break;
        case 0x6649: props.Depth = std::int32_t(b.U32(at)); break;
        default: break;
        }
        at += size;
    }
}

// One page of paragraph properties: the runs of file positions and their properties.
struct TPapxPage {
    std::vector<std::uint32_t> Fc; // crun + 1 boundaries
    std::vector<TParaProps> Props; // crun entries
};

TPapxPage ParsePage(const TBytes& doc, std::uint32_t pn)
{
    const qint64 base = qint64(pn) * SectorSize;
    doc.Need(base, SectorSize);
    const int crun = doc.U8(base + SectorSize - 1);
    if (crun < 1 || (crun + 1) * 4 + crun * 13 > SectorSize - 1)
        Damaged();
    TPapxPage page;
    for (int i = 0; i <= crun; ++i)
        page.Fc.push_back(doc.U32(base + 4 * i));
    for (int i = 0; i < crun; ++i) {
        TParaProps props;
        const int bOffset = doc.U8(base + (crun + 1) * 4 + 13 * i);
        if (bOffset != 0) {
            const qint64 papx = base + 2 * bOffset;
            if (2 * bOffset >= SectorSize - 1)
                Damaged();
            qint64 begin = 0;
            qint64 size = 0;
            const int cb = doc.U8(papx);
            if (cb != 0) {
                begin = papx + 1;
                size = 2 * cb - 1;
            } else {
                begin = papx + 2;
                size = 2 * doc.U8(papx + 1);
            }
            const qint64 end = std::min(begin + size, base + SectorSize - 1);
            // The style number (2 bytes), then the properties.
            if (begin + 2 <= end)
                ApplyProperties(doc, begin + 2, end, props);
        }
        page.Props.push_back(props);
    }
    return page;
}

// ---------------------------------------------------------------------------------------------
// The document

struct TPiece {
    std::uint32_t CpStart = 0;
    std::uint32_t CpEnd = 0;
    qint64 ByteStart = 0; // in the WordDocument stream
    bool Compressed = false;
    std::uint16_t Prm = 0;
};

class TDocReader {
public:
    TDocReader(TBytes doc, TBytes table) : FDoc(std::move(doc)), FTable(std::move(table)) {}
    TResult Read(std::uint32_t textChars, qint64 fcClx, qint64 lcbClx, qint64 fcBte, qint64 lcbBte,
                 std::vector<QStringList>& rows);

private:
    void ReadPieces(qint64 fcClx, qint64 lcbClx);
    void ReadBinTable(qint64 fc, qint64 lcb);
    TParaProps PropsAt(const TPiece& piece, qint64 fc);
    void Paragraph(const QString& text, QChar mark, const TParaProps& props);
    void EndTable();

    TBytes FDoc;
    TBytes FTable;
    std::vector<TPiece> FPieces;
    std::vector<std::pair<qint64, qint64>> FPrcs; // property lists of the pieces (offset, end) in the table stream
    std::vector<std::uint32_t> FBteFc;
    std::vector<std::uint32_t> FBtePn;
    std::map<std::uint32_t, TPapxPage> FPages;

    // Table state.
    bool FInTable = false;
    int FTables = 0;
    QString FCell;
    bool FCellStarted = false;
    QStringList FRow;
    std::vector<QStringList>* FRows = nullptr;
};

void TDocReader::ReadPieces(qint64 fcClx, qint64 lcbClx)
{
    FTable.Need(fcClx, lcbClx);
    const qint64 end = fcClx + lcbClx;
    qint64 at = fcClx;
    while (at < end && FTable.U8(at) == 0x01) {
        const qint64 cb = std::int16_t(FTable.U16(at + 1));
        if (cb < 0 || at + 3 + cb > end)
            Damaged();
        FPrcs.emplace_back(at + 3, at + 3 + cb);
        at += 3 + cb;
    }
    if (at >= end || FTable.U8(at) != 0x02)
        Damaged();
    const qint64 lcb = FTable.U32(at + 1);
    const qint64 plc = at + 5;
    if (lcb < 16 || plc + lcb > end || (lcb - 4) % 12 != 0)
        Damaged();
    const qint64 n = (lcb - 4) / 12;
    for (qint64 i = 0; i < n; ++i) {
        TPiece p;
        p.CpStart = FTable.U32(plc + 4 * i);
        p.CpEnd = FTable.U32(plc + 4 * (i + 1));
        const qint64 pcd = plc + 4 * (n + 1) + 8 * i;
        const std::uint32_t fc = FTable.U32(pcd + 2);
        p.Compressed = (fc & 0x40000000u) != 0;
        const std::uint32_t offset = fc & 0x3FFFFFFFu;
        p.ByteStart = p.Compressed ? offset / 2 : offset;
        p.Prm = FTable.U16(pcd + 6);
        // Ascending positions: the pieces never overlap, so no text is read twice.
        if (p.CpEnd < p.CpStart)
            Damaged();
        FPieces.push_back(p);
    }
}

void TDocReader::ReadBinTable(qint64 fc, qint64 lcb)
{
    if (lcb < 8 || (lcb - 4) % 8 != 0)
        Damaged();
    FTable.Need(fc, lcb);
    const qint64 n = (lcb - 4) / 8;
    for (qint64 i = 0; i <= n; ++i)
        FBteFc.push_back(FTable.U32(fc + 4 * i));
    for (qint64 i = 0; i < n; ++i)
        FBtePn.push_back(FTable.U32(fc + 4 * (n + 1) + 4 * i) & 0x3FFFFFu);
}

TParaProps TDocReader::PropsAt(const TPiece& piece, qint64 fc)
{
    TParaProps props;
    const auto upper = std::upper_bound(FBteFc.begin(), FBteFc.end(), std::uint32_t(fc));
    if (upper != FBteFc.begin() && upper != FBteFc.end()) {
        const size_t index = size_t(upper - FBteFc.begin() - 1);
        const std::uint32_t pn = FBtePn[index];
        auto at = FPages.find(pn);
        if (at == FPages.end())
            at = FPages.emplace(pn, ParsePage(FDoc, pn)).first;
        const TPapxPage& page = at->second;
        const auto run = std::upper_bound(page.Fc.begin(), page.Fc.end(), std::uint32_t(fc));
        if (run != page.Fc.begin() && run != page.Fc.end())
            props = page.Props[size_t(run - page.Fc.begin() - 1)];
    }
    // A piece may carry properties of its own.
    if ((piece.Prm & 1) != 0) {
        const size_t index = piece.Prm >> 1;
        if (index < FPrcs.size())
            ApplyProperties(FTable, FPrcs[index].first, FPrcs[index].second, props);
    }
    return props;
}

void TDocReader::EndTable()
{
    FInTable = false;
    FCell.clear();
    FCellStarted = false;
    FRow.clear();
}

void TDocReader::Paragraph(const QString& text, QChar mark, const TParaProps& props)
{
    const int depth = props.TableDepth();
    if (depth <= 0) {
        if (FInTable)
            EndTable();
        return;
    }
    if (!FInTable) {
        FInTable = true;
        ++FTables;
    }
    if (FTables != 1)
        return;
    if (depth == 1 && props.Ttp) {
        FRows->push_back(FRow);
        FRow.clear();
        FCell.clear();
        FCellStarted = false;
        return;
    }
    if (depth > 1 && props.InnerTtp)
        return;
    if (FCellStarted)
        FCell += QLatin1Char(' ');
    FCell += text;
    FCellStarted = true;
    if (depth == 1 && mark == QChar(0x07)) {
        FRow.append(FCell);
        FCell.clear();
        FCellStarted = false;
    }
}

TResult TDocReader::Read(std::uint32_t textChars, qint64 fcClx, qint64 lcbClx, qint64 fcBte, qint64 lcbBte,
                         std::vector<QStringList>& rows)
{
    FRows = &rows;
    ReadPieces(fcClx, lcbClx);
    ReadBinTable(fcBte, lcbBte);
    QString paragraph;
    // Field nesting: true while in the instructions of a field, false in its result.
    std::vector<bool> fields;
    int instructions = 0;
    for (const TPiece& piece : FPieces) {
        if (piece.CpStart >= textChars)
            continue;
        const std::uint32_t cpEnd = std::min(piece.CpEnd, textChars);
        const qint64 count = qint64(cpEnd) - piece.CpStart;
        const int width = piece.Compressed ? 1 : 2;
        FDoc.Need(piece.ByteStart, count * width);
        for (qint64 k = 0; k < count; ++k) {
            const qint64 fc = piece.ByteStart + k * width;
            const QChar c = piece.Compressed ? QChar(CodePage::Cp1252ToUnicode(FDoc.U8(fc))) : QChar(FDoc.U16(fc));
            const char16_t u = c.unicode();
            if (u == 0x13) {
                fields.push_back(true);
                ++instructions;
                continue;
            }
            if (u == 0x14 || u == 0x15) {
                if (!fields.empty()) {
                    if (fields.back())
                        --instructions;
                    if (u == 0x14)
                        fields.back() = false;
                    else
                        fields.pop_back();
                }
                continue;
            }
            if (u == 0x0D || u == 0x07 || u == 0x0C) {
                Paragraph(paragraph, c, PropsAt(piece, fc));
                paragraph.clear();
                continue;
            }
            if (instructions > 0)
                continue;
            if (u == 0x09 || u == 0x0B)
                paragraph += QLatin1Char(' ');
            else if (u == 0x1E)
                paragraph += QLatin1Char('-');
            else if (u >= 0x20)
                paragraph += c;
        }
    }
    if (FInTable)
        EndTable();
    return FTables == 1 ? wtOk : wtNotOneTable;
}

} // namespace

TResult ReadDocTable(QByteArrayView bytes, std::vector<QStringList>& rows)
{
    rows.clear();
    if (bytes.isEmpty() || bytes.size() > MaxDocumentBytes)
        return wtUnreadable;
    const auto ole = TCompoundStorage::Open(bytes);
    if (!ole)
        return wtUnreadable;
    const std::optional<QByteArray> wordDocument = ole->Stream("WordDocument", MaxStreamBytes);
    if (!wordDocument)
        return wtUnreadable;
    try {
        const TBytes doc(*wordDocument);
        // The file information block.
        if (doc.U16(0) != 0xA5EC || doc.U16(2) < 0xC0)
            return wtUnreadable; // no Word 97 or later document
        const std::uint16_t flags = doc.U16(0x0A);
        if (flags & 0x0100)
            return wtUnreadable; // encrypted
        const qint64 csw = doc.U16(32);
        const qint64 lw = 34 + 2 * csw;
        const qint64 cslw = doc.U16(lw);
        if (cslw < 4)
            return wtUnreadable;
        const std::uint32_t textChars = doc.U32(lw + 2 + 4 * 3);
        const qint64 fcLcb = lw + 2 + 4 * cslw;
        const qint64 cbRgFcLcb = doc.U16(fcLcb);
        if (cbRgFcLcb < 34 || textChars > MaxTextChars || textChars > doc.Size())
            return wtUnreadable;
        const qint64 blob = fcLcb + 2;
        const auto pair = [&](int index, qint64& fc, qint64& lcb) {
            fc = doc.U32(blob + 8 * index);
            lcb = doc.U32(blob + 8 * index + 4);
        };
        qint64 fcClx = 0, lcbClx = 0, fcBte = 0, lcbBte = 0;
        pair(33, fcClx, lcbClx);
        pair(13, fcBte, lcbBte);
        const std::optional<QByteArray> table = ole->Stream((flags & 0x0200) ? "1Table" : "0Table", MaxStreamBytes);
        if (!table)
            return wtUnreadable;
        TDocReader reader(doc, TBytes(*table));
        const TResult result = reader.Read(textChars, fcClx, lcbClx, fcBte, lcbBte, rows);
        if (result != wtOk)
            rows.clear();
        return result;
    } catch (const TDamaged&) {
        rows.clear();
        return wtUnreadable;
    }
}

} // namespace WordTables
