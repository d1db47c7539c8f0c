// The lexer and value tree of the PDF finishing pass.
#include "platform/printing/PdfObjects.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace PdfSyntax {

namespace {

// The class of each byte: white space, a delimiter, or a regular character.
enum : unsigned char { White = 1, Delimiter = 2 };

// Worked out at compile time. Bytes not listed keep 0 and are regular characters, and so are all
// bytes from 0x80 up.
constexpr std::array<unsigned char, 256> ByteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\n', '\r', '\t', '\f', '\0'})
        classes[static_cast<unsigned char>(c)] = White;
    for (const char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        classes[static_cast<unsigned char>(c)] = Delimiter;
    return classes;
}();

inline unsigned char ClassOf(char c)
{
    // The cast matters where char is signed: a byte such as 0xE4 would otherwise be a negative
    // index.
    return ByteClasses[static_cast<unsigned char>(c)];
}

inline bool IsRegular(char c)
{
    return ClassOf(c) == 0;
}

} // namespace

bool IsWhite(char c)
{
    return ClassOf(c) == White;
}

bool IsDelimiter(char c)
{
    return ClassOf(c) == Delimiter;
}

bool Holds(QByteArrayView bytes, QByteArrayView text)
{
    // An empty text counts as held, and memmem is not called for it.
    if (text.isEmpty())
        return true;
    return memmem(bytes.data(), std::size_t(bytes.size()), text.data(), std::size_t(text.size())) != nullptr;
}

// Walks the bytes without making tokens. In "12 0 R" with after at 2 it passes the 0 and finds the
// R: true. In "12 15 18" the byte after 15 is a digit: false. True is only a hint, as "0 0 RG"
// gives it too, so the callers still read the tokens and go back if they are no reference.
bool MayBeReference(QByteArrayView bytes, qsizetype after)
{
    const char* b = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = after;
    while (i < size && ClassOf(b[i]) == White)
        ++i;
    if (i >= size)
        return false;
    if (b[i] == '%')
        return true; // a comment: the lexer decides
    // A sign is passed because Next takes "+0" as an Integer as well.
    if (b[i] == '+' || b[i] == '-')
        ++i;
    const qsizetype digits = i;
    while (i < size && b[i] >= '0' && b[i] <= '9')
        ++i;
    // The next token is an integer only as a run of digits (after a sign) that ends the run of
    // regular characters; otherwise it is a real or a keyword.
    if (i == digits || (i < size && IsRegular(b[i])))
        return false;
    while (i < size && ClassOf(b[i]) == White)
        ++i;
    return i < size && (b[i] == 'R' || b[i] == '%');
}

// Skips white space and comments, then picks the token's kind by its first byte. Each token but
// End is at least one byte long, Error included, so a loop over Next comes to an end. At the end
// of the bytes every further call gives End again.
TToken TLexer::Next()
{
    const qsizetype size = FBytes.size();
    // (The position in a local while bytes are read: the bytes may alias the member.)
    {
        const char* bytes = FBytes.data();
        qsizetype at = FPos;
        // White space and comments may alternate, so both are tried until neither moves the
        // position. The line end that closes a comment is taken as white space in the next round.
        for (;;) {
            while (at < size && ClassOf(bytes[at]) == White)
                ++at;
            if (at < size && bytes[at] == '%') {
                while (at < size && bytes[at] != '\n' && bytes[at] != '\r')
                    ++at;
                continue;
            }
            break;
        }
        FPos = at;
    }
    TToken token;
    token.Begin = FPos;
    if (FPos >= size) {
        token.End = FPos;
        return token;
    }
    const char c = FBytes[FPos];
    // Each token leaves through here, so that FPos is its end and the next call starts right
    // behind it.
    auto finish = [&](TTokenKind kind, qsizetype end) {
        token.Kind = kind;
        token.End = end;
        FPos = end;
        return token;
    };
    switch (c) {
    case '[': return finish(TTokenKind::ArrayOpen, FPos + 1);
    case ']': return finish(TTokenKind::ArrayClose, FPos + 1);
    case '{':
    case '}':
    case ')': return finish(TTokenKind::Error, FPos + 1);
    case '>':
        if (FPos + 1 < size && FBytes[FPos + 1] == '>')
            return finish(TTokenKind::DictClose, FPos + 2);
        return finish(TTokenKind::Error, FPos + 1);
    case '<': {
        if (FPos + 1 < size && FBytes[FPos + 1] == '<')
            return finish(TTokenKind::DictOpen, FPos + 2);
        // Only hex digits and white space may stand before the closing bracket; "<>" is a valid
        // empty string. At any other byte the Error token ends before that byte, which the next
        // call then reads.
        qsizetype i = FPos + 1;
        while (i < size && FBytes[i] != '>') {
            const char h = FBytes[i];
            if (!IsWhite(h) && !std::isxdigit(static_cast<unsigned char>(h)))
                return finish(TTokenKind::Error, i);
            ++i;
        }
        if (i >= size)
            return finish(TTokenKind::Error, size);
        return finish(TTokenKind::HexString, i + 1);
    }
    case '(': {
        // The count starts at 0 because the loop begins on the opening parenthesis itself. In
        // "(a(b)c)" it runs 1, 2, 1, 0, and the token ends after the last byte.
        int depth = 0;
        qsizetype i = FPos;
        for (; i < size; ++i) {
            const char s = FBytes[i];
            if (s == '\\') {
                // Passes the escaped byte, so that an escaped parenthesis does not change the
                // depth.
                ++i;
            } else if (s == '(') {
                ++depth;
            } else if (s == ')' && --depth == 0) {
                return finish(TTokenKind::String, i + 1);
            }
        }
        // The end is size and not i: a backslash as the last byte leaves i one past the end, and
        // Text would then slice beyond the bytes.
        return finish(TTokenKind::Error, size);
    }
    case '/': {
        const char* bytes = FBytes.data();
        qsizetype i = FPos + 1;
        while (i < size && IsRegular(bytes[i]))
            ++i;
        return finish(TTokenKind::Name, i);
    }
    default: {
        // A number while the run is a sign, digits and at most one dot (with a digit); a keyword
        // from the first byte that is none of these.
        const char* bytes = FBytes.data();
        // "-.25" and "3." are Real and "+4" is Integer. "1.2.3" stops at its second dot and "1e5"
        // at the e, and both become keywords as a whole.
        qsizetype i = FPos;
        if (bytes[i] == '+' || bytes[i] == '-')
            ++i;
        bool digits = false, dot = false;
        for (; i < size; ++i) {
            const char r = bytes[i];
            if (r >= '0' && r <= '9')
                digits = true;
            else if (r == '.' && !dot)
                dot = true;
            else
                break;
        }
        if (i < size && IsRegular(bytes[i])) {
            while (i < size && IsRegular(bytes[i]))
                ++i;
            return finish(TTokenKind::Keyword, i);
        }
        // A sign or a dot alone has no digit and is a Keyword, so a Real or Integer always has a
        // digit.
        return finish(!digits ? TTokenKind::Keyword : dot ? TTokenKind::Real : TTokenKind::Integer, i);
    }
    }
}

// The whole text must be the number, within the range of long long; a longer run of digits gives
// std::nullopt, not a cut value.
std::optional<long long> TValue::AsInteger() const
{
    if (Kind != Integer)
        return std::nullopt;
    long long v = 0;
    const char* begin = Text.constData();
    const char* end = begin + Text.size();
    // std::from_chars takes a minus sign but no plus sign, which the lexer allows.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [p, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || p != end)
        return std::nullopt;
    return v;
}

// An integer too large for AsInteger gives std::nullopt here too, not a rounded double.
std::optional<double> TValue::AsNumber() const
{
    if (Kind == Integer) {
        if (const auto v = AsInteger())
            return double(*v);
        return std::nullopt;
    }
    if (Kind != Real)
        return std::nullopt;
    return ParseNumber(Text);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<double> ParseNumber(QByteArrayView text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    double v = 0;
    // Independent of the locale. The fixed format stops at an exponent, so "1e5" fails the test
    // for the end; std::from_chars would also read "inf" and "nan", which the test for a finite
    // value refuses.
    const auto [p, ec] = std::from_chars(begin, end, v, std::chars_format::fixed);
    if (ec != std::errc() || p != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Compares the source text of the names, one after the other; of duplicate keys the first is
// found. The pointer leads into Entries and is no longer valid once entries are added or removed.
const TValue* TValue::Find(QByteArrayView key) const
{
    for (const auto& [name, value] : Entries)
        if (name == key)
            return &value;
    return nullptr;
}

TValue* TValue::Find(QByteArrayView key)
{
    for (auto& [name, value] : Entries)
        if (name == key)
            return &value;
    return nullptr;
}

namespace {

// After an integer: "g R" makes it a reference; otherwise the lexer goes back.
TValue IntegerOrRef(TLexer& lexer, const TToken& token)
{
    TValue value;
    value.Kind = TValue::Integer;
    value.Text = lexer.Text(token);
    // The position right after the integer. Up to two more tokens are read on trial, and without a
    // reference the lexer must return here, or they would be lost to the caller.
    const qsizetype back = lexer.Position();
    if (!MayBeReference(lexer.Bytes(), back))
        return value;
    const TToken generation = lexer.Next();
    if (generation.Kind == TTokenKind::Integer) {
        const TToken r = lexer.Next();
        if (r.Kind == TTokenKind::Keyword && lexer.Text(r) == "R") {
            const auto number = value.AsInteger();
            // The number must fit the int of Number and be above 0. "0 0 R" therefore stays the
            // integer 0, and inside an array the R is later met as a keyword that is no value,
            // which refuses the array.
            if (number && *number > 0 && *number < (1 << 30)) {
                TValue ref;
                ref.Kind = TValue::Ref;
                ref.Number = int(*number);
                return ref;
            }
        }
    }
    lexer.Seek(back);
    return value;
}

// Reads one value starting with the token into out, or only checks it when out is nullptr; nodes
// counts down the values the tree may still take.
bool ReadFrom(TLexer& lexer, const TToken& token, int depth, TValue* out, qsizetype& nodes)
{
    // Each value takes one from nodes, containers included: "[1 2]" takes three, a reference one.
    // The depth bounds the recursion, so deep nesting in the input cannot exhaust the stack.
    if (depth > MaxDepth || (out && --nodes < 0))
        return false;
    TValue scratch;
    TValue& value = out ? *out : scratch;
    switch (token.Kind) {
    // Returns at once, since the text is already set; the assignment after the switch would give a
    // reference the text of its first number.
    case TTokenKind::Integer: value = IntegerOrRef(lexer, token); return true;
    case TTokenKind::Real: value.Kind = TValue::Real; break;
    case TTokenKind::Name: value.Kind = TValue::Name; break;
    case TTokenKind::String: value.Kind = TValue::String; break;
    case TTokenKind::HexString: value.Kind = TValue::HexString; break;
    case TTokenKind::Keyword: {
        const QByteArrayView text = lexer.Text(token);
        if (text == "true" || text == "false")
            value.Kind = TValue::Bool;
        else if (text == "null")
            value.Kind = TValue::Null;
        else
            return false;
        break;
    }
    case TTokenKind::ArrayOpen: {
        value.Kind = TValue::Array;
        for (;;) {
            const TToken next = lexer.Next();
            if (next.Kind == TTokenKind::ArrayClose)
                return true;
            // The pointer stays valid during the recursion, which adds only to the item's own
            // vectors and not to this one.
            TValue* item = out ? &value.Items.emplace_back() : nullptr;
            if (!ReadFrom(lexer, next, depth + 1, item, nodes))
                return false;
        }
    }
    case TTokenKind::DictOpen: {
        value.Kind = TValue::Dict;
        for (;;) {
            const TToken key = lexer.Next();
            if (key.Kind == TTokenKind::DictClose)
                return true;
            if (key.Kind != TTokenKind::Name)
                return false;
            TValue* item = out ? &value.Entries.emplace_back(TEntry{lexer.Text(key), TValue()}).Value : nullptr;
            // Where the value is missing, as in "<</A>>", the token read here is the closing one,
            // which starts no value, and the dictionary is refused. The end of the input is
            // refused in the same way.
            if (!ReadFrom(lexer, lexer.Next(), depth + 1, item, nodes))
                return false;
        }
    }
    default: return false;
    }
    value.Text = lexer.Text(token);
    return true;
}

// The check of ReadFrom without a tree: no value is made, not even for a moment. The numbers of the
// references go to references where it is given.
bool SkipFrom(TLexer& lexer, const TToken& token, int depth, std::vector<int>* references)
{
    // Takes the same syntax as ReadFrom, and the two must be changed together. There is no count
    // of nodes, as no tree is kept.
    if (depth > MaxDepth)
        return false;
    switch (token.Kind) {
    case TTokenKind::Integer: {
        const qsizetype back = lexer.Position();
        // The second condition already reads a token, but only where a reference is possible; the
        // Seek below takes back whatever was read.
        if (MayBeReference(lexer.Bytes(), back) && lexer.Next().Kind == TTokenKind::Integer) {
            const TToken r = lexer.Next();
            if (r.Kind == TTokenKind::Keyword && lexer.Text(r) == "R") {
                TValue number;
                number.Kind = TValue::Integer;
                number.Text = lexer.Text(token);
                const auto value = number.AsInteger();
                if (value && *value > 0 && *value < (1 << 30)) {
                    // Added as soon as it is read: a number referred to twice is there twice, and
                    // when the value fails further on, the numbers found before remain in the
                    // list.
                    if (references)
                        references->push_back(int(*value));
                    return true;
                }
            }
        }
        lexer.Seek(back);
        return true;
    }
    case TTokenKind::Real:
    case TTokenKind::Name:
    case TTokenKind::String:
    case TTokenKind::HexString: return true;
    case TTokenKind::Keyword: {
        const QByteArrayView text = lexer.Text(token);
        return text == "true" || text == "false" || text == "null";
    }
    case TTokenKind::ArrayOpen:
        for (;;) {
            const TToken next = lexer.Next();
            if (next.Kind == TTokenKind::ArrayClose)
                return true;
            if (!SkipFrom(lexer, next, depth + 1, references))
                return false;
        }
    case TTokenKind::DictOpen:
        for (;;) {
            const TToken key = lexer.Next();
            if (key.Kind == TTokenKind::DictClose)
                return true;
            if (key.Kind != TTokenKind::Name || !SkipFrom(lexer, lexer.Next(), depth + 1, references))
                return false;
        }
    default: return false;
    }
}

} // namespace

// A depth above 0 leaves fewer levels: from 60, only four more below this value. After a failure
// the lexer stands where reading stopped, so a caller that wants to go on must keep the position
// and seek back.
std::optional<TValue> ReadValue(TLexer& lexer, int depth, qsizetype maxNodes)
{
    TValue value;
    qsizetype nodes = maxNodes;
    if (!ReadFrom(lexer, lexer.Next(), depth, &value, nodes))
        return std::nullopt;
    return value;
}

bool SkipValue(TLexer& lexer)
{
    return SkipFrom(lexer, lexer.Next(), 0, nullptr);
}

bool SkipValue(TLexer& lexer, std::vector<int>& references)
{
    return SkipFrom(lexer, lexer.Next(), 0, &references);
}
// Appends to out, so a caller can put text before the value. "<< /A 1 /B [ 2  3 ] >>" comes out as
// "<</A 1/B [2 3]>>".
void WriteValue(const TValue& value, QByteArray& out)
{
    switch (value.Kind) {
    case TValue::Array:
        out += '[';
        for (std::size_t i = 0; i < value.Items.size(); ++i) {
            // Without the space the items 1 and 2 would read as 12. Dictionary entries need none
            // between them, as the slash of the next name ends the value before it.
            if (i > 0)
                out += ' ';
            WriteValue(value.Items[i], out);
        }
        out += ']';
        return;
    case TValue::Dict:
        out += "<<";
        for (const auto& [key, item] : value.Entries) {
            out += key;
            out += ' ';
            WriteValue(item, out);
        }
        out += ">>";
        return;
    case TValue::Ref:
        // Only the object number is kept in a reference; the generation is written as 0.
        out += QByteArray::number(value.Number);
        out += " 0 R";
        return;
    // A value made in code and never filled has no text; with nothing written, its key in a
    // dictionary would lack a value.
    case TValue::Null: out += value.Text.isEmpty() ? QByteArrayView("null") : value.Text; return;
    default: out += value.Text; return;
    }
}

namespace {

// The value with that many decimals, without trailing zeros; "0" for what cannot be written.
// Always with a decimal point: the C library's formatting would follow the desktop's locale
// (a decimal comma under de_DE), which no PDF reader understands.
QByteArray Decimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return "0";
    // Room for the largest double: 309 digits before the point, a sign, the point and the at most
    // 15 decimals that the callers ask for.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return "0";
    QByteArray text(buffer, end - buffer);
    // Zeros are cut only behind a decimal point, as "100" would otherwise become "1". "1.500000"
    // becomes "1.5" and "2.000000" becomes "2".
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A small negative value, such as -0.0000001 with six decimals, is rounded to "-0.000000" and
    // cut to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

} // namespace

QByteArray NumberText(double value)
{
    return Decimals(value, 6);
}

namespace {

// The number of text rounded to digits significant digits, when that is shorter; else null.
QByteArray Shorter(QByteArrayView text, int digits)
{
    const auto value = ParseNumber(text);
    // Zero has no logarithm to count its digits by, so its text is kept.
    if (!value || !std::isfinite(*value) || *value == 0)
        return {};
    const double size = std::abs(*value);
    if (size >= std::pow(10.0, digits))
        return {};
    // The decimals left after the digits before the point. With seven digits, 123.456789 has its
    // first digit in the hundreds, so 7 - 1 - 2 = 4 decimals give 123.4568; 0.00123456789 gets 6 +
    // 3 = 9 and gives 0.001234568. The bound of 15 means that a tiny number keeps fewer digits or
    // becomes "0".
    const int decimals = std::clamp(digits - 1 - int(std::floor(std::log10(size))), 0, 15);
    const QByteArray shorter = Decimals(*value, decimals);
    // A text of the same length or longer is not worth a change: "-.25" would come back as
    // "-0.25".
    return shorter.size() < text.size() ? shorter : QByteArray();
}

} // namespace

// Copies the content in stretches between the numbers it replaces; copied is the end of the source
// already dealt with. In "1.23456789 0 Td" the number becomes 1.234568, copied moves to 10, and "
// 0 Td" follows after the loop.
QByteArray ShortNumbers(QByteArrayView content, int digits)
{
    TLexer lexer(content);
    QByteArray out;
    qsizetype copied = 0;
    for (TToken token = lexer.Next(); token.Kind != TTokenKind::End; token = lexer.Next()) {
        // Gives up the whole content, changes already made included, as the tokens after an error
        // cannot be relied on.
        if (token.Kind == TTokenKind::Error)
            return {};
        if (token.Kind == TTokenKind::Keyword && (lexer.Text(token) == "BI" || lexer.Text(token) == "ID"))
            return {};
        if (token.Kind != TTokenKind::Real)
            continue;
        const QByteArray shorter = Shorter(lexer.Text(token), digits);
        if (shorter.isNull())
            continue;
        // A null out means that nothing has changed yet. Each replacement is shorter than its
        // source, so the size of the content is enough room for the whole result.
        if (out.isNull())
            out.reserve(content.size());
        out += content.sliced(copied, token.Begin - copied);
        out += shorter;
        copied = token.End;
    }
    if (out.isNull())
        return {};
    out += content.sliced(copied);
    return out;
}

} // namespace PdfSyntax
