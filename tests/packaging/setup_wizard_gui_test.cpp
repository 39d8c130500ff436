// The delivered velvadeck-setup under X with real clicks: its German wizard
// installs the game (welcome, licence accepted, settings, readme, Install,
// the start box cleared, Finish), then the installed uninstaller's window
// removes it again (OK, then Ready).
#include "tests/support/x_program.h"  // first: gtest before the X headers

#include <filesystem>
#include <string>

#include "setup_common/ini_file.h"
#include "tests/packaging/setup_sandbox.h"

namespace fs = std::filesystem;

namespace {

using velva::testing::XProgram;

TEST(SetupWindows, GermanWizardInstallsAndTheUninstallerWindowRemoves) {
  velva::testing::SetupSandbox box;
  XProgram setup;
  if (!setup.HasDisplay()) GTEST_SKIP() << "no X display";
  const std::string install = box.InstallFolder();
  const std::string data = install + "uninstall.dat";
  ASSERT_TRUE(setup.Start(SETUP_PROGRAM));
  Window wizard = setup.AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(wizard, 0u) << "the wizard did not appear";
  EXPECT_EQ(setup.WindowClass(wizard), "install");
  setup.ClickAt(wizard, 352, 318);  // Weiter: the licence
  setup.ClickAt(wizard, 20, 265);   // accepted
  setup.ClickAt(wizard, 352, 318);  // Weiter: the settings
  setup.ClickAt(wizard, 352, 318);  // Weiter: the readme
  setup.ClickAt(wizard, 352, 318);  // Weiter: the install page
  setup.ClickAt(wizard, 365, 318);  // Installieren
  // The data file names the folder once the installation's last step is done.
  ASSERT_TRUE(XProgram::AwaitCondition(30, [&] {
    velva::setup::IniFile ini;
    return ini.Load(data) && !ini.ReadString("Settings", "ProgDir").empty();
  }));
  XProgram::Pause(1000);
  setup.ClickAt(wizard, 145, 252);  // the game is not started afterwards
  EXPECT_EQ(setup.AwaitExit(20, [&] { setup.ClickAt(wizard, 445, 318); }), 0);  // Fertig

  // The German texts went into the data file for the uninstaller.
  velva::setup::IniFile ini;
  ASSERT_TRUE(ini.Load(data));
  EXPECT_EQ(ini.ReadString("Language", "Cancel"), "Abbrechen");
  EXPECT_TRUE(fs::is_regular_file(install + "Velvadeck.exe"));
  EXPECT_FALSE(fs::exists(install + "velvapyramid.pref")) << "the game was started";

  XProgram uninstall;
  ASSERT_TRUE(uninstall.Start(install + "Uninstall.exe"));
  Window remover = uninstall.AwaitWindow(" Velvadeck");
  ASSERT_NE(remover, 0u) << "the uninstaller's window did not appear";
  EXPECT_EQ(uninstall.WindowClass(remover), "uninstall") << "the class its menu entry names";
  uninstall.ClickAt(remover, 35, 161);  // OK
  EXPECT_EQ(uninstall.AwaitExit(20, [&] { uninstall.ClickAt(remover, 360, 161); }), 0);  // Fertig
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
  EXPECT_FALSE(fs::exists(data));
}

}  // namespace
