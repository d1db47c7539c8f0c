// Connects a mutated sibling database and loads every cassette: the first byte chooses the
// reader (home video 4 or 5, tape organiser 1), the rest is the database folder packed
// (tests/common/PackedFolder.h). A damaged database may only end the connection with a table
// error; loading its cassettes and pictures may only fail the same way.
#include "../tests/common/PackedFolder.h"
#include "FuzzCheck.h"
#include "datasources/TWK_Daten.h"
#include "datasources/siblings/Database_ZBA1.h"
#include "datasources/siblings/Database_ZFR4.h"
#include "datasources/siblings/Database_ZFR5.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/paradox/MyTables.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

namespace {

template <class TReader, class TLoad>
void Connect(TSiblingImport& data, const QString& folder, const QString& prefix, TLoad load)
{
    data.Clear();
    data.DatabaseFolder = folder;
    data.PictureFolder = folder;
    TReader reader;
    try {
        if (reader.Setup() != 0 || !reader.Open())
            return;
        reader.Load();
        CurrentDatabaseFolder = folder;
        OpenStwTables(true, prefix);
        OpenPersTables(true, prefix);
        SetFixedPersonsZFR();
        for (const TKassInfo* info : data.DisplayList())
            load(reader, info);
    } catch (const ETabError&) {
    } catch (const EDatabaseError&) {
    }
    reader.Close();
    CloseStwTables();
    ClosePersTables();
    data.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir dir;
    QDir folder(dir.path());
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(file);
    UnpackFolder(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), dir.path());
    std::unique_ptr<TGPBitmap> picture;
    switch (data[0] % 3) {
    case 0:
        Connect<TDatabaseZFR4>(ImportZFR(), dir.path(), QStringLiteral("ZFR_"),
                               [&](TDatabaseZFR4& reader, const TKassInfo* info) {
                                   reader.LoadKassette(info);
                                   for (int n = 1; n <= 2; ++n)
                                       reader.LoadAufnahmeBild(reader.GetAufnahmeNr(info, 1), n, picture);
                               });
        break;
    case 1:
        Connect<TDatabaseZFR5>(ImportZFR(), dir.path(), QStringLiteral("ZFR5-"),
                               [&](TDatabaseZFR5& reader, const TKassInfo* info) {
                                   reader.LoadMedium(info);
                                   reader.LoadTitelBild(reader.GetTitelNr(info, 1), 1, picture);
                               });
        break;
    default:
        Connect<TDatabaseZBA1>(ImportZBA(), dir.path(), QStringLiteral("ZBA_"),
                               [](TDatabaseZBA1& reader, const TKassInfo* info) { reader.LoadKassette(info); });
        break;
    }
    Check(MediumData.Count >= 0 && MediumData.Count <= MaxRecordings, "recording count out of range");
    Check(OpenTablesList.empty(), "a table stayed open");
    CloseAllTables();
    return 0;
}
