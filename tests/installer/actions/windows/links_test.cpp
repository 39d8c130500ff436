// The install actions on Windows: the installation's shortcuts as ".lnk"
// files on the real desktop and in the real start menu, associations and
// registry values in the real registry, each taken back again.
#include <gtest/gtest.h>

#include <cstdio>

#include "installer/actions/associations.h"
#include "installer/actions/shortcuts.h"
#include "installer/actions/user_tasks.h"
#include "installer/config/installer_texts.h"
#include "platform/os/file_changes.h"
#include "platform/os/file_replacement.h"
#include "platform/os/random_bytes.h"
#include "platform/os/registry_store.h"
#include "platform/os/shortcuts.h"
#include "setup_common/folders.h"
#include "tests/installer/actions/fakes.h"
#include "tests/support/temp_folder.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;
using velva::testing::TempFolder;

namespace {

// A name no other run uses, for what lands in the shared desktop, start menu
// and registry.
std::string UniqueName(const std::string& base) {
  // Only the low 32 bits of the random value are printed, as eight hex digits after a space, so
  // base "X" becomes something like "X 0000abcd". The 12-byte buffer holds the space, the eight
  // digits and the terminator.
  uint64_t r = 0;
  os::FillRandomBytes(&r, sizeof r);
  char suffix[12];
  std::snprintf(suffix, sizeof suffix, " %08x", unsigned(r));
  return base + suffix;
}

// Installs into a temporary folder whose name contains non-ASCII bytes, under a unique progLink,
// with every installer text set to its default. The destructor undoes the journal, so links and
// keys are removed even when an ASSERT ends a test early.
struct WindowsInstall {
  TempFolder tmp;
  FakeRequesters ui;
  InstallSession session;

  WindowsInstall() {
    session.installFolder = setup::AddBackslash(tmp.path().string()) + "Spiel \xC3\xA4\\";
    session.setupFolder = setup::AddBackslash(tmp.path().string()) + "setup\\";
    session.ui = &ui;
    session.wizard = true;
    session.hasAdminRights = &NoAdminRights;
    session.settings.progExe = "velvadeck.exe";
    session.settings.progLink = UniqueName("Velva \xC3\xB6");
    session.settings.progParameter = "--deck \"two words\"";
    // Texts are indexed from 1 to kInstallerTextCount; entries 11 and 12 name two of the
    // start-menu links checked below.
    for (int i = 1; i <= kInstallerTextCount; ++i) session.texts[size_t(i)] = DefaultInstallerText(i, "Velva", "1.0");
    setup::EnsureFolder(session.installFolder);
  }
  ~WindowsInstall() { session.journal.Undo(); }

  std::string Install(const std::string& name) const { return session.installFolder + name; }
};

std::optional<os::Shortcut> LinkAt(const std::string& path) { return os::ReadShortcut(path); }

// A path as the actions give it (native separators) and as the shell keeps
// it in a link ("\").
std::string Native(const std::string& path) { return setup::NativePath(path); }
// Links store backslashes, so forward slashes in an expected path become backslashes before
// comparing; all other characters stay.
std::string InLink(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The desktop link starts progExe with progParameter split into two arguments, the quoted "two
// words" kept as one. The menu holds links for s.exe, progLink, the web address and texts[12]. One
// Undo removes the desktop link and the menu folder.
TEST(WindowsInstallLinks, DesktopAndStartMenuShortcutsAreLinksAndGoAgain) {
  WindowsInstall box;
  SetupSettings& s = box.session.settings;
  s.exe = "bin\\tool.exe";
  s.url = "https://example.org/";
  s.uninstallLink = 1;
  ASSERT_TRUE(CreateDesktopShortcut(box.session));
  const std::string menuName = UniqueName("Velva Menu") + "\\Sub";
  ASSERT_TRUE(CreateStartMenuEntries(box.session, menuName));

  const std::string desktop = setup::SpecialFolder(0) + s.progLink + ".lnk";
  EXPECT_EQ(box.session.desktopShortcut, Native(desktop));
  std::optional<os::Shortcut> program = LinkAt(desktop);
  ASSERT_TRUE(program) << desktop;
  EXPECT_EQ(program->target, InLink(box.Install("velvadeck.exe")));
  EXPECT_EQ(program->arguments, (std::vector<std::string>{"--deck", "two words"}));
  EXPECT_EQ(program->workingFolder, InLink(box.session.installFolder));
  EXPECT_EQ(program->iconFile, InLink(box.Install("velvadeck.exe")));

  const std::string menu = box.session.startMenuFolder;
  EXPECT_EQ(menu, Native(setup::SpecialFolder(2) + menuName + "\\"));
  std::optional<os::Shortcut> tool = LinkAt(menu + "tool.lnk");
  ASSERT_TRUE(tool);
  // tool.exe sits in bin\\, so its link's working folder is that subfolder, not the installation
  // folder.
  EXPECT_EQ(tool->workingFolder, InLink(box.Install("bin\\")));
  ASSERT_TRUE(LinkAt(menu + s.progLink + ".lnk"));
  std::optional<os::Shortcut> web = LinkAt(menu + box.session.texts[11] + ".lnk");
  ASSERT_TRUE(web);
  EXPECT_EQ(web->arguments, std::vector<std::string>{"https://example.org/"});
  ASSERT_TRUE(LinkAt(menu + box.session.texts[12] + ".lnk"));

  box.session.journal.Undo();
  EXPECT_EQ(os::KindOfPath(desktop), os::PathKind::Missing);
  EXPECT_EQ(os::KindOfPath(setup::SpecialFolder(2) + menuName), os::PathKind::Missing);
}

// The readme link lands in the menu's Extras subfolder with ".lnk" appended. Type 4 creates a link
// in SpecialFolder(7) that keeps the icon file, index 3 and the "-q" argument. Removal records
// hold native paths.
TEST(WindowsInstallLinks, LinkTasksInSubFoldersAndTheStartupFolder) {
  WindowsInstall box;
  ASSERT_TRUE(CreateStartMenuEntries(box.session, UniqueName("Velva Tasks")));
  const std::string startupName = UniqueName("Velva Start");
  // Gives the startup task's icon field a real file to point at.
  ASSERT_TRUE(os::ReplaceFile(box.Install("spiel.ico"), "icons"));
  box.session.settings.userTasks = {"1|Extras\\Lies mich|readme.txt|-1||",
                                    "4|" + startupName + "|velvadeck.exe|3|spiel.ico|-q"};
  RunUserTasks(box.session);

  const std::string inMenu = box.session.startMenuFolder + "Extras\\Lies mich.lnk";
  std::optional<os::Shortcut> readme = LinkAt(inMenu);
  ASSERT_TRUE(readme) << inMenu;
  EXPECT_EQ(readme->target, InLink(box.Install("readme.txt")));
  const std::string startup = setup::SpecialFolder(7) + startupName + ".lnk";
  std::optional<os::Shortcut> autostart = LinkAt(startup);
  ASSERT_TRUE(autostart) << startup;
  EXPECT_EQ(autostart->arguments, std::vector<std::string>{"-q"});
  EXPECT_EQ(autostart->iconFile, InLink(box.Install("spiel.ico")));
  EXPECT_EQ(autostart->iconIndex, 3) << "the task's icon number is kept";
  EXPECT_EQ(box.session.removalRecords, (std::vector<std::string>{"1|" + Native(inMenu), "4|" + Native(startup)}));

  box.session.journal.Undo();
  EXPECT_EQ(os::KindOfPath(startup), os::PathKind::Missing);
}

// Reads a key's default value (empty value name) under the classes root.
std::string ClassesValue(const std::string& key) {
  return os::RegistryGetString(os::RegistryRoot::ClassesRoot, key, "").value_or("<missing>");
}

TEST(WindowsInstallLinks, AssociationKeysComeAndGo) {
  WindowsInstall box;
  // UniqueName("") yields a leading space plus eight hex digits; substr(1) drops the space, giving
  // for example "dv0000abcd".
  const std::string ext = "dv" + UniqueName("").substr(1);
  const std::string program = box.Install("velvadeck.exe");
  // Expected to create ".ext" pointing at "ext_auto_file", that class's description and
  // DefaultIcon, an open command that quotes both program and "%1", and the user's FileExts
  // Application value.
  AssociateExtension(box.session, ext, "Velva deck", program, program + ",2");

  EXPECT_EQ(ClassesValue("." + ext), ext + "_auto_file");
  EXPECT_EQ(ClassesValue(ext + "_auto_file"), "Velva deck");
  EXPECT_EQ(ClassesValue(ext + "_auto_file\\DefaultIcon"), program + ",2");
  EXPECT_EQ(ClassesValue("Applications\\velvadeck.exe\\shell\\open\\command"), "\"" + program + "\" \"%1\"");
  const std::string fileExts = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\." + ext;
  EXPECT_EQ(os::RegistryGetString(os::RegistryRoot::CurrentUser, fileExts, "Application"), "velvadeck.exe");

  box.session.journal.Undo();
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::ClassesRoot, "." + ext));
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::ClassesRoot, ext + "_auto_file"));
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, fileExts));
}

// Both root spellings select the current user, and %InstallDir% expands to the installation
// folder. The second record keeps the unsigned root. Undo removes the whole created key, Sub
// included.
TEST(WindowsInstallLinks, RegistryTaskValuesComeAndGo) {
  WindowsInstall box;
  const std::string key = "Software\\" + UniqueName("VelvaTest");
  box.session.settings.userTasks = {"6|2147483649|" + key + "|Ordner|%InstallDir%daten",
                                    "6|-2147483647|" + key + "\\Sub|Name|\xC3\xA4"};
  RunUserTasks(box.session);

  EXPECT_EQ(os::RegistryGetString(os::RegistryRoot::CurrentUser, key, "Ordner"), box.Install("daten"));
  EXPECT_EQ(os::RegistryGetString(os::RegistryRoot::CurrentUser, key + "\\Sub", "Name"), "\xC3\xA4");
  EXPECT_EQ(box.session.removalRecords[1], "6|2147483649|" + key + "\\Sub|Name");

  box.session.journal.Undo();
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, key));
}

// The component came with the program files (%ProgDir%): the system's
// registrar registers it where it is, and its removal record names the
// system folder.
TEST(WindowsInstallLinks, AComponentTaskRegistersThroughTheSystemsRegistrar) {
  WindowsInstall box;
  const std::string component = box.Install("komponente.dll");
  // The component must be a real loadable file at the path the task names, so the system's
  // registrar can call its export; the ".registered" file beside it shows that call happened.
  ASSERT_TRUE(os::CopyFileReplacing(VELVA_TEST_COMPONENT, component));
  box.session.settings.userTasks = {"9|%ProgDir%|komponente.dll|1"};
  RunUserTasks(box.session);

  EXPECT_EQ(os::KindOfPath(component + ".registered"), os::PathKind::File);
  ASSERT_EQ(box.session.removalRecords.size(), 1u);
  // Three fields: type 9, SpecialFolder(-2), then the component's native path inside the
  // installation folder.
  EXPECT_EQ(box.session.removalRecords[0], "9|" + setup::SpecialFolder(-2) + "|" + Native(component));
}

}  // namespace
