// The font record and the float array of the central unit, byte for byte.
#include "PixelHelpers.h"
#include "base/ZentralRecords.h"

#include "TestSupport.h"

#include <cfloat>
#include <cmath>

namespace {

} // namespace

TEST(FontRecord, WritesNameSizeColourBoldItalic)
{
    TFontDesc font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    font.Color = 0xFF0000; // blue
    // Underline has no place in the record, whose last two values are the bold and italic flags,
    // so it must leave no trace in the bytes.
    font.Style = fsBold | fsUnderline;
    TWriter writer;
    WriteFont(writer, font);
    // "Arial" as a short string, 10 as 8 bits, the colour as 32 bits, True, False.
    EXPECT_EQ(writer.TakeData(),
              Hex("0605417269616c"
                  "020a"
                  "040000ff00"
                  "09"
                  "08"));
}

TEST(FontRecord, ReadsEveryIntegerWidthAndClearsUnderline)
{
    // Size as 16 bits and colour (red) as 16 bits, as other writers stored them; italic.
    const QByteArray stored = Hex("060f54696d6573204e657720526f6d616e"
                                  "030c00"
                                  "03ff00"
                                  "08"
                                  "09");
    // Multi-byte values hold the low byte first: 0c00 is 12 and ff00 is 0x00FF, full red.
    TReader reader(stored);
    TFontDesc font;
    // Both flags must be gone after the read, which shows that the style is replaced and not
    // merged with the old one.
    font.Style = fsUnderline | fsStrikeOut;
    ReadFont(reader, font);
    EXPECT_EQ(font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(font.Color, 0x0000FF);
    EXPECT_EQ(font.Style, fsItalic);
    // The reader must stop right behind the italic flag, or whatever is stored after the record
    // would be misread.
    EXPECT_EQ(reader.Position(), stored.size());

    // A round trip keeps everything but underline and strike-out.
    TFontDesc umlaut{QStringLiteral("Bäckerschrift"), 72, 0x123456, fsBold | fsItalic | fsStrikeOut};
    TWriter writer;
    WriteFont(writer, umlaut);
    TReader back(writer.TakeData());
    TFontDesc read;
    ReadFont(back, read);
    umlaut.Style = fsBold | fsItalic;
    EXPECT_EQ(read, umlaut);
}

TEST(FontRecord, CutShortOrWrongKindRaisesAndLeavesTheFont)
{
    TFontDesc font{QStringLiteral("Alt"), 9, 0, fsBold};
    const TFontDesc before = font;
    // The first input ends after the size, the second has the string "A" where the colour belongs,
    // and the third is empty. In the first two, name and size can be read before the error, so
    // ReadFont may not touch the font until every value has arrived.
    for (const char* hex : {"0605417269616c020a", "0605417269616c060141", ""}) {
        TReader reader(Hex(hex));
        EXPECT_THROW(ReadFont(reader, font), EReadError) << hex;
        EXPECT_EQ(font, before) << hex;
    }
}

TEST(FontRecord, StyleAlone)
{
    TWriter writer;
    WriteFontStyle(writer, fsItalic | fsUnderline);
    const QByteArray bytes = writer.TakeData();
    EXPECT_EQ(bytes, Hex("0809"));
    TReader reader(bytes);
    int style = fsStrikeOut;
    ReadFontStyle(reader, style);
    EXPECT_EQ(style, fsItalic);
}

TEST(SingleArray, WritesCountThenExtendedFloats)
{
    TWriter writer;
    // An extended float takes ten bytes, low byte first: a 64-bit mantissa, then exponent and
    // sign. For 1.5 these are C000000000000000 and 3FFF; for -2.0 they are 8000000000000000 and
    // 4000, which the sign bit turns into C000.
    WriteSingleArray(writer, {1.5f, -2.0f});
    EXPECT_EQ(writer.TakeData(),
              Hex("0202"
                  "05"
                  "00000000000000c0ff3f"
                  "05"
                  "000000000000008000c0"));

    TWriter empty;
    WriteSingleArray(empty, {});
    EXPECT_EQ(empty.TakeData(), Hex("0200"));
}

TEST(SingleArray, ReadsFloatsAndIntegers)
{
    // Three elements: 1.5 as an extended float, 3 and -1 as 8-bit integers.
    TReader reader(Hex("0203"
                       "05"
                       "00000000000000c0ff3f"
                       "0203"
                       "02ff"));
    // Five old elements against a count of three: the array must shrink as well as be overwritten.
    TSingleArray values{9, 9, 9, 9, 9};
    ReadSingleArray(reader, values);
    EXPECT_EQ(values, (TSingleArray{1.5f, 3.0f, -1.0f}));
}

TEST(SingleArray, RoundTripKeepsEveryValue)
{
    const TSingleArray values{0.0f, -0.0f, 0.1f, 1e-40f, FLT_MAX, -FLT_MAX, INFINITY, 123456.789f};
    TWriter writer;
    WriteSingleArray(writer, values);
    TReader reader(writer.TakeData());
    TSingleArray read;
    ReadSingleArray(reader, read);
    ASSERT_EQ(read.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(read[i], values[i]) << i;
        // -0.0f equals 0.0f in a comparison, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(read[i]), std::signbit(values[i])) << i;
    }
}

TEST(SingleArray, BadCountsRaiseWithoutAllocatingAndKeepTheArray)
{
    TSingleArray values{7.0f};
    // A count of 2^31 - 1 with one element behind it.
    TReader huge(Hex("04ffffff7f"
                     "0203"));
    // The count has to be checked before the array is sized, as 2^31 - 1 floats of four bytes
    // would take about 8 GB.
    EXPECT_THROW(ReadSingleArray(huge, values), EReadError);
    EXPECT_EQ(values, TSingleArray{7.0f});

    TReader negative(Hex("02ff"));
    try {
        ReadSingleArray(negative, values);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiger Eigenschaftswert"));
    }
    EXPECT_EQ(values, TSingleArray{7.0f});

    // A value beyond a 32-bit float is held at the largest one.
    TWriter writer;
    // The stream is built by hand because WriteSingleArray takes floats, which cannot hold 1e300.
    writer.WriteInteger(2);
    writer.WriteFloat(1e300);
    writer.WriteFloat(-1e300);
    TReader wide(writer.TakeData());
    ReadSingleArray(wide, values);
    EXPECT_EQ(values, (TSingleArray{FLT_MAX, -FLT_MAX}));
}
