// Every entry of the engine's code tables against zint, module by module: the EAN/UPC number sets
// L, G and R through all EAN-13 first digits, the UPC-E parity rows through their check digits,
// both add-ons, 2 of 5 Industrial and Interleaved, the 43 characters and "*" of Code 39, Code 128
// B over 32 to 126 and C over 00 to 99, and the code A, code B, FNC1 and start A symbols.
#include "BarcodeReferences.h"
#include "fields/barcode/BarCodeEncode.h"
#include "fields/barcode/BarCodeTables.h"

#include <gtest/gtest.h>

#include <set>

using BarcodeRefs::Modules;
using BarcodeRefs::RunWidths;
using BarcodeRefs::ZintModules;

namespace {

QString WithCheck(const QString& digits)
{
    return digits + QLatin1Char('?');
}

// zint draws main symbol, gap and add-on in one row: the add-on's modules after the gap.
std::string AddOnModules(const std::string& zint, std::size_t mainModules)
{
    if (zint.size() <= mainModules)
        return {};
    const std::size_t start = zint.find('1', mainModules);
    return start == std::string::npos ? std::string() : zint.substr(start);
}

// Splits a Code 128 module string into the values of its 11-module symbols by our table; -1
// for a symbol the table lacks.
std::vector<int> Code128Values(const std::string& modules)
{
    std::vector<int> values;
    for (std::size_t i = 0; i + 11 <= modules.size(); i += 11) {
        const std::string chunk = RunWidths(modules.substr(i, 11));
        int value = -1;
        for (int v = 0; v < Code128ValueCount; ++v)
            if (chunk == std::string(Code128Pattern(v)).substr(0, 6))
                value = v;
        values.push_back(value);
        if (value == Code128Stop)
            break;
    }
    return values;
}

} // namespace

TEST(BarcodeModules, Ean13EveryDigitInEveryNumberSetAndEveryFirstDigit)
{
    // First digit f chooses the parity of the left half (0: all L, others mix in G); the digit d
    // fills all other places, so it is drawn in L or G on the left and in R on the right.
    for (int f = 0; f <= 9; ++f)
        for (int d = 0; d <= 9; ++d) {
            const QString number = QString::number(f) + QString(11, QChar('0' + d));
            SCOPED_TRACE(number.toStdString());
            const TEanSymbol symbol = EncodeEAN13(WithCheck(number));
            ASSERT_FALSE(symbol.Fault);
            EXPECT_EQ(Modules(ElementRuns(symbol.Elements)), ZintModules(BARCODE_EANX, number.toLatin1()));
        }
}

TEST(BarcodeModules, Ean8AndUpcA)
{
    for (const char* number : {"1234567", "5512345", "0000000", "9876543"}) {
        SCOPED_TRACE(number);
        const TEanSymbol symbol = EncodeEAN8(WithCheck(number));
        ASSERT_FALSE(symbol.Fault);
        EXPECT_EQ(Modules(ElementRuns(symbol.Elements)), ZintModules(BARCODE_EANX, number));
    }
    for (const char* number : {"04210000526", "03600029145", "12345678901", "98765432109"}) {
        SCOPED_TRACE(number);
        const TEanSymbol symbol = EncodeUPCA(WithCheck(number));
        ASSERT_FALSE(symbol.Fault);
        EXPECT_EQ(Modules(ElementRuns(symbol.Elements)), ZintModules(BARCODE_UPCA, number));
    }
}

TEST(BarcodeModules, UpcEParityRowOfEveryCheckDigit)
{
    // UPC-A numbers of number system 0 for each of the four suppression rules, with free digits
    // a and b: together they reach every check digit.
    std::set<int> checks;
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b) {
            const QString A = QString::number(a), B = QString::number(b);
            const QString numbers[] = {
                "01234" + QString::number(1 + a % 9) + "0000" + QString::number(5 + b % 5), // d5 d10
                "0123" + QString::number(1 + a % 9) + "00000" + B,                          // d4, "4"
                "042" + QString::number(b % 3) + "0000" + A + B + "6",                      // d3 <= 2
                "045" + QString::number(3 + b % 7) + "00000" + A + B,                       // d3 >= 3
            };
            for (const QString& number : numbers) {
                SCOPED_TRACE(number.toStdString());
                const TEanSymbol symbol = EncodeUPCE(WithCheck(number));
                ASSERT_FALSE(symbol.Fault);
                QString upcE = QStringLiteral("0");
                for (int digit : symbol.UpcE)
                    upcE += QChar('0' + digit);
                // zint expands the six digits to UPC-A for its check digit, which must be ours.
                EXPECT_EQ(BarcodeRefs::ZintText(BARCODE_UPCE, upcE.toLatin1()), upcE + QChar('0' + symbol.Digits[11]));
                EXPECT_EQ(Modules(ElementRuns(symbol.Elements)), ZintModules(BARCODE_UPCE, upcE.toLatin1()));
                checks.insert(symbol.Digits[11]);
            }
        }
    EXPECT_EQ(checks.size(), 10u);
}

TEST(BarcodeModules, TwoDigitAddOnOfEveryValue)
{
    const std::string main = ZintModules(BARCODE_EANX, "590123412345");
    for (int value = 0; value <= 99; ++value) {
        const QString addOn = QStringLiteral("%1").arg(value, 2, 10, QChar('0'));
        SCOPED_TRACE(addOn.toStdString());
        const std::string zint = ZintModules(BARCODE_EANX, "590123412345+" + addOn.toLatin1());
        EXPECT_EQ(Modules(ElementRuns(EncodeAddOn(addOn))), AddOnModules(zint, main.size()));
    }
}

TEST(BarcodeModules, FiveDigitAddOnOfEveryCheckValue)
{
    const std::string main = ZintModules(BARCODE_EANX, "590123412345");
    std::set<int> checks;
    for (int n = 0; n < 300; n += 7) {
        const QString addOn = QStringLiteral("%1").arg(n * 331 % 100000, 5, 10, QChar('0'));
        const auto d = [&](int i) { return addOn.at(i).unicode() - '0'; };
        checks.insert((3 * (d(0) + d(2) + d(4)) + 9 * (d(1) + d(3))) % 10);
        SCOPED_TRACE(addOn.toStdString());
        const std::string zint = ZintModules(BARCODE_EANX, "590123412345+" + addOn.toLatin1());
        EXPECT_EQ(Modules(ElementRuns(EncodeAddOn(addOn))), AddOnModules(zint, main.size()));
    }
    EXPECT_EQ(checks.size(), 10u);
}

TEST(BarcodeModules, TwoOfFiveIndustrialAndInterleaved)
{
    // No decoder reads Industrial 2 of 5: zint is its reference, every digit in one symbol.
    const TLinearSymbol industrial = Encode2of5(QStringLiteral("0123456789"), false);
    ASSERT_FALSE(industrial.Fault);
    EXPECT_EQ(Modules(industrial.Runs), ZintModules(BARCODE_C25IND, "0123456789"));
    for (int value = 0; value <= 99; ++value) {
        const QString pair = QStringLiteral("%1").arg(value, 2, 10, QChar('0'));
        SCOPED_TRACE(pair.toStdString());
        const TLinearSymbol interleaved = Encode2of5(pair, true);
        ASSERT_FALSE(interleaved.Fault);
        EXPECT_EQ(Modules(interleaved.Runs), ZintModules(BARCODE_C25INTER, pair.toLatin1()));
    }
}

TEST(BarcodeModules, Code39EveryCharacterNarrowAndWide)
{
    // zint draws wide elements 2 modules wide, the engine 3: the sequences of narrow and wide
    // elements must agree, start and stop "*" included.
    const QString all = QString::fromLatin1(Code39Chars);
    const TLinearSymbol symbol = EncodeCode39(all, false, false);
    ASSERT_FALSE(symbol.Fault);
    std::string ours = RunWidths(Modules(symbol.Runs));
    std::string zint = RunWidths(ZintModules(BARCODE_CODE39, all.toLatin1()));
    for (char& c : ours)
        c = c == '3' ? 'w' : 'n';
    for (char& c : zint)
        c = c == '2' ? 'w' : 'n';
    EXPECT_EQ(ours, zint);
    EXPECT_EQ(symbol.Values.size(), 45u);
}

TEST(BarcodeModules, Code39ExtendedByTheFullAsciiPairs)
{
    // zint sends "-" and "." as themselves; every other character its pair, as the engine does.
    for (char16_t c = 32; c <= 126; ++c) {
        if (c == '-' || c == '.')
            continue;
        const QString text(QChar{c});
        SCOPED_TRACE(text.toStdString());
        const TLinearSymbol symbol = EncodeCode39(text, false, true);
        ASSERT_FALSE(symbol.Fault);
        const std::string zint = ZintModules(BARCODE_EXCODE39, text.toLatin1());
        std::string ours = RunWidths(Modules(symbol.Runs)), theirs = RunWidths(zint);
        for (char& w : ours)
            w = w == '3' ? '2' : w;
        EXPECT_EQ(ours, theirs);
    }
    for (const auto& [c, pair] : {std::pair{'-', "/M"}, std::pair{'.', "/N"}}) {
        const TLinearSymbol symbol = EncodeCode39(QString(QChar(c)), false, true);
        EXPECT_EQ(symbol.Values,
                  (std::vector<int>{Code39StartStop, Code39Value(QChar(pair[0])), Code39Value(QChar(pair[1])),
                                    Code39StartStop}));
    }
}

TEST(BarcodeModules, Code128SetBOverEveryCharacter)
{
    // zint takes at most 60 symbols in set B: 32 to 79, then 80 to 126.
    for (const auto& [from, to] : {std::pair{32, 79}, std::pair{80, 126}}) {
        QString text;
        for (int c = from; c <= to; ++c)
            text += QChar(c);
        const TLinearSymbol symbol = EncodeCode128(text, false);
        ASSERT_FALSE(symbol.Fault);
        EXPECT_EQ(Modules(symbol.Runs), ZintModules(BARCODE_CODE128B, text.toLatin1()));
    }
}

TEST(BarcodeModules, Code128SetCOverEveryPair)
{
    // zint takes at most 160 characters a symbol: two halves of 50 pairs.
    for (int half = 0; half < 2; ++half) {
        QString digits;
        for (int value = 50 * half; value < 50 * half + 50; ++value)
            digits += QStringLiteral("%1").arg(value, 2, 10, QChar('0'));
        const TLinearSymbol symbol = EncodeCode128(digits, true);
        ASSERT_FALSE(symbol.Fault);
        EXPECT_EQ(Modules(symbol.Runs), ZintModules(BARCODE_CODE128, digits.toLatin1()));
        EXPECT_EQ(symbol.Values.size(), 53u) << "start, 50 pairs, check, stop";
    }
}

TEST(BarcodeModules, Code128SymbolsOfTheOtherCodeSets)
{
    // zint starts a control character in code A (103) and switches to it with code A (101); a
    // GS1-128 symbol has FNC1 (102), and code B (100) after its digit pairs. The symbols read by
    // the engine's table must be these values, so its patterns of them are zint's.
    const std::vector<int> startA = Code128Values(ZintModules(BARCODE_CODE128, QByteArray("\x01", 1)));
    ASSERT_GE(startA.size(), 2u);
    EXPECT_EQ(startA[0], Code128StartA);
    EXPECT_EQ(startA[1], 65);
    const std::vector<int> codeA = Code128Values(ZintModules(BARCODE_CODE128, QByteArray("a\x01\x02\x03\x04")));
    ASSERT_GE(codeA.size(), 3u);
    EXPECT_EQ(codeA[0], Code128StartB);
    EXPECT_EQ(codeA[2], 101);
    const std::vector<int> gs1 = Code128Values(ZintModules(BARCODE_GS1_128, "[01]12345678901231[10]AB"));
    const std::vector<int> expected{Code128StartC, Code128FNC1, 1, 12, 34, 56, 78, 90, 12, 31, 10,
                                    Code128CodeB,  33,          34};
    ASSERT_GE(gs1.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<int>(gs1.begin(), gs1.begin() + qsizetype(expected.size())), expected);
    EXPECT_EQ(gs1.back(), Code128Stop);
}
