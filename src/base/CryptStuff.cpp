#include "base/CryptStuff.h"

#include "platform/codepage/CodePage.h"
#include "platform/crypto/Crypto.h"

TCryptClass::TCryptClass(const QString& passPhrase)
{
    if (!passPhrase.isEmpty())
        FKey = Crypto::Md5(CodePage::ToCp1252(passPhrase));
}

TCryptClass::~TCryptClass()
{
    // The key does not outlive its use in memory.
    FKey.fill('\0');
}

bool TCryptClass::Decrypt(QByteArray& data) const
{
    return HasKey() && Crypto::Rc4(FKey, data);
}
