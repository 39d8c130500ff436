// The installation step in its two forms: the wizard's (Install pressed,
// with log lines, progress and flushes between the steps) and silent mode's.
// Both stop after the program files when one could not be written and undo
// what was made; the wizard's log and silent mode's error stream name the
// files.
#pragma once

#include <ostream>
#include <string>

#include "installer/wizard/install_actions.h"
#include "installer/wizard/wizard_model.h"
#include "setup_common/requesters.h"

namespace velva::installer {

// The first two log lines: title, version and date; author (the first line
// again when there is none) and e-mail.
std::string LogTitleLine(const SetupSettings& settings);
std::string LogAuthorLine(const SetupSettings& settings);

// Runs the step on `model` (page 5, Install pressed). `ui.Flush()` runs
// between the steps; `setupFolder` is native with a final separator. Returns true
// when the installation completed.
bool RunWizardInstallation(WizardModel& model, InstallActions& actions, setup::Requesters& ui,
                           const std::string& setupFolder);

// Silent mode's steps with the derived values. Files that could not be
// written are named on `err`. True when the installation completed.
bool RunSilentInstallation(const SetupSettings& settings, InstallActions& actions,
                           const std::string& setupFolder, std::ostream& err);

// setupFolder + ScriptFile when it is set, stays inside the folder and
// exists; else "".
std::string ScriptPath(const SetupSettings& settings, const std::string& setupFolder);

}  // namespace velva::installer
