#include "datasources/siblings/ZLN7_Stichworte.h"

#include "platform/paradox/MyTables.h"

TGroupList& StwGroups()
{
    static TGroupList groups(QStringLiteral("Stw_"));
    return groups;
}

void OpenStwTables(bool reload, const QString& prefix)
{
    StwGroups().Open(reload, prefix);
}

void AddStwGroup(int number, const QString& name, bool system)
{
    StwGroups().Add(number, name, system);
}

const TStwGruppe& GetStwInfo(int number)
{
    return StwGroups().Get(number);
}

void CloseStwTables()
{
    StwGroups().Clear();
}

QString GetKeyword(const TStwGruppe& group, int number)
{
    if (!group.Pool || number < 0)
        return {};
    TMyTable& pool = group.Pool->Table();
    if (!pool.FindKey({number}))
        return {};
    return pool.AsString(1);
}

void GetStichworteText(const TStwGruppe& group, int recordNumber, int maxCount, QString& text)
{
    text.clear();
    if (!group.Links)
        return;
    TMyTable& links = group.Links->Table();
    links.SetRange({recordNumber}, {recordNumber});
    text = JoinLinks(links, maxCount, [&] { return GetKeyword(group, links.AsInteger(2)); });
    links.CancelRange();
}
