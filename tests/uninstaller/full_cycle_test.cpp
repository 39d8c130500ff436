// A whole cycle on one sandbox: the installer's part played by a fixture
// (program files from the package, the data file the builder and the
// installer write, shortcuts, a start-menu folder, a copied file, registry
// and INI values, the uninstall entry), then the real "uninstall /Q" under
// the name the package gives it. Afterwards the sandbox is as before, apart
// from what the removal keeps on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "installer/uninstall_data/first_uninstall_data.h"
#include "installer/uninstall_data/uninstall_data_writer.h"
#include "platform/os/registry_store.h"
#include "setup_common/ini_file.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/sandbox_listing.h"

using namespace velva::installer;
using velva::setup::testing::ReadWholeFile;
using velva::setup::testing::TestEnvironment;
using velva::testing::ListSandbox;
using velva::testing::SandboxDifference;
namespace os = velva::os;
namespace fs = std::filesystem;

namespace {

constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velvadeck";

class FullCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    install = env.ProgramFiles() + "Velvadeck/";
    installRel = install.substr(env.Root().size() + 1);
    env.MakeDesktopFolders();
    before = Listing();
  }

  // The sandbox without the registry store's files (checked through the store).
  std::map<std::string, std::string> Listing() {
    std::map<std::string, std::string> listing = ListSandbox(env.Root());
    std::erase_if(listing, [](const auto& entry) { return entry.first.find("drovanix") != std::string::npos; });
    return listing;
  }

  // What "setup.pck" brings and the builder lists, then what a silent
  // installation with every kind of user task adds.
  void Install() {
    env.WriteFile(installRel + "Velvadeck.exe", "game");
    env.WriteFile(installRel + "data/cards.bin", "cards");
    fs::copy_file(std::string(VELVA_BINARY_DIR) + "/uninstaller/uninstall", install + "Uninstall.exe");
    FirstUninstallData first;
    first.toolVersion = "1.0";
    first.progName = "Velvadeck";
    first.version = "0.15";
    ASSERT_TRUE(ListInstalledItems(install, first.files, first.dirs));
    env.WriteFile(installRel + "uninstall.dat", FormatFirstUninstallData(first));

    UninstallDataInput input;
    input.installFolder = install;
    input.progExe = "Velvadeck.exe";
    for (int slot = 1; slot <= kInstallerTextCount; ++slot)
      input.texts[slot] = DefaultInstallerText(slot, "Velvadeck", "0.15");
    // Silent mode makes the desktop shortcut but does not record it.
    env.WriteFile("home/Desktop/Velvadeck.desktop", "[Desktop Entry]\n");
    const std::string menu = env.Home() + "/.local/share/applications/Velvadeck/";
    env.WriteFile("home/.local/share/applications/Velvadeck/Velvadeck.desktop", "[Desktop Entry]\n");
    input.startMenuFolder = menu;
    env.WriteFile("home/.config/autostart/Velvadeck Tray.desktop", "[Desktop Entry]\n");
    env.WriteFile("home/Documents/Velvadeck-readme.txt", "copied");
    os::RegistrySetString(os::RegistryRoot::CurrentUser, "Software\\Velvadeck", "Theme", "green");
    velva::setup::WriteIniString(install + "settings.ini", "Game", "Language", "7");  // type 8: no record
    input.removalRecords = {"4|" + env.Home() + "/.config/autostart/Velvadeck Tray.desktop",
                            "5|" + env.Home() + "/Documents/Velvadeck-readme.txt",
                            "6|2147483649|Software\\Velvadeck|Theme"};
    os::RegistrySetString(os::RegistryRoot::LocalMachine, kUninstallKey, "DisplayName", "Velvadeck  0.15");
    os::RegistrySetString(os::RegistryRoot::LocalMachine, kUninstallKey, "UninstallString",
                          install + "uninstall.exe");
    ASSERT_TRUE(WriteUninstallDataFile(input));
  }

  int RunQuiet(const std::string& program) {
    std::string command = "'" + program + "' /Q 2>'" + env.Root() + "/errors.txt'";
    int status = std::system(command.c_str());
    errors = ReadWholeFile(env.Root() + "/errors.txt");
    fs::remove(env.Root() + "/errors.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TestEnvironment env;
  std::string install, installRel, errors;
  std::map<std::string, std::string> before;
};

// A helper program of the package: notes where it ran, ends with `code`.
void WriteHelper(TestEnvironment& env, const std::string& relative, int code) {
  const std::string path = env.WriteFile(relative, "#!/bin/sh\npwd > \"" + env.Root() + "/helper-ran.txt\"\nexit " +
                                                        std::to_string(code) + "\n");
  fs::permissions(path, fs::perms::owner_all);
}

TEST_F(FullCycle, QuietRemovalLeavesOnlyWhatIsKeptOnPurpose) {
  Install();
  WriteHelper(env, installRel + "Uninstall2.exe", 0);
  ASSERT_EQ(RunQuiet(install + "Uninstall.exe"), 0) << errors;
  EXPECT_EQ(errors, "");
  // Kept: the unrecorded desktop shortcut of a silent installation, and the
  // INI file a task wrote into the folder (not a program file), with it the
  // folder; the note of the package's helper program names that folder.
  EXPECT_EQ(SandboxDifference(before, Listing()),
            "+ helper-ran.txt\n+ home/Desktop/Velvadeck.desktop\n+ " + installRel.substr(0, installRel.size() - 1) +
                "\n+ " + installRel + "settings.ini\n");
  EXPECT_EQ(ReadWholeFile(env.Root() + "/helper-ran.txt"), install.substr(0, install.size() - 1) + "\n");
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, "Software\\Velvadeck"));
  EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, kUninstallKey));
}

TEST_F(FullCycle, QuietFailuresSayWhyOnStandardError) {
  fs::create_directories(install);
  fs::copy_file(std::string(VELVA_BINARY_DIR) + "/uninstaller/uninstall", install + "uninstall");
  EXPECT_EQ(RunQuiet(install + "uninstall"), 1);
  EXPECT_EQ(errors, "uninstall: Drovanix - Error: Could not find 'uninstall.dat': " + install + "uninstall.dat\n");

  env.WriteFile(installRel + "uninstall.dat", "[Settings]\nProgExe = Velvadeck.exe\n[Files]\nF1 = Velvadeck.exe\n");
  EXPECT_EQ(RunQuiet(install + "uninstall"), 1);
  EXPECT_EQ(errors, "uninstall: Uninstall Program: Uninstalling program not possible.\n");
  EXPECT_TRUE(fs::exists(install + "uninstall.dat")) << "no final clean-up after a failure";

  WriteHelper(env, installRel + "Uninstall1.exe", 1);
  env.WriteFile(installRel + "Velvadeck.exe", "game");
  EXPECT_EQ(RunQuiet(install + "uninstall"), 1);
  EXPECT_EQ(errors, "uninstall: Uninstall1.exe ended the removal\n");
  EXPECT_TRUE(fs::exists(install + "Velvadeck.exe"));
  fs::remove(install + "Uninstall1.exe");

  env.WriteFile(installRel + "uninstall.dat", std::string("[Settings]\0", 12));
  EXPECT_EQ(RunQuiet(install + "uninstall"), 1);
  EXPECT_NE(errors.find("'uninstall.dat' is damaged (the file is not text); nothing was removed"),
            std::string::npos) << errors;
}

}  // namespace
