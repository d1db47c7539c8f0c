#pragma once
// The person groups of a sibling video database (ZLN7_Gruppen.h): per group a pool of persons
// (position 1 the last name, position 2 the first name, keyed by the person number) and links
// from recordings to persons (keyed by record number and function number first, position 3 the
// person number, position 4 the role when the table has five fields or more).
#include "datasources/siblings/ZLN7_Gruppen.h"

struct TLookupInfo;
using TPersGruppe = TGroupInfo;

// The person groups; the table prefix starts as "Pers_".
TGroupList& PersGroups();

void OpenPersTables(bool reload, const QString& prefix = QString());
void AddPersGroup(int number, const QString& name, bool system);
const TPersGruppe& GetPersInfo(int number);
void ClosePersTables();

// A person's name: the last name alone when the first name is empty; with lastNameFirst
// last name, "," and a non-breaking space before the first name, otherwise the first name, a
// non-breaking space and the last name. Empty for a number of 0 or less or without record.
QString GetPersName(const TPersGruppe& group, int number, bool lastNameFirst);

// The persons of a record in one function (an entry of the person-function list), joined by
// ", ", each followed with withRoles by " (role)" (blanks of the role non-breaking) when the
// link has one. The maximum count is counted down as for keywords. Empty unless the function's
// number is 0 or more and the group has tables.
void GetPersonenText(const TPersGruppe& group, int recordNumber, const TLookupInfo* function, QString& text,
                     int maxCount, bool withRoles);
