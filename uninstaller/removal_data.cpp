#include "uninstaller/removal_data.h"

#include <algorithm>
#include <fstream>

#include "setup_common/folders.h"
#include "setup_common/ini_file.h"

namespace velva::uninstaller {

namespace {

DataLoad Damaged(const std::string& problem) { return {DataStatus::Damaged, problem}; }

// The longest line in bytes (CR, LF and CR LF all end a line).
size_t LongestLine(std::string_view bytes) {
  size_t longest = 0, current = 0;
  for (char c : bytes) {
    current = (c == '\n' || c == '\r') ? 0 : current + 1;
    longest = std::max(longest, current);
  }
  return longest;
}

std::vector<std::string> GroupValues(const setup::IniFile& ini, const char* group) {
  std::vector<std::string> values;
  for (const std::string& key : ini.Keys(group)) values.push_back(ini.ReadString(group, key));
  return values;
}

void ReadSettings(const setup::IniFile& ini, RemovalData& data) {
  data.progName = ini.ReadString("Settings", "ProgName");
  data.version = ini.ReadString("Settings", "Version");
  data.mutexString = ini.ReadString("Settings", "MutexString");
  data.progExe = ini.ReadString("Settings", "ProgExe", "-1");
  data.progDir = ini.ReadString("Settings", "ProgDir");
  if (!data.progDir.empty()) data.progDir = setup::AddBackslash(data.progDir);
  data.startMenu = ini.ReadString("Settings", "StartMenu");
  data.guid = ini.ReadString("Settings", "GUID");
  data.progLink = ini.ReadString("Settings", "ProgLink");
  data.desktopIcon = ini.ReadString("Settings", "DesktopIcon");
  data.noDelAll = ini.ReadInt("Settings", "NoDelAll");
  data.script = ini.ReadInt("Settings", "Script");
  data.loginAdmin = ini.ReadInt("Settings", "LoginAdmin");
}

void ReadRecords(const setup::IniFile& ini, RemovalData& data) {
  int32_t number = std::clamp(ini.ReadInt("UserTask", "Number"), 0, kMaxRemovalRecords);
  for (int32_t i = 1; i <= number; ++i)
    data.records.push_back(ini.ReadString("UserTask", "Task" + std::to_string(i)));
}

}  // namespace

DataLoad ParseRemovalData(std::string_view bytes, RemovalData& data) {
  data = RemovalData{};
  if (bytes.empty()) return {DataStatus::Missing, ""};
  if (bytes.size() > kMaxDataBytes) return Damaged("the file is too large");
  if (bytes.find('\0') != std::string_view::npos) return Damaged("the file is not text");
  if (LongestLine(bytes) > kMaxDataLineBytes) return Damaged("the file has a line that is too long");
  setup::IniFile ini;
  if (!ini.Parse(bytes)) return Damaged("the file has too many lines");
  const std::vector<std::string> groups = ini.Groups();
  bool hasSettings = std::any_of(groups.begin(), groups.end(), [](const std::string& g) {
    return g.size() == 8 && std::equal(g.begin(), g.end(), "settings",
                                       [](char a, char b) { return std::tolower(a) == b; });
  });
  if (!hasSettings) return Damaged("the file has no [Settings] group");
  ReadSettings(ini, data);
  data.files = GroupValues(ini, "Files");
  data.dirs = GroupValues(ini, "Dirs");
  if (data.files.size() + data.dirs.size() > kMaxListedItems) return Damaged("the file lists too many items");
  for (size_t i = 0; i < data.startMenuLinks.size(); ++i)
    data.startMenuLinks[i] = ini.ReadString("StartMenu", kStartMenuKeys[i]);
  ReadRecords(ini, data);
  data.texts = LoadUninstallerTexts(ini);
  return {DataStatus::Ok, ""};
}

DataLoad LoadRemovalData(const std::string& path, RemovalData& data) {
  data = RemovalData{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {DataStatus::Missing, ""};
  std::string bytes(kMaxDataBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return Damaged("the file cannot be read");
  bytes.resize(static_cast<size_t>(in.gcount()));
  return ParseRemovalData(bytes, data);
}

}  // namespace velva::uninstaller
