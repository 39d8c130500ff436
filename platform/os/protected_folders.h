// The folders that no removal may take as a whole: file-system roots, the
// user's home, the XDG base and user folders, the standard system folders
// and every parent of one of them. Folders are compared by identity (device
// and inode), so no spelling, "..", or symbolic link can disguise one.
#pragma once

#include <string>
#include <vector>

namespace velva::os {

// The named folders behind the protection, as this process sees them now
// (HOME, XDG variables, user-dirs.dirs, DROVANIX_SYSROOT); native paths
// without a final "/", some of which may not exist.
std::vector<std::string> ProtectedFolderPaths();

// True when `folder` (a native path; symbolic links in it are followed, as
// the system would to reach it) is protected: one of the folders above, a
// parent of one, or the root of a file system (a mount point or "/").
// A folder that does not exist is not protected.
bool IsProtectedFolder(const std::string& folder);

// True when `folder` is "/" or the root of a mounted file system.
bool IsFileSystemRoot(const std::string& folder);

}  // namespace velva::os
