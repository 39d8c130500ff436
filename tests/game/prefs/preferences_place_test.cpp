// Which preferences file a run uses: the start folder's while the game can
// write there, else the one in the user's data folder, made before saving.
#include "game/prefs/preferences_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "game/prefs/settings.h"
#include "platform/os/environment.h"
#include "prefs_test_files.h"

using namespace velva::game;
using namespace velva::game::testing;
namespace fs = std::filesystem;

namespace {

// The scratch folder with a start folder in it, and XDG_DATA_HOME / HOME
// pointed into it; both variables are put back afterwards.
class PreferencesPlace : public ScratchDir {
 protected:
  // Records each variable's current value before changing it, so TearDown can restore it or, when
  // the optional is empty, unset it.
  void SetUp() override {
    ScratchDir::SetUp();
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
      saved_.push_back({name, velva::os::EnvironmentVariable(name)});
    // The data and home paths only name folders inside the scratch folder; they are not created
    // here, so the tests can check whether choosing or saving creates them.
    fs::create_directories(dir_ / "start");
    SetEnv("XDG_DATA_HOME", Path("data"));
    SetEnv("HOME", Path("home"));
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) SetEnv(name, *value);
      else velva::os::UnsetEnvironmentVariable(name);
    }
    // Gives the owner full rights on the start folder again, since the read-only test removes
    // them; without this the scratch folder could fail to be removed.
    fs::permissions(dir_ / "start", fs::perms::owner_all, fs::perm_options::add);
    ScratchDir::TearDown();
  }
  static void SetEnv(const std::string& name, const std::string& value) {
    ASSERT_TRUE(velva::os::SetEnvironmentVariable(name, value));
  }
  // The start folder is passed with a trailing slash, and the expected file path is that string
  // with the file name appended.
  std::string Start() const { return Path("start") + "/"; }
  // Expected file when XDG_DATA_HOME points at the scratch "data" folder.
  std::string InData() const { return Path("data") + "/velvadeck/velvapyramid.pref"; }
  // Names in the start folder: a probe must leave none of its own behind.
  std::vector<std::string> StartFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "start"))
      names.push_back(entry.path().filename().string());
    return names;
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PreferencesPlace, WritableStartFolderKeepsTheFile) {
  EXPECT_EQ(ChoosePreferencesFile(Start()), Start() + "velvapyramid.pref");
  // Deciding that the folder is writable must leave no file of its own in the start folder.
  EXPECT_TRUE(StartFolderNames().empty());

  // A file players already have stays in use, untouched.
  std::ofstream(Start() + "velvapyramid.pref") << "old scores";
  EXPECT_EQ(ChoosePreferencesFile(Start()), Start() + "velvapyramid.pref");
  EXPECT_EQ(StartFolderNames(), std::vector<std::string>{"velvapyramid.pref"});
  // Using the start folder leaves the data folder uncreated.
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}

TEST_F(PreferencesPlace, StartFolderWithoutNewFilesUsesTheDataFolder) {
  std::ofstream(Path("plain")) << "a file, not a folder";
  // A path that runs through a regular file and a folder that does not exist both fail to take new
  // files.
  const std::string cases[] = {Path("plain") + "/", Path("missing") + "/"};
  for (const std::string& start : cases) EXPECT_EQ(ChoosePreferencesFile(start), InData()) << start;
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "choosing makes no folder";
}

TEST_F(PreferencesPlace, ReadOnlyStartFolderUsesTheDataFolderEvenWithAWritableFile) {
  std::ofstream(Start() + "velvapyramid.pref") << "installed with the game";
  // The file itself is writable by everyone, but the folder loses every write bit, so the test
  // shows that the choice goes by the folder.
  fs::permissions(Start() + "velvapyramid.pref", fs::perms::all);
  fs::permissions(dir_ / "start", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  // If a probe file can still be created, this user ignores folder permissions and the expectation
  // below could not hold.
  if (std::ofstream(Start() + "probe").is_open())
    GTEST_SKIP() << "this user writes into read-only folders (root); "
                    "StartFolderWithoutNewFilesUsesTheDataFolder covers the choice";
  EXPECT_EQ(ChoosePreferencesFile(Start()), InData());
}

TEST_F(PreferencesPlace, DataFolderFollowsXdgDataHomeOrHome) {
  std::ofstream(Path("plain")) << "";
  const std::string start = Path("plain") + "/";
  const std::string inHome = Path("home") + "/.local/share/velvadeck/velvapyramid.pref";
  EXPECT_EQ(ChoosePreferencesFile(start), InData());
  // A relative XDG_DATA_HOME is passed over for HOME/.local/share, the same result as when the
  // variable is unset.
  SetEnv("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(ChoosePreferencesFile(start), inHome);
  velva::os::UnsetEnvironmentVariable("XDG_DATA_HOME");
  EXPECT_EQ(ChoosePreferencesFile(start), inHome);
}

TEST_F(PreferencesPlace, DataFolderIsMadeForItsOwnerAndHoldsTheSavedFile) {
  GameState written;
  written.name = "Pyramid";
  written.lastTime = 1234;
  FastPreferences store;
  ASSERT_TRUE(MakePreferencesFolder(InData()));
  ASSERT_TRUE(SaveSettings(written, store, InData()));
  const fs::perms folder = fs::status(Path("data") + "/velvadeck").permissions();
  // The created folder carries only the owner's read, write and execute bits.
  EXPECT_EQ(folder & fs::perms::all, fs::perms::owner_all);

  GameState read;
  FastPreferences again;
  LoadSettings(read, again, InData());
  // The name saved as the current game comes back as lastGame.
  EXPECT_EQ(read.lastGame, "Pyramid");
  EXPECT_EQ(read.lastTime, 1234);
  EXPECT_TRUE(MakePreferencesFolder(InData())) << "an existing folder is fine";
}

}  // namespace
