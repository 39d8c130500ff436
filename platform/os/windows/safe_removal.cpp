/*
 * Removes files and folders named by a path relative to an absolute base folder, refusing paths
 * that climb out of the base, pass through links or hit a protected folder. Locate normalizes the
 * relative path, opens the base and then each intermediate folder by handle, and builds the final
 * item's path from the last opened parent. Every removal and query entry point starts from Locate.
 * A Located whose problem is still Removed means the item was found, and callers then choose what
 * to do from its attributes. RelativeInside and NormalizeRelative work on path text only and never
 * touch the disk.
 */
#include "platform/os/safe_removal.h"

#include "platform/os/windows/windows_api.h"

#include <vector>

#include "platform/os/folder_handle.h"
#include "platform/os/folder_listing.h"
#include "platform/os/folders.h"
#include "platform/os/protected_folders.h"
#include "platform/os/windows/handle_path.h"
#include "platform/os/windows/wide_text.h"

// Each component below the trusted folder is opened as a real folder (a link,
// junction or mount point there is refused), and the opened handles keep
// every folder on the way from being moved while the last step is taken.
// Both "\" and "/" separate components; names compare as the system does.
namespace velva::os {

namespace {

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty components are kept: "a//b" gives a, an empty part and b, and an empty string gives one
  // empty part.
  for (size_t at = path.find_first_of("\\/"); ; at = path.find_first_of("\\/", start)) {
    parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  // Components are joined with backslashes, whatever separators the input used.
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "\\") + part;
  return joined;
}

bool IsAbsolute(const std::string& path) {
  // Only a drive path such as C:\x, or a share path starting with two separators, counts; C:x and
  // \x do not.
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool share = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
  return drive || share;
}

bool SameName(const std::string& a, const std::string& b) {
  // Ordinal comparison that ignores case, as the file system compares names.
  return CompareStringOrdinal(Wide(a).c_str(), -1, Wide(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

struct Located {
  RemovalOutcome problem = RemovalOutcome::Removed;  // Removed: found the parent
  FolderHandle parent;
  std::wstring path;  // the item's full path through the parent
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
};

Located Locate(const std::string& folder, const std::string& relative) {
  Located at;
  std::optional<std::string> normal = NormalizeRelative(relative);
  // A relative path that escapes the base or is empty after normalizing is refused before anything
  // is opened.
  if (!normal || !IsAbsolute(folder)) {
    at.problem = RemovalOutcome::Refused;
    return at;
  }
  std::vector<std::string> parts = Split(*normal);
  HANDLE start = OpenFolderHandle(Wide(folder), true);
  at.parent = FolderHandle::FromNative(start == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(start));
  // Every component but the last is opened as a folder; the last may be a file, folder or link and
  // is only examined.
  for (size_t i = 0; at.parent.IsOpen() && i + 1 < parts.size(); ++i) {
    HANDLE next = OpenFolderHandle(ChildPath(reinterpret_cast<HANDLE>(at.parent.native()), parts[i]), false);
    if (next == INVALID_HANDLE_VALUE) {
      at.problem = RemovalOutcome::Missing;
      return at;
    }
    // A link, junction or mount point on the way is refused, so the walk never leaves the base
    // through one.
    if (!IsRealFolderHandle(next)) {
      CloseHandle(next);
      at.problem = RemovalOutcome::Refused;
      return at;
    }
    at.parent = FolderHandle::FromNative(reinterpret_cast<intptr_t>(next));
  }
  // Reached when the base folder itself would not open.
  if (!at.parent.IsOpen()) {
    at.problem = RemovalOutcome::Missing;
    return at;
  }
  // The item's path is derived by ChildPath from the parent's handle, not from the text that was
  // given.
  at.path = ChildPath(reinterpret_cast<HANDLE>(at.parent.native()), parts.back());
  at.attributes = at.path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(at.path.c_str());
  // problem stays Removed only when the item exists.
  if (at.attributes == INVALID_FILE_ATTRIBUTES) at.problem = RemovalOutcome::Missing;
  return at;
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
// A folder that is also a reparse point is not real, so a junction is treated as a link and is
// never descended into.
bool IsRealFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(attributes); }

// A file, or a link of either kind (the link itself goes).
RemovalOutcome RemoveNonFolder(const std::wstring& path, DWORD attributes) {
  // DeleteFileW fails on a read-only file, so that flag is cleared first.
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
  // A folder link is removed with RemoveDirectoryW, which takes away the link and leaves its
  // target alone.
  const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str())
                                                               : DeleteFileW(path.c_str());
  return removed ? RemovalOutcome::Removed : RemovalOutcome::Failed;
}

RemovalOutcome RemoveFolderItself(const std::wstring& path) {
  // RemoveDirectoryW fails on a folder that still holds anything, and that failure comes back as
  // Failed.
  if (IsProtectedFolder(Utf8(path))) return RemovalOutcome::Refused;
  return RemoveDirectoryW(path.c_str()) ? RemovalOutcome::Removed : RemovalOutcome::Failed;
}

}  // namespace

std::optional<std::string> NormalizeRelative(const std::string& relative) {
  // A colon anywhere is refused, which rules out drive-relative paths like C:x and named streams.
  if (relative.empty() || relative[0] == '\\' || relative[0] == '/' || relative.find(':') != std::string::npos)
    return std::nullopt;
  std::vector<std::string> kept;
  for (const std::string& part : Split(relative)) {
    if (part.empty() || part == ".") continue;
    // Example: a\.\b\..\c keeps a, adds b, drops b for the .., then adds c, giving a\c. A ".."
    // with nothing kept would climb out of the base and is refused.
    if (part == "..") {
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
    } else {
      kept.push_back(part);
    }
  }
  // A path that normalizes to nothing, such as a\.., names the base itself and is refused.
  if (kept.empty()) return std::nullopt;
  return Join(kept);
}

std::optional<std::string> RelativeInside(const std::string& folder, const std::string& path) {
  if (!IsAbsolute(folder) || !IsAbsolute(path)) return std::nullopt;
  // The drive ("C:") or the share's leading separators, then components.
  const size_t folderStart = folder[1] == ':' ? 3 : 2, pathStart = path[1] == ':' ? 3 : 2;
  if (!SameName(folder.substr(0, folderStart), path.substr(0, pathStart))) return std::nullopt;
  const std::string folderRest = folder.substr(folderStart), pathRest = path.substr(pathStart);
  // A base with nothing after its prefix is a root, and everything on that drive or share lies
  // inside it.
  std::optional<std::string> base = folderRest.find_first_not_of("\\/") == std::string::npos
                                        ? std::optional<std::string>("")
                                        : NormalizeRelative(folderRest);
  std::optional<std::string> full = NormalizeRelative(pathRest);
  if (!base || !full) return std::nullopt;
  if (base->empty()) return full;
  // Example: base Data and path data\x\y match on their first 4 characters followed by a
  // backslash, giving x\y. Database fails the backslash test, and a path equal to the base is too
  // short.
  if (full->size() <= base->size() + 1 || !SameName(full->substr(0, base->size()), *base) ||
      (*full)[base->size()] != '\\')
    return std::nullopt;
  return full->substr(base->size() + 1);
}

RemovalOutcome RemoveFileInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem != RemovalOutcome::Removed) return at.problem;
  // A real folder is refused here; links and files go on to removal.
  if (IsRealFolder(at.attributes)) return RemovalOutcome::Refused;
  return RemoveNonFolder(at.path, at.attributes);
}

RemovalOutcome RemoveEmptyFolderInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem != RemovalOutcome::Removed) return at.problem;
  if (!IsRealFolder(at.attributes)) return RemovalOutcome::Refused;
  return RemoveFolderItself(at.path);
}

RemovalOutcome RemoveTreeInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem != RemovalOutcome::Removed) return at.problem;
  // A link or file is removed by itself; only a real folder is removed as a whole tree.
  if (!IsRealFolder(at.attributes)) return RemoveNonFolder(at.path, at.attributes);
  if (IsProtectedFolder(Utf8(at.path))) return RemovalOutcome::Refused;
  return RemoveFolderTree(Utf8(at.path)) ? RemovalOutcome::Removed : RemovalOutcome::Failed;
}

RemovalOutcome RemoveFilesDirectlyIn(const std::string& folder) {
  // The base is checked as given, since each name is then located one by one below it.
  if (IsProtectedFolder(folder)) return RemovalOutcome::Refused;
  std::vector<std::string> names;
  if (!ListFolder(folder, names)) return RemovalOutcome::Failed;
  bool all = true;
  for (const std::string& name : names) {
    Located at = Locate(folder, name);
    // An item that vanished between listing and removal does not count as a failure.
    if (at.problem == RemovalOutcome::Missing) continue;
    if (at.problem != RemovalOutcome::Removed) {
      all = false;
      continue;
    }
    // Subfolders are left in place, and the removal comes before && all so that one failure does
    // not stop the rest from being tried.
    if (!IsRealFolder(at.attributes)) all = RemoveNonFolder(at.path, at.attributes) == RemovalOutcome::Removed && all;
  }
  return all ? RemovalOutcome::Removed : RemovalOutcome::Failed;
}

RemovalOutcome RemoveFolderIfEmpty(const std::string& folder) {
  // This works on the folder's path directly, with no walk through opened folders.
  const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return RemovalOutcome::Missing;
  if (!IsRealFolder(attributes)) return RemovalOutcome::Refused;
  return RemoveFolderItself(Wide(folder));
}

ItemKind ItemKindInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem == RemovalOutcome::Missing) return ItemKind::None;
  if (at.problem != RemovalOutcome::Removed) return ItemKind::Refused;
  // The link test comes first, so a junction to a folder is reported as a link.
  if (IsLink(at.attributes)) return ItemKind::Link;
  if (at.attributes & FILE_ATTRIBUTE_DIRECTORY) return ItemKind::Folder;
  // Devices are reported as Other, never as files.
  if (at.attributes & FILE_ATTRIBUTE_DEVICE) return ItemKind::Other;
  return ItemKind::File;
}

bool FolderEmptyInside(const std::string& folder, const std::string& relative) {
  if (ItemKindInside(folder, relative) != ItemKind::Folder) return false;
  std::vector<std::string> names;
  const std::optional<std::string> normal = NormalizeRelative(relative);
  // The folder is listed by name after the kind check; it must list with no names, and a failed
  // listing counts as not empty.
  return normal && ListFolder(folder + "\\" + *normal, names) && names.empty();
}

}  // namespace velva::os
