#pragma once
// The hash and the stream cipher of the gallery's picture containers: MD5 (through Qt) and RC4
// (through Nettle). Both are fixed by their standards; neither is a protection worth the name
// today, and the program uses them only to read what the server sends.
#include <QByteArray>
#include <QByteArrayView>

namespace Crypto {

// The 16 bytes of the MD5 digest.
QByteArray Md5(QByteArrayView data);
// Encrypts or decrypts (the same operation) the data in place with RC4 under the key (1 to 256
// bytes). False for a key of another length.
bool Rc4(QByteArrayView key, QByteArray& data);

} // namespace Crypto
