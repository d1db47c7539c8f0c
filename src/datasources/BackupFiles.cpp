/*
 * Collects the paths for a backup by appending to the caller's list, so entries already in it stay
 * in front.
 */
#include "datasources/BackupFiles.h"

#include "base/Basics.h"
#include "base/Datensicherung.h"
#include "base/FileStuff.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "document/EtikettenPool.h"

#include <QFileInfo>

void AppendProductBackupFiles(QStringList& files)
{
    files << ProductInfo.OptionsFileName;
    // Folder names are joined on by plain concatenation, so the root must end in a slash.
    const QString root = IncludeTrailingChar(NativePath(OptRootPath), QLatin1Char('/'));
    const struct {
        const char* folder;
        std::initializer_list<const char*> masks;
    } parts[] = {
        {"Daten/", {"*.hwd", "*.txt", "*.doc"}},
        {"Layouts/", {"*.twl"}},
        {"Bilder/", {"*.bmp", "*.jpg", "*.png"}},
        {"Grafik/", {"*.wmf", "*.emf"}},
    };
    for (const auto& part : parts)
        for (const char* mask : part.masks)
            AddFolderFiles(files, root + QString::fromLatin1(part.folder), QString::fromLatin1(mask));
    const QString catalogue = JoinPath(SharedFilesDir, QString::fromLatin1(UserSheetFile));
    // Without a shared folder, or when the catalogue does not exist, nothing is added for it.
    if (!SharedFilesDir.isEmpty() && QFileInfo::exists(catalogue))
        files << catalogue;
}
