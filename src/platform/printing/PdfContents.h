#pragma once
// The page contents of the PDF printer's finishing pass: each line of text in one show command
// (PdfTextRuns.h), the two-byte fonts fitted to the text drawn with them (PdfFontFit.h) and
// written as simple fonts of one-byte codes where they have few glyphs (PdfSimpleFont.h), the
// real numbers shortened to seven significant digits, the contents compressed again.
//
// Contract: the pages look the same and read the same text. A font's width table (and its form)
// is written anew only when every text shown in it is written again here: it is reached from
// page resources alone, no page content using it is shared or kept as it stands, and no show
// command of it holds glyphs whose places the merging does not see. Should writing
// again keep any of its text after all, the contents are written with the fonts as they were.
#include "platform/printing/PdfFile.h"

namespace PdfContents {

// What writing the contents again did.
struct TRewritten {
    int Contents = 0;    // contents written again
    int SimpleFonts = 0; // fonts written as simple fonts (see PdfSimpleFont.h)
    int BeyondBound = 0; // contents kept as they stand: they unpack to more than the bound
};

// Writes the page contents of the file again. A content that unpacks to more than the file's
// read bound is kept as it stands, as are the fonts it uses; of it no more than that is unpacked,
// once, and those bytes count against the file's bound of bytes inflated.
TRewritten Rewrite(PdfFile::TFile& file);

} // namespace PdfContents
