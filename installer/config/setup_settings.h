// The installer's settings from "setup.ini" in the setup folder, the choices
// of the previous installation (from the current user's registry) and the
// values derived from both: program folder name, installation folder,
// start-menu folder, desktop flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velva::installer {

struct SetupSettings {
  // [Info]
  std::string titel = "--- unkown ---";
  std::string version, guid, prgSize, web, date, author, email;
  // [Settings]
  std::string language, progExe, defaultDir, noCopyExt;
  // The number of the language file the texts came from (7 German; 0 none),
  // which picks the language of the few words no language file carries.
  int textLanguage = 0;
  std::string bitmap = "splash.tga";
  // [Task]: whole numbers are flags, 1 = on
  int32_t desktop = 0, startProg = 0, startMenu = 0, reboot = 0, noUninstall = 0;
  std::string mutexString, scriptFile, progParameter;
  // [StartMenue]
  std::string startMenuDefaultDir, progLink, help, url, exe;
  int32_t uninstallLink = 0;  // key "Unistall"
  // Optional, for the program's desktop entries; "" when absent.
  std::string menuCategories;  // "Categories": ";"-separated menu categories ("Game;CardGame;")
  std::string menuComment;     // "Comment": the entries' tooltip
  // [UserTask]: the non-empty Task1 .. TaskNumber entries, in order
  int32_t userTaskNumber = 0;
  std::vector<std::string> userTasks;

  // What the previous installation stored; "" when missing.
  std::string previousInstallDir, previousStartMenu, previousDesktopIcon;

  // Derived by ReadSetupSettings.
  std::string programFolderName;
  std::string installFolder;     // native path, placeholders resolved
  int installFolderSource = 0;   // 2 "/P", 1 previous installation, 0 DefaultDir
  std::string startMenuFolder;   // relative to the start-menu programs folder
  bool desktopIcon = false;
};

// Folders given on the command line ("/P" and "/S").
struct FolderOverrides {
  std::optional<std::string> installFolder;
  std::optional<std::string> startMenuFolder;
};

// Upper bound of user tasks read, whatever [UserTask] Number claims.
constexpr int32_t kMaxUserTasks = 10000;

// The current user's key that keeps an installation's choices
// ("SOFTWARE\Drovanix\" + GUID; without a GUID the bare prefix).
std::string PreviousChoicesKey(const std::string& guid);

// "setup.ini" inside the setup folder (native path).
std::string SetupIniPath(const std::string& setupDir);

// Reads [Settings] Language, ProgExe; [Info] Titel, Version, GUID, PrgSize;
// [Task] MutexString (trimmed). A missing file leaves the defaults.
void ReadStartSettings(const std::string& setupDir, SetupSettings& settings);

// Reads the previous choices and every other key, then derives the values.
void ReadSetupSettings(const std::string& setupDir, const FolderOverrides& overrides,
                       SetupSettings& settings);

// The last non-empty folder of DefaultDir, after the second "%" when the text
// holds exactly two; separators "\" and "/".
std::string ProgramFolderName(const std::string& defaultDir);

}  // namespace velva::installer
