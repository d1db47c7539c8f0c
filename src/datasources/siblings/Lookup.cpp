#include "datasources/siblings/Lookup.h"

#include "platform/paradox/MyTables.h"
#include "platform/vcl/InputGuard.h"

#include <algorithm>

TLookupClass::TLookupClass(const QString& tableName, int defaultData, const QString& noneText)
    : TLookupClass(tableName, defaultData, noneText, -1)
{
}

TLookupClass::TLookupClass(const QString& tableName, int defaultData, const QString& noneText, int rangeKey)
    : FTableName(tableName), FRangeKey(rangeKey)
{
    FTable = OpenDefaultTable(tableName);
    try {
        FIdField = FTable->FieldIndex(QStringLiteral("ID"), false);
        FNumberField = FTable->FieldIndex(QStringLiteral("LfdNr"), true);
        FRankField = FTable->FieldIndex(QStringLiteral("Rang"), true);
        FNameField = FTable->FieldIndex(QStringLiteral("Name"), true);
        FDataField = FTable->FieldIndex(QStringLiteral("Data"), false);
    } catch (...) {
        FreeTable(FTable);
        throw;
    }
    FDataFromField = defaultData < 0 && FDataField > 0;
    FDefaultData = FDataFromField ? 0 : defaultData;
    FNone.Name = noneText.isEmpty() ? QStringLiteral(" ") : noneText;
    FNone.Data = FDefaultData;
}

TLookupClass::~TLookupClass()
{
    FreeTable(FTable);
}

void TLookupClass::Load()
{
    if (!FTable)
        return;
    if (!FTable->Active())
        FTable->Open();
    if (FIdField >= 0)
        FTable->SetRange({FRangeKey}, {FRangeKey});
    FEntries.clear();
    for (FTable->First(); !FTable->Eof(); FTable->Next()) {
        TLookupInfo info;
        info.Number = FTable->AsInteger(FNumberField);
        info.Rank = FTable->AsInteger(FRankField);
        info.Name = FTable->AsString(FNameField);
        info.Data = FDataFromField ? FTable->AsInteger(FDataField) : FDefaultData;
        FEntries.push_back(info);
    }
    ProcessMessages();
    FTable->Close();
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [](const TLookupInfo& a, const TLookupInfo& b) { return a.Number < b.Number; });
    FLoaded = true;
}

const TLookupInfo* TLookupClass::Find(int number) const
{
    const auto it = std::lower_bound(FEntries.begin(), FEntries.end(), number,
                                     [](const TLookupInfo& e, int n) { return e.Number < n; });
    return it != FEntries.end() && it->Number == number ? &*it : nullptr;
}

const TLookupInfo& TLookupClass::GetInfo(int number)
{
    if (!FLoaded)
        Load();
    if (number < 0)
        return FNone;
    const TLookupInfo* info = Find(number);
    return info ? *info : FNone;
}

void TLookupClass::GetName(int number, QString& name)
{
    if (!FLoaded)
        Load();
    const TLookupInfo* info = Find(number);
    name = info ? info->Name : QString();
}

const std::vector<TLookupInfo>& TLookupClass::Entries()
{
    if (!FLoaded)
        Load();
    return FEntries;
}
