/*
 * Lists a folder's entry names in UTF-8, without "." and "..", sorted by byte order; false when
 * the folder cannot be searched.
 */
#include "platform/os/folder_listing.h"

#include "platform/os/windows/windows_api.h"

#include <algorithm>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  if (folder.empty()) return false;
  std::wstring pattern = Wide(folder);
  // "C:\data" becomes the pattern "C:\data\*"; a trailing separator is not doubled.
  if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                   nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty folder still has "." and ".."; only a drive root can list nothing.
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8(name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace velva::os
