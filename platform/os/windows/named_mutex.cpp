#include "platform/os/named_mutex.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/wide_text.h"

namespace velva::os {

// The mutex exists as long as any process holds a handle of it; the programs
// create theirs at start and keep it, so existing means held.
bool NamedMutexHeld(const std::string& name) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, Wide(name).c_str());
  if (mutex == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // someone else's
  CloseHandle(mutex);
  return true;
}

NamedMutex::NamedMutex(const std::string& name) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
  if (mutex == nullptr) return;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return;
  }
  native_ = reinterpret_cast<intptr_t>(mutex);
}

NamedMutex::~NamedMutex() {
  if (native_ >= 0) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

}  // namespace velva::os
