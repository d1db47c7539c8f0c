#include "platform/shell/InstallPaths.h"

#include "BuildPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The share folder beside the executable; empty when there is none (or no application yet).
QString InstalledShare()
{
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo share(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(InstalledShareFolder)));
    // The resource folder marks an installation: a build tree has no share folder of ours.
    if (!QFileInfo(share.absoluteFilePath() + QStringLiteral("/resources")).isDir())
        return QString();
    return share.canonicalFilePath();
}

} // namespace

bool IsInstalledProgram()
{
    return !InstalledShare().isEmpty();
}

QString InstallPrefix()
{
    const QString share = InstalledShare();
    if (share.isEmpty())
        return QString();
    return QFileInfo(share + QStringLiteral("/../..")).canonicalFilePath();
}

QString ResourceFolder()
{
    const QString share = InstalledShare();
    return share.isEmpty() ? QStringLiteral(TAFELWERK_RESOURCE_DIR) : share + QStringLiteral("/resources");
}

QString DataFilesFolder()
{
    const QString share = InstalledShare();
    return share.isEmpty() ? QStringLiteral(TAFELWERK_DATA_DIR) : share + QStringLiteral("/data");
}
