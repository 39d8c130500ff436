/*
 * Reads, queries and rewrites INI-style text held as a vector of parsed lines, each keeping its
 * own text, so Serialize writes back every line nobody changed. Load reads the bytes within the
 * size limits, Parse decodes them and ParseLine classifies each line. Reindex and IndexLine then
 * build two side tables: lineGroups_, the folded group of each line, and firstKey_, from folded
 * "group\nkey" to the first matching line. Lookups go only through firstKey_, so every change to
 * lines_ must be followed by Reindex, or by IndexLine for a line added at the end.
 */
#include "setup_common/ini_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_set>

#include "platform/os/file_replacement.h"
#include "platform/os/utf8_path.h"
#include "setup_common/text_encoding.h"

namespace velva::setup {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kBlanks = " \t";

// Only ASCII letters fold; other bytes, including UTF-8 sequences, stay as they are, so "Ä" and
// "ä" remain different names.
std::string Fold(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Blanks are only space and tab: "  a b\t" gives "a b", and an all-blank text gives "".
std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

// Must build the same form IndexLine stores: the folded group, a newline, then the folded key.
std::string IndexKey(std::string_view group, std::string_view key) {
  return Fold(group) + '\n' + Fold(key);
}

// Line breaks would end the line early and change the file's structure.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// Checks the type and size before reading, so an over-large file is never loaded. If the file
// shrank after the size check, gcount trims the buffer and the read still counts as good because
// it ended at end of file.
bool ReadBounded(const std::string& text, std::string& bytes) {
  std::error_code error;
  const std::filesystem::path path = os::Utf8Path(text);
  if (!std::filesystem::is_regular_file(path, error)) return false;
  auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxIniBytes) return false;
  std::ifstream in(path, std::ios::binary);
  bytes.assign(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return in.good() || in.eof();
}

}  // namespace

// Unsigned arithmetic lets overflow wrap instead of being undefined. For "-5", value is 5 and 0u -
// 5 is 4294967291, which casts to -5. Leading blanks are not skipped, so " 7" gives 0, and a lone
// sign gives 0.
int32_t ParseWholeNumber(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  uint32_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
    value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

bool IniFile::Load(const std::string& path) {
  std::string bytes;
  // Parse("") empties the document, so a failed Load never leaves older content behind.
  if (!ReadBounded(path, bytes) || bytes.find('\0') != std::string::npos) {
    Parse("");
    return false;
  }
  return Parse(bytes);
}

bool IniFile::Parse(std::string_view bytes) {
  lines_.clear();
  hadBom_ = false;
  // Counts '\n' before decoding anything, so a text with kMaxIniLines line breaks is already
  // refused. Reindex keeps the tables in step with the emptied lines_.
  if (static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) >= kMaxIniLines) {
    Reindex();
    return false;
  }
  // The mark is dropped before decoding and remembered in hadBom_, so Serialize writes it back.
  hadBom_ = bytes.substr(0, kBom.size()) == kBom;
  std::string text = hadBom_ ? SanitizeUtf8(bytes.substr(kBom.size())) : Cp1252ToUtf8(bytes);
  for (std::string& line : SplitLines(text)) lines_.push_back(ParseLine(std::move(line)));
  Reindex();
  return true;
}

IniFile::Line IniFile::ParseLine(std::string text) {
  Line line;
  size_t start = text.find_first_not_of(kBlanks);
  // The first non-blank character decides the kind. A line such as "[a=b" with no ']' falls
  // through to Other, not Key, because of the else-if chain.
  if (start != std::string::npos && text[start] == ';') {
    line.kind = Kind::Comment;
  } else if (start != std::string::npos && text[start] == '[') {
    size_t close = text.find(']', start);
    if (close != std::string::npos) {
      line.kind = Kind::Group;
      // Text after ']' is ignored: "  [ Main ] x" names the group "Main".
      line.name = Trim(std::string_view(text).substr(start + 1, close - start - 1));
    }
  } else if (start != std::string::npos) {
    size_t equals = text.find('=', start);
    // Without '=' or with an empty key ("=x"), the line stays Other and is kept only as text.
    std::string key = equals == std::string::npos ? "" : Trim(text.substr(start, equals - start));
    if (!key.empty()) {
      line.kind = Kind::Key;
      line.name = std::move(key);
      size_t value = text.find_first_not_of(kBlanks, equals + 1);
      // Only leading blanks are dropped from the value: "a = 1 " stores "1 ".
      line.value = value == std::string::npos ? "" : text.substr(value);
    }
  }
  line.text = std::move(text);
  return line;
}

void IniFile::Reindex() {
  lineGroups_.clear();
  firstKey_.clear();
  for (size_t i = 0; i < lines_.size(); ++i) IndexLine(i);
}

// Indexes line i, all lines before it being indexed.
void IniFile::IndexLine(size_t i) {
  const Line& line = lines_[i];
  if (line.kind == Kind::Group) lineGroups_.push_back(Fold(line.name));
  else lineGroups_.push_back(i == 0 ? std::string() : lineGroups_[i - 1]);
  // emplace never overwrites an existing entry, so the first duplicate key wins, even across two
  // sections of one group.
  if (line.kind == Kind::Key) firstKey_.emplace(lineGroups_[i] + '\n' + Fold(line.name), i);
}

void IniFile::AppendLine(std::string text) {
  lines_.push_back(ParseLine(std::move(text)));
  // Indexes only the new last line, which keeps appending cheap. This is valid only because every
  // earlier line is already indexed.
  IndexLine(lines_.size() - 1);
}

void IniFile::AppendComment(std::string_view text) { AppendLine("; " + OneLine(text)); }

void IniFile::AppendGroup(std::string_view group) { AppendLine("[" + OneLine(group) + "]"); }

void IniFile::AppendKey(std::string_view key, std::string_view value) {
  std::string name = Trim(OneLine(key));
  if (!name.empty()) AppendLine(name + " = " + OneLine(value));
}

const IniFile::Line* IniFile::FindKey(std::string_view group, std::string_view key) const {
  auto it = firstKey_.find(IndexKey(group, key));
  return it == firstKey_.end() ? nullptr : &lines_[it->second];
}

std::string IniFile::ReadString(std::string_view group, std::string_view key,
                                std::string_view fallback) const {
  const Line* line = FindKey(group, key);
  // A present key with an empty value gives "", not the fallback.
  return line ? line->value : std::string(fallback);
}

int32_t IniFile::ReadInt(std::string_view group, std::string_view key, int32_t fallback) const {
  const Line* line = FindKey(group, key);
  // A present key whose value is not a number gives 0, not the fallback.
  return line ? ParseWholeNumber(line->value) : fallback;
}

bool IniFile::HasKey(std::string_view group, std::string_view key) const {
  return FindKey(group, key) != nullptr;
}

std::vector<std::string> IniFile::Groups() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    bool named = line.kind == Kind::Group || (line.kind == Kind::Key && lineGroups_[i].empty());
    std::string name = line.kind == Kind::Group ? line.name : "";
    // A name is kept in its first spelling; "[Main]" followed by "[MAIN]" lists only "Main". "" is
    // listed where its first key line appears.
    if (named && seen.insert(Fold(name)).second) names.push_back(name);
  }
  return names;
}

std::vector<std::string> IniFile::Keys(std::string_view group) const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  std::string folded = Fold(group);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Key && lineGroups_[i] == folded &&
        seen.insert(Fold(lines_[i].name)).second)
      names.push_back(lines_[i].name);
  return names;
}

// After the last non-blank line of the group's first section; npos when the
// group has no section ("" always has one, at the top).
size_t IniFile::InsertionPoint(std::string_view group) const {
  std::string folded = Fold(group);
  size_t i = 0;
  // Group "" has no header line, so the search starts at the top and ends at the first group line.
  if (!folded.empty()) {
    while (i < lines_.size() && !(lines_[i].kind == Kind::Group && lineGroups_[i] == folded)) ++i;
    if (i == lines_.size()) return std::string::npos;
    ++i;
  }
  size_t point = i;
  for (; i < lines_.size() && lines_[i].kind != Kind::Group; ++i)
    if (lines_[i].text.find_first_not_of(kBlanks) != std::string::npos) point = i + 1;
  return point;
}

void IniFile::WriteString(std::string_view group, std::string_view key, std::string_view value) {
  std::string name = Trim(OneLine(key));
  if (name.empty()) return;
  // Uses the trimmed name, so " a " finds "a"; an existing key keeps its spelling in the file, but
  // the line is rebuilt as "name = value".
  auto it = firstKey_.find(IndexKey(group, name));
  Line line = ParseLine((it == firstKey_.end() ? name : lines_[it->second].name) + " = " +
                        OneLine(value));
  if (it != firstKey_.end()) {
    lines_[it->second] = std::move(line);
  } else if (size_t point = InsertionPoint(group); point != std::string::npos) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(point), std::move(line));
  } else {
    lines_.push_back(ParseLine("[" + OneLine(group) + "]"));
    lines_.push_back(std::move(line));
  }
  // Inserting shifts later line indices, so the whole index is rebuilt.
  Reindex();
}

std::string IniFile::Serialize() const {
  std::string out;
  bool ascii = true;
  for (const Line& line : lines_) {
    ascii = ascii && IsAscii(line.text);
    out += line.text;
    out += "\r\n";
  }
  // Without a byte-order mark, Parse would read UTF-8 text back as Windows-1252, so any non-ASCII
  // line gets the mark.
  return (hadBom_ || !ascii) ? std::string(kBom) + out : out;
}

bool IniFile::Save(const std::string& path) const {
  // The file may share its folder with others' files (an installation
  // folder): the temporary name must not meet any of them.
  return os::ReplaceFile(path, Serialize(), os::NewFileAccess::Default, os::TemporaryName::Unique);
}

std::string ReadIniString(const std::string& path, std::string_view group,
                          std::string_view key, std::string_view fallback) {
  IniFile file;
  // The result is ignored: a failed Load leaves an empty document, which returns the fallback.
  file.Load(path);
  return file.ReadString(group, key, fallback);
}

bool WriteIniString(const std::string& path, std::string_view group, std::string_view key,
                    std::string_view value) {
  IniFile file;
  std::error_code error;
  // A file that exists but cannot be read (too large, binary) is not replaced.
  if (!file.Load(path) && std::filesystem::exists(os::Utf8Path(path), error)) return false;
  file.WriteString(group, key, value);
  return file.Save(path);
}

}  // namespace velva::setup
