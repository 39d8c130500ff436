// Directory-handle based creation of folders and files for extraction.
#include "installer/package/extract_target.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "installer/package/folder_path.h"
#include "installer/package/package_format.h"

namespace velva::installer {
namespace {

int OpenChild(int parent, const std::string& name, const std::string& fullPath,
              const std::function<void(const std::string&)>& folderCreating) {
  int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;
  if (folderCreating) folderCreating(fullPath);
  if (mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) return -1;
  return openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::string TemporaryName(const std::string& leaf) {
  uint32_t r = 0;
  if (getrandom(&r, sizeof r, 0) != sizeof r) r = uint32_t(getpid()) ^ uint32_t(time(nullptr));
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", r);
  return "." + leaf.substr(0, 200) + suffix + ".part";
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool SetLastWrite(int fd, uint64_t ticks) {
  int64_t since = int64_t(ticks) - kFileTimeUnixEpoch;
  int64_t sec = since / kTicksPerSecond;
  int64_t rest = since % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --sec;
  }
  timespec times[2] = {{0, UTIME_OMIT}, {time_t(sec), long(rest * 100)}};
  return futimens(fd, times) == 0;
}

mode_t ModeFor(const uint8_t* data, size_t size) {
  bool program = (size >= 4 && std::memcmp(data, "\x7f" "ELF", 4) == 0) ||
                 (size >= 2 && data[0] == '#' && data[1] == '!');
  return program ? 0755 : 0644;
}

}  // namespace

DestinationFolder::DestinationFolder(const std::string& nativeRoot,
                                     std::function<void(const std::string&)> folderCreating)
    : folderCreating_(std::move(folderCreating)) {
  std::string root = nativeRoot.empty() ? "." : nativeRoot;
  if (root.back() != '/') root += '/';
  rootPath_ = root;
  CreateFolderPath(root, folderCreating_);
  root_ = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

DestinationFolder::~DestinationFolder() {
  if (root_ >= 0) close(root_);
}

int DestinationFolder::OpenFolder(const std::string& relative) const {
  int fd = dup(root_);
  size_t start = 0;
  while (fd >= 0 && start < relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    int child = OpenChild(fd, relative.substr(start, end - start), rootPath_ + relative.substr(0, end),
                          folderCreating_);
    close(fd);
    fd = child;
    start = end + 1;
  }
  return fd;
}

int64_t ExistingFileSize(int dirFd, const std::string& leaf) {
  struct stat st;
  if (fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

bool WriteFileAtomically(int dirFd, const std::string& leaf, const uint8_t* data, size_t size,
                         uint64_t lastWriteTicks) {
  std::string temp = TemporaryName(leaf);
  int fd = openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ModeFor(data, size));
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  ok = SetLastWrite(fd, lastWriteTicks) && ok;
  ok = close(fd) == 0 && ok;
  if (ok) ok = renameat(dirFd, temp.c_str(), dirFd, leaf.c_str()) == 0;
  if (!ok) unlinkat(dirFd, temp.c_str(), 0);
  return ok;
}

}  // namespace velva::installer
