// The delivered velvadeck-setup under X with real clicks: its German wizard
// installs the game (welcome, licence accepted, settings, readme, Install,
// the start box cleared, Finish), then the installed uninstaller's window
// removes it again (OK, then Ready).
#include <gtest/gtest.h>  // before the X headers, whose macros it would meet

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "setup_common/ini_file.h"
#include "tests/packaging/setup_sandbox.h"
#include "tests/support/x_clicks.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class SetupWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    if (!display_) GTEST_SKIP() << "no X display";
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (display_) XCloseDisplay(display_);
  }

  void Start(const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ), 0);
  }

  Window AwaitWindow(const std::string& title) {
    for (int i = 0; i < 200; ++i) {
      if (Window w = velva::testing::FindWindowNamed(display_, title)) {
        Sleep(300);  // mapped; let it draw
        return w;
      }
      Sleep(50);
    }
    return 0;
  }

  void ClickAt(Window w, int x, int y) {
    velva::testing::Click(display_, w, x, y);
    Sleep(250);
  }

  // True once `done` holds, within `seconds`.
  static bool AwaitCondition(int seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (done()) return true;
      Sleep(100);
    }
    return false;
  }

  // The exit code once the program ended within `seconds`, else -1.
  int AwaitExit(int seconds, const std::function<void()>& meanwhile) {
    int code = -1;
    AwaitCondition(seconds, [&] {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) != pid_) {
        meanwhile();
        return false;
      }
      pid_ = -1;
      code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    });
    return code;
  }

  velva::testing::SetupSandbox box_;
  Display* display_ = nullptr;
  pid_t pid_ = -1;
};

TEST_F(SetupWindows, GermanWizardInstallsAndTheUninstallerWindowRemoves) {
  const std::string install = box_.InstallFolder();
  const std::string data = install + "uninstall.dat";
  Start(SETUP_PROGRAM);
  Window wizard = AwaitWindow(" Velvadeck 0.15");
  ASSERT_NE(wizard, 0u) << "the wizard did not appear";
  ClickAt(wizard, 352, 318);  // Weiter: the licence
  ClickAt(wizard, 20, 265);   // accepted
  ClickAt(wizard, 352, 318);  // Weiter: the settings
  ClickAt(wizard, 352, 318);  // Weiter: the readme
  ClickAt(wizard, 352, 318);  // Weiter: the install page
  ClickAt(wizard, 365, 318);  // Installieren
  // The data file names the folder once the installation's last step is done.
  ASSERT_TRUE(AwaitCondition(30, [&] {
    velva::setup::IniFile ini;
    return ini.Load(data) && !ini.ReadString("Settings", "ProgDir").empty();
  }));
  Sleep(1000);
  ClickAt(wizard, 145, 252);  // the game is not started afterwards
  EXPECT_EQ(AwaitExit(20, [&] { velva::testing::Click(display_, wizard, 445, 318); }), 0);  // Fertig

  // The German texts went into the data file for the uninstaller.
  velva::setup::IniFile ini;
  ASSERT_TRUE(ini.Load(data));
  EXPECT_EQ(ini.ReadString("Language", "Cancel"), "Abbrechen");
  EXPECT_TRUE(fs::is_regular_file(install + "Velvadeck.exe"));
  EXPECT_FALSE(fs::exists(install + "velvapyramid.pref")) << "the game was started";

  Start(install + "Uninstall.exe");
  Window remover = AwaitWindow(" Velvadeck");
  ASSERT_NE(remover, 0u) << "the uninstaller's window did not appear";
  ClickAt(remover, 35, 161);  // OK
  EXPECT_EQ(AwaitExit(20, [&] { velva::testing::Click(display_, remover, 360, 161); }), 0);  // Fertig
  EXPECT_FALSE(fs::exists(install + "Velvadeck.exe"));
  EXPECT_FALSE(fs::exists(data));
}

}  // namespace
