// The file-system side of extraction: folders and files inside a destination
// folder, reached through folder handles that never follow a symbolic link,
// and files written as a safe replacement (platform/os/file_replacement.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/file_replacement.h"
#include "platform/os/folder_handle.h"

namespace velva::installer {

class DestinationFolder {
 public:
  // Opens the destination (native path), creating it first when missing; the
  // destination itself is the caller's choice and may be a link.
  // folderCreating, when set, hears of every folder (native path) before it
  // is made, here and in OpenFolder.
  explicit DestinationFolder(const std::string& nativeRoot,
                             std::function<void(const std::string&)> folderCreating = {});

  bool IsOpen() const { return root_.IsOpen(); }

  // Opens (creating missing folders) the folder at relative path (separated
  // by os::kFolderSeparator, may be empty for the destination itself). Not open when a
  // component is a symbolic link, not a folder, or cannot be created.
  os::FolderHandle OpenFolder(const std::string& relative) const;

 private:
  os::FolderHandle root_;
  std::string rootPath_;  // with final separator
  std::function<void(const std::string&)> folderCreating_;
};

// Writes size bytes into leaf inside folder under a fresh temporary name,
// sets its creation and last write times (package ticks; every value is
// taken, a time the file system cannot hold is clamped by it; where the file
// system keeps no settable creation time, as on Linux, only the last write
// time) and renames it over leaf, which replaces a link rather than
// following it; `flush` says when it reaches the disk (Later: with the next
// os::FlushFileSystemOf of its folder). Programs and scripts (ELF or "#!"
// start) become executable. False (and no file left behind) on failure.
bool WriteFileAtomically(const os::FolderHandle& folder, const std::string& leaf, const uint8_t* data,
                         size_t size, uint64_t creationTicks, uint64_t lastWriteTicks,
                         os::Flush flush = os::Flush::Later);

}  // namespace velva::installer
