// The one text syntax of "setup.ini", language files and "uninstall.dat":
// "[group]" lines, "key = value" lines, ";" comments. Reading is bounded and
// never fails hard; writing keeps every line it did not change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velva::setup {

// Files larger than this, or with more lines, are not read: they yield the
// callers' defaults.
constexpr size_t kMaxIniBytes = 8 * 1024 * 1024;
constexpr size_t kMaxIniLines = 200000;

// A whole number as the installer files write them: optional sign, then the
// decimal digits up to the first non-digit ("12abc" is 12, "abc" is 0). Wraps
// modulo 2^32 like a 32-bit reader, so "2147483648" reads as INT32_MIN.
int32_t ParseWholeNumber(std::string_view text);

class IniFile {
 public:
  // Reads the file. Missing, unreadable, too large or binary (holding a NUL
  // byte) files give an empty document and false.
  bool Load(const std::string& path);

  // Takes the file's bytes: a UTF-8 byte-order mark makes the text UTF-8,
  // without one it is Windows-1252. Either way the values come out as UTF-8.
  // More than kMaxIniLines lines give an empty document and false.
  bool Parse(std::string_view bytes);

  // Group and key names compare without regard to ASCII case. When a key
  // appears twice in a group (or in two sections of one group), the first wins.
  std::string ReadString(std::string_view group, std::string_view key,
                         std::string_view fallback = "") const;
  int32_t ReadInt(std::string_view group, std::string_view key, int32_t fallback = 0) const;
  bool HasKey(std::string_view group, std::string_view key) const;

  // Names in file order, each once. Keys before the first group line belong to "".
  std::vector<std::string> Groups() const;
  std::vector<std::string> Keys(std::string_view group) const;

  // Replaces the first occurrence in place; a new key goes after the last
  // line of its group, a new group to the end. Line breaks in the value would
  // split the line and are written as spaces.
  void WriteString(std::string_view group, std::string_view key, std::string_view value);

  // Building a file from the top, line by line, as the package builder
  // writes uninstall.dat: "; text", "[group]" and "key = value" (the key
  // belongs to the last group). Each call is quick, whatever the file's size.
  // Line breaks in the texts are written as spaces; an empty key adds nothing.
  void AppendComment(std::string_view text);
  void AppendGroup(std::string_view group);
  void AppendKey(std::string_view key, std::string_view value);

  // The file as Save writes it: CR LF line ends; a UTF-8 byte-order mark when
  // the loaded file had one or any text is not ASCII.
  std::string Serialize() const;

  // Replaces the file at `path` with Serialize() safely (platform/os/
  // file_replacement.h): the old file stays whole until the new one is on the
  // disk. False on failure.
  bool Save(const std::string& path) const;

 private:
  enum class Kind { Other, Comment, Group, Key };
  struct Line {
    Kind kind = Kind::Other;
    std::string text;   // the line as it was read or made
    std::string name;   // group or key name
    std::string value;  // key lines
  };

  static Line ParseLine(std::string text);
  const Line* FindKey(std::string_view group, std::string_view key) const;
  size_t InsertionPoint(std::string_view group) const;
  void Reindex();
  void IndexLine(size_t i);
  void AppendLine(std::string text);

  std::vector<Line> lines_;
  std::vector<std::string> lineGroups_;  // folded group name of every line
  std::unordered_map<std::string, size_t> firstKey_;  // folded "group\nkey" -> line
  bool hadBom_ = false;
};

// One-shot helpers for a file on disk: read with a default, or load, change
// one value and save (creating the file). Write returns false when saving failed.
std::string ReadIniString(const std::string& path, std::string_view group,
                          std::string_view key, std::string_view fallback = "");
bool WriteIniString(const std::string& path, std::string_view group, std::string_view key,
                    std::string_view value);

}  // namespace velva::setup
