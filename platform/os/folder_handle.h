// A folder opened once and then used as the base for the names inside it.
// Each step below it opens one component without following links, so a link
// planted in the tree cannot redirect extraction to a place outside it.
#pragma once

#include <cstdint>
#include <string>

namespace velva::os {

class FolderHandle {
 public:
  FolderHandle() = default;  // not open
  ~FolderHandle();
  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  // Opens the folder at `path`, creating it and its parents when missing. The
  // path is the caller's choice and may lead through links. Not open on failure.
  static FolderHandle OpenOrCreate(const std::string& path);

  bool IsOpen() const { return native_ >= 0; }

  // Opens the sub-folder `name` (one component, no separator), creating it
  // (rwx for the owner, r-x for the others, less the file-creation mask) when
  // missing. Not open when `name` is a link, no folder, or cannot be made.
  FolderHandle OpenOrCreateChild(const std::string& name) const;

  // A second handle of the same folder; not open on failure.
  FolderHandle Duplicate() const;

  // The size in bytes of the regular file `name` inside this folder, not
  // following a link; -1 when there is none, it is no regular file, or it
  // cannot be examined.
  int64_t RegularFileSize(const std::string& name) const;

  // The system's handle, for the backend's own use.
  intptr_t native() const { return native_; }

  // Takes over a folder handle the backend opened itself (closed with this
  // object); not open when `native` is negative.
  static FolderHandle FromNative(intptr_t native) { return FolderHandle(native < 0 ? -1 : native); }

 private:
  explicit FolderHandle(intptr_t native) : native_(native) {}
  intptr_t native_ = -1;
};

}  // namespace velva::os
