// Removal confined to a trusted folder: names that climb out, links planted
// on the way, trees with links and read-only parts, and the folders that are
// never removed, each checked against a listing of the whole sandbox.
#include "platform/os/safe_removal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/protected_folders.h"
#include "tests/setup_common/test_environment.h"
#include "tests/support/sandbox_listing.h"

using namespace velva::os;
using velva::setup::testing::TestEnvironment;
using velva::testing::ListSandbox;
using velva::testing::SandboxDifference;
namespace fs = std::filesystem;

namespace {

// RelativeInside resolves "." and ".." first and then answers only for paths strictly below the
// folder. "/a/b/c/.." becomes the folder itself and gives nothing. "/a/bc" merely shares a text
// prefix. A relative path or an empty folder never matches. With folder "/", any absolute path is
// inside. Climbing past the root, as in the last case, is refused rather than clamped at "/".
TEST(SafeRemoval, PathsAreComparedAfterResolvingDots) {
  const struct {
    const char* folder;
    const char* path;
    const char* expected;  // nullptr = not inside
  } cases[] = {
      {"/a/b/", "/a/b/c", "c"},
      {"/a/b", "/a/b/c/./d", "c/d"},
      {"/a/b/", "/a/b/c/../d", "d"},
      {"/a/b/", "/a/b/../b/c", "c"},
      {"/a/b/", "/a/b/../c", nullptr},
      {"/a/b/", "/a/b", nullptr},
      {"/a/b/", "/a/b/c/..", nullptr},
      {"/a/b/", "/a/bc", nullptr},
      {"/a/b/", "a/b/c", nullptr},
      {"", "/a", nullptr},
      {"/", "/etc/passwd", "etc/passwd"},
      {"/a/b/", "/a/b/../../../a/b/c", nullptr},
  };
  // The folder works with or without its trailing slash. The message after else dereferences got,
  // but gtest evaluates it only when the expectation fails, that is, only when got holds a value.
  for (const auto& c : cases) {
    std::optional<std::string> got = RelativeInside(c.folder, c.path);
    if (c.expected) EXPECT_EQ(got.value_or("<none>"), c.expected) << c.folder << " " << c.path;
    else EXPECT_FALSE(got) << c.folder << " " << c.path << " gave " << *got;
  }
  // NormalizeRelative collapses repeated slashes and "." and drops a trailing slash. It refuses
  // results that climb above their start, results that resolve to nothing, and absolute paths.
  EXPECT_EQ(NormalizeRelative("a//./b/").value_or(""), "a/b");
  EXPECT_FALSE(NormalizeRelative("a/../.."));
  EXPECT_FALSE(NormalizeRelative("."));
  EXPECT_FALSE(NormalizeRelative("/etc"));
}

// The install folder sits under the sandbox home, beside a user file and an outside secret. Two
// links point out of it, one to a folder and one to a file. The snapshot is taken after every item
// exists, so Changes reports only what a test itself does.
class SafeRemovalSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    install = env.Home() + "/.local/opt/Tool";
    env.WriteFile("home/.local/opt/Tool/tool.exe", "program");
    env.WriteFile("home/.local/opt/Tool/data/level/deep.txt", "deep");
    env.WriteFile("home/.local/opt/Tool/data/readonly/locked.txt", "locked");
    env.WriteFile("home/.bashrc", "user's own");
    env.WriteFile("outside/secret.txt", "secret");
    fs::create_symlink(env.Root() + "/outside", install + "/escape");
    fs::create_symlink(env.Root() + "/outside/secret.txt", install + "/data/secret-link");
    before = ListSandbox(env.Root());
  }
  // What changed in the sandbox, one entry per line.
  std::string Changes() { return SandboxDifference(before, ListSandbox(env.Root())); }

  TestEnvironment env;
  std::string install;
  std::map<std::string, std::string> before;
};

TEST_F(SafeRemovalSandbox, FileRemovalStaysInsideItsFolder) {
  const struct {
    const char* relative;
    RemovalOutcome outcome;
  } refused[] = {
      {"../../../.bashrc", RemovalOutcome::Refused},   // climbs out
      {"/etc/passwd", RemovalOutcome::Refused},        // absolute
      {"escape/secret.txt", RemovalOutcome::Refused},  // through a planted link
      {"data", RemovalOutcome::Refused},               // a folder is no file
      {"missing.txt", RemovalOutcome::Missing},
      {"", RemovalOutcome::Refused},
  };
  // No refused or missing case may alter the sandbox. A missing file is reported as Missing, which
  // is distinct from Refused.
  for (const auto& c : refused)
    EXPECT_EQ(RemoveFileInside(install, c.relative), c.outcome) << c.relative;
  EXPECT_EQ(Changes(), "");

  // "data/../tool.exe" resolves to a name inside the folder, so it is removed. Removing "escape"
  // takes the link and leaves its target, which is why only two lines appear in the difference.
  EXPECT_EQ(RemoveFileInside(install, "data/../tool.exe"), RemovalOutcome::Removed);
  EXPECT_EQ(RemoveFileInside(install + "/", "escape"), RemovalOutcome::Removed) << "the link itself";
  EXPECT_EQ(Changes(), "- home/.local/opt/Tool/escape\n- home/.local/opt/Tool/tool.exe\n");
}

// Mode 0555 leaves the readonly folder without write permission, yet the tree removal below is
// still expected to succeed.
TEST_F(SafeRemovalSandbox, TreeRemovalTakesLinksButNotTheirTargets) {
  chmod((install + "/data/readonly").c_str(), 0555);
  // Dots are resolved textually before any link, so "escape/.." names the folder itself and is
  // refused.
  EXPECT_EQ(RemoveTreeInside(install, "escape/.."), RemovalOutcome::Refused) << "would be the folder itself";
  EXPECT_EQ(RemoveTreeInside(install, "data"), RemovalOutcome::Removed);
  EXPECT_EQ(ItemKindInside(install, "data"), ItemKind::None);
  EXPECT_EQ(ItemKindInside(install, "escape"), ItemKind::Link);
  // A path that runs through a link is refused instead of being classified.
  EXPECT_EQ(ItemKindInside(install, "escape/secret.txt"), ItemKind::Refused);
  EXPECT_EQ(RemoveTreeInside(install, "escape"), RemovalOutcome::Removed);
  // The outside folder still holds exactly its one file with its content, even though
  // data/secret-link pointed there and has been removed.
  EXPECT_EQ(ListSandbox(env.Root() + "/outside").size(), 1u);
  EXPECT_EQ(ListSandbox(env.Root() + "/outside").begin()->second, "file:secret");
  EXPECT_EQ(ItemKindInside(install, "tool.exe"), ItemKind::File);
}

// Only the file and the link directly in the folder go. The data sub-folder keeps the folder
// non-empty, so RemoveFolderIfEmpty reports Failed rather than Refused.
TEST_F(SafeRemovalSandbox, FilesDirectlyInAFolderGoSubFoldersStay) {
  EXPECT_EQ(RemoveFilesDirectlyIn(install), RemovalOutcome::Removed);
  EXPECT_EQ(Changes(), "- home/.local/opt/Tool/escape\n- home/.local/opt/Tool/tool.exe\n");
  EXPECT_FALSE(FolderEmptyInside(env.Home() + "/.local/opt", "Tool"));
  EXPECT_EQ(RemoveFolderIfEmpty(install), RemovalOutcome::Failed);
  ASSERT_EQ(RemoveTreeInside(install, "data"), RemovalOutcome::Removed);
  EXPECT_TRUE(FolderEmptyInside(env.Home() + "/.local/opt", "Tool"));
  EXPECT_EQ(RemoveFolderIfEmpty(install + "/"), RemovalOutcome::Removed);
  EXPECT_EQ(ItemKindInside(env.Home(), ".local/opt/Tool"), ItemKind::None);
}

// Protection covers the home with or without its slash, its Desktop, and the download folder named
// in user-dirs.dirs. It also covers the sandbox root, "/", program files, and a link that resolves
// to home. Removals under any of them are refused, even when reached through that link.
TEST_F(SafeRemovalSandbox, ProtectedFoldersAreNeverRemovedWhole) {
  fs::create_directories(env.Home() + "/Desktop");
  fs::create_directories(env.ProgramFiles());
  fs::create_directories(env.Home() + "/.config");
  env.WriteFile("home/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
  env.WriteFile("home/Fetched/file.zip", "zip");
  fs::create_symlink(env.Home(), install + "/home-link");
  const std::string emptyHome = env.Root() + "/empty-home";
  fs::create_directories(emptyHome);
  before = ListSandbox(env.Root());

  for (const std::string& folder : {env.Home(), env.Home() + "/", env.Home() + "/Desktop",
                                    env.Home() + "/Fetched", env.Root(), std::string("/"),
                                    install + "/home-link", env.ProgramFiles()})
    EXPECT_TRUE(IsProtectedFolder(folder)) << folder;
  EXPECT_FALSE(IsProtectedFolder(install));
  EXPECT_FALSE(IsProtectedFolder(install + "/data"));

  // Each protected target is refused, whether it is named directly, named as a child, or reached
  // through home-link.
  EXPECT_EQ(RemoveTreeInside(env.Root(), "home"), RemovalOutcome::Refused);
  EXPECT_EQ(RemoveTreeInside(env.Home(), "Fetched"), RemovalOutcome::Refused);
  EXPECT_EQ(RemoveTreeInside(install, "home-link/Fetched"), RemovalOutcome::Refused);
  EXPECT_EQ(RemoveFilesDirectlyIn(env.Home()), RemovalOutcome::Refused);
  EXPECT_EQ(RemoveFilesDirectlyIn(install + "/home-link"), RemovalOutcome::Refused);
  EXPECT_EQ(RemoveFilesDirectlyIn("/"), RemovalOutcome::Refused);
  EXPECT_EQ(Changes(), "");

  // An empty home is still the home.
  env.Set("HOME", emptyHome);
  // Protection follows the current HOME value, so a home that is empty is still refused.
  EXPECT_EQ(RemoveFolderIfEmpty(emptyHome), RemovalOutcome::Refused);
  EXPECT_EQ(Changes(), "");
}

}  // namespace

namespace {

// A folder of the same file system mounted inside the tree (a bind mount)
// is another mount: the tree removal leaves it and what it shows alone.
TEST_F(SafeRemovalSandbox, TreeRemovalStopsAtABindMount) {
  // A bind mount places the outside folder's secret inside the data tree.
  const std::string mountPoint = install + "/data/mounted";
  fs::create_directories(mountPoint);
  // Without the rights to mount, the command fails and the test is skipped instead of failing.
  const std::string command = "mount --bind '" + env.Root() + "/outside' '" + mountPoint + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "bind mounts need the rights to mount";
  // The destructor unmounts on every exit from the test body, failed assertions included, so the
  // mount never outlives the test.
  struct Unmount {
    std::string point;
    ~Unmount() { std::system(("umount '" + point + "'").c_str()); }
  } unmount{mountPoint};
  EXPECT_TRUE(IsFileSystemRoot(mountPoint));
  // Removing data reports Failed because the mount point stays, while the rest of the tree is
  // still removed. Naming the mount point directly is Refused.
  EXPECT_EQ(RemoveTreeInside(install, "data"), RemovalOutcome::Failed);
  EXPECT_EQ(RemoveTreeInside(install + "/data", "mounted"), RemovalOutcome::Refused);
  EXPECT_TRUE(fs::exists(env.Root() + "/outside/secret.txt"));
  EXPECT_FALSE(fs::exists(install + "/data/level")) << "the rest of the tree goes";
}

}  // namespace
