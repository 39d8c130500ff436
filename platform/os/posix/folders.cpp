#include "platform/os/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace velva::os {

namespace {

// Deeper trees than this are not removed (each level holds one descriptor).
constexpr int kMaxRemovalDepth = 200;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names in the folder behind `fd` (which the caller keeps open).
bool Names(int fd, std::vector<std::string>& names) {
  int copy = dup(fd);
  if (copy < 0) return false;
  DIR* dir = fdopendir(copy);
  if (dir == nullptr) {
    close(copy);
    return false;
  }
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return true;
}

// Empties the folder behind `fd` (device `device`); true when it is empty now.
bool EmptyFolder(int fd, dev_t device, int depth) {
  std::vector<std::string> names;
  if (depth > kMaxRemovalDepth || !Names(fd, names)) return false;
  bool emptied = true;
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      emptied = emptied && errno == ENOENT;
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      emptied = (unlinkat(fd, name.c_str(), 0) == 0 || errno == ENOENT) && emptied;
      continue;
    }
    if (st.st_dev != device) {
      emptied = false;  // a mount point: not ours to empty
      continue;
    }
    int child = openat(fd, name.c_str(), kFolderFlags);
    bool childEmpty = child >= 0 && EmptyFolder(child, device, depth + 1);
    if (child >= 0) close(child);
    emptied = (childEmpty && unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0) && emptied;
  }
  return emptied;
}

bool Gone(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (stat(prefix.c_str(), &st) != 0) mkdir(prefix.c_str(), 0777);
  }
  mkdir(path.c_str(), 0777);
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreatePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0) return false;
  // Whatever the file-creation mask says, the owner must be able to use it.
  return chmod(path.c_str(), 0700) == 0;
}

bool RemoveFolderTree(const std::string& path) {
  int fd = open(path.c_str(), kFolderFlags);
  if (fd < 0) {
    // A file or link at the path goes as it is; a missing one is already gone.
    return unlink(path.c_str()) == 0 || Gone(path);
  }
  struct stat st;
  bool emptied = fstat(fd, &st) == 0 && EmptyFolder(fd, st.st_dev, 0);
  close(fd);
  return emptied && (rmdir(path.c_str()) == 0 || Gone(path));
}

bool RemoveFolderShallow(const std::string& path) {
  int fd = open(path.c_str(), kFolderFlags);
  if (fd < 0) return Gone(path);
  std::vector<std::string> names;
  if (Names(fd, names)) {
    for (const std::string& name : names) {
      struct stat st;
      if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
        unlinkat(fd, name.c_str(), 0);
    }
  }
  close(fd);
  return rmdir(path.c_str()) == 0 || Gone(path);
}

}  // namespace velva::os
