// Folder-handle based creation of folders and files for extraction.
#include "installer/package/extract_target.h"

#include <cstring>

#include "platform/os/file_changes.h"
#include "platform/os/file_replacement.h"
#include "platform/os/file_time.h"
#include "platform/os/folder_separator.h"

namespace velva::installer {
namespace {

// The length tests come first, so an empty entry passed as a null pointer with size 0 never
// reaches memcmp.
os::NewFileAccess AccessFor(const uint8_t* data, size_t size) {
  bool program = (size >= 4 && std::memcmp(data, "\x7f" "ELF", 4) == 0) ||
                 (size >= 2 && data[0] == '#' && data[1] == '!');
  return program ? os::NewFileAccess::InstalledProgram : os::NewFileAccess::Installed;
}

}  // namespace

namespace {

// Tells folderCreating about every missing folder along path, parents first.
void AnnounceMissingFolders(const std::string& path, const std::function<void(const std::string&)>& folderCreating) {
  // Without a listener, the path kinds are not queried at all.
  if (!folderCreating) return;
  // Each prefix ends just before a separator or at the end of the path, so shorter prefixes, and
  // with them parents, are announced first.
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != os::kFolderSeparator) continue;
    std::string prefix = path.substr(0, end);
    while (prefix.size() > 1 && prefix.back() == os::kFolderSeparator) prefix.pop_back();
    if (os::KindOfPath(prefix) == os::PathKind::Missing) folderCreating(prefix);
  }
}

}  // namespace

DestinationFolder::DestinationFolder(const std::string& nativeRoot,
                                     std::function<void(const std::string&)> folderCreating)
    : rootPath_(nativeRoot.empty() || nativeRoot.back() == os::kFolderSeparator ? nativeRoot
                                                                               : nativeRoot + os::kFolderSeparator),
      folderCreating_(std::move(folderCreating)) {
  // The announcement runs before OpenOrCreate, so the listener hears of folders while they are
  // still missing.
  AnnounceMissingFolders(rootPath_, folderCreating_);
  root_ = os::FolderHandle::OpenOrCreate(nativeRoot);
}

os::FolderHandle DestinationFolder::OpenFolder(const std::string& relative) const {
  // Every call walks down from a copy of the root handle, so an empty relative path returns the
  // destination itself.
  os::FolderHandle folder = root_.Duplicate();
  size_t start = 0;
  // Once a component fails to open, the loop stops and the closed handle is returned.
  while (folder.IsOpen() && start < relative.size()) {
    size_t end = relative.find(os::kFolderSeparator, start);
    if (end == std::string::npos) end = relative.size();
    // Announcements need the root's text path to build a full native path for the listener.
    if (folderCreating_ && !rootPath_.empty()) {
      std::string path = rootPath_ + relative.substr(0, end);
      // The kind is checked before OpenOrCreateChild, so only folders that do not exist yet are
      // reported.
      if (os::KindOfPath(path) == os::PathKind::Missing) folderCreating_(path);
    }
    folder = folder.OpenOrCreateChild(relative.substr(start, end - start));
    start = end + 1;
  }
  return folder;
}

bool WriteFileAtomically(const os::FolderHandle& folder, const std::string& leaf, const uint8_t* data,
                         size_t size, uint64_t creationTicks, uint64_t lastWriteTicks,
                         os::Flush flush) {
  // The destination holds files of others: the temporary name must meet none.
  os::FileReplacement file;
  if (!file.Begin(folder, leaf, AccessFor(data, size), os::TemporaryName::Unique)) return false;
  // An empty file skips Write, so data may be null when size is 0.
  bool ok = size == 0 || file.Write(data, size);
  // The setter call stands before && ok so that both times are still tried after an earlier
  // failure.
  ok = file.SetLastWriteTime(os::FileTimeFromTicks(lastWriteTicks)) && ok;
  ok = file.SetCreationTime(os::FileTimeFromTicks(creationTicks)) && ok;
  // Commit is reached only when every earlier step succeeded.
  return ok && file.Commit(flush);
}

}  // namespace velva::installer
