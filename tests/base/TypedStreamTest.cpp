/*
 * Pins down the byte format shared by TWriter and TReader: a one-byte tag, then, for kinds that
 * carry data, a little-endian payload. Most tests either write through Written() and compare hex,
 * or feed hand-made hex to a TReader and check both the value and Position(). ReaderOver repeats a
 * check over memory, a random-access device and a sequential device, so a mistake in refilling
 * shows up as a difference between sources. RaisesReadError separates the two failures: SReadError
 * where the data ends too early, SInvalidPropertyValue where a tag, length or range is refused.
 * The device tests add the rules for flushing, failed writes and handing back read-ahead.
 */
#include "PixelHelpers.h"
#include "base/TypedStream.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <variant>
#include <vector>

#include "SequentialDevice.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the callback on a memory writer and returns what it produced. The writer lives only for
// this call, so the callback must not keep the reference.
QByteArray Written(const std::function<void(TWriter&)>& write)
{
    TWriter writer;
    write(writer);
    return writer.TakeData();
}

// Runs f and expects an EReadError with the given message.
template <typename F>
::testing::AssertionResult RaisesReadError(F&& f, QStringView message)
{
    // Only EReadError is caught. Another exception type passes through and fails the test under
    // its own name instead of being reported as a wrong message.
    try {
        f();
    } catch (const EReadError& e) {
        // The whole message must match, because it is what distinguishes data that is too short
        // from data that is malformed.
        if (e.Message() == message)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message " << e.Message().toStdString();
    }
    return ::testing::AssertionFailure() << "no read error";
}


// The same stream in the three reader forms: memory, random-access device, sequential device.
// Device readers get a tiny buffer so that values straddle refills.
enum class Source { Memory, Device, Sequential };
constexpr Source AllSources[] = {Source::Memory, Source::Device, Source::Sequential};

// Keeps a reader together with the device it reads from. The member order matters: reader is
// declared last and so destroyed first, while buffer and sequential still exist for it to return
// its read-ahead to.
struct ReaderOver {
    // buffer is initialised before copy and takes only its address here. The contents are first
    // needed in the constructor body, when copy has been built.
    explicit ReaderOver(const QByteArray& bytes, Source source, qsizetype bufferSize = 64)
        : buffer(const_cast<QByteArray*>(&copy)), copy(bytes), sequential(bytes)
    {
        // Opened for all three sources, though only the Device reader uses it; SequentialDevice is
        // handed over as constructed.
        buffer.open(QIODevice::ReadOnly);
        if (source == Source::Memory)
            reader = std::make_unique<TReader>(bytes);
        else if (source == Source::Device)
            reader = std::make_unique<TReader>(buffer, bufferSize);
        else
            reader = std::make_unique<TReader>(sequential, bufferSize);
    }
    QBuffer buffer;
    QByteArray copy;
    SequentialDevice sequential;
    std::unique_ptr<TReader> reader;
};

// Labels a source in failure messages, since the same check runs three times with the same bytes.
const char* Name(Source s)
{
    return s == Source::Memory ? "memory" : s == Source::Device ? "device" : "sequential";
}

} // namespace

TEST(TypedStream, IntegersTakeTheNarrowestWidth)
{
    struct Case {
        qint64 value;
        const char* bytes;
    };
    // The rows sit on both sides of each width limit: tag 02 holds one signed byte, 03 two, 04
    // four and 13 eight. 127 fits tag 02 as 7f, but 128 would read back as -128 there, so it
    // becomes 03 with 8000. Likewise 4278190080 is 0xff000000, which fits 32 bits only without a
    // sign and therefore takes eight bytes.
    const Case cases[] = {
        {0, "0200"},
        {-1, "02ff"},
        {-128, "0280"},
        {127, "027f"},
        {-129, "037fff"},
        {128, "038000"},
        {-32768, "030080"},
        {32767, "03ff7f"},
        {-32769, "04ff7fffff"},
        {32768, "0400800000"},
        {16777215, "04ffffff00"},
        {2147483647, "04ffffff7f"},
        {-2147483648LL, "0400000080"},
        {2147483648LL, "130000008000000000"},
        {-2147483649LL, "13ffffff7fffffffff"},
        {4278190080LL, "13000000ff00000000"},
        {std::numeric_limits<qint64>::min(), "130000000000000080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray bytes = Written([&](TWriter& w) { w.WriteInteger(c.value); });
        EXPECT_EQ(bytes.toHex(), QByteArray(c.bytes));

        // ReadInt64 must accept all four widths and sign-extend the narrow ones: 02ff is -1, not
        // 255.
        TReader wide(bytes);
        EXPECT_EQ(wide.ReadInt64(), c.value);
        EXPECT_EQ(wide.Position(), bytes.size());

        // ReadInteger is limited to 32 bits. A value beyond that raises the property error instead
        // of being cut: 2147483648 must not come back as -2147483648.
        TReader narrow(bytes);
        if (c.value >= std::numeric_limits<qint32>::min() && c.value <= std::numeric_limits<qint32>::max())
            EXPECT_EQ(narrow.ReadInteger(), c.value);
        else
            EXPECT_TRUE(RaisesReadError([&] { narrow.ReadInteger(); }, SInvalidPropertyValue));

        // Exact comparison works because each value in the table can be represented in a double,
        // including the 64-bit minimum, which is a power of two.
        TReader asFloat(bytes);
        EXPECT_EQ(asFloat.ReadFloat(), double(c.value));
    }
}

TEST(TypedStream, FloatsAreEightyBitExtended)
{
    struct Case {
        double value;
        const char* bytes;
    };
    // The payload is eight bytes of significand, with its leading 1 stored, then two bytes of sign
    // and exponent with a bias of 16383. For 100 = 1.5625 * 2^6 the significand starts with c8 and
    // the exponent is 16383 + 6 = 0x4005, stored as 0540. The smallest subnormal double, 2^-1074,
    // is an ordinary number here: 16383 - 1074 = 0x3bcd, stored as cd3b.
    const Case cases[] = {
        {1.0, "0000000000000080ff3f"},
        {double(float(-M_PI / 2)), "0000000000db0fc9ffbf"}, // a 32-bit float widened
        {-M_PI / 2, "00c06821a2da0fc9ffbf"},
        {100.0, "00000000000000c80540"},
        {0.0, "00000000000000000000"},
        {-0.0, "00000000000000000080"},
        {std::numeric_limits<double>::infinity(), "0000000000000080ff7f"},
        {std::numeric_limits<double>::denorm_min(), "0000000000000080cd3b"},
        {std::numeric_limits<double>::max(), "00f8fffffffffffffe43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray bytes = Written([&](TWriter& w) { w.WriteFloat(c.value); });
        EXPECT_EQ(bytes.toHex(), "05" + QByteArray(c.bytes));
        TReader reader(bytes);
        const double back = reader.ReadFloat();
        // Compares bits, since 0.0 == -0.0 would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value));
        // One tag byte and ten payload bytes, whatever the value.
        EXPECT_EQ(reader.Position(), 11);
    }
}

// Tests the narrowing conversion directly with encodings that TWriter does not produce from a
// double, because they carry more precision or range than a double has.
TEST(TypedStream, ExtendedValuesRoundToNearestDouble)
{
    struct Case {
        const char* bytes;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A normal double keeps 53 of the 64 significand bits, so 11 are dropped and one step of the
    // double is 0x0800. Low bytes 0004 mean 0x0400, exactly half a step, and go down to the even
    // 1.0. Low bytes 000c mean 0x0c00, one and a half steps, and go up to two: 1 + 2 * 2^-52 = 1 +
    // 2^-51. Subnormal results drop more bits, so the place of rounding moves with the exponent.
    const Case cases[] = {
        {"35c26821a2da0fc9ff3f", M_PI / 2},                   // full precision pi/2 rounds down
        {"0004000000000080ff3f", 1.0},                        // exact tie, even neighbour below
        {"000c000000000080ff3f", 1.0 + std::ldexp(1.0, -51)}, // exact tie, even neighbour above
        {"0000000000000080fe7f", inf},                        // beyond the double range
        {"fffffffffffffffffe43", inf},                        // rounds up past the largest double
        {"0000000000000080ff03", 0.0},                        // far below the smallest subnormal
        {"0000000000000080ccbb", -0.0},                       // half the smallest subnormal: tie to 0
        {"0000000000000080db3b", std::ldexp(1.0, -1060)},     // a subnormal double
        {"00000000000000e0ce3b", std::ldexp(1.0, -1072)},     // 3.5 * 2^-1074: tie, to 4 * 2^-1074
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QByteArray raw = Hex(c.bytes);
        const double value = Extended80::ToDouble(reinterpret_cast<const unsigned char*>(raw.constData()));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value));
    }
    // Encodings the x87 refuses read as NaN rather than as a number.
    for (const char* refused : {"0000000000000040ff3f", "0000000000000000ff7f", "0000000000000040ff7f"}) {
        // All three have the leading significand bit clear although the exponent is not zero: one
        // with an ordinary exponent, two with the highest one. Only isnan is checked, so the sign
        // and payload of the NaN stay open.
        const QByteArray raw = Hex(refused);
        EXPECT_TRUE(std::isnan(Extended80::ToDouble(reinterpret_cast<const unsigned char*>(raw.constData()))))
            << refused;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// On x86 the hardware's own conversions are an independent check of both directions.
TEST(TypedStream, ExtendedConversionMatchesTheFpu)
{
    // The comparison needs a long double in the x87 format with its 64-bit significand. A platform
    // where long double is something else stops at compile time instead of failing on random
    // values.
    static_assert(std::numeric_limits<long double>::digits == 64);
    // The seed is fixed and the standard defines this generator's output, so a failing value turns
    // up again on the next run.
    std::mt19937_64 random(20240611);

    for (int i = 0; i < 200000; ++i) {
        // Raw bit patterns reach subnormals, infinities and NaNs as well as ordinary numbers,
        // which a distribution over a numeric range would not.
        const double value = std::bit_cast<double>(random());
        unsigned char ours[10];
        Extended80::FromDouble(value, ours);
        const long double wide = value;
        unsigned char fpu[sizeof(long double)];
        std::memcpy(fpu, &wide, sizeof wide);
        // Only the first ten bytes hold the value. sizeof(long double) is larger on these
        // platforms, and the content of the padding is not defined.
        ASSERT_EQ(std::memcmp(ours, fpu, 10), 0) << std::hex << std::bit_cast<std::uint64_t>(value);
    }

    for (int i = 0; i < 400000; ++i) {
        std::uint64_t significand = random();
        int exponent;
        // Uniform exponents would land in a double's range only about 2046 times in 32768, so
        // three of the four cases aim at the interesting regions. Since 4 and the 3 used for ties
        // below have no common factor, each exponent case is also combined with exact ties.
        switch (i % 4) {
        case 0: exponent = int(random() % 0x8000); break;              // anywhere
        case 1: exponent = 16383 - 1023 + int(random() % 2047); break; // normal doubles
        case 2: exponent = 16383 - 1090 + int(random() % 80); break;   // subnormal doubles
        // Mixes exponent 0 with a range from 2^-1080 to 2^1019, which runs across the border
        // between subnormal and normal doubles.
        default: exponent = int(random() % 3) == 0 ? 0 : 16383 + int(random() % 2100) - 1080; break;
        }
        if (i % 3 == 0) {
            // Exact ties for every possible number of dropped bits.
            const int drop = 1 + int(random() % 64);
            // Clears the lowest drop bits, and the next line sets the highest of them, which
            // leaves exactly half a step. With drop = 3 the significand ends in binary 100. The
            // value 64 is handled separately because shifting a 64-bit number by 64 is undefined.
            significand &= ~((drop == 64 ? 0 : (~std::uint64_t(0) << drop)) ^ ~std::uint64_t(0));
            significand |= std::uint64_t(1) << (drop - 1);
        }
        // With exponent 0 the top bit stays as it came, so both forms of the tiniest numbers are
        // tried.
        if (exponent != 0)
            significand |= std::uint64_t(1) << 63; // unnormals are refused by the FPU (tested above)
        // Zero-filled at the full size of a long double, because the memcpy below also reads the
        // padding after the ten value bytes.
        unsigned char raw[sizeof(long double)] = {};
        qToLittleEndian<std::uint64_t>(significand, raw);
        // The exponent takes the low 15 bits and a random sign goes into bit 15.
        qToLittleEndian<std::uint16_t>(std::uint16_t(exponent | ((random() & 1) << 15)), raw + 8);
        long double wide;
        std::memcpy(&wide, raw, sizeof wide);
        const double fpu = double(wide);
        const double ours = Extended80::ToDouble(raw);
        // Compares bits again, so signed zeros and the payloads of NaNs must match the hardware
        // too.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(fpu))
            << std::hex << significand << " exp " << exponent;
    }
}
#endif

TEST(TypedStream, FloatReadsAnyIntegerTag)
{
    // A float property may have been stored as an integer. The payload keeps its sign: fe is -2,
    // and 0080 under tag 03 is -32768.
    EXPECT_EQ(TReader(Hex("02fe")).ReadFloat(), -2.0);
    EXPECT_EQ(TReader(Hex("030080")).ReadFloat(), -32768.0);
    EXPECT_EQ(TReader(Hex("0400000100")).ReadFloat(), 65536.0);
    EXPECT_EQ(TReader(Hex("13000000ff00000000")).ReadFloat(), 4278190080.0);
    // The conversion stops at numbers: a string is refused, not parsed.
    TReader text(Hex("060141"));
    EXPECT_TRUE(RaisesReadError([&] { text.ReadFloat(); }, SInvalidPropertyValue));
}

TEST(TypedStream, StringsChooseTheirTag)
{
    struct Case {
        QString text;
        QByteArray bytes;
        QString readBack;
    };
    const QByteArray x255(255, 'x');
    const QByteArray x256(256, 'x');
    // Text that is pure ASCII after replacement takes tag 06 with a one-byte length up to 255, or
    // 0c with a four-byte length from 256 on. Other text takes 14, UTF-8, whose length counts
    // bytes: Grüße has 5 characters but length 7. Replacement comes before the choice of tag, so Ж
    // is already '?' and gets 06, while ä😀 still contains ä and gets 14. readBack differs from
    // text where characters were replaced.
    const Case cases[] = {
        {u""_s, Hex("0600"), u""_s},
        {u"abc"_s, Hex("0603616263"), u"abc"_s},
        {QString::fromLatin1(x255), Hex("06ff") + x255, QString::fromLatin1(x255)},
        {QString::fromLatin1(x256), Hex("0c00010000") + x256, QString::fromLatin1(x256)},
        {u"ä"_s, Hex("1402000000c3a4"), u"ä"_s},
        {u"Grüße"_s, Hex("14070000004772c3bcc39f65"), u"Grüße"_s},
        {u"€"_s, Hex("1403000000e282ac"), u"€"_s},
        // Characters without a Windows-1252 byte become '?', a surrogate pair one '?'.
        {u"Ж"_s, Hex("06013f"), u"?"_s},
        {u"a😀b"_s, Hex("0603613f62"), u"a?b"_s},
        {u"ä😀"_s, Hex("1403000000c3a43f"), u"ä?"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const QByteArray bytes = Written([&](TWriter& w) { w.WriteString(c.text); });
        EXPECT_EQ(bytes.toHex(), c.bytes.toHex());
        // With the 64-byte buffer of ReaderOver the strings of 255 and 256 characters need several
        // refills, while the short ones fit in one.
        for (Source source : AllSources) {
            ReaderOver over(bytes, source);
            EXPECT_EQ(over.reader->ReadString(), c.readBack) << Name(source);
            EXPECT_EQ(over.reader->Position(), bytes.size()) << Name(source);
        }
    }
}

TEST(TypedStream, ReadsEveryStringForm)
{
    struct Case {
        const char* bytes;
        QString text;
    };
    // The length under tag 12 counts 16-bit units, not bytes: 02000000 is followed by four bytes.
    // In the other forms it counts bytes. Whatever the encoding, a character without a
    // Windows-1252 byte comes back as '?', one for a whole UTF-8 sequence, so d096 gives a single
    // '?'.
    const Case cases[] = {
        {"060180", u"€"_s},                       // short strings are Windows-1252
        {"0c01000000e4", u"ä"_s},                 // so are long strings
        {"1202000000e4006100", u"äa"_s},          // UTF-16
        {"1202000000163d01d8", u"??"_s},          // UTF-16: no Windows-1252 byte; a lone surrogate
        {"1402000000d096", u"?"_s},               // UTF-8 Cyrillic
        {"1404000000f09f9880", u"?"_s},           // UTF-8 outside the BMP
        {"1401000000ff", u"?"_s},                 // broken UTF-8
        {"1402000000c281", QString(QChar(0x81))}, // undefined Windows-1252 positions survive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QByteArray bytes = Hex(c.bytes);
        TReader reader(bytes);
        EXPECT_EQ(reader.ReadString(), c.text);
        EXPECT_EQ(reader.Position(), bytes.size());
    }
    // A number is not turned into text, unlike the integer that ReadFloat accepts.
    TReader integer(Hex("0201"));
    EXPECT_TRUE(RaisesReadError([&] { integer.ReadString(); }, SInvalidPropertyValue));
}

TEST(TypedStream, Characters)
{
    // A character is stored as a string of length one, with the same choice of tag. ReadChar in
    // turn takes the various string forms, here 14 and 0c, as long as the text has exactly one
    // character.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteChar(u'ä'); }).toHex(), "1402000000c3a4");
    EXPECT_EQ(Written([](TWriter& w) { w.WriteChar(u'A'); }).toHex(), "060141");
    EXPECT_EQ(TReader(Hex("1402000000c3a4")).ReadChar(), QChar(u'ä'));
    EXPECT_EQ(TReader(Hex("0c0100000041")).ReadChar(), QChar(u'A'));
    // Two characters, no character, and a tag that is not a string. Nothing is cut or filled up to
    // make a character.
    for (const char* refused : {"06026162", "0600", "0201"}) {
        TReader reader(Hex(refused));
        EXPECT_TRUE(RaisesReadError([&] { reader.ReadChar(); }, SInvalidPropertyValue)) << refused;
    }
}

TEST(TypedStream, BooleansConsumeOnlyTheTag)
{
    EXPECT_EQ(Written([](TWriter& w) {
                  w.WriteBoolean(true);
                  w.WriteBoolean(false);
              }).toHex(),
              "0908");
    // Read byte by byte: 09 is True, 08 is False, 02 is False at position 3, 09 is True, 03 is
    // False at position 5. A tag other than 09 counts as False and its payload is not skipped.
    TReader reader(Hex("0908020903"));
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_FALSE(reader.ReadBoolean());
    // An integer where a Boolean is expected reads as False; its payload byte (here the True
    // tag) is then the next value.
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(reader.Position(), 3);
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(reader.Position(), 5);
    // An unexpected tag gives False, but the end of the data is still an error.
    EXPECT_TRUE(RaisesReadError([&] { reader.ReadBoolean(); }, SReadError));
}

TEST(TypedStream, SkippingListsAndBlocksEndsOnTheNextValue)
{
    // Collects the position after each top-level value. The reader loop below must land on the
    // same positions, one SkipValue per entry.
    std::vector<qint64> ends;
    TWriter writer;
    // This outer list, with a nested list and a 300-byte block inside, is one value: a single skip
    // has to pass all of it.
    writer.WriteListBegin();
    writer.WriteInteger(5);
    writer.WriteString(u"ab");
    writer.WriteListBegin();
    writer.WriteBoolean(true);
    writer.WriteFloat(2.5);
    writer.WriteListEnd();
    writer.WriteBinary(QByteArray(300, 'b'));
    writer.WriteListEnd();
    ends.push_back(writer.Position());
    writer.WriteBinary(QByteArray(1000, 'p'));
    ends.push_back(writer.Position());
    writer.WriteValue(TValueType::vaWString);
    // The length 3 counts UTF-16 units, so 4 + 6 = 10 bytes follow the tag. The size is given
    // explicitly because the literal contains zero bytes.
    writer.Write(QByteArray("\x03\x00\x00\x00x\0y\0z\0", 10)); // UTF-16, which is only read
    ends.push_back(writer.Position());
    // One value for each remaining form. The last is a list end without a list, which SkipValue
    // must pass as a value of one byte and not take as the end of something larger.
    for (auto write : std::initializer_list<std::function<void()>>{
             [&] { writer.WriteInteger(70000); }, [&] { writer.WriteInteger(-300); },
             [&] { writer.WriteInteger(4278190080LL); }, [&] { writer.WriteFloat(1e300); },
             [&] { writer.WriteString(u"Größe"); }, [&] { writer.WriteString(QString(400, u'q')); },
             [&] { writer.WriteBoolean(false); }, [&] { writer.WriteListEnd(); }}) {
        write();
        ends.push_back(writer.Position());
    }
    writer.WriteInteger(42);
    const QByteArray bytes = writer.TakeData();

    for (Source source : AllSources) {
        SCOPED_TRACE(Name(source));
        // With a buffer of 100 bytes the 300- and 1000-byte blocks reach beyond what is loaded, so
        // the skip has to move on through the source itself.
        ReaderOver over(bytes, source, 100);
        for (qint64 end : ends) {
            over.reader->SkipValue();
            EXPECT_EQ(over.reader->Position(), end);
        }
        // Reading a real value afterwards shows that the reader's state, and not just its reported
        // position, is right.
        EXPECT_EQ(over.reader->ReadInteger(), 42);
        EXPECT_EQ(over.reader->Position(), bytes.size());
    }
}

TEST(TypedStream, SkippingDeepNestingNeedsNoStack)
{
    // A skip that called itself for each level would need a million nested calls here and overflow
    // the stack, so the nesting must be followed without recursion.
    const int depth = 1000000;
    TReader closed(QByteArray(depth, '\x01') + QByteArray(depth, '\x00') + Hex("0207"));
    closed.SkipValue();
    EXPECT_EQ(closed.ReadInteger(), 7);
    // The lists are never closed. The skip has to run to the end of the data and report that,
    // instead of accepting the end as a close.
    TReader open(QByteArray(depth, '\x01'));
    EXPECT_TRUE(RaisesReadError([&] { open.SkipValue(); }, SReadError));
}

TEST(TypedStream, SkippingRefusesUnknownTagsAndNegativeLengths)
{
    // The first five are tags that SkipValue does not know. The next four carry lengths with the
    // sign bit set, such as feffffff = -2; they have no payload either, yet the property error is
    // expected, so the sign is checked before the amount of data left. The last one hides unknown
    // tag 07 inside a list, after an integer.
    for (const char* bytes :
         {"07", "0b", "0d", "15", "ff", "0affffffff", "0c00000080", "12ffffffff", "14feffffff", "01020107"}) {
        TReader reader(Hex(bytes));
        EXPECT_TRUE(RaisesReadError([&] { reader.SkipValue(); }, SInvalidPropertyValue)) << bytes;
    }
}

TEST(TypedStream, BinaryAndRawBlocks)
{
    EXPECT_EQ(Written([](TWriter& w) { w.WriteBinary("ABC"); }).toHex(), "0a03000000414243");
    // A raw block is an integer length followed by bare bytes. An empty one is therefore just the
    // integer 0.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteRawBlock({}); }).toHex(), "0200");
    const QByteArray big(300, 'z');
    const QByteArray raw = Written([&](TWriter& w) {
        w.WriteRawBlock(big);
        w.WriteInteger(1);
    });
    // 300 is 0x012c, which takes the two-byte integer form: tag 03, then 2c01. The total is 3
    // bytes of length, 300 of data and 2 for the integer 1.
    EXPECT_EQ(raw.left(3).toHex(), "032c01");
    EXPECT_EQ(raw.size(), 3 + 300 + 2);

    for (Source source : AllSources) {
        SCOPED_TRACE(Name(source));
        // Adds a binary block of 1 + 4 + 3 = 8 bytes and then 0261, whose first byte is an integer
        // tag where a binary block is expected.
        ReaderOver over(raw + Hex("0a03000000414243") + Hex("0261"), source);
        EXPECT_EQ(over.reader->ReadRawBlock(), big);
        EXPECT_EQ(over.reader->ReadInteger(), 1);
        EXPECT_EQ(over.reader->ReadBinaryBlock(), QByteArray("ABC"));
        // A block whose first byte is not the binary tag is absent; that byte is consumed.
        EXPECT_EQ(over.reader->ReadBinaryBlock(), std::nullopt);
        // 8 bytes for the block ABC and 1 for the rejected tag. The payload byte 61 has not been
        // read yet.
        EXPECT_EQ(over.reader->Position(), raw.size() + 8 + 1);
        EXPECT_EQ(over.reader->ReadBoolean(), false); // the 'a' that followed
    }
}

TEST(TypedStream, ListsCheckTheirMarks)
{
    // EndOfList only looks at the next tag. After False the integer is still there to be read, and
    // after True the mark itself still has to be consumed with ReadListEnd.
    TReader reader(Hex("01020500"));
    reader.ReadListBegin();
    EXPECT_FALSE(reader.EndOfList());
    EXPECT_EQ(reader.ReadInteger(), 5);
    EXPECT_TRUE(reader.EndOfList());
    reader.ReadListEnd();
    TReader wrong(Hex("0205"));
    EXPECT_TRUE(RaisesReadError([&] { wrong.ReadListBegin(); }, SInvalidPropertyValue));
}

// Every value cut short raises the read error, whichever operation reads it.
TEST(TypedStream, TruncatedValuesRaiseTheReadError)
{
    struct Case {
        QByteArray bytes;
        std::function<void(TReader&)> read;
    };
    // Each entry is exactly one complete value with the call that reads it, since the loop below
    // tries all its shorter beginnings. In the nested list 01020501090000 the first 00 closes the
    // inner list and the second the outer one, so losing the last byte leaves the outer list open.
    const std::vector<Case> cases = {
        {Hex("027f"), [](TReader& r) { r.ReadInteger(); }},
        {Hex("03ff7f"), [](TReader& r) { r.ReadInteger(); }},
        {Hex("04ffffff7f"), [](TReader& r) { r.ReadInteger(); }},
        {Hex("13000000ff00000000"), [](TReader& r) { r.ReadInt64(); }},
        {Hex("050000000000000080ff3f"), [](TReader& r) { r.ReadFloat(); }},
        {Hex("04ffffff7f"), [](TReader& r) { r.ReadFloat(); }},
        {Hex("0603616263"), [](TReader& r) { r.ReadString(); }},
        {Hex("0c03000000616263"), [](TReader& r) { r.ReadString(); }},
        {Hex("1402000000c3a4"), [](TReader& r) { r.ReadString(); }},
        {Hex("1201000000e400"), [](TReader& r) { r.ReadString(); }},
        {Hex("0a03000000414243"), [](TReader& r) { r.ReadBinaryBlock(); }},
        {Hex("0203616263"), [](TReader& r) { r.ReadRawBlock(); }},
        {Hex("0a03000000414243"), [](TReader& r) { r.SkipValue(); }},
        {Hex("01020501090000"), [](TReader& r) { r.SkipValue(); }},
        {Hex("09"), [](TReader& r) { r.ReadBoolean(); }},
    };
    for (const Case& c : cases) {
        // cut runs from 0, where even the tag is missing, to one byte short of the full value.
        // 0603616263 is tried with 0 to 4 bytes.
        for (qsizetype cut = 0; cut < c.bytes.size(); ++cut) {
            for (Source source : AllSources) {
                SCOPED_TRACE(c.bytes.left(cut).toHex().toStdString() + " " + Name(source));
                ReaderOver over(c.bytes.left(cut), source);
                EXPECT_TRUE(RaisesReadError([&] { c.read(*over.reader); }, SReadError));
            }
        }
        // And the whole value reads.
        ReaderOver over(c.bytes, Source::Memory);
        // Guards against entries that fail for another reason: the complete bytes must read
        // without an error and leave nothing over.
        c.read(*over.reader);
        EXPECT_EQ(over.reader->Position(), c.bytes.size());
    }
}

// Lengths from the data are checked against what remains before anything is allocated.
TEST(TypedStream, HostileLengthsAreRefused)
{
    struct Case {
        const char* bytes;
        std::function<void(TReader&)> read;
        QStringView message;
    };
    // A length that is too large gives SReadError, a negative one SInvalidPropertyValue. Under tag
    // 12 the length 7fffffff means twice as many bytes, more than 32 bits can hold with a sign.
    // The raw block length 130000000001000000 is 2^32: cut to 32 bits it would be 0 and pass for
    // an empty block. The last row puts the oversized block inside a list.
    const std::vector<Case> cases = {
        {"0cffffff7f41", [](TReader& r) { r.ReadString(); }, SReadError},
        {"14ffffff7f41", [](TReader& r) { r.ReadString(); }, SReadError},
        {"12ffffff7f4100", [](TReader& r) { r.ReadString(); }, SReadError},
        {"0cffffffff41", [](TReader& r) { r.ReadString(); }, SInvalidPropertyValue},
        {"1400000080", [](TReader& r) { r.ReadString(); }, SInvalidPropertyValue},
        {"0affffff7f01", [](TReader& r) { r.ReadBinaryBlock(); }, SReadError},
        {"0afeffffff01", [](TReader& r) { r.ReadBinaryBlock(); }, SInvalidPropertyValue},
        {"13ffffffffffffff7f01", [](TReader& r) { r.ReadRawBlock(); }, SReadError},
        {"130000000001000000", [](TReader& r) { r.ReadRawBlock(); }, SReadError},
        {"02ff01", [](TReader& r) { r.ReadRawBlock(); }, SInvalidPropertyValue},
        {"0affffff7f01", [](TReader& r) { r.SkipValue(); }, SReadError},
        {"12ffffff7f01", [](TReader& r) { r.SkipValue(); }, SReadError},
        {"0102010affffff7f", [](TReader& r) { r.SkipValue(); }, SReadError},
    };
    for (const Case& c : cases) {
        for (Source source : AllSources) {
            SCOPED_TRACE(std::string(c.bytes) + " " + Name(source));
            ReaderOver over(Hex(c.bytes), source);
            EXPECT_TRUE(RaisesReadError([&] { c.read(*over.reader); }, c.message));
        }
    }
}

TEST(TypedStream, DeviceWriterMatchesMemoryWriter)
{
    auto writeAll = [](TWriter& w) {
        // The loop begins with an empty string and an empty block and grows far beyond the 64-byte
        // buffer, to 637 characters ü and 539 raw bytes. The integers change sign on the way, from
        // -100000 to 288031.
        for (int i = 0; i < 50; ++i) {
            w.WriteInteger(i * 7919 - 100000);
            w.WriteString(QString(i * 13, u'ü'));
            w.WriteFloat(i / 3.0);
            w.WriteRawBlock(QByteArray(i * 11, char(i)));
            w.WriteBoolean(i & 1);
        }
    };
    const QByteArray expected = Written(writeAll);

    // Three bytes already stand before the start, to show that the writer begins at the device's
    // position and leaves earlier content alone.
    QByteArray target("pre");
    QBuffer device(&target);
    device.open(QIODevice::ReadWrite);
    device.seek(3);
    {
        TWriter writer(device, 64);
        // Position() counts from the start of the device, not from the start of the typed part. It
        // also includes bytes that are still in the buffer, as the check before the flush shows.
        EXPECT_EQ(writer.Position(), 3);
        writeAll(writer);
        EXPECT_EQ(writer.Position(), 3 + expected.size());
        // Needed before anyone writes to the device directly. Otherwise SIDE would land in front
        // of bytes that are still in the writer's buffer.
        writer.FlushBuffer();
        EXPECT_EQ(device.pos(), 3 + expected.size());
        // Side data after the typed part goes straight onto the device.
        device.write("SIDE");
    }
    // Compared after the writer is gone, so its end must not add or repeat anything.
    EXPECT_EQ(target, "pre" + expected + "SIDE");
}

TEST(TypedStream, RefusedWritesRaiseTheWriteError)
{
    QByteArray target;
    QBuffer device(&target);
    device.open(QIODevice::ReadOnly);
    TWriter writer(device, 64);
    // The five bytes of this string fit in the 64-byte buffer, so the refusal does not show until
    // the flush.
    writer.WriteString(u"abc");
    try {
        writer.FlushBuffer();
        ADD_FAILURE() << "no write error";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), SWriteError);
    }
    // 1000 bytes do not fit in the buffer, so this call must reach the device and report the error
    // itself.
    EXPECT_THROW(writer.Write(QByteArray(1000, 'x')), EWriteError);
}

TEST(TypedStream, EveryDeviceWriterReportsAFailedWrite)
{
    // A plain file on a full disk (its own buffer takes the bytes; the disk refuses them later)
    // and a device that refuses every write.
    const struct {
        const char* name;
        // A factory, because each of the three situations below needs a fresh device without the
        // error state of the one before.
        std::function<std::unique_ptr<QIODevice>()> open;
    } devices[] = {
        {"file on a full disk",
         [] {
             // On Linux this device can be opened for writing but reports a full disk once data
             // arrives. QFile buffers as well, so emptying only the writer's own buffer would not
             // reveal the error.
             auto f = std::make_unique<QFile>(QStringLiteral("/dev/full"));
             EXPECT_TRUE(f->open(QIODevice::WriteOnly));
             return std::unique_ptr<QIODevice>(std::move(f));
         }},
        {"read-only buffer",
         [] {
             auto b = std::make_unique<QBuffer>();
             b->open(QIODevice::ReadOnly);
             return std::unique_ptr<QIODevice>(std::move(b));
         }},
    };
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        // An explicit flush raises.
        {
            auto device = d.open();
            TWriter writer(*device);
            writer.WriteString(u"Etikett");
            // The writer ends right after this, outside any try block, so a second error raised at
            // its end would fail the test.
            EXPECT_THROW(writer.FlushBuffer(), EWriteError);
        }
        // A writer left to its end raises there: the caller learns of it all the same.
        {
            auto device = d.open();
            // The error has to come from the writer's destructor. Destructors are noexcept by
            // default, and an exception leaving one of those ends the program, so TWriter's must
            // explicitly allow it.
            bool raised = false;
            try {
                TWriter writer(*device);
                writer.WriteString(u"Etikett");
            } catch (const EWriteError& e) {
                raised = true;
                EXPECT_EQ(e.Message(), SWriteError);
            }
            EXPECT_TRUE(raised);
        }
        // A write abandoned by another error reports that error, not the failed flush.
        {
            auto device = d.open();
            try {
                TWriter writer(*device);
                writer.WriteString(u"Etikett");
                // The writer is now destroyed while this exception is on its way. A second
                // exception leaving its destructor would call std::terminate, so the failed flush
                // has to stay silent here.
                throw std::runtime_error("abgebrochen");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "abgebrochen");
            }
        }
    }
}

TEST(TypedStream, DeviceReaderLeavesTheDeviceAfterTheLastValue)
{
    TWriter writer;
    for (int i = 0; i < 200; ++i) {
        writer.WriteInteger(i * 1000);
        writer.WriteString(u"Etikett");
    }
    writer.WriteRawBlock(QByteArray(5000, 'r'));
    writer.WriteInteger(9);
    const QByteArray typed = writer.TakeData();
    // Places the typed part between other data, as a device reader finds it when it handles only
    // one section of a file.
    const QByteArray file = "HDR" + typed + "SIDE";

    QByteArray copy = file;
    QBuffer random(&copy);
    random.open(QIODevice::ReadOnly);
    random.seek(3);
    SequentialDevice sequential(file);
    // A sequential device cannot seek, so the header is read away instead.
    sequential.read(3);
    for (QIODevice* device : {static_cast<QIODevice*>(&random), static_cast<QIODevice*>(&sequential)}) {
        SCOPED_TRACE(device->isSequential() ? "sequential" : "random");
        // A sequential QIODevice has no position of its own and reports 0, so Position() counts
        // from where the reader started. On the random-access buffer it includes the three header
        // bytes.
        const qint64 start = device->isSequential() ? 0 : 3;
        {
            // The 100-byte buffer will have loaded some of SIDE by the last value. The inner scope
            // ends the reader, which must return those bytes before the device is read directly.
            TReader reader(*device, 100);
            for (int i = 0; i < 200; ++i) {
                ASSERT_EQ(reader.ReadInteger(), i * 1000);
                ASSERT_EQ(reader.ReadString(), u"Etikett");
            }
            EXPECT_EQ(reader.ReadRawBlock(), QByteArray(5000, 'r'));
            EXPECT_EQ(reader.ReadInteger(), 9);
            EXPECT_EQ(reader.Position(), start + typed.size());
        }
        // Asks for more than the four bytes expected, so anything returned twice or left over
        // would show up.
        EXPECT_EQ(device->read(10), "SIDE");
    }

    // Reading can go on after the read-ahead was given back.
    random.seek(3);
    TReader reader(random, 100);
    EXPECT_EQ(reader.ReadInteger(), 0);
    reader.FlushBuffer();
    // The integer 0 takes two bytes, so after the header the device must stand at 3 + 2 = 5,
    // although up to 100 bytes had been loaded.
    EXPECT_EQ(random.pos(), 5);
    EXPECT_EQ(reader.ReadString(), u"Etikett");
    // The string takes a tag, a length byte and seven characters: 5 + 9 = 14. Position() stays
    // right across the flush.
    EXPECT_EQ(reader.Position(), 14);
}

// Random sequences of every kind of value come back unchanged from all reader forms.
TEST(TypedStream, RandomValuesRoundTrip)
{
    using Value = std::variant<qint64, double, bool, QString, QByteArray>;
    std::mt19937_64 random(7);
    // Each of these characters has a Windows-1252 byte, so writing replaces none of them. The
    // first ten are ASCII, which the string case below relies on.
    const QString alphabet = u"abcXYZ 019äöüÄÖÜß€„“–"_s;
    std::vector<Value> values;
    // Kept beside the values because the variant cannot tell a raw block from a binary block; both
    // hold a QByteArray.
    std::vector<int> kinds; // 0 int, 1 float, 2 bool, 3 string, 4 raw block, 5 binary block
    for (int i = 0; i < 20000; ++i) {
        const int kind = int(random() % 6);
        kinds.push_back(kind);
        switch (kind) {
        // The random shift of 0 to 63 bits spreads the values over all four integer widths.
        // Without it nearly every number would need eight bytes.
        case 0: values.emplace_back(qint64(random()) >> (random() % 64)); break;
        case 1:
            // Every other index goes through float first, which adds widened floats along with
            // many zeros and infinities.
            values.emplace_back(i % 2 ? double(float(std::bit_cast<double>(random())))
                                      : std::bit_cast<double>(random()));
            break;
        case 2: values.emplace_back(bool(random() & 1)); break;
        case 3: {
            QString text;
            // Every fiftieth index allows up to 699 characters, enough to pass the limit of 255
            // for the short tag. The others stay below 40.
            const int length = int(random() % (i % 50 == 0 ? 700 : 40));
            // Strings drawn only from the ten ASCII characters use the plain tags; the rest mostly
            // use UTF-8.
            const bool ascii = random() % 2;
            for (int k = 0; k < length; ++k)
                text += alphabet[int(random() % (ascii ? 10 : alphabet.size()))];
            values.emplace_back(text);
            break;
        }
        default: values.emplace_back(QByteArray(int(random() % 400), char(random()))); break;
        }
    }
    TWriter writer;
    for (size_t i = 0; i < values.size(); ++i) {
        switch (kinds[i]) {
        case 0: writer.WriteInteger(std::get<qint64>(values[i])); break;
        case 1: writer.WriteFloat(std::get<double>(values[i])); break;
        case 2: writer.WriteBoolean(std::get<bool>(values[i])); break;
        case 3: writer.WriteString(std::get<QString>(values[i])); break;
        case 4: writer.WriteRawBlock(std::get<QByteArray>(values[i])); break;
        default: writer.WriteBinary(std::get<QByteArray>(values[i])); break;
        }
    }
    const QByteArray bytes = writer.TakeData();

    for (Source source : AllSources) {
        SCOPED_TRACE(Name(source));
        // 333 bytes is no multiple of a value size, so the refills cut into values at ever new
        // places.
        ReaderOver over(bytes, source, 333);
        TReader& reader = *over.reader;
        for (size_t i = 0; i < values.size(); ++i) {
            switch (kinds[i]) {
            case 0: ASSERT_EQ(reader.ReadInt64(), std::get<qint64>(values[i])) << i; break;
            case 1: {
                const double expected = std::get<double>(values[i]);
                const double got = reader.ReadFloat();
                // NaN is not equal to itself, and its payload is not required to survive. All
                // other values must come back bit for bit.
                if (std::isnan(expected))
                    ASSERT_TRUE(std::isnan(got)) << i;
                else
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected)) << i;
                break;
            }
            case 2: ASSERT_EQ(reader.ReadBoolean(), std::get<bool>(values[i])) << i; break;
            case 3: ASSERT_EQ(reader.ReadString(), std::get<QString>(values[i])) << i; break;
            case 4: ASSERT_EQ(reader.ReadRawBlock(), std::get<QByteArray>(values[i])) << i; break;
            default: ASSERT_EQ(reader.ReadBinaryBlock(), std::get<QByteArray>(values[i])) << i; break;
            }
        }
        EXPECT_EQ(reader.Position(), bytes.size());
        // With all values consumed, even looking at the next tag raises the read error.
        EXPECT_TRUE(RaisesReadError([&] { reader.NextValue(); }, SReadError));
    }
}
