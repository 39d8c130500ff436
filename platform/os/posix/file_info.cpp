/*
 * Reads a path's kind, size, last-write time and, where the file system reports it, creation time
 * through statx, without following a final link.
 */
#include "platform/os/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace velva::os {

namespace {

FileTime FromStatx(const statx_timestamp& stamp) {
  return FileTime{int64_t(stamp.tv_sec), stamp.tv_nsec};
}

FileKind KindOf(unsigned mode) {
  if (S_ISREG(mode)) return FileKind::File;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISLNK(mode)) return FileKind::Link;
  return FileKind::Other;
}

}  // namespace

bool GetFileInfo(const std::string& path, FileInfo& info) {
  info = FileInfo{};
  struct statx sx;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return false;
  info.kind = KindOf(sx.stx_mode);
  info.size = sx.stx_size;
  info.lastWrite = FromStatx(sx.stx_mtime);
  // When no birth time is reported, creation keeps the value from the FileInfo{} reset above.
  if (sx.stx_mask & STATX_BTIME) info.creation = FromStatx(sx.stx_btime);
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace velva::os
