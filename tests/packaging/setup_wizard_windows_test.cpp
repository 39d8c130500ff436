// The delivered velvadeck-setup.exe's German wizard on Windows (under Wine
// in the test run), driven through its controls as a user clicks them:
// welcome, licence accepted, settings, readme, Install, the start box
// cleared, Finish; then the installed uninstaller's window removes it again.
// Cancel on the first page leaves nothing behind. With VELVA_SHOTS naming a
// folder, each page is saved there as a picture.
#include <gtest/gtest.h>

#include "tests/support/win32_program.h"  // before the system's headers (see there)

#include <shlobj.h>

#include <filesystem>
#include <string>

#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "platform/os/utf8_path.h"
#include "setup_common/ini_file.h"

namespace fs = std::filesystem;
namespace os = velva::os;
using velva::testing::KnownFolder;
using velva::testing::WindowsPath;
namespace vt = velva::testing;

namespace {

std::string InstallFolder() { return KnownFolder(FOLDERID_ProgramFiles) + "\\Drovanix\\Velvadeck\\"; }

// A program of ours, started and waited for; its window is found by title.
class Program {
 public:
  bool Start(const std::string& path) {
    os::ProcessCommand command;
    command.arguments = {path};
    return process_.Start(command);
  }
  static HWND AwaitWindow(const std::string& title, double seconds = 30) {
    HWND window = nullptr;
    vt::AwaitCondition(seconds, [&] { return (window = vt::FindProcessWindow(0, title)) != nullptr; });
    return window;
  }
  // The exit code once it ended within `seconds`; -1 when it did not.
  int AwaitExit(double seconds) {
    return process_.Wait(int(seconds * 1000)) && process_.End().exited ? process_.End().exitCode : -1;
  }

 private:
  os::Process process_;
};

void Shot(HWND window, const std::string& name) {
  const std::string folder = os::EnvironmentText("VELVA_SHOTS");
  if (!folder.empty()) vt::SaveWindowPicture(window, folder + "\\" + name + ".png");
}

// Clicks Weiter (or another button at the same row) and lets the page show.
void Click(HWND window, int x, int y, const std::string& shot = "") {
  vt::ClickInside(window, x, y);
  if (!shot.empty()) Shot(window, shot);
}

TEST(WindowsSetupWizard, CancelOnTheWelcomePageLeavesNothingBehind) {
  const std::string install = InstallFolder();
  ASSERT_FALSE(fs::exists(os::Utf8Path(install)));
  Program setup;
  ASSERT_TRUE(setup.Start(WindowsPath(SETUP_PROGRAM)));
  HWND wizard = Program::AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(wizard, nullptr) << "the wizard did not appear";
  Click(wizard, 440, 318);  // Abbrechen
  EXPECT_EQ(setup.AwaitExit(20), 1);
  EXPECT_FALSE(fs::exists(os::Utf8Path(install)));
  EXPECT_FALSE(fs::exists(os::Utf8Path(KnownFolder(FOLDERID_Desktop) + "\\Velvadeck.lnk")));
}

TEST(WindowsSetupWizard, GermanWizardInstallsAndTheUninstallerWindowRemoves) {
  const std::string install = InstallFolder();
  ASSERT_FALSE(fs::exists(os::Utf8Path(install))) << "left over from an earlier run";
  Program setup;
  ASSERT_TRUE(setup.Start(WindowsPath(SETUP_PROGRAM)));
  HWND wizard = Program::AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(wizard, nullptr) << "the wizard did not appear";
  Sleep(500);
  Shot(wizard, "setup_1_welcome");
  Click(wizard, 352, 318, "setup_2_licence");       // Weiter: the licence
  Click(wizard, 20, 265, "setup_3_licence_accepted");  // accepted
  Click(wizard, 352, 318, "setup_4_settings");      // Weiter: the settings
  Click(wizard, 352, 318, "setup_5_readme");        // Weiter: the readme
  Click(wizard, 352, 318, "setup_6_install");       // Weiter: the install page
  Click(wizard, 365, 318);                          // Installieren
  const std::string data = install + "uninstall.dat";
  ASSERT_TRUE(vt::AwaitCondition(60, [&] {
    velva::setup::IniFile ini;
    return ini.Load(data) && !ini.ReadString("Settings", "ProgDir").empty();
  })) << "the installation did not finish";
  Sleep(1000);
  Shot(wizard, "setup_7_finish");
  Click(wizard, 145, 252);  // the game is not started afterwards
  Click(wizard, 445, 318);  // Fertig
  EXPECT_EQ(setup.AwaitExit(30), 0);
  EXPECT_TRUE(fs::is_regular_file(os::Utf8Path(install + "Velvadeck.exe")));
  EXPECT_FALSE(fs::exists(os::Utf8Path(install + "velvapyramid.pref"))) << "the game was started";

  Program uninstall;
  ASSERT_TRUE(uninstall.Start(install + "Uninstall.exe"));
  HWND remover = Program::AwaitWindow(" Velvadeck");
  ASSERT_NE(remover, nullptr) << "the uninstaller's window did not appear";
  Sleep(300);
  Shot(remover, "uninstall_1_offer");
  Click(remover, 35, 161);  // OK
  ASSERT_TRUE(vt::AwaitCondition(30, [&] { return !fs::exists(os::Utf8Path(install + "Velvadeck.exe")); }));
  Sleep(500);
  Shot(remover, "uninstall_2_done");
  Click(remover, 360, 161);  // Fertig
  EXPECT_EQ(uninstall.AwaitExit(30), 0);
  EXPECT_TRUE(vt::AwaitCondition(20, [&] { return !fs::exists(os::Utf8Path(install + "Uninstall.exe")); }));
}

}  // namespace
