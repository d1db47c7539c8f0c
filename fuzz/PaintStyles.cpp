// Reads the paint-style records from arbitrary typed value streams: the legacy blend record in
// its three versions, the blend and hatch descriptions, the old hatch record, and a document's
// texture and structure lists. The first input byte chooses the record. A description that reads
// writes again and must read back the same; the lists must leave the pools consistent.
#include "FuzzApp.h"
#include "base/TypedStream.h"
#include "drawing/BlendInfo.h"
#include "drawing/BlendRec.h"
#include "drawing/GPHatchInfo.h"
#include "drawing/GPTextures.h"

#include <cstdint>
#include <cstdlib>

namespace {

template <class T>
void RoundTrip(const T& read)
{
    TWriter writer;
    read.WriteToWriter(writer);
    TReader back(writer.TakeData());
    T again;
    again.ReadFromReader(back);
    if (!(again == read))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size == 0)
        return 0;
    TexturesStart();
    TReader reader(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 8) {
        case 0:
        case 1:
        case 2: {
            TBlendRec rec;
            (data[0] % 8 == 0 ? ReadBlendV1 : data[0] % 8 == 1 ? ReadBlendV2 : ReadBlendV3)(reader, rec);
            if (!rec.Enabled)
                std::abort();
            TBlendInfo info;
            info.TakeLegacyRecord(rec);
            RoundTrip(info);
            break;
        }
        case 3: {
            TBlendInfo info;
            info.ReadFromReader(reader);
            RoundTrip(info);
            break;
        }
        case 4: {
            TGPHatchInfo hatch;
            hatch.ReadFromReader(reader);
            hatch.Style = std::int8_t(hatch.Style & 0xFF); // the record keeps the style's low byte
            RoundTrip(hatch);
            break;
        }
        case 5: {
            TGPHatchInfo hatch;
            hatch.ReadOldRecord(reader);
            break;
        }
        case 6: GPTextures().ReadTextures(reader); break;
        case 7:
            Strukturen().ReadStructures(reader);
            for (int i = 1; i < Strukturen().Count(); ++i) {
                const TStruktur* a = Strukturen().Items(i - 1);
                const TStruktur* b = Strukturen().Items(i);
                if (std::int32_t(a->Id) > std::int32_t(b->Id))
                    std::abort();
            }
            break;
        }
    } catch (const EReadError&) {
    }
    GPTextures().Clear();
    Strukturen().Clear();
    return 0;
}
