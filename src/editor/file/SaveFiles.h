#pragma once
// Saving a file through a temporary file, keeping the file it replaces as a backup copy.
//
// The file steps of a save, each one call of TSaveFiles, in this order:
//   1. the new contents are written to the temporary name, synced to the disk and closed (with
//      the permissions of the file they replace);
//   with a backup, when the file exists as a regular file and the backup is not already it:
//   2. a temporary backup name left by a stopped save is removed;
//   3. the file gets the temporary backup name as a second name (a hard link) or, where the file
//      system has none, is copied to it (written and synced as in step 1);
//   4. the temporary backup takes the backup's name, replacing the old backup in one step;
//   then:
//   5. the temporary file takes the file's name, replacing the old file in one step;
//   6. the folder is synced.
// A save stopped between any two steps (killed, or the power cut after the disk had the steps)
// leaves the file complete, the old or the new one, and a complete backup at every moment once
// there was one: the old backup up to step 4, the old file from then on. The temporary names are
// fixed, so a stopped save leaves at most one file of each, which the next save replaces or
// removes; a completed save leaves none. A step that fails raises EInOutError with the German
// message naming its file; the file and its backup are then as they were.
#include <QString>

#include <functional>

class QIODevice;

class TSaveFiles {
public:
    virtual ~TSaveFiles() = default;
    // Writes the file anew (created or truncated) with what fill writes, syncs it to the disk and
    // closes it; mode holds the permissions (negative: those the process gives new files).
    // Raises EInOutError.
    virtual void WriteFile(const QString& path, int mode, const std::function<void(QIODevice&)>& fill);
    // Gives an existing file a second name; false where that cannot be done.
    virtual bool Link(const QString& existing, const QString& name);
    // Renames a file, replacing the one of the new name in one step; false on failure.
    virtual bool Rename(const QString& from, const QString& to);
    // Removes a name; true when it is gone.
    virtual bool Remove(const QString& path);
    virtual void SyncFolder(const QString& folder);
};

// The file system itself.
TSaveFiles& FileSystemSaveFiles();

struct TSaveNames {
    QString File;
    QString Temp;
    QString Backup; // empty: no backup kept (an existing one stays as it is)
    QString BackupTemp;
};

// Saves what fill writes as names.File through the steps above.
void SaveThroughTemporaryFile(const TSaveNames& names, const std::function<void(QIODevice&)>& fill,
                              TSaveFiles& files = FileSystemSaveFiles());
