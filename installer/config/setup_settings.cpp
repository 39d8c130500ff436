/*
 * Fills a SetupSettings in two passes over setup.ini, and each pass loads the file anew.
 * ReadStartSettings takes the keys needed before the language and texts are chosen.
 * ReadSetupSettings later reads the rest, along with the current user's registry values of the
 * previous installation. It then derives the installation folder, start-menu folder and desktop
 * flag from all of them.
 */
#include "installer/config/setup_settings.h"

#include <algorithm>

#include "platform/os/registry_store.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"
#include "setup_common/registry_values.h"

namespace velva::installer {

namespace {

// Drops blanks and tabs at both ends; an all-blank value becomes "".
std::string TrimBlanks(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void ReadPreviousChoices(SetupSettings& s) {
  std::string key = PreviousChoicesKey(s.guid);
  s.previousInstallDir =
      setup::ReadRegistryString(os::RegistryRoot::CurrentUser, key, "InstallDir");
  s.previousStartMenu = setup::ReadRegistryString(os::RegistryRoot::CurrentUser, key, "StartMenu");
  s.previousDesktopIcon =
      setup::ReadRegistryString(os::RegistryRoot::CurrentUser, key, "DesktopIcon");
}

void ReadInfoAndSettings(const setup::IniFile& ini, SetupSettings& s) {
  s.web = ini.ReadString("Info", "Web");
  s.date = ini.ReadString("Info", "Date");
  s.author = ini.ReadString("Info", "Author");
  s.email = ini.ReadString("Info", "EMail");
  // A missing DefaultDir falls back to the previous installation folder, so ReadPreviousChoices
  // has to run before this.
  s.defaultDir = ini.ReadString("Settings", "DefaultDir", s.previousInstallDir);
  s.noCopyExt = ini.ReadString("Settings", "NoCopyExt");
  s.bitmap = ini.ReadString("Settings", "Bitmap", "splash.tga");
}

void ReadTasks(const setup::IniFile& ini, SetupSettings& s) {
  s.desktop = ini.ReadInt("Task", "Desktop");
  s.startProg = ini.ReadInt("Task", "StartProg");
  s.startMenu = ini.ReadInt("Task", "StartMenu");
  s.reboot = ini.ReadInt("Task", "Reboot");
  s.noUninstall = ini.ReadInt("Task", "NoUninstall");
  s.scriptFile = ini.ReadString("Task", "ScriptFile");
  s.progParameter = ini.ReadString("Task", "ProgParameter");
  s.userTaskNumber = ini.ReadInt("UserTask", "Number");
  s.userTasks.clear();
  // Number is capped at kMaxUserTasks, and a zero or negative Number reads nothing. Empty TaskN
  // entries are skipped, so userTasks[i] need not come from Task(i+1).
  for (int32_t i = 1; i <= std::min(s.userTaskNumber, kMaxUserTasks); ++i) {
    std::string task = ini.ReadString("UserTask", "Task" + std::to_string(i));
    if (!task.empty()) s.userTasks.push_back(task);
  }
}

void ReadStartMenu(const setup::IniFile& ini, SetupSettings& s) {
  s.startMenuDefaultDir = ini.ReadString("StartMenue", "DefaultDir");
  // titel is not read in this pass; it comes from an earlier ReadStartSettings or keeps the
  // struct's default.
  s.progLink = ini.ReadString("StartMenue", "ProgLink", s.titel);
  s.help = ini.ReadString("StartMenue", "Help");
  s.url = ini.ReadString("StartMenue", "URL");
  s.exe = ini.ReadString("StartMenue", "Exe");
  s.uninstallLink = ini.ReadInt("StartMenue", "Unistall");
  s.menuCategories = ini.ReadString("StartMenue", "Categories");
  s.menuComment = ini.ReadString("StartMenue", "Comment");
}

void Derive(const FolderOverrides& overrides, SetupSettings& s) {
  // Always taken from DefaultDir, even when /P or the previous folder decides installFolder.
  s.programFolderName = ProgramFolderName(s.defaultDir);
  std::string source = s.defaultDir;
  s.installFolderSource = 0;
  // Precedence is /P, then the previous installation, then DefaultDir; installFolderSource records
  // which one as 2, 1 or 0.
  if (overrides.installFolder) {
    source = *overrides.installFolder;
    s.installFolderSource = 2;
  } else if (!s.previousInstallDir.empty()) {
    source = s.previousInstallDir;
    s.installFolderSource = 1;
  }
  s.installFolder = setup::NativePath(setup::ResolveFolderText(source, true));
  if (overrides.startMenuFolder) {
    s.startMenuFolder = *overrides.startMenuFolder;
  } else {
    // /S wins; otherwise the previous start-menu folder is used, and only when that is empty the
    // [StartMenue] DefaultDir.
    s.startMenuFolder = s.previousStartMenu.empty() ? s.startMenuDefaultDir : s.previousStartMenu;
  }
  // A stored previous choice beats the Desktop task: a stored "0" with Desktop=1 gives false, and
  // any non-zero result gives true.
  s.desktopIcon = (s.previousDesktopIcon.empty()
                       ? s.desktop
                       : setup::ParseWholeNumber(s.previousDesktopIcon)) != 0;
}

}  // namespace

std::string PreviousChoicesKey(const std::string& guid) { return "SOFTWARE\\Drovanix\\" + guid; }

std::string SetupIniPath(const std::string& setupDir) {
  return setup::NativePath(setup::AddBackslash(setupDir) + "setup.ini");
}

void ReadStartSettings(const std::string& setupDir, SetupSettings& s) {
  setup::IniFile ini;
  ini.Load(SetupIniPath(setupDir));
  s.language = ini.ReadString("Settings", "Language");
  s.progExe = ini.ReadString("Settings", "ProgExe");
  s.titel = ini.ReadString("Info", "Titel", "--- unkown ---");
  s.version = ini.ReadString("Info", "Version");
  s.guid = ini.ReadString("Info", "GUID");
  s.prgSize = ini.ReadString("Info", "PrgSize");
  s.mutexString = TrimBlanks(ini.ReadString("Task", "MutexString"));
}

void ReadSetupSettings(const std::string& setupDir, const FolderOverrides& overrides,
                       SetupSettings& s) {
  setup::IniFile ini;
  ini.Load(SetupIniPath(setupDir));
  ReadPreviousChoices(s);
  ReadInfoAndSettings(ini, s);
  ReadTasks(ini, s);
  ReadStartMenu(ini, s);
  // Runs last, because it reads values from both the registry and the ini.
  Derive(overrides, s);
}

std::string ProgramFolderName(const std::string& defaultDir) {
  std::string text = defaultDir;
  // With exactly two "%", only the text after the second one is used: "%X%\Games\Tool\" keeps
  // "\Games\Tool\".
  if (std::count(text.begin(), text.end(), '%') == 2) text = text.substr(text.rfind('%') + 1);
  // Trailing separators are skipped, so "\Games\Tool\" yields "Tool"; a text of only separators
  // gives "", and "C:\" gives "C:".
  size_t end = text.find_last_not_of("\\/");
  if (end == std::string::npos) return "";
  size_t start = text.find_last_of("\\/", end);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

}  // namespace velva::installer
