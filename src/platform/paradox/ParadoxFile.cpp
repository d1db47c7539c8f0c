#include "platform/paradox/ParadoxFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/paradox/ParadoxCipher.h"

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <cmath>
#include <iconv.h>
#include <limits>
#include <set>

namespace {

// Header offsets.
constexpr int hdRecordSize = 0x00;
constexpr int hdHeaderSize = 0x02;
constexpr int hdFileType = 0x04;
constexpr int hdMaxTableSize = 0x05;
constexpr int hdRecordCount = 0x06;
constexpr int hdFileBlocks = 0x0C;
constexpr int hdFirstBlock = 0x0E;
constexpr int hdFieldCount = 0x21;
constexpr int hdKeyFields = 0x23;
constexpr int hdEncryption1 = 0x25;
constexpr int hdFileVersion = 0x39;
constexpr int hdEncryption2 = 0x5C;
constexpr int hdCodePage = 0x6A;
constexpr int BaseHeaderSize = 0x58;
constexpr int ExtendedHeaderSize = 0x78;
// The value of the first encryption field of files whose checksum is in the extended header.
constexpr std::uint32_t NoOldEncryption = 0xFF00FF00u;
constexpr int BlockHeadSize = 6;

[[noreturn]] void Damaged(const char* what)
{
    throw EParadoxFormat(QStringLiteral("Die Tabellendatei ist beschädigt (%1).").arg(QLatin1String(what)));
}

int U8(const QByteArray& b, int at)
{
    return static_cast<unsigned char>(b[at]);
}
int U16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
std::uint32_t U32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The sizes a field of a type must have; 0 where any size from 1 to 255 is allowed.
int FixedSize(std::uint8_t type)
{
    switch (type) {
    case pftShort: return 2;
    case pftLong:
    case pftDate:
    case pftTime:
    case pftAutoInc: return 4;
    case pftNumber:
    case pftCurrency:
    case pftTimestamp: return 8;
    case pftLogical: return 1;
    case pftBcd: return 17;
    default: return 0;
    }
}

bool KnownType(std::uint8_t type)
{
    switch (type) {
    case pftAlpha:
    case pftDate:
    case pftShort:
    case pftLong:
    case pftCurrency:
    case pftNumber:
    case pftLogical:
    case pftMemoBlob:
    case pftBlob:
    case pftFmtMemoBlob:
    case pftOle:
    case pftGraphic:
    case pftTime:
    case pftTimestamp:
    case pftAutoInc:
    case pftBcd:
    case pftBytes: return true;
    default: return false;
    }
}

int BlockSizeOf(int maxTableSize)
{
    // 1 to 4 kB in older versions; 8, 16 and 32 kB in Paradox 7.
    switch (maxTableSize) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 16:
    case 32: return maxTableSize * 1024;
    default: return 0;
    }
}

QString IconvDecode(const char* bytes, int size, int codePage)
{
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return CodePage::FromCp1252(QByteArrayView(bytes, size));
    QString out;
    QByteArray buffer(size * 4 + 8, '\0');
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size_t(size);
    char* dest = buffer.data();
    size_t destLeft = size_t(buffer.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dest, &destLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte the code page does not define becomes the replacement character.
        ++in;
        --inLeft;
        if (destLeft < 2)
            break;
        *dest++ = char(0xFD);
        *dest++ = char(0xFF);
        destLeft -= 2;
    }
    iconv_close(cd);
    const qsizetype produced = (buffer.size() - qsizetype(destLeft)) / 2;
    out.resize(produced);
    std::memcpy(out.data(), buffer.constData(), size_t(produced) * 2);
    return out;
}

} // namespace

QString PxDecodeText(const char* bytes, int size, int codePage)
{
    switch (codePage) {
    case 0:
    case 1252: return CodePage::FromCp1252(QByteArrayView(bytes, size));
    case 850: return CodePage::FromCp850(QByteArrayView(bytes, size));
    default: return IconvDecode(bytes, size, codePage);
    }
}

std::int32_t PxDecodeInteger(const TPxField& field, const char* bytes, bool& isNull)
{
    isNull = true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    bool empty = true;
    for (int i = 0; i < field.Size && empty; ++i)
        empty = p[i] == 0;
    if (empty)
        return 0;
    switch (field.Type) {
    case pftShort: isNull = false; return std::int16_t(qFromBigEndian<quint16>(p) ^ 0x8000u);
    case pftLong:
    case pftDate:
    case pftTime:
    case pftAutoInc: isNull = false; return std::int32_t(qFromBigEndian<quint32>(p) ^ 0x80000000u);
    case pftLogical: isNull = false; return (p[0] ^ 0x80u) != 0 ? 1 : 0;
    case pftNumber:
    case pftCurrency:
    case pftTimestamp: {
        isNull = false;
        quint64 raw = qFromBigEndian<quint64>(p);
        raw = (raw & 0x8000000000000000ull) ? raw ^ 0x8000000000000000ull : ~raw;
        double value;
        std::memcpy(&value, &raw, sizeof value);
        if (!std::isfinite(value))
            return 0;
        value = std::nearbyint(value);
        if (value >= double(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        if (value <= double(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
        return std::int32_t(value);
    }
    default: isNull = false; return 0;
    }
}

// --- data file -----------------------------------------------------------------------------------

TPxDataFile::TPxDataFile(const QByteArray& bytes)
{
    ParseHeader(bytes);
    ParseFields(bytes);
    ReadBlocks(bytes);
}

void TPxDataFile::ParseHeader(const QByteArray& bytes)
{
    if (bytes.size() < BaseHeaderSize)
        Damaged("Kopf zu kurz");
    TPxHeader& h = FHeader;
    h.RecordSize = U16(bytes, hdRecordSize);
    h.HeaderSize = U16(bytes, hdHeaderSize);
    h.FileType = U8(bytes, hdFileType);
    h.BlockSize = BlockSizeOf(U8(bytes, hdMaxTableSize));
    h.RecordCount = U32(bytes, hdRecordCount);
    h.FileBlocks = U16(bytes, hdFileBlocks);
    h.FirstBlock = U16(bytes, hdFirstBlock);
    h.FieldCount = U16(bytes, hdFieldCount);
    h.KeyFieldCount = U16(bytes, hdKeyFields);
    h.FileVersion = U8(bytes, hdFileVersion);
    if (h.FileType != 0 && h.FileType != 2)
        Damaged("keine Datentabelle");
    if (h.FileVersion < 3 || h.FileVersion > 12)
        Damaged("unbekannte Version");
    if (h.BlockSize == 0)
        Damaged("Blockgröße");
    if (h.RecordSize < 1 || h.RecordSize + BlockHeadSize > h.BlockSize)
        Damaged("Satzlänge");
    if (h.FieldCount < 1 || h.FieldCount > 255 || h.KeyFieldCount > h.FieldCount)
        Damaged("Feldanzahl");
    const bool extended = h.FileVersion >= 5;
    const int fixedPart = extended ? ExtendedHeaderSize : BaseHeaderSize;
    if (h.HeaderSize < fixedPart || h.HeaderSize > bytes.size())
        Damaged("Kopflänge");
    if (extended) {
        h.CodePage = U16(bytes, hdCodePage);
        h.Encryption = U32(bytes, hdEncryption2);
    } else {
        const std::uint32_t old = U32(bytes, hdEncryption1);
        h.Encryption = old == NoOldEncryption ? 0 : old;
    }
}

void TPxDataFile::ParseFields(const QByteArray& bytes)
{
    const TPxHeader& h = FHeader;
    const int fieldInfo = h.FileVersion >= 5 ? ExtendedHeaderSize : BaseHeaderSize;
    // Field types and sizes, the table name pointer and one name pointer per field.
    qint64 at = fieldInfo + qint64(h.FieldCount) * 2 + 4 + qint64(h.FieldCount) * 4;
    const int tableNameSize = h.FileVersion >= 12 ? 261 : 79;
    at += tableNameSize;
    if (at > h.HeaderSize)
        Damaged("Feldbeschreibung");
    int offset = 0;
    FFields.resize(size_t(h.FieldCount));
    for (int i = 0; i < h.FieldCount; ++i) {
        TPxField& f = FFields[size_t(i)];
        f.Type = std::uint8_t(U8(bytes, fieldInfo + 2 * i));
        f.Size = U8(bytes, fieldInfo + 2 * i + 1);
        if (!KnownType(f.Type) || f.Size < 1)
            Damaged("Feldtyp");
        const int fixed = FixedSize(f.Type);
        if ((fixed != 0 && f.Size != fixed) || (f.IsBlob() && f.Size < 10))
            Damaged("Feldgröße");
        f.Offset = offset;
        offset += f.Size;
    }
    if (offset != h.RecordSize)
        Damaged("Feldgrößen und Satzlänge");
    for (TPxField& f : FFields) {
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0 || end >= h.HeaderSize)
            Damaged("Feldnamen");
        f.Name = PxDecodeText(bytes.constData() + at, int(end - at), h.CodePage);
        at = end + 1;
    }
}

void TPxDataFile::ReadBlocks(const QByteArray& bytes)
{
    const TPxHeader& h = FHeader;
    const qint64 dataBytes = bytes.size() - qint64(h.HeaderSize);
    const qint64 blocksInFile = dataBytes / h.BlockSize;
    if (h.FirstBlock == 0)
        return; // no data block: an empty table
    // Records fit only into blocks that are in the file: the record buffer stays below its size.
    FRecords.reserve(qsizetype(std::min<qint64>(dataBytes, qint64(h.RecordCount) * h.RecordSize)));
    std::set<int> visited;
    int block = h.FirstBlock;
    while (block != 0) {
        if (block > blocksInFile || !visited.insert(block).second)
            Damaged("Blockkette");
        QByteArray data = bytes.mid(h.HeaderSize + qint64(block - 1) * h.BlockSize, h.BlockSize);
        if (h.Encryption != 0)
            ParadoxCipher::DecryptDataBlock(data, h.Encryption, block);
        const int next = U16(data, 0);
        const int added = std::int16_t(U16(data, 4));
        if (added < -h.RecordSize || added % h.RecordSize != 0)
            Damaged("Blockkopf");
        const int count = added / h.RecordSize + 1;
        if (BlockHeadSize + qint64(count) * h.RecordSize > h.BlockSize)
            Damaged("Blockinhalt");
        FRecords.append(data.constData() + BlockHeadSize, qsizetype(count) * h.RecordSize);
        FRecordCount += count;
        block = next;
    }
}

// --- primary index -------------------------------------------------------------------------------

void PxCheckPrimaryIndex(const QByteArray& bytes, const TPxHeader& data)
{
    if (bytes.size() < BaseHeaderSize)
        Damaged("Index: Kopf zu kurz");
    const int recordSize = U16(bytes, hdRecordSize);
    const int headerSize = U16(bytes, hdHeaderSize);
    const int blockSize = BlockSizeOf(U8(bytes, hdMaxTableSize));
    const int fields = U16(bytes, hdFieldCount);
    const int firstBlock = U16(bytes, hdFirstBlock);
    if (U8(bytes, hdFileType) != 1)
        Damaged("Index: Dateityp");
    if (blockSize == 0 || headerSize < BaseHeaderSize || headerSize > bytes.size())
        Damaged("Index: Kopf");
    // An index record is the key and three small numbers (block, count, reserve).
    if (recordSize < 7 || recordSize + BlockHeadSize > blockSize)
        Damaged("Index: Satzlänge");
    if (data.KeyFieldCount > 0 && fields != data.KeyFieldCount)
        Damaged("Index: Schlüsselfelder");
    const qint64 blocksInFile = (bytes.size() - qint64(headerSize)) / blockSize;
    if (firstBlock > blocksInFile || (data.RecordCount > 0 && data.KeyFieldCount > 0 && firstBlock == 0))
        Damaged("Index: Blöcke");
    if (firstBlock > 0 && U32(bytes, hdEncryption1) == 0) {
        // The first index block's head must be a whole number of index records.
        const qint64 at = headerSize + qint64(firstBlock - 1) * blockSize;
        const int added = std::int16_t(U16(bytes, int(at) + 4));
        if (added < -recordSize || added % recordSize != 0 || BlockHeadSize + added + recordSize > blockSize)
            Damaged("Index: Blockkopf");
    }
}

// --- blob file -----------------------------------------------------------------------------------

namespace {

constexpr int BlobPointerSize = 10;
constexpr int SlotCount = 64;
constexpr int SlotTable = 12; // the slot entries follow the block's head
constexpr int SlotEntrySize = 5;
constexpr int OwnBlockHead = 9;

} // namespace

QByteArray PxBlobInRecord(const char* fieldBytes, int fieldSize, bool& answered)
{
    answered = true;
    if (fieldSize < BlobPointerSize)
        return {};
    const int leader = fieldSize - BlobPointerSize;
    const auto* p = reinterpret_cast<const unsigned char*>(fieldBytes) + leader;
    const std::uint32_t offset = qFromLittleEndian<quint32>(p);
    const std::uint32_t length = qFromLittleEndian<quint32>(p + 4);
    if (length == 0)
        return {};
    if (offset == 0 && length <= std::uint32_t(leader))
        return QByteArray(fieldBytes, int(length));
    answered = false;
    return {};
}

TPxBlobFile::TPxBlobFile(qint64 size, TReadAt readAt, std::uint32_t encryption)
    : FSize(size), FReadAt(std::move(readAt)), FEncryption(encryption)
{
}

TPxBlobFile::TPxBlobFile(const QByteArray& bytes, std::uint32_t encryption)
    : FSize(bytes.size()), FReadAt([bytes](qint64 offset, qint64 length) { return bytes.mid(offset, length); }),
      FEncryption(encryption)
{
}

QByteArray TPxBlobFile::ReadBlocks(qint64 offset, int count) const
{
    const qint64 length = qint64(count) * BlockSize;
    if (offset < BlockSize || offset % BlockSize != 0 || offset + length > FSize)
        Damaged("Blob-Block außerhalb der Datei");
    QByteArray data = FReadAt(offset, length);
    if (data.size() != length)
        Damaged("Blob-Datei nicht lesbar");
    if (FEncryption != 0) {
        for (int i = 0; i < count; ++i) {
            QByteArray block = data.mid(qsizetype(i) * BlockSize, BlockSize);
            ParadoxCipher::DecryptBlobBlock(block, FEncryption);
            data.replace(qsizetype(i) * BlockSize, BlockSize, block);
        }
    }
    return data;
}

QByteArray TPxBlobFile::ReadOwnBlock(qint64 offset, std::uint32_t length) const
{
    const QByteArray head = ReadBlocks(offset, 1);
    const int type = static_cast<unsigned char>(head[0]);
    const int blocks = qFromLittleEndian<quint16>(head.constData() + 1);
    const std::uint32_t stored = qFromLittleEndian<quint32>(head.constData() + 3);
    if (type != 2 || blocks < 1 || stored != length || OwnBlockHead + qint64(length) > qint64(blocks) * BlockSize)
        Damaged("Blob-Block");
    const QByteArray data = ReadBlocks(offset, blocks);
    return data.mid(OwnBlockHead, qsizetype(length));
}

QByteArray TPxBlobFile::ReadSlot(qint64 offset, int slot, std::uint32_t length) const
{
    if (slot >= SlotCount)
        Damaged("Blob-Platz");
    const QByteArray block = ReadBlocks(offset, 1);
    if (static_cast<unsigned char>(block[0]) != 3)
        Damaged("Blob-Sammelblock");
    const char* entry = block.constData() + SlotTable + slot * SlotEntrySize;
    const int start = static_cast<unsigned char>(entry[0]) * 16;
    const int sixteenths = static_cast<unsigned char>(entry[1]);
    // The bytes in the last sixteenth: 1 to 16 (a value of whole sixteenths ends with 16); 0 was
    // always taken as well.
    const int rest = static_cast<unsigned char>(entry[4]);
    const int room = sixteenths * 16;
    if (start < SlotTable + SlotCount * SlotEntrySize || sixteenths == 0 || rest > 16 || length > std::uint32_t(room)
        || start + room > BlockSize)
        Damaged("Blob-Platz");
    return block.mid(start, qsizetype(length));
}

QByteArray TPxBlobFile::Read(const char* fieldBytes, int fieldSize) const
{
    bool answered = false;
    QByteArray inRecord = PxBlobInRecord(fieldBytes, fieldSize, answered);
    if (answered)
        return inRecord;
    const auto* p = reinterpret_cast<const unsigned char*>(fieldBytes) + fieldSize - BlobPointerSize;
    const std::uint32_t offset = qFromLittleEndian<quint32>(p);
    const std::uint32_t length = qFromLittleEndian<quint32>(p + 4);
    if (qint64(length) > FSize)
        Damaged("Blob-Länge");
    const qint64 block = qint64(offset & ~0xFFu);
    const int slot = int(offset & 0xFFu);
    return slot == 0xFF ? ReadOwnBlock(block, length) : ReadSlot(block, slot, length);
}
