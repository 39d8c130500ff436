// How the POSIX backend keeps the registry: REGEDIT4-style text files.
// Current user: $XDG_CONFIG_HOME/drovanix/registry/user.reg; local machine
// (classes root is its "Software\Classes"):
// $DROVANIX_SYSROOT/var/lib/drovanix/registry/machine.reg. Every change locks
// the file (a lock on a sibling ".lock" file) and replaces it safely, so two
// processes changing one store at once lose nothing.
#pragma once

#include <string>

#include "platform/os/registry_store.h"

namespace velva::os {

// The file that holds a root's keys (classes root and local machine share one).
std::string RegistryFilePath(RegistryRoot root);

}  // namespace velva::os
