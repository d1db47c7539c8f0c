// Reads the table of arbitrary bytes as a Word 97-2003 binary document. Rows come only with
// success, and no cell holds TAB, CR or LF.
#include "platform/word/WordTables.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<QStringList> rows;
    const auto result =
        WordTables::ReadDocTable(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), rows);
    if (result != WordTables::wtOk && !rows.empty())
        std::abort();
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (cell.contains(u'\t') || cell.contains(u'\r') || cell.contains(u'\n'))
                std::abort();
    return 0;
}
