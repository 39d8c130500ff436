/*
 * Reads a path's kind, size and times from its attributes without following links, and separately
 * tests whether a path leads to a folder when links are followed.
 */
#include "platform/os/file_info.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

FileTime FromFiletime(const FILETIME& time) {
  // The two 32-bit halves joined into one 64-bit count of 100-nanosecond ticks.
  return FileTimeFromTicks((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Reparse points (symbolic links, junctions, mount points) count as links:
// nothing here follows them.
FileKind KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
  return FileKind::File;
}

}  // namespace

bool GetFileInfo(const std::string& path, FileInfo& info) {
  // Reset first, so a failed call leaves info at its defaults.
  info = FileInfo{};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return false;
  info.kind = KindOf(data.dwFileAttributes);
  // Size is filled only for regular files.
  if (info.kind == FileKind::File) info.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  info.lastWrite = FromFiletime(data.ftLastWriteTime);
  info.creation = FromFiletime(data.ftCreationTime);
  return true;
}

bool IsFolder(const std::string& path) {
  if (path.empty()) return false;
  // CreateFileW follows links to their target, as the caller asks here.
  HANDLE handle = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The handle was opened with no access rights and with FILE_FLAG_BACKUP_SEMANTICS, which
  // CreateFileW needs to open a folder; the directory bit here is the target's.
  BY_HANDLE_FILE_INFORMATION about;
  const bool folder = GetFileInformationByHandle(handle, &about) &&
                      (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  CloseHandle(handle);
  return folder;
}

}  // namespace velva::os
