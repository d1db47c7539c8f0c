#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteSurvivesRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = CodePage::FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(CodePage::ToCp1252(text), all);
}

TEST(CodePage, KnownCharacters)
{
    struct Case { unsigned char byte; char16_t ch; };
    const Case cases[] = {
        {0x41, u'A'}, {0xE4, u'ä'}, {0xD7, u'×'}, {0xD8, u'Ø'}, {0x80, u'€'},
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
