// Encoder of "JC" blocks: a parser that weighs the exact bit cost of every
// token choice (literals, zero bytes, one-byte copies, short matches, reuse of
// the last distance, long matches, raw runs) over hash-chain match candidates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velva::pack {

struct EncoderOptions {
  int chainDepth = 24;    // candidates examined per position
  int niceLength = 48;   // a match this long is taken without further search
};

// Compresses size bytes into one complete block (header, checksum, bit stream).
// Never fails; the result may be larger than the input for incompressible data.
std::vector<uint8_t> EncodeBlock(const uint8_t* data, size_t size, const EncoderOptions& options = {});

}  // namespace velva::pack
