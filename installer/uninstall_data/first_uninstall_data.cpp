// Text of the builder's "uninstall.dat" and the folder walk that feeds it.
#include "installer/uninstall_data/first_uninstall_data.h"

#include "platform/os/folder_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace velva::installer {
namespace {

void Line(std::string& out, const std::string& text) { out += text + "\r\n"; }

// A line break inside a value would split its line; it is written as a space.
void Key(std::string& out, const std::string& key, std::string value) {
  std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  Line(out, key + " = " + value);
}

std::string Numbered(char prefix, size_t n) {
  char key[32];
  std::snprintf(key, sizeof key, "%c%04zu", prefix, n);
  return key;
}

void Walk(const std::string& folder, const std::string& prefix, std::vector<std::string>& files,
          std::vector<std::string>& dirs) {
  std::vector<std::string> names;
  if (!os::ListFolder(folder, names)) return;
  for (const std::string& n : names) {
    std::string path = folder + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      Walk(path, prefix + n + "\\", files, dirs);
      dirs.push_back(prefix + n);
    } else if (S_ISREG(st.st_mode) && !(prefix.empty() && n == "uninstall.dat")) {
      // The data file itself is not an installed file: a second run must not list it.
      files.push_back(prefix + n);
    }
  }
}

}  // namespace

std::string FormatFirstUninstallData(const FirstUninstallData& data) {
  std::string out;
  Line(out, "; Uninstall data written by dvpack " + data.toolVersion);
  Line(out, "; The installer adds its own groups when it installs.");
  Line(out, "[Settings]");
  Key(out, "ProgName", data.progName);
  Key(out, "Version", data.version);
  Key(out, "NoDelAll", data.noDelAll ? "1" : "0");
  Key(out, "MutexString", data.mutexString);
  Key(out, "Script", data.script ? "1" : "0");
  Line(out, "[Files]");
  for (size_t i = 0; i < data.files.size(); ++i) Key(out, Numbered('F', i + 1), data.files[i]);
  if (!data.dirs.empty()) {
    Line(out, "[Dirs]");
    for (size_t i = 0; i < data.dirs.size(); ++i) Key(out, Numbered('D', i + 1), data.dirs[i]);
  }
  bool ascii = std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? out : "\xEF\xBB\xBF" + out;
}

bool ListInstalledItems(const std::string& folder, std::vector<std::string>& files,
                        std::vector<std::string>& dirs) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  Walk(folder, "", files, dirs);
  return true;
}

}  // namespace velva::installer
