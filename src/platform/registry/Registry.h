#pragma once
// The settings registry of the program: keys below two roots (the current user's and the
// machine's), each key holding named values of three kinds (text, 32-bit integer, bytes).
//
// The keys live in one INI file in the user's configuration folder ("Registry.ini" in
// "K+M Zandt"), one section per key ("HKEY_CURRENT_USER\Software\...") with typed values
// ("dword:0000001a", "sz:text", "hex:01,02"). Names of keys and values are compared without
// regard to letter case. Nothing here raises: a failed open or read answers False and leaves
// the result alone; a write that cannot reach the disk stays in memory for the run and is
// reported once (WriteProblem.h).
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TRegRoot { CurrentUser, LocalMachine };
inline constexpr TRegRoot HKEY_CURRENT_USER = TRegRoot::CurrentUser;
inline constexpr TRegRoot HKEY_LOCAL_MACHINE = TRegRoot::LocalMachine;

enum class TRegAccess { AllAccess, Read };
inline constexpr TRegAccess KEY_ALL_ACCESS = TRegAccess::AllAccess;
inline constexpr TRegAccess KEY_READ = TRegAccess::Read;

enum class TRegDataType { Unknown, String, Integer, Binary };

class TRegistry {
public:
    explicit TRegistry(TRegRoot root = HKEY_CURRENT_USER) : FRoot(root) {}

    TRegRoot RootKey() const { return FRoot; }
    // Changing the root closes the open key.
    void SetRootKey(TRegRoot root);
    TRegAccess Access() const { return FAccess; }
    void SetAccess(TRegAccess access) { FAccess = access; }

    // Opens a key. A key beginning with "\" is taken from the root, any other below the open
    // key. With canCreate (and full access) a missing key is created.
    bool OpenKey(const QString& key, bool canCreate);
    // Sets the access to reading and opens an existing key.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    // The open key's path below the root, without leading backslash; empty when none is open.
    const QString& CurrentPath() const { return FCurrent; }
    bool HasCurrentKey() const { return FOpen; }

    bool KeyExists(const QString& key) const;
    bool DeleteKey(const QString& key);
    QStringList GetKeyNames() const;

    // Values of the open key.
    bool ValueExists(const QString& name) const;
    TRegDataType GetDataType(const QString& name) const;
    QStringList GetValueNames() const;
    bool ReadString(const QString& name, QString& value) const;
    bool ReadInteger(const QString& name, int& value) const;
    bool ReadBool(const QString& name, bool& value) const;    // an integer, non-zero is True
    bool ReadFloat(const QString& name, double& value) const; // 8 bytes
    bool ReadBinary(const QString& name, QByteArray& value) const;
    bool WriteString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, int value);
    bool WriteBool(const QString& name, bool value);
    bool WriteFloat(const QString& name, double value);
    bool WriteBinary(const QString& name, const QByteArray& value);
    bool DeleteValue(const QString& name);

private:
    QString Resolve(const QString& key) const;
    bool CanWrite() const { return FOpen && FAccess == KEY_ALL_ACCESS; }

    TRegRoot FRoot;
    TRegAccess FAccess = KEY_ALL_ACCESS;
    bool FOpen = false;
    QString FCurrent;
};

namespace RegistryStore {

// The file that holds the keys (by default "Registry.ini" in the maker's folder of the
// user's configuration folder).
QString FileName();
// Uses another file (and reads it); an empty name returns to the default.
void SetFileName(const QString& fileName);

} // namespace RegistryStore
