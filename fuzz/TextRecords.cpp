// Reads the text records of fields (font, text layout, text effects) from arbitrary typed value
// streams at any document version: the first byte chooses the record, the second the minor
// version. A record that reads writes again, and that writing reads back to the same bytes.
#include "FuzzApp.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "drawing/GPTextures.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <cstdint>
#include <cstdlib>

namespace {

template <class T>
void RoundTrip(TReader& reader, int minor)
{
    ReadMinorVersion = minor;
    T read;
    read.ReadFromReader(reader);
    TWriter writer;
    read.WriteToWriter(writer);
    const QByteArray bytes = writer.TakeData();
    ReadMinorVersion = ProgMinorVersion;
    TReader back(bytes);
    T again;
    again.ReadFromReader(back);
    TWriter second;
    again.WriteToWriter(second);
    if (second.TakeData() != bytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static const bool started = (TexturesStart(), true);
    (void)started;
    if (size < 2)
        return 0;
    const int minor = data[1] % (ProgMinorVersion + 1);
    TReader reader(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    try {
        switch (data[0] % 3) {
        case 0: RoundTrip<TFontInfo>(reader, minor); break;
        case 1: RoundTrip<TTextInfo>(reader, minor); break;
        default: RoundTrip<TSchriftInfo>(reader, minor); break;
        }
    } catch (const EReadError&) {
    }
    ReadMinorVersion = ProgMinorVersion;
    return 0;
}
