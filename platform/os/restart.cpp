/*
 * Requests a reboot through systemctl. The first of two fixed paths that is an executable file is
 * run with "reboot", and each way this can fail leaves its own text in why.
 */
#include "platform/os/restart.h"

#include "platform/os/child_process.h"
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
  ChildOutcome outcome = RunProgram({{control, "reboot"}, ""}, 60000);
  if (!outcome.started) {
    why = control + " could not be started";
    return false;
  }
  // A program that started but ended with a non-zero code counts as a refusal, and its code goes
  // into why.
  if (outcome.exitCode != 0) {
    why = "the service manager refused the restart (exit code " + std::to_string(outcome.exitCode) + ")";
    return false;
  }
  return true;
}

}  // namespace velva::os
