// Asking the system to restart the machine, and the system's own restart
// prompt where it has one.
#pragma once

#include <optional>
#include <string>

namespace velva::os {

// Asks the system for a reboot (the service manager's "systemctl reboot" on
// Linux, ExitWindowsEx on Windows). True when the request was accepted; otherwise false and
// why says what went wrong (no service manager, refused, no right).
bool RequestSystemRestart(std::string& why);

// Shows the system's own restart prompt (Windows: the shell's restart
// dialog) with reason in front of its question; on yes the system restarts
// the machine itself. nullopt where the system has no such prompt (the
// caller asks its own question); otherwise whether the user agreed.
std::optional<bool> PromptSystemRestart(const std::string& reason);

}  // namespace velva::os
