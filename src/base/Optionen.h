#pragma once
// The options file: the program's settings in one INI file per user ("TWK.opt" in the local
// maker folder), held in memory for the whole run and written back when the program ends.
// The settings are program-wide values that the editor, the dialogs and the data sources read
// and change directly.
#include "base/MyIniFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// The product code of the program's own registry key.
inline constexpr int ProgProductCode = 27;
// Product codes of the sibling products whose data folders the program finds.
inline constexpr int GreetingDesignerProductCode = 11;
inline constexpr int CoverDesigner3ProductCode = 9;
inline constexpr int CoverDesigner2ProductCode = 8;

// The options object, from OpenOptions to the end of the unit.
extern std::unique_ptr<TMyMemIniFile> OptionsIni;

// Section "Main".
extern QString OptRootPath; // "RootPath": the data root (ends with "/")

// Section "Status".
extern QStringList HistoryList; // "History": the recent files
extern bool OptWarnKeinDrucker; // "WarnKeinDrucker"
extern bool OptBackupFile;      // "BackupFile"
extern bool OptInternetConfirm; // "InternetConfirm"
extern bool OptGalerieConfirm;  // "GalerieConfirm"
extern bool OptEntwurf;         // "Entwurf"
extern bool OptMarkInnere;      // "Mark-Innere"
extern bool OptLineal;          // "Lineal"
extern int OptProgrammStart;    // "Programm-Start"
extern QString OptGSPath;       // "GSPath"
extern bool OptDlgAutoUpdate;   // "DlgAutoUpdate"
extern int OptDatenArt;         // "Daten-Art"
extern int OptDatenQuelleStart; // "Daten-Quelle" as loaded; the main window makes it current
extern int CurDatenQuelle;      // the current data source, saved as "Daten-Quelle"
extern QString OptDatKassNr;    // "Dat-Kass-Nr"
extern int CurKassNrZFR;        // "ZFR-Kass-Nr": the current cassette, -1 none
extern int CurKassNrZBA;        // "ZBA-Kass-Nr"
extern bool OptAltDataPath;     // "AltDataPath"
extern bool OptMarkDruBereich;  // "Mark-DruBereich"
extern bool OptMarkSchnittM;    // "Mark-SchnittM"
extern bool OptMarkSchnittL;    // "Mark-SchnittL"
extern bool OptSDVariabel;      // "SDVariabel"
extern bool OptDQVariabel;      // "DQVariabel"

// Section "Datensicherung\Automatisch".
extern std::uint8_t AutoBackupWhen; // "Aktiviert": 0 off, 1 at start, 2 at end
extern QString AutoBackupDir;       // "Pfad"
extern int AutoBackupGenerations;   // "Generationen": 1 to 9
extern int AutoBackupInterval;      // "Intervall": days, 0 to 99
extern double AutoBackupDate;       // "Datum": the last automatic backup, 0 none

// The cassette lists of the sibling video databases, set by the data sources before the
// options are loaded.
struct TKassDatabaseHooks {
    bool Installed = false;
    std::function<bool(int number)> Find; // whether a cassette has that number
    std::function<int()> First;           // the number of the first cassette; -1 when none
};
extern TKassDatabaseHooks KassDatabaseZFR;
extern TKassDatabaseHooks KassDatabaseZBA;

// The start of the unit (after the product constants): the program's own registry key and an
// empty history. The end writes the options object to its file and frees it.
void OptionenStart();
void OptionenEnd();

// Creates the options object for the file when there is none yet (reading the file when it
// exists and can be read); when it could be read, LoadOptions runs. Answers whether it could.
bool OpenOptions(const QString& fileName);
// The start sequence of the main window: the options file, or on the first run the settings
// taken over from the registry and saved into a new options file; then the form's placement
// from the one or the other. Answers whether the options file existed.
bool StartOptions(QWidget* mainForm);

void LoadOptions();
// Reads the remembered cassettes ("ZFR-Kass-Nr", "ZBA-Kass-Nr") from the options file again, for
// the databases whose hooks are installed now (they connect after the options were loaded).
void LoadRememberedCassettes();
void SaveOptions();
void SaveRootPath();
int ReadNewFunc();
void WriteNewFunc(int value);
// Takes the settings of an earlier version from the registry into the options. Without any
// (a first installation) the notices for users of older versions are marked as seen.
void MigrateRegistryOptions();
// Imports a registry export (UTF-16) into the options, writes the options file and loads the
// options again. False when the options file could not be written.
bool ImportRegFile(const QString& fileName);

// The data folders of the video cover designer and of the greeting card designer; empty when
// they are not installed.
QString GetCoverDesignerDataDir();
QString GetGreetingDesignerDataDir();
