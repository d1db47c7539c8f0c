#pragma once
// The data of the current video cassette (medium): one medium record and up to 16 recordings,
// and the cassette files that hold one medium.
//
// Exactly one medium is current. It is filled from a cassette file, by the manual data entry or
// by the readers of the sibling video databases, and read by every field that shows video data:
// fields ask for a value by its data-field code (TWK_Zentral) and, for recordings, by the
// recording index. Stored texts may hold the line mark "|"; the multi-line accessors turn it
// into a line break (LF CR), the single-line ones into a blank.
//
// Cassette file ("K_" + prefix + number + ".hwd" in the cassette folder), typed value stream:
// String "@@ZHW-HWD@@", Integer version 1, seven Strings (prefix, separator, number, title,
// length, video norm, location), Integer count 0..16, then per recording the 29 stored values
// (TAufnInfo's "file" fields in file order). Reading is all or nothing: a file that is foreign,
// of another version, damaged or holds a count outside 0..16 leaves the current data as it
// was. File names that would leave the cassette folder are refused.
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int MaxRecordings = 16;

// A named group of a recording: person group (name, persons) or keyword group (name, keywords).
struct TNamedGroup {
    QString Name;
    QString Text;
    bool operator==(const TNamedGroup&) const = default;
};

// One recording. The comment gives each field's place among the stored values of a cassette
// file; fields without one are not stored there.
struct TAufnInfo {
    QString Titel;           // 1, with line marks
    QString Kategorie;       // 2
    QString Klassifizierung; // 3, with line marks
    QString ZusatzText;      // 4, with line marks
    QString Laenge;          // 5
    QString ZeitIndex;       // 6
    bool LongPlay = false;   // 7
    bool Werbung = false;    // 8
    QString BildInfos;
    bool SW = false;        // 9
    bool TeilwSW = false;   // 10
    bool Breitbild = false; // 11
    std::array<bool, 7> BildOptionen{};
    QString TonInfos;
    bool Stereo = false;    // 12
    bool Surround = false;  // 13
    bool Zweikanal = false; // 14
    std::array<bool, 7> TonOptionen{};
    std::array<bool, 4> ExtraOptionen{};
    QString Datum;
    QString Uhrzeit;
    QString Sender;
    QString Thema;            // 15
    QString Land;             // 16
    QString Jahre;            // 17
    QString Fassung;          // 18
    QString FilmLaenge;       // 19
    std::int32_t Wertung = 0; // 20: 1, 2 or 3, else none
    QString Regie;            // 21
    QString Musik;            // 22
    QString Darsteller;       // 23
    QString DarstellerRollen;
    QString StammDarsteller;
    QString StammRollen;
    QString GastDarsteller;
    QString GastRollen;
    QString Moderation; // 24
    QString Komponist;
    QString Interpret;
    QString Autor;
    std::array<TNamedGroup, 6> PersonenGruppen; // groups 1 and 2: 25 to 28
    std::array<TNamedGroup, 4> StichwortGruppen;
    QString Inhalt; // 29
    QString Kommentar;
    QString FSK;
    QString Staffel;
    QString FolgeNr;

    bool operator==(const TAufnInfo&) const = default;
};

// The medium record.
struct TMediumInfo {
    QString Praefix; // letters in front of the cassette number
    QString Trenner; // between prefix and number
    QString Nummer;  // the digits of the number
    QString Titel;   // with line marks
    QString Laenge;
    QString Videonorm;
    QString Standort;
    bool operator==(const TMediumInfo&) const = default;
};

// Where the current medium came from.
enum : std::uint8_t { msCassetteFile = 0, msHomeVideo = 1, msTapeOrganiser = 2 };

struct TMediumData {
    TMediumInfo Medium;
    std::int32_t Count = 0; // recordings 0..16; those from Count on stay cleared
    std::array<TAufnInfo, MaxRecordings> Aufn;
    std::uint8_t SourceKind = msCassetteFile;
};

// The current medium.
extern TMediumData MediumData;

// The line break of the multi-line accessors: LF, then CR.
extern const QString MediumLineBreak;

// Prefix, separator and text joined when the prefix is not empty after trimming blanks; else
// the text alone.
QString JoinIfNotEmpty(const QString& prefix, const QString& separator, const QString& text);

// The text of a medium item; the default text when it is empty. Unknown codes give
// "GetKassInfoStr: ??? ID = <code> ???".
QString GetKassInfoStr(int code, bool multiLine, const QString& defaultText = QString());
// The text of an item of recording index (0-based); the default text when it is empty (also
// for an index outside the recordings). Unknown codes give "GetAufnInfoStr: ??? ID = <code> ???".
QString GetAufnInfoStr(int code, int index, bool multiLine, const QString& defaultText = QString());
// The caption that collection fields put in front of a value; empty for an index outside the
// recordings. Unknown codes (the symbol codes included) give "GetAufnInfoLabel: ??? ID = <code> ???".
QString GetAufnInfoLabel(int code, int index);
// For a symbol code: hands out the option's symbol and answers whether the recording has the
// option. False, the bitmap untouched, for other codes and an index outside the recordings.
bool GetAufnInfoBitmap(int code, int index, QImage& bitmap);

// Empties every text and Boolean and sets the rating to 0.
void ClearAufnInfo(TAufnInfo& info);
// Clears all 16 recordings and sets the count to 0; the medium texts stay.
void ClearMediumData();

// The cassette file name of a prefix and number: "K_" + prefix + number + ".hwd". Empty when
// prefix or number hold "/", "\", "..", or a control character, which would make the name
// leave the cassette folder.
QString CassetteFileNameOf(const QString& prefix, const QString& number);
// The full path of a cassette file name in the cassette folder; empty when the name is not a
// plain file name or the path would lie outside the folder.
QString CassetteFilePath(const QString& fileName);

// Reads a cassette file (a name in the cassette folder) into the current medium, which then
// comes from a cassette file. False, with the current data unchanged, when the file is
// missing, unreadable, foreign, of another version or damaged, or the name is refused.
bool ReadCassetteFile(const QString& fileName);
// The same from a stream of bytes.
bool ReadCassetteData(const QByteArray& bytes);
// Writes the current medium into the cassette file of its prefix and number, through a
// temporary file; raises EWriteError (German message) when the name is refused or the file
// cannot be written, the old file then unchanged.
void WriteCassetteFile();
// The bytes WriteCassetteFile writes.
QByteArray CassetteFileData(const TMediumData& data);
// Deletes the cassette file of the current prefix and number; False when the name is refused
// or the file could not be deleted.
bool DeleteCassetteFile();
