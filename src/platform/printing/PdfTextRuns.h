#pragma once
// Text runs of a page's content: the platform's PDF writer places every glyph with a move and a
// show command of its own ("dx dy Td <0012> Tj"). Glyphs that stand on one line of one text
// object in the same font are written again as one show command for the line: the two-byte
// glyph codes in one literal string (the bytes as they are, but for the delimiters, the
// backslash and the line ends, which are escaped: half the size of hex digits), with a position
// correction in thousandths of the text size wherever the next glyph does not start where the
// previous one's width ends ("[(\0\022\0\023)-4(\0\024)] TJ").
//
// Contract: the page looks the same. The corrections keep every glyph within half a thousandth
// of its text size of its position; the numbers of the page (the move to a line's start keeps
// seven significant digits once the page is compacted) may add their rounding, about a
// hundredth of a thousandth at label sizes, to a whole line. Corrections are counted from the
// target position of each glyph so they never add up along a line, and the widths used are
// those of the font's own width table in the file, the ones a viewer moves by. A text object
// that holds anything the rewrite does not know (another show or move command, a font that is
// not a two-byte font of the file, an inline image anywhere in the content) is copied
// unchanged.
//
// A font may be marked for one-byte codes (the finishing pass makes it a simple font): its codes
// are then written one byte each, and every text object that shows it is written again, since
// the old two-byte strings would read as two glyphs each. The caller learns through TFontUse
// which text it keeps as it stands, so that it changes no font whose text is not all written
// here.
#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace PdfTextRuns {

// A run of consecutive codes of one width, as a width table's "first last width" sets them.
struct TWidthRun {
    int First = 0;
    int Last = 0;
    double Width = 0;
};

// The widths of a two-byte font, in thousandths of the text size, by glyph code: the codes set
// one by one, before the runs of codes of one width (in their order, apart), which every table
// read from the same width table shares; any other code takes the default. A width table of
// "0 65535 500" is one run, not 65,536 widths.
struct TGlyphWidths {
    std::unordered_map<int, double> Widths;
    std::shared_ptr<const std::vector<TWidthRun>> Runs;
    double Default = 1000;
    bool OneByte = false; // codes below 256 only, written one byte each

    double Of(int code) const
    {
        const double* width = Find(code);
        return width ? *width : Default;
    }
    // The width the code has of its own; nullptr when it takes the default.
    const double* Find(int code) const
    {
        if (!Widths.empty())
            if (const auto it = Widths.find(code); it != Widths.end())
                return &it->second;
        return FindInRuns(code);
    }
    // The width of the run the code lies in; nullptr for none.
    const double* FindInRuns(int code) const
    {
        if (!Runs || Runs->empty())
            return nullptr;
        auto it = std::upper_bound(Runs->begin(), Runs->end(), code,
                                   [](int c, const TWidthRun& run) { return c < run.First; });
        if (it == Runs->begin())
            return nullptr;
        --it;
        return code <= it->Last ? &it->Width : nullptr;
    }
    // The number of codes with a width of their own.
    qint64 Count() const;
    // Each code with a width of its own and its width, in the order of the codes.
    void ForEach(const std::function<void(int code, double width)>& take) const;
    // Whether both give the same codes widths of their own, and the same widths.
    bool SameWidths(const TGlyphWidths& other) const;
};

// The widths of the font of a resource name ("/F7"), or nullptr when it is not a two-byte font.
using TWidthsOf = std::function<const TGlyphWidths*(QByteArrayView resourceName)>;

// The text state a width is seen in: text size, horizontal scale (1: none), character spacing.
struct TTextState {
    double Size = 0, Scale = 1, CharSpacing = 0;
};

// What merging learns of the fonts of a content (fonts by resource name).
class TFontUse {
public:
    virtual ~TFontUse() = default;
    // A glyph shown alone and the next one's place on the same line: the width (in thousandths
    // of the text size) that would take the pen from the one to the other.
    virtual void Advance(QByteArrayView font, const TTextState& state, int code, double width) = 0;
    // A glyph code shown in the font.
    virtual void Shown(QByteArrayView font, int code) = 0;
    // Text in the font that is kept as it stands, or whose places rest on the font's widths in
    // a way the merging does not see (several glyphs in one string); an empty name: text in
    // any font of the content.
    virtual void Kept(QByteArrayView font) = 0;
};

// The content with its text runs merged; a null byte array when no text object changed or the
// content cannot be read as a whole.
QByteArray Merge(QByteArrayView content, const TWidthsOf& widthsOf, TFontUse* use = nullptr);

} // namespace PdfTextRuns
