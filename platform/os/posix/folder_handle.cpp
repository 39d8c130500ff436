/*
 * Move-only owner of a folder descriptor that opens further folders and files relative to itself,
 * so names are resolved against the opened folder rather than against its path.
 */
#include "platform/os/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/os/folders.h"

namespace velva::os {

namespace {

constexpr int kChildFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

FolderHandle::~FolderHandle() {
  if (native_ >= 0) close(int(native_));
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : native_(std::exchange(other.native_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    if (native_ >= 0) close(int(native_));
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

FolderHandle FolderHandle::OpenOrCreate(const std::string& path) {
  std::string folder = path.empty() ? "." : path;
  // The result of CreateFolders is not checked; the open alone decides whether the handle is
  // valid.
  CreateFolders(folder);
  return FolderHandle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FolderHandle FolderHandle::OpenOrCreateChild(const std::string& name) const {
  if (native_ < 0 || name.empty() || name.find('/') != std::string::npos) return FolderHandle();
  int parent = int(native_);
  // With O_NOFOLLOW, a link with this name fails with an error other than ENOENT, and that comes
  // back as an invalid handle rather than a newly created folder.
  int fd = openat(parent, name.c_str(), kChildFlags);
  if (fd >= 0 || errno != ENOENT) return FolderHandle(fd);
  // EEXIST is accepted, so a folder that someone else creates between the two calls is opened
  // instead.
  if (mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) return FolderHandle();
  return FolderHandle(openat(parent, name.c_str(), kChildFlags));
}

FolderHandle FolderHandle::Duplicate() const {
  if (native_ < 0) return FolderHandle();
  return FolderHandle(fcntl(int(native_), F_DUPFD_CLOEXEC, 0));
}

// Returns -1 for a missing name, a link or anything other than a regular file.
int64_t FolderHandle::RegularFileSize(const std::string& name) const {
  struct stat st;
  if (native_ < 0 || fstatat(int(native_), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(st.st_mode))
    return -1;
  return int64_t(st.st_size);
}

}  // namespace velva::os
