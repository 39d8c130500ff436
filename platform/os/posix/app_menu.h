// Start-menu folders as sub-menus of the desktop's application menu, the
// freedesktop way (the Desktop Menu standard): the shortcuts lie in a folder
// below $XDG_DATA_HOME/applications/; a merged menu file in
// $XDG_CONFIG_HOME/menus/applications-merged/ makes that folder (one menu
// level per path component, sub-folders included) a sub-menu holding its
// entries, and a ".directory" file in $XDG_DATA_HOME/desktop-directories/
// names each level.
#pragma once

#include <string>
#include <vector>

#include "platform/os/change_observer.h"

namespace velva::os {

// The folder's path relative to the applications folder ("Tools/Foo"), ""
// when folder (absolute, final "/" optional) is not below it.
std::string MenuPathOf(const std::string& folder);

// The menu file that stands for folder, and the ".directory" file of each of
// its levels (in level order). Empty when folder is not below the
// applications folder.
std::string MenuFileFor(const std::string& folder);
std::vector<std::string> MenuDirectoryFilesFor(const std::string& folder);

// Writes (or rewrites) the menu file and the ".directory" files, listing every
// entry now in folder and its sub-folders; call it again after adding entries.
// observer hears of every file and folder before it is made. False when
// folder is not below the applications folder or a file could not be written.
bool WriteMenuFolder(const std::string& folder, const ChangeObserver& observer);

// Removes the menu file and the ".directory" files written for folder (the
// folder and its entries are left alone). True when none of them is left.
bool RemoveMenuFolder(const std::string& folder);

}  // namespace velva::os
