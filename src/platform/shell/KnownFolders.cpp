/*
 * Maps each folder constant to a QStandardPaths location and returns its writable path with a
 * closing slash.
 */
#include "platform/shell/KnownFolders.h"

#include <QStandardPaths>

QString KnownFolderPath(TKnownFolder folder)
{
    QStandardPaths::StandardLocation location = QStandardPaths::GenericDataLocation;
    switch (folder) {
    case CSIDL_PERSONAL: location = QStandardPaths::DocumentsLocation; break;
    case CSIDL_LOCAL_APPDATA: location = QStandardPaths::GenericDataLocation; break;
    case CSIDL_APPDATA: location = QStandardPaths::GenericConfigLocation; break;
    case CSIDL_COMMON_APPDATA: location = QStandardPaths::GenericDataLocation; break;
    }
    QString path = QStandardPaths::writableLocation(location);
    // Returned before the slash is added, since an empty path would otherwise turn into "/", the
    // root folder.
    if (path.isEmpty())
        return path;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
