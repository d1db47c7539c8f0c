// Fuzz target: the favourites file, bound to a small catalogue (sheets it lacks are added to
// the user catalogue, which is written to a private temporary folder).
#include "FuzzApp.h"
#include <QBuffer>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "document/FavoritenPool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static QTemporaryDir folder;
    TEtikettenPool catalogue;
    catalogue.SetFolder(folder.path());
    catalogue.AddSheet(std::make_unique<TEtikettenBlatt>(), OriginStandard, false);
    TFavoritenPool favourites(catalogue);
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    buffer.open(QIODevice::ReadOnly);
    favourites.ReadFile(buffer);
    for (int i = 0; i < favourites.Count(); ++i) {
        (void)favourites.FindByName(favourites.Items(i)->Name.toUpper());
        (void)favourites.FindBySheet(favourites.Items(i)->Blatt);
    }
    SheetFormatVersion = CurrentSheetFormatVersion;
    return 0;
}
