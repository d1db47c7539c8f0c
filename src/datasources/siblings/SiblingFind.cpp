#include "datasources/siblings/SiblingFind.h"

#include "base/Basics.h"
#include "base/MyIniFile.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/TimeCodeStuff.h"
#include "platform/paradox/MyTables.h"
#include "platform/registry/Registry.h"
#include "platform/shell/WinePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

bool IsNewVersion(TSiblingVersion version)
{
    return version == TSiblingVersion::ZFR5 || version == TSiblingVersion::ZBA2;
}

// A folder path with a trailing "/".
QString WithSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Values of a registry key with defaults.
class TKeyReader {
public:
    TKeyReader(TRegRoot root, const QString& key) : FRegistry(root) { FOpen = FRegistry.OpenKeyReadOnly(key); }
    int Integer(const QString& name, int def) const
    {
        int value = def;
        return FOpen && FRegistry.ReadInteger(name, value) ? value : def;
    }
    bool Bool(const QString& name, bool def) const
    {
        bool value = def;
        return FOpen && FRegistry.ReadBool(name, value) ? value : def;
    }
    QString String(const QString& name, const QString& def) const
    {
        QString value;
        return FOpen && FRegistry.ReadString(name, value) ? value : def;
    }

private:
    TRegistry FRegistry;
    bool FOpen = false;
};

// An INI file of the products: ANSI text, or UTF-16 with byte-order mark.
std::unique_ptr<TMemIniFile> ReadIni(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.peek(2) == QByteArray("\xFF\xFE", 2))
        return TMyMemIniFile::CreateUnicode(path);
    return std::make_unique<TMemIniFile>(path);
}

void ReadOldVersion(const QString& key, TSiblingLocation& location)
{
    const QString display = key + QStringLiteral("\\Anzeige");
    const TKeyReader anzeige(HKEY_CURRENT_USER, display);
    location.TimeCodeFormat = anzeige.Integer(QStringLiteral("Aufnahme-TimeCode"), 4);
    location.LengthFormat = anzeige.Integer(QStringLiteral("Aufnahme-Länge"), 3);
    const TKeyReader numbers(HKEY_CURRENT_USER, key + QStringLiteral("\\Kassetten-Nummern"));
    TKassNrSettings& n = location.Numbers;
    n.Digits = numbers.Integer(QStringLiteral("Ziffern"), 3);
    n.LeadingZeros = numbers.Bool(QStringLiteral("Vornullen"), true);
    n.Prefix = numbers.Bool(QStringLiteral("Präfix"), true);
    n.Separator = numbers.String(QStringLiteral("Trenner"), QStringLiteral("-"));
    n.Length = numbers.Integer(QStringLiteral("Länge"), 2);
    n.Unique = numbers.Bool(QStringLiteral("Eindeutig"), true);
}

// The info file in the maker folder, moved there from the product's folder when needed; empty
// when there is none.
QString LocateInfoFile(TSiblingVersion version, const QString& key)
{
    const QString name = SiblingInfoFileName(version);
    const QString makerFolder = WithSlash(UserDataDir);
    const QString target = PxFindFile(makerFolder, name);
    if (!target.isEmpty())
        return target;
    const TKeyReader machine(HKEY_LOCAL_MACHINE, key);
    const QString productFolder = WindowsPathToLocal(machine.String(QStringLiteral("Path"), QString()));
    if (productFolder.isEmpty())
        return {};
    const QString source = PxFindFile(productFolder, name);
    if (source.isEmpty())
        return {};
    // A move that may cross file systems: the source goes only after the copy is complete, and
    // a source that cannot be removed stays where it is.
    QDir().mkpath(makerFolder);
    const QString moved = makerFolder + name;
    if (!QFile::rename(source, moved)) {
        if (!QFile::copy(source, moved))
            return {};
        QFile::remove(source);
    }
    return moved;
}

bool ReadNewVersion(TSiblingVersion version, const QString& key, TSiblingLocation& location)
{
    const QString infoFile = LocateInfoFile(version, key);
    if (infoFile.isEmpty())
        return false;
    const auto info = ReadIni(infoFile);
    const auto entries = info->ReadSectionValues(QStringLiteral("Datenbanken"));
    if (entries.isEmpty())
        return false;
    location.DatabaseName = entries.first().first;
    location.BaseFolder = WithSlash(WindowsPathToLocal(entries.first().second));
    if (location.BaseFolder.isEmpty())
        return false;
    location.DatabaseFolder = ResolvePathIgnoringCase(location.BaseFolder + QStringLiteral("DB"));
    if (version == TSiblingVersion::ZFR5)
        location.PictureFolder = ResolvePathIgnoringCase(location.BaseFolder + QStringLiteral("Bilder/"));
    const QString extension = version == TSiblingVersion::ZFR5 ? QStringLiteral(".zf5db") : QStringLiteral(".zb2db");
    const QString settingsFile = PxFindFile(location.BaseFolder, location.DatabaseName + extension);
    if (settingsFile.isEmpty())
        return false;
    const auto settings = ReadIni(settingsFile);
    const QString numbers = QStringLiteral("Medien-Nummern");
    TKassNrSettings& n = location.Numbers;
    n.Digits = settings->ReadInteger(numbers, QStringLiteral("Ziffern"), 3);
    n.LeadingZeros = settings->ReadBool(numbers, QStringLiteral("Vornullen"), true);
    n.Prefix = settings->ReadBool(numbers, QStringLiteral("Präfix"), true);
    n.Separator = settings->ReadString(numbers, QStringLiteral("Trenner"), QStringLiteral("-"));
    n.Length = settings->ReadInteger(numbers, QStringLiteral("Länge"), 2);
    n.Unique = settings->ReadBool(numbers, QStringLiteral("Eindeutig"), false);
    const QString display = QStringLiteral("Anzeige");
    location.TimeCodeFormat = settings->ReadInteger(display, QStringLiteral("Aufnahme-TimeCode"), 4);
    location.LengthFormat = settings->ReadInteger(display, QStringLiteral("Aufnahme-Länge"), 3);
    if (version == TSiblingVersion::ZBA2) {
        location.TimeCodeFormat = TimeCodeWithoutFrames(location.TimeCodeFormat);
        location.LengthFormat = TimeCodeWithoutFrames(location.LengthFormat);
    }
    return true;
}

} // namespace

int SiblingProductCode(TSiblingVersion version)
{
    switch (version) {
    case TSiblingVersion::ZFR4: return 3;
    case TSiblingVersion::ZFR5: return 4;
    case TSiblingVersion::ZBA1: return 5;
    default: return 6;
    }
}

QString SiblingShortName(TSiblingVersion version)
{
    switch (version) {
    case TSiblingVersion::ZFR4: return QStringLiteral("Filmregal 4");
    case TSiblingVersion::ZFR5: return QStringLiteral("Filmregal 5");
    case TSiblingVersion::ZBA1: return QStringLiteral("Bandarchiv 1");
    default: return QStringLiteral("Bandarchiv 2");
    }
}

TSiblingImport& SiblingImportOf(TSiblingVersion version)
{
    return version == TSiblingVersion::ZFR4 || version == TSiblingVersion::ZFR5 ? ImportZFR() : ImportZBA();
}

QString SiblingTablePrefix(TSiblingVersion version)
{
    switch (version) {
    case TSiblingVersion::ZFR4: return QStringLiteral("ZFR_");
    case TSiblingVersion::ZFR5: return QStringLiteral("ZFR5-");
    case TSiblingVersion::ZBA1: return QStringLiteral("ZBA_");
    default: return QStringLiteral("ZBA2-");
    }
}

QString SiblingInfoFileName(TSiblingVersion version)
{
    return version == TSiblingVersion::ZFR5 ? QStringLiteral("ZFR5_Main.inf") : QStringLiteral("ZBA2_Main.inf");
}

bool FindSiblingDatabase(TSiblingVersion version, TSiblingLocation& location)
{
    location = TSiblingLocation();
    const QString key = ProductRegKey(SiblingProductCode(version));
    if (!TRegistry(HKEY_LOCAL_MACHINE).KeyExists(key))
        return false;
    if (IsNewVersion(version))
        return ReadNewVersion(version, key, location);
    if (!TRegistry(HKEY_CURRENT_USER).KeyExists(key))
        return false;
    const TKeyReader machine(HKEY_LOCAL_MACHINE, key);
    location.DatabaseFolder = WindowsPathToLocal(machine.String(QStringLiteral("Datenbank"), QString()));
    ReadOldVersion(key, location);
    return !location.DatabaseFolder.isEmpty();
}

bool FindSiblingInto(TSiblingVersion version)
{
    TSiblingLocation location;
    if (!FindSiblingDatabase(version, location) || location.DatabaseFolder.isEmpty())
        return false;
    TSiblingImport& data = SiblingImportOf(version);
    data.DatabaseFolder = location.DatabaseFolder;
    data.DatabaseName = location.DatabaseName;
    data.BaseFolder = location.BaseFolder;
    data.PictureFolder = location.PictureFolder;
    data.Numbers = location.Numbers;
    data.TimeCodeFormat = location.TimeCodeFormat;
    data.LengthFormat = location.LengthFormat;
    return true;
}

int SetupSiblingEngine(TSiblingVersion version, const QString& databaseFolder)
{
    static const int limits[] = {1, 3, 1, 2};
    const int v = int(version);
    try {
        int counter = 0;
        return CheckDBKeywordGroups(databaseFolder, SiblingTablePrefix(version) + QStringLiteral("Kategorien"),
                                    limits[v], counter);
    } catch (...) {
        return 1;
    }
}
