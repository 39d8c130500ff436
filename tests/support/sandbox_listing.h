// A listing of everything below a folder, for tests that must prove what a
// removal left alone: every entry with its kind and, for files, its bytes;
// links are listed with their target, never followed.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace velva::testing {

// Relative path ("/" between its names) -> "dir", "link -> target" or
// "file:" + content.
inline std::map<std::string, std::string> ListSandbox(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    std::string relative = path.lexically_relative(root).generic_string();  // "/" on every system
    fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) {
      out[relative] = "link -> " + fs::read_symlink(path).string();
    } else if (fs::is_directory(status)) {
      out[relative] = "dir";
    } else {
      std::ifstream in(path, std::ios::binary);
      out[relative] = "file:" + std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return out;
}

// The registry store's files and folders (".../drovanix/registry/...").
inline bool IsRegistryStore(const std::string& relative) {
  return relative.find("/drovanix/registry") != std::string::npos ||
         (relative.size() >= 9 && relative.compare(relative.size() - 9, 9, "/drovanix") == 0);
}

// The entries of `before` missing from or changed in `after`, and the new ones,
// one per line, for failure messages and exact comparisons.
inline std::string SandboxDifference(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [path, what] : before) {
    auto it = after.find(path);
    if (it == after.end()) out += "- " + path + "\n";
    else if (it->second != what) out += "~ " + path + "\n";
  }
  for (const auto& [path, what] : after)
    if (!before.count(path)) out += "+ " + path + "\n";
  return out;
}

}  // namespace velva::testing
