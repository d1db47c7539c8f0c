#pragma once
// The Unicode maps of the PDF printer's fonts in the form every reader reads. The platform's
// writer gives each font a map of ranges whose targets are arrays ("<0001> <0027> [<004B> <006C>
// …]"), which Ghostscript's text extraction reads wrongly (it keeps the low byte of each target:
// "€" comes out as "¬"). The finishing pass writes each map again as single codes ("<0001>
// <004B>"), which every reader reads alike; the codes and what they stand for stay the same, but
// for the space glyph: the writer's font engine gives it to the tab as well, and the writer's
// map names the lowest character of a glyph, so a blank between words would read as a tab.
//
// Contract: a map is read only when it is read entirely — two-byte codes, targets of whole UTF-16
// units, no glyph-name or CID entries — else it is left as it stands. Reading allocates no more
// than an entry per two-byte code, however the ranges are written. Nothing here throws.
#include "platform/printing/PdfFile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <map>
#include <optional>
#include <set>

namespace PdfUnicodeMap {

// Code → the UTF-16 bytes it stands for.
using TMap = std::map<int, QByteArray>;

// The map of a Unicode map program; std::nullopt when it is not read entirely. With the file
// it is part of, the codes of each range of one target count against the file's bound of bytes
// inflated before they are set, each as the line of a single code it is written as (a range
// of a line stands for up to 256 of them); a map whose ranges take the file beyond its bound is
// not read, and the bound counts as passed.
std::optional<TMap> Read(QByteArrayView program, const PdfFile::TFile* file = nullptr);

// The program of the map with single codes only, a hundred to a block; with one-byte codes the
// codes from 0 to 255 of the map.
QByteArray Program(const TMap& map, int codeBytes = 2);

// The targets that are a tab made blanks (see above).
void BlankForTab(TMap& map);

// The map of a Unicode map stream of the file, read with the file (see Read); std::nullopt when
// it is not read, as well as for a map that unpacks to more than the file's read bound (at most
// MaxInflated), of which no more than the bound and a byte is unpacked (nothing when it was
// foreseen to be beyond it).
std::optional<TMap> MapOf(const PdfFile::TFile& file, int number, PdfFile::TZlib& zlib);

// The Unicode maps of the file's two-byte fonts, by object number (a font's body names its map
// before it is read as a value).
std::set<int> MapsOfFonts(const PdfFile::TFile& file);

// Learns what reading the maps will inflate (each once) beside the bytes foreseen so far (total),
// as PdfFile::TFile::ForeseeReading does: a map beyond the file's read bound is marked and not
// unpacked again. Each map is told to the pass's account of its work as one more looked at of
// all. False when the file passes its bound.
bool Foresee(PdfFile::TFile& file, PdfFile::TZlib& zlib, const std::set<int>& maps, qint64& total, qint64 looked,
             qint64 all);

// Writes the Unicode maps of the file's two-byte fonts again as single codes, compressed; the
// number of maps written. A map that unpacks to more than the file's read bound is kept as it
// stands.
int Rewrite(PdfFile::TFile& file);

} // namespace PdfUnicodeMap
