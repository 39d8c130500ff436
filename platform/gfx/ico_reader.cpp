#include "platform/gfx/ico_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velva::gfx {
namespace {

constexpr size_t kDirectoryHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

struct IconEntry {
  int size = 0;        // the larger side as the directory gives it (0 there means 256)
  int depth = 0;       // bits per pixel: from the DIB header, 32 for PNG
  std::span<const uint8_t> data;
  bool png = false;
};

size_t EntryCount(std::span<const uint8_t> bytes) {
  if (bytes.size() < kDirectoryHeaderSize || U16(&bytes[0]) != 0) return 0;
  const uint16_t type = U16(&bytes[2]);  // 1 icon, 2 cursor
  const size_t count = U16(&bytes[4]);
  if ((type != 1 && type != 2) || count == 0) return 0;
  return count * kEntrySize <= bytes.size() - kDirectoryHeaderSize ? count : 0;
}

// Entries whose data lies inside the file; the rest are left out.
std::vector<IconEntry> ReadEntries(std::span<const uint8_t> bytes) {
  std::vector<IconEntry> entries;
  const size_t count = EntryCount(bytes);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = &bytes[kDirectoryHeaderSize + i * kEntrySize];
    const size_t length = U32(e + 8), offset = U32(e + 12);
    if (offset > bytes.size() || length > bytes.size() - offset || length < 8) continue;
    IconEntry entry;
    entry.size = std::max(e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1]);
    entry.data = bytes.subspan(offset, length);
    entry.png = std::memcmp(entry.data.data(), kPngSignature, sizeof kPngSignature) == 0;
    entry.depth = entry.png ? 32 : U16(e + 6);
    if (!entry.png && length >= 16) entry.depth = U16(&entry.data[14]);
    entries.push_back(entry);
  }
  return entries;
}

// Sort key: exact size, then larger sizes from the nearest up, then smaller
// ones from the nearest down; within a size the deeper colour first.
bool Better(const IconEntry& a, const IconEntry& b, int wanted) {
  auto rank = [wanted](const IconEntry& e) {
    if (e.size == wanted) return 0;
    return e.size > wanted ? e.size - wanted : 100000 + (wanted - e.size);
  };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  return a.depth > b.depth;
}

}  // namespace

bool IsIconFile(std::span<const uint8_t> bytes) { return EntryCount(bytes) > 0; }

Image* DecodeIco(std::span<const uint8_t> file, int wanted, std::string* error) {
  std::vector<IconEntry> entries = ReadEntries(file);
  if (entries.empty()) {
    if (error) *error = "not an icon file, or no entry inside it";
    return nullptr;
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [wanted](const IconEntry& a, const IconEntry& b) { return Better(a, b, wanted); });
  const size_t tries = std::min(entries.size(), kMaxIconEntriesTried);
  for (size_t i = 0; i < tries; ++i) {
    const IconEntry& entry = entries[i];
    Image* image = entry.png ? DecodePng(entry.data.data(), entry.data.size())
                             : DecodeIconDib(entry.data, error);
    if (image) return image;
    if (entry.png && error) *error = "icon entry holds a damaged PNG";
  }
  return nullptr;
}

}  // namespace velva::gfx
