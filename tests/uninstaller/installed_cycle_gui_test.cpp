// The same cycle with the removal through the uninstaller's window under X:
// real clicks on OK, then on Ready once the removal is done.
#include "tests/support/x_program.h"  // first: gtest before the X headers

#include <string>

#include "tests/uninstaller/installed_cycle.h"

namespace {

using velva::testing::XProgram;

TEST(InstalledCycleWindow, QuietInstallThenRemovalThroughTheWindow) {
  velva::testing::InstalledCycle cycle;
  XProgram uninstall;
  if (!uninstall.HasDisplay()) GTEST_SKIP() << "no X display";
  const std::string setup = cycle.BuildSetupProgram(INSTALL_PROGRAM, UNINSTALL_PROGRAM);
  ASSERT_FALSE(setup.empty()) << cycle.error;
  cycle.RememberSandbox();
  ASSERT_TRUE(cycle.InstallQuietly(setup)) << cycle.error;

  ASSERT_TRUE(uninstall.Start(cycle.InstallFolder() + "Uninstall.exe"));
  Window window = uninstall.AwaitWindow(" Velvadeck");
  ASSERT_NE(window, 0u) << "the uninstaller's window did not appear";
  uninstall.ClickAt(window, 35, 161);  // OK
  EXPECT_EQ(uninstall.AwaitExit(20, [&] { uninstall.ClickAt(window, 360, 161); }), 0);  // Ready
  // The window toolkit keeps its options for every program of the user in
  // ~/.fltk; the uninstaller's window is one of those programs.
  cycle.ExpectAsBefore("+ home/.fltk\n+ home/.fltk/fltk.org\n+ home/.fltk/fltk.org/fltk.prefs\n");
}

}  // namespace
