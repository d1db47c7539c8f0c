/*
 * Connects the running program to the sibling video databases and serves their cassettes to the
 * editor. TSiblingConnections owns one reader per database version, tries the newer version of a
 * product first and remembers which reader the product uses. The connection steps go through
 * TReaderSiblingDatabase; later access goes through a TSiblingCassetteDatabase view that borrows
 * the same reader. Nothing is connected until the hook set by InstallSiblingDatabases is first
 * called. At the end the remembered-cassette hooks have to go before the readers are cleared,
 * because they point into the readers' data.
 */
#include "editor/data/SiblingDatabases.h"

#include "base/Optionen.h"
#include "base/Zentral.h"
#include "datasources/TWK_Daten.h"
#include "datasources/siblings/Database_ZBA1.h"
#include "datasources/siblings/Database_ZBA2.h"
#include "datasources/siblings/Database_ZFR4.h"
#include "datasources/siblings/Database_ZFR5.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/start/MainStart.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/paradox/MyTables.h"


namespace {

// The reader indexes of TSiblingConnections, in the order of TSiblingProduct.
int ReaderIndex(TSiblingProduct product)
{
    return int(product);
}

// The result minus 1 indexes FInUse, so the two product constants have to be 1 and 2.
int ProductOf(TSiblingProduct product)
{
    return product == TSiblingProduct::ZFR4 || product == TSiblingProduct::ZFR5 ? cdFilmregal : cdBandarchiv;
}

int VersionNumber(TSiblingVersion version)
{
    switch (version) {
    case TSiblingVersion::ZFR4: return 4;
    case TSiblingVersion::ZFR5: return 5;
    case TSiblingVersion::ZBA1: return 1;
    case TSiblingVersion::ZBA2: break;
    }
    return 2;
}

int& CurrentCassetteOf(const TSiblingReader& reader)
{
    const TSiblingVersion version = reader.Version();
    return version == TSiblingVersion::ZFR4 || version == TSiblingVersion::ZFR5 ? CurKassNrZFR : CurKassNrZBA;
}

} // namespace

// --- the connection steps ------------------------------------------------------------------------------

bool TReaderSiblingDatabase::Installed() const
{
    return FReader.Find();
}

QString TReaderSiblingDatabase::Folder() const
{
    return FReader.Data().DatabaseFolder;
}

bool TReaderSiblingDatabase::OpenSession()
{
    return FReader.Setup() == 0;
}

TTableOpenResult TReaderSiblingDatabase::OpenTables()
{
    if (FReader.Open())
        return TTableOpenResult::Opened;
    // The error kind is read only after Open has failed; kinds other than 1 and 2 count as a
    // general failure.
    switch (FReader.Data().LastTabErrorKind) {
    case 1: return TTableOpenResult::Locked;
    case 2: return TTableOpenResult::DamagedIndex;
    default: return TTableOpenResult::Failed;
    }
}

int TReaderSiblingDatabase::ReadMediaList()
{
    TSiblingImport& data = FReader.Data();
    // A failed load closes the tables and drops partly read lists before the error goes on to the
    // caller.
    try {
        FReader.Load();
    } catch (...) {
        FReader.Close();
        data.Clear();
        throw;
    }
    // An empty database still counts as connected; the current cassette number then keeps its
    // value and the result is 0.
    data.Connected = true;
    const std::vector<TKassInfo*>& list = data.DisplayList();
    if (!list.empty())
        CurrentCassetteOf(FReader) = list.front()->RecordNumber;
    return int(list.size());
}

bool TReaderSiblingDatabase::IsUnreadableTable(const std::exception& error) const
{
    // A table error is judged by its kind alone and does not reach the second test.
    if (const auto* table = dynamic_cast<const ETabError*>(&error))
        return table->Kind() == 2;
    return dynamic_cast<const EDatabaseError*>(&error) != nullptr;
}

// --- the connections of the run -----------------------------------------------------------------------

TSiblingConnections::TSiblingConnections()
{
    FReaders[ReaderIndex(TSiblingProduct::ZFR4)] = std::make_unique<TDatabaseZFR4>();
    FReaders[ReaderIndex(TSiblingProduct::ZFR5)] = std::make_unique<TDatabaseZFR5>();
    FReaders[ReaderIndex(TSiblingProduct::ZBA1)] = std::make_unique<TDatabaseZBA1>();
    FReaders[ReaderIndex(TSiblingProduct::ZBA2)] = std::make_unique<TDatabaseZBA2>();
}

TSiblingConnections::~TSiblingConnections() = default;

bool TSiblingConnections::Connect(TSiblingProduct product, TConnectUi& ui)
{
    const int index = ReaderIndex(product);
    TReaderSiblingDatabase database(*FReaders[size_t(index)]);
    const bool inUse = ConnectSibling(product, database, ui);
    FConnected[size_t(index)] = FReaders[size_t(index)]->Data().Connected;
    // A connected reader without media is only a fallback, taken while the product has none. If
    // ZFR5 connects but is empty, its index 1 goes into the slot; ZFR4 is tried next and replaces
    // it with 0 if it has media, otherwise 1 stays.
    if (inUse || (FConnected[size_t(index)] && FInUse[size_t(ProductOf(product) - 1)] < 0))
        FInUse[size_t(ProductOf(product) - 1)] = index;
    return inUse;
}

void TSiblingConnections::ConnectAll(TConnectUi& ui)
{
    if (FDone)
        return;
    // Set before the attempts, so that a call made while they run, or after one has thrown, does
    // not start them again.
    FDone = true;
    if (!Connect(TSiblingProduct::ZFR5, ui))
        Connect(TSiblingProduct::ZFR4, ui);
    if (!Connect(TSiblingProduct::ZBA2, ui))
        Connect(TSiblingProduct::ZBA1, ui);
}

TSiblingReader* TSiblingConnections::Reader(int product) const
{
    // Guards the array index below; -1 in the slot means that no version connected. The pointer is
    // borrowed, the reader stays owned by FReaders.
    if (product != cdFilmregal && product != cdBandarchiv)
        return nullptr;
    const int index = FInUse[size_t(product - 1)];
    return index >= 0 ? FReaders[size_t(index)].get() : nullptr;
}

// The reader objects themselves survive, so pointers to them stay valid, and resetting FDone lets
// ConnectAll run again.
void TSiblingConnections::CloseAll()
{
    for (size_t i = 0; i < FReaders.size(); ++i) {
        if (!FConnected[i])
            continue;
        FReaders[i]->Close();
        FReaders[i]->Data().Clear();
        FConnected[i] = false;
    }
    FInUse = {-1, -1};
    FDone = false;
}

TSiblingConnections& SiblingConnections()
{
    static TSiblingConnections connections;
    return connections;
}

// --- the cassette source's view ---------------------------------------------------------------------------

namespace {

// A view without data of its own: its calls read the borrowed reader. An index is a position in
// the display list, an id is a cassette's record number, and MediumId and IndexOfId convert
// between them, with -1 for no match.
class TSiblingCassetteDatabase : public TCassetteDatabase {
public:
    explicit TSiblingCassetteDatabase(TSiblingReader& reader) : FReader(reader) {}

    int Version() const override { return VersionNumber(FReader.Version()); }
    std::vector<TCassetteEntry> Media() const override
    {
        std::vector<TCassetteEntry> media;
        for (const TKassInfo* info : List())
            media.push_back({info->Prefix, info->Number, info->Part});
        return media;
    }
    int MediumId(int index) const override
    {
        const TKassInfo* info = At(index);
        return info ? info->RecordNumber : -1;
    }
    int IndexOfId(int id) const override
    {
        const std::vector<TKassInfo*>& list = List();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->RecordNumber == id)
                return int(i);
        return -1;
    }
    QStringList Prefixes() const override { return FReader.Data().Prefixes(); }
    QString Separator() const override { return FReader.Data().Numbers.Separator; }
    QString PictureFolder() const override { return FReader.Data().PictureFolder; }
    bool UsesPrefixes() const override { return FReader.Data().Numbers.Prefix; }
    bool IgnorePrefixesForNavigation() const override { return FReader.Data().Numbers.SortWithoutPrefix(); }
    void OpenGroupTables(const QString& tablePrefix, bool reload) override
    {
        // The two open calls receive only the reload flag and the prefix, so the shared folder is
        // set before them.
        CurrentDatabaseFolder = FReader.Data().DatabaseFolder;
        OpenStwTables(reload, tablePrefix);
        OpenPersTables(reload, tablePrefix);
    }
    void ResolveLookups() override { SetFixedPersonsZFR(); }
    void LoadMedium(int index) override
    {
        const TKassInfo* info = At(index);
        if (!info)
            return;
        // A cassette whose records cannot be read shows no data; the error names the table.
        try {
            FReader.LoadCassette(info);
        } catch (const std::exception& error) {
            if (!IsTableError(error))
                throw;
            // Clearing comes before the message, so no partly loaded values remain while it is
            // open. Errors of another kind have already gone on to the caller.
            ClearMediumData();
            ShowApplicationError(error);
        }
    }
    std::unique_ptr<TGPBitmap> MediumPicture(int index, int recordingNo, int pictureNo) override
    {
        const int record = FReader.PictureRecording(At(index), recordingNo);
        std::unique_ptr<TGPBitmap> picture;
        if (record < 0 || !FReader.LoadPicture(record, pictureNo, picture))
            return nullptr;
        return picture;
    }

private:
    const std::vector<TKassInfo*>& List() const { return FReader.Data().DisplayList(); }
    const TKassInfo* At(int index) const
    {
        const std::vector<TKassInfo*>& list = List();
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }

    TSiblingReader& FReader;
};

// The lambdas keep a plain pointer to the reader's data, so the hooks must be removed before
// CloseAll clears it. Without a reader the default hooks are returned.
TKassDatabaseHooks HooksOf(int product)
{
    const TSiblingReader* reader = SiblingConnections().Reader(product);
    if (!reader)
        return {};
    const TSiblingImport* data = &reader->Data();
    return {true, [data](int number) { return data->FindKassInfo(number) != nullptr; },
            [data] { return data->DisplayList().empty() ? -1 : data->DisplayList().front()->RecordNumber; }};
}

} // namespace

void ConnectSiblingDatabases(TConnectUi& ui)
{
    TSiblingConnections& connections = SiblingConnections();
    if (connections.Started())
        return;
    connections.ConnectAll(ui);
    // The hooks have to be in place before the remembered cassettes are read again. Until then the
    // current numbers are those ReadMediaList took from the head of each list.
    KassDatabaseZFR = HooksOf(cdFilmregal);
    KassDatabaseZBA = HooksOf(cdBandarchiv);
    LoadRememberedCassettes();
}

std::unique_ptr<TCassetteDatabase> CassetteDatabaseOf(int product, int version)
{
    TSiblingReader* reader = SiblingConnections().Reader(product);
    // Only the version in use is answered: with Filmregal 5 in use, a request for version 4 gets
    // nullptr.
    if (!reader || VersionNumber(reader->Version()) != version)
        return nullptr;
    return std::make_unique<TSiblingCassetteDatabase>(*reader);
}

void DisconnectSiblingDatabases()
{
    if (!SiblingConnections().Started())
        return;
    // The hooks go first since they point into reader data, then the tables opened by
    // OpenGroupTables, and the readers last.
    KassDatabaseZFR = {};
    KassDatabaseZBA = {};
    CloseStwTables();
    ClosePersTables();
    SiblingConnections().CloseAll();
}

namespace {

// The start's connection: the status window and the messages; unattended, nobody answers.
class TStartConnectUi : public TConnectUi {
public:
    void ShowStatus(const QString& text) override
    {
        // Unattended, the text is reported in addition to the normal status display, not instead
        // of it.
        if (UnattendedRun())
            ReportUnattended(text);
        TConnectUi::ShowStatus(text);
    }
    void DamagedIndex(const QString& productName) override
    {
        if (!UnattendedRun())
            return TConnectUi::DamagedIndex(productName);
        ReportUnattended(QStringLiteral("Datenbank-Fehler! ") + productName);
    }
    void UnreadableTable(const std::exception& error) override
    {
        if (!UnattendedRun())
            return TConnectUi::UnreadableTable(error);
        ReportUnattended(ExceptionText(error));
    }
    int AskLocked(const QString& productName) override
    {
        if (!UnattendedRun())
            return TConnectUi::AskLocked(productName);
        ReportUnattended(QStringLiteral("Datenbank gesperrt! ") + productName);
        return 2;
    }
};

} // namespace

void InstallSiblingDatabases()
{
    // Errors of the database tables get their own message and advice.
    IsTableErrorProc = &IsTableError;
    // The first call runs the whole connection with a ui object that lives only for that call;
    // later calls skip the connection and just build a view.
    ConnectCassetteDatabase = [](int product, int version) {
        TStartConnectUi ui;
        ConnectSiblingDatabases(ui);
        return CassetteDatabaseOf(product, version);
    };
}

void UninstallSiblingDatabases()
{
    IsTableErrorProc = nullptr;
    // The hook goes before the disconnect, which resets the started state; a later call through it
    // would connect everything anew.
    ConnectCassetteDatabase = nullptr;
    DisconnectSiblingDatabases();
}
