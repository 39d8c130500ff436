#include "platform/os/folders.h"

#include "platform/os/windows/windows_api.h"

#include <sddl.h>

#include <vector>

#include "platform/os/user_rights.h"
#include "platform/os/windows/own_account.h"
#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// Deeper trees than this are not removed.
constexpr int kMaxRemovalDepth = 200;

struct Entry {
  std::wstring name;
  DWORD attributes;
};

bool Entries(const std::wstring& folder, std::vector<Entry>& entries) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back({name, found.dwFileAttributes});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

bool Missing() {
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Removes a file or a link (a link to a folder is a folder entry itself:
// removing it leaves its target alone). Read-only items go too.
bool RemoveItem(const std::wstring& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
  const bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str())
                                                               : DeleteFileW(path.c_str());
  return removed || Missing();
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
bool IsRealFolder(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsLink(attributes);
}

// Empties the folder; true when it is empty now. Links (symbolic links,
// junctions, mount points) are removed, never entered.
bool EmptyFolder(const std::wstring& folder, int depth) {
  std::vector<Entry> entries;
  if (depth > kMaxRemovalDepth || !Entries(folder, entries)) return false;
  bool emptied = true;
  for (const Entry& entry : entries) {
    const std::wstring path = folder + L"\\" + entry.name;
    if (IsRealFolder(entry.attributes))
      emptied = EmptyFolder(path, depth + 1) && RemoveItem(path, entry.attributes) && emptied;
    else
      emptied = RemoveItem(path, entry.attributes) && emptied;
  }
  return emptied;
}

DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

}  // namespace

bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  std::wstring wide = Wide(path);
  while (!wide.empty() && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  const DWORD attributes = AttributesOf(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // Each missing level from the top; a drive ("C:") or share prefix fails
  // harmlessly, as it exists already.
  for (size_t at = wide.find_first_of(L"\\/", 1); at != std::wstring::npos;
       at = wide.find_first_of(L"\\/", at + 1))
    CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(wide.c_str(), nullptr);
  const DWORD made = AttributesOf(wide);
  return made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A new folder below the user's own folders inherits an access list that
// admits only the user, the system and administrators.
// Only this user (and the system) may enter; an elevated process's folder is
// the administrators' alone, so the same user's unelevated programs cannot
// change what an elevated run takes from it (hook programs, scripts).
bool CreatePrivateFolder(const std::string& path) {
  const std::wstring access = PrivateAccessList(ProcessIsAdministrator());
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (path.empty() || access.empty() ||
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(access.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const bool made = CreateDirectoryW(Wide(path).c_str(), &attributes) != 0;
  LocalFree(descriptor);
  return made;
}

bool RemoveFolderTree(const std::string& path) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = AttributesOf(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Missing();
  if (!IsRealFolder(attributes)) return RemoveItem(wide, attributes);
  return EmptyFolder(wide, 0) && RemoveItem(wide, attributes);
}

bool RemoveFolderShallow(const std::string& path) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = AttributesOf(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Missing();
  if (!IsRealFolder(attributes)) return false;  // a link here is left alone
  std::vector<Entry> entries;
  if (Entries(wide, entries)) {
    for (const Entry& entry : entries)
      if (!IsRealFolder(entry.attributes)) RemoveItem(wide + L"\\" + entry.name, entry.attributes);
  }
  return RemoveItem(wide, attributes);
}

}  // namespace velva::os
