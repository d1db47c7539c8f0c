#pragma once
// Small PDF files for the tests of the PDF printer's finishing pass: files written object by
// object as the platform's writer writes them, page contents of lines laid out glyph by glyph,
// and the font program the platform's writer embeds for a line of text.
#include "PdfContent.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

#include <zlib.h>

namespace PdfFixtures {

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

// A zlib stream of the unit repeated count times, packed piece by piece: a content of hundreds of
// megabytes in a stream some four hundred times smaller, without the content ever held whole.
inline QByteArray DeflatedRepeats(const QByteArray& unit, qint64 count)
{
    z_stream z{};
    if (unit.isEmpty() || deflateInit(&z, 9) != Z_OK)
        return {};
    QByteArray piece;
    while (piece.size() < (qsizetype(1) << 16))
        piece += unit;
    const qint64 perPiece = piece.size() / unit.size();
    QByteArray out;
    char buffer[1 << 16];
    for (qint64 done = 0; done < count;) {
        const qint64 now = std::min(perPiece, count - done);
        done += now;
        z.next_in = reinterpret_cast<Bytef*>(piece.data());
        z.avail_in = uInt(now * unit.size());
        const int flush = done == count ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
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

} // namespace PdfFixtures
