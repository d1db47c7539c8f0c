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
// Contract: the input is the complete file of the platform's writer (one cross-reference table, no
// encryption, no update section, generation 0, its catalogue present); anything else, and any
// damage, is not read (NotRead, std::nullopt) before a byte is written, and the caller keeps the
// file as written. Objects are read where they stand, not kept as values, so memory grows with the
// number of objects by about a hundred bytes each, and a file of more than MaxObjectsFinished objects
// is not read (kept as written: its tables would pass 150 MiB); what else the pass keeps is bounded however
// small the file: its tables by the bound of bytes held (MaxHeld), a value read into a tree by
// PdfSyntax::MaxNodes, a stream read through as below, and however large the file, the new data of
// the objects it writes again by MaxNewHeld (the rest waits in a spill file beside the file written). Nothing is read
// beyond the input, no count from the file is trusted before it is checked against the bytes that are there, and a
// stream is inflated to at most MaxInflated bytes (a larger one is kept as it is), a page content or a Unicode map,
// which the pass reads through, to at most MaxInflatedRead bytes (a larger one is kept as it stands, the rest of the
// file finished), the streams of a file to at most InflateBound bytes together, a bound that follows the file's size
// (beyond it the file is not read: its work stays in proportion to the file however far its streams unpack, see
// MaxInflatedFile). The result has the same pages with the same look, text and fonts.
#include "platform/printing/PdfSpill.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace PdfCompact {

constexpr qsizetype MaxInflated = qsizetype(256) << 20;
// The bytes the pass inflates from one file in all, counting every time it inflates a stream
// (page contents twice, fonts' programs and maps once), what it unpacks of a content to learn
// that the content is beyond MaxInflatedRead, and the codes a Unicode map's ranges of one target
// stand for, as the lines of single codes they are written as: at most the larger of
// MaxInflatedFile and InflatedPerFileByte times the file's own bytes (InflateBound); a file whose
// streams unpack to more is not read. What its contents will need is learnt first, by unpacking
// them once without keeping them (about 1 ns a byte), so that such a file is turned away after
// that much work alone. The pass's work grows with these bytes, some 10 to 50 ns a byte (Release,
// one core of a busy machine: the print benchmark's address job 20 to 35, with five more fields a
// label 35 to 55, the mixed sheet of frames, barcodes, hazard blocks and tables 30 to 50, page
// contents of nothing but lines 10 to 15), so that a file within the fixed part is finished in at
// most some 5 to 7 s, and a larger one in at most about 3 µs a byte of its own.
// Qt's writer packs what the pass inflates from its files to a 3rd to a 23rd: 3.2 for the
// address job with five more fields (65.2 MB from 20.6 MB for 10,000 labels), 4.7 for the mixed
// sheet (50.3 MB from 10.7 MB for 1,000 labels, 151 MB from 32.2 MB for 3,000), 23 for the address
// job (22 MB from 0.95 MB); the multiple is 64, near three times the highest, so that no job Qt
// wrote is kept for what it unpacks to, whatever its size. Beyond the fixed part, only a file that
// unpacks further is kept as Qt wrote it: one whose pages repeat the same drawing bytes many times
// over, or a hostile one.
constexpr qint64 MaxInflatedFile = qint64(128) << 20;
constexpr qint64 InflatedPerFileByte = 64;
// The bytes one page content or Unicode map may unpack to for the pass to read it through and
// write it again; a larger one is kept as it stands (a content with the fonts it uses), after no
// more than this much of it and a byte was unpacked once, which counts against the file's bound
// (a file of a thousand such contents costs no more than its bound). The pass's work on such a
// stream grows with its bytes (a content read twice, its text merged, written again: some 10 to
// 40 ns a byte), so that no single stream holds the pass for long. The largest page of the print
// benchmark's jobs holds 0.60 MB (a full sheet of the mixed job: 24 labels of a pattern frame,
// a barcode, a hazard block and a table), a font's map at most some 65,536 codes (about 2 MB);
// the bound is 28 times the one and 8 times the other. A font's program that is given a
// character map (PdfSimpleFont.h) is bound by it as well: a program of at most 256 glyphs holds
// some kilobytes.
constexpr qint64 MaxInflatedRead = qint64(16) << 20;

// The bytes the pass's tables may hold at once (see PdfMemory.h): the fonts' width tables (a
// run of codes of one width is one entry however many codes it spans, and fonts of one descendant
// share its table), what the text shows of each font in each text state, the widths fitted, and a
// font's program while it is given a character map (at most MaxInflatedRead). Beyond the bound a
// text state or a width is not learnt, a font's table not read (its text kept as it stands), a
// font not fitted: the file is finished all the same. A job of the print benchmark holds at most
// 0.19 MiB (a few fonts, a few text states, a few hundred glyphs); a file whose text shows a
// million states would hold some 200 MB. When the tables are gone, the same bound holds the keys
// by which equal objects are found (a key beyond it is written again when it is compared).
constexpr qint64 MaxHeld = qint64(64) << 20;
// The most objects a file may number for the pass to read it: each costs its tables some 100 to
// 150 bytes (where it stands, its referrers, the key by which equal objects are found), which
// this many keep within 150 MiB. The print benchmark's largest job numbers some 200,000 (204,191
// for 20,000 address labels with five more fields, some ten a label; the mixed sheet writes some
// 48 a label); a file of more is kept as the platform's writer wrote it.
constexpr qint64 MaxObjectsFinished = 1'000'000;
// The bytes of the objects' new values and data (the page contents written again, packed, above
// all; the fonts' and maps' new dictionaries and data) the pass holds in memory until the file is
// written. Beyond, new data go to a spill file beside the finished file as they are made, and are
// copied from it into the finished file (PdfSpill.h): what the pass holds beside the file it reads
// stays bounded however large that is. The spill holds what is beyond, at most the new data of
// one file (one part of a job), less than the file itself for the platform's writer's files (the
// page contents are written again shorter). The mixed sheet of the print benchmark makes some
// 19 MiB of new data from Qt's 108 MB file of 10,000 labels, 39 MiB from the 216 MB of 20,000
// labels, all held; a file of 300 MB of page contents of real numbers makes 178 MiB, of which the
// spill holds 114, one of 600 MB 356 MiB, of which it holds 292 (the pass held 200 and 378 MiB
// beside the file with all in memory, 86 and 87 with the bound).
// The finished file is the same whatever the bound.
constexpr qint64 MaxNewHeld = qint64(64) << 20;

struct TStatistics {
    int ObjectsRead = 0;
    int ObjectsWritten = 0;
    int ContentsRewritten = 0;    // page contents with merged text runs
    int UnicodeMapsRewritten = 0; // of the two-byte fonts
    int SimpleFonts = 0;          // fonts of few glyphs written as simple fonts of one-byte codes
    int ObjectStreams = 0;
    qint64 Inflated = 0; // bytes inflated in all, as the file's bound counts them
    // Page contents kept as they stand: they unpack beyond the read bound.
    int ContentsBeyondBound = 0;
    // The most bytes the pass's tables held at once, as counted against TBounds::Held.
    qint64 HeldPeak = 0;
    // The most bytes the objects' new values and data (the page contents written again above
    // all) held in memory at once: they are kept until the file is written, beyond
    // TBounds::NewHeld in the spill file.
    qint64 NewBytesPeak = 0;
    // The most bytes the spill file held (0: there was none).
    qint64 SpilledPeak = 0;
    // The bytes of the objects' values the pass read into trees, each time it read one: its work
    // on values, which follows the file's bytes (a value read again for each of its referrers
    // would make it grow with their square).
    qint64 ValueBytesRead = 0;
    // The bytes of the keys by which equal objects are found, each time one was written: each
    // object is keyed once (a key written again in each round of sharing would make this grow with
    // how deep the references run).
    qint64 KeyBytes = 0;
};

enum class TLayout { Packed, Classic };

enum class TResult {
    Written,     // the finished file went to the device
    NotRead,     // not a file of the platform's writer, or damaged: nothing was written
    WriteFailed, // the device (or the spill, PdfSpill.h) refused bytes: what it holds is incomplete
};

// The bounds of the pass; tests make them small.
struct TBounds {
    qint64 File = MaxInflatedFile;            // the bytes inflated from a file in all, at least
    qint64 PerFileByte = InflatedPerFileByte; // and as many times the file's own bytes
    qint64 Read = MaxInflatedRead;            // a stream read through
    qint64 Held = MaxHeld;                    // the pass's tables
    qint64 Objects = MaxObjectsFinished;      // the highest object number of a file read
    qint64 NewHeld = MaxNewHeld;              // the objects' new bytes held in memory
    // Where new data beyond NewHeld go; by default an unnamed temporary file in the folder of the
    // file written (PdfSpill::SpillBeside).
    PdfSpill::TOpen Spill = {};
};

// The bytes the pass may inflate from a file of the given size.
qint64 InflateBound(qsizetype fileBytes, const TBounds& bounds = {});

// What the pass tells of its work while it runs, for a display of its progress: done of total,
// total the file's bytes (at least 1), done how far the pass is through them, each of its steps
// (reading the objects, foreseeing, reading and writing the page contents, the Unicode maps,
// sharing and writing the objects) counting with its share of the pass's time. It is told 0 at
// the start, then before each page, map and object a step goes over (done never less than
// before), and done == total at the end, whether the file was finished or not. Nothing it does
// stops the pass.
using TProgress = std::function<void(qint64 done, qint64 total)>;

// Writes the finished file to the device, block by block.
TResult Compact(QByteArrayView pdf, QIODevice& out, TStatistics* statistics = nullptr, TLayout layout = TLayout::Packed,
                const TBounds& bounds = {}, const TProgress& progress = {});

// The finished file in memory; std::nullopt when the input is not read.
std::optional<QByteArray> Compact(QByteArrayView pdf, TStatistics* statistics = nullptr,
                                  TLayout layout = TLayout::Packed, const TBounds& bounds = {});

// One finished file of several files of the platform's writer, each the pages of a part of a job
// in their order (a job too large for one file of the writer: it writes 32-bit offsets, and the
// pass holds its tables for a whole file). Each part is finished as Compact finishes a file
// (packed); its pages come after those of the parts before, under one page tree. Objects equal to
// an object of an earlier part (fonts, functions, shadings, pictures, resource dictionaries of the
// same bytes, after their own references are shared) are not written again but referenced where
// they stand: what is held for finding them is a digest of 16 bytes and a number for each object
// written, within MaxJoinShared bytes (the objects of the first parts; beyond, an object is written
// again). Each part's catalogue and, after the first part, its document information are left out.
//
// Contract: the file grows on the device part by part; only End() makes it whole (its page tree,
// catalogue and cross-reference). A part that is not read (see Compact) stops the join: Add answers
// NotRead before a byte of it is written, and the device holds a file that is not to be kept; so
// does any WriteFailed. A part whose contents unpack beyond its bound is joined as it stands (its
// objects shared, its contents as the writer wrote them). Memory grows with the parts' objects
// written by 16 bytes each (the cross-reference) beside what one part's finishing holds.
constexpr qint64 MaxJoinShared = qint64(32) << 20;

class TJoin {
public:
    explicit TJoin(QIODevice& out, const TBounds& bounds = {});
    ~TJoin();
    TJoin(const TJoin&) = delete;
    TJoin& operator=(const TJoin&) = delete;

    // Finishes the part and writes it after the parts before; progress as Compact tells it.
    TResult Add(QByteArrayView part, TStatistics* statistics = nullptr, const TProgress& progress = {});
    // Writes the page tree of all parts, the catalogue and the cross-reference; false when the
    // device refused bytes, when a part was refused before, or when no part was added.
    bool End();

    int Parts() const;
    qint64 Pages() const;
    // Objects of the parts referenced where an earlier part wrote them.
    qint64 SharedWithEarlierParts() const;

private:
    struct TState;
    std::unique_ptr<TState> F;
};

} // namespace PdfCompact
