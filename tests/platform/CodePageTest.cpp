/*
 * Checks the conversions between Unicode text and the single-byte code pages Windows-1252 and 850.
 * The bytes 0 to 255 go through the string functions and must come back unchanged, one character
 * per byte. Tables of chosen characters then pin the mapping itself, since a round trip would not
 * notice two bytes that had swapped their characters. A character without a byte gives -1 from the
 * single-character functions and a question mark from the string functions.
 */
#include "platform/codepage/CodePage.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

QByteArray AllBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

} // namespace

TEST(CodePage, EveryByteSurvivesRoundTrip)
{
    const QByteArray all = AllBytes();
    const QString text = CodePage::FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(CodePage::ToCp1252(text), all);
}

TEST(CodePage, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t ch;
    };
    // Windows-1252 leaves 0x81 and 0x9D undefined; they map to the control characters of the same
    // number, so that they too survive a round trip.
    const Case cases[] = {
        {0x41, u'A'}, {0xE4, u'ä'}, {0xD7, u'×'}, {0xD8, u'Ø'},           {0x80, u'€'},
        {0x84, u'„'}, {0x93, u'“'}, {0x96, u'–'}, {0x81, char16_t(0x81)}, {0x9D, char16_t(0x9D)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePage::Cp1252ToUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(CodePage::UnicodeToCp1252(c.ch), int(c.byte)) << int(c.byte);
    }
}

TEST(CodePage, UnmappableBecomesQuestionMark)
{
    EXPECT_EQ(CodePage::ToCp1252(u"a\u0416b\u00FF"), QByteArray("a?b\xFF"));
    EXPECT_EQ(CodePage::UnicodeToCp1252(0x0416), -1);
}

TEST(CodePage850, EveryByteSurvivesRoundTrip)
{
    const QByteArray all = AllBytes();
    const QString text = CodePage::FromCp850(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(CodePage::ToCp850(text), all);
    // The 256 bytes give 256 different characters.
    QSet<QChar> distinct(text.begin(), text.end());
    EXPECT_EQ(distinct.size(), 256);
}

TEST(CodePage850, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t ch;
    };
    const Case cases[] = {
        {0x41, u'A'}, {0x81, u'ü'}, {0x84, u'ä'},      {0x8E, u'Ä'}, {0x94, u'ö'}, {0x99, u'Ö'},
        {0x9A, u'Ü'}, {0xE1, u'ß'}, {0x82, u'é'},      {0x9F, u'ƒ'}, {0xD5, u'ı'}, {0xF5, u'§'},
        {0xF8, u'°'}, {0xE6, u'µ'}, {0xFF, u'\u00A0'}, {0xC4, u'─'}, {0xDB, u'█'}, {0xFE, u'■'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePage::Cp850ToUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(CodePage::UnicodeToCp850(c.ch), int(c.byte)) << int(c.byte);
    }
}

TEST(CodePage850, EveryLatin1SignHasAByte)
{
    for (char16_t ch = 0xA0; ch <= 0xFF; ++ch) {
        const int b = CodePage::UnicodeToCp850(ch);
        // The assertion also catches -1 and leaves the test before the cast below would turn it
        // into byte 255.
        ASSERT_GE(b, 0x80) << int(ch);
        EXPECT_EQ(CodePage::Cp850ToUnicode(static_cast<unsigned char>(b)), ch);
    }
}

TEST(CodePage850, UnmappableBecomesQuestionMark)
{
    // The euro sign and the C1 controls that carry undefined Windows-1252 bytes have no byte.
    EXPECT_EQ(CodePage::UnicodeToCp850(0x20AC), -1);
    EXPECT_EQ(CodePage::UnicodeToCp850(0x0081), -1);
    // The expected bytes are split into two literals because a hex escape takes every hex digit
    // that follows: "\xE1e" would be one escape.
    EXPECT_EQ(CodePage::ToCp850(u"Grüße \u20AC5"),
              QByteArray("Gr\x81\xE1"
                         "e ?5"));
}
