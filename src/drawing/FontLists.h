#pragma once
// The program-wide lists of font families behind the font combo boxes and font dialogs:
// outline font families only, sorted, each with its family class (0 don't care, 1 serif,
// 2 sans-serif, 3 fixed pitch, 4 script, 5 decorative, 6 symbol character set).
#include "base/NamedValueList.h"

#include <QString>
#include <QStringList>

#include <cstdint>

#include <fontconfig/fontconfig.h>

// A set of family classes: bit n stands for class n (0..7).
using TFamilyClassSet = std::uint8_t;
constexpr TFamilyClassSet FamilyClassBit(int familyClass)
{
    return familyClass >= 0 && familyClass <= 7 ? TFamilyClassSet(1u << familyClass) : TFamilyClassSet(0);
}

// The family names, sorted; built on the first call.
const QStringList& GetFontList();

// The same names, sorted, each carrying its family class; built on the first call.
const TNamedValueList& GetFontFamilyClassList();

// Replaces Items by the entries of the family-class list whose class is in Classes or whose
// name is CurrentName (compared with case), in list order.
void FillFontListByFamily(TNamedValueList& items, TFamilyClassSet classes, const QString& currentName);

// The class of the family of that name, ignoring case; 0 for a name not in the list.
int GetFontFamilyClass(const QString& name);

// Drops both lists; the next call rebuilds them from the fonts of the given fontconfig
// configuration (nullptr: the current one). The lists otherwise keep the fonts that were
// installed when they were first asked for.
void ResetFontLists(FcConfig* config = nullptr);
