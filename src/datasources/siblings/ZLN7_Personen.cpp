#include "datasources/siblings/ZLN7_Personen.h"

#include "datasources/siblings/Lookup.h"
#include "platform/paradox/MyTables.h"

namespace {

const QChar Nbsp(0xA0);

// The role of the current link as " (role)"; empty without role field or role.
QString RoleSuffix(TMyTable& links)
{
    if (links.FieldCount() < 5)
        return {};
    QString role = links.AsString(4);
    role.replace(QLatin1Char(' '), Nbsp);
    return role.isEmpty() ? QString() : QStringLiteral(" (") + role + QLatin1Char(')');
}

} // namespace

TGroupList& PersGroups()
{
    static TGroupList groups(QStringLiteral("Pers_"));
    return groups;
}

void OpenPersTables(bool reload, const QString& prefix)
{
    PersGroups().Open(reload, prefix);
}

void AddPersGroup(int number, const QString& name, bool system)
{
    PersGroups().Add(number, name, system);
}

const TPersGruppe& GetPersInfo(int number)
{
    return PersGroups().Get(number);
}

void ClosePersTables()
{
    PersGroups().Clear();
}

QString GetPersName(const TPersGruppe& group, int number, bool lastNameFirst)
{
    if (!group.Pool || number <= 0)
        return {};
    TMyTable& pool = group.Pool->Table();
    if (!pool.FindKey({number}))
        return {};
    const QString last = pool.AsString(1);
    const QString first = pool.AsString(2);
    if (first.isEmpty())
        return last;
    return lastNameFirst ? last + QLatin1Char(',') + Nbsp + first : first + Nbsp + last;
}

void GetPersonenText(const TPersGruppe& group, int recordNumber, const TLookupInfo* function, QString& text,
                     int maxCount, bool withRoles)
{
    text.clear();
    if (!function || function->Number < 0 || !group.Links)
        return;
    TMyTable& links = group.Links->Table();
    links.SetRange({recordNumber, function->Number}, {recordNumber, function->Number});
    text = JoinLinks(links, maxCount, [&] {
        QString item = GetPersName(group, links.AsInteger(3), false);
        if (withRoles)
            item += RoleSuffix(links);
        return item;
    });
    links.CancelRange();
}
