// Prefix-by-prefix folder creation.
#include "installer/package/folder_path.h"

#include <sys/stat.h>

#include "installer/package/entry_name.h"

namespace velva::installer {
namespace {

// stat follows symbolic links, so a link to a folder counts as a folder here.
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void CreateFolderPath(const std::string& path, const std::function<void(const std::string&)>& folderCreating) {
  std::string native = NativePath(path);
  // A path that is already a folder needs no prefix checks.
  if (native.empty() || IsFolder(native)) return;
  for (size_t i = 1; i <= native.size(); ++i) {
    // Only prefixes ending in "/" are made, so "a/b/c" creates "a/" and "a/b/". The mkdir result
    // is ignored, and mode 0755 is narrowed by the umask.
    if (native[i - 1] != '/') continue;
    std::string prefix = native.substr(0, i);
    if (IsFolder(prefix)) continue;
    if (folderCreating) folderCreating(prefix);
    mkdir(prefix.c_str(), 0755);
  }
}

}  // namespace velva::installer
