// The uninstaller's start-up and removal on a real installation in a
// sandbox: what goes, what stays, and what is announced.
#include "uninstaller/uninstaller_session.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>  // mkfifo
#endif

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "tests/uninstaller/uninstaller_fixture.h"
#include "uninstaller/quiet_run.h"

using namespace velva::uninstaller;
using namespace velva::uninstaller::testing;
using velva::setup::testing::ReadWholeFile;
using velva::testing::SandboxDifference;
namespace os = velva::os;
namespace fs = std::filesystem;

namespace {

// This test combines one record of each kind (a copied file, an extra shortcut, an empty line, an
// association and a registry value) with the fixture's installation and checks everything that
// goes, in order.
TEST_F(InstalledSandbox, ListedFilesRemovalUndoesTheInstallation) {
  const std::string readme = "Velvadeck-readme" + tag + ".txt";
  Put(appData + readme, "copied");
  Put(desktop + Link("Extra"), "[Desktop Entry]\n");
  const std::string foo = OwnKey(kUser, "Software\\Foo" + tag);
  const std::string extension = "vdk" + tag, program = "Velvadeck" + tag + ".exe";
  // The empty third record is skipped without a diagnostic, as the empty diagnostics below
  // require.
  records = {"5|" + appData + readme, "0|" + desktop + Link("Extra"), "", "10|" + extension + "|" + program,
             "6|2147483649|" + foo + "|Bar"};
  os::RegistrySetString(kUser, foo, "Bar", "1");
  startMenu += "\r\nHelp = " + Link("Help");  // a bare name names nothing
  WriteData();
  // This is taken after WriteData, so "uninstall.dat" appears in both listings and its removal
  // would show as a difference.
  const auto before = Listing();

  RemovalResult result = StartAndRemove(false);
  EXPECT_EQ(diagnostics.str(), "");
  EXPECT_TRUE(result.programFilesRemoved);
  EXPECT_EQ(result.listedFilesRemoved, 3);
  EXPECT_FALSE(observer.failed);
  const std::string i = installRel;
  // Only the program's files, its [Dirs] folders, its own shortcuts, the start-menu folder and the
  // copied readme go. The uninstaller and "uninstall.dat" stay until FinalCleanup, and the "Other"
  // shortcut and the user's home files stay too.
  EXPECT_EQ(Removed(SandboxDifference(before, Listing())),
            (std::set<std::string>{i + "Velvadeck.exe", i + "data", i + "data/cards.bin", i + "data/sub",
                                   i + "data/sub/more.bin", menuKey + menuFolder,
                                   menuKey + menuFolder + "/" + Link("Velvadeck"), desktopKey + Link("Extra"),
                                   desktopKey + Link("Velvadeck"), appDataKey + readme}));
  EXPECT_FALSE(os::RegistryKeyExists(kUser, foo));
  EXPECT_FALSE(os::RegistryKeyExists(kMachine, kUninstallKey)) << "HelpLink goes with the other values";
  // The fixture's services report an administrator, so the running check covers any user. The
  // mutex name is empty because MutexString is blank. The menu call for the start-menu folder
  // comes last.
  EXPECT_EQ(services.calls, (std::vector<std::string>{"running? |" + install + "Velvadeck.exe any user",
                                                      "association " + extension + "|" + program,
                                                      "menu " + menu + menuFolder}));
  // The announcements come in this order: the two shortcuts, the records in file order, the
  // start-menu folder, the [Files] names, each [Dirs] folder as "folder*.*" (deepest first, as
  // listed), the uninstall key, and then the closing line. Each entry is indented by two spaces,
  // and names with backslashes appear in native form.
  EXPECT_EQ(observer.announced,
            (std::vector<std::string>{"  " + ownMenu + Link("Velvadeck"), "  " + desktop + Link("Velvadeck"),
                                      "  " + appData + readme, "  " + desktop + Link("Extra"), "  " + ownMenu,
                                      "  " + install + "Velvadeck.exe", "  " + Native(install + "data/cards.bin"),
                                      "  " + Native(install + "data/sub/more.bin"),
                                      "  " + Native(install + "data/sub/*.*"), "  " + Native(install + "data/*.*"),
                                      "  " + kUninstallKey, "  Uninstalling completed."}));
  EXPECT_TRUE(prompts.shown.empty());

  // This second step removes what Remove keeps for the end: the data file, the uninstaller itself
  // and the now empty program folder.
  session->FinalCleanup();
  EXPECT_FALSE(fs::exists(install)) << "data file, uninstaller and folder are gone";
}

// A registry record removes only its value, and the key goes only when nothing is left in it. Foo
// is deleted, Shared keeps "Theirs", and Parent stays because it still has a child key even though
// it has no values left. Both "2147483649" and "-2147483647" select the user's root here.
TEST_F(InstalledSandbox, RegistryRecordsTouchOnlyKeysLeftEmpty) {
  const std::string foo = OwnKey(kUser, "Software\\Foo" + tag), shared = OwnKey(kUser, "Software\\Shared" + tag),
                    parent = OwnKey(kUser, "Software\\Parent" + tag);
  os::RegistrySetString(kUser, foo, "Bar", "1");
  os::RegistrySetString(kUser, shared, "Mine", "1");
  os::RegistrySetString(kUser, shared, "Theirs", "2");
  os::RegistrySetString(kUser, parent, "Mine", "1");
  os::RegistrySetString(kUser, parent + "\\Child", "Theirs", "2");
  records = {"6|2147483649|" + foo + "|Bar", "6|-2147483647|" + shared + "|Mine", "6|2147483649|" + parent + "|Mine",
             "6|2147483649||Bar", "6|12|" + foo + "|Bar"};
  WriteData();
  StartAndRemove(false);
  EXPECT_FALSE(os::RegistryKeyExists(kUser, foo));
  EXPECT_TRUE(os::RegistryKeyExists(kUser, "Software"));
  EXPECT_EQ(os::RegistryValueNames(kUser, shared), (std::vector<std::string>{"Theirs"}));
  EXPECT_TRUE(os::RegistryValueNames(kUser, parent).empty());
  EXPECT_TRUE(os::RegistryKeyExists(kUser, parent + "\\Child"));
  EXPECT_NE(diagnostics.str().find("registry value: 2147483649|"), std::string::npos);
  EXPECT_NE(diagnostics.str().find("registry value: 12|"), std::string::npos);
}

// What the installer wrote for two associations; the second extension has
// since been taken by another program's file type, so its key stays theirs.
TEST_F(InstalledSandbox, AssociationRecordsTakeTheRegistryLayoutBack) {
  // The associations live under the classes root, while the per-user choice lives under FileExts
  // in the user's root.
  constexpr os::RegistryRoot kClasses = os::RegistryRoot::ClassesRoot;
  const std::string fileExts = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.";
  const std::string program = "Velvadeck" + tag + ".exe", dvx = "dvx" + tag, dvy = "dvy" + tag;
  const std::string app = OwnKey(kClasses, "Applications\\" + program);
  os::RegistrySetString(kClasses, app + "\\shell\\open\\command", "", "\"" + install + program + "\" \"%1\"");
  // For each extension this writes the layout an association leaves behind: the extension key
  // pointing to "<ext>_auto_file", that file type with its icon, and the user's "Application"
  // value. Each key is registered for TearDown.
  for (const std::string& ext : {dvx, dvy}) {
    os::RegistrySetString(kClasses, OwnKey(kClasses, "." + ext), "", ext + "_auto_file");
    os::RegistrySetString(kClasses, OwnKey(kClasses, ext + "_auto_file"), "", "Velvadeck game");
    os::RegistrySetString(kClasses, ext + "_auto_file\\DefaultIcon", "", install + program + ",0");
    os::RegistrySetString(kUser, OwnKey(kUser, fileExts + ext), "Application", program);
  }
  // This is where dvy is taken over: its default value now names another file type, and its
  // FileExts key holds another program's value.
  os::RegistrySetString(kClasses, "." + dvy, "", "other_file");
  os::RegistrySetString(kUser, fileExts + dvy, "OpenWithList", "other.exe");
  records = {"10|" + dvx + "|" + program, "10|" + dvy + "|" + program};
  WriteData();

  StartAndRemove(false);
  // Of dvy only its own "_auto_file" type goes; the ".dvy" key itself must survive.
  for (const std::string& key : {app, dvx + "_auto_file", "." + dvx, dvy + "_auto_file"})
    EXPECT_FALSE(os::RegistryKeyExists(kClasses, key)) << key;
  EXPECT_FALSE(os::RegistryKeyExists(kUser, fileExts + dvx));
  EXPECT_EQ(os::RegistryGetString(kClasses, "." + dvy, "").value_or("<missing>"), "other_file");
  // Only the "Application" value this program wrote is removed, and another program's value keeps
  // the key alive.
  EXPECT_EQ(os::RegistryValueNames(kUser, fileExts + dvy), (std::vector<std::string>{"OpenWithList"}));
  // An extension taken by someone else is not reported as a problem.
  EXPECT_EQ(diagnostics.str(), "");
}

// A copy outside every folder the installation may write to is refused: the
// rest goes, the status line names what stayed, a quiet run ends with 1.
TEST_F(InstalledSandbox, ARefusedRecordMakesTheRemovalIncomplete) {
  // The stray file is written into the sandbox's "outside" folder, which none of the
  // installation's folders contains.
  const std::string stray = Write("outside/stray.dat", "copied");
  records = {"5|" + stray};
  WriteData();
  RemovalResult result = StartAndRemove(false);
  EXPECT_TRUE(result.programFilesRemoved);
  // Refused records are returned in readable form, prefixed with their kind.
  EXPECT_EQ(result.notRemoved, std::vector<std::string>{"copied file: " + stray});
  EXPECT_EQ(observer.announced.back(), "  Not removed (failed a safety check): copied file: " + stray);
  EXPECT_TRUE(fs::exists(stray));
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));

  // The first run removed the program file, and a missing program file makes a run fail (see
  // MissingProgramFileIsAFailure), so it is written again before the second run.
  Write(installRel + "Velvadeck.exe", "game");
  QuietPrompts quiet(diagnostics);
  UninstallerSession again(MachineRemovalContext(install + "uninstall"), services, quiet, diagnostics);
  // The refused record makes the quiet run end with kExitFailed, even though everything else is
  // removed, the uninstaller included.
  EXPECT_EQ(RunQuiet(again, diagnostics), kExitFailed);
  EXPECT_NE(diagnostics.str().find("the removal is incomplete"), std::string::npos) << diagnostics.str();
  EXPECT_FALSE(fs::exists(install)) << "everything else went, the uninstaller too";
}

// Files a killed run left in the installation folder go with the program
// files; names that only look alike stay.
TEST_F(InstalledSandbox, LeftoversOfInterruptedWritesGoWithTheProgramFiles) {
  // Two leftovers sit next to listed files: ".<name>.drovanix-aside-<hex>" beside Velvadeck.exe
  // and ".<name>.<hex>.part" beside data/sub/more.bin.
  Write(installRel + ".Velvadeck.exe.drovanix-aside-0a1b2c3d", "old game");
  Write(installRel + "data/sub/.more.bin.deadbeef.part", "cut short");
  // This name does not follow that pattern for a listed file, so it must stay.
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
  // The task's shortcut lies two levels below the start-menu folder, in Docs/Guide.
  const std::string guide = ownMenu + Native("Docs/Guide/") + Link("Read me");
  Put(guide, "[Desktop Entry]\n");
  Put(ownMenu + Link("Mine"), "the player's\n");
  records = {"1|" + guide};
  WriteData();
  StartAndRemove(false);
  // Both Docs and Guide go, because neither has anything left once the shortcut is removed.
  EXPECT_FALSE(fs::exists(ownMenu + "Docs"));
  EXPECT_TRUE(fs::exists(ownMenu + Link("Mine")));
  // The start-menu folder survives because of "Mine", so its menu files are rewritten rather than
  // removed.
  EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "menu rewritten " + menu + menuFolder),
            services.calls.end());

  // For the second run, the player's file is removed and the program file and guide are restored,
  // so the start-menu folder now empties completely and the last service call is the plain menu
  // removal.
  fs::remove(ownMenu + Link("Mine"));
  Write(installRel + "Velvadeck.exe", "game");
  Put(guide, "[Desktop Entry]\n");
  StartAndRemove(false);
  EXPECT_FALSE(fs::exists(menu + menuFolder));
  EXPECT_EQ(services.calls.back(), "menu " + menu + menuFolder);
}

TEST_F(InstalledSandbox, PreviousChoicesGoOnlyWithTheCheckBox) {
  const std::string guid = "{ABC" + tag + "}";
  Set("GUID", guid);
  const std::string key = OwnKey(kUser, "SOFTWARE\\Drovanix\\" + guid);
  const std::string other = OwnKey(kUser, "SOFTWARE\\Drovanix\\{Other" + tag + "}");
  // The shared parent key is registered with onlyWhenEmpty, so TearDown deletes it only if no
  // other test's key is still inside.
  OwnKey(kUser, "SOFTWARE\\Drovanix", true);
  for (const char* name : {"InstallDir", "StartMenu", "DesktopIcon"}) os::RegistrySetString(kUser, key, name, "x");
  os::RegistrySetString(kUser, other, "InstallDir", "y");
  WriteData();
  StartAndRemove(false);
  EXPECT_TRUE(os::RegistryKeyExists(kUser, key)) << "an ordinary removal keeps them";

  Write(installRel + "Velvadeck.exe", "game");
  // Only with delete-all does the previous-choices key named by this GUID go.
  StartAndRemove(true);
  EXPECT_FALSE(os::RegistryKeyExists(kUser, key));
  EXPECT_TRUE(os::RegistryKeyExists(kUser, other)) << "the shared key stays in use";
}

TEST_F(InstalledSandbox, CopiedElsewhereWorksInItsOwnFolder) {
  Set("NoDelAll", "1");
  WriteData();
  const std::string copy = Native(env.Root() + "/copy/");
  // Because install ends with a separator, its parent_path is the program folder itself, so the
  // whole folder is copied into "copy".
  fs::copy(os::Utf8Path(install).parent_path(), os::Utf8Path(copy).parent_path(), fs::copy_options::recursive);
  const auto before = Listing();

  RemovalContext context = MachineRemovalContext(install + "uninstall");
  UninstallerSession inProgDir(context, services, prompts, diagnostics);
  ASSERT_EQ(inProgDir.Start(false), StartStatus::Ready);
  EXPECT_FALSE(inProgDir.OfferDeleteAll()) << "NoDelAll holds in ProgDir";

  // This session runs from the copy, whose "uninstall.dat" still names the original ProgDir.
  RemovalResult result = StartAndRemove(true, copy);
  EXPECT_TRUE(session->OfferDeleteAll()) << "NoDelAll is ignored elsewhere";
  EXPECT_TRUE(result.programFilesRemoved);
  const std::string difference = SandboxDifference(before, Listing());
  // Nothing under the original installation changed, so the run worked only on the folder it was
  // started from, not on ProgDir.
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
  // Without delete-all, a file of the player's in a listed folder keeps that folder. A listed
  // sub-folder with nothing else in it still goes.
  EXPECT_TRUE(fs::exists(install + "data/saved-game.sav"));
  EXPECT_FALSE(fs::exists(install + "data/cards.bin"));
  EXPECT_FALSE(fs::exists(install + "data/sub"));

  Write(installRel + "Velvadeck.exe", "game");
  // The data folder is made read-only, and delete-all must still remove it together with the
  // player's file.
  fs::permissions(install + "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  StartAndRemove(true);
  EXPECT_FALSE(fs::exists(install + "data"));
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
  EXPECT_TRUE(fs::exists(install + "notes/keep.txt")) << "folders not listed in [Dirs] stay";
  // Delete-all announces the program folder itself as "folder*.*".
  EXPECT_NE(std::find(observer.announced.begin(), observer.announced.end(), "  " + install + "*.*"),
            observer.announced.end());
}

TEST_F(InstalledSandbox, MissingProgramFileIsAFailure) {
  // With the program file gone, the removal of program files fails even in delete-all mode.
  fs::remove(install + "Velvadeck.exe");
  WriteData();
  const auto before = Listing();
  RemovalResult result = StartAndRemove(true);
  EXPECT_FALSE(result.programFilesRemoved);
  EXPECT_TRUE(observer.failed);
  // The error is shown through the prompts and the observer is told, but the data files stay, as
  // the expected set below leaves them out.
  EXPECT_EQ(prompts.shown, (std::vector<std::string>{"error  Uninstall Program: Uninstalling program not possible."}));
  // Only the shortcuts and the start-menu folder go.
  EXPECT_EQ(Removed(SandboxDifference(before, Listing())),
            (std::set<std::string>{menuKey + menuFolder, menuKey + menuFolder + "/" + Link("Velvadeck"),
                                   desktopKey + Link("Velvadeck")}));
  EXPECT_FALSE(os::RegistryKeyExists(kMachine, kUninstallKey)) << "the entry goes all the same";
}

// This test follows one session through repeated Start calls with changed data and services.
TEST_F(InstalledSandbox, StartUpMessagesHelperAndScript) {
  RemovalContext context = MachineRemovalContext(install + "uninstall");
  UninstallerSession missing(context, services, prompts, diagnostics);
  // No data file has been written yet, and the error names the full path that was looked for.
  EXPECT_EQ(missing.Start(false), StartStatus::Missing);
  EXPECT_EQ(prompts.shown.back(), "error  Drovanix - Error: Could not find 'uninstall.dat':\n" + install + "uninstall.dat");
  // An empty data file counts as missing, not damaged.
  Write(installRel + "uninstall.dat", "");
  EXPECT_EQ(missing.Start(false), StartStatus::Missing);

  Set("Script", "1");
  Set("MutexString", "velva-mutex");
  WriteData("[Language]\r\nMutex = Close '$Titel'!|Then OK!\r\n");
  // Script = 1 together with "Uninstall.js" leads to the script call, and the "Uninstall1.exe"
  // helper in the program folder is run first.
  Write(installRel + "Uninstall.js", "var a = dvGUID;");
  Write(installRel + "Uninstall1.exe", "helper");
  // The program is reported running. The warning uses the [Language] Mutex text with "$Titel"
  // replaced and "|" turned into a line break, and yet a non-quiet Start still returns Ready.
  services.running = true;
  services.exitCode = 0;
  UninstallerSession session(context, services, prompts, diagnostics);
  EXPECT_EQ(session.Start(false), StartStatus::Ready);
  EXPECT_EQ(prompts.shown.back(), "warning Uninstall Program: Close 'Velvadeck'!\nThen OK!");
  EXPECT_EQ(services.calls, (std::vector<std::string>{
                                "running? velva-mutex|" + install + "Velvadeck.exe any user",
                                "run " + install + "Uninstall1.exe in " + install,
                                "script " + install + "Uninstall.js|" + install + "|" + ownMenu + "|"}));
  EXPECT_EQ(session.Start(true), StartStatus::Running) << "a quiet run does not wait for anyone";
  services.administrator = false;  // a user's own installation: only the user's own copies count
  session.Start(true);
  // The quiet Start above made only the running check (index 3) and returned Running, so index 4
  // is the check from this Start, without "any user".
  EXPECT_EQ(services.calls[4], "running? velva-mutex|" + install + "Velvadeck.exe");
  services.running = false;
  services.exitCode = 1;
  // A helper that exits with 1 ends the start-up with EndedByHelper.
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

  // The 50000-character line is over the line limit, so the file is refused before its climbing F1
  // name can matter.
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
  // A FIFO has no writer, so a plain blocking read of it would wait forever.
  ASSERT_EQ(mkfifo((install + "uninstall.dat").c_str(), 0600), 0);
#endif
  EXPECT_EQ(session.Start(false), StartStatus::Damaged) << "a pipe in its place does not stall the start";
}

// Hostile data files: whatever they name, nothing outside the installation
// folder changes except the installation's own two shortcuts and its
// start-menu folder. Paths use $HOME (the sandbox's home folder, with the
// user's files), $ROOT, $DESKTOP, $MENU, $PROFILE (the system's home folder)
// and $HOMEFILE (a file of the user's there); $DESKTOP_TO_HOME and
// $MENU_TO_HOME climb with ".." from those folders to $HOME; $LINK is the
// shortcut extension and $OWN the test's tag.
struct HostileCase {
  const char* name;
  bool deleteAll;
  std::vector<std::string> files, dirs, records, settings;
  // When this is set, a copy of the uninstaller runs from the user's profile folder, so that
  // folder becomes the program folder of the run.
  bool uninstallerInHome = false;  // a copy of the uninstaller runs in $PROFILE
};

// This lets googletest print a case by its name in failure messages.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileData : public InstalledSandbox, public ::testing::WithParamInterface<HostileCase> {
 protected:
  // The order of the names matters because some are prefixes of others. If "$HOME" came first,
  // "$HOMEFILE" would become the home path followed by "FILE", and "$DESKTOP" would likewise break
  // "$DESKTOP_TO_HOME".
  std::string Expand(std::string text) {
    const std::pair<std::string, std::string> names[] = {
        {"$DESKTOP_TO_HOME", Climb(desktop)}, {"$MENU_TO_HOME", Climb(menu)}, {"$HOMEFILE", homeFile},
        {"$HOME", Native(env.Home())},        {"$ROOT", Native(env.Root())}, {"$DESKTOP", desktop},
        {"$MENU", menu},                      {"$PROFILE", profile},         {"$LINK", kLinkExtension},
        {"$OWN", tag}};
    // The search resumes after the inserted text, so a replacement that itself contains the name
    // is not expanded again.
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
  // `folder` followed by the ".." steps and names that lead from it to $HOME.
  std::string Climb(const std::string& folder) {
    // The final separator is dropped so the relative path is taken from the folder itself. On
    // Linux the desktop is "<home>/Desktop/", the relative path is "..", and Climb gives
    // "<home>/Desktop/..".
    const fs::path from = os::Utf8Path(folder.substr(0, folder.size() - 1));
    return folder + os::Utf8Text(os::Utf8Path(Native(env.Home())).lexically_relative(from));
  }
  // The case goes through the link planted as "escape" in the program folder.
  static bool UsesTheLink(const HostileCase& c) {
    auto named = [](const std::string& text) { return text.find("escape") != std::string::npos; };
    return std::any_of(c.files.begin(), c.files.end(), named) || std::any_of(c.dirs.begin(), c.dirs.end(), named);
  }
};

TEST_P(HostileData, DeletesNothingOutside) {
  const HostileCase& c = GetParam();
  std::error_code linkError;
  // The "escape" link in the program folder points to the sandbox's "outside" folder, which holds
  // secret.txt.
  fs::create_symlink(os::Utf8Path(Native(env.Root() + "/outside")), os::Utf8Path(install + "escape"), linkError);
  if (linkError) {
    // Windows grants symbolic links only to accounts that hold the right
    // (Wine makes none); elsewhere any user may plant one.
    ASSERT_TRUE(kWindows) << linkError.message();
    if (UsesTheLink(c)) GTEST_SKIP() << "no symbolic link can be planted here: " << linkError.message();
  }
  files = Expand(c.files);
  dirs = Expand(c.dirs);
  records = Expand(c.records);
  // Each settings line is split at " = " and passed to Set, so it replaces the fixture's line of
  // the same key.
  for (const std::string& line : Expand(c.settings)) {
    size_t equals = line.find(" = ");
    Set(line.substr(0, equals), line.substr(equals + 3));
  }
  WriteData();
  // The user's folders in the system's home folder: on Windows folders of
  // this test's own, never the profile's real desktop and documents.
  const std::string letter = "Documents" + tag + "/letter.txt", other = "Desktop" + tag + "/" + Link("Other");
  Put(profile + Native(letter), "user's own\n");
  Put(profile + Native(other), "someone else's\n");
  std::string programFolder = install;
  if (c.uninstallerInHome) {
    programFolder = profile;
    // The copy takes the data file just written, so its ProgDir and lists are those of the case.
    Put(programFolder + "uninstall.dat", ReadWholeFile(install + "uninstall.dat"));
    Put(programFolder + "uninstall", ReadWholeFile(install + "uninstall"));
  }
  const auto before = Listing();

  StartAndRemove(c.deleteAll, programFolder);
  session->FinalCleanup();

  const auto after = Listing();
  const std::string difference = SandboxDifference(before, after);
  std::istringstream lines(difference);
  // Outside the installation, only these may go: the program's two shortcuts, its start-menu
  // folder, and the uninstaller copy with its data in the profile.
  const std::set<std::string> expected = {desktopKey + Link("Velvadeck"), menuKey + menuFolder,
                                          menuKey + menuFolder + "/" + Link("Velvadeck"), profileKey + "uninstall",
                                          profileKey + "uninstall.dat"};
  for (std::string line; std::getline(lines, line);) {
    const std::string path = line.substr(2);
    // Any added or changed entry fails here just like a removal outside the allowed set, because
    // each difference line must start with "-".
    EXPECT_TRUE(line[0] == '-' && (path.rfind(installRel, 0) == 0 || expected.count(path))) << line;
  }
  // These are the user's and other programs' files that must still be present afterwards.
  for (const std::string& kept : {std::string("home/.bashrc"), std::string("home/Documents/letter.txt"),
                                  std::string("outside/secret.txt"), desktopKey + Link("Other"), profileKey + homeFile,
                                  profileKey + letter, profileKey + other})
    EXPECT_TRUE(after.count(kept)) << kept;
}

// Each instance is named after its case, so a failing case shows by name in the test list.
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
                    {"DesktopIcon = $DESKTOP_TO_HOME/Documents/letter.txt", "StartMenu = $HOME/"}},
        HostileCase{"RecordsNamingUserFiles", false, {"Velvadeck.exe"}, {},
                    {"0|$HOME/.bashrc", "1|$MENU_TO_HOME/.bashrc", "4|$HOME/.bashrc$LINK", "5|$HOME/.bashrc",
                     "5|$ROOT/outside/secret.txt", "9|/usr/lib/|$ROOT/outside/secret.txt", "10|../../x|y",
                     "10|vdk|../../x", "x|$HOME/.bashrc", "5|$HOME/Documents/../.bashrc"},
                    {}},
        HostileCase{"LinkPlantedInTheFolder", true, {"escape\\secret.txt"}, {"escape\\sub", "escape"}, {}, {}},
        HostileCase{"LinkPlantedListed", false, {"escape\\secret.txt", "escape/../escape/secret.txt"},
                    {"escape"}, {}, {}},
        HostileCase{"ProgDirIsTheHomeFolder", true, {".bashrc"}, {"Documents"}, {}, {"ProgDir = $HOME"}},
        HostileCase{"UninstallerInTheHomeFolder", true, {}, {"Documents$OWN", "Desktop$OWN"}, {},
                    {"ProgDir = $PROFILE", "ProgExe = $HOMEFILE"}, true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
