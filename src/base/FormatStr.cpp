/*
 * Walks the format text once from left to right, copying plain characters and turning each
 * placeholder into text made from the value list. FormatStr parses the placeholder and picks the
 * value, while the helpers before it test the value's type and write numbers. Types are strict: an
 * integer is refused where a floating-point value is wanted and the other way round. A mismatch, a
 * missing value or an unknown type letter ends the call with EConvertError, and the text built so
 * far is lost.
 */
#include "base/FormatStr.h"

#include <QMetaType>
#include <QRegularExpression>

#include <cmath>

namespace {

[[noreturn]] void InvalidFormat(const QString& format)
{
    throw EConvertError(QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument").arg(format));
}

bool IsInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

bool IsFloat(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool IsText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QChar
        || value.typeId() == QMetaType::QByteArray;
}

// Digits with the locale's group separator after every third digit from the right.
QString GroupDigits(const QString& digits, const QLocale& locale)
{
    QString out;
    const QString separator = locale.groupSeparator();
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // n - i digits are still to come, and a separator goes in where that is a multiple of
        // three: in "1234567" before i = 1 (6 left) and i = 4 (3 left). i > 0 keeps "123" from
        // starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

QString FixedText(double value, int precision, bool grouped, const QLocale& locale)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
    const QString plain = QString::number(std::fabs(value), 'f', precision);
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    if (grouped)
        whole = GroupDigits(whole, locale);
    QString text = whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    // Zero is judged on the rounded text, not on the value: -0.004 with two decimals gives "0.00",
    // whose three zeros plus the dot equal its length of 4, so no minus is put before it.
    const bool zero = plain.count(QLatin1Char('0')) + (dot < 0 ? 0 : 1) == plain.size();
    if (std::signbit(value) && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

// "-d.dddE+ddd" with precision significant digits (at most 18) and at least three exponent digits.
QString ScientificText(double value, int precision, const QLocale& locale)
{
    if (!std::isfinite(value))
        return FixedText(value, 0, false, locale);
    precision = std::clamp(precision, 1, 18);
    // One digit stands before the dot, hence precision - 1 decimals: 12345.678 with precision 4
    // gives "1.235E+04" and leaves as "1,235E+004" with a decimal comma.
    QString text = QString::number(value, 'E', precision - 1);
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const QChar sign = exponent[0] == QLatin1Char('-') ? QLatin1Char('-') : QLatin1Char('+');
    if (exponent[0] == QLatin1Char('-') || exponent[0] == QLatin1Char('+'))
        exponent.remove(0, 1);
    while (exponent.size() < 3)
        exponent.prepend(QLatin1Char('0'));
    mantissa.replace(QLatin1Char('.'), locale.decimalPoint());
    return mantissa + QLatin1Char('E') + sign + exponent;
}

// The shortest form with precision significant digits: fixed, or scientific when the value has
// more whole digits than the precision or lies below 0.00001; trailing zeros dropped.
QString GeneralText(double value, int precision, const QLocale& locale)
{
    if (!std::isfinite(value))
        return FixedText(value, 0, false, locale);
    precision = std::clamp(precision, 1, 18);
    // Zero is below the 1e-5 limit further down and would otherwise come out as "0E0".
    if (value == 0)
        return QStringLiteral("0");
    // The exponent is read from the rounded form: 999.9 with precision 3 gives "1.00e+03", so
    // exponent 3 reaches the precision and the result is "1E3" instead of a fixed text with four
    // whole digits.
    QString text = QString::number(value, 'e', precision - 1); // d.ddde+xx
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    const int exponent = text.mid(e + 1).toInt();
    // Cuts zeros only behind a dot; a whole number such as "1200" must keep its own.
    auto trim = [](QString s) {
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s;
    };
    if (exponent >= precision || std::fabs(value) < 1e-5) {
        QString mantissa = trim(text.left(e));
        mantissa.replace(QLatin1Char('.'), locale.decimalPoint());
        return mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    // The decimals are what the whole digits leave over: 1234.5 with precision 15 has exponent 3
    // and gets 11, while 0.00125 with precision 3 has exponent -3 and gets 5.
    QString fixed = trim(QString::number(value, 'f', std::max(precision - 1 - exponent, 0)));
    fixed.replace(QLatin1Char('.'), locale.decimalPoint());
    return fixed;
}

} // namespace

QString FormatStr(const QString& format, const QVariantList& args, const QLocale& locale)
{
    QString out;
    qsizetype argIndex = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    // Each value is fetched here, including a width or precision given as "*", so this one check
    // covers both a list that is too short and an index beyond its end.
    auto nextArg = [&]() -> const QVariant& {
        if (argIndex >= args.size())
            InvalidFormat(format);
        return args[argIndex++];
    };
    // A number, or "*" taken from the values; -1 when absent.
    auto readNumber = [&]() -> int {
        if (i < n && format[i] == QLatin1Char('*')) {
            ++i;
            const QVariant& v = nextArg();
            if (!IsInteger(v))
                InvalidFormat(format);
            return v.toInt();
        }
        if (i >= n || !format[i].isDigit())
            return -1;
        qint64 value = 0;
        while (i < n && format[i].isDigit()) {
            value = value * 10 + format[i].digitValue();
            // Tested after each digit, so a long run of digits is refused well before value could
            // overflow.
            if (value > 100000)
                InvalidFormat(format);
            ++i;
        }
        return int(value);
    };

    while (i < n) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            InvalidFormat(format);
        if (format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // [index ":"]
        int number = readNumber();
        // The number just read is an index only when ":" follows; otherwise it serves as the
        // width. An index moves argIndex for the placeholders after it too: "%1:s %s" takes the
        // second value, then the third. A lone ":" means index 0.
        if (i < n && format[i] == QLatin1Char(':')) {
            if (number < 0)
                number = 0;
            argIndex = number;
            ++i;
            number = -1;
        }
        bool left = false;
        if (number < 0 && i < n && format[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        const int width = number >= 0 ? number : readNumber();
        int precision = -1;
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            precision = readNumber();
            // A dot without a number means precision 0, unlike no dot at all, which leaves -1 and
            // so the type's default.
            if (precision < 0)
                precision = 0;
        }
        if (i >= n)
            InvalidFormat(format);
        const QChar type = format[i].toLower();
        ++i;
        // Fetched after width and precision because their "*" values come first in the list:
        // "%*.*f" takes width, precision, value.
        const QVariant& value = nextArg();
        QString text;
        switch (type.unicode()) {
        case 'd':
        case 'u':
        case 'x': {
            if (!IsInteger(value))
                InvalidFormat(format);
            const bool negative = type != QLatin1Char('x') && type != QLatin1Char('u') && value.toLongLong() < 0;
            QString digits;
            if (type == QLatin1Char('x')) {
                // A negative int is shown in 32 bits, so -1 gives FFFFFFFF; a negative LongLong
                // keeps its 64 bits and gives sixteen digits.
                const qulonglong v = value.typeId() == QMetaType::ULongLong ? value.toULongLong()
                    : value.toLongLong() < 0 && value.typeId() != QMetaType::LongLong
                    ? qulonglong(quint32(value.toLongLong()))
                    : qulonglong(value.toLongLong());
                digits = QString::number(v, 16).toUpper();
            } else if (type == QLatin1Char('u')) {
                const qlonglong v = value.toLongLong();
                digits = v < 0 ? QString::number(quint32(v)) : QString::number(v);
            } else {
                const qlonglong v = value.toLongLong();
                // The unsigned subtraction yields the magnitude even of the smallest 64-bit
                // integer, whose signed negation would overflow.
                digits = v < 0 ? QString::number(qulonglong(0) - qulonglong(v)) : QString::number(v);
            }
            // Zeros are added before the sign, which does not count as a digit: "%.3d" turns -5
            // into "-005".
            while (precision > 0 && digits.size() < precision)
                digits.prepend(QLatin1Char('0'));
            text = negative ? QLatin1Char('-') + digits : digits;
            break;
        }
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            if (!IsFloat(value))
                InvalidFormat(format);
            const double v = value.toDouble();
            if (type == QLatin1Char('f'))
                text = FixedText(v, precision < 0 ? 2 : std::min(precision, 18), false, locale);
            else if (type == QLatin1Char('n'))
                text = FixedText(v, precision < 0 ? 2 : std::min(precision, 18), true, locale);
            else if (type == QLatin1Char('m'))
                text = FixedText(v, precision < 0 ? 2 : std::min(precision, 18), true, locale) + QStringLiteral(" €");
            else if (type == QLatin1Char('e'))
                text = ScientificText(v, precision < 0 ? 15 : precision, locale);
            else
                text = GeneralText(v, precision < 0 ? 15 : precision, locale);
            break;
        }
        case 's': {
            if (!IsText(value))
                InvalidFormat(format);
            text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
            if (precision >= 0 && text.size() > precision)
                text.truncate(precision);
            break;
        }
        default: InvalidFormat(format);
        }
        // An absent width is -1 and never pads; a text longer than the width stays whole.
        if (width > text.size())
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}
