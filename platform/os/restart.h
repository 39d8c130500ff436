// Asking the system to restart the machine.
#pragma once

#include <string>

namespace velva::os {

// Asks the system for a reboot (the service manager's "systemctl reboot" on
// Linux, ExitWindowsEx on Windows). True when the request was accepted; otherwise false and
// why says what went wrong (no service manager, refused, no right).
bool RequestSystemRestart(std::string& why);

}  // namespace velva::os
