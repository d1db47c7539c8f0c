// The readers of the gallery's data from the server: the index (typed values after unpacking)
// and the picture containers (decrypted, unpacked, typed values). The first input byte chooses
// the reader; no input may crash them or make them hold more than their limits.
#include "FuzzApp.h"
#include "base/BilderGalerie.h"
#include "base/MyIniFile.h"
#include "base/Optionen.h"
#include "base/ServerSettings.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size == 0)
        return 0;
    if (!OptionsIni) {
        OptionsIni = std::make_unique<TMyMemIniFile>();
        SetServerSetting("GalerieSchluessel", "Eine geheime Phrase");
    }
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        TBilderInfos infos;
        const int code = infos.ReadIndex(bytes);
        if (code < irOk || code > irVersion)
            std::abort();
        TStringList lines;
        infos.FillTopicList(lines);
    } else {
        QByteArray picture;
        const int code = DecodePictureContainer(bytes, picture);
        if (code < prOk || code > prVersion || picture.size() > MaxPictureBytes)
            std::abort();
    }
    return 0;
}
