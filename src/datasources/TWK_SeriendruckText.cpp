// Placeholders of the serial-print data source, pictures named by a field, and the record
// summary shown as a hint.
#include "datasources/TWK_Seriendruck.h"

#include "base/FileStuff.h"
#include "drawing/GPImages.h"
#include "platform/gdiplus/GpImage.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr QChar OpenMark = QChar(0xBB);  // »
constexpr QChar CloseMark = QChar(0xAB); // «

// A data value that names its file with a folder of its own: a drive with ":\", a network path
// "\\", or an absolute path of this system.
bool HasOwnFolder(const QString& value)
{
    if (value.contains(QLatin1String(":\\")) || value.startsWith(QLatin1String("\\\\")))
        return true;
    return QDir::isAbsolutePath(NativePath(value));
}

} // namespace

// AsBlank turns a whole run of line breaks into one blank; otherwise each CR, LF or CR LF becomes
// one CR LF. "a\r\n\r\nb" gives "a b" in the first case and keeps both breaks in the second.
QString CellForText(const QString& cell, TCellLineBreaks breaks)
{
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    if (std::none_of(cell.begin(), cell.end(), isBreak))
        return cell;
    QString text;
    text.reserve(cell.size() + 8);
    const qsizetype n = cell.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = cell[i];
        if (!isBreak(c)) {
            text.append(c);
            continue;
        }
        if (breaks == TCellLineBreaks::AsBlank) {
            while (i + 1 < n && isBreak(cell[i + 1]))
                ++i;
            text.append(u' ');
            continue;
        }
        if (c == u'\r' && i + 1 < n && cell[i + 1] == u'\n')
            ++i;
        text.append(u'\r');
        text.append(u'\n');
    }
    return text;
}

QString TSeriendruckInfo::GetPlaceholderValue(int record, const QString& name) const
{
    QString value;
    GetFieldValue(record, name, value);
    return value;
}

// Goes through the text once and does not scan inserted values again, so marks inside a cell come
// out as they are. Without a record the text is returned with its placeholders.
QString TSeriendruckInfo::ExpandTextForRecord(const QString& text, int record, TCellLineBreaks breaks) const
{
    if (GetRecordCount() == 0 || record < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c != OpenMark) {
            result.append(c);
            ++i;
            continue;
        }
        // The first closing mark ends the name, even if another opening mark comes before it: "»a
        // »b«" asks for the field "a »b".
        const qsizetype close = text.indexOf(CloseMark, i + 1);
        if (close < 0) {
            // An unclosed marker stays as it is.
            result.append(c);
            ++i;
            continue;
        }
        result.append(CellForText(GetPlaceholderValue(record, text.mid(i + 1, close - i - 1)), breaks));
        i = close + 1;
    }
    return result;
}

// While ShowFieldNames is on, the placeholders stay visible, except during printing, which needs
// the values. ExpandTextAlways ignores both switches.
QString TSeriendruckInfo::ExpandText(const QString& text, TCellLineBreaks breaks) const
{
    if (!ShowFieldNames || PrintingActive)
        return ExpandTextForRecord(text, RecordAt(FCurrentPos), breaks);
    return text;
}

QString TSeriendruckInfo::ExpandTextAlways(const QString& text, TCellLineBreaks breaks) const
{
    return ExpandTextForRecord(text, RecordAt(FCurrentPos), breaks);
}

// False means no field name, no value or no readable file, and picture keeps what it had. True
// only says that the file was read: picture is null if the data could not be decoded, so a caller
// must test both.
bool TSeriendruckInfo::LoadPicture(const QString& fieldName, const QString& folder,
                                   std::unique_ptr<TGPBitmap>& picture) const
{
    if (fieldName.isEmpty())
        return false;
    QString value;
    if (!GetFieldValue(RecordAt(FCurrentPos), fieldName, value))
        return false;
    if (value.isEmpty())
        return false;
    // folder counts only for a value that brings no folder of its own.
    const QString path = HasOwnFolder(value) ? NativePath(value) : JoinPath(NativePath(folder), NativePath(value));
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxEncodedImageBytes)
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromData(data);
    if (!bitmap || bitmap->GetLastStatus() != TStatus::Ok || bitmap->GetWidth() == 0)
        bitmap.reset();
    picture = std::move(bitmap);
    return true;
}

// position counts in the filtered list and is not a record number; outside the list the summary is
// empty.
QString TSeriendruckInfo::GetRecordSummary(int position) const
{
    const int record = RecordAt(position);
    if (record < 0)
        return QString();
    QStringList lines;
    const int shown = std::min(GetFieldCount(), 6);
    // Line breaks in a cell become blanks, so each field keeps to one line of the hint.
    for (int field = 0; field < shown; ++field)
        lines.append(GetFieldName(field) + QStringLiteral(" : ")
                     + CellForText(GetCell(record, field), TCellLineBreaks::AsBlank));
    if (GetFieldCount() > 5)
        lines.append(QStringLiteral("..."));
    return lines.join(QLatin1Char('\r'));
}
