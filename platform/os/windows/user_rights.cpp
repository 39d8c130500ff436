#include "platform/os/user_rights.h"

#include "platform/os/windows/windows_api.h"

namespace velva::os {

// Only an administrator may open the service manager with every right.
bool EffectiveUserIsRoot() {
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  if (manager == nullptr) return false;
  CloseServiceHandle(manager);
  return true;
}

}  // namespace velva::os
