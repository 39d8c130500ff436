// Everything the uninstaller asks of the system and of the person at the
// machine besides the removal itself: the already-running check, the
// uninstall script, the administrator test, and the messages and login that
// the window (or standard error in a quiet run) answers.
#pragma once

#include <ostream>
#include <string>

#include "uninstaller/removal_services.h"

namespace velva::uninstaller {

class UninstallerServices : public RemovalServices {
 public:
  // The program runs: by the mutex when `mutexString` is set, else by the
  // processes of the program file at `programPath` (this user's only, unless
  // `anyUser`: a machine-wide installation).
  virtual bool ProgramAlreadyRunning(const std::string& mutexString, const std::string& programPath,
                                     bool anyUser) = 0;
  // Runs an uninstall script (".js", or ".vbs" where the system has a script
  // control; elsewhere it is reported as not available)
  // with dvProgDir, dvStartMenuDir and dvGUID; problems go to `err`.
  virtual void RunScript(const std::string& path, const std::string& progDir, const std::string& startMenuDir,
                         const std::string& guid, std::ostream& err) = 0;
  // True when the process may change machine-wide locations.
  virtual bool IsAdministrator() = 0;
  // After the final clean-up: where the running uninstaller's file could not
  // be deleted (Windows), leaves "~~uninst.bat" to delete it and `ownFolder`
  // once it has ended (cleanup_batch.h). True when that was started.
  virtual bool RemoveOwnProgramLater(const std::string& programPath, const std::string& ownFolder) = 0;
};

class UninstallerPrompts {
 public:
  virtual ~UninstallerPrompts() = default;
  virtual void Error(const std::string& title, const std::string& text) = 0;
  // A warning with an OK button only.
  virtual void Warning(const std::string& title, const std::string& text) = 0;
  // The administrator login with texts 14 .. 18 and 22; true after a
  // successful login.
  virtual bool AdminLogin() = 0;
};

// The real system (removal services included).
class SystemUninstallerServices : public UninstallerServices {
 public:
  // Removal: the safe removal service, registry store, ... (removal_services.h).
  os::ItemKind Kind(const std::string& folder, const std::string& relative) override;
  bool FolderEmpty(const std::string& folder, const std::string& relative) override;
  os::RemovalOutcome RemoveFile(const std::string& folder, const std::string& relative) override;
  os::RemovalOutcome RemoveEmptyFolder(const std::string& folder, const std::string& relative) override;
  os::RemovalOutcome RemoveTree(const std::string& folder, const std::string& relative) override;
  os::RemovalOutcome RemoveFilesIn(const std::string& folder) override;
  os::RemovalOutcome RemoveFolderIfEmpty(const std::string& folder) override;
  void ClearLeftovers(const std::string& folder) override;
  std::optional<std::string> RegistryValue(os::RegistryRoot root, const std::string& key,
                                           const std::string& name) override;
  bool DeleteRegistryValue(os::RegistryRoot root, const std::string& key, const std::string& name) override;
  bool DeleteRegistryKeyIfEmpty(os::RegistryRoot root, const std::string& key) override;
  void RemoveAssociation(const std::string& extension, const std::string& programName) override;
  void RemoveMenuFiles(const std::string& programsFolder, const std::string& relative) override;
  void RefreshMenuFiles(const std::string& programsFolder, const std::string& relative) override;
  int RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingFolder) override;
  bool RemoveOwnProgramLater(const std::string& programPath, const std::string& ownFolder) override;

  bool ProgramAlreadyRunning(const std::string& mutexString, const std::string& programPath,
                             bool anyUser) override;
  void RunScript(const std::string& path, const std::string& progDir, const std::string& startMenuDir,
                 const std::string& guid, std::ostream& err) override;
  bool IsAdministrator() override;
};

}  // namespace velva::uninstaller
