#include "platform/paradox/ParadoxCipher.h"

// pxlib's block scramblers. They are exported by the library (0.6.8) but not declared in its
// public header; their use here is limited to buffers whose size this layer has checked.
extern "C" {
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long key, unsigned long blockSize,
                         unsigned long blockNumber);
void px_encrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long key, unsigned long blockSize,
                         unsigned long blockNumber);
void px_decrypt_mb_block(unsigned char* src, unsigned char* dest, unsigned long key, unsigned long blockSize);
void px_encrypt_mb_block(unsigned char* src, unsigned char* dest, unsigned long key, unsigned long blockSize);
}

namespace ParadoxCipher {

namespace {

template <typename F>
void Transform(QByteArray& block, F f)
{
    if (block.isEmpty())
        return;
    QByteArray out(block.size(), '\0');
    f(reinterpret_cast<unsigned char*>(block.data()), reinterpret_cast<unsigned char*>(out.data()),
      static_cast<unsigned long>(block.size()));
    block = out;
}

} // namespace

void DecryptDataBlock(QByteArray& block, std::uint32_t key, int blockNumber)
{
    Transform(block, [&](unsigned char* src, unsigned char* dest, unsigned long size) {
        px_decrypt_db_block(src, dest, key, size, static_cast<unsigned long>(blockNumber));
    });
}

void EncryptDataBlock(QByteArray& block, std::uint32_t key, int blockNumber)
{
    Transform(block, [&](unsigned char* src, unsigned char* dest, unsigned long size) {
        px_encrypt_db_block(src, dest, key, size, static_cast<unsigned long>(blockNumber));
    });
}

void DecryptBlobBlock(QByteArray& block, std::uint32_t key)
{
    Transform(block, [&](unsigned char* src, unsigned char* dest, unsigned long size) {
        px_decrypt_mb_block(src, dest, key, size);
    });
}

void EncryptBlobBlock(QByteArray& block, std::uint32_t key)
{
    Transform(block, [&](unsigned char* src, unsigned char* dest, unsigned long size) {
        px_encrypt_mb_block(src, dest, key, size);
    });
}

} // namespace ParadoxCipher
