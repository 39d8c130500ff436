/*
 * Exercises the folder helpers. ResolveFolderText turns folder text with %Name% tokens into paths
 * through SpecialFolder codes, one of which is read from registered shell commands. It also checks
 * how separators are normalised and tested, how PathInsideFolder refuses any name that could leave
 * its folder, and how folders are created. TestEnvironment isolates the folders and registry that
 * these calls read and write.
 */
#include "setup_common/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "setup_common/registry_values.h"
#include "platform/os/folder_separator.h"
#include "platform/os/user_rights.h"
#include "tests/setup_common/test_environment.h"

using namespace velva::os;
using namespace velva::setup;
using namespace velva::setup::testing;

namespace {

// The path with this system's separator in place of each "/".
std::string N(std::string path) {
  // N writes expected paths once and adapts them to this system's separator.
  for (char& c : path)
    if (c == '/') c = kFolderSeparator;
  return path;
}

// Text that is already absolute is kept. Relative text gets the programs folder in front only when
// fallback is true. Tokens are replaced as plain text: programs already ends in a separator, so
// "%ProgramFiles%\Maker\Tool" gives a doubled separator. Tokens match case-sensitively, an unknown
// token or a lone "%" stays as written, and each occurrence of a token is replaced. The token
// whose folder is empty here resolves to nothing, leaving only "Library".
TEST(Folders, ResolveFolderText) {
  TestEnvironment env;
  const std::string programs = SpecialFolder(-6);
  const std::string data = SpecialFolder(26);
  const std::string fonts = SpecialFolder(20);
  ASSERT_FALSE(programs.empty() || data.empty() || fonts.empty());
  const struct {
    std::string text;
    bool fallback;
    std::string expected;
  } cases[] = {
      {"C:\\Tools", true, "C:\\Tools"},
      {"/srv/tools", true, "/srv/tools"},
      {"Tools\\Foo", true, programs + "Tools\\Foo"},
      {"Tools\\Foo", false, "Tools\\Foo"},
      {"100% Tools", true, programs + "100% Tools"},
      {"100% Tools", false, "100% Tools"},
      {"%ProgramFiles%\\Maker\\Tool", true, programs + "\\Maker\\Tool"},
      {"%AppData%x%AppData%", false, data + "x" + data},
      {"%PureBasic%Library", true, "Library"},
      {"%Fonts%\\a.ttf", false, fonts + "\\a.ttf"},
      {"%QuickLaunch%", false, data + N("Microsoft/Internet Explorer/Quick Launch/")},
      {"%programfiles%\\x", false, "%programfiles%\\x"},
      {"%Unknown%\\x", true, "%Unknown%\\x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveFolderText(c.text, c.fallback), c.expected)
        << c.text << " fallback " << c.fallback;
}

TEST(Folders, DevelopmentFolderComesFromTheRegisteredCommand) {
  TestEnvironment env;
  // The commands go into ClassesRoot machine keys, which only root may write.
  if (!velva::os::EffectiveUserIsRoot()) GTEST_SKIP() << "writes machine keys: needs root";
  EXPECT_EQ(SpecialFolder(-7), "");
  ASSERT_EQ(WriteRegistryString(RegistryRoot::ClassesRoot,
                                "Applications\\PureBasic.exe\\shell\\open\\command", "",
                                "\"/opt/pb/compilers/purebasic\" \"%1\""), 2);
  ASSERT_EQ(WriteRegistryString(RegistryRoot::ClassesRoot,
                                "Applications\\PureBasic.exe\\shell\\edit\\command", "",
                                "\"C:\\PB\\PureBasic.exe\" \"%1\""), 2);
  // Code -7 is the folder of the quoted program in the "open" command, with a trailing separator.
  // Code -8 is the same for the "edit" command, and it keeps the Windows path's backslash.
  EXPECT_EQ(SpecialFolder(-7), "/opt/pb/compilers/");
  EXPECT_EQ(SpecialFolder(-8), "C:\\PB\\");
  EXPECT_EQ(ResolveFolderText("%PureBasic%Library", false), "/opt/pb/compilers/Library");
  ASSERT_EQ(WriteRegistryString(RegistryRoot::ClassesRoot,
                                "Applications\\PureBasic.exe\\shell\\open\\command", "", "\"x\""), 2);
  EXPECT_EQ(SpecialFolder(-7), "");
}

// Codes -7 and -8 are absent from the list because they are empty until a command is registered.
// -9 and 12345 are not known at all.
TEST(Folders, EveryKnownFolderEndsInASeparatorAndUnknownOnesAreEmpty) {
  TestEnvironment env;
  for (int code : {-6, -5, -4, -3, -2, -1, 0, 2, 5, 7, 20, 23, 26, 43}) {
    std::string folder = SpecialFolder(code);
    ASSERT_FALSE(folder.empty()) << code;
    EXPECT_EQ(folder.back(), kFolderSeparator) << code;
  }
  EXPECT_EQ(SpecialFolder(-9), "");
  EXPECT_EQ(SpecialFolder(12345), "");
}

TEST(Folders, PathHelpers) {
  // Either separator already at the end counts, so no second one is added. Empty text becomes just
  // the separator.
  EXPECT_EQ(AddBackslash(""), N("/"));
  EXPECT_EQ(AddBackslash("/a"), "/a" + N("/"));
  EXPECT_EQ(AddBackslash("/a/"), "/a/");
  EXPECT_EQ(AddBackslash("C:\\a\\"), "C:\\a\\");
  // NativePath turns both separators into the native one and collapses runs of them into one.
  EXPECT_EQ(NativePath("/opt/\\Maker\\\\Tool\\"), N("/opt/Maker/Tool/"));
  EXPECT_EQ(NativePath("Tools\\Foo"), N("Tools/Foo"));
  // A network share keeps its two leading separators where it is one.
  const bool windows = kFolderSeparator == '\\';
  // Two leading separators survive only on Windows, where they mark a share.
  EXPECT_EQ(NativePath("\\\\server\\share"), N(windows ? "//server/share" : "/server/share"));
  EXPECT_TRUE(IsAbsoluteFolderText("D:/x"));
  EXPECT_TRUE(IsAbsoluteFolderText("/x"));
  EXPECT_EQ(IsAbsoluteFolderText("\\x"), windows) << "rooted on Windows, a name elsewhere";
  // A drive letter with no root, bare or followed by a name, is not absolute.
  EXPECT_FALSE(IsAbsoluteFolderText("C:"));
  EXPECT_FALSE(IsAbsoluteFolderText("C:x"));
}

// Any refused name gives "", never a path outside. A dot run inside a name is kept, and an empty
// name gives the folder with a trailing separator. Device names are refused only as a whole base
// name: "aux.bmp" is refused, "console.bmp" passes.
TEST(Folders, PathInsideFolderNeverLeavesIt) {
  const struct {
    const char* relative;
    const char* expected;
  } cases[] = {
      {"deutsch.lng", "/setup/deutsch.lng"},
      {"sub\\file.txt", "/setup/sub/file.txt"},
      {"a..b/..c", "/setup/a..b/..c"},
      {"", "/setup/"},
      {"..", ""},
      {"sub\\...\\x", ""},  // Windows reads "..." and ".. " as ".."
      {"sub\\.. \\x", ""},
      {"\\\\server\\share\\x", ""},
      {"file.txt:stream", ""},
      {"c:x", ""},
      {"..\\etc\\passwd", ""},
      {"sub/../../x", ""},
      {"/etc/passwd", ""},
      {"\\etc", ""},
      {"C:\\x", ""},
      {"sub\\aux.bmp", ""},  // a device in any folder on Windows
      {"console.bmp", "/setup/console.bmp"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathInsideFolder(N("/setup"), c.relative), N(c.expected)) << c.relative;
}

// Mixed separators are accepted and every missing parent is created. Calling it again succeeds,
// but a file in the way makes it fail.
TEST(Folders, EnsureFolderCreatesParents) {
  TestEnvironment env;
  std::string folder = env.Root() + "/a\\b\\c";
  EXPECT_TRUE(EnsureFolder(folder));
  EXPECT_TRUE(std::filesystem::is_directory(env.Root() + "/a/b/c"));
  EXPECT_TRUE(EnsureFolder(folder));  // already there
  env.WriteFile("file", "x");
  EXPECT_FALSE(EnsureFolder(env.Root() + "/file/sub"));
}

// The last component has no separator after it, so it is taken as a file name and only a/b is
// made. With a trailing separator c is created too.
TEST(Folders, CreateFolderPathCreatesOnlyComponentsEndingInASeparator) {
  TestEnvironment env;
  std::string root = env.Root();
  CreateFolderPath(root + "\\a\\b\\c");
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(root) / "a/b"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root) / "a/b/c"));
  CreateFolderPath(root + "/a/b/c/");
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(root) / "a/b/c"));
}

}  // namespace
