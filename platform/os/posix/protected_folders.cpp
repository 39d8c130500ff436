/*
 * Lists the system, user and program folders, and decides whether a folder is one of them, a
 * parent of one, a mount point or the root. ProtectedFolderIdentities turns every listed path and
 * each of its parents into a (device, inode) identity. IsProtectedFolder opens the folder and its
 * "..", and ProtectedAt compares them. The identities are rebuilt on every IsProtectedFolder call.
 */
#include "platform/os/protected_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/posix/folder_identity.h"
#include "platform/os/posix/xdg_folders.h"
#include "platform/os/special_folders.h"

namespace velva::os {

namespace {

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A relative or unset value gives the fallback.
  return value && value[0] == '/' ? value : fallback;
}

void AddIfSet(std::vector<std::string>& out, const std::string& path) {
  if (!path.empty()) out.push_back(WithoutSlash(path));
}

// The standard folders of the system, both the real ones and those below
// DROVANIX_SYSROOT that stand for them.
void AddSystemFolders(std::vector<std::string>& out) {
  static const char* const kSystem[] = {
      "/bin", "/boot", "/dev", "/etc", "/etc/xdg", "/etc/xdg/autostart", "/home", "/lib",
      "/lib32", "/lib64", "/media", "/mnt", "/opt", "/proc", "/root", "/run", "/sbin", "/srv",
      "/sys", "/tmp", "/usr", "/usr/bin", "/usr/include", "/usr/lib", "/usr/lib64", "/usr/sbin",
      "/usr/share", "/usr/share/applications", "/usr/local", "/usr/local/bin", "/usr/local/lib",
      "/usr/local/share", "/usr/local/share/applications", "/var", "/var/lib", "/var/log",
      "/var/tmp"};
  const std::string sysroot = SystemRootPrefix();
  out.push_back("/");
  for (const char* folder : kSystem) {
    out.push_back(folder);
    // With a system root set, each folder is also listed under it, so "/etc" is added both as is
    // and with the prefix in front.
    if (!sysroot.empty()) out.push_back(sysroot + folder);
  }
  AddIfSet(out, sysroot);
}

void AddUserFolders(std::vector<std::string>& out) {
  const std::string home = HomeDir();
  // Without a home folder no user folders are added.
  if (home.empty()) return;
  AddIfSet(out, home);
  AddIfSet(out, home + "/.local");
  AddIfSet(out, home + "/.local/bin");
  AddIfSet(out, home + "/.local/lib");
  AddIfSet(out, XdgConfigHome());
  AddIfSet(out, XdgDataHome());
  AddIfSet(out, EnvOr("XDG_CACHE_HOME", home + "/.cache"));
  AddIfSet(out, EnvOr("XDG_STATE_HOME", home + "/.local/state"));
  static const char* const kUserDirs[][2] = {
      {"XDG_DESKTOP_DIR", "Desktop"},     {"XDG_DOCUMENTS_DIR", "Documents"},
      {"XDG_DOWNLOAD_DIR", "Downloads"},  {"XDG_MUSIC_DIR", "Music"},
      {"XDG_PICTURES_DIR", "Pictures"},   {"XDG_VIDEOS_DIR", "Videos"},
      {"XDG_TEMPLATES_DIR", "Templates"}, {"XDG_PUBLICSHARE_DIR", "Public"}};
  for (const auto& dir : kUserDirs) AddIfSet(out, XdgUserDir(dir[0], dir[1]));
}

// The folders the installer's placeholders and shortcuts name.
void AddProgramFolders(std::vector<std::string>& out) {
  for (SystemFolder which : {SystemFolder::ProgramFiles, SystemFolder::CommonFiles,
                             SystemFolder::Temp, SystemFolder::Windows, SystemFolder::System})
    AddIfSet(out, SystemFolderPath(which));
  for (int code : {0, 2, 5, 7, 13, 14, 20, 23, 24, 26, 35, 39}) AddIfSet(out, ShellFolderPath(code));
}

// The identities of `path` and of every parent, following links as the
// system does to reach it.
void AddWithParents(const std::string& path, std::set<posix::FolderIdentity>& ids) {
  // realpath resolves links, so the identities come from where the path really leads. If it fails,
  // for example because the path is missing, the path's own text is climbed.
  char* real = realpath(path.c_str(), nullptr);
  std::string current = real ? real : WithoutSlash(path);
  std::free(real);
  while (!current.empty()) {
    struct stat st;
    // Only existing folders are recorded, but the climb goes on through missing ones.
    if (stat(current.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ids.insert({st.st_dev, st.st_ino});
    if (current == "/") break;
    size_t slash = current.find_last_of('/');
    if (slash == std::string::npos) break;
    // "/a" has its slash at 0, so its parent is "/".
    current = slash == 0 ? "/" : current.substr(0, slash);
  }
}

}  // namespace

std::vector<std::string> ProtectedFolderPaths() {
  std::vector<std::string> out;
  AddSystemFolders(out);
  AddUserFolders(out);
  AddProgramFolders(out);
  return out;
}

namespace posix {

std::set<FolderIdentity> ProtectedFolderIdentities() {
  std::set<FolderIdentity> ids;
  for (const std::string& path : ProtectedFolderPaths()) AddWithParents(path, ids);
  return ids;
}

bool SameMount(int firstFd, int secondFd) {
  struct statx first, second;
  // stx_mask reports whether the mount id was filled in.
  const unsigned mask = STATX_INO | STATX_MNT_ID;
  if (statx(firstFd, "", AT_EMPTY_PATH, mask, &first) != 0 ||
      statx(secondFd, "", AT_EMPTY_PATH, mask, &second) != 0)
    return false;
  // A different device always means a different mount.
  if (first.stx_dev_major != second.stx_dev_major || first.stx_dev_minor != second.stx_dev_minor) return false;
  if ((first.stx_mask & STATX_MNT_ID) && (second.stx_mask & STATX_MNT_ID))
    return first.stx_mnt_id == second.stx_mnt_id;
  // Without mount ids on both sides, the device match alone decides.
  return true;
}

bool ProtectedAt(int parentFd, int folderFd, const std::set<FolderIdentity>& protectedIds) {
  struct stat parent, folder;
  // A folder that cannot be examined is treated as protected.
  if (fstat(parentFd, &parent) != 0 || fstat(folderFd, &folder) != 0) return true;
  if (!SameMount(parentFd, folderFd)) return true;  // a mount point
  // At "/", ".." is the folder itself.
  if (folder.st_ino == parent.st_ino) return true;  // "/": its own parent
  return protectedIds.count({folder.st_dev, folder.st_ino}) > 0;
}

}  // namespace posix

bool IsProtectedFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is reported as not protected.
  if (fd < 0) return false;
  int parentFd = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder whose parent cannot be opened is treated as protected.
  bool result = parentFd < 0 || posix::ProtectedAt(parentFd, fd, posix::ProtectedFolderIdentities());
  if (parentFd >= 0) close(parentFd);
  close(fd);
  return result;
}

bool IsFileSystemRoot(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int parentFd = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat own, parent;
  // The folder is a root when it is on a different mount from its parent or is its own parent. If
  // the parent cannot be opened, the result is false.
  bool root = parentFd >= 0 && fstat(fd, &own) == 0 && fstat(parentFd, &parent) == 0 &&
              (!posix::SameMount(fd, parentFd) || own.st_ino == parent.st_ino);
  if (parentFd >= 0) close(parentFd);
  close(fd);
  return root;
}

}  // namespace velva::os
