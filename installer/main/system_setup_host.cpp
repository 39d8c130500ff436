#include "installer/main/system_setup_host.h"

#include <filesystem>
#include <system_error>

#include "installer/config/language_dialog.h"
#include "installer/main/package_actions.h"
#include "installer/package/setup_folder.h"
#include "installer/wizard/installation.h"
#include "installer/wizard/requester_windows.h"
#include "installer/wizard/wizard_requesters.h"
#include "installer/wizard/wizard_window.h"
#include "platform/ui/message_box.h"
#include "setup_common/elevation.h"
#include "setup_common/folders.h"
#include "setup_common/silent_requesters.h"

namespace velva::installer {

namespace {

class SystemSetupHost : public SetupHost {
 public:
  SystemSetupHost(std::string programPath, std::ostream& err)
      : programPath_(std::move(programPath)), silent_(err) {}

  bool DisplayAvailable() override { return ui::DisplayAvailable(); }

  std::string PrepareSetupFolder(bool& unpacked) override {
    StartupResult r = installer::PrepareSetupFolder(programPath_, [this] {
      return windows_ && windows_->AdminLogin();
    });
    unpacked = r.unpacked;
    return r.setupFolder;
  }

  void RemoveSetupFolder(const std::string& folder) override {
    if (!folder.empty()) installer::RemoveSetupFolder(folder);
  }

  setup::Requesters& Requesters(bool windows) override {
    if (!windows) return silent_;
    if (!windows_) {
      setup::LoginAttempt attempt =
          setup::SystemLoginAttempt(os::PamService{}, setup::DefaultHelperLaunch(programPath_));
      windows_ = std::make_unique<WizardRequesters>(texts_, attempt);
    }
    return *windows_;
  }

  void UseTexts(const InstallerTexts& texts) override { texts_ = texts; }

  std::string ChooseLanguageFile(const std::string& list) override {
    return installer::ChooseLanguageFile(list);
  }

  // FIXME: the already-running check, the hook programs, the restart prompt
  // and starting programs come with the install actions and the platform's
  // process service; until both are in the build they are not done.
  bool ProgramAlreadyRunning(const SetupSettings&) override { return false; }
  int RunHookAndWait(const std::string&, const std::string&) override { return -1; }
  void PromptRestart() override {}
  void StartProgram(const std::string&, const std::string&) override {}

  std::unique_ptr<InstallActions> MakeActions(const std::string& setupFolder,
                                              const SetupSettings& settings,
                                              const InstallerTexts&, bool wizard) override {
    return MakePackageActions(setupFolder, settings, wizard ? Requesters(true) : silent_);
  }

  WizardOutcome RunWizard(const std::string& setupFolder, const SetupSettings& settings,
                          const InstallerTexts& texts) override {
    auto* requesters = static_cast<WizardRequesters*>(&Requesters(true));
    WizardWindow window(settings, texts, setupFolder);
    requesters->SetWindow(&window);
    window.install = [&] {
      std::unique_ptr<InstallActions> actions = MakeActions(setupFolder, settings, texts, true);
      RunWizardInstallation(window.Model(), *actions, *requesters, setupFolder);
    };
    window.chooseFolder = ChooseFolder;
    window.chooseStartMenu = [&](const std::string& field) {
      return ChooseStartMenuFolder(texts, field, window.Window());
    };
    window.Show();
    window.RunUntilQuit();
    requesters->SetWindow(nullptr);
    const WizardModel& m = window.Model();
    WizardOutcome out;
    out.built = true;
    out.installed = m.Installed();
    out.cancelled = m.Cancelled();
    out.startProgram = m.StartProgram();
    out.reboot = m.Reboot();
    if (m.Installed()) {
      out.installFolder = setup::AddBackslash(m.Text(control::kFolderField));
      if (!settings.progExe.empty())
        out.program = setup::PathInsideFolder(out.installFolder, settings.progExe);
    }
    return out;
  }

  void EndElevation() override { setup::EndElevation(); }

  bool FileExists(const std::string& path) override {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
  }

 private:
  std::string programPath_;
  setup::SilentRequesters silent_;
  InstallerTexts texts_;
  std::unique_ptr<WizardRequesters> windows_;
};

}  // namespace

std::unique_ptr<SetupHost> MakeSystemSetupHost(const std::string& programPath, std::ostream& err) {
  return std::make_unique<SystemSetupHost>(programPath, err);
}

}  // namespace velva::installer
