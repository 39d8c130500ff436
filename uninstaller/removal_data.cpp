/*
 * Turns the bytes of the uninstall data file into a RemovalData, but only after a series of checks
 * on the file's shape. The checks cover size, NUL bytes, line length, line count (through the INI
 * parser) and a [Settings] group, matched in any case. After that it copies out the settings, the
 * [Files] and [Dirs] lists, the five start-menu shortcuts, the numbered task records and the
 * texts. Both entry points reset `data` first, so a failed load leaves it at its defaults.
 */
#include "uninstaller/removal_data.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/os/input_file.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"

namespace velva::uninstaller {

namespace {

DataLoad Damaged(const std::string& problem) { return {DataStatus::Damaged, problem}; }

// The longest line in bytes (CR, LF and CR LF all end a line).
size_t LongestLine(std::string_view bytes) {
  // `current` counts the bytes since the last CR or LF, so line breaks never count toward a line;
  // "ab\r\ncde" gives 3.
  size_t longest = 0, current = 0;
  for (char c : bytes) {
    current = (c == '\n' || c == '\r') ? 0 : current + 1;
    longest = std::max(longest, current);
  }
  return longest;
}

std::vector<std::string> GroupValues(const setup::IniFile& ini, const char* group) {
  std::vector<std::string> values;
  // Values follow the order in which Keys returns them for the group, not by name.
  for (const std::string& key : ini.Keys(group)) values.push_back(ini.ReadString(group, key));
  return values;
}

void ReadSettings(const setup::IniFile& ini, RemovalData& data) {
  data.progName = ini.ReadString("Settings", "ProgName");
  data.version = ini.ReadString("Settings", "Version");
  data.mutexString = ini.ReadString("Settings", "MutexString");
  // A missing ProgExe reads as "-1", the same as the struct default.
  data.progExe = ini.ReadString("Settings", "ProgExe", "-1");
  data.progDir = ini.ReadString("Settings", "ProgDir");
  // The separator is added only to a non-empty value, so an absent ProgDir stays empty.
  if (!data.progDir.empty()) data.progDir = setup::AddBackslash(data.progDir);
  data.startMenu = ini.ReadString("Settings", "StartMenu");
  data.guid = ini.ReadString("Settings", "GUID");
  data.progLink = ini.ReadString("Settings", "ProgLink");
  data.desktopIcon = ini.ReadString("Settings", "DesktopIcon");
  data.noDelAll = ini.ReadInt("Settings", "NoDelAll");
  data.script = ini.ReadInt("Settings", "Script");
  data.loginAdmin = ini.ReadInt("Settings", "LoginAdmin");
}

// The number n of a key "Task" + n (any case, no leading zero); 0 for other keys.
int32_t TaskNumber(const std::string& key) {
  // A length of 5 to 10 allows one to six digits ("Task1" to "Task999999"), which keeps n within
  // int32_t. A '0' right after "Task" rejects both "Task0" and "Task01".
  if (key.size() < 5 || key.size() > 10 || key[4] == '0') return 0;
  if (!std::equal(key.begin(), key.begin() + 4, "task", [](char a, char b) { return std::tolower(a) == b; }))
    return 0;
  int32_t n = 0;
  for (size_t i = 4; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return 0;
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

// The non-empty ones of Task1 .. TaskNumber, in number order; walks the keys
// that are there rather than every number.
void ReadRecords(const setup::IniFile& ini, RemovalData& data) {
  // The clamp keeps a negative or huge Number from admitting more than kMaxRemovalRecords records.
  const int32_t number = std::clamp(ini.ReadInt("UserTask", "Number"), 0, kMaxRemovalRecords);
  std::map<int32_t, std::string> found;
  for (const std::string& key : ini.Keys("UserTask")) {
    const int32_t n = TaskNumber(key);
    // Keys numbered above the count are ignored. When several keys give the same n (e.g. "Task3"
    // and "TASK3"), the first one with a non-empty value wins, because empty values are never
    // stored.
    if (n < 1 || n > number || found.count(n)) continue;
    std::string value = ini.ReadString("UserTask", key);
    if (!value.empty()) found.emplace(n, std::move(value));
  }
  // The map is ordered by n, so records come out in number order whatever order the keys had in
  // the file.
  for (auto& [n, value] : found) data.records.push_back(std::move(value));
}

}  // namespace

DataLoad ParseRemovalData(std::string_view bytes, RemovalData& data) {
  data = RemovalData{};
  // A zero-length text counts as Missing, not Damaged.
  if (bytes.empty()) return {DataStatus::Missing, ""};
  if (bytes.size() > kMaxDataBytes) return Damaged("the file is too large");
  if (bytes.find('\0') != std::string_view::npos) return Damaged("the file is not text");
  // The line-length check runs before parsing, so the parser never sees a line above
  // kMaxDataLineBytes.
  if (LongestLine(bytes) > kMaxDataLineBytes) return Damaged("the file has a line that is too long");
  setup::IniFile ini;
  if (!ini.Parse(bytes)) return Damaged("the file has too many lines");
  const std::vector<std::string> groups = ini.Groups();
  // Matching is case-insensitive: "[SETTINGS]" counts as well.
  bool hasSettings = std::any_of(groups.begin(), groups.end(), [](const std::string& g) {
    return g.size() == 8 && std::equal(g.begin(), g.end(), "settings",
                                       [](char a, char b) { return std::tolower(a) == b; });
  });
  if (!hasSettings) return Damaged("the file has no [Settings] group");
  ReadSettings(ini, data);
  data.files = GroupValues(ini, "Files");
  data.dirs = GroupValues(ini, "Dirs");
  // The cap applies to the sum of both lists, checked after both are read; going over it discards
  // the load as Damaged.
  if (data.files.size() + data.dirs.size() > kMaxListedItems) return Damaged("the file lists too many items");
  // startMenuLinks has one slot per name in kStartMenuKeys, so slot i holds the value of key
  // kStartMenuKeys[i].
  for (size_t i = 0; i < data.startMenuLinks.size(); ++i)
    data.startMenuLinks[i] = ini.ReadString("StartMenu", kStartMenuKeys[i]);
  ReadRecords(ini, data);
  data.texts = LoadUninstallerTexts(ini);
  return {DataStatus::Ok, ""};
}

DataLoad LoadRemovalData(const std::string& path, RemovalData& data) {
  data = RemovalData{};
  std::string bytes;
  // The read itself is capped at kMaxDataBytes. Anything that is neither read nor missing falls
  // through to the Damaged result below.
  switch (os::ReadWholeFile(path, kMaxDataBytes, bytes)) {
    case os::WholeFileRead::Read: return ParseRemovalData(bytes, data);
    case os::WholeFileRead::Missing: return {DataStatus::Missing, ""};
    case os::WholeFileRead::Failed: break;
  }
  return Damaged("the file is too large, not a regular file, or cannot be read");
}

}  // namespace velva::uninstaller
