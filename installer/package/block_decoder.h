// Decoder of the compressed blocks inside install packages: the 10-byte "JC"
// header (magic, decoded size, checksum) and the bit stream behind it.
// Blocks are outside input: the decoder never reads or writes out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velva::installer {

inline constexpr size_t kBlockHeaderSize = 10;

// Decoded size stored in a block header, or -1 when the block is shorter than
// a header or does not start with "JC".
int64_t BlockDecodedSize(const uint8_t* block, size_t blockSize);

// Checksum of decoded data as stored in block headers; data shorter than
// 4 bytes has the checksum 0.
uint32_t BlockChecksum(const uint8_t* data, size_t size);

// Decodes one block of blockSize bytes into dst, which holds dstCapacity bytes.
// Returns the number of bytes produced, which always equals the decoded size of
// the header. Returns 0 when the magic is wrong, the stored checksum (when not 0)
// does not match, or the stream is damaged: it would read past the block,
// refer to bytes before the start, produce more or fewer bytes than the header
// says, or not fit into dst.
size_t DecodeBlock(const uint8_t* block, size_t blockSize, uint8_t* dst, size_t dstCapacity);

}  // namespace velva::installer
