// Version resource reader of Windows program files, and the UTF-16 text reader.
#include "FuzzApp.h"
#include "base/FileStuff.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    int major = 0, minor = 0, release = 0, build = 0;
    GetImageVersionNumbers(bytes, major, minor, release, build);
    ReadUnicodeText(bytes);
    return 0;
}
