#pragma once
// The finishing pass of the PDF printer. The platform's PDF writer writes every glyph with a
// command of its own, and every gradient, picture and resource dictionary once per use; a job
// of a thousand labels repeats the same shading and the same texture a thousand times. The pass
// reads the finished file and writes it again:
//  - each line of text in one show command (see PdfTextRuns.h), the fonts fitted to the text
//    drawn with them (see PdfFontFit.h and PdfContents.h), those of at most 256 glyphs written as
//    simple fonts of one-byte codes (PdfSimpleFont.h), the real numbers of the page contents
//    (the writer's nine digits) to seven significant digits, the contents compressed again;
//  - the fonts' Unicode maps as single codes, compressed (see PdfUnicodeMap.h);
//  - objects with the same content (after their own references are shared) written once and
//    referenced from every place that used a copy: functions, shadings, pictures, resource
//    dictionaries, empty annotation lists. Pages, the page tree, the catalogue, the document
//    information and annotations keep their own objects;
//  - stream lengths written into their stream dictionaries; objects nothing refers to any more
//    left out; objects numbered anew in their old order;
//  - packed (the default): the objects that are not streams (pages, fonts, resource
//    dictionaries …) gathered a hundred at a time into compressed object streams, and the
//    cross-reference written as a compressed stream (version 1.5, which every current reader
//    reads); a thousand-page job no longer carries a page dictionary and two lines of table
//    per page in the clear. Classic keeps every object on its own and the table in the clear:
//    such a file is one the pass reads again.
//
// Contract: the input is the complete file of the platform's writer (one cross-reference table,
// no encryption, no update section, generation 0, its catalogue present); anything else, and any
// damage, is not read (NotRead, std::nullopt) before a byte is written, and the caller keeps the
// file as written. Objects are read where they stand, not kept as values, so memory grows with
// the number of objects by a few dozen bytes each. Nothing is read beyond the input, no count from the file is
// trusted before it is checked against the bytes that are there, and a stream is inflated to at
// most MaxInflated bytes (a larger one is kept as it is), a page content or a Unicode map, which
// the pass reads through, to at most MaxInflatedRead bytes (a larger one is kept as it stands,
// the rest of the file finished), the streams of a file to at most MaxInflatedFile bytes
// together (beyond that the file is not read: its work stays bounded however far its streams
// unpack). The result has the same pages with the same look, text and fonts.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class QIODevice;

namespace PdfCompact {

constexpr qsizetype MaxInflated = qsizetype(256) << 20;
// The bytes the pass inflates from one file in all, counting every time it inflates a stream
// (page contents twice, fonts' programs and maps once); a file whose streams unpack to more is
// not read. What its contents will need is learnt first, by unpacking them once without keeping
// them, so that such a file is turned away after that much work alone. The pass's work grows with
// these bytes (some 7 ns a byte for the print benchmark's jobs, up to 19 for page contents of
// nothing but short lines), so that a file just within the bound is finished in about 2 s and a
// larger one turned away sooner. The jobs of the print benchmark need at most 85 MB (10,000
// address labels with five more fields each; the mixed sheet of frames, barcodes, hazard blocks
// and tables 51 MB for 1,000 labels): the bound leaves room for 1.5 times the one and 2.6 times
// the other; a larger job is kept as Qt's writer wrote it.
constexpr qint64 MaxInflatedFile = qint64(128) << 20;
// The bytes one page content or Unicode map may unpack to for the pass to read it through and
// write it again; a larger one is kept as it stands (a content with the fonts it uses), after no
// more than this much of it was unpacked once. The pass's work on such a stream grows with its
// bytes (a content read twice, its text merged, written again: some 10 to 40 ns a byte), so that
// no single stream holds the pass for long. The largest page of the print benchmark's jobs holds
// 0.64 MB (the first sheet of the mixed job: 24 labels of a pattern frame, a barcode, a hazard
// block and a table), a font's map at most some 65,536 codes (about 2 MB); the bound is 26 times
// the one and 8 times the other.
constexpr qint64 MaxInflatedRead = qint64(16) << 20;

struct TStatistics {
    int ObjectsRead = 0;
    int ObjectsWritten = 0;
    int ContentsRewritten = 0; // page contents with merged text runs
    int UnicodeMapsRewritten = 0; // of the two-byte fonts
    int SimpleFonts = 0;          // fonts of few glyphs written as simple fonts of one-byte codes
    int ObjectStreams = 0;
    qint64 Inflated = 0; // bytes inflated in all
    // Page contents kept as they stand: they unpack beyond the read bound.
    int ContentsBeyondBound = 0;
};

enum class TLayout { Packed, Classic };

enum class TResult {
    Written,     // the finished file went to the device
    NotRead,     // not a file of the platform's writer, or damaged: nothing was written
    WriteFailed, // the device refused bytes: what it holds is incomplete
};

// Writes the finished file to the device, block by block. inflateBound stands in for
// MaxInflatedFile, readBound for MaxInflatedRead (for tests of the bounds with small files).
TResult Compact(QByteArrayView pdf, QIODevice& out, TStatistics* statistics = nullptr, TLayout layout = TLayout::Packed,
                qint64 inflateBound = MaxInflatedFile, qint64 readBound = MaxInflatedRead);

// The finished file in memory; std::nullopt when the input is not read.
std::optional<QByteArray> Compact(QByteArrayView pdf, TStatistics* statistics = nullptr,
                                  TLayout layout = TLayout::Packed, qint64 inflateBound = MaxInflatedFile,
                                  qint64 readBound = MaxInflatedRead);

} // namespace PdfCompact
