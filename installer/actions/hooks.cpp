/*
 * Runs hook programs from the setup folder. HookPresent gates both the waited-for run and the
 * background while-hook, and HookCommand builds the same command for each. The while-hook's
 * process lives in a shared pointer, so copies of HookProcess refer to one process.
 */
#include "installer/actions/hooks.h"

#include "platform/os/file_changes.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

os::ProcessCommand HookCommand(const std::string& setupFolder, const std::string& name) {
  os::ProcessCommand command;
  command.arguments = {setup::PathInsideFolder(setupFolder, name)};
  command.workingFolder = setup::NativePath(setup::AddBackslash(setupFolder));
  command.endOnTermination = true;  // a terminated setup ends its hook too
  return command;
}

}  // namespace

bool HookPresent(const std::string& setupFolder, const std::string& name) {
  std::string path = setup::PathInsideFolder(setupFolder, name);
  // An empty path from PathInsideFolder counts as absent, as does a file of size 0.
  return !path.empty() && os::RegularFileSize(path) > 0;
}

int RunHookAndWait(const std::string& setupFolder, const std::string& name) {
  if (!HookPresent(setupFolder, name)) return -1;
  os::ProcessResult result = os::RunProcess(HookCommand(setupFolder, name));
  // A run that did not start or did not exit normally maps to -1, the same value as an absent
  // hook.
  return result.started && result.end.exited ? result.end.exitCode : -1;
}

HookProcess StartWhileHook(const std::string& setupFolder) {
  if (!HookPresent(setupFolder, kWhileHook)) return {};
  auto process = std::make_shared<os::Process>();
  if (!process->Start(HookCommand(setupFolder, kWhileHook))) return {};
  return {process};
}

void EndWhileHook(HookProcess& hook) {
  // reset follows Kill so that Started() is false afterwards, even when there was no process.
  if (hook.process) hook.process->Kill();
  hook.process.reset();
}

}  // namespace velva::installer
