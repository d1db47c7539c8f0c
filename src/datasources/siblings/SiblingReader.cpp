/*
 * Runs the connection steps of a sibling database reader and copies its records into shared
 * structures. Open sets the global CurrentDatabaseFolder and then opens the reader's tables; the
 * Load functions each open a table, turn its records into entries of the TSiblingImport, and free
 * it again. For a chosen medium, ReadKassInfo builds a TKassInfo from a table record,
 * FillMediumItems writes its items to the global MediumData, and LoadTitleSlots fills the
 * recordings there. Table failures travel as exceptions, and only OpenSiblingTables turns an
 * ETabError into a return value.
 */
#include "datasources/siblings/SiblingReader.h"

#include "datasources/TWK_Daten.h"
#include "platform/paradox/MyTables.h"

TFieldMap::TFieldMap(TMyTable* table, const QStringList& required) : FTable(table)
{
    // A name left out of the required list is not an error later: operator[] answers -1 for it,
    // which is how ReadKassInfo recognises optional fields. Reading through a position therefore
    // needs either a required name or a test for >= 0.
    for (const QString& name : required)
        FIndex.insert(name, table->FieldIndex(name, true));
}

bool OpenSiblingTables(const std::vector<TKeptTable>& kept, const QStringList& testOnly, TSiblingImport& data)
{
    try {
        // Each pointer is stored in the reader at once, so that the handler below can free what
        // was opened before a later table failed.
        for (const TKeptTable& t : kept)
            *t.Table = OpenDBTable(t.Name, t.Index, false, false);
        // Only success or failure counts here, so the result is dropped; a failing side table also
        // undoes the kept ones.
        for (const QString& name : testOnly)
            OpenDBTable(name, QString(), false, true);
    } catch (const ETabError& error) {
        // This goes over the whole list, including entries not reached yet, so each pointer must
        // be null or a live table on entry.
        FreeSiblingTables(kept);
        data.LastTabErrorKind = error.Kind();
        return false;
    }
    // Resets the kind left by an earlier failed attempt.
    data.LastTabErrorKind = -1;
    return true;
}

void FreeSiblingTables(const std::vector<TKeptTable>& kept)
{
    for (const TKeptTable& t : kept) {
        // Nulling the reader's own pointer keeps it from dangling, so a second Close does not pass
        // on a table already freed.
        FreeTable(*t.Table);
        *t.Table = nullptr;
    }
}

void LoadSiblingCategories(const QString& tableName, bool newNames, TLookupClass* functions, TSiblingImport& data)
{
    TMyTable* table = OpenDBTable(tableName, QString(), false, false);
    try {
        QStringList names{"LfdNr", "Rang", "Name", "Kurz", "LbTitel", "LbKlasse", "PicNr", "System"};
        const QString stw = newNames ? QStringLiteral("StwGrp") : QStringLiteral("StwArt");
        const QString pers = newNames ? QStringLiteral("PersGrp") : QStringLiteral("PersInfo");
        for (int i = 1; i <= 4; ++i)
            names << stw + QString::number(i);
        // Adds pairs such as "PersGrp1", "PersFkt1" up to number 6. The loops below count from 0
        // and add 1, so PersonGroups[0] comes from field number 1.
        for (int i = 1; i <= 6; ++i)
            names << pers + QString::number(i) << QStringLiteral("PersFkt%1").arg(i);
        if (newNames)
            names << QStringLiteral("Basis");
        // Built inside the try block because a missing field raises here, and the table still has
        // to be freed.
        const TFieldMap f(table, names);
        for (table->First(); !table->Eof(); table->Next()) {
            TKategorie c;
            c.Number = table->AsInteger(f["LfdNr"]);
            c.BaseKind = newNames ? table->AsInteger(f["Basis"]) : 0;
            c.Rank = table->AsInteger(f["Rang"]);
            c.Name = table->AsString(f["Name"]);
            c.Short = table->AsString(f["Kurz"]);
            c.TitleLabel = table->AsString(f["LbTitel"]);
            c.ClassLabel = table->AsString(f["LbKlasse"]);
            c.PictureNumber = table->AsInteger(f["PicNr"]);
            c.SetSystem(table->AsInteger(f["System"]));
            for (int i = 0; i < 4; ++i)
                c.KeywordGroups[size_t(i)] = table->AsInteger(f[stw + QString::number(i + 1)]);
            for (int i = 0; i < 6; ++i) {
                c.PersonGroups[size_t(i)] = table->AsInteger(f[pers + QString::number(i + 1)]);
                const int function = table->AsInteger(f[QStringLiteral("PersFkt%1").arg(i + 1)]);
                // Without a function lookup each person slot gets a default TLookupInfo, so
                // categories can be read without that list.
                c.PersonFunctions[size_t(i)] = functions ? functions->GetInfo(function) : TLookupInfo();
            }
            data.AddKategorie(c);
        }
    } catch (...) {
        // The table is a raw pointer, so it is freed on this path as well as on the normal one
        // before the error goes on to the caller.
        FreeTable(table);
        throw;
    }
    FreeTable(table);
}

void LoadSiblingLocations(const QString& tableName, TSiblingImport& data)
{
    TMyTable* table = OpenDBTable(tableName, QString(), false, false);
    try {
        const TFieldMap f(table, {"LfdNr", "Name"});
        for (table->First(); !table->Eof(); table->Next())
            data.AddStandort(table->AsInteger(f["LfdNr"]), table->AsString(f["Name"]));
    } catch (...) {
        FreeTable(table);
        throw;
    }
    FreeTable(table);
}

QString GetDBFieldText(TMyTable& table, int field)
{
    const int value = table.AsInteger(field);
    return value > 0 ? QString::number(value) : QString();
}

void CreateLookups(const std::vector<TLookupDef>& lists, TSiblingImport& data)
{
    data.Lookups.clear();
    // The position in the list is the slot number, so an empty table name must still push a null
    // entry. Skipping it would shift the later lists: with the second name empty, the third list
    // has to stay in slot 2.
    for (const TLookupDef& list : lists)
        data.Lookups.push_back(list.Table.isEmpty() ? nullptr
                                                    : std::make_unique<TLookupClass>(list.Table, list.DefaultData,
                                                                                     QString(), list.RangeKey));
}

QString LookupName(const TSiblingImport& data, int slot, int number)
{
    QString name;
    if (TLookupClass* list = data.Lookup(slot))
        list->GetName(number, name);
    return name;
}

void FillMediumItems(const TSiblingImport& data, const TKassInfo& info, int videoNormSlot, int sourceKind)
{
    TMediumInfo& m = MediumData.Medium;
    m.Praefix = info.Prefix;
    m.Trenner = data.Numbers.Separator;
    // The digit count is a minimum width: with 4 digits, 37 becomes "0037" and 12345 stays whole.
    // Part 2 then gives "0037.2".
    m.Nummer = data.Numbers.LeadingZeros
        ? QStringLiteral("%1").arg(info.Number, data.Numbers.Digits, 10, QLatin1Char('0'))
        : QString::number(info.Number);
    if (info.Part > 0)
        m.Nummer += QLatin1Char('.') + QString::number(info.Part);
    m.Titel = info.Title;
    m.Videonorm = LookupName(data, videoNormSlot, info.VideoNorm);
    data.GetStandort(info.Location, m.Standort);
    MediumData.SourceKind = std::uint8_t(sourceKind);
}

std::unique_ptr<TKassInfo> ReadKassInfo(TMyTable& table, const TFieldMap& fields)
{
    auto info = std::make_unique<TKassInfo>();
    info->RecordNumber = table.AsInteger(fields["LfdNr"]);
    info->Number = table.AsInteger(fields["Nummer"]);
    info->Prefix = table.AsString(fields["Praefix"]);
    info->Title = table.AsString(fields["Titel"]);
    info->Location = table.AsInteger(fields["Standort"]);
    // Minutes become seconds here, 180 to 10800, and LoadTitleSlots divides by 60 again for
    // display. Change both together.
    if (fields["Laenge"] >= 0)
        info->Length = table.AsInteger(fields["Laenge"]) * 60;
    if (fields["Videonorm"] >= 0)
        info->VideoNorm = table.AsInteger(fields["Videonorm"]);
    if (fields["KlassenTitel"] >= 0)
        info->ClassTitle = table.AsBoolean(fields["KlassenTitel"]);
    return info;
}

// --- the readers' base -----------------------------------------------------------------------------

bool TSiblingReader::Find()
{
    return FindSiblingInto(FVersion);
}

int TSiblingReader::Setup()
{
    return SetupSiblingEngine(FVersion, Data().DatabaseFolder);
}

bool TSiblingReader::Open()
{
    // OpenDBTable is given no folder, so the global must be set before the first table is opened.
    CurrentDatabaseFolder = Data().DatabaseFolder;
    return OpenSiblingTables(KeptTables(), SideTables(), Data());
}

// Calls the virtual KeptTables, which is pure in this class; that is why the derived destructor
// has to call it, while the derived part still exists. Closed runs after the tables are gone and
// must not read them.
void TSiblingReader::Close()
{
    FreeSiblingTables(KeptTables());
    Closed();
}

void TSiblingReader::LoadTitleSlots(const TKassInfo& info, TMyTable& table, const TFieldMap& fields,
                                    const std::function<bool(int slot, int recordNumber)>& loadOne)
{
    // Clears all slots first, so that those beyond the new count keep nothing from the previous
    // medium.
    for (TAufnInfo& r : MediumData.Aufn)
        ClearAufnInfo(r);
    int count = 0;
    int lastEnd = -1; // TimeCode + Laenge of the title read last
    for (const auto& [key, recordNumber] : info.Titles) {
        if (count >= MaxRecordings)
            break;
        // The slot number advances only on success: if the second of three titles is refused, the
        // third goes into slot 1.
        if (loadOne(count, recordNumber))
            ++count;
        // Runs for refused titles too, and a record not found leaves the earlier value. A title at
        // 3600 with length 2700 gives 6300, shown as 105 minutes.
        if (table.FindKey({recordNumber}))
            lastEnd = table.AsInteger(fields["TimeCode"]) + table.AsInteger(fields["Laenge"]);
    }
    MediumData.Count = count;
    TMediumInfo& m = MediumData.Medium;
    if (info.Length > 0)
        m.Laenge = QString::number(info.Length / 60);
    else if (count == 0 || lastEnd < 0)
        m.Laenge.clear();
    else
        m.Laenge = QString::number(lastEnd / 60);
    // Replaces the title set by FillMediumItems, so that function has to run before this one.
    if (info.ClassTitle && count > 0)
        m.Titel = MediumData.Aufn[0].Klassifizierung;
}
