#pragma once
// What the base services know of the product: values and the registry-key routine that the
// product unit sets when it starts (before the options are opened).
#include <QString>
#include <QStringList>

#include <functional>

struct TProductInfo {
    QString Title;        // shown in captions
    QString TitleVersion; // the title, a blank and the version text
    QString Ident;        // names the setup files of updates
    QString ShortName;    // "TWP": default data root, extension of backup archives
    QString VersionText;  // "3.06"
    int VersionMajor = 0;
    int VersionMinor = 0;
    int ProductNumber = 0;   // identifies the product's backups
    QString OptionsFileName; // the options file with its full path
    QString BackupFileExt;
    QString BackupFileFilter;
    // Makes the registry key of a product code the current key (ProgRegKey).
    std::function<void(int code)> SetProductRegKey;
    // Appends the product's files that a backup holds, each with its full path.
    std::function<void(QStringList& files)> BackupFileListProc;
};

extern TProductInfo ProductInfo;

// Selects the registry key of a product code through the product unit; nothing happens while
// no product unit has started.
void SelectProductRegKey(int code);
