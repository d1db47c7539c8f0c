// Widths and code maps of the PDF printer's fonts fitted to the text drawn with them.
#include "platform/printing/PdfFontFit.h"

#include "platform/printing/PdfObjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace PdfFontFit {

namespace {

using PdfSyntax::TLexer;
using PdfSyntax::TToken;
using PdfSyntax::TTokenKind;

constexpr double StateLimit = 1e9; // text states beyond this are not taken as keys

std::optional<long long> StateKey(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > StateLimit)
        return std::nullopt;
    return std::llround(value * 1e6);
}

// The bytes of a hex string (with its brackets); an odd last digit counts as its high half.
QByteArray HexBytes(QByteArrayView text)
{
    QByteArray bytes;
    int high = -1;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const int v = PdfSyntax::HexDigit(text[i]);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes += char(high * 16 + v);
            high = -1;
        }
    }
    if (high >= 0)
        bytes += char(high * 16);
    return bytes;
}

QByteArray HexText(QByteArrayView bytes)
{
    return '<' + bytes.toByteArray().toHex().toUpper() + '>';
}

// A two-byte source code of a Unicode map; -1 for anything else.
int SourceCode(QByteArrayView text)
{
    const QByteArray bytes = HexBytes(text);
    return bytes.size() == 2 ? (uchar(bytes[0]) << 8) | uchar(bytes[1]) : -1;
}

// The Unicode map of a program: code → the UTF-16 bytes it stands for, codes below 256 only.
class TUnicodeReader {
public:
    explicit TUnicodeReader(QByteArrayView program) : FLexer(program) {}

    std::optional<std::map<int, QByteArray>> Read()
    {
        for (TToken token = FLexer.Next(); token.Kind != TTokenKind::End; token = FLexer.Next()) {
            if (token.Kind == TTokenKind::Error)
                return std::nullopt;
            if (token.Kind != TTokenKind::Keyword)
                continue;
            const QByteArrayView word = FLexer.Text(token);
            const bool ok = word == "begincodespacerange" ? CodeSpace()
                : word == "beginbfchar"                   ? Chars()
                : word == "beginbfrange"                  ? Ranges()
                : word == "begincidrange" || word == "begincidchar" || word == "beginnotdefrange" ? false
                                                                                                   : true;
            if (!ok)
                return std::nullopt;
        }
        return FMap;
    }

private:
    bool IsEnd(const TToken& token, const char* end) const
    {
        return token.Kind == TTokenKind::Keyword && FLexer.Text(token) == end;
    }

    bool CodeSpace()
    {
        for (;;) {
            const TToken low = FLexer.Next();
            if (IsEnd(low, "endcodespacerange"))
                return true;
            const TToken high = FLexer.Next();
            if (low.Kind != TTokenKind::HexString || high.Kind != TTokenKind::HexString
                || SourceCode(FLexer.Text(low)) < 0 || SourceCode(FLexer.Text(high)) < 0)
                return false;
        }
    }

    bool Chars()
    {
        for (;;) {
            const TToken source = FLexer.Next();
            if (IsEnd(source, "endbfchar"))
                return true;
            const TToken target = FLexer.Next();
            const int code = source.Kind == TTokenKind::HexString ? SourceCode(FLexer.Text(source)) : -1;
            if (code < 0 || target.Kind != TTokenKind::HexString)
                return false;
            if (code <= 0xFF)
                FMap[code] = HexBytes(FLexer.Text(target));
        }
    }

    bool Ranges()
    {
        for (;;) {
            const TToken low = FLexer.Next();
            if (IsEnd(low, "endbfrange"))
                return true;
            const TToken high = FLexer.Next();
            const int first = low.Kind == TTokenKind::HexString ? SourceCode(FLexer.Text(low)) : -1;
            const int last = high.Kind == TTokenKind::HexString ? SourceCode(FLexer.Text(high)) : -1;
            if (first < 0 || last < first)
                return false;
            const TToken target = FLexer.Next();
            if (target.Kind == TTokenKind::HexString) {
                // One target for the range: its last byte counts up from the first code.
                const QByteArray start = HexBytes(FLexer.Text(target));
                const int upTo = std::min(last, 0xFF);
                if (start.isEmpty() || (first <= upTo && uchar(start.back()) + (upTo - first) > 0xFF))
                    return false;
                for (int code = first; code <= upTo; ++code) {
                    QByteArray bytes = start;
                    bytes.back() = char(uchar(start.back()) + (code - first));
                    FMap[code] = bytes;
                }
                continue;
            }
            if (target.Kind != TTokenKind::ArrayOpen)
                return false;
            int code = first;
            for (TToken item = FLexer.Next(); item.Kind != TTokenKind::ArrayClose; item = FLexer.Next()) {
                if (item.Kind != TTokenKind::HexString || code > last)
                    return false;
                if (code <= 0xFF)
                    FMap[code] = HexBytes(FLexer.Text(item));
                ++code;
            }
        }
    }

    TLexer FLexer;
    std::map<int, QByteArray> FMap;
};

constexpr const char* MapHead = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n";
constexpr const char* MapTail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

} // namespace

void TSeen::Advance(const PdfTextRuns::TTextState& state, int code, double width, double tableWidth)
{
    const auto size = StateKey(state.Size), scale = StateKey(state.Scale), spacing = StateKey(state.CharSpacing);
    if (!size || !scale || !spacing || !std::isfinite(width) || !(std::fabs(width - tableWidth) <= MaxShift))
        return;
    TStateSeen& seen = FStates[{*size, *scale, *spacing}];
    ++seen.Count;
    ++seen.Widths[code][std::llround(width * 1000)];
}

void TSeen::Shown(int code)
{
    FLargest = std::max(FLargest, code);
}

PdfTextRuns::TGlyphWidths TSeen::Fitted(const PdfTextRuns::TGlyphWidths& table) const
{
    PdfTextRuns::TGlyphWidths fitted = table;
    const TStateSeen* most = nullptr;
    for (const auto& [key, seen] : FStates)
        if (!most || seen.Count > most->Count)
            most = &seen;
    if (!most)
        return fitted;
    for (const auto& [code, widths] : most->Widths) {
        const double tableWidth = table.Of(code);
        long long best = 0;
        int times = 0;
        for (const auto& [thousandths, count] : widths) {
            const bool nearer = std::fabs(double(thousandths) / 1000 - tableWidth)
                < std::fabs(double(best) / 1000 - tableWidth);
            if (count > times || (count == times && nearer)) {
                best = thousandths;
                times = count;
            }
        }
        if (times > 0)
            fitted.Widths[code] = PdfSyntax::ParseNumber(PdfSyntax::NumberText(double(best) / 1000)).value_or(tableWidth);
    }
    return fitted;
}

QByteArray WidthArray(const PdfTextRuns::TGlyphWidths& widths)
{
    std::vector<std::pair<int, double>> sorted(widths.Widths.begin(), widths.Widths.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray out = "[";
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const bool runs = i > 0 && sorted[i].first == sorted[i - 1].first + 1;
        if (!runs) {
            if (i > 0)
                out += "] ";
            out += QByteArray::number(sorted[i].first) + " [";
        } else {
            out += ' ';
        }
        out += PdfSyntax::NumberText(sorted[i].second);
    }
    out += sorted.empty() ? "]" : "]]";
    return out;
}

std::optional<QByteArray> OneByteToUnicode(QByteArrayView program)
{
    const auto map = TUnicodeReader(program).Read();
    if (!map)
        return std::nullopt;
    QByteArray out = MapHead;
    out += "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    auto it = map->begin();
    while (it != map->end()) {
        const int block = int(std::min<std::size_t>(100, std::distance(it, map->end())));
        out += QByteArray::number(block) + " beginbfchar\n";
        for (int i = 0; i < block; ++i, ++it)
            out += HexText(QByteArray(1, char(it->first))) + ' ' + HexText(it->second) + '\n';
        out += "endbfchar\n";
    }
    out += MapTail;
    return out;
}

QByteArray OneByteCodeMap(QByteArrayView systemInfo)
{
    QByteArray out = MapHead;
    out += "/CIDSystemInfo " + systemInfo.toByteArray() + " def\n/CMapName " + OneByteCodeMapName
        + " def\n/CMapType 1 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
          "1 begincidrange\n<00> <FF> 0\nendcidrange\n";
    out += MapTail;
    return out;
}

} // namespace PdfFontFit
