// The install actions as the installation step calls them, in one interface:
// the wizard and silent mode drive the same steps, tests drive them with a
// recording fake, and actions_binding.cpp maps them onto the real actions.
#pragma once

#include <string>
#include <vector>

namespace velva::installer {

class InstallActions {
 public:
  virtual ~InstallActions() = default;
  // The installation folder (native, final separator); also "InstallDir" in the
  // environment for the hook programs and tasks started later.
  virtual void SetInstallFolder(const std::string& folder) = 0;
  // Unpacks setup.pck; true when every program file was written.
  virtual bool InstallProgramFiles(bool withProgress) = 0;
  // Program files that could not be written by the last InstallProgramFiles.
  virtual std::vector<std::string> UnwrittenFiles() const = 0;
  virtual void WriteUninstallEntry(const std::string& publisher, const std::string& contact) = 0;
  virtual void CreateDesktopShortcut() = 0;
  // `folder`: relative to the start-menu programs folder, native separators.
  virtual void CreateStartMenuEntries(const std::string& folder) = 0;
  // The wizard's choices for the next run (only with a GUID).
  virtual void WritePreviousChoices(const std::string& startMenuField, bool desktopIcon) = 0;
  virtual void RunUserTasks() = 0;
  // True when "uninstall.dat" was written; otherwise UnwrittenFiles names it
  // and the installation must not be kept.
  virtual bool WriteUninstallData() = 0;
  virtual void RunScript(const std::string& path) = 0;
  // The end of the step: keeps what was made (true) or undoes all of it.
  virtual void Complete(bool keep) = 0;
};

}  // namespace velva::installer
