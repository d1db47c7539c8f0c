// The length of a saved OLE object from the compound file it holds: after a header of the
// container, with data following, and with damaged headers and tables.
#include "platform/ole/OleStream.h"

#include "CompoundFileBytes.h"

#include <gtest/gtest.h>

using CompoundFileBytes::CompoundFile;
using CompoundFileBytes::Put32;
using OleStream::SavedObjectLength;

// Asks for a saved object's length, counted from the first byte to the end of the compound file,
// so that a header before it counts and data after it do not. Both tests start from the same
// 2,560-byte file: one varies what surrounds it or cuts it, the other overwrites single header
// fields. The answer is 0 whenever no complete compound file is found.
TEST(OleStream, LengthOfTheSavedObject)
{
    const QByteArray file = CompoundFile(3);
    ASSERT_EQ(file.size(), 5 * 512);
    struct Case {
        const char* name;
        QByteArray data;
        qsizetype length;
    };
    // The file may start at byte 512 at the latest: 512 bytes before it give 512 + 2560 = 3072,
    // 513 give 0.
    const Case cases[] = {
        {"the file alone", file, file.size()},
        {"followed by the next object", file + CompoundFile(1, 'T'), file.size()},
        {"after a container header", QByteArray(40, 'H') + file + "next", 40 + file.size()},
        {"header of 512 bytes", QByteArray(512, 'H') + file, 512 + file.size()},
        {"compound file too far in", QByteArray(513, 'H') + file, 0},
        {"no compound file", QByteArray(4000, 'x'), 0},
        {"empty", QByteArray(), 0},
        {"cut in its last sector", file.left(file.size() - 1), 0},
        {"cut in its header", file.left(300), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedObjectLength(c.data), c.length) << c.name;
}

TEST(OleStream, DamagedHeadersAndTables)
{
    struct Case {
        const char* name;
        qsizetype at;
        std::uint32_t value;
        int width; // 16 or 32 bits
    };
    // Sector n starts at (n + 1) * 512, so table sector 4000 would lie at byte 2,048,512 of only
    // 4,608.
    const Case cases[] = {
        {"byte order", 28, 0xFEFF, 16},
        {"sector shift 7", 30, 7, 16},
        {"sector shift 31", 30, 31, 16},
        {"no allocation table", 44, 0, 32},
        {"more table sectors than the data holds", 44, 1000000, 32},
        {"table sector beyond the data", 76, 4000, 32},
        {"table sector marked free", 76, 0xFFFFFFFF, 32},
        {"a listed table sector is free", 44, 2, 32},
    };
    for (const Case& c : cases) {
        QByteArray file = CompoundFile(3) + QByteArray(2048, 'z');
        // Byte order at 28 and sector shift at 30 are neighbours: a 32-bit write to the first
        // would change both.
        if (c.width == 16)
            qToLittleEndian<quint16>(quint16(c.value), file.data() + c.at);
        else
            Put32(file, c.at, c.value);
        EXPECT_EQ(SavedObjectLength(file), 0) << c.name;
    }
}
