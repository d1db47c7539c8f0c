// The stored settings of the serial-print data source and its own data file.
//
// Settings record (last part of the sheet record, no version of its own):
//   Integer kind; kind 0 ends here.
//   String file.
//   Kind 1 and 2: Boolean names in first line, Integer n, n Strings names, Integer 1 delimited
//   (any other value fixed width), then delimited: Char separator, Char quote character (a null
//   quote character is a one-character String holding NUL); fixed width: n pairs of Integers
//   start, width.
//   Sort keys: Integer key 1 column; when >= 0: Integer direction, Integer key 2 column; when
//   that is >= 0: Integer direction.
//   Conditions: Integer condition 1 column; while the column just read is >= 0: Integer
//   comparison, String value, Integer join (not for condition 1), then the next condition's
//   column (not after condition 5).
//   String, String reserved texts; two font records; Integer, Integer, Boolean reserved values.
#include "datasources/TWK_Seriendruck.h"

#include "base/FileStuff.h"
#include "base/TypedStream.h"
#include "platform/codepage/CodePage.h"

#include <QSaveFile>

namespace {

std::uint8_t ByteOf(qint32 value)
{
    return std::uint8_t(value & 0xFF);
}

void ReadTextFormat(TReader& reader, TDataSourceSettings& s, QStringList& names)
{
    s.NamesInFirstLine = reader.ReadBoolean();
    const qint32 n = reader.ReadInteger();
    if (n < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    // Names and pairs are appended as they are read: a count the data does not hold ends in the
    // read error before anything large is allocated.
    for (qint32 i = 0; i < n; ++i)
        names.append(reader.ReadString());
    s.Delimited = reader.ReadInteger() == 1;
    s.ColumnStarts.clear();
    s.ColumnWidths.clear();
    if (s.Delimited) {
        s.Separator = reader.ReadChar();
        s.QuoteChar = reader.ReadChar();
    } else {
        for (qint32 i = 0; i < n; ++i) {
            s.ColumnStarts.push_back(reader.ReadInteger());
            s.ColumnWidths.push_back(reader.ReadInteger());
        }
    }
}

void ReadQuery(TReader& reader, TDataSourceSettings& s)
{
    // What the chain leaves out is off.
    s.SortKeys = {};
    s.FilterConditions = {};
    s.SortKeys[0].KeyColumn = reader.ReadInteger();
    if (s.SortKeys[0].KeyColumn >= 0) {
        s.SortKeys[0].KeyDescending = ByteOf(reader.ReadInteger());
        s.SortKeys[1].KeyColumn = reader.ReadInteger();
        if (s.SortKeys[1].KeyColumn >= 0)
            s.SortKeys[1].KeyDescending = ByteOf(reader.ReadInteger());
    }
    s.FilterConditions[0].CondColumn = reader.ReadInteger();
    for (int i = 0; i < FilterConditionCount && s.FilterConditions[size_t(i)].CondColumn >= 0; ++i) {
        TFilterCondition& c = s.FilterConditions[size_t(i)];
        c.CondComparison = ByteOf(reader.ReadInteger());
        c.CondValue = reader.ReadString();
        if (i > 0)
            c.CondJoin = ByteOf(reader.ReadInteger());
        if (i + 1 < FilterConditionCount)
            s.FilterConditions[size_t(i + 1)].CondColumn = reader.ReadInteger();
    }
}

QByteArray OwnLine(const QStringList& cells)
{
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char('\t');
        QString cell = cells.at(i);
        // A TAB or line break inside would split the cell or the record on reading.
        for (QChar& c : cell)
            if (c == u'\t' || c == u'\r' || c == u'\n')
                c = u' ';
        line += cell;
    }
    line += QLatin1String("\r\n");
    return CodePage::ToCp1252(line);
}

} // namespace

void TSeriendruckInfo::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(SourceKind);
    if (SourceKind == skNone)
        return;
    writer.WriteString(SourceFile);
    if (SourceKind == skOwnText || SourceKind == skOtherText) {
        writer.WriteBoolean(NamesInFirstLine);
        writer.WriteInteger(FFieldNames.size());
        for (const QString& name : FFieldNames)
            writer.WriteString(name);
        writer.WriteInteger(Delimited ? 1 : 0);
        if (Delimited) {
            writer.WriteChar(Separator);
            writer.WriteChar(QuoteChar);
        } else {
            for (size_t i = 0; i < size_t(FFieldNames.size()); ++i) {
                writer.WriteInteger(i < ColumnStarts.size() ? ColumnStarts[i] : 0);
                writer.WriteInteger(i < ColumnWidths.size() ? ColumnWidths[i] : 0);
            }
        }
    }
    writer.WriteInteger(SortKeys[0].KeyColumn);
    if (SortKeys[0].KeyColumn >= 0) {
        writer.WriteInteger(SortKeys[0].KeyDescending);
        writer.WriteInteger(SortKeys[1].KeyColumn);
        if (SortKeys[1].KeyColumn >= 0)
            writer.WriteInteger(SortKeys[1].KeyDescending);
    }
    writer.WriteInteger(FilterConditions[0].CondColumn);
    for (int i = 0; i < FilterConditionCount && FilterConditions[size_t(i)].CondColumn >= 0; ++i) {
        const TFilterCondition& c = FilterConditions[size_t(i)];
        writer.WriteInteger(c.CondComparison);
        writer.WriteString(c.CondValue);
        if (i > 0)
            writer.WriteInteger(c.CondJoin);
        if (i + 1 < FilterConditionCount)
            writer.WriteInteger(FilterConditions[size_t(i + 1)].CondColumn);
    }
    writer.WriteString(ReservedText1);
    writer.WriteString(ReservedText2);
    WriteFont(writer, ReservedFont1);
    WriteFont(writer, ReservedFont2);
    writer.WriteInteger(ReservedValue1);
    writer.WriteInteger(ReservedValue2);
    writer.WriteBoolean(ReservedFlag);
}

TSeriendruckInfo::TStoredSettings TSeriendruckInfo::ReadStoredSettings(TReader& reader) const
{
    TStoredSettings stored;
    TDataSourceSettings& s = stored.Settings;
    s = *this;
    const qint32 kind = reader.ReadInteger();
    if (kind < skNone || kind > skWord)
        throw EReadError(SInvalidPropertyValue.toString());
    if (kind == skNone) {
        stored.None = true;
        return stored;
    }
    s.SourceKind = std::uint8_t(kind);
    s.SourceFile = reader.ReadString();
    if (s.SourceKind == skOwnText || s.SourceKind == skOtherText)
        ReadTextFormat(reader, s, stored.Names);
    ReadQuery(reader, s);
    s.ReservedText1 = reader.ReadString();
    s.ReservedText2 = reader.ReadString();
    ReadFont(reader, s.ReservedFont1);
    ReadFont(reader, s.ReservedFont2);
    s.ReservedValue1 = reader.ReadInteger();
    s.ReservedValue2 = reader.ReadInteger();
    s.ReservedFlag = reader.ReadBoolean();
    return stored;
}

void TSeriendruckInfo::TakeStoredSettings(TStoredSettings stored)
{
    if (stored.None) {
        // A layout without a data source: nothing of an earlier source stays connected.
        Clear();
        return;
    }
    const bool text = stored.Settings.SourceKind == skOwnText || stored.Settings.SourceKind == skOtherText;
    static_cast<TDataSourceSettings&>(*this) = std::move(stored.Settings);
    // A Word document's names come from the document.
    if (text) {
        FFieldNames = stored.Names;
        SetRecordColumns();
    }
}

void TSeriendruckInfo::ReadFromReader(TReader& reader)
{
    TakeStoredSettings(ReadStoredSettings(reader));
}

QByteArray TSeriendruckInfo::OwnFileData() const
{
    QByteArray data = OwnLine(FFieldNames);
    for (int r = 0; r < GetRecordCount(); ++r)
        data += OwnLine(FRecordTable.Row(r));
    return data;
}

bool TSeriendruckInfo::SaveTextFile()
{
    if (SourceKind != skOwnText || !SourceModified)
        return false;
    SaveErrorMessage.clear();
    QSaveFile file(NativePath(SourceFile));
    const QByteArray data = OwnFileData();
    if (SourceFile.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        SaveErrorMessage = QStringLiteral("Die Seriendruck-Datei \"%1\" konnte nicht gespeichert werden.\r"
                                          "Die Daten bleiben erhalten und werden beim nächsten Speichern "
                                          "erneut geschrieben.")
                               .arg(SourceFile);
        return false;
    }
    SourceModified = false;
    return true;
}
