#pragma once
// Reads the one table of a Word document, in place of Word automation: the rows of the
// document's single top-level table as text cells.
//
// Two containers are read, told apart by their first bytes, whatever the file's name: the Word
// 97-2003 binary document (an OLE2 compound file with the streams "WordDocument" and
// "0Table"/"1Table": text through the piece table, table cells and rows through the paragraph
// properties) and the Office Open XML document (a ZIP package whose main part, named by the
// package relationships, usually "word/document.xml", holds w:tbl/w:tr/w:tc).
//
// Only tables of the main text count; tables nested in a cell belong to that cell, and text
// boxes, drawings, headers and footers are not read. A cell's text keeps its characters; its
// paragraph breaks, line breaks and tabs become a blank each, so a cell never holds TAB, CR or
// LF. The input is untrusted: every offset and count is checked against what the data holds,
// and damaged input gives wtUnreadable, never a crash or a hang.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace WordTables {

enum TResult : std::uint8_t {
    wtOk = 0,
    wtUnreadable = 1,  // not a Word document, damaged, encrypted, or not readable
    wtNotOneTable = 2, // no table or more than one in the main text
};

// Documents above this size are not read.
inline constexpr qint64 MaxDocumentBytes = qint64(256) * 1024 * 1024;

// The kinds of container by the first bytes.
enum class TContainer { Unknown, Ole2, Zip };
TContainer DetectContainer(QByteArrayView bytes);

// The rows of the one table of a document in memory or in a file; rows only with wtOk.
TResult ReadTable(QByteArrayView bytes, std::vector<QStringList>& rows);
TResult ReadTableFile(const QString& fileName, std::vector<QStringList>& rows);

// The readers of the two containers.
TResult ReadDocTable(QByteArrayView bytes, std::vector<QStringList>& rows);
TResult ReadDocxTable(QByteArrayView bytes, std::vector<QStringList>& rows);
// The table of a main document part (WordprocessingML).
TResult ReadDocumentXmlTable(QByteArrayView xml, std::vector<QStringList>& rows);

} // namespace WordTables
