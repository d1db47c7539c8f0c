#include "text/AutoText.h"

#include "base/Basics.h"

#include <QDate>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

std::array<TAutoTextCounter, 4> AutoTextCounters = {};
double AutoTextPrintTime = 0;
double AutoTextPrintDate = 0;
std::int32_t AutoTextCopies = 0;

namespace {

constexpr qint64 MSecsPerDay = 86400000;
constexpr char16_t EmDash = 0x2014; // byte 0x97 of Windows-1252

std::int32_t UniformRandom(std::int32_t range)
{
    return range > 0 ? std::int32_t(QRandomGenerator::global()->bounded(range)) : 0;
}

bool IsDigitAt(const QString& t, qsizetype i)
{
    return i < t.size() && IsDigit(t[i]);
}

// Value of the digits from position i on; i moves behind them. More digits than an integer
// holds give 0, as a number that cannot be read does.
qint64 ReadDigits(const QString& t, qsizetype& i)
{
    qint64 value = 0;
    bool tooLarge = false;
    while (IsDigitAt(t, i)) {
        if (!tooLarge) {
            value = value * 10 + (t[i].unicode() - u'0');
            tooLarge = value > 2147483647;
        }
        ++i;
    }
    return tooLarge ? 0 : value;
}

// A text read as a decimal integer: blanks before it, an optional sign, digits to the end, within
// the 32-bit range; 0 when it is no such number.
qint64 OffsetValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return 0;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return 0;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 2147483648LL)
            return 0;
    }
    if (negative)
        value = -value;
    return value >= -2147483648LL && value <= 2147483647 ? value : 0;
}

// Decimal text with at least the given number of digits, zero-filled after the sign.
QString ZeroFilled(qint64 value, int digits)
{
    QString plain = QString::number(value < 0 ? -value : value);
    if (plain.size() < digits)
        plain.prepend(QString(digits - plain.size(), u'0'));
    return value < 0 ? u'-' + plain : plain;
}

QString TwoDigits(int value)
{
    return ZeroFilled(value, 2);
}

QChar TimeSeparator()
{
    for (const QChar c : std::as_const(FormatSettings.ShortTimeFormat))
        if (!c.isLetter() && c != u'\'')
            return c;
    return u':';
}

QChar DateSeparator()
{
    return FormatSettings.DateSeparator.isNull() ? QChar(u'.') : FormatSettings.DateSeparator;
}

struct TDateParts {
    QDate Date;
    qint64 MSecs = 0;
};

std::optional<TDateParts> DecodeValue(double value)
{
    int y = 0, m = 0, d = 0, ms = 0;
    if (!DateTimeValueToDate(value, y, m, d, ms))
        return std::nullopt;
    return TDateParts{QDate(y, m, d), ms};
}

bool InYearRange(const QDate& d)
{
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

// Shifts a date by months and years, each keeping the day of the month but lowering it to the
// last day of a shorter month; nothing when the result leaves the years 1 to 9999.
std::optional<QDate> ShiftMonthsYears(const QDate& date, qint64 months, qint64 years)
{
    if (!InYearRange(date) || std::llabs(months) > 12 * 10000 || std::llabs(years) > 10000)
        return std::nullopt;
    const QDate byMonths = date.addMonths(int(months));
    if (!InYearRange(byMonths))
        return std::nullopt;
    const QDate result = byMonths.addYears(int(years));
    if (!InYearRange(result))
        return std::nullopt;
    return result;
}

// A reader gets the text and the position of the placeholder's "{"; on success it gives the
// output and the position behind the closing "}".
struct TPlaceholder {
    QString Output;
    qsizetype End = 0;
};

// {#[A-D[S|E]][2-9]} with an optional offset "+n" or "-n" before the "}".
std::optional<TPlaceholder> ReadCounter(const QString& t, qsizetype brace)
{
    qsizetype i = brace + 2;
    int counter = 0;
    bool hasLetter = false;
    char16_t which = 0; // 0 current, 'S' start, 'E' end
    int digits = 0;
    if (i < t.size() && t[i] >= u'A' && t[i] <= u'D') {
        counter = t[i].unicode() - u'A';
        hasLetter = true;
        ++i;
    }
    if (hasLetter && i < t.size() && (t[i] == u'S' || t[i] == u'E')) {
        which = t[i].unicode();
        ++i;
    }
    if (i < t.size() && t[i] >= u'2' && t[i] <= u'9') {
        digits = t[i].unicode() - u'0';
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    qint64 offset = 0;
    qsizetype close = i;
    if (t[i] == u'+' || t[i] == u'-') {
        close = t.indexOf(u'}', i + 1);
        if (close < 0)
            return std::nullopt;
        offset = OffsetValue(QStringView(t).mid(i + 1, close - i - 1));
        if (t[i] == u'-')
            offset = -offset;
    } else if (t[i] != u'}')
        return std::nullopt;

    const TAutoTextCounter& c = AutoTextCounters[size_t(counter)];
    if (which == u'E' && c.End == AutoTextNoEnd)
        return TPlaceholder{QString(QChar(EmDash)), close + 1};
    const qint64 value = which == u'S' ? c.Start : which == u'E' ? c.End : c.Current;
    // Shown in 64 bits: a large offset never turns the number round to the other sign.
    return TPlaceholder{ZeroFilled(value + offset, digits), close + 1};
}

// {?n} or {?0n}, n from 1 to 9.
std::optional<TPlaceholder> ReadRandom(const QString& t, qsizetype brace)
{
    qsizetype i = brace + 2;
    bool zeros = false;
    if (i < t.size() && t[i] == u'0') {
        zeros = true;
        ++i;
    }
    if (i >= t.size() || t[i] < u'1' || t[i] > u'9')
        return std::nullopt;
    const int n = t[i].unicode() - u'0';
    ++i;
    if (i >= t.size() || t[i] != u'}')
        return std::nullopt;
    std::int32_t range = 1;
    for (int k = 0; k < n; ++k)
        range *= 10;
    std::int32_t value = AutoTextRandom(range);
    if (value < 0 || value >= range) // a foreign generator out of bounds
        value = 0;
    return TPlaceholder{zeros ? ZeroFilled(value, n) : QString::number(value), i + 1};
}

// The letters, literal characters and offsets of a date or time placeholder. Letters are of three
// units (day, month, year or hour, minute, second); an offset belongs to the unit of the letter
// or offset just before it.
class TFormatReader {
public:
    qint64 Offsets[3] = {0, 0, 0};

    void Letter(int unit)
    {
        FItems.push_back({unit, QChar()});
        FLastUnit = unit;
    }
    void Literal(QChar c)
    {
        FItems.push_back({-1, c});
        FLastUnit = -1;
    }
    // Reads "+" or "-" and the digits after it at position i as an offset of the last unit; false
    // when no letter or offset came just before. i moves behind the digits.
    bool Offset(const QString& t, qsizetype& i)
    {
        if (FLastUnit < 0)
            return false;
        const bool negative = t[i] == u'-';
        ++i;
        const qint64 v = ReadDigits(t, i);
        Offsets[FLastUnit] = negative ? -v : v;
        return true;
    }
    // The literal characters, and for every run of letters of one unit field(unit, run length).
    template <typename Field>
    QString Format(Field field) const
    {
        QString out;
        for (size_t k = 0; k < FItems.size();) {
            if (FItems[k].Unit < 0) {
                out += FItems[k].Literal;
                ++k;
                continue;
            }
            size_t run = k + 1;
            while (run < FItems.size() && FItems[run].Unit == FItems[k].Unit)
                ++run;
            out += field(FItems[k].Unit, int(run - k));
            k = run;
        }
        return out;
    }

private:
    struct TItem {
        int Unit; // -1 for a literal character
        QChar Literal;
    };
    std::vector<TItem> FItems;
    int FLastUnit = -1;
};

// Reads a date or time placeholder's characters up to "}" with the reader; char handles one
// character at position i (it may move i on) and answers false for one that is not allowed.
template <typename Char>
std::optional<qsizetype> ReadFormat(const QString& t, qsizetype i, Char handleChar)
{
    for (; i < t.size(); ++i) {
        if (t[i] == u'}')
            return i + 1;
        if (!handleChar(i))
            return std::nullopt;
    }
    return std::nullopt;
}

// {&…} and {%…}: a date in letters T, M, J with offsets.
std::optional<TPlaceholder> ReadDate(const QString& t, qsizetype brace, double source)
{
    const std::optional<TDateParts> base = DecodeValue(source);
    if (t[brace + 2] == u'}') {
        if (!base)
            return std::nullopt;
        return TPlaceholder{FormatSettings.Locale.toString(base->Date, FormatSettings.ShortDateFormat), brace + 3};
    }
    TFormatReader reader; // units 0 days, 1 months, 2 years
    const std::optional<qsizetype> end = ReadFormat(t, brace + 2, [&](qsizetype& i) {
        const QChar c = t[i];
        const int unit = QStringView(u"TMJ").indexOf(c.toUpper());
        if (unit >= 0)
            reader.Letter(unit);
        else if (c == u' ' || c == u'.' || c == u'|' || c == u'/')
            reader.Literal(c);
        else if (c == u'\\')
            reader.Literal(DateSeparator());
        else if (c == EmDash || (c == u'-' && !IsDigitAt(t, i + 1)))
            reader.Literal(u'-');
        else if (c == u'+' || c == u'-') {
            if (!reader.Offset(t, i))
                return false;
            --i; // the loop steps on
        } else
            return false;
        return true;
    });
    if (!end || !base)
        return std::nullopt;
    const std::optional<QDate> shifted =
        ShiftMonthsYears(base->Date.addDays(reader.Offsets[0]), reader.Offsets[1], reader.Offsets[2]);
    if (!shifted)
        return std::nullopt;
    const QDate date = *shifted;
    const QLocale& locale = FormatSettings.Locale;
    const QString output = reader.Format([&](int unit, int n) -> QString {
        switch (unit) {
        case 0:
            if (n == 1)
                return QString::number(date.day());
            if (n == 2)
                return TwoDigits(date.day());
            if (n == 3)
                return locale.standaloneDayName(date.dayOfWeek(), QLocale::ShortFormat);
            if (n == 4)
                return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            return locale.toString(date, n == 5 ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat);
        case 1:
            if (n == 1)
                return QString::number(date.month());
            if (n == 2)
                return TwoDigits(date.month());
            return (n == 3 ? FormatSettings.ShortMonthNames : FormatSettings.LongMonthNames).value(date.month() - 1);
        default: return n <= 2 ? TwoDigits(date.year() % 100) : ZeroFilled(date.year(), 4);
        }
    });
    return TPlaceholder{output, *end};
}

// {!…}: the print time in letters H, M, S with offsets.
std::optional<TPlaceholder> ReadTime(const QString& t, qsizetype brace)
{
    const std::optional<TDateParts> base = DecodeValue(AutoTextPrintTime);
    if (t[brace + 2] == u'}') {
        if (!base)
            return std::nullopt;
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(base->MSecs));
        return TPlaceholder{FormatSettings.Locale.toString(time, FormatSettings.ShortTimeFormat), brace + 3};
    }
    TFormatReader reader; // units 0 hours, 1 minutes, 2 seconds
    const std::optional<qsizetype> end = ReadFormat(t, brace + 2, [&](qsizetype& i) {
        const QChar c = t[i];
        const int unit = QStringView(u"HMS").indexOf(c.toUpper());
        if (unit >= 0)
            reader.Letter(unit);
        else if (c == u' ' || c == u'\\' || c == u'|' || c == u':' || c == u'/')
            reader.Literal(c);
        else if (c == u';')
            reader.Literal(TimeSeparator());
        else if (c == u'-' && !IsDigitAt(t, i + 1))
            reader.Literal(u'-');
        else if ((c == u'+' || c == u'-') && IsDigitAt(t, i + 1)) {
            if (!reader.Offset(t, i))
                return false;
            --i;
        } else
            return false;
        return true;
    });
    if (!end || !base)
        return std::nullopt;
    // Only the time of day is shown, so the shift is taken modulo one day.
    qint64 ms = base->MSecs + reader.Offsets[0] * 3600000 + reader.Offsets[1] * 60000 + reader.Offsets[2] * 1000;
    ms %= MSecsPerDay;
    if (ms < 0)
        ms += MSecsPerDay;
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    const QString output = reader.Format([&](int unit, int n) -> QString {
        const int v = unit == 0 ? time.hour() : unit == 1 ? time.minute() : time.second();
        return n == 1 ? QString::number(v) : TwoDigits(v);
    });
    return TPlaceholder{output, *end};
}

// {/…} and {\…}: the ISO calendar week with W and J letters.
std::optional<TPlaceholder> ReadWeek(const QString& t, qsizetype brace, double source)
{
    const std::optional<TDateParts> base = DecodeValue(source);
    if (t[brace + 2] == u'}') {
        if (!base)
            return std::nullopt;
        int weekYear = 0;
        const int week = base->Date.weekNumber(&weekYear);
        return TPlaceholder{TwoDigits(week) + u'/' + TwoDigits(weekYear), brace + 3};
    }
    int weekLetters = 0, yearLetters = 0;
    qsizetype firstWeek = -1, firstYear = -1;
    QString separator;
    TFormatReader reader; // units 0 weeks, 1 years; only the offsets are used
    const std::optional<qsizetype> end = ReadFormat(t, brace + 2, [&](qsizetype& i) {
        const QChar c = t[i];
        const int unit = QStringView(u"WJ").indexOf(c.toUpper());
        if (unit == 0 && weekLetters++ == 0)
            firstWeek = i;
        if (unit == 1 && yearLetters++ == 0)
            firstYear = i;
        if (unit >= 0)
            reader.Letter(unit);
        else if (c == u' ' || c == u'/' || c == u'|') {
            separator = c;
            reader.Literal(c);
        } else if (c == u'-' && !IsDigitAt(t, i + 1)) {
            separator += u'-';
            reader.Literal(c);
        } else if ((c == u'+' || c == u'-') && IsDigitAt(t, i + 1)) {
            if (!reader.Offset(t, i))
                return false;
            --i;
        } else
            return false;
        return true;
    });
    if (!end || weekLetters == 0 || !base)
        return std::nullopt;
    const std::optional<QDate> shifted =
        ShiftMonthsYears(base->Date.addDays(7 * reader.Offsets[0]), 0, reader.Offsets[1]);
    if (!shifted)
        return std::nullopt;
    const QDate date = *shifted;
    int weekYear = 0;
    const int week = date.weekNumber(&weekYear);
    const QString yearPart = yearLetters == 0 ? QString()
        : yearLetters >= 3                    ? QString::number(weekYear)
                                              : QString::number(weekYear % 100);
    const bool yearFirst = yearLetters > 0 && firstYear < firstWeek;
    QString output;
    if (weekLetters >= 3)
        output = yearFirst ? yearPart + separator : separator + (yearLetters > 0 ? QString::number(week) : QString());
    else {
        const QString weekPart = weekLetters == 1 ? QString::number(week) : TwoDigits(week);
        output = yearFirst ? yearPart + separator + weekPart : weekPart + separator + yearPart;
    }
    return TPlaceholder{output, *end};
}

std::optional<TPlaceholder> ReadPlaceholder(const QString& t, qsizetype brace)
{
    switch (t[brace + 1].unicode()) {
    case u'#': return ReadCounter(t, brace);
    case u'?': return ReadRandom(t, brace);
    case u'&': return ReadDate(t, brace, AutoTextNow());
    case u'%': return ReadDate(t, brace, AutoTextPrintDate);
    case u'!': return ReadTime(t, brace);
    case u'/': return ReadWeek(t, brace, AutoTextNow());
    case u'\\': return ReadWeek(t, brace, AutoTextPrintDate);
    default: return std::nullopt;
    }
}

bool IsKindChar(QChar c)
{
    return QStringView(u"!#%&/?\\").contains(c);
}

} // namespace

double (*AutoTextNow)() = NowDateTimeValue;
std::int32_t (*AutoTextRandom)(std::int32_t range) = UniformRandom;

QString ExpandAutoText(const QString& text)
{
    qsizetype i = text.indexOf(u'{');
    if (i < 0 || i >= text.size() - 2)
        return text;
    QString result = text.left(i);
    while (i < text.size()) {
        if (text[i] == u'{' && i + 2 < text.size()) {
            if (const std::optional<TPlaceholder> p = ReadPlaceholder(text, i)) {
                result += p->Output;
                i = p->End;
                continue;
            }
        }
        result += text[i];
        ++i;
    }
    return result;
}

void AdvanceAutoTextCounters()
{
    for (TAutoTextCounter& c : AutoTextCounters) {
        if (c.Step == 0)
            continue;
        qint64 value = qint64(c.Current) + c.Step;
        if (c.End != AutoTextNoEnd && ((c.Step > 0 && value > c.End) || (c.Step < 0 && value < c.End)))
            value = c.Start;
        // Beyond the 32-bit range a counter without end starts again, as one with an end does.
        if (value > 2147483647 || value < -2147483648LL)
            value = c.Start;
        c.Current = std::int32_t(value);
    }
}

bool CounterStepPassesEnd(std::int32_t start, std::int32_t step, std::int32_t end)
{
    if (step == 0 || end == 0 || end == AutoTextNoEnd)
        return false;
    const qint64 first = qint64(start) + step;
    return step > 0 ? first > end : first < end;
}

bool FindAutoTextAtCaret(const QString& text, int selStart, int selLength, int& start, int& length)
{
    if (text.isEmpty() || selStart < 0 || selStart > text.size())
        return false;
    selLength = std::clamp(selLength, 0, int(text.size()) - selStart);
    qsizetype open = -1, close = -1;
    if (selLength > 0) {
        const QStringView sel = QStringView(text).mid(selStart, selLength);
        const bool hasOpen = sel.contains(u'{'), hasClose = sel.contains(u'}');
        if (sel.size() >= 2 && sel.front() == u'{' && sel.back() == u'}' && sel.count(u'{') == 1
            && sel.count(u'}') == 1) {
            open = selStart;
            close = selStart + selLength - 1;
        } else if (hasOpen && hasClose)
            return false;
        else {
            // Like a caret at the first selected character, whose "{" counts.
            open = text.lastIndexOf(u'{', selStart);
            close = text.indexOf(u'}', selStart);
        }
    } else {
        open = selStart > 0 ? text.lastIndexOf(u'{', selStart - 1) : -1;
        close = text.indexOf(u'}', selStart);
    }
    if (open < 0 || close < 0 || close <= open)
        return false;
    const QStringView inner = QStringView(text).mid(open + 1, close - open - 1);
    if (inner.contains(u'{') || inner.contains(u'}') || inner.isEmpty() || !IsKindChar(inner.front()))
        return false;
    start = int(open) + 1;
    length = int(close - open) + 1;
    return true;
}

bool FindAutoTextAtCaret(const QTextEdit* edit, int& start, int& length)
{
    const QTextCursor cursor = edit->textCursor();
    return FindAutoTextAtCaret(edit->toPlainText(), cursor.selectionStart(),
                               cursor.selectionEnd() - cursor.selectionStart(), start, length);
}

bool FindAutoTextAtCaret(const QPlainTextEdit* edit, int& start, int& length)
{
    const QTextCursor cursor = edit->textCursor();
    return FindAutoTextAtCaret(edit->toPlainText(), cursor.selectionStart(),
                               cursor.selectionEnd() - cursor.selectionStart(), start, length);
}
