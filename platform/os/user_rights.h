// Who the running process is, as far as machine-wide changes are concerned.
// "Administrator" means an effective user id of 0 on POSIX and an elevated
// token on Windows (an administrator's unelevated token has the rights of a
// standard user).
#pragma once

#include <optional>

#include "platform/os/registry_store.h"

namespace velva::os {

// True when the process may change machine-wide locations.
bool EffectiveUserIsRoot();

// Tests: EffectiveUserIsRoot answers `answer` instead of the system (and so
// do the folders and roots that follow from it); nullopt asks the system again.
void OverrideAdministratorAnswer(std::optional<bool> answer);

// The system's own answer, without the override (the backend's).
bool ProcessIsAdministrator();

// The root whose uninstall list names this process's installations: the
// local machine's for a machine-wide one; a user's own installation is
// listed in the current user's on Windows (POSIX keeps one list, the
// machine's, which a user cannot change).
RegistryRoot UninstallListRoot();

}  // namespace velva::os
