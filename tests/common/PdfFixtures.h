#pragma once
// Small PDF files for the tests of the PDF printer's finishing pass: files written object by
// object as the platform's writer writes them, page contents of lines laid out glyph by glyph,
// and the font program the platform's writer embeds for a line of text.
#include "PdfContent.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

#include <zlib.h>

namespace PdfFixtures {

// The bytes as a file of the name in the folder, for the tools that read files; empty when it
// could not be written.
inline QString Saved(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

struct TObjectText {
    QByteArray Body; // a value, or of a stream the entries of its dictionary
    QByteArray Data; // of a stream
    bool Stream = false;
};

// A file as the platform's writer makes it: objects numbered from 1, one cross-reference table.
inline QByteArray ClassicFile(const std::vector<TObjectText>& objects)
{
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qsizetype(i + 1)) + " 0 obj\n";
        const TObjectText& o = objects[i];
        if (o.Stream)
            pdf += "<<" + o.Body + " /Length " + QByteArray::number(o.Data.size()) + ">>\nstream\n" + o.Data
                + "\nendstream";
        else
            pdf += o.Body;
        pdf += "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(qsizetype(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<</Size " + QByteArray::number(qsizetype(objects.size() + 1)) + " /Root 1 0 R>>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

inline QByteArray Deflated(const QByteArray& data)
{
    return qCompress(data, 9).mid(4); // without Qt's length in front: a zlib stream
}

// A zlib stream of the pieces next() hands over, one after the other, until it hands over an
// empty one: a stream of hundreds of megabytes packed without ever being held whole.
template <typename TNext>
QByteArray DeflatedPieces(TNext&& next)
{
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        return {};
    QByteArray out, piece;
    char buffer[1 << 16];
    for (bool last = false; !last;) {
        piece.clear();
        next(piece);
        last = piece.isEmpty();
        z.next_in = reinterpret_cast<Bytef*>(piece.data());
        z.avail_in = uInt(piece.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// A zlib stream of the head, the unit repeated count times and the tail: a content of hundreds of
// megabytes in a stream some four hundred times smaller.
inline QByteArray DeflatedRepeats(const QByteArray& unit, qint64 count, const QByteArray& head = {},
                                  const QByteArray& tail = {})
{
    if (unit.isEmpty())
        return {};
    QByteArray block;
    while (block.size() < (qsizetype(1) << 16))
        block += unit;
    const qint64 perBlock = block.size() / unit.size();
    qint64 done = 0;
    bool headGiven = false, tailGiven = false;
    return DeflatedPieces([&](QByteArray& piece) {
        if (!headGiven) {
            headGiven = true;
            piece = head;
            if (!piece.isEmpty())
                return;
        }
        if (done < count) {
            const qint64 now = std::min(perBlock, count - done);
            piece = block.first(qsizetype(now * unit.size()));
            done += now;
        } else if (!tailGiven) {
            tailGiven = true;
            piece = tail;
        }
    });
}

// The head and the end of a two-byte font's Unicode map as the writer writes one: codes 1 and 2
// mapped by a range to "A" and "B".
inline QByteArray UnicodeMapHead()
{
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /X def\n"
           "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
           "1 beginbfrange <0001> <0002> [<0041> <0042>] endbfrange\n";
}
inline QByteArray UnicodeMapEnd()
{
    return "\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

// A file of a page of a line of text in a two-byte font (object 5) whose Unicode map is the
// packed stream given (object 6).
inline QByteArray FontMapFile(const QByteArray& packedMap)
{
    return ClassicFile({
        {"<</Type /Catalog /Pages 2 0 R>>", {}, false},
        {"<</Type /Pages /Kids [3 0 R] /Count 1>>", {}, false},
        {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Contents 4 0 R /Resources <</Font <</F1 5 0 R>>>>>>",
         {},
         false},
        {"/Filter /FlateDecode", Deflated("BT\n/F1 12 Tf\n10 10 Td <0001> Tj\nET\n"), true},
        {"<</Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [7 0 R] /ToUnicode 6 0 R>>",
         {},
         false},
        {"/Filter /FlateDecode", packedMap, true},
        {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /X /W [1 [500 600]]>>", {}, false},
    });
}

// A file of pages of A6 without resources, each page one content packed with /FlateDecode.
inline QByteArray PagesFile(const std::vector<QByteArray>& packedContents)
{
    std::vector<TObjectText> objects;
    QByteArray kids;
    for (std::size_t i = 0; i < packedContents.size(); ++i)
        kids += (i ? " " : "") + QByteArray::number(qsizetype(3 + 2 * i)) + " 0 R";
    objects.push_back({"<</Type /Catalog /Pages 2 0 R>>", {}, false});
    objects.push_back(
        {"<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(packedContents.size())) + ">>",
         {},
         false});
    for (std::size_t i = 0; i < packedContents.size(); ++i) {
        objects.push_back({"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Contents "
                               + QByteArray::number(qsizetype(4 + 2 * i)) + " 0 R>>",
                           {},
                           false});
        objects.push_back({"/Filter /FlateDecode", packedContents[i], true});
    }
    return ClassicFile(objects);
}

// A file of the platform's writer whose pages hold long runs of the same lines: contents of
// about lines x 30 bytes each, packed to a few kilobytes, each page headed by a line of text.
inline QByteArray ManyLinesFile(int pages, int lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPixelSize(40);
    painter.setFont(sans);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(60, 100), QStringLiteral("Seite %1").arg(page + 1));
        for (int i = 0; i < lines; ++i)
            painter.drawLine(QPointF(10, 200), QPointF(500, 300));
    }
    painter.end();
    return bytes;
}

// Lines as a layout places them: glyph by glyph, each advance the font's width at the text
// size rounded to whole units, a word gap now and then.
inline QByteArray LaidOutLines(const PdfTextRuns::TGlyphWidths& widths, double size, int lines, int glyphs)
{
    QByteArray content = "BT\n/F1 " + PdfSyntax::NumberText(size) + " Tf 1 0 0 -1 0 0 Tm\n";
    double lastX = 0, lastY = 0;
    for (int line = 0; line < lines; ++line) {
        double x = -290.859375 + line * 3.25;
        const double y = 99.890625 - 48 * line;
        for (int i = 0; i < glyphs; ++i) {
            const int code = 1 + (i * 7 + line) % 5;
            content += PdfSyntax::NumberText(x - lastX) + ' ' + PdfSyntax::NumberText(y - lastY) + " Td <000"
                + QByteArray::number(code) + "> Tj\n";
            lastX = x;
            lastY = y;
            x += std::round(widths.Of(code) * size / 1000) + (i % 9 == 8 ? 11 : 0);
        }
    }
    return content + "ET\n";
}


// The TrueType program of the font subset the platform's writer embeds for a line of text in
// Liberation Sans.
inline QByteArray WriterFontProgram()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        painter.drawText(QPointF(100, 300), QStringLiteral("Grüße aus Köln: Äpfel (5 €)"));
    }
    const auto m = QRegularExpression(QStringLiteral("/FontFile2 (\\d+) 0 R")).match(QString::fromLatin1(pdf));
    if (!m.hasMatch())
        return {};
    const QByteArray raw = PdfContent::StreamOf(pdf, m.captured(1).toInt());
    const QByteArray inflated = PdfContent::Inflate(raw);
    return inflated.isEmpty() ? raw : inflated;
}

// Files that load what the finishing pass keeps in memory, small for the tests and large for the
// benchmark.

// Pages of text in one two-byte font (/W [1 [500 500]]), each text object a pair of glyphs at a
// size of its own, the first glyph 510 thousandths wide in the text: as many text states as text
// objects, states per page on each page.
inline QByteArray TextStatesFile(int pages, qint64 statesPerPage)
{
    std::vector<TObjectText> objects;
    const QByteArray font = QByteArray::number(3 + 2 * pages);
    QByteArray kids;
    for (int page = 0; page < pages; ++page)
        kids += (page ? " " : "") + QByteArray::number(3 + 2 * page) + " 0 R";
    objects.push_back({"<</Type /Catalog /Pages 2 0 R>>", {}, false});
    objects.push_back({"<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + ">>", {}, false});
    for (int page = 0; page < pages; ++page) {
        objects.push_back({"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Resources <</Font <</F1 " + font
                               + " 0 R>>>> /Contents " + QByteArray::number(4 + 2 * page) + " 0 R>>",
                           {},
                           false});
        qint64 state = page * statesPerPage;
        const qint64 end = state + statesPerPage;
        objects.push_back({"/Filter /FlateDecode", DeflatedPieces([&](QByteArray& piece) {
                               for (int i = 0; i < 1000 && state < end; ++i, ++state) {
                                   const double size = 1 + double(state) / 1000;
                                   piece += "BT\n/F1 " + QByteArray::number(size, 'f', 3) + " Tf\n0 0 Td <0001> Tj\n"
                                       + QByteArray::number(size * 0.51, 'f', 5) + " 0 Td <0002> Tj\nET\n";
                               }
                           }),
                           true});
    }
    objects.push_back({"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts ["
                           + QByteArray::number(4 + 2 * pages) + " 0 R]>>",
                       {},
                       false});
    objects.push_back({"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /W [1 [500 500]]>>", {}, false});
    return ClassicFile(objects);
}

// The bytes of a TrueType program of three glyphs (a 'head', a 'maxp' and a table of zeros) of the
// given size, at least 124 bytes, packed.
inline QByteArray PackedFontProgram(qint64 bytes)
{
    const auto put = [](QByteArray& out, quint32 value, int size) {
        for (int i = size - 1; i >= 0; --i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    const qint64 directory = 12 + 3 * 16, zeros = bytes - directory - 56 - 8;
    QByteArray head;
    put(head, 0x00010000, 4);
    put(head, 3, 2);
    put(head, 32, 2);
    put(head, 1, 2);
    put(head, 16, 2);
    const std::pair<const char*, std::pair<qint64, qint64>> tables[] = {
        {"head", {directory, 54}}, {"maxp", {directory + 56, 6}}, {"zero", {directory + 64, zeros}}};
    for (const auto& [tag, place] : tables) {
        head += tag;
        put(head, 0, 4);
        put(head, quint32(place.first), 4);
        put(head, quint32(place.second), 4);
    }
    head += QByteArray(56, '\0'); // 'head', its checksum adjustment at 8
    put(head, 0x00005000, 4);     // 'maxp': version 0.5, three glyphs
    put(head, 3, 2);
    head += QByteArray(2, '\0');
    return DeflatedRepeats(QByteArray(1, '\0'), std::max<qint64>(0, zeros), head);
}

// A page of a line of two glyphs in a two-byte font of the writer's form (its descendant, its
// descriptor, its program and its Unicode map its own), whose program is the packed one given;
// after it a stream of filler bytes that do not pack (of the size given), which nothing uses.
inline QByteArray FontProgramFile(const QByteArray& packedProgram, qint64 fillerBytes = 0)
{
    QByteArray filler(fillerBytes, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 i = 0; i < fillerBytes; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        filler[i] = char(x & 0xFF);
    }
    return ClassicFile({
        {"<</Type /Catalog /Pages 2 0 R>>", {}, false},
        {"<</Type /Pages /Kids [3 0 R] /Count 1>>", {}, false},
        {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Contents 4 0 R /Resources <</Font <</F1 5 0 R>>>>>>",
         {},
         false},
        {"/Filter /FlateDecode", Deflated("BT\n/F1 12 Tf\n10 10 Td <0001> Tj\n6 0 Td <0002> Tj\nET\n"), true},
        {"<</Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Probe /Encoding /Identity-H /DescendantFonts [7 0 R] "
         "/ToUnicode 6 0 R>>",
         {},
         false},
        {"/Filter /FlateDecode", Deflated(UnicodeMapHead() + UnicodeMapEnd()), true},
        {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Probe /CIDToGIDMap /Identity /FontDescriptor 8 0 R "
         "/W [1 [500 500]]>>",
         {},
         false},
        {"<</Type /FontDescriptor /FontName /ABCDEF+Probe /Flags 4 /FontFile2 9 0 R>>", {}, false},
        {"/Filter /FlateDecode", packedProgram, true},
        {"", filler, true},
    });
}

// A page of a line of two glyphs in each of many two-byte fonts whose descendants have the width
// table given: one descendant all share, or one each; with tableObject, all of them the table as
// an object of its own (the last object).
inline QByteArray FontsOfOneWidthTableFile(int fonts, const QByteArray& table, bool shared, bool tableObject = false)
{
    QByteArray resources, content;
    std::vector<TObjectText> objects = {{"<</Type /Catalog /Pages 2 0 R>>", {}, false},
                                        {"<</Type /Pages /Kids [3 0 R] /Count 1>>", {}, false}};
    for (int i = 0; i < fonts; ++i) {
        const QByteArray name = "/F" + QByteArray::number(i);
        resources += name + ' ' + QByteArray::number(5 + i) + " 0 R ";
        content += "BT\n" + name + " 10 Tf\n0 0 Td <0001> Tj\n5 0 Td <0002> Tj\nET\n";
    }
    objects.push_back({"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Contents 4 0 R /Resources <</Font <<"
                           + resources + ">>>>>>",
                       {},
                       false});
    objects.push_back({"/Filter /FlateDecode", Deflated(content), true});
    const int descendants = shared ? 1 : fonts;
    for (int i = 0; i < fonts; ++i)
        objects.push_back({"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts ["
                               + QByteArray::number(5 + fonts + (shared ? 0 : i)) + " 0 R]>>",
                           {},
                           false});
    const QByteArray w = tableObject ? QByteArray::number(5 + fonts + descendants) + " 0 R" : table;
    for (int i = 0; i < descendants; ++i)
        objects.push_back({"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /W " + w + ">>", {}, false});
    if (tableObject)
        objects.push_back({table, {}, false});
    return ClassicFile(objects);
}

// The same with the width table "/W [0 65535 500]".
inline QByteArray SharedWidthsFile(int fonts, bool shared)
{
    return FontsOfOneWidthTableFile(fonts, "[0 65535 500]", shared);
}

// Two-byte fonts, each with a Unicode map of its own (the packed map given), on a page of no text.
inline QByteArray ManyMapsFile(int maps, const QByteArray& packedMap)
{
    QByteArray resources;
    std::vector<TObjectText> objects = {{"<</Type /Catalog /Pages 2 0 R>>", {}, false},
                                        {"<</Type /Pages /Kids [3 0 R] /Count 1>>", {}, false}};
    for (int i = 0; i < maps; ++i)
        resources += "/F" + QByteArray::number(i) + ' ' + QByteArray::number(4 + 2 * i) + " 0 R ";
    objects.push_back(
        {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Resources <</Font <<" + resources + ">>>>>>",
         {},
         false});
    for (int i = 0; i < maps; ++i) {
        objects.push_back({"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /ToUnicode "
                               + QByteArray::number(5 + 2 * i) + " 0 R>>",
                           {},
                           false});
        objects.push_back({"/Filter /FlateDecode", packedMap, true});
    }
    return ClassicFile(objects);
}

// Pages that share one resource dictionary naming one two-byte font by many names, each page a
// content of its own that shows a pair of glyphs in the font by its last name (the first glyph 510
// thousandths wide), or all pages one content.
inline QByteArray SharedResourcesFile(int pages, int names, bool oneContent = false)
{
    QByteArray kids, fonts;
    for (int page = 0; page < pages; ++page)
        kids += (page ? " " : "") + QByteArray::number(7 + 2 * page) + " 0 R";
    for (int name = 0; name < names; ++name)
        fonts += "/F" + QByteArray::number(name) + " 4 0 R ";
    std::vector<TObjectText> objects = {
        {"<</Type /Catalog /Pages 2 0 R>>", {}, false},
        {"<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + ">>", {}, false},
        {"<</Font <<" + fonts + ">>>>", {}, false},
        {"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts [5 0 R]>>", {}, false},
        {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /W [1 [500 500]]>>", {}, false},
        {"/Filter /FlateDecode",
         Deflated("BT\n/F" + QByteArray::number(names - 1) + " 10 Tf\n0 0 Td <0001> Tj\n5.1 0 Td <0002> Tj\nET\n"),
         true},
    };
    for (int page = 0; page < pages; ++page) {
        const QByteArray content = oneContent ? "6" : QByteArray::number(8 + 2 * page);
        objects.push_back(
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Resources 3 0 R /Contents " + content + " 0 R>>",
             {},
             false});
        objects.push_back(oneContent ? TObjectText{"null", {}, false} : objects[5]);
    }
    return ClassicFile(objects);
}

// A page tree whose nodes all share one list of kids: the catalogue's tree (object 2) and nodes
// more nodes, each with /Kids the array object that lists all of them and then the one page (a
// line of text in a two-byte font). Each node is reached again and again, as a damaged or hostile
// file may have it.
inline QByteArray SharedKidsFile(int nodes)
{
    const int kidsArray = 3 + nodes, page = kidsArray + 1;
    const QByteArray kidsRef = QByteArray::number(kidsArray) + " 0 R";
    std::vector<TObjectText> objects = {{"<</Type /Catalog /Pages 2 0 R>>", {}, false}};
    QByteArray kids = "[";
    for (int node = 0; node <= nodes; ++node) {
        objects.push_back({"<</Type /Pages /Kids " + kidsRef + " /Count 1>>", {}, false});
        kids += QByteArray::number(2 + node) + " 0 R ";
    }
    objects.push_back({kids + QByteArray::number(page) + " 0 R]", {}, false});
    const QByteArray next = QByteArray::number(page + 1);
    objects.push_back({"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Contents " + next
                           + " 0 R /Resources <</Font <</F1 " + QByteArray::number(page + 2) + " 0 R>>>>>>",
                       {},
                       false});
    objects.push_back(
        {"/Filter /FlateDecode", Deflated("BT\n/F1 10 Tf\n0 0 Td <0001> Tj\n5.1 0 Td <0002> Tj\nET\n"), true});
    objects.push_back({"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts ["
                           + QByteArray::number(page + 3) + " 0 R]>>",
                       {},
                       false});
    objects.push_back({"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /W [1 [500 500]]>>", {}, false});
    return ClassicFile(objects);
}

// Pages that share one resource dictionary of many two-byte fonts (a font dictionary of its own):
// the first fonts pages each a content of their own that shows a pair of glyphs in one of the
// fonts (the first glyph 510 thousandths wide), the other pages no content.
inline QByteArray FontsOfManyPagesFile(int fonts, int pages)
{
    const int firstPage = 5, firstFont = firstPage + pages + fonts;
    QByteArray kids, names;
    for (int page = 0; page < pages; ++page)
        kids += QByteArray::number(firstPage + page) + " 0 R ";
    for (int font = 0; font < fonts; ++font)
        names += "/F" + QByteArray::number(font) + ' ' + QByteArray::number(firstFont + 2 * font) + " 0 R ";
    std::vector<TObjectText> objects = {
        {"<</Type /Catalog /Pages 2 0 R>>", {}, false},
        {"<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + ">>", {}, false},
        {"<</Font 4 0 R>>", {}, false},
        {"<<" + names + ">>", {}, false},
    };
    for (int page = 0; page < pages; ++page)
        objects.push_back(
            {"<</Type /Page /Parent 2 0 R /Resources 3 0 R"
                 + (page < fonts ? " /Contents " + QByteArray::number(firstPage + pages + page) + " 0 R" : QByteArray())
                 + ">>",
             {},
             false});
    for (int font = 0; font < fonts; ++font)
        objects.push_back(
            {"/Filter /FlateDecode",
             Deflated("BT\n/F" + QByteArray::number(font) + " 10 Tf\n0 0 Td <0001> Tj\n5.1 0 Td <0002> Tj\nET\n"),
             true});
    for (int font = 0; font < fonts; ++font) {
        objects.push_back({"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts ["
                               + QByteArray::number(firstFont + 2 * font + 1) + " 0 R]>>",
                           {},
                           false});
        objects.push_back({"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /W [1 [500 500]]>>", {}, false});
    }
    return ClassicFile(objects);
}

// The same with a large width table (of the given number of widths, 500 each from code 1): one
// descendant all the fonts share, the table in it, or a descendant each, all with the table as
// an object of its own.
inline QByteArray SharedLargeWidthsFile(int fonts, int widths, bool sharedDescendant)
{
    return FontsOfOneWidthTableFile(fonts, "[1 [" + QByteArray("500 ").repeated(widths) + "]]", sharedDescendant,
                                    !sharedDescendant);
}

// A Unicode map of the writer's form (UnicodeMapHead) of about the given size, packed: made up
// with blanks, or with entries that map code 1 again and again.
inline QByteArray PackedMap(qint64 bytes, bool entries = false)
{
    const QByteArray head = UnicodeMapHead() + (entries ? "1 beginbfchar\n" : "");
    const QByteArray end = (entries ? "endbfchar\n" : "") + UnicodeMapEnd();
    const QByteArray unit = entries ? "<0001> <0041>\n" : " ";
    return DeflatedRepeats(unit, (bytes - head.size() - end.size()) / unit.size(), head, end);
}

// The picture the writer's files of the tests draw: 40 x 30 pixels of a gradient of two colours.
inline QImage TestPicture()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, 120));
    return picture;
}

// A file of the platform's writer with what the finishing pass is for: lines of text in two
// fonts, the same gradient twenty times, the same picture (as different image objects) ten
// times, on two pages.
inline QByteArray WriterFile()
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        const QImage picture = TestPicture();
        for (int page = 0; page < 2; ++page) {
            if (page > 0)
                writer.newPage();
            QFont sans(QStringLiteral("Liberation Sans"));
            sans.setPixelSize(40);
            QFont serif(QStringLiteral("Liberation Serif"));
            serif.setPixelSize(55);
            for (int line = 0; line < 6; ++line) {
                painter.setFont(line % 2 ? serif : sans);
                painter.drawText(QPointF(60, 100 + 70 * line),
                                 QStringLiteral("Zeile %1: Größe, Gewicht und Straße %2").arg(line + 1).arg(page + 1));
            }
            for (int i = 0; i < 10; ++i) {
                QLinearGradient gradient(0, 0, 1, 0);
                gradient.setCoordinateMode(QGradient::ObjectMode);
                gradient.setColorAt(0, Qt::blue);
                gradient.setColorAt(1, Qt::yellow);
                painter.fillRect(QRectF(60 + 100 * (i % 5), 600 + 100 * (i / 5), 80, 80), gradient);
                painter.drawImage(QRectF(60 + 100 * (i % 5), 850 + 100 * (i / 5), 80, 60), picture.copy());
            }
        }
    }
    return bytes;
}

// A page content of lines with the writer's real numbers of nine digits, of about the given bytes,
// packed, its numbers of the page: the pass writes it again with shorter numbers.
inline QByteArray LinesContent(qint64 bytes, int page)
{
    const QByteArray line = QByteArray::number(10.123456789 + page, 'f', 9) + " 200.98765432 m 500.55555555 "
        + QByteArray::number(300.4444444 + page, 'f', 7) + " l S\n";
    return DeflatedRepeats(line, bytes / line.size());
}

// A device that takes no more than its room (a full disk), opened in the mode; what it took may
// be read again.
class TFullDevice : public QBuffer {
public:
    explicit TFullDevice(qint64 room, QIODevice::OpenMode mode = QIODevice::WriteOnly) : FRoom(room) { open(mode); }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (pos() + length > FRoom)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 FRoom;
};

} // namespace PdfFixtures
