#include "datasources/siblings/Database_ZBA2.h"

#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TimeCodeStuff.h"
#include "datasources/siblings/HomeVideoItems.h"
#include "datasources/siblings/SiblingFind.h"
#include "platform/paradox/MyTables.h"

namespace {

TSiblingImport& Data()
{
    return ImportZBA();
}

// The flags of the option word: bit 0 LongPlay, 2 S/W, 3 Teilw. S/W, 4 Breitbild, 5-9 picture
// infos 1-5, 10 Stereo, 11 Zweikanal, 12-17 sound infos 1-6, 18-25 extra infos 1-8 (of which
// the recording keeps 1-4). Bit 1 is not read; there is no Werbung and no Surround.
void SetTapeOptionBits(TAufnInfo& r, unsigned options)
{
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
    Close();
}

std::vector<TKeptTable> TDatabaseZBA2::KeptTables()
{
    return {{"ZBA2-Aufnahmen", "", &FAufnahmen}, {"ZBA2-Medien", "", &FMedien}, {"ZBA2-Kassetten", "", &FKassetten}};
}

void TDatabaseZBA2::Close()
{
    FreeSiblingTables(KeptTables());
    FTitlesBuilt = false;
}

bool TDatabaseZBA2::Find()
{
    return FindSiblingInto(TSiblingVersion::ZBA2);
}

int TDatabaseZBA2::Setup()
{
    return SetupSiblingEngine(TSiblingVersion::ZBA2, Data().DatabaseFolder);
}

bool TDatabaseZBA2::Open()
{
    CurrentDatabaseFolder = Data().DatabaseFolder;
    const QStringList side{"ZBA2-Kategorien",    "ZBA2-Klassen",      "ZBA2-Standorte",
                           "ZBA2-Videonormen",   "ZBA2-BildInfos",    "ZBA2-TonInfos",
                           "ZBA2-QualitaetBild", "ZBA2-QualitaetTon", "ZBA2-Pers_Fkts"};
    return OpenSiblingTables(KeptTables(), side, Data());
}

void TDatabaseZBA2::Load()
{
    TSiblingImport& data = Data();
    CurrentDatabaseFolder = data.DatabaseFolder;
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
    CreateLookups({{"ZBA2-Videonormen"},
                   {"ZBA2-Klassen"},
                   {"ZBA2-BildInfos"},
                   {"ZBA2-TonInfos"},
                   {"ZBA2-QualitaetTon"},
                   {"ZBA2-QualitaetBild"},
                   {"ZBA2-Pers_Fkts"}},
                  data);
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
        auto info = std::make_unique<TKassInfo>();
        info->RecordNumber = m.AsInteger(FM["LfdNr"]);
        info->Number = m.AsInteger(FM["Nummer"]);
        info->Prefix = m.AsString(FM["Praefix"]);
        info->Title = m.AsString(FM["Titel"]);
        info->Location = m.AsInteger(FM["Standort"]);
        info->ClassTitle = m.AsBoolean(FM["KlassenTitel"]);
        if (kind == 2 && FKassetten->FindKey({info->RecordNumber})) {
            info->VideoNorm = FKassetten->AsInteger(FK["Videonorm"]);
            info->Length = FKassetten->AsInteger(FK["Laenge"]) * 60;
        }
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
        if (TKassInfo* medium = Data().EditKassInfo(a.AsInteger(FA["MediumNr"])))
            medium->AddTitle(a.AsInteger(FA["Index"]) - 1, a.AsInteger(FA["LfdNr"]));
    }
    FTitlesBuilt = true;
}

void TDatabaseZBA2::LoadMedium(const TKassInfo* info)
{
    if (!FTitlesBuilt)
        BuildTitleLists();
    if (!info)
        return;
    const TSiblingImport& data = Data();
    TMediumInfo& m = MediumData.Medium;
    m.Praefix = info->Prefix;
    m.Trenner = data.Numbers.Separator;
    m.Nummer = data.Numbers.LeadingZeros
        ? QStringLiteral("%1").arg(info->Number, data.Numbers.Digits, 10, QLatin1Char('0'))
        : QString::number(info->Number);
    m.Titel = info->Title;
    m.Videonorm = LookupName(data, blVideonorm, info->VideoNorm);
    data.GetStandort(info->Location, m.Standort);
    MediumData.SourceKind = msTapeOrganiser;
    for (TAufnInfo& r : MediumData.Aufn)
        ClearAufnInfo(r);
    int count = 0;
    int lastEnd = -1;
    for (const auto& [key, recordNumber] : info->Titles) {
        if (count >= MaxRecordings)
            break;
        if (LoadRecording(count, recordNumber))
            ++count;
        if (FAufnahmen->FindKey({recordNumber}))
            lastEnd = FAufnahmen->AsInteger(FA["TimeCode"]) + FAufnahmen->AsInteger(FA["Laenge"]);
    }
    MediumData.Count = count;
    if (info->Length > 0)
        m.Laenge = QString::number(info->Length / 60);
    else if (count == 0 || lastEnd < 0)
        m.Laenge.clear();
    else
        m.Laenge = QString::number(lastEnd / 60);
    if (info->ClassTitle && count > 0)
        m.Titel = MediumData.Aufn[0].Klassifizierung;
}

bool TDatabaseZBA2::LoadRecording(int slot, int recordNumber)
{
    const TSiblingImport& data = Data();
    TMyTable& a = *FAufnahmen;
    if (!a.FindKey({recordNumber}) || a.AsInteger(FA["Kategorie"]) <= 0)
        return false;
    TAufnInfo& r = MediumData.Aufn[size_t(slot)];
    ClearAufnInfo(r);
    const TKategorie& category = data.GetKategorie(a.AsInteger(FA["Kategorie"]));
    r.Titel = a.AsString(FA["Titel"]);
    r.Kategorie = category.Name;
    r.Klassifizierung = LookupName(data, blKlassen, a.AsInteger(FA["Klasse"]));
    r.Laenge = FormatTimeCode(a.AsInteger(FA["Laenge"]), data.LengthFormat, 0, false);
    r.ZeitIndex = FormatTimeCode(a.AsInteger(FA["TimeCode"]), data.TimeCodeFormat, 4, false);
    r.Inhalt = a.AsString(FA["Inhalt"]);
    r.Kommentar = a.AsString(FA["Kommentar"]);
    r.Datum = PartialDateRangeToStr(TPartialDate::FromInteger(std::uint32_t(a.AsInteger(FA["VonDatum"]))),
                                    TPartialDate::FromInteger(std::uint32_t(a.AsInteger(FA["BisDatum"]))), true);
    FillCategoryGroups(r, category, recordNumber);
    SetTapeOptionBits(r, unsigned(a.AsInteger(FA["AufnOpts"])));
    // The sound-info text is built from the flags alone; the picture-info text starts from the
    // two lookup names and takes the flag texts on top (a set S/W replaces it).
    const QString pictureNames = LookupName(data, blBildInfos, a.AsInteger(FA["BildInfo"])) + QStringLiteral(" / ")
        + LookupName(data, blBildQualitaet, a.AsInteger(FA["BildQualitaet"]));
    BuildOptionTexts(r, data.Options);
    if (!r.SW) {
        const QString flags = r.BildInfos;
        r.BildInfos = pictureNames;
        if (!flags.isEmpty())
            r.BildInfos += QLatin1Char(' ') + flags;
    }
    return true;
}
