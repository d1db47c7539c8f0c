/*
 * Converts between day-count values and calendar dates, and writes partial dates as text. The
 * conversions split a value into whole days from 30 December 1899 and a time of day in
 * milliseconds. The text functions depend on a short date format copied at the start of the unit;
 * a counter pairs starts with ends, and PartialDateToStr makes the first start itself if needed.
 */
#include "base/MyDate.h"

#include "base/Basics.h"

#include <QDate>

#include <cmath>

namespace {

int StartCount = 0;
QString ShortDateFormat;

constexpr qint64 MSecsPerDay = 86400000;
const QDate DateTimeEpoch(1899, 12, 30);

bool InYearRange(const QDate& d)
{
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

} // namespace

bool DateTimeValueToDate(double value, int& year, int& month, int& day, int& msecOfDay)
{
    // 1 January 1 to 31 December 9999.
    if (!std::isfinite(value) || value < -693594.0 || value >= 2958466.0)
        return false;
    qint64 days = qint64(std::trunc(value));
    qint64 ms = qint64(std::nearbyint(std::fabs(value - double(days)) * double(MSecsPerDay)));
    // The fraction can round up to a whole day: 1.999999999999 gives 86400000 ms, which becomes
    // midnight of day 2.
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        days += value < 0 ? -1 : 1;
    }
    const QDate date = DateTimeEpoch.addDays(days);
    // Checked again because that carry can lead from the last day of 9999 into the year 10000.
    if (!InYearRange(date))
        return false;
    year = date.year();
    month = date.month();
    day = date.day();
    msecOfDay = int(ms);
    return true;
}

double DateToDateTimeValue(int year, int month, int day, int msecOfDay)
{
    const qint64 days = DateTimeEpoch.daysTo(QDate(year, month, day));
    const double fraction = double(msecOfDay) / double(MSecsPerDay);
    // Before the epoch the time is subtracted, so that its size still counts forward from
    // midnight: day -1 at 6:00 is -1.25.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime DateTimeValueToQDateTime(double value)
{
    int y = 0, m = 0, d = 0, ms = 0;
    if (!DateTimeValueToDate(value, y, m, d, ms))
        return QDateTime();
    return QDateTime(QDate(y, m, d), QTime::fromMSecsSinceStartOfDay(ms));
}

double QDateTimeToValue(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    return DateToDateTimeValue(d.year(), d.month(), d.day(), local.time().msecsSinceStartOfDay());
}

double NowDateTimeValue()
{
    return QDateTimeToValue(QDateTime::currentDateTime());
}

void InitializeMyDate()
{
    // Later calls still raise the counter, so the format is kept until FinalizeMyDate has been
    // called as often.
    if (StartCount++ > 0)
        return;
    ShortDateFormat = FormatSettings.ShortDateFormat;
    FormatSettings.TwoDigitYearCenturyWindow = 50;
}

void FinalizeMyDate()
{
    // The test for 0 keeps a surplus call from making the counter negative.
    if (StartCount == 0 || --StartCount > 0)
        return;
    ShortDateFormat.clear();
}

QString PartialDateToStr(TPartialDate date, bool shortMonth)
{
    if (date.ToInteger() == 0)
        return QString();
    if (StartCount == 0)
        InitializeMyDate();
    const QString year = QString::number(date.Year);
    if (date.Month < 1 || date.Month > 12)
        return year;
    // QDate has no year 0; such a date never has a valid day.
    if (date.Day > 0 && date.Year > 0 && QDate::isValid(date.Year, date.Month, date.Day))
        return FormatSettings.Locale.toString(QDate(date.Year, date.Month, date.Day), ShortDateFormat);
    // An impossible day, such as 31 February, also gets here and is left out of the text.
    QString month = FormatSettings.LongMonthNames.value(date.Month - 1);
    if (shortMonth)
        month.truncate(3);
    return month + u' ' + year;
}

QString PartialDateRangeToStr(TPartialDate from, TPartialDate to, bool shortMonth)
{
    if (from == to)
        return PartialDateToStr(from, shortMonth);
    return PartialDateToStr(from, shortMonth) + u'-' + PartialDateToStr(to, shortMonth);
}
