#include "uninstaller/uninstaller_services.h"

#include "platform/os/process.h"
#include "platform/os/user_rights.h"

namespace velva::uninstaller {

os::ItemKind SystemUninstallerServices::Kind(const std::string& folder, const std::string& relative) {
  return os::ItemKindInside(folder, relative);
}

bool SystemUninstallerServices::FolderEmpty(const std::string& folder, const std::string& relative) {
  return os::FolderEmptyInside(folder, relative);
}

os::RemovalOutcome SystemUninstallerServices::RemoveFile(const std::string& folder, const std::string& relative) {
  return os::RemoveFileInside(folder, relative);
}

os::RemovalOutcome SystemUninstallerServices::RemoveEmptyFolder(const std::string& folder,
                                                            const std::string& relative) {
  return os::RemoveEmptyFolderInside(folder, relative);
}

os::RemovalOutcome SystemUninstallerServices::RemoveTree(const std::string& folder, const std::string& relative) {
  return os::RemoveTreeInside(folder, relative);
}

os::RemovalOutcome SystemUninstallerServices::RemoveFilesIn(const std::string& folder) {
  return os::RemoveFilesDirectlyIn(folder);
}

os::RemovalOutcome SystemUninstallerServices::RemoveFolderIfEmpty(const std::string& folder) {
  return os::RemoveFolderIfEmpty(folder);
}

bool SystemUninstallerServices::DeleteRegistryValue(os::RegistryRoot root, const std::string& key,
                                                const std::string& name) {
  return os::RegistryDeleteValue(root, key, name);
}

bool SystemUninstallerServices::DeleteRegistryKeyIfEmpty(os::RegistryRoot root, const std::string& key) {
  if (!os::RegistrySubKeys(root, key).empty() || !os::RegistryValueNames(root, key).empty()) return false;
  return os::RegistryDeleteKey(root, key);
}

// FIXME: association and start-menu removal, the already-running check and
// the script runner belong to the install actions; they are wired in here
// when those land (until then these do nothing).
void SystemUninstallerServices::RemoveAssociation(const std::string&, const std::string&) {}

void SystemUninstallerServices::RemoveMenuFiles(const std::string&, const std::string&) {}

int SystemUninstallerServices::RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                                          const std::string& workingFolder) {
  os::ProcessCommand command;
  command.arguments = {program};
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.workingFolder = workingFolder;
  os::ProcessResult result = os::RunProcess(command);
  return result.started && result.end.exited ? result.end.exitCode : -1;
}

bool SystemUninstallerServices::ProgramAlreadyRunning(const std::string&, const std::string&) {
  return false;
}

void SystemUninstallerServices::RunScript(const std::string&, const std::string&, const std::string&,
                                          const std::string&, std::ostream&) {}

bool SystemUninstallerServices::IsAdministrator() { return os::EffectiveUserIsRoot(); }

}  // namespace velva::uninstaller
