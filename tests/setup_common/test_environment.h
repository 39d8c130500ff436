// A private home and system root for one test: HOME, the XDG variables,
// TMPDIR and DROVANIX_SYSROOT point into a fresh temporary folder, the locale
// variables are cleared; everything is restored and removed afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace velva::setup::testing {

class TestEnvironment {
 public:
  TestEnvironment() {
    char pattern[] = "/tmp/drovanix-test-XXXXXX";
    root_ = mkdtemp(pattern) ? pattern : "";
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
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  const std::string& Root() const { return root_; }
  std::string Home() const { return root_ + "/home"; }
  std::string SysRoot() const { return root_ + "/sys"; }
  // Where programs go: machine-wide for root, in the home folder otherwise.
  std::string ProgramFiles() const {
    return geteuid() == 0 ? SysRoot() + "/opt/" : Home() + "/.local/opt/";
  }

  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Remember(name);
    unsetenv(name.c_str());
  }

  // Writes a file (making its folders) below the root; returns its path.
  std::string WriteFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path path = root_ + "/" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

 private:
  void Remember(const std::string& name) {
    if (saved_.count(name)) return;
    const char* value = getenv(name.c_str());
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }

  std::string root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velva::setup::testing
