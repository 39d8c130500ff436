// The install actions this program has today: the program files from
// setup.pck. The shortcuts, registry, tasks, hooks and roll-back arrive with
// the install actions library (installer/actions); until it is part of the
// build, those steps do nothing.
#pragma once

#include <memory>
#include <string>

#include "installer/config/setup_settings.h"
#include "installer/wizard/install_actions.h"
#include "setup_common/requesters.h"

namespace velva::installer {

// Actions for one installation from `setupFolder` (native, final "/");
// progress goes to `ui`.
std::unique_ptr<InstallActions> MakePackageActions(const std::string& setupFolder,
                                                   const SetupSettings& settings,
                                                   setup::Requesters& ui);

}  // namespace velva::installer
