// The kinds of mounted file systems and the mount points the folder trees leave out.
#include "platform/shell/Drives.h"

#include "TestSupport.h"

TEST(Drives, KindsOfFileSystems)
{
    struct Case {
        const char* type;
        const char* device;
        const char* mountPoint;
        bool removable;
        TDriveType expected;
    };
    // The file system type decides before the removable flag does: an iso9660 disc is a CD with
    // the flag set, and udf is one without it. For ext4 and vfat the flag makes the difference
    // between dtFixed and dtFloppy. Of the two fuse types, sshfs counts as network and portal as
    // unknown, so the prefix alone settles nothing.
    const Case cases[] = {
        {"ext4", "/dev/sda2", "/", false, dtFixed},
        {"ext4", "/dev/sdb1", "/media/anna/STICK", true, dtFloppy},
        {"vfat", "/dev/mmcblk0p1", "/run/media/anna/KARTE", true, dtFloppy},
        {"nfs4", "server:/export", "/mnt/daten", false, dtNetwork},
        {"cifs", "//server/share", "/mnt/share", false, dtNetwork},
        {"fuse.sshfs", "anna@host:", "/home/anna/fern", false, dtNetwork},
        {"iso9660", "/dev/sr0", "/media/anna/CD", true, dtCDROM}, // a CD counts as CD, not as removable
        {"udf", "/dev/sr0", "/media/cdrom", false, dtCDROM},
        {"tmpfs", "tmpfs", "/tmp", false, dtRAM},
        {"ramfs", "none", "/mnt/ram", false, dtRAM},
        {"overlay", "overlay", "/", false, dtFixed},
        {"btrfs", "/dev/nvme0n1p3", "/home", false, dtFixed},
        {"fuse.portal", "portal", "/mnt/portal", false, dtUnknown},
        {"NFS", "server:/x", "/mnt/x", false, dtNetwork}, // the type in any case
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveTypeOf(c.type, c.device, c.mountPoint, c.removable), c.expected)
            << c.type << " " << c.mountPoint;
}

TEST(Drives, SystemMountPointsAreLeftOut)
{
    struct Case {
        const char* mountPoint;
        bool system;
    };
    // Folders below a system mount point count as system too, but by whole path parts: "/devices"
    // and "/running" merely begin with the same letters as "/dev" and "/run". "/run/media" is the
    // exception below "/run", as sticks are mounted there.
    const Case cases[] = {
        {"/proc", true},
        {"/sys/fs/cgroup", true},
        {"/dev", true},
        {"/dev/shm", true},
        {"/run", true},
        {"/run/user/1000", true},
        {"/snap/core/1", true},
        {"/boot/efi", true},
        {"/run/media/anna/X", false},
        {"/", false},
        {"/home", false},
        {"/tmp", false},
        {"/media/anna/STICK", false},
        {"/devices", false},
        {"/running", false},
        {"/boot", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSystemMountPoint(c.mountPoint), c.system) << c.mountPoint;
}

TEST(Drives, MountedDrivesBeginWithTheRootFolder)
{
    const std::vector<TMountedDrive> drives = MountedDrives();
    // Must stop the test when the list is empty, since front() of an empty vector is undefined.
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().RootPath, "/");
    EXPECT_EQ(drives.front().DisplayName, "Dateisystem");
    for (const TMountedDrive& drive : drives) {
        EXPECT_TRUE(drive.RootPath.endsWith('/')) << drive.RootPath.toStdString();
        // The root paths end with a slash, the mount points in the table above do not, so it is
        // cut off. "/" stays as it is, or an empty string would be left.
        EXPECT_FALSE(IsSystemMountPoint(drive.RootPath.size() > 1 ? drive.RootPath.chopped(1) : drive.RootPath));
    }
    EXPECT_EQ(ListMountedDrives, &MountedDrives);
}
