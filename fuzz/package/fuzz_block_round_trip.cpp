// Any bytes through the encoder and back through the installer's decoder must
// come out unchanged.
#include <cstdint>
#include <cstring>
#include <vector>

#include "installer/package/block_decoder.h"
#include "tools/pack/block_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> block = velva::pack::EncodeBlock(data, size);
  std::vector<uint8_t> out(size + 8);
  size_t n = velva::installer::DecodeBlock(block.data(), block.size(), out.data(), out.size());
  if (size > 0 && (n != size || std::memcmp(out.data(), data, size) != 0)) __builtin_trap();
  return 0;
}
