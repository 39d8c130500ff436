// Hook programs.
#include <gtest/gtest.h>

#include "installer/actions/hooks.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

// Gives the script the owner's full permissions so it can be started directly; its name may end in
// ".exe" like the hook names it stands in for.
void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all);
}

TEST(Hooks, RunInTheSetupFolderWithBothFoldersInTheirEnvironment) {
  Sandbox box;
  box.env.Set("SetupExeDir", "/media/cd/");
  box.env.Set("InstallDir", box.session.installFolder);
  WriteScript(box.Setup("BeforeDV.exe"), "echo \"$SetupExeDir|$InstallDir|$(pwd)\" > seen.txt\nexit 1\n");

  // RunHookAndWait returns the hook's exit code, 1 here. The script writes seen.txt into its
  // working folder, so finding the file in the setup folder shows where the hook ran.
  EXPECT_EQ(RunHookAndWait(box.session.setupFolder, kBeforeHook), 1);
  EXPECT_EQ(ReadFile(box.Setup("seen.txt")),
            "/media/cd/|" + box.session.installFolder + "|" + box.env.Root() + "/setup\n");
}

// -1 stands for an absent hook. A missing file, an empty file and a file the system cannot start
// all give it, and the while hook is then reported as not started.
TEST(Hooks, AbsentEmptyOrUnstartableHooksCountAsAbsent) {
  Sandbox box;
  EXPECT_EQ(RunHookAndWait(box.session.setupFolder, kAfterHook), -1);
  WriteFile(box.Setup("AfterDV.exe"), "");
  EXPECT_EQ(RunHookAndWait(box.session.setupFolder, kAfterHook), -1);
  WriteFile(box.Setup("AfterDV.exe"), "MZ not a program of this system");
  EXPECT_EQ(RunHookAndWait(box.session.setupFolder, kAfterHook), -1);
  EXPECT_FALSE(StartWhileHook(box.session.setupFolder).Started());
}

TEST(Hooks, TheWhileHookRunsBesideAndIsEndedForcibly) {
  Sandbox box;
  WriteScript(box.Setup("WhileDV.exe"), "exec sleep 30\n");
  HookProcess hook = StartWhileHook(box.session.setupFolder);
  ASSERT_TRUE(hook.Started());
  // The copy refers to the same running process. Ending the hook through one handle makes the
  // other report it no longer running, and the handle that was ended reports not started.
  HookProcess copy = hook;  // the wizard keeps its own copy
  EXPECT_TRUE(copy.Running());
  EndWhileHook(hook);
  EXPECT_FALSE(copy.Running());
  EXPECT_FALSE(hook.Started());
}

}  // namespace
