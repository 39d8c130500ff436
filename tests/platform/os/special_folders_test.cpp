/*
 * Checks how special-folder lookups map onto locations inside a TestEnvironment sandbox, where
 * each returned folder ends in a slash. Numeric shell folder codes resolve under the sandbox home,
 * its system root or its program folder. A user-dirs.dirs file can move single folders, and
 * relative XDG values are ignored. Environment overrides such as DROVANIX_SYSROOT and TMPDIR are
 * tidied before use. The program, system and settings folders switch from system-wide paths to
 * per-user ones when the effective user changes.
 */
#include "platform/os/posix/xdg_folders.h"
#include "platform/os/special_folders.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/setup_common/test_environment.h"

using namespace velva::os;
using namespace velva::setup::testing;

namespace {

// Each known code gives an absolute folder with a trailing slash, and an unknown code gives an
// empty string rather than a guess.
TEST(SpecialFolders, ShellFoldersFollowTheXdgLocations) {
  TestEnvironment env;
  const std::string home = env.Home(), sys = env.SysRoot();
  const struct {
    int code;
    std::string expected;
  } cases[] = {
      {0, home + "/Desktop/"},
      {2, home + "/.local/share/applications/"},
      {5, home + "/Documents/"},
      {7, home + "/.config/autostart/"},
      {20, home + "/.local/share/fonts/"},
      {23, sys + "/usr/local/share/applications/"},
      {26, home + "/.local/share/"},
      {43, env.ProgramFiles() + "common/"},
      {9999, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellFolderPath(c.code), c.expected) << "code " << c.code;
}

TEST(SpecialFolders, UserDirsFileMovesDesktopAndDocuments) {
  TestEnvironment env;
  // Only the desktop and documents entries take effect: one is written relative to $HOME and one
  // is absolute, while the relative music entry is ignored, so code 13 falls back to the default
  // under home.
  env.WriteFile("home/.config/user-dirs.dirs",
                "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                "XDG_DOCUMENTS_DIR=\"/data/docs\"\nXDG_MUSIC_DIR=\"relative/ignored\"\n");
  EXPECT_EQ(ShellFolderPath(0), env.Home() + "/Schreibtisch/");
  EXPECT_EQ(ShellFolderPath(5), "/data/docs/");
  EXPECT_EQ(ShellFolderPath(13), env.Home() + "/Music/");
}

TEST(SpecialFolders, RelativeXdgVariablesAreIgnoredTmpdirAndSysrootAreTidied) {
  TestEnvironment env;
  env.Set("XDG_DATA_HOME", "relative/share");
  EXPECT_EQ(XdgDataHome(), env.Home() + "/.local/share");
  // The doubled trailing slash is dropped, so the prefix can be joined with absolute paths without
  // producing "//".
  env.Set("DROVANIX_SYSROOT", env.SysRoot() + "//");
  EXPECT_EQ(SystemRootPrefix(), env.SysRoot());
  env.Set("TMPDIR", env.Root() + "/tmp");
  EXPECT_EQ(SystemFolderPath(SystemFolder::Temp), env.Root() + "/tmp/");
  env.Unset("TMPDIR");
  // With TMPDIR unset, the temporary folder falls back to "/tmp/".
  EXPECT_EQ(SystemFolderPath(SystemFolder::Temp), "/tmp/");
}

TEST(SpecialFolders, ProgramFilesDependOnTheUser) {
  TestEnvironment env;
  if (geteuid() != 0) GTEST_SKIP() << "changes its effective user: needs root";
  EXPECT_EQ(SystemFolderPath(SystemFolder::ProgramFiles), env.SysRoot() + "/opt/");
  EXPECT_EQ(SystemFolderPath(SystemFolder::System), env.SysRoot() + "/usr/local/lib/");
  EXPECT_EQ(SystemFolderPath(SystemFolder::Windows), env.SysRoot() + "/etc/");
  // The effective user changes only in a forked child, so the test process keeps its rights; the
  // child reports through its exit status because its expectations would never reach the parent's
  // results.
  pid_t child = fork();
  if (child == 0) {
    bool ok = seteuid(65534) == 0 &&
              SystemFolderPath(SystemFolder::ProgramFiles) == env.Home() + "/.local/opt/" &&
              SystemFolderPath(SystemFolder::Windows) == env.Home() + "/.config/" &&
              SystemFolderPath(SystemFolder::System) == env.Home() + "/.local/lib/";
    // _exit ends the child without running the parent's exit handlers or test teardown a second
    // time.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SpecialFolders, CurrentFolderEndsInSlash) {
  std::string current = SystemFolderPath(SystemFolder::Current);
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.back(), '/');
  // The root folder is already "/", so it gets no extra slash, while any other current folder gets
  // one appended.
  EXPECT_EQ(current, std::filesystem::current_path().string() + (current == "/" ? "" : "/"));
}

}  // namespace
