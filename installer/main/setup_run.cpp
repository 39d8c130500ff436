/*
 * Drives one setup run through SetupHost: it prepares the setup folder, reads the settings and
 * texts, checks for a running program and runs the before-hook, then hands over to silent
 * installation or the wizard. Both endings keep the same order: they end elevation, run the
 * after-hook and remove the setup folder, and then either ask the restart question or start the
 * program. The Prepared value carries the folder, settings and texts from the reading phase into
 * either ending.
 */
#include "installer/main/setup_run.h"

#include "installer/config/language_selection.h"
#include "installer/wizard/installation.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

// Built-in wording: the language file is not unpacked when this is due.
constexpr const char* kCopyFailedTitle = "Error - Copy File";
constexpr const char* kCopyFailedText = "Copying file(s) failed.";

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again: "$Titel setup" with "App" gives "App setup".
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

struct Prepared {
  std::string folder;
  SetupSettings settings;
  InstallerTexts texts;
};

Prepared ReadConfiguration(const SetupOptions& options, SetupHost& host, setup::Requesters& ui) {
  Prepared p;
  bool unpacked = false;
  p.folder = host.PrepareSetupFolder(unpacked);
  // The copy-failure message is shown even when the folder exists, and the run then goes on with
  // whatever was unpacked.
  if (!unpacked) ui.Message(kCopyFailedTitle, kCopyFailedText, setup::MessageIcon::Error);
  if (p.folder.empty()) return p;
  ReadStartSettings(p.folder, p.settings);
  std::string file = SelectLanguageFile(p.settings.language, [&](const std::string& list) {
    // In silent mode the chooser returns an empty name without showing a dialog.
    return options.quiet ? std::string() : host.ChooseLanguageFile(list);
  });
  // With no language file the texts are loaded from the setup folder path itself, and the text
  // language is 0.
  std::string path = file.empty() ? p.folder : setup::PathInsideFolder(p.folder, file);
  p.texts = LoadInstallerTexts(path, p.settings.titel, p.settings.version);
  p.settings.textLanguage = file.empty() ? 0 : LanguageOfFile(p.settings.language, file);
  host.UseTexts(p.texts);
  return p;
}

FolderOverrides Overrides(const SetupOptions& options) {
  return {options.installFolder, options.startMenuFolder};
}

void RunAfterHook(const SetupOptions& options, SetupHost& host, const std::string& folder,
                  bool cancelled) {
  if (!cancelled && options.hooks.RunsAfter() && !folder.empty())
    host.RunHookAndWait(folder, kAfterHookFile);
}

int RunSilent(const SetupOptions& options, SetupHost& host, Prepared& p, std::ostream& err) {
  ReadSetupSettings(p.folder, Overrides(options), p.settings);
  std::unique_ptr<InstallActions> actions = host.MakeActions(p.folder, p.settings, p.texts, false);
  bool installed = RunSilentInstallation(p.settings, *actions, p.folder, err);
  // The actions are destroyed before elevation ends and before the after-hook and the folder
  // removal.
  actions.reset();
  host.EndElevation();
  RunAfterHook(options, host, p.folder, false);
  host.RemoveSetupFolder(p.folder);
  // The restart question only follows a successful installation whose settings ask for a restart.
  if (installed && p.settings.reboot != 0) host.PromptRestart(p.settings.textLanguage);
  return installed ? 0 : 1;
}

int RunWithWizard(const SetupOptions& options, SetupHost& host, Prepared& p) {
  ReadSetupSettings(p.folder, Overrides(options), p.settings);
  WizardOutcome outcome = host.RunWizard(p.folder, p.settings, p.texts);
  host.EndElevation();
  RunAfterHook(options, host, p.folder, outcome.cancelled);
  host.RemoveSetupFolder(p.folder);
  // A restart request takes the place of the program start; the program is only started when it is
  // named and present as a file.
  if (outcome.reboot) {
    host.PromptRestart(p.settings.textLanguage);
  } else if (outcome.startProgram && !outcome.program.empty() &&
             host.FileExists(outcome.program)) {
    host.StartProgram(outcome.program, outcome.installFolder);
  }
  return outcome.installed ? 0 : 1;
}

}  // namespace

std::string AlreadyRunningMessage(const InstallerTexts& texts, const std::string& titel) {
  return ReplaceAll(texts[41], "$Titel", titel) + "\n" + texts[42];
}

int RunSetup(const SetupOptions& options, SetupHost& host, std::ostream& err) {
  if (!options.quiet && !host.DisplayAvailable()) {
    err << "install: no display can be opened for the setup wizard.\n"
           "install: run it on a graphical desktop, or install without a window with /Q\n"
           "install: (for example: install /Q /P:FOLDER).\n";
    return 1;
  }
  // Silent mode still asks the tasks' questions, in windows when it can.
  setup::Requesters& ui = host.Requesters(!options.quiet         ? SetupHost::Asking::Wizard
                                          : host.DisplayAvailable() ? SetupHost::Asking::QuestionsOnly
                                                                    : SetupHost::Asking::Nothing);
  Prepared p = ReadConfiguration(options, host, ui);
  if (p.folder.empty()) return 1;  // nothing to read and nothing to install
  if (host.ProgramAlreadyRunning(p.settings) &&
      !ui.AskOkCancel(p.texts[40], AlreadyRunningMessage(p.texts, p.settings.titel))) {
    host.RemoveSetupFolder(p.folder);
    return 1;
  }
  // The before-hook may end the installation; the setup folder then stays.
  if (options.hooks.RunsBefore() && !p.folder.empty() &&
      host.RunHookAndWait(p.folder, kBeforeHookFile) == 1)
    return 1;
  if (options.quiet) return RunSilent(options, host, p, err);
  return RunWithWizard(options, host, p);
}

}  // namespace velva::installer
