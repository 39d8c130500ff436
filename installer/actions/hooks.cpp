#include "installer/actions/hooks.h"

#include "platform/os/file_changes.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

os::ProgramStart HookStart(const std::string& setupFolder, const std::string& name) {
  return {{setup::PathInsideFolder(setupFolder, name)}, setup::NativePath(setup::AddBackslash(setupFolder))};
}

}  // namespace

bool HookPresent(const std::string& setupFolder, const std::string& name) {
  std::string path = setup::PathInsideFolder(setupFolder, name);
  return !path.empty() && os::RegularFileSize(path) > 0;
}

int RunHookAndWait(const std::string& setupFolder, const std::string& name) {
  if (!HookPresent(setupFolder, name)) return -1;
  os::ChildOutcome outcome = os::RunProgram(HookStart(setupFolder, name));
  return outcome.started ? outcome.exitCode : -1;
}

HookProcess StartWhileHook(const std::string& setupFolder) {
  if (!HookPresent(setupFolder, kWhileHook)) return {};
  return {os::StartProgram(HookStart(setupFolder, kWhileHook))};
}

void EndWhileHook(HookProcess& hook) { os::KillProgram(hook.handle); }

}  // namespace velva::installer
