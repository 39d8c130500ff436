// The file-system side of extraction: folders and files inside a destination
// folder, reached through directory handles that never follow a symbolic link,
// and files written under a temporary name and renamed when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace velva::installer {

class DestinationFolder {
 public:
  // Opens the destination (native path), creating it first when missing; the
  // destination itself is the caller's choice and may be a link.
  // folderCreating, when set, hears of every folder (native path) before it
  // is made, here and in OpenFolder.
  explicit DestinationFolder(const std::string& nativeRoot,
                             std::function<void(const std::string&)> folderCreating = {});
  ~DestinationFolder();
  DestinationFolder(const DestinationFolder&) = delete;
  DestinationFolder& operator=(const DestinationFolder&) = delete;

  bool IsOpen() const { return root_ >= 0; }

  // Opens (creating missing folders) the folder at relative path ("/"
  // separated, may be empty for the destination itself). Returns a handle the
  // caller closes, or -1 when a component is a symbolic link, not a folder, or
  // cannot be created.
  int OpenFolder(const std::string& relative) const;

 private:
  int root_ = -1;
  std::string rootPath_;  // with final "/"
  std::function<void(const std::string&)> folderCreating_;
};

// Size of the regular file leaf in folder dirFd, not following links; -1 when
// it does not exist, is no regular file or cannot be examined.
int64_t ExistingFileSize(int dirFd, const std::string& leaf);

// Writes size bytes into leaf inside dirFd under a fresh temporary name, sets
// its last write time (package ticks) and renames it over leaf, which replaces
// a link rather than following it. Linux keeps no settable creation time, so
// only the last write time is given to the file. Programs and scripts (ELF or
// "#!" start) become executable. False (and no file left behind) on failure.
bool WriteFileAtomically(int dirFd, const std::string& leaf, const uint8_t* data, size_t size,
                         uint64_t lastWriteTicks);

}  // namespace velva::installer
