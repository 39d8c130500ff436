#include "game/prefs/preferences_place.h"

#include "game/prefs/settings.h"
#include "platform/os/file_replacement.h"
#include "platform/os/file_info.h"
#include "platform/os/folders.h"
#include "platform/os/special_folders.h"

namespace velva::game {

namespace {

#ifndef VELVA_DATA_FOLDER
#define VELVA_DATA_FOLDER "velvadeck"
#endif
// The game's folder inside the user's data folder (named per system by the build).
constexpr const char* DATA_SUBFOLDER = VELVA_DATA_FOLDER;
constexpr int kApplicationData = 26;  // the shell folder number

// Saving replaces the file through a new one beside it, so the folder itself
// must take new files: a writable old file in a read-only folder is no use.
// The mode bits alone cannot tell (root, ACLs, read-only mounts).
bool FolderTakesNewFiles(const std::string& folder) {
  os::FileReplacement probe;
  const bool created = probe.Begin(folder + PREFERENCES_FILE, os::NewFileAccess::Default,
                                   os::TemporaryName::Unique);
  probe.Abandon();  // removes the probe file
  return created;
}

// Either separator: the data folder's paths use the system's own.
std::string ParentOf(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? "" : file.substr(0, slash);
}

}  // namespace

std::string ChoosePreferencesFile(const std::string& startFolder) {
  const std::string inStartFolder = startFolder + PREFERENCES_FILE;
  if (FolderTakesNewFiles(startFolder)) return inStartFolder;
  // The user's application data folder (%APPDATA% on Windows, $XDG_DATA_HOME
  // on Linux), ending in the system's separator.
  const std::string dataHome = os::ShellFolderPath(kApplicationData);
  if (dataHome.empty()) return inStartFolder;
  return dataHome + DATA_SUBFOLDER + dataHome.back() + PREFERENCES_FILE;
}

bool MakePreferencesFolder(const std::string& file) {
  const std::string folder = ParentOf(file);
  if (folder.empty() || os::IsFolder(folder)) return true;
  const std::string above = ParentOf(folder);
  if (!above.empty() && !os::CreateFolders(above)) return false;
  return os::CreatePrivateFolder(folder) || os::IsFolder(folder);
}

}  // namespace velva::game
