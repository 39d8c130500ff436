// The setup run's actions on this machine: the install actions library with
// one session per installation, the hook programs, the restart question and
// detached starts through the platform's process service.
#include "installer/main/machine_actions.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "installer/actions/hooks.h"
#include "installer/actions/install_session.h"
#include "installer/actions/installation_step.h"
#include "installer/actions/program_files.h"
#include "installer/actions/restart.h"
#include "installer/actions/shortcuts.h"
#include "installer/actions/uninstall_entry.h"
#include "installer/actions/user_tasks.h"
#include "installer/uninstall_data/uninstall_data_writer.h"
#include "platform/os/environment.h"
#include "platform/os/link_opener.h"
#include "platform/os/process.h"
#include "setup_common/already_running.h"
#include "setup_common/elevation.h"
#include "setup_common/script_runner.h"

namespace velva::installer {

namespace {

// Adapts one InstallSession to the InstallActions interface: every call forwards to the install
// actions library with the session, which carries the folder, settings, texts and choices from
// call to call. The InstallationStep is created on first need, by InstallProgramFiles or Complete,
// and is then shared by both, so Complete finishes the same step the file copy ran in.
class SessionActions : public InstallActions {
 public:
  // Fills the session from the arguments; ui is stored as a pointer, so the requesters must
  // outlive this object.
  SessionActions(const std::string& setupFolder, const SetupSettings& settings,
                 const InstallerTexts& texts, bool wizard, setup::Requesters& ui) {
    session_.setupFolder = setupFolder;
    session_.settings = settings;
    session_.texts = texts;
    session_.wizard = wizard;
    session_.ui = &ui;
  }

  void SetInstallFolder(const std::string& folder) override {
    session_.installFolder = folder;
    // The folder is also published as the environment variable InstallDir, which processes started
    // afterwards by this program inherit.
    os::SetEnvironmentVariable("InstallDir", folder);
  }

  bool InstallProgramFiles(bool withProgress) override {
    if (!step_) step_.emplace(session_);
    // True only when the copy succeeded, the package reported no error and the step was not
    // interrupted; a package error alone makes it false even when the copy call returned true.
    return installer::InstallProgramFiles(session_, withProgress) && session_.packageError.empty() &&
           !step_->Interrupted();
  }

  std::vector<std::string> UnwrittenFiles() const override {
    std::vector<std::string> files = session_.unwrittenFiles;
    // A package error is reported after the unwritten files, as one more entry of the same list.
    if (!session_.packageError.empty()) files.push_back(session_.packageError);
    return files;
  }

  void WriteUninstallEntry(const std::string& publisher, const std::string& contact) override {
    installer::WriteUninstallEntry(session_, publisher, contact);
  }

  void CreateDesktopShortcut() override { installer::CreateDesktopShortcut(session_); }

  void CreateStartMenuEntries(const std::string& folder) override {
    // The field is kept in the session as well as passed to the library call.
    session_.startMenuField = folder;
    installer::CreateStartMenuEntries(session_, folder);
  }

  void WritePreviousChoices(const std::string& startMenuField, bool desktopIcon) override {
    session_.startMenuField = startMenuField;
    installer::WritePreviousChoices(session_, desktopIcon);
  }

  void RunUserTasks() override { installer::RunUserTasks(session_); }

  // Part of the installation: a file that cannot be written counts as an
  // unwritten program file, so the step is taken back and reported.
  bool WriteUninstallData() override {
    UninstallDataInput input;
    input.installFolder = session_.installFolder;
    input.progExe = session_.settings.progExe;
    input.guid = session_.settings.guid;
    input.progLink = session_.settings.progLink;
    input.startMenuFolder = session_.startMenuFolder;
    input.desktopShortcut = session_.desktopShortcut;
    // Counts as an administrator installation when the session records one or while elevation is
    // active.
    input.loginAdmin = session_.loginAdmin || setup::ElevationActive();
    input.startMenuExe = session_.settings.exe;
    input.texts = session_.texts;
    input.removalRecords = session_.removalRecords;
    const std::string path = UninstallDataPath(input);
    if (!path.empty() && WriteInstallationFile(session_, path, UninstallDataText(input))) return true;
    // With no path, the fixed name uninstall.dat stands for the file in the report.
    session_.unwrittenFiles.push_back(path.empty() ? "uninstall.dat" : path);
    return false;
  }

  void RunScript(const std::string& path) override {
    // The script's constants are the session's install, setup and start-menu folders and the
    // settings' guid; its messages go to standard error.
    setup::ScriptConstants constants{session_.installFolder, session_.setupFolder,
                                     session_.startMenuFolder, session_.settings.guid};
    setup::RunScriptFile(path, constants, std::cerr);
  }

  void Complete(bool) override {
    // Creates the step if no file copy ran before, so Finish is always called on a step.
    if (!step_) step_.emplace(session_);
    step_->Finish();
  }

 private:
  InstallSession session_;
  std::optional<InstallationStep> step_;
};

// Wraps a started while-hook process, held by value, for the wizard; both ending calls do nothing
// once the process has stopped.
class RunningWhileHook : public WhileHook {
 public:
  explicit RunningWhileHook(HookProcess process) : process_(process) {}
  ~RunningWhileHook() override = default;
  bool Running() const override { return process_.Running(); }
  void End() override {
    if (!process_.Running()) return;
    EndWhileHook(process_);
    // The pause only follows an actual end; a process that has already stopped returns at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  void EndNow() override {
    if (process_.Running()) EndWhileHook(process_);
  }

 private:
  HookProcess process_;
};

// The command holds only the given arguments and the working folder; the call returns without
// waiting for the process.
void StartDetachedIn(std::vector<std::string> arguments, const std::string& folder) {
  os::ProcessCommand command;
  command.arguments = std::move(arguments);
  command.workingFolder = folder;
  os::StartDetached(command);
}

}  // namespace

std::unique_ptr<InstallActions> MakeInstallActions(const std::string& setupFolder,
                                                   const SetupSettings& settings,
                                                   const InstallerTexts& texts, bool wizard,
                                                   setup::Requesters& ui) {
  // Each call makes a new SessionActions, and so a fresh session.
  return std::make_unique<SessionActions>(setupFolder, settings, texts, wizard, ui);
}

bool ProgramAlreadyRunningNow(const SetupSettings& settings) {
  return setup::ProgramAlreadyRunning(settings.mutexString, settings.progExe);
}

int RunHookProgram(const std::string& setupFolder, const std::string& name) {
  return RunHookAndWait(setupFolder, name);
}

std::unique_ptr<WhileHook> StartWhileHookProgram(const std::string& setupFolder) {
  HookProcess process = StartWhileHook(setupFolder);
  // Null when the hook could not be started, so callers must check before use.
  if (!process.Started()) return nullptr;
  return std::make_unique<RunningWhileHook>(process);
}

bool StartHookMarkerPresent(const std::string& setupFolder) {
  return HookPresent(setupFolder, kStartHookMarker);
}

void AskForRestart(setup::Requesters& ui, int textLanguage) { PromptRestart(ui, textLanguage); }

void StartInstalledProgram(const std::string& program, const std::string& folder) {
  StartDetachedIn({program}, folder);
}

void OpenWebAddress(const std::string& address) { os::OpenLink(address); }

}  // namespace velva::installer
