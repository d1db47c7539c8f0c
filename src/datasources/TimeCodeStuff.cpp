/*
 * Turns stored numbers into display text. FormatTimeCode clamps the value, answers the
 * plain-number formats first and splits the value into clock fields for the rest;
 * FormatTimeCodeFrames builds on its result and only appends the frame marker.
 */
#include "datasources/TimeCodeStuff.h"

#include "base/Basics.h"

namespace {

QString Two(std::int32_t value)
{
    return IntToStrZero(value, 2);
}

} // namespace

QString FormatTimeCode(std::int32_t value, int format, int digits, bool fixedWidth)
{
    if (value < 0)
        value = 0;
    switch (format) {
    case 0:
    case 1:
    case 8: return IntToStrZero(value, digits);
    // The sum is formed in 64 bits because adding 30 to a value near the 32-bit maximum would
    // overflow. 89 gives 119 / 60 = 1, 90 gives 120 / 60 = 2.
    case 2: return IntToStrZero(std::int32_t((std::int64_t(value) + 30) / 60), digits);
    default: break;
    }
    // Minutes and seconds in 32 bits, so that any value splits.
    const std::int32_t minutes = value / 60;
    const std::int32_t seconds = value % 60;
    switch (format) {
    case 3:
    case 9: return IntToStrZero(minutes, fixedWidth ? 3 : 2) + QLatin1Char(':') + Two(seconds);
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11: {
        const std::int32_t hours = minutes / 60;
        const QString mm = Two(minutes % 60);
        // 3725 seconds split into 1, 02 and 05: format 4 gives "1:02:05", format 5 or fixedWidth
        // gives "01:02:05".
        const bool padHours = fixedWidth || format == 5 || format == 7 || format == 11;
        const QString hh = padHours ? Two(hours) : QString::number(hours);
        if (format == 6 || format == 7)
            return hh + QLatin1Char(':') + mm;
        return hh + QLatin1Char(':') + mm + QLatin1Char(':') + Two(seconds);
    }
    default: return QString();
    }
}

QString FormatTimeCodeFrames(std::int32_t value, int format, int digits, bool fixedWidth)
{
    QString text = FormatTimeCode(value, format, digits, fixedWidth);
    if (format >= 8 && format <= 11)
        text += QStringLiteral(".??");
    return text;
}

int TimeCodeWithoutFrames(int format)
{
    switch (format) {
    case 8: return 1;
    case 9: return 3;
    case 10: return 4;
    case 11: return 5;
    default: return format;
    }
}
