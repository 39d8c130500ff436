// "uninstall.dat" as the uninstaller reads it: what the package builder and
// the installer recorded about one installation. Reading is strict about the
// file's shape: a file that is too large, binary, has endless lines or lacks
// its [Settings] group is reported as damaged, so nothing is removed on the
// strength of garbage.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "uninstaller/uninstaller_texts.h"

namespace velva::uninstaller {

// Limits of a readable file.
constexpr size_t kMaxDataBytes = 4 * 1024 * 1024;
constexpr size_t kMaxDataLineBytes = 32 * 1024;
constexpr size_t kMaxListedItems = 100000;  // entries of [Files] plus [Dirs]
constexpr int32_t kMaxRemovalRecords = 10000;

// The keys of the [StartMenu] group, in removal order.
constexpr const char* kStartMenuKeys[] = {"Program", "AddExe", "Help", "Homepage", "Uninstall"};

struct RemovalData {
  // [Settings]
  std::string progName, version, mutexString, guid, progLink;
  std::string progExe = "-1";
  std::string progDir;      // as written, with a final separator added when missing
  std::string startMenu;    // full path of the start-menu folder the installer made
  std::string desktopIcon;  // full path of the desktop shortcut
  int32_t noDelAll = 0, script = 0, loginAdmin = 0;
  // [Files] and [Dirs]: values in file order, relative to the uninstaller's folder.
  std::vector<std::string> files, dirs;
  // [StartMenu] values in the order of kStartMenuKeys.
  std::array<std::string, 5> startMenuLinks;
  // [UserTask] the non-empty entries of Task1 .. TaskNumber, in number order.
  std::vector<std::string> records;
  UninstallerTexts texts;
};

enum class DataStatus {
  Ok,
  Missing,  // no file, or an empty one
  Damaged,  // present but not an uninstall data file we can trust
};

struct DataLoad {
  DataStatus status = DataStatus::Missing;
  std::string problem;  // for Damaged: what is wrong, for the user
};

// Reads the file at `path`.
DataLoad LoadRemovalData(const std::string& path, RemovalData& data);

// The same from the file's bytes (an empty text is Missing).
DataLoad ParseRemovalData(std::string_view bytes, RemovalData& data);

}  // namespace velva::uninstaller
