// The uninstall entry and the previous choices in the registry store.
#include <gtest/gtest.h>

#include "installer/actions/uninstall_entry.h"
#include "platform/os/special_folders.h"
#include "platform/os/user_rights.h"
#include "setup_common/folders.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

// Prefix shared by every uninstall key checked below; each test appends the key name it expects
// the entry under.
constexpr char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Maps an absent value to "<missing>", so a failed EXPECT_EQ prints that word instead of an empty
// optional.
std::string Machine(const std::string& key, const std::string& name) {
  return os::RegistryGetString(os::RegistryRoot::LocalMachine, key, name).value_or("<missing>");
}

// Without a GUID the key is named after progLink ("Tool"). UninstallString names the
// "Uninstall.exe" that really exists in the folder, capitalised as it is on disk.
TEST(WriteUninstallEntry, NamedAfterProgLinkWithoutGuidAndPointingAtTheRealUninstaller) {
  Sandbox box;
  box.session.settings.version = "";
  box.session.settings.web = "https://example.org/";
  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("Uninstall.exe"), "program");

  WriteUninstallEntry(box.session, "Maker", "mail@example.org");
  std::string key = std::string(kKey) + "Tool";
  EXPECT_EQ(UninstallKeyName(box.session.settings), key);
  EXPECT_EQ(Machine(key, "DisplayName"), "Tool  ");  // two spaces, also without a version
  EXPECT_EQ(Machine(key, "DisplayIcon"), box.Install("tool.exe"));
  EXPECT_EQ(Machine(key, "Publisher"), "Maker");
  EXPECT_EQ(Machine(key, "URLInfoAbout"), "https://example.org/");
  EXPECT_EQ(Machine(key, "HelpLink"), "https://example.org/");
  EXPECT_EQ(Machine(key, "Contact"), "mail@example.org");
  EXPECT_EQ(Machine(key, "UninstallString"), box.Install("Uninstall.exe"));
  // The count pins the entry to exactly the seven values read above, so any extra value written by
  // WriteUninstallEntry fails here.
  EXPECT_EQ(os::RegistryValueNames(os::RegistryRoot::LocalMachine, key).size(), 7u);
}

// A GUID of "{1234}" replaces progLink as the key name, giving kKey + "{1234}". The version "0.15"
// follows the title after two spaces, so DisplayName is "Tool  0.15".
TEST(WriteUninstallEntry, GuidNamesTheKeyAndVersionFollowsTwoSpaces) {
  Sandbox box;
  box.session.settings.guid = "{1234}";
  box.session.settings.version = "0.15";
  WriteUninstallEntry(box.session, "", "");
  EXPECT_EQ(Machine(std::string(kKey) + "{1234}", "DisplayName"), "Tool  0.15");
  // No uninstaller in the folder: the entry names the usual file.
  EXPECT_EQ(Machine(std::string(kKey) + "{1234}", "UninstallString"), box.Install("uninstall.exe"));
}

TEST(WritePreviousChoices, OnlyWithAGuid) {
  Sandbox box;
  box.session.startMenuField = "Tools\\Foo";
  WritePreviousChoices(box.session, true);
  // Without a GUID the call creates no subkey at all under the user's vendor key, even with the
  // desktop flag set to true.
  EXPECT_TRUE(os::RegistrySubKeys(os::RegistryRoot::CurrentUser, "SOFTWARE\\Drovanix").empty());

  box.session.settings.guid = "{G}";
  WritePreviousChoices(box.session, true);
  auto user = [](const char* name) {
    return os::RegistryGetString(os::RegistryRoot::CurrentUser, "SOFTWARE\\Drovanix\\{G}", name).value_or("?");
  };
  EXPECT_EQ(user("InstallDir"), box.session.installFolder);
  EXPECT_EQ(user("StartMenu"), "Tools\\Foo");
  // The bool argument is stored as the string "1".
  EXPECT_EQ(user("DesktopIcon"), "1");
}

}  // namespace

namespace {

// Without root a default installation is the user's own: ~/.local/opt, and
// no uninstall entry (the one list is the machine's). With root, the
// machine's folder and list. (Windows: windows/user_installation_test.cpp.)
class UnelevatedInstallation : public ::testing::Test {
 protected:
  // Clears the forced administrator answer after each test, so a value forced by one test does not
  // reach the next.
  void TearDown() override { os::OverrideAdministratorAnswer(std::nullopt); }
};

// Forced non-admin: both the programs folder and the default base SpecialFolder(-6) become HomeDir
// + "/.local/opt/". The uninstall list root still stays LocalMachine, and no entry appears in the
// user's list.
TEST_F(UnelevatedInstallation, GoesToTheUsersOwnProgramsFolderWithoutAnEntry) {
  Sandbox box;
  os::OverrideAdministratorAnswer(false);
  const std::string programs = os::SystemFolderPath(os::SystemFolder::ProgramFiles);
  EXPECT_EQ(setup::SpecialFolder(-6), programs);
  EXPECT_EQ(programs, os::HomeDir() + "/.local/opt/");
  EXPECT_EQ(os::UninstallListRoot(), os::RegistryRoot::LocalMachine);

  box.session.settings.guid = "{VELVA-USER-ENTRY}";
  fs::create_directories(box.session.installFolder);
  const std::string key = std::string(kKey) + "{VELVA-USER-ENTRY}";
  WriteUninstallEntry(box.session, "Maker", "");
  EXPECT_FALSE(os::RegistryGetString(os::RegistryRoot::CurrentUser, key, "UninstallString").has_value());
  // The override is cleared before the last read, and the machine's list holds no entry for this
  // GUID either.
  os::OverrideAdministratorAnswer(std::nullopt);
  EXPECT_EQ(Machine(key, "UninstallString"), "<missing>");
}

TEST_F(UnelevatedInstallation, AsRootTheMachineWideDefaultsStay) {
  Sandbox box;
  os::OverrideAdministratorAnswer(true);
  EXPECT_EQ(os::UninstallListRoot(), os::RegistryRoot::LocalMachine);
  // npos means the machine-wide programs folder contains the home directory nowhere in its path.
  EXPECT_EQ(os::SystemFolderPath(os::SystemFolder::ProgramFiles).find(os::HomeDir()), std::string::npos);
}

}  // namespace
