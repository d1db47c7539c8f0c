#pragma once
// The product's constants, set once when the unit starts, the registry keys of the maker's
// products, and the shared state of the video cassette data sources: which sibling video
// database is connected and in use, the names and symbols of the recording options the user
// defined there, and the data-field catalogue.
//
// A data item is known everywhere by its code: 0xF101 to 0xF110 for items of the medium
// (cassette), 0xF201 to 0xF340 for items of its recordings, 0xFF00 for the constant text. The
// catalogue turns a code into the item's names, level and kind and tells which data sources
// offer it; the values themselves come from the current medium data (TWK_Daten).
//
// The catalogue is built once by the connection step at start, after the data source flags and
// the option names are set, and before the first layout is read: the record readers resolve
// every stored code through FindDataIDByCode. Building it again replaces every entry (entries
// handed out before are then gone); tests do that, the program does not.
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TStrings;

extern const QString ProductTitle;     // "Zandt`s Tafelwerk Pro"
extern const QString ProductIdent;     // "ZanTafelwerkPro"
extern const QString ProductShortName; // "TWP"
extern const QString ProductInitials;  // "TWK": names the options file
extern const QString LayoutFileExt;    // ".twl"
inline constexpr int ProgVersionMajor = 3;
inline constexpr int ProgVersionMinor = 6;
inline constexpr int LayoutMajorVersion = 19;
inline constexpr int ProductNumber = 18;

// "3.06": the major number, a point, the minor number with two digits.
QString ProgVersionText();
// The title, a blank and the version text.
QString ProductTitleVersion();
// The options file: the local maker folder, the product initials and ".opt".
QString ProductOptionsFileName();
// Backup archives: the short name as extension, and the filter of the file dialogs.
QString BackupFileExt();
QString BackupFileFilter();

// The registry key (without root) of a product code of the maker; empty for an unknown code.
QString ProductRegKey(int code);
// Makes the key of a product code the current key of the registry functions (ProgRegKey);
// an unknown code leaves it as it is.
void SetProductRegKey(int code);

// The clipboard format of copied fields that use data, "KMZ: TWK-Field", and the private MIME
// type under which such copies are put on the clipboard (set by the start of the unit).
extern const QString ProductFieldClipFormatName;
extern QString ProductFieldClipFormat;

// The label-sheet authoring code: the rest of the first command-line parameter that begins
// with the authoring switch (up to 256 characters), empty when there is none. Set at start;
// the label-sheet editor decides by it whether the built-in sheets may be changed.
extern QString LabelSheetAuthorCode;
// The authoring switch. Its name is put together at run time, so that it does not stand in the
// program file as text.
QString LabelSheetAuthorSwitch();

// ---------------------------------------------------------------------------------------------
// Sibling video databases

// Which sibling database is connected (the connection succeeded) and which is in use (connected
// and holding at least one cassette). Filmregal is the home video collection (versions 4 and
// 5), Bandarchiv the video tape organiser (versions 1 and 2). All cleared at start.
struct TDataSourceFlags {
    bool ZFR4Connected = false;
    bool ZFR5Connected = false;
    bool ZBA1Connected = false;
    bool ZBA2Connected = false;
    bool UseZFR5 = false; // Filmregal 5 connected and holding a cassette
    bool UseZFR4 = false; // Filmregal 5 not in use, Filmregal 4 connected and holding a cassette
    bool UseZFR = false;  // one of the two above
    bool UseZBA2 = false;
    bool UseZBA1 = false;
    bool UseZBA = false;
    // Any of the four databases is connected.
    bool AnyConnected() const { return ZFR4Connected || ZFR5Connected || ZBA1Connected || ZBA2Connected; }
    // A version of the home video collection is connected.
    bool HomeVideoConnected() const { return ZFR4Connected || ZFR5Connected; }
};
extern TDataSourceFlags DataSourceFlags;

// Sets the in-use flags from the connected flags and from whether each database holds at least
// one cassette (the newer version of a product wins).
void SetDataSourcesInUse(bool zfr5HasMedia, bool zfr4HasMedia, bool zba2HasMedia, bool zba1HasMedia);

// The names of the recording options the user defined in the connected database; empty until a
// database reader fills them. Picture and sound options 1 to 3 exist in both home video
// versions, 4 to 7 and the extra options only in version 5; the four tape options only in the
// tape organiser version 2.
struct TUserOptionNames {
    std::array<QString, 7> Picture;
    std::array<QString, 7> Sound;
    std::array<QString, 4> Extra;
    std::array<QString, 4> Tape;
};
extern TUserOptionNames UserOptionNames;

// The built-in option symbols, in the order of their picture names.
enum TOptSymbol { osBreitbild, osSW, osTeilwSW, osZweikanal, osStereo, osSurround, osLongPlay, osGekuerzt, osWerbung };
inline constexpr int OptSymbolCount = 9;
// "OPT_BREITBILD", "OPT_SW", "OPT_TEILWSW", "OPT_ZWEIKANAL", "OPT_STEREO", "OPT_SURROUND",
// "OPT_LONGPLAY", "OPT_GEKUERZT", "OPT_WERBUNG".
extern const std::array<const char*, OptSymbolCount> OptSymbolNames;

// The 28 option symbols: the nine built-in ones (loaded at start from the picture resources),
// the symbols of the user's options (filled by the database readers) and one picture only the
// database readers use.
struct TOptionSymbols {
    std::array<QImage, OptSymbolCount> BuiltIn;
    std::array<QImage, 7> Picture;
    std::array<QImage, 7> Sound;
    std::array<QImage, 4> Extra;
    QImage Further;
};
extern TOptionSymbols OptionSymbols;

// Draws the built-in option symbols (the resources "OPT_..."); registered by the start.
QImage PaintOptionSymbol(const QString& name);

// ---------------------------------------------------------------------------------------------
// Data-field catalogue

// Levels of a data item.
enum : std::uint8_t { dlMedium = 0, dlRecording = 1, dlConstant = 3 };

inline constexpr int DataIDNoSourceMedium = 0xF110;
inline constexpr int DataIDNoSource = 0xF340;
inline constexpr int DataIDConstantText = 0xFF00;

// One catalogue entry. Entries belong to the catalogue.
struct TDataID {
    std::int32_t Code = 0;      // unique in the catalogue; the value stored in layouts
    std::int32_t Order = 0;     // display order in the lists shown; not unique
    QString LongName;           // shown in the lists
    QString ShortName;          // short caption
    std::uint8_t Level = 0;     // dlMedium, dlRecording or dlConstant
    bool Symbol = false;        // shown as a symbol picture, not as text
    bool SingleLine = false;    // offered where only single-line items fit
    bool Always = false;        // offered whatever the data source (cassette files included)
    bool HomeVideo = false;     // offered while a home video database is in use
    bool TapeOrganiser = false; // offered while a tape organiser database is in use
};

// Adds an entry to the catalogue (to both its code order and its display order; among entries of
// equal order the one added last comes first) and returns it.
TDataID* AddDataID(int order, int code, const QString& longName, const QString& shortName, std::uint8_t level,
                   bool symbol, bool singleLine, bool always, bool homeVideo, bool tapeOrganiser);
// Fills the catalogue from the data source flags and the user option names (replacing what it
// held).
void BuildDataIDCatalogue();
// Empties the catalogue.
void ClearDataIDCatalogue();
// The entry of a code; the recording-level "Keine Daten-Quelle!" entry (0xF340) when the code
// is not in the catalogue (also before the catalogue is built). Never null.
const TDataID* FindDataIDByCode(int code);
// The entries in display order.
QList<const TDataID*> DataIDsInDisplayOrder();
// Clears the list and fills it with the long names of the entries of one level, in display
// order, each with its entry (TDataID*) as object: with singleLineOnly only the single-line
// ones; constant-text entries always, others when one of the offers matches their flags.
void FillDataFieldList(TStrings& list, int level, bool singleLineOnly, bool offerAlways, bool offerHomeVideo,
                       bool offerTapeOrganiser);

// The full file name of a layout: a name with a folder gets its extension replaced by ".twl";
// a bare name goes into the layouts folder with ".twl" appended.
QString GetLayoutFileName(const QString& name);

// Appends the files a backup holds: the options file, the data folder's "*.hwd", "*.txt" and
// "*.doc", the layouts folder's "*.twl", the pictures folder's "*.bmp", "*.jpg" and "*.png",
// the graphics folder's "*.wmf" and "*.emf", and the user's label sheet catalogue
// "AnwEtiketten.zbk" of the shared folder; hidden files included, each with its full path. The
// options file and the catalogue are added when they exist.
void AddBackupFiles(QStringList& list);

// The start of the unit: sets the layout version the program writes, hands the product's
// values, SetProductRegKey and AddBackupFiles to the base services, clears the data source
// flags and option names, loads the built-in option symbols, sets the clipboard format and
// takes the authoring code from the command line. The end frees the catalogue and the symbols.
void TWK_ZentralStart();
void TWK_ZentralEnd();
