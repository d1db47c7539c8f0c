#pragma once
// What a PDF file written by the program holds, read back for tests: the page content streams
// inflated, and counts of drawing operators in them. Only for the files the tests write (one
// object per "N 0 obj", flate-compressed page contents, small objects packed into compressed
// object streams); not a PDF reader.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <zlib.h>

namespace PdfContent {

// The inflated data; empty when it is not a complete zlib stream or inflates beyond limit.
inline QByteArray Inflate(const QByteArray& data, qsizetype limit = 64 << 20)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    int status = Z_OK;
    char buffer[16384];
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (out.size() > limit)
            status = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

// The raw (still compressed) data of the stream of object number n.
inline QByteArray StreamOf(const QByteArray& pdf, int n)
{
    const qsizetype start = pdf.indexOf("\n" + QByteArray::number(n) + " 0 obj\n");
    if (start < 0)
        return {};
    const qsizetype end = pdf.indexOf("endobj", start);
    const qsizetype data = pdf.indexOf("stream\n", start);
    if (data < 0 || (end >= 0 && data > end))
        return {};
    const qsizetype stop = pdf.indexOf("\nendstream", data);
    return stop < 0 ? QByteArray() : pdf.mid(data + 7, stop - data - 7);
}

// The file with the objects of its object streams written out after it, each as
// "N 0 obj\n…\nendobj\n", so that their dictionaries can be searched as text. Empty when an
// object stream does not read.
inline QByteArray Unpacked(const QByteArray& pdf)
{
    static const QRegularExpression packs(
        QStringLiteral("\\n(\\d+) 0 obj\\n<<([^>]*/Type /ObjStm[^>]*)>>\\nstream\\n"));
    static const QRegularExpression count(QStringLiteral("/N (\\d+)")), first(QStringLiteral("/First (\\d+)"));
    QByteArray result = pdf;
    for (auto it = packs.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const QString dict = m.captured(2);
        const int n = count.match(dict).captured(1).toInt();
        const int start = first.match(dict).captured(1).toInt();
        const QByteArray data = Inflate(StreamOf(pdf, m.captured(1).toInt()));
        if (data.isEmpty() || start <= 0 || start > data.size())
            return {};
        const QList<QByteArray> index = data.first(start).simplified().split(' ');
        if (index.size() != 2 * n)
            return {};
        for (int i = 0; i < n; ++i) {
            const qsizetype from = start + index[2 * i + 1].toLongLong();
            const qsizetype to = i + 1 < n ? start + index[2 * i + 3].toLongLong() : data.size();
            if (from < start || to < from || to > data.size())
                return {};
            result += "\n" + index[2 * i] + " 0 obj\n" + data.sliced(from, to - from).trimmed() + "\nendobj\n";
        }
    }
    return result;
}

struct TPages {
    QList<QByteArray> Contents; // inflated, one per page
    qint64 CompressedBytes = 0; // of all page contents together
    qint64 FileBytes = 0;
};

// The page contents of the PDF file, in page order of the objects.
inline TPages Pages(const QString& path)
{
    TPages pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const QByteArray pdf = file.readAll();
    pages.FileBytes = pdf.size();
    static const QRegularExpression contents(QStringLiteral("/Contents (\\d+) 0 R"));
    for (auto it = contents.globalMatch(QString::fromLatin1(Unpacked(pdf))); it.hasNext();) {
        const QByteArray raw = StreamOf(pdf, it.next().captured(1).toInt());
        pages.CompressedBytes += raw.size();
        pages.Contents.append(Inflate(raw));
    }
    return pages;
}

// How often the operator (a whole word, e.g. "re", "W*", "Tj") stands in the content; the
// bytes of literal strings (glyph codes) are not words.
inline int CountOperator(const QByteArray& content, const QByteArray& op)
{
    int count = 0;
    const auto white = [&](qsizetype i) {
        return i < 0 || i >= content.size() || content[i] == ' ' || content[i] == '\n';
    };
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == '(') {
            int depth = 1;
            while (++i < content.size() && depth > 0) {
                if (content[i] == '\\')
                    ++i;
                else if (content[i] == '(')
                    ++depth;
                else if (content[i] == ')')
                    --depth;
            }
            --i;
            continue;
        }
        if (white(i - 1) && QByteArrayView(content).sliced(i).startsWith(op) && white(i + op.size()))
            ++count;
    }
    return count;
}

} // namespace PdfContent
