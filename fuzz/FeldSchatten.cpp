// Reads field shadow records from arbitrary typed value streams; a record that reads writes
// again, and that writing reads back to the same bytes.
#include "FuzzApp.h"
#include "base/TypedStream.h"
#include "text/FeldSchatten.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TReader reader(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        TFeldSchatten read;
        read.ReadFromReader(reader);
        TWriter writer;
        read.WriteToWriter(writer);
        const QByteArray bytes = writer.TakeData();
        TReader back(bytes);
        TFeldSchatten again;
        again.ReadFromReader(back);
        TWriter second;
        again.WriteToWriter(second);
        if (second.TakeData() != bytes)
            std::abort();
    } catch (const EReadError&) {
    }
    return 0;
}
