#pragma once
// The product's constants, set once when the unit starts, and the registry keys of the
// maker's products.
#include <QString>

extern const QString ProductTitle;        // "Zandt`s Tafelwerk Pro"
extern const QString ProductIdent;        // "ZanTafelwerkPro"
extern const QString ProductShortName;    // "TWP"
extern const QString ProductInitials;     // "TWK": names the options file
extern const QString LayoutFileExt;       // ".twl"
inline constexpr int ProgVersionMajor = 3;
inline constexpr int ProgVersionMinor = 6;
inline constexpr int LayoutMajorVersion = 19;
inline constexpr int ProductNumber = 18;

// "3.06": the major number, a point, the minor number with two digits.
QString ProgVersionText();
// The title, a blank and the version text.
QString ProductTitleVersion();
// The options file: the local maker folder, the product initials and ".opt".
QString ProductOptionsFileName();
// Backup archives: the short name as extension, and the filter of the file dialogs.
QString BackupFileExt();
QString BackupFileFilter();

// The registry key (without root) of a product code of the maker; empty for an unknown code.
QString ProductRegKey(int code);
// Makes the key of a product code the current key of the registry functions (ProgRegKey);
// an unknown code leaves it as it is.
void SetProductRegKey(int code);

// The start of the unit: sets the layout version the program writes, and hands the product's
// values and SetProductRegKey to the base services.
void TWK_ZentralStart();
void TWK_ZentralEnd();
