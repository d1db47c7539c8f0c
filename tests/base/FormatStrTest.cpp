// Placeholders of the program's messages.
#include "base/FormatStr.h"

#include "TestSupport.h"

namespace {

// Passed to each call, so the results do not depend on the language settings of the machine.
const QLocale GermanLocale(QLocale::German, QLocale::Germany);

struct FormatCase {
    const char* format;
    QVariantList args;
    const char* expected;
};

} // namespace

TEST(FormatStr, Placeholders)
{
    // An index such as %0:s also moves the position for what follows, so the plain %s after it
    // takes value 1, the b. A * takes its number from the arguments: 5, 3, 9 in %-*.*d mean width
    // 5, at least 3 digits and value 9. With %.3d the minus sign does not count as a digit, and
    // %.3e counts the digit before the comma.
    const FormatCase table[] = {
        {"%s und %d", {QStringLiteral("A"), 42}, "A und 42"},
        {"%5d|%-5d|%.3d", {7, 7, 7}, "    7|7    |007"},
        {"%.3d", {-7}, "-007"},
        {"%x %.4x", {255, 10}, "FF 000A"},
        {"%u", {-1}, "4294967295"},
        {"%f", {2.5}, "2,50"},
        {"%.1f", {-0.04}, "0,0"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%.0n", {-1234.0}, "-1.234"},
        {"%m", {3.5}, "3,50 €"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {-0.00012}, "-1,20E-004"},
        {"%g", {0.5}, "0,5"},
        {"%g", {1e20}, "1E20"},
        {"%g", {0.000001}, "1E-6"},
        {"%g", {123.0}, "123"},
        {"%.3s|%8s|%-4s|",
         {QStringLiteral("abcdef"), QStringLiteral("rechts"), QStringLiteral("x")},
         "abc|  rechts|x   |"},
        {"100%%", {}, "100%"},
        {"%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "b a b"},
        {"%*d|%-*.*d", {4, 5, 5, 3, 9}, "   5|009  "},
        {"ohne", {}, "ohne"},
    };
    for (const FormatCase& c : table)
        EXPECT_EQ(FormatStr(QString::fromUtf8(c.format), c.args, GermanLocale), QString::fromUtf8(c.expected))
            << c.format;
}

TEST(FormatStr, MismatchAndMissingValuesRaiseTheConversionError)
{
    // Values are not converted to fit: %s refuses the number 5 and %f an integer. Too few
    // arguments, an unfinished or unknown placeholder and an absurd width raise the same error,
    // whose message quotes the whole format.
    const std::pair<const char*, QVariantList> bad[] = {
        {"%d", {QStringLiteral("x")}}, {"%s", {5}}, {"%f", {5}}, {"%d %d", {1}}, {"%", {}}, {"%q", {1}}, {"%d", {}},
        {"%99999999d", {1}},
    };
    for (const auto& [format, args] : bad) {
        try {
            FormatStr(QString::fromUtf8(format), args, GermanLocale);
            ADD_FAILURE() << format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Format '%1' ungültig oder nicht kompatibel mit Argument")
                          .arg(QString::fromUtf8(format)));
        }
    }
}
