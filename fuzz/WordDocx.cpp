// Reads the table of arbitrary bytes as an Office Open XML document: with the first byte even
// as a whole package, with it odd as the main part's XML alone. Rows come only with success,
// and no cell holds TAB, CR or LF.
#include "platform/word/WordTables.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::vector<QStringList> rows;
    const auto result = (data[0] & 1) ? WordTables::ReadDocumentXmlTable(bytes, rows)
                                      : WordTables::ReadDocxTable(bytes, rows);
    if (result != WordTables::wtOk && !rows.empty())
        std::abort();
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (cell.contains(u'\t') || cell.contains(u'\r') || cell.contains(u'\n'))
                std::abort();
    return 0;
}
