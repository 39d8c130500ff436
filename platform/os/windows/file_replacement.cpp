/*
 * Writes a new file under a temporary name inside a held folder handle and, on Commit, renames it
 * over the target. Begin opens or duplicates the folder handle and Create makes the temporary;
 * Write, SetPermissions and the time setters then act on it, and any failure sets failed_ so
 * Commit refuses. Abandon, also run by the destructor, closes and deletes an uncommitted
 * temporary; the folder handle stays until destruction, so each object is begun once.
 */
#include "platform/os/file_replacement.h"

#include "platform/os/windows/windows_api.h"

#include <cstdio>

#include "platform/os/random_bytes.h"
#include "platform/os/windows/handle_path.h"
#include "platform/os/windows/wide_text.h"

// Access on this system comes from the folder's inherited access list, so
// NewFileAccess chooses nothing here; a permission without the owner's write
// bit makes the file read-only.
namespace velva::os {

namespace {

constexpr int kAttempts = 8;  // unique names tried before giving up

HANDLE Native(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

intptr_t Number(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE || handle == nullptr ? -1 : reinterpret_cast<intptr_t>(handle);
}

// "data.json" gives ".data.json." plus eight hex digits plus ".part"; the name is cut to 200
// characters.
std::string UniqueName(const std::string& name) {
  uint32_t r = 0;
  if (!FillRandomBytes(&r, sizeof r)) r = GetCurrentProcessId() ^ GetTickCount();
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", r);
  return "." + name.substr(0, 200) + suffix + ".part";
}

// A new file only (never an existing one or a link in its place).
HANDLE CreateNew(const std::wstring& path) {
  // CREATE_NEW fails if anything, a link included, already sits at the path; share mode 0 keeps
  // others from opening it meanwhile.
  return CreateFileW(path.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES | DELETE, 0, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::wstring PathInside(intptr_t folder, const std::string& name) { return ChildPath(Native(folder), name); }

}  // namespace

FileReplacement::~FileReplacement() {
  Abandon();
  if (folder_ >= 0) CloseHandle(Native(folder_));
}

bool FileReplacement::Begin(const std::string& target, NewFileAccess access, TemporaryName naming) {
  const size_t separator = target.find_last_of("\\/");
  const std::string folder = separator == std::string::npos ? "." : target.substr(0, separator + 1);
  const std::string name = separator == std::string::npos ? target : target.substr(separator + 1);
  // A replacement already begun, its file or folder still held, cannot be begun again.
  if (file_ >= 0 || folder_ >= 0 || name.empty()) return false;
  folder_ = Number(OpenFolderHandle(Wide(folder), true));
  name_ = name;
  return folder_ >= 0 && Create(access, naming);
}

bool FileReplacement::Begin(const FolderHandle& folder, const std::string& name, NewFileAccess access,
                            TemporaryName naming) {
  if (file_ >= 0 || folder_ >= 0 || !folder.IsOpen() || name.empty() ||
      name.find_first_of("\\/") != std::string::npos)
    return false;
  // The caller's handle is duplicated so this object closes only its own copy.
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), Native(folder.native()), GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return false;
  folder_ = Number(copy);
  name_ = name;
  return folder_ >= 0 && Create(access, naming);
}

bool FileReplacement::Create(NewFileAccess, TemporaryName naming) {
  HANDLE file = INVALID_HANDLE_VALUE;
  if (naming == TemporaryName::Beside) {
    temporary_ = name_ + ".tmp";
    const std::wstring path = PathInside(folder_, temporary_);
    if (path.empty()) return false;
    // Beside always uses "<name>.tmp", so a leftover one is deleted first for CREATE_NEW to
    // succeed.
    DeleteFileW(path.c_str());
    file = CreateNew(path);
  } else {
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < kAttempts; ++attempt) {
      temporary_ = UniqueName(name_);
      const std::wstring path = PathInside(folder_, temporary_);
      if (path.empty()) return false;
      file = CreateNew(path);
      // Only a name clash earns another random name; any other error ends the tries.
      if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  file_ = Number(file);
  size_ = 0;
  failed_ = false;
  return true;
}

bool FileReplacement::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (!failed_ && file_ >= 0 && size > 0) {
    DWORD put = 0;
    // WriteFile takes a DWORD count, so writes go in pieces of at most 1 GiB.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : DWORD(size);
    if (!WriteFile(Native(file_), bytes, chunk, &put, nullptr) || put == 0) {
      // failed_ is sticky: later writes do nothing and Commit refuses.
      failed_ = true;
    } else {
      bytes += put;
      size -= put;
      size_ += put;
    }
  }
  return !failed_ && file_ >= 0;
}

bool FileReplacement::SetPermissions(uint32_t bits) {
  if (file_ < 0) return false;
  FILE_BASIC_INFO basic{};
  // Only the owner's write bit (octal 0200) counts: 0644 gives a normal file, 0444 a read-only
  // one.
  basic.FileAttributes = (bits & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
  if (SetFileInformationByHandle(Native(file_), FileBasicInfo, &basic, sizeof basic)) return true;
  failed_ = true;
  return false;
}

namespace {

// The system keeps times up to 0x7FFF... ticks; 0 would mean "leave it".
FILETIME SettableStamp(const FileTime& time) {
  // A zero time becomes 1 tick, since 0 would leave the stamp unchanged; larger values are clamped
  // to the greatest the system keeps.
  uint64_t ticks = TicksFromFileTime(time);
  if (ticks > 0x7FFFFFFFFFFFFFFFull) ticks = 0x7FFFFFFFFFFFFFFFull;
  if (ticks == 0) ticks = 1;
  return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

}  // namespace

bool FileReplacement::SetLastWriteTime(const FileTime& time) {
  if (file_ < 0) return false;
  const FILETIME stamp = SettableStamp(time);
  if (SetFileTime(Native(file_), nullptr, nullptr, &stamp)) return true;
  failed_ = true;
  return false;
}

bool FileReplacement::SetCreationTime(const FileTime& time) {
  if (file_ < 0) return false;
  const FILETIME stamp = SettableStamp(time);
  if (SetFileTime(Native(file_), &stamp, nullptr, nullptr)) return true;
  failed_ = true;
  return false;
}

// The system flushes a whole volume only for administrators, so every file
// that must last is flushed by itself and its rename written through,
// Flush::Later or not.
bool FileReplacement::Commit(Flush flush) {
  if (file_ < 0) return false;
  const bool lasting = flush != Flush::Never;
  // A failed flush still lets the handle close below, but fails the commit.
  bool ok = !failed_ && (!lasting || FlushFileBuffers(Native(file_)));
  ok = CloseHandle(Native(file_)) && ok;
  // Marked closed before the rename so Abandon never closes it again.
  file_ = -1;
  const std::wstring from = PathInside(folder_, temporary_);
  const std::wstring to = PathInside(folder_, name_);
  if (ok) ok = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | (lasting ? MOVEFILE_WRITE_THROUGH : 0));
  // On any failure the temporary is deleted and the target left as it was.
  if (!ok) DeleteFileW(from.c_str());
  // Cleared so the destructor's Abandon deletes nothing at the old temporary name.
  temporary_.clear();
  return ok;
}

bool FlushFileSystemOf(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void FileReplacement::Abandon() {
  if (file_ >= 0) {
    CloseHandle(Native(file_));
    file_ = -1;
  }
  if (!temporary_.empty() && folder_ >= 0) {
    const std::wstring path = PathInside(folder_, temporary_);
    if (!path.empty()) DeleteFileW(path.c_str());
  }
  temporary_.clear();
}

}  // namespace velva::os
