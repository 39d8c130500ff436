/*
 * Maps the program's folder names onto POSIX places. User folders follow the XDG variables and
 * user-dirs.dirs, with HOME-based fallbacks. Machine folders sit under the DROVANIX_SYSROOT
 * prefix, and SystemFolderPath gives the effective root user machine folders where others get
 * folders under HOME. Folder results end in "/" and are "" when HOME cannot be found.
 */
#include "platform/os/posix/xdg_folders.h"
#include "platform/os/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/os/environment.h"
#include "platform/os/user_rights.h"

namespace velva::os {

namespace {

// Leaves "" as "", so an unknown folder never turns into "/".
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// A folder under HOME; "" when HOME is unknown rather than a path under "/".
std::string UnderHome(const std::string& rest) {
  std::string home = HomeDir();
  return home.empty() ? "" : home + rest;
}

// Relative or empty values are ignored in favour of the fallback.
std::string AbsoluteEnvOr(const char* name, const std::string& fallback) {
  std::string value = EnvironmentText(name);
  return (!value.empty() && value[0] == '/') ? value : fallback;
}

// One entry of user-dirs.dirs, e.g. XDG_DESKTOP_DIR="$HOME/Desktop".
// The file is small; longer ones and odd lines are ignored.
std::string UserDirFromFile(const std::string& key) {
  std::string config = XdgConfigHome();
  if (config.empty()) return "";
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  for (int count = 0; count < 1000 && std::getline(in, line); ++count) {
    // Only lines starting with KEY=" are used, and the value runs to the next quote. Example:
    // XDG_MUSIC_DIR="$HOME/Music" gives HOME + "/Music". A value neither starting with $HOME nor
    // absolute is skipped and later lines are tried.
    if (line.rfind(key + "=\"", 0) != 0 || line.size() < key.size() + 3) continue;
    std::string value = line.substr(key.size() + 2);
    size_t end = value.find('"');
    if (end == std::string::npos) continue;
    value.resize(end);
    if (value.rfind("$HOME", 0) == 0) return UnderHome(value.substr(5));
    if (!value.empty() && value[0] == '/') return value;
  }
  return "";
}


std::string DataSubfolder(const std::string& name) {
  std::string data = XdgDataHome();
  return data.empty() ? "" : WithSlash(data + "/" + name);
}

std::string ConfigSubfolder(const std::string& name) {
  std::string config = XdgConfigHome();
  return config.empty() ? "" : WithSlash(config + "/" + name);
}

std::string MachineFolder(const std::string& rest) {
  return WithSlash(SystemRootPrefix() + rest);
}

std::string CurrentFolder() {
  // A working folder longer than the 4096-byte buffer makes getcwd fail, giving "".
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return "";
  return WithSlash(buffer.data());
}

}  // namespace

std::string HomeDir() {
  std::string home = EnvironmentText("HOME");
  // HOME wins even when it is relative; the password entry of the effective user is only the
  // fallback.
  if (!home.empty()) return home;
  passwd entry{};
  passwd* result = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
    return "";
  return result->pw_dir ? result->pw_dir : "";
}

std::string XdgConfigHome() { return AbsoluteEnvOr("XDG_CONFIG_HOME", UnderHome("/.config")); }

std::string XdgDataHome() { return AbsoluteEnvOr("XDG_DATA_HOME", UnderHome("/.local/share")); }

std::string SystemRootPrefix() {
  std::string root = EnvironmentText("DROVANIX_SYSROOT");
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

std::string SystemFolderPath(SystemFolder which) {
  // CommonFiles is "common/" under whichever ProgramFiles applies. For example, root with no
  // prefix gets "/opt/common/", and a user without HOME gets "".
  bool root = EffectiveUserIsRoot();
  switch (which) {
    case SystemFolder::ProgramFiles:
      return root ? MachineFolder("/opt") : WithSlash(UnderHome("/.local/opt"));
    case SystemFolder::CommonFiles: {
      std::string programs = SystemFolderPath(SystemFolder::ProgramFiles);
      return programs.empty() ? "" : programs + "common/";
    }
    case SystemFolder::Temp:
      return WithSlash(AbsoluteEnvOr("TMPDIR", "/tmp"));
    case SystemFolder::Windows:
      return root ? MachineFolder("/etc") : ConfigSubfolder("");
    case SystemFolder::System:
      return root ? MachineFolder("/usr/local/lib") : WithSlash(UnderHome("/.local/lib"));
    case SystemFolder::Current:
      return CurrentFolder();
  }
  return "";
}

std::string XdgUserDir(const std::string& key, const std::string& fallbackName) {
  std::string found = UserDirFromFile(key);
  if (found.empty()) found = UnderHome("/" + fallbackName);
  return WithSlash(found);
}

// Unknown codes give "", and several codes share a folder. User folders fall back to a HOME folder
// of the given name when user-dirs.dirs has no usable entry.
std::string ShellFolderPath(int code) {
  switch (code) {
    case 0: case 16: return XdgUserDir("XDG_DESKTOP_DIR", "Desktop");
    case 2: case 11: return DataSubfolder("applications");
    case 5: return XdgUserDir("XDG_DOCUMENTS_DIR", "Documents");
    case 7: return ConfigSubfolder("autostart");
    case 13: return XdgUserDir("XDG_MUSIC_DIR", "Music");
    case 14: return XdgUserDir("XDG_VIDEOS_DIR", "Videos");
    case 20: return DataSubfolder("fonts");
    case 22: case 23: return MachineFolder("/usr/local/share/applications");
    case 24: return MachineFolder("/etc/xdg/autostart");
    case 26: case 28: return DataSubfolder("");
    case 35: return MachineFolder("/var/lib");
    case 38: return SystemFolderPath(SystemFolder::ProgramFiles);
    case 39: return XdgUserDir("XDG_PICTURES_DIR", "Pictures");
    case 43: return SystemFolderPath(SystemFolder::CommonFiles);
    default: return "";
  }
}

}  // namespace velva::os
