// The font record and the float array of the central unit, byte for byte.
#include "base/ZentralRecords.h"

#include "TestSupport.h"

#include <cfloat>
#include <cmath>

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

TEST(FontRecord, WritesNameSizeColourAndStyle)
{
    // "Arial" as a short string, 10 as 8 bits, the colour as 32 bits, then the style: True, False
    // for bold alone; with underline the four bits as one 8-bit Integer in the same two bytes.
    for (const auto& [style, hex] : {std::pair<int, const char*>{fsBold, "0908"}, {fsBold | fsUnderline, "0205"}}) {
        TFontDesc font;
        font.Name = QStringLiteral("Arial");
        font.Size = 10;
        font.Color = 0xFF0000; // blue
        font.Style = style;
        TWriter writer;
        WriteFont(writer, font);
        EXPECT_EQ(writer.TakeData(),
                  Hex("0605417269616c"
                      "020a"
                      "040000ff00")
                      + Hex(hex))
            << hex;
    }
}

TEST(FontRecord, ReadsEveryIntegerWidthAndReplacesTheStyle)
{
    // Size as 16 bits and colour (red) as 16 bits, as other writers stored them; italic.
    const QByteArray stored = Hex("060f54696d6573204e657720526f6d616e"
                                  "030c00"
                                  "03ff00"
                                  "08"
                                  "09");
    TReader reader(stored);
    TFontDesc font;
    font.Style = fsUnderline | fsStrikeOut;
    ReadFont(reader, font);
    EXPECT_EQ(font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.Size, 12);
    EXPECT_EQ(font.Color, 0x0000FF);
    EXPECT_EQ(font.Style, fsItalic);
    EXPECT_EQ(reader.Position(), stored.size());

    // A round trip keeps everything, strike-out too.
    TFontDesc umlaut{QStringLiteral("Bäckerschrift"), 72, 0x123456, fsBold | fsItalic | fsStrikeOut};
    TWriter writer;
    WriteFont(writer, umlaut);
    TReader back(writer.TakeData());
    TFontDesc read;
    ReadFont(back, read);
    EXPECT_EQ(read, umlaut);
}

TEST(FontRecord, CutShortOrWrongKindRaisesAndLeavesTheFont)
{
    TFontDesc font{QStringLiteral("Alt"), 9, 0, fsBold};
    const TFontDesc before = font;
    for (const char* hex : {"0605417269616c020a", "0605417269616c060141", ""}) {
        TReader reader(Hex(hex));
        EXPECT_THROW(ReadFont(reader, font), EReadError) << hex;
        EXPECT_EQ(font, before) << hex;
    }
}

TEST(FontRecord, StyleAlone)
{
    struct TCase {
        int Style;
        const char* Hex;
    };
    for (const TCase& c :
         {TCase{0, "0808"}, TCase{fsItalic, "0809"}, TCase{fsItalic | fsUnderline, "0206"}, TCase{fsStrikeOut, "0208"},
          TCase{fsBold | fsItalic | fsUnderline | fsStrikeOut, "020f"}, TCase{fsBold | 0x70, "0908"}}) {
        TWriter writer;
        WriteFontStyle(writer, c.Style);
        const QByteArray bytes = writer.TakeData();
        EXPECT_EQ(bytes, Hex(c.Hex)) << c.Hex;
        TReader reader(bytes);
        int style = 0x40;
        ReadFontStyle(reader, style);
        EXPECT_EQ(style, c.Style & 15) << c.Hex;
        EXPECT_EQ(reader.Position(), 2);
    }
    // A damaged Integer keeps only the four bits; any other tag reads as the Booleans did.
    for (const auto& [hex, style] : {std::pair<const char*, int>{"02ff", 15}, {"0009", fsItalic}, {"0908", fsBold}}) {
        TReader reader(Hex(hex));
        int read = 0;
        ReadFontStyle(reader, read);
        EXPECT_EQ(read, style) << hex;
    }
}

TEST(SingleArray, WritesCountThenExtendedFloats)
{
    TWriter writer;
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
        EXPECT_EQ(std::signbit(read[i]), std::signbit(values[i])) << i;
    }
}

TEST(SingleArray, BadCountsRaiseWithoutAllocatingAndKeepTheArray)
{
    TSingleArray values{7.0f};
    // A count of 2^31 - 1 with one element behind it.
    TReader huge(Hex("04ffffff7f"
                     "0203"));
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
    writer.WriteInteger(2);
    writer.WriteFloat(1e300);
    writer.WriteFloat(-1e300);
    TReader wide(writer.TakeData());
    ReadSingleArray(wide, values);
    EXPECT_EQ(values, (TSingleArray{FLT_MAX, -FLT_MAX}));
}
