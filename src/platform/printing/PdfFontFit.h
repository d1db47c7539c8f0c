#pragma once
// Fitting the two-byte fonts of a finished PDF file to the text drawn with them. The layout
// places glyphs at whole-unit advances of its own, which differ from the font's widths by a few
// thousandths of the text size; every glyph of a merged line then carries a correction
// ("<0012>-4<0013>-8"). The widths a font's glyphs take in the text, at the text size the font
// is used at most, are written into its width table instead, so a line needs a correction only
// where its glyphs do not follow each other at those widths. The widths are whole thousandths,
// as the platform's writer writes them: some readers take fractions in a width table for whole
// numbers and would place every glyph after the first a little off; the corrections of a line
// carry what the whole numbers leave.
//
// Contract: nothing here changes what a page shows by itself: the caller writes widths only for
// fonts whose text it writes again in full with these widths (see PdfTextRuns.h),
// so every glyph keeps its place to within half a thousandth of its text size. A width is taken
// from the text only when it lies within MaxShift of the table's width (a larger distance is a
// space or a gap, not a glyph).
#include "platform/printing/PdfMemory.h"
#include "platform/printing/PdfTextRuns.h"

#include <QByteArray>
#include <QByteArrayView>

#include <unordered_map>
#include <vector>

namespace PdfFontFit {

// Farthest a glyph's width in the text may lie from its table width, in thousandths.
constexpr double MaxShift = 120;

// What the text of a whole job shows of one font: for each text state, how often each glyph was
// followed at each width. With a count of held bytes (PdfMemory.h) the tables count against it:
// a state or a width that would pass its bound is not learnt (a state already known still counts
// how often it is seen), so a file of millions of text states costs no more than the bound.
class TSeen {
public:
    explicit TSeen(PdfMemory::THeld* held = nullptr) : FHeld(held) {}
    ~TSeen();
    TSeen(const TSeen&) = delete;
    TSeen& operator=(const TSeen&) = delete;

    // A glyph followed on its line at this width (thousandths of the text size) in the state.
    void Advance(const PdfTextRuns::TTextState& state, int code, double width, double tableWidth);
    void Shown(int code);
    bool Used() const { return FLargest >= 0; }
    int LargestCode() const { return FLargest; }

    // The table with the widths the glyphs took most often in the text state seen most, rounded
    // to whole thousandths; glyphs not seen there keep the table's width.
    PdfTextRuns::TGlyphWidths Fitted(const PdfTextRuns::TGlyphWidths& table) const;

    // Frees the tables (what Fitted() reads); the largest code shown stays known.
    void Forget();

    // The bytes the tables hold, as counted.
    qint64 HeldBytes() const { return FHeldBytes; }
    // What a font's record takes before it learns anything.
    static constexpr qint64 RecordBytes = 256;

private:
    struct TStateKey {
        long long Size = 0, Scale = 0, Spacing = 0;
        auto operator<=>(const TStateKey&) const = default;
    };
    struct TStateHash {
        std::size_t operator()(const TStateKey& key) const;
    };
    // A width a glyph took in a state, in thousandths.
    struct TWidthKey {
        int State = 0;
        int Code = 0;
        long long Thousandths = 0;
        bool operator==(const TWidthKey&) const = default;
    };
    struct TWidthHash {
        std::size_t operator()(const TWidthKey& key) const;
    };
    bool Take(qint64 bytes);

    std::unordered_map<TStateKey, int, TStateHash> FStateIndex; // into the two lists below
    std::vector<TStateKey> FStateKeys;
    std::vector<long long> FStateCounts;                    // the advances seen in each state
    std::unordered_map<TWidthKey, int, TWidthHash> FWidths; // times each width was seen
    PdfMemory::THeld* FHeld;
    qint64 FHeldBytes = 0;
    int FLargest = -1;
};

// The width table (/W) of the widths: runs of consecutive codes, "[1 [500 611] 7 [278]]".
QByteArray WidthArray(const PdfTextRuns::TGlyphWidths& widths);

} // namespace PdfFontFit
