/*
 * Lists a folder's entries except "." and "..", sorted by byte value; false only when the folder
 * cannot be opened.
 */
#include "platform/os/folder_listing.h"

#include <dirent.h>

#include <algorithm>

namespace velva::os {

bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace velva::os
