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
#include <iostream>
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
  const std::string& StartError() const { return process_.StartError(); }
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

// The wizard's and the uninstaller window's controls, by their numbers.
enum WizardControl { kNext = 6, kCancel = 7, kInstall = 8, kFinish = 9, kReadmePanel = 10, kAccept = 14,
                     kSettingsPanel = 16, kRunBox = 36 };
enum UninstallControl { kOk = 5, kReady = 7 };

// Clicks control `id` once it is shown, after `shown` (a control of the page
// the click is for) is, and pictures the window with the click's outcome.
void Press(HWND window, int shown, int id, const std::string& shot = "") {
  ASSERT_TRUE(vt::AwaitCondition(20, [&] { return vt::ShownControl(window, shown) != nullptr; }))
      << "control " << shown << " did not appear";
  ASSERT_TRUE(vt::ClickControl(window, id)) << "control " << id << " did not appear";
  if (!shot.empty()) Shot(window, shot);
}

TEST(WindowsSetupWizard, CancelOnTheWelcomePageLeavesNothingBehind) {
  const std::string install = InstallFolder();
  ASSERT_FALSE(fs::exists(os::Utf8Path(install)));
  Program setup;
  ASSERT_TRUE(setup.Start(WindowsPath(SETUP_PROGRAM))) << setup.StartError();
  HWND wizard = Program::AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(wizard, nullptr) << "the wizard did not appear";
  ASSERT_TRUE(vt::ClickControl(wizard, kCancel));
  EXPECT_EQ(setup.AwaitExit(20), 1);
  EXPECT_FALSE(fs::exists(os::Utf8Path(install)));
  EXPECT_FALSE(fs::exists(os::Utf8Path(KnownFolder(FOLDERID_Desktop) + "\\Velvadeck.lnk")));
}

TEST(WindowsSetupWizard, GermanWizardInstallsAndTheUninstallerWindowRemoves) {
  const std::string install = InstallFolder();
  ASSERT_FALSE(fs::exists(os::Utf8Path(install))) << "left over from an earlier run";
  Program setup;
  ASSERT_TRUE(setup.Start(WindowsPath(SETUP_PROGRAM))) << setup.StartError();
  HWND wizard = Program::AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(wizard, nullptr) << "the wizard did not appear";
  Sleep(500);
  Shot(wizard, "setup_1_welcome");
  Press(wizard, kNext, kNext, "setup_2_licence");                     // the licence
  Press(wizard, kAccept, kAccept, "setup_3_licence_accepted");        // accepted
  Press(wizard, kAccept, kNext, "setup_4_settings");                  // the settings
  Press(wizard, kSettingsPanel, kNext, "setup_5_readme");             // the readme
  Press(wizard, kReadmePanel, kNext, "setup_6_install");              // the install page
  Press(wizard, kInstall, kInstall);                                  // Installieren
  const std::string data = install + "uninstall.dat";
  ASSERT_TRUE(vt::AwaitCondition(60, [&] {
    velva::setup::IniFile ini;
    return ini.Load(data) && !ini.ReadString("Settings", "ProgDir").empty();
  })) << "the installation did not finish";
  HWND runBox = nullptr;
  ASSERT_TRUE(vt::AwaitCondition(30, [&] { return (runBox = vt::ShownControl(wizard, kRunBox)) != nullptr; }));
  Sleep(500);
  Shot(wizard, "setup_7_finish");
  Press(wizard, kRunBox, kRunBox);  // the game is not started afterwards
  ASSERT_EQ(SendMessageW(runBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Press(wizard, kFinish, kFinish);
  EXPECT_EQ(setup.AwaitExit(30), 0);
  EXPECT_TRUE(fs::is_regular_file(os::Utf8Path(install + "Velvadeck.exe")));
  EXPECT_FALSE(fs::exists(os::Utf8Path(install + "velvapyramid.pref"))) << "the game was started";

  // Under Wine a program that was just written by a process that just ended
  // has once refused to start (unseen since); the reason is printed when a
  // start is tried again.
  Program uninstall;
  ASSERT_TRUE(vt::AwaitCondition(10, [&] {
    if (uninstall.Start(install + "Uninstall.exe")) return true;
    std::cerr << "Uninstall.exe did not start: " << uninstall.StartError() << "\n";
    return false;
  }));
  HWND remover = Program::AwaitWindow(" Velvadeck");
  ASSERT_NE(remover, nullptr) << "the uninstaller's window did not appear";
  Sleep(300);
  Shot(remover, "uninstall_1_offer");
  Press(remover, kOk, kOk);
  ASSERT_TRUE(vt::AwaitCondition(30, [&] { return !fs::exists(os::Utf8Path(install + "Velvadeck.exe")); }));
  Sleep(500);
  Shot(remover, "uninstall_2_done");
  Press(remover, kReady, kReady);
  EXPECT_EQ(uninstall.AwaitExit(30), 0);
  EXPECT_TRUE(vt::AwaitCondition(20, [&] { return !fs::exists(os::Utf8Path(install + "Uninstall.exe")); }));
}

}  // namespace
