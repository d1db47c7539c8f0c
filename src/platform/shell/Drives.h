#pragma once
// Drives: whether a path lies on a removable medium (a USB stick, a memory card, a floppy), and
// the mounted file systems that stand in for the drives of the folder trees.
//
// The file system holding the path is looked up (QStorageInfo); its block device counts as
// removable when the kernel marks it or its parent disk so (/sys/class/block/<dev>/removable),
// or when it is mounted below the desktop's mount folders for media (/media, /run/media).
#include <QString>

#include <vector>

bool IsRemovableDrive(const QString& path);

// The same rule on given facts (for the tests): the device name ("/dev/sdb1"), the mount point,
// and a reader of the kernel's attribute files.
bool IsRemovableDevice(const QString& device, const QString& mountPoint, QString (*readSysFile)(const QString& path));

// The kinds of drives, numbered as the Windows drive types.
enum TDriveType : int { dtUnknown, dtNoDrive, dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM };

// A mounted file system as the folder trees show it: its root folder (ending with "/"), the name
// shown for it and its kind.
struct TMountedDrive {
    QString RootPath;
    QString DisplayName;
    TDriveType Type = dtUnknown;
    bool operator==(const TMountedDrive&) const = default;
};

// The kind of a file system: network file systems, CD and DVD file systems, memory file
// systems, removable media (dtFloppy), other block devices (dtFixed); dtUnknown for the rest.
TDriveType DriveTypeOf(const QString& fileSystemType, const QString& device, const QString& mountPoint, bool removable);
// Whether a mount point belongs to the system's own machinery (/proc, /sys, /dev, /run except
// /run/media, /snap, /boot/efi) rather than to the user's data.
bool IsSystemMountPoint(const QString& mountPoint);

// The mounted file systems that are ready and not the system's own, "/" first and the others by
// root folder. The root file system is shown as "Dateisystem", others by their label and root
// folder, or by their root folder alone.
std::vector<TMountedDrive> MountedDrives();
// The list that the folder trees read; MountedDrives unless a test puts its own here.
extern std::vector<TMountedDrive> (*ListMountedDrives)();
