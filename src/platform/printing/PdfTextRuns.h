#pragma once
// Text runs of a page's content: the platform's PDF writer places every glyph with a move and a
// show command of its own ("dx dy Td <0012> Tj"). Glyphs that stand on one line of one text
// object in the same font are written again as one show command for the line: the glyph codes
// in one string, with a position correction in thousandths of the text size wherever the next
// glyph does not start where the previous one's width ends ("[<00120013>-4<0014>] TJ").
//
// Contract: the page looks the same. Every glyph keeps its position to within half a
// thousandth of its text size, corrections are counted from the target position of each glyph
// so they never add up along a line, and the widths used are those of the font's own width
// table in the file, the ones a viewer moves by. A text object that holds anything the rewrite
// does not know (another show or move command, a font that is not a two-byte font of the file,
// an inline image anywhere in the content) is copied unchanged.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <unordered_map>

namespace PdfTextRuns {

// The widths of a two-byte font, in thousandths of the text size, by glyph code.
struct TGlyphWidths {
    std::unordered_map<int, double> Widths;
    double Default = 1000;
    double Of(int code) const
    {
        const auto it = Widths.find(code);
        return it == Widths.end() ? Default : it->second;
    }
};

// The widths of the font of a resource name ("/F7"), or nullptr when it is not a two-byte font.
using TWidthsOf = std::function<const TGlyphWidths*(QByteArrayView resourceName)>;

// The content with its text runs merged; a null byte array when no text object changed or the
// content cannot be read as a whole.
QByteArray Merge(QByteArrayView content, const TWidthsOf& widthsOf);

} // namespace PdfTextRuns
