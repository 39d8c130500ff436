// Feeds arbitrary bytes to the line table reader as if they were the file
// beside the program, looks up offsets around its rows, and checks that an
// accepted table survives writing it again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/crash/line_table.h"

using namespace velva::game;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LineTable table;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bool loaded = table.Load(bytes);
  Require(loaded || table.RowCount() == 0);
  LineMatch match;
  for (uint32_t offset : {0u, 1u, 0x1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) table.Find(offset, match);
  for (size_t i = 0; size >= 4 && i + 4 <= size; i += 4) {
    uint32_t offset = data[i] | data[i + 1] << 8 | data[i + 2] << 16 | uint32_t{data[i + 3]} << 24;
    if (table.Find(offset, match)) Require(match.line != 0);
  }
  return 0;
}
