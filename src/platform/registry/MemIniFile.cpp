/*
 * Keeps an INI file in memory as a list of sections, each a list of name and value texts in file
 * order. Loading takes bytes to text, lines and sections, and saving goes the same way back. Reads
 * and writes work on the memory alone; changes reach the disk when UpdateFile is called. Numbers,
 * booleans and date-times are stored as text through WriteString and parsed again on each read,
 * where the caller's default stands in for a missing or malformed value. Section and value names
 * are matched without regard to case.
 */
#include "platform/registry/MemIniFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/registry/WriteProblem.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Day 0 of date-time values.
const QDate DayZero(1899, 12, 30);
// 31 December 9999, the last day a date-time value is written as a date.
constexpr double LastDay = 2958465.0;

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A single character without a Windows-1252 code makes ToBytes write the whole file as UTF-8.
bool FitsCp1252(const QString& text)
{
    for (const QChar ch : text)
        if (CodePage::UnicodeToCp1252(ch.unicode()) < 0)
            return false;
    return true;
}

// Line breaks inside a name or value would split the line on reading.
QString OneLine(QString text)
{
    // Each character is replaced on its own, so a CR LF pair becomes two spaces. The text is a
    // copy: the value in memory keeps its breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

TMemIniFile::TMemIniFile(const QString& fileName) : FFileName(fileName)
{
    LoadFile();
}

// Without reload the sections in memory stay, and the next UpdateFile writes them under the new
// name. With reload they are dropped for what the new file holds.
void TMemIniFile::Rename(const QString& fileName, bool reload)
{
    FFileName = fileName;
    if (reload)
        LoadFile();
}

// The sections are cleared first, so a missing, unreadable or oversized file leaves an empty list
// with FFileWasRead false.
void TMemIniFile::LoadFile()
{
    FSections.clear();
    FFileWasRead = false;
    if (FFileName.isEmpty())
        return;
    QFile file(FFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    if (file.size() > MaxFileSize)
        return;
    // One byte more than the limit is asked for, so that a file which grew after the size check is
    // refused instead of being cut off.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        return;
    FromBytes(bytes);
    FFileWasRead = true;
}

// The byte order mark is the only sign of UTF-8; bytes without it are taken as Windows-1252.
// ToBytes writes the mark by the same rule.
void TMemIniFile::FromBytes(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith(Utf8Bom))
        text = QString::fromUtf8(bytes.constData() + Utf8Bom.size(), bytes.size() - Utf8Bom.size());
    else
        text = CodePage::FromCp1252(bytes);
    SetText(text);
}

void TMemIniFile::SetText(const QString& text)
{
    // CR LF stands before the single characters so that a pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    SetStrings(text.split(lineBreak));
}

QByteArray TMemIniFile::ToBytes() const
{
    QString text;
    for (const QString& line : GetStrings()) {
        text += line;
        text += QLatin1String("\r\n");
    }
    if (FitsCp1252(text))
        return CodePage::ToCp1252(text);
    return Utf8Bom + text.toUtf8();
}

// Replaces all sections. Comments, lines without an equals sign and lines before the first section
// are not kept, so they are gone after a load and save. A section that appears again continues the
// first one, and of equal names the first value stays: [A] x=1 [a] X=2 gives one section A with
// x=1.
void TMemIniFile::SetStrings(const QStringList& lines)
{
    FSections.clear();
    TSection* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = FindSection(name);
            if (!current)
                current = &AddSection(name);
            continue;
        }
        if (!current)
            continue;
        // The first equals sign splits the line, so a value may contain more of them: a=b=c gives
        // the name a and the value b=c.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        if (name.isEmpty())
            continue;
        bool known = false;
        for (const TValue& v : current->values)
            if (SameName(v.first, name)) {
                known = true;
                break;
            }
        // Spaces right after the equals sign stay in the value, while those at the line's end went
        // with the trimming above. The number and date parsers trim for themselves.
        if (!known)
            current->values.emplace_back(name, line.mid(eq + 1));
    }
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList lines;
    for (const TSection& s : FSections) {
        lines << QLatin1Char('[') + OneLine(s.name) + QLatin1Char(']');
        for (const TValue& v : s.values)
            lines << OneLine(v.first) + QLatin1Char('=') + OneLine(v.second);
        lines << QString();
    }
    return lines;
}

// QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
// leaves the old file as it was. An empty file name returns false without a report; other failures
// are reported.
bool TMemIniFile::UpdateFile()
{
    if (FFileName.isEmpty())
        return false;
    const QFileInfo info(FFileName);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(FFileName);
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = ToBytes();
        if (file.write(bytes) == bytes.size() && file.commit())
            return true;
        file.cancelWriting();
    }
    WriteProblem::Report(FFileName);
    return false;
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const QString& section) const
{
    for (const TSection& s : FSections)
        if (SameName(s.name, section))
            return &s;
    return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& section)
{
    for (TSection& s : FSections)
        if (SameName(s.name, section))
            return &s;
    return nullptr;
}

// Appends without looking for the name, so callers try FindSection first to keep names unique. The
// reference points into FSections and should be used before sections are added or erased.
TMemIniFile::TSection& TMemIniFile::AddSection(const QString& section)
{
    FSections.push_back(TSection{section, {}});
    return FSections.back();
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& name) const
{
    if (const TSection* s = FindSection(section))
        for (const TValue& v : s->values)
            if (SameName(v.first, name))
                return true;
    return false;
}

// The default is for a missing section or name only; a value that is present but empty comes back
// empty.
QString TMemIniFile::ReadString(const QString& section, const QString& name, const QString& def) const
{
    if (const TSection* s = FindSection(section))
        for (const TValue& v : s->values)
            if (SameName(v.first, name))
                return v.second;
    return def;
}

// A missing value arrives as empty text, which ParseInteger refuses, so it gives the default just
// as a malformed one does.
int TMemIniFile::ReadInteger(const QString& section, const QString& name, int def) const
{
    bool ok = false;
    const int value = ParseInteger(ReadString(section, name, QString()), ok);
    return ok ? value : def;
}

// Any number other than 0 is true; a word such as "true" is no number and gives the default.
bool TMemIniFile::ReadBool(const QString& section, const QString& name, bool def) const
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const QString& section, const QString& name, double def) const
{
    bool ok = false;
    const double value = ParseFloat(ReadString(section, name, QString()), ok);
    return ok ? value : def;
}

double TMemIniFile::ReadDateTime(const QString& section, const QString& name, double def) const
{
    bool ok = false;
    const double value = ParseDateTime(ReadString(section, name, QString()), ok);
    return ok ? value : def;
}

// An existing value keeps its place and the spelling of its name; a new one goes to the end of its
// section, which is created if needed.
void TMemIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    TSection* s = FindSection(section);
    if (!s)
        s = &AddSection(section);
    for (TValue& v : s->values)
        if (SameName(v.first, name)) {
            v.second = value;
            return;
        }
    s->values.emplace_back(name, value);
}

void TMemIniFile::WriteInteger(const QString& section, const QString& name, int value)
{
    WriteString(section, name, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::WriteFloat(const QString& section, const QString& name, double value)
{
    WriteString(section, name, FormatFloat(value));
}

void TMemIniFile::WriteDateTime(const QString& section, const QString& name, double value)
{
    WriteString(section, name, FormatDateTime(value));
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const TSection& s : FSections)
        names << s.name;
    return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList names;
    if (const TSection* s = FindSection(section))
        for (const TValue& v : s->values)
            names << v.first;
    return names;
}

QList<TMemIniFile::TValue> TMemIniFile::ReadSectionValues(const QString& section) const
{
    QList<TValue> values;
    if (const TSection* s = FindSection(section))
        for (const TValue& v : s->values)
            values << v;
    return values;
}

void TMemIniFile::EnsureSection(const QString& section)
{
    if (!FindSection(section))
        AddSection(section);
}

void TMemIniFile::EraseSection(const QString& section)
{
    for (auto it = FSections.begin(); it != FSections.end(); ++it)
        if (SameName(it->name, section)) {
            FSections.erase(it);
            return;
        }
}

// The section stays even when its last value is removed.
void TMemIniFile::DeleteKey(const QString& section, const QString& name)
{
    if (TSection* s = FindSection(section))
        for (auto it = s->values.begin(); it != s->values.end(); ++it)
            if (SameName(it->first, name)) {
                s->values.erase(it);
                return;
            }
}

void TMemIniFile::Clear()
{
    FSections.clear();
}

// 17 significant digits bring back the same double on reading; 0.1 is written as
// 0.10000000000000001.
QString TMemIniFile::FormatFloat(double value)
{
    return QString::number(value, 'g', 17);
}

// The whole part counts days from DayZero, and the fraction is the time of day even for negative
// values: -1.25 is 29.12.1899 06:00:00. Values out of range are written as plain numbers, which
// ParseDateTime also reads.
QString TMemIniFile::FormatDateTime(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > LastDay)
        return FormatFloat(value);
    const double wholeDays = std::trunc(value);
    qint64 seconds = std::llround(std::fabs(value - wholeDays) * 86400.0);
    // A fraction such as 0.999999 rounds to 86400 seconds; it is held at 23:59:59, so the date
    // stays and no 24:00:00 is written.
    if (seconds >= 86400)
        seconds = 86399;
    const QDate date = DayZero.addDays(qint64(wholeDays));
    QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
    if (seconds > 0)
        text += QStringLiteral(" %1:%2:%3")
                    .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                    .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return text;
}

// Takes an optional sign, then decimal digits or hexadecimal ones after $ or 0x. Anything else in
// the text refuses the whole of it; the result is then 0, so callers must look at ok.
int TMemIniFile::ParseInteger(const QString& text, bool& ok)
{
    ok = false;
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
        negative = s[0] == QLatin1Char('-');
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s = s.mid(1);
    } else if (s.size() > 2 && s[0] == QLatin1Char('0') && (s[1] == QLatin1Char('x') || s[1] == QLatin1Char('X'))) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return 0;
    qint64 value = 0;
    for (const QChar ch : s) {
        const int digit = ch.isDigit() ? ch.digitValue()
            : (base == 16 && ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f'))
            ? ch.toLower().unicode() - 'a' + 10
            : -1;
        if (digit < 0 || digit >= base)
            return 0;
        value = value * base + digit;
        // Checked after each digit, so value cannot overflow its 64 bits however long the text is.
        if (value > 0xFFFFFFFFLL)
            return 0;
    }
    if (base == 16) {
        // Hexadecimal numbers fill all 32 bits: $FFFFFFFF is -1.
        const auto bits = static_cast<qint32>(static_cast<quint32>(value));
        ok = true;
        return negative ? -bits : bits;
    }
    // The sign is applied in 64 bits before the range check, so -2147483648 is accepted and
    // 2147483648 refused.
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return 0;
    ok = true;
    return int(value);
}

double TMemIniFile::ParseFloat(const QString& text, bool& ok)
{
    ok = false;
    QString s = text.trimmed();
    // Comma and point both serve as the decimal sign, so 1,5 and 1.5 are equal. A text with both,
    // such as 1.234,5, is refused.
    if (s.contains(QLatin1Char(',')) && s.contains(QLatin1Char('.')))
        return 0;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool converted = false;
    const double value = s.toDouble(&converted);
    if (!converted || !std::isfinite(value))
        return 0;
    ok = true;
    return value;
}

double TMemIniFile::ParseDateTime(const QString& text, bool& ok)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    ok = false;
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // Text that does not look like a date may still be a plain day number.
    if (!m.hasMatch())
        return ParseFloat(text, ok);
    int year = m.captured(3).toInt();
    // Two-digit years: 49 becomes 2049 and 50 becomes 1950.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    // A group missing from the text is empty and converts to 0, so a date alone means midnight.
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    // The pattern checks only the count of digits; 31.02.2024 or 25:00 is refused here.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return 0;
    const double days = double(DayZero.daysTo(date));
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    ok = true;
    // Before DayZero the time is subtracted, the reverse of FormatDateTime: 29.12.1899 06:00 gives
    // -1.25.
    return days < 0 ? days - fraction : days + fraction;
}
