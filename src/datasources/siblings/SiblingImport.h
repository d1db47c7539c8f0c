#pragma once
// What the two readers of one sibling product share (the home video collection "ZFR",
// versions 4 and 5; the video tape organiser "ZBA", versions 1 and 2): the database folder and
// the settings of medium numbers, the cassette (medium) list with its display order and prefix
// list, the categories, the locations and the lookup lists, filled by whichever version
// connects and read by the cassette selection and the data fields.
//
// Lists are refilled by a reader's load step between BeginLoad and EndLoad; numbers that are
// not in a list give the default category, an empty location, or the none entry of a lookup.
// Nothing here raises once the tables are loaded.
#include "datasources/siblings/Lookup.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct TAufnInfo;

// The settings of medium numbers.
struct TKassNrSettings {
    int Digits = 3;
    bool LeadingZeros = true;
    bool Prefix = true;
    QString Separator = QStringLiteral("-");
    int Length = 2;
    bool Unique = true;
    // The display order ignores prefixes when they are off or numbers are unique.
    bool SortWithoutPrefix() const { return !Prefix || Unique; }
};

// One cassette or medium.
struct TKassInfo {
    std::int32_t RecordNumber = 0; // "LfdNr"
    QString Prefix;
    std::int32_t Number = 0;
    std::int32_t Part = 0; // 0 for none
    QString Title;
    std::int32_t Length = 0; // seconds
    std::int32_t VideoNorm = 0;
    std::int32_t Location = 0;
    bool ClassTitle = false;
    // Versions 5 and 2: the titles by their position as six digits, each with its record number.
    std::map<QString, std::int32_t> Titles;
    // Adds a title unless one holds its position already.
    void AddTitle(int position, std::int32_t recordNumber);
};

struct TKategorie {
    std::int32_t Number = 0;
    std::int32_t BaseKind = 0;
    std::int32_t Rank = 0;
    QString Name;
    QString Short;
    QString TitleLabel;
    QString ClassLabel;
    std::int32_t PictureNumber = 0;
    std::array<bool, 4> Flags{}; // bits 3, 1, 0 and 4 of "System"
    std::array<std::int32_t, 4> KeywordGroups{};
    std::array<std::int32_t, 6> PersonGroups{};
    std::array<TLookupInfo, 6> PersonFunctions;
    // Reads the flags from a "System" value.
    void SetSystem(std::int32_t system);
};

struct TStandortInfo {
    std::int32_t Number = 0;
    QString Name;
};

// The texts and pictures of the symbol table: the built-in options (in the order of TOptSymbol)
// and the numbered picture, sound and extra infos the user defined.
struct TOptionTexts {
    std::array<QString, 9> BuiltIn;
    std::array<QString, 7> Picture;
    std::array<QString, 7> Sound;
    std::array<QString, 8> Extra;
    std::array<QImage, 9> BuiltInSymbols;
    std::array<QImage, 7> PictureSymbols;
    std::array<QImage, 7> SoundSymbols;
    std::array<QImage, 8> ExtraSymbols;
};

class TSiblingImport {
public:
    // Where the database lies and how it shows numbers and times.
    QString DatabaseFolder;
    QString DatabaseName;
    QString BaseFolder;
    QString PictureFolder;
    TKassNrSettings Numbers;
    int TimeCodeFormat = 4;
    int LengthFormat = 3;
    bool Connected = false;
    int LastTabErrorKind = -1;
    // The lookup slots of the connected version (see the readers for their order).
    std::vector<std::unique_ptr<TLookupClass>> Lookups;
    TOptionTexts Options;

    // "A-007.2": the prefix and separator when prefixes are on and there is one, the number
    // (with leading zeros to the digit count when they are on), "." and the part when above 0.
    QString FormatKassNr(const QString& prefix, int number, int part) const;
    // The same for a cassette; empty for none.
    QString GetKassNrText(const TKassInfo* info) const;

    // Refilling the lists: BeginLoad empties them, EndLoad sorts them.
    void BeginLoad();
    void AddCassette(std::unique_ptr<TKassInfo> info);
    void AddKategorie(const TKategorie& category);
    void AddStandort(std::int32_t number, const QString& name);
    void EndLoad();
    // Frees lists and lookups and forgets the connection.
    void Clear();

    const TKassInfo* FindKassInfo(std::int32_t recordNumber) const;
    // The same, for the reader that fills the cassette's title list.
    TKassInfo* EditKassInfo(std::int32_t recordNumber) { return const_cast<TKassInfo*>(FindKassInfo(recordNumber)); }
    const std::vector<std::unique_ptr<TKassInfo>>& Cassettes() const { return FCassettes; }
    const std::vector<TKassInfo*>& DisplayList() const { return FDisplay; }
    const QStringList& Prefixes() const { return FPrefixes; }
    const TKategorie& GetKategorie(std::int32_t number) const;
    void GetStandort(std::int32_t number, QString& name) const;
    // The display order: prefixes (case-sensitive, locale order) unless SortWithoutPrefix,
    // then number, then part. Negative, zero or positive.
    int CompareKassInfoByNumber(const TKassInfo& a, const TKassInfo& b) const;
    TLookupClass* Lookup(int slot) const;

private:
    std::vector<std::unique_ptr<TKassInfo>> FCassettes; // by record number
    std::vector<TKassInfo*> FDisplay;
    QStringList FPrefixes;
    std::map<std::int32_t, TKategorie> FCategories;
    std::map<std::int32_t, TStandortInfo> FLocations;
};

TSiblingImport& ImportZFR();
TSiblingImport& ImportZBA();

// The lookup slots of the home video collection.
enum TZfrLookup {
    zlGenresB,
    zlGenresS,
    zlArtDoku,
    zlArtKinder,
    zlArtReport,
    zlArtSport,
    zlArtSonst,
    zlArtUnterhaltung,
    zlArtBuehne,
    zlFassung,
    zlKlassen,
    zlMusikStil,
    zlPersFkts,
    zlTVSender,
    zlVideonorm,
    ZfrLookupCount
};
// The lookup slots of the video tape organiser.
enum TZbaLookup {
    blVideonorm,
    blKlassen,
    blBildInfos,
    blTonInfos,
    blTonQualitaet,
    blBildQualitaet,
    blPersFkts,
    ZbaLookupCount
};

// The home video collection's fixed person groups 1 to 4 and functions 1 to 9 (SetFixedPersonsZFR).
struct TFixedPersons {
    std::array<int, 4> Groups{};
    std::array<TLookupInfo, 9> Functions;
};
extern TFixedPersons FixedPersonsZFR;
void SetFixedPersonsZFR();

// "hh:mm" of seconds since midnight (reduced modulo one day); empty for a negative value.
void FormatTimeOfDay(std::int32_t seconds, QString& text);

// A recording's persons of one group and function: caption = the function's name, names
// without count limit; both empty for the "<nicht verwendet>" group.
void GetPersonenItem(std::int32_t recordNumber, int groupNumber, const TLookupInfo& function, QString& names,
                     QString& caption);
void GetPersonenItemWithRoles(std::int32_t recordNumber, int groupNumber, const TLookupInfo& function, QString& caption,
                              QString& names, QString& namesWithRoles);
// A recording's keywords of one group: caption = the group's name.
void GetStichworteItem(std::int32_t recordNumber, int groupNumber, QString& caption, QString& text);

// Checks the keyword-group counter of a database: the first record of the table (in the
// folder, found ignoring case) holds "StwGrp1" (or "StwGrp4" when that is 0), else "StwArt1".
// 1 when the folder or table is missing, 2 when the counter is above the limit, else 0. Reads
// by absolute paths; the current folder is never changed. Table errors raise ETabError.
int CheckDBKeywordGroups(const QString& folder, const QString& tableName, int limit, int& counter);

// The slots of the symbol table's records, in record order.
enum class TSymbolOrder { HomeVideo4, HomeVideo5, Tape2 };
// Reads the symbol table (fields "Text", "System", "Symbol") into the option texts: each record
// whose "System" has bit 1 set names its slot and gives its picture (fuchsia transparent);
// other records empty the slot's text. A table shorter than the slots ends the walk.
void LoadSymbols(const QString& tableName, TSymbolOrder order, TOptionTexts& texts);
// Copies the numbered infos' texts and pictures to the data fields' option names and symbols.
void PublishHomeVideoOptions(const TOptionTexts& texts);

// A picture stored in a blob: the bytes as they stand, or after an 8-byte graphic header.
QImage DecodeBlobPicture(const QByteArray& bytes);

// The picture and sound info texts of a recording from its flags and the option names.
void BuildOptionTexts(TAufnInfo& info, const TOptionTexts& texts);
