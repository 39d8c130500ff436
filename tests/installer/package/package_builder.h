// Test helper: carriers built entry by entry, including ones no correct
// builder would write, and the file helpers extraction tests use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/package_format.h"
#include "tests/support/temp_folder.h"

namespace velva::installer::testing {

struct RawEntry {
  std::string name;
  uint32_t kind = kKindFile;
  std::string data;         // stored bytes
  int32_t size = -1;        // -1: data size
  uint64_t lastWrite = kFileTimeUnixEpoch + 1'000'000'000LL * kTicksPerSecond;  // 2001-09-09
  uint64_t creation = 0;  // 0: the same as lastWrite
};

inline std::string Directory(const std::vector<RawEntry>& entries, uint32_t firstOffset) {
  std::string dir;
  AppendLe32(dir, uint32_t(entries.size()));
  uint32_t offset = firstOffset;
  for (const RawEntry& e : entries) {
    dir += e.name;
    dir.push_back('\0');
    AppendLe32(dir, e.kind);
    AppendLe32(dir, uint32_t(e.size < 0 ? int32_t(e.data.size()) : e.size));
    AppendLe32(dir, uint32_t(e.data.size()));
    AppendLe32(dir, offset);
    AppendLe64(dir, e.creation != 0 ? e.creation : e.lastWrite);
    AppendLe64(dir, e.lastWrite);
    offset += uint32_t(e.data.size());
  }
  return dir;
}

// prefix + data of every entry + directory (stored plainly, or the given
// block when not empty) + trailer.
inline std::string Carrier(const std::vector<RawEntry>& entries, const std::string& prefix = "",
                           const std::string& directoryBlock = "") {
  std::string out = prefix;
  for (const RawEntry& e : entries) out += e.data;
  std::string dir = Directory(entries, uint32_t(prefix.size()));
  out += directoryBlock.empty() ? dir : directoryBlock;
  AppendLe32(out, uint32_t(dir.size()));
  AppendLe32(out, uint32_t(directoryBlock.empty() ? dir.size() : directoryBlock.size()));
  AppendLe32(out, uint32_t(prefix.size()));
  out.append("Pack", 4);
  return out;
}

using velva::testing::ReadFile;
using velva::testing::TempFolder;
using velva::testing::WriteFile;

}  // namespace velva::installer::testing
