// The TrueType program of a font subset as the platform's PDF writer embeds it, given a
// character map of one-byte codes: FreeType finds glyph n by code n in the Macintosh table and by
// 0xF000 + n in the symbol table, every table of the program is kept byte for byte, the file's
// checksum is right; what is not a whole program of at most 256 glyphs without a map is refused.
#include "platform/printing/PdfTrueType.h"

#include "PdfFixtures.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

namespace {

quint32 U32(const QByteArray& b, qsizetype at)
{
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8
        | uchar(b[at + 3]);
}

// The tables of a program by tag.
std::map<QByteArray, QByteArray> TablesOf(const QByteArray& p)
{
    std::map<QByteArray, QByteArray> tables;
    const int count = (uchar(p[4]) << 8) | uchar(p[5]);
    for (int i = 0; i < count; ++i)
        tables[p.mid(12 + 16 * i, 4)] = p.mid(U32(p, 12 + 16 * i + 8), U32(p, 12 + 16 * i + 12));
    return tables;
}

} // namespace

TEST(PdfTrueType, GlyphNByCodeNInBothTables)
{
    const QByteArray subset = PdfFixtures::WriterFontProgram();
    ASSERT_GT(subset.size(), 1000);
    const auto glyphs = PdfTrueType::GlyphCount(subset);
    ASSERT_TRUE(glyphs.has_value());
    EXPECT_GE(*glyphs, 20);
    const auto mapped = PdfTrueType::WithByteCodes(subset);
    ASSERT_TRUE(mapped.has_value());

    // Every table as it was; the map added; the checksum of the whole file right.
    auto before = TablesOf(subset);
    const auto after = TablesOf(*mapped);
    ASSERT_FALSE(before.count("cmap"));
    ASSERT_EQ(after.size(), before.size() + 1);
    for (const auto& [tag, data] : before) {
        if (tag == "head") // but for the checksum adjustment
            EXPECT_EQ(after.at(tag).left(8) + after.at(tag).mid(12), data.left(8) + data.mid(12));
        else
            EXPECT_EQ(after.at(tag), data) << tag.toStdString();
    }
    quint32 sum = 0;
    QByteArray padded = *mapped + QByteArray((4 - mapped->size() % 4) % 4, '\0');
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += U32(padded, i);
    EXPECT_EQ(sum, 0xB1B0AFBAu);

    // In pieces, the same program without a second copy of the old one: its tables are views into
    // it, the new bytes only the directory, the map and 'head'.
    const auto pieces = PdfTrueType::WithByteCodesInPieces(subset);
    ASSERT_TRUE(pieces.has_value());
    EXPECT_EQ(pieces->Size(), mapped->size());
    EXPECT_EQ(pieces->Added.size(), 12 + 16 * qsizetype(after.size()) + 314 + before.at("head").size() + 3)
        << "the directory, the map, 'head' and padding";
    QByteArray joined;
    for (const QByteArrayView& piece : pieces->Pieces) {
        joined += piece;
        const auto within = [&](const QByteArray& bytes) {
            return piece.data() >= bytes.data() && piece.data() + piece.size() <= bytes.data() + bytes.size();
        };
        EXPECT_TRUE(within(subset) || within(pieces->Added));
    }
    EXPECT_EQ(joined, *mapped);

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(mapped->constData()),
                                 FT_Long(mapped->size()), 0, &face),
              0);
    EXPECT_EQ(face->num_glyphs, *glyphs);
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN), 0);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(FT_Get_Char_Index(face, FT_ULong(code)), FT_UInt(code < *glyphs ? code : 0)) << code;
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL), 0);
    for (int code = 1; code < *glyphs; ++code)
        EXPECT_EQ(FT_Get_Char_Index(face, FT_ULong(0xF000 + code)), FT_UInt(code)) << code;
    EXPECT_EQ(FT_Get_Char_Index(face, FT_ULong(0xF000 + *glyphs)), 0u);
    for (int code = 1; code < *glyphs; ++code)
        EXPECT_EQ(FT_Load_Glyph(face, FT_UInt(code), FT_LOAD_NO_SCALE), 0) << code;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(PdfTrueType, WhatIsNotAWholeProgramOfFewGlyphsIsRefused)
{
    const QByteArray subset = PdfFixtures::WriterFontProgram();
    ASSERT_FALSE(subset.isEmpty());
    const auto tables = TablesOf(subset);
    const qsizetype maxp = subset.indexOf(tables.at("maxp"));
    ASSERT_GT(maxp, 0);
    QByteArray many = subset;
    many[maxp + 4] = char(0x01); // 300 glyphs
    many[maxp + 5] = char(0x2C);
    QByteArray beyond = subset;
    beyond[12 + 8] = char(0x7F); // the first table's offset far beyond the bytes
    struct TCase {
        const char* Name;
        QByteArray Program;
    };
    const TCase cases[] = {
        {"no font", QByteArray("not a font at all, but long enough to have a header")},
        {"cut short", subset.left(subset.size() / 2)},
        {"a directory longer than the bytes", subset.left(20)},
        {"a table beyond the bytes", beyond},
        {"more than 256 glyphs", many},
        {"a character map already", PdfTrueType::WithByteCodes(subset).value_or(QByteArray())},
        {"an OpenType program of outlines", QByteArray("OTTO") + subset.mid(4)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(PdfTrueType::WithByteCodes(c.Program).has_value());
    }
    EXPECT_EQ(PdfTrueType::GlyphCount(many), 300);
}
