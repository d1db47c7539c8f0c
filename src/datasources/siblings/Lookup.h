#pragma once
// A numbered list of a sibling video database (genres, kinds, classes, TV channels, video norms,
// person functions ...): one Paradox table read once into memory, so that a number stored in a
// record turns into its text.
//
// The table has the fields "LfdNr", "Rang" and "Name" (required), "ID" and "Data" (optional).
// It is opened exclusively when the list is created (a missing table or field raises ETabError)
// and read on the first question. A table with an "ID" field holds several lists: only the
// records whose "ID" equals the range key (-1 unless given) belong to this one; "ID" must lead
// the table's primary key. Each entry takes "Data" from its record when the list was created
// with a negative default data value and the table has a "Data" field after its first field;
// otherwise every entry takes the default data value (0 in the first case).
//
// Numbers that are negative or not in the list give the list's "none" entry: number and rank
// -1, the none-text (a single blank without one) as name, the default data value as data.
#include <QString>

#include <cstdint>
#include <vector>

class TMyTable;

struct TLookupInfo {
    std::int32_t Number = -1;
    std::int32_t Rank = -1;
    QString Name;
    std::int32_t UseCount = 0;
    std::int32_t Data = 0;
};

class TLookupClass {
public:
    TLookupClass(const QString& tableName, int defaultData, const QString& noneText = QString());
    TLookupClass(const QString& tableName, int defaultData, const QString& noneText, int rangeKey);
    ~TLookupClass();
    TLookupClass(const TLookupClass&) = delete;
    TLookupClass& operator=(const TLookupClass&) = delete;

    // The entry of a number; the none entry for a negative or absent number.
    const TLookupInfo& GetInfo(int number);
    // The entry's name; empty when the number is absent (negative numbers are searched too).
    void GetName(int number, QString& name);

    const QString& TableName() const { return FTableName; }
    int DefaultData() const { return FDefaultData; }
    // The entries in the order of their numbers (loads the list).
    const std::vector<TLookupInfo>& Entries();

private:
    void Load();
    const TLookupInfo* Find(int number) const;

    QString FTableName;
    TMyTable* FTable = nullptr;
    int FRangeKey = -1;
    int FIdField = -1;
    int FNumberField = -1;
    int FRankField = -1;
    int FNameField = -1;
    int FDataField = -1;
    int FDefaultData = 0;
    bool FDataFromField = false;
    bool FLoaded = false;
    TLookupInfo FNone;
    std::vector<TLookupInfo> FEntries;
};
