/*
 * Gets the final DOS-style path of an open handle and builds child paths on top of it. It also
 * opens a folder with or without following a link at that spot, and checks that a handle is a
 * plain directory and not a reparse point. ChildPath depends on PathOfHandle, so a child path can
 * only be built from a handle whose path the system can report.
 */
#include "platform/os/windows/handle_path.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

std::wstring PathOfHandle(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), VOLUME_NAME_DOS);
  // When the buffer is too short, GetFinalPathNameByHandleW returns the size it needs including
  // the terminator. On success it returns the length without the terminator. So a result of at
  // least the buffer size means one retry with length + 1 characters.
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), VOLUME_NAME_DOS);
  }
  // Zero means failure. A length that still does not fit means the path grew between the two
  // calls.
  if (length == 0 || length >= path.size()) return L"";
  path.resize(length);
  return path;
}

std::wstring ChildPath(HANDLE folder, const std::string& name) {
  // Rejects empty names, "." and "..", and names with a slash, backslash or drive colon, so the
  // result names exactly one entry inside the folder.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos)
    return L"";
  std::wstring path = PathOfHandle(folder);
  if (path.empty()) return L"";
  if (path.back() != L'\\') path += L'\\';
  return path + Wide(name);
}

HANDLE OpenFolderHandle(const std::wstring& path, bool followLink) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr);
}

bool IsRealFolderHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION about;
  return GetFileInformationByHandle(handle, &about) &&
         (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (about.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace velva::os
