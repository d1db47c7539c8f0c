/*
 * Holds the records of a serial print and fills them from a text file or from the table of a Word
 * document. A text passes through decoding, splitting into records and splitting into cells before
 * it reaches the record table, and the record list is built at the end. The number of field names
 * sets the number of columns, so for text sources names and format must be known before loading. A
 * failed load leaves the object without a source. The start and end functions at the bottom create
 * and destroy the one shared object and connect it to the layout sheet and the picture loading.
 */
#include "datasources/TWK_Seriendruck.h"

#include "base/Basics.h"
#include "base/DataFolders.h"
#include "base/FileStuff.h"
#include "document/LayoutBlatt.h"
#include "drawing/TWK_Bilder.h"
#include "platform/codepage/CodePage.h"
#include "platform/vcl/Classes.h"
#include "platform/word/WordTables.h"

#include <QAction>
#include <QStringDecoder>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <optional>

bool WordInstalled = false;
// Points to the object owned by TheDataSource. It is null before TWK_SeriendruckStart and after
// TWK_SeriendruckEnd, so users must test it.
TSeriendruckInfo* SeriendruckInfo = nullptr;

namespace {

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

// Returns a part of the given text without copying, so the result is valid only as long as that
// text. A text of nothing but blanks gives an empty view.
QStringView TrimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The cells of a record as SetCell stores them.
QString CleanCell(const QString& text)
{
    // Trimming comes first, so breaks at the ends vanish and only inner ones turn into blanks:
    // "A", tab, "B", LF becomes "A B". A stored cell thus holds no character that separates cells
    // or records in the default text format.
    QString cell = TrimmedView(text).toString();
    for (QChar& c : cell)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return cell;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Free functions

QString ComparisonCaption(int code)
{
    // The code is the index into this table, so the order of the captions must follow the
    // numbering of the comparisons.
    static const char16_t* const captions[] = {
        u"Gleich",   u"Ungleich",      u"Kleiner", u"Größer", u"Kleiner oder gleich", u"Größer oder gleich",
        u"ist leer", u"ist nicht leer"};
    return code >= 0 && code <= 7 ? QString::fromUtf16(captions[code]) : QString();
}

QString JoinCaption(int join)
{
    switch (join) {
    case jnUnd: return QStringLiteral("Und");
    case jnOder: return QStringLiteral("Oder");
    default: return QString();
    }
}

TDataSourceMessage LoadErrorMessage(int code, const QString& fileName)
{
    const QString quoted = QLatin1Char('"') + fileName + QLatin1Char('"');
    switch (code) {
    case leUnreadable:
        return {QStringLiteral("Datenquelle nicht gefunden!"),
                {QStringLiteral("Die Seriendruck-Datenquelle"), quoted,
                 QStringLiteral("konnte nicht gefunden werden, ist beschädigt"),
                 QStringLiteral("oder hat nicht das erwartete Format.")}};
    case leNotOneTable:
        return {QStringLiteral("Keine Word-Datenquelle!"),
                {QStringLiteral("Das angegebene Word-Dokument"), quoted,
                 QStringLiteral("ist vermutlich keine Seriendruck-Datenquelle."), QString(),
                 QStringLiteral("Das Word-Dokument besitzt keine"),
                 QStringLiteral("oder mehr als eine Tabelle und kann"),
                 QStringLiteral("daher nicht verwendet werden.")}};
    // Any other code, leNone included, gives an empty message.
    default: return {};
    }
}

TDataSourceMessage UseFoundSourceQuestion(const QString& oldPath, const QString& bareName)
{
    return {QStringLiteral("Seriendruck-Datei nicht gefunden!"),
            {QStringLiteral("Die Seriendruck-Datei"), QLatin1Char('"') + oldPath + QLatin1Char('"'),
             QStringLiteral("konnte nicht gefunden werden!"), QString(),
             QStringLiteral("Es wurde aber im Standard-Verzeichnis eine"),
             QStringLiteral("Seriendruck-Datei mit gleichem Namen (%1) gefunden.").arg(bareName), QString(),
             QStringLiteral("Soll diese nun mit dem aktuellen Layout verwendet werden?")}};
}

void CheckWordInstalled()
{
    WordInstalled = true;
}

QString GetDataSourceFileFilter()
{
    // Until CheckWordInstalled has run the flag is false and only text files are offered. The
    // filter consists of pairs of caption and patterns, divided by "|".
    if (WordInstalled)
        return QStringLiteral("Datenquellen (*.txt; *.csv; *.doc; *.docx)|*.txt;*.csv;*.doc;*.docx|"
                              "Textdateien (*.txt; *.csv)|*.txt;*.csv|"
                              "Word97-Datenquelle (*.doc)|*.doc|Word-Datenquelle (*.docx)|*.docx|"
                              "Alle Dateien (*.*)|*.*");
    return QStringLiteral("Textdateien (*.txt; *.csv)|*.txt;*.csv|Alle Dateien (*.*)|*.*");
}

bool IsWordDocumentFileName(const QString& fileName)
{
    const QString ext = ExtractFileExt(fileName).toLower();
    return ext == QLatin1String(".doc") || ext == QLatin1String(".docx");
}

QString DecodeDataSourceText(QByteArrayView bytes)
{
    // The three bytes of the UTF-8 mark decide the encoding by themselves and are not part of the
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    // Pure ASCII reads the same in both encodings, so the UTF-8 attempt is needed only when a byte
    // has its top bit set.
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    if (beyondAscii) {
        // Stateless decoding reports a sequence cut off at the end as an error instead of waiting
        // for more bytes. In Windows-1252 "ö" is the byte F6, which is not valid UTF-8, so such a
        // text falls through to the code page.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return CodePage::FromCp1252(bytes);
}

// The records are views into text, which must outlive them. Without a quote character this is
// plain line splitting. A quote that is never closed makes the rest of the text one record.
std::vector<QStringView> SplitTextRecords(QStringView text, QChar quoteChar)
{
    if (quoteChar.isNull())
        return SplitTextLines(text);
    std::vector<QStringView> records;
    qsizetype start = 0;
    bool inQuotes = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A doubled quote inside quotes toggles twice: the state is the same as for one cell.
        if (c == quoteChar) {
            inQuotes = !inQuotes;
            continue;
        }
        // Line breaks inside quotes belong to the cell and do not end the record.
        if (inQuotes || (c != u'\r' && c != u'\n'))
            continue;
        records.push_back(text.mid(start, i - start));
        // CR LF counts as one end of record; without this step each such pair would add an empty
        // record.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end adds no empty record: "A", LF, "B", LF gives two records.
    if (start < n)
        records.push_back(text.mid(start));
    return records;
}

std::vector<QStringView> SplitSourceRecords(QStringView text, bool delimited, QChar quoteChar)
{
    // Fixed-width text knows no quoting, so there a quote character is ordinary text and every
    // line break ends a record.
    return delimited ? SplitTextRecords(text, quoteChar) : SplitTextLines(text);
}

std::vector<QStringView> SplitTextLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // Empty lines in the middle are kept as empty entries, so they become records of empty
        // cells.
        lines.push_back(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.mid(start));
    return lines;
}

QStringList SplitDelimitedLine(QStringView line, QChar separator, QChar quoteChar, int maxCells)
{
    QStringList cells;
    // At least one cell is delivered, even for a source without fields.
    if (maxCells < 1)
        maxCells = 1;
    const bool quoting = !quoteChar.isNull();
    // Without a quote character a cell is a slice of the line.
    if (!quoting) {
        qsizetype start = 0;
        // The loop goes one step past the last character to close the last cell. With ";" as
        // separator "a;b;" gives "a", "b" and an empty cell, and an empty line gives one empty
        // cell. With maxCells 2, "a;b;c" gives "a" and "b", and the rest is dropped.
        for (qsizetype i = 0; i <= line.size() && cells.size() < maxCells; ++i) {
            if (i == line.size() || line[i] == separator) {
                cells.append(line.mid(start, i - start).toString());
                start = i + 1;
            }
        }
        return cells;
    }
    QString cell;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == quoteChar) {
            // Inside quotes a doubled quote character is one quote character of the cell.
            if (inQuotes && i + 1 < line.size() && line[i + 1] == quoteChar) {
                cell.append(c);
                ++i;
            } else {
                // The quote only switches the state and is not stored, wherever it stands in the
                // cell. With ";" as separator, "a;b" in quotes followed by ;c gives the cells a;b
                // and c.
                inQuotes = !inQuotes;
            }
        } else if (c == separator && !inQuotes) {
            cells.append(cell);
            cell.clear();
            if (cells.size() >= maxCells)
                return cells;
        } else {
            cell.append(c);
        }
    }
    // The last cell has no separator behind it, so it is added here, even when it is empty.
    cells.append(cell);
    return cells;
}

QString FixedWidthCell(QStringView line, int start, int width)
{
    if (start < 0 || width <= 0 || start >= line.size())
        return QString();
    // The width is cut to what the line still holds: in a line of 10 characters, start 8 and width
    // 5 give the last two. Unlike delimited cells, these are trimmed, as the padding belongs to
    // the column.
    return TrimmedView(line.mid(start, std::min<qsizetype>(width, line.size() - start))).toString();
}

// Runs come out in ascending order and do not overlap, because each search starts behind the last
// closing mark. In "Hi »A«" the run has Start 3 and Length 3, both marks counted. A second "»"
// before the closing mark is part of the same run.
std::vector<TPlaceholderRun> FindPlaceholderRuns(QStringView text)
{
    std::vector<TPlaceholderRun> runs;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QChar(0xBB), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QChar(0xAB), open + 1);
        if (close < 0)
            break;
        runs.push_back({int(open), int(close - open + 1)});
        from = close + 1;
    }
    return runs;
}

// ---------------------------------------------------------------------------------------------
// Fields and records

QString TSeriendruckInfo::GetFieldName(int index) const
{
    return index >= 0 && index < FFieldNames.size() ? FFieldNames.at(index) : QString();
}

int TSeriendruckInfo::IndexOfField(const QString& name) const
{
    // Case is ignored, and of several fields with the same name the first is found.
    for (int i = 0; i < FFieldNames.size(); ++i)
        if (FFieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Leaving out empty names shifts the positions, so an index into this list is not a field index.
QStringList TSeriendruckInfo::NonEmptyFieldNames() const
{
    QStringList names;
    for (const QString& name : FFieldNames)
        if (!name.isEmpty())
            names.append(name);
    return names;
}

void TSeriendruckInfo::ListFieldNames(TStrings& list) const
{
    list.BeginUpdate();
    list.Clear();
    for (const QString& name : NonEmptyFieldNames())
        list.Add(name);
    list.EndUpdate();
}

void TSeriendruckInfo::FillFieldMenu(QMenu& menu, const std::function<void(int fieldIndex)>& onClick) const
{
    menu.clear();
    for (int i = 0; i < FFieldNames.size(); ++i) {
        if (FFieldNames.at(i).isEmpty())
            continue;
        QAction* action = menu.addAction(FFieldNames.at(i));
        // The action carries the field index, which differs from its place in the menu once a
        // field without a name was skipped.
        action->setData(i);
        // The action is also the context of the connection, so the handler goes away with it when
        // the menu is cleared.
        if (onClick)
            QObject::connect(action, &QAction::triggered, action, [onClick, i]() { onClick(i); });
    }
}

QString TSeriendruckInfo::GetCell(int record, int field) const
{
    if (record < 0 || record >= GetRecordCount() || field < 0 || field >= FRecordTable.ColumnCount())
        return QStringLiteral("??? R=%1, F=%2 ???").arg(record).arg(field);
    // The table takes the column first, this class the record first.
    return FRecordTable.GetCell(field, record);
}

void TSeriendruckInfo::SetCell(int record, int field, const QString& text)
{
    if (record < 0 || record >= GetRecordCount() || field < 0 || field >= FRecordTable.ColumnCount())
        return;
    FRecordTable.SetCell(field, record, CleanCell(text));
}

bool TSeriendruckInfo::GetFieldValue(int record, const QString& name, QString& value) const
{
    // On failure value holds a visible mark in place of a cell text, so callers may show it
    // without testing the result.
    if (record < 0) {
        value = QStringLiteral("??? R=%1 ???").arg(record);
        return false;
    }
    const int field = IndexOfField(name);
    if (field < 0) {
        value = QStringLiteral("?Unbek. Feldname?");
        return false;
    }
    value = GetCell(record, field);
    return true;
}

void TSeriendruckInfo::AppendRecord()
{
    // AddRow returns the index of the new row, which becomes the current record.
    FCurrentRecord = FRecordTable.AddRow();
}

void TSeriendruckInfo::InsertRecord(int index)
{
    // An index equal to the record count is allowed and adds the record at the end.
    if (index < 0 || index > GetRecordCount())
        return;
    FRecordTable.InsertRow(index);
    FCurrentRecord = index;
}

void TSeriendruckInfo::DeleteRecord(int index)
{
    if (index < 0 || index >= GetRecordCount())
        return;
    FRecordTable.DeleteRow(index);
    // Only deleting the last record moves the current one, to the new last: of 3 records, deleting
    // index 2 leaves 1 as current. When none is left this gives -1, the value for no record.
    if (index >= GetRecordCount())
        FCurrentRecord = GetRecordCount() - 1;
}

void TSeriendruckInfo::SetRecordColumns()
{
    // Has to follow every change of the field names, because access to cells and the loading of
    // records go by the table's column count.
    FRecordTable.SetColCount(int(FFieldNames.size()));
}

void TSeriendruckInfo::AddField(const QString& name)
{
    FFieldNames.append(name);
    SetRecordColumns();
    // A fixed-width layout grows along with the fields. The new column starts with width 0, which
    // FixedWidthCell reads as an empty cell.
    if (!Delimited && !ColumnStarts.empty())
        SetColumnCount(int(FFieldNames.size()));
}

void TSeriendruckInfo::DeleteField(int index)
{
    if (index < 0 || index >= FFieldNames.size())
        return;
    FFieldNames.removeAt(index);
    // The column itself is removed before the count is adjusted. Adjusting alone would cut off the
    // last column and leave the remaining cells under the wrong names.
    if (index < FRecordTable.ColumnCount())
        FRecordTable.DeleteColumn(index);
    SetRecordColumns();
    if (size_t(index) < ColumnStarts.size())
        ColumnStarts.erase(ColumnStarts.begin() + index);
    if (size_t(index) < ColumnWidths.size())
        ColumnWidths.erase(ColumnWidths.begin() + index);
}

void TSeriendruckInfo::DeleteFields(std::vector<int> indices)
{
    // Deleting from the highest index down keeps the remaining indices valid, and dropping repeats
    // prevents a second delete from hitting the field that moved up. 1, 3, 3 is worked off as 3,
    // then 1.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int index : indices)
        DeleteField(index);
}

void TSeriendruckInfo::SetFieldNames(const QStringList& names)
{
    // New names make the old records and column positions meaningless, so both go. A fixed-width
    // layout must therefore be set after the names.
    ClearColumnLayout();
    ClearRecords();
    FFieldNames = names;
    SetRecordColumns();
}

void TSeriendruckInfo::SetFieldNamesFromLine(const QString& line)
{
    // Splitting an empty line would give one field with an empty name, so that case is turned into
    // no fields at all.
    SetFieldNames(line.isEmpty() ? QStringList() : line.split(QLatin1Char('\t')));
}

void TSeriendruckInfo::InitTextSource(const QStringList& names)
{
    SetFieldNames(names);
    SourceKind = skOwnText;
}

void TSeriendruckInfo::SetDefaultTextFormat()
{
    Delimited = true;
    Separator = QChar(u'\t');
    // The null character stands for no quoting, which the splitting functions test with isNull.
    QuoteChar = QChar(0);
    NamesInFirstLine = true;
}

void TSeriendruckInfo::SetColumnCount(int n)
{
    n = std::max(n, 0);
    // Existing columns keep their values, and added ones get start 0 and width 0.
    ColumnStarts.resize(size_t(n), 0);
    ColumnWidths.resize(size_t(n), 0);
}

void TSeriendruckInfo::ClearColumnLayout()
{
    ColumnStarts.clear();
    ColumnWidths.clear();
}

void TSeriendruckInfo::ClearRecords()
{
    FRecordTable.Clear();
    FFilteredRecords.clear();
    // -1 means that there is no current position or record. The field names stay.
    FCurrentPos = -1;
    FCurrentRecord = -1;
}

void TSeriendruckInfo::ClearQuery()
{
    // A column of -1 marks a key or condition as unused. Its other settings are kept.
    for (TSortKey& key : SortKeys)
        key.KeyColumn = -1;
    for (TFilterCondition& cond : FilterConditions)
        cond.CondColumn = -1;
}

void TSeriendruckInfo::Disconnect()
{
    // The file name, the text format and the query survive, and Clear resets the query as well.
    ClearColumnLayout();
    ClearRecords();
    FFieldNames.clear();
    SetRecordColumns();
    SourceKind = skNone;
}

void TSeriendruckInfo::Clear()
{
    Disconnect();
    ClearQuery();
}

// ---------------------------------------------------------------------------------------------
// Loading

bool TSeriendruckInfo::LoadData()
{
    // The old records go first, so they are gone even when loading fails. Having no source counts
    // as success.
    ClearRecords();
    bool ok = false;
    switch (SourceKind) {
    case skNone: return true;
    case skOwnText:
    case skOtherText: ok = LoadTextFile(); break;
    case skWord: ok = LoadWordDocument(); break;
    default: ok = false; break;
    }
    // After a failure names and source kind are reset too, while LoadErrorCode stays for
    // LoadErrorMessage.
    if (!ok)
        Disconnect();
    return ok;
}

bool TSeriendruckInfo::LoadTextFile()
{
    LoadErrorCode = leNone;
    QFile file(NativePath(SourceFile));
    // The size is tested before reading, so that an oversized file is not pulled into memory. It
    // is tested again on the bytes read, as the file may have changed in between.
    if (SourceFile.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxDataSourceFileBytes) {
        LoadErrorCode = leUnreadable;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxDataSourceFileBytes) {
        LoadErrorCode = leUnreadable;
        return false;
    }
    const QString text = DecodeDataSourceText(bytes);
    // LoadRecords takes the number of cells from the table, so the columns must match the field
    // names first.
    SetRecordColumns();
    LoadRecords(SplitSourceRecords(text, Delimited, QuoteChar));
    return true;
}

bool TSeriendruckInfo::LoadWordDocument()
{
    LoadErrorCode = leNone;
    std::vector<QStringList> rows;
    const WordTables::TResult result = WordTables::ReadTableFile(NativePath(SourceFile), rows);
    if (result != WordTables::wtOk) {
        LoadErrorCode = result == WordTables::wtNotOneTable ? leNotOneTable : leUnreadable;
        return false;
    }
    // The first row names the fields; a row of one empty cell names none.
    QStringList names;
    if (!rows.empty() && !(rows.front().size() == 1 && rows.front().front().isEmpty()))
        names = rows.front();
    // Also clears the old records and sets the columns, so it must come before the rows are added.
    SetFieldNames(names);
    FRecordTable.Reserve(int(rows.size()));
    for (size_t i = 1; i < rows.size(); ++i)
        FRecordTable.AddRow(std::move(rows[i]));
    if (GetRecordCount() > 0)
        FCurrentRecord = 0;
    BuildRecordList();
    SourceKind = skWord;
    return true;
}

void TSeriendruckInfo::LoadRecords(const QStringList& lines)
{
    std::vector<QStringView> views;
    views.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        views.push_back(line);
    LoadRecords(views);
}

void TSeriendruckInfo::LoadRecords(const std::vector<QStringView>& lines)
{
    // Adds to the records already there; LoadData clears them beforehand. Cells beyond the number
    // of fields are dropped.
    const int fields = FRecordTable.ColumnCount();
    // The line with the names is only skipped. The names must have been set before.
    const size_t first = NamesInFirstLine ? 1 : 0;
    if (lines.size() > first)
        FRecordTable.Reserve(GetRecordCount() + int(lines.size() - first));
    for (size_t i = first; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (Delimited) {
            FRecordTable.AddRow(SplitDelimitedLine(line, Separator, QuoteChar, fields));
        } else {
            QStringList cells;
            cells.reserve(fields);
            for (int j = 0; j < fields; ++j) {
                // A field without a stored start and width gets an empty cell, so the row still
                // has one cell per field.
                const bool known = size_t(j) < ColumnStarts.size() && size_t(j) < ColumnWidths.size();
                cells.append(known ? FixedWidthCell(line, ColumnStarts[size_t(j)], ColumnWidths[size_t(j)])
                                   : QString());
            }
            FRecordTable.AddRow(std::move(cells));
        }
    }
    if (GetRecordCount() > 0)
        FCurrentRecord = 0;
    BuildRecordList();
}

bool TSeriendruckInfo::IsInDataFolder(const QString& fileName)
{
    const QString folder = NativePath(ExtractFilePath(fileName));
    const auto same = [&folder](const QString& other) {
        // An unset folder would become "/" below and match files in the root directory.
        if (other.isEmpty())
            return false;
        QString o = NativePath(other);
        if (!o.endsWith(QLatin1Char('/')))
            o += QLatin1Char('/');
        return folder.compare(o, Qt::CaseInsensitive) == 0;
    };
    return same(DataFolder) || same(GrusswerkDataFolder);
}

void TSeriendruckInfo::ImportTextLines(const QStringList& lines)
{
    // Names and text format must be set beforehand, since both the splitting and the source kind
    // depend on them.
    LoadRecords(lines);
    SetImportedKind();
}

void TSeriendruckInfo::ImportText(QStringView text)
{
    LoadRecords(SplitSourceRecords(text, Delimited, QuoteChar));
    SetImportedKind();
}

void TSeriendruckInfo::SetImportedKind()
{
    // Only the format that SetDefaultTextFormat sets, in a file inside one of the data folders,
    // counts as the program's own. The same tab-separated file elsewhere is skOtherText.
    const bool own =
        Delimited && Separator == u'\t' && QuoteChar.isNull() && NamesInFirstLine && IsInDataFolder(SourceFile);
    SourceKind = own ? skOwnText : skOtherText;
}

QString TSeriendruckInfo::FoundInDataFolder() const
{
    // A replacement is looked for only when the stored path no longer exists.
    if (SourceFile.isEmpty() || DataFolder.isEmpty() || QFileInfo::exists(NativePath(SourceFile)))
        return QString();
    const QString candidate = JoinPath(DataFolder, ExtractFileName(SourceFile));
    // A folder that happens to have the same name does not count.
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

// ---------------------------------------------------------------------------------------------
// The program's data source

namespace {

std::unique_ptr<TSeriendruckInfo>& TheDataSource()
{
    // Created at the first call, so it does not depend on the order in which global objects are
    // set up.
    static std::unique_ptr<TSeriendruckInfo> source;
    return source;
}

// The sheet's view of the data source: the settings record with a pending copy.
class TSheetSource final : public TSheetDataSource {
public:
    void WriteToWriter(TWriter& writer) const override
    {
        if (SeriendruckInfo)
            SeriendruckInfo->WriteToWriter(writer);
        else
            TSeriendruckInfo().WriteToWriter(writer);
    }
    void ReadFromReader(TReader& reader) override
    {
        // Dropped before reading: if reading throws, no older settings are left that CommitRead
        // could take over.
        FPending.reset();
        TSeriendruckInfo empty;
        // Without a data source an empty object reads the settings, so the reader still moves past
        // them.
        FPending = (SeriendruckInfo ? *SeriendruckInfo : empty).ReadStoredSettings(reader);
    }
    void CommitRead() override
    {
        if (FPending && SeriendruckInfo)
            SeriendruckInfo->TakeStoredSettings(std::move(*FPending));
        // A moved-from optional still counts as filled, so it is emptied here to keep a second
        // commit from taking it again.
        FPending.reset();
    }
    void DiscardRead() override { FPending.reset(); }

private:
    std::optional<TSeriendruckInfo::TStoredSettings> FPending;
};

TSheetSource& TheSheetSource()
{
    static TSheetSource source;
    return source;
}

bool LoadSerialPicture(const QString& dataField, const QString& folder, std::unique_ptr<TGPBitmap>& bitmap)
{
    return SeriendruckInfo && SeriendruckInfo->LoadPicture(dataField, folder, bitmap);
}

} // namespace

void TWK_SeriendruckStart()
{
    CheckWordInstalled();
    // The object exists before the pointer and the hooks are set, so whoever calls through them
    // finds it ready.
    TheDataSource() = std::make_unique<TSeriendruckInfo>();
    SeriendruckInfo = TheDataSource().get();
    SheetDataSource = &TheSheetSource();
    SerialPictureProc = LoadSerialPicture;
}

void TWK_SeriendruckEnd()
{
    // Hooks are taken back only while they are still the ones set at the start, so a replacement
    // set by others stays.
    if (SerialPictureProc == LoadSerialPicture)
        SerialPictureProc = nullptr;
    if (SheetDataSource == &TheSheetSource())
        SheetDataSource = nullptr;
    TheSheetSource().DiscardRead();
    // The pointer is cleared before the object is destroyed, so nothing can reach it through the
    // pointer while it goes away.
    SeriendruckInfo = nullptr;
    TheDataSource().reset();
}
