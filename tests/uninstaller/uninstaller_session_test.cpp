// The uninstaller's start-up and removal on a real installation in a
// sandbox: what goes, what stays, and what is announced.
#include "uninstaller/uninstaller_session.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>  // mkfifo
#endif

#include <filesystem>
#include <set>
#include <sstream>

#include "tests/uninstaller/uninstaller_fixture.h"
#include "uninstaller/quiet_run.h"

using namespace velva::uninstaller;
using namespace velva::uninstaller::testing;
using velva::testing::SandboxDifference;
namespace os = velva::os;
namespace fs = std::filesystem;

namespace {

TEST_F(InstalledSandbox, ListedFilesRemovalUndoesTheInstallation) {
  Write("home/Documents/Velvadeck-readme.txt", "copied");
  Write("home/Desktop/Extra.desktop", "[Desktop Entry]\n");
  records = {"5|" + env.Home() + "/Documents/Velvadeck-readme.txt", "0|" + desktop + "Extra.desktop",
             "", "10|vdk|Velvadeck.exe", "6|2147483649|Software\\Foo|Bar"};
  os::RegistrySetString(kUser, "Software\\Foo", "Bar", "1");
  startMenu += "\r\nHelp = Help.desktop";  // a bare name names nothing
  WriteData();
  const auto before = Listing();

  RemovalResult result = StartAndRemove(false);
  EXPECT_EQ(diagnostics.str(), "");
  EXPECT_TRUE(result.programFilesRemoved);
  EXPECT_EQ(result.listedFilesRemoved, 3);
  EXPECT_FALSE(observer.failed);
  const std::string i = installRel;
  EXPECT_EQ(Removed(SandboxDifference(before, Listing())),
            (std::set<std::string>{i + "Velvadeck.exe", i + "data", i + "data/cards.bin", i + "data/sub",
                                   i + "data/sub/more.bin", "home/.local/share/applications/Velvadeck",
                                   "home/.local/share/applications/Velvadeck/Velvadeck.desktop",
                                   "home/Desktop/Extra.desktop", "home/Desktop/Velvadeck.desktop",
                                   "home/Documents/Velvadeck-readme.txt"}));
  EXPECT_FALSE(os::RegistryKeyExists(kUser, "Software\\Foo"));
  EXPECT_FALSE(os::RegistryKeyExists(kMachine, kUninstallKey)) << "HelpLink goes with the other values";
  EXPECT_EQ(services.calls, (std::vector<std::string>{"running? |" + install + "Velvadeck.exe any user",
                                                      "association vdk|Velvadeck.exe",
                                                      "menu " + menu + "Velvadeck"}));
  EXPECT_EQ(observer.announced,
            (std::vector<std::string>{"  " + menu + "Velvadeck/Velvadeck.desktop",
                                      "  " + desktop + "Velvadeck.desktop",
                                      "  " + env.Home() + "/Documents/Velvadeck-readme.txt",
                                      "  " + desktop + "Extra.desktop", "  " + menu + "Velvadeck/",
                                      "  " + install + "Velvadeck.exe", "  " + install + "data/cards.bin",
                                      "  " + install + "data/sub/more.bin", "  " + install + "data/sub/*.*",
                                      "  " + install + "data/*.*", "  " + std::string(kUninstallKey),
                                      "  Uninstalling completed."}));
  EXPECT_TRUE(prompts.shown.empty());

  session->FinalCleanup();
  EXPECT_FALSE(fs::exists(install)) << "data file, uninstaller and folder are gone";
}

TEST_F(InstalledSandbox, RegistryRecordsTouchOnlyKeysLeftEmpty) {
  os::RegistrySetString(kUser, "Software\\Foo", "Bar", "1");
  os::RegistrySetString(kUser, "Software\\Shared", "Mine", "1");
  os::RegistrySetString(kUser, "Software\\Shared", "Theirs", "2");
  os::RegistrySetString(kUser, "Software\\Parent", "Mine", "1");
  os::RegistrySetString(kUser, "Software\\Parent\\Child", "Theirs", "2");
  records = {"6|2147483649|Software\\Foo|Bar", "6|-2147483647|Software\\Shared|Mine",
             "6|2147483649|Software\\Parent|Mine", "6|2147483649||Bar", "6|12|Software\\Foo|Bar"};
  WriteData();
  StartAndRemove(false);
  EXPECT_FALSE(os::RegistryKeyExists(kUser, "Software\\Foo"));
  EXPECT_TRUE(os::RegistryKeyExists(kUser, "Software"));
  EXPECT_EQ(os::RegistryValueNames(kUser, "Software\\Shared"), (std::vector<std::string>{"Theirs"}));
  EXPECT_TRUE(os::RegistryValueNames(kUser, "Software\\Parent").empty());
  EXPECT_TRUE(os::RegistryKeyExists(kUser, "Software\\Parent\\Child"));
  EXPECT_NE(diagnostics.str().find("registry value: 2147483649|"), std::string::npos);
  EXPECT_NE(diagnostics.str().find("registry value: 12|"), std::string::npos);
}

// What the installer wrote for two associations; the second extension has
// since been taken by another program's file type, so its key stays theirs.
TEST_F(InstalledSandbox, AssociationRecordsTakeTheRegistryLayoutBack) {
  constexpr os::RegistryRoot kClasses = os::RegistryRoot::ClassesRoot;
  const std::string fileExts = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.";
  const std::string app = "Applications\\Velvadeck.exe";
  os::RegistrySetString(kClasses, app + "\\shell\\open\\command", "", "\"" + install + "Velvadeck.exe\" \"%1\"");
  for (const std::string ext : {"dvx", "dvy"}) {
    os::RegistrySetString(kClasses, "." + ext, "", ext + "_auto_file");
    os::RegistrySetString(kClasses, ext + "_auto_file", "", "Velvadeck game");
    os::RegistrySetString(kClasses, ext + "_auto_file\\DefaultIcon", "", install + "Velvadeck.exe,0");
    os::RegistrySetString(kUser, fileExts + ext, "Application", "Velvadeck.exe");
  }
  os::RegistrySetString(kClasses, ".dvy", "", "other_file");
  os::RegistrySetString(kUser, fileExts + "dvy", "OpenWithList", "other.exe");
  records = {"10|dvx|Velvadeck.exe", "10|dvy|Velvadeck.exe"};
  WriteData();

  StartAndRemove(false);
  for (const std::string key : {app, std::string("dvx_auto_file"), std::string(".dvx"), std::string("dvy_auto_file")})
    EXPECT_FALSE(os::RegistryKeyExists(kClasses, key)) << key;
  EXPECT_FALSE(os::RegistryKeyExists(kUser, fileExts + "dvx"));
  EXPECT_EQ(os::RegistryGetString(kClasses, ".dvy", "").value_or("<missing>"), "other_file");
  EXPECT_EQ(os::RegistryValueNames(kUser, fileExts + "dvy"), (std::vector<std::string>{"OpenWithList"}));
  EXPECT_EQ(diagnostics.str(), "");
}

// A copy outside every folder the installation may write to is refused: the
// rest goes, the status line names what stayed, a quiet run ends with 1.
TEST_F(InstalledSandbox, ARefusedRecordMakesTheRemovalIncomplete) {
  Write("outside/stray.dat", "copied");
  records = {"5|" + env.Root() + "/outside/stray.dat"};
  WriteData();
  RemovalResult result = StartAndRemove(false);
  EXPECT_TRUE(result.programFilesRemoved);
  EXPECT_EQ(result.notRemoved, std::vector<std::string>{"copied file: " + env.Root() + "/outside/stray.dat"});
  EXPECT_EQ(observer.announced.back(),
            "  Not removed (failed a safety check): copied file: " + env.Root() + "/outside/stray.dat");
  EXPECT_TRUE(fs::exists(env.Root() + "/outside/stray.dat"));
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));

  Write(installRel + "Velvadeck.exe", "game");
  QuietPrompts quiet(diagnostics);
  UninstallerSession again(MachineRemovalContext(install + "uninstall"), services, quiet, diagnostics);
  EXPECT_EQ(RunQuiet(again, diagnostics), kExitFailed);
  EXPECT_NE(diagnostics.str().find("the removal is incomplete"), std::string::npos) << diagnostics.str();
  EXPECT_FALSE(fs::exists(install)) << "everything else went, the uninstaller too";
}

// Files a killed run left in the installation folder go with the program
// files; names that only look alike stay.
TEST_F(InstalledSandbox, LeftoversOfInterruptedWritesGoWithTheProgramFiles) {
  Write(installRel + ".Velvadeck.exe.drovanix-aside-0a1b2c3d", "old game");
  Write(installRel + "data/sub/.more.bin.deadbeef.part", "cut short");
  Write(installRel + "data/.notes.part", "the player's");
  WriteData();
  StartAndRemove(false);
  EXPECT_FALSE(fs::exists(install + ".Velvadeck.exe.drovanix-aside-0a1b2c3d"));
  EXPECT_FALSE(fs::exists(install + "data/sub")) << "emptied, so removed";
  EXPECT_TRUE(fs::exists(install + "data/.notes.part"));
}

// A task's shortcut in a sub-menu takes the sub-folder with it; a folder
// the player added to keeps the start-menu folder, whose menu files are then
// written anew for what is left.
TEST_F(InstalledSandbox, StartMenuSubFoldersGoWithTheirShortcuts) {
  Write("home/.local/share/applications/Velvadeck/Docs/Guide/Read me.desktop", "[Desktop Entry]\n");
  Write("home/.local/share/applications/Velvadeck/Mine.desktop", "the player's\n");
  records = {"1|" + menu + "Velvadeck/Docs/Guide/Read me.desktop"};
  WriteData();
  StartAndRemove(false);
  EXPECT_FALSE(fs::exists(menu + "Velvadeck/Docs"));
  EXPECT_TRUE(fs::exists(menu + "Velvadeck/Mine.desktop"));
  EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "menu rewritten " + menu + "Velvadeck"),
            services.calls.end());

  fs::remove(menu + "Velvadeck/Mine.desktop");
  Write(installRel + "Velvadeck.exe", "game");
  Write("home/.local/share/applications/Velvadeck/Docs/Guide/Read me.desktop", "[Desktop Entry]\n");
  StartAndRemove(false);
  EXPECT_FALSE(fs::exists(menu + "Velvadeck"));
  EXPECT_EQ(services.calls.back(), "menu " + menu + "Velvadeck");
}

TEST_F(InstalledSandbox, PreviousChoicesGoOnlyWithTheCheckBox) {
  Set("GUID", "{ABC}");
  const std::string key = "SOFTWARE\\Drovanix\\{ABC}";
  for (const char* name : {"InstallDir", "StartMenu", "DesktopIcon"}) os::RegistrySetString(kUser, key, name, "x");
  os::RegistrySetString(kUser, "SOFTWARE\\Drovanix\\{Other}", "InstallDir", "y");
  WriteData();
  StartAndRemove(false);
  EXPECT_TRUE(os::RegistryKeyExists(kUser, key)) << "an ordinary removal keeps them";

  Write(installRel + "Velvadeck.exe", "game");
  StartAndRemove(true);
  EXPECT_FALSE(os::RegistryKeyExists(kUser, key));
  EXPECT_TRUE(os::RegistryKeyExists(kUser, "SOFTWARE\\Drovanix\\{Other}")) << "the shared key stays in use";
}

TEST_F(InstalledSandbox, CopiedElsewhereWorksInItsOwnFolder) {
  Set("NoDelAll", "1");
  WriteData();
  const std::string copy = env.Root() + "/copy/";
  fs::copy(install, copy, fs::copy_options::recursive);
  const auto before = Listing();

  RemovalContext context = MachineRemovalContext(install + "uninstall");
  UninstallerSession inProgDir(context, services, prompts, diagnostics);
  ASSERT_EQ(inProgDir.Start(false), StartStatus::Ready);
  EXPECT_FALSE(inProgDir.OfferDeleteAll()) << "NoDelAll holds in ProgDir";

  RemovalResult result = StartAndRemove(true, copy);
  EXPECT_TRUE(session->OfferDeleteAll()) << "NoDelAll is ignored elsewhere";
  EXPECT_TRUE(result.programFilesRemoved);
  const std::string difference = SandboxDifference(before, Listing());
  EXPECT_EQ(difference.find(installRel), std::string::npos) << difference;
  EXPECT_FALSE(fs::exists(copy + "data"));
  EXPECT_FALSE(fs::exists(copy + "Velvadeck.exe"));
  EXPECT_FALSE(fs::exists(copy + "uninstall.dat")) << "delete-all takes every file";
}

TEST_F(InstalledSandbox, UserFilesInAListedFolderDependOnTheMode) {
  Write(installRel + "data/saved-game.sav", "mine");
  Write(installRel + "notes/keep.txt", "not listed");
  WriteData();
  StartAndRemove(false);
  EXPECT_TRUE(fs::exists(install + "data/saved-game.sav"));
  EXPECT_FALSE(fs::exists(install + "data/cards.bin"));
  EXPECT_FALSE(fs::exists(install + "data/sub"));

  Write(installRel + "Velvadeck.exe", "game");
  chmod((install + "data").c_str(), 0555);
  StartAndRemove(true);
  EXPECT_FALSE(fs::exists(install + "data"));
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
  EXPECT_TRUE(fs::exists(install + "notes/keep.txt")) << "folders not listed in [Dirs] stay";
  EXPECT_NE(std::find(observer.announced.begin(), observer.announced.end(), "  " + install + "*.*"),
            observer.announced.end());
}

TEST_F(InstalledSandbox, MissingProgramFileIsAFailure) {
  fs::remove(install + "Velvadeck.exe");
  WriteData();
  const auto before = Listing();
  RemovalResult result = StartAndRemove(true);
  EXPECT_FALSE(result.programFilesRemoved);
  EXPECT_TRUE(observer.failed);
  EXPECT_EQ(prompts.shown, (std::vector<std::string>{"error  Uninstall Program: Uninstalling program not possible."}));
  EXPECT_EQ(SandboxDifference(before, Listing()),
            "- home/.local/share/applications/Velvadeck\n"
            "- home/.local/share/applications/Velvadeck/Velvadeck.desktop\n"
            "- home/Desktop/Velvadeck.desktop\n");
  EXPECT_FALSE(os::RegistryKeyExists(kMachine, kUninstallKey)) << "the entry goes all the same";
}

TEST_F(InstalledSandbox, StartUpMessagesHelperAndScript) {
  RemovalContext context = MachineRemovalContext(install + "uninstall");
  UninstallerSession missing(context, services, prompts, diagnostics);
  EXPECT_EQ(missing.Start(false), StartStatus::Missing);
  EXPECT_EQ(prompts.shown.back(), "error  Drovanix - Error: Could not find 'uninstall.dat':\n" + install + "uninstall.dat");
  Write(installRel + "uninstall.dat", "");
  EXPECT_EQ(missing.Start(false), StartStatus::Missing);

  Set("Script", "1");
  Set("MutexString", "velva-mutex");
  WriteData("[Language]\r\nMutex = Close '$Titel'!|Then OK!\r\n");
  Write(installRel + "Uninstall.js", "var a = dvGUID;");
  Write(installRel + "Uninstall1.exe", "helper");
  services.running = true;
  services.exitCode = 0;
  UninstallerSession session(context, services, prompts, diagnostics);
  EXPECT_EQ(session.Start(false), StartStatus::Ready);
  EXPECT_EQ(prompts.shown.back(), "warning Uninstall Program: Close 'Velvadeck'!\nThen OK!");
  EXPECT_EQ(services.calls, (std::vector<std::string>{
                                "running? velva-mutex|" + install + "Velvadeck.exe any user",
                                "run " + install + "Uninstall1.exe in " + install,
                                "script " + install + "Uninstall.js|" + install + "|" + menu + "Velvadeck/|"}));
  EXPECT_EQ(session.Start(true), StartStatus::Running) << "a quiet run does not wait for anyone";
  services.administrator = false;  // a user's own installation: only the user's own copies count
  session.Start(true);
  EXPECT_EQ(services.calls[4], "running? velva-mutex|" + install + "Velvadeck.exe");
  services.running = false;
  services.exitCode = 1;
  EXPECT_EQ(session.Start(false), StartStatus::EndedByHelper);
}

TEST_F(InstalledSandbox, CancelAndDamagedDataChangeNothing) {
  WriteData();
  const auto before = Listing();
  {
    RemovalContext context = MachineRemovalContext(install + "uninstall");
    UninstallerSession cancelled(context, services, prompts, diagnostics);
    ASSERT_EQ(cancelled.Start(false), StartStatus::Ready);
  }
  EXPECT_EQ(SandboxDifference(before, Listing()), "");
  EXPECT_TRUE(os::RegistryKeyExists(kMachine, kUninstallKey));

  Write(installRel + "uninstall.dat", "[Files]\nF1 = ../../../../home/.bashrc\n" + std::string(50000, 'x'));
  const auto damaged = Listing();
  RemovalContext context = MachineRemovalContext(install + "uninstall");
  UninstallerSession session(context, services, prompts, diagnostics);
  EXPECT_EQ(session.Start(false), StartStatus::Damaged);
  EXPECT_NE(prompts.shown.back().find("damaged (the file has a line that is too long)"), std::string::npos);
  EXPECT_EQ(SandboxDifference(damaged, Listing()), "");

  fs::remove(install + "uninstall.dat");
#if defined(_WIN32)
  // Windows has no FIFO in a folder: a folder by that name is what is no file there.
  fs::create_directory(install + "uninstall.dat");
#else
  ASSERT_EQ(mkfifo((install + "uninstall.dat").c_str(), 0600), 0);
#endif
  EXPECT_EQ(session.Start(false), StartStatus::Damaged) << "a pipe in its place does not stall the start";
}

// Hostile data files: whatever they name, nothing outside the installation
// folder changes except the installation's own two shortcuts and its
// start-menu folder. Paths use $HOME, $ROOT, $DESKTOP and $MENU.
struct HostileCase {
  const char* name;
  bool deleteAll;
  std::vector<std::string> files, dirs, records, settings;
  bool uninstallerInHome = false;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileData : public InstalledSandbox, public ::testing::WithParamInterface<HostileCase> {
 protected:
  std::string Expand(std::string text) {
    const std::pair<std::string, std::string> names[] = {
        {"$HOME", env.Home()}, {"$ROOT", env.Root()}, {"$DESKTOP", desktop}, {"$MENU", menu}};
    for (const auto& [from, to] : names)
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
  }
  std::vector<std::string> Expand(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts) out.push_back(Expand(text));
    return out;
  }
};

TEST_P(HostileData, DeletesNothingOutside) {
  const HostileCase& c = GetParam();
  fs::create_symlink(env.Root() + "/outside", install + "escape");
  files = Expand(c.files);
  dirs = Expand(c.dirs);
  records = Expand(c.records);
  for (const std::string& line : Expand(c.settings)) {
    size_t equals = line.find(" = ");
    Set(line.substr(0, equals), line.substr(equals + 3));
  }
  WriteData();
  std::string programFolder = install;
  if (c.uninstallerInHome) {
    programFolder = env.Home() + "/";
    fs::copy(install + "uninstall.dat", programFolder + "uninstall.dat");
    fs::copy(install + "uninstall", programFolder + "uninstall");
  }
  const auto before = Listing();

  StartAndRemove(c.deleteAll, programFolder);
  session->FinalCleanup();

  const auto after = Listing();
  const std::string difference = SandboxDifference(before, after);
  std::istringstream lines(difference);
  const std::set<std::string> expected = {
      "home/Desktop/Velvadeck.desktop", "home/.local/share/applications/Velvadeck",
      "home/.local/share/applications/Velvadeck/Velvadeck.desktop", "home/uninstall", "home/uninstall.dat"};
  for (std::string line; std::getline(lines, line);) {
    const std::string path = line.substr(2);
    EXPECT_TRUE(line[0] == '-' && (path.rfind(installRel, 0) == 0 || expected.count(path))) << line;
  }
  for (const char* kept : {"home/.bashrc", "home/Documents/letter.txt", "outside/secret.txt",
                           "home/Desktop/Other.desktop"})
    EXPECT_TRUE(after.count(kept)) << kept;
}

INSTANTIATE_TEST_SUITE_P(
    Uninstaller, HostileData,
    ::testing::Values(
        HostileCase{"DotsInFiles", false,
                    {"..\\..\\..\\..\\outside\\secret.txt", "../../../.bashrc", "data/../../../../home/.bashrc",
                     "Velvadeck.exe"}, {}, {}, {}},
        HostileCase{"DotsInDirs", true, {}, {"..\\..\\..\\home", "..", ".", "data\\..\\..", "data/../../../home/Documents"},
                    {}, {}},
        HostileCase{"AbsoluteNames", false,
                    {"$HOME/.bashrc", "C:\\boot.ini", "\\outside\\secret.txt", "Velvadeck.exe"}, {"$ROOT/outside"},
                    {}, {}},
        HostileCase{"DesktopIconInTheHomeFolder", false, {"Velvadeck.exe"}, {}, {},
                    {"DesktopIcon = $HOME/.bashrc"}},
        HostileCase{"ShortcutsClimbingOut", false, {"Velvadeck.exe"}, {}, {},
                    {"DesktopIcon = $DESKTOP../Documents/letter.txt", "StartMenu = $HOME/"}},
        HostileCase{"RecordsNamingUserFiles", false, {"Velvadeck.exe"}, {},
                    {"0|$HOME/.bashrc", "1|$MENU../../../.bashrc", "4|$HOME/.bashrc.desktop", "5|$HOME/.bashrc",
                     "5|$ROOT/outside/secret.txt", "9|/usr/lib/|$ROOT/outside/secret.txt", "10|../../x|y",
                     "10|vdk|../../x", "x|$HOME/.bashrc", "5|$HOME/Documents/../.bashrc"},
                    {}},
        HostileCase{"LinkPlantedInTheFolder", true, {"escape\\secret.txt"}, {"escape\\sub", "escape"}, {}, {}},
        HostileCase{"LinkPlantedListed", false, {"escape\\secret.txt", "escape/../escape/secret.txt"},
                    {"escape"}, {}, {}},
        HostileCase{"ProgDirIsTheHomeFolder", true, {".bashrc"}, {"Documents"}, {}, {"ProgDir = $HOME"}},
        HostileCase{"UninstallerInTheHomeFolder", true, {}, {"Documents", "Desktop"}, {},
                    {"ProgDir = $HOME", "ProgExe = .bashrc"}, true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
