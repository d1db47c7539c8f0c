/*
 * Turns a Windows path into a local one by normalising the slashes, swapping the drive letter for
 * its link in the Wine prefix and then matching the names against the disk without regard to case.
 */
#include "platform/shell/WinePaths.h"

#include <QDir>
#include <QFileInfo>

QString WinePrefix()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

QString WindowsPathToLocal(const QString& path)
{
    QString local = path.trimmed();
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Runs after the backslashes are replaced, so "\\server\x" is caught here as well.
    if (local.isEmpty() || local.startsWith(QStringLiteral("//")))
        return {};
    if (local.size() >= 2 && local.at(1) == QLatin1Char(':') && local.at(0).isLetter() && local.at(0).unicode() < 128) {
        const QString link = WinePrefix() + QStringLiteral("/dosdevices/") + local.at(0).toLower() + QLatin1Char(':');
        if (!QFileInfo(link).isDir())
            return {};
        // "C:Daten" has no slash after the colon and is read like "C:\Daten", from the root of the
        // drive.
        QString rest = local.mid(2);
        if (!rest.startsWith(QLatin1Char('/')))
            rest.prepend(QLatin1Char('/'));
        return ResolvePathIgnoringCase(link + rest);
    }
    return ResolvePathIgnoringCase(local);
}

// Builds the path up name by name. A name that exists as written wins over one that differs only
// in case.
QString ResolvePathIgnoringCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool trailing = path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'));
    QString done = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    bool found = true;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        QString name = part;
        if (found && !QFileInfo::exists(done + part)) {
            // If no entry matches, found stays false and the remaining names are added as written,
            // without further lookups.
            found = false;
            const QStringList entries = QDir(done.isEmpty() ? QStringLiteral(".") : done)
                                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
            for (const QString& entry : entries)
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    found = true;
                    break;
                }
        }
        done += name + QLatin1Char('/');
    }
    // The loop puts a slash after each name; it stays only if the input had one.
    if (!trailing && done.endsWith(QLatin1Char('/')) && done.size() > 1)
        done.chop(1);
    return done;
}
