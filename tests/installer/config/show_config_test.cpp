/*
 * ShowConfig writes a text report on a setup folder. It lists the setup.ini settings, the derived
 * install folder and its source, the language list and the chosen file, and every text slot as "N
 * Group/Key = text" with newlines written as \n. It returns 0 for a folder and 1, with "Not a
 * folder", otherwise. The tests look for whole lines anywhere in the report and do not check their
 * order.
 */
#include "installer/config/show_config.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/setup_common/test_environment.h"

using namespace velva::installer;
using namespace velva::setup::testing;

namespace {

const std::string kData = VELVA_TEST_DATA_DIR "/config/";

// A line also matches as the tail of a longer line, since only the line plus its newline is
// searched. On failure the whole report is printed.
void ExpectLines(const std::string& report, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    EXPECT_NE(report.find(line + "\n"), std::string::npos) << line << "\nin:\n" << report;
}

TEST(ShowConfig, ReportsSettingsDerivedValuesAndTexts) {
  TestEnvironment env;
  std::ostringstream out;
  ASSERT_EQ(ShowConfig(kData + "delivered", out), 0);
  ExpectLines(out.str(), {
      "Titel = Velvadeck",
      "File = deutsch.lng",
      "ProgExe = Velvadeck.exe",
      "DefaultDir = %ProgramFiles%\\Maker\\Velvadeck",
      "Installation folder = " + env.ProgramFiles() + Native("Maker/Velvadeck"),
      "Installation folder from = DefaultDir",
      "Program folder name = Velvadeck",
      "Desktop icon = 1",
      "13 Page01/Titel = Willkommen zur Installation von\\n$Titel",
      "62 Buttons/Back = Back",
      "79 Uninstaller/Ready = Ready",
  });
}

TEST(ShowConfig, SaysWhenTheInstallerWouldAskForTheLanguage) {
  TestEnvironment env;
  env.Set("LANG", "fr_FR.UTF-8");
  std::ostringstream out;
  // French matches neither of the two entries, so no file is chosen and the report says the
  // installer would ask. The texts stay English defaults.
  ASSERT_EQ(ShowConfig(kData + "bilingual", out), 0);
  ExpectLines(out.str(), {"Entries = 2", "User language = 12", "File = ",
                          "61 Buttons/Next = Next", "MutexString = FooMutex"});
  EXPECT_NE(out.str().find("the installer asks"), std::string::npos);

  env.Set("LANG", "en_US.UTF-8");
  std::ostringstream english;
  ASSERT_EQ(ShowConfig(kData + "bilingual", english), 0);
  // An English locale picks english.lng, whose Next text replaces the default.
  ExpectLines(english.str(), {"File = english.lng", "61 Buttons/Next = Onward \xE2\x86\x92"});
}

TEST(ShowConfig, LanguageFilesOutsideTheSetupFolderAreNotRead) {
  TestEnvironment env;
  env.WriteFile("outside.lng", "[Buttons]\nNext = Leaked\n");
  // The list names a file above the setup folder. The report shows that name, but the text slots
  // keep their defaults.
  env.WriteFile("setup/setup.ini", "[Settings]\nLanguage = ../outside.lng#7|\n");
  std::ostringstream out;
  ASSERT_EQ(ShowConfig(env.Root() + "/setup", out), 0);
  ExpectLines(out.str(), {"File = ../outside.lng", "61 Buttons/Next = Next"});
}

TEST(ShowConfig, RefusesWhatIsNotAFolder) {
  std::ostringstream out;
  // A path to a file, not a folder, is refused with 1.
  EXPECT_EQ(ShowConfig(kData + "delivered/setup.ini", out), 1);
  EXPECT_NE(out.str().find("Not a folder"), std::string::npos);
}

}  // namespace
