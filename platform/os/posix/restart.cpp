/*
 * Asks the service manager to reboot the machine by running the first executable systemctl found
 * at two fixed paths with the argument "reboot". A missing tool, a failed start, an end other than
 * a normal exit, or a non-zero exit code each return false with a reason in `why`. Only exit code
 * 0 counts as accepted. Restart prompts always answer nothing here.
 */
#include "platform/os/restart.h"

#include "platform/os/process.h"
#include "platform/os/file_changes.h"

namespace velva::os {

namespace {

std::string ServiceManagerControl() {
  for (const char* path : {"/usr/bin/systemctl", "/bin/systemctl"})
    if (IsExecutableFile(path)) return path;
  return "";
}

}  // namespace

bool RequestSystemRestart(std::string& why) {
  std::string control = ServiceManagerControl();
  if (control.empty()) {
    why = "no service manager (systemctl) on this machine";
    return false;
  }
  ProcessCommand command;
  command.arguments = {control, "reboot"};
  ProcessResult result = RunProcess(command, 60000);
  if (!result.started) {
    why = control + " could not be started";
    return false;
  }
  if (!result.end.exited || result.end.exitCode != 0) {
    why = "the service manager refused the restart (exit code " + std::to_string(result.end.exitCode) + ")";
    return false;
  }
  return true;
}

}  // namespace velva::os

namespace velva::os {

// Desktops here have no restart prompt of their own for programs to show.
std::optional<bool> PromptSystemRestart(const std::string&) { return std::nullopt; }

}  // namespace velva::os
