// Reads the table of arbitrary bytes as a Word 97-2003 binary document. Rows come only with
// success, and no cell holds TAB, CR or LF.
#include "FuzzApp.h"
#include "WordTableChecks.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    std::vector<QStringList> rows;
    const auto result =
        WordTables::ReadDocTable(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), rows);
    CheckWordTableResult(result, rows);
    return 0;
}
