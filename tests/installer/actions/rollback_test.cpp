// Roll-back: an installation that does not complete leaves files, menu,
// registry store and associations exactly as they were.
#include <gtest/gtest.h>

#include <csignal>

#include "installer/actions/associations.h"
#include "installer/actions/installation_step.h"
#include "installer/actions/program_files.h"
#include "installer/actions/shortcuts.h"
#include "installer/actions/uninstall_entry.h"
#include "installer/actions/user_tasks.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

// Everything an installation may change; the registry store by its content.
struct MachineState {
  std::map<std::string, std::string> files;
  std::vector<std::string> registry;
  bool operator==(const MachineState&) const = default;
};

MachineState Capture(const Sandbox& box) {
  MachineState state;
  for (auto& [path, content] : TreeSnapshot(box.env.Root()))
    if (path.find("/registry") == std::string::npos) state.files[path] = content;
  state.registry = RegistrySnapshot();
  return state;
}

// What an earlier installation left: a program folder with a file of the
// new package, a menu entry, registry values and an association.
void EarlierInstallation(Sandbox& box) {
  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("a.bin"), "old a");
  WriteFile(box.Install("notes.txt"), "the user's");
  InstallSession earlier;
  earlier.installFolder = box.session.installFolder;
  earlier.settings = box.session.settings;
  earlier.texts = box.session.texts;
  ASSERT_TRUE(CreateStartMenuEntries(earlier, "Earlier"));
  WriteRegistryJournaled(earlier, os::RegistryRoot::CurrentUser, "Software\\Foo", "Kept", "old");
  AssociateExtension(earlier, "dvold", "Old type", box.Install("tool.exe"), "");
  earlier.journal.Commit();
  box.env.WriteFile("home/.config/mimeapps.list.note", "untouched");
}

TEST(RollBack, AProgramFileThatCannotBeWrittenTakesTheInstallationBack) {
  Sandbox box;
  EarlierInstallation(box);
  fs::create_directories(box.Install("data.bin/inner"));  // a folder where a file must go
  box.WritePackage({{"a.bin", kKindFile, "new a"},
                    {"sub", kKindFolder, ""},
                    {"sub\\b.bin", kKindFile, "b"},
                    {"data.bin", kKindFile, "d"},
                    {"z.bin", kKindFile, "z"}});
  MachineState before = Capture(box);

  InstallationStep step(box.session);
  EXPECT_FALSE(InstallProgramFiles(box.session, true));
  EXPECT_FALSE(step.Finish());
  EXPECT_EQ(box.session.unwrittenFiles, std::vector<std::string>{"data.bin"});
  EXPECT_TRUE(Capture(box) == before);
  EXPECT_EQ(ReadFile(box.Install("a.bin")), "old a");
}

TEST(RollBack, ACompleteInstallationKeepsItsFilesAndDropsTheSetAsideCopies) {
  Sandbox box;
  EarlierInstallation(box);
  box.WritePackage({{"a.bin", kKindFile, "new a"}});
  InstallationStep step(box.session);
  EXPECT_TRUE(InstallProgramFiles(box.session, false));
  EXPECT_TRUE(step.Finish());
  EXPECT_EQ(ReadFile(box.Install("a.bin")), "new a");
  for (const auto& [path, content] : TreeSnapshot(box.session.installFolder))
    EXPECT_EQ(path.find("drovanix-aside"), std::string::npos) << path;
}

// The whole installation step; a termination request arrives after the
// user tasks, so the step ends by it after taking everything back.
void InstallAndGetTerminated(Sandbox& box) {
  InstallationStep step(box.session);
  if (!InstallProgramFiles(box.session, true)) std::_Exit(3);
  WriteUninstallEntry(box.session, "Maker", "");
  CreateDesktopShortcut(box.session);
  CreateStartMenuEntries(box.session, "Tools\\Foo");
  WritePreviousChoices(box.session, true);
  RunUserTasks(box.session);
  std::raise(SIGTERM);
  WriteUninstallEntry(box.session, "after the request", "");  // does nothing any more
  step.Finish();
  std::_Exit(4);  // not reached: Finish ends the process by the signal
}

TEST(RollBack, ATerminationRequestTakesEverythingBack) {
  Sandbox box;
  EarlierInstallation(box);
  box.session.settings.guid = "{G}";
  box.session.settings.noCopyExt = "pref|";
  WriteFile(box.Setup("extra.dat"), "extra");
  box.session.settings.userTasks = {
      "0|Tool|tool.exe|-1||", "1|Sub\\Tool|tool.exe|-1||", "5|extra.dat|extra.dat|%AppData%Tool\\",
      "6|2147483649|Software\\Foo|Kept|new", "6|2147483649|Software\\Foo\\Deep|New|x",
      "8|settings.ini|G|K|v", "10|tool.exe|dvtool|Tool file|-1||0", "10|tool.exe|dvold|Changed|-1||0"};
  box.WritePackage({{"a.bin", kKindFile, "new a"},
                    {"tool.exe", kKindFile, "#!/bin/sh\n"},
                    {"sub", kKindFolder, ""},
                    {"sub\\b.bin", kKindFile, "b"}});
  MachineState before = Capture(box);

  EXPECT_EXIT(InstallAndGetTerminated(box), ::testing::KilledBySignal(SIGTERM), "");
  MachineState after = Capture(box);
  EXPECT_EQ(after.registry, before.registry);
  EXPECT_EQ(after.files.size(), before.files.size());
  for (const auto& [path, content] : after.files) {
    auto it = before.files.find(path);
    if (it == before.files.end()) ADD_FAILURE() << "left behind: " << path;
    else EXPECT_EQ(content, it->second) << path;
  }
  for (const auto& [path, content] : before.files)
    if (!after.files.count(path)) ADD_FAILURE() << "lost: " << path;
}

}  // namespace
