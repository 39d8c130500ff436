// What a path names, without opening it: kind, size and time stamps. Folder
// walks (the package builder, the uninstall data) ask here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/file_time.h"

namespace velva::os {

enum class FileKind {
  Missing,  // nothing there, or it cannot be examined
  File,     // a regular file
  Folder,
  Link,     // a symbolic link (never followed here)
  Other,    // device, pipe, socket
};

struct FileInfo {
  FileKind kind = FileKind::Missing;
  uint64_t size = 0;  // bytes, for files
  FileTime lastWrite;
  std::optional<FileTime> creation;  // when the file system keeps it
};

// Describes `path` itself: a link is reported as a link, not followed.
// Returns false (kind Missing) when nothing can be examined there.
bool GetFileInfo(const std::string& path, FileInfo& info);

// True when `path` is a folder or a link to one.
bool IsFolder(const std::string& path);

}  // namespace velva::os
