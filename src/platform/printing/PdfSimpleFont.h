#pragma once
// A two-byte font of the PDF printer written as a simple TrueType font of one-byte codes. The
// platform's writer makes every font a composite font (Type0, Identity-H) whose codes are the
// glyph numbers of its subset, two bytes a glyph; a font of at most 256 glyphs reads as well with
// one byte a glyph when it is a simple font: its program gets a character map that names glyph n
// by code n (PdfTrueType.h), its widths go into /Widths, its Unicode map is keyed by one-byte codes.
// Every reader reads such a font (a custom code map of a composite font is one that some readers
// do not read, and pdfminer then reads no text at all).
//
// Contract: a plan is made only when the font's parts are the writer's own and belong to the font
// alone (its descendant, descriptor, program and Unicode map referred to by it alone), the program
// unpacks to no more than the file's read bound (no further than that and a byte is unpacked; it is
// held, counted as the pass's tables are, while it is packed again in pieces), gets its map
// (PdfTrueType.h) and has a glyph for every code shown, and the Unicode map is read entirely; else
// std::nullopt, and the font stays as it is. The caller writes a plan only when the
// text of the font is all written again with one-byte codes (see PdfTextRuns.h).
#include "platform/printing/PdfFile.h"
#include "platform/printing/PdfTextRuns.h"

#include <optional>
#include <vector>

namespace PdfSimpleFont {

struct TPlan {
    int Descriptor = 0;
    int Program = 0;
    int ToUnicode = 0;
    QByteArray NewProgram; // compressed
    qsizetype ProgramLength = 0;
    QByteArray NewToUnicode; // compressed
    QByteArray FontName;     // the descriptor's, written
};

// What writing the font (its descendant given) as a simple font takes; referrers as the
// reachability walk gives them.
std::optional<TPlan> Plan(const PdfFile::TFile& file, int font, int cidFont, const PdfFile::TReferrers& referrers,
                          int largestCode, PdfFile::TZlib& zlib);

// The font, its descriptor, program and Unicode map written as planned, with the widths.
void Write(PdfFile::TFile& file, int font, const TPlan& plan, const PdfTextRuns::TGlyphWidths& widths);

} // namespace PdfSimpleFont
