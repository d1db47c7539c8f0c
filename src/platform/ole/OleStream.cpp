/*
 * Works out how many bytes a saved object takes when nothing records its length. SavedObjectLength
 * looks for the compound file signature near the start, and TCompoundFile reads the header behind
 * it, gathers the sectors of the allocation table and finds the last entry in use. The position of
 * that entry gives the end of the file. Length must run first within the class, as it sets the
 * sector size and the sector limit that the other methods rely on.
 */
#include "platform/ole/OleStream.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace OleStream {

const QByteArrayView CompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

namespace {

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr qsizetype HeaderSize = 512;
constexpr int HeaderDifatEntries = 109;

class TCompoundFile {
public:
    TCompoundFile(QByteArrayView data, qsizetype start) : FData(data), FStart(start) {}

    // The bytes the file takes from its start; 0 when it cannot be told.
    qsizetype Length()
    {
        if (FStart + HeaderSize > FData.size() || U16(28) != 0xFFFE)
            return 0;
        const quint16 shift = U16(30);
        // The shift is the sector size as a power of two: 9 gives 512 bytes and 12 gives 4096.
        if (shift != 9 && shift != 12)
            return 0;
        FSectorSize = qsizetype(1) << shift;
        // No sector lies beyond the data: every count and index is bounded by that.
        FMaxSectors = (FData.size() - FStart) / FSectorSize;
        const quint32 fatSectors = U32(44);
        if (fatSectors == 0 || fatSectors > quint64(FMaxSectors))
            return 0;
        std::vector<quint32> fat;
        if (!FatSectors(fatSectors, fat))
            return 0;
        const qsizetype perSector = FSectorSize / 4;
        qint64 highest = -1;
        for (size_t i = 0; i < fat.size(); ++i) {
            const char* sector = SectorData(fat[i]);
            if (!sector)
                return 0;
            // Searched from the end, as only the last used entry of each table sector matters.
            // Free sectors before it still take up room in the file and count towards its length.
            for (qsizetype k = perSector - 1; k >= 0; --k)
                if (qFromLittleEndian<quint32>(sector + 4 * k) != FreeSector) {
                    highest = std::max<qint64>(highest, qint64(i) * perSector + k);
                    break;
                }
        }
        if (highest < 0)
            return 0;
        // The header takes the room of one sector; sector n lies at (n + 1) sectors.
        const qint64 length = (highest + 2) * qint64(FSectorSize);
        // With 512-byte sectors and entry 5 as the last in use, the length is (5 + 2) * 512 =
        // 3584: the header and sectors 0 to 5.
        return length <= FData.size() - FStart ? qsizetype(length) : 0;
    }

private:
    quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(FData.data() + FStart + at); }
    quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(FData.data() + FStart + at); }

    const char* SectorData(quint32 sector) const
    {
        // One is taken off for the header's room. With 4096 bytes of data and 512-byte sectors the
        // limit is 8, so sector 6 is the last; it ends exactly at 4096.
        if (sector > MaxRegularSector || qint64(sector) >= qint64(FMaxSectors) - 1)
            return nullptr;
        return FData.data() + FStart + (qsizetype(sector) + 1) * FSectorSize;
    }

    // The sectors of the allocation table: the first 109 listed in the header, the others in
    // the chain of further list sectors.
    bool FatSectors(quint32 count, std::vector<quint32>& out) const
    {
        for (int i = 0; i < HeaderDifatEntries && out.size() < count; ++i)
            out.push_back(U32(76 + 4 * i));
        quint32 next = U32(68);
        qsizetype chained = 0;
        // The last word of a list sector is the link to the next one, so 512 bytes hold 127
        // entries and the link.
        const qsizetype perSector = FSectorSize / 4 - 1;
        while (out.size() < count) {
            // Counting the links stops a damaged chain that leads back into itself.
            if (next == EndOfChain || next == FreeSector || ++chained > FMaxSectors)
                return false;
            const char* sector = SectorData(next);
            if (!sector)
                return false;
            for (qsizetype k = 0; k < perSector && out.size() < count; ++k)
                out.push_back(qFromLittleEndian<quint32>(sector + 4 * k));
            next = qFromLittleEndian<quint32>(sector + 4 * perSector);
        }
        return true;
    }

    QByteArrayView FData;
    qsizetype FStart;
    qsizetype FSectorSize = 512;
    qsizetype FMaxSectors = 0;
};

} // namespace

qsizetype SavedObjectLength(QByteArrayView data)
{
    // The search covers the signature's length beyond MaxHeaderBytes, so that a signature starting
    // at offset 512 itself is still found.
    const qsizetype start =
        data.first(std::min(data.size(), MaxHeaderBytes + CompoundFileSignature.size())).indexOf(CompoundFileSignature);
    if (start < 0)
        return 0;
    const qsizetype length = TCompoundFile(data, start).Length();
    return length > 0 ? start + length : 0;
}

} // namespace OleStream
