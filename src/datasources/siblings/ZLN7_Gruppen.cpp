/*
 * Reads one kind of group from its info table and opens a pool and a links table for each numbered
 * group. Open replaces the whole list through Clear and Add, and Get then finds groups by binary
 * search, which relies on Add keeping them sorted. References from Get to a listed group end with
 * the next Open or Clear.
 */
#include "datasources/siblings/ZLN7_Gruppen.h"

#include "platform/paradox/MyTables.h"

#include <algorithm>

QString GroupTableName(const QString& prefix, char kind, int number)
{
    return prefix + QLatin1Char(kind) + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

TGroupTable::TGroupTable(const QString& tableName)
{
    FTable = OpenDBTable(tableName, QString(), true, false);
}

TGroupTable::~TGroupTable()
{
    FreeTable(FTable);
}

TGroupList::TGroupList(const QString& kindSuffix) : FSuffix(kindSuffix), FPrefix(kindSuffix)
{
    // Kept outside FGroups, so Clear leaves it alone and Count does not include it.
    FUnused.Name = QStringLiteral("<nicht verwendet>");
    FUnused.System = true;
}

void TGroupList::Clear()
{
    FGroups.clear();
    FreeTable(FInfoTable);
    FInfoTable = nullptr;
}

void TGroupList::Add(int number, const QString& name, bool system)
{
    auto group = std::make_unique<TGroupInfo>();
    group->Number = number;
    group->Name = name.left(20);
    group->System = system;
    // Both tables are opened before the group is inserted; if one fails, the list is unchanged and
    // the partly built group is released.
    if (number > 0) {
        group->Pool = std::make_unique<TGroupTable>(GroupTableName(FPrefix, 'P', number));
        group->Links = std::make_unique<TGroupTable>(GroupTableName(FPrefix, 'L', number));
    }
    // A duplicate number goes after the existing one, and Get returns the first.
    const auto at = std::upper_bound(FGroups.begin(), FGroups.end(), number,
                                     [](int n, const std::unique_ptr<TGroupInfo>& g) { return n < g->Number; });
    FGroups.insert(at, std::move(group));
}

void TGroupList::Open(bool reload, const QString& prefix)
{
    // Built from the suffix each time, so repeated calls do not pile up prefixes; an empty prefix
    // keeps the last one.
    if (!prefix.isEmpty())
        FPrefix = prefix + FSuffix;
    Clear();
    (void)reload; // the list exists either way; a reload has just emptied it
    FInfoTable = OpenDBTable(FPrefix + QStringLiteral("Infos"), QString(), true, false);
    const int number = FInfoTable->FieldIndex(QStringLiteral("LfdNr"), true);
    const int name = FInfoTable->FieldIndex(QStringLiteral("Bez"), true);
    const int system = FInfoTable->FieldIndex(QStringLiteral("System"), true);
    for (FInfoTable->First(); !FInfoTable->Eof(); FInfoTable->Next())
        Add(FInfoTable->AsInteger(number), FInfoTable->AsString(name), FInfoTable->AsBoolean(system));
    FInfoTable->Close();
    // The groups are complete by now, so an error in the progress callback is swallowed.
    if (OpenTableProgressProc) {
        try {
            OpenTableProgressProc();
        } catch (...) {
        }
    }
}

const TGroupInfo& TGroupList::Get(int number) const
{
    const int key = std::max(number, 0);
    const auto at = std::lower_bound(FGroups.begin(), FGroups.end(), key,
                                     [](const std::unique_ptr<TGroupInfo>& g, int n) { return g->Number < n; });
    return at != FGroups.end() && (*at)->Number == key ? **at : FUnused;
}

QString JoinLinks(TMyTable& links, int maxCount, const std::function<QString()>& item)
{
    QString text;
    bool first = true;
    int count = maxCount;
    // The item function takes no argument and has to read the current link record without moving
    // it. With a maximum of 2, links a, b and c give "a, b, ...". The count is tested after each
    // item, so a maximum of 0 still yields one.
    for (links.First(); !links.Eof(); links.Next()) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        text += item();
        if (--count <= 0) {
            text += QStringLiteral(", ...");
            break;
        }
    }
    return text;
}
