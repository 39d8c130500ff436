// User tasks: each type's action and removal record.
#include <gtest/gtest.h>

#include <sstream>

#include "installer/actions/shortcuts.h"
#include "installer/actions/user_tasks.h"
#include "platform/os/posix/app_menu.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"
#include "tests/installer/actions/sandbox.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

// Replaces the whole task list and runs it. The first "|"-separated field of each string chooses
// the task type.
void RunTasks(Sandbox& box, std::vector<std::string> tasks) {
  box.session.settings.userTasks = std::move(tasks);
  RunUserTasks(box.session);
}

// Type 0 writes a .desktop file on the sandbox desktop named after the second field. Its single
// removal record is "0|" plus that file's path.
TEST(RunUserTasks, DesktopShortcutToAFileOfTheInstallation) {
  Sandbox box;
  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("tool.exe"), "#!/bin/sh\n");
  fs::permissions(box.Install("tool.exe"), fs::perms::owner_all);
  WriteFile(box.Install("tool.png"), "\x89PNG");
  RunTasks(box, {"0|Tool|tool.exe|-1||"});
  std::string link = box.env.Home() + "/Desktop/Tool.desktop";
  EXPECT_EQ(box.session.removalRecords, std::vector<std::string>{"0|" + link});
  EXPECT_EQ(EntryValue(link, "Exec"), box.Install("tool.exe"));
  EXPECT_EQ(EntryValue(link, "Path"), box.session.installFolder);
  EXPECT_EQ(EntryValue(link, "Icon"), box.Install("tool.png"));  // the target's own picture
  EXPECT_TRUE(PassesValidation(link));
}

// The start-menu folder must exist before the tasks run. Type 1 turns "Extras\\Read me.lnk" into
// Extras/Read me.desktop in a subfolder. "03" parses as type 3, an address entry whose URL is the
// third field.
TEST(RunUserTasks, StartMenuShortcutInASubFolderAndAnAddress) {
  Sandbox box;
  ASSERT_TRUE(CreateStartMenuEntries(box.session, "Tool"));
  RunTasks(box, {"1|Extras\\Read me.lnk|readme.txt|0||", "03|Web|https://example.org/|-1|"});
  std::string menu = box.Applications() + "Tool/";
  EXPECT_EQ(box.session.removalRecords,
            (std::vector<std::string>{"1|" + menu + "Extras/Read me.desktop", "3|" + menu + "Web.desktop"}));
  EXPECT_TRUE(PassesValidation(menu + "Extras/Read me.desktop"));
  EXPECT_EQ(EntryValue(menu + "Web.desktop", "URL"), "https://example.org/");
  // The menu file must list the subfolder entry under a name that joins menu folder, subfolder and
  // entry with hyphens: "Tool-Extras-Read me.desktop".
  EXPECT_NE(ReadFile(os::MenuFileFor(menu)).find("<Filename>Tool-Extras-Read me.desktop</Filename>"),
            std::string::npos);
}

// 2147483649 and -2147483647 have the same 32-bit pattern (0x80000001), so both write under the
// current user. Root 5 writes nothing but still gets a record. Every record keeps the unsigned
// spelling and drops the data.
TEST(RunUserTasks, RegistryRootsAsUnsignedOrNegativeNumbersAreTheSame) {
  Sandbox box;
  RunTasks(box, {"6|2147483649|Software\\Foo|A|%ProgDir%a.txt", "6|-2147483647|Software\\Foo|B|b", "6|5|Software\\Foo|C|c"});
  auto user = [](const char* name) {
    return os::RegistryGetString(os::RegistryRoot::CurrentUser, "Software\\Foo", name).value_or("<missing>");
  };
  // "%ProgDir%a.txt" must expand to box.Install("a.txt"), the installation folder joined directly
  // with the name.
  EXPECT_EQ(user("A"), box.Install("a.txt"));
  EXPECT_EQ(user("B"), "b");
  EXPECT_EQ(user("C"), "<missing>");
  EXPECT_EQ(box.session.removalRecords,
            (std::vector<std::string>{"6|2147483649|Software\\Foo|A", "6|2147483649|Software\\Foo|B",
                                      "6|5|Software\\Foo|C"}));
}

// Type 10 asks one yes/no question before associating. Answered no, it records nothing, and the
// snapshot comparison catches any file left anywhere under the sandbox root.
TEST(RunUserTasks, AssociationDeclinedLeavesNothing) {
  Sandbox box;
  auto before = TreeSnapshot(box.env.Root());
  box.ui.yes = false;
  RunTasks(box, {"10|tool.exe|dvx|Tool file|-1||1"});
  ASSERT_EQ(box.ui.asked.size(), 1u);
  EXPECT_EQ(box.ui.asked[0],
            "yesno: Associate File Extension | Associate File Extension '*.dvx' with the program?  ");
  EXPECT_TRUE(box.session.removalRecords.empty());
  EXPECT_EQ(TreeSnapshot(box.env.Root()), before);
}

// Type 8 writes only inside the installation folder. The first task climbs out with "..\\..\\",
// and neither place it could reach gets a file. %LanguageID% becomes languageNumber (7),
// %StartMenuDir% becomes startMenuFolder, and INI tasks leave no removal record.
TEST(RunUserTasks, IniValuesOnlyInsideTheInstallation) {
  Sandbox box;
  box.session.languageNumber = 7;
  box.session.startMenuFolder = box.Applications() + "Tool/";
  fs::create_directories(box.session.installFolder);
  RunTasks(box, {"8|conf\\..\\..\\outside.ini|G|K|v", "8|settings.ini|Paths|Data|%ProgDir%data",
            "8|settings.ini|Paths|Lang|%LanguageID% %StartMenuDir%"});
  EXPECT_FALSE(fs::exists(box.env.Root() + "/programs/outside.ini"));
  EXPECT_FALSE(fs::exists(box.env.Root() + "/outside.ini"));
  setup::IniFile ini;
  ASSERT_TRUE(ini.Load(box.Install("settings.ini")));
  EXPECT_EQ(ini.ReadString("Paths", "Data"), box.Install("data"));
  EXPECT_EQ(ini.ReadString("Paths", "Lang"), "7 " + box.session.startMenuFolder);
  EXPECT_TRUE(box.session.removalRecords.empty());
}

// Type 5 copies the setup folder's third-field file to the second-field name inside the
// fourth-field folder; an empty fourth field means the installation folder. Only the existing
// data/extra.dat prompts, so exactly one question is asked.
TEST(RunUserTasks, CopyAsksBeforeReplacingAndIsRecorded) {
  Sandbox box;
  WriteFile(box.Setup("extra.dat"), "new");
  fs::create_directories(box.Install("data"));
  WriteFile(box.Install("data/extra.dat"), "old");
  box.ui.replace = true;
  RunTasks(box, {"5|extra.dat|extra.dat|%ProgDir%data\\", "5|copy.dat|extra.dat|"});
  EXPECT_EQ(ReadFile(box.Install("data/extra.dat")), "new");
  EXPECT_EQ(ReadFile(box.Install("copy.dat")), "new");
  EXPECT_EQ(box.ui.asked.size(), 1u);
  EXPECT_EQ(box.session.removalRecords,
            (std::vector<std::string>{"5|" + box.Install("data/extra.dat"), "5|" + box.Install("copy.dat")}));
}

// Copying comp.dll into SpecialFolder(-2) logs a missing-registration note instead of registering
// anything. The helper script proves it ran by writing ran.txt beside itself. The single record
// pairs that system folder with the helper's path.
TEST(RunUserTasks, ComponentsAreCopiedAndRunButNeverRegistered) {
  Sandbox box;
  std::ostringstream notes;
  // Diagnostics go to this stream so the test can search for the note.
  box.session.diagnostics = &notes;
  WriteFile(box.Setup("comp.dll"), "component");
  fs::create_directories(box.session.installFolder);
  WriteFile(box.Install("setup-helper"), "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran.txt\"\n");
  fs::permissions(box.Install("setup-helper"), fs::perms::owner_all);

  RunTasks(box, {"9|%System%|comp.dll|1", "9|%ProgDir%|setup-helper|0"});
  std::string system = setup::SpecialFolder(-2);
  EXPECT_EQ(ReadFile(system + "comp.dll"), "component");
  EXPECT_NE(notes.str().find(system + "comp.dll: component registration does not exist"), std::string::npos);
  EXPECT_EQ(ReadFile(box.Install("ran.txt")), "ran\n");
  EXPECT_EQ(box.session.removalRecords, std::vector<std::string>{"9|" + system + "|" + box.Install("setup-helper")});
}

// Types 7 and 11, an empty string and -1 are all skipped: no record and no change under the
// sandbox root.
TEST(RunUserTasks, UnknownTypesAndEmptyTasksAreIgnored) {
  Sandbox box;
  auto before = TreeSnapshot(box.env.Root());
  RunTasks(box, {"7|a|b", "", "11|x", "-1|y"});
  EXPECT_TRUE(box.session.removalRecords.empty());
  EXPECT_EQ(TreeSnapshot(box.env.Root()), before);
}

}  // namespace
