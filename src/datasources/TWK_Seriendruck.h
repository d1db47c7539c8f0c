#pragma once
// The serial-print data source: the one table of records a layout is printed from, record by
// record.
//
// A source is one of three kinds of file: the program's own tab-separated text file (kind 1,
// created, edited and written back by the program), another text file, delimited or fixed
// width (kind 2, read only), or a Word document holding one table (kind 3, read only; .doc and
// .docx, told apart by their bytes). The object holds the field names, the records, the text
// format, two sort keys and five filter conditions, the filtered and sorted record list and the
// current position. The layout stores its settings (WriteToWriter/ReadFromReader, the last part
// of the sheet record); the records stay in their file and are loaded by LoadData when the
// layout is opened or a source is chosen.
//
// Invariants: the record table has one column per field name after every operation; a fixed-
// width source has a start and a width per field. Loading never raises: a failure disconnects
// the source (kind 0) and leaves SourceFile and LoadErrorCode for the caller's message. Index
// errors of cells give fixed texts and never raise. Reading the settings record reads into a
// copy and takes it over only when the whole record was read.
//
// Placeholders in texts name a field between "»" and "«"; they are expanded with the values of
// a record (ExpandTextForRecord), with names matched ignoring case.
#include "base/ZentralRecords.h"
#include "datasources/DynStringTabs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class TGPBitmap;
class TReader;
class TStrings;
class TWriter;

// Kinds of source.
enum : std::uint8_t { skNone = 0, skOwnText = 1, skOtherText = 2, skWord = 3 };
// Results of the last load.
enum : std::uint8_t { leNone = 0, leUnreadable = 1, leNotOneTable = 2 };
// Comparisons of the filter conditions.
enum : std::uint8_t {
    cmpEqual = 0,        // "Gleich"
    cmpNotEqual = 1,     // "Ungleich"
    cmpLess = 2,         // "Kleiner"
    cmpGreater = 3,      // "Größer"
    cmpLessEqual = 4,    // "Kleiner oder gleich"
    cmpGreaterEqual = 5, // "Größer oder gleich"
    cmpEmpty = 6,        // "ist leer"
    cmpNotEmpty = 7,     // "ist nicht leer"
};
// Joins of conditions 2 to 5 with the condition before.
enum : std::uint8_t { jnUnd = 0, jnOder = 1 };

inline constexpr int SortKeyCount = 2;
inline constexpr int FilterConditionCount = 5;
// Text files above this size are not read (a load then fails as unreadable).
inline constexpr qint64 MaxDataSourceFileBytes = qint64(512) * 1024 * 1024;

struct TSortKey {
    std::int32_t KeyColumn = -1;    // -1 none
    std::uint8_t KeyDescending = 0; // 1 descending, anything else ascending
    bool operator==(const TSortKey&) const = default;
};

struct TFilterCondition {
    std::int32_t CondColumn = -1;    // -1 none
    std::uint8_t CondComparison = 0; // cmpEqual..cmpNotEmpty; others never pass
    QString CondValue;
    std::uint8_t CondJoin = 0; // jnUnd or jnOder; others let no record pass
    bool operator==(const TFilterCondition&) const = default;
};

// The caption of a comparison code ("Gleich" ... "ist nicht leer"); empty for others.
QString ComparisonCaption(int code);
// "Und" or "Oder"; empty for others.
QString JoinCaption(int join);

// A message of the main window about the data source: title and lines.
struct TDataSourceMessage {
    QString Title;
    QStringList Lines;
};
// The message after a failed load, by LoadErrorCode (1 file not found or damaged, 2 not exactly
// one table in the Word document); empty for other codes.
TDataSourceMessage LoadErrorMessage(int code, const QString& fileName);
// The question whether to use the file of the same name found in the data folder.
TDataSourceMessage UseFoundSourceQuestion(const QString& oldPath, const QString& bareName);

// Whether Word tables can be read: always, since the program reads them itself.
extern bool WordInstalled;
void CheckWordInstalled();
// The filter of the open dialog for data sources ("Datenquellen (*.txt; *.doc; *.docx)|..."; the
// Word tables of both forms are read without Word).
QString GetDataSourceFileFilter();
// Whether the main window loads a chosen file as a Word document (extension ".doc" or ".docx",
// any letter case) rather than through the text import wizard.
bool IsWordDocumentFileName(const QString& fileName);

// The text of a data-source file: UTF-8 when it starts with the UTF-8 byte-order mark (which is
// dropped) or when it is valid UTF-8 holding bytes beyond ASCII (as today's spreadsheet programs
// write it); otherwise Windows-1252, as the program writes its own files.
QString DecodeDataSourceText(QByteArrayView bytes);
// The lines of a text at CR, LF or CR LF; a line break at the very end adds no empty line.
std::vector<QStringView> SplitTextLines(QStringView text);
// The records of a delimited text with a quote character: lines as SplitTextLines, except that a
// line break inside quotes belongs to the record (and stays in its cell). A null quote character
// gives SplitTextLines.
std::vector<QStringView> SplitTextRecords(QStringView text, QChar quoteChar);
// The records of a data-source text in its stored format: SplitTextRecords for a delimited text,
// SplitTextLines for fixed width. Every reader of a text source (the import wizard's preview
// and result, each later load) splits through this one function.
std::vector<QStringView> SplitSourceRecords(QStringView text, bool delimited, QChar quoteChar);
// The cells of a delimited line: the separator ends a cell outside quotes; the quote character
// opens and closes quoting and is dropped, and inside quotes a doubled quote character stands for
// one (a null quote character quotes nothing). At most maxCells cells (the rest dropped), never
// fewer than one.
QStringList SplitDelimitedLine(QStringView line, QChar separator, QChar quoteChar, int maxCells);
// A fixed-width cell: width characters from start, cut at the end of the line, without
// leading and trailing blanks and control characters.
QString FixedWidthCell(QStringView line, int start, int width);
// Whether a text reads as a number: optional blanks, an optional sign, digits with at most one
// decimal separator, an optional exponent, optional blanks; no thousands separators.
bool ReadsAsNumber(QStringView text, QChar decimalSeparator, double& value);
// One filter condition on one cell, in the user's locale (FormatSettings).
bool TestCondition(QStringView cell, int comparison, const QString& value);

// The runs "»name«" of a text, as marked in a rich edit: from each "»" through the next "«";
// the search stops at a "»" without a closing "«".
struct TPlaceholderRun {
    int Start = 0;
    int Length = 0;
    bool operator==(const TPlaceholderRun&) const = default;
};
std::vector<TPlaceholderRun> FindPlaceholderRuns(QStringView text);

// How a line break inside a cell reaches the text a placeholder expands into. A text laid out in
// lines (the text field) takes it as its own line break, CR LF, and its layout treats it as it
// treats a line break typed into the text: a new line, or the layout's separator, or a gap on a
// curve. A text of one line (the barcode's data and its human-readable line) takes every run of
// line breaks as one blank, a word gap. The cell itself keeps the line break as it was read.
enum class TCellLineBreaks : std::uint8_t { AsLineBreak, AsBlank };
// The value with its line breaks as the text takes them.
QString CellForText(const QString& cell, TCellLineBreaks breaks);

// The settings of a data source that the layout stores.
struct TDataSourceSettings {
    std::uint8_t SourceKind = skNone;
    QString SourceFile;    // full path of the file
    bool Delimited = true; // delimited (true) or fixed width
    bool NamesInFirstLine = true;
    QChar Separator = QChar(u'\t');
    QChar QuoteChar = QChar(0);             // 0: none
    std::vector<std::int32_t> ColumnStarts; // fixed width: 0-based start of each column
    std::vector<std::int32_t> ColumnWidths; // fixed width: width of each column
    std::array<TSortKey, SortKeyCount> SortKeys;
    std::array<TFilterCondition, FilterConditionCount> FilterConditions;
    // Carried through the stored record only. A new font's colour is the window text colour.
    QString ReservedText1;
    QString ReservedText2;
    TFontDesc ReservedFont1{QStringLiteral("Arial"), 12, TColor(0xFF000008u), 0};
    TFontDesc ReservedFont2{QStringLiteral("Arial"), 10, TColor(0xFF000008u), 0};
    std::int32_t ReservedValue1 = 1;
    std::int32_t ReservedValue2 = -1;
    bool ReservedFlag = true;
};

class TSeriendruckInfo : public TDataSourceSettings {
public:
    // ---- State ------------------------------------------------------------------------------
    bool ShowFieldNames = true;  // on screen, texts keep their placeholders
    bool PrintingActive = false; // a print job runs: placeholders are always expanded
    bool SourceModified = false; // names or records of an own file changed since it was written
    std::uint8_t LoadErrorCode = leNone;
    QString SaveErrorMessage; // why the last SaveTextFile failed

    // ---- Fields and records -----------------------------------------------------------------
    int GetFieldCount() const { return int(FFieldNames.size()); }
    // The name of field i; empty outside.
    QString GetFieldName(int index) const;
    // The names themselves; the structure dialog renames fields through them (only renaming:
    // the count must stay).
    QStringList& GetFieldNames() { return FFieldNames; }
    const QStringList& GetFieldNames() const { return FFieldNames; }
    // The index of the field of that name (ignoring case), -1 when absent.
    int IndexOfField(const QString& name) const;
    // The non-empty field names.
    QStringList NonEmptyFieldNames() const;
    // Replaces the list's contents by the non-empty field names.
    void ListFieldNames(TStrings& list) const;
    // Removes the menu's items and adds one per non-empty field name; a click calls the handler
    // with the field index.
    void FillFieldMenu(QMenu& menu, const std::function<void(int fieldIndex)>& onClick) const;

    int GetRecordCount() const { return FRecordTable.GetRowCount(); }
    const TDynStringTabs& RecordTable() const { return FRecordTable; }
    // The cell; "??? R=<record>, F=<field> ???" outside the table.
    QString GetCell(int record, int field) const;
    // Stores the text without leading and trailing blanks and control characters, and with
    // every TAB and line break inside turned into a blank (they would split the own file's
    // cells and records). Nothing outside the table.
    void SetCell(int record, int field, const QString& text);
    // The value of a named field: "??? R=<record> ???" for a negative record and
    // "?Unbek. Feldname?" for an unknown name (false); else GetCell (true).
    bool GetFieldValue(int record, const QString& name, QString& value) const;

    // Appends an empty record and makes it current.
    void AppendRecord();
    // Inserts an empty record before index (0..count) and makes it current.
    void InsertRecord(int index);
    // Deletes a record; when the index is then past the end, the last record becomes current
    // (-1 when none is left).
    void DeleteRecord(int index);
    // Appends a field with an empty cell in every record.
    void AddField(const QString& name);
    // Deletes a field's name and its cell of every record.
    void DeleteField(int index);
    // Deletes several fields, from the highest index to the lowest, so that each index means
    // the column it meant before.
    void DeleteFields(std::vector<int> indices);
    // Clears the column layout and the records and takes the names.
    void SetFieldNames(const QStringList& names);
    // The same with the names of one tab-separated line (an empty line gives no names).
    void SetFieldNamesFromLine(const QString& line);
    // SetFieldNames, then the source is an own text file.
    void InitTextSource(const QStringList& names);
    // Delimited, TAB, no quote character, names in the first line.
    void SetDefaultTextFormat();
    // Sizes ColumnStarts and ColumnWidths to n entries (new ones 0).
    void SetColumnCount(int n);
    void ClearColumnLayout();
    // Frees all records and the filtered list; position and current record -1.
    void ClearRecords();
    // Both sort keys and all conditions off.
    void ClearQuery();
    // Disconnects: column layout, records, query and names cleared, kind 0; the file name and
    // the text format stay.
    void Clear();

    // ---- Loading ----------------------------------------------------------------------------
    // Replaces the records by those of the current settings' file. False (the source then
    // disconnected, LoadErrorCode set) when the file cannot be read.
    bool LoadData();
    bool LoadTextFile();
    bool LoadWordDocument();
    // Appends a record per data line by the stored format, then rebuilds the record list.
    void LoadRecords(const QStringList& lines);
    void LoadRecords(const std::vector<QStringView>& lines);
    // After the import wizard: LoadRecords, then kind 1 for a TAB file with names, no quote
    // character and its folder the data folder (or the greeting designer's), else kind 2.
    void ImportTextLines(const QStringList& lines);
    // The same on the whole text of the file, split as every later load splits it.
    void ImportText(QStringView text);
    // Whether the file's folder is the data folder or the greeting designer's (ignoring case).
    static bool IsInDataFolder(const QString& fileName);
    // When SourceFile does not exist but a file of its name does in the data folder: that file;
    // else empty.
    QString FoundInDataFolder() const;

    // ---- Own data file ----------------------------------------------------------------------
    // Writes the own file when the source is of kind 1 and modified, through a temporary file;
    // false (SaveErrorMessage set, SourceModified kept) when it is not or cannot be written.
    bool SaveTextFile();
    // The bytes of the own file: names, then the records in table order, cells joined by TAB,
    // every line ending with CR LF, Windows-1252.
    QByteArray OwnFileData() const;

    // ---- Stored settings --------------------------------------------------------------------
    void WriteToWriter(TWriter& writer) const;
    // Reads the settings; the records in memory stay. Raises the stream's read error on a
    // record that breaks off or holds a value of another type, the settings then unchanged.
    void ReadFromReader(TReader& reader);
    // The same in two steps: the stored settings read without touching this source (raising the
    // read error on a damaged record), then taken over.
    struct TStoredSettings {
        bool None = false; // the record of "no data source"
        TDataSourceSettings Settings;
        QStringList Names; // the field names of a text source
    };
    TStoredSettings ReadStoredSettings(TReader& reader) const;
    void TakeStoredSettings(TStoredSettings stored);

    // ---- Record list ------------------------------------------------------------------------
    // Rebuilds the filtered and sorted list, then SyncCurrentPos.
    void BuildRecordList();
    // The number of active conditions (0..5) and whether sort key 1 and 2 are active.
    int ActiveConditionCount() const;
    int GetFilteredCount() const { return int(FFilteredRecords.size()); }
    const std::vector<std::int32_t>& FilteredRecords() const { return FFilteredRecords; }
    // The record at a position of the list; -1 outside.
    int RecordAt(int position) const;
    // CurrentPos while the list has entries, else CurrentRecord.
    int GetCurrentPos() const;
    int CurrentPos() const { return FCurrentPos; }
    int CurrentRecord() const { return FCurrentRecord; }
    void SetCurrentPos(int position) { FCurrentPos = position; }
    // Clamped: below 0 gives 0, at or past the end the last record.
    void SetCurrentRecord(int record);
    // The position of the current record in the list, 0 when it is not there; nothing while
    // the list is empty.
    void SyncCurrentPos();
    bool IsFirst() const;
    bool IsLast() const;
    bool IsFirstRecord() const { return FCurrentRecord == 0; }
    bool IsLastRecord() const { return FCurrentRecord == GetRecordCount() - 1; }
    // The order of two records by both sort keys (negative, 0, positive).
    int CompareRecords(int a, int b) const;

    // ---- Placeholders -----------------------------------------------------------------------
    // Every "»name«" replaced by the record's value of the field; unchanged without records or
    // for a negative record. An unclosed "»" stays; placeholders do not nest. A line break
    // inside the value (CR LF, CR or LF, as a quoted cell of a text file holds it) reaches the
    // text as the caller's texts take it (TCellLineBreaks); the rest of the value is unchanged.
    QString ExpandTextForRecord(const QString& text, int record, TCellLineBreaks breaks) const;
    // Expands with the record at the current position unless field names are shown and no
    // print job runs.
    QString ExpandText(const QString& text, TCellLineBreaks breaks) const;
    // Expands with the record at the current position.
    QString ExpandTextAlways(const QString& text, TCellLineBreaks breaks) const;
    QString GetPlaceholderValue(int record, const QString& name) const;
    // Loads the picture file named by the field of the record at the current position (a bare
    // name is looked for in the folder). False, the picture unchanged, when there is no such
    // value or the file cannot be read; true when it was read, the picture then null when it
    // does not decode.
    bool LoadPicture(const QString& fieldName, const QString& folder, std::unique_ptr<TGPBitmap>& picture) const;
    // The hint of the record at a position: "name : cell" for the first six fields, lines
    // separated by CR, then "..." when there are more than five fields; empty outside the list.
    // A line break inside a cell shows as a blank: one line per field.
    QString GetRecordSummary(int position) const;

private:
    void Disconnect();
    void SetRecordColumns();
    // Kind 1 or 2 after an import (see ImportTextLines).
    void SetImportedKind();

    QStringList FFieldNames;
    TDynStringTabs FRecordTable;
    std::vector<std::int32_t> FFilteredRecords;
    std::int32_t FCurrentPos = 0;
    std::int32_t FCurrentRecord = 0;
};

// The program's one data source, from the start of the unit to its end.
extern TSeriendruckInfo* SeriendruckInfo;

// The start of the unit: CheckWordInstalled, then the data source is created, installed as the
// sheet's data source (its settings are the last part of the sheet record, read into a pending
// copy that the sheet takes over only when its whole record was read), and the pictures of
// serial-print fields are handed its LoadPicture. The end frees it.
void TWK_SeriendruckStart();
void TWK_SeriendruckEnd();
