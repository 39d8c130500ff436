/*
 * Decides whether a folder must not be deleted: a volume root, one of the system's known shell
 * folders, the temporary folder, or any parent of those. Paths are turned into identities by
 * opening them. A candidate is protected when its identity matches its volume's root or any folder
 * on the chain from a protected path up to its drive. The list of protected paths is rebuilt from
 * the system on each call.
 */
#include "platform/os/protected_folders.h"

#include "platform/os/windows/windows_api.h"
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/os/special_folders.h"
#include "platform/os/windows/wide_text.h"

// Folders are compared by identity: the volume's serial number and the
// folder's file index, so no spelling, "..", short name or link disguises one.
namespace velva::os {

namespace {

// Two identities are equal only when the volume serial and both halves of the file index match.
struct Identity {
  DWORD volume = 0;
  DWORD high = 0, low = 0;
  bool operator==(const Identity&) const = default;
};

bool IdentityOf(const std::wstring& folder, Identity& identity) {
  // FILE_FLAG_BACKUP_SEMANTICS is required to open a handle on a folder, and read-attributes
  // access with full sharing leaves the folder usable by others.
  HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION about;
  // A path that opens but is a file yields no identity, so a file never matches a folder.
  const bool ok = GetFileInformationByHandle(handle, &about) && (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(handle);
  if (ok) identity = {about.dwVolumeSerialNumber, about.nFileIndexHigh, about.nFileIndexLow};
  return ok;
}

std::string Known(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) folder = Utf8(path);
  // The path is freed even when the lookup fails, as the shell function requires.
  CoTaskMemFree(path);
  return folder;
}

std::string WithoutSeparator(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// The folder and each of its parents, as written.
std::vector<std::wstring> SelfAndParents(const std::string& folder) {
  std::vector<std::wstring> chain;
  std::wstring path = Wide(WithoutSeparator(folder));
  while (!path.empty()) {
    chain.push_back(path);
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator + 1 >= path.size()) break;
    path = path.substr(0, separator == 2 && path[1] == L':' ? 3 : separator);
    // Stops on a step that does not shorten the path, which would otherwise loop forever.
    if (chain.back() == path) break;
  }
  return chain;
}

}  // namespace

std::vector<std::string> ProtectedFolderPaths() {
  static const KNOWNFOLDERID* const kKnown[] = {
      &FOLDERID_Profile,          &FOLDERID_Windows,        &FOLDERID_System,         &FOLDERID_ProgramFiles,
      &FOLDERID_ProgramFilesX86,  &FOLDERID_ProgramFilesCommon, &FOLDERID_ProgramData, &FOLDERID_RoamingAppData,
      &FOLDERID_LocalAppData,     &FOLDERID_Desktop,        &FOLDERID_PublicDesktop,  &FOLDERID_Documents,
      &FOLDERID_Programs,         &FOLDERID_CommonPrograms, &FOLDERID_StartMenu,      &FOLDERID_CommonStartMenu,
      &FOLDERID_Startup,          &FOLDERID_CommonStartup,  &FOLDERID_Fonts,          &FOLDERID_UserProfiles,
      &FOLDERID_Music,            &FOLDERID_Pictures,       &FOLDERID_Videos,         &FOLDERID_Downloads};
  std::vector<std::string> paths;
  for (const KNOWNFOLDERID* id : kKnown) {
    const std::string folder = Known(*id);
    // Known folders that do not exist on this system come back empty and are skipped.
    if (!folder.empty()) paths.push_back(WithoutSeparator(folder));
  }
  const std::string temp = SystemFolderPath(SystemFolder::Temp);
  if (!temp.empty()) paths.push_back(WithoutSeparator(temp));
  return paths;
}

bool IsFileSystemRoot(const std::string& folder) {
  Identity self, root;
  wchar_t volume[MAX_PATH + 1];
  const std::wstring wide = Wide(folder);
  // True when the folder opens and has the same identity as the mount point of the volume holding
  // it, which also covers a volume mounted in a folder.
  return !folder.empty() && IdentityOf(wide, self) &&
         GetVolumePathNameW(wide.c_str(), volume, MAX_PATH + 1) && IdentityOf(volume, root) && self == root;
}

bool IsProtectedFolder(const std::string& folder) {
  Identity self;
  // A folder that cannot be opened as a folder is never reported as protected.
  if (folder.empty() || !IdentityOf(Wide(folder), self)) return false;
  if (IsFileSystemRoot(folder)) return true;
  for (const std::string& path : ProtectedFolderPaths()) {
    for (const std::wstring& step : SelfAndParents(path)) {
      Identity other;
      if (IdentityOf(step, other) && other == self) return true;
    }
  }
  return false;
}

}  // namespace velva::os
