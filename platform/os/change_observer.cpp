/*
 * Creates a folder chain one component at a time, from the first folder below the root to the full
 * path, so the observer hears of each missing parent before the folder inside it is made.
 */
#include "platform/os/change_observer.h"

#include <filesystem>

#include "platform/os/file_changes.h"
#include "platform/os/folder_separator.h"

namespace velva::os {

namespace {

// The length of the path's root ("/", "C:\", "\\server\"); 0 when the path
// is not absolute.
size_t RootLength(const std::string& path) {
  std::filesystem::path native(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
  return native.is_absolute() ? native.root_path().u8string().size() : 0;
}

}  // namespace

bool CreateFolderObserved(const std::string& folder, const ChangeObserver& observer) {
  const size_t root = RootLength(folder);
  if (root == 0) return false;
  std::string path = folder;
  while (path.size() > root && IsFolderSeparator(path.back())) path.pop_back();
  // end starts one past the root, so the root is never checked or created.
  for (size_t end = root + 1; end <= path.size(); ++end) {
    if (end < path.size() && !IsFolderSeparator(path[end])) continue;
    std::string prefix = path.substr(0, end);
    PathKind kind = KindOfPath(prefix);
    if (kind == PathKind::Folder) continue;
    if (kind == PathKind::Link && IsFolderFollowingLinks(prefix)) continue;
    // An existing file, or a link that does not lead to a folder, stops the chain.
    if (kind != PathKind::Missing) return false;
    observer.FolderCreating(prefix);
    // A failed create still counts when the prefix is a folder afterwards anyway.
    if (!CreateOneFolder(prefix) && KindOfPath(prefix) != PathKind::Folder) return false;
  }
  return true;
}

}  // namespace velva::os
