#pragma once
// The key of the gallery's picture containers: the MD5 digest of the pass phrase's bytes
// (Windows-1252) as a 128-bit RC4 key. The pass phrase is a setting; it is never written to a
// log or shown.
#include <QByteArray>
#include <QString>

class TCryptClass {
public:
    explicit TCryptClass(const QString& passPhrase);
    ~TCryptClass();
    TCryptClass(const TCryptClass&) = delete;
    TCryptClass& operator=(const TCryptClass&) = delete;

    // Whether a key could be made (an empty pass phrase gives none).
    bool HasKey() const { return !FKey.isEmpty(); }
    // Decrypts (or encrypts: RC4 is its own inverse) the whole buffer in place as one stream.
    // False without a key.
    bool Decrypt(QByteArray& data) const;
    bool Encrypt(QByteArray& data) const { return Decrypt(data); }

private:
    QByteArray FKey;
};
