/*
 * Keeps the records about backups and decides what they mean, without writing or reading an
 * archive itself. The manual list and the compression level live in globals that
 * LoadBackupSettings fills from the options and SaveBackupSettings writes back, so a load has to
 * come before the list is shown or extended. Automatic backups have no list: the number in the
 * file name is their age, and RotateAutoBackups shifts it. CollectBackupEntries merges both kinds
 * into one sorted list, and CheckBackupDescription judges a description's lines against the
 * running product.
 */
#include "base/Datensicherung.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/MyDate.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

QString RestoreDataDir;
int RestoreDataLevels = 1;
std::array<TManualBackup, 4> ManualBackups;
int BackupCompression = 2;

namespace {

const QString BackupSection = QStringLiteral("Datensicherung");
const QString EmptyEntry = QStringLiteral("-");

QString ManualSection(int n)
{
    return BackupSection + QStringLiteral("\\Manuell%1").arg(n);
}

QString BackupFolder()
{
    return IncludeTrailingChar(NativePath(AutoBackupDir), QLatin1Char('/'));
}

// Missing, empty and non-numeric text gives 0, which CheckBackupDescription reads as "not stated".
int NumberValue(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void LoadBackupSettings()
{
    // Reset first, so that without an options object the list is empty and the level is 2 instead
    // of keeping older values.
    ManualBackups = {};
    BackupCompression = 2;
    if (!OptionsIni)
        return;
    for (int n = 1; n <= int(ManualBackups.size()); ++n) {
        TManualBackup& entry = ManualBackups[size_t(n - 1)];
        entry.File = NativePath(OptionsIni->ReadString(ManualSection(n), QStringLiteral("Datei"), EmptyEntry));
        entry.Date = OptionsIni->ReadDateTime(ManualSection(n), QStringLiteral("Datum"), 0);
        if (entry.File.trimmed().isEmpty())
            entry.File = EmptyEntry;
    }
    BackupCompression = std::clamp(OptionsIni->ReadInteger(BackupSection, QStringLiteral("Kompression"), 2), 0, 3);
}

void SaveBackupSettings()
{
    if (!OptionsIni)
        return;
    // Filled slots are numbered afresh, which closes gaps: with slots 1 and 3 filled, they are
    // written as 1 and 2, and the sections 3 and 4 are erased.
    int n = 0;
    for (const TManualBackup& entry : ManualBackups) {
        if (entry.File == EmptyEntry)
            continue;
        ++n;
        OptionsIni->WriteString(ManualSection(n), QStringLiteral("Datei"), entry.File);
        OptionsIni->WriteDateTime(ManualSection(n), QStringLiteral("Datum"), entry.Date);
    }
    // Slots that are no longer filled go away.
    for (++n; n <= int(ManualBackups.size()); ++n)
        OptionsIni->EraseSection(ManualSection(n));
    OptionsIni->WriteInteger(BackupSection, QStringLiteral("Kompression"), BackupCompression);
}

// With A, B, C, D in the list, remembering C gives C, A, B, D, and remembering E gives E, A, B, C;
// D drops out because the array is full.
void RememberManualBackup(const QString& file, double dateTime)
{
    std::array<TManualBackup, 4> list;
    list[0] = {file, dateTime};
    size_t filled = 1;
    for (const TManualBackup& old : ManualBackups) {
        if (filled == list.size())
            break;
        if (old.File == EmptyEntry || old.File == file)
            continue;
        list[filled++] = old;
    }
    ManualBackups = list;
}

QStringList BackupDescriptionLines()
{
    return {QStringLiteral("Programm=%1").arg(ProductInfo.ProductNumber),
            QStringLiteral("Major=%1").arg(ProductInfo.VersionMajor),
            QStringLiteral("Minor=%1").arg(ProductInfo.VersionMinor)};
}

// If the program is version 3.07, a description with 3 and 8 gives NewerMinor, 4 and 0 gives
// NewerMajor, and 2 and 50 gives Ok, because the minor counts only when the majors are equal. A
// missing major reads as 0 and passes as Ok.
TBackupDescription CheckBackupDescription(const QStringList& lines)
{
    auto value = [&lines](const QString& name) {
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        }
        return QString();
    };
    TBackupDescription d;
    const int program = NumberValue(value(QStringLiteral("Programm")));
    if (program == 0)
        return d;
    if (program != ProductInfo.ProductNumber) {
        d.Check = TBackupCheck::OtherProgram;
        return d;
    }
    d.Major = NumberValue(value(QStringLiteral("Major")));
    d.Minor = NumberValue(value(QStringLiteral("Minor")));
    d.Check = TBackupCheck::Ok;
    if (d.Major > ProductInfo.VersionMajor)
        d.Check = TBackupCheck::NewerMajor;
    else if (d.Major > 0 && d.Major == ProductInfo.VersionMajor && d.Minor > ProductInfo.VersionMinor)
        d.Check = TBackupCheck::NewerMinor;
    return d;
}

QString BackupVersionText(int major, int minor)
{
    return QStringLiteral("%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

QString AutoBackupFileName(int n)
{
    return BackupFolder() + QStringLiteral("Backup_%1.").arg(n) + ProductInfo.BackupFileExt;
}

bool RotateAutoBackups()
{
    bool ok = true;
    // Runs from the oldest down, so that each archive has moved on before its name is taken. With
    // 3 generations 2 becomes 3, then 1 becomes 2, then 0 becomes 1; going upwards would carry the
    // newest archive through all the numbers.
    for (int n = AutoBackupGenerations; n >= 1; --n) {
        const QString from = AutoBackupFileName(n - 1);
        if (!QFileInfo::exists(from))
            continue;
        // rename(2) replaces the older archive in one step: there is never a moment without it.
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(AutoBackupFileName(n)).constData()) != 0)
            ok = false;
    }
    return ok;
}

QString AutoBackupReminderText(int moment, double now)
{
    if (AutoBackupWhen != moment)
        return QString();
    // Whole days, rounded: with an interval of 7, an age of 7.4 becomes 7 and stays silent, while
    // 7.6 becomes 8 and reminds. A stored date of 0 makes the age equal to now itself, far beyond
    // the 99 days the dialog offers.
    const double age = std::nearbyint(now - AutoBackupDate);
    if (!(age > AutoBackupInterval))
        return QString();
    QString text;
    if (AutoBackupDate == 0 || age > 365) {
        text = QStringLiteral("Bisher ist noch keine automatische\rDatensicherung durchgeführt worden.");
    } else {
        const QString date =
            DateTimeValueToQDateTime(AutoBackupDate).toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm 'Uhr'"));
        text = QStringLiteral("Seit der letzten automatischen Datensicherung\ram %1 sind %2 Tage vergangen.")
                   .arg(date)
                   .arg(qint64(age));
    }
    return text + QStringLiteral("\r\rEs wird empfohlen, die Datensicherung\rjetzt durchzuführen.");
}

QString BackupDateTimeText(double dateTime)
{
    // The locale's long time may name the time zone; the program's times never do.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    // Turns a format such as "HH:mm:ss t" into "HH:mm:ss".
    const QString timeFormat = QString(FormatSettings.LongTimeFormat).remove(zone).trimmed();
    return FormatSettings.Locale.toString(DateTimeValueToQDateTime(dateTime),
                                          FormatSettings.ShortDateFormat + QLatin1Char(' ') + timeFormat);
}

TBackupEntry MakeBackupEntry(const QString& path, double dateTime)
{
    const QDateTime time = DateTimeValueToQDateTime(dateTime);
    TBackupEntry entry;
    entry.SortKey = time.toString(QStringLiteral("yyyyMMddHHmm"));
    entry.DateText = BackupDateTimeText(dateTime);
    entry.Path = path;
    return entry;
}

void SortBackupEntries(std::vector<TBackupEntry>& entries)
{
    // The whole entry decides, as its text would: key, then date text, then path.
    auto key = [](const TBackupEntry& e) {
        return e.SortKey + QLatin1Char(' ') + e.DateText + QLatin1Char(' ') + e.Path;
    };
    // SortKey has a constant width, so comparing the texts compares the times. Identical entries
    // end up side by side, which std::unique needs to find them.
    std::sort(entries.begin(), entries.end(),
              [&](const TBackupEntry& a, const TBackupEntry& b) { return key(a) > key(b); });
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
}

std::vector<TBackupEntry> CollectBackupEntries()
{
    std::vector<TBackupEntry> entries;
    const QString backupFolder = QDir::cleanPath(BackupFolder());
    for (const TManualBackup& manual : ManualBackups) {
        if (manual.File == EmptyEntry)
            continue;
        const QFileInfo info(NativePath(manual.File));
        if (!info.isFile())
            continue;
        // A manual backup inside the backup folder is left to the scan below; otherwise it could
        // be listed twice, with two different times.
        if (QDir::cleanPath(info.absolutePath()).compare(backupFolder, Qt::CaseInsensitive) == 0)
            continue;
        entries.push_back(MakeBackupEntry(info.filePath(), manual.Date));
    }
    const QDir dir(BackupFolder());
    const QString mask = QStringLiteral("*.") + ProductInfo.BackupFileExt;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (MatchesFileMask(info.fileName(), mask))
            entries.push_back(MakeBackupEntry(info.filePath(), QDateTimeToValue(info.lastModified())));
    SortBackupEntries(entries);
    return entries;
}
