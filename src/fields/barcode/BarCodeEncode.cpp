#include "fields/barcode/BarCodeEncode.h"

#include "fields/barcode/BarCodeTables.h"

#include <cstdlib>
#include <initializer_list>

namespace {

bool IsDigitChar(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int DigitOf(QChar c)
{
    return int(c.unicode()) - '0';
}

TBarcodeFault Fault(TBarcodeError kind, QChar c = QChar())
{
    TBarcodeFault fault;
    fault.Kind = kind;
    fault.Char = c;
    return fault;
}

// --- EAN/UPC elements ----------------------------------------------------------------------------

TEanElement Element(std::initializer_list<std::int8_t> runs, TEanHeight height, int digit = -1)
{
    TEanElement e;
    for (std::int8_t r : runs)
        e.Runs[e.Count++] = r;
    e.Height = height;
    e.Digit = std::int8_t(digit);
    return e;
}

TEanElement NormalGuard()
{
    return Element({1, -1, 1}, TEanHeight::Guard);
}

TEanElement CentreGuard()
{
    return Element({-1, 1, -1, 1, -1}, TEanHeight::Guard);
}

TEanElement DigitElement(char set, int digit, bool withText, TEanHeight height = TEanHeight::Digit)
{
    const std::array<std::int8_t, 4> runs = EanDigitRuns(set, digit);
    return Element({runs[0], runs[1], runs[2], runs[3]}, height, withText ? digit : -1);
}

// Parses a number of `places` digits with its check digit; a fault unless it is valid.
TEanSymbol ParseNumber(const QString& data, int places)
{
    TEanSymbol symbol;
    symbol.Digits.assign(std::size_t(places), 0);
    if (!ParseDigits(data, symbol.Digits, &CheckDigitMod10))
        symbol.Fault = Fault(TBarcodeError::WrongCode);
    return symbol;
}

// --- linear symbologies ----------------------------------------------------------------------------

int ElementWidth(char c)
{
    switch (c) {
    case 'W':
    case 'w': return 3;
    case 'N':
    case 'n': return 1;
    default: return c >= '1' && c <= '9' ? c - '0' : 0;
    }
}

// Appends a pattern of alternating bars and spaces, bar first.
void AppendPattern(TBarRuns& runs, const char* pattern)
{
    bool bar = true;
    for (const char* p = pattern; *p; ++p, bar = !bar) {
        const int w = ElementWidth(*p);
        runs.push_back(std::int8_t(bar ? w : -w));
    }
}

// 2 of 5 Interleaved of an even number of digits: start, the pairs, stop.
void AppendInterleaved(TBarRuns& runs, const std::vector<int>& digits)
{
    runs.insert(runs.end(), {1, -1, 1, -1});
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const char* bars = TwoOfFivePattern(digits[i]);
        const char* spaces = TwoOfFivePattern(digits[i + 1]);
        for (int k = 0; k < 5; ++k) {
            runs.push_back(std::int8_t(ElementWidth(bars[k])));
            runs.push_back(std::int8_t(-ElementWidth(spaces[k])));
        }
    }
    runs.insert(runs.end(), {3, -1, 1});
}

// Start value plus the sum of position x value of the following symbols, mod 103.
int Code128Check(const std::vector<int>& values)
{
    if (values.empty())
        return 0;
    long long sum = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        sum = (sum + (long long)(i)*values[i]) % 103;
    return int(sum % 103);
}

// The check symbol and the stop after the values, and the runs of all symbols.
void FinishCode128(TLinearSymbol& symbol)
{
    symbol.Values.push_back(Code128Check(symbol.Values));
    symbol.Values.push_back(Code128Stop);
    symbol.Runs.reserve(symbol.Values.size() * 6 + 1);
    for (int v : symbol.Values)
        AppendPattern(symbol.Runs, Code128Pattern(v));
    symbol.QuietModules = 10;
}

// Appends the values of the digit pairs of text[from, from + 2 * pairs).
void AppendPairs(std::vector<int>& values, const QString& text, qsizetype from, qsizetype pairs)
{
    for (qsizetype p = 0; p < pairs; ++p)
        values.push_back(DigitOf(text[from + 2 * p]) * 10 + DigitOf(text[from + 2 * p + 1]));
}

qsizetype DigitRun(const QString& text, qsizetype from)
{
    qsizetype n = 0;
    while (from + n < text.size() && IsDigitChar(text[from + n]))
        ++n;
    return n;
}

// The Code 39 characters of one character of the full-ASCII scheme; empty for characters
// outside 32 to 126.
QString FullAsciiPair(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 32 || u > 126)
        return {};
    if (u == ' ' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z'))
        return QString(c);
    auto pair = [](char lead, int letter) {
        const QChar both[2] = {QChar(lead), QChar(letter)};
        return QString(both, 2);
    };
    if ((u >= 33 && u <= 47) || u == 58)
        return pair('/', u + 32);
    if (u >= 'a' && u <= 'z')
        return pair('+', u - 32);
    if (u >= 59 && u <= 63)
        return pair('%', u + 11); // F to J
    if (u == 64)
        return pair('%', 'V');
    if (u >= 91 && u <= 95)
        return pair('%', u - 16); // K to O
    if (u == 96)
        return pair('%', 'W');
    return pair('%', u - 43); // 123 to 126: P to S
}

} // namespace

// --- check characters ---------------------------------------------------------------------------------

int CheckDigitMod10(const std::vector<int>& digits)
{
    const std::size_t n = digits.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return -1;
    int sum = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // k counts from the digit just before the check position.
        const int digit = digits[n - 2 - k];
        sum += k % 2 == 0 ? 3 * digit : digit;
    }
    return (10 - sum % 10) % 10;
}

bool ParseDigits(const QString& text, std::vector<int>& digits, TCheckFunction check)
{
    const std::size_t n = digits.size();
    if (n == 0 || std::size_t(text.size()) != n)
        return false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!IsDigitChar(text[qsizetype(i)]))
            return false;
        digits[i] = DigitOf(text[qsizetype(i)]);
    }
    const QChar last = text[qsizetype(n - 1)];
    if (!check) {
        digits[n - 1] = DigitOf(last);
        return IsDigitChar(last);
    }
    const int computed = check(digits);
    if (computed < 0)
        return false;
    if (last.unicode() == '?') {
        digits[n - 1] = computed;
        return true;
    }
    digits[n - 1] = DigitOf(last);
    return digits[n - 1] == computed;
}

// --- EAN/UPC ------------------------------------------------------------------------------------------

int TEanElement::Modules() const
{
    int m = 0;
    for (int i = 0; i < Count; ++i)
        m += std::abs(Runs[std::size_t(i)]);
    return m;
}

TEanSymbol EncodeEAN13(const QString& data)
{
    TEanSymbol symbol = ParseNumber(data, 13);
    if (symbol.Fault)
        return symbol;
    const std::vector<int>& d = symbol.Digits;
    const char* parity = Ean13Parity(d[0]);
    symbol.Elements.push_back(NormalGuard());
    for (int i = 1; i <= 6; ++i)
        symbol.Elements.push_back(DigitElement(parity[i - 1], d[std::size_t(i)], true));
    symbol.Elements.push_back(CentreGuard());
    for (int i = 7; i <= 12; ++i)
        symbol.Elements.push_back(DigitElement('R', d[std::size_t(i)], true));
    symbol.Elements.push_back(NormalGuard());
    return symbol;
}

TEanSymbol EncodeEAN8(const QString& data)
{
    TEanSymbol symbol = ParseNumber(data, 8);
    if (symbol.Fault)
        return symbol;
    symbol.Elements.push_back(NormalGuard());
    for (int i = 0; i < 4; ++i)
        symbol.Elements.push_back(DigitElement('L', symbol.Digits[std::size_t(i)], true));
    symbol.Elements.push_back(CentreGuard());
    for (int i = 4; i < 8; ++i)
        symbol.Elements.push_back(DigitElement('R', symbol.Digits[std::size_t(i)], true));
    symbol.Elements.push_back(NormalGuard());
    return symbol;
}

TEanSymbol EncodeUPCA(const QString& data)
{
    TEanSymbol symbol = ParseNumber(data, 12);
    if (symbol.Fault)
        return symbol;
    const std::vector<int>& d = symbol.Digits;
    symbol.Elements.push_back(NormalGuard());
    for (int i = 0; i < 6; ++i)
        symbol.Elements.push_back(DigitElement('L', d[std::size_t(i)], i > 0));
    symbol.Elements.push_back(CentreGuard());
    for (int i = 6; i < 12; ++i)
        symbol.Elements.push_back(DigitElement('R', d[std::size_t(i)], i < 11));
    symbol.Elements.push_back(NormalGuard());
    return symbol;
}

bool SuppressZeros(const std::vector<int>& upcA, std::array<int, 6>& upcE)
{
    if (upcA.size() != 12)
        return false;
    // d(1) to d(11) follow the number-system digit.
    auto d = [&](int k) { return upcA[std::size_t(k)]; };
    auto zeros = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            if (d(k) != 0)
                return false;
        return true;
    };
    if (d(5) != 0 && zeros(6, 9) && d(10) >= 5)
        upcE = {d(1), d(2), d(3), d(4), d(5), d(10)};
    else if (d(4) != 0 && zeros(5, 9))
        upcE = {d(1), d(2), d(3), d(4), d(10), 4};
    else if (d(3) <= 2 && zeros(4, 7))
        upcE = {d(1), d(2), d(8), d(9), d(10), d(3)};
    else if (d(3) >= 3 && zeros(4, 8))
        upcE = {d(1), d(2), d(3), d(9), d(10), 3};
    else
        return false;
    return true;
}

TEanSymbol EncodeUPCE(const QString& data)
{
    TEanSymbol symbol = ParseNumber(data, 12);
    if (symbol.Fault)
        return symbol;
    if (symbol.Digits[0] != 0) {
        symbol.Fault = Fault(TBarcodeError::WrongCode);
        return symbol;
    }
    if (!SuppressZeros(symbol.Digits, symbol.UpcE)) {
        symbol.Fault = Fault(TBarcodeError::NotUpcE);
        return symbol;
    }
    const char* parity = UpcEParity(symbol.Digits[11]);
    symbol.Elements.push_back(NormalGuard());
    for (int i = 0; i < 6; ++i)
        symbol.Elements.push_back(DigitElement(parity[i], symbol.UpcE[std::size_t(i)], true));
    symbol.Elements.push_back(Element({-1, 1, -1, 1, -1, 1}, TEanHeight::Guard));
    return symbol;
}

int AddOnVariant(const QString& text)
{
    return text.size() == 2 ? 2 : text.size() == 5 ? 5 : 0;
}

TEanElements EncodeAddOn(const QString& text)
{
    const int n = AddOnVariant(text);
    if (n == 0)
        return {};
    std::vector<int> d;
    for (QChar c : text) {
        if (!IsDigitChar(c))
            return {};
        d.push_back(DigitOf(c));
    }
    const char* parity = n == 2 ? AddOn2Parity((10 * d[0] + d[1]) % 4)
                                : AddOn5Parity((3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10);
    TEanElements elements;
    elements.push_back(Element({1, -1, 2}, TEanHeight::AddOn));
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            elements.push_back(Element({-1, 1}, TEanHeight::AddOn));
        elements.push_back(DigitElement(parity[i], d[std::size_t(i)], false, TEanHeight::AddOn));
    }
    return elements;
}

TBarRuns ElementRuns(const TEanElements& elements)
{
    TBarRuns runs;
    for (const TEanElement& e : elements)
        runs.insert(runs.end(), e.Runs.begin(), e.Runs.begin() + e.Count);
    return runs;
}

// --- linear symbologies ---------------------------------------------------------------------------------

int TLinearSymbol::ModuleCount() const
{
    int m = 2 * QuietModules;
    for (std::int8_t r : Runs)
        m += std::abs(r);
    return m;
}

TLinearSymbol Encode2of5(const QString& text, bool interleaved)
{
    TLinearSymbol symbol;
    symbol.Text = text;
    for (QChar c : text) {
        if (!IsDigitChar(c)) {
            symbol.Fault = Fault(TBarcodeError::WrongChar, c);
            return symbol;
        }
        symbol.Values.push_back(DigitOf(c));
    }
    if (interleaved) {
        if (symbol.Values.size() % 2 != 0)
            symbol.Values.insert(symbol.Values.begin(), 0);
        AppendInterleaved(symbol.Runs, symbol.Values);
        return symbol;
    }
    symbol.Runs = {3, -1, 3, -1, 1, -1};
    for (int digit : symbol.Values) {
        for (const char* p = TwoOfFivePattern(digit); *p; ++p) {
            symbol.Runs.push_back(std::int8_t(ElementWidth(*p)));
            symbol.Runs.push_back(-1);
        }
    }
    symbol.Runs.insert(symbol.Runs.end(), {3, -1, 1, -1, 3});
    return symbol;
}

TLinearSymbol EncodeCode39(const QString& text, bool checkChar, bool extended)
{
    TLinearSymbol symbol;
    QString encoded;
    if (extended) {
        symbol.Text = text;
        for (QChar c : text) {
            const QString pair = FullAsciiPair(c);
            if (pair.isEmpty()) {
                symbol.Fault = Fault(TBarcodeError::WrongChar, c);
                return symbol;
            }
            encoded += pair;
        }
    } else {
        QString t = text;
        if (t.endsWith(QLatin1Char('?'))) {
            t.chop(1);
            checkChar = true;
        }
        for (QChar& c : t)
            if (c.unicode() >= 'a' && c.unicode() <= 'z')
                c = QChar(c.unicode() - 32);
        symbol.Text = t;
        encoded = t;
    }
    symbol.Values.push_back(Code39StartStop);
    int sum = 0;
    for (QChar c : encoded) {
        const int value = Code39Value(c);
        if (value < 0 || value == Code39StartStop) {
            symbol.Fault = Fault(TBarcodeError::WrongChar, c);
            return symbol;
        }
        symbol.Values.push_back(value);
        sum = (sum + value) % 43;
    }
    if (checkChar) {
        symbol.Values.push_back(sum);
        symbol.Text += QLatin1Char(Code39Chars[sum]);
    }
    symbol.Values.push_back(Code39StartStop);
    for (std::size_t i = 0; i < symbol.Values.size(); ++i) {
        if (i > 0)
            symbol.Runs.push_back(-1);
        AppendPattern(symbol.Runs, Code39Pattern(symbol.Values[i]));
    }
    return symbol;
}

TLinearSymbol EncodeCode128(const QString& text, bool setC)
{
    TLinearSymbol symbol;
    symbol.Text = text;
    if (!setC) {
        symbol.Values.push_back(Code128StartB);
        for (QChar c : text) {
            if (c.unicode() < 32 || c.unicode() > 126) {
                symbol.Fault = Fault(TBarcodeError::WrongChar, c);
                return symbol;
            }
            symbol.Values.push_back(c.unicode() - 32);
        }
    } else {
        const QString digits = text.size() % 2 != 0 ? QLatin1Char('0') + text : text;
        for (QChar c : digits)
            if (!IsDigitChar(c)) {
                symbol.Fault = Fault(TBarcodeError::WrongChar, c);
                return symbol;
            }
        symbol.Values.push_back(Code128StartC);
        AppendPairs(symbol.Values, digits, 0, digits.size() / 2);
    }
    FinishCode128(symbol);
    return symbol;
}

TLinearSymbol EncodeGS1128(const QString& text)
{
    TLinearSymbol symbol;
    symbol.Text = text;
    if (text.size() > 46) {
        symbol.Fault = Fault(TBarcodeError::TooManyChars);
        return symbol;
    }
    std::vector<int>& v = symbol.Values;
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (n == 2 && DigitRun(text, 0) == 2) {
        v = {Code128StartC, Code128FNC1};
        AppendPairs(v, text, 0, 1);
        i = 2;
    } else if (const qsizetype run = DigitRun(text, 0); run >= 4) {
        v = {Code128StartC, Code128FNC1};
        AppendPairs(v, text, 0, run / 2);
        v.push_back(Code128CodeB);
        i = 2 * (run / 2);
    } else {
        v = {Code128StartB, Code128FNC1};
    }
    while (i < n) {
        const QChar c = text[i];
        if (c.unicode() == ' ') {
            symbol.Fault = Fault(TBarcodeError::SpaceInGS1128);
            return symbol;
        }
        if (c.unicode() < 32 || c.unicode() > 126) {
            symbol.Fault = Fault(TBarcodeError::WrongChar, c);
            return symbol;
        }
        qsizetype run = DigitRun(text, i);
        if (run >= 4) {
            if (run % 2 != 0) {
                v.push_back(c.unicode() - 32);
                ++i;
                --run;
            }
            v.push_back(Code128CodeC);
            AppendPairs(v, text, i, run / 2);
            v.push_back(Code128CodeB);
            i += run;
            continue;
        }
        v.push_back(c.unicode() - 32);
        ++i;
    }
    FinishCode128(symbol);
    return symbol;
}

TLinearSymbol EncodeITF14(const QString& text)
{
    TLinearSymbol symbol;
    symbol.Text = text;
    std::vector<int> digits(14);
    if (!ParseDigits(text, digits, &CheckDigitMod10)) {
        symbol.Fault = Fault(TBarcodeError::WrongCode);
        return symbol;
    }
    if (text.endsWith(QLatin1Char('?')))
        symbol.Text[13] = QChar('0' + digits[13]);
    symbol.Values = digits;
    AppendInterleaved(symbol.Runs, digits);
    return symbol;
}
