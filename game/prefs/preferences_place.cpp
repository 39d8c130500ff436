#include "game/prefs/preferences_place.h"

#include "game/prefs/settings.h"
#include "platform/os/file_replacement.h"
#include "platform/os/file_info.h"
#include "platform/os/folders.h"
#include "platform/os/special_folders.h"

namespace velva::game {

namespace {

constexpr const char* DATA_SUBFOLDER = "velvadeck/";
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

std::string ParentOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? "" : file.substr(0, slash);
}

}  // namespace

std::string ChoosePreferencesFile(const std::string& startFolder) {
  const std::string inStartFolder = startFolder + PREFERENCES_FILE;
  if (FolderTakesNewFiles(startFolder)) return inStartFolder;
  // The user's application data folder ($XDG_DATA_HOME/ on Linux).
  const std::string dataHome = os::ShellFolderPath(kApplicationData);
  return dataHome.empty() ? inStartFolder : dataHome + DATA_SUBFOLDER + PREFERENCES_FILE;
}

bool MakePreferencesFolder(const std::string& file) {
  const std::string folder = ParentOf(file);
  if (folder.empty() || os::IsFolder(folder)) return true;
  const std::string above = ParentOf(folder);
  if (!above.empty() && !os::CreateFolders(above)) return false;
  return os::CreatePrivateFolder(folder) || os::IsFolder(folder);
}

}  // namespace velva::game
