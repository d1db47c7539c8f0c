/*
 * Finds out what kind of medium a path or mount lies on and builds the sorted drive list from the
 * mounted volumes. IsRemovableDevice and DriveTypeOf decide on plain strings and a reader
 * function, while IsRemovableDrive and MountedDrives fetch these facts from QStorageInfo and /sys.
 * MountedDrives drops system mounts first, then classifies and names the rest. Callers reach the
 * list through the replaceable pointer ListMountedDrives.
 */
#include "platform/shell/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

// Attribute files end in a line break, so the text is trimmed before it can equal "1". A file that
// cannot be read gives an empty string, which counts as not removable.
QString ReadSysFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(64)).trimmed();
}

} // namespace

bool IsRemovableDevice(const QString& device, const QString& mountPoint, QString (*readSysFile)(const QString& path))
{
    // The mount point decides first, without any look at the device.
    if (mountPoint.startsWith(QLatin1String("/media/")) || mountPoint.startsWith(QLatin1String("/run/media/")))
        return true;
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // "/dev/sdb1" gives "sdb1". A name with a further slash, such as "mapper/root", is no entry of
    // /sys/class/block and is refused.
    const QString name = device.mid(5);
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QString block = QStringLiteral("/sys/class/block/") + name;
    if (readSysFile(block + QStringLiteral("/removable")) == QLatin1String("1"))
        return true;
    // A partition: the attribute belongs to its disk, the folder above it.
    return readSysFile(block + QStringLiteral("/../removable")) == QLatin1String("1");
}

bool IsRemovableDrive(const QString& path)
{
    // The nearest existing folder of the path decides.
    QFileInfo info(path);
    QString existing = info.absoluteFilePath();
    // For a file still to be created, "/media/stick/new/a.txt" climbs to "/media/stick" if "new"
    // does not exist. A folder that is its own parent ends the climb.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    if (!storage.isValid())
        return false;
    return IsRemovableDevice(QString::fromLocal8Bit(storage.device()), storage.rootPath(), ReadSysFile);
}

// The order of the tests matters: the file system type goes before the removable flag, so a disc
// with iso9660 mounted under /media is dtCDROM and not dtFloppy.
TDriveType DriveTypeOf(const QString& fileSystemType, const QString& device, const QString& mountPoint, bool removable)
{
    static const QStringList network = {
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb3"),       QStringLiteral("smbfs"),      QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("9p"),         QStringLiteral("afs"),
        QStringLiteral("ceph"),       QStringLiteral("glusterfs"),  QStringLiteral("davfs"),
        QStringLiteral("fuse.davfs"), QStringLiteral("fuse.rclone")};
    const QString type = fileSystemType.toLower();
    if (network.contains(type))
        return dtNetwork;
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return dtCDROM;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return dtRAM;
    if (removable)
        return dtFloppy;
    // Some file systems name a pool or a layer instead of a /dev/ node as their device, so they
    // are recognised by type.
    if (device.startsWith(QLatin1String("/dev/")) || type == QLatin1String("zfs") || type == QLatin1String("btrfs")
        || type == QLatin1String("overlay") || mountPoint == QLatin1String("/"))
        return dtFixed;
    return dtUnknown;
}

bool IsSystemMountPoint(const QString& mountPoint)
{
    // Matches whole folder names: "/dev" covers "/dev/shm" but not "/devel".
    auto under = [&mountPoint](const char* folder) {
        const QString f = QString::fromLatin1(folder);
        return mountPoint == f || mountPoint.startsWith(f + QLatin1Char('/'));
    };
    // Has to come before the test for "/run", which would hide the removable media mounted there.
    if (under("/run/media"))
        return false;
    return under("/proc") || under("/sys") || under("/dev") || under("/run") || under("/snap") || under("/boot/efi");
}

std::vector<TMountedDrive> MountedDrives()
{
    std::vector<TMountedDrive> drives;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const QString root = storage.rootPath();
        if (IsSystemMountPoint(root))
            continue;
        const QString device = QString::fromLocal8Bit(storage.device());
        const bool removable = IsRemovableDevice(device, root, ReadSysFile);
        TMountedDrive drive;
        // "/home" becomes "/home/", while "/" stays as it is.
        drive.RootPath = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        const QString label = storage.name();
        if (root == QLatin1String("/"))
            drive.DisplayName = QStringLiteral("Dateisystem");
        else
            drive.DisplayName = label.isEmpty() ? root : label + QStringLiteral(" (") + root + QLatin1Char(')');
        drive.Type = DriveTypeOf(QString::fromLatin1(storage.fileSystemType()), device, root, removable);
        // When several volumes share a root folder, the first one listed is kept.
        if (std::none_of(drives.begin(), drives.end(),
                         [&drive](const TMountedDrive& d) { return d.RootPath == drive.RootPath; }))
            drives.push_back(drive);
    }
    std::sort(drives.begin(), drives.end(), [](const TMountedDrive& a, const TMountedDrive& b) {
        if ((a.RootPath == QLatin1String("/")) != (b.RootPath == QLatin1String("/")))
            return a.RootPath == QLatin1String("/");
        return a.RootPath < b.RootPath;
    });
    return drives;
}

std::vector<TMountedDrive> (*ListMountedDrives)() = MountedDrives;
