// Font description: flags, merging, records of every version, the window-system font.
#include "text/FontInfo.h"

#include "RecordBytes.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// Checks TFontInfo: four attributes, each with a flag that says whether it is set, and how both
// survive copying, merging, storing and conversion to a QFont. This helper compares all eight
// values, so a lost flag fails as surely as a lost attribute. Expected and older records are put
// together by hand with TRecordBytes, independently of the writer. Reading depends on the minor
// version in force: from 13 on the size is a float and the colour an ARGB value, before that both
// are integers in the window system's terms.
void ExpectSameFont(const TFontInfo& a, const TFontInfo& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.NameSet, b.NameSet);
    EXPECT_EQ(a.SizeSet, b.SizeSet);
    EXPECT_EQ(a.StyleSet, b.StyleSet);
    EXPECT_EQ(a.ColorSet, b.ColorSet);
}

// Reads one record as if it came from a file of the given minor version. The position check
// catches a reader that leaves trailing fields behind, which would shift whatever follows in a
// real stream. It is an EXPECT because the fatal ASSERT macros can't be used in a function that
// returns a value.
TFontInfo ReadFont(const QByteArray& bytes, int minor, bool old = false)
{
    // The read calls take no version argument, so this object has to exist before them and stay
    // alive while they run.
    TReadVersion version(minor);
    TReader reader(bytes);
    TFontInfo font;
    if (old)
        font.ReadOldFormat(reader);
    else
        font.ReadFromReader(reader);
    EXPECT_EQ(reader.Position(), bytes.size());
    return font;
}

} // namespace

TEST(FontInfo, DefaultsAndAssign)
{
    TFontInfo font;
    EXPECT_EQ(font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(font.Size, 10.0f);
    EXPECT_EQ(font.Color, 0xFF000000u);
    EXPECT_EQ(font.Style, 0);
    EXPECT_FALSE(font.NameSet || font.SizeSet || font.StyleSet || font.ColorSet);

    // Two flags set and two clear, so a copy that sets or clears them all is noticed.
    font.NameSet = font.ColorSet = true;
    font.Size = 14;
    TFontInfo copy;
    copy.Assign(font);
    ExpectSameFont(copy, font);

    // From a plain description the flags are cleared.
    TGPFontInfo plain;
    plain.Size = 20;
    // The copy still has NameSet and ColorSet from the assignment above, so this shows them being
    // cleared and not merely left unset.
    copy.Assign(plain);
    EXPECT_EQ(copy.Size, 20.0f);
    EXPECT_FALSE(copy.NameSet || copy.ColorSet);

    font.SetDefault();
    EXPECT_EQ(font.Size, 10.0f);
    EXPECT_FALSE(font.NameSet || font.ColorSet);
}

// The override's flags choose whose attribute goes into the result, but the result's own flags
// come from the base.
TEST(FontInfo, MergingTakesTheAttributesTheOverrideSets)
{
    TFontInfo base;
    base.SetName(QStringLiteral("Times New Roman"));
    base.Size = 12;
    base.Style = 1;
    base.Color = 0xFF0000FF;
    base.SizeSet = true; // the base's own flags travel with it

    TFontInfo over;
    over.SetName(QStringLiteral("Courier New"));
    // Each attribute differs from the base's, so the result shows which side it was taken from.
    over.Size = 30;
    over.Style = 2;
    over.Color = 0xFF00FF00;

    // No flags: an exact copy of the base.
    ExpectSameFont(*TFontInfo::CreateMerged(over, base), base);

    struct Row {
        bool Name, Size, Style, Color;
    };
    // Each flag alone, which would expose two swapped flags, then all four together.
    for (const Row r : {Row{true, false, false, false}, Row{false, true, false, false}, Row{false, false, true, false},
                        Row{false, false, false, true}, Row{true, true, true, true}}) {
        over.NameSet = r.Name;
        over.SizeSet = r.Size;
        over.StyleSet = r.Style;
        over.ColorSet = r.Color;
        const std::unique_ptr<TFontInfo> m = TFontInfo::CreateMerged(over, base);
        EXPECT_EQ(m->Name, r.Name ? over.Name : base.Name);
        EXPECT_EQ(m->Size, r.Size ? over.Size : base.Size);
        EXPECT_EQ(m->Style, r.Style ? over.Style : base.Style);
        EXPECT_EQ(m->Color, r.Color ? over.Color : base.Color);
        // Holds in each row, also where the override does not set the size. Likewise NameSet stays
        // false even in the rows where the override supplied the name.
        EXPECT_TRUE(m->SizeSet);
        EXPECT_FALSE(m->NameSet);
    }
}

TEST(FontInfo, CurrentRecord)
{
    TFontInfo font;
    font.SetName(QStringLiteral("Courier New"));
    font.Size = 10.5f;
    // Bold and italic, stored as two separate booleans after the size.
    font.Style = 1 | 2;
    // With an alpha of 0x80 the value is above 0x7FFFFFFF and would turn negative as a signed
    // 32-bit number, so the record holds it as a 64-bit one.
    font.Color = 0x80112233;
    font.NameSet = true;
    font.StyleSet = true;
    TWriter writer;
    font.WriteToWriter(writer);
    const QByteArray bytes = writer.TakeData();
    // The order is name, size, bold, italic, colour, then the flags for name, size, style and
    // colour. The alternating flags reveal a swap of neighbours.
    const QByteArray expected = TRecordBytes()
                                    .Str(QStringLiteral("Courier New"))
                                    .Float(10.5)
                                    .Bool(true)
                                    .Bool(true)
                                    .Int64(0x80112233)
                                    .Bool(true)
                                    .Bool(false)
                                    .Bool(true)
                                    .Bool(false)
                                    .Bytes();
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    // 13 is the first minor version with this layout, so the boundary is tested as well as the
    // current version.
    ExpectSameFont(ReadFont(bytes, 13), font);
    ExpectSameFont(ReadFont(bytes, ProgMinorVersion), font);
}

TEST(FontInfo, UnderlineAndStrikeOutAreNotStored)
{
    TFontInfo font;
    font.Style = 1 | 4 | 8; // bold, underline, strike-out
    TWriter writer;
    font.WriteToWriter(writer);
    // The record has booleans for bold and italic alone, so of 1 + 4 + 8 = 13 just the 1 comes
    // back.
    EXPECT_EQ(ReadFont(writer.TakeData(), ProgMinorVersion).Style, 1);
}

TEST(FontInfo, RecordsBeforeMinor13)
{
    // Integer size and window-system colour (red is 0x0000FF there).
    const QByteArray v12 = TRecordBytes()
                               .Str(QStringLiteral("Arial"))
                               .Int(12)
                               .Bool(false)
                               .Bool(true)
                               .Int(0x0000FF)
                               .Bool(false)
                               .Bool(true)
                               .Bool(false)
                               .Bool(true)
                               .Bytes();
    // 12 is the last minor version with the integer layout.
    const TFontInfo font = ReadFont(v12, 12);
    EXPECT_EQ(font.Size, 12.0f);
    // Red and blue change places and the alpha is filled in: 0x0000FF becomes 0xFF0000 with 0xFF
    // in front.
    EXPECT_EQ(font.Color, 0xFFFF0000u);
    EXPECT_EQ(font.Style, 2);
    EXPECT_TRUE(font.SizeSet && font.ColorSet);
    EXPECT_FALSE(font.NameSet || font.StyleSet);

    // The markers of no colour and of transparency give 0; the automatic colour gives black.
    for (const auto& [marker, argb] :
         {std::pair<qint64, ARGB>{0x1FFFFFFF, 0}, {0x10FFFFFF, 0}, {0x20000000, 0xFF000000}}) {
        const QByteArray bytes = TRecordBytes()
                                     .Str(QStringLiteral("Arial"))
                                     .Int(8)
                                     .Bool(false)
                                     .Bool(false)
                                     .Int(marker)
                                     .Bool(false)
                                     .Bool(false)
                                     .Bool(false)
                                     .Bool(false)
                                     .Bytes();
        // Read as minor 5 to show that the same layout holds well below 12.
        EXPECT_EQ(ReadFont(bytes, 5).Color, argb) << marker;
    }
}

// The old format has no flags and puts the colour before bold and italic. ReadFont would start
// from a fresh font, so the test reads into one prepared here.
TEST(FontInfo, OldFormatKeepsTheFlags)
{
    const QByteArray bytes =
        TRecordBytes().Str(QStringLiteral("Times New Roman")).Int(14).Int(0x00FF00).Bool(true).Bool(false).Bytes();
    TReadVersion version(3);
    TReader reader(bytes);
    TFontInfo font;
    // Underline is set beforehand to show that the style is replaced, not combined: the record's
    // bold gives 1, not 5.
    font.Style = 4;
    // The record says nothing about flags, so these two have to come through the read unchanged.
    font.SizeSet = font.ColorSet = true;
    font.ReadOldFormat(reader);
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_EQ(font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.Size, 14.0f);
    EXPECT_EQ(font.Color, 0xFF00FF00u);
    EXPECT_EQ(font.Style, 1);
    EXPECT_TRUE(font.SizeSet && font.ColorSet);
    EXPECT_FALSE(font.NameSet || font.StyleSet);
}

TEST(FontInfo, DamagedRecords)
{
    // A string where the size belongs, and a record cut short: the stream's read error.
    const QByteArray mismatch = TRecordBytes().Str(QStringLiteral("Arial")).Str(QStringLiteral("10")).Bytes();
    // Four bytes can't hold the five letters of the name, so the second record ends inside its
    // first field.
    for (const QByteArray& bytes : {mismatch, mismatch.left(4)}) {
        TReadVersion version(20);
        TReader reader(bytes);
        TFontInfo font;
        EXPECT_THROW(font.ReadFromReader(reader), EReadError);
    }
    // Absurd sizes are brought into what a font can have.
    const QByteArray huge = TRecordBytes()
                                .Str(QStringLiteral("Arial"))
                                .Float(1e300)
                                .Bool(false)
                                .Bool(false)
                                .Int64(0xFF000000)
                                .Bool(false)
                                .Bool(false)
                                .Bool(false)
                                .Bool(false)
                                .Bytes();
    EXPECT_LE(ReadFont(huge, 20).Size, 10000.0f);
    // The same guard for the integer layout: -5 becomes 0. ReadFont also checks that the rest of
    // the record is still consumed after a size was corrected.
    const QByteArray negative = TRecordBytes()
                                    .Str(QStringLiteral("Arial"))
                                    .Int(-5)
                                    .Bool(false)
                                    .Bool(false)
                                    .Int(0)
                                    .Bool(false)
                                    .Bool(false)
                                    .Bool(false)
                                    .Bool(false)
                                    .Bytes();
    EXPECT_EQ(ReadFont(negative, 12).Size, 0.0f);
}

TEST(FontInfo, WindowSystemFont)
{
    TFontInfo font;
    font.Color = 0x7F0000FF; // blue, half transparent
    // Italic and underline, 2 + 4; the checks below also make sure that bold and strike-out stay
    // off.
    font.Style = 2 | 4;
    struct Row {
        float Size;
        int Points;
    };
    // Point sizes are whole numbers here and halves go to the even neighbour: 10.5 gives 10 but
    // 11.5 gives 12. Rounding halves up would give 11 for the first row.
    for (const Row r : {Row{10.5f, 10}, Row{11.5f, 12}, Row{8.4f, 8}, Row{8.6f, 9}}) {
        font.Size = r.Size;
        // A new QFont for each row, so no size or style is left over from the row before.
        QFont qfont;
        TColor color = 0;
        font.AssignToFont(qfont, color);
        EXPECT_EQ(qfont.pointSize(), r.Points) << r.Size;
        EXPECT_EQ(qfont.family(), QStringLiteral("Arial"));
        EXPECT_TRUE(qfont.italic() && qfont.underline());
        EXPECT_FALSE(qfont.bold() || qfont.strikeOut());
        // The colour comes back through the second argument, as 0x7F0000FF loses its alpha of 0x7F
        // and has its blue moved from the lowest byte.
        EXPECT_EQ(color, 0xFF0000); // window-system layout: blue in the third byte, no alpha
    }
}
