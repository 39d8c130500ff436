// The setup run on this machine: the setup folder next to the program's own
// package, the wizard window, the requesters, the install actions.
#pragma once

#include <memory>
#include <ostream>

#include "installer/main/setup_run.h"

namespace velva::installer {

// A host for one run of the program at `programPath`; messages of a silent
// run go to `err`.
std::unique_ptr<SetupHost> MakeSystemSetupHost(const std::string& programPath, std::ostream& err);

}  // namespace velva::installer
