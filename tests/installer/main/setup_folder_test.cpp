// Temporary setup folder and GUID texts.
#include "installer/main/setup_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "installer/main/guid_text.h"
#include "platform/os/environment.h"
#include "platform/os/folder_separator.h"
#include "platform/os/program_path.h"
#include "tests/installer/package/package_builder.h"

using namespace velva::installer;
using namespace velva::installer::testing;
namespace os = velva::os;

namespace {

namespace fs = std::filesystem;

// Windows is recognised by its folder separator alone; the tests below use this to skip mode bits,
// symlinks and TMPDIR where Windows has none.
constexpr bool kWindows = os::kFolderSeparator == '\\';
// The variable that names the temporary folder (GetTempPathW reads TMP first).
const char* const kTempVariable = kWindows ? "TMP" : "TMPDIR";

// Fifty calls must each give an upper-case braced 8-4-4-4-12 hex text, and the set holding fifty
// entries shows that no two of them were equal.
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

// The new folder's name is a braced GUID text plus a trailing separator: 32 hex digits, 4 dashes
// and 2 braces make 38 characters, plus 1 for the separator, so it is 39 characters longer than
// `base`.
TEST(SetupFolder, CreatedPrivateAndRemovedShallowly) {
  TempFolder tmp;
  std::string base = tmp.path().string() + os::kFolderSeparator;
  std::string folder = CreateSetupFolder(base);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), os::kFolderSeparator);
  EXPECT_EQ(folder.size(), base.size() + 39);
  if (!kWindows)  // Windows folders have no mode bits; their access is the owner's by inheritance
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  // A base whose last folder does not exist gives an empty result; missing parents are not
  // created.
  EXPECT_EQ(CreateSetupFolder(base + "missing" + os::kFolderSeparator), "");

  WriteFile(folder + "setup.ini", "x");
  if (!kWindows)  // mingw's std::filesystem makes no links
    fs::create_symlink(tmp / "keep.txt", folder + "link");
  WriteFile(tmp / "keep.txt", "linked file survives");
  RemoveSetupFolder(folder);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(ReadFile(tmp / "keep.txt"), "linked file survives");

  // Removal deletes only the entries directly inside the folder. A non-empty sub-folder is not
  // descended into, so both it and the folder stay behind.
  std::string nested = CreateSetupFolder(base);
  fs::create_directories(nested + "sub");
  WriteFile(nested + "a.txt", "x");
  RemoveSetupFolder(nested);
  EXPECT_FALSE(fs::exists(nested + "a.txt"));
  EXPECT_TRUE(fs::exists(nested + "sub")) << "sub-folders are not descended";
}

// The package is appended to bytes that begin like an ELF program. Pointing the temporary-folder
// variable at `tmp` makes the setup folder appear inside it.
TEST(SetupFolder, StartupUnpacksTheAppendedPackageAndSetsSetupExeDir) {
  TempFolder tmp;
  std::string program = (tmp / "install").string();
  WriteFile(program, Carrier({{"setup.ini", kKindFile, "[Info]\r\n"}}, "\x7f" "ELF..."));
  os::SetEnvironmentVariable(kTempVariable, tmp.path().string());
  StartupResult r = PrepareSetupFolder(program);
  os::UnsetEnvironmentVariable(kTempVariable);
  ASSERT_TRUE(r.unpacked) << r.error;
  // `rfind` with position 0 is a prefix test: the folder must start with the temporary folder, a
  // separator and the GUID's opening brace.
  EXPECT_EQ(r.setupFolder.rfind(tmp.path().string() + os::kFolderSeparator + "{", 0), 0u) << r.setupFolder;
  EXPECT_EQ(r.configPath, r.setupFolder + "setup.ini");
  EXPECT_EQ(ReadFile(r.configPath), "[Info]\r\n");
  EXPECT_EQ(os::EnvironmentVariable("SetupExeDir"), os::ProgramFolder());
  EXPECT_EQ(os::ProgramFolder().back(), os::kFolderSeparator);
}

// The base does not exist yet, so creating the folder fails and the callback is asked exactly
// once. When it answers false, the run ends with no folder.
TEST(SetupFolder, FailedCreationAsksForTheLoginOnce) {
  TempFolder tmp;
  fs::path base = tmp / "not_yet";
  os::SetEnvironmentVariable(kTempVariable, base.string());
  int asked = 0;
  StartupResult refused = PrepareSetupFolder("/nonexistent", [&] { return ++asked, false; });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(refused.setupFolder.empty());
  EXPECT_FALSE(refused.unpacked);
  // This time the callback creates the base and returns true, so the retry succeeds.
  StartupResult granted = PrepareSetupFolder("/nonexistent", [&] { return fs::create_directory(base); });
  os::UnsetEnvironmentVariable(kTempVariable);
  EXPECT_FALSE(granted.setupFolder.empty());
  EXPECT_TRUE(granted.unpacked) << "no package: nothing to unpack, nothing failed";
}

// A relative TMPDIR is not used, and the folder goes under /tmp instead.
TEST(SetupFolder, ARelativeTmpdirIsIgnoredLikeEverywhereElse) {
  if (kWindows) GTEST_SKIP() << "TMPDIR is POSIX's; Windows resolves its own temporary folder";
  os::SetEnvironmentVariable("TMPDIR", "relative/tmp");
  StartupResult r = PrepareSetupFolder("/nonexistent");
  os::UnsetEnvironmentVariable("TMPDIR");
  EXPECT_EQ(r.setupFolder.rfind("/tmp/{", 0), 0u) << r.setupFolder;
  if (!r.setupFolder.empty()) RemoveSetupFolder(r.setupFolder);
  EXPECT_FALSE(fs::exists(r.setupFolder));
}

}  // namespace
