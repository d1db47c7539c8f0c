#pragma once
// Drives: whether a path lies on a removable medium (a USB stick, a memory card, a floppy).
//
// The file system holding the path is looked up (QStorageInfo); its block device counts as
// removable when the kernel marks it or its parent disk so (/sys/class/block/<dev>/removable),
// or when it is mounted below the desktop's mount folders for media (/media, /run/media).
#include <QString>

bool IsRemovableDrive(const QString& path);

// The same rule on given facts (for the tests): the device name ("/dev/sdb1"), the mount point,
// and a reader of the kernel's attribute files.
bool IsRemovableDevice(const QString& device, const QString& mountPoint,
                       QString (*readSysFile)(const QString& path));
