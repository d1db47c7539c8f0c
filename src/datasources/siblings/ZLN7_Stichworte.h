#pragma once
// The keyword groups of a sibling video database (ZLN7_Gruppen.h): per group a pool of keywords
// (position 1 the keyword, keyed by its number) and links from recordings to keywords (keyed by
// the record number first, position 2 the keyword number).
#include "datasources/siblings/ZLN7_Gruppen.h"

using TStwGruppe = TGroupInfo;

// The keyword groups; the table prefix starts as "Stw_".
TGroupList& StwGroups();

// Reads the groups from "<prefix>Stw_Infos"; see TGroupList::Open.
void OpenStwTables(bool reload, const QString& prefix = QString());
void AddStwGroup(int number, const QString& name, bool system);
const TStwGruppe& GetStwInfo(int number);
// Frees the groups and their tables (the end of the run).
void CloseStwTables();

// The keyword of a number in a group's pool: empty for a negative number or one without record.
QString GetKeyword(const TStwGruppe& group, int number);

// The keywords of a record, joined by ", ". After each keyword the maximum count is counted
// down; when it reaches 0 or less, ", ..." follows and the list ends there (even when no
// keyword is left). Empty for a group without tables.
void GetStichworteText(const TStwGruppe& group, int recordNumber, int maxCount, QString& text);
