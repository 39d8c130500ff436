// Folder-handle based creation of folders and files for extraction.
#include "installer/package/extract_target.h"

#include <cstring>

#include "platform/os/file_replacement.h"
#include "platform/os/file_time.h"

namespace velva::installer {
namespace {

os::NewFileAccess AccessFor(const uint8_t* data, size_t size) {
  bool program = (size >= 4 && std::memcmp(data, "\x7f" "ELF", 4) == 0) ||
                 (size >= 2 && data[0] == '#' && data[1] == '!');
  return program ? os::NewFileAccess::InstalledProgram : os::NewFileAccess::Installed;
}

}  // namespace

DestinationFolder::DestinationFolder(const std::string& nativeRoot)
    : root_(os::FolderHandle::OpenOrCreate(nativeRoot)) {}

os::FolderHandle DestinationFolder::OpenFolder(const std::string& relative) const {
  os::FolderHandle folder = root_.Duplicate();
  size_t start = 0;
  while (folder.IsOpen() && start < relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    folder = folder.OpenOrCreateChild(relative.substr(start, end - start));
    start = end + 1;
  }
  return folder;
}

bool WriteFileAtomically(const os::FolderHandle& folder, const std::string& leaf, const uint8_t* data,
                         size_t size, uint64_t lastWriteTicks) {
  // The destination holds files of others: the temporary name must meet none.
  os::FileReplacement file;
  if (!file.Begin(folder, leaf, AccessFor(data, size), os::TemporaryName::Unique)) return false;
  bool ok = size == 0 || file.Write(data, size);
  ok = file.SetLastWriteTime(os::FileTimeFromTicks(lastWriteTicks)) && ok;
  return ok && file.Commit();
}

}  // namespace velva::installer
