#pragma once
// The program's one number format: German, whatever the desktop's locale. Every number input
// reads and every number display writes through it, so that "1,5" typed into a field is one and a
// half on every desktop and the dialogs show "0,5 mm" beside "70,0 × 37,0 mm".
//
// Writing: a minus sign in front (never "-0,0"), the whole digits, with grouped a point between
// groups of three ("1.234.567"), then with decimals > 0 a decimal comma and exactly that many
// decimals. The value is rounded from its exact decimal expansion, halves to the even neighbour.
// A value that is not finite is written as 0.
//
// Reading: blanks around the number are ignored; an optional sign, then digits in which points
// may stand anywhere (a point is only ever a grouping mark, as German users type it: "1.5" is
// 15), then at most one decimal comma with digits after it, and an optional exponent ("e" or
// "E", a sign, digits). Anything else (two commas, letters, no digit at all) is not a number. The files of the program
// keep their own fixed formats; this is for what the user sees and types.
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <string>

namespace GermanNumbers {

inline constexpr QChar DecimalComma{u','};
inline constexpr QChar GroupPoint{u'.'};

// The German locale (Germany) for the few places that hand numbers to Qt, without grouping.
const QLocale& Locale();

// The value with that many decimals (0 to 15), grouped or not.
QString Format(double value, int decimals, bool grouped = false);
// A whole number, grouped or not.
QString FormatInt(long long value, bool grouped = false);
// Reads a number as described above; false leaves value unchanged.
bool Parse(QStringView text, double& value);

// The absolute value with precision decimals, rounded from its exact decimal expansion (halves to
// the even neighbour): the whole digits (at least "0") and the decimals.
void RoundedDigits(double value, int precision, std::string& whole, std::string& fraction);

} // namespace GermanNumbers
