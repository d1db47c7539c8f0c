/*
 * Reads cassettes and their recordings from a tape organiser database into the shared medium data.
 * Load has to run first: it resolves the field maps, prepares the lookups and adds one entry per
 * cassette. LoadKassette then takes such an entry and fills MediumData, calling LoadRecording for
 * each recording while the table stands on its row.
 */
#include "datasources/siblings/Database_ZBA1.h"

#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TimeCodeStuff.h"
#include "datasources/siblings/HomeVideoItems.h"
#include "datasources/siblings/SiblingFind.h"
#include "platform/paradox/MyTables.h"

namespace {

constexpr int MaxRecordingsZBA1 = 14;


} // namespace

// Reads the current row of the table without moving it, so the caller positions it first. Table
// and field map are parameters, so the function does not depend on the class.
void FillTapeRecordingItems(TAufnInfo& r, TMyTable& a, const TFieldMap& fields, const TSiblingImport& data,
                            const TKategorie& category)
{
    r.Titel = a.AsString(fields["Titel"]);
    r.Kategorie = category.Name;
    r.Klassifizierung = LookupName(data, blKlassen, a.AsInteger(fields["Klasse"]));
    r.Laenge = FormatTimeCode(a.AsInteger(fields["Laenge"]), data.LengthFormat, 0, false);
    // At least four digits in the plain-number formats: a counter value of 57 in format 0 gives
    // "0057".
    r.ZeitIndex = FormatTimeCode(a.AsInteger(fields["TimeCode"]), data.TimeCodeFormat, 4, false);
    r.Inhalt = a.AsString(fields["Inhalt"]);
    r.Kommentar = a.AsString(fields["Kommentar"]);
    r.Datum = PartialDateRangeToStr(TPartialDate::FromInteger(std::uint32_t(a.AsInteger(fields["VonDatum"]))),
                                    TPartialDate::FromInteger(std::uint32_t(a.AsInteger(fields["BisDatum"]))), true);
}

TDatabaseZBA1::~TDatabaseZBA1()
{
    Close();
}

std::vector<TKeptTable> TDatabaseZBA1::KeptTables()
{
    // The recordings are paired with the index IdxKassNr, on which the range in LoadKassette
    // relies.
    return {{"ZBA_Aufnahme", "IdxKassNr", &FAufnahme}, {"ZBA_Kassetten", "", &FKassetten}};
}

QStringList TDatabaseZBA1::SideTables() const
{
    return {"ZBA_Kategorien", "ZBA_Klassifizierung", "ZBA_Standorte",    "ZBA_Videonorm",
            "ZBA_TonInfo",    "ZBA_QualitaetBild",   "ZBA_QualitaetTon", "ZBA_Pers_Fkts"};
}

void TDatabaseZBA1::Load()
{
    TSiblingImport& data = Data();
    CurrentDatabaseFolder = data.DatabaseFolder;
    FA = TFieldMap(FAufnahme,
                   {"LfdNr", "KassNr", "Position", "Loeschen", "TimeCode", "VonDatum", "BisDatum", "Laenge", "LongPlay",
                    "TonInfo", "AufnGeraet", "Titel", "Kategorie", "Klasse", "BildQualitaet", "TonQualitaet",
                    "Generation", "Inhalt", "Kommentar"});
    FK = TFieldMap(FKassetten, {"LfdNr", "Praefix", "Nummer", "Titel", "Laenge", "Videonorm", "Standort"});
    // The slots of TZbaLookup; this version has no picture infos.
    CreateLookups({{"ZBA_Videonorm"},
                   {"ZBA_Klassifizierung"},
                   {""},
                   {"ZBA_TonInfo"},
                   {"ZBA_QualitaetTon"},
                   {"ZBA_QualitaetBild"},
                   {"ZBA_Pers_Fkts"}},
                  data);
    data.BeginLoad();
    // Takes the blPersFkts lookup, so CreateLookups must have run before.
    LoadSiblingCategories(QStringLiteral("ZBA_Kategorien"), false, data.Lookup(blPersFkts), data);
    LoadSiblingLocations(QStringLiteral("ZBA_Standorte"), data);
    TMyTable& k = *FKassetten;
    for (k.First(); !k.Eof(); k.Next()) {
        data.AddCassette(ReadKassInfo(k, FK));
    }
    data.EndLoad();
}

void TDatabaseZBA1::LoadKassette(const TKassInfo* info)
{
    // Without an entry, MediumData keeps what it held.
    if (!info)
        return;
    FillMediumItems(Data(), *info, blVideonorm, msTapeOrganiser);
    // Integer division drops the rest: 10850 gives "180".
    MediumData.Medium.Laenge = QString::number(info->Length / 60);
    MediumData.Count = 0;
    TMyTable& a = *FAufnahme;
    // Equal lower and upper bounds limit the table to the recordings of this cassette.
    a.SetRange({info->RecordNumber}, {info->RecordNumber});
    for (a.First(); !a.Eof() && MediumData.Count < MaxRecordingsZBA1; a.Next())
        if (a.AsInteger(FA["Kategorie"]) > 0)
            LoadRecording(MediumData.Count++);
    // Lifts the limit again, otherwise later reads of this table would still see only this
    // cassette's rows.
    a.CancelRange();
    // Clears the slots behind the last recording, which may still hold those of the cassette shown
    // before.
    for (int i = MediumData.Count; i < MaxRecordings; ++i)
        ClearAufnInfo(MediumData.Aufn[size_t(i)]);
}

void TDatabaseZBA1::LoadRecording(int slot)
{
    const TSiblingImport& data = Data();
    TMyTable& a = *FAufnahme;
    TAufnInfo& r = MediumData.Aufn[size_t(slot)];
    // The slot is emptied first, so items not set below do not keep old values.
    ClearAufnInfo(r);
    const int recordNumber = a.AsInteger(FA["LfdNr"]);
    const TKategorie& category = data.GetKategorie(a.AsInteger(FA["Kategorie"]));
    FillTapeRecordingItems(r, a, FA, data, category);
    r.LongPlay = a.AsBoolean(FA["LongPlay"]);
    r.BildInfos = LookupName(data, blBildQualitaet, a.AsInteger(FA["BildQualitaet"]));
    r.TonInfos = LookupName(data, blTonInfos, a.AsInteger(FA["TonInfo"])) + QStringLiteral(" / ")
        + LookupName(data, blTonQualitaet, a.AsInteger(FA["TonQualitaet"]));
    FillCategoryGroups(r, category, recordNumber);
}
