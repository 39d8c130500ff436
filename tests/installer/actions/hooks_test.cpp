// Hook programs and the restart question.
#include <gtest/gtest.h>


#include "installer/actions/hooks.h"
#include "installer/actions/restart.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all);
}

TEST(Hooks, RunInTheSetupFolderWithBothFoldersInTheirEnvironment) {
  Sandbox box;
  box.env.Set("SetupExeDir", "/media/cd/");
  box.env.Set("InstallDir", box.session.installFolder);
  WriteScript(box.Setup("BeforeDV.exe"), "echo \"$SetupExeDir|$InstallDir|$(pwd)\" > seen.txt\nexit 1\n");

  EXPECT_EQ(RunHookAndWait(box.session.setupFolder, kBeforeHook), 1);
  EXPECT_EQ(ReadFile(box.Setup("seen.txt")),
            "/media/cd/|" + box.session.installFolder + "|" + box.env.Root() + "/setup\n");
}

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
  HookProcess copy = hook;  // the wizard keeps its own copy
  EXPECT_TRUE(copy.Running());
  EndWhileHook(hook);
  EXPECT_FALSE(copy.Running());
  EXPECT_FALSE(hook.Started());
}

TEST(PromptRestart, AsksAndReportsARefusal) {
  FakeRequesters ui;
  int requests = 0;
  auto refusing = [&](std::string& why) {
    ++requests;
    why = "not allowed";
    return false;
  };
  PromptRestart(ui, 9, refusing);  // answered No
  EXPECT_EQ(requests, 0);
  ASSERT_EQ(ui.asked.size(), 1u);

  ui.yes = true;
  PromptRestart(ui, 9, refusing);
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(ui.asked.size(), 3u);
  EXPECT_NE(ui.asked[2].find("not allowed"), std::string::npos);

  PromptRestart(ui, 9, [&](std::string&) { return ++requests > 0; });
  EXPECT_EQ(ui.asked.size(), 4u);  // accepted: nothing more to say
}

// The language file has no words for the restart question: it follows the
// texts' language, so a German wizard never ends with an English question.
TEST(PromptRestart, SpeaksTheTextsLanguage) {
  struct Case { int language; const char* question; const char* refusal; };
  const Case cases[] = {
      {7, "Jetzt neu starten?", "konnte nicht neu gestartet werden: nein"},
      {9, "Restart now?", "could not be restarted: nein"},
      {0, "Restart now?", "could not be restarted: nein"},
  };
  for (const Case& c : cases) {
    FakeRequesters ui;
    ui.yes = true;
    PromptRestart(ui, c.language, [](std::string& why) { why = "nein"; return false; });
    ASSERT_EQ(ui.asked.size(), 2u) << c.language;
    EXPECT_NE(ui.asked[0].find(c.question), std::string::npos) << c.language << ": " << ui.asked[0];
    EXPECT_NE(ui.asked[1].find(c.refusal), std::string::npos) << c.language << ": " << ui.asked[1];
  }
}

}  // namespace
