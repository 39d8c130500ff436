// The file side of FastPreferences: records back to back, each
// key length, key with its zero byte, value length, value (lengths 32-bit LE).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "fast_preferences.h"
#include "platform/os/file_replacement.h"

namespace velva::game {

std::string TextUpToZero(const char* bytes, size_t size) {
  const void* zero = size ? std::memchr(bytes, 0, size) : nullptr;
  return std::string(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
}

namespace {

// Reads the record fields of one buffer; whatever lies past its end reads as zero.
class RecordReader {
 public:
  RecordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return pos_ >= size_; }
  size_t Size() const { return size_; }

  // A length field cut off by the end of the buffer counts as 0.
  uint32_t Length() {
    if (size_ - pos_ < 4) {
      pos_ = size_;
      return 0;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += 4;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }

  // The key text of a field of `length` bytes (up to its first zero byte).
  std::string Key(uint32_t length) {
    const size_t present = Take(length);
    return TextUpToZero(reinterpret_cast<const char*>(data_ + pos_ - present), present);
  }

  // `length` value bytes; those missing at the end of the buffer are zero.
  std::vector<uint8_t> Value(uint32_t length) {
    std::vector<uint8_t> value(length, 0);
    const size_t present = Take(length);
    if (present) std::memcpy(value.data(), data_ + pos_ - present, present);
    return value;
  }

 private:
  size_t Take(uint32_t length) {
    const size_t present = std::min<size_t>(length, size_ - pos_);
    pos_ += present;
    return present;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& bytes) {
  // Reserve the file's size so reading never holds more than the file itself.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    std::rewind(file);
  }
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return !std::ferror(file);
}

void AppendLength(std::vector<uint8_t>& out, size_t length) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

}  // namespace

bool FastPreferences::LoadBytes(const uint8_t* data, size_t size) {
  RecordReader reader(data, size);
  try {
    while (!reader.AtEnd()) {
      const uint32_t keyLength = reader.Length();
      // A length beyond the whole buffer cannot come from a file this size.
      if (keyLength == 0 || keyLength > reader.Size()) return false;
      std::string key = reader.Key(keyLength);
      const uint32_t valueLength = reader.Length();
      if (valueLength > reader.Size()) return false;
      if (!Store(std::move(key), reader.Value(valueLength))) return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool FastPreferences::LoadFile(const std::string& path) {
  // Folders, pipes and devices are no preferences files (and could block or lie about their size).
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<uint8_t> bytes;
  bool complete = false;
  try {
    complete = ReadWholeFile(file, bytes);
  } catch (const std::bad_alloc&) {
    complete = false;
  }
  std::fclose(file);
  // What could be read is still taken in.
  const bool loaded = LoadBytes(bytes.data(), bytes.size());
  return complete && loaded;
}

std::vector<uint8_t> FastPreferences::FileBytes() const {
  std::vector<uint8_t> out;
  for (const PreferenceEntry& entry : entries_) {
    AppendLength(out, entry.key.size() + 1);
    out.insert(out.end(), entry.key.c_str(), entry.key.c_str() + entry.key.size() + 1);
    AppendLength(out, entry.value.size());
    out.insert(out.end(), entry.value.begin(), entry.value.end());
  }
  return out;
}

bool FastPreferences::SaveFile(const std::string& path) const {
  std::vector<uint8_t> bytes;
  try {
    bytes = FileBytes();
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The old file is replaced only by a complete new one that has reached the
  // disk; "<path>.tmp" is its temporary name, a leftover of it is replaced.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return os::ReplaceFile(path, text, os::NewFileAccess::Default, os::TemporaryName::Beside);
}

}  // namespace velva::game
