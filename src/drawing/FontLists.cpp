/*
 * Caches the font families of one fontconfig configuration and answers lookups from that cache.
 * The getters go through Lists(), which builds both lists together on first use, so their order
 * agrees. ResetFontLists swaps the configuration and drops the cache, which ends the life of
 * references handed out before.
 */
#include "drawing/FontLists.h"

#include "platform/gdi/FontEnum.h"

#include <algorithm>
#include <optional>

namespace {

struct FontLists {
    QStringList Names;
    TNamedValueList Classes;
};

struct FontListState {
    FcConfig* Config = nullptr; // referenced while set
    std::optional<FontLists> Lists;
    ~FontListState()
    {
        if (Config)
            FcConfigDestroy(Config);
    }
};

FontListState& State()
{
    static FontListState state;
    return state;
}

FontLists Build(FcConfig* config)
{
    FontLists lists;
    QString last;
    for (const FontEnum::TFontFamily& family : FontEnum::EnumerateFontFamilies(config)) {
        // Vertical writing faces and a repeat of the family just added fall away.
        if (family.Name.startsWith(u'@'))
            continue;
        // Skipped faces leave last untouched, so the sequence Arial, @Arial, arial yields one
        // entry.
        if (!last.isNull() && QString::compare(family.Name, last, Qt::CaseInsensitive) == 0)
            continue;
        lists.Classes.append({family.Name, family.FamilyClass});
        last = family.Name;
    }
    // Sorting before the names are copied keeps index i the same family in both lists.
    std::stable_sort(lists.Classes.begin(), lists.Classes.end(), [](const TNamedValue& a, const TNamedValue& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
    lists.Names.reserve(lists.Classes.size());
    for (const TNamedValue& entry : lists.Classes)
        lists.Names.append(entry.Name);
    return lists;
}

const FontLists& Lists()
{
    FontListState& state = State();
    if (!state.Lists)
        state.Lists = Build(state.Config);
    return *state.Lists;
}

} // namespace

const QStringList& GetFontList()
{
    return Lists().Names;
}

const TNamedValueList& GetFontFamilyClassList()
{
    return Lists().Classes;
}

void FillFontListByFamily(TNamedValueList& items, TFamilyClassSet classes, const QString& currentName)
{
    items.clear();
    for (const TNamedValue& entry : GetFontFamilyClassList()) {
        // With classes 0x06 the entries of class 1 and 2 pass; a class outside 0..7 has no bit and
        // passes by name only.
        if ((classes & FamilyClassBit(entry.Value)) != 0 || entry.Name == currentName)
            items.append(entry);
    }
}

int GetFontFamilyClass(const QString& name)
{
    for (const TNamedValue& entry : GetFontFamilyClassList()) {
        if (QString::compare(entry.Name, name, Qt::CaseInsensitive) == 0)
            return entry.Value;
    }
    return 0;
}

void ResetFontLists(FcConfig* config)
{
    FontListState& state = State();
    // The new reference is taken first: if the same configuration comes in again and the state
    // holds its last reference, releasing first would destroy it.
    if (config)
        FcConfigReference(config);
    if (state.Config)
        FcConfigDestroy(state.Config);
    state.Config = config;
    state.Lists.reset();
}
