/*
 * Implements named mutexes as flock locks on per-name files in the user's runtime folder.
 * NamedMutexPath turns the name into a lock path, TryLock opens that file and tries an exclusive
 * non-blocking lock, NamedMutex keeps the descriptor open for its lifetime, and NamedMutexHeld
 * only probes and lets go at once.
 */
#include "platform/os/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/os/environment.h"
#include "platform/os/posix/named_mutex_file.h"
#include "platform/os/special_folders.h"

namespace velva::os {

namespace {

std::string EscapedName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
    if (plain) {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  // Longer names are cut to 200 bytes.
  return out.substr(0, 200);
}

// $XDG_RUNTIME_DIR, else a folder of our own below the temporary folder that
// only this user may use.
std::string RuntimeFolder() {
  std::optional<std::string> runtime = EnvironmentVariable("XDG_RUNTIME_DIR");
  // Only an absolute XDG_RUNTIME_DIR is used.
  if (runtime && !runtime->empty() && (*runtime)[0] == '/') return *runtime + "/";
  std::string folder = SystemFolderPath(SystemFolder::Temp) + "drovanix-" + std::to_string(geteuid());
  // mkdir's result is ignored; the lstat below decides whether the folder can be used.
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  // lstat does not follow links, so the folder must be a real folder owned by the effective user,
  // else "".
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return "";
  return folder + "/";
}

// Opens the lock file and tries the lock; -1 when taken or not possible.
int TryLock(const std::string& name, bool& heldElsewhere) {
  heldElsewhere = false;
  std::string path = NamedMutexPath(name);
  if (path.empty()) return -1;
  // O_NOFOLLOW refuses a symbolic link at the lock path.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Only EWOULDBLOCK means another holder; any other error gives -1 with heldElsewhere false.
    heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string NamedMutexPath(const std::string& name) {
  std::string folder = RuntimeFolder();
  return folder.empty() ? "" : folder + "drovanix-mutex-" + EscapedName(name) + ".lock";
}

bool NamedMutexHeld(const std::string& name) {
  bool heldElsewhere = false;
  int fd = TryLock(name, heldElsewhere);
  if (fd >= 0) close(fd);  // it was free: let go at once
  // False both when the lock was free and when it could not be tried at all.
  return heldElsewhere;
}

NamedMutex::NamedMutex(const std::string& name) {
  bool heldElsewhere = false;
  // native_ is -1 when the lock was not taken; the lock lasts as long as the descriptor stays
  // open.
  native_ = TryLock(name, heldElsewhere);
}

NamedMutex::~NamedMutex() {
  // Closing the descriptor releases the flock.
  if (native_ >= 0) close(int(native_));
}

}  // namespace velva::os
