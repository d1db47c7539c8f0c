#pragma once
// The start of the base services: the program's folders, the debug switch and log, the fixed
// number format, the editor's cursors, and the shared folders that the central start completes.
//
// Every folder path ends with "/". The folders map to the desktop's XDG folders
// (platform/shell/KnownFolders.h):
//   LocalAppDataDir  ~/.local/share/                      GetLocalDataDir  …/K+M Zandt/
//   UserDataDir      ~/.config/K+M Zandt/                 PersonalDir      ~/Documents/ (XDG)
//   GetCommonDataDir ~/.local/share/K+M Zandt/ with "Gemeinsame Dateien/" (each user keeps his
//                    own writable copy, seeded on the first start from the installed data)
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

// Folder globals.
extern QString TempDir;          // the system's temporary folder
extern QString LocalAppDataDir;  // the per-user local application data folder
extern QString PersonalDir;      // the user's documents folder
extern QString UserDataDir;      // the maker's folder in the per-user roaming data

// Set by the central start.
extern QString SharedFilesSourceDir;  // the shared files of the installed program
extern QString SharedFilesDir;        // GetCommonDataDir + "Gemeinsame Dateien/"
extern QString FillPatternDir;        // SharedFilesDir + "Füllmuster/"
extern QString StructureDir;          // SharedFilesDir + "Strukturen/"
extern QString RSymbolDir;            // SharedFilesDir + "R-Symbole/"
extern bool LowMemory;                // 512 MB of physical memory or less

// True when a command-line parameter begins with "-Debug" (any letter case).
extern bool DebugMode;

// A number format for numbers written as text in a fixed form, whatever the user's locale.
struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
};
extern TFormatSettings FixedFormatSettings;

// Numbers written and read with a format: FloatToStr gives the shortest text that reads back
// the same (up to 15 significant digits, as the program's texts have always held).
QString FloatToStr(double value, const TFormatSettings& format);
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& format);

// The command line (without the program name). Tests may replace it.
QStringList ParamList();
void SetParamList(const QStringList& params);
bool HasParamPrefix(const QString& prefix);
QString GetParamValue(const QString& prefix);
QString GetParamValueTrim(const QString& prefix);

// A known folder with a trailing "/"; empty when the system cannot give it.
QString GetShellFolder(int knownFolder);

// The maker folders, computed on first request, created, and kept for the run.
QString GetCommonDataDir();
QString GetLocalDataDir();

// Sets UserDataDir to the roaming maker folder (created), with the sub-folder appended when one
// is given.
void SetUserDataDir(const QString& subFolder);
void EnsureUserDataDir();

// Writes a line to the debug log in debug mode (opens the log when it is not open yet);
// does nothing otherwise. Never disturbs the caller.
void DebugLog(const QString& text);
// The debug log: "@DebugProt-" + login name + ".txt" in GetLocalDataDir.
QString DebugLogFileName();

// Whether a machine with that much physical memory counts as low on memory.
bool IsLowMemory(quint64 totalMegabytes);

// The start of the unit (runs once; a second call does nothing) and its end (closes the debug
// log and forgets the folders, so that a new start computes them again).
void BasicsStart();
void BasicsEnd();

// The first steps of the central start: LowMemory, the layout minor version, the shared folders,
// their copy on the first start, and UserDataDir. The progress step runs once per copied file.
void CentralStartFolders(const std::function<void()>& progressStep = {});

// When FillPatternDir does not exist: creates "Füllmuster/", "Strukturen/" and "R-Symbole/" below
// SharedFilesDir and copies the files of the same folders of SharedFilesSourceDir into them.
// Answers how many files were copied.
int CopySharedFoldersOnFirstStart(const std::function<void()>& progressStep = {});
