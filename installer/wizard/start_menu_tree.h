// The start-menu folder chooser's content: the folders below the user's and
// the machine's start-menu programs folders as one sorted list of relative
// paths, the tree items made from it, the item preselected for the wizard's
// field and the path an item stands for. Paths use the system's separator
// (os::kFolderSeparator) between folders.
#pragma once

#include <string>
#include <vector>

namespace velva::installer {

// Limits of the folder walk: deeper folders and folders past the count are
// not listed (a start menu holds a few hundred).
inline constexpr int kMaxStartMenuDepth = 16;
inline constexpr size_t kMaxStartMenuFolders = 20000;

// Every folder below each root (roots native, with or without final separator),
// relative to its root, without final separator. A path found under an earlier
// root is not added again. Symbolic links are not followed. Missing roots
// add nothing.
std::vector<std::string> CollectStartMenuFolders(const std::vector<std::string>& roots);

// Ascending without regard to ASCII case (equal texts then by bytes), the
// separator sorting as "/" on every system, so " " sorts before it:
// "Foo Bar" comes before "Foo/Sub" ("Foo\Sub" on Windows).
void SortStartMenuFolders(std::vector<std::string>& paths);

struct StartMenuItem {
  std::string name;  // the last component, as the tree shows it
  std::string path;  // the whole relative path; its parent is the path before the last separator
  int depth = 0;     // number of separators in path
};

// One item per path, in the order given.
std::vector<StartMenuItem> StartMenuItems(const std::vector<std::string>& sortedPaths);

// The deepest item whose path equals the leading components of `fieldText`
// ("\" or "/" separated); -1 when none does.
int PreselectedStartMenuItem(const std::vector<StartMenuItem>& items, const std::string& fieldText);

}  // namespace velva::installer
