// Making folders, and removing them without following links out of the tree.
#include "platform/os/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/file_info.h"
#include "platform/os/folder_handle.h"
#include "platform/os/folder_listing.h"
#include "tests/support/temp_folder.h"

using namespace velva::os;
using velva::testing::ReadFile;
using velva::testing::TempFolder;
using velva::testing::WriteFile;

namespace {

namespace fs = std::filesystem;

// CreateFolders makes every missing parent, and it still reports success when the folder already
// exists or the path ends in a slash.
TEST(Folders, CreateWithParentsAndPrivately) {
  TempFolder tmp;
  EXPECT_TRUE(CreateFolders((tmp / "a/b/c").string()));
  EXPECT_TRUE(CreateFolders((tmp / "a/b/c/").string())) << "an existing folder is fine";
  EXPECT_TRUE(IsFolder((tmp / "a/b/c").string()));
  WriteFile(tmp / "file", "x");
  // A path that names a regular file is not a folder, so this reports failure rather than treating
  // the existing entry as done.
  EXPECT_FALSE(CreateFolders((tmp / "file").string()));
  // A regular file in the middle of the path blocks any creation below it.
  EXPECT_FALSE(CreateFolders((tmp / "file/sub").string()));

  std::string own = (tmp / "own").string();
  ASSERT_TRUE(CreatePrivateFolder(own));
  // Masking with perms::all drops the set-id and sticky bits, so the check is that the mode is
  // exactly owner read, write and execute, with nothing for group or others.
  EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
  // Unlike CreateFolders, CreatePrivateFolder fails on a folder that already exists.
  EXPECT_FALSE(CreatePrivateFolder(own)) << "an existing folder is refused";
  // CreatePrivateFolder makes no missing parents, so a path under the absent "none" fails.
  EXPECT_FALSE(CreatePrivateFolder((tmp / "none/own").string()));
}

// Two links inside the tree point outside it: a folder link to "outside" and a file link to
// keep.txt. The removal must delete the links themselves and leave keep.txt readable.
TEST(Folders, TreeRemovalRemovesLinksNotWhatTheyPointTo) {
  TempFolder tmp;
  fs::create_directories(tmp / "outside/deep");
  WriteFile(tmp / "outside/deep/keep.txt", "keep");
  fs::create_directories(tmp / "tree/a/b");
  WriteFile(tmp / "tree/a/b/f.txt", "x");
  WriteFile(tmp / "tree/top.txt", "y");
  fs::create_directory_symlink(tmp / "outside", tmp / "tree/a/folder_link");
  fs::create_symlink(tmp / "outside/deep/keep.txt", tmp / "tree/file_link");
  ASSERT_TRUE(RemoveFolderTree((tmp / "tree").string()));
  // symlink_status is used so that a dangling link left behind would still count as existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "tree")));
  EXPECT_EQ(ReadFile(tmp / "outside/deep/keep.txt"), "keep");
  // Removing a path that is already gone counts as success.
  EXPECT_TRUE(RemoveFolderTree((tmp / "tree").string())) << "nothing there is removed already";

  fs::create_directory_symlink(tmp / "outside", tmp / "top_link");
  // When the given path is itself a link to a folder, only the link is removed and the folder it
  // points to keeps its content.
  ASSERT_TRUE(RemoveFolderTree((tmp / "top_link").string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "top_link")));
  EXPECT_EQ(ReadFile(tmp / "outside/deep/keep.txt"), "keep") << "a link given as the tree goes alone";
}

TEST(Folders, ShallowRemovalLeavesSubFoldersAndLinkTargets) {
  TempFolder tmp;
  WriteFile(tmp / "keep.txt", "linked file survives");
  fs::create_directories(tmp / "f/sub");
  WriteFile(tmp / "f/a.txt", "x");
  fs::create_symlink(tmp / "keep.txt", tmp / "f/link");
  // Files and links directly inside f are deleted, but the subfolder sub is kept, so f cannot be
  // removed and the call returns false.
  EXPECT_FALSE(RemoveFolderShallow((tmp / "f").string()));
  EXPECT_FALSE(fs::exists(tmp / "f/a.txt"));
  // symlink_status checks the link itself, because fs::exists would follow it to keep.txt, which
  // must still exist.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "f/link")));
  EXPECT_TRUE(fs::exists(tmp / "f/sub"));
  EXPECT_EQ(ReadFile(tmp / "keep.txt"), "linked file survives");
  fs::remove(tmp / "f/sub");
  // With sub gone, f is empty once its entries are deleted, so this call succeeds.
  EXPECT_TRUE(RemoveFolderShallow((tmp / "f").string()));
  EXPECT_FALSE(fs::exists(tmp / "f"));
}

TEST(Folders, HandlesOpenChildrenWithoutFollowingLinks) {
  TempFolder tmp;
  fs::create_directories(tmp / "outside");
  // OpenOrCreate makes both root and deeper before opening the last one.
  FolderHandle root = FolderHandle::OpenOrCreate((tmp / "root/deeper").string());
  ASSERT_TRUE(root.IsOpen());
  EXPECT_TRUE(fs::is_directory(tmp / "root/deeper"));
  fs::create_directory_symlink(tmp / "outside", tmp / "root/deeper/link");
  // A child name that is a link to a folder is refused rather than followed out of the tree.
  EXPECT_FALSE(root.OpenOrCreateChild("link").IsOpen());
  // A name with a separator is refused, so each level needs its own call.
  EXPECT_FALSE(root.OpenOrCreateChild("a/b").IsOpen()) << "one component at a time";
  FolderHandle child = root.OpenOrCreateChild("made");
  EXPECT_TRUE(child.IsOpen());
  EXPECT_TRUE(fs::is_directory(tmp / "root/deeper/made"));
  EXPECT_TRUE(root.Duplicate().IsOpen());

  WriteFile(tmp / "root/deeper/data", "12345");
  fs::create_symlink(tmp / "root/deeper/data", tmp / "root/deeper/data_link");
  EXPECT_EQ(root.RegularFileSize("data"), 5);
  // Only a regular file reached directly has a size: a link to it, a folder and a missing name all
  // give -1.
  EXPECT_EQ(root.RegularFileSize("data_link"), -1);
  EXPECT_EQ(root.RegularFileSize("made"), -1);
  EXPECT_EQ(root.RegularFileSize("none"), -1);
}

TEST(Folders, InfoDescribesThePathItselfAndListingsAreSorted) {
  TempFolder tmp;
  WriteFile(tmp / "b", "abc");
  fs::create_directories(tmp / "a");
  fs::create_symlink(tmp / "b", tmp / "c");
  FileInfo info;
  ASSERT_TRUE(GetFileInfo((tmp / "b").string(), info));
  EXPECT_EQ(info.kind, FileKind::File);
  EXPECT_EQ(info.size, 3u);
  ASSERT_TRUE(GetFileInfo((tmp / "c").string(), info));
  // GetFileInfo describes the link c itself, not the file b it points to.
  EXPECT_EQ(info.kind, FileKind::Link);
  ASSERT_TRUE(GetFileInfo((tmp / "a").string(), info));
  EXPECT_EQ(info.kind, FileKind::Folder);
  EXPECT_FALSE(GetFileInfo((tmp / "none").string(), info));
  // A missing path returns false and still sets kind to Missing, so the info is never left with
  // the previous call's values.
  EXPECT_EQ(info.kind, FileKind::Missing);

  std::vector<std::string> names;
  ASSERT_TRUE(ListFolder(tmp.path().string(), names));
  // The listing holds bare names in sorted order, and the link c appears like any other entry.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(ListFolder((tmp / "none").string(), names));
  // On failure the vector is emptied, so names from the earlier call do not remain.
  EXPECT_TRUE(names.empty());
}

}  // namespace
