// The target file of an extracted archive member, made without following links.
#include "base/ExtractTarget.h"

#include "platform/vcl/SysUtils.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The extern declarations in the header give these constants external linkage; a plain const at
// namespace scope would be local to this file.
const QString ExtractReasonLink = QStringLiteral("ein symbolischer Verweis liegt auf dem Weg");
const QString ExtractReasonNotAFile = QStringLiteral("an seiner Stelle liegt keine Datei");
const QString ExtractReasonNoFileName = QStringLiteral("kein gültiger Dateiname");

namespace {

QByteArray Native(const QString& name)
{
    return QFile::encodeName(name);
}

[[noreturn]] void CannotCreate(const QString& path)
{
    throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden.").arg(path));
}

} // namespace

TExtractTarget::~TExtractTarget()
{
    Close();
}

// The temporary file is unlinked relative to FFolder, so that has to happen before the descriptor
// is closed. After a successful Commit FTempName is empty and nothing is deleted; a second call
// finds nothing left to do.
void TExtractTarget::Close()
{
    if (FFile) {
        FFile->close();
        FFile.reset();
    }
    if (FFolder >= 0) {
        if (!FTempName.isEmpty())
            ::unlinkat(FFolder, Native(FTempName).constData(), 0);
        ::close(FFolder);
    }
    FFolder = -1;
    FTempName.clear();
}

bool TExtractTarget::Open(const QString& root, const QStringList& folders, const QString& name)
{
    Close();
    FReason.clear();
    FExists = false;
    FName = name;
    FPath = QDir::cleanPath(root);
    QDir().mkpath(FPath);
    // The extraction folder itself is the caller's choice; below it no link is followed.
    FFolder = ::open(Native(FPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFolder < 0)
        CannotCreate(FPath + u'/' + folders.join(u'/') + u'/' + name);
    for (const QString& folder : folders) {
        const QByteArray native = Native(folder);
        FPath += u'/' + folder;
        if (::mkdirat(FFolder, native.constData(), 0777) != 0 && errno != EEXIST)
            CannotCreate(FPath);
        // The name is resolved from the open parent, so O_NOFOLLOW covers the whole step. EEXIST
        // above says only that something has this name; this call decides whether it is a real
        // folder.
        const int next = ::openat(FFolder, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            if (errno != ELOOP && errno != ENOTDIR)
                CannotCreate(FPath);
            // With O_DIRECTORY a link can also be reported as ENOTDIR, so errno alone cannot pick
            // the reason; the entry itself is examined.
            struct stat st {};
            const bool link =
                ::fstatat(FFolder, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            FReason = link ? ExtractReasonLink : ExtractReasonNotAFile;
            Close();
            return false;
        }
        ::close(FFolder);
        FFolder = next;
    }
    FPath += u'/' + name;
    struct stat st {};
    if (::fstatat(FFolder, Native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) {
            FReason = S_ISLNK(st.st_mode) ? ExtractReasonLink : ExtractReasonNotAFile;
            Close();
            return false;
        }
        FExists = true;
        // The mask drops the file type and keeps the mode bits: 0100644 becomes 0644.
        FMode = st.st_mode & 07777;
        FModified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
    }
    return true;
}

QFile& TExtractTarget::Create()
{
    if (FFolder < 0)
        CannotCreate(FPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // 64 UTF-16 units take at most 192 bytes in UTF-8; with the 11 added characters that makes
        // 203, below the usual limit of 255.
        const QString temp = QStringLiteral(".%1.%2~")
                                 .arg(FName.left(64))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd = ::openat(FFolder, Native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                FExists ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            CannotCreate(FPath);
        }
        // Set before anything below can throw, so that Close removes the file.
        FTempName = temp;
        if (FExists)
            ::fchmod(fd, FMode);
        FFile = std::make_unique<QFile>();
        if (!FFile->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            CannotCreate(FPath);
        }
        return *FFile;
    }
    CannotCreate(FPath);
}

bool TExtractTarget::Commit(const QDateTime& fileDate)
{
    if (!FFile || FTempName.isEmpty())
        return false;
    // Qt's buffer must reach the descriptor first: a write after futimens would change the
    // modification time again, and fsync would miss the data.
    if (!FFile->flush())
        return false;
    const int fd = FFile->handle();
    if (fileDate.isValid()) {
        const qint64 ms = fileDate.toMSecsSinceEpoch();
        timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        // Rounds down for dates before 1970: -1500 ms gives -2 s and 500000000 ns.
        times[1].tv_sec = time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
        times[1].tv_nsec = long(((ms % 1000) + 1000) % 1000) * 1000000;
        if (::futimens(fd, times) != 0)
            return false;
    }
    // Synced before the rename, so that a crash does not leave the target's name on unwritten
    // contents. When a step fails, FTempName stays set and Close deletes the file.
    if (::fsync(fd) != 0)
        return false;
    FFile->close();
    FFile.reset();
    const QByteArray temp = Native(FTempName);
    if (::renameat(FFolder, temp.constData(), FFolder, Native(FName).constData()) != 0)
        return false;
    FTempName.clear();
    return true;
}
