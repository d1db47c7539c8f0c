#include "datasources/siblings/SiblingImport.h"

#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "platform/paradox/MyTables.h"

#include <QCollator>
#include <QDir>

#include <algorithm>
#include <climits>

TFixedPersons FixedPersonsZFR;

void TKassInfo::AddTitle(int position, std::int32_t recordNumber)
{
    Titles.emplace(QStringLiteral("%1").arg(position, 6, 10, QLatin1Char('0')), recordNumber);
}

void TKategorie::SetSystem(std::int32_t system)
{
    static constexpr int bits[4] = {3, 1, 0, 4};
    for (size_t i = 0; i < 4; ++i)
        Flags[i] = (system >> bits[i]) & 1;
}

TSiblingImport& ImportZFR()
{
    static TSiblingImport data;
    return data;
}

TSiblingImport& ImportZBA()
{
    static TSiblingImport data;
    return data;
}

QString TSiblingImport::FormatKassNr(const QString& prefix, int number, int part) const
{
    QString text;
    if (Numbers.Prefix && !prefix.isEmpty())
        text = prefix + Numbers.Separator;
    text += Numbers.LeadingZeros ? QStringLiteral("%1").arg(number, Numbers.Digits, 10, QLatin1Char('0'))
                                 : QString::number(number);
    if (part > 0)
        text += QLatin1Char('.') + QString::number(part);
    return text;
}

QString TSiblingImport::GetKassNrText(const TKassInfo* info) const
{
    return info ? FormatKassNr(info->Prefix, info->Number, info->Part) : QString();
}

void TSiblingImport::BeginLoad()
{
    FCassettes.clear();
    FDisplay.clear();
    FPrefixes.clear();
    FCategories.clear();
    FLocations.clear();
}

void TSiblingImport::AddCassette(std::unique_ptr<TKassInfo> info)
{
    FCassettes.push_back(std::move(info));
}

void TSiblingImport::AddKategorie(const TKategorie& category)
{
    FCategories.insert_or_assign(category.Number, category);
}

void TSiblingImport::AddStandort(std::int32_t number, const QString& name)
{
    FLocations.insert_or_assign(number, TStandortInfo{number, name});
}

int TSiblingImport::CompareKassInfoByNumber(const TKassInfo& a, const TKassInfo& b) const
{
    if (!Numbers.SortWithoutPrefix()) {
        static const QCollator collator = [] {
            QCollator c;
            c.setCaseSensitivity(Qt::CaseSensitive);
            return c;
        }();
        const int c = collator.compare(a.Prefix, b.Prefix);
        if (c != 0)
            return c;
    }
    if (a.Number != b.Number)
        return a.Number < b.Number ? -1 : 1;
    return a.Part < b.Part ? -1 : a.Part > b.Part ? 1 : 0;
}

void TSiblingImport::EndLoad()
{
    std::stable_sort(FCassettes.begin(), FCassettes.end(),
                     [](const auto& a, const auto& b) { return a->RecordNumber < b->RecordNumber; });
    FDisplay.clear();
    for (const auto& info : FCassettes)
        FDisplay.push_back(info.get());
    std::stable_sort(FDisplay.begin(), FDisplay.end(),
                     [this](const TKassInfo* a, const TKassInfo* b) { return CompareKassInfoByNumber(*a, *b) < 0; });
    FPrefixes.clear();
    for (const auto& info : FCassettes)
        FPrefixes << info->Prefix;
    FPrefixes.sort(Qt::CaseInsensitive);
    FPrefixes.erase(
        std::unique(FPrefixes.begin(), FPrefixes.end(),
                    [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
        FPrefixes.end());
}

void TSiblingImport::Clear()
{
    BeginLoad();
    Lookups.clear();
    Options = TOptionTexts();
    Connected = false;
    LastTabErrorKind = -1;
}

const TKassInfo* TSiblingImport::FindKassInfo(std::int32_t recordNumber) const
{
    const auto it = std::lower_bound(FCassettes.begin(), FCassettes.end(), recordNumber,
                                     [](const auto& info, std::int32_t n) { return info->RecordNumber < n; });
    return it != FCassettes.end() && (*it)->RecordNumber == recordNumber ? it->get() : nullptr;
}

const TKategorie& TSiblingImport::GetKategorie(std::int32_t number) const
{
    static const TKategorie none;
    const auto it = FCategories.find(number);
    return it != FCategories.end() ? it->second : none;
}

void TSiblingImport::GetStandort(std::int32_t number, QString& name) const
{
    const auto it = FLocations.find(number);
    name = it != FLocations.end() ? it->second.Name : QString();
}

TLookupClass* TSiblingImport::Lookup(int slot) const
{
    return slot >= 0 && slot < int(Lookups.size()) ? Lookups[size_t(slot)].get() : nullptr;
}

void SetFixedPersonsZFR()
{
    for (int i = 0; i < 4; ++i)
        FixedPersonsZFR.Groups[size_t(i)] = GetPersInfo(i + 1).Number;
    TLookupClass* functions = ImportZFR().Lookup(zlPersFkts);
    for (int i = 0; i < 9; ++i)
        FixedPersonsZFR.Functions[size_t(i)] = functions ? functions->GetInfo(i + 1) : TLookupInfo();
}

void FormatTimeOfDay(std::int32_t seconds, QString& text)
{
    if (seconds < 0) {
        text.clear();
        return;
    }
    const int minutes = (seconds % 86400) / 60;
    text =
        QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void GetPersonenItem(std::int32_t recordNumber, int groupNumber, const TLookupInfo& function, QString& names,
                     QString& caption)
{
    const TPersGruppe& group = GetPersInfo(groupNumber);
    names.clear();
    caption.clear();
    if (PersGroups().IsUnused(group))
        return;
    caption = function.Name;
    GetPersonenText(group, recordNumber, &function, names, INT_MAX, false);
}

void GetPersonenItemWithRoles(std::int32_t recordNumber, int groupNumber, const TLookupInfo& function, QString& caption,
                              QString& names, QString& namesWithRoles)
{
    GetPersonenItem(recordNumber, groupNumber, function, names, caption);
    namesWithRoles.clear();
    if (!caption.isEmpty() || !names.isEmpty())
        GetPersonenText(GetPersInfo(groupNumber), recordNumber, &function, namesWithRoles, INT_MAX, true);
}

void GetStichworteItem(std::int32_t recordNumber, int groupNumber, QString& caption, QString& text)
{
    const TStwGruppe& group = GetStwInfo(groupNumber);
    caption.clear();
    text.clear();
    if (StwGroups().IsUnused(group))
        return;
    caption = group.Name;
    GetStichworteText(group, recordNumber, INT_MAX, text);
}

int CheckDBKeywordGroups(const QString& folder, const QString& tableName, int limit, int& counter)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return 1;
    if (PxFindFile(folder, tableName + QStringLiteral(".DB")).isEmpty())
        return 1;
    TMyTable* table = OpenTable(folder, tableName, NoIndexName, true, false);
    try {
        table->First();
        const int first = table->FieldIndex(QStringLiteral("StwGrp1"), false);
        if (first >= 0) {
            counter = table->AsInteger(first);
            if (counter == 0)
                counter = table->AsInteger(table->FieldIndex(QStringLiteral("StwGrp4"), true));
        } else {
            counter = table->AsInteger(table->FieldIndex(QStringLiteral("StwArt1"), true));
        }
    } catch (...) {
        FreeTable(table);
        throw;
    }
    FreeTable(table);
    return counter > limit ? 2 : 0;
}
