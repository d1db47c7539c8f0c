// Loads arbitrary text as the records of a serial-print data source and builds the record list.
//
// The first bytes choose the text format: byte 0 the flags (delimited, names in the first line,
// a sort key, its direction), byte 1 the separator, byte 2 the quote character, byte 3 the number
// of fields (0 to 8), bytes 4 to 19 the starts and widths of fixed-width columns, bytes 20 to 22
// a filter condition (column, comparison, join of a second one). The rest is the file's bytes,
// read as UTF-8 or Windows-1252 as the loader reads them. Every record must hold one cell per
// field, the list only records that exist, and the placeholders' line breaks the form of the text.
#include "FuzzApp.h"
#include "base/Basics.h"
#include "datasources/TWK_Seriendruck.h"
#include "platform/codepage/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    constexpr size_t head = 23;
    if (size < head)
        return 0;
    TSeriendruckInfo s;
    const int fields = data[3] % 9;
    QStringList names;
    for (int f = 0; f < fields; ++f)
        names.append(QString("F%1").arg(f));
    s.InitTextSource(names);
    s.Delimited = data[0] & 1;
    s.NamesInFirstLine = data[0] & 2;
    s.Separator = QChar(CodePage::Cp1252ToUnicode(data[1]));
    s.QuoteChar = QChar(CodePage::Cp1252ToUnicode(data[2]));
    if (!s.Delimited) {
        s.SetColumnCount(fields);
        for (int f = 0; f < fields; ++f) {
            s.ColumnStarts[size_t(f)] = int(data[4 + 2 * f]) - 8;
            s.ColumnWidths[size_t(f)] = data[5 + 2 * f];
        }
    }
    if (data[0] & 4)
        s.SortKeys[0] = {data[0] >> 4, std::uint8_t((data[0] >> 3) & 1)};
    if (data[20] < 16) {
        s.FilterConditions[0] = {data[20] % 10, std::uint8_t(data[21] % 9), QStringLiteral("1,5"), 0};
        s.FilterConditions[1] = {data[21] % 10, std::uint8_t(data[20] % 9), QStringLiteral("b"),
                                 std::uint8_t(data[22] % 3)};
    }
    // The file's bytes as the loader reads them: UTF-8 (with or without its mark) or
    // Windows-1252, records split at line breaks outside quotes.
    const QString text =
        DecodeDataSourceText(QByteArrayView(reinterpret_cast<const char*>(data + head), qsizetype(size - head)));
    const std::vector<QStringView> records = s.Delimited ? SplitTextRecords(text, s.QuoteChar) : SplitTextLines(text);
    qsizetype covered = 0;
    for (const QStringView r : records)
        covered += r.size();
    if (covered > text.size())
        std::abort();
    s.LoadRecords(records);
    for (int r = 0; r < s.GetRecordCount(); ++r)
        if (s.RecordTable().Row(r).size() != fields)
            std::abort();
    for (const std::int32_t r : s.FilteredRecords())
        if (r < 0 || r >= s.GetRecordCount())
            std::abort();
    s.SetCurrentPos(0);
    s.ShowFieldNames = false;
    // A cell's line breaks reach a one-line text as blanks, a text of lines as CR LF pairs.
    const QString placeholders = QStringLiteral("»F0« »F1 »x«");
    const QString line = s.ExpandText(placeholders, TCellLineBreaks::AsBlank);
    if (line.contains(u'\r') || line.contains(u'\n'))
        std::abort();
    const QString lines = s.ExpandText(placeholders, TCellLineBreaks::AsLineBreak);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] == u'\r' && (i + 1 == lines.size() || lines[i + 1] != u'\n'))
            std::abort();
        if (lines[i] == u'\n' && (i == 0 || lines[i - 1] != u'\r'))
            std::abort();
    }
    s.GetRecordSummary(0);
    return 0;
}
