#include "datasources/TimeCodeStuff.h"

#include <gtest/gtest.h>

TEST(TimeCode, Formats)
{
    struct Case {
        int value;
        int format;
        int digits;
        bool fixed;
        const char* text;
    };
    const Case cases[] = {
        {1234, 0, 0, false, "1234"},
        {1234, 0, 6, false, "001234"},
        {6330, 1, 0, false, "6330"},
        {-5, 1, 3, false, "000"},
        {6330, 2, 0, false, "106"},
        {89, 2, 0, false, "1"},
        {90, 2, 0, false, "2"},
        {29, 2, 3, false, "000"},
        {6330, 3, 0, false, "105:30"},
        {6330, 3, 0, true, "105:30"},
        {330, 3, 0, false, "05:30"},
        {330, 3, 0, true, "005:30"},
        {6330, 4, 0, false, "1:45:30"},
        {6330, 4, 0, true, "01:45:30"},
        {6330, 5, 0, false, "01:45:30"},
        {42330, 5, 0, false, "11:45:30"},
        {6359, 6, 0, false, "1:45"},
        {6359, 6, 0, true, "01:45"},
        {6359, 7, 0, false, "01:45"},
        {120, 8, 0, false, "120"},
        {6330, 8, 5, false, "06330"},
        {6330, 9, 0, false, "105:30"},
        {6330, 10, 0, false, "1:45:30"},
        {6330, 11, 0, false, "01:45:30"},
        {0, 4, 0, false, "0:00:00"},
        {59, 3, 0, false, "00:59"},
        {6330, 12, 0, false, ""},
        // Far beyond 65535 minutes: the split still holds.
        {4000000, 3, 0, false, "66666:40"},
        {2147483647, 4, 0, false, "596523:14:07"},
        {2147483647, 2, 0, false, "35791394"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeCode(c.value, c.format, c.digits, c.fixed), c.text)
            << c.value << " format " << c.format << " digits " << c.digits << " fixed " << c.fixed;
}

TEST(TimeCode, FramesAndFormatsWithoutFrames)
{
    EXPECT_EQ(FormatTimeCodeFrames(6330, 11, 0, false), "01:45:30.??");
    EXPECT_EQ(FormatTimeCodeFrames(6330, 8, 5, false), "06330.??");
    EXPECT_EQ(FormatTimeCodeFrames(6330, 9, 0, true), "105:30.??");
    EXPECT_EQ(FormatTimeCodeFrames(6330, 5, 0, false), "01:45:30");
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 1, 3, 4, 5, 12};
    for (int format = 0; format <= 12; ++format)
        EXPECT_EQ(TimeCodeWithoutFrames(format), expected[format]) << format;
}
