/*
 * Runs the installation step through InstallActions in two forms: the wizard's, which writes each
 * step into the WizardModel's log and flushes the UI between steps, and silent mode's, which
 * reports failures on a stream. Both set the folder and install the program files, and only if
 * that worked go on to the uninstall entry, shortcuts, start menu, user tasks, uninstall data and
 * script. Each path ends with exactly one Complete call, which keeps or undoes what was made; a
 * failure to write program files or "uninstall.dat" skips the remaining steps.
 */
#include "installer/wizard/installation.h"

#include <filesystem>
#include <system_error>

#include "setup_common/folders.h"

namespace velva::installer {

namespace {

using namespace control;

constexpr const char* kEllipsis = " .....";

// Each unwritten file becomes an indented log line: text 46, then the file name.
void ReportUnwritten(const InstallActions& actions, WizardModel& model) {
  for (const std::string& file : actions.UnwrittenFiles())
    model.AddLogLine("   " + model.Texts()[46] + "  " + file);
}

// Steps 8 to 15: everything after the program files. False when
// "uninstall.dat" could not be written: the installation is not kept then.
bool RunLaterSteps(WizardModel& model, InstallActions& actions, setup::Requesters& ui,
                   const std::string& setupFolder, const std::string& menuFieldAtInstall) {
  const SetupSettings& s = model.Settings();
  const InstallerTexts& t = model.Texts();
  // The uninstall entry is written only when progLink is set and the uninstaller is not turned
  // off.
  if (!s.progLink.empty() && s.noUninstall == 0) {
    actions.WriteUninstallEntry(s.author, s.email);
    model.AddLogLine(t[7]);
    ui.Flush();
  }
  bool desktop = model.Offered(kDesktopBox) && model.Checked(kDesktopBox);
  if (desktop) {
    model.AddLogLine(t[4]);
    ui.Flush();
    actions.CreateDesktopShortcut();
  }
  // The start-menu folder is the field's text with a final backslash added.
  bool startMenu = model.CreateStartMenu() && !model.Checked(kNoMenuBox);
  if (startMenu) {
    model.AddLogLine(t[5]);
    ui.Flush();
    actions.CreateStartMenuEntries(setup::AddBackslash(model.Text(kMenuField)));
  }
  // Uses the field text read before BeginInstallation, not the current one.
  if (!s.guid.empty()) actions.WritePreviousChoices(menuFieldAtInstall, model.Checked(kDesktopBox));
  model.AddLogLine(t[8]);
  actions.RunUserTasks();
  // With noUninstall set, no uninstall data is written and the step still counts as completed.
  if (s.noUninstall == 0 && !actions.WriteUninstallData()) {
    ReportUnwritten(actions, model);
    return false;
  }
  std::string script = ScriptPath(s, setupFolder);
  if (!script.empty()) actions.RunScript(script);
  return true;
}

// Names each unwritten file, undoes everything and returns false, so a caller can return its
// result directly.
bool FailSilently(InstallActions& actions, std::ostream& err) {
  for (const std::string& file : actions.UnwrittenFiles()) err << "install: could not write " << file << "\n";
  err << "install: the installation did not complete; nothing was kept\n";
  actions.Complete(false);
  return false;
}

}  // namespace

// "Tool", version "2.1" and an empty date give "Tool  -  Version 2.1".
std::string LogTitleLine(const SetupSettings& s) {
  std::string line = s.titel;
  if (!s.version.empty()) line += "  -  Version " + s.version;
  if (!s.date.empty()) line += "   (" + s.date + ")";
  return line;
}

std::string LogAuthorLine(const SetupSettings& s) {
  // Without an author the line carries the title line on, so the e-mail is
  // never shown on its own.
  std::string line = s.author.empty() ? LogTitleLine(s) : s.author;
  if (!s.email.empty()) line += "   ( " + s.email + " )";
  return line;
}

// "" when no script is set, when PathInsideFolder gives an empty path, or when the path is not a
// regular file; the error_code keeps a filesystem error from throwing.
std::string ScriptPath(const SetupSettings& s, const std::string& setupFolder) {
  if (s.scriptFile.empty()) return "";
  std::string path = setup::PathInsideFolder(setupFolder, s.scriptFile);
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec) ? path : "";
}

bool RunWizardInstallation(WizardModel& model, InstallActions& actions, setup::Requesters& ui,
                           const std::string& setupFolder) {
  const InstallerTexts& t = model.Texts();
  const std::string menuFieldAtInstall = model.Text(kMenuField);
  model.BeginInstallation();
  model.SetStatus(t[33] + kEllipsis);
  ui.Flush();
  actions.SetInstallFolder(setup::AddBackslash(model.Text(kFolderField)));
  model.AddLogLine(LogTitleLine(model.Settings()));
  model.AddLogLine(LogAuthorLine(model.Settings()));
  model.AddLogLine("");
  ui.Flush();
  model.AddLogLine(t[3] + kEllipsis);
  ui.Flush();
  model.ShowProgress(true);
  const bool written = actions.InstallProgramFiles(true);
  model.ReplaceLogLine(3, t[3] + "   -->   *** " + (written ? t[9] : t[46]) + " ***");
  if (!written) ReportUnwritten(actions, model);
  model.AddLogLine("");
  ui.Flush();
  // The later steps run only when every program file was written.
  const bool completed = written && RunLaterSteps(model, actions, ui, setupFolder, menuFieldAtInstall);
  actions.Complete(completed);
  model.EndInstallation(completed);
  ui.Flush();
  return completed;
}

bool RunSilentInstallation(const SetupSettings& s, InstallActions& actions,
                           const std::string& setupFolder, std::ostream& err) {
  // Silent mode writes no log, passes an empty publisher and contact, and creates the start-menu
  // entries only when startMenu is 1, with the folder passed as it is.
  actions.SetInstallFolder(setup::AddBackslash(s.installFolder));
  if (!actions.InstallProgramFiles(false)) return FailSilently(actions, err);
  if (!s.progLink.empty() && s.noUninstall == 0) actions.WriteUninstallEntry("", "");
  if (s.desktopIcon) actions.CreateDesktopShortcut();
  if (s.startMenu == 1) actions.CreateStartMenuEntries(s.startMenuFolder);
  actions.RunUserTasks();
  if (s.noUninstall == 0 && !actions.WriteUninstallData()) return FailSilently(actions, err);
  std::string script = ScriptPath(s, setupFolder);
  if (!script.empty()) actions.RunScript(script);
  actions.Complete(true);
  return true;
}

}  // namespace velva::installer
