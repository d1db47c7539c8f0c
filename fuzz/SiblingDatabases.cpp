// Connects a mutated sibling database and loads every cassette: the first byte chooses the
// reader (home video 4 or 5, tape organiser 1 or 2), the rest is the database folder packed
// (tests/common/PackedFolder.h). A damaged database may only end the connection with a table
// error; loading its cassettes and pictures may only fail the same way.
#include "../tests/common/PackedFolder.h"
#include "FuzzCheck.h"
#include "datasources/TWK_Daten.h"
#include "datasources/siblings/Database_ZBA1.h"
#include "datasources/siblings/Database_ZBA2.h"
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

void Connect(TSiblingReader& reader, const QString& folder)
{
    TSiblingImport& data = reader.Data();
    data.Clear();
    data.DatabaseFolder = folder;
    data.PictureFolder = folder;
    std::unique_ptr<TGPBitmap> picture;
    try {
        if (reader.Setup() != 0 || !reader.Open())
            return;
        reader.Load();
        CurrentDatabaseFolder = folder;
        const QString prefix = SiblingTablePrefix(reader.Version());
        OpenStwTables(true, prefix);
        OpenPersTables(true, prefix);
        SetFixedPersonsZFR();
        for (const TKassInfo* info : data.DisplayList()) {
            reader.LoadCassette(info);
            for (int n = 1; n <= 2; ++n)
                reader.LoadPicture(reader.PictureRecording(info, 1), n, picture);
        }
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
    std::unique_ptr<TSiblingReader> reader;
    switch (data[0] % 4) {
    case 0: reader = std::make_unique<TDatabaseZFR4>(); break;
    case 1: reader = std::make_unique<TDatabaseZFR5>(); break;
    case 2: reader = std::make_unique<TDatabaseZBA1>(); break;
    default: reader = std::make_unique<TDatabaseZBA2>(); break;
    }
    Connect(*reader, dir.path());
    Check(MediumData.Count >= 0 && MediumData.Count <= MaxRecordings, "recording count out of range");
    Check(OpenTablesList.empty(), "a table stayed open");
    CloseAllTables();
    return 0;
}
