// Builds small Windows program images (PE) with a version resource from
// parameters, so tests need no foreign binaries. The layout is fixed and
// exposed, so a test can damage one field at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace velva::os::testing {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
inline void Pad4(Bytes& b) {
  while (b.size() % 4) b.push_back(0);
}
inline Bytes Utf16z(const std::u16string& s) {
  Bytes b;
  for (char16_t c : s) b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8));
  b.push_back(0), b.push_back(0);
  return b;
}

// One VS_VERSIONINFO node: header, key, aligned value, aligned children.
// valueLength is written as given (characters for text, bytes for binary).
inline Bytes Node(const std::u16string& key, const Bytes& value, uint16_t valueLength,
                  uint16_t type, const std::vector<Bytes>& children = {}) {
  Bytes b(6, 0);
  Bytes k = Utf16z(key);
  b.insert(b.end(), k.begin(), k.end());
  Pad4(b);
  b.insert(b.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    Pad4(b);
    b.insert(b.end(), child.begin(), child.end());
  }
  Put16(b, 0, uint32_t(b.size()));
  Put16(b, 2, valueLength);
  Put16(b, 4, type);
  return b;
}

inline Bytes StringNode(const std::u16string& name, const std::u16string& value) {
  return Node(name, Utf16z(value), uint16_t(value.size() + 1), 1);
}

struct StringTable {
  std::u16string key;  // "040704E4"
  std::vector<std::pair<std::u16string, std::u16string>> strings;
};

struct VersionSpec {
  std::vector<StringTable> tables;
  std::vector<std::pair<uint16_t, uint16_t>> translations;  // language, code page
  bool varFileInfo = true;
};

inline Bytes VersionBlob(const VersionSpec& spec) {
  std::vector<Bytes> tables;
  for (const StringTable& t : spec.tables) {
    std::vector<Bytes> strings;
    for (const auto& [name, value] : t.strings) strings.push_back(StringNode(name, value));
    tables.push_back(Node(t.key, {}, 0, 1, strings));
  }
  std::vector<Bytes> children;
  if (!spec.tables.empty()) children.push_back(Node(u"StringFileInfo", {}, 0, 1, tables));
  if (spec.varFileInfo) {
    Bytes pairs;
    for (const auto& [language, codePage] : spec.translations) {
      Put16(pairs, pairs.size(), language);
      Put16(pairs, pairs.size(), codePage);
    }
    Bytes var = Node(u"Translation", pairs, uint16_t(pairs.size()), 0);
    children.push_back(Node(u"VarFileInfo", {}, 0, 1, {var}));
  }
  Bytes fixed(52, 0);
  Put32(fixed, 0, 0xFEEF04BD);  // VS_FIXEDFILEINFO signature
  return Node(u"VS_VERSION_INFO", fixed, 52, 0, children);
}

// The common case: one table with the given strings, named by one translation.
inline Bytes SimpleVersion(uint16_t language, uint16_t codePage,
                           std::vector<std::pair<std::u16string, std::u16string>> strings) {
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", unsigned(language), unsigned(codePage));
  return VersionBlob({{{std::u16string(key, key + 8), std::move(strings)}}, {{language, codePage}}});
}

// Where the fields of a built image are (file offsets).
struct PeLayout {
  size_t peHeader = 0x80;       // "PE\0\0"
  size_t optionalHeader = 0x98;
  size_t sectionTable = 0;
  size_t resources = 0x400;     // the .rsrc section's file data (RVA 0x1000)
  size_t typeDirectory = 0x400 + 0x20;
  size_t dataEntry = 0x400 + 0x50;
  size_t versionData = 0x400 + 0x60;
};

struct PeImage {
  Bytes bytes;
  PeLayout layout;
};

// A PE32 (or PE32+) image with one .rsrc section holding an RT_ICON type
// directory entry (never followed) and the RT_VERSION resource `version`
// under name 1, language `language`.
inline PeImage BuildPe(const Bytes& version, bool pe32plus = false, uint16_t language = 0x0407) {
  PeImage image;
  Bytes& b = image.bytes;
  PeLayout& l = image.layout;
  b.assign(l.resources, 0);
  b[0] = 'M', b[1] = 'Z';
  Put32(b, 0x3C, uint32_t(l.peHeader));
  std::memcpy(&b[l.peHeader], "PE\0\0", 4);
  const uint32_t optionalSize = pe32plus ? 240 : 224;
  Put16(b, l.peHeader + 4, pe32plus ? 0x8664 : 0x14C);
  Put16(b, l.peHeader + 6, 1);
  Put16(b, l.peHeader + 20, optionalSize);
  Put16(b, l.optionalHeader, pe32plus ? 0x20B : 0x10B);
  const size_t dirs = l.optionalHeader + (pe32plus ? 112 : 96);
  Put32(b, dirs - 4, 16);  // NumberOfRvaAndSizes
  const uint32_t rsrcSize = uint32_t(0x60 + version.size());
  Put32(b, dirs + 16, 0x1000);
  Put32(b, dirs + 20, rsrcSize);
  l.sectionTable = l.optionalHeader + optionalSize;
  std::memcpy(&b[l.sectionTable], ".rsrc\0\0\0", 8);
  Put32(b, l.sectionTable + 8, rsrcSize);
  Put32(b, l.sectionTable + 12, 0x1000);
  Put32(b, l.sectionTable + 16, (rsrcSize + 0x1FF) & ~0x1FFu);
  Put32(b, l.sectionTable + 20, uint32_t(l.resources));
  // Root: two id entries, RT_ICON (3) and RT_VERSION (16), both to the type directory.
  b.resize(l.resources + ((rsrcSize + 0x1FF) & ~0x1FFu), 0);
  const size_t r = l.resources;
  Put16(b, r + 14, 2);
  Put32(b, r + 16, 3), Put32(b, r + 20, 0x80000000u | 0x20);
  Put32(b, r + 24, 16), Put32(b, r + 28, 0x80000000u | 0x20);
  Put16(b, r + 0x20 + 14, 1);  // names: 1 -> language directory
  Put32(b, r + 0x30, 1), Put32(b, r + 0x34, 0x80000000u | 0x38);
  Put16(b, r + 0x38 + 14, 1);  // languages: `language` -> data entry
  Put32(b, r + 0x48, language), Put32(b, r + 0x4C, 0x50);
  Put32(b, r + 0x50, 0x1060), Put32(b, r + 0x54, uint32_t(version.size()));
  std::memcpy(&b[l.versionData], version.data(), version.size());
  return image;
}

}  // namespace velva::os::testing
