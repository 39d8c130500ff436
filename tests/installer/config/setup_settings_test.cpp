/*
 * Tests how setup.ini and the user's earlier choices become SetupSettings. A missing setup.ini
 * yields fixed defaults. For the install folder and start menu folder, folders given as
 * FolderOverrides beat non-empty values remembered in the current user's registry under the
 * package GUID, and those beat setup.ini. installFolderSource records which one won, as 2, 1 or 0.
 * Also checked: the start settings (mutex, user tasks, menu keys) and ProgramFolderName, which
 * takes the last folder of DefaultDir.
 */
#include "installer/config/setup_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "setup_common/registry_values.h"
#include "tests/setup_common/test_environment.h"

using namespace velva::installer;
using namespace velva::os;
using namespace velva::setup;
using namespace velva::setup::testing;

namespace {

const std::string kData = VELVA_TEST_DATA_DIR "/config/";
const std::string kFooKey = "SOFTWARE\\Drovanix\\{6F1A0C77-0D3B-4C38-9A57-1E1B2F3C4D5E}";

// Runs both readers on one SetupSettings object, the start settings first.
SetupSettings ReadAll(const std::string& dir, const FolderOverrides& overrides = {}) {
  SetupSettings settings;
  ReadStartSettings(dir, settings);
  ReadSetupSettings(dir, overrides, settings);
  return settings;
}

void RememberChoices(const std::string& installDir, const std::string& startMenu,
                     const std::string& desktop) {
  // An ASSERT inside a void helper returns only from the helper, so the calling test keeps running
  // after a failed write.
  ASSERT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, kFooKey, "InstallDir", installDir), 2);
  ASSERT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, kFooKey, "StartMenu", startMenu), 2);
  ASSERT_EQ(WriteRegistryString(RegistryRoot::CurrentUser, kFooKey, "DesktopIcon", desktop), 2);
}

TEST(SetupSettings, MissingSetupIniGivesTheDefaults) {
  TestEnvironment env;
  SetupSettings s = ReadAll(env.Root() + "/nothing");
  // Expected with the spelling the reader produces.
  EXPECT_EQ(s.titel, "--- unkown ---");
  EXPECT_EQ(s.progExe, "");
  EXPECT_EQ(s.bitmap, "splash.tga");
  EXPECT_EQ(s.progLink, "--- unkown ---");
  EXPECT_EQ(s.startMenu, 0);
  EXPECT_EQ(s.menuCategories, "");
  EXPECT_EQ(s.menuComment, "");
  EXPECT_TRUE(s.userTasks.empty());
  EXPECT_FALSE(s.desktopIcon);
  EXPECT_EQ(s.installFolder, env.ProgramFiles());  // "" under the program files folder
}

TEST(SetupSettings, DeliveredConfiguration) {
  TestEnvironment env;
  SetupSettings s = ReadAll(kData + "delivered");
  EXPECT_EQ(s.titel, "Velvadeck");
  EXPECT_EQ(s.version, "0.15");
  EXPECT_EQ(s.date, "11.04.2007");
  EXPECT_EQ(s.prgSize, "128 KB");
  EXPECT_EQ(s.guid, "");
  EXPECT_EQ(s.language, "deutsch.lng#7|");
  EXPECT_EQ(s.bitmap, "side.bmp");
  EXPECT_EQ(s.noCopyExt, "pref|");
  EXPECT_EQ(s.progExe, "Velvadeck.exe");
  // The task flags are compared as one vector so a failure shows all five at once.
  EXPECT_EQ((std::vector<int>{s.desktop, s.startProg, s.startMenu, s.reboot, s.noUninstall}),
            (std::vector<int>{1, 1, 1, 0, 0}));
  EXPECT_EQ(s.progLink, "Velvadeck");
  EXPECT_EQ(s.menuCategories, "") << "a setup.ini without the keys reads as before";
  EXPECT_EQ(s.programFolderName, "Velvadeck");
  // The folder comes from setup.ini's DefaultDir, %ProgramFiles%\Maker\Velvadeck, expanded and
  // converted to native separators.
  EXPECT_EQ(s.installFolder, env.ProgramFiles() + Native("Maker/Velvadeck"));
  // Source 0 means the folder came from setup.ini.
  EXPECT_EQ(s.installFolderSource, 0);
  EXPECT_EQ(s.startMenuFolder, "Velvadeck");
  EXPECT_TRUE(s.desktopIcon);
}

TEST(SetupSettings, PreviousChoicesBeatSetupIniAndCommandLineBeatsBoth) {
  TestEnvironment env;
  // The desktop value "0" is remembered, against the bilingual setup.ini's Desktop task of 1.
  RememberChoices("/srv/foo/", "Old\\Menu", "0");
  SetupSettings previous = ReadAll(kData + "bilingual");
  EXPECT_EQ(previous.installFolder, Native("/srv/foo/"));
  // Source 1 means the folder was remembered from an earlier install.
  EXPECT_EQ(previous.installFolderSource, 1);
  EXPECT_EQ(previous.startMenuFolder, "Old\\Menu");
  EXPECT_FALSE(previous.desktopIcon);  // Task Desktop is 1
  // defaultDir keeps setup.ini's text; only installFolder takes the remembered folder.
  EXPECT_EQ(previous.defaultDir, "%ProgramFiles%\\Maker\\Tool\\");

  // %AppData% in an override is expanded too, and the override outranks the remembered values
  // (source 2).
  SetupSettings given = ReadAll(kData + "bilingual", {"%AppData%\\Foo", "Given"});
  EXPECT_EQ(given.installFolder, env.AppData() + "Foo");
  EXPECT_EQ(given.installFolderSource, 2);
  EXPECT_EQ(given.startMenuFolder, "Given");
}

TEST(SetupSettings, EmptyPreviousValuesFallBackAndDefaultDirDefaultsToThePreviousFolder) {
  TestEnvironment env;
  // Empty remembered strings count as nothing remembered, so every value falls back to setup.ini.
  RememberChoices("", "", "");
  SetupSettings s = ReadAll(kData + "bilingual");
  EXPECT_EQ(s.installFolderSource, 0);
  EXPECT_EQ(s.installFolder, env.ProgramFiles() + Native("Maker/Tool/"));
  EXPECT_EQ(s.startMenuFolder, "Maker\\Foo");
  EXPECT_TRUE(s.desktopIcon);

  RememberChoices("/srv/old/", "", "1");
  // This setup.ini has only the GUID and no DefaultDir, so defaultDir takes the remembered folder
  // and its last folder, "old", becomes the program folder name.
  env.WriteFile("setup/setup.ini", "[Info]\nGUID = {6F1A0C77-0D3B-4C38-9A57-1E1B2F3C4D5E}\n");
  SetupSettings bare = ReadAll(env.Root() + "/setup");
  EXPECT_EQ(bare.defaultDir, "/srv/old/");
  EXPECT_EQ(bare.programFolderName, "old");
  EXPECT_TRUE(bare.desktopIcon);
}

TEST(SetupSettings, StartSettingsTrimTheMutexAndUserTasksSkipEmptyEntries) {
  TestEnvironment env;
  SetupSettings s = ReadAll(kData + "bilingual");
  EXPECT_EQ(s.mutexString, "FooMutex");
  // Number says 4 but only two tasks are kept, since empty entries are skipped rather than stored.
  EXPECT_EQ(s.userTaskNumber, 4);
  EXPECT_EQ(s.userTasks, (std::vector<std::string>{"0|first", "6|last"}));
  EXPECT_EQ(s.menuCategories, "Utility;");
  EXPECT_EQ(s.menuComment, "Foo, the tool");
}

TEST(SetupSettings, ProgramFolderName) {
  const struct {
    const char* defaultDir;
    const char* name;
  } cases[] = {
      {"%ProgramFiles%\\Maker\\Tool", "Tool"},
      {"%ProgramFiles%\\Maker\\Tool\\", "Tool"},
      {"%ProgramFiles%\\Maker\\Tool\\\\", "Tool"},
      {"C:\\Programs\\Tool", "Tool"},
      {"Tool", "Tool"},
      {"%ProgramFiles%", ""},
      {"100%\\Tool", "Tool"},
      {"%a%b%\\c", "c"},
      {"%AppData%Maker/Tool", "Tool"},
      {"", ""},
  };
  // Trailing backslashes are dropped, and '/' also separates folders. A leading %…% variable is
  // not a folder name, so "%ProgramFiles%" alone gives "" while "%AppData%Maker/Tool" gives
  // "Tool". A '%' elsewhere is plain text.
  for (const auto& c : cases) EXPECT_EQ(ProgramFolderName(c.defaultDir), c.name) << c.defaultDir;
}

}  // namespace
