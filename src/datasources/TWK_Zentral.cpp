/*
 * Sets up the program-wide data at start and takes it down at the end: product names and callbacks
 * for ProductInfo, data-source flags, option symbols and the catalogue of data fields.
 * BuildDataIDCatalogue fills the catalogue from a fixed table plus the user's named options,
 * depending on which databases are connected. Flags and option names must therefore be set after
 * TWK_ZentralStart, which resets them, and before the build. Entries are owned by a list sorted by
 * code, used for lookup; a second list points to them in display order and feeds the lists offered
 * to the user.
 */
#include "datasources/TWK_Zentral.h"

#include "base/Basics.h"
#include "base/DataFolders.h"
#include "base/FileStuff.h"
#include "base/MyRegistry.h"
#include "base/ProductInfo.h"
#include "base/Zentral.h"
#include "document/LayoutDokument.h"
#include "platform/resources/Resources.h"
#include "platform/vcl/Classes.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

const QString ProductTitle = QStringLiteral("Zandt`s Tafelwerk Pro");
const QString ProductIdent = QStringLiteral("ZanTafelwerkPro");
const QString ProductShortName = QStringLiteral("TWP");
const QString ProductInitials = QStringLiteral("TWK");
const QString LayoutFileExt = QStringLiteral(".twl");

const QString ProductFieldClipFormatName = QStringLiteral("KMZ: TWK-Field");
// Set by TWK_ZentralStart and emptied by TWK_ZentralEnd, as is LabelSheetAuthorCode.
QString ProductFieldClipFormat;
QString LabelSheetAuthorCode;

// The connection flags decide which catalogue rows are added. Changing them has no effect on a
// catalogue already built until BuildDataIDCatalogue runs again.
TDataSourceFlags DataSourceFlags;
TUserOptionNames UserOptionNames;
TOptionSymbols OptionSymbols;

// The index is shared with OptionSymbols.BuiltIn, so the order must stay. Each name begins with
// "OPT_", the prefix under which TWK_ZentralStart registers PaintOptionSymbol.
const std::array<const char*, OptSymbolCount> OptSymbolNames = {
    "OPT_BREITBILD", "OPT_SW",       "OPT_TEILWSW",  "OPT_ZWEIKANAL", "OPT_STEREO",
    "OPT_SURROUND",  "OPT_LONGPLAY", "OPT_GEKUERZT", "OPT_WERBUNG",
};

// The minor number is padded to two digits: 3 and 5 give "3.05".
QString ProgVersionText()
{
    return QStringLiteral("%1.%2").arg(ProgVersionMajor).arg(ProgVersionMinor, 2, 10, QLatin1Char('0'));
}

QString ProductTitleVersion()
{
    return ProductTitle + QLatin1Char(' ') + ProgVersionText();
}

// Built from ProductInitials, so the file is "TWK.opt", while backup files take their extension
// from ProductShortName.
QString ProductOptionsFileName()
{
    return GetLocalDataDir() + ProductInitials + QStringLiteral(".opt");
}

// Without a dot, unlike LayoutFileExt; BackupFileFilter puts the dot in itself.
QString BackupFileExt()
{
    return ProductShortName;
}

QString BackupFileFilter()
{
    return ProductShortName + QStringLiteral("-Backup-Datei|*.") + ProductShortName;
}

// A code that is not listed gives an empty string, which SetProductRegKey takes as a sign to leave
// ProgRegKey as it is.
QString ProductRegKey(int code)
{
    const char* part = nullptr;
    switch (code) {
    case 3: part = "Filmregal\\4.xx"; break;
    case 4: part = "Filmregal\\5.xx"; break;
    case 5: part = "Bandarchiv\\1.xx"; break;
    case 6: part = "Bandarchiv\\2.xx"; break;
    case 8: part = "Huellenwerk\\2.xx"; break;
    case 9: part = "Huellenwerk\\3.xx"; break;
    case 11: part = "Grusswerk\\2.xx"; break;
    case 18: part = "Tafelwerk\\2.xx"; break;
    case 27: part = "Tafelwerk\\3.xx"; break;
    default: return QString();
    }
    return QStringLiteral("\\Software\\Zandt Software\\Zandt's ") + QLatin1String(part);
}

void SetProductRegKey(int code)
{
    const QString key = ProductRegKey(code);
    if (!key.isEmpty())
        ProgRegKey = key;
}

QString LabelSheetAuthorSwitch()
{
    // "/EA", kept as numbers.
    static const float codes[] = {47.0f, 69.4f, 65.2f};
    // The count must match the length of codes.
    return SinglesToStr(codes, 3);
}

// A source is in use when it is connected and has media, and the newer version of a family shuts
// out the older. With ZFR5 connected but without media, and ZFR4 connected with media, UseZFR4 is
// set. The newer flag must be worked out first, since the older one reads it. The connection flags
// must already be set.
void SetDataSourcesInUse(bool zfr5HasMedia, bool zfr4HasMedia, bool zba2HasMedia, bool zba1HasMedia)
{
    TDataSourceFlags& f = DataSourceFlags;
    f.UseZFR5 = f.ZFR5Connected && zfr5HasMedia;
    f.UseZFR4 = !f.UseZFR5 && f.ZFR4Connected && zfr4HasMedia;
    f.UseZFR = f.UseZFR5 || f.UseZFR4;
    f.UseZBA2 = f.ZBA2Connected && zba2HasMedia;
    f.UseZBA1 = !f.UseZBA2 && f.ZBA1Connected && zba1HasMedia;
    f.UseZBA = f.UseZBA2 || f.UseZBA1;
}

// ---------------------------------------------------------------------------------------------
// Data-field catalogue

namespace {

// The entries by code (owning) and by display order.
std::vector<std::unique_ptr<TDataID>>& ByCode()
{
    // Kept sorted by ascending code, which the binary search in LookupCode relies on. Entries sit
    // on the heap, so pointers to them stay valid when the vector grows or shifts.
    static std::vector<std::unique_ptr<TDataID>> list;
    return list;
}

std::vector<TDataID*>& ByOrder()
{
    // Holds plain pointers into the entries that ByCode owns, sorted by ascending Order.
    static std::vector<TDataID*> list;
    return list;
}

// What FindDataIDByCode gives while the catalogue is empty.
const TDataID& UnbuiltDefault()
{
    // Static, so the pointer that FindDataIDByCode hands out stays valid.
    static const TDataID entry{DataIDNoSource,
                               200,
                               QStringLiteral("Keine Daten-Quelle!"),
                               QStringLiteral("???"),
                               dlRecording,
                               false,
                               true,
                               false,
                               false,
                               false};
    return entry;
}

// When a catalogue row is added.
enum TRowCondition : std::uint8_t { rcAlways, rcAnyDatabase, rcHomeVideo, rcVersion5 };

struct TCatalogueRow {
    // Must be unique among the rows and the option groups, because entries are looked up by it.
    int Code;
    // Sets the place in the display list and may repeat; AddDataID settles how equal values are
    // placed.
    int Order;
    const char16_t* LongName;
    const char16_t* ShortName;
    // Compared with the level that FillDataFieldList is asked for.
    std::uint8_t Level;
    bool Symbol;
    const char* Flags; // "EAHB" with "-" for an unset flag
    TRowCondition Condition;
};

// The fixed rows, in the order they are added. The option groups follow the rows named by
// their insertion points below.
const TCatalogueRow CatalogueRows[] = {
    {0xF101, 1, u"Kassetten-Nummer (komplett)", u"Kass-Nr", 0, false, "EAHB", rcAlways},
    {0xF102, 2, u"Kassetten-Nummer (nur Ziffern)", u"Kass-Ziffern", 0, false, "EAHB", rcAlways},
    {0xF103, 3, u"Kassetten-Nummer (nur Präfix)", u"Kass-Präfix", 0, false, "EAHB", rcAlways},
    {0xF104, 4, u"Kassetten-Titel", u"Kass-Titel", 0, false, "EAHB", rcAlways},
    {0xF105, 5, u"Länge der Kassette", u"Kass-Länge", 0, false, "EAHB", rcAlways},
    {0xF106, 6, u"Videonorm", u"Kass-VNorm", 0, false, "EAHB", rcAlways},
    {0xF107, 7, u"Standort", u"Kass-Stand", 0, false, "EAHB", rcAlways},
    {0xF110, 200, u"Keine Daten-Quelle!", u"???", 0, false, "E---", rcAlways},
    {0xF201, 10, u"Aufnahme-Titel", u"Aufn-Titel", 1, false, "EAHB", rcAlways},
    {0xF202, 11, u"Kategorie", u"Kategorie", 1, false, "EAHB", rcAlways},
    {0xF203, 12, u"Klassifizierung", u"Klassifizierung", 1, false, "EAHB", rcAlways},
    {0xF204, 13, u"Aufnahme-Position", u"Aufn-Pos.", 1, false, "EAHB", rcAlways},
    {0xF205, 14, u"Aufnahme-Zeitindex", u"Zeitindex", 1, false, "EAHB", rcAlways},
    {0xF206, 15, u"Aufnahme-Länge", u"Aufn-Länge", 1, false, "EAHB", rcAlways},
    {0xF207, 16, u"LongPlay (Text)", u"LP (T)", 1, false, "EAHB", rcAlways},
    {0xF208, 17, u"LongPlay (Symbol)", u"LP (S)", 1, true, "EAHB", rcAlways},
    {0xF209, 18, u"Aufnahme-Datum", u"Datum", 1, false, "E-H-", rcAnyDatabase},
    {0xF20A, 19, u"Aufnahme-Sender", u"Sender", 1, false, "E-H-", rcHomeVideo},
    {0xF20B, 20, u"Aufnahme-Uhrzeit", u"Uhrzeit", 1, false, "E-H-", rcHomeVideo},
    {0xF210, 30, u"Bild-Infos", u"Bild-Infos", 1, false, "EAHB", rcAlways},
    {0xF211, 31, u"Bild-Info: SW (Text)", u"BI: SW (T)", 1, false, "EAH-", rcAlways},
    {0xF212, 32, u"Bild-Info: SW (Symbol)", u"BI: SW (S)", 1, true, "EAH-", rcAlways},
    {0xF213, 33, u"Bild-Info: Teilw. SW (Text)", u"BI: TSW (T)", 1, false, "EAH-", rcAlways},
    {0xF214, 34, u"Bild-Info: Teilw. SW (Symbol)", u"BI: TSW (S)", 1, true, "EAH-", rcAlways},
    {0xF215, 35, u"Bild-Info: Breitbild (Text)", u"BI: Breit (T)", 1, false, "EAH-", rcAlways},
    {0xF216, 36, u"Bild-Info: Breitbild (Symbol)", u"BI: Breit (S)", 1, true, "EAH-", rcAlways},
    // picture options
    {0xF220, 60, u"Ton-Infos", u"Ton-Infos", 1, false, "EAH-", rcAlways},
    {0xF221, 61, u"Ton-Info: Stereo (Text)", u"TI: Stereo (T)", 1, false, "EAH-", rcAlways},
    {0xF222, 62, u"Ton-Info: Stereo (Symbol)", u"TI: Stereo (S)", 1, true, "EAH-", rcAlways},
    {0xF223, 63, u"Ton-Info: Surround (Text)", u"TI: Surr (T)", 1, false, "EAH-", rcAlways},
    {0xF224, 64, u"Ton-Info: Surround (Symbol)", u"TI: Surr (S)", 1, true, "EAH-", rcAlways},
    {0xF225, 65, u"Ton-Info: Zweikanal (Text)", u"TI: ZK (T)", 1, false, "EAH-", rcAlways},
    {0xF226, 66, u"Ton-Info: Zweikanal (Symbol)", u"TI: ZK (S)", 1, true, "EAH-", rcAlways},
    // sound and extra options
    {0xF230, 90, u"Werbung (Text)", u"Werbung (T)", 1, false, "EAH-", rcAlways},
    {0xF231, 91, u"Werbung (Symbol)", u"Werbung (S)", 1, true, "EAH-", rcAlways},
    {0xF232, 92, u"Allgemeine Wertung", u"Wertung", 1, false, "EAH-", rcAlways},
    {0xF233, 93, u"Inhalt", u"Inhalt", 1, false, "-AHB", rcAlways},
    {0xF234, 94, u"Kommentar", u"Kommentar", 1, false, "--HB", rcAlways},
    {0xF310, 100, u"Personen (Standard)", u"Personen (S)", 1, false, "-AH-", rcAlways},
    {0xF311, 101, u"Regie", u"Regie", 1, false, "EAH-", rcAlways},
    {0xF312, 102, u"Musik", u"Musik", 1, false, "EAH-", rcAlways},
    {0xF313, 103, u"Darsteller", u"Darst.", 1, false, "EAH-", rcAlways},
    {0xF314, 105, u"Stamm-Darsteller", u"Stamm", 1, false, "E-H-", rcHomeVideo},
    {0xF315, 105, u"Gast-Darsteller", u"Gast", 1, false, "E-H-", rcHomeVideo},
    {0xF316, 107, u"Moderation", u"Mod.", 1, false, "E-H-", rcHomeVideo},
    {0xF317, 109, u"Komponist", u"Komp.", 1, false, "E-H-", rcHomeVideo},
    {0xF318, 110, u"Interpret", u"Inter.", 1, false, "E-H-", rcHomeVideo},
    {0xF319, 111, u"Autor", u"Autor", 1, false, "E-H-", rcHomeVideo},
    {0xF335, 104, u"Darsteller (+Rolle)", u"Darst. +(R)", 1, false, "E-H-", rcVersion5},
    {0xF336, 106, u"Stamm-Darsteller (+Rolle)", u"Stamm +(R)", 1, false, "E-H-", rcVersion5},
    {0xF337, 108, u"Gast-Darsteller (+Rolle)", u"Gast +(R)", 1, false, "E-H-", rcVersion5},
    {0xF320, 120, u"Personen (definiert)", u"Personen (d)", 1, false, "-AHB", rcAlways},
    {0xF321, 121, u"Personen1 (def.)", u"Pers1 (d)", 1, false, "EAHB", rcAlways},
    {0xF322, 122, u"Personen2 (def.)", u"Pers2 (d)", 1, false, "EAHB", rcAlways},
    {0xF323, 123, u"Personen3 (def.)", u"Pers3 (d)", 1, false, "E-HB", rcAnyDatabase},
    {0xF324, 124, u"Personen4 (def.)", u"Pers4 (d)", 1, false, "E-HB", rcAnyDatabase},
    {0xF325, 125, u"Personen5 (def.)", u"Pers5 (d)", 1, false, "E-HB", rcAnyDatabase},
    {0xF326, 126, u"Personen6 (def.)", u"Pers6 (d)", 1, false, "E-HB", rcAnyDatabase},
    {0xF330, 130, u"Stichworte", u"Stichw.", 1, false, "--HB", rcAnyDatabase},
    {0xF331, 131, u"Stichworte1", u"Stichw.1", 1, false, "E-HB", rcAnyDatabase},
    {0xF332, 132, u"Stichworte2", u"Stichw.2", 1, false, "E-HB", rcAnyDatabase},
    {0xF333, 133, u"Stichworte3", u"Stichw.3", 1, false, "E-HB", rcAnyDatabase},
    {0xF334, 134, u"Stichworte4", u"Stichw.4", 1, false, "E-HB", rcAnyDatabase},
    {0xF301, 140, u"Zusatz-Text", u"Zusatz", 1, false, "EAH-", rcAlways},
    {0xF302, 141, u"Original-Titel", u"Org-T", 1, false, "EAH-", rcAlways},
    {0xF303, 142, u"Thema / Art / Infos", u"Genre/Thema", 1, false, "EAH-", rcAlways},
    {0xF304, 143, u"Genre", u"Genre", 1, false, "EAH-", rcAlways},
    {0xF305, 144, u"Land", u"Land", 1, false, "EAH-", rcAlways},
    {0xF306, 145, u"Jahr(e)", u"Jahr", 1, false, "EAH-", rcAlways},
    {0xF307, 146, u"Film-Länge", u"Film-Länge", 1, false, "EAH-", rcAlways},
    {0xF308, 147, u"Fassung", u"Fassung", 1, false, "EAH-", rcAlways},
    {0xF309, 150, u"FSK / AbJahre", u"FSK", 1, false, "E-H-", rcHomeVideo},
    {0xF30A, 151, u"Serie: Staffel", u"Staffel", 1, false, "E-H-", rcHomeVideo},
    {0xF30B, 152, u"Serie: Folge-Nummer", u"Folge", 1, false, "E-H-", rcHomeVideo},
    {0xF340, 200, u"Keine Daten-Quelle!", u"???", 1, false, "E---", rcAlways},
    {0xFF00, 200, u"Konstanter Text", u"Text", 3, false, "E---", rcAlways},
};

// Goes by which databases are connected, not by the Use flags of SetDataSourcesInUse. So a
// connected database without media still brings its rows.
bool RowWanted(TRowCondition condition)
{
    const TDataSourceFlags& f = DataSourceFlags;
    switch (condition) {
    case rcAnyDatabase: return f.AnyConnected();
    case rcHomeVideo: return f.HomeVideoConnected();
    case rcVersion5: return f.ZFR5Connected;
    default: return true;
    }
}

void AddRow(const TCatalogueRow& row)
{
    // Read by position, so each Flags string needs all four characters. "E-H-" means single line
    // yes, always no, home video yes, tape organiser no.
    const char* fl = row.Flags;
    AddDataID(row.Order, row.Code, QString::fromUtf16(row.LongName), QString::fromUtf16(row.ShortName), row.Level,
              row.Symbol, fl[0] == 'E', fl[1] == 'A', fl[2] == 'H', fl[3] == 'B');
}

// One group of user options: option i (0-based) gives the text row code(i) with order(i) and
// the symbol row code(i) + 1 with order(i) + 1.
struct TOptionGroup {
    // One of the two pointers is set, the other is null. There are two because arrays of 7 and of
    // 4 names are different types.
    const std::array<QString, 7>* Names7;
    const std::array<QString, 4>* Names4;
    int First; // first option of the group (0-based)
    int Count;
    int FirstCode; // text code of the group's first option
    int FirstOrder;
    const char* LongPrefix;   // "Bild-Info: "
    const char* ShortPrefix;  // "BI: "
    const char* SymbolSuffix; // " (Symbol)"
};

// Codes and orders follow the place of an option in its group, not the number of rows added. In
// the group with First 3, FirstCode 0xF240 and FirstOrder 43, i = 1 is option 4 and gets the codes
// 0xF242 and 0xF243 and the orders 45 and 46, whether or not option 3 has a name.
void AddOptionGroup(const TOptionGroup& g)
{
    for (int i = 0; i < g.Count; ++i) {
        const int option = g.First + i;
        const QString name = g.Names7 ? (*g.Names7)[size_t(option)] : (*g.Names4)[size_t(option)];
        // An option without a name gets no rows, and its two codes and orders stay unused.
        if (name.isEmpty())
            continue;
        const int code = g.FirstCode + 2 * i;
        const int order = g.FirstOrder + 2 * i;
        const QString longName = QLatin1String(g.LongPrefix) + name;
        const QString shortName = QLatin1String(g.ShortPrefix) + name;
        // Both rows carry the same flags as "E-H-" in the table: single line, and offered for home
        // video only.
        AddDataID(order, code, longName + QStringLiteral(" (Text)"), shortName + QStringLiteral(" (T)"), dlRecording,
                  false, true, false, true, false);
        AddDataID(order + 1, code + 1, longName + QLatin1String(g.SymbolSuffix), shortName + QStringLiteral(" (S)"),
                  dlRecording, true, true, false, true, false);
    }
}

// The first three names need any home video database, the other four need ZFR5. They take the
// orders 37 to 42 and 43 to 50, which fit between the picture rows ending at 36 and the sound rows
// starting at 60.
void AddPictureOptions()
{
    const auto& names = UserOptionNames.Picture;
    // The long name of the symbol rows is "(Symol)": stored layouts and lists show it so.
    if (DataSourceFlags.HomeVideoConnected())
        AddOptionGroup({&names, nullptr, 0, 3, 0xF217, 37, "Bild-Info: ", "BI: ", " (Symol)"});
    if (DataSourceFlags.ZFR5Connected)
        AddOptionGroup({&names, nullptr, 3, 4, 0xF240, 43, "Bild-Info: ", "BI: ", " (Symol)"});
}

// The groups take the orders 67 to 72, 73 to 80 and 81 to 88, between the fixed sound rows ending
// at 66 and the next fixed row at 90. A longer group would run into its neighbour.
void AddSoundAndExtraOptions()
{
    const auto& sound = UserOptionNames.Sound;
    if (DataSourceFlags.HomeVideoConnected())
        AddOptionGroup({&sound, nullptr, 0, 3, 0xF227, 67, "Ton-Info: ", "TI: ", " (Symbol)"});
    if (DataSourceFlags.ZFR5Connected) {
        AddOptionGroup({&sound, nullptr, 3, 4, 0xF250, 73, "Ton-Info: ", "TI: ", " (Symbol)"});
        AddOptionGroup({nullptr, &UserOptionNames.Extra, 0, 4, 0xF260, 81, "Extra-Info: ", "EI: ", " (Symbol)"});
    }
}

const TDataID* LookupCode(int code)
{
    const auto& byCode = ByCode();
    // lower_bound gives the first entry whose code is not smaller, which may be a different code
    // or the end; hence the check before the result is used.
    const auto at = std::lower_bound(byCode.begin(), byCode.end(), code,
                                     [](const std::unique_ptr<TDataID>& e, int key) { return e->Code < key; });
    return at != byCode.end() && (*at)->Code == code ? at->get() : nullptr;
}

} // namespace

// Puts the entry into both lists and returns a pointer that the catalogue owns and that is valid
// until ClearDataIDCatalogue. Codes are not checked for duplicates: a second entry with the same
// code lands before the first, and LookupCode then finds the newer one.
TDataID* AddDataID(int order, int code, const QString& longName, const QString& shortName, std::uint8_t level,
                   bool symbol, bool singleLine, bool always, bool homeVideo, bool tapeOrganiser)
{
    auto entry = std::make_unique<TDataID>(
        TDataID{code, order, longName, shortName, level, symbol, singleLine, always, homeVideo, tapeOrganiser});
    // Taken before the move below, which leaves entry empty.
    TDataID* result = entry.get();
    auto& byCode = ByCode();
    const auto codeAt = std::lower_bound(byCode.begin(), byCode.end(), code,
                                         [](const std::unique_ptr<TDataID>& e, int key) { return e->Code < key; });
    byCode.insert(codeAt, std::move(entry));
    auto& byOrder = ByOrder();
    // Among equal orders the later entry goes in front: 0xF314 and 0xF315 both have 105, and
    // 0xF315, added second, is listed first.
    const auto orderAt = std::lower_bound(byOrder.begin(), byOrder.end(), order,
                                          [](const TDataID* e, int key) { return e->Order < key; });
    byOrder.insert(orderAt, result);
    return result;
}

void ClearDataIDCatalogue()
{
    // The pointers go before the entries they point to. Pointers handed out earlier, such as the
    // objects in a list filled by FillDataFieldList, must not be used after this.
    ByOrder().clear();
    ByCode().clear();
}

void BuildDataIDCatalogue()
{
    // Starting from empty lists allows a repeated build, for instance after the connection flags
    // or option names have changed; without it every row would be there twice.
    ClearDataIDCatalogue();
    for (const TCatalogueRow& row : CatalogueRows) {
        if (!RowWanted(row.Condition))
            continue;
        AddRow(row);
        // The option groups hang on these two rows. Both are rcAlways, so the groups get their
        // turn in every build; removing or restricting one of the rows would drop its options as
        // well.
        if (row.Code == 0xF216)
            AddPictureOptions();
        else if (row.Code == 0xF226)
            AddSoundAndExtraOptions();
    }
}

// Never gives null: an unknown code falls back to the entry for no data source, and without that
// entry to the fixed default. A caller that must know whether the code exists has to compare the
// Code of the result.
const TDataID* FindDataIDByCode(int code)
{
    if (const TDataID* entry = LookupCode(code))
        return entry;
    if (const TDataID* noSource = LookupCode(DataIDNoSource))
        return noSource;
    return &UnbuiltDefault();
}

// The list is a copy, but its pointers belong to the catalogue and end with the next build or
// clear.
QList<const TDataID*> DataIDsInDisplayOrder()
{
    QList<const TDataID*> result;
    for (const TDataID* entry : ByOrder())
        result.append(entry);
    return result;
}

void FillDataFieldList(TStrings& list, int level, bool singleLineOnly, bool offerAlways, bool offerHomeVideo,
                       bool offerTapeOrganiser)
{
    list.BeginUpdate();
    list.Clear();
    for (TDataID* entry : ByOrder()) {
        if (entry->Level != level)
            continue;
        // A field without the "E" flag, such as 0xF233 with "-AHB", is left out where only one
        // line fits.
        if (singleLineOnly && !entry->SingleLine)
            continue;
        // Constant text is offered whatever the three switches say. For other entries one matching
        // switch is enough, and an entry that matches several is still added once.
        if (entry->Level == dlConstant || (offerAlways && entry->Always) || (offerHomeVideo && entry->HomeVideo)
            || (offerTapeOrganiser && entry->TapeOrganiser))
            list.AddObject(entry->LongName, entry);
    }
    list.EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// Files

QString GetLayoutFileName(const QString& name)
{
    // A name with a path delimiter is taken as a path, and only its extension is replaced. A bare
    // name goes into LayoutsFolder with the extension appended, so a dot in it is kept: "Film 1.2"
    // becomes "Film 1.2.twl".
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return IsPathDelimiter(c); }))
        return ChangeFileExtension(name, LayoutFileExt);
    return LayoutsFolder + name + LayoutFileExt;
}

void AddBackupFiles(QStringList& list)
{
    // The files are appended to what the list already holds. The two single files, this one and
    // the user's sheets at the end, are checked for existence first.
    const QString options = ProductOptionsFileName();
    if (QFileInfo::exists(options))
        list.append(options);
    for (const char* mask : {"*.hwd", "*.txt", "*.doc"})
        AddFilesOfFolder(list, DataFolder, QLatin1String(mask));
    AddFilesOfFolder(list, LayoutsFolder, QStringLiteral("*.twl"));
    for (const char* mask : {"*.bmp", "*.jpg", "*.png"})
        AddFilesOfFolder(list, PicturesFolder, QLatin1String(mask));
    for (const char* mask : {"*.wmf", "*.emf"})
        AddFilesOfFolder(list, GraphicsFolder, QLatin1String(mask));
    const QString userSheets = JoinPath(SharedFilesDir, QStringLiteral("AnwEtiketten.zbk"));
    // Without a shared folder JoinPath would have no folder to build on, so the file counts only
    // when SharedFilesDir is set.
    if (!SharedFilesDir.isEmpty() && QFileInfo::exists(userSheets))
        list.append(userSheets);
}

// ---------------------------------------------------------------------------------------------
// Start and end

void TWK_ZentralStart()
{
    ProgMajorVersion = LayoutMajorVersion;
    // Shared code gets the product's names and callbacks through ProductInfo, so it needs to know
    // nothing of this module.
    ProductInfo.Title = ProductTitle;
    ProductInfo.TitleVersion = ProductTitleVersion();
    ProductInfo.Ident = ProductIdent;
    ProductInfo.ShortName = ProductShortName;
    ProductInfo.VersionText = ProgVersionText();
    ProductInfo.VersionMajor = ProgVersionMajor;
    ProductInfo.VersionMinor = ProgVersionMinor;
    ProductInfo.ProductNumber = ProductNumber;
    ProductInfo.OptionsFileName = ProductOptionsFileName();
    ProductInfo.BackupFileExt = BackupFileExt();
    ProductInfo.BackupFileFilter = BackupFileFilter();
    ProductInfo.SetProductRegKey = SetProductRegKey;
    ProductInfo.BackupFileListProc = AddBackupFiles;

    // Resetting everything lets a start after an earlier end begin from the same state.
    // Connections and option names set before this point are lost.
    DataSourceFlags = TDataSourceFlags();
    UserOptionNames = TUserOptionNames();
    OptionSymbols = TOptionSymbols();
    ClearDataIDCatalogue();
    // Registered ahead of the loop, which asks for pictures whose names all carry this prefix.
    RegisterResourcePainter(QStringLiteral("OPT_"), PaintOptionSymbol);
    for (int i = 0; i < OptSymbolCount; ++i)
        OptionSymbols.BuiltIn[size_t(i)] = ResourceImage(QLatin1String(OptSymbolNames[size_t(i)]));
    ProductFieldClipFormat = QStringLiteral("application/x-kmz-twk-field");
    RegisterProductClipFormat(ProductFieldClipFormat);
    LabelSheetAuthorCode = GetParamValue(LabelSheetAuthorSwitch());
}

void TWK_ZentralEnd()
{
    // Drops the callbacks into this module along with the names. DataSourceFlags keeps its values
    // until the next start resets it.
    ProductInfo = TProductInfo();
    ClearDataIDCatalogue();
    // These are globals; emptying them here lets go of the pictures now and not only when statics
    // are destroyed.
    OptionSymbols = TOptionSymbols();
    UserOptionNames = TUserOptionNames();
    ProductFieldClipFormat.clear();
    RegisterProductClipFormat(QString());
    LabelSheetAuthorCode.clear();
}
