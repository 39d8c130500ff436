// Temporary setup folder, GUID texts, folder-path creation and entry names.
#include "installer/package/setup_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "installer/package/entry_name.h"
#include "installer/package/folder_path.h"
#include "installer/package/guid_text.h"
#include "tests/installer/package/package_builder.h"

using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

namespace fs = std::filesystem;

TEST(GuidText, RegistryFormAndUnique) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string g = NewGuidText();
    EXPECT_TRUE(std::regex_match(g, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
        << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(SetupFolder, CreatedPrivateAndRemovedShallowly) {
  TempFolder tmp;
  std::string base = tmp.path().string() + "/";
  std::string folder = CreateSetupFolder(base);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(folder.size(), base.size() + 39);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(CreateSetupFolder(base + "missing/"), "");

  WriteFile(folder + "setup.ini", "x");
  fs::create_symlink(tmp / "keep.txt", folder + "link");
  WriteFile(tmp / "keep.txt", "linked file survives");
  RemoveSetupFolder(folder);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(ReadFile(tmp / "keep.txt"), "linked file survives");

  std::string nested = CreateSetupFolder(base);
  fs::create_directories(nested + "sub");
  WriteFile(nested + "a.txt", "x");
  RemoveSetupFolder(nested);
  EXPECT_FALSE(fs::exists(nested + "a.txt"));
  EXPECT_TRUE(fs::exists(nested + "sub")) << "sub-folders are not descended";
}

TEST(SetupFolder, StartupUnpacksTheAppendedPackageAndSetsSetupExeDir) {
  TempFolder tmp;
  std::string program = (tmp / "install").string();
  WriteFile(program, Carrier({{"setup.ini", kKindFile, "[Info]\r\n"}}, "\x7f" "ELF..."));
  setenv("TMPDIR", tmp.path().c_str(), 1);
  StartupResult r = PrepareSetupFolder(program);
  unsetenv("TMPDIR");
  ASSERT_TRUE(r.unpacked) << r.error;
  EXPECT_EQ(r.setupFolder.rfind(tmp.path().string() + "/{", 0), 0u);
  EXPECT_EQ(r.configPath, r.setupFolder + "setup.ini");
  EXPECT_EQ(ReadFile(r.configPath), "[Info]\r\n");
  EXPECT_EQ(std::string(getenv("SetupExeDir")), OwnProgramFolder());
  EXPECT_EQ(OwnProgramFolder().back(), '/');
}

TEST(SetupFolder, FailedCreationAsksForTheLoginOnce) {
  TempFolder tmp;
  fs::path base = tmp / "not_yet";
  setenv("TMPDIR", base.c_str(), 1);
  int asked = 0;
  StartupResult refused = PrepareSetupFolder("/nonexistent", [&] { return ++asked, false; });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(refused.setupFolder.empty());
  EXPECT_FALSE(refused.unpacked);
  StartupResult granted = PrepareSetupFolder("/nonexistent", [&] { return fs::create_directory(base); });
  unsetenv("TMPDIR");
  EXPECT_FALSE(granted.setupFolder.empty());
  EXPECT_TRUE(granted.unpacked) << "no package: nothing to unpack, nothing failed";
}

TEST(CreateFolderPath, CreatesOnlyComponentsEndingInASeparator) {
  TempFolder tmp;
  std::string root = tmp.path().string();
  CreateFolderPath(root + "\\a\\b\\c");
  EXPECT_TRUE(fs::is_directory(tmp / "a/b"));
  EXPECT_FALSE(fs::exists(tmp / "a/b/c"));
  CreateFolderPath(root + "/a/b/c/");
  EXPECT_TRUE(fs::is_directory(tmp / "a/b/c"));
}

TEST(EntryName, KeepListFields) {
  struct Case {
    std::string list;
    std::vector<std::string> extensions;
  };
  const Case cases[] = {
      {"", {}},
      {"pref", {"pref"}},
      {"pref|", {"pref"}},
      {"a|b", {"a"}},
      {"a|b|", {"a", "b"}},
      {"|", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepListExtensions(c.list), c.extensions) << c.list;
  EXPECT_TRUE(IsKept("dir\\x.pref", {"pref"}));
  EXPECT_FALSE(IsKept("x.PREF", {"pref"}));
  EXPECT_FALSE(IsKept("noext", {""}));
  EXPECT_TRUE(IsKept("x.tar.gz", {"gz"}));
}

TEST(EntryName, FoldersMayEndInOneSeparator) {
  EXPECT_TRUE(IsSafeEntryName("sub\\", true));
  EXPECT_FALSE(IsSafeEntryName("sub\\", false));
  EXPECT_TRUE(IsSafeEntryName("a\\b.c\\d", false));
  EXPECT_FALSE(IsSafeEntryName("a\\..", true));
}

}  // namespace
