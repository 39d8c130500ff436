// Making and removing folders. Removal never follows a link and never
// descends into another file system mounted inside the tree, so a planted link
// or mount point cannot turn it against files elsewhere.
#pragma once

#include <string>

namespace velva::os {

// Creates the folder and every missing parent (new folders: rwx for everyone
// the file-creation mask allows). True when `path` is a folder afterwards,
// also when it was one before.
bool CreateFolders(const std::string& path);

// Creates one new folder that only the user can enter (rwx for the owner
// alone; on Windows an access list of the user and the system, or of the
// administrators and the system when the process is elevated); its parent
// must exist. False when something already exists at
// `path` or the folder cannot be made.
bool CreatePrivateFolder(const std::string& path);

// Removes the folder with everything in it. Links are removed, never what they
// point to; a file or link at `path` itself is removed as it is. Folders of
// another file system (mount points) inside the tree are left alone, and so is
// everything above them. True when nothing is left at `path`.
bool RemoveFolderTree(const std::string& path);

// Removes the files and links directly inside the folder (sub-folders stay),
// then the folder itself when that left it empty. A link at `path` is left
// alone. True when the folder is gone.
bool RemoveFolderShallow(const std::string& path);

}  // namespace velva::os
