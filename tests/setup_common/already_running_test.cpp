// The already-running check: a mutex held by another process, and programs
// found by their executable's file name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/os/process.h"
#include "platform/os/file_changes.h"
#include "platform/os/named_mutex.h"
#include "platform/os/user_rights.h"
#include "platform/os/posix/named_mutex_file.h"
#include "setup_common/already_running.h"
#include "tests/setup_common/test_environment.h"

using namespace velva;
using namespace velva::setup;

namespace {

namespace fs = std::filesystem;

// Polls until the check gives the wanted answer or two seconds pass.
template <typename Check>
bool Eventually(Check check, bool wanted) {
  for (int i = 0; i < 200; ++i) {
    if (check() == wanted) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// MutexHeldElsewhere only finds the lock when XDG_RUNTIME_DIR points into the sandbox, so both the
// variable and the folder are set before the first check. The name holds both a backslash and a
// slash, and the path must still land directly in the run folder.
TEST(AlreadyRunning, AMutexHeldByAnotherProcessIsDetected) {
  velva::setup::testing::TestEnvironment env;
  env.Set("XDG_RUNTIME_DIR", env.Root() + "/run");
  fs::create_directories(env.Root() + "/run");
  const std::string name = "Global\\Velva Mutex/1";
  EXPECT_FALSE(MutexHeldElsewhere(name));

  std::string lockFile = os::NamedMutexPath(name);
  ASSERT_EQ(lockFile.rfind(env.Root() + "/run/", 0), 0u) << lockFile;
  // One process that takes the lock and then sleeps holding it.
  os::Process holder;
  os::ProcessCommand holding;
  // The lock file follows the script, so the shell sees it as $0. The shell opens it on descriptor
  // 9 and takes an exclusive flock on that descriptor. It then execs sleep, which inherits
  // descriptor 9 and keeps the lock held for thirty seconds in the same process.
  holding.arguments = {"/bin/sh", "-c", "exec 9>\"$0\" && /usr/bin/flock 9 && exec /bin/sleep 30", lockFile};
  ASSERT_TRUE(holder.Start(holding));
  // The child takes the lock some time after Start returns, so the check is polled rather than
  // made once.
  EXPECT_TRUE(Eventually([&] { return MutexHeldElsewhere(name); }, true));
  // No process has that file name, so the true answer can only come from the held mutex.
  EXPECT_TRUE(ProgramAlreadyRunning(name, "no-such-program.exe"));  // the mutex decides
  // A different name maps to a different lock file, which no one holds.
  EXPECT_FALSE(MutexHeldElsewhere("Global\\Velva Mutex/2"));
  // The lock is released only once the killed process is gone, so the check waits for the answer
  // to turn false.
  holder.Kill();
  EXPECT_TRUE(Eventually([&] { return MutexHeldElsewhere(name); }, false));

  // MutexHeldElsewhere still answers true while this process owns the mutex.
  os::NamedMutex own(name);  // a holder in this process counts as well
  EXPECT_TRUE(own.Owned());
  EXPECT_TRUE(MutexHeldElsewhere(name));
}

// The copy's name differs in case from every name it is looked up by.
TEST(AlreadyRunning, ProgramsAreFoundByFileNameWithoutRegardToCase) {
  velva::setup::testing::TestEnvironment env;
  std::string program = env.Root() + "/Velva Tool.EXE";
  ASSERT_TRUE(os::CopyFileReplacing("/bin/sleep", program));
  EXPECT_FALSE(ProgramIsRunning("velva tool.exe"));
  os::Process running;
  os::ProcessCommand sleeping;
  sleeping.arguments = {program, "30"};
  ASSERT_TRUE(running.Start(sleeping));
  // Only the file name part is compared. The Windows-style folder before it is ignored, even
  // though the process runs from the sandbox.
  EXPECT_TRUE(Eventually([] { return ProgramIsRunning("C:\\Programs\\velva tool.exe"); }, true));
  // An empty mutex name skips the mutex check.
  EXPECT_TRUE(ProgramAlreadyRunning("", "Velva Tool.exe"));  // no mutex: the process list decides
  // The name must match whole: without ".EXE" it does not match.
  EXPECT_FALSE(ProgramIsRunning("velva tool"));
  EXPECT_FALSE(ProgramIsRunning(""));
  running.Kill();
}

// Only the installation's own program file counts, and another user's copy
// of it only when asked for (a machine-wide installation).
TEST(AlreadyRunning, ProgramFilesAreFoundByPathAndUser) {
  velva::setup::testing::TestEnvironment env;
  fs::create_directories(env.Root() + "/a");
  fs::create_directories(env.Root() + "/b");
  const std::string program = env.Root() + "/a/Velvadeck.exe";
  ASSERT_TRUE(os::CopyFileReplacing("/bin/sleep", program));
  ASSERT_TRUE(os::CopyFileReplacing("/bin/sleep", env.Root() + "/b/Velvadeck.exe"));
  fs::create_directory_symlink(env.Root() + "/a", env.Root() + "/link");
  EXPECT_FALSE(ProgramFileIsRunning(program, false));
  os::Process running;
  os::ProcessCommand sleeping;
  sleeping.arguments = {env.Root() + "/b/Velvadeck.exe", "30"};
  ASSERT_TRUE(running.Start(sleeping));
  ASSERT_TRUE(Eventually([] { return ProgramIsRunning("Velvadeck.exe"); }, true));
  // Only the copy in b is running. Even with other users included, a different file with the same
  // name is not the installation's program.
  EXPECT_FALSE(ProgramFileIsRunning(program, true)) << "a copy elsewhere is another installation";
  running.Kill();
  sleeping.arguments = {program, "30"};
  ASSERT_TRUE(running.Start(sleeping));
  // The path goes through the link and back up with "..". It still names the running file in a.
  EXPECT_TRUE(Eventually([&] { return ProgramFileIsRunning(env.Root() + "/link/../a/Velvadeck.exe", false); }, true));
  // A bare file name is not the program's path, so it finds nothing.
  EXPECT_FALSE(ProgramFileIsRunning("Velvadeck.exe", true));
  running.Kill();
  // The next part starts the same program as another user, so this one must be gone first.
  ASSERT_TRUE(Eventually([&] { return ProgramFileIsRunning(program, true); }, false));

  if (!fs::exists("/usr/bin/setpriv") || !os::EffectiveUserIsRoot()) GTEST_SKIP() << "another user needs root";
  // The user with id 65534 must be able to pass through the sandbox and a to execute the program.
  // So group and others get the execute bit on both folders.
  fs::permissions(env.Root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(env.Root() + "/a", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  // setpriv switches the real and effective user and group to 65534 and drops extra groups. It
  // then execs the program, so the running process is the same file owned by another user.
  sleeping.arguments = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program, "30"};
  ASSERT_TRUE(running.Start(sleeping));
  EXPECT_TRUE(Eventually([&] { return ProgramFileIsRunning(program, true); }, true));
  EXPECT_FALSE(ProgramFileIsRunning(program, false)) << "another user's game";
  running.Kill();
}

}  // namespace
