// Leftovers of interrupted writes: only names of exactly the forms the
// writers make are touched, an installation puts an old file back when its
// new one never arrived, and nothing outside the folder is reached.
#include "platform/os/replacement_leftovers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/file_changes.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/sandbox_listing.h"

using namespace velva::os;
namespace fs = std::filesystem;

namespace {

TEST(ReplacementLeftovers, OnlyTheWritersNameFormsCount) {
  const struct {
    const char* name;
    bool part;
    const char* asideFor;  // nullptr: no aside copy
  } cases[] = {
      {".cards.bin.0badc0de.part", true, nullptr},
      {".a.01234567.part", true, nullptr},
      {"cards.bin.0badc0de.part", false, nullptr},   // no leading dot
      {".cards.bin.0BADC0DE.part", false, nullptr},  // the writers use lower case
      {".cards.bin.0badc0d.part", false, nullptr},   // seven digits
      {".cards.part", false, nullptr},
      {".0badc0de.part", false, nullptr},            // no name
      {".Velvadeck.exe.drovanix-aside-0a1b2c3d", false, "Velvadeck.exe"},
      {".x.drovanix-aside-0a1b2c3d", false, "x"},
      {".Velvadeck.exe.drovanix-aside-0a1b2c3", false, nullptr},
      {"Velvadeck.exe.drovanix-aside-0a1b2c3d", false, nullptr},
      {".Velvadeck.exe.drovanix-aside-0a1b2c3d.bak", false, nullptr},
      {".drovanix-aside-0a1b2c3d", false, nullptr},
  };
  for (const auto& c : cases) {
    std::string original;
    EXPECT_EQ(IsReplacementPartName(c.name), c.part) << c.name;
    EXPECT_EQ(IsAsideName(c.name, original), c.asideFor != nullptr) << c.name;
    if (c.asideFor) EXPECT_EQ(original, c.asideFor) << c.name;
  }
  std::string original;
  const std::string longName(170, 'n');
  EXPECT_TRUE(IsAsideName("." + longName.substr(0, 160) + ".drovanix-aside-0a1b2c3d", original));
  EXPECT_EQ(original, "") << "a name cut short names no file";
  // The name the installation's journal really makes.
  const std::string made = UniqueSiblingName("/opt/Velvadeck/Velvadeck.exe", kAsideTag);
  EXPECT_TRUE(IsAsideName(made.substr(made.rfind('/') + 1), original)) << made;
  EXPECT_EQ(original, "Velvadeck.exe");
}

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ReplacementLeftovers, AnInstallationPutsBackWhatNeverArrived) {
  velva::setup::testing::TestEnvironment env;
  const std::string folder = env.Root() + "/opt/Game/";
  Write(folder + "game", "new");
  Write(folder + ".game.drovanix-aside-00000001", "old game");       // replaced: the new one stays
  Write(folder + "data/.cards.drovanix-aside-00000002", "old cards");  // its new one never came
  Write(folder + "data/.cards.0badc0de.part", "cut");
  Write(folder + "data/.player.notes", "the player's");
  Write(env.Root() + "/opt/.other.drovanix-aside-00000003", "outside");
  std::error_code linkError;  // Wine cannot make one: then the walk meets no link
  fs::create_directory_symlink(env.Root() + "/opt", folder + "link", linkError);

  EXPECT_EQ(ClearReplacementLeftovers(folder, AsideCopies::PutBack), 3);
  const auto listing = velva::testing::ListSandbox(folder);
  std::map<std::string, std::string> expected = {{"game", "file:new"},
                                                 {"data", "dir"},
                                                 {"data/cards", "file:old cards"},
                                                 {"data/.player.notes", "file:the player's"}};
  if (!linkError) expected["link"] = "link -> " + env.Root() + "/opt";
  EXPECT_EQ(listing, expected);
  EXPECT_TRUE(fs::exists(env.Root() + "/opt/.other.drovanix-aside-00000003")) << "outside the folder";

  Write(folder + "data/.cards.drovanix-aside-00000004", "older");
  Write(folder + ".gone.drovanix-aside-00000005", "a removal keeps nothing");
  EXPECT_EQ(ClearReplacementLeftovers(folder, AsideCopies::Delete), 2);
  EXPECT_FALSE(fs::exists(folder + "gone"));
  EXPECT_EQ(ClearAsideCopiesOf(folder + "game"), 0);
  Write(folder + ".game.drovanix-aside-00000006", "killed again");
  Write(folder + ".gamer.drovanix-aside-00000007", "another file's");
  EXPECT_EQ(ClearAsideCopiesOf(folder + "game"), 1);
  EXPECT_TRUE(fs::exists(folder + ".gamer.drovanix-aside-00000007"));
}

}  // namespace
