#pragma once
// What the keyword groups (ZLN7_Stichworte.h) and the person groups (ZLN7_Personen.h) of a
// sibling video database share: a group record with its two tables, and the list of groups of
// one kind read from the kind's info table.
//
// Table names, with P the kind's prefix (the database's table prefix and "Stw_" or "Pers_") and
// nnnn the group number as four digits: the info table P + "Infos" (fields "LfdNr", "Bez",
// "System"), per group the pool P + "P" + nnnn and the links P + "L" + nnnn. All are opened
// shared in CurrentDatabaseFolder and stay open until their group is freed. Groups numbered 0 or
// less have no tables. The list always holds the "<nicht verwendet>" group (number -1, system
// flag set, no tables), which also answers for numbers that have no group.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TMyTable;

// One of the tables of a group, freed with it.
class TGroupTable {
public:
    explicit TGroupTable(const QString& tableName);
    ~TGroupTable();
    TGroupTable(const TGroupTable&) = delete;
    TGroupTable& operator=(const TGroupTable&) = delete;
    TMyTable& Table() const { return *FTable; }

private:
    TMyTable* FTable = nullptr;
};

struct TGroupInfo {
    int Number = -1;
    QString Name; // at most 20 characters
    bool System = false;
    std::unique_ptr<TGroupTable> Pool;
    std::unique_ptr<TGroupTable> Links;
};

// The groups of one kind.
class TGroupList {
public:
    explicit TGroupList(const QString& kindSuffix); // "Stw_" or "Pers_"

    // Reads the groups anew from the info table; with a prefix the table prefix becomes
    // prefix + kind suffix. Raises ETabError for a missing table or field.
    void Open(bool reload, const QString& prefix);
    // Adds a group and opens its tables when its number is above 0.
    void Add(int number, const QString& name, bool system);
    // The group of a number (0 for negative numbers); the "<nicht verwendet>" group when absent.
    const TGroupInfo& Get(int number) const;
    // Whether the group is the "<nicht verwendet>" group.
    bool IsUnused(const TGroupInfo& group) const { return &group == &FUnused; }
    // Frees every group and the info table.
    void Clear();
    const QString& Prefix() const { return FPrefix; }
    int Count() const { return int(FGroups.size()); }

private:
    QString FSuffix;
    QString FPrefix;
    TMyTable* FInfoTable = nullptr;
    TGroupInfo FUnused;
    std::vector<std::unique_ptr<TGroupInfo>> FGroups; // by number
};

// "Infos", "P0007", "L0007".
QString GroupTableName(const QString& prefix, char kind, int number);

// The items of the links in the table's current range, joined by ", ". After each item the
// maximum count is counted down; when it reaches 0 or less, ", ..." follows and the walk ends.
QString JoinLinks(TMyTable& links, int maxCount, const std::function<QString()>& item);
