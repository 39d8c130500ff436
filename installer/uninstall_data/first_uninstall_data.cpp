// Text of the builder's "uninstall.dat" and the folder walk that feeds it.
#include "installer/uninstall_data/first_uninstall_data.h"

#include <cstdio>

#include "platform/os/file_info.h"
#include "platform/os/folder_listing.h"
#include "platform/os/folder_separator.h"
#include "setup_common/ini_file.h"

namespace velva::installer {
namespace {

// %04zu pads to four digits: prefix 'F' and n 12 give "F0012"; above 9999 the key simply gets more
// digits.
std::string Numbered(char prefix, size_t n) {
  char key[32];
  std::snprintf(key, sizeof key, "%c%04zu", prefix, n);
  return key;
}

setup::IniFile Document(const FirstUninstallData& data) {
  setup::IniFile ini;
  ini.AppendComment("Uninstall data written by dvpack " + data.toolVersion);
  ini.AppendComment("The installer adds its own groups when it installs.");
  ini.AppendGroup("Settings");
  ini.AppendKey("ProgName", data.progName);
  ini.AppendKey("Version", data.version);
  ini.AppendKey("NoDelAll", data.noDelAll ? "1" : "0");
  ini.AppendKey("MutexString", data.mutexString);
  ini.AppendKey("Script", data.script ? "1" : "0");
  ini.AppendGroup("Files");
  // Keys count from 1. [Files] is written even when the list is empty, unlike [Dirs] below.
  for (size_t i = 0; i < data.files.size(); ++i) ini.AppendKey(Numbered('F', i + 1), data.files[i]);
  if (!data.dirs.empty()) {
    ini.AppendGroup("Dirs");
    for (size_t i = 0; i < data.dirs.size(); ++i) ini.AppendKey(Numbered('D', i + 1), data.dirs[i]);
  }
  return ini;
}

// The prefix is the path relative to the walk's start, "\" separated, whatever the native
// separator. Names are taken in the order ListFolder returns them.
void Walk(const std::string& folder, const std::string& prefix, std::vector<std::string>& files,
          std::vector<std::string>& dirs) {
  std::vector<std::string> names;
  // A folder that cannot be listed adds nothing and is not reported; only the top folder's check
  // in ListInstalledItems can fail the call.
  if (!os::ListFolder(folder, names)) return;
  for (const std::string& n : names) {
    std::string path = folder + os::kFolderSeparator + n;
    os::FileInfo info;
    // Entries whose info cannot be read are skipped silently.
    if (!os::GetFileInfo(path, info)) continue;
    if (info.kind == os::FileKind::Folder) {
      // Recursing before the push puts sub-folders ahead of their parent: for "a\b", dirs gets
      // "a\b" then "a".
      Walk(path, prefix + n + "\\", files, dirs);
      dirs.push_back(prefix + n);
    } else if (info.kind == os::FileKind::File && !(prefix.empty() && n == "uninstall.dat")) {
      // The data file itself is not an installed file: a second run must not list it.
      files.push_back(prefix + n);
    }
  }
}

}  // namespace

std::string FormatFirstUninstallData(const FirstUninstallData& data) {
  return Document(data).Serialize();
}

bool SaveFirstUninstallData(const FirstUninstallData& data, const std::string& path) {
  return Document(data).Save(path);
}

bool ListInstalledItems(const std::string& folder, std::vector<std::string>& files,
                        std::vector<std::string>& dirs) {
  // The lists are appended to, not cleared, so entries already in them are kept.
  if (!os::IsFolder(folder)) return false;
  Walk(folder, "", files, dirs);
  return true;
}

}  // namespace velva::installer
