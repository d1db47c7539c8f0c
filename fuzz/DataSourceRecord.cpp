// Reads arbitrary bytes as the settings record of a serial-print data source. A record that
// reads writes again and must read back to the same bytes; one that does not raises the read
// error and leaves the settings as they were.
#include "FuzzApp.h"
#include "base/TypedStream.h"
#include "datasources/TWK_Seriendruck.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TSeriendruckInfo s;
    s.InitTextSource({QStringLiteral("Alt")});
    s.SourceFile = QStringLiteral("/alt.txt");
    TReader reader(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        s.ReadFromReader(reader);
    } catch (const EReadError&) {
        if (s.SourceFile != QStringLiteral("/alt.txt") || s.GetFieldCount() != 1)
            std::abort();
        return 0;
    }
    TWriter writer;
    s.WriteToWriter(writer);
    const QByteArray first = writer.TakeData();
    TSeriendruckInfo back;
    TReader again(first);
    back.ReadFromReader(again);
    TWriter second;
    back.WriteToWriter(second);
    if (second.TakeData() != first)
        std::abort();
    return 0;
}
