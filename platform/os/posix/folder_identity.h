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

// True when both open folders lie on the same mount: the same device and,
// where the system tells mount ids, the same mount (so a bind mount of a
// folder of the same file system counts as another one).
bool SameMount(int firstFd, int secondFd);

// True when the folder open at `folderFd`, whose parent is open at
// `parentFd`, must not be removed: protected, a parent of a protected
// folder, "/" or the root of a mounted file system. Also true when either
// cannot be examined.
bool ProtectedAt(int parentFd, int folderFd, const std::set<FolderIdentity>& protectedIds);

}  // namespace velva::os::posix
