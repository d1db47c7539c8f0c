// Reads arbitrary bytes as a cassette file. A file that reads writes again and must give the
// same bytes; one that does not leaves the current medium as it was.
#include "FuzzApp.h"
#include "datasources/TWK_Daten.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    MediumData = TMediumData();
    MediumData.Medium.Titel = QStringLiteral("vorher");
    MediumData.SourceKind = msHomeVideo;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!ReadCassetteData(bytes)) {
        if (MediumData.Medium.Titel != QStringLiteral("vorher") || MediumData.SourceKind != msHomeVideo)
            std::abort();
        return 0;
    }
    if (MediumData.Count < 0 || MediumData.Count > MaxRecordings)
        std::abort();
    const QByteArray again = CassetteFileData(MediumData);
    const TMediumData first = MediumData;
    if (!ReadCassetteData(again))
        std::abort();
    if (CassetteFileData(MediumData) != again || !(MediumData.Medium == first.Medium))
        std::abort();
    return 0;
}
