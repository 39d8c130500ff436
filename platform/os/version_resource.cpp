/*
 * Pulls the version resource out of a Windows program image and reads values from it. A ByteSource
 * gives bounds-checked reads from memory or from a file. PeReader goes from the MZ header through
 * the PE and optional headers to the resource directory's address and the section table, then down
 * three directory levels to the data entry, and copies the resource bytes. VersionResource::Parse
 * keeps those bytes once their root node is VS_VERSION_INFO, and FirstTranslation and FindString
 * parse the node tree afresh on each call. The first failure leaves its message in
 * PeReader::Error, which FromSource hands on.
 */
#include "platform/os/version_resource.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace velva::os {
namespace {

constexpr uint16_t kResourceTypeVersion = 16;  // RT_VERSION
constexpr uint32_t kMaxSections = 96;          // the system loader's limit
constexpr size_t kDosHeaderSize = 64;
constexpr size_t kFileHeaderSize = 24;         // "PE\0\0" and the COFF header
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kDirectoryHeaderSize = 16;
constexpr size_t kDirectoryEntrySize = 8;
constexpr size_t kDataEntrySize = 16;
constexpr size_t kNodeHeaderSize = 6;          // wLength, wValueLength, wType
constexpr size_t kMaxKeyChars = 256;
constexpr uint32_t kHighBit = 0x80000000u;

// Little-endian: U16 of the bytes {0x34, 0x12} is 0x1234, and U32 joins two such halves, low half
// first.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

// Random access to the image's bytes, in memory or in a file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills `out` with `size` bytes at `offset`; false unless all lie inside the source.
  virtual bool Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) override {
    // Testing offset first keeps bytes_.size() - offset from wrapping, so offset + size never
    // passes the end.
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    out.assign(bytes_.begin() + static_cast<ptrdiff_t>(offset),
               bytes_.begin() + static_cast<ptrdiff_t>(offset + size));
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const std::string& path) : in_(path, std::ios::binary) {
    if (in_ && in_.seekg(0, std::ios::end)) {
      const std::streamoff end = in_.tellg();
      size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
  }
  bool Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) override {
    if (!in_ || offset > size_ || size > size_ - offset) return false;
    out.resize(size);
    // An earlier short read leaves eof or fail set, which would make this seek and read do
    // nothing. Clearing first makes each Read independent of the one before.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    return static_cast<size_t>(in_.gcount()) == size;
  }

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
};

struct Section {
  uint32_t virtualAddress = 0;
  uint32_t rawSize = 0;
  uint32_t rawOffset = 0;
};

struct DirectoryEntry {
  bool named = false;     // identified by a name string rather than a number
  uint16_t id = 0;        // the number when not named
  bool subdirectory = false;
  uint32_t offset = 0;    // from the start of the resource directory
};

// Walks headers, section table and resource directory of one image.
class PeReader {
 public:
  explicit PeReader(ByteSource& source) : source_(source) {}
  std::optional<std::vector<uint8_t>> VersionBytes();
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const char* why) {
    error_ = why;
    return false;
  }
  bool ReadHeaders();
  bool ReadSections(uint64_t tableOffset, uint32_t count);
  bool ReadAtRva(uint64_t rva, size_t size, std::vector<uint8_t>& out);
  bool ReadDirectory(uint32_t offset, std::vector<DirectoryEntry>& entries);
  bool FindVersionDataEntry(uint32_t& dataOffset);

  ByteSource& source_;
  std::vector<Section> sections_;
  uint32_t resourceRva_ = 0;
  std::string error_;
};

bool PeReader::ReadHeaders() {
  std::vector<uint8_t> b;
  // The 64-byte DOS header must start with MZ, and its 32-bit field at 0x3C gives the PE header's
  // offset.
  if (!source_.Read(0, kDosHeaderSize, b) || b[0] != 'M' || b[1] != 'Z')
    return Fail("not a Windows program file (no MZ header)");
  const uint64_t peOffset = U32(&b[0x3C]);
  if (!source_.Read(peOffset, kFileHeaderSize, b) || std::memcmp(b.data(), "PE\0\0", 4) != 0)
    return Fail("no PE header");
  // In the COFF header after the 4-byte signature, the section count sits at byte 6 and the
  // optional header's size at byte 20.
  const uint32_t sectionCount = U16(&b[6]);
  const size_t optionalSize = U16(&b[20]);
  if (sectionCount == 0 || sectionCount > kMaxSections) return Fail("bad section count");
  const uint64_t optionalOffset = peOffset + kFileHeaderSize;
  // An optionalSize of 0 reads nothing and succeeds, and the size test then rejects it.
  if (!source_.Read(optionalOffset, optionalSize, b) || optionalSize < 2)
    return Fail("optional header outside the file");
  const uint16_t magic = U16(b.data());
  if (magic != 0x10B && magic != 0x20B) return Fail("unknown optional header");
  const size_t countAt = magic == 0x10B ? 92 : 108;  // NumberOfRvaAndSizes
  // Each data-directory entry is 8 bytes (address, size). For the 0x10B layout the resource entry
  // is at 92 + 4 + 16 = 112, so the header must hold 120 bytes. A count below 3 means there is no
  // resource entry.
  const size_t resourceAt = countAt + 4 + 2 * 8;      // data directory 2: resources
  if (optionalSize < resourceAt + 8 || U32(&b[countAt]) < 3) return Fail("no resource directory");
  resourceRva_ = U32(&b[resourceAt]);
  if (resourceRva_ == 0) return Fail("no resources");
  // The section table follows the optional header directly, so the declared size, not the
  // layout's, gives the table's offset.
  return ReadSections(optionalOffset + optionalSize, sectionCount);
}

bool PeReader::ReadSections(uint64_t tableOffset, uint32_t count) {
  std::vector<uint8_t> b;
  // count is at most 96, so the table is at most 3840 bytes.
  if (!source_.Read(tableOffset, count * kSectionHeaderSize, b))
    return Fail("section table outside the file");
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* s = &b[i * kSectionHeaderSize];
    // From each 40-byte header: the virtual address at 12, the raw data's size at 16 and its file
    // offset at 20.
    sections_.push_back({U32(s + 12), U32(s + 16), U32(s + 20)});
  }
  return true;
}

// Reads `size` bytes at a relative virtual address; they must lie in the file
// data of one section.
bool PeReader::ReadAtRva(uint64_t rva, size_t size, std::vector<uint8_t>& out) {
  // The first section whose raw data holds the whole range is used. A range that runs past one
  // section's file data is not joined from the next, and a failed read is returned without trying
  // further sections.
  for (const Section& s : sections_) {
    if (rva < s.virtualAddress) continue;
    const uint64_t inside = rva - s.virtualAddress;
    if (inside > s.rawSize || size > s.rawSize - inside) continue;
    return source_.Read(s.rawOffset + inside, size, out);
  }
  return false;
}

bool PeReader::ReadDirectory(uint32_t offset, std::vector<DirectoryEntry>& entries) {
  const uint64_t rva = uint64_t{resourceRva_} + offset;
  std::vector<uint8_t> b;
  if (!ReadAtRva(rva, kDirectoryHeaderSize, b)) return Fail("resource directory outside the file");
  // The named and numbered counts are added, and all entries are read as one run of up to 131070
  // eight-byte records.
  const size_t count = size_t{U16(&b[12])} + U16(&b[14]);
  if (!ReadAtRva(rva + kDirectoryHeaderSize, count * kDirectoryEntrySize, b))
    return Fail("resource directory entries outside the file");
  entries.clear();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t name = U32(&b[i * kDirectoryEntrySize]);
    const uint32_t data = U32(&b[i * kDirectoryEntrySize + 4]);
    // The high bit of the first word marks a named entry, whose low bits are then not a number.
    // The high bit of the second word marks a sub-directory, and its other bits are the offset in
    // either case.
    entries.push_back({(name & kHighBit) != 0, static_cast<uint16_t>(name & 0xFFFF),
                       (data & kHighBit) != 0, data & ~kHighBit});
  }
  return true;
}

// Type 16, then its first name, then that name's first language.
bool PeReader::FindVersionDataEntry(uint32_t& dataOffset) {
  std::vector<DirectoryEntry> entries;
  if (!ReadDirectory(0, entries)) return false;
  auto type = std::find_if(entries.begin(), entries.end(), [](const DirectoryEntry& e) {
    return !e.named && e.id == kResourceTypeVersion && e.subdirectory;
  });
  if (type == entries.end()) return Fail("no version resource");
  // type->offset is copied into the call before ReadDirectory clears entries, so reusing the
  // vector keeps the offset intact.
  if (!ReadDirectory(type->offset, entries)) return false;
  // At the second level the first sub-directory is taken, whether named or numbered.
  auto name = std::find_if(entries.begin(), entries.end(),
                           [](const DirectoryEntry& e) { return e.subdirectory; });
  if (name == entries.end()) return Fail("version resource without a name");
  if (!ReadDirectory(name->offset, entries)) return false;
  // At the third level the entry that is not a sub-directory points at the 16-byte data entry, not
  // at the resource itself.
  auto language = std::find_if(entries.begin(), entries.end(),
                               [](const DirectoryEntry& e) { return !e.subdirectory; });
  if (language == entries.end()) return Fail("version resource without a language");
  dataOffset = language->offset;
  return true;
}

std::optional<std::vector<uint8_t>> PeReader::VersionBytes() {
  uint32_t dataOffset = 0;
  if (!ReadHeaders() || !FindVersionDataEntry(dataOffset)) return std::nullopt;
  std::vector<uint8_t> b;
  // The data entry holds the resource's address in the image, not an offset from the resource
  // directory, and then its size.
  if (!ReadAtRva(uint64_t{resourceRva_} + dataOffset, kDataEntrySize, b)) {
    Fail("resource data entry outside the file");
    return std::nullopt;
  }
  const uint32_t dataRva = U32(&b[0]);
  const uint32_t size = U32(&b[4]);
  if (size == 0 || size > kMaxVersionResourceSize) {
    Fail(size == 0 ? "empty version resource" : "version resource larger than 32767 bytes");
    return std::nullopt;
  }
  // b now receives the resource itself, replacing the data-entry bytes it held.
  if (!ReadAtRva(dataRva, size, b)) {
    Fail("version resource outside the file");
    return std::nullopt;
  }
  return b;
}

// One node of the VS_VERSIONINFO tree; offsets are into the resource bytes.
struct Node {
  // One past the node's last byte, from its wLength field.
  size_t end = 0;
  uint16_t valueLength = 0;  // characters for text values, bytes otherwise
  uint16_t type = 0;         // 1 text, 0 binary
  std::u16string key;
  size_t valueBegin = 0;
  size_t childrenBegin = 0;
};

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// The node at `begin`, which must end by `limit`; nothing when malformed.
std::optional<Node> ReadNode(std::span<const uint8_t> b, size_t begin, size_t limit) {
  // Checking begin against limit first keeps limit - begin from wrapping.
  if (begin > limit || limit - begin < kNodeHeaderSize) return std::nullopt;
  Node n;
  const size_t length = U16(&b[begin]);
  // A length below the 6-byte header would stall the walk over siblings, and one past limit would
  // reach beyond the parent.
  if (length < kNodeHeaderSize || length > limit - begin) return std::nullopt;
  n.end = begin + length;
  n.valueLength = U16(&b[begin + 2]);
  n.type = U16(&b[begin + 4]);
  size_t pos = begin + kNodeHeaderSize;
  for (;;) {
    // The key is NUL-terminated UTF-16 that must end inside the node, and keys over 256 characters
    // are refused.
    if (n.end - pos < 2 || n.key.size() > kMaxKeyChars) return std::nullopt;
    const char16_t c = U16(&b[pos]);
    pos += 2;
    if (c == 0) break;
    n.key += c;
  }
  n.valueBegin = std::min(Align4(pos), n.end);
  const size_t valueBytes = n.type == 1 ? size_t{n.valueLength} * 2 : n.valueLength;
  // Example: a node at 0 with the key "Ab" has its NUL end at 12, so the value starts at 12. A
  // text value of 3 characters is 6 bytes, ending at 18, so the children start at 20. A
  // valueLength that reaches past the node is cut at end.
  n.childrenBegin = std::min(Align4(n.valueBegin + std::min(valueBytes, n.end - n.valueBegin)), n.end);
  return n;
}

bool KeyEquals(const std::u16string& key, std::string_view ascii) {
  if (key.size() != ascii.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    // Only a-z are raised on both sides, so the match ignores ASCII case alone, and a non-ASCII
    // key character matches nothing in the ASCII text.
    const char16_t a = key[i] >= u'a' && key[i] <= u'z' ? key[i] - 32 : key[i];
    const char b = ascii[i] >= 'a' && ascii[i] <= 'z' ? ascii[i] - 32 : ascii[i];
    if (a != static_cast<unsigned char>(b)) return false;
  }
  return true;
}

// The first child of `parent` with the key; every child ends at least six
// bytes after it starts, so the walk ends.
std::optional<Node> FindChild(std::span<const uint8_t> b, const Node& parent, std::string_view key) {
  for (size_t pos = parent.childrenBegin; pos < parent.end;) {
    std::optional<Node> child = ReadNode(b, pos, parent.end);
    if (!child) return std::nullopt;
    if (KeyEquals(child->key, key)) return child;
    // Siblings start on 4-byte boundaries, and a malformed child ends the search instead of being
    // skipped.
    pos = Align4(child->end);
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16LE text from `begin` up to the first NUL or `end`, as UTF-8; unpaired
// surrogates become U+FFFD.
std::string Utf16Text(std::span<const uint8_t> b, size_t begin, size_t end) {
  std::string out;
  // Each step needs two whole bytes, so a single byte left before end is dropped.
  for (size_t pos = begin; end - pos >= 2; pos += 2) {
    char32_t c = U16(&b[pos]);
    if (c == 0) break;
    if (c >= 0xD800 && c <= 0xDBFF && end - pos >= 4) {
      const char32_t low = U16(&b[pos + 2]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        pos += 2;
      }
    }
    AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
  }
  return out;
}

}  // namespace

namespace {

std::optional<VersionResource> FromSource(ByteSource& source, std::string* error) {
  PeReader reader(source);
  std::optional<std::vector<uint8_t>> bytes = reader.VersionBytes();
  std::optional<VersionResource> resource =
      bytes ? VersionResource::Parse(std::move(*bytes)) : std::nullopt;
  if (error) {
    *error = bytes && !resource ? "version resource without a VS_VERSION_INFO root"
                                : reader.Error();
  }
  return resource;
}

}  // namespace

std::optional<VersionResource> VersionResource::Parse(std::vector<uint8_t> bytes) {
  if (bytes.size() > kMaxVersionResourceSize) return std::nullopt;
  std::optional<Node> root = ReadNode(bytes, 0, bytes.size());
  // Only the root is checked here, without regard to ASCII case; deeper nodes are checked when
  // they are looked up.
  if (!root || !KeyEquals(root->key, "VS_VERSION_INFO")) return std::nullopt;
  return VersionResource(std::move(bytes));
}

std::optional<VersionTranslation> VersionResource::FirstTranslation() const {
  // Nothing but the bytes is stored, so the tree is read again on each call.
  const std::optional<Node> root = ReadNode(bytes_, 0, bytes_.size());
  std::optional<Node> var = root ? FindChild(bytes_, *root, "VarFileInfo") : std::nullopt;
  std::optional<Node> translation = var ? FindChild(bytes_, *var, "Translation") : std::nullopt;
  // Both the declared length and the bytes before the node's end must cover two 16-bit values,
  // which are returned in the order they are stored.
  if (!translation || translation->valueLength < 4 ||
      translation->end - translation->valueBegin < 4)
    return std::nullopt;
  const uint8_t* value = &bytes_[translation->valueBegin];
  return VersionTranslation{U16(value), U16(value + 2)};
}

std::optional<std::string> VersionResource::FindString(std::string_view table,
                                                       std::string_view name) const {
  const std::optional<Node> root = ReadNode(bytes_, 0, bytes_.size());
  std::optional<Node> info = root ? FindChild(bytes_, *root, "StringFileInfo") : std::nullopt;
  std::optional<Node> strings = info ? FindChild(bytes_, *info, table) : std::nullopt;
  std::optional<Node> value = strings ? FindChild(bytes_, *strings, name) : std::nullopt;
  if (!value) return std::nullopt;
  // A declared length of 0 gives an empty text, which is not the same as a missing value
  // (nullopt).
  if (value->valueLength == 0) return std::string();
  // The text runs to the first NUL or to the node's end; valueLength does not limit it.
  return Utf16Text(bytes_, value->valueBegin, value->end);
}

std::optional<VersionResource> VersionResourceFromImage(std::span<const uint8_t> image,
                                                        std::string* error) {
  // MemorySource reads the span in place, and the resource bytes are copied out of it during this
  // call.
  MemorySource source(image);
  return FromSource(source, error);
}

std::optional<VersionResource> LoadVersionResource(const std::string& path, std::string* error) {
  // A file that cannot be opened fails at the first read, and so it is reported as having no MZ
  // header.
  FileSource source(path);
  return FromSource(source, error);
}

}  // namespace velva::os
