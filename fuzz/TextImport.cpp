// The text import wizard's analysis of an arbitrary file: the format guess, the separators of
// the first line for every separator and quote character, the column breaks of a fixed-width
// file with and without a names line, and the lines split at those breaks.
//
// Byte 0 chooses the quote character (0, '"', '\'', or byte 1), the rest is the file's bytes,
// read as the wizard reads them. A guessed separator occurs in the first line; breaks are sorted,
// unique and inside the longest data line; a split line gives one cell per break plus one, and
// its cells put together give the line again.
#include "FuzzApp.h"
#include "datasources/TWK_Seriendruck.h"
#include "editor/data/TWK_TextImportDlg.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 2)
        return 0;
    const QChar quotes[] = {QChar(0), QChar(u'"'), QChar(u'\''), QChar(data[1])};
    const QChar quote = quotes[data[0] % 4];
    const QString text =
        DecodeDataSourceText(QByteArrayView(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    QStringList lines;
    for (const QStringView line : SplitTextLines(text))
        lines << line.toString();

    QChar separator;
    const TTextFormatGuess guess = DetectTextFormat(lines, separator);
    if (guess == tfDelimited && !lines.front().contains(separator))
        std::abort();
    for (const QChar sep : {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u' '), QChar(0)}) {
        const int columns = CountDelimitedColumns(lines, sep, quote);
        if (lines.isEmpty() ? columns != 0 : (columns < 1 || columns > lines.front().size() + 1))
            std::abort();
    }
    for (const bool names : {true, false}) {
        const std::vector<int> breaks = DetectColumnBreaks(lines, names);
        int longest = 0;
        for (int i = names ? 1 : 0; i < lines.size(); ++i)
            longest = std::max(longest, int(lines[i].size()));
        for (size_t i = 0; i < breaks.size(); ++i)
            if (breaks[i] <= 0 || breaks[i] >= longest || (i > 0 && breaks[i] <= breaks[i - 1]))
                std::abort();
        for (const QString& line : lines) {
            const QStringList cells = SplitFixedLineToStrings(line, breaks);
            if (size_t(cells.size()) != breaks.size() + 1 || cells.join(QString()) != line)
                std::abort();
        }
    }
    return 0;
}
