// The first version of "uninstall.dat" that the package builder puts into
// "setup.pck": program name and version, removal options and the installed
// files and sub-folders. The installer adds its own groups later.
#pragma once

#include <string>
#include <vector>

namespace velva::installer {

struct FirstUninstallData {
  std::string toolVersion;          // named in the comment lines
  std::string progName;
  std::string version;
  bool noDelAll = false;
  std::string mutexString;
  bool script = false;
  std::vector<std::string> files;   // "\" separated, relative to the installation folder
  std::vector<std::string> dirs;    // same; no group when empty
};

// The file text, written through the one INI writer: two comment lines,
// [Settings], [Files] with keys F0001…, [Dirs] with D0001…; "key = value"
// lines ending in CR LF. A UTF-8 byte-order mark leads when any text is not
// ASCII.
std::string FormatFirstUninstallData(const FirstUninstallData& data);

// Writes that text to `path` as a safe replacement; false on failure.
bool SaveFirstUninstallData(const FirstUninstallData& data, const std::string& path);

// Files and sub-folders of folder (native path) in package form: files
// sorted by name (without a top-level "uninstall.dat"), sub-folders deepest
// first so they can be removed in order.
// False when folder cannot be listed.
bool ListInstalledItems(const std::string& folder, std::vector<std::string>& files,
                        std::vector<std::string>& dirs);

}  // namespace velva::installer
