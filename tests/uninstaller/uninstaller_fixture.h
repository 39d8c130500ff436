// A finished installation in a private sandbox, as the installer leaves it:
// program files and a sub-folder, "uninstall.dat", a desktop shortcut, a
// start-menu folder, the previous choices and the uninstall entry; plus
// recording stand-ins for the prompts and for the services of other modules.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/registry_store.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/sandbox_listing.h"
#include "uninstaller/uninstaller_services.h"
#include "uninstaller/uninstaller_session.h"

namespace velva::uninstaller::testing {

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
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvadeck";

class InstalledSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Below the sandbox's program files; where those are the machine's own
    // (Windows' known folders), in a folder of the sandbox instead.
    const std::string programs = env.ProgramFiles();
    installRel = programs.rfind(env.Root() + "/", 0) == 0 ? programs.substr(env.Root().size() + 1) + "Velvadeck/"
                                                          : "programs/Velvadeck/";
    install = env.Root() + "/" + installRel;
    desktop = env.Home() + "/Desktop/";
    menu = env.Home() + "/.local/share/applications/";
    Write(installRel + "Velvadeck.exe", "game");
    Write(installRel + "uninstall", "uninstaller");
    Write(installRel + "data/cards.bin", "cards");
    Write(installRel + "data/sub/more.bin", "more");
    Write("home/Desktop/Velvadeck.desktop", "[Desktop Entry]\n");
    Write("home/Desktop/Other.desktop", "someone else's\n");
    Write("home/.local/share/applications/Velvadeck/Velvadeck.desktop", "[Desktop Entry]\n");
    Write("home/.bashrc", "user's own\n");
    Write("home/Documents/letter.txt", "user's own\n");
    Write("outside/secret.txt", "secret\n");
    os::RegistrySetString(kMachine, kUninstallKey, "DisplayName", "Velvadeck  0.15");
    os::RegistrySetString(kMachine, kUninstallKey, "HelpLink", "https://example.org/");
    os::RegistrySetString(kMachine, kUninstallKey, "UninstallString", install + "uninstall");
    settings = {
        "ProgName = Velvadeck", "Version = 0.15", "NoDelAll = 0", "MutexString = ", "Script = 0",
        "ProgDir = " + install, "ProgExe = Velvadeck.exe", "GUID = ", "ProgLink = Velvadeck",
        "StartMenu = " + menu + "Velvadeck/", "DesktopIcon = " + desktop + "Velvadeck.desktop",
        "LoginAdmin = 0"};
    files = {"Velvadeck.exe", "data\\cards.bin", "data\\sub\\more.bin"};
    dirs = {"data\\sub", "data"};
    startMenu = "Program = " + menu + "Velvadeck/Velvadeck.desktop";
  }

  void Write(const std::string& relative, const std::string& bytes) { env.WriteFile(relative, bytes); }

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

  // The sandbox without the registry store's files (checked through the store).
  std::map<std::string, std::string> Listing() {
    std::map<std::string, std::string> listing = velva::testing::ListSandbox(env.Root());
    std::erase_if(listing, [](const auto& entry) { return entry.first.find("drovanix") != std::string::npos; });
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
  std::string installRel, install, desktop, menu;
  std::vector<std::string> settings, files, dirs, records;
  std::string startMenu;
  RecordingServices services;
  RecordingPrompts prompts;
  RecordingObserver observer;
  std::ostringstream diagnostics;
  std::unique_ptr<UninstallerSession> session;
};

}  // namespace velva::uninstaller::testing
