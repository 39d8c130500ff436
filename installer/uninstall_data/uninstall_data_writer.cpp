/*
 * Adds the installer's groups to the uninstall data the package left in the installation folder.
 * UninstallDataPath checks the folder. UninstallDataText and WriteUninstallDataFile load the
 * existing file and pass it through AddInstallerGroups. That function writes [Settings] keys and
 * then calls AddLanguage and AddStartMenu before writing the [UserTask] records. The resulting
 * text is either returned or saved.
 */
#include "installer/uninstall_data/uninstall_data_writer.h"

#include "platform/os/folder_separator.h"
#include "platform/os/utf8_path.h"
#include "uninstaller/link_extension.h"

namespace velva::installer {

namespace {

// Maps a [Language] key to an index into InstallerTexts; slot 0 marks the entry whose value is
// built apart.
struct LanguageKey {
  const char* key;
  int slot;
};

// [Language] keys and the installer texts they carry (Mutex is built apart).
constexpr LanguageKey kLanguageKeys[] = {
    {"Titel", 70},    {"Msg", 71},      {"Version", 72},  {"UninstInfo", 73}, {"DelAll", 74},
    {"Error", 75},    {"Status", 76},   {"Mutex", 0},     {"Logon", 57},      {"User", 58},
    {"Password", 59}, {"RQ_Titel", 47}, {"RQ_Msg", 48},   {"OK", 77},         {"Cancel", 78},
    {"Ready", 79},    {"Login", 60},
};

// Only spaces are trimmed, not tabs; an all-space or empty text gives "".
std::string TrimSpaces(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Without a dot the whole text is kept: "app.v2.exe" gives "app", "app" gives "app".
std::string BeforeFirstDot(const std::string& text) { return text.substr(0, text.find('.')); }

// Either separator counts, so both native and "\" separated paths work; a path ending in a
// separator gives "".
std::string FileNamePart(const std::string& path) {
  size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

void AddLanguage(setup::IniFile& data, const InstallerTexts& texts) {
  for (const LanguageKey& entry : kLanguageKeys) {
    // Slot 0 (Mutex) joins texts 41 and 42 with "|"; every other key copies its text.
    std::string value = entry.slot ? texts[entry.slot] : texts[41] + "|" + texts[42];
    data.WriteString("Language", entry.key, value);
  }
}

// Each value is the start menu folder followed by a link name and the link extension. An empty
// folder leaves a bare name.
void AddStartMenu(setup::IniFile& data, const UninstallDataInput& input, const std::string& progLink) {
  const std::string& folder = input.startMenuFolder;
  const std::string link = uninstaller::kLinkExtension;
  data.WriteString("StartMenu", "Program", folder + progLink + link);
  // "C:\tools\helper.exe" gives the link name "helper".
  data.WriteString("StartMenu", "AddExe", folder + BeforeFirstDot(FileNamePart(input.startMenuExe)) + link);
  data.WriteString("StartMenu", "Help", folder + TrimSpaces(input.texts[10]) + link);
  data.WriteString("StartMenu", "Homepage", folder + TrimSpaces(input.texts[11]) + link);
  data.WriteString("StartMenu", "Uninstall", folder + TrimSpaces(input.texts[12]) + link);
}

}  // namespace

std::string FilledProgLink(const std::string& progLink, const std::string& progExe) {
  return progLink.empty() ? BeforeFirstDot(progExe) : progLink;
}

void AddInstallerGroups(setup::IniFile& data, const UninstallDataInput& input) {
  const std::string progLink = FilledProgLink(input.progLink, input.progExe);
  data.WriteString("Settings", "ProgDir", input.installFolder);
  data.WriteString("Settings", "ProgExe", input.progExe);
  data.WriteString("Settings", "GUID", input.guid);
  data.WriteString("Settings", "ProgLink", progLink);
  data.WriteString("Settings", "StartMenu", input.startMenuFolder);
  data.WriteString("Settings", "DesktopIcon", input.desktopShortcut);
  data.WriteString("Settings", "LoginAdmin", input.loginAdmin ? "1" : "0");
  AddLanguage(data, input.texts);
  AddStartMenu(data, input, progLink);
  // Number goes first, and the tasks count from 1 in the order the records were made.
  data.WriteString("UserTask", "Number", std::to_string(input.removalRecords.size()));
  for (size_t i = 0; i < input.removalRecords.size(); ++i)
    data.WriteString("UserTask", "Task" + std::to_string(i + 1), input.removalRecords[i]);
}

std::string UninstallDataPath(const UninstallDataInput& input) {
  const std::string& folder = input.installFolder;
  // An empty folder fails is_absolute, so back() is never reached on an empty string. The final
  // separator is needed because the name is appended directly.
  if (!os::Utf8Path(folder).is_absolute() || folder.back() != os::kFolderSeparator) return "";
  return folder + "uninstall.dat";
}

std::string UninstallDataText(const UninstallDataInput& input) {
  setup::IniFile data;
  const std::string path = UninstallDataPath(input);
  // The Load result is not checked, so a missing or unreadable file starts from an empty document.
  if (!path.empty()) data.Load(path);
  AddInstallerGroups(data, input);
  return data.Serialize();
}

bool WriteUninstallDataFile(const UninstallDataInput& input) {
  const std::string path = UninstallDataPath(input);
  if (path.empty()) return false;
  setup::IniFile data;
  // As in UninstallDataText, a failed load leaves an empty document; only the Save result decides
  // the return value.
  data.Load(path);
  AddInstallerGroups(data, input);
  return data.Save(path);
}

}  // namespace velva::installer
