#include "platform/os/change_observer.h"

#include "platform/os/file_changes.h"

namespace velva::os {

bool CreateFolderObserved(const std::string& folder, const ChangeObserver& observer) {
  if (folder.empty() || folder[0] != '/') return false;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    std::string prefix = path.substr(0, end);
    PathKind kind = KindOfPath(prefix);
    if (kind == PathKind::Folder) continue;
    if (kind == PathKind::Link && IsFolderFollowingLinks(prefix)) continue;
    if (kind != PathKind::Missing) return false;
    observer.FolderCreating(prefix);
    if (!CreateOneFolder(prefix) && KindOfPath(prefix) != PathKind::Folder) return false;
  }
  return true;
}

}  // namespace velva::os
