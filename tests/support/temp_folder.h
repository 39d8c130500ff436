// Test helper: a fresh private folder under the system's temporary folder,
// removed with everything in it when the test ends, and whole-file reading
// and writing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/os/folders.h"
#include "platform/os/random_bytes.h"
#include "platform/os/special_folders.h"

namespace velva::testing {

// Truncates any earlier content and writes the bytes unchanged; a failed open or write is not
// reported.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A missing or unreadable file reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "velva_test_") {
    std::string base = os::SystemFolderPath(os::SystemFolder::Temp);
    // Up to 16 tries, each with a 64-bit random suffix printed as 16 hex digits (r = 0x1f gives
    // "000000000000001f"); the first folder created wins, and path_ stays empty when every try
    // fails.
    for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
      uint64_t r = 0;
      os::FillRandomBytes(&r, sizeof r);
      char suffix[20];
      std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(r));
      if (os::CreatePrivateFolder(base + prefix + suffix)) path_ = base + prefix + suffix;
    }
  }
  // Removes the tree only when a folder was made.
  ~TempFolder() {
    if (!path_.empty()) os::RemoveFolderTree(path_.string());
  }
  // No copies, so the tree is removed exactly once.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace velva::testing
