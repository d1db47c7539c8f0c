#pragma once
// The TrueType program of a font subset given a character map for one-byte codes. The platform's
// PDF writer embeds each font as a subset without a 'cmap' table, reached through two-byte codes
// that name the glyphs themselves. A font of at most 256 glyphs is written by the finishing pass
// as a simple font of one-byte codes instead (half the bytes a glyph in the page contents), and a
// simple font reaches its glyphs through the program's character map: code n is glyph n, in a
// Macintosh table (1, 0) that maps bytes and a symbol table (3, 0) that maps 0xF000 + n, the two
// forms readers of symbolic fonts look in.
//
// Contract: only a whole TrueType program is read (its table directory within the bytes, every
// table within the bytes, a 'maxp' and a 'head' table); anything else, more than 256 glyphs, or a
// program that has a character map already, gives std::nullopt. Nothing is allocated beyond the
// size of the program and its new table (in pieces: beyond the directory, the new table and a
// copy of 'head'). The tables are kept byte for byte; the directory, the new
// table's checksum and the file's checksum in 'head' are written anew.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace PdfTrueType {

// The number of glyphs of a TrueType program ('maxp'); std::nullopt when it is not one.
std::optional<int> GlyphCount(QByteArrayView program);

// The program with a character map of one-byte codes that names glyph n by code n.
std::optional<QByteArray> WithByteCodes(QByteArrayView program);

// The same program as the pieces it is made of, in their order: views into the program (its
// tables) and into the few new bytes (the table directory, the map, 'head' with its new checksum
// adjustment, padding), so that it is packed without a second copy of the program. The pieces
// stay valid while the program's bytes do (moving the pieces keeps them valid).
struct TPieces {
    QByteArray Added;
    std::vector<QByteArrayView> Pieces;
    qsizetype Size() const;
};
std::optional<TPieces> WithByteCodesInPieces(QByteArrayView program);

} // namespace PdfTrueType
