// Without elevation a default installation is the user's own: the programs
// folder %LOCALAPPDATA%\Programs and the uninstall entry in the current
// user's list, so nothing needs the administrator. Elevated, the machine's
// folder and list. Wine always runs elevated: the answer is overridden.
#include <gtest/gtest.h>

#include <string>

#include "installer/actions/install_session.h"
#include "installer/actions/uninstall_entry.h"
#include "platform/os/registry_store.h"
#include "platform/os/special_folders.h"
#include "platform/os/user_rights.h"
#include "setup_common/folders.h"

using namespace velva;
using namespace velva::installer;

namespace {

constexpr char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{VELVA-USER-ENTRY}";

class UserInstallation : public ::testing::Test {
 protected:
  void TearDown() override {
    os::OverrideAdministratorAnswer(std::nullopt);
    os::RegistryDeleteKey(os::RegistryRoot::CurrentUser, kKey);
    os::RegistryDeleteKey(os::RegistryRoot::LocalMachine, kKey);
  }
  // The entry of an installation into `folder`, written as this process would.
  void WriteEntry(const std::string& folder) {
    InstallSession session;
    session.settings.titel = "Tool";
    session.settings.version = "1.0";
    session.settings.progExe = "tool.exe";
    session.settings.progLink = "Tool";
    session.settings.guid = "{VELVA-USER-ENTRY}";
    session.installFolder = folder;
    WriteUninstallEntry(session, "Maker", "");
  }
};

TEST_F(UserInstallation, UnelevatedTheDefaultIsTheUsersProgramsFolderAndList) {
  os::OverrideAdministratorAnswer(false);
  const std::string local = os::ShellFolderPath(28);
  ASSERT_FALSE(local.empty());
  const std::string programs = os::SystemFolderPath(os::SystemFolder::ProgramFiles);
  EXPECT_EQ(programs, local + "Programs\\");
  EXPECT_EQ(setup::SpecialFolder(-6), programs);  // the default installation folder's base
  EXPECT_EQ(os::ShellFolderPath(38), programs);
  EXPECT_EQ(os::SystemFolderPath(os::SystemFolder::CommonFiles).rfind(programs, 0), 0u);
  EXPECT_EQ(os::UninstallListRoot(), os::RegistryRoot::CurrentUser);

  WriteEntry(programs + "Drovanix\\Tool\\");
  EXPECT_EQ(os::RegistryGetString(os::RegistryRoot::CurrentUser, kKey, "DisplayName").value_or("<missing>"),
            "Tool  1.0");
  EXPECT_EQ(os::RegistryGetString(os::RegistryRoot::CurrentUser, kKey, "UninstallString").value_or("<missing>"),
            programs + "Drovanix\\Tool\\uninstall.exe");
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, kKey)) << "nothing in the machine's list";
}

TEST_F(UserInstallation, ElevatedTheMachineWideDefaultsStay) {
  os::OverrideAdministratorAnswer(true);
  const std::string programs = os::SystemFolderPath(os::SystemFolder::ProgramFiles);
  EXPECT_NE(programs.find("Program Files"), std::string::npos) << programs;
  EXPECT_EQ(programs.rfind(os::ShellFolderPath(28), 0), std::string::npos) << programs;
  EXPECT_EQ(os::UninstallListRoot(), os::RegistryRoot::LocalMachine);

  WriteEntry(programs + "Drovanix\\Tool\\");
  EXPECT_TRUE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, kKey));
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, kKey));
}

}  // namespace
