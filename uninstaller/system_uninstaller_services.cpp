/*
 * Carries out the uninstaller's system requests by handing each one to the platform layer. File
 * and folder removals go through the safe "trusted folder plus relative rest" calls, registry,
 * association and start-menu work goes to the os layer, and the running check, scripts and
 * processes go to the setup helpers. A file, empty-folder or tree removal that fails is tried
 * again once through the elevation helper, but only while an administrator login is active. The
 * class keeps no state between calls, so the methods need no particular order.
 */
#include "uninstaller/uninstaller_services.h"

#include "platform/os/detached_script.h"
#include "platform/os/file_info.h"
#include "platform/os/process.h"
#include "platform/os/replacement_leftovers.h"
#include "platform/os/shortcuts.h"
#include "platform/os/user_rights.h"
#include "setup_common/already_running.h"
#include "setup_common/elevation.h"
#include "setup_common/script_runner.h"
#include "uninstaller/cleanup_batch.h"

namespace velva::uninstaller {

namespace {

// A removal this process's rights could not do is retried as the account of
// the administrator login, when one succeeded.
os::RemovalOutcome WithElevation(os::RemovalOutcome outcome, os::HelperRemoval kind, const std::string& folder,
                                 const std::string& relative) {
  // Only a Failed outcome is retried, and only while elevation is active; every other outcome
  // passes through unchanged.
  if (outcome != os::RemovalOutcome::Failed || !setup::ElevationActive()) return outcome;
  // When the helper also fails, the first Failed outcome is returned, so the caller cannot tell
  // that a second attempt was made.
  return setup::ElevatedRemove(kind, folder, relative) ? os::RemovalOutcome::Removed : outcome;
}

}  // namespace

os::ItemKind SystemUninstallerServices::Kind(const std::string& folder, const std::string& relative) {
  return os::ItemKindInside(folder, relative);
}

bool SystemUninstallerServices::FolderEmpty(const std::string& folder, const std::string& relative) {
  return os::FolderEmptyInside(folder, relative);
}

os::RemovalOutcome SystemUninstallerServices::RemoveFile(const std::string& folder, const std::string& relative) {
  return WithElevation(os::RemoveFileInside(folder, relative), os::HelperRemoval::File, folder, relative);
}

os::RemovalOutcome SystemUninstallerServices::RemoveEmptyFolder(const std::string& folder,
                                                            const std::string& relative) {
  return WithElevation(os::RemoveEmptyFolderInside(folder, relative), os::HelperRemoval::EmptyFolder, folder,
                       relative);
}

os::RemovalOutcome SystemUninstallerServices::RemoveTree(const std::string& folder, const std::string& relative) {
  return WithElevation(os::RemoveTreeInside(folder, relative), os::HelperRemoval::Tree, folder, relative);
}

// This call is not wrapped in WithElevation, so a failure here stays Failed even after an
// administrator login.
os::RemovalOutcome SystemUninstallerServices::RemoveFilesIn(const std::string& folder) {
  return os::RemoveFilesDirectlyIn(folder);
}

// This is not retried with elevation either, unlike the removals that take a relative path.
os::RemovalOutcome SystemUninstallerServices::RemoveFolderIfEmpty(const std::string& folder) {
  return os::RemoveFolderIfEmpty(folder);
}

void SystemUninstallerServices::ClearLeftovers(const std::string& folder) {
  os::ClearReplacementLeftovers(folder, os::AsideCopies::Delete);
}

std::optional<std::string> SystemUninstallerServices::RegistryValue(os::RegistryRoot root, const std::string& key,
                                                                    const std::string& name) {
  return os::RegistryGetString(root, key, name);
}

bool SystemUninstallerServices::DeleteRegistryValue(os::RegistryRoot root, const std::string& key,
                                                const std::string& name) {
  return os::RegistryDeleteValue(root, key, name);
}

bool SystemUninstallerServices::DeleteRegistryKeyIfEmpty(os::RegistryRoot root, const std::string& key) {
  // Sub-keys and value names are both checked before the delete, so a key that still holds
  // anything returns false and is left untouched.
  if (!os::RegistrySubKeys(root, key).empty() || !os::RegistryValueNames(root, key).empty()) return false;
  return os::RegistryDeleteKey(root, key);
}

void SystemUninstallerServices::RemoveAssociation(const std::string& extension, const std::string& programName) {
  os::RemoveFileTypeAssociation(extension, programName);
}

void SystemUninstallerServices::RemoveMenuFiles(const std::string& programsFolder, const std::string& relative) {
  // Plain concatenation is enough here because programsFolder ends in the separator and the plan
  // has already normalised relative.
  os::RemoveStartMenuFolder(programsFolder + relative);
}

// What was made for sub-folders that are gone goes too: the rest is made anew.
void SystemUninstallerServices::RefreshMenuFiles(const std::string& programsFolder, const std::string& relative) {
  const std::string folder = programsFolder + relative;
  // The menu files are rebuilt only when their removal reported success, so files made for
  // sub-folders that are gone are dropped before the rest is made anew.
  if (os::RemoveStartMenuFolder(folder)) os::RefreshStartMenuFolder(folder, {});
}

int SystemUninstallerServices::RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                          const std::string& workingFolder) {
  os::ProcessCommand command;
  // The program itself becomes the first argument, followed by the caller's arguments in order, so
  // "/x/Uninstall1.exe" with no arguments gives a one-element list.
  command.arguments = {program};
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.workingFolder = workingFolder;
  os::ProcessResult result = os::RunProcess(command);
  // A process that did not start, or did not exit normally, maps to -1, the value the interface
  // uses for a failed start.
  return result.started && result.end.exited ? result.end.exitCode : -1;
}

bool SystemUninstallerServices::ProgramAlreadyRunning(const std::string& mutexString,
                                                      const std::string& programPath, bool anyUser) {
  // When a mutex name is set, it decides on its own and the check by program file is not made.
  if (!mutexString.empty()) return setup::MutexHeldElsewhere(mutexString);
  return setup::ProgramFileIsRunning(programPath, anyUser);
}

void SystemUninstallerServices::RunScript(const std::string& path, const std::string& progDir,
                                          const std::string& startMenuDir, const std::string& guid,
                                          std::ostream& err) {
  // The script receives the program folder, the start-menu folder and the GUID, while the second
  // constant is empty and withSetupDir is turned off.
  setup::ScriptConstants constants{progDir, "", startMenuDir, guid};
  constants.withSetupDir = false;
  setup::RunScriptFile(path, constants, err);
}

// Administrator rights here mean that the effective user is root.
bool SystemUninstallerServices::IsAdministrator() { return os::EffectiveUserIsRoot(); }

bool SystemUninstallerServices::RemoveOwnProgramLater(const std::string& programPath, const std::string& ownFolder) {
  // Where a running program's file can be deleted, the clean-up did it.
  os::FileInfo info;
  // Nothing is scheduled where a running program's file can be deleted, or when the file cannot be
  // examined, for example because it is already gone. Only a file that is still present leads to
  // the batch that deletes it and the folder once this process has ended.
  if (os::kRunningProgramRemovable || !os::GetFileInfo(programPath, info)) return false;
  return ScheduleOwnRemoval(programPath, ownFolder);
}

}  // namespace velva::uninstaller
