#include "platform/os/user_rights.h"

#include "platform/os/windows/windows_api.h"

#include "platform/os/windows/owned_handle.h"

namespace velva::os {

// Under user account control an administrator's programs run with a filtered
// token; only an elevated one carries the administrator's rights.
bool ProcessIsAdministrator() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  OwnedHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated != 0;
}

RegistryRoot UninstallListRoot() {
  return EffectiveUserIsRoot() ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}

}  // namespace velva::os
