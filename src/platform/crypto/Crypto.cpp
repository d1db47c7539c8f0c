#include "platform/crypto/Crypto.h"

#include <QCryptographicHash>

#include <nettle/arcfour.h>

namespace Crypto {

QByteArray Md5(QByteArrayView data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

bool Rc4(QByteArrayView key, QByteArray& data)
{
    if (key.size() < ARCFOUR_MIN_KEY_SIZE || key.size() > ARCFOUR_MAX_KEY_SIZE)
        return false;
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, size_t(key.size()), reinterpret_cast<const uint8_t*>(key.data()));
    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    arcfour_crypt(&ctx, size_t(data.size()), bytes, bytes);
    return true;
}

} // namespace Crypto
