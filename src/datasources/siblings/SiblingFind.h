#pragma once
// Finding the sibling video databases: the home video collection ("Zandt's Filmregal",
// versions 4 and 5) and the video tape organiser ("Zandt's Bandarchiv", versions 1 and 2) are
// Windows products whose Paradox folders are present here as files (a Wine prefix, a Windows
// partition, a copy). Where each one lies is read as the products left it:
//
// - the registry stand-in (Registry.ini) holds the product keys below HKEY_LOCAL_MACHINE and
//   HKEY_CURRENT_USER ("\Software\Zandt Software\Zandt's Filmregal\4.xx" ...);
// - versions 4 and 1: the machine key's "Datenbank" is the database folder; the user's twin key
//   must exist and holds the display and number settings (sections "Anzeige" and
//   "Kassetten-Nummern");
// - versions 5 and 2: the info file ("ZFR5_Main.inf", "ZBA2_Main.inf") in the user's maker
//   folder names the database (first entry of "Datenbanken": name = base folder); when it is
//   not there it is moved there from the product's folder (the machine key's "Path"); the
//   settings file (base folder + name + ".zf5db" / ".zb2db") holds the settings.
//
// Windows paths turn into local ones through WinePaths.h. Anything missing makes the product
// count as absent, never an error; missing values take their defaults.
#include "datasources/siblings/SiblingImport.h"

#include <QString>

enum class TSiblingVersion { ZFR4, ZFR5, ZBA1, ZBA2 };

// The product code of the maker's registry keys: 3, 4, 5, 6.
int SiblingProductCode(TSiblingVersion version);
// "Filmregal 4", "Filmregal 5", "Bandarchiv 1", "Bandarchiv 2".
QString SiblingShortName(TSiblingVersion version);
// The shared data of the version's product.
TSiblingImport& SiblingImportOf(TSiblingVersion version);
// The table prefix of the version: "ZFR_", "ZFR5-", "ZBA_", "ZBA2-".
QString SiblingTablePrefix(TSiblingVersion version);

struct TSiblingLocation {
    QString DatabaseFolder;
    QString DatabaseName;  // versions 5 and 2
    QString BaseFolder;    // versions 5 and 2
    QString PictureFolder; // version 5
    TKassNrSettings Numbers;
    int TimeCodeFormat = 4;
    int LengthFormat = 3;
};

// True when the product and its database are present; fills the location.
bool FindSiblingDatabase(TSiblingVersion version, TSiblingLocation& location);

// Finds the version's database and hands folder and settings to its product's shared data
// (SiblingImportOf); false when absent.
bool FindSiblingInto(TSiblingVersion version);

// The step before the open: the keyword-group counter of the categories table must not exceed
// the version's limit (1, 3, 1, 2). 0 to go on; anything else ends the attempt silently (an
// exception of the table access gives 1). The database engine's table passwords and network
// folder have no counterpart here: the tables are read without password.
int SetupSiblingEngine(TSiblingVersion version, const QString& databaseFolder);

// The info file's name and the settings file's extension of versions 5 and 2.
QString SiblingInfoFileName(TSiblingVersion version);
