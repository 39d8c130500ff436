// Folder identities (device, inode) for the removal services of this backend:
// what makes a folder protected, decided on opened descriptors.
#pragma once

#include <sys/types.h>

#include <set>
#include <utility>

namespace velva::os::posix {

using FolderIdentity = std::pair<dev_t, ino_t>;

// Every existing protected folder and each of its parents up to "/";
// computed afresh on each call (the environment may have changed).
std::set<FolderIdentity> ProtectedFolderIdentities();

// True when the folder open at `folderFd`, whose parent is open at
// `parentFd`, must not be removed: protected, a parent of a protected
// folder, "/" or the root of a mounted file system. Also true when either
// cannot be examined.
bool ProtectedAt(int parentFd, int folderFd, const std::set<FolderIdentity>& protectedIds);

}  // namespace velva::os::posix
