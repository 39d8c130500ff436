// One registry file in memory: keys by path with their string values, and the
// REGEDIT4-style text they are kept in. Parsing is lenient: lines it does not
// understand are dropped, so a damaged file loses only those lines.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace velva::os {

struct RegistryValue {
  std::string name;  // "" is the key's unnamed value
  std::string data;
};

struct RegistryKeyRecord {
  std::string path;  // components joined by "\", in the spelling first used
  std::vector<RegistryValue> values;
};

// Limits of key paths, as on the other platform: bytes of one component and
// components of one path.
constexpr size_t kMaxRegistryNameBytes = 255;
constexpr size_t kMaxRegistryDepth = 512;

// The key path with empty components removed ("\A\\B\" gives "A\B"); "" when
// nothing is left, a limit is exceeded or a component holds a control character.
std::string NormalizeRegistryPath(const std::string& path);

class RegistryDocument {
 public:
  // Replaces the content with the keys under `rootName` (e.g.
  // "HKEY_CURRENT_USER") found in the text.
  void Parse(const std::string& text, const std::string& rootName);
  std::string Serialize(const std::string& rootName) const;

  // Paths must be normalised. Find returns nullptr when the key is missing.
  RegistryKeyRecord* Find(const std::string& path);
  RegistryKeyRecord& Create(const std::string& path);  // with its parents
  bool HasSubKeys(const std::string& path) const;
  void Erase(const std::string& path);
  std::vector<std::string> SubKeys(const std::string& path) const;

  static RegistryValue* FindValue(RegistryKeyRecord& key, const std::string& name);

 private:
  std::map<std::string, RegistryKeyRecord> keys_;  // by case-folded path
};

}  // namespace velva::os
