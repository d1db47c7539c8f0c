// The INI reader (options file, registry store, imported registry exports): any bytes are
// read without harm, every value converts without harm, and what is written reads back to the
// same bytes.
#include "FuzzApp.h"
#include "platform/registry/MemIniFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TMemIniFile ini;
    ini.FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& section : ini.ReadSections())
        for (const TMemIniFile::TValue& v : ini.ReadSectionValues(section)) {
            (void)ini.ReadInteger(section, v.first, 0);
            (void)ini.ReadFloat(section, v.first, 0);
            (void)TMemIniFile::FormatDateTime(ini.ReadDateTime(section, v.first, 0));
        }
    const QByteArray written = ini.ToBytes();
    TMemIniFile again;
    again.FromBytes(written);
    if (again.ToBytes() != written)
        std::abort();
    return 0;
}
