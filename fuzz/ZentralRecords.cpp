// Reads font records and float arrays from arbitrary typed value streams. The first input byte
// chooses the record; a record that reads writes again and must read back the same.
#include "FuzzApp.h"
#include "base/ZentralRecords.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size == 0)
        return 0;
    const bool font = data[0] & 1;
    TReader reader(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        if (font) {
            TFontDesc read;
            ReadFont(reader, read);
            TWriter writer;
            WriteFont(writer, read);
            TReader back(writer.TakeData());
            TFontDesc again;
            ReadFont(back, again);
            if (!(again == read))
                std::abort();
        } else {
            TSingleArray read;
            ReadSingleArray(reader, read);
            TWriter writer;
            WriteSingleArray(writer, read);
            TReader back(writer.TakeData());
            TSingleArray again;
            ReadSingleArray(back, again);
            if (again.size() != read.size())
                std::abort();
            for (size_t i = 0; i < read.size(); ++i)
                if (!(again[i] == read[i] || (std::isnan(again[i]) && std::isnan(read[i]))))
                    std::abort();
        }
    } catch (const EReadError&) {
    }
    return 0;
}
