// A private home and system root for one test: HOME, the XDG variables,
// TMPDIR and DROVANIX_SYSROOT point into a fresh temporary folder, the locale
// variables are cleared; everything is restored and removed afterwards.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "platform/os/environment.h"
#include "platform/os/folder_separator.h"
#include "platform/os/special_folders.h"
#include "platform/os/folders.h"
#include "platform/os/random_bytes.h"
#include "platform/os/user_rights.h"
#include "platform/os/utf8_path.h"

namespace velva::setup::testing {

class TestEnvironment {
 public:
  static constexpr bool kWindowsFolders = os::kFolderSeparator == '\\';

  TestEnvironment() {
    // Not under $TMPDIR: the test changes it. On Windows, where the
    // temporary folder has no fixed place, it is the system's, taken first.
    const std::string base = os::kFolderSeparator == '/' ? "/tmp/" : os::SystemFolderPath(os::SystemFolder::Temp);
    for (int attempt = 0; attempt < 16 && root_.empty(); ++attempt) {
      uint64_t r = 0;
      os::FillRandomBytes(&r, sizeof r);
      char name[64];
      std::snprintf(name, sizeof name, "drovanix-test-%016llx", static_cast<unsigned long long>(r));
      if (os::CreatePrivateFolder(base + name)) root_ = base + name;
    }
    Set("HOME", root_ + "/home");
    Set("XDG_CONFIG_HOME", root_ + "/home/.config");
    Set("XDG_DATA_HOME", root_ + "/home/.local/share");
    Set("TMPDIR", root_ + "/tmp");
    Set("DROVANIX_SYSROOT", root_ + "/sys");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) Unset(name);
    std::filesystem::create_directories(root_ + "/home");
    std::filesystem::create_directories(root_ + "/tmp");
  }
  ~TestEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) os::SetEnvironmentVariable(name, *value);
      else os::UnsetEnvironmentVariable(name);
    }
    if (!root_.empty()) os::RemoveFolderTree(root_);
  }
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  const std::string& Root() const { return root_; }
  std::string Home() const { return root_ + "/home"; }
  std::string SysRoot() const { return root_ + "/sys"; }
  // Where programs go: machine-wide for root, in the home folder otherwise.
  // Windows' known folders cannot be moved by the environment: there they
  // are the machine's own.
  std::string ProgramFiles() const {
    if (kWindowsFolders) return os::SystemFolderPath(os::SystemFolder::ProgramFiles);
    return os::EffectiveUserIsRoot() ? SysRoot() + "/opt/" : Home() + "/.local/opt/";
  }
  // The application data folder (%AppData%), with its final separator.
  std::string AppData() const {
    return kWindowsFolders ? os::ShellFolderPath(26) : Home() + "/.local/share/";
  }

  // The folders a desktop user's home and the system already hold, and the
  // folder programs go to, for tests that prove what an installation and
  // its removal leave behind.
  void MakeDesktopFolders() const {
    for (const char* folder : {"home/Desktop", "home/Documents", "home/.config/autostart",
                               "home/.local/share/applications", "sys/var/lib"})
      std::filesystem::create_directories(root_ + "/" + folder);
    std::filesystem::create_directories(ProgramFiles());
  }

  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    os::SetEnvironmentVariable(name, value);
  }
  void Unset(const std::string& name) {
    Remember(name);
    os::UnsetEnvironmentVariable(name);
  }

  // Writes a file (making its folders) below the root; returns its path.
  std::string WriteFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path path = os::Utf8Path(root_ + "/" + relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return os::Utf8Text(path);
  }

 private:
  void Remember(const std::string& name) {
    if (saved_.count(name)) return;
    saved_[name] = os::EnvironmentVariable(name);
  }

  std::string root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

// `path` written with "/" as a path of this system (os::kFolderSeparator).
inline std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = os::kFolderSeparator;
  return path;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(os::Utf8Path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velva::setup::testing
