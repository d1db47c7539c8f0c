#include "datasources/siblings/Database_ZBA1.h"

#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TimeCodeStuff.h"
#include "datasources/siblings/HomeVideoItems.h"
#include "datasources/siblings/SiblingFind.h"
#include "platform/paradox/MyTables.h"

namespace {

constexpr int MaxRecordingsZBA1 = 14;

TSiblingImport& Data()
{
    return ImportZBA();
}

} // namespace

TDatabaseZBA1::~TDatabaseZBA1()
{
    Close();
}

std::vector<TKeptTable> TDatabaseZBA1::KeptTables()
{
    return {{"ZBA_Aufnahme", "IdxKassNr", &FAufnahme}, {"ZBA_Kassetten", "", &FKassetten}};
}

void TDatabaseZBA1::Close()
{
    FreeSiblingTables(KeptTables());
}

bool TDatabaseZBA1::Find()
{
    return FindSiblingInto(TSiblingVersion::ZBA1);
}

int TDatabaseZBA1::Setup()
{
    return SetupSiblingEngine(TSiblingVersion::ZBA1, Data().DatabaseFolder);
}

bool TDatabaseZBA1::Open()
{
    CurrentDatabaseFolder = Data().DatabaseFolder;
    const QStringList side{"ZBA_Kategorien", "ZBA_Klassifizierung", "ZBA_Standorte",    "ZBA_Videonorm",
                           "ZBA_TonInfo",    "ZBA_QualitaetBild",   "ZBA_QualitaetTon", "ZBA_Pers_Fkts"};
    return OpenSiblingTables(KeptTables(), side, Data());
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
    LoadSiblingCategories(QStringLiteral("ZBA_Kategorien"), false, data.Lookup(blPersFkts), data);
    LoadSiblingLocations(QStringLiteral("ZBA_Standorte"), data);
    TMyTable& k = *FKassetten;
    for (k.First(); !k.Eof(); k.Next()) {
        auto info = std::make_unique<TKassInfo>();
        info->RecordNumber = k.AsInteger(FK["LfdNr"]);
        info->Number = k.AsInteger(FK["Nummer"]);
        info->Prefix = k.AsString(FK["Praefix"]);
        info->Title = k.AsString(FK["Titel"]);
        info->Length = k.AsInteger(FK["Laenge"]) * 60;
        info->VideoNorm = k.AsInteger(FK["Videonorm"]);
        info->Location = k.AsInteger(FK["Standort"]);
        data.AddCassette(std::move(info));
    }
    data.EndLoad();
}

void TDatabaseZBA1::LoadKassette(const TKassInfo* info)
{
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
    m.Laenge = QString::number(info->Length / 60);
    m.Videonorm = LookupName(data, blVideonorm, info->VideoNorm);
    data.GetStandort(info->Location, m.Standort);
    MediumData.SourceKind = msTapeOrganiser;
    MediumData.Count = 0;
    TMyTable& a = *FAufnahme;
    a.SetRange({info->RecordNumber}, {info->RecordNumber});
    for (a.First(); !a.Eof() && MediumData.Count < MaxRecordingsZBA1; a.Next())
        if (a.AsInteger(FA["Kategorie"]) > 0)
            LoadRecording(MediumData.Count++);
    a.CancelRange();
    for (int i = MediumData.Count; i < MaxRecordings; ++i)
        ClearAufnInfo(MediumData.Aufn[size_t(i)]);
}

void TDatabaseZBA1::LoadRecording(int slot)
{
    const TSiblingImport& data = Data();
    TMyTable& a = *FAufnahme;
    TAufnInfo& r = MediumData.Aufn[size_t(slot)];
    ClearAufnInfo(r);
    const int recordNumber = a.AsInteger(FA["LfdNr"]);
    const TKategorie& category = data.GetKategorie(a.AsInteger(FA["Kategorie"]));
    r.Titel = a.AsString(FA["Titel"]);
    r.Kategorie = category.Name;
    r.Klassifizierung = LookupName(data, blKlassen, a.AsInteger(FA["Klasse"]));
    r.Laenge = FormatTimeCode(a.AsInteger(FA["Laenge"]), data.LengthFormat, 0, false);
    r.ZeitIndex = FormatTimeCode(a.AsInteger(FA["TimeCode"]), data.TimeCodeFormat, 4, false);
    r.LongPlay = a.AsBoolean(FA["LongPlay"]);
    r.Inhalt = a.AsString(FA["Inhalt"]);
    r.Kommentar = a.AsString(FA["Kommentar"]);
    r.Datum = PartialDateRangeToStr(TPartialDate::FromInteger(std::uint32_t(a.AsInteger(FA["VonDatum"]))),
                                    TPartialDate::FromInteger(std::uint32_t(a.AsInteger(FA["BisDatum"]))), true);
    r.BildInfos = LookupName(data, blBildQualitaet, a.AsInteger(FA["BildQualitaet"]));
    r.TonInfos = LookupName(data, blTonInfos, a.AsInteger(FA["TonInfo"])) + QStringLiteral(" / ")
        + LookupName(data, blTonQualitaet, a.AsInteger(FA["TonQualitaet"]));
    FillCategoryGroups(r, category, recordNumber);
}
