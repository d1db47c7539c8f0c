/*
 * Turns the tables of a tape organiser database into the shared media list and, on request, one
 * medium's recordings into MediumData. Load runs first: it maps the fields, then fills lookups,
 * option texts, categories, locations and media. The recordings are left alone until the first
 * LoadMedium, which walks their table once and hangs each usable record number on its medium.
 * LoadTitleSlots then calls LoadRecording for single slots, which finds the record by number and
 * copies it. FTitlesBuilt ties the two stages together and falls back to false on every Load and
 * on closing.
 */
#include "datasources/siblings/Database_ZBA2.h"
#include "datasources/siblings/Database_ZBA1.h"

#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TimeCodeStuff.h"
#include "datasources/siblings/HomeVideoItems.h"
#include "datasources/siblings/SiblingFind.h"
#include "platform/paradox/MyTables.h"

namespace {


// The flags of the option word: bit 0 LongPlay, 2 S/W, 3 Teilw. S/W, 4 Breitbild, 5-9 picture
// infos 1-5, 10 Stereo, 11 Zweikanal, 12-17 sound infos 1-6, 18-25 extra infos 1-8 (of which
// the recording keeps 1-4). Bit 1 is not read; there is no Werbung and no Surround.
void SetTapeOptionBits(TAufnInfo& r, unsigned options)
{
    // The word is unsigned so that the shift brings in zeros. For example 0x421 has bits 0, 5 and
    // 10 set and gives LongPlay, BildOptionen[0] and Stereo.
    const auto bit = [options](int n) { return ((options >> n) & 1u) != 0; };
    r.LongPlay = bit(0);
    r.SW = bit(2);
    r.TeilwSW = bit(3);
    r.Breitbild = bit(4);
    for (int i = 0; i < 5; ++i)
        r.BildOptionen[size_t(i)] = bit(5 + i);
    r.Stereo = bit(10);
    r.Zweikanal = bit(11);
    for (int i = 0; i < 6; ++i)
        r.TonOptionen[size_t(i)] = bit(12 + i);
    for (int i = 0; i < 4; ++i)
        r.ExtraOptionen[size_t(i)] = bit(18 + i);
}

} // namespace

TDatabaseZBA2::~TDatabaseZBA2()
{
    // Closing here, while this class still exists, lets virtual calls made on the way reach its
    // overrides; in the base destructor they no longer would.
    Close();
}

std::vector<TKeptTable> TDatabaseZBA2::KeptTables()
{
    return {{"ZBA2-Aufnahmen", "", &FAufnahmen}, {"ZBA2-Medien", "", &FMedien}, {"ZBA2-Kassetten", "", &FKassetten}};
}

QStringList TDatabaseZBA2::SideTables() const
{
    return {"ZBA2-Kategorien", "ZBA2-Klassen",       "ZBA2-Standorte",    "ZBA2-Videonormen", "ZBA2-BildInfos",
            "ZBA2-TonInfos",   "ZBA2-QualitaetBild", "ZBA2-QualitaetTon", "ZBA2-Pers_Fkts"};
}

void TDatabaseZBA2::Load()
{
    TSiblingImport& data = Data();
    CurrentDatabaseFolder = data.DatabaseFolder;
    // The media read below are new objects without recordings. With the flag left true, LoadMedium
    // would skip BuildTitleLists and show them empty.
    FTitlesBuilt = false;
    FA = TFieldMap(FAufnahmen, {"LfdNr",        "MediumNr",   "Index",     "TimeCode",   "Laenge",
                                "VonDatum",     "BisDatum",   "Titel",     "Kategorie",  "Klasse",
                                "AufnGeraet",   "AufnOpts",   "BildInfo",  "TonInfo",    "BildQualitaet",
                                "TonQualitaet", "TonKanalA",  "TonKanalB", "ExtraTextA", "ExtraTextB",
                                "ExtraTextC",   "ExtraTextD", "TechInfos", "Inhalt",     "Kommentar"});
    FM = TFieldMap(FMedien,
                   {"LfdNr", "MedienArt", "Praefix", "Nummer", "Titel", "Standort", "SymbolQu", "SymbolNr",
                    "KlassenTitel", "ErsterTitel", "Infos"});
    FK = TFieldMap(FKassetten, {"MediumNr", "Laenge", "Videonorm"});
    // Has to come before the categories, which are handed the person function list created here.
    CreateLookups({{"ZBA2-Videonormen"},
                   {"ZBA2-Klassen"},
                   {"ZBA2-BildInfos"},
                   {"ZBA2-TonInfos"},
                   {"ZBA2-QualitaetTon"},
                   {"ZBA2-QualitaetBild"},
                   {"ZBA2-Pers_Fkts"}},
                  data);
    // Starts from empty texts so that none of a database loaded earlier stay behind.
    data.Options = TOptionTexts();
    LoadSymbols(QStringLiteral("ZBA2-AufnOpts"), TSymbolOrder::Tape2, data.Options);
    data.BeginLoad();
    LoadSiblingCategories(QStringLiteral("ZBA2-Kategorien"), true, data.Lookup(blPersFkts), data);
    LoadSiblingLocations(QStringLiteral("ZBA2-Standorte"), data);
    TMyTable& m = *FMedien;
    for (m.First(); !m.Eof(); m.Next()) {
        const int kind = m.AsInteger(FM["MedienArt"]);
        if (kind < 2 || kind > 4)
            continue;
        std::unique_ptr<TKassInfo> info = ReadKassInfo(m, FM);
        // Only kind 2 has a row in the cassette table, keyed by the medium's record number. Its
        // Laenge is multiplied by 60, so 240 becomes 14400. Without a row the values from
        // ReadKassInfo stay.
        if (kind == 2 && FKassetten->FindKey({info->RecordNumber})) {
            info->VideoNorm = FKassetten->AsInteger(FK["Videonorm"]);
            info->Length = FKassetten->AsInteger(FK["Laenge"]) * 60;
        }
        // Hands the object over; info is null afterwards, so changes to it belong above this line.
        data.AddCassette(std::move(info));
    }
    data.EndLoad();
}

void TDatabaseZBA2::BuildTitleLists()
{
    TMyTable& a = *FAufnahmen;
    for (a.First(); !a.Eof(); a.Next()) {
        if (a.AsInteger(FA["Kategorie"]) <= 0)
            continue;
        // Recordings of media that Load passed over find no entry and are dropped. Index counts
        // from 1 and the list from 0, so Index 1 is stored as 0.
        if (TKassInfo* medium = Data().EditKassInfo(a.AsInteger(FA["MediumNr"])))
            medium->AddTitle(a.AsInteger(FA["Index"]) - 1, a.AsInteger(FA["LfdNr"]));
    }
    FTitlesBuilt = true;
}

void TDatabaseZBA2::LoadMedium(const TKassInfo* info)
{
    // Comes before the medium is used, since the build fills the recording list of the very object
    // info points to.
    if (!FTitlesBuilt)
        BuildTitleLists();
    if (!info)
        return;
    FillMediumItems(Data(), *info, blVideonorm, msTapeOrganiser);
    LoadTitleSlots(*info, *FAufnahmen, FA,
                   [this](int slot, int recordNumber) { return LoadRecording(slot, recordNumber); });
}

bool TDatabaseZBA2::LoadRecording(int slot, int recordNumber)
{
    const TSiblingImport& data = Data();
    TMyTable& a = *FAufnahmen;
    // FindKey also makes the record current, and all reads below depend on that. False leaves the
    // slot as it was.
    if (!a.FindKey({recordNumber}) || a.AsInteger(FA["Kategorie"]) <= 0)
        return false;
    TAufnInfo& r = MediumData.Aufn[size_t(slot)];
    // Slots are reused from medium to medium, so old values have to go first.
    ClearAufnInfo(r);
    const TKategorie& category = data.GetKategorie(a.AsInteger(FA["Kategorie"]));
    FillTapeRecordingItems(r, a, FA, data, category);
    FillCategoryGroups(r, category, recordNumber);
    SetTapeOptionBits(r, unsigned(a.AsInteger(FA["AufnOpts"])));
    // The sound-info text is built from the flags alone; the picture-info text starts from the
    // two lookup names and takes the flag texts on top (a set S/W replaces it).
    const QString pictureNames = LookupName(data, blBildInfos, a.AsInteger(FA["BildInfo"])) + QStringLiteral(" / ")
        + LookupName(data, blBildQualitaet, a.AsInteger(FA["BildQualitaet"]));
    // Needs the flags set above. It writes r.BildInfos, which is why the lookup names are joined
    // in afterwards: names "A" and "B" with flag text "C" give "A / B C".
    BuildOptionTexts(r, data.Options);
    if (!r.SW) {
        const QString flags = r.BildInfos;
        r.BildInfos = pictureNames;
        if (!flags.isEmpty())
            r.BildInfos += QLatin1Char(' ') + flags;
    }
    return true;
}
