#pragma once
// MyDate: date-time values, and partial dates of the video data, whose day or month may be
// unknown.
//
// A date-time value counts days since 30 December 1899 at midnight, local time; the fraction is
// the time of day (for negative values the fraction counts forward from the day's midnight as
// well, so -1.25 is 29 December 1899, 6:00).
#include <QDateTime>
#include <QString>

#include <cstdint>

// Conversions of date-time values. A value outside the years 1 to 9999 or not finite gives
// false, or an invalid QDateTime.
bool DateTimeValueToDate(double value, int& year, int& month, int& day, int& msecOfDay);
double DateToDateTimeValue(int year, int month, int day, int msecOfDay = 0);
QDateTime DateTimeValueToQDateTime(double value);
// A valid QDateTime in local time as a date-time value (to the millisecond).
double QDateTimeToValue(const QDateTime& dateTime);
// The local clock now.
double NowDateTimeValue();

// Day (0 = not given), month (0 = not given) and year, stored as one 4-byte value: day in the
// lowest byte, then month, then the 16-bit year. Two partial dates are equal when all four
// bytes are.
struct TPartialDate {
    std::uint8_t Day = 0;
    std::uint8_t Month = 0;
    std::uint16_t Year = 0;

    std::uint32_t ToInteger() const
    {
        return std::uint32_t(Day) | (std::uint32_t(Month) << 8) | (std::uint32_t(Year) << 16);
    }
    static TPartialDate FromInteger(std::uint32_t value)
    {
        return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint16_t(value >> 16)};
    }
    friend bool operator==(const TPartialDate&, const TPartialDate&) = default;
};

// Start of the date unit: keeps the locale's short date format for PartialDateToStr and reads
// two-digit years within 50 years of today. A second call does nothing; PartialDateToStr starts
// the unit itself when nobody did.
void InitializeMyDate();
void FinalizeMyDate();

// Text of a partial date: empty for an all-zero value; the year alone without day and month (or
// with a month outside 1 to 12); the full date in the short date format when the day exists in
// that month and year; otherwise the month's name (its first three letters with shortMonth), a
// blank and the year.
QString PartialDateToStr(TPartialDate date, bool shortMonth);
// The first date's text, "-" and the second date's text when the two differ; else the one date.
QString PartialDateRangeToStr(TPartialDate from, TPartialDate to, bool shortMonth);
