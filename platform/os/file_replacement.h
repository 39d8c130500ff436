// The one way the programs replace a file whose old content must survive a
// crash or power cut until the new one is complete: a temporary file is
// created beside the target (exclusively, in the same folder), written,
// flushed to the disk, renamed over the target, and the folder is flushed so
// the rename itself is kept. A failure at any step leaves the target as it
// was and removes the temporary file. Used by the preferences, the registry
// store, INI files, the package builder and package extraction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/file_time.h"
#include "platform/os/folder_handle.h"

namespace velva::os {

// Whether a new file's creation time can be set (FileReplacement::SetCreationTime).
#if defined(_WIN32)
inline constexpr bool kCreationTimeSettable = true;
#else
inline constexpr bool kCreationTimeSettable = false;
#endif

// Who may do what with the new file. The first three follow the process's
// file-creation mask like any new file; the others are set exactly.
enum class NewFileAccess {
  Default,           // read and write for everyone the mask allows
  Installed,         // rw-r--r-- less the mask: an installed data file
  InstalledProgram,  // rwxr-xr-x less the mask: an installed program or script
  OwnerOnly,         // exactly rw-------: a user's private store
  ReadableByAll,     // exactly rw-r--r--: a machine-wide store every user reads
  ProgramForAll,     // exactly rwxr-xr-x: a program built for others to run
};

// How the temporary file is named.
enum class TemporaryName {
  // "<name>.tmp"; a leftover of an interrupted replacement is removed first.
  // For files that only this program writes there, or that a lock guards.
  Beside,
  // ".<name>.<8 random hex digits>.part": never touches another file. For
  // folders that hold files of others (an installation folder).
  Unique,
};

// When a committed file reaches the disk: Now (before Commit returns), Later
// (with one FlushFileSystemOf after a batch), or Never (a file of no use
// after a power cut, such as the setup's own temporary folder: nothing is
// flushed for it).
enum class Flush { Now, Later, Never };

// One replacement per object: Begin, Write as often as needed, then Commit
// (or Abandon, or let the object go).
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();  // abandons a replacement that was not committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Starts replacing the file at `target` (its folder must exist; the path
  // may lead through links, but a link at `target` itself is replaced, not
  // written through). False when the temporary file cannot be created.
  bool Begin(const std::string& target, NewFileAccess access = NewFileAccess::Default,
             TemporaryName naming = TemporaryName::Beside);

  // The same for `name` (one component) inside an opened folder; the
  // temporary file is never created through a link.
  bool Begin(const FolderHandle& folder, const std::string& name,
             NewFileAccess access = NewFileAccess::Default,
             TemporaryName naming = TemporaryName::Beside);

  // Appends `size` bytes. False on failure; Commit then fails as well.
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

  // Gives the new file exactly these permission bits (those of the file it
  // replaces, say), whatever its access said. False on failure.
  bool SetPermissions(uint32_t bits);

  // Bytes written so far.
  uint64_t Size() const { return size_; }

  // Gives the new file this last write time. A time the file system cannot
  // hold is clamped by it to the nearest one it can. False on failure.
  bool SetLastWriteTime(const FileTime& time);

  // Gives the new file this creation time where the file system keeps a
  // settable one (Windows); elsewhere nothing is done and it returns true.
  // Clamped as the last write time is. False on failure.
  bool SetCreationTime(const FileTime& time);

  // Flushes the file, renames it over the target and flushes the folder.
  // False (target untouched, temporary file removed) when anything failed.
  // With Flush::Later the two flushes are left to one FlushFileSystemOf
  // after a batch of replacements: until then a power cut may leave a
  // replaced file empty.
  bool Commit(Flush flush = Flush::Now);

  // Removes the temporary file; the target stays as it was.
  void Abandon();

 private:
  bool Create(NewFileAccess access, TemporaryName naming);

  intptr_t folder_ = -1;  // the target's folder, owned
  intptr_t file_ = -1;    // the temporary file
  std::string name_;      // the target's name inside the folder
  std::string temporary_;
  uint64_t size_ = 0;
  bool failed_ = false;
};

// Writes everything written to the file system that holds `path` to the
// disk: the end of a batch of Flush::Later replacements. False on failure.
bool FlushFileSystemOf(const std::string& path);

// The whole replacement of `target` by `bytes` in one call; false on failure
// (the old file then stays as it was).
bool ReplaceFile(const std::string& target, std::string_view bytes,
                 NewFileAccess access = NewFileAccess::Default,
                 TemporaryName naming = TemporaryName::Beside);

}  // namespace velva::os
