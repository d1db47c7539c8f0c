// The German number format of every input and display.
#include "base/GermanNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace GermanNumbers {

// The static is built once, on the first call, and shared by all later ones. Without
// OmitGroupSeparator this locale would write 1234 as "1.234".
const QLocale& Locale()
{
    static const QLocale german = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return german;
}

// Drops the sign, cuts the exact expansion after precision decimals and lets the cut-off digits
// decide whether the last kept place goes up by one. precision must not be negative, as it is cast
// to an unsigned size; Format clamps it first.
void RoundedDigits(double value, int precision, std::string& whole, std::string& fraction)
{
    // Every double has a finite decimal expansion: up to 309 whole digits and 1074 decimals.
    char buffer[1500];
    // 309 whole digits, the point and 1074 decimals are 1384 characters, so the buffer is large
    // enough. Infinity would come out as a word, not digits; Format replaces such values with 0
    // before calling.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 1074);
    const std::string exact(buffer, result.ec == std::errc() ? result.ptr : buffer);
    const std::size_t point = exact.find('.');
    whole = exact.substr(0, point);
    if (whole.empty())
        whole = "0";
    const std::string decimals = point == std::string::npos ? std::string() : exact.substr(point + 1);
    fraction = decimals.substr(0, std::min<std::size_t>(std::size_t(precision), decimals.size()));
    fraction.resize(std::size_t(precision), '0');
    const std::string rest =
        decimals.size() > std::size_t(precision) ? decimals.substr(std::size_t(precision)) : std::string();
    bool up = false;
    // With two decimals, 0.125 leaves exactly a half after "12" and stays 0.12, because 2 is even,
    // while 0.375 goes from "37" to 0.38. 2.675 is stored slightly below that number, so its rest
    // starts with 4 and it becomes 2.67.
    if (!rest.empty() && rest[0] >= '5') {
        const bool beyondHalf = rest[0] > '5' || rest.find_first_not_of('0', 1) != std::string::npos;
        const char last = precision > 0 ? fraction.back() : whole.back();
        up = beyondHalf || (last - '0') % 2 == 1;
    }
    if (!up)
        return;
    // Whole digits and decimals are joined so that a carry can cross the comma. 9.96 with one
    // decimal gives "99", which turns into "00" and then "100", split again into "10" and "0".
    std::string digits = whole + fraction;
    int i = int(digits.size()) - 1;
    for (; i >= 0 && digits[std::size_t(i)] == '9'; --i)
        digits[std::size_t(i)] = '0';
    if (i >= 0)
        ++digits[std::size_t(i)];
    else
        digits.insert(digits.begin(), '1');
    whole = digits.substr(0, digits.size() - std::size_t(precision));
    fraction = digits.substr(digits.size() - std::size_t(precision));
}

namespace {

QString Grouped(QString digits)
{
    // Works from the right so that earlier insertions do not shift later positions: "1234567"
    // becomes "1234.567", then "1.234.567". Stopping at 0 keeps "123" from getting a leading
    // point.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, GroupPoint);
    return digits;
}

} // namespace

QString Format(double value, int decimals, bool grouped)
{
    decimals = std::clamp(decimals, 0, 15);
    if (!std::isfinite(value))
        value = 0;
    std::string wholeDigits, fractionDigits;
    RoundedDigits(value, decimals, wholeDigits, fractionDigits);
    QString whole = QString::fromStdString(wholeDigits);
    const QString fraction = QString::fromStdString(fractionDigits);
    // Tested on the rounded digits, not on the value: -0.04 with one decimal is "0,0" without a
    // minus sign.
    const bool zero = whole.count(u'0') == whole.size() && fraction.count(u'0') == fraction.size();
    QString text = value < 0 && !zero ? QStringLiteral("-") : QString();
    text += grouped ? Grouped(whole) : whole;
    if (decimals > 0)
        text += DecimalComma + fraction;
    return text;
}

QString FormatInt(long long value, bool grouped)
{
    // The negation is done unsigned because the smallest long long has no positive counterpart in
    // its own type.
    const QString digits = QString::number(value < 0 ? -(unsigned long long)value : (unsigned long long)value);
    return (value < 0 ? QStringLiteral("-") : QString()) + (grouped ? Grouped(digits) : digits);
}

bool Parse(QStringView text, double& value)
{
    text = text.trimmed();
    std::string plain;
    plain.reserve(std::size_t(text.size()));
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        plain += char(text[i++].unicode());
    bool digits = false, comma = false;
    // Copies the number into plain in the form from_chars reads, so "1.234,5" becomes "1234.5". A
    // point after the comma or a second comma ends the loop and is refused below as leftover text.
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            plain += char(c.unicode());
            digits = true;
        } else if (c == GroupPoint && !comma) {
            continue;
        } else if (c == DecimalComma && !comma) {
            comma = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    // An exponent: "e", an optional sign, at least one digit.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            plain += char(text[i++].unicode());
        const qsizetype first = i;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            plain += char(text[i].unicode());
        if (i == first)
            return false;
    }
    if (i != text.size())
        return false;
    // from_chars does not look at the C library's locale; it takes no "+" sign.
    const char* first = plain.c_str() + (plain[0] == '+' ? 1 : 0);
    const char* last = plain.c_str() + plain.size();
    double v = 0;
    const auto result = std::from_chars(first, last, v, std::chars_format::general);
    // A number outside the range of double, such as "1e999", fails here, and value keeps its old
    // content.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace GermanNumbers
