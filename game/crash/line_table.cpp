/*
 * Reads and writes the line table file, which maps code offsets to source lines. EncodeLineTable
 * sorts the rows and packs header, rows and NUL-ended names into one string. LineTable::Load
 * checks that image and keeps it whole. RowAt then decodes rows straight from the kept bytes, and
 * Find binary-searches them. A table that fails any check is left empty, so Find on it returns
 * false.
 */
#include "game/crash/line_table.h"

#include <algorithm>
#include <cstring>

namespace velva::game {
namespace {

constexpr char kMagic[4] = {'V', 'L', 'N', 'T'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 20;
constexpr size_t kRowBytes = 12;

// Appends the low byte first, so 513 (0x201) is written as 01 02 00 00.
void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetU32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  // Builds the value from the highest byte down, the reverse of PutU32; the caller must ensure at
  // + 4 fits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Splits the NUL-ended names; false unless exactly `count` fill the block.
bool SplitNames(std::string_view block, uint32_t count, std::vector<std::string_view>& names) {
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    size_t end = block.find('\0', at);
    if (end == std::string_view::npos) return false;
    names.push_back(block.substr(at, end - at));
    at = end + 1;
  }
  // Leftover bytes after the last expected name make the block invalid, as does a missing NUL.
  return at == block.size();
}

}  // namespace

std::string EncodeLineTable(LineTableData data) {
  std::stable_sort(data.rows.begin(), data.rows.end(),
                   [](const LineRow& a, const LineRow& b) { return a.offset < b.offset; });
  std::string names;
  // Each name is cut at its first NUL, so Load splits the block back into exactly files.size()
  // names.
  for (const std::string& file : data.files) names += file.substr(0, file.find('\0')) + '\0';
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(data.files.size()));
  PutU32(out, static_cast<uint32_t>(data.rows.size()));
  PutU32(out, static_cast<uint32_t>(names.size()));
  for (const LineRow& row : data.rows) {
    PutU32(out, row.offset);
    PutU32(out, row.line);
    PutU32(out, row.file);
  }
  return out + names;
}

bool LineTable::Load(std::string bytes) {
  bytes_.clear();
  rowCount_ = 0;
  names_.clear();
  // The state is cleared first, so any false return leaves an empty table.
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      GetU32(bytes, 4) != kVersion)
    return false;
  // The counts are widened to 64 bits so rows * kRowBytes cannot wrap before the size check.
  const uint64_t files = GetU32(bytes, 8), rows = GetU32(bytes, 12), nameBytes = GetU32(bytes, 16);
  // The size must match exactly: 2 rows and 10 name bytes need 20 + 24 + 10 = 54 bytes. After this
  // check every RowAt index below rows stays in bounds.
  if (kHeaderBytes + rows * kRowBytes + nameBytes != bytes.size()) return false;
  // The views are taken only after the move, so names_ points into bytes_ and not into the
  // moved-from argument.
  bytes_ = std::move(bytes);
  std::string_view view(bytes_);
  const size_t namesAt = kHeaderBytes + rows * kRowBytes;
  bool valid = SplitNames(view.substr(namesAt), static_cast<uint32_t>(files), names_);
  rowCount_ = rows;
  for (size_t i = 0; valid && i < rowCount_; ++i) {
    LineRow row = RowAt(i);
    // Every file index must name a split name, and offsets must not decrease, which Find's binary
    // search relies on.
    valid = row.file < names_.size() && (i == 0 || RowAt(i - 1).offset <= row.offset);
  }
  if (!valid) {
    bytes_.clear();
    rowCount_ = 0;
    names_.clear();
  }
  return valid;
}

LineRow LineTable::RowAt(size_t index) const {
  const size_t at = kHeaderBytes + index * kRowBytes;
  return LineRow{GetU32(bytes_, at), GetU32(bytes_, at + 4), GetU32(bytes_, at + 8)};
}

bool LineTable::Find(uint32_t offset, LineMatch& match) const {
  // The first row after `offset`, then one back.
  size_t low = 0, high = rowCount_;
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (RowAt(middle).offset <= offset) low = middle + 1;
    else high = middle;
  }
  if (low == 0) return false;
  LineRow row = RowAt(low - 1);
  if (row.line == 0) return false;
  match.line = row.line;
  match.file = std::string(names_[row.file]);
  return true;
}

}  // namespace velva::game
