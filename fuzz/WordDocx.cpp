// Reads the table of arbitrary bytes as an Office Open XML document: with the first byte even
// as a whole package, with it odd as the main part's XML alone. Rows come only with success,
// and no cell holds TAB, CR or LF.
#include "FuzzApp.h"
#include "WordTableChecks.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::vector<QStringList> rows;
    const auto result =
        (data[0] & 1) ? WordTables::ReadDocumentXmlTable(bytes, rows) : WordTables::ReadDocxTable(bytes, rows);
    CheckWordTableResult(result, rows);
    return 0;
}
