// Widths of the PDF printer's fonts fitted to the text drawn with them.
#include "platform/printing/PdfFontFit.h"

#include "platform/printing/PdfObjects.h"

#include <algorithm>
#include <cmath>
#include <tuple>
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

std::size_t Mix(std::size_t hash, unsigned long long value)
{
    value += 0x9E3779B97F4A7C15ull + hash;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return std::size_t(value ^ (value >> 31));
}

// A state: its entry in the index and its key and count in the lists (at twice their size, as the
// lists grow); a width: its entry.
constexpr qint64 StateBytes = PdfMemory::HashNodeBytes(32) + 2 * 32;
constexpr qint64 WidthBytes = PdfMemory::HashNodeBytes(24);

} // namespace

std::size_t TSeen::TStateHash::operator()(const TStateKey& key) const
{
    return Mix(Mix(Mix(0, key.Size), key.Scale), key.Spacing);
}

std::size_t TSeen::TWidthHash::operator()(const TWidthKey& key) const
{
    return Mix(Mix(Mix(0, unsigned(key.State)), unsigned(key.Code)), key.Thousandths);
}

TSeen::~TSeen()
{
    if (FHeld)
        FHeld->Give(FHeldBytes);
}

void TSeen::Forget()
{
    // Moved from new ones: the old ones' storage goes (assigning {} would keep it).
    FStateIndex = decltype(FStateIndex)();
    FStateKeys = decltype(FStateKeys)();
    FStateCounts = decltype(FStateCounts)();
    FWidths = decltype(FWidths)();
    if (FHeld)
        FHeld->Give(FHeldBytes);
    FHeldBytes = 0;
}

bool TSeen::Take(qint64 bytes)
{
    if (FHeld && !FHeld->Take(bytes))
        return false;
    FHeldBytes += bytes;
    return true;
}

void TSeen::Advance(const PdfTextRuns::TTextState& state, int code, double width, double tableWidth)
{
    const auto size = StateKey(state.Size), scale = StateKey(state.Scale), spacing = StateKey(state.CharSpacing);
    if (!size || !scale || !spacing || !std::isfinite(width) || !(std::fabs(width - tableWidth) <= MaxShift))
        return;
    const TStateKey key{*size, *scale, *spacing};
    auto at = FStateIndex.find(key);
    if (at == FStateIndex.end()) {
        if (!Take(StateBytes))
            return;
        at = FStateIndex.emplace(key, int(FStateKeys.size())).first;
        FStateKeys.push_back(key);
        FStateCounts.push_back(0);
    }
    ++FStateCounts[std::size_t(at->second)];
    const TWidthKey entry{at->second, code, std::llround(width * 1000)};
    if (auto it = FWidths.find(entry); it != FWidths.end())
        ++it->second;
    else if (Take(WidthBytes))
        FWidths.emplace(entry, 1);
}

void TSeen::Shown(int code)
{
    FLargest = std::max(FLargest, code);
}

PdfTextRuns::TGlyphWidths TSeen::Fitted(const PdfTextRuns::TGlyphWidths& table) const
{
    PdfTextRuns::TGlyphWidths fitted = table;
    // The state seen most; of states seen as often, the first in the order of their keys.
    int most = -1;
    for (std::size_t i = 0; i < FStateCounts.size(); ++i)
        if (most < 0 || FStateCounts[i] > FStateCounts[std::size_t(most)]
            || (FStateCounts[i] == FStateCounts[std::size_t(most)] && FStateKeys[i] < FStateKeys[std::size_t(most)]))
            most = int(i);
    if (most < 0)
        return fitted;
    // Its widths by code, each code's in ascending order.
    std::vector<std::tuple<int, long long, int>> widths;
    for (const auto& [entry, times] : FWidths)
        if (entry.State == most)
            widths.emplace_back(entry.Code, entry.Thousandths, times);
    std::sort(widths.begin(), widths.end());
    for (std::size_t i = 0; i < widths.size();) {
        const int code = std::get<0>(widths[i]);
        const double tableWidth = table.Of(code);
        long long best = 0;
        int times = 0;
        for (; i < widths.size() && std::get<0>(widths[i]) == code; ++i) {
            const auto [unused, thousandths, count] = widths[i];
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
    QByteArray out = "[";
    bool first = true;
    int previous = 0;
    widths.ForEach([&](int code, double width) {
        if (first || qint64(code) != qint64(previous) + 1) {
            if (!first)
                out += "] ";
            out += QByteArray::number(code) + " [";
        } else {
            out += ' ';
        }
        out += PdfSyntax::NumberText(width);
        previous = code;
        first = false;
    });
    out += first ? "]" : "]]";
    return out;
}

} // namespace PdfFontFit
