/*
 * Implements SetupHost on the real machine: it creates and removes the setup folder, builds the
 * wizard's requesters once and switches between them, the quiet wrapper and the silent ones, and
 * runs the wizard window with its while-hook. windows_or_silent_ records which requesters the run
 * currently uses; Requesters sets it, and the login retry, the restart question and the silent
 * installation's actions read it. Termination cleanups remove the setup folder and end elevation
 * when the process is asked to end mid-run.
 */
#include "installer/main/system_setup_host.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "installer/wizard/language_dialog.h"
#include "installer/main/machine_actions.h"
#include "installer/main/setup_folder.h"
#include "installer/wizard/installation.h"
#include "installer/wizard/requester_windows.h"
#include "installer/wizard/wizard_requesters.h"
#include "installer/wizard/rich_text.h"
#include "installer/wizard/wizard_window.h"
#include "platform/gfx/app_fonts.h"
#include "platform/os/termination.h"
#include "platform/ui/message_box.h"
#include "platform/ui/termination_watch.h"
#include "setup_common/elevation.h"
#include "setup_common/folders.h"
#include "setup_common/silent_requesters.h"

namespace velva::installer {

namespace {

// Setup stops when the licence cannot be shown whole: nobody should accept
// a text they could not read. German when the package's texts are translated.
std::string LicenceTooLargeText(const InstallerTexts& texts, const SetupSettings& settings) {
  // The limit in megabytes comes from shifting the byte limit right by 20; a limit of 8388608
  // bytes reads "8 MB".
  const std::string limit = std::to_string(kMaxRichTextInput >> 20) + " MB";
  // The text is English when text 18 still equals its built-in default for this title and version,
  // and German otherwise.
  if (texts[18] == DefaultInstallerText(18, settings.titel, settings.version))
    return "The licence agreement is too large to be shown (the limit is " + limit +
           " of text). Setup ends without installing.";
  return "Die Lizenzvereinbarung ist zu groß, um angezeigt zu werden (höchstens " + limit +
         " Text). Die Installation wird abgebrochen.";
}

class SystemSetupHost : public SetupHost {
 public:
  SystemSetupHost(std::string programPath, std::ostream& err)
      : programPath_(std::move(programPath)), err_(err), silent_(err) {}

  bool DisplayAvailable() override { return ui::DisplayAvailable(); }

  std::string PrepareSetupFolder(bool& unpacked) override {
    // The retry callback logs in only when the wizard requesters exist, are the run's current ones
    // and the login succeeds; otherwise no retry follows.
    StartupResult r = installer::PrepareSetupFolder(programPath_, [this] {
      // Silent mode asks for no login, even on a desktop.
      return windows_ && windows_or_silent_ == windows_.get() && windows_->AdminLogin();
    });
    unpacked = r.unpacked;
    if (!r.setupFolder.empty())
      folderCleanup_.emplace([folder = r.setupFolder] { installer::RemoveSetupFolder(folder); });
    os::EndProcessIfRequested();  // the package may be large: a request stops its unpacking
    // Before the language dialog, the first window that draws text.
    if (windows_ && !r.setupFolder.empty()) gfx::UseApplicationFonts(r.setupFolder);
    return r.setupFolder;
  }

  void RemoveSetupFolder(const std::string& folder) override {
    if (folder.empty()) return;
    gfx::ForgetApplicationFonts();  // the restart question may still draw text
    installer::RemoveSetupFolder(folder);
    // Dropped after the removal, so a later termination does not remove the folder again.
    folderCleanup_.reset();
  }

  setup::Requesters& Requesters(Asking asking) override {
    // Reset to the silent requesters first, so every path below leaves it pointing at what it
    // returns.
    windows_or_silent_ = &silent_;
    if (asking == Asking::Nothing) return silent_;
    // The wizard requesters and the termination watch are made once, on the first call that asks
    // for windows.
    if (!windows_) {
      setup::LoginAttempt attempt =
          setup::SystemLoginAttempt(os::PamService{}, setup::DefaultHelperLaunch(programPath_));
      windows_ = std::make_unique<WizardRequesters>(texts_, attempt);
      // Open dialogs close; outside the installation step the run ends now,
      // inside it the step takes its work back first and then ends it.
      ui::WatchTermination([this] {
        if (!installing_) os::EndProcessIfRequested();
      });
    }
    if (asking == Asking::QuestionsOnly) {
      // Each such call makes a new quiet wrapper over the wizard requesters, writing to the error
      // stream.
      quiet_ = std::make_unique<setup::QuietRequesters>(*windows_, err_);
      windows_or_silent_ = quiet_.get();
      return *quiet_;
    }
    windows_or_silent_ = windows_.get();
    return *windows_;
  }

  void UseTexts(const InstallerTexts& texts) override { texts_ = texts; }

  std::string ChooseLanguageFile(const std::string& list) override {
    return installer::ChooseLanguageFile(list);
  }

  bool ProgramAlreadyRunning(const SetupSettings& settings) override {
    return ProgramAlreadyRunningNow(settings);
  }
  int RunHookAndWait(const std::string& folder, const std::string& name) override {
    int code = RunHookProgram(folder, name);
    os::EndProcessIfRequested();  // the hook was ended with the wait
    return code;
  }
  // Asks through whichever requesters the run currently uses, silent ones included.
  void PromptRestart(int textLanguage) override { AskForRestart(*windows_or_silent_, textLanguage); }
  void StartProgram(const std::string& program, const std::string& folder) override {
    StartInstalledProgram(program, folder);
  }

  std::unique_ptr<InstallActions> MakeActions(const std::string& setupFolder,
                                              const SetupSettings& settings,
                                              const InstallerTexts& texts, bool wizard) override {
    // For the wizard this also makes the wizard requesters current; otherwise the run's current
    // requesters are used.
    return MakeInstallActions(setupFolder, settings, texts, wizard,
                              wizard ? Requesters(Asking::Wizard) : *windows_or_silent_);
  }

  WizardOutcome RunWizard(const std::string& setupFolder, const SetupSettings& settings,
                          const InstallerTexts& texts) override {
    // The cast holds because Requesters with Asking::Wizard always returns the WizardRequesters
    // object.
    auto* requesters = static_cast<WizardRequesters*>(&Requesters(Asking::Wizard));
    WizardWindow window(settings, texts, setupFolder);
    // A licence too large to show ends the run as built and cancelled, with installed false, so no
    // after-hook runs and the exit code is 1.
    if (window.LicenceTooLarge()) {
      requesters->Message(texts[18], LicenceTooLargeText(texts, settings), setup::MessageIcon::Error);
      WizardOutcome refused;
      refused.built = true;
      refused.cancelled = true;
      return refused;
    }
    requesters->SetWindow(&window);
    window.install = [&] {
      // While installing_ is set, the termination watch leaves ending the process to the
      // installation step.
      installing_ = true;
      std::unique_ptr<InstallActions> actions = MakeActions(setupFolder, settings, texts, true);
      RunWizardInstallation(window.Model(), *actions, *requesters, setupFolder);
      installing_ = false;
    };
    window.chooseFolder = ChooseFolder;
    window.openLink = OpenWebAddress;
    std::unique_ptr<WhileHook> whileHook = StartWhileHookProgram(setupFolder);
    // If the process is asked to end while the wizard runs, the while-hook is ended without the
    // pause.
    os::TerminationCleanup endWhileHook([&] {
      if (whileHook) whileHook->EndNow();
    });
    window.chooseStartMenu = [&](const std::string& field) {
      return ChooseStartMenuFolder(texts, field, window.Handle());
    };
    window.Show();
    window.RunUntilQuit();
    // Cancel and Finish end the while-hook; a close request only with "StartDV.exe".
    if (whileHook && whileHook->Running() &&
        (!window.ClosedByRequest() || StartHookMarkerPresent(setupFolder)))
      whileHook->End();
    // Detached before the window goes out of scope at the end of this method.
    requesters->SetWindow(nullptr);
    const WizardModel& m = window.Model();
    WizardOutcome out;
    out.built = true;
    out.installed = m.Installed();
    out.cancelled = m.Cancelled();
    out.startProgram = m.StartProgram();
    out.reboot = m.Reboot();
    if (m.Installed()) {
      // The install folder is the folder field with a final separator; program stays empty when
      // ProgExe is not set.
      out.installFolder = setup::AddBackslash(m.Text(control::kFolderField));
      if (!settings.progExe.empty())
        out.program = setup::PathInsideFolder(out.installFolder, settings.progExe);
    }
    return out;
  }

  void EndElevation() override { setup::EndElevation(); }

  bool FileExists(const std::string& path) override {
    std::error_code ec;
    // The error_code overload returns false instead of throwing; folders and missing paths give
    // false.
    return std::filesystem::is_regular_file(path, ec);
  }

 private:
  os::TerminationCatcher catcher_;  // first: a request during the run lets it tidy up
  os::TerminationCleanup endElevation_{[] { setup::EndElevation(); }};  // after the roll-back
  std::string programPath_;
  std::ostream& err_;
  setup::SilentRequesters silent_;
  std::unique_ptr<setup::QuietRequesters> quiet_;
  std::optional<os::TerminationCleanup> folderCleanup_;  // while the setup folder exists
  bool installing_ = false;
  InstallerTexts texts_;
  std::unique_ptr<WizardRequesters> windows_;
  setup::Requesters* windows_or_silent_ = &silent_;  // the run's requesters
};

}  // namespace

std::unique_ptr<SetupHost> MakeSystemSetupHost(const std::string& programPath, std::ostream& err) {
  return std::make_unique<SystemSetupHost>(programPath, err);
}

}  // namespace velva::installer
