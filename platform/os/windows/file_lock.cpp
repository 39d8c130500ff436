/*
 * Holds an exclusive lock over a whole file, created if missing, for the object's lifetime; the
 * destructor unlocks and closes it.
 */
#include "platform/os/file_lock.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

FileLock::FileLock(const std::string& path) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  OVERLAPPED whole{};
  // Offset 0 and length MAXDWORD in both halves cover every byte; without
  // LOCKFILE_FAIL_IMMEDIATELY the call waits until any other holder lets go.
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    CloseHandle(file);
    return;
  }
  native_ = reinterpret_cast<intptr_t>(file);
}

FileLock::~FileLock() {
  if (native_ < 0) return;
  HANDLE file = reinterpret_cast<HANDLE>(native_);
  OVERLAPPED whole{};
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(file);
}

}  // namespace velva::os
