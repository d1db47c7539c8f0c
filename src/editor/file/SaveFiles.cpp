// Saving a file through a temporary file with a backup copy of the file it replaces.
#include "editor/file/SaveFiles.h"

#include "platform/vcl/SysUtils.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path)
{
    // The system calls below take bytes in the file system's encoding. The result is a temporary,
    // so its constData() is used only within the call that makes it.
    return QFile::encodeName(path);
}

[[noreturn]] void CannotWrite(const QString& fileName)
{
    throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(fileName));
}

// The file's state, when it exists as a regular file.
bool RegularFile(const QString& path, struct stat& st)
{
    // stat follows symbolic links, so a link to a regular file counts; a folder or a missing name
    // gives false, and st then means nothing to the caller.
    return ::stat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Copies the file's bytes onto the device.
void CopyInto(const QString& from, QIODevice& device)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(from));
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        // atEnd was false, so an empty block means a failed read; without this check the loop
        // would not end.
        if (block.isEmpty() || device.write(block) != block.size())
            throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(from));
    }
    if (source.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(from));
}

// Keeps names.File as names.Backup (steps 2 to 4).
void KeepBackup(const TSaveNames& names, const struct stat& old, TSaveFiles& files)
{
    struct stat backup {};
    // The same device and inode mean two names of one file. Renaming one such name over another
    // does nothing and reports success, so the temporary backup name would stay behind.
    if (RegularFile(names.Backup, backup) && backup.st_dev == old.st_dev && backup.st_ino == old.st_ino)
        return; // a stopped save already made the file its backup
    // link refuses a name that exists, so a leftover would force the slower copy.
    if (!files.Remove(names.BackupTemp))
        CannotWrite(names.BackupTemp);
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
    if (!files.Link(names.File, names.BackupTemp))
        files.WriteFile(names.BackupTemp, int(old.st_mode & 07777),
                        [&](QIODevice& device) { CopyInto(names.File, device); });
    if (!files.Rename(names.BackupTemp, names.Backup)) {
        files.Remove(names.BackupTemp);
        CannotWrite(names.Backup);
    }
}

} // namespace

void TSaveFiles::WriteFile(const QString& path, int mode, const std::function<void(QIODevice&)>& fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden.").arg(path));
    if (mode >= 0 && ::fchmod(file.handle(), mode_t(mode)) != 0)
        CannotWrite(path);
    fill(file);
    // flush hands Qt's buffer to the system and fsync hands that to the disk; in the other order
    // the buffered bytes would miss the sync.
    if (!file.flush() || ::fsync(file.handle()) != 0)
        CannotWrite(path);
    file.close();
    if (file.error() != QFileDevice::NoError)
        CannotWrite(path);
}

bool TSaveFiles::Link(const QString& existing, const QString& name)
{
    return ::link(Native(existing).constData(), Native(name).constData()) == 0;
}

bool TSaveFiles::Rename(const QString& from, const QString& to)
{
    return std::rename(Native(from).constData(), Native(to).constData()) == 0;
}

bool TSaveFiles::Remove(const QString& path)
{
    // A name that was not there counts as removed, so callers need not test for it first.
    return ::unlink(Native(path).constData()) == 0 || errno == ENOENT;
}

void TSaveFiles::SyncFolder(const QString& folder)
{
    // The renames are entries of the folder, which needs its own sync. A failure is ignored, since
    // the file already has its name.
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

TSaveFiles& FileSystemSaveFiles()
{
    static TSaveFiles files;
    return files;
}

void SaveThroughTemporaryFile(const TSaveNames& names, const std::function<void(QIODevice&)>& fill, TSaveFiles& files)
{
    // The saved file keeps the permissions of the one it replaces (a new one gets the umask's).
    struct stat old {};
    const bool replaces = RegularFile(names.File, old);
    files.WriteFile(names.Temp, replaces ? int(old.st_mode & 07777) : -1, fill);
    // The backup is made once the new contents are complete and before the rename. With a hard
    // link the old contents live on under the backup name when names.File is replaced.
    if (replaces && !names.Backup.isEmpty())
        KeepBackup(names, old, files);
    if (!files.Rename(names.Temp, names.File))
        CannotWrite(names.File);
    files.SyncFolder(QFileInfo(names.File).absolutePath());
}
