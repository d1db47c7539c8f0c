#pragma once
// Backup and restore of the user's data: what goes into a backup, the bookkeeping of manual and
// automatic backups, the reminder and the checks of a backup's description before a restore.
// The dialog and the progress window that run backups and restores are in DlgDatensicherung.
//
// Every backup archive holds, in this order: "Backup.txt" (three lines "Programm=", "Major=",
// "Minor=" with the product number and the program's version), the options file, then the data
// files that the product's file-list procedure names. Automatic backups are
// "Backup_1.<ext>" (newest) to "Backup_<generations>.<ext>" in the backup folder.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// Where a restore puts the data files (the data root), and how many folder levels of their
// stored paths it keeps; set by the main window before it opens the dialog.
extern QString RestoreDataDir;
extern int RestoreDataLevels;

// The last four manual backups, newest first; an empty slot has the file "-".
struct TManualBackup {
    QString File = QStringLiteral("-");
    double Date = 0;
};
extern std::array<TManualBackup, 4> ManualBackups;
// The compression level of manual backups (0 to 3), option "Kompression".
extern int BackupCompression;

// Reads and writes the manual backup list (sections "Datensicherung\Manuell1" to "…4", values
// "Datei" and "Datum") and "Kompression" (section "Datensicherung") in the options.
void LoadBackupSettings();
void SaveBackupSettings();

// Puts a file at the head of the manual backup list with the given time; the old entries follow
// in their order, without empty slots and without the file itself.
void RememberManualBackup(const QString& file, double dateTime);


// The name of the description member and its lines.
inline constexpr const char* BackupDescriptionName = "Backup.txt";
QStringList BackupDescriptionLines();

// What a backup's description says about it.
enum class TBackupCheck {
    NoCheck,      // "Programm" missing or no number: no checks
    Ok,           // this product, a version this program reads
    OtherProgram, // another product
    NewerMajor,   // a newer major version: cannot be restored
    NewerMinor,   // a newer minor version of the same major version: ask before restoring
};
struct TBackupDescription {
    TBackupCheck Check = TBackupCheck::NoCheck;
    int Major = 0;
    int Minor = 0;
};
// Checks the lines "name=value" of a description against the running program.
TBackupDescription CheckBackupDescription(const QStringList& lines);
// The version of a description as shown in the messages: major, a point, the minor with two
// digits ("3.07").
QString BackupVersionText(int major, int minor);

// The automatic backup number n (0 while a new one is written) in the backup folder.
QString AutoBackupFileName(int n);
// Moves the automatic backups one generation up (n - 1 becomes n, from the number of
// generations down to 1); the oldest is replaced, missing ones are skipped. Each move is an
// atomic rename. False when a rename failed.
bool RotateAutoBackups();

// The reminder's text for the moment (1 program start, 2 program end) at the time now; empty
// when there is nothing to remind of.
QString AutoBackupReminderText(int moment, double now);

// An entry of the list of backups to restore from.
struct TBackupEntry {
    QString SortKey;  // "YYYYMMDDHHNN" of its time
    QString DateText; // its time in the system's date and time form
    QString Path;
    friend bool operator==(const TBackupEntry&, const TBackupEntry&) = default;
};
TBackupEntry MakeBackupEntry(const QString& path, double dateTime);
// A date-time value in the system's date and time form (short date, long time, no zone).
QString BackupDateTimeText(double dateTime);
// The manual backups whose file exists and whose folder is not the backup folder, then every
// backup archive in the backup folder with its last-write time; newest first, without doubles.
std::vector<TBackupEntry> CollectBackupEntries();
// Sorts newest first and drops identical entries.
void SortBackupEntries(std::vector<TBackupEntry>& entries);
