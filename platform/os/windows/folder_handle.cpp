/*
 * Owns one folder HANDLE stored as an intptr_t, -1 meaning none, closed on destruction and handed
 * over on move. OpenOrCreate makes the path's missing folders and opens the last;
 * OpenOrCreateChild opens or creates one child through the parent handle's path. Both hand back an
 * empty handle rather than a link or anything but a real folder.
 */
#include "platform/os/folder_handle.h"

#include "platform/os/windows/windows_api.h"

#include <utility>

#include "platform/os/folders.h"
#include "platform/os/windows/handle_path.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

HANDLE Native(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

// Both INVALID_HANDLE_VALUE and a null handle become -1, so each check here is just native_ < 0.
intptr_t Number(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE || handle == nullptr ? -1 : reinterpret_cast<intptr_t>(handle);
}

// Opens the child folder; refuses (and closes) anything but a real folder.
intptr_t OpenRealChild(const std::wstring& path) {
  HANDLE child = OpenFolderHandle(path, false);
  if (child == INVALID_HANDLE_VALUE) return -1;
  if (IsRealFolderHandle(child)) return Number(child);
  CloseHandle(child);
  return -1;
}

}  // namespace

FolderHandle::~FolderHandle() {
  if (native_ >= 0) CloseHandle(Native(native_));
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    // The handle held before is closed first, so assignment leaks none.
    if (native_ >= 0) CloseHandle(Native(native_));
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

FolderHandle FolderHandle::OpenOrCreate(const std::string& path) {
  const std::string folder = path.empty() ? "." : path;
  CreateFolders(folder);
  HANDLE handle = OpenFolderHandle(Wide(folder), true);
  // A failed open falls through to Number, which yields an empty handle.
  if (handle != INVALID_HANDLE_VALUE && !IsRealFolderHandle(handle)) {
    CloseHandle(handle);
    return FolderHandle();
  }
  return FolderHandle(Number(handle));
}

FolderHandle FolderHandle::OpenOrCreateChild(const std::string& name) const {
  if (native_ < 0) return FolderHandle();
  const std::wstring path = ChildPath(Native(native_), name);
  if (path.empty()) return FolderHandle();
  intptr_t child = OpenRealChild(path);
  if (child >= 0) return FolderHandle(child);
  const DWORD error = GetLastError();
  // Only a missing child is created; any other failure to open it comes back empty.
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return FolderHandle();
  // ERROR_ALREADY_EXISTS is accepted for a child made in between; the reopen still checks that it
  // is a real folder.
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return FolderHandle();
  return FolderHandle(OpenRealChild(path));
}

FolderHandle FolderHandle::Duplicate() const {
  HANDLE copy = nullptr;
  if (native_ < 0 ||
      !DuplicateHandle(GetCurrentProcess(), Native(native_), GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return FolderHandle();
  // The copy is closed independently of this handle.
  return FolderHandle(Number(copy));
}

int64_t FolderHandle::RegularFileSize(const std::string& name) const {
  if (native_ < 0) return -1;
  const std::wstring path = ChildPath(Native(native_), name);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  // Folders, links and devices all give -1, like a missing name.
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
    return -1;
  return (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace velva::os
