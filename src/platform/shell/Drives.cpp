#include "platform/shell/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString ReadSysFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(64)).trimmed();
}

} // namespace

bool IsRemovableDevice(const QString& device, const QString& mountPoint,
                       QString (*readSysFile)(const QString& path))
{
    if (mountPoint.startsWith(QLatin1String("/media/")) || mountPoint.startsWith(QLatin1String("/run/media/")))
        return true;
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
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
