// A finished installation in a private sandbox, as the installer leaves it:
// program files and a sub-folder, "uninstall.dat", a desktop shortcut, a
// start-menu folder, the previous choices and the uninstall entry; plus
// recording stand-ins for the prompts and for the services of other modules.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/folder_separator.h"
#include "platform/os/registry_store.h"
#include "platform/os/special_folders.h"
#include "platform/os/utf8_path.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/sandbox_listing.h"
#include "uninstaller/link_extension.h"
#include "uninstaller/uninstaller_services.h"
#include "uninstaller/uninstaller_session.h"

namespace velva::uninstaller::testing {

using setup::testing::Native;

// The real removal services; what belongs to other modules is recorded.
class RecordingServices : public SystemUninstallerServices {
 public:
  bool ProgramAlreadyRunning(const std::string& mutex, const std::string& program, bool anyUser) override {
    calls.push_back("running? " + mutex + "|" + program + (anyUser ? " any user" : ""));
    return running;
  }
  void RunScript(const std::string& path, const std::string& progDir, const std::string& startMenu,
                 const std::string& guid, std::ostream&) override {
    calls.push_back("script " + path + "|" + progDir + "|" + startMenu + "|" + guid);
  }
  bool IsAdministrator() override { return administrator; }
  void RemoveAssociation(const std::string& extension, const std::string& program) override {
    calls.push_back("association " + extension + "|" + program);
  }
  void RemoveMenuFiles(const std::string& programs, const std::string& relative) override {
    calls.push_back("menu " + programs + relative);
  }
  void RefreshMenuFiles(const std::string& programs, const std::string& relative) override {
    calls.push_back("menu rewritten " + programs + relative);
  }
  int RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder) override {
    std::string line = "run " + program;
    for (const std::string& argument : arguments) line += " " + argument;
    calls.push_back(line + " in " + folder);
    return exitCode;
  }
  bool RemoveOwnProgramLater(const std::string& program, const std::string& folder) override {
    calls.push_back("remove later " + program + "|" + folder);
    return true;
  }

  bool running = false;
  bool administrator = true;
  int exitCode = 0;
  std::vector<std::string> calls;
};

class RecordingPrompts : public UninstallerPrompts {
 public:
  void Error(const std::string& title, const std::string& text) override {
    shown.push_back("error " + title + ": " + text);
  }
  void Warning(const std::string& title, const std::string& text) override {
    shown.push_back("warning " + title + ": " + text);
  }
  bool AdminLogin() override {
    shown.push_back("login");
    return loginSucceeds;
  }
  bool loginSucceeds = false;
  std::vector<std::string> shown;
};

class RecordingObserver : public RemovalObserver {
 public:
  void Announce(const std::string& text) override { announced.push_back(text); }
  void ProgramFilesFailed() override { failed = true; }
  std::vector<std::string> announced;
  bool failed = false;
};

constexpr os::RegistryRoot kUser = os::RegistryRoot::CurrentUser;
constexpr os::RegistryRoot kMachine = os::RegistryRoot::LocalMachine;
constexpr char kUninstallKeyPrefix[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// On Linux everything lives in the sandbox. On Windows the desktop, the
// start menu, the application data and the profile folder are the machine's
// known folders and the registry is the machine's, shared by every test that
// runs at the same time: there the fixture's names carry a tag of this test,
// and what it made outside the sandbox goes again in TearDown.
class InstalledSandbox : public ::testing::Test {
 protected:
  static constexpr bool kWindows = setup::testing::TestEnvironment::kWindowsFolders;

  void SetUp() override {
    // Below the sandbox's program files; where those are the machine's own
    // (Windows' known folders), in a folder of the sandbox instead.
    const std::string programs = env.ProgramFiles();
    installRel = programs.rfind(env.Root() + "/", 0) == 0 ? programs.substr(env.Root().size() + 1) + "Velvadeck/"
                                                          : "programs/Velvadeck/";
    install = Native(env.Root() + "/" + installRel);
    home = Native(env.Home() + "/");
    PlaceShortcutFolders();
    menuFolder = "Velvadeck" + tag;
    ownMenu = menu + menuFolder + os::kFolderSeparatorText;
    Write(installRel + "Velvadeck.exe", "game");
    Write(installRel + "uninstall", "uninstaller");
    Write(installRel + "data/cards.bin", "cards");
    Write(installRel + "data/sub/more.bin", "more");
    Put(desktop + Link("Velvadeck"), "[Desktop Entry]\n");
    Put(desktop + Link("Other"), "someone else's\n");
    Put(ownMenu + Link("Velvadeck"), "[Desktop Entry]\n");
    Put(profile + homeFile, "user's own\n");
    Write("home/.bashrc", "user's own\n");
    Write("home/Documents/letter.txt", "user's own\n");
    Write("outside/secret.txt", "secret\n");
    OwnKey(kMachine, kUninstallKey);
    os::RegistrySetString(kMachine, kUninstallKey, "DisplayName", "Velvadeck  0.15");
    os::RegistrySetString(kMachine, kUninstallKey, "HelpLink", "https://example.org/");
    os::RegistrySetString(kMachine, kUninstallKey, "UninstallString", install + "uninstall");
    settings = {
        "ProgName = Velvadeck", "Version = 0.15", "NoDelAll = 0", "MutexString = ", "Script = 0",
        "ProgDir = " + install, "ProgExe = Velvadeck.exe", "GUID = ", "ProgLink = Velvadeck" + tag,
        "StartMenu = " + ownMenu, "DesktopIcon = " + desktop + Link("Velvadeck"),
        "LoginAdmin = 0"};
    files = {"Velvadeck.exe", "data\\cards.bin", "data\\sub\\more.bin"};
    dirs = {"data\\sub", "data"};
    startMenu = "Program = " + ownMenu + Link("Velvadeck");
  }

  void TearDown() override {
    for (const std::string& path : planted) {
      std::error_code ignored;
      std::filesystem::remove_all(os::Utf8Path(path), ignored);
    }
    for (const auto& [root, key, onlyWhenEmpty] : ownKeys) {
      if (!onlyWhenEmpty) DeleteKeyTree(root, key);
      else if (os::RegistrySubKeys(root, key).empty() && os::RegistryValueNames(root, key).empty())
        os::RegistryDeleteKey(root, key);
    }
  }

  // The shortcut file `name` of this test, with the system's extension.
  std::string Link(const std::string& name) const { return name + tag + kLinkExtension; }

  // A registry key this test writes; TearDown deletes it with its sub-keys
  // (or, `onlyWhenEmpty`, only while nothing is left in it).
  std::string OwnKey(os::RegistryRoot root, const std::string& key, bool onlyWhenEmpty = false) {
    ownKeys.push_back({root, key, onlyWhenEmpty});
    return key;
  }

  // Writes a file below the sandbox's root ("/" between names); returns its native path.
  std::string Write(const std::string& relative, const std::string& bytes) {
    return Native(env.WriteFile(relative, bytes));
  }

  // Writes the file at the native path `path`, making its folders. What goes
  // into a folder outside the sandbox is listed by Listing() and removed by
  // TearDown.
  void Put(const std::string& path, const std::string& bytes) {
    for (const auto& [key, folder] : realFolders) {
      if (path.rfind(folder, 0) != 0) continue;
      const std::string top = path.substr(folder.size(), path.find(os::kFolderSeparator, folder.size()) - folder.size());
      ASSERT_FALSE(top.empty()) << "not below " << folder << ": " << path;  // the folder itself is never ours
      planted.insert(folder + top);
      break;
    }
    const std::filesystem::path native = os::Utf8Path(path);
    std::filesystem::create_directories(native.parent_path());
    std::ofstream(native, std::ios::binary) << bytes;
  }

  // Replaces a [Settings] line of the data file (or adds it).
  void Set(const std::string& key, const std::string& value) {
    std::erase_if(settings, [&](const std::string& line) { return line.rfind(key + " = ", 0) == 0; });
    settings.push_back(key + " = " + value);
  }

  // The removed paths of a sandbox difference; other changes as "?" lines.
  static std::set<std::string> Removed(const std::string& difference) {
    std::set<std::string> removed;
    std::istringstream lines(difference);
    for (std::string line; std::getline(lines, line);) removed.insert(line[0] == '-' ? line.substr(2) : "? " + line);
    return removed;
  }

  // Writes "uninstall.dat" from the parts above plus `extra` lines.
  void WriteData(const std::string& extra = "") {
    std::string text = "; Uninstall data written by dvpack 1.0\r\n[Settings]\r\n";
    for (const std::string& line : settings) text += line + "\r\n";
    text += "[Files]\r\n";
    for (size_t i = 0; i < files.size(); ++i) text += "F" + std::to_string(i + 1) + " = " + files[i] + "\r\n";
    text += "[Dirs]\r\n";
    for (size_t i = 0; i < dirs.size(); ++i) text += "D" + std::to_string(i + 1) + " = " + dirs[i] + "\r\n";
    text += "[StartMenu]\r\n" + startMenu + "\r\n";
    text += "[UserTask]\r\nNumber = " + std::to_string(records.size()) + "\r\n";
    for (size_t i = 0; i < records.size(); ++i)
      text += "Task" + std::to_string(i + 1) + " = " + records[i] + "\r\n";
    text += extra;
    Write(installRel + "uninstall.dat", text);
  }

  // The sandbox without the registry store's files (checked through the
  // store), and what Put() made outside it under desktopKey, menuKey, ...;
  // names separated by "/" on every system.
  std::map<std::string, std::string> Listing() {
    std::map<std::string, std::string> listing = velva::testing::ListSandbox(env.Root());
    std::erase_if(listing, [](const auto& entry) { return entry.first.find("drovanix") != std::string::npos; });
    for (const std::string& path : planted) ListPlanted(path, listing);
    return listing;
  }

  // Start-up and removal as the window runs them; returns the session's result.
  RemovalResult StartAndRemove(bool deleteAll, const std::string& programFolder = "") {
    RemovalContext context = MachineRemovalContext((programFolder.empty() ? install : programFolder) + "uninstall");
    session = std::make_unique<UninstallerSession>(context, services, prompts, diagnostics);
    EXPECT_EQ(session->Start(false), StartStatus::Ready);
    return session->Remove(deleteAll, observer);
  }

  setup::testing::TestEnvironment env;
  // The part of the sandbox's random name that makes this test's names its own
  // on Windows; "" on Linux.
  const std::string tag = kWindows ? "-" + env.Root().substr(env.Root().size() - 8) : "";
  // The installation's uninstall entry (named after ProgLink).
  const std::string kUninstallKey = kUninstallKeyPrefix + ("Velvadeck" + tag);
  // Native folders with a final separator: the installation, the sandbox's
  // home, the shortcut folders, the application data (a placeholder folder
  // for copied files), the user's profile and this installation's
  // start-menu folder (`menuFolder` in `menu`).
  std::string installRel, install, home, desktop, menu, appData, profile, ownMenu, menuFolder;
  // Their names in Listing(), and a file of the user's own directly in the profile.
  std::string desktopKey, menuKey, appDataKey, profileKey, homeFile;
  std::vector<std::string> settings, files, dirs, records;
  std::string startMenu;
  RecordingServices services;
  RecordingPrompts prompts;
  RecordingObserver observer;
  std::ostringstream diagnostics;
  std::unique_ptr<UninstallerSession> session;

 private:
  struct OwnedKey {
    os::RegistryRoot root;
    std::string key;
    bool onlyWhenEmpty;
  };

  void PlaceShortcutFolders() {
    appData = env.AppData();
    if (!kWindows) {
      desktop = home + "Desktop/";
      menu = home + ".local/share/applications/";
      profile = home;
      desktopKey = "home/Desktop/", menuKey = "home/.local/share/applications/";
      appDataKey = "home/.local/share/", profileKey = "home/";
      homeFile = ".bashrc";
      return;
    }
    desktop = os::ShellFolderPath(0);
    menu = os::ShellFolderPath(2);
    profile = os::HomeDir() + "\\";
    desktopKey = "desktop/", menuKey = "menu/", appDataKey = "appdata/", profileKey = "profile/";
    homeFile = "notes" + tag + ".txt";
    // Longest first: the start menu lies inside the application data.
    realFolders = {{menuKey, menu}, {appDataKey, appData}, {desktopKey, desktop}, {profileKey, profile}};
    std::sort(realFolders.begin(), realFolders.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  }

  static std::map<std::string, std::string> Prefixed(const std::map<std::string, std::string>& listing,
                                                     const std::string& prefix) {
    std::map<std::string, std::string> out;
    for (const auto& [path, what] : listing) out[prefix + path] = what;
    return out;
  }

  void ListPlanted(const std::string& path, std::map<std::string, std::string>& listing) const {
    namespace fs = std::filesystem;
    for (const auto& [key, folder] : realFolders) {
      if (path.rfind(folder, 0) != 0) continue;
      const std::string name = key + path.substr(folder.size());
      const fs::file_status status = fs::symlink_status(os::Utf8Path(path));
      if (fs::is_directory(status)) {
        listing[name] = "dir";
        listing.merge(Prefixed(velva::testing::ListSandbox(path), name + "/"));
      } else if (fs::exists(status)) {
        listing[name] = "file:" + setup::testing::ReadWholeFile(path);
      }
      return;
    }
  }

  static void DeleteKeyTree(os::RegistryRoot root, const std::string& key) {
    for (const std::string& sub : os::RegistrySubKeys(root, key)) DeleteKeyTree(root, key + "\\" + sub);
    os::RegistryDeleteKey(root, key);
  }

  std::vector<std::pair<std::string, std::string>> realFolders;  // Listing() name, native folder
  std::set<std::string> planted;  // what Put() made directly in one of them
  std::vector<OwnedKey> ownKeys;
};

}  // namespace velva::uninstaller::testing
