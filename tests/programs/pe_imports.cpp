#include "tests/programs/pe_imports.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace velva::testing {

namespace {

constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kDelayImportDirectory = 13;

class PeFile {
 public:
  explicit PeFile(std::string bytes) : bytes_(std::move(bytes)) {}

  // The section table and data directories; false (with `error`) when the
  // headers are cut short or are not those of a PE file.
  bool ReadHeaders(std::string& error) {
    const uint32_t pe = U32(0x3C);
    if (U16(0) != 0x5A4D || U32(pe) != 0x00004550) return Fail(error, "no PE signature");
    const uint32_t coff = pe + 4;
    sections_ = U16(coff + 2);
    const uint32_t optional = coff + 20;
    const uint16_t magic = U16(optional);
    if (magic != 0x20B && magic != 0x10B) return Fail(error, "unknown optional header");
    directoryCount_ = U32(optional + (magic == 0x20B ? 108 : 92));
    directories_ = optional + (magic == 0x20B ? 112 : 96);
    sectionTable_ = optional + U16(coff + 16);
    return !broken_ || Fail(error, "headers cut short");
  }

  // The file offset of a relative virtual address; 0 when no section holds it.
  uint32_t Offset(uint32_t rva) {
    for (uint32_t i = 0; i < sections_; ++i) {
      const uint32_t entry = sectionTable_ + i * 40;
      const uint32_t start = U32(entry + 12);
      const uint32_t size = U32(entry + 8) != 0 ? U32(entry + 8) : U32(entry + 16);  // in memory, else in the file
      if (rva >= start && rva - start < size) return U32(entry + 20) + (rva - start);
    }
    return 0;
  }

  // The file offset of data directory `index`; 0 when the file has none.
  uint32_t Directory(uint32_t index) {
    if (index >= directoryCount_ || U32(directories_ + index * 8) == 0) return 0;
    return Offset(U32(directories_ + index * 8));
  }

  std::string Text(uint32_t offset) {
    std::string text;
    while (offset < bytes_.size() && bytes_[offset] != '\0' && text.size() < 256) text += bytes_[offset++];
    return text;
  }

  uint16_t U16(uint64_t at) { return uint16_t(Byte(at) | Byte(at + 1) << 8); }
  uint32_t U32(uint64_t at) { return uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16; }
  bool Broken() const { return broken_; }

 private:
  uint32_t Byte(uint64_t at) {
    if (at >= bytes_.size()) {
      broken_ = true;
      return 0;
    }
    return uint8_t(bytes_[at]);
  }
  static bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
  }

  std::string bytes_;
  bool broken_ = false;
  uint32_t sections_ = 0, sectionTable_ = 0, directories_ = 0, directoryCount_ = 0;
};

// The library names of a table of descriptors, `size` bytes each with the
// name's address at `nameField`, ended by a descriptor of zeros.
void ReadTable(PeFile& file, uint32_t table, uint32_t size, uint32_t nameField, PeImports& out) {
  for (uint32_t entry = table; table != 0 && !file.Broken(); entry += size) {
    const uint32_t name = file.U32(entry + nameField);
    if (name == 0) return;
    const uint32_t at = file.Offset(name);
    if (at == 0) {
      out.error = "library name outside every section";
      return;
    }
    out.libraries.push_back(file.Text(at));
  }
}

}  // namespace

PeImports ReadPeImports(const std::string& path) {
  PeImports imports;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    imports.error = "cannot open " + path;
    return imports;
  }
  PeFile file({std::istreambuf_iterator<char>(in), {}});
  if (!file.ReadHeaders(imports.error)) return imports;
  ReadTable(file, file.Directory(kImportDirectory), 20, 12, imports);
  ReadTable(file, file.Directory(kDelayImportDirectory), 32, 4, imports);
  if (file.Broken() && imports.error.empty()) imports.error = "import table cut short";
  return imports;
}

}  // namespace velva::testing
