#pragma once
// The update check: whether a newer version of the program is on the update server, its
// release notes, and the download of its setup program into the download folder.
//
// The server folder (the setting "Update" of the section "Server", ProductShortName + "/"
// below it) holds the version file "TWP.txt" (the newest version as major digit, point, two
// minor digits, and a line break), the release notes "TWP-Updates_<major>.<minor, two digits>.txt"
// (HTML fragments) and the setup programs "<ProductIdent>_<version>_Setup.exe".
//
// The server's version text goes into a file name and an address: only a text of the form
// digit, point, one or two digits is accepted. A downloaded setup is saved, never run: it is a
// Windows program, and the user decides what to do with it.
#include <QString>

#include <functional>

// Section "Update" of the options.
extern QString UpdateDownloadPath; // "DownloadPath", ends with "/"
extern int UpdateInterval;         // "Intervall": 0 ask at next start, 1 every start, 2 first
                                   // start of the day, 3 first start of the week, 4 never
extern double UpdateLastSearch;    // "LastSearch": the day of the last successful search, 0 never

void LoadUpdateSettings();
void SaveUpdateSettings();
// The download folder when none is set: the user's download folder.
QString DefaultUpdateDownloadPath();

// Whether a search is due today (a date-time value).
bool IsUpdateCheckDue(double today);

// The server folder of the update files; empty when no update server is set.
QString UpdateFolderAddress();
QString VersionFileName();                          // "TWP.txt"
QString ReleaseNotesFileName(int major, int minor); // "TWP-Updates_3.07.txt"
QString SetupFileName(const QString& versionText);  // "ZanTafelwerkPro_3.07_Setup.exe"

// True for "3.07", "3.7"; false for anything else ("3.", "10.1", "3.07/../x").
bool IsValidVersionText(const QString& text);
// The version text of the version file's content: without its line break.
QString VersionTextOf(const QByteArray& versionFile);
// Major and minor of a version text (the part before the first "." and the rest; 0 where no
// number stands).
void SplitVersionText(const QString& text, int& major, int& minor);
// Whether the version is newer than the running major and minor.
bool IsNewerVersion(int major, int minor, int runningMajor, int runningMinor);

// Looks for a newer version: true when the server holds one; version receives its text. A
// successful search sets UpdateLastSearch to today and saves the settings; any failure gives
// false and changes nothing.
bool CheckForUpdate(int major, int minor, QString& version);

// The largest release note fetched, and all notes of one dialog together (characters).
inline constexpr qint64 MaxReleaseNote = 1024 * 1024;
inline constexpr qint64 MaxReleaseNotes = 2 * 1024 * 1024;
// The HTML of the release notes from the running version up to the new one, newest first; the
// first note that cannot be fetched ends the collection, and so does the note that would bring
// the notes beyond MaxReleaseNotes. fetch gives a note's text of at most maxBytes, or throws.
QString BuildReleaseNotes(int newMajor, int newMinor, int runningMajor, int runningMinor,
                          const std::function<QString(int major, int minor, qint64 maxBytes)>& fetch);
// A note from the server (ISO-8859-1 text) of at most maxBytes (and MaxReleaseNote); raises on
// any failure, a longer note too.
QString FetchReleaseNotes(int major, int minor, qint64 maxBytes = MaxReleaseNote);

// Downloads the setup of the version into the download folder (the status window shows the
// progress); fileName receives the name (without folder). Errors pass on (Http::EHttpError for
// the transfer).
bool DownloadSetup(const QString& versionText, QString& fileName,
                   const std::function<void(qint64 received, qint64 announced)>& progress = {});
