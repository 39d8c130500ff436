// install /Q of a package with every kind of action, then the installed
// uninstaller with /Q: afterwards the sandbox is as before, apart from what
// the removal keeps on purpose.
#include <gtest/gtest.h>

#include <string>

#include "tests/uninstaller/installed_cycle.h"

namespace {

TEST(InstalledCycle, QuietInstallThenQuietRemoval) {
  velva::testing::InstalledCycle cycle;
  const std::string setup = cycle.BuildSetupProgram(INSTALL_PROGRAM, UNINSTALL_PROGRAM);
  ASSERT_FALSE(setup.empty()) << cycle.error;
  cycle.RememberSandbox();
  ASSERT_TRUE(cycle.InstallQuietly(setup)) << cycle.error;
  ASSERT_EQ(cycle.Run("'" + cycle.InstallFolder() + "Uninstall.exe' /Q"), 0) << cycle.error;
  EXPECT_EQ(cycle.error, "");
  cycle.ExpectAsBefore();
}

}  // namespace
