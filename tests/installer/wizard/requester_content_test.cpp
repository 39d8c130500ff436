// What the start-menu chooser and the file-version window show, without
// their windows: the folder walk over both trees, the order, the items and
// the preselection; the version lines with their date fallback.
#include <gtest/gtest.h>

#include "platform/os/file_replacement.h"

#include <filesystem>
#include <limits>

#include "installer/wizard/file_version_text.h"
#include "installer/wizard/start_menu_tree.h"
#include "platform/os/file_replacement.h"
#include "tests/setup_common/test_environment.h"

using namespace velva::installer;
namespace fs = std::filesystem;
using velva::setup::testing::Native;

namespace {

TEST(StartMenuTree, BothTreesOnceSortedWithoutCaseAndSpaceBeforeSubfolders) {
  velva::setup::testing::TestEnvironment env;
  const std::string user = Native(env.Root() + "/user/"), all = Native(env.Root() + "/all/");
  for (const char* p : {"Games/Cards", "beta", "Foo/Sub", "Foo Bar"}) fs::create_directories(Native(user + p));
  for (const char* p : {"Games/Cards", "Games/Arcade", "alpha", "Zeta"}) fs::create_directories(Native(all + p));
  env.WriteFile("user/Games/readme.desktop", "not a folder");
  // Links are not followed (where this user may make one: not on Windows).
  std::error_code linkError;
  fs::create_directory_symlink(all + "alpha", user + "link", linkError);
  std::vector<std::string> paths = CollectStartMenuFolders({user, all, Native(env.Root() + "/missing")});
  SortStartMenuFolders(paths);
  std::vector<std::string> want = {"alpha", "beta", "Foo", "Foo Bar", "Foo/Sub", "Games",
                                   "Games/Arcade", "Games/Cards", "Zeta"};
  for (std::string& path : want) path = Native(path);
  EXPECT_EQ(paths, want);

  std::vector<StartMenuItem> items = StartMenuItems(paths);
  ASSERT_EQ(items.size(), want.size());
  EXPECT_EQ(items[4].name, "Sub");
  EXPECT_EQ(items[4].depth, 1);
  EXPECT_EQ(items[4].path, Native("Foo/Sub"));  // under Foo, though Foo Bar stands between them
  EXPECT_EQ(items[3].depth, 0);
}

TEST(StartMenuTree, PreselectionFollowsTheFieldComponentByComponent) {
  std::vector<StartMenuItem> items = StartMenuItems({"Games", Native("Games/Cards"), "Tools"});
  struct Case {
    const char* field;
    int want;
  };
  const Case cases[] = {{"Games/Cards/Velvadeck", 1}, {"Games\\Cards", 1}, {"Games/Velvadeck", 0},
                        {"Velvadeck", -1},            {"", -1},            {"Cards", -1}};
  for (const Case& c : cases) EXPECT_EQ(PreselectedStartMenuItem(items, c.field), c.want) << c.field;
}

TEST(FileVersionLines, VersionOrDateAndNotAvailable) {
  const std::string na = "--- not available ---";
  FileVersionLines full = MakeFileVersionLines("1.2.3.4|Card games|Deutsch (Deutschland)", 0, 0, na);
  EXPECT_EQ(full.version, "1.2.3.4");
  EXPECT_EQ(full.description, "Card games");
  EXPECT_EQ(full.language, "Deutsch (Deutschland)");

  FileVersionLines none = MakeFileVersionLines("", int64_t{1176300000}, 7200, na);
  EXPECT_EQ(none.version, "2007-04-11  16:00");
  EXPECT_EQ(none.description, na);
  EXPECT_EQ(none.language, na);

  FileVersionLines noDescription = MakeFileVersionLines("2.0||English", std::nullopt, 0, na);
  EXPECT_EQ(noDescription.description, na);
  EXPECT_EQ(noDescription.language, "English");
}

// A file is dated as its package dated it: by its creation where the system
// sets it from the package, else by its last write (taken from the package
// everywhere); a file system that keeps no creation time gives the last write.
TEST(FileVersionLines, AFileIsDatedByWhatThePackageGaveIt) {
  velva::os::FileInfo info;
  info.lastWrite = velva::os::FileTime{1000000000, 0};
  EXPECT_EQ(FileVersionDate(info), 1000000000);
  info.creation = velva::os::FileTime{646704000, 0};
  EXPECT_EQ(FileVersionDate(info), velva::os::kCreationTimeSettable ? 646704000 : 1000000000);
}

TEST(FileVersionLines, DatesOfEveryRange) {
  EXPECT_EQ(FormatFileDate(0, 0), "1970-01-01  00:00");
  EXPECT_EQ(FormatFileDate(-1, 0), "1969-12-31  23:59");
  EXPECT_EQ(FormatFileDate(951782400, 0), "2000-02-29  00:00");
  EXPECT_EQ(FormatFileDate(-11644473600, 0), "1601-01-01  00:00");
  EXPECT_EQ(FormatFileDate(253402300799, 0), "9999-12-31  23:59");
  // Far beyond any calendar a file system keeps: defined, no overflow.
  const int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(FormatFileDate(max, 0), "292277026596-12-04  15:30");
  EXPECT_EQ(FormatFileDate(max, 3600), FormatFileDate(max, 0));
  EXPECT_EQ(FormatFileDate(min, -3600), FormatFileDate(min, 0));
  EXPECT_EQ(FormatFileDate(min, 0).substr(0, 1), "-");
}

}  // namespace
