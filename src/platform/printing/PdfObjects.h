#pragma once
// The PDF syntax the finishing pass of the PDF printer needs: a lexer for object bodies and
// content streams, and a small tree of values for the dictionaries and arrays of one object.
//
// Contract: every read is bounded by the bytes handed in; nothing reads past them, and nothing
// is allocated that the input does not already hold (a value tree never has more nodes than
// the input has tokens, nor more than MaxNodes, and nesting deeper than MaxDepth is refused). Scalars keep their exact
// source text, so a value written again reads the same: numbers are not reformatted, strings
// keep their escapes. A failure is reported as false or an empty optional, never thrown.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>
#include <vector>

namespace PdfSyntax {

enum class TTokenKind {
    End,        // no more input
    Integer,    // 12, -3, +4
    Real,       // 1.5, -.25, 3.
    Name,       // /Type (text with the slash)
    String,     // (text) with the parentheses
    HexString,  // <0041> with the brackets
    ArrayOpen,  // [
    ArrayClose, // ]
    DictOpen,   // <<
    DictClose,  // >>
    Keyword,    // obj, R, true, Td, ... (any run of regular characters that is not a number)
    Error,      // a string or hex string without its end, a stray delimiter
};

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    qsizetype Begin = 0;
    qsizetype End = 0;
};

bool IsWhite(char c);
bool IsDelimiter(char c);

// Whether the bytes hold the text anywhere (a search of the C library's, some times faster than
// the array's own over the long values of gradients).
bool Holds(QByteArrayView bytes, QByteArrayView text);

// Whether the bytes after an integer token (from its end) may make it a reference "n g R": false
// only where the next tokens are surely not an integer and the keyword R; a quick look before
// the lexer reads them, for values of long runs of numbers.
bool MayBeReference(QByteArrayView bytes, qsizetype after);

// Reads tokens one after the other from the bytes, skipping white space and comments.
class TLexer {
public:
    explicit TLexer(QByteArrayView bytes, qsizetype position = 0) : FBytes(bytes), FPos(position) {}
    TToken Next();
    qsizetype Position() const { return FPos; }
    void Seek(qsizetype position) { FPos = position; }
    QByteArrayView Text(const TToken& token) const { return FBytes.sliced(token.Begin, token.End - token.Begin); }
    QByteArrayView Bytes() const { return FBytes; }

private:
    QByteArrayView FBytes;
    qsizetype FPos;
};

struct TEntry;

// One value of an object: scalars with their source text, arrays, dictionaries (entries in
// their order) and indirect references. Texts are views into the bytes that were read, which
// must outlive the value.
struct TValue {
    enum TKind { Null, Bool, Integer, Real, Name, String, HexString, Keyword, Array, Dict, Ref };
    TKind Kind = Null;
    QByteArrayView Text;         // source text of a scalar
    std::vector<TValue> Items;   // of an array
    std::vector<TEntry> Entries; // of a dictionary, in their order
    int Number = 0;              // object number of a reference

    bool IsInteger() const { return Kind == Integer; }
    bool IsNumber() const { return Kind == Integer || Kind == Real; }
    bool IsName(QByteArrayView name) const { return Kind == Name && Text == name; }
    // The integer, or std::nullopt when this is none or out of the int range.
    std::optional<long long> AsInteger() const;
    std::optional<double> AsNumber() const;
    // The entry of a dictionary (key with its slash), or nullptr.
    const TValue* Find(QByteArrayView key) const;
    TValue* Find(QByteArrayView key);
};

// One entry of a dictionary: its name (with the slash) and value.
struct TEntry {
    QByteArrayView Key;
    TValue Value;
};

constexpr int MaxDepth = 64;
// The values one tree may hold (some 40 MB of nodes): a value of more is not read. The writer's
// largest values are the page tree's list of pages and a font's width table, a few thousand.
constexpr qsizetype MaxNodes = qsizetype(1) << 19;

// Reads one value at the lexer's position (an "n g R" reference counts as one value); the
// lexer ends after it. std::nullopt for anything that is not a whole value, or of more than
// maxNodes values.
std::optional<TValue> ReadValue(TLexer& lexer, int depth = 0, qsizetype maxNodes = MaxNodes);
// The same check without keeping the value: false for anything that is not a whole value.
bool SkipValue(TLexer& lexer);
// The same, adding the object number of each reference in the value to references, in their order.
bool SkipValue(TLexer& lexer, std::vector<int>& references);

// Writes the value: a space between a key and its value and between items, nothing more.
void WriteValue(const TValue& value, QByteArray& out);

// The value of a hex digit, -1 for any other character.
int HexDigit(char c);

// The number of a number token's text; std::nullopt for anything else.
std::optional<double> ParseNumber(QByteArrayView text);

// The number as PDF text: at most six decimals, no trailing zeros, no exponent.
QByteArray NumberText(double value);

// The real numbers of a content stream written with more significant digits than digits,
// rounded to that many (an error of half a unit in the last, relative: at seven digits a
// twentieth of a 600-dpi pixel across a metre-wide sheet). Integers, numbers in strings and
// numbers of digits or more integer digits are left as they are. A null array when nothing
// changed, when the content does not lex, or when it holds an inline image (whose data is not
// syntax).
QByteArray ShortNumbers(QByteArrayView content, int digits = 7);

} // namespace PdfSyntax
