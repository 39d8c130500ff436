// What a setup run needs from the install actions and the machine: the
// actions of one installation, the already-running check, the hook
// programs, the restart question and starting programs. machine_actions.cpp
// binds them to the install actions library; package_actions.cpp stands in
// while a build has no install actions (it installs the program files only).
#pragma once

#include <memory>
#include <string>

#include "installer/config/installer_texts.h"
#include "installer/config/setup_settings.h"
#include "installer/wizard/install_actions.h"
#include "setup_common/requesters.h"

namespace velva::installer {

// Actions for one installation from `setupFolder` (native, final separator); the
// questions, logins and progress go to `ui`.
std::unique_ptr<InstallActions> MakeInstallActions(const std::string& setupFolder,
                                                   const SetupSettings& settings,
                                                   const InstallerTexts& texts, bool wizard,
                                                   setup::Requesters& ui);

// The already-running check of the settings (mutex, else the process list).
bool ProgramAlreadyRunningNow(const SetupSettings& settings);

// Runs setupFolder + name and waits: its exit code, -1 when absent or not started.
int RunHookProgram(const std::string& setupFolder, const std::string& name);

// The while-hook beside the wizard: started when present, ended on demand.
class WhileHook {
 public:
  virtual ~WhileHook() = default;
  virtual bool Running() const = 0;
  // Ends it when it still runs, then pauses 500 ms.
  virtual void End() = 0;
  // Ends it when it still runs, without the pause (the setup is ending).
  virtual void EndNow() = 0;
};
std::unique_ptr<WhileHook> StartWhileHookProgram(const std::string& setupFolder);
// True when setupFolder holds "StartDV.exe" (a close request then ends the while-hook).
bool StartHookMarkerPresent(const std::string& setupFolder);

// The restart question at the end.
void AskForRestart(setup::Requesters& ui, int textLanguage);

// Starts `program` with `folder` as working folder, not waited for.
void StartInstalledProgram(const std::string& program, const std::string& folder);

// Opens a web address with the desktop's handler (the browser), not waited
// for; anything but a web or mail link is not opened.
void OpenWebAddress(const std::string& address);

}  // namespace velva::installer
