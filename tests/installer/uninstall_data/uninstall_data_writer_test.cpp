// The installer's groups in "uninstall.dat": exact text on top of the
// package's file, the edge cases of silent and task-less installations, and
// what the uninstaller reads back.
#include "installer/uninstall_data/uninstall_data_writer.h"

#include <gtest/gtest.h>

#include "installer/uninstall_data/first_uninstall_data.h"
#include "tests/setup_common/test_environment.h"
#include "uninstaller/link_extension.h"
#include "uninstaller/removal_data.h"

using namespace velva::installer;
using velva::setup::IniFile;
using velva::setup::testing::Native;
using velva::setup::testing::ReadWholeFile;
using velva::setup::testing::TestEnvironment;

namespace {

// Shortcuts carry this system's extension (".lnk" on Windows).
const std::string kLink = velva::uninstaller::kLinkExtension;

// Text slots run from 1 to kInstallerTextCount. Slot 10 gets surrounding spaces, and the expected
// Help shortcut below shows them trimmed to "Hilfe".
UninstallDataInput DeliveredInput() {
  UninstallDataInput input;
  input.installFolder = "/opt/Velvadeck/";
  input.progExe = "Velvadeck.exe";
  input.progLink = "Velvadeck";
  input.startMenuFolder = "/home/u/.local/share/applications/Velvadeck/";
  input.desktopShortcut = "/home/u/Desktop/Velvadeck.desktop";
  for (int slot = 1; slot <= kInstallerTextCount; ++slot)
    input.texts[slot] = DefaultInstallerText(slot, "Velvadeck", "0.15");
  input.texts[10] = "  Hilfe ";
  return input;
}

// The same first uninstall.dat the package builder delivers; the installer groups are added on top
// of it.
std::string PackageFile() {
  FirstUninstallData first;
  first.toolVersion = "1.0";
  first.progName = "Velvadeck";
  first.version = "0.15";
  first.files = {"Velvadeck.exe"};
  return FormatFirstUninstallData(first);
}

// The installer fields go after the package's own [Settings] fields, and [Files] stays as it is.
// New groups follow: [Language], then [StartMenu], then [UserTask], whose Number counts the
// removal records given as Task1, Task2.
TEST(UninstallDataWriter, AddsTheInstallerGroupsToThePackageFile) {
  UninstallDataInput input = DeliveredInput();
  input.removalRecords = {"5|/opt/Velvadeck/extra.txt", "6|2147483649|Software\\Foo|Bar"};
  IniFile data;
  ASSERT_TRUE(data.Parse(PackageFile()));
  // startMenuExe is empty here, so AddExe is the start-menu folder followed by the bare link
  // extension.
  AddInstallerGroups(data, input);
  EXPECT_EQ(data.Serialize(),
            "; Uninstall data written by dvpack 1.0\r\n"
            "; The installer adds its own groups when it installs.\r\n"
            "[Settings]\r\nProgName = Velvadeck\r\nVersion = 0.15\r\nNoDelAll = 0\r\nMutexString = \r\n"
            "Script = 0\r\nProgDir = /opt/Velvadeck/\r\nProgExe = Velvadeck.exe\r\nGUID = \r\n"
            "ProgLink = Velvadeck\r\nStartMenu = /home/u/.local/share/applications/Velvadeck/\r\n"
            "DesktopIcon = /home/u/Desktop/Velvadeck.desktop\r\nLoginAdmin = 0\r\n"
            "[Files]\r\nF0001 = Velvadeck.exe\r\n"
            "[Language]\r\nTitel = uninstall Program\r\n"
            "Msg = Program files And registry entries will be removed.\r\nVersion = Version\r\n"
            "UninstInfo = Remove the following Program from your computer:\r\n"
            "DelAll = Delete all(!) files in the directory (including user files).\r\n"
            "Error = Uninstalling Program Not possible.\r\nStatus = Uninstalling completed.\r\n"
            "Mutex = Close Program 'Velvadeck' first!|Then press OK!\r\nLogon = Login as administrator\r\n"
            "User = Username:\r\nPassword = Password:\r\nRQ_Titel = Error - Login\r\nRQ_Msg = Login failed.\r\n"
            "OK = OK\r\nCancel = Cancel\r\nReady = Ready\r\nLogin = Login\r\n"
            "[StartMenu]\r\nProgram = /home/u/.local/share/applications/Velvadeck/Velvadeck" + kLink + "\r\n"
            "AddExe = /home/u/.local/share/applications/Velvadeck/" + kLink + "\r\n"
            "Help = /home/u/.local/share/applications/Velvadeck/Hilfe" + kLink + "\r\n"
            "Homepage = /home/u/.local/share/applications/Velvadeck/Homepage" + kLink + "\r\n"
            "Uninstall = /home/u/.local/share/applications/Velvadeck/Uninstall" + kLink + "\r\n"
            "[UserTask]\r\nNumber = 2\r\nTask1 = 5|/opt/Velvadeck/extra.txt\r\n"
            "Task2 = 6|2147483649|Software\\Foo|Bar\r\n");
}

// An empty progLink is filled from ProgExe. With no start-menu folder the shortcuts are bare
// names, and "bin\\tool.exe" gives "tool".
TEST(UninstallDataWriter, SilentTaskLessInstallationWithoutProgLink) {
  TestEnvironment env;
  UninstallDataInput input = DeliveredInput();
  input.installFolder = env.Root() + Native("/opt/Velvadeck/");
  input.progLink = "";
  input.desktopShortcut = "";  // silent installations make no desktop shortcut
  input.startMenuFolder = "";
  input.startMenuExe = "bin\\tool.exe";
  input.loginAdmin = true;
  // The writer starts from the package's uninstall.dat already in the install folder, so it is
  // written first.
  env.WriteFile("opt/Velvadeck/uninstall.dat", PackageFile());
  ASSERT_TRUE(WriteUninstallDataFile(input));

  const std::string text = ReadWholeFile(input.installFolder + "uninstall.dat");
  EXPECT_NE(text.find("ProgLink = Velvadeck\r\n"), std::string::npos);
  EXPECT_NE(text.find("DesktopIcon = \r\nLoginAdmin = 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("[StartMenu]\r\nProgram = Velvadeck" + kLink + "\r\nAddExe = tool" + kLink + "\r\n"),
            std::string::npos) << "bare names without a start-menu folder";
  // No removal records still write the group, with Number = 0 and no task lines.
  EXPECT_NE(text.find("[UserTask]\r\nNumber = 0\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Task1"), std::string::npos);
  EXPECT_EQ(FilledProgLink("", "Velvadeck.exe"), "Velvadeck");
  // FilledProgLink cuts at the first dot, so "game.tar.exe" becomes "game". A given link name is
  // used as it is.
  EXPECT_EQ(FilledProgLink("", "game.tar.exe"), "game");
  EXPECT_EQ(FilledProgLink("Mine", "Velvadeck.exe"), "Mine");

  // A relative install folder is refused.
  input.installFolder = "relative/";
  EXPECT_FALSE(WriteUninstallDataFile(input));
}

// Round trip through the uninstaller's own loader, with a non-ASCII install folder.
TEST(UninstallDataWriter, TheUninstallerReadsBackWhatWasWritten) {
  TestEnvironment env;
  UninstallDataInput input = DeliveredInput();
  input.installFolder = env.Root() + Native("/opt/V\xC3\xA4lvadeck/");
  input.guid = "{0A1B}";
  input.texts[70] = "Programm entfernen";
  input.texts[41] = "Erst '$Titel' schlie\xC3\x9f" "en!";
  input.removalRecords = {"0|/home/u/Desktop/Tool.desktop", "10|vdk|Velvadeck.exe"};
  env.WriteFile("opt/V\xC3\xA4lvadeck/uninstall.dat", PackageFile());
  ASSERT_TRUE(WriteUninstallDataFile(input));

  velva::uninstaller::RemovalData data;
  ASSERT_EQ(velva::uninstaller::LoadRemovalData(input.installFolder + "uninstall.dat", data).status,
            velva::uninstaller::DataStatus::Ok);
  EXPECT_EQ(data.progDir, input.installFolder);
  EXPECT_EQ(data.guid, "{0A1B}");
  EXPECT_EQ(data.files, (std::vector<std::string>{"Velvadeck.exe"}));
  EXPECT_EQ(data.records, input.removalRecords);
  EXPECT_EQ(data.startMenuLinks[0], input.startMenuFolder + "Velvadeck" + kLink);
  EXPECT_EQ(data.texts[velva::uninstaller::kTitle], "Programm entfernen");
  // '$Titel' is replaced by the program name, and the second part "|Then press OK!" is still
  // attached.
  EXPECT_EQ(data.texts[velva::uninstaller::kRunning], "Erst 'Velvadeck' schlie\xC3\x9f" "en!|Then press OK!");
}

}  // namespace
