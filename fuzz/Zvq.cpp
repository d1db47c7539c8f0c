// Reads ZVQ pictures from arbitrary bytes. A picture that loads is written again and must read
// back with the same size, notice and version; one that does not load must give a stream error
// and leave the picture as it was.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "drawing/ZvqStuff.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TZVQImage zvq;
    zvq.Notice = QStringLiteral("vorher");
    try {
        zvq.LoadFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EStreamError&) {
        Check(zvq.Bitmap.isNull() && zvq.Notice == QStringLiteral("vorher") && zvq.Version == 2,
              "a failed load changed the picture");
        return 0;
    }
    Check(!zvq.Bitmap.isNull(), "loaded without pixels");
    Check(zvq.Version >= 0 && zvq.Version <= 2, "loaded an unknown version");
    TZVQImage again;
    again.LoadFromData(zvq.SaveToData());
    Check(again.Bitmap.size() == zvq.Bitmap.size(), "size changed on a round trip");
    Check(again.Notice == zvq.Notice, "notice changed on a round trip");
    Check(again.Version == zvq.Version, "version changed on a round trip");
    return 0;
}
