// Any bytes as a block: the decoder must stay inside the block and the
// destination, whatever size the destination has.
#include <cstdint>
#include <cstring>
#include <vector>

#include "installer/package/block_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the destination: exact, with the reader's slack, or short.
  uint8_t mode = data[0] % 3;
  std::vector<uint8_t> block(data + 1, data + size);  // exact allocation so overreads are caught
  int64_t declared = velva::installer::BlockDecodedSize(block.data(), block.size());
  if (declared < 0 || declared > (1 << 20)) return 0;
  size_t capacity = size_t(declared) + (mode == 1 ? 8 : 0);
  if (mode == 2 && capacity > 0) capacity /= 2;
  std::vector<uint8_t> out(capacity);
  size_t n = velva::installer::DecodeBlock(block.data(), block.size(), out.data(), out.size());
  if (n != 0 && n != size_t(declared)) __builtin_trap();
  return 0;
}
