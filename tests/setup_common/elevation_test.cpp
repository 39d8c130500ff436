// Elevation through the privileged helper: the password reaches su's
// terminal and nothing else, a wrong one is refused, the helper's writes
// (folders, files, copies) refuse links, and the end of the elevation ends
// them. A stand-in su checks the password like the real one; as root the
// real su runs too.
#include "setup_common/elevation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/setup_common/test_environment.h"

using namespace velva::setup;
namespace os = velva::os;
namespace fs = std::filesystem;
namespace sandbox = velva::setup::testing;

namespace {

// Each test gets its own sandbox and scripted su. TearDown ends the elevation, so a helper started
// by one test never serves the next.
class ElevationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A stand-in for su: asks like su, records how it was started, and runs
    // the command only for the right password.
    record_ = env_.Root() + "/su-started-with";
    // The script writes its arguments one per line, then its whole environment, into record_. This
    // lets tests check that the password never travels by argument or environment. It prompts,
    // reads one line with echo off, and exits 1 on a mismatch. Otherwise it runs its second
    // argument as a shell command, so it depends on the launch putting the helper command there.
    su_ = env_.WriteFile("bin/su",
                         "#!/bin/sh\n"
                         "{ printf '%s\\n' \"$@\"; env; } > '" + record_ + "'\n"
                         "printf 'Password: '\n"
                         "stty -echo; read -r answer; stty echo; echo\n"
                         "if [ \"$answer\" != 'right horse' ]; then\n"
                         "  echo 'su: Authentication failure'; exit 1\n"
                         "fi\n"
                         "exec /bin/sh -c \"$2\"\n");
    // su must be executable for the launch to start it.
    chmod(su_.c_str(), 0755);
  }
  // EndElevation also runs after tests that never began an elevation, and after ones that already
  // ended it.
  void TearDown() override { EndElevation(); }

  // The scripted su replaces the default su program. The ten-second timeout bounds how long
  // BeginElevation waits on it.
  os::HelperLaunch Launch() {
    os::HelperLaunch launch = DefaultHelperLaunch(VELVA_ELEVATION_HELPER);
    launch.suProgram = su_;
    launch.timeoutMs = 10000;
    return launch;
  }

  sandbox::TestEnvironment env_;
  std::string su_, record_;
};

TEST_F(ElevationTest, RightPasswordStartsTheHelperAndNeverAppearsOutsideTheTerminal) {
  std::string password = "right horse";
  EXPECT_EQ(BeginElevation("someone", password, Launch()), os::HelperStart::Accepted);
  EXPECT_TRUE(password.empty());
  EXPECT_TRUE(ElevationActive());
  // The record is su's arguments and environment. The user name and the helper option must reach
  // it, but the password only goes to the terminal prompt.
  std::string started = sandbox::ReadWholeFile(record_);
  EXPECT_NE(started.find("someone"), std::string::npos);
  EXPECT_NE(started.find(kElevationHelperOption), std::string::npos);
  EXPECT_EQ(started.find("right horse"), std::string::npos);

  const std::string folder = env_.Root() + "/sys/opt/Maker/Tool/";
  EXPECT_TRUE(ElevatedEnsureFolder(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  // The 14-byte value holds a NUL, so this checks that writes carry binary bytes whole rather than
  // stopping at the NUL.
  EXPECT_TRUE(ElevatedWriteFile(folder + "a.txt", std::string("bytes\0and more", 14)));
  EXPECT_EQ(sandbox::ReadWholeFile(folder + "a.txt"), std::string("bytes\0and more", 14));
  // Writing to an existing file replaces its whole contents.
  EXPECT_TRUE(ElevatedWriteFile(folder + "a.txt", "replaced"));
  EXPECT_EQ(sandbox::ReadWholeFile(folder + "a.txt"), "replaced");
  const std::string source = env_.WriteFile("tmp/setup/tool.dll", std::string(300000, 'x'));
  EXPECT_TRUE(ElevatedCopyFile(source, folder + "tool.dll"));
  EXPECT_EQ(fs::file_size(folder + "tool.dll"), 300000u);

  // A link where the file goes is refused, and its target stays untouched.
  const std::string outside = env_.WriteFile("home/keep.txt", "keep");
  // A symlink in place of the target file makes the write fail, and the file it points at keeps
  // its text.
  fs::create_symlink(outside, folder + "link.txt");
  EXPECT_FALSE(ElevatedWriteFile(folder + "link.txt", "overwritten"));
  EXPECT_EQ(sandbox::ReadWholeFile(outside), "keep");
  fs::create_symlink(env_.Home(), folder + "linked-folder");
  // A symlink to a folder is not accepted as the folder.
  EXPECT_FALSE(ElevatedEnsureFolder(folder + "linked-folder"));
  // Paths handed to the helper must be absolute.
  EXPECT_FALSE(ElevatedWriteFile("relative.txt", "x"));

  // After the end, writes fail instead of reaching a helper, and nothing is created.
  EndElevation();
  EXPECT_FALSE(ElevationActive());
  EXPECT_FALSE(ElevatedWriteFile(folder + "b.txt", "after the end"));
  EXPECT_FALSE(fs::exists(folder + "b.txt"));
}

TEST_F(ElevationTest, RemovalsStayInsideTheirFolderAndCrossNoLink) {
  std::string password = "right horse";
  ASSERT_EQ(BeginElevation("someone", password, Launch()), os::HelperStart::Accepted);
  const std::string folder = env_.Root() + "/sys/opt/Maker/Tool/";
  env_.WriteFile("sys/opt/Maker/Tool/a.txt", "a");
  env_.WriteFile("sys/opt/Maker/Tool/data/b.txt", "b");
  fs::create_directories(folder + "empty");
  const std::string outside = env_.WriteFile("home/keep.txt", "keep");
  fs::create_symlink(env_.Home(), folder + "linked");

  // File and EmptyFolder remove only their own kind of entry. EmptyFolder fails on a folder that
  // still holds files.
  EXPECT_TRUE(ElevatedRemove(os::HelperRemoval::File, folder, "a.txt"));
  EXPECT_TRUE(ElevatedRemove(os::HelperRemoval::EmptyFolder, folder, "empty"));
  EXPECT_FALSE(ElevatedRemove(os::HelperRemoval::EmptyFolder, folder, "data")) << "not empty";
  // A name that climbs out with ".." is refused, and so is one that passes through a linked
  // folder, even though both reach a real file.
  EXPECT_FALSE(ElevatedRemove(os::HelperRemoval::File, folder, "../../../../home/keep.txt"));
  EXPECT_FALSE(ElevatedRemove(os::HelperRemoval::File, folder, "linked/keep.txt"));
  // Tree removes a folder together with its contents.
  EXPECT_TRUE(ElevatedRemove(os::HelperRemoval::Tree, folder, "data"));
  EXPECT_FALSE(fs::exists(folder + "a.txt"));
  EXPECT_FALSE(fs::exists(folder + "empty"));
  EXPECT_FALSE(fs::exists(folder + "data"));
  // A linked folder goes as the link; what it points at stays.
  EXPECT_TRUE(ElevatedRemove(os::HelperRemoval::Tree, folder, "linked"));
  EXPECT_FALSE(fs::is_symlink(folder + "linked"));
  EXPECT_EQ(sandbox::ReadWholeFile(outside), "keep");
}

TEST_F(ElevationTest, WrongPasswordIsRefused) {
  std::string password = "wrong";
  EXPECT_EQ(BeginElevation("someone", password, Launch()), os::HelperStart::Refused);
  EXPECT_TRUE(password.empty());
  EXPECT_FALSE(ElevationActive());
  // With no helper running, elevated operations fail.
  EXPECT_FALSE(ElevatedEnsureFolder(env_.Root() + "/x/"));
}

TEST_F(ElevationTest, MissingSuFails) {
  os::HelperLaunch launch = Launch();
  launch.suProgram = env_.Root() + "/bin/no-su";
  std::string password = "right horse";
  // A su that cannot be started gives Failed, which is distinct from Refused for a wrong password.
  EXPECT_EQ(BeginElevation("someone", password, launch), os::HelperStart::Failed);
  EXPECT_FALSE(ElevationActive());
}

TEST_F(ElevationTest, TheSystemsSuAsRoot) {
  // su run as root asks no password, so the string passed here does not matter. TearDown ends this
  // elevation like the others.
  if (geteuid() != 0 || !fs::exists("/bin/su")) GTEST_SKIP() << "needs root and su";
  os::HelperLaunch launch = DefaultHelperLaunch(VELVA_ELEVATION_HELPER);
  std::string password = "unused: root is not asked";
  ASSERT_EQ(BeginElevation("root", password, launch), os::HelperStart::Accepted);
  const std::string path = env_.Root() + "/by-root.txt";
  EXPECT_TRUE(ElevatedWriteFile(path, "written by the helper"));
  EXPECT_EQ(sandbox::ReadWholeFile(path), "written by the helper");
}

}  // namespace
