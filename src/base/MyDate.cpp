#include "base/MyDate.h"

#include "base/Basics.h"

#include <QDate>

namespace {

int StartCount = 0;
QString ShortDateFormat;

} // namespace

void InitializeMyDate()
{
    if (StartCount++ > 0)
        return;
    ShortDateFormat = FormatSettings.ShortDateFormat;
    FormatSettings.TwoDigitYearCenturyWindow = 50;
}

void FinalizeMyDate()
{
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
