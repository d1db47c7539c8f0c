/*
 * Checks how dates with an unknown day or month are stored and turned into text. The fixture first
 * sets German formats and then starts the date unit, which takes over the short date format at
 * that moment. Plain storage needs neither and is tested without the fixture.
 */
#include "base/MyDate.h"

#include "BaseTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TPartialDate Date(int day, int month, int year)
{
    return {std::uint8_t(day), std::uint8_t(month), std::uint16_t(year)};
}

// German formats and a freshly started date unit.
class PartialDates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The locale has to stand before the unit starts, because the unit keeps the format it
        // finds.
        FGerman = std::make_unique<TLocaleGuard>(TLocaleGuard::German());
        InitializeMyDate();
    }
    void TearDown() override
    {
        // Taken down in reverse order: the unit first, then the locale.
        FinalizeMyDate();
        FGerman.reset();
    }

private:
    std::unique_ptr<TLocaleGuard> FGerman;
};

} // namespace

TEST(PartialDate, StoredAsOneFourByteValue)
{
    const TPartialDate d = Date(31, 2, 1999);
    // The year fills the upper half, then month and day: 0x07CF is 1999, 0x02 is February, 0x1F is
    // 31. A day the month lacks is stored unchanged.
    EXPECT_EQ(d.ToInteger(), 0x07CF021Fu);
    EXPECT_EQ(TPartialDate::FromInteger(0x07CF021Fu), d);
    EXPECT_NE(Date(1, 2, 1999), Date(1, 3, 1999));
}

TEST_F(PartialDates, Texts)
{
    ASSERT_EQ(FormatSettings.ShortDateFormat, "dd.MM.yyyy");
    struct Case {
        int day, month, year;
        bool shortMonth;
        const char* expected;
    };
    // An impossible day leaves month and year, an impossible month the year alone; 1900 was no
    // leap year.
    const Case cases[] = {
        {0, 3, 1999, false, "März 1999"},
        {0, 3, 1999, true, "Mär 1999"},
        {31, 2, 1999, false, "Februar 1999"},
        {31, 2, 1999, true, "Feb 1999"},
        {0, 0, 1999, false, "1999"},
        {0, 13, 1999, false, "1999"},
        {0, 0, 0, false, ""},
        {29, 2, 2000, false, "29.02.2000"},
        {29, 2, 1900, false, "Februar 1900"},
        {29, 2, 2004, true, "29.02.2004"},
        {1, 1, 1999, false, "01.01.1999"},
        {5, 13, 1999, false, "1999"},
        {5, 0, 1999, false, "1999"},
        {31, 12, 99, false, "31.12.0099"},
        {1, 5, 0, false, "Mai 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartialDateToStr(Date(c.day, c.month, c.year), c.shortMonth), QString::fromUtf8(c.expected))
            << c.day << "." << c.month << "." << c.year;
}

TEST_F(PartialDates, Ranges)
{
    EXPECT_EQ(PartialDateRangeToStr(Date(0, 3, 1999), Date(0, 3, 1999), false), QString::fromUtf8("März 1999"));
    EXPECT_EQ(PartialDateRangeToStr(Date(0, 3, 1999), Date(1, 4, 1999), true),
              QString::fromUtf8("Mär 1999-01.04.1999"));
    EXPECT_EQ(PartialDateRangeToStr(Date(0, 0, 1998), Date(0, 0, 1999), false), "1998-1999");
    // An empty start still leaves the hyphen.
    EXPECT_EQ(PartialDateRangeToStr(Date(0, 0, 0), Date(0, 0, 1999), false), "-1999");
}

TEST_F(PartialDates, UnitKeepsTheFormatOfItsStart)
{
    EXPECT_EQ(FormatSettings.TwoDigitYearCenturyWindow, 50);
    FormatSettings.ShortDateFormat = "yyyy-MM-dd";
    EXPECT_EQ(PartialDateToStr(Date(29, 2, 2000), false), "29.02.2000");
}
