/*
 * Holds registry keys in a map keyed by the ASCII-lowercased path, so lookups ignore case while
 * each record keeps the spelling it was created with. Parse reads bracketed key lines and quoted
 * name=data lines beneath them, and Serialize writes the same form back with Quote as the inverse
 * of Unquote. Because Create always adds the parents, subkey questions are prefix scans over the
 * sorted map.
 */
#include "platform/os/registry_document.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace velva::os {

namespace {

// Only ASCII A-Z are folded, so a folded path has the same length as its spelling.
char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Fold(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), FoldChar);
  return out;
}

bool EqualFolded(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Fold(a) == Fold(b);
}

// Backslash and quote get a backslash, newline becomes \n, other control bytes and DEL become \xHH
// (a tab gives \x09), bytes from 0x80 pass unchanged.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = FoldChar(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing
// quote. False when the text is not closed or an escape is broken.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    char e = line[pos];
    if (e == 'n') {
      out += '\n';
    } else if (e == 'x') {
      // Both hex digits must be present; pos then rests on the second one, and the loop's
      // increment steps past it.
      if (pos + 2 >= line.size()) return false;
      int high = HexDigit(line[pos + 1]), low = HexDigit(line[pos + 2]);
      if (high < 0 || low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      pos += 2;
    } else {
      out += e;
    }
  }
  return false;
}

// `"name"="data"` or `@="data"`.
bool ParseValueLine(const std::string& line, RegistryValue& value) {
  size_t pos = 0;
  // For "@=", pos lands on the "=" and the name stays empty, which is the unnamed value.
  if (line.rfind("@=", 0) == 0) {
    pos = 1;
  } else if (!Unquote(line, pos, value.name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  ++pos;
  return Unquote(line, pos, value.data) && pos == line.size();
}

}  // namespace

std::string NormalizeRegistryPath(const std::string& path) {
  std::string out, part;
  std::istringstream in(path);
  size_t depth = 0;
  while (std::getline(in, part, '\\')) {
    if (part.empty()) continue;
    // depth counts only non-empty components, so a 513th component or a 256-byte one empties the
    // result.
    if (part.size() > kMaxRegistryNameBytes || ++depth > kMaxRegistryDepth) return "";
    for (unsigned char c : part)
      if (c < 0x20 || c == 0x7f) return "";
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

void RegistryDocument::Parse(const std::string& text, const std::string& rootName) {
  keys_.clear();
  const std::string prefix = Fold(rootName) + "\\";
  RegistryKeyRecord* current = nullptr;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string full = line.substr(1, line.size() - 2);
      // Only keys under this root are taken; a header of another root, or of the bare root, leaves
      // current null, so the value lines below it are skipped.
      bool ours = Fold(full).rfind(prefix, 0) == 0;
      std::string path = ours ? NormalizeRegistryPath(full.substr(prefix.size())) : "";
      // A repeated header reaches the same record through Create, so its values merge with the
      // earlier ones.
      current = path.empty() ? nullptr : &Create(path);
      continue;
    }
    RegistryValue value;
    if (!current || !ParseValueLine(line, value)) continue;
    if (FindValue(*current, value.name)) continue;  // the first of two equal names wins
    current->values.push_back(std::move(value));
  }
}

std::string RegistryDocument::Serialize(const std::string& rootName) const {
  std::string out = "REGEDIT4\n";
  // The map's order puts each parent before its children, since a folded path sorts before any
  // longer path that starts with it.
  for (const auto& [folded, key] : keys_) {
    out += "\n[" + rootName + "\\" + key.path + "]\n";
    for (const RegistryValue& value : key.values)
      out += (value.name.empty() ? std::string("@") : Quote(value.name)) + "=" +
             Quote(value.data) + "\n";
  }
  return out;
}

RegistryKeyRecord* RegistryDocument::Find(const std::string& path) {
  auto it = keys_.find(Fold(path));
  return it == keys_.end() ? nullptr : &it->second;
}

RegistryKeyRecord& RegistryDocument::Create(const std::string& path) {
  size_t slash = path.rfind('\\');
  if (slash != std::string::npos) Create(path.substr(0, slash));
  auto [it, added] = keys_.try_emplace(Fold(path));
  if (added) it->second.path = path;
  return it->second;
}

static std::string ChildPrefix(const std::string& path) {
  return path.empty() ? "" : Fold(path) + "\\";
}

bool RegistryDocument::HasSubKeys(const std::string& path) const {
  std::string prefix = ChildPrefix(path);
  // With keys a and a\b, lower_bound of the prefix "a\" lands on a\b, so a has subkeys; an empty
  // path's prefix matches any key.
  auto it = keys_.lower_bound(prefix);
  return it != keys_.end() && it->first.rfind(prefix, 0) == 0;
}

// Only this entry is removed and its children stay, which is why RegistryDeleteKey checks
// HasSubKeys first.
void RegistryDocument::Erase(const std::string& path) { keys_.erase(Fold(path)); }

std::vector<std::string> RegistryDocument::SubKeys(const std::string& path) const {
  std::string prefix = ChildPrefix(path);
  std::vector<std::string> names;
  for (auto it = keys_.lower_bound(prefix); it != keys_.end(); ++it) {
    if (it->first.rfind(prefix, 0) != 0) break;
    // A direct child has no backslash past the prefix; substr on the stored spelling works because
    // folding keeps lengths.
    if (it->first.find('\\', prefix.size()) == std::string::npos)
      names.push_back(it->second.path.substr(prefix.size()));
  }
  return names;
}

RegistryValue* RegistryDocument::FindValue(RegistryKeyRecord& key, const std::string& name) {
  for (RegistryValue& value : key.values)
    if (EqualFolded(value.name, name)) return &value;
  return nullptr;
}

}  // namespace velva::os
