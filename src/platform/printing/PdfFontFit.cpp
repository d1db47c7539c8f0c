// Widths of the PDF printer's fonts fitted to the text drawn with them.
#include "platform/printing/PdfFontFit.h"

#include "platform/printing/PdfObjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace PdfFontFit {

namespace {

constexpr double StateLimit = 1e9; // text states beyond this are not taken as keys

std::optional<long long> StateKey(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > StateLimit)
        return std::nullopt;
    return std::llround(value * 1e6);
}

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
            const bool nearer =
                std::fabs(double(thousandths) / 1000 - tableWidth) < std::fabs(double(best) / 1000 - tableWidth);
            if (count > times || (count == times && nearer)) {
                best = thousandths;
                times = count;
            }
        }
        // Whole units: some readers take a width table's fractions for whole numbers.
        if (times > 0)
            fitted.Widths[code] = std::round(double(best) / 1000);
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

} // namespace PdfFontFit
