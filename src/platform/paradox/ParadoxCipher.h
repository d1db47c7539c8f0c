#pragma once
// The scrambling of encrypted Paradox tables, as pxlib implements it: data blocks are scrambled
// with the table's checksum (the header's encryption value) and their block number, blob blocks
// with the checksum alone, each 4 kB blob block on its own. Reading needs no password.
//
// These are pure functions on a buffer of the size given; they read and write exactly that
// buffer. The encrypting halves serve the test fixtures, which store scrambled blob files that
// pxlib's writer does not make.
#include <QByteArray>

#include <cstdint>

namespace ParadoxCipher {

// A data block (blockNumber counted from 1, as in the block chain).
void DecryptDataBlock(QByteArray& block, std::uint32_t key, int blockNumber);
void EncryptDataBlock(QByteArray& block, std::uint32_t key, int blockNumber);

// A 4 kB block of a blob file.
void DecryptBlobBlock(QByteArray& block, std::uint32_t key);
void EncryptBlobBlock(QByteArray& block, std::uint32_t key);

} // namespace ParadoxCipher
