#pragma once
// Where a reader of a page content puts each glyph, for tests of the PDF printer's text: the
// text operators the finishing pass reads and writes (Td, Tm, Tf, Tj and TJ) with two-byte codes
// in hex strings or in literal strings (with escapes), or one-byte codes in literal strings for a
// font marked so. Not a PDF reader.
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include <QByteArray>

#include <vector>

namespace PdfGlyphPlaces {

struct TPlaced {
    int Code;
    double X, Y;
};

// The bytes of a literal string (with its parentheses): escapes of one character and of octal
// digits read, line ends as they stand.
inline QByteArray LiteralBytes(QByteArrayView text)
{
    QByteArray bytes;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 2 < text.size()) {
            c = text[++i];
            if (c >= '0' && c <= '7') {
                int value = 0;
                for (int n = 0; n < 3 && i + 1 < text.size() && text[i] >= '0' && text[i] <= '7'; ++n, ++i)
                    value = value * 8 + (text[i] - '0');
                --i;
                c = char(value);
            } else {
                c = c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'b' ? '\b' : c == 'f' ? '\f' : c;
            }
        }
        bytes += c;
    }
    return bytes;
}

// The codes of a hex or literal string: two bytes each, or one.
inline std::vector<int> CodesOf(QByteArrayView text, bool oneByte = false)
{
    std::vector<int> codes;
    if (text.startsWith('<')) {
        for (qsizetype i = 1; i + 4 <= text.size() - 1; i += 4)
            codes.push_back(text.sliced(i, 4).toInt(nullptr, 16));
        return codes;
    }
    const QByteArray bytes = LiteralBytes(text);
    if (oneByte) {
        for (const char c : bytes)
            codes.push_back(uchar(c));
        return codes;
    }
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        codes.push_back(uchar(bytes[i]) << 8 | uchar(bytes[i + 1]));
    return codes;
}

inline std::vector<TPlaced> Positions(const QByteArray& content, const PdfTextRuns::TGlyphWidths& widths)
{
    using namespace PdfSyntax;
    std::vector<TPlaced> placed;
    TLexer lexer(content);
    std::vector<TToken> operands;
    double lineX = 0, lineY = 0, x = 0, size = 0;
    auto show = [&](QByteArrayView text) {
        for (const int code : CodesOf(text, widths.OneByte)) {
            placed.push_back({code, x, lineY});
            x += widths.Of(code) * size / 1000;
        }
    };
    for (TToken t = lexer.Next(); t.Kind != TTokenKind::End; t = lexer.Next()) {
        if (t.Kind != TTokenKind::Keyword) {
            operands.push_back(t);
            continue;
        }
        const QByteArrayView op = lexer.Text(t);
        auto number = [&](std::size_t i) { return *ParseNumber(lexer.Text(operands[i])); };
        if (op == "Tf")
            size = number(1);
        else if (op == "Td")
            lineX += number(0), lineY += number(1), x = lineX;
        else if (op == "Tm")
            lineX = lineY = x = 0;
        else if (op == "Tj")
            show(lexer.Text(operands[0]));
        else if (op == "TJ")
            for (const TToken& item : operands) {
                if (item.Kind == TTokenKind::HexString || item.Kind == TTokenKind::String)
                    show(lexer.Text(item));
                else if (item.Kind == TTokenKind::Integer || item.Kind == TTokenKind::Real)
                    x -= *ParseNumber(lexer.Text(item)) * size / 1000;
            }
        operands.clear();
    }
    return placed;
}

} // namespace PdfGlyphPlaces
