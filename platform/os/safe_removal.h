// Removal of files and folders named by untrusted data, confined to a folder
// the caller trusts. The trusted folder is opened once; every further path
// component is opened relative to it without following symbolic links, and
// the last one is removed relative to its opened parent (openat / unlinkat),
// so no link, "..", or rename race can carry a removal outside. A tree
// removal walks without following links and stays on the file system it
// started on; protected folders (protected_folders.h) are never removed.
#pragma once

#include <optional>
#include <string>

namespace velva::os {

enum class RemovalOutcome {
  Removed,  // the item was there and is gone
  Missing,  // nothing by that name (nothing to do)
  Refused,  // the name leaves the folder, crosses a link, has the wrong kind or is protected
  Failed,   // the system refused (rights, busy, not empty, ...)
};

// The part of `path` below `folder` with "." and ".." resolved as text, e.g.
// ("/a/b/", "/a/b/c/../d") gives "d"; nullopt when the path is not strictly
// inside the folder (also for the folder itself) or either is not absolute.
// Both are native paths; "\" is not a separator here.
std::optional<std::string> RelativeInside(const std::string& folder, const std::string& path);

// A relative path with "." and empty components dropped and ".." applied;
// nullopt when it is absolute, empty afterwards or climbs above its start.
std::optional<std::string> NormalizeRelative(const std::string& relative);

// In every call `folder` is the trusted, absolute folder (symbolic links in
// its own path are followed, as they are the system's) and `relative` the
// untrusted part below it, which NormalizeRelative must accept.

// Deletes one file (a symbolic link is deleted itself, never its target).
// A folder by that name is Refused.
RemovalOutcome RemoveFileInside(const std::string& folder, const std::string& relative);

// Removes an empty folder; Failed when it is not empty, Refused for a link,
// a file, a mount point or a protected folder.
RemovalOutcome RemoveEmptyFolderInside(const std::string& folder, const std::string& relative);

// Removes a folder with everything in it, read-only items included. Links are
// removed, never followed; folders on another file system are left in place
// (so their parents stay, and the result is Failed). A link or file by that
// name is removed itself. Refused for protected folders and mount points.
RemovalOutcome RemoveTreeInside(const std::string& folder, const std::string& relative);

// Deletes every non-folder entry directly in `folder` (files and links,
// read-only ones included), keeping sub-folders. Refused when `folder` is
// protected; Removed when every such entry is gone, else Failed.
RemovalOutcome RemoveFilesDirectlyIn(const std::string& folder);

// Removes `folder` itself when it is empty, through its opened parent.
// Refused for protected folders; Failed when it is not empty.
RemovalOutcome RemoveFolderIfEmpty(const std::string& folder);

// What lies at `relative`, looked up without following links.
enum class ItemKind { None, File, Folder, Link, Other, Refused };
ItemKind ItemKindInside(const std::string& folder, const std::string& relative);

// True when the folder at `relative` exists, is no link and holds no entry.
bool FolderEmptyInside(const std::string& folder, const std::string& relative);

}  // namespace velva::os
