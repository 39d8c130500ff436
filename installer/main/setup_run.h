// The setup program's run from its options to its end: the setup folder,
// the settings and texts, the already-running check, the hook programs,
// silent mode or the wizard, and the end sequence (after-hook, clean-up,
// restart prompt or program start). Everything that touches the machine or
// opens a window goes through SetupHost, so the order is tested without them.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "installer/config/installer_texts.h"
#include "installer/config/setup_settings.h"
#include "installer/main/setup_options.h"
#include "installer/wizard/install_actions.h"
#include "setup_common/requesters.h"

namespace velva::installer {

// What the wizard left behind when its window closed.
struct WizardOutcome {
  bool built = false;       // false: the window could not be made
  bool installed = false;   // the installation step completed
  bool cancelled = false;   // Cancel: no after-hook, no program start
  bool startProgram = false;
  bool reboot = false;
  std::string installFolder;  // native, final separator; "" before Install
  std::string program;        // installFolder + ProgExe; "" when there is none
};

// Everything a run needs from the machine and the person at it.
class SetupHost {
 public:
  virtual ~SetupHost() = default;
  virtual bool DisplayAvailable() = 0;
  // Creates the temporary setup folder and unpacks the appended package into
  // it. Returns the folder (native, final separator), "" when it could not be made;
  // `unpacked` false when the copy-failure message is due.
  virtual std::string PrepareSetupFolder(bool& unpacked) = 0;
  virtual void RemoveSetupFolder(const std::string& folder) = 0;
  // The run's dialogs: the wizard's; with "/Q" on a desktop the questions
  // only; without a display none.
  enum class Asking { Wizard, QuestionsOnly, Nothing };
  virtual setup::Requesters& Requesters(Asking asking) = 0;
  // The texts of this run, once loaded (the dialogs' buttons use them).
  virtual void UseTexts(const InstallerTexts& texts) = 0;
  // The language dialog: the chosen file, "" when closed.
  virtual std::string ChooseLanguageFile(const std::string& list) = 0;
  virtual bool ProgramAlreadyRunning(const SetupSettings& settings) = 0;
  // Runs setupFolder + name and waits; its exit code, -1 when absent or not started.
  virtual int RunHookAndWait(const std::string& setupFolder, const std::string& name) = 0;
  // The actions of one installation into the setup folder's package.
  virtual std::unique_ptr<InstallActions> MakeActions(const std::string& setupFolder,
                                                      const SetupSettings& settings,
                                                      const InstallerTexts& texts,
                                                      bool wizard) = 0;
  // Shows the wizard until it ends (start-up steps 7 to 17 and the loop).
  virtual WizardOutcome RunWizard(const std::string& setupFolder, const SetupSettings& settings,
                                  const InstallerTexts& texts) = 0;
  virtual void EndElevation() = 0;
  // The restart question, in the texts' language (SetupSettings::textLanguage).
  virtual void PromptRestart(int textLanguage) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  // Starts `program` with `folder` as working folder, without waiting.
  virtual void StartProgram(const std::string& program, const std::string& folder) = 0;
};

// Hook programs in the setup folder.
inline constexpr const char* kBeforeHookFile = "BeforeDV.exe";
inline constexpr const char* kAfterHookFile = "AfterDV.exe";

// The whole run. Returns the exit code: 0 when the program was installed, 1
// when it was not (cancelled, already running, before-hook, no display
// without "/Q", files that could not be written).
int RunSetup(const SetupOptions& options, SetupHost& host, std::ostream& err);

// Text 41 with "$Titel" replaced, a line feed, then text 42.
std::string AlreadyRunningMessage(const InstallerTexts& texts, const std::string& titel);

}  // namespace velva::installer
