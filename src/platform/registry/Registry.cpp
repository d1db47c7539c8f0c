/*
 * Maps a tree of keys with typed values onto one INI file in memory: a key becomes a section named
 * by root and path, a value becomes text with a type prefix. All TRegistry objects share the one
 * store, so a change through one is visible to the others at once; an object itself holds only its
 * root, access and open path. Value methods need an open key first. Each change is followed by
 * Save, which writes the whole file.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/MemIniFile.h"

#include <QStandardPaths>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

// These prefixes are part of the file format and are matched with regard to case; a stored value
// with any other beginning has the type Unknown.
const QString StringPrefix = QStringLiteral("sz:");
const QString DwordPrefix = QStringLiteral("dword:");
const QString HexPrefix = QStringLiteral("hex:");

// An empty fileName stands for the default file; ini stays null until the first access.
struct TStore {
    QString fileName;
    std::unique_ptr<TMemIniFile> ini;
};

TStore& Store()
{
    static TStore store;
    return store;
}

QString DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/K+M Zandt/Registry.ini");
}

// Reads the file on first use and again after SetFileName has dropped the object, so a reference
// from here must not be kept across that call.
TMemIniFile& Ini()
{
    TStore& s = Store();
    if (!s.ini)
        s.ini = std::make_unique<TMemIniFile>(s.fileName.isEmpty() ? DefaultFileName() : s.fileName);
    return *s.ini;
}

// The result of UpdateFile is not passed on: True from a write method means that the value is in
// memory, not that it reached the disk.
void Save()
{
    Ini().UpdateFile();
}

QString RootName(TRegRoot root)
{
    return root == HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
}

// A key path without empty parts, parts joined by single backslashes.
QString Normalize(const QString& path)
{
    // "\Software\\App\" becomes "Software\App", and "\" becomes the empty path, which stands for
    // the root itself.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

// Expects a path that has been through Normalize, because the section name is built by plain
// joining.
QString SectionOf(TRegRoot root, const QString& path)
{
    return path.isEmpty() ? RootName(root) : RootName(root) + QLatin1Char('\\') + path;
}

// Text values may hold line breaks, which an INI line cannot.
QString Escape(const QString& text)
{
    // The percent sign must be escaped too, or Unescape would take a literal "%0A" in the text for
    // a line break. "5%" followed by a line feed is stored as "5%25%0A".
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '\r': out += QLatin1String("%0D"); break;
        case '\n': out += QLatin1String("%0A"); break;
        case 0: out += QLatin1String("%00"); break;
        default: out += ch;
        }
    }
    return out;
}

QString Unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "%" without two following characters that parse as hexadecimal is kept as it stands.
        // In "a%0Ab" the "%" at index 1 yields character 10, and the loop goes on at index 4.
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

void TRegistry::SetRootKey(TRegRoot root)
{
    // The open path is relative to the root, so it would point to a different key under the new
    // one.
    CloseKey();
    FRoot = root;
}

// With "Software\App" open, "Fonts" gives "Software\App\Fonts" and "\Fonts" gives "Fonts"; an
// empty key gives the open key itself.
QString TRegistry::Resolve(const QString& key) const
{
    if (key.startsWith(QLatin1Char('\\')) || !FOpen)
        return Normalize(key);
    return Normalize(FCurrent + QLatin1Char('\\') + key);
}

bool TRegistry::KeyExists(const QString& key) const
{
    const QString path = Resolve(key);
    if (path.isEmpty())
        return true;
    const QString section = SectionOf(FRoot, path);
    TMemIniFile& ini = Ini();
    if (ini.SectionExists(section))
        return true;
    // A key also exists when only a deeper one is stored. The closing backslash keeps "App2" from
    // counting as a child of "App".
    const QString prefix = section + QLatin1Char('\\');
    for (const QString& s : ini.ReadSections())
        if (s.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const QString path = Resolve(key);
    // The path is already resolved; the leading backslash stops KeyExists from appending it to the
    // open key a second time. On failure the previously open key stays open.
    if (!KeyExists(QLatin1Char('\\') + path)) {
        if (!canCreate || FAccess != KEY_ALL_ACCESS)
            return false;
        // A key is stored as an empty section until it gets values.
        Ini().EnsureSection(SectionOf(FRoot, path));
        Save();
    }
    FOpen = true;
    FCurrent = path;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    // The read access outlasts this call, even a failed one, so writes through this object answer
    // False until SetAccess restores full access.
    FAccess = KEY_READ;
    return OpenKey(key, false);
}

void TRegistry::CloseKey()
{
    FOpen = false;
    FCurrent.clear();
}

// Removes the key with everything below it; the root itself cannot be deleted.
bool TRegistry::DeleteKey(const QString& key)
{
    if (FAccess != KEY_ALL_ACCESS)
        return false;
    const QString path = Resolve(key);
    if (path.isEmpty() || !KeyExists(QLatin1Char('\\') + path))
        return false;
    const QString section = SectionOf(FRoot, path);
    const QString prefix = section + QLatin1Char('\\');
    TMemIniFile& ini = Ini();
    // ReadSections returns its own list, so erasing sections does not disturb the loop.
    for (const QString& s : ini.ReadSections())
        if (s.compare(section, Qt::CaseInsensitive) == 0 || s.startsWith(prefix, Qt::CaseInsensitive))
            ini.EraseSection(s);
    // This object must not stay on a key that has just been removed, whether it is the deleted key
    // or one below it.
    if (FOpen
        && (FCurrent.compare(path, Qt::CaseInsensitive) == 0
            || FCurrent.startsWith(path + QLatin1Char('\\'), Qt::CaseInsensitive)))
        CloseKey();
    Save();
    return true;
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    const QString prefix = SectionOf(FRoot, FOpen ? FCurrent : QString()) + QLatin1Char('\\');
    for (const QString& s : Ini().ReadSections()) {
        if (!s.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Only the first part below the open key counts: under "Software", the section for
        // "Software\App\Fonts" yields "App", even if "App" has no section. Several sections can
        // yield the same child, hence the check for known names.
        const QString child = s.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
        bool known = false;
        for (const QString& n : names)
            known = known || n.compare(child, Qt::CaseInsensitive) == 0;
        if (!child.isEmpty() && !known)
            names << child;
    }
    return names;
}

bool TRegistry::ValueExists(const QString& name) const
{
    return FOpen && Ini().ValueExists(SectionOf(FRoot, FCurrent), name);
}

TRegDataType TRegistry::GetDataType(const QString& name) const
{
    if (!ValueExists(name))
        return TRegDataType::Unknown;
    const QString raw = Ini().ReadString(SectionOf(FRoot, FCurrent), name, QString());
    if (raw.startsWith(StringPrefix))
        return TRegDataType::String;
    if (raw.startsWith(DwordPrefix))
        return TRegDataType::Integer;
    if (raw.startsWith(HexPrefix))
        return TRegDataType::Binary;
    return TRegDataType::Unknown;
}

QStringList TRegistry::GetValueNames() const
{
    return FOpen ? Ini().ReadSection(SectionOf(FRoot, FCurrent)) : QStringList();
}

bool TRegistry::ReadString(const QString& name, QString& value) const
{
    if (GetDataType(name) != TRegDataType::String)
        return false;
    value = Unescape(Ini().ReadString(SectionOf(FRoot, FCurrent), name, QString()).mid(StringPrefix.size()));
    return true;
}

bool TRegistry::ReadInteger(const QString& name, int& value) const
{
    if (GetDataType(name) != TRegDataType::Integer)
        return false;
    const QString digits = Ini().ReadString(SectionOf(FRoot, FCurrent), name, QString()).mid(DwordPrefix.size());
    bool ok = false;
    // Parsed as unsigned because negative numbers are stored as their bit pattern: "ffffffff" is
    // read as 4294967295 and becomes -1 by the cast.
    const uint bits = digits.toUInt(&ok, 16);
    if (!ok || digits.size() > 8)
        return false;
    value = static_cast<int>(bits);
    return true;
}

bool TRegistry::ReadBool(const QString& name, bool& value) const
{
    int number = 0;
    if (!ReadInteger(name, number))
        return false;
    value = number != 0;
    return true;
}

bool TRegistry::ReadBinary(const QString& name, QByteArray& value) const
{
    if (GetDataType(name) != TRegDataType::Binary)
        return false;
    const QString text = Ini().ReadString(SectionOf(FRoot, FCurrent), name, QString()).mid(HexPrefix.size());
    // Bytes are collected apart so that one bad part, such as "1ff", leaves the caller's value
    // untouched. Nothing after the prefix gives an empty array and True.
    QByteArray bytes;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint b = part.trimmed().toUInt(&ok, 16);
        if (!ok || b > 0xFF)
            return false;
        bytes.append(char(b));
    }
    value = bytes;
    return true;
}

bool TRegistry::ReadFloat(const QString& name, double& value) const
{
    QByteArray bytes;
    if (!ReadBinary(name, bytes) || bytes.size() != int(sizeof(double)))
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool TRegistry::WriteString(const QString& name, const QString& value)
{
    if (!CanWrite())
        return false;
    Ini().WriteString(SectionOf(FRoot, FCurrent), name, StringPrefix + Escape(value));
    Save();
    return true;
}

bool TRegistry::WriteInteger(const QString& name, int value)
{
    if (!CanWrite())
        return false;
    // The cast to unsigned gives negative numbers eight digits instead of a minus sign: 26 is
    // stored as "0000001a", -1 as "ffffffff".
    Ini().WriteString(SectionOf(FRoot, FCurrent), name,
                      DwordPrefix + QStringLiteral("%1").arg(static_cast<uint>(value), 8, 16, QLatin1Char('0')));
    Save();
    return true;
}

bool TRegistry::WriteBool(const QString& name, bool value)
{
    return WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::WriteBinary(const QString& name, const QByteArray& value)
{
    if (!CanWrite())
        return false;
    QStringList parts;
    // Where char is signed, bytes from 0x80 up would be negative without the cast.
    for (const char b : value)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0'));
    Ini().WriteString(SectionOf(FRoot, FCurrent), name, HexPrefix + parts.join(QLatin1Char(',')));
    Save();
    return true;
}

bool TRegistry::WriteFloat(const QString& name, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The fixed little-endian order keeps the file independent of the machine; 1.0 is stored as
    // "hex:00,00,00,00,00,00,f0,3f".
    QByteArray bytes(sizeof bits, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return WriteBinary(name, bytes);
}

bool TRegistry::DeleteValue(const QString& name)
{
    if (!CanWrite() || !ValueExists(name))
        return false;
    Ini().DeleteKey(SectionOf(FRoot, FCurrent), name);
    Save();
    return true;
}

namespace RegistryStore {

QString FileName()
{
    return Store().fileName.isEmpty() ? DefaultFileName() : Store().fileName;
}

void SetFileName(const QString& fileName)
{
    // The new file is read at the next access, not here. Open keys of existing objects stay open
    // and then apply to that file.
    Store().fileName = fileName;
    Store().ini.reset();
}

} // namespace RegistryStore
