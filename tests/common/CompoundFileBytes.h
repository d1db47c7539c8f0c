#pragma once
// Test-only writer of small compound files (the structured storage that saved OLE objects
// hold): a header, one allocation table sector and the sectors it marks as used.
#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace CompoundFileBytes {

constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;

inline void Put32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

// A compound file of 512-byte sectors: sector 0 the allocation table, then used sectors that
// each end a chain, filled with the byte; the file is (used + 2) sectors long.
inline QByteArray CompoundFile(int used, char fill = 'S')
{
    QByteArray file(512, '\0');
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    qToLittleEndian<quint16>(0x003E, file.data() + 24); // minor version
    qToLittleEndian<quint16>(3, file.data() + 26);      // major version
    qToLittleEndian<quint16>(0xFFFE, file.data() + 28); // byte order
    qToLittleEndian<quint16>(9, file.data() + 30);      // sector shift
    qToLittleEndian<quint16>(6, file.data() + 32);      // mini sector shift
    Put32(file, 44, 1);                                 // allocation table sectors
    Put32(file, 48, used > 0 ? 1 : EndOfChain);         // first directory sector
    Put32(file, 56, 4096);
    Put32(file, 60, EndOfChain);
    Put32(file, 68, EndOfChain);
    Put32(file, 76, 0); // the allocation table lies in sector 0
    for (int i = 1; i < 109; ++i)
        Put32(file, 76 + 4 * i, FreeSect);
    QByteArray fat(512, '\xFF');
    Put32(fat, 0, FatSect);
    for (int s = 1; s <= used; ++s)
        Put32(fat, 4 * s, EndOfChain);
    file += fat;
    for (int s = 1; s <= used; ++s)
        file += QByteArray(512, fill);
    return file;
}

} // namespace CompoundFileBytes
