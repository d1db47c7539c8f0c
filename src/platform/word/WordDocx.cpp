// Tables of Office Open XML documents: the ZIP package through libzip, the main part through
// QXmlStreamReader. Elements are told apart by their local names, so that the transitional and
// the strict namespaces read alike.
#include "platform/word/WordTables.h"

#include <zip.h>

#include <QXmlStreamReader>

#include <memory>

namespace WordTables {

namespace {

// Parts above this size are not read.
constexpr qint64 MaxPartBytes = qint64(128) * 1024 * 1024;

// Discards rather than closes, as nothing is ever written back to the archive.
struct TZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// A member of the package by name (ignoring case); false when it is missing, too large or
// damaged.
bool ReadMember(zip_t* archive, const char* name, qint64 maxBytes, QByteArray& out)
{
    const zip_int64_t index = zip_name_locate(archive, name, ZIP_FL_NOCASE);
    if (index < 0)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0)
        return false;
    // The declared size only allows an early refusal; the loop below counts the bytes really
    // unpacked, since the entry may carry no size or a false one.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(maxBytes))
        return false;
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return false;
    out.clear();
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Tested before appending, so out never grows past maxBytes: with a limit of 1 MiB,
        // sixteen full buffers of 64 KiB fit and one more byte fails. The part already read stays
        // in out, so callers must go by the result.
        if (out.size() + n > maxBytes) {
            ok = false;
            break;
        }
        out.append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    return ok;
}

// The name of the main part from the package relationships; "word/document.xml" when they do
// not name one.
QByteArray MainPartName(zip_t* archive)
{
    QByteArray rels;
    if (ReadMember(archive, "_rels/.rels", 1024 * 1024, rels)) {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
                continue;
            const auto attributes = xml.attributes();
            // Compares only the end of the type, because the transitional and the strict
            // relationship types differ in what comes before it.
            if (!attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                continue;
            QString target = attributes.value(QLatin1String("Target")).toString();
            // Targets may be written from the package root, but ZIP entry names have no leading
            // slash: "/word/document.xml" becomes "word/document.xml".
            while (target.startsWith(QLatin1Char('/')))
                target.remove(0, 1);
            if (!target.isEmpty() && !target.contains(QLatin1String("..")))
                return target.toUtf8();
        }
    }
    // Also reached when the relationships are broken XML, since a parse error ends the loop, and
    // when each matching target was empty or held "..".
    return QByteArrayLiteral("word/document.xml");
}

// Walks the main part and collects the rows of the first top-level table.
class TDocumentTables {
public:
    // Good for one call per object: the table counters and the cell state are not reset here.
    TResult Read(QByteArrayView data, std::vector<QStringList>& rows);

private:
    void Start(QStringView name);
    void End(QStringView name);
    void Text(QStringView text);

    int FTableDepth = 0;  // open w:tbl elements
    int FTopTables = 0;   // top-level tables met
    int FSkipDepth = 0;   // > 0 inside a subtree that is not read
    int FTextDepth = 0;   // > 0 inside w:t
    bool FInCell = false; // inside a cell of the first top-level table
    bool FCellHasParagraph = false;
    QString FCell;
    QStringList FRow;
    std::vector<QStringList>* FRows = nullptr;
};

bool Skipped(QStringView name)
{
    return name == QLatin1String("txbxContent") || name == QLatin1String("Fallback") || name == QLatin1String("drawing")
        || name == QLatin1String("pict") || name == QLatin1String("object") || name == QLatin1String("del")
        || name == QLatin1String("moveFrom");
}

void TDocumentTables::Start(QStringView name)
{
    // Counts each element opened inside a skipped one, whatever its name, so that End finds the
    // matching close: del, r and t raise the count to 3, and their three end tags bring it back to
    // 0.
    if (FSkipDepth > 0 || Skipped(name)) {
        ++FSkipDepth;
        return;
    }
    const bool collecting = FTopTables == 1;
    if (name == QLatin1String("tbl")) {
        // A nested table takes the depth to 2, so the tr and tc tests for depth 1 pass it by and
        // its text runs on into the open outer cell.
        if (FTableDepth == 0)
            ++FTopTables;
        ++FTableDepth;
    } else if (name == QLatin1String("tr")) {
        if (FTableDepth == 1 && collecting)
            FRow.clear();
    } else if (name == QLatin1String("tc")) {
        if (FTableDepth == 1 && collecting) {
            FInCell = true;
            FCellHasParagraph = false;
            FCell.clear();
        }
    } else if (!FInCell) {
        return;
    } else if (name == QLatin1String("p")) {
        // A blank goes between paragraphs, not before the first: "a" and "b" give "a b". An empty
        // paragraph counts too, so "a", "" and "b" give two blanks.
        if (FCellHasParagraph)
            FCell += QLatin1Char(' ');
        FCellHasParagraph = true;
    } else if (name == QLatin1String("t")) {
        ++FTextDepth;
    } else if (name == QLatin1String("tab") || name == QLatin1String("br") || name == QLatin1String("cr")) {
        FCell += QLatin1Char(' ');
    } else if (name == QLatin1String("noBreakHyphen")) {
        FCell += QLatin1Char('-');
    }
}

void TDocumentTables::End(QStringView name)
{
    if (FSkipDepth > 0) {
        --FSkipDepth;
        return;
    }
    const bool collecting = FTopTables == 1;
    if (name == QLatin1String("tbl")) {
        if (FTableDepth > 0)
            --FTableDepth;
    } else if (name == QLatin1String("tr")) {
        if (FTableDepth == 1 && collecting)
            FRows->push_back(FRow);
    } else if (name == QLatin1String("tc")) {
        if (FTableDepth == 1 && collecting && FInCell) {
            // An empty cell is appended as well, which keeps later cells in their columns.
            FRow.append(FCell);
            FInCell = false;
        }
    } else if (name == QLatin1String("t")) {
        if (FTextDepth > 0)
            --FTextDepth;
    }
}

void TDocumentTables::Text(QStringView text)
{
    // Drops the white space between the elements of indented XML, which lies outside t.
    if (!FInCell || FTextDepth == 0 || FSkipDepth > 0)
        return;
    for (QChar c : text)
        FCell += (c == u'\t' || c == u'\r' || c == u'\n') ? QChar(u' ') : c;
}

TResult TDocumentTables::Read(QByteArrayView data, std::vector<QStringList>& rows)
{
    FRows = &rows;
    QXmlStreamReader xml(data.toByteArray());
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: Start(xml.name()); break;
        case QXmlStreamReader::EndElement: End(xml.name()); break;
        case QXmlStreamReader::Characters: Text(xml.text()); break;
        default: break;
        }
    }
    // atEnd also turns true on a parse error, so damage after a complete table is caught here;
    // rows may already be filled, and the caller clears them.
    if (xml.hasError())
        return wtUnreadable;
    return FTopTables == 1 ? wtOk : wtNotOneTable;
}

} // namespace

TResult ReadDocumentXmlTable(QByteArrayView xml, std::vector<QStringList>& rows)
{
    rows.clear();
    TDocumentTables tables;
    const TResult result = tables.Read(xml, rows);
    if (result != wtOk)
        rows.clear();
    return result;
}

TResult ReadDocxTable(QByteArrayView bytes, std::vector<QStringList>& rows)
{
    rows.clear();
    if (bytes.isEmpty() || bytes.size() > MaxDocumentBytes)
        return wtUnreadable;
    zip_error_t error;
    zip_error_init(&error);
    // With 0 as the free flag libzip neither copies nor frees the buffer, so bytes must outlive
    // the archive, which is closed before this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return wtUnreadable;
    }
    std::unique_ptr<zip_t, TZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and releases it when discarded.
        zip_source_free(source);
        return wtUnreadable;
    }
    QByteArray document;
    if (!ReadMember(archive.get(), MainPartName(archive.get()).constData(), MaxPartBytes, document))
        return wtUnreadable;
    return ReadDocumentXmlTable(document, rows);
}

} // namespace WordTables
