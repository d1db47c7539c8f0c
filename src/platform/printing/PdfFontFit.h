#pragma once
// Fitting the two-byte fonts of a finished PDF file to the text drawn with them. The layout
// places glyphs at whole-unit advances of its own, which differ from the font's widths by a few
// thousandths of the text size; every glyph of a merged line then carries a correction
// ("<0012>-4<0013>-8"). The widths a font's glyphs take in the text, at the text size the font
// is used at most, are written into its width table instead, so a line needs a correction only
// where its glyphs do not follow each other at those widths. Fonts of fewer than 257 glyphs may
// also get one-byte codes: a code map of their own (code n is glyph n) and their Unicode map
// keyed by one-byte codes.
//
// Contract: nothing here changes what a page shows by itself: the caller writes widths and code
// maps only for fonts whose text it writes again in full with these widths (see PdfTextRuns.h),
// so every glyph keeps its place to within half a thousandth of its text size. A width is taken
// from the text only when it lies within MaxShift of the table's width (a larger distance is a
// space or a gap, not a glyph); widths are kept to a thousandth. Readers of code maps refuse what
// they do not read entirely (std::nullopt) and allocate no more than the input's size.
#include "platform/printing/PdfTextRuns.h"

#include <QByteArray>
#include <QByteArrayView>

#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace PdfFontFit {

// Farthest a glyph's width in the text may lie from its table width, in thousandths.
constexpr double MaxShift = 120;

// What the text of a whole job shows of one font.
class TSeen {
public:
    // A glyph followed on its line at this width (thousandths of the text size) in the state.
    void Advance(const PdfTextRuns::TTextState& state, int code, double width, double tableWidth);
    void Shown(int code);
    int LargestCode() const { return FLargest; }
    bool Used() const { return FLargest >= 0; }

    // The table with the widths the glyphs took most often in the text state seen most; glyphs
    // not seen there keep the table's width. Widths to a thousandth.
    PdfTextRuns::TGlyphWidths Fitted(const PdfTextRuns::TGlyphWidths& table) const;

private:
    using TStateKey = std::tuple<long long, long long, long long>;
    struct TStateSeen {
        long long Count = 0;
        std::unordered_map<int, std::map<long long, int>> Widths; // by code: thousandths → times
    };
    std::map<TStateKey, TStateSeen> FStates;
    int FLargest = -1;
};

// The width table (/W) of the widths: runs of consecutive codes, "[1 [500 611.25] 7 [278]]".
QByteArray WidthArray(const PdfTextRuns::TGlyphWidths& widths);

// The Unicode map of a two-byte font (the program of its /ToUnicode stream) for its codes below
// 256, keyed by one-byte codes; std::nullopt when the map is not two-byte or not read entirely.
std::optional<QByteArray> OneByteToUnicode(QByteArrayView program);

// The code map program that reads one-byte codes as the glyphs 0–255 of a font with the given
// system information (its written value, "<</Registry (Adobe) /Ordering (Identity) ...>>").
QByteArray OneByteCodeMap(QByteArrayView systemInfo);
inline constexpr const char* OneByteCodeMapName = "/Tafelwerk-OneByte-H";

} // namespace PdfFontFit
