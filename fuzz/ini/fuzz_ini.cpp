// Any bytes as an INI file: reading must not crash, and writing a value then
// reading the written text back must keep every value and show the new one.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "setup_common/ini_file.h"

using namespace velva::setup;

namespace {

// Group names compare without regard to ASCII case, as the reader does.
bool InGroup(const std::string& name, const std::string& group) {
  if (name.size() <= group.size() || name[group.size()] != '\n') return false;
  for (size_t i = 0; i < group.size(); ++i) {
    char a = name[i], b = group[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

std::map<std::string, std::string> AllValues(const IniFile& ini) {
  std::map<std::string, std::string> values;
  for (const std::string& group : ini.Groups())
    for (const std::string& key : ini.Keys(group)) {
      ini.ReadInt(group, key, 0);
      values[group + "\n" + key] = ini.ReadString(group, key);
    }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniFile ini;
  ini.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  std::map<std::string, std::string> before = AllValues(ini);

  ini.WriteString("Fuzz", "Written", "value \xC3\xA4");
  IniFile again;
  again.Parse(ini.Serialize());
  if (again.ReadString("fuzz", "WRITTEN") != "value \xC3\xA4") __builtin_trap();
  std::map<std::string, std::string> after = AllValues(again);
  for (const auto& [name, value] : before) {
    auto it = after.find(name);
    if (!InGroup(name, "Fuzz") && (it == after.end() || it->second != value))
      __builtin_trap();
  }
  return 0;
}
