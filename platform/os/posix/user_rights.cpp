/*
 * Counts effective user id 0 as administrator; uninstall entries always go to LocalMachine.
 */
#include "platform/os/user_rights.h"

#include <unistd.h>

namespace velva::os {

bool ProcessIsAdministrator() { return geteuid() == 0; }

RegistryRoot UninstallListRoot() { return RegistryRoot::LocalMachine; }

}  // namespace velva::os
