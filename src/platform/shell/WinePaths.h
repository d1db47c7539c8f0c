#pragma once
// Windows paths stored by Windows programs (in their settings, registry values and databases)
// turned into local paths: backslashes become slashes, and a drive letter leads through the
// drive links of the Wine prefix ($WINEPREFIX, else ~/.wine): "C:\Daten\" becomes
// "<prefix>/dosdevices/c:/Daten/". A drive without link, a network path ("\\server\...") or an
// empty path give an empty result; a path without drive letter is taken as a local path.
// Names that do not exist as written are looked up ignoring case, folder by folder (Windows
// does not tell "DB" from "db"); what is not found stays as written.
#include <QString>

QString WindowsPathToLocal(const QString& path);

// A local path whose names are looked up ignoring case where they do not exist as written.
QString ResolvePathIgnoringCase(const QString& path);

// The Wine prefix the drive letters are looked up in.
QString WinePrefix();
