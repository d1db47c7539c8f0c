#pragma once
// The text of the rich text editor as rich text records (RtfReader.h) and back: what the editor
// writes as RTF and reads from it.
//
// Contract:
//   - Every paragraph of the text becomes a paragraph of the records, followed by one more (the
//     one after the last "\par", which the rich text drawing never shows) that carries the last
//     paragraph's properties and the format of its paragraph mark. So every shown paragraph ends
//     with "\par" when written.
//   - Runs: face (by name through the font table), size, colour (the automatic colour as black),
//     back colour as highlight, bold, italic, strike-out, underline or dotted underline, super- or
//     subscript; tabs and line breaks as runs of their own. Paragraphs: alignment, first, left
//     and right indents in twips, tab stops with kind and leader (bar tabs are not written),
//     bullets as the "Symbol" face's bullet and numbers as "1." and so on.
//   - The tables given as seed keep their entries at their positions; a face or colour that is
//     missing is appended. A read text keeps its indices when written again.
//   - Reading puts each paragraph but the last into the text; the last only when it holds text
//     (a text after the last "\par"). Runs take their face, size and colours from the tables (an
//     index outside a table gives the first face, or the automatic colour); a paragraph with a
//     bullet text becomes a bulleted paragraph, one whose bullet is a number a numbered one.
#include "text/RtfReader.h"

class QFont;
class QTextDocument;

// The tables a written text starts with.
struct TRTFTables {
    QStringList Fonts;
    std::vector<ARGB> Colors;
};

TRTFDocument RichDocumentToRTF(const QTextDocument& document, const TRTFTables& seed);
// Replaces the document's text; indents are shown at the resolution (pixels per inch).
void RTFToRichDocument(const TRTFDocument& rtf, QTextDocument& document, int resolution);
// The font and colour tables of a read text.
TRTFTables RTFTablesOf(const TRTFDocument& rtf);
