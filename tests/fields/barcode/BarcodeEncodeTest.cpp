// The encoding rules of the barcode engine: check digits and the parsing of numbers, the UPC-E
// suppression rules in their order, the add-on parities, the symbol sequences of Code 39, Code
// 128 and GS1-128, the module counts, and the faults of bad data.
#include "BarcodeReferences.h"
#include "fields/barcode/BarCodeEncode.h"
#include "fields/barcode/BarCodeTables.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> DigitsOf(const char* text)
{
    std::vector<int> d;
    for (const char* p = text; *p; ++p)
        d.push_back(*p - '0');
    return d;
}

QString Pattern(const TEanElements& addOn)
{
    // The number set of each add-on digit, told by its runs: L and G begin with a space; L's
    // bars add up to an odd count of modules.
    QString sets;
    for (const TEanElement& e : addOn)
        if (e.Count == 4)
            sets += (e.Runs[1] + e.Runs[3]) % 2 != 0 ? QLatin1Char('L') : QLatin1Char('G');
    return sets;
}

} // namespace

TEST(BarcodeEncode, CheckDigitMod10)
{
    struct Case {
        const char* digits;
        int check;
    };
    const Case cases[] = {
        {"4006381333931", 1},  // EAN-13: the check position is ignored
        {"0000000000000", 0},  // thirteen zeros are valid
        {"73513537", 7},       // EAN-8
        {"036000291452", 2},   // UPC-A
        {"12345678901231", 1}, // GTIN-14
        {"1234567", -1},       // lengths other than 8, 12, 13 and 14
        {"", -1},
        {"123456789012345", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(CheckDigitMod10(DigitsOf(c.digits)), c.check);
    }
}

TEST(BarcodeEncode, ParseDigits)
{
    struct Case {
        const char* text;
        std::size_t places;
        bool check;
        bool valid;
        int last;
    };
    const Case cases[] = {
        {"400638133393?", 13, true, true, 1},  // "?" becomes the check digit
        {"4006381333931", 13, true, true, 1},  // the right one
        {"4006381333932", 13, true, false, 2}, // another digit
        {"400638133393X", 13, true, false, -1},
        {"400638133393", 13, true, false, -1}, // too short
        {"40063813339311", 13, true, false, -1},
        {"40063A1333931", 13, true, false, -1},
        {"1234", 4, false, true, 4}, // without a check function all digits
        {"123?", 4, false, false, -1},
        {"", 0, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> digits(c.places);
        EXPECT_EQ(ParseDigits(QString::fromLatin1(c.text), digits, c.check ? &CheckDigitMod10 : nullptr), c.valid);
        if (c.last >= 0)
            EXPECT_EQ(digits.back(), c.last);
    }
}

TEST(BarcodeEncode, EanNumbersAndTheirFaults)
{
    EXPECT_FALSE(EncodeEAN13(QStringLiteral("590123412345?")).Fault);
    EXPECT_EQ(EncodeEAN13(QStringLiteral("590123412345?")).Digits.back(), 7);
    EXPECT_FALSE(EncodeEAN13(QStringLiteral("0000000000000")).Fault);
    for (const char* bad : {"5901234123458", "590123412345", "59012341234A7", "", "5901234123457 "})
        EXPECT_EQ(EncodeEAN13(QString::fromLatin1(bad)).Fault.Kind, TBarcodeError::WrongCode) << bad;
    EXPECT_EQ(EncodeEAN13(QStringLiteral("590123412345?")).Elements.size(), 15u) << "3 guards, 12 digits";
    EXPECT_EQ(EncodeEAN8(QStringLiteral("1234567?")).Digits.back(), 0);
    EXPECT_EQ(EncodeUPCA(QStringLiteral("03600029145?")).Digits.back(), 2);
}

TEST(BarcodeEncode, UpcESuppressionRulesInOrder)
{
    struct Case {
        const char* upcA; // with its check digit
        const char* upcE; // the six digits, or "" when none applies
    };
    const Case cases[] = {
        {"042100005264", "425261"}, // d3 <= 2 and d4 to d7 zero: d1 d2 d8 d9 d10 d3
        {"012345000058", "123455"}, // d5 != 0, d6 to d9 zero, d10 >= 5: d1 to d5 d10
        {"012340000059", "123454"}, // d10 >= 5 but d5 zero: the second rule
        {"012340000036", "123434"}, // d4 != 0, d5 to d9 zero: d1 d2 d3 d4 d10 4
        {"045300000674", "453673"}, // d3 >= 3, d4 to d8 zero: d1 d2 d3 d9 d10 3
        {"012345000041", ""},       // d10 < 5 and d5 != 0: no rule
        {"012345600003", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upcA);
        std::array<int, 6> upcE{};
        const bool suppressed = SuppressZeros(DigitsOf(c.upcA), upcE);
        ASSERT_EQ(suppressed, *c.upcE != 0);
        if (suppressed)
            EXPECT_EQ(upcE, ([&] {
                          std::array<int, 6> e{};
                          for (int i = 0; i < 6; ++i)
                              e[std::size_t(i)] = c.upcE[i] - '0';
                          return e;
                      }()));
    }
}

TEST(BarcodeEncode, UpcEOfThePartsNumber)
{
    // 0 4 2 1 0 0 0 0 5 2 6 ?: the digits 4 2 5 2 6 1 with the parity row of check digit 4.
    const TEanSymbol symbol = EncodeUPCE(QStringLiteral("04210000526?"));
    ASSERT_FALSE(symbol.Fault);
    EXPECT_EQ(symbol.Digits.back(), 4);
    EXPECT_EQ(symbol.UpcE, (std::array<int, 6>{4, 2, 5, 2, 6, 1}));
    EXPECT_STREQ(UpcEParity(4), "GLGGLL");
    EXPECT_EQ(EncodeUPCE(QStringLiteral("14210000526?")).Fault.Kind, TBarcodeError::WrongCode) << "number system 1";
    EXPECT_EQ(EncodeUPCE(QStringLiteral("01234560000?")).Fault.Kind, TBarcodeError::NotUpcE);
}

TEST(BarcodeEncode, AddOnParities)
{
    // (3 (5 + 4 + 5) + 9 (2 + 9)) mod 10 = 1: G L G L L.
    EXPECT_EQ(Pattern(EncodeAddOn(QStringLiteral("52495"))), QStringLiteral("GLGLL"));
    const char* twoDigit[] = {"LL", "LG", "GL", "GG"};
    for (int value : {0, 1, 2, 3, 12, 45, 98, 99})
        EXPECT_EQ(Pattern(EncodeAddOn(QStringLiteral("%1").arg(value, 2, 10, QChar('0')))),
                  QString::fromLatin1(twoDigit[value % 4]))
            << value;
    EXPECT_EQ(ElementRuns(EncodeAddOn(QStringLiteral("12"))).size(), 3u + 4 + 2 + 4);
    int modules = 0;
    for (const TEanElement& e : EncodeAddOn(QStringLiteral("52495")))
        modules += e.Modules();
    EXPECT_EQ(modules, 47);
    for (const char* bad : {"1A", "1234", "", "1 345"})
        EXPECT_TRUE(EncodeAddOn(QString::fromLatin1(bad)).empty()) << bad;
    EXPECT_EQ(AddOnVariant(QStringLiteral("AB")), 2) << "the length chooses the variant";
}

TEST(BarcodeEncode, ModuleCounts)
{
    for (int n : {0, 1, 7, 20}) {
        const QString digits(n, QChar('7'));
        EXPECT_EQ(Encode2of5(digits, false).ModuleCount(), 14 * n + 19) << n;
        const int even = n + n % 2;
        EXPECT_EQ(Encode2of5(digits, true).ModuleCount(), 9 * even + 9) << n;
    }
    // Code 39: N symbols of 15 modules with a gap of 1.
    const TLinearSymbol code39 = EncodeCode39(QStringLiteral("AB-12"), true, false);
    EXPECT_EQ(code39.ModuleCount(), 16 * 8 - 1) << "start, 5, check, stop";
    // Code 128: start, data, check; the stop and two quiet zones of 10 make up the 33.
    const TLinearSymbol code128 = EncodeCode128(QStringLiteral("Hallo"), false);
    EXPECT_EQ(code128.ModuleCount(), 11 * 7 + 33);
    EXPECT_EQ(code128.QuietModules, 10);
}

TEST(BarcodeEncode, InterleavedPadsOddTextsWithALeadingZero)
{
    const TLinearSymbol odd = Encode2of5(QStringLiteral("123"), true);
    EXPECT_EQ(odd.Values, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(odd.Runs, Encode2of5(QStringLiteral("0123"), true).Runs);
    EXPECT_EQ(odd.Text, QStringLiteral("123")) << "the text keeps its length";
}

TEST(BarcodeEncode, Code39Sequences)
{
    // Empty: start and stop; with the flag the check character "0" between them.
    EXPECT_EQ(EncodeCode39(QString(), false, false).Values, (std::vector<int>{43, 43}));
    const TLinearSymbol emptyChecked = EncodeCode39(QString(), true, false);
    EXPECT_EQ(emptyChecked.Values, (std::vector<int>{43, 0, 43}));
    EXPECT_EQ(emptyChecked.Text, QStringLiteral("0"));
    // Extended "a": start, "+", "A", (check 8,) stop; the text keeps its case.
    EXPECT_EQ(EncodeCode39(QStringLiteral("a"), false, true).Values, (std::vector<int>{43, 41, 10, 43}));
    const TLinearSymbol extended = EncodeCode39(QStringLiteral("a"), true, true);
    EXPECT_EQ(extended.Values, (std::vector<int>{43, 41, 10, (41 + 10) % 43, 43}));
    EXPECT_EQ(extended.Text, QStringLiteral("a8"));
    // Code 39 upper-cases; a final "?" is dropped and forces the check character.
    const TLinearSymbol forced = EncodeCode39(QStringLiteral("abc?"), false, false);
    EXPECT_EQ(forced.Values, (std::vector<int>{43, 10, 11, 12, (10 + 11 + 12) % 43, 43}));
    EXPECT_EQ(forced.Text, QStringLiteral("ABCX"));
    EXPECT_EQ(EncodeCode39(QStringLiteral("a?"), false, true).Values.size(), 6u) << "Extended: an ordinary character";
    // Characters without a value.
    for (const auto& [text, extended, bad] : {std::tuple{"AB*C", false, '*'}, std::tuple{"A_B", false, '_'},
                                              std::tuple{"A\x7f", true, '\x7f'}, std::tuple{"\t", true, '\t'}}) {
        const TLinearSymbol s = EncodeCode39(QString::fromLatin1(text), false, extended);
        EXPECT_EQ(s.Fault.Kind, TBarcodeError::WrongChar) << text;
        EXPECT_EQ(s.Fault.Char, QChar(bad)) << text;
    }
    const TLinearSymbol umlaut = EncodeCode39(QStringLiteral("ä"), false, false);
    EXPECT_EQ(umlaut.Fault.Char, QChar(u'ä')) << "only a to z are upper-cased";
}

TEST(BarcodeEncode, Code128Sequences)
{
    // C of 123: start C, 1, 23, check, stop, nothing between the check symbol and the stop.
    const TLinearSymbol c = EncodeCode128(QStringLiteral("123"), true);
    EXPECT_EQ(c.Values, (std::vector<int>{105, 1, 23, (105 + 1 * 1 + 2 * 23) % 103, 106}));
    const TLinearSymbol b = EncodeCode128(QStringLiteral("Ab"), false);
    EXPECT_EQ(b.Values, (std::vector<int>{104, 33, 66, (104 + 33 + 2 * 66) % 103, 106}));
    EXPECT_EQ(EncodeCode128(QString(), true).Values, (std::vector<int>{105, 105 % 103, 106}));
    // A space in C is a wrong character (not the GS1-128 space message), as are others.
    for (const auto& [text, setC, bad] : {std::tuple{"12 34", true, ' '}, std::tuple{"12a4", true, 'a'},
                                          std::tuple{"a\tb", false, '\t'}, std::tuple{"a\x7f", false, '\x7f'}}) {
        const TLinearSymbol s = EncodeCode128(QString::fromLatin1(text), setC);
        EXPECT_EQ(s.Fault.Kind, TBarcodeError::WrongChar) << text;
        EXPECT_EQ(s.Fault.Char, QChar(bad)) << text;
    }
    EXPECT_EQ(Encode2of5(QStringLiteral("12 34"), false).Fault.Char, QChar(' '));
}

TEST(BarcodeEncode, GS1128Sequences)
{
    auto values = [](const QString& text) { return EncodeGS1128(text).Values; };
    auto check = [](std::vector<int> v) {
        v.push_back(0);
        int sum = v[0];
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            sum += int(i) * v[i];
        v.back() = sum % 103;
        v.push_back(Code128Stop);
        return v;
    };
    // Exactly two digits.
    EXPECT_EQ(values(QStringLiteral("12")), check({105, 102, 12}));
    // "(01)" and 14 digits: start B, FNC1, the four characters in B, the run in C, code B.
    EXPECT_EQ(values(QStringLiteral("(01)12345678901231")),
              check({104, 102, 8, 16, 17, 9, 99, 12, 34, 56, 78, 90, 12, 31, 100}));
    // A leading run of 4 or more: start C; an odd digit left over follows in B.
    EXPECT_EQ(values(QStringLiteral("12345A")), check({105, 102, 12, 34, 100, 21, 33}));
    EXPECT_EQ(values(QStringLiteral("123")), check({104, 102, 17, 18, 19}));
    // A later odd run sends its first digit in B.
    EXPECT_EQ(values(QStringLiteral("A12345")), check({104, 102, 33, 17, 99, 23, 45, 100}));
    EXPECT_EQ(values(QString()), check({104, 102}));
    // Faults.
    EXPECT_EQ(EncodeGS1128(QStringLiteral("(01) 1")).Fault.Kind, TBarcodeError::SpaceInGS1128);
    EXPECT_EQ(EncodeGS1128(QStringLiteral("(01)\x01")).Fault.Kind, TBarcodeError::WrongChar);
    EXPECT_EQ(EncodeGS1128(QStringLiteral("Grüße")).Fault.Char, QChar(u'ü'));
    EXPECT_FALSE(EncodeGS1128(QString(46, QChar('7'))).Fault);
    EXPECT_EQ(EncodeGS1128(QString(47, QChar('7'))).Fault.Kind, TBarcodeError::TooManyChars);
}

TEST(BarcodeEncode, ITF14)
{
    const TLinearSymbol itf = EncodeITF14(QStringLiteral("1234567890123?"));
    ASSERT_FALSE(itf.Fault);
    EXPECT_EQ(itf.Text, QStringLiteral("12345678901231"));
    EXPECT_EQ(itf.ModuleCount(), 9 * 14 + 9);
    EXPECT_EQ(BarcodeRefs::Modules(itf.Runs), BarcodeRefs::ZintModules(BARCODE_ITF14, "1234567890123"));
    for (const char* bad : {"12345678901232", "123456789012?", "1234567890123 ", "A234567890123?"}) {
        const TLinearSymbol s = EncodeITF14(QString::fromLatin1(bad));
        EXPECT_EQ(s.Fault.Kind, TBarcodeError::WrongCode) << bad;
        EXPECT_EQ(s.Text, QString::fromLatin1(bad)) << "a faulty text stays";
    }
}

TEST(BarcodeEncode, LongAndHostileTextsGiveFaultsOrSymbols)
{
    const QString longText(10000, QChar('A'));
    EXPECT_FALSE(EncodeCode128(longText, false).Fault);
    EXPECT_EQ(EncodeCode128(longText, false).ModuleCount(), 11 * 10002 + 33);
    EXPECT_FALSE(EncodeCode39(longText.toLower(), true, true).Fault);
    EXPECT_EQ(EncodeGS1128(longText).Fault.Kind, TBarcodeError::TooManyChars);
    EXPECT_EQ(EncodeEAN13(longText).Fault.Kind, TBarcodeError::WrongCode);
    QString controls;
    for (char16_t c = 0; c < 32; ++c)
        controls += QChar(c);
    EXPECT_EQ(EncodeCode128(controls, false).Fault.Char, QChar(u'\0'));
    EXPECT_EQ(EncodeCode39(controls, false, true).Fault.Kind, TBarcodeError::WrongChar);
    EXPECT_EQ(Encode2of5(controls, true).Fault.Kind, TBarcodeError::WrongChar);
}
